#include "editing/view/TPDFEditHistory.h"

#include "platform/MainQueue.h"

#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditPage.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace {

using Report = void (*)(_VTQ_EDITPAGE_CALLBACK*, int, int, int);

// An action's engine steps, and when it was done (on the undo side) or undone (on the redo side).
struct Action {
    int steps = 0;
    uint64_t at = 0;
};

struct PageHistory {
    VTQPDFEditPage* edit = nullptr;
    Report previous = nullptr;
    int pending = 0;  // commands of the action still under way
    uint64_t pendingAt = 0;
    uint64_t fresh = 0;  // when the page's last new action began
    std::vector<Action> undo, redo;
    bool replaying = false;
    bool typing = false;        // the commands reported now are typed text
    bool pendingJoins = false;  // the action under way may go on the run of typing before it,
    bool pendingTyped = false;  // which it does when all its commands are typed text
    bool pendingEndsTyped = false;  // its last command is typed text: a run may go on from it
    uint64_t runAt = 0;  // when the last step of the run of typing began; 0 for no run
};

// One clock for every page, so that the pages of a document can tell whose action came last.
uint64_t& clock()
{
    static uint64_t value = 0;
    return value;
}

uint64_t tick() { return ++clock(); }

std::mutex& lock()
{
    static std::mutex mutex;
    return mutex;
}

// Keyed by the page's report record, which the engine hands back with every report.
std::map<_VTQ_EDITPAGE_CALLBACK*, PageHistory>& histories()
{
    static std::map<_VTQ_EDITPAGE_CALLBACK*, PageHistory> map;
    return map;
}

void closeAction(PageHistory& history)
{
    if (history.pending > 0) {
        if (history.pendingJoins && history.pendingTyped && !history.undo.empty())
            history.undo.back().steps += history.pending;
        else
            history.undo.push_back({history.pending, history.pendingAt});
        // The run stays open only while no other action, on any page, begins after it.
        history.runAt = history.pendingEndsTyped ? history.pendingAt : 0;
    }
    history.pending = 0;
}

void reported(_VTQ_EDITPAGE_CALLBACK* record, int canUndo, int canRedo, int pageIndex)
{
    Report previous = nullptr;
    {
        std::lock_guard guard(lock());
        auto found = histories().find(record);
        if (found == histories().end())
            return;
        PageHistory& history = found->second;
        previous = history.previous;
        if (!history.replaying) {
            // A new command drops what could be redone, as the engine's history does.
            history.redo.clear();
            if (history.pending == 0) {
                history.pendingJoins = history.typing && history.runAt != 0 && history.runAt == clock();
                history.pendingTyped = true;
            }
            history.pendingTyped = history.pendingTyped && history.typing;
            history.pendingEndsTyped = history.typing;
            if (history.pending++ == 0) {
                history.pendingAt = history.fresh = tick();
                orlo::MainQueue::async([record] {
                    std::lock_guard closing(lock());
                    if (auto open = histories().find(record); open != histories().end())
                        closeAction(open->second);
                });
            }
        }
    }
    if (previous)
        previous(record, canUndo, canRedo, pageIndex);
}

int take(VTQPDFEditPage* edit, bool back)
{
    _VTQ_EDITPAGE_CALLBACK* record = edit ? edit->GetCallBack() : nullptr;
    std::lock_guard guard(lock());
    auto found = histories().find(record);
    if (!record || found == histories().end() || found->second.edit != edit)
        return 1;
    PageHistory& history = found->second;
    closeAction(history);
    history.runAt = 0;
    std::vector<Action>& from = back ? history.undo : history.redo;
    std::vector<Action>& to = back ? history.redo : history.undo;
    if (from.empty())
        return 1;
    const int steps = from.back().steps;
    from.pop_back();
    to.push_back({steps, tick()});
    return steps;
}

}  // namespace

void TPDFEditHistory::watch(VTQPDFEditPage* edit)
{
    _VTQ_EDITPAGE_CALLBACK* record = edit ? edit->GetCallBack() : nullptr;
    if (!record)
        return;
    std::lock_guard guard(lock());
    PageHistory& history = histories()[record];
    if (history.edit == edit && record->PEC_OnUndoRedoCallback == reported)
        return;
    // A new edit page of the same page starts a new history.
    const Report previous = record->PEC_OnUndoRedoCallback == reported ? history.previous : record->PEC_OnUndoRedoCallback;
    history = PageHistory();
    history.edit = edit;
    history.previous = previous;
    record->PEC_OnUndoRedoCallback = reported;
}

int TPDFEditHistory::takeUndoSteps(VTQPDFEditPage* edit) { return take(edit, true); }

int TPDFEditHistory::takeRedoSteps(VTQPDFEditPage* edit) { return take(edit, false); }

void TPDFEditHistory::setReplaying(VTQPDFEditPage* edit, bool replaying)
{
    _VTQ_EDITPAGE_CALLBACK* record = edit ? edit->GetCallBack() : nullptr;
    std::lock_guard guard(lock());
    if (auto found = histories().find(record); record && found != histories().end())
        found->second.replaying = replaying;
}

void TPDFEditHistory::setTyping(VTQPDFEditPage* edit, bool typing)
{
    _VTQ_EDITPAGE_CALLBACK* record = edit ? edit->GetCallBack() : nullptr;
    std::lock_guard guard(lock());
    if (auto found = histories().find(record); record && found != histories().end())
        found->second.typing = typing;
}

void TPDFEditHistory::endTyping(VTQPDFEditPage* edit)
{
    _VTQ_EDITPAGE_CALLBACK* record = edit ? edit->GetCallBack() : nullptr;
    std::lock_guard guard(lock());
    if (auto found = histories().find(record); record && found != histories().end())
        found->second.runAt = 0;
}

TPDFEditHistory::Times TPDFEditHistory::times(VTQPDFEditPage* edit)
{
    _VTQ_EDITPAGE_CALLBACK* record = edit ? edit->GetCallBack() : nullptr;
    std::lock_guard guard(lock());
    auto found = histories().find(record);
    if (!record || found == histories().end() || found->second.edit != edit)
        return {};
    const PageHistory& history = found->second;
    Times times;
    times.undo = history.pending > 0 ? history.pendingAt : history.undo.empty() ? 0 : history.undo.back().at;
    times.redo = history.redo.empty() ? 0 : history.redo.back().at;
    times.fresh = history.fresh;
    return times;
}
