#pragma once

#include "edit/VTQPDFEditCharItem.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

class VTQPDFEditArea;
struct _VTQ_EDITPAGE_CALLBACK;

// What an undo or redo step hands the client: the area it changed and where the caret goes.
struct VTQPDFEditUndoResult {
    int32_t page_index = -1;
    VTQPDFEditArea* area = nullptr;
    VTQPDFEditCharItem char_item;
};

// One recorded edit that can take itself back and apply itself again. Undo and Redo replay the
// editing operations with recording off.
class VTQPDFEditCommand {
public:
    virtual ~VTQPDFEditCommand() = default;
    virtual VTQPDFEditUndoResult Undo() = 0;
    virtual VTQPDFEditUndoResult Redo() = 0;
};

// The edit page's history: a bounded list of commands and the position between the applied and
// the undone ones.
class VTQPDFEditUndo {
public:
    static constexpr size_t kMaxCommands = 10000;

    VTQPDFEditUndo() = default;
    VTQPDFEditUndo(const VTQPDFEditUndo&) = delete;
    VTQPDFEditUndo& operator=(const VTQPDFEditUndo&) = delete;

    void SetCallBack(_VTQ_EDITPAGE_CALLBACK* callback) { m_callback = callback; }
    _VTQ_EDITPAGE_CALLBACK* GetCallBack() const { return m_callback; }
    void SetPageIndex(int32_t index) { m_pageIndex = index; }
    int32_t GetPageIndex() const { return m_pageIndex; }

    // Drops the redo tail, then the oldest command when the history is full, and appends.
    void AddCommand(std::unique_ptr<VTQPDFEditCommand> command);
    // Makes the commands added since the position was `position` one step, undone and redone
    // together (an edit and the moves it made of other areas).
    void JoinSince(size_t position);
    bool CanUndo() const { return m_position != 0; }
    bool CanRedo() const { return m_position < m_commands.size(); }
    VTQPDFEditUndoResult Undo();
    VTQPDFEditUndoResult Redo();
    void DoUpdateUICallback();
    void DoUndoCallBack(bool updateUI);
    void RemoveTails();
    // Drops the oldest command when at least two are held; the position keeps naming the same
    // commands (it moves down with them).
    void RemoveHeads();

    size_t CountCommands() const { return m_commands.size(); }
    // How many commands were ever added: whether an edit recorded anything, also once the
    // history is full.
    uint64_t CountAdded() const { return m_added; }
    size_t GetPosition() const { return m_position; }
    // The saved state: where the position stood when the page was last written to its file (at
    // the start, before any command). A command added after undoing past it drops the commands
    // that led back to it, and so does one that joins it into a step or drops it off the head.
    void SetClean() { m_clean = m_position; }
    bool IsClean() const { return m_clean == std::optional<size_t>(m_position); }
    // Commands were added, every one is undone and none was dropped off the head: the page's
    // objects say what they said before the first recorded edit.
    bool IsAllUndone() const { return m_added > 0 && m_position == 0 && !m_headDropped; }
    bool IsModified() const { return m_modified; }
    void ClearModified() { m_modified = false; }
    const std::string& GetLog() const { return m_log; }

private:
    void notifyState();
    // Drops the oldest command; the position and the saved state move down with the others.
    void dropHead();

    bool m_modified = false;
    _VTQ_EDITPAGE_CALLBACK* m_callback = nullptr;  // not owned
    std::deque<std::unique_ptr<VTQPDFEditCommand>> m_commands;
    size_t m_position = 0;
    std::optional<size_t> m_clean = 0;  // none once out of reach
    bool m_headDropped = false;
    uint64_t m_added = 0;
    int32_t m_pageIndex = -1;
    std::string m_log;
};
