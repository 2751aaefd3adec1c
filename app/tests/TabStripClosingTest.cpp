#include "TabStripTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace striptest;

namespace {

// Eight tabs of 100 after the fixed home tab.
struct ClosingFixture : StripFixture {
    ClosingFixture() : StripFixture(44 + 8 * 100 + 41)
    {
        addHome();
        for (int i = 0; i < 8; ++i)
            addDocument(QString("doc%1.pdf").arg(i));
        window->show();
        controller->layoutTabsWithoutAnimation();
    }
    int openTabs() const { return int(widths().size()); }
};

TEST(TabStripClosingTest, RapidClosingKeepsWidthsUntilTheMouseLeaves)
{
    ClosingFixture strip;
    ASSERT_EQ(strip.widths(), (std::vector<int>{44, 100, 100, 100, 100, 100, 100, 100, 100}));
    strip.controller->mouseEntered(strip.centreOf(3));

    // The user clicks the close button at the same place five times: each time the next tab
    // has slid under the mouse while the previous one still runs its close animation.
    for (int round = 0; round < 5; ++round) {
        const int modelIndex = 3;
        HBTabView* under = strip.controller->viewAtIndex(strip.controller->indexFromModelIndex(modelIndex));
        strip.controller->closeTab(under);
        EXPECT_TRUE(strip.controller->inRapidClosureMode());
        std::vector<int> expected{44};
        expected.resize(9 - round - 1, 100);
        EXPECT_EQ(strip.widths(), expected) << "after close " << round;
        EXPECT_EQ(strip.browser->tabCount(), 9 - round - 1);
    }
    EXPECT_GT(strip.controller->viewsCount(), strip.browser->tabCount());
    EXPECT_FALSE(strip.controller->tabDraggingAllowed());

    // Every close animation ends and takes its tab out of the strip.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.controller->viewsCount() == strip.browser->tabCount(); }, 3000));
    EXPECT_TRUE(strip.controller->tabDraggingAllowed());
    EXPECT_EQ(strip.browser->tabStripModel()->count(), 4);

    // Leaving the strip ends rapid closure: the rest widen to share the strip again.
    strip.controller->mouseExited();
    EXPECT_FALSE(strip.controller->inRapidClosureMode());
    EXPECT_EQ(strip.widths(), (std::vector<int>{44, 200, 200, 200}));
}

TEST(TabStripClosingTest, ClosingTheLastTabLetsTheOthersGrowUnderTheMouse)
{
    ClosingFixture strip;
    strip.controller->mouseEntered(strip.centreOf(8));
    strip.controller->closeTab(strip.tab(8)->tabView());
    // The frozen width ends where the closed tab ended: seven tabs share 800.
    EXPECT_EQ(strip.controller->availableResizeWidth(), 44 + 800);
    const std::vector<int> widths = strip.widths();
    ASSERT_EQ(widths.size(), 8u);
    for (size_t i = 1; i < widths.size(); ++i)
        EXPECT_NEAR(widths[i], 800 / 7.0, 1.0);
}

TEST(TabStripClosingTest, MovingOntoAnotherTabEndsRapidClosure)
{
    ClosingFixture strip;
    strip.controller->mouseEntered(strip.centreOf(2));
    strip.controller->closeTab(strip.tab(2)->tabView());
    ASSERT_TRUE(strip.controller->inRapidClosureMode());
    strip.controller->mouseMoved(strip.centreOf(6));
    EXPECT_FALSE(strip.controller->inRapidClosureMode());
}

TEST(TabStripClosingTest, ClosingTheOnlyTabClosesTheWindow)
{
    StripFixture strip(400);
    strip.addDocument("only.pdf");
    strip.window->show();
    strip.controller->layoutTabsWithoutAnimation();
    strip.controller->closeTab(strip.tab(0)->tabView());
    EXPECT_FALSE(strip.window->isVisible());
    EXPECT_EQ(strip.browser->tabCount(), 1);
}

TEST(TabStripClosingTest, MiddleClickClosesAndAClosingTabIgnoresIt)
{
    ClosingFixture strip;
    HBTabView* view = strip.tab(4)->tabView();
    QTest::mouseClick(view, Qt::MiddleButton, {}, QPoint(50, 20));
    EXPECT_EQ(strip.browser->tabCount(), 8);
    EXPECT_TRUE(view->isClosing());
    QTest::mouseClick(view, Qt::MiddleButton, {}, QPoint(50, 20));
    EXPECT_EQ(strip.browser->tabCount(), 8);
}

TEST(TabStripClosingTest, AClickSelectsButASlippedReleaseOverTheCloseButtonDoesNotClose)
{
    ClosingFixture strip;
    strip.controller->mouseEntered(strip.centreOf(2));
    strip.controller->closeTab(strip.tab(2)->tabView());
    ASSERT_TRUE(strip.controller->inRapidClosureMode());
    const int index = strip.controller->indexFromModelIndex(2);
    HBTabView* view = strip.controller->viewAtIndex(index);
    HBTabController* controller = strip.tab(index);
    controller->closeButton()->show();
    const QRect close = controller->closeButton()->geometry();
    // Pressed just left of the close button, released 3 points away on it: a click, not a close.
    const QPoint press(close.left() - 1, close.center().y());
    QTest::mousePress(view, Qt::LeftButton, {}, press);
    QTest::mouseRelease(view, Qt::LeftButton, {}, press + QPoint(3, 0));
    EXPECT_EQ(strip.browser->tabCount(), 8);
    EXPECT_EQ(strip.browser->activeTabIndex(), 2);

    // A plain click on another tab selects it.
    QTest::mouseClick(strip.tab(1)->tabView(), Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(strip.browser->activeTabIndex(), 1);
}

}  // namespace
