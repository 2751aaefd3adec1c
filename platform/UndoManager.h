#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace orlo {

// Posted through the default notification centre with the undo manager as the object.
inline constexpr const char* NSUndoManagerDidUndoChangeNotification = "NSUndoManagerDidUndoChangeNotification";
inline constexpr const char* NSUndoManagerDidRedoChangeNotification = "NSUndoManagerDidRedoChangeNotification";
inline constexpr const char* NSUndoManagerWillCloseUndoGroupNotification = "NSUndoManagerWillCloseUndoGroupNotification";

// Undo and redo of registered inverse calls, used on the GUI thread.
//
// An edit registers the call that takes it back. Everything registered in one pass of the event
// loop is one undo step (the group opens at the first registration and closes in the next pass),
// unless the caller opens a group of its own with beginUndoGrouping at the top level; groups nest.
// What an undo registers becomes the redo step of that undo, and what a redo registers becomes
// the undo step again, so an edit whose inverse is itself undoable needs no redo code. A
// registration made outside undo and redo drops the redo steps.
class UndoManager {
public:
    using Action = std::function<void()>;
    // What a document's change count does for each change (done +1, undone -1, redone +1).
    enum class Change { Done, Undone, Redone };

    UndoManager();
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // `target` is compared by identity only (removeAllActionsWithTarget). False when registration
    // is disabled, or no group is open while grouping by event is off.
    bool registerUndo(const void* target, Action action);
    // Names the step being built (the open group), else the step on top of the undo stack.
    void setActionName(const QString& name);

    void beginUndoGrouping();
    // False when no group of the caller's is open.
    bool endUndoGrouping();
    int groupingLevel() const;
    // Closes the step this pass of the event loop is building now instead of in the next pass,
    // so that a question about the document's edits asked in this pass counts it. Nothing
    // happens inside an undo or redo, or while a group a caller opened is open in the step.
    void closeEventGroupNow();
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool on) { m_groupsByEvent = on; }

    bool canUndo() const;
    bool canRedo() const;
    // Closes the group of this event-loop pass first. False when there is nothing to undo, when
    // called from inside an undo or redo, or while a group the caller opened is still open.
    bool undo();
    bool redo();
    bool isUndoing() const { return m_state == State::Undoing; }
    bool isRedoing() const { return m_state == State::Redoing; }

    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo" or "Undo <name>", for the menu item.
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    // Counted: registration is on again after as many enables as disables.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }

    void removeAllActions();
    // Drops the redo steps: what was undone last is gone for good, as after a new edit.
    void removeRedoActions();
    void removeAllActionsWithTarget(const void* target);

    // Called after a step is closed (Done), undone or redone; the hook a document counts its
    // changes with.
    void setChangeHandler(std::function<void(Change)> handler) { m_changeHandler = std::move(handler); }

private:
    struct Group;
    struct Item {
        const void* target = nullptr;
        Action action;
        std::unique_ptr<Group> group;  // a nested group instead of an action
    };
    struct Group {
        std::vector<Item> items;
        QString actionName;
    };
    enum class State { Normal, Undoing, Redoing };

    static void run(Group& group);
    static bool removeTarget(Group& group, const void* target);
    void closeGroup();
    void closeEventGroup();
    bool closeEventGroupForUndo();
    bool replay(std::vector<std::unique_ptr<Group>>& from, std::vector<std::unique_ptr<Group>>& to, State state);
    void notify(const char* name);
    void changed(Change change);

    std::vector<std::unique_ptr<Group>> m_undoStack;
    std::vector<std::unique_ptr<Group>> m_redoStack;
    std::vector<std::unique_ptr<Group>> m_open;  // outermost first
    State m_state = State::Normal;
    bool m_groupsByEvent = true;
    bool m_eventGroupOpen = false;  // m_open.front() was opened by a registration of this pass
    bool m_eventPassOver = false;   // its pass has ended while groups were still open inside it
    int m_disabled = 0;
    size_t m_collectLevel = 0;  // while undoing or redoing: the level of the group collecting
    std::function<void(Change)> m_changeHandler;
    std::unique_ptr<QObject> m_context;  // queued closes die with the manager
};

}  // namespace orlo
