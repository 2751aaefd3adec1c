/*
 * Exercises an undo manager's grouping, redo, naming, registration and change reports. Actions
 * registered in one event pass gather in an event group, which a queued close turns into a step;
 * nextPass() serves that close. Undoing a step runs its actions newest first, and whatever they
 * register while running becomes the redo step. Model supplies a value that undoes itself this
 * way, while plain actions append to a log string whose letters show the order in which they ran.
 */
#include "platform/UndoManager.h"

#include "platform/NotificationCenter.h"
#include "PlatformTestHelpers.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace orlo;

namespace {

// Lets the pass that registered end, so that its event group closes.
void nextPass()
{
    // A test body does not go back to the event loop by itself, so the manager's queued close is
    // served only through these calls.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A value whose setter registers its own inverse, the way the app's edits do.
struct Model {
    UndoManager& undo;
    int value = 0;

    // The old value is captured before the assignment. From 0, set(1) registers set(0); undoing
    // calls set(0), which registers set(1) in turn, and that is the redo. The action holds this
    // object's address, so the model must still exist when a step runs.
    void set(int v)
    {
        const int old = value;
        undo.registerUndo(this, [this, old] { set(old); });
        value = v;
    }
};

}  // namespace

// The first pass makes the step {a, b} and the second the step {c}. Undoing twice runs c, then b,
// then a. A further undo finds no step and returns false.
TEST(UndoManagerGrouping, OneEventPassIsOneStep)
{
    UndoManager undo;
    std::string log;
    undo.registerUndo(nullptr, [&] { log += "a"; });
    undo.registerUndo(nullptr, [&] { log += "b"; });
    EXPECT_EQ(undo.groupingLevel(), 1);
    EXPECT_TRUE(undo.canUndo());  // asked before the pass ends, as menus do
    nextPass();
    EXPECT_EQ(undo.groupingLevel(), 0);
    undo.registerUndo(nullptr, [&] { log += "c"; });
    nextPass();

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(log, "c");
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(log, "cba");  // newest first within the step
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.undo());
}

// The two calls register set(0) and then set(1) in one group. The undo runs set(1) first and
// set(0) last, so the value ends at 0 and not at 1.
TEST(UndoManagerGrouping, UndoInTheSamePassClosesTheEventGroupFirst)
{
    UndoManager undo;
    Model m{undo};
    m.set(1);
    m.set(2);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(m.value, 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
    nextPass();  // the queued close finds nothing left to close
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.canRedo());
}

// A nested group is undone in its place within the outer one: 4 first, then 3 and 2 from the inner
// group, then 1. With the separate step 5 undone before it, the log reads "54321".
TEST(UndoManagerGrouping, ExplicitGroupsNestAndMakeTheirOwnSteps)
{
    UndoManager undo;
    std::string log;
    undo.beginUndoGrouping();
    undo.registerUndo(nullptr, [&] { log += "1"; });
    undo.beginUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.registerUndo(nullptr, [&] { log += "2"; });
    undo.registerUndo(nullptr, [&] { log += "3"; });
    EXPECT_TRUE(undo.endUndoGrouping());
    undo.registerUndo(nullptr, [&] { log += "4"; });
    EXPECT_FALSE(undo.undo()) << "refused while the caller's group is open";
    EXPECT_TRUE(undo.endUndoGrouping());
    EXPECT_FALSE(undo.endUndoGrouping()) << "nothing left to end";

    // A second explicit group in the same pass is a step of its own.
    undo.beginUndoGrouping();
    undo.registerUndo(nullptr, [&] { log += "5"; });
    undo.endUndoGrouping();

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(log, "5");
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(log, "54321");
    EXPECT_FALSE(undo.canUndo());
}

// Closing a group that holds no action adds no step and reports no change, so a document would not
// count as edited by it.
TEST(UndoManagerGrouping, EmptyGroupsLeaveNoStep)
{
    UndoManager undo;
    int changes = 0;
    undo.setChangeHandler([&](UndoManager::Change) { ++changes; });
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(changes, 0);
}

// With event grouping off nothing opens a group on the caller's behalf: a registration outside one
// is refused with false and leaves no step.
TEST(UndoManagerGrouping, WithoutGroupingByEventARegistrationNeedsAGroup)
{
    UndoManager undo;
    undo.setGroupsByEvent(false);
    EXPECT_FALSE(undo.registerUndo(nullptr, [] {}));
    EXPECT_FALSE(undo.canUndo());
    undo.beginUndoGrouping();
    EXPECT_TRUE(undo.registerUndo(nullptr, [] {}));
    undo.endUndoGrouping();
    EXPECT_TRUE(undo.canUndo());
}

// Level 1 is the event group and level 2 the caller's. The end of the pass cannot close the outer
// one over an open inner one, so both stay until the caller ends its own; that single call takes
// the level from 2 to 0 and leaves one step.
TEST(UndoManagerGrouping, AGroupLeftOpenAtTheEndOfThePassClosesWithTheEventGroup)
{
    UndoManager undo;
    std::string log;
    undo.registerUndo(nullptr, [&] { log += "a"; });
    undo.beginUndoGrouping();
    undo.registerUndo(nullptr, [&] { log += "b"; });
    nextPass();
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(log, "ba");
}

// An explicit group opened inside the pass's step nests in it, so the step and its change come
// only with the next pass, unless the step is closed at once; a group still open inside it, or
// an undo under way, keeps it open.
TEST(UndoManagerGrouping, ThePassStepClosesAtOnceWhenAsked)
{
    UndoManager undo;
    int done = 0;
    // Counts only finished edits; undos and redos are reported as other changes and leave the
    // number alone.
    undo.setChangeHandler([&](UndoManager::Change change) { done += change == UndoManager::Change::Done; });
    std::string log;
    undo.registerUndo(nullptr, [&] { log += "a"; });
    undo.beginUndoGrouping();
    undo.registerUndo(nullptr, [&] { log += "b"; });
    undo.closeEventGroupNow();
    EXPECT_EQ(undo.groupingLevel(), 2) << "the caller's group stays open";
    undo.endUndoGrouping();
    EXPECT_EQ(done, 0) << "nested: the step closes with the pass";
    undo.closeEventGroupNow();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(done, 1);
    nextPass();  // the queued close finds nothing left to close
    EXPECT_EQ(done, 1);

    // An undo's own registrations are its redo step, not a pass step.
    Model m{undo};
    m.set(1);
    undo.closeEventGroupNow();
    EXPECT_EQ(done, 2);
    // Assigned past the setter, so nothing is registered. The later undo still brings back 0, the
    // value that set(1) captured.
    m.value = 5;
    bool closedInside = false;
    // Runs only when undone. The group collecting the redo is open then, so asking for an
    // immediate close must leave the level above 0 and closedInside false.
    undo.registerUndo(nullptr, [&] {
        undo.registerUndo(nullptr, [] {});
        undo.closeEventGroupNow();
        closedInside = undo.groupingLevel() == 0;
    });
    undo.closeEventGroupNow();
    ASSERT_TRUE(undo.undo());
    EXPECT_FALSE(closedInside);
    // The steps so far are {a, b}, set(1) and the action above, which makes 3; undoing the last
    // adds none. The two undos that follow take back set(1) and then {a, b}.
    EXPECT_EQ(done, 3);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(m.value, 0);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(log, "ba");
}

// Each round starts and ends at value 2 with two steps to undo. Every undo and redo registers a
// fresh inverse, so an action lost or doubled in one round would show in the next. The first undo
// runs set(1) and registers set(2), which the matching redo runs.
TEST(UndoManagerRedo, WhatAnUndoRegistersIsTheRedo)
{
    UndoManager undo;
    Model m{undo};
    m.set(1);
    nextPass();
    m.set(2);
    nextPass();

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(m.value, 1);
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(m.value, 0);
        EXPECT_FALSE(undo.canUndo());
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(m.value, 1);
        EXPECT_TRUE(undo.canRedo()) << "a redo keeps the other redo steps";
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(m.value, 2);
        EXPECT_FALSE(undo.canRedo());
    }
}

TEST(UndoManagerRedo, ANewEditDropsTheRedoSteps)
{
    UndoManager undo;
    Model m{undo};
    m.set(1);
    nextPass();
    ASSERT_TRUE(undo.undo());
    EXPECT_TRUE(undo.canRedo());
    // The redo steps go at the moment of registration, before the pass ends. The undo had restored
    // 0, so 0 is what this edit captures and what the last undo returns to.
    m.set(5);
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.redo());
    nextPass();
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(m.value, 0);
}

TEST(UndoManagerRedo, UndoAndRedoAreNotReentrant)
{
    UndoManager undo;
    // Starts as true so that the check below fails if the action never ran. Inside the action both
    // undo() and redo() must return false for it to become false.
    bool inner = true;
    undo.registerUndo(nullptr, [&] {
        EXPECT_TRUE(undo.isUndoing());
        EXPECT_FALSE(undo.isRedoing());
        inner = undo.undo() || undo.redo();
        // Ending more groups than it began must not close the group collecting the redo.
        EXPECT_FALSE(undo.endUndoGrouping());
        undo.registerUndo(nullptr, [&] { EXPECT_TRUE(undo.isRedoing()); });
    });
    nextPass();
    ASSERT_TRUE(undo.undo());
    EXPECT_FALSE(inner);
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_TRUE(undo.canRedo());
    EXPECT_TRUE(undo.redo());
}

TEST(UndoManagerRedo, AnActionThatThrowsLeavesAConsistentManager)
{
    UndoManager undo;
    Model m{undo};
    m.set(1);
    undo.registerUndo(nullptr, [] { throw std::runtime_error("failed"); });
    nextPass();
    // The exception leaves through undo(), which must still clear its undoing state and close the
    // group it had opened for the redo. The edits that follow show that the manager keeps working:
    // set(2) captures 1, and undoing it gives 1 again.
    EXPECT_THROW(undo.undo(), std::runtime_error);
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_EQ(undo.groupingLevel(), 0);
    // The throwing action ran first (newest first); nothing was taken back, nothing registered.
    EXPECT_EQ(m.value, 1);
    EXPECT_FALSE(undo.canRedo());
    m.set(2);
    nextPass();
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(m.value, 1);
}

TEST(UndoManagerNames, ActionNamesFollowTheStepsIntoRedo)
{
    UndoManager undo;
    Model m{undo};
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo");
    EXPECT_EQ(undo.redoMenuItemTitle(), "Redo");
    m.set(1);
    undo.setActionName("Add Note");  // named after the registration, in the same pass
    EXPECT_EQ(undo.undoActionName(), "Add Note");
    nextPass();
    m.set(2);
    nextPass();
    undo.setActionName("Resize Page");  // no group open: names the top step
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Resize Page");

    // The name moves with its step: "Resize Page" goes to the redo side and uncovers "Add Note",
    // and the redo brings it back. With no step left on a side, its name is empty.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(undo.undoActionName(), "Add Note");
    EXPECT_EQ(undo.redoActionName(), "Resize Page");
    EXPECT_EQ(undo.redoMenuItemTitle(), "Redo Resize Page");
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(undo.undoActionName(), "Resize Page");
    EXPECT_EQ(undo.redoActionName(), QString());
}

TEST(UndoManagerRegistration, DisablingIsCounted)
{
    UndoManager undo;
    // Two disables need two enables: after the first enable the count is still 1 and registrations
    // are refused.
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    EXPECT_FALSE(undo.registerUndo(nullptr, [] {}));
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    EXPECT_FALSE(undo.registerUndo(nullptr, [] {}));
    undo.enableUndoRegistration();
    undo.enableUndoRegistration();  // one too many: stays enabled
    EXPECT_TRUE(undo.registerUndo(nullptr, [] {}));
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_FALSE(undo.registerUndo(nullptr, {})) << "an empty action is no step";
}

TEST(UndoManagerRegistration, RemovingActionsOfATarget)
{
    UndoManager undo;
    // The variables only lend their addresses as targets; the actions never read them.
    int a = 0;
    int b = 0;
    std::string log;
    undo.registerUndo(&a, [&] { log += "a1"; });
    nextPass();
    // This step mixes both targets, so removing a's actions must take a2 out and keep the step
    // with b2 alone, while the step holding only a1 disappears altogether.
    undo.registerUndo(&a, [&] { log += "a2"; });
    undo.registerUndo(&b, [&] { log += "b2"; });
    nextPass();
    undo.registerUndo(&b, [&] { log += "b3"; });
    nextPass();
    ASSERT_TRUE(undo.undo());  // b3 becomes a redo step that registered nothing: gone
    undo.registerUndo(&a, [&] { log += "a4"; });  // in an open event group
    log.clear();

    undo.removeAllActionsWithTarget(&a);
    ASSERT_TRUE(undo.undo());  // the open group held only a4: emptied, so the next step is b2
    EXPECT_EQ(log, "b2");
    EXPECT_FALSE(undo.undo()) << "the step of a1 alone is gone";

    undo.registerUndo(&a, [] {});
    nextPass();
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST(UndoManagerChanges, NotificationsAndTheDocumentCount)
{
    UndoManager undo;
    UndoManager other;
    Model m{undo};
    int changeCount = 0;
    // Works like a document's count of unsaved changes: an undo takes one off, an edit or a redo
    // adds one. Two edits, two undos and a redo give 1, 2, 1, 0, 1.
    undo.setChangeHandler([&](UndoManager::Change change) {
        changeCount += change == UndoManager::Change::Undone ? -1 : 1;
    });
    std::vector<QString> posted;
    // The empty name matches every notification, and the sender limits it to this manager. The
    // second observer watches a manager that is never used, so any call to it is a failure.
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        QString(), &undo, [&](const Notification& n) { posted.push_back(n.name); });
    ObserverToken otherToken = NotificationCenter::defaultCenter().addObserver(
        QString(), &other, [&](const Notification&) { ADD_FAILURE() << "wrong sender"; });

    m.set(1);
    EXPECT_EQ(changeCount, 0) << "counted when the step closes";
    nextPass();
    EXPECT_EQ(changeCount, 1);
    m.set(2);
    nextPass();
    EXPECT_EQ(changeCount, 2);
    undo.undo();
    EXPECT_EQ(changeCount, 1);
    undo.undo();
    EXPECT_EQ(changeCount, 0);
    undo.redo();
    EXPECT_EQ(changeCount, 1);

    // The two passes post one close each, then come two undos and one redo. The groups that undo
    // and redo use internally post no close of their own.
    const std::vector<QString> expected = {
        NSUndoManagerWillCloseUndoGroupNotification, NSUndoManagerWillCloseUndoGroupNotification,
        NSUndoManagerDidUndoChangeNotification, NSUndoManagerDidUndoChangeNotification,
        NSUndoManagerDidRedoChangeNotification,
    };
    EXPECT_EQ(posted, expected);
}

// The registration has queued a close that is still waiting when the manager is destroyed. There
// is no value to compare: getting through the pass without a crash is the result.
TEST(UndoManagerLife, APendingEventCloseDiesWithTheManager)
{
    auto undo = std::make_unique<UndoManager>();
    undo->registerUndo(nullptr, [] {});
    undo.reset();
    nextPass();  // must not reach the destroyed manager
    SUCCEED();
}
