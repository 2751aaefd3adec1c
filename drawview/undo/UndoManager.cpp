/*
 * Moves item names between an undo list, one current name and a redo list. Adding a name pushes
 * the old current one onto the undo list; undo and redo park it on the opposite list and make the
 * newest name of their own list current. Both refuse while the pending count is above zero.
 */
#include "undo/UndoManager.h"

namespace zqdraw {

UndoManager::UndoManager() = default;

UndoManager::UndoManager(const QString& currentItem)
{
    setCurrentItem(currentItem);
}

UndoManager::~UndoManager()
{
    clearListsQuietly();
}

void UndoManager::clearListsQuietly()
{
    m_redoItems.clear();
    m_undoItems.clear();
}

void UndoManager::setCurrentItem(const QString& name)
{
    if (!name.isNull())
        m_selectItem = name;
}

bool UndoManager::addItemWithString(const QString& name)
{
    if (name.isNull())
        return false;
    std::lock_guard<std::recursive_mutex> hold(m_itemAccess);
    // With a limit of 2, an undo list of A, B and C current, adding D drops A and leaves B, C with
    // D current.
    if (!m_undoItems.isEmpty() && uint64_t(m_undoItems.size()) >= m_undoStepCount)
        m_undoItems.removeFirst();
    m_undoItems.append(m_selectItem);
    m_selectItem = name;
    clearRedoItems();
    return true;
}

bool UndoManager::undo()
{
    if (!canUndo() || m_processCount.load() != 0)
        return false;
    std::lock_guard<std::recursive_mutex> hold(m_itemAccess);
    m_redoItems.append(m_selectItem);
    m_selectItem = m_undoItems.takeLast();
    return true;
}

bool UndoManager::redo()
{
    if (!canRedo() || m_processCount.load() != 0)
        return false;
    std::lock_guard<std::recursive_mutex> hold(m_itemAccess);
    m_undoItems.append(m_selectItem);
    m_selectItem = m_redoItems.takeLast();
    return true;
}

void UndoManager::reset()
{
    std::lock_guard<std::recursive_mutex> hold(m_itemAccess);
    clearUndoItems();
    clearRedoItems();
    m_processCount.store(0);
}

void UndoManager::resetWithCurrentItem(const QString& name)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemAccess);
    clearUndoItems();
    setCurrentItem(name);
    clearRedoItems();
    m_processCount.store(0);
}

void UndoManager::endWrite()
{
    uint64_t count = m_processCount.load();
    // A failed exchange reloads count, so the loop retries with the fresh value and stops at zero,
    // where a plain decrement would wrap the unsigned counter round.
    while (count > 0 && !m_processCount.compare_exchange_weak(count, count - 1)) {
    }
}

}  // namespace zqdraw
