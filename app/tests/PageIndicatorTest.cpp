/*
 * Checks a row of page dots: where they lie, which one is drawn as current and which clicks reach
 * the delegate. A test sets up the view, repaints it, reads the dot rectangles back and then
 * compares pixels or sends a mouse press. The rectangles are settled by drawing, so a change of
 * count or margin needs a repaint before the next click. Reported indexes are collected in order,
 * which also shows a click that picks two dots.
 */
#include "presentation/TCPageIndicator.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Picks : QObject, TCPageIndicatorDelegate {
    std::vector<uint64_t> pages;
    void pageIndicatorDidSelectPageAt(TCPageIndicator*, uint64_t index) override { pages.push_back(index); }
};

// A shown indicator of five pages in a 100 × 20 view, drawn once.
struct Dots {
    TCPageIndicator view;
    Picks picks;
    explicit Dots(uint64_t pages = 5)
    {
        view.resize(100, 20);
        view.setNumberOfPages(pages);
        view.setDelegate(&picks);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.repaint();
    }
    void click(const QPointF& point)
    {
        // A press without a release is enough to pick a dot. sendEvent delivers it directly, so
        // the picks are complete when this returns.
        QMouseEvent press(QEvent::MouseButtonPress, point, view.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &press);
    }
    QColor pixel(const QPointF& point) { return view.grab().toImage().pixelColor(point.toPoint()); }
};

TEST(PageIndicatorTest, FiveDotsAreCentredAndTheCurrentOneIsStronger)
{
    Dots dots;
    dots.view.setCurrentPage(2);
    dots.view.repaint();
    const QList<QRectF> rects = dots.view.indicatorRects();
    ASSERT_EQ(rects.size(), 5);
    // Dots are 6 wide with gaps of 8: 5 × 6 + 4 × 8 = 62, which leaves (100 - 62) / 2 = 19 at the
    // left and a step of 14. Vertically, (20 - 6) / 2 = 7.
    const double xs[] = {19, 33, 47, 61, 75};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rects[i], QRectF(xs[i], 7, 6, 6)) << i;
    const QColor current = dots.pixel(rects[2].center());
    const QColor other = dots.pixel(rects[0].center());
    EXPECT_LT(current.lightness(), other.lightness());
}

TEST(PageIndicatorTest, ClicksSelectTheDotWithinTwoPoints)
{
    struct Case {
        const char* what;
        QPointF point;
        std::vector<uint64_t> picked;
    };
    // The second dot spans x 33 to 39, y 7 to 13.
    const Case cases[] = {
        {"inside", {36, 10}, {1}},
        {"one point left of the edge", {32, 10}, {1}},
        {"one point below the edge", {36, 14}, {1}},
        {"three points left of the edge", {30, 10}, {}},
        {"between rows, above", {36, 3}, {}},
    };
    // Grown by two points, the second dot takes clicks from x 31 to 41 and y 5 to 15, so 32 and 14
    // hit while 30 and 3 miss.
    for (const Case& c : cases) {
        Dots dots;
        dots.click(c.point);
        EXPECT_EQ(dots.picks.pages, c.picked) << c.what;
        if (!c.picked.empty()) {
            EXPECT_EQ(dots.view.currentPage(), c.picked.back()) << c.what;
        }
    }
}

TEST(PageIndicatorTest, OverlappingGrownDotsReportBothInOrder)
{
    Dots dots;
    dots.view.setIndicatorMargin(2);
    dots.view.repaint();
    // With a margin of 2 the grown rectangles of dots 1 and 2 overlap between them.
    const QRectF second = dots.view.indicatorRects()[1];
    // The row is now 5 × 6 + 4 × 2 = 38 wide and starts at 31, so dot 1 spans 39 to 45 and dot 2
    // spans 47 to 53. The click at 46 lies within two points of both, and the later one stays
    // current.
    dots.click(QPointF(second.right() + 1, second.center().y()));
    EXPECT_EQ(dots.picks.pages, (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(dots.view.currentPage(), 2u);
}

TEST(PageIndicatorTest, NothingIsPickedWhenDisabledEmptyOrNotYetDrawn)
{
    Dots disabled;
    disabled.view.setEnabledForClicks(false);
    // This point lies in the first dot, 19 to 25, so it would be picked if clicks were enabled.
    disabled.click({22, 10});
    EXPECT_TRUE(disabled.picks.pages.empty());
    EXPECT_EQ(disabled.view.currentPage(), 0u);

    Dots empty(0);
    EXPECT_TRUE(empty.view.indicatorRects().isEmpty());
    empty.click({50, 10});
    EXPECT_TRUE(empty.picks.pages.empty());

    TCPageIndicator fresh;
    Picks picks;
    fresh.setDelegate(&picks);
    fresh.resize(100, 20);
    fresh.setNumberOfPages(5);
    // Before the first drawing the list does not match the page count: ten entries for five pages.
    EXPECT_EQ(fresh.indicatorRects().size(), 10);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&fresh, &press);
    EXPECT_TRUE(picks.pages.empty());
}

TEST(PageIndicatorTest, NewPageCountRedrawsAndClicksUseTheNewDots)
{
    Dots dots;
    dots.view.setNumberOfPages(3);
    dots.view.repaint();
    // Three dots: 3 × 6 + 2 × 8 = 34 wide, from x 33.
    ASSERT_EQ(dots.view.indicatorRects().size(), 3);
    EXPECT_EQ(dots.view.indicatorRects()[0].x(), 33);
    // This point was inside the first of five dots but is left of the new row, even with the two
    // points of reach.
    dots.click({22, 10});
    EXPECT_TRUE(dots.picks.pages.empty());
}

TEST(PageIndicatorTest, ACurrentPagePastTheEndMarksNoDot)
{
    Dots dots;
    // Five pages have indexes 0 to 4, so 5 is the first value past the end.
    dots.view.setCurrentPage(5);
    dots.view.repaint();
    const QList<QRectF> rects = dots.view.indicatorRects();
    const QColor first = dots.pixel(rects[0].center());
    for (const QRectF& rect : rects)
        EXPECT_EQ(dots.pixel(rect.center()), first);
}

}  // namespace
