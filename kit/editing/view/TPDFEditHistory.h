#pragma once

#include <cstdint>

class VTQPDFEditPage;

// How many engine steps each action on a page added, so that one Undo takes back exactly the
// last action however many areas are selected. The engine reports every command it records;
// the commands recorded before the main queue next turns make one action. Every function runs
// on the engine queue.
namespace TPDFEditHistory {

// Starts listening to the page's history; again for the same page does nothing.
void watch(VTQPDFEditPage* edit);
// The number of engine steps of the action to undo (or redo) next, moved to the other side;
// 1 when the history holds steps recorded before the page was watched.
int takeUndoSteps(VTQPDFEditPage* edit);
int takeRedoSteps(VTQPDFEditPage* edit);
// While replaying, the engine's reports are not new commands.
void setReplaying(VTQPDFEditPage* edit, bool replaying);
// While set, the engine's reports are text typed at the caret. Typing goes on as the last action
// on the page while that action ended with typing and nothing else was done on any page since:
// a run of typing is one action, as in a text editor. Undo, redo or another edit ends the run.
void setTyping(VTQPDFEditPage* edit, bool typing);
// Ends the run of typing: the caret was put elsewhere, so what is typed next is a new action.
void endTyping(VTQPDFEditPage* edit);

// On one clock for every page: when the action to undo next was done (or last redone), when the
// action to redo next was undone, and when the page's last new action began; 0 for none.
struct Times {
    uint64_t undo = 0, redo = 0, fresh = 0;
};
Times times(VTQPDFEditPage* edit);

}  // namespace TPDFEditHistory
