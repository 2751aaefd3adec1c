/*
 * Drives the page view's auto flow with real timers: the tests store an interval and a jump in the
 * settings, start the flow over a shown document and wait for the page index or the scroll bar to
 * move. The settings must be stored before the start, which takes the interval from them. The
 * paged layout turns one page a step, the continuous one scrolls by the jump. Waits end after 3000
 * ms, so a flow that stands still fails the test instead of hanging it.
 */
#include "PageViewTestSupport.h"
#include "PresentationTestSupport.h"

#include "platform/SettingsStore.h"
#include "presentation/TPDFViewAutoFlow.h"
#include "view/TPDFScrollView.h"
#include "widgets/CustomAlertView.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using presentationtest::pages;

using pageviewtest::ShownView;

// Quick steps for the tests; the settings go back to their defaults afterwards.
struct FlowSettings {
    FlowSettings(double interval, double jump)
    {
        orlo::SettingsStore::standard().setValue(kAutoScrollTimeIntervalKey, interval);
        orlo::SettingsStore::standard().setValue(kAutoScrollJumpSpaceKey, jump);
    }
    ~FlowSettings()
    {
        // The keys are removed, not set back to what they held, so the defaults of 5.0 and 20.0
        // apply again.
        orlo::SettingsStore::standard().remove(kAutoScrollTimeIntervalKey);
        orlo::SettingsStore::standard().remove(kAutoScrollJumpSpaceKey);
    }
};

TEST(AutoFlowTest, DefaultsAndUnusableSettings)
{
    EXPECT_EQ(autoScrollTimeInterval(), 5.0);
    EXPECT_EQ(autoScrollJumpSpace(), 20.0);
    // An interval of 0 is refused and gives 5 seconds, while a jump of 0 is a valid choice and is
    // kept.
    FlowSettings zero(0, 0);
    EXPECT_EQ(autoScrollTimeInterval(), 5.0);
    EXPECT_EQ(autoScrollJumpSpace(), 0.0);
}

TEST(AutoFlowTest, PagedLayoutsTurnUntilTheLastPageThenStop)
{
    FlowSettings quick(0.05, 20);
    ShownView shown(pages(3));
    shown.view.setDisplayViewMode(0);
    zq_startAutoFlow(shown.view, true);
    EXPECT_TRUE(isAutoFlowOn(shown.view));
    EXPECT_TRUE(shown.view.findChild<CustomAlertView*>());
    // The first step comes one interval after the start, not at once.
    EXPECT_EQ(shown.view.currentPageIndex(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.view.currentPageIndex() == 2; }, 3000));
    // Reaching the last page, index 2 of three, need not end the flow at once, so its end is
    // awaited separately.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isAutoFlowOn(shown.view); }, 3000));
    EXPECT_EQ(shown.view.currentPageIndex(), 2);
}

// Six pages in the continuous single-page layout, scrolled to a point.
struct Continuous {
    ShownView shown{pages(6)};
    QScrollBar* bar = nullptr;
    explicit Continuous(int scrolledTo)
    {
        shown.view.setDisplayViewMode(1);
        // A scroll bar clamps a value to its range, so the layout gets 50 ms to set that range
        // before the bar is moved.
        pageviewtest::waitFor(50);
        bar = shown.view.documentView()->verticalScrollBar();
        bar->setValue(scrolledTo);
    }
};

TEST(AutoFlowTest, ContinuousLayoutsScrollTheJumpDistanceDown)
{
    FlowSettings quick(0.1, 20);
    Continuous continuous(100);
    ShownView& shown = continuous.shown;
    QScrollBar* bar = continuous.bar;
    zq_startAutoFlow(shown.view, false);
    EXPECT_FALSE(shown.view.findChild<CustomAlertView*>());
    // From 100 with a jump of 20 the steps lead to 120 and then 140; the bar may already be past
    // the mark when it is polled, hence the lower bounds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 120; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 140; }, 3000));
    EXPECT_TRUE(isAutoFlowOn(shown.view));
    // Switching the layout turns the next step into a page turn.
    shown.view.setDisplayViewMode(0);
    // The page is read after the switch, so the test does not depend on which page the scroll
    // position led to.
    const int64_t page = shown.view.currentPageIndex();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.view.currentPageIndex() == page + 1; }, 3000));
    stopAutoFlow(shown.view);
    EXPECT_FALSE(isAutoFlowOn(shown.view));
}

TEST(AutoFlowTest, ANoughtJumpAtTheTopEndsTheFlowElseItKeepsRunning)
{
    FlowSettings still(0.05, 0);
    Continuous continuous(0);
    ShownView& shown = continuous.shown;
    QScrollBar* bar = continuous.bar;
    zq_startAutoFlow(shown.view, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isAutoFlowOn(shown.view); }, 3000));
    // The step's scroll object must be gone from the bar before the test moves the bar by hand.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->findChild<QObject*>("autoFlowScroll"); }, 3000));

    bar->setValue(50);
    pageviewtest::waitFor(50);
    const int where = bar->value();
    // Only a place below the top tests the second case, since at 0 the flow would end again.
    ASSERT_GT(where, 0);
    zq_startAutoFlow(shown.view, false);
    // 200 ms is room for several steps of 50 ms, none of which may move the bar.
    QTest::qWait(200);
    EXPECT_TRUE(isAutoFlowOn(shown.view));
    EXPECT_EQ(bar->value(), where);
    stopAutoFlow(shown.view);
}

TEST(AutoFlowTest, StartingAgainReplacesTheTimerWithTheNewInterval)
{
    ShownView shown(pages(3));
    {
        FlowSettings slow(5, 20);
        zq_startAutoFlow(shown.view, false);
    }
    const QTimer* first = shown.view.findChild<QTimer*>("autoFlowTimer");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->interval(), 5000);
    FlowSettings quick(0.25, 20);
    zq_startAutoFlow(shown.view, false);
    const QList<QTimer*> timers = shown.view.findChildren<QTimer*>("autoFlowTimer");
    // The old timer must be gone when the start returns: one merely waiting for deletion under
    // this name would still be counted.
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0]->interval(), 250);
    stopAutoFlow(shown.view);
}

}  // namespace
