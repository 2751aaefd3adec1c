/*
 * Checks how HBTabStripModel orders, selects, closes, moves and pins its tabs, and which
 * notifications it sends while doing so. A Strip sets up a model with tabs titled t0, t1 and so
 * on, plus a log that turns notifications into text and a delegate that records what it is asked.
 * A test acts on the model, then compares titles, the active tab and the log. Taking the log
 * empties it, so a later take shows just what happened since. Tables drive the cases that differ
 * only in their numbers, and plain tests cover sequences of steps.
 */
#include "TabTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tabtest;

namespace {

// ---- selection ------------------------------------------------------------------------------

struct SelectCase {
    const char* name;
    int count;
    int active;
    // The step under test, run once on a fresh model, so that one test body can serve different
    // selection calls.
    std::function<void(HBTabStripModel&)> op;
    int expectedActive;
    // Compared as a whole, so an empty list states that the step must send no notification.
    Lines expectedLog;
};

class TabSelectionTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(TabSelectionTest, ActiveIndexAndNotifications)
{
    const SelectCase& c = GetParam();
    Strip strip(c.count, c.active);
    c.op(*strip.model);
    EXPECT_EQ(strip.model->activeIndex(), c.expectedActive);
    EXPECT_EQ(strip.log.take(), c.expectedLog);
}

// With three tabs, next from index 2 wraps to 0 and previous from 0 wraps to 2. With no active tab
// the index is -1: one step forward gives 0, and one step back gives -1 - 1 + 3 = 1, not the last
// tab. Selecting the active tab again, or an index outside the strip, changes nothing and stays
// silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabSelectionTest,
    ::testing::Values(
        SelectCase{"SelectOther", 3, 0, [](HBTabStripModel& m) { m.selectTabContentsAtIndex(2, true); }, 2,
                   {"Selected t2@2 from t0 gesture"}},
        SelectCase{"SelectActiveAgain", 3, 1, [](HBTabStripModel& m) { m.selectTabContentsAtIndex(1, true); }, 1,
                   {}},
        SelectCase{"SelectOutside", 3, 1, [](HBTabStripModel& m) { m.selectTabContentsAtIndex(3, true); }, 1, {}},
        SelectCase{"SelectNegative", 3, 1, [](HBTabStripModel& m) { m.selectTabContentsAtIndex(-1, true); }, 1,
                   {}},
        SelectCase{"NextWrapsToFirst", 3, 2, [](HBTabStripModel& m) { m.selectNextTab(); }, 0,
                   {"Selected t0@0 from t2 gesture"}},
        SelectCase{"PreviousWrapsToLast", 3, 0, [](HBTabStripModel& m) { m.selectPreviousTab(); }, 2,
                   {"Selected t2@2 from t0 gesture"}},
        SelectCase{"NextWithoutActive", 3, -1, [](HBTabStripModel& m) { m.selectNextTab(); }, 0,
                   {"Selected t0@0 from - gesture"}},
        SelectCase{"PreviousWithoutActive", 3, -1, [](HBTabStripModel& m) { m.selectPreviousTab(); }, 1,
                   {"Selected t1@1 from - gesture"}},
        SelectCase{"Last", 3, 0, [](HBTabStripModel& m) { m.selectLastTab(); }, 2,
                   {"Selected t2@2 from t0 gesture"}},
        SelectCase{"NextOnEmptyStrip", 0, -1, [](HBTabStripModel& m) { m.selectNextTab(); }, -1, {}},
        SelectCase{"LastOnEmptyStrip", 0, -1, [](HBTabStripModel& m) { m.selectLastTab(); }, -1, {}}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

// ---- insertion ------------------------------------------------------------------------------

TEST(TabInsertionTest, ForegroundAndBackgroundInsertions)
{
    // Starts as t0, t1, t2 with t1 active. The first insertion at 0 therefore has to carry the
    // active index from 1 to 2.
    Strip strip(3, 1);
    auto a = TestContents::make("a");
    strip.model->insertTabContents(a, 0, 0);
    // Inserting before the active tab moves the active index along without a selection.
    EXPECT_EQ(strip.model->activeIndex(), 2);
    EXPECT_EQ(strip.log.take(), Lines{"Inserted a@0 bg"});

    auto b = TestContents::make("b");
    // Index 4 equals the count here, so this is a plain append. A foreground insertion reports the
    // insertion first and the selection second, and that selection is not marked as a gesture.
    strip.model->insertTabContents(b, 4, HBTabAddTypes::Foreground);
    EXPECT_EQ(strip.model->activeIndex(), 4);
    EXPECT_EQ(strip.log.take(), (Lines{"Inserted b@4 fg", "Selected b@4 from t1"}));

    // An index past the end lands at the end.
    auto c = TestContents::make("c");
    // The strip holds five tabs at this point, so 99 is brought down to 5.
    strip.model->insertTabContents(c, 99, 0);
    EXPECT_EQ(strip.titles(), QStringList({"a", "t0", "t1", "t2", "b", "c"}));
}

TEST(TabInsertionTest, MiniTabsStayInFront)
{
    // The two pinned tabs put the boundary at 2. The pinned tab asks for 4 and lands at 2, the
    // application tab asks for 5 and lands at 3, and the plain tab asks for 0 and is pushed back
    // to 4. Neither kind can cross the boundary, whatever index is asked for.
    Strip strip(4, 3, 2);  // t0 t1 pinned
    auto pinned = TestContents::make("p");
    strip.model->insertTabContents(pinned, 4, HBTabAddTypes::Pinned);
    auto app = TestContents::make("app");
    // Being an application tab is enough to be kept among the mini tabs: the insertion below
    // passes no Pinned flag.
    app->setIsApp(true);
    strip.model->insertTabContents(app, 5, 0);
    auto plain = TestContents::make("plain");
    strip.model->insertTabContents(plain, 0, 0);
    EXPECT_EQ(strip.titles(), QStringList({"t0", "t1", "p", "app", "plain", "t2", "t3"}));
    EXPECT_EQ(strip.model->indexOfFirstNonMiniTab(), 4);
    EXPECT_TRUE(strip.model->isMiniTabAtIndex(3));
    EXPECT_TRUE(strip.model->isAppTabAtIndex(3));
    EXPECT_EQ(strip.log.take(), (Lines{"Inserted p@2 bg", "Inserted app@3 bg", "Inserted plain@4 bg"}));
}

struct AddCase {
    const char* name;
    int count;
    int active;
    // Policy, asked index, transition and flags together decide the position, so a case has to set
    // all four.
    int32_t policy;
    int32_t index;
    int32_t transition;
    int addTypes;
    int expectedIndex;
};

class TabAddIndexTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(TabAddIndexTest, WhereANewTabGoes)
{
    const AddCase& c = GetParam();
    Strip strip(c.count, c.active);
    strip.model->setInsertionPolicy(c.policy);
    // The return value is the index where the tab really landed, which may differ from the one
    // asked for.
    EXPECT_EQ(strip.model->addTabContents(TestContents::make("new"), c.index, c.transition, c.addTypes),
              c.expectedIndex);
}

// With four tabs and index 1 active, transition 1 under policy 0 keeps an asked index of 2, while
// -1 and 9 both append at 4. Transition 0 ignores the asked 0 and goes to 1 + 1 = 2, unless
// ForceIndex keeps it at 0. Under policy 1 the new tab takes the active tab's own index, 1, and an
// append goes to the front at 0.
INSTANTIATE_TEST_SUITE_P(Cases, TabAddIndexTest,
                         ::testing::Values(AddCase{"LinkKeepsIndex", 4, 1, 0, 2, 1, 0, 2},
                                           AddCase{"LinkNegativeAppends", 4, 1, 0, -1, 1, 0, 4},
                                           AddCase{"LinkPastEndAppends", 4, 1, 0, 9, 1, 0, 4},
                                           AddCase{"TypedGoesAfterActive", 4, 1, 0, 0, 0, 0, 2},
                                           AddCase{"TypedForcedIndex", 4, 1, 0, 0, 0, HBTabAddTypes::ForceIndex, 0},
                                           AddCase{"TypedWithoutActiveAppends", 4, -1, 0, 0, 0, 0, 4},
                                           AddCase{"TypedIntoEmptyStrip", 0, -1, 0, 5, 0, 0, 0},
                                           AddCase{"OtherPolicyAtActive", 4, 1, 1, 0, 0, 0, 1},
                                           AddCase{"OtherPolicyAppendsInFront", 4, 1, 1, -1, 1, 0, 0}),
                         [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// ---- closing --------------------------------------------------------------------------------

struct CloseCase {
    const char* name;
    int count;
    int active;
    // The tab at `openedIndex` was opened from the tab at `openerIndex` (-1: no opener).
    int openedIndex;
    // Both opener indices refer to the order before the close. A value of -1 here leaves
    // openedIndex unused.
    int openerIndex;
    int closeIndex;
    QStringList expectedTitles;
    // Holds "-" when the strip ends up with no active tab.
    std::string expectedActive;
    Lines expectedLog;
};

class TabCloseTest : public ::testing::TestWithParam<CloseCase> {};

// The opener link is set before the close because the model consults it when it picks the next
// active tab.
TEST_P(TabCloseTest, NextActiveTabAndNotifications)
{
    const CloseCase& c = GetParam();
    Strip strip(c.count, c.active);
    if (c.openerIndex >= 0)
        strip.tabs[c.openedIndex]->setParentOpener(strip.tabs[c.openerIndex]);
    EXPECT_TRUE(strip.model->closeTabContentsAtIndex(c.closeIndex, HBTabCloseTypes::UserGesture));
    EXPECT_EQ(strip.titles(), c.expectedTitles);
    EXPECT_EQ(strip.activeTitle(), c.expectedActive);
    EXPECT_EQ(strip.log.take(), c.expectedLog);
}

// Without an opener, the tab that slides into the freed slot becomes active, or the left neighbour
// if the last tab was closed. An opener takes precedence on either side: closing t1 selects t3,
// reported at 2 because the removal has already shifted it down from 3. Closing an inactive tab
// sends no selection, even when the active index shifts. The closing notice still carries the old
// index, since it precedes the detaching.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabCloseTest,
    ::testing::Values(
        CloseCase{"ActiveMiddleOfFive", 5, 2, 0, -1, 2, {"t0", "t1", "t3", "t4"}, "t3",
                  {"DidClose t2", "Closing t2@2 path=", "Detached t2@2", "Selected t3@2 from t2"}},
        CloseCase{"ActiveLast", 3, 2, 0, -1, 2, {"t0", "t1"}, "t1",
                  {"DidClose t2", "Closing t2@2 path=", "Detached t2@2", "Selected t1@1 from t2"}},
        CloseCase{"LeftOfActive", 4, 2, 0, -1, 0, {"t1", "t2", "t3"}, "t2",
                  {"DidClose t0", "Closing t0@0 path=", "Detached t0@0"}},
        CloseCase{"RightOfActive", 4, 1, 0, -1, 3, {"t0", "t1", "t2"}, "t1",
                  {"DidClose t3", "Closing t3@3 path=", "Detached t3@3"}},
        CloseCase{"ActiveWithOpenerOnTheLeft", 5, 3, 3, 0, 3, {"t0", "t1", "t2", "t4"}, "t0",
                  {"DidClose t3", "Closing t3@3 path=", "Detached t3@3", "Selected t0@0 from t3"}},
        CloseCase{"ActiveWithOpenerOnTheRight", 5, 1, 1, 3, 1, {"t0", "t2", "t3", "t4"}, "t3",
                  {"DidClose t1", "Closing t1@1 path=", "Detached t1@1", "Selected t3@2 from t1"}},
        CloseCase{"ActiveFirstWithOpenerNextToIt", 3, 0, 0, 1, 0, {"t1", "t2"}, "t1",
                  {"DidClose t0", "Closing t0@0 path=", "Detached t0@0", "Selected t1@0 from t0"}},
        CloseCase{"OnlyTab", 1, 0, 0, -1, 0, {}, "-",
                  {"DidClose t0", "Closing t0@0 path=", "Detached t0@0", "StripEmpty"}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// A background insertion does not select its tab even when nothing else is active. The index must
// go back to -1 on emptying; a leftover 0 would make the new tab active by accident.
TEST(TabCloseTest, EmptiedStripHasNoActiveTabForTheNextInsertion)
{
    Strip strip(1, 0);
    strip.model->closeTabContentsAtIndex(0, 0);
    EXPECT_EQ(strip.model->activeIndex(), -1);
    strip.model->insertTabContents(TestContents::make("again"), 0, 0);
    EXPECT_EQ(strip.model->activeIndex(), -1);
    EXPECT_EQ(strip.model->activeTabContents(), nullptr);
}

// Going downwards keeps the indices of the tabs still to be closed valid. The active t0 goes last,
// so no selection is reported on the way, and StripEmpty comes once, after the final detach.
TEST(TabCloseTest, ClosingAllGoesFromTheLastTabDown)
{
    Strip strip(3, 0);
    strip.model->closeAllTabs();
    EXPECT_EQ(strip.model->count(), 0);
    EXPECT_EQ(strip.log.take(), (Lines{"DidClose t2", "Closing t2@2 path=", "Detached t2@2", "DidClose t1",
                                       "Closing t1@1 path=", "Detached t1@1", "DidClose t0", "Closing t0@0 path=",
                                       "Detached t0@0", "StripEmpty"}));
    // Closing all makes history of every tab and is no user gesture.
    EXPECT_EQ(strip.delegate->asked,
              (Lines{"canClose 2", "runUnload t2", "history t2", "canClose 1", "runUnload t1", "history t1",
                     "canClose 0", "runUnload t0", "history t0"}));
    for (const auto& tab : strip.tabs)
        EXPECT_EQ(tab->closedByUserGesture(), 0u);
}

TEST(TabCloseTest, ClosingAllButHomeSparesIndexZero)
{
    // The active tab is among those closed, so the selection has to end on the spared home tab.
    Strip three(3, 2);
    three.model->closeAllTabsWithoutHome();
    EXPECT_EQ(three.titles(), QStringList({"t0"}));
    EXPECT_EQ(three.activeTitle(), "t0");

    // With the home tab alone there is nothing to close, so neither the log nor the delegate hears
    // of it.
    Strip one(1, 0);
    one.model->closeAllTabsWithoutHome();
    EXPECT_EQ(one.model->count(), 1);
    EXPECT_TRUE(one.log.take().empty());
    EXPECT_TRUE(one.delegate->asked.empty());
}

TEST(TabCloseTest, RefusedAndTakenOverClosesLeaveTheTab)
{
    // A refusal stops the close before the user gesture is recorded on the tab, so its flag stays
    // 0.
    Strip refused(2, 0);
    refused.delegate->canClose = false;
    EXPECT_FALSE(refused.model->closeTabContentsAtIndex(1, 3));
    EXPECT_EQ(refused.model->count(), 2);
    // The start of the close is announced even when the close is refused.
    EXPECT_EQ(refused.log.take(), Lines{"DidClose t1"});
    EXPECT_EQ(refused.tabs[1]->closedByUserGesture(), 0u);

    // Here the delegate allows the close but handles it itself. The call still returns false and
    // the tab stays, yet the gesture has been recorded by then.
    Strip takenOver(2, 0);
    takenOver.delegate->takeOverClose = true;
    EXPECT_FALSE(takenOver.model->closeTabContentsAtIndex(1, 3));
    EXPECT_EQ(takenOver.model->count(), 2);
    EXPECT_EQ(takenOver.tabs[1]->closedByUserGesture(), 1u);
    // A gesture recorded once is kept by a later close without one.
    takenOver.delegate->takeOverClose = false;
    EXPECT_TRUE(takenOver.model->closeTabContentsAtIndex(1, 0));
    EXPECT_EQ(takenOver.tabs[1]->closedByUserGesture(), 1u);
    EXPECT_EQ(takenOver.model->count(), 1);

    // An index outside the strip is rejected before the start of a close is announced, unlike a
    // refused close.
    Strip outside(2, 0);
    EXPECT_FALSE(outside.model->closeTabContentsAtIndex(5, 3));
    EXPECT_FALSE(outside.model->closeTabContentsAtIndex(-1, 3));
    EXPECT_TRUE(outside.log.take().empty());
}

TEST(TabCloseTest, ClosingNotificationCarriesTheDocumentPath)
{
    // The fourth argument gives the tabs their documents, which supply the path. Each of the two
    // closes logs DidClose, Closing and Detached, so the two closing notices sit at positions 1
    // and 4.
    Strip strip(2, 0, 0, true);
    strip.tabs[1]->document->filePath = "/files/report.pdf";
    strip.model->closeTabContentsAtIndex(1, 0);
    strip.model->closeTabContentsAtIndex(0, 0);
    const Lines log = strip.log.take();
    EXPECT_EQ(log[1], "Closing t1@1 path=/files/report.pdf");
    EXPECT_EQ(log[4], "Closing t0@0 path=");
}

// The opener link is cut as soon as closing the opener is attempted. It stays cut even though the
// delegate refuses and t0 remains in the strip.
TEST(TabCloseTest, OpenerIsForgottenWhenItStartsClosing)
{
    Strip strip(3, 2);
    strip.tabs[2]->setParentOpener(strip.tabs[0]);
    strip.delegate->canClose = false;
    strip.model->closeTabContentsAtIndex(0, 0);
    EXPECT_EQ(strip.tabs[2]->parentOpener(), nullptr);
    // Without its opener, closing the active last tab falls back to its left neighbour.
    strip.delegate->canClose = true;
    strip.model->closeTabContentsAtIndex(2, 0);
    EXPECT_EQ(strip.activeTitle(), "t1");
}

TEST(TabCloseTest, DetachingMovesTheSelectionWithoutClosing)
{
    // With t1 active at index 1, detaching it moves t2 into that slot and selects it. The caller
    // receives the contents, and no closing notices are sent.
    Strip strip(3, 1);
    const auto detached = strip.model->detachTabContentsAtIndex(1);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->title(), "t1");
    EXPECT_EQ(strip.log.take(), (Lines{"Detached t1@1", "Selected t2@1 from t1"}));
    EXPECT_EQ(strip.model->detachTabContentsAtIndex(7), nullptr);
    // Contents reported as destroyed leave the strip by pointer, with no index needed.
    strip.model->tabContentsWasDestroyed(strip.tabs[0].get());
    EXPECT_EQ(strip.titles(), QStringList({"t2"}));
}

// ---- quick tour ------------------------------------------------------------------------------

TEST(TabQuickTourTest, SwitchesAndClosesAreDropped)
{
    Strip strip(3, 0, 0, true);
    // Drops calls recorded while the strip was being set up, so the lists below show just what the
    // switch caused.
    for (const auto& tab : strip.tabs)
        tab->document->calls.clear();
    strip.tabs[1]->document->quickTour = true;

    // The controllers are asked in tab order and the search stops at the one with a running tour.
    // With the tour at index 1, tabs 0 and 1 are told and tab 2 is not.
    strip.model->selectTabContentsAtIndex(2, true);
    EXPECT_EQ(strip.model->activeIndex(), 0);
    // Every controller up to the one showing its tour was told first.
    EXPECT_EQ(strip.tabs[0]->document->calls, (Lines{"hide", "changeSelectedTab"}));
    EXPECT_EQ(strip.tabs[1]->document->calls, (Lines{"hide", "changeSelectedTab"}));
    EXPECT_TRUE(strip.tabs[2]->document->calls.empty());

    // The tour blocks the close of another tab as well, after its start has been announced.
    EXPECT_FALSE(strip.model->closeTabContentsAtIndex(2, 3));
    EXPECT_EQ(strip.model->count(), 3);
    EXPECT_EQ(strip.log.take(), Lines{"DidClose t2"});

    // Detached by other means, the active tab goes but the active index stays.
    strip.model->detachTabContentsAtIndex(0);
    EXPECT_EQ(strip.model->count(), 2);
    // Index 0 now stands for t1, which has moved down from 1, and no selection was reported for
    // that change.
    EXPECT_EQ(strip.model->activeIndex(), 0);
    EXPECT_EQ(strip.log.take(), Lines{"Detached t0@0"});

    strip.tabs[1]->document->quickTour = false;
    // Two tabs are left, t1 and t2, so index 1 is t2. The switch goes through again once the tour
    // has ended.
    strip.model->selectTabContentsAtIndex(1, false);
    EXPECT_EQ(strip.activeTitle(), "t2");
}

// ---- moving ---------------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    int count;
    int pinned;
    int active;
    std::function<void(HBTabStripModel&)> op;
    QStringList expectedTitles;
    // A title rather than an index, because a move may change the active tab's index while the tab
    // itself stays active.
    std::string expectedActive;
    Lines expectedLog;
};

class TabMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TabMoveTest, OrderActiveTabAndNotifications)
{
    const MoveCase& c = GetParam();
    Strip strip(c.count, c.active, c.pinned);
    c.op(*strip.model);
    EXPECT_EQ(strip.titles(), c.expectedTitles);
    EXPECT_EQ(strip.activeTitle(), c.expectedActive);
    EXPECT_EQ(strip.log.take(), c.expectedLog);
}

// The untouched order of four tabs, expected wherever a step must leave the positions alone.
const QStringList kFour{"t0", "t1", "t2", "t3"};

// The active tab is followed by identity: moving t3 from 3 to 0 pushes the active t1 from 1 to 2
// without a selection notice. Asking to select after the move makes t2 active, and this too logs
// just the move. With two pinned tabs the boundary is 2, so 1 to 2 and 2 to 1 are both dropped
// silently, while 1 to 0 stays within the pinned group.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabMoveTest,
    ::testing::Values(
        MoveCase{"ActiveToTheRight", 4, 0, 1, [](HBTabStripModel& m) { m.moveTabContentsAtIndex(1, 3, false); },
                 {"t0", "t2", "t3", "t1"}, "t1", {"Moved t1 1->3"}},
        MoveCase{"OverTheActiveLeftwards", 4, 0, 1, [](HBTabStripModel& m) { m.moveTabContentsAtIndex(3, 0, false); },
                 {"t3", "t0", "t1", "t2"}, "t1", {"Moved t3 3->0"}},
        MoveCase{"OverTheActiveRightwards", 4, 0, 2,
                 [](HBTabStripModel& m) { m.moveTabContentsAtIndex(0, 3, false); }, {"t1", "t2", "t3", "t0"}, "t2",
                 {"Moved t0 0->3"}},
        MoveCase{"SelectAfterMove", 4, 0, 0, [](HBTabStripModel& m) { m.moveTabContentsAtIndex(2, 1, true); },
                 {"t0", "t2", "t1", "t3"}, "t2", {"Moved t2 2->1"}},
        MoveCase{"NextOnLastStays", 4, 0, 3, [](HBTabStripModel& m) { m.moveTabNext(); }, kFour, "t3", {}},
        MoveCase{"PreviousOnFirstStays", 4, 0, 0, [](HBTabStripModel& m) { m.moveTabPrevious(); }, kFour, "t0", {}},
        MoveCase{"Next", 4, 0, 1, [](HBTabStripModel& m) { m.moveTabNext(); }, {"t0", "t2", "t1", "t3"}, "t1",
                 {"Moved t1 1->2"}},
        MoveCase{"PinnedPastLastPinned", 4, 2, 0, [](HBTabStripModel& m) { m.moveTabContentsAtIndex(1, 2, false); },
                 kFour, "t0", {}},
        MoveCase{"UnpinnedIntoPinned", 4, 2, 0, [](HBTabStripModel& m) { m.moveTabContentsAtIndex(2, 1, false); },
                 kFour, "t0", {}},
        MoveCase{"WithinPinned", 4, 2, 0, [](HBTabStripModel& m) { m.moveTabContentsAtIndex(1, 0, false); },
                 {"t1", "t0", "t2", "t3"}, "t0", {"Moved t1 1->0"}},
        MoveCase{"TargetOutside", 4, 0, 0, [](HBTabStripModel& m) { m.moveTabContentsAtIndex(1, 4, false); }, kFour,
                 "t0", {}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// ---- pinning --------------------------------------------------------------------------------

struct PinCase {
    const char* name;
    int count;
    int pinned;
    int index;
    bool pin;
    QStringList expectedTitles;
    // The boundary after the change: tabs below this index are mini tabs.
    int expectedFirstNonMini;
    Lines expectedLog;
};

class TabPinTest : public ::testing::TestWithParam<PinCase> {};

TEST_P(TabPinTest, PinnedTabsGatherInFront)
{
    const PinCase& c = GetParam();
    Strip strip(c.count, 0, c.pinned);
    strip.model->setTabAtIndexPinned(c.index, c.pin);
    EXPECT_EQ(strip.titles(), c.expectedTitles);
    EXPECT_EQ(strip.model->indexOfFirstNonMiniTab(), c.expectedFirstNonMini);
    EXPECT_EQ(strip.log.take(), c.expectedLog);
}

// The notices depend on whether the tab has to move. With one pinned tab, pinning index 1 already
// fits the boundary and reports Mini and Pinned, while pinning index 3 moves it to 1 and reports
// the move alone. Unpinning index 0 of two pinned tabs moves it to 1, behind the one that stays
// pinned. Setting the state a tab already has is silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabPinTest,
    ::testing::Values(PinCase{"PinAtBoundary", 4, 1, 1, true, kFour, 2, {"Mini t1@1", "Pinned t1@1 on"}},
                      PinCase{"PinFurtherRight", 4, 1, 3, true, {"t0", "t3", "t1", "t2"}, 2, {"Moved t3 3->1"}},
                      PinCase{"UnpinLastPinned", 4, 2, 1, false, kFour, 1, {"Mini t1@1", "Pinned t1@1 off"}},
                      PinCase{"UnpinEarlierPinned", 4, 2, 0, false, {"t1", "t0", "t2", "t3"}, 1, {"Moved t0 0->1"}},
                      PinCase{"PinAlreadyPinned", 4, 2, 0, true, kFour, 2, {}},
                      PinCase{"UnpinNotPinned", 4, 2, 3, false, kFour, 2, {}}),
    [](const ::testing::TestParamInfo<PinCase>& info) { return std::string(info.param.name); });

TEST(TabPinTest, ApplicationTabsStayMini)
{
    Strip strip(2, 0);
    auto app = TestContents::make("app");
    app->setIsApp(true);
    // Asked for index 2, the application tab lands at 0, because no other mini tab is there to
    // precede it.
    strip.model->insertTabContents(app, 2, 0);
    EXPECT_EQ(strip.model->indexOfTabContents(app.get()), 0);
    EXPECT_TRUE(strip.model->isTabPinnedAtIndex(0));
    strip.log.take();
    // The request to unpin is ignored without a notice, and the context menu offers no toggle for
    // such a tab.
    strip.model->setTabAtIndexPinned(0, false);
    EXPECT_TRUE(strip.model->isTabPinnedAtIndex(0));
    EXPECT_TRUE(strip.log.take().empty());
    EXPECT_FALSE(strip.model->isContextMenuCommandEnabled(0, HBTabStripModel::CommandTogglePinned));
}

TEST(TabPinTest, BlockedFlag)
{
    Strip strip(2, 0);
    strip.model->setTabAtIndexBlocked(1, true);
    // Repeating the same value must not notify again, which is why three calls leave two log
    // entries.
    strip.model->setTabAtIndexBlocked(1, true);
    EXPECT_TRUE(strip.model->isTabBlockedAtIndex(1));
    strip.model->setTabAtIndexBlocked(1, false);
    EXPECT_EQ(strip.log.take(), (Lines{"Blocked t1@1 on", "Blocked t1@1 off"}));
}

// ---- replacing, state, context commands ------------------------------------------------------

TEST(TabStripModelTest, ReplacingKeepsTheSlot)
{
    // The replaced tab is both active and pinned. The new contents take over both states, and the
    // log holds no selection for it.
    Strip strip(3, 1, 2);
    auto fresh = TestContents::make("fresh");
    const auto old = strip.model->replaceTabContentsAtIndex(1, fresh);
    EXPECT_EQ(old, strip.tabs[1]);
    EXPECT_EQ(strip.model->activeTabContents(), fresh);
    EXPECT_TRUE(strip.model->isTabPinnedAtIndex(1));
    EXPECT_EQ(strip.log.take(), Lines{"Replaced t1->fresh@1"});
}

TEST(TabStripModelTest, StateQueriesAndDeletion)
{
    // Created outside the block so that it outlives the model and can still record the notice sent
    // when the strip is destroyed.
    auto log = std::make_unique<NotificationLog>();
    {
        Strip strip(3, 0);
        EXPECT_FALSE(strip.model->tabsAreLoading());
        strip.tabs[2]->setIsLoading(true);
        EXPECT_TRUE(strip.model->tabsAreLoading());
        // Null counts as being at the end, just like the last tab.
        EXPECT_TRUE(strip.model->isNewTabAtEndOfTabStrip(nullptr));
        EXPECT_TRUE(strip.model->isNewTabAtEndOfTabStrip(strip.tabs[2].get()));
        EXPECT_FALSE(strip.model->isNewTabAtEndOfTabStrip(strip.tabs[1].get()));
        EXPECT_EQ(strip.model->tabContentsAtIndex(3), nullptr);
        EXPECT_EQ(strip.model->indexOfTabContents(TestContents::make("stranger").get()), -1);
        // Discards the notices from building the strip and from the loading change, so the next
        // take holds the state update alone.
        log->take();
        strip.model->updateTabContentsStateAtIndex(1, 2);
        EXPECT_EQ(log->take(), Lines{"Changed t1@1 type 2"});
    }
    EXPECT_EQ(log->take(), Lines{"ModelDeleted"});
}

struct CommandCase {
    const char* name;
    int count;
    int pinned;
    int index;
    int32_t command;
    bool expectedEnabled;
    // Indices run from highest to lowest, so closing one does not shift those still to come.
    QList<int32_t> expectedClosed;
};

class TabContextCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(TabContextCommandTest, EnabledAndClosedIndices)
{
    const CommandCase& c = GetParam();
    Strip strip(c.count, 0, c.pinned);
    EXPECT_EQ(strip.model->isContextMenuCommandEnabled(c.index, c.command), c.expectedEnabled);
    EXPECT_EQ(strip.model->getIndicesClosedByCommand(c.command, c.index), c.expectedClosed);
}

using C = HBTabStripModel;
// Closing others from index 1 of four gives 3, 2, 0. Pinned tabs are spared: with two pinned,
// index 3 leaves just 2 to close, and index 2 of three leaves nothing, which disables the command.
// Commands that close no group of tabs give an empty list even when enabled, as CloseTab does.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabContextCommandTest,
    ::testing::Values(CommandCase{"CloseOthers", 4, 0, 1, C::CommandCloseOtherTabs, true, {3, 2, 0}},
                      CommandCase{"CloseOthersSparesPinned", 4, 2, 3, C::CommandCloseOtherTabs, true, {2}},
                      CommandCase{"CloseOthersOnlyOneUnpinned", 3, 2, 2, C::CommandCloseOtherTabs, false, {}},
                      CommandCase{"CloseOthersFromPinned", 3, 2, 0, C::CommandCloseOtherTabs, true, {2}},
                      CommandCase{"CloseToRight", 4, 0, 1, C::CommandCloseTabsToRight, true, {3, 2}},
                      CommandCase{"CloseToRightOnLast", 4, 0, 3, C::CommandCloseTabsToRight, false, {}},
                      CommandCase{"CloseToRightAllPinned", 2, 2, 0, C::CommandCloseTabsToRight, false, {}},
                      CommandCase{"Reload", 2, 0, 0, C::CommandReload, false, {}},
                      CommandCase{"Duplicate", 2, 0, 0, C::CommandDuplicate, false, {}},
                      CommandCase{"Restore", 2, 0, 0, C::CommandRestoreTab, false, {}},
                      CommandCase{"CloseTab", 2, 0, 0, C::CommandCloseTab, true, {}},
                      CommandCase{"TogglePinned", 2, 0, 1, C::CommandTogglePinned, true, {}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(TabContextCommandTest, Commands)
{
    Strip strip(4, 0, 1);
    // The command selects its tab first, as a user gesture, and pins it afterwards. One tab is
    // pinned already, so t2 moves from 2 to 1.
    strip.model->executeContextMenuCommand(2, C::CommandTogglePinned);
    EXPECT_EQ(strip.titles(), QStringList({"t0", "t2", "t1", "t3"}));
    EXPECT_EQ(strip.activeTitle(), "t2");
    EXPECT_EQ(strip.log.take(), (Lines{"Selected t2@2 from t0 gesture", "Moved t2 2->1"}));

    // Index 2 is now t1. Both t0 and t2 are pinned and therefore spared, so t3 is the one tab
    // closed.
    strip.model->executeContextMenuCommand(2, C::CommandCloseOtherTabs);
    EXPECT_EQ(strip.titles(), QStringList({"t0", "t2", "t1"}));

    // The blank tab is requested from the delegate right after the clicked one, at 1 + 1 = 2, in
    // the foreground.
    strip.model->executeContextMenuCommand(1, C::CommandNewTab);
    EXPECT_EQ(strip.delegate->asked.back(), "addBlank 2 fg");

    // The delegate's answer about closing also governs the new-tab command, so both become
    // disabled together.
    strip.delegate->closeTabAllowed = false;
    EXPECT_FALSE(strip.model->isContextMenuCommandEnabled(1, C::CommandCloseTab));
    EXPECT_FALSE(strip.model->isContextMenuCommandEnabled(1, C::CommandNewTab));
}

}  // namespace
