#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace zqdraw {

// An undo list and a redo list of item names around one current item, with a step limit.
// The last entry of each list is the next step to undo or redo. Driven from one thread;
// undo and redo are refused while a background write is pending.
class UndoManager {
public:
    UndoManager();
    explicit UndoManager(const QString& currentItem);
    virtual ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    QString currentStringItem() const { return m_selectItem; }
    // A null name is ignored.
    void setCurrentItem(const QString& name);

    // Makes the name current, pushing the previous current name onto the undo list (dropping
    // the oldest entry at the step limit) and clearing the redo list. False for a null name.
    bool addItemWithString(const QString& name);

    bool canUndo() const { return !m_undoItems.isEmpty(); }
    bool canRedo() const { return !m_redoItems.isEmpty(); }
    virtual bool undo();
    virtual bool redo();

    virtual void clearUndoItems() { m_undoItems.clear(); }
    virtual void clearRedoItems() { m_redoItems.clear(); }
    void reset();
    void resetWithCurrentItem(const QString& name);

    uint64_t undoStepCount() const { return m_undoStepCount; }
    virtual void setUndoStepCount(uint64_t count) { m_undoStepCount = count; }

    const QStringList& undoItems() const { return m_undoItems; }
    const QStringList& redoItems() const { return m_redoItems; }
    uint64_t pendingWrites() const { return m_processCount.load(); }

protected:
    // Derived classes clear their lists in their own destructor, where the overrides still run.
    void clearListsQuietly();
    void beginWrite() { ++m_processCount; }
    void endWrite();

    QStringList m_undoItems;
    QStringList m_redoItems;
    QString m_selectItem = QStringLiteral("InitString");
    uint64_t m_undoStepCount = 0;
    std::recursive_mutex m_itemAccess;
    std::atomic<uint64_t> m_processCount{0};
};

}  // namespace zqdraw
