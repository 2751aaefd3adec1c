/*
 * Puts a real TPDFScrollView on top of small data sources and compares the frames, tracked slots
 * and pixels that come out with written-out answers or with a full repaint. The view tests build a
 * source, set the view's modes and call reloadData, after which the view asks the source for
 * counts, sizes and cells. Sources make cells as children of the document view and take used ones
 * back from the view's pool. The painting tests scroll, let pending events run, then compare the
 * screen with a fresh grab. Clamping of the clip view and the tile cache are tested without a
 * view.
 */
#include "view/CTileImageCache.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// Slots of given sizes; cells are plain cells, reused through the pool.
class Source : public TPDFScrollViewDataSource, public TPDFScrollViewDelegate {
public:
    // Read afresh at each request, so a test can change it in mid-run; the tests then call
    // reloadData so that the view picks up the new sizes.
    std::vector<QSizeF> sizes;
    // Counts cells constructed, not cells handed out: a cell that comes back from the pool leaves
    // it alone. The tracking test uses the difference to prove reuse.
    int made = 0;
    int currentChanges = 0;
    int64_t numberOfItemsInPDFScrollView(TPDFScrollView*) override { return int64_t(sizes.size()); }
    // The index is not checked against sizes, so the view must stay below the count it was given.
    QSizeF pdfScrollViewSizeForItemAtIndex(TPDFScrollView*, int64_t index) override { return sizes[size_t(index)]; }
    TPDFScrollViewCell* pdfScrollViewCellForItemAtIndex(TPDFScrollView* scroll, int64_t, const QRectF&) override
    {
        if (auto* cell = scroll->dequeueReusableCellWithIdentifier(QStringLiteral("page")))
            return cell;
        ++made;
        return new TPDFScrollViewCell(QStringLiteral("page"), scroll->documentView());
    }
    void pdfScrollViewVisibleCellsDidChanged(TPDFScrollView*) override { ++currentChanges; }
};

// One row of the layout table. Sizes go in and frames come out, one frame for each size, in
// document coordinates with the insets of 10 already counted in. For the first row the widest slot
// is 200, so the document is 10 + 200 + 10 = 220 wide, and the slot 100 wide is centred at x = 10
// + (200 - 100) / 2 = 60. The second slot starts below the first at y = 10 + 200 + 10 = 220.
struct Layout {
    const char* name;
    bool continuous, twoUp, book;
    std::vector<QSizeF> sizes;
    std::vector<QRectF> frames;
    QSizeF document;  // continuous layouts only
};

class ScrollViewLayoutTest : public ::testing::TestWithParam<Layout> {};

// Sets the modes, spacing and insets first and calls reloadData last, so the frames are read from
// a layout that has seen all of them. In a pair of unequal heights the shorter slot is centred in
// its row: beside a slot 100 high, one 50 high starts at 10 + (100 - 50) / 2 = 35.
TEST_P(ScrollViewLayoutTest, SlotsAreWhereTheLayoutPutsThem)
{
    const Layout& c = GetParam();
    // Declared before the view, which is given its address, so it is destroyed after the view.
    Source source;
    source.sizes = c.sizes;
    TPDFScrollView scroll;
    scroll.resize(800, 600);
    // The expected frames are in the plain units of the sizes, so the view must not choose a zoom
    // to fit its 800 by 600.
    scroll.setAutoScales(false);
    scroll.setDataSource(&source);
    scroll.setIsContinuous(c.continuous);
    scroll.setIsDoubleForLine(c.twoUp);
    scroll.setIsSingleForFirstLine(c.book);
    scroll.setLineSpacing(10);
    scroll.setInteritemSpacing(10);
    scroll.setPdfContentInsets({10, 10, 10, 10});
    scroll.show();
    scroll.reloadData();
    // Stops the case on a wrong count, since the slot by slot comparison below would then only add
    // noise.
    ASSERT_EQ(scroll.numberOfItems(), int64_t(c.frames.size()));
    for (size_t i = 0; i < c.frames.size(); ++i)
        EXPECT_EQ(scroll.rectForCellAtIndex(int64_t(i)), c.frames[i]) << c.name << " slot " << i;
    // Rows that show a page at a time leave the document field at its default, which for a QSizeF
    // is an invalid size and no expectation.
    if (c.continuous) {
        EXPECT_EQ(scroll.documentView()->frame().size(), c.document) << c.name;
    }
    // One past the last slot gives a null rectangle. In the row without pages this asks for slot 0
    // of an empty document.
    EXPECT_EQ(scroll.rectForCellAtIndex(int64_t(c.frames.size())), QRectF()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ScrollViewLayoutTest,
    ::testing::Values(
        Layout{"continuous", true, false, false, {{100, 200}, {200, 100}}, {{60, 10, 100, 200}, {10, 220, 200, 100}}, {220, 330}},
        Layout{"no pages", true, false, false, {}, {}, {20, 20}},
        // The lone last slot is centred in the whole width, not in its column.
        Layout{"two-up odd count", true, true, false, {{100, 100}, {100, 50}, {100, 100}},
               {{10, 10, 100, 100}, {120, 35, 100, 50}, {65, 120, 100, 100}}, {230, 230}},
        // A wide first page widens the content; the pair rows stay at the left inset.
        Layout{"book", true, true, true, {{300, 100}, {100, 100}, {100, 100}},
               {{10, 10, 300, 100}, {10, 120, 100, 100}, {120, 120, 100, 100}}, {320, 230}},
        Layout{"book one page", true, true, true, {{100, 100}}, {{10, 10, 100, 100}}, {120, 120}},
        Layout{"single page at a time", false, false, false, {{100, 200}, {200, 100}},
               {{10, 10, 100, 200}, {10, 10, 200, 100}}, {}},
        Layout{"two-up page at a time", false, true, false, {{100, 200}, {150, 100}},
               {{10, 10, 100, 200}, {120, 60, 150, 100}}, {}}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or hyphens in a parameter name, so "two-up odd count"
        // becomes two_up_odd_count. The results must stay distinct, which a new row has to respect
        // too.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Works out which slots share a row with an index. With five slots the book layout gives {0}, {1,
// 2}, {3, 4}, and plain two-up gives {0, 1}, {2, 3}, {4}.
TEST(ScrollViewRows, RowOfAnIndex)
{
    Source source;
    source.sizes = std::vector<QSizeF>(5, QSizeF(100, 100));
    TPDFScrollView scroll;
    scroll.setDataSource(&source);
    scroll.setIsContinuous(false);
    scroll.reloadData();
    // An index past the end is pulled back to the last slot, so 7 of five slots answers for slot
    // 4.
    EXPECT_EQ(*scroll.indexSetForVisibleItems(7), (TPDFIndexSet{4}));
    scroll.setIsDoubleForLine(true);
    scroll.setIsSingleForFirstLine(true);
    scroll.reloadData();
    struct Case { int64_t index; TPDFIndexSet book, twoUp; };
    for (const Case& c : {Case{0, {0}, {0, 1}}, Case{1, {1, 2}, {0, 1}}, Case{2, {1, 2}, {2, 3}}, Case{4, {3, 4}, {4}}}) {
        // The flag changes twice in each round with no reloadData in between, so the answer has to
        // follow the flag at the time of the call.
        scroll.setIsSingleForFirstLine(true);
        EXPECT_EQ(*scroll.indexSetForVisibleItems(c.index), c.book) << c.index;
        scroll.setIsSingleForFirstLine(false);
        EXPECT_EQ(*scroll.indexSetForVisibleItems(c.index), c.twoUp) << c.index;
    }
    source.sizes.clear();
    scroll.reloadData();
    // Without slots there is no row, which is told apart from an empty set by the missing value,
    // while the lookup by offset falls back to index 0.
    EXPECT_FALSE(scroll.indexSetForVisibleItems(0).has_value());
    EXPECT_EQ(scroll.indexForContentOffset(500), 0);
}

// Where the document is narrower than the clip, the origin goes negative by half the difference:
// (600 - 1000) / 2 = -200. Where it is larger, the origin is held between 0 and document less
// clip, so 2500 becomes 3000 - 1000 = 2000 and 1800 becomes 2000 - 500 = 1500. The last case shows
// rounding to whole points, 10.5 to 11 and 10.4 to 10.
TEST(ClipView, CentresSmallDocumentsAndClampsLargeOnes)
{
    struct Case { QRectF proposed, document; QPointF origin; };
    for (const Case& c : {
             Case{{0, 0, 1000, 500}, {0, 0, 600, 2000}, {-200, 0}},
             Case{{2500, 0, 1000, 500}, {0, 0, 3000, 2000}, {2000, 0}},
             Case{{-40, 1800, 1000, 500}, {0, 0, 3000, 2000}, {0, 1500}},
             Case{{10.5, 10.4, 1000, 500}, {0, 0, 3000, 2000}, {11, 10}},
         }) {
        const QRectF r = TPDFClipView::constrainBoundsRect(c.proposed, c.document, c.proposed);
        EXPECT_EQ(r.topLeft(), c.origin) << c.proposed.x();
        // Only the origin may be corrected; the size goes through unchanged even when the document
        // is the smaller of the two.
        EXPECT_EQ(r.size(), c.proposed.size());
    }
}

// Follows the current slot through small and large scrolls, then runs through the whole document
// to see that cells are recycled. The delegate is set as well as the data source, because the test
// counts the reports of a changed slot.
TEST(ScrollViewTracking, CurrentSlotFollowsScrollingAndCellsAreReused)
{
    Source source;
    source.sizes = std::vector<QSizeF>(100, QSizeF(300, 400));
    TPDFScrollView scroll;
    scroll.resize(400, 500);
    scroll.setAutoScales(false);
    scroll.setDataSource(&source);
    scroll.setDelegate(&source);
    scroll.setLineSpacing(10);
    scroll.show();
    scroll.reloadData();
    EXPECT_EQ(scroll.indexForVisibleCell(), 0);
    const double viewport = scroll.documentVisibleRect().height();
    ASSERT_GT(viewport, 400);  // one page fits whole
    // Page 5 fully visible at the top: it is the current slot.
    scroll.scrollPoint(QPointF(0, scroll.rectForCellAtIndex(5).y()));
    EXPECT_EQ(scroll.indexForVisibleCell(), 5);
    // A single report for the move from slot 0 to slot 5: the first load, which settled on slot 0,
    // has made none.
    EXPECT_EQ(source.currentChanges, 1);
    // A few points further on page 5 is still the most visible: no change reported.
    scroll.scrollPoint(QPointF(0, scroll.rectForCellAtIndex(5).y() + 20));
    // After 20 points page 5 still shows 380 of its 400, while page 6 shows at most 500 - 380 - 10
    // = 110.
    EXPECT_EQ(scroll.indexForVisibleCell(), 5);
    EXPECT_EQ(source.currentChanges, 1);
    // Two fully visible pages: the later one wins.
    scroll.setLineSpacing(0);
    // At 900 high with pages of 200 and no spacing, four pages fit whole from the top of page 3.
    // The check asks for 4 or later and not for an exact slot, so it does not hang on the precise
    // viewport height.
    scroll.resize(400, 900);
    source.sizes = std::vector<QSizeF>(100, QSizeF(300, 200));
    scroll.reloadData();
    scroll.scrollPoint(QPointF(0, scroll.rectForCellAtIndex(3).y()));
    EXPECT_GE(scroll.indexForVisibleCell(), 4);
    for (int y = 0; y < 20000; y += 150)
        scroll.scrollPoint(QPointF(0, y));
    // The loop covers 100 pages of 200 points in steps of 150, shorter than a page, so no page is
    // skipped. The count also includes the cells made for the taller pages earlier on.
    EXPECT_LT(source.made, 20);  // recycled, not one per page
    EXPECT_LE(scroll.itemVisibleCells().size(), 10u);
}

// A cell that lets go of something as it leaves the screen, as a page with an open text editor
// writes the text back, and so lays the view out again from inside the view's own layout.
class RelayingCell : public TPDFScrollViewCell {
public:
    using TPDFScrollViewCell::TPDFScrollViewCell;
    // Left empty until the test has finished its first layout; while it is empty, removals are not
    // counted either.
    std::function<void()> leaving;
    int nested = 0;
    void didRemoveFromSuperview() override
    {
        // The count goes up before the callback runs, because the callback lays the view out and
        // may come back here for this same cell. A later removal is counted but does not start
        // another layout.
        if (leaving && nested++ == 0)
            leaving();
    }
};

// A jump far down the document while the cell on screen lays the view out again as it goes:
// the last layout stands, and each cell on screen is the cell of a slot it shows, once.
TEST(ScrollViewTracking, ACellThatLaysTheViewOutAsItLeavesDoesNotUpsetTheJump)
{
    struct Case {
        const char* name;
        std::function<void(TPDFScrollView&)> nestedLayout;
        // The slot that must be on screen in the end. Reading the data again does not move the
        // view, so the jump to 45 stands; a nested jump to 20 is the later request and wins over
        // the outer one.
        int64_t shownAtTheEnd;
    };
    const Case cases[] = {
        {"the data read again", [](TPDFScrollView& scroll) { scroll.reloadData(); }, 45},
        {"a jump elsewhere", [](TPDFScrollView& scroll) { scroll.scrollIndexToVisible(20, false); }, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct RelayingSource : Source {
            RelayingCell* first = nullptr;
            TPDFScrollViewCell* pdfScrollViewCellForItemAtIndex(TPDFScrollView* scroll, int64_t index,
                                                               const QRectF& rect) override
            {
                // Slot 0 gets the special cell on the first request only. Its identifier differs
                // from the "page" that the base class asks the pool for, so it is not handed to
                // another slot by that route.
                if (index != 0 || first)
                    return Source::pdfScrollViewCellForItemAtIndex(scroll, index, rect);
                // The pointer is borrowed from the view and read again after the jump, so the cell
                // has to outlive its leaving the screen.
                first = new RelayingCell(QStringLiteral("relaying"), scroll->documentView());
                return first;
            }
        } source;
        // Slots lie 120 + 10 = 130 points apart, so slot 45 is some 5850 points down and slot 0 is
        // far outside a view 500 high.
        source.sizes = std::vector<QSizeF>(60, QSizeF(300, 120));
        TPDFScrollView scroll;
        scroll.resize(400, 500);
        scroll.setAutoScales(false);
        scroll.setDataSource(&source);
        scroll.setDelegate(&source);
        scroll.setLineSpacing(10);
        scroll.show();
        scroll.reloadData();
        ASSERT_TRUE(source.first);
        // Armed after the first reloadData, so that only the jump below can set it off.
        source.first->leaving = [&] { c.nestedLayout(scroll); };
        // If slot 0 were not on screen its cell could not leave, and the jump would test nothing.
        ASSERT_TRUE(scroll.indexSetForVisibleItems().count(0));
        scroll.scrollIndexToVisible(45, false);
        EXPECT_EQ(source.first->nested, 1);
        EXPECT_FALSE(scroll.indexSetForVisibleItems().count(0));
        EXPECT_TRUE(scroll.indexSetForVisibleItems().count(c.shownAtTheEnd));
        const std::vector<TPDFScrollViewCell*> tracked = scroll.itemVisibleCells();
        // One tracked cell for each visible slot, neither a leftover from the overtaken layout nor
        // a gap.
        EXPECT_EQ(tracked.size(), scroll.indexSetForVisibleItems().size());
        std::set<TPDFScrollViewCell*> onScreen;
        // Looks at the widgets themselves and not at the view's own list. A cell left showing by
        // the overtaken layout would be found here and be absent from the tracked ones.
        for (TPDFScrollViewCell* cell : scroll.documentView()->findChildren<TPDFScrollViewCell*>())
            if (cell->isVisible())
                onScreen.insert(cell);
        EXPECT_EQ(onScreen, std::set<TPDFScrollViewCell*>(tracked.begin(), tracked.end()));
    }
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The event is passed on, so the bar still paints itself while it is being counted.
        return false;
    }
};

// Scrolling repaints the scroll bar only where its handle moved: what is on screen must stay
// what a full paint of the bar shows, and a step that leaves the handle where it is paints
// nothing.
TEST(ScrollViewScroller, RepaintsOnlyWhereTheHandleMoved)
{
    Source source;
    // The document is at least 2000 * 400 = 800000 points long against a bar of at most 500
    // pixels, so one pixel of handle travel stands for some 1600 points. A step to 5000 moves the
    // handle, and one more point does not.
    source.sizes = std::vector<QSizeF>(2000, QSizeF(300, 400));
    TPDFScrollView scroll;
    scroll.resize(400, 500);
    scroll.setAutoScales(false);
    scroll.setDataSource(&source);
    scroll.show();
    scroll.reloadData();
    // Lets the first show and paint finish before the filter goes on, so they are not taken for
    // repaints of a step.
    QCoreApplication::processEvents();
    QScrollBar* bar = scroll.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    PaintCounter counter;
    bar->installEventFilter(&counter);
    QCoreApplication::processEvents();
    // The full height lies beyond the last reachable offset, which is the height less the
    // viewport, so this step relies on the view holding the offset back.
    const double end = scroll.documentView()->frame().height();
    struct Step {
        const char* name;
        double y;
        bool paints;
    };
    const Step steps[] = {
        {"away from the top", 5000, true},
        {"a point further", 5001, false},
        {"a long way down", 400000, true},
        {"to the end", end, true},
        {"back from the end", end - 20000, true},
        {"back to the top", 0, true},
    };
    for (const Step& step : steps) {
        // Taken anew for each step, since the grab that ends a step renders the bar and so sends
        // it a paint event of its own.
        const int before = counter.paints;
        scroll.scrollPoint(QPointF(0, step.y));
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints > before, step.paints) << step.name;
        const QPoint at = bar->mapTo(bar->window(), QPoint(0, 0));
        // Reads the pixels now on the screen, while bar->grab() below draws the bar afresh. Both
        // become RGB32 because images of different formats would not compare equal.
        const QImage shown = scroll.screen()
                                 ->grabWindow(bar->window()->winId(), at.x(), at.y(), bar->width(), bar->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage full = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, full) << step.name;
    }
}

// Cells that paint a colour of their slot and a band at their top, so that a cell left a pixel
// off, or a strip left unpainted, shows.
class PaintedCell : public TPDFScrollViewCell {
public:
    using TPDFScrollViewCell::TPDFScrollViewCell;
    int64_t slot = 0;
    // Points at the counter of the source that bound the cell; null until then, and nothing is
    // counted.
    int64_t* paintedPixels = nullptr;
    void paintEvent(QPaintEvent* event) override
    {
        // The rectangles of a QRegion do not overlap, so their areas add up to exactly what was
        // asked to be painted.
        if (paintedPixels)
            for (const QRect& r : event->region())
                *paintedPixels += int64_t(r.width()) * r.height();
        QPainter painter(this);
        // Neighbouring slots get clearly different hues: slot 1 has 37, slot 2 has 74, slot 10 has
        // 370 % 360 = 10. As 37 and 360 share no factor, no hue repeats among the 200 slots.
        painter.fillRect(rect(), QColor::fromHsv(int(slot * 37 % 360), 200, 230));
        painter.fillRect(QRect(0, 0, width(), 3), Qt::black);
    }
};

class PaintedSource : public Source {
public:
    int64_t paintedPixels = 0;
    TPDFScrollViewCell* pdfScrollViewCellForItemAtIndex(TPDFScrollView* scroll, int64_t index, const QRectF&) override
    {
        // The cast holds because this source makes all the cells of its view, so the pool has no
        // other kind to give back. An empty pool gives null, which the cast keeps.
        auto* cell = static_cast<PaintedCell*>(scroll->dequeueReusableCellWithIdentifier(QStringLiteral("page")));
        if (!cell)
            cell = new PaintedCell(QStringLiteral("page"), scroll->documentView());
        cell->slot = index;
        cell->paintedPixels = &paintedPixels;
        // A reused cell may still show the colour of its former slot, so it is repainted in full
        // after the new slot is set.
        cell->update();
        return cell;
    }
};

// Scrolling moves what is shown in one blit and paints only what it uncovered, not every cell
// again; the result must be what a full paint of the viewport shows, at whole and fractional
// zooms.
TEST(ScrollViewScroller, ScrolledContentMatchesAFullPaint)
{
    // At 1.37 a page of 300 by 400 becomes 411 by 548, larger than the view in both directions.
    for (const double zoom : {1.0, 1.37}) {
        PaintedSource source;
        source.sizes = std::vector<QSizeF>(200, QSizeF(300, 400));
        TPDFScrollView scroll;
        scroll.resize(400, 500);
        scroll.setAutoScales(false);
        scroll.setDataSource(&source);
        scroll.setLineSpacing(7);
        scroll.setBackgroundColor(Qt::darkGray);
        scroll.show();
        scroll.reloadData();
        scroll.setMagnification(zoom);
        QCoreApplication::processEvents();
        // Small and large moves both ways, starting from 100: the offsets are 101, 134, 384, 401,
        // 396, 136, 2136, 2139, 140 and 7140. The three longest exceed a viewport, so nothing
        // shown before can be kept.
        const double steps[] = {1, 33, 250, 17, -5, -260, 2000, 3, -1999, 7000};
        double y = 100;
        for (const double step : steps) {
            y += step;
            QWidget* port = scroll.viewport();
            const int before = scroll.verticalScrollBar()->value();
            // Cleared directly before the scroll, because the grab of the step before has painted
            // cells too.
            source.paintedPixels = 0;
            scroll.scrollPoint(QPointF(0, y));
            QCoreApplication::processEvents();
            // The distance is read from the bar and not from the step, which is neither zoomed nor
            // rounded.
            const int moved = std::abs(scroll.verticalScrollBar()->value() - before);
            if (moved < port->height()) {
                // Allows the uncovered strip and two rows more for rounding. In a port 400 wide, a
                // move of 33 may paint 400 * 35 = 14000 pixels, where the whole port would be
                // around 200000.
                EXPECT_LE(source.paintedPixels, int64_t(port->width()) * (moved + 2)) << "zoom " << zoom << " at " << y;
            }
            const QPoint at = port->mapTo(port->window(), QPoint(0, 0));
            const QImage shown = scroll.screen()
                                     ->grabWindow(port->window()->winId(), at.x(), at.y(), port->width(), port->height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            const QImage full = port->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shown, full) << "zoom " << zoom << " at " << y;
        }
    }
}

TEST(ScrollViewWheel, TurnsPagesInBookLayoutAndZoomsWithControl)
{
    Source source;
    source.sizes = std::vector<QSizeF>(5, QSizeF(100, 100));
    TPDFScrollView scroll;
    scroll.resize(800, 600);
    scroll.setAutoScales(false);
    scroll.setDataSource(&source);
    scroll.setIsContinuous(false);
    scroll.setIsDoubleForLine(true);
    scroll.setIsSingleForFirstLine(true);
    scroll.show();
    scroll.reloadData();
    EXPECT_EQ(scroll.indexSetForVisibleItems(), (TPDFIndexSet{0}));
    // Sends one wheel event with an angle delta only and no scroll phase, as a plain mouse wheel
    // does. sendEvent returns after the view has handled it, so the result can be checked at once.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll.viewport(), &event);
    };
    wheel(-120);
    EXPECT_EQ(scroll.indexSetForVisibleItems(), (TPDFIndexSet{1, 2}));
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(scroll.indexSetForVisibleItems(), (TPDFIndexSet{3, 4}));  // the last row stays
    wheel(120);
    wheel(120);
    EXPECT_EQ(scroll.indexSetForVisibleItems(), (TPDFIndexSet{0}));
    wheel(120, Qt::ControlModifier);
    EXPECT_NEAR(scroll.magnification(), 1.1, 1e-9);
    wheel(-120, Qt::ControlModifier);
    // A step out multiplies by 0.85 and is not the inverse of a step in: one of each leaves 0.935,
    // not 1.
    EXPECT_NEAR(scroll.magnification(), 1.1 * 0.85, 1e-9);
}

TEST(TileImageCache, KeepsToItsByteBudgetAndToItsDocument)
{
    CTileImageCache cache;
    // Room for exactly two tiles of 512 * 512 * 4 bytes, so storing the third must push one out.
    cache.setByteBudget(2 * 1024 * 1024);
    QImage tile(512, 512, QImage::Format_ARGB32_Premultiplied);  // 1 MB
    tile.fill(Qt::white);
    auto key = [](const char* path, uint64_t token, int64_t page) {
        // The last four fields are the same in all the keys, so these differ by path, token and
        // page alone.
        return CTileImageCache::Key{QString::fromLatin1(path), token, page, 1000, 0, 0, 0};
    };
    for (int64_t page = 0; page < 3; ++page)
        cache.setImage(tile, key("/a/doc.pdf", 1, page));
    EXPECT_LE(cache.bytesHeld(), cache.byteBudget());
    EXPECT_FALSE(cache.imageForKey(key("/a/doc.pdf", 1, 0)));  // the oldest went
    EXPECT_TRUE(cache.imageForKey(key("/a/doc.pdf", 1, 2)));
    QImage huge(2048, 2048, QImage::Format_ARGB32_Premultiplied);
    // An image of 2048 * 2048 * 4 bytes, 16 MB, is larger than the whole budget and is not kept.
    cache.setImage(huge, key("/a/doc.pdf", 1, 9));
    EXPECT_FALSE(cache.imageForKey(key("/a/doc.pdf", 1, 9)));
    // Same base name in another folder, and the same file bound twice, are kept apart.
    cache.removeAll();
    cache.setImage(tile, key("/a/doc.pdf", 1, 0));
    cache.setImage(tile, key("/b/doc.pdf", 2, 0));
    cache.removeImageForFilePath(QStringLiteral("/b/doc.pdf"));
    EXPECT_TRUE(cache.imageForKey(key("/a/doc.pdf", 1, 0)));
    EXPECT_FALSE(cache.imageForKey(key("/b/doc.pdf", 2, 0)));
    // The path matches a stored tile but the token does not, so it is a miss.
    EXPECT_FALSE(cache.imageForKey(key("/a/doc.pdf", 2, 0)));
    // Only one tile is left at this point, so this second one fits the budget and cannot push the
    // first out; the check below therefore tests the removal by token alone.
    cache.setImage(tile, key("/a/doc.pdf", 3, 0));
    cache.removeImagesForDocument(QStringLiteral("/a/doc.pdf"), 3);
    EXPECT_TRUE(cache.imageForKey(key("/a/doc.pdf", 1, 0)));
}

}  // namespace
