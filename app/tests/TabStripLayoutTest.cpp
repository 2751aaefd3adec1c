#include "TabStripTestSupport.h"
#include "tabstrip/NewTabButton.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace striptest;

namespace {

// The strip leaves the new-tab button's width and a gap of 5 off the shared width.
constexpr int kButtonRoom = NewTabButton::kWidth + 5;

struct WidthCase {
    const char* name;
    bool home;         // a home tab first
    bool homeFixed;    // and it keeps its fixed width
    int documents;
    int sharedWidth;   // what the tabs after a fixed home tab (or all tabs) share
    std::vector<int> widths;
};

TEST(TabStripLayoutTest, TabWidthsForStripWidths)
{
    const std::vector<WidthCase> cases = {
        {"home fixed, a third left over", true, true, 3, 301, {44, 100, 100, 101}},
        {"three tabs share with a fraction", false, false, 3, 301, {100, 100, 101}},
        {"home fixed, a half left over", true, true, 2, 161, {44, 80, 81}},
        {"home fixed, even split", true, true, 3, 300, {44, 100, 100, 100}},
        {"wide window: the widest tab", true, true, 2, 1000, {44, 200, 200}},
        {"narrow window: the narrowest tab", true, true, 6, 150, {44, 40, 40, 40, 40, 40, 40}},
        {"home alone", true, true, 0, 500, {44}},
        {"home not fixed shares like the others", true, false, 2, 300, {100, 100, 100}},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int fixedHome = c.home && c.homeFixed ? 44 : 0;
        StripFixture strip(c.sharedWidth + fixedHome + kButtonRoom, c.homeFixed);
        if (c.home)
            strip.addHome();
        for (int i = 0; i < c.documents; ++i)
            strip.addDocument(QString("doc%1.pdf").arg(i));
        strip.controller->layoutTabsWithoutAnimation();
        EXPECT_EQ(strip.widths(), c.widths);

        // Tabs follow one another without overlap from the indent, and the new-tab button
        // sits 5 after the last one, 3 above the strip's bottom edge.
        const std::vector<int> lefts = strip.lefts();
        int x = 0;
        for (size_t i = 0; i < lefts.size(); ++i) {
            EXPECT_EQ(lefts[i], x) << "tab " << i;
            x += c.widths[i];
        }
        const QRectF button = strip.controller->newTabTargetFrame();
        EXPECT_EQ(button.x(), x + 5);
        EXPECT_EQ(button.y(), 3);
        const QRect widget = strip.controller->newTabButton()->geometry();
        EXPECT_EQ(widget.x(), x + 5);
        EXPECT_EQ(widget.bottom() + 1, HBTabStripView::kDefaultHeight - 3);
        EXPECT_TRUE(strip.controller->newTabButton()->isVisibleTo(strip.strip));
    }
}

TEST(TabStripLayoutTest, TabsSitOnTheStripsBottomEdgeAndTheActiveTabIsFrontmost)
{
    StripFixture strip(600);
    strip.addHome();
    strip.addDocument("a.pdf");
    strip.addDocument("b.pdf");
    strip.browser->selectTabAtIndex(1);
    strip.controller->layoutTabsWithoutAnimation();
    for (int i = 0; i < 3; ++i) {
        const QRect geometry = strip.tab(i)->tabView()->geometry();
        EXPECT_EQ(geometry.height(), 29);
        EXPECT_EQ(geometry.bottom() + 1, HBTabStripView::kDefaultHeight);
    }
    EXPECT_EQ(strip.strip->children().last(), strip.tab(1)->tabView());
    // Titles lose their extension.
    EXPECT_EQ(strip.tab(1)->title(), "a");
    // The active tab's contents fill the switch view.
    EXPECT_EQ(strip.controller->activeTabContentsController()->view()->parentWidget(), strip.switchView);
}

TEST(TabStripLayoutTest, AnEmptyStripLaysNothingOut)
{
    StripFixture strip(400);
    strip.controller->layoutTabs();
    EXPECT_EQ(strip.controller->viewsCount(), 0);
    EXPECT_TRUE(strip.controller->newTabTargetFrame().isNull());
}

TEST(TabStripLayoutTest, NewTabButtonTakesClicksOnlyOnItsSlantedShape)
{
    NewTabButton button;
    button.move(100, 5);
    struct Case {
        QPoint point;  // in the superview
        bool over;
    };
    // The shape, y-up in the button: (9, 7), (26, 7), (33, 23), (14, 23).
    const std::vector<Case> cases = {
        {{100 + 20, 5 + 28 - 15}, true},   // the middle
        {{100 + 10, 5 + 28 - 20}, false},  // inside the box, left of the slant near the top
        {{100 + 31, 5 + 28 - 9}, false},   // inside the box, right of the slant near the bottom
        {{100 + 2, 5 + 2}, false},
        {{100 + 30, 5 + 28 - 20}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(button.pointIsOverButton(c.point), c.over) << c.point.x() << "," << c.point.y();
}

TEST(TabStripLayoutTest, TabOutlineHitTesting)
{
    HBTabController controller;
    HBTabView* view = controller.tabView();
    QWidget strip;
    view->setParent(&strip);
    view->setGeometry(10, 7, 100, 29);
    controller.setActive(true);  // shows the close button
    struct Case {
        const char* name;
        QPoint point;  // in the strip
        QWidget* hit;
    };
    const QPoint closeCentre = view->pos() + controller.closeButton()->geometry().center();
    const std::vector<Case> cases = {
        {"middle of the tab", {60, 7 + 20}, view},
        {"close button", closeCentre, controller.closeButton()},
        {"top-left corner outside the slanted side", {10 + 2, 7 + 2}, nullptr},
        {"top-right corner outside the slanted side", {10 + 97, 7 + 2}, nullptr},
        {"bottom-left corner, under the flare", {10 + 1, 7 + 27}, view},
        {"right of the tab", {115, 7 + 20}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->hitTest(c.point), c.hit) << c.name;

    // A hidden close button does not take the point.
    controller.setActive(false);
    controller.closeButton()->hide();
    EXPECT_EQ(view->hitTest(closeCentre), view);
}

}  // namespace
