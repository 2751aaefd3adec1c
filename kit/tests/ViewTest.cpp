#include "KitTestHelpers.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/pdf/PDFDocument.h"
#include "queues/CTaskQueueManager.h"
#include "support/PdfFromObjects.h"
#include "support/QueueHold.h"
#include "view/CTileImageCache.h"
#include "view/TPDFPageLayer.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QApplication>
#include <QScrollBar>

#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using orlo::test::FixtureFolder;

class Recorder : public TPDFViewDelegate {
public:
    int loaded = 0;
    int pageChanges = 0;
    void PDFViewDocumentDidLoaded(TPDFView*) override { ++loaded; }
    void PDFViewCurrentPageDidChanged(TPDFView*) override { ++pageChanges; }
};

// Names of the view's notifications, in the order they arrive.
class NameLog {
public:
    explicit NameLog(const void* object)
        : m_token((kittest::drainMainQueue(), orlo::NotificationCenter::defaultCenter().addObserver(
                      QString(), object, [this](const orlo::Notification& n) { names.push_back(n.name); })))
    {
    }
    std::vector<QString> names;
    int count(const char* name) const { return int(std::count(names.begin(), names.end(), QString::fromLatin1(name))); }

private:
    orlo::ObserverToken m_token;
};

class ViewTest : public ::testing::Test {
protected:
    std::shared_ptr<TPDFDocument> open(int pages, const std::string& name = "doc.pdf")
    {
        return TPDFDocument::createWithURL(kittest::qpath(kittest::makeDocument(folder, name, pages)));
    }
    void bind(TPDFView& view, const std::shared_ptr<TPDFDocument>& document)
    {
        view.resize(700, 900);
        view.show();
        view.setDocument(document);
        kittest::drainMainQueue();
    }
    // Waits until the current page's tiles are all drawn.
    static bool currentPageDrawn(TPDFView& view)
    {
        return kittest::spinUntil([&] {
            for (TPDFScrollViewCell* cell : view.pdfScrollView()->visibleCells())
                if (auto* page = qobject_cast<TPDFPageView*>(cell); page && page->pageIndex() == view.currentPageIndex())
                    return page->pageLayer()->isComplete();
            return false;
        });
    }
    FixtureFolder folder;
};

TEST_F(ViewTest, BindingFitsTheWidthAndTracksTheCurrentPage)
{
    auto document = open(6);
    TPDFView view;
    auto recorder = std::make_shared<Recorder>();
    view.setDelegate(recorder);
    NameLog log(&view);
    bind(view, document);
    TPDFScrollView* scroll = view.pdfScrollView();
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_EQ(recorder->loaded, 1);
    EXPECT_EQ(log.count(TPDFViewDocumentChangedNotification), 1);
    // Fit width: the content (page plus the two side margins) fills the width beside the scroller.
    const double expected = (scroll->width() - scroll->verticalScrollBar()->sizeHint().width()) / (612.0 + 20);
    EXPECT_NEAR(view.scaleFactor(), expected, 1e-9);
    EXPECT_EQ(scroll->rectForCellAtIndex(1), QRectF(10, 10 + 792 + 10, 612, 792));
    EXPECT_EQ(scroll->lineSpacing(), 10);

    // Scrolling onto page 3 posts one page change; a small move on the same page none.
    scroll->scrollPoint(QPointF(0, scroll->rectForCellAtIndex(3).y()));
    kittest::drainMainQueue();
    EXPECT_EQ(view.currentPageIndex(), 3);
    EXPECT_EQ(recorder->pageChanges, 1);
    scroll->scrollPoint(QPointF(0, scroll->rectForCellAtIndex(3).y() + 30));
    kittest::drainMainQueue();
    EXPECT_EQ(log.count(TPDFViewPageChangedNotification), 1);

    // Binding the same document again does nothing.
    view.setDocument(document);
    kittest::drainMainQueue();
    EXPECT_EQ(log.count(TPDFViewDocumentChangedNotification), 1);
    view.setDocument(nullptr);
    kittest::drainMainQueue();
    EXPECT_EQ(log.count(TPDFViewDocumentChangedNotification), 2);
}

TEST_F(ViewTest, FitWidthFollowsTheWindowAfterBinding)
{
    auto document = open(3);
    TPDFView view;
    bind(view, document);
    TPDFScrollView* scroll = view.pdfScrollView();
    ASSERT_TRUE(scroll);
    const double before = view.scaleFactor();
    view.resize(1100, 900);
    QApplication::processEvents();
    kittest::drainMainQueue();
    const double expected = (scroll->width() - scroll->verticalScrollBar()->sizeHint().width()) / (612.0 + 20);
    EXPECT_GT(view.scaleFactor(), before);
    EXPECT_NEAR(view.scaleFactor(), expected, 1e-9);
    // The fitted pages fill the width without overflowing it.
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
}

TEST_F(ViewTest, ScaleAndPageNotificationsArriveInOrder)
{
    auto document = open(6);
    TPDFView view;
    bind(view, document);
    NameLog log(&view);
    view.setScaleFactor(1.0);
    view.goToPageIndex(4, false);
    view.setScaleFactor(1.5);
    std::vector<QString> seen;
    // Some of them come back from the engine queue: on a loaded machine that takes a while.
    kittest::spinUntil([&] {
        seen.clear();
        for (const QString& name : log.names)
            if (name == QLatin1String(TPDFViewScaleChangedNotification) ||
                name == QLatin1String(TPDFViewPageChangedNotification))
                seen.push_back(name);
        return seen.size() >= 3;
    }, 3000);
    kittest::drainMainQueue();
    seen.clear();
    for (const QString& name : log.names)
        if (name == QLatin1String(TPDFViewScaleChangedNotification) || name == QLatin1String(TPDFViewPageChangedNotification))
            seen.push_back(name);
    const std::vector<QString> expected{TPDFViewScaleChangedNotification, TPDFViewPageChangedNotification,
                                        TPDFViewScaleChangedNotification};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(view.currentPageIndex(), 4);
    EXPECT_FALSE(view.autoScales());
}

// Ctrl with the wheel magnifies live; once it ends, whoever shows the scale hears the new one.
TEST_F(ViewTest, AWheelMagnificationEndsWithTheScaleNotification)
{
    auto document = open(2);
    TPDFView view;
    bind(view, document);
    view.setScaleFactor(1.0);
    kittest::drainMainQueue();
    NameLog log(&view);
    QWidget* target = view.documentView()->viewport();
    QWheelEvent wheel(QPointF(50, 50), target->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
    ASSERT_TRUE(kittest::spinUntil([&] { return log.count(TPDFViewScaleChangedNotification) > 0; }, 3000))
        << "the zoom field would keep the old scale";
    EXPECT_NEAR(view.scaleFactor(), 1.1, 0.01);
}

TEST_F(ViewTest, ZoomStepsAndLimits)
{
    auto document = open(1);
    TPDFView view;
    bind(view, document);
    struct Case { double from; bool in; double to; };
    for (const Case& c : {Case{1.0, true, 1.25}, Case{1.25, true, 1.56}, Case{3, true, 3.75}, Case{10, true, 14},
                          Case{10.5, true, 100}, Case{1.0, false, 0.8}, Case{5, false, 3.5}, Case{20, false, 2},
                          Case{0.12, false, 0.1}}) {
        view.setScaleFactor(c.from);
        c.in ? view.zoomIn() : view.zoomOut();
        EXPECT_NEAR(view.scaleFactor(), c.to, 1e-6) << c.from << (c.in ? " in" : " out");
    }
    view.setScaleFactor(100);
    EXPECT_FALSE(view.canZoomIn());
    view.zoomIn();  // beeps only
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 100);
    view.setScaleFactor(0.05);
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 0.1);
    EXPECT_FALSE(view.canZoomOut());
    EXPECT_EQ(view.scaleState(), 1);
    EXPECT_TRUE(kittest::spinUntil([&] { return view.scaleState() == 2; }, 2000));
}

TEST_F(ViewTest, DisplayModesLayOutAndPageBreaksCanBeTurnedOff)
{
    auto document = open(5);
    TPDFView view;
    bind(view, document);
    view.setAutoScales(false);
    NameLog log(&view);
    view.setDisplayTwoUp(true);
    view.setDisplayTwoUp(true);
    kittest::drainMainQueue();
    EXPECT_EQ(log.count(TPDFViewDisplayModeChangedNotification), 1);
    view.layoutDocumentView();
    TPDFScrollView* scroll = view.pdfScrollView();
    // Book layout (the default): page 0 alone, then pairs.
    EXPECT_EQ(scroll->rectForCellAtIndex(1).y(), scroll->rectForCellAtIndex(2).y());
    EXPECT_GT(scroll->rectForCellAtIndex(1).y(), scroll->rectForCellAtIndex(0).y());
    view.setDisplaysAsBook(false);
    view.layoutDocumentView();
    EXPECT_EQ(scroll->rectForCellAtIndex(0).y(), scroll->rectForCellAtIndex(1).y());
    view.setDisplayViewMode(0);
    view.layoutDocumentView();
    EXPECT_EQ(view.displayViewMode(), 0);
    EXPECT_FALSE(scroll->isContinuous());
    EXPECT_EQ(scroll->rectForCellAtIndex(3), QRectF(10, 10, 612, 792));
    view.setDisplayViewMode(3);
    EXPECT_EQ(view.displayViewMode(), 3);
    EXPECT_TRUE(view.isPageContinuous());
    view.setDisplayViewMode(7);
    EXPECT_EQ(view.displayViewMode(), 0);

    view.setDisplayViewMode(1);
    view.setDisplaysPageBreaks(false);
    view.layoutDocumentView();
    EXPECT_EQ(view.pageBreakMargins(), TPDFEdgeInsets{});
    EXPECT_EQ(scroll->lineSpacing(), 0);
    EXPECT_EQ(scroll->pdfContentInsets(), TPDFEdgeInsets{});
    EXPECT_EQ(scroll->rectForCellAtIndex(1), QRectF(0, 792, 612, 792));
    view.setDisplaysPageBreaks(true);
    EXPECT_EQ(view.pageBreakMargins(), (TPDFEdgeInsets{10, 10, 10, 10}));
}

TEST_F(ViewTest, TargetPointIsBroughtIntoViewAtEveryPosition)
{
    auto document = open(6);
    TPDFView view;
    bind(view, document);
    view.setScaleFactor(1.0);
    TPDFScrollView* scroll = view.pdfScrollView();
    const auto page = document->pageAtIndex(3);
    const QRectF cell = scroll->rectForCellAtIndex(3);
    const QPointF point(100, 300);  // page space, y up: 492 points below the page top
    const QPointF shown = page->convertRectFromPage(QRectF(point, QSizeF(0.1, 0.1)), cell, view.displayBox()).topLeft();
    ASSERT_NEAR(shown.y(), cell.y() + 792 - 300 - 0.1, 1e-6);
    struct Case { int64_t position; double from, to; };  // where the point lands, as a share of the height
    // At the top the clip's whole-point rounding may leave the point up to half a point above.
    for (const Case& c : {Case{1, -0.01, 0.05}, Case{2, 0.9, 1.0}, Case{0, 0.4, 0.6}}) {
        scroll->scrollPoint(QPointF(0, 0));
        view.goToTargetPoint(point, page, c.position);
        const QRectF visible = scroll->documentVisibleRect();
        if (c.position != 1) {
            EXPECT_TRUE(visible.contains(shown)) << "position " << c.position;
        }
        const double share = (shown.y() - visible.y()) / visible.height();
        EXPECT_GE(share, c.from) << c.position;
        EXPECT_LE(share, c.to) << c.position;
    }
    scroll->scrollPoint(QPointF(0, 5000));
    view.goToTargetPoint(QPointF(0, 0), page, 1);
    EXPECT_EQ(scroll->documentVisibleRect().y(), cell.y());
}

TEST_F(ViewTest, PageNavigationAndHistory)
{
    struct Case { int pages; bool twoUp, book; int64_t current; bool next, previous, last; };
    for (const Case& c : {Case{5, false, false, 4, false, true, false}, Case{4, true, false, 2, false, true, false},
                          Case{4, true, false, 1, true, false, true}, Case{4, true, true, 0, true, false, true},
                          Case{5, false, false, 0, true, false, true}}) {
        auto document = open(c.pages, "nav" + std::to_string(c.pages) + ".pdf");
        TPDFView view;
        view.setDocument(document);
        view.setDisplayTwoUp(c.twoUp);
        view.setDisplaysAsBook(c.book);
        view.setCurrentPageIndex(c.current);
        EXPECT_EQ(view.canGoToNextPage(), c.next) << c.pages << c.twoUp << c.book << c.current;
        EXPECT_EQ(view.canGoToPreviousPage(), c.previous) << c.pages << c.twoUp << c.book << c.current;
        EXPECT_EQ(view.canGoToLastPage(), c.last) << c.pages << c.twoUp << c.book << c.current;
    }
    auto document = open(4, "two-up.pdf");
    TPDFView view;
    view.setDisplayTwoUp(true);
    view.setDisplaysAsBook(false);
    bind(view, document);
    EXPECT_FALSE(view.canGoBack());
    EXPECT_FALSE(view.canGoForward());
    view.setCurrentPageIndex(1);
    view.goToNextPage();
    EXPECT_EQ(view.historyPageIndexs().last().value("Page").toLongLong(), 3);

    TPDFView list;
    auto five = open(5, "history.pdf");
    bind(list, five);
    list.historyPageIndexs() = {{{"Page", 0}}, {{"Page", 1}}, {{"Page", 2}}};
    list.setMinHistoryIndex(3);
    list.goBack();
    kittest::drainMainQueue();
    EXPECT_EQ(list.minHistoryIndex(), 2);
    EXPECT_EQ(list.currentPageIndex(), 1);
    EXPECT_TRUE(list.canGoForward());
    list.goForward();
    kittest::drainMainQueue();
    EXPECT_EQ(list.currentPageIndex(), 2);
    list.goToNextPage();
    EXPECT_EQ(list.historyPageIndexs().size(), 4);
    EXPECT_EQ(list.minHistoryIndex(), 4);
}

TEST_F(ViewTest, VisiblePagesRenderOffTheGuiThreadAndReportIt)
{
    auto document = open(3);
    TPDFView view;
    NameLog log(&view);
    bind(view, document);
    ASSERT_TRUE(kittest::spinUntil([&] {
        for (TPDFScrollViewCell* cell : view.pdfScrollView()->visibleCells())
            if (auto* page = qobject_cast<TPDFPageView*>(cell); page && page->pageLayer()->isComplete())
                return true;
        return false;
    }));
    kittest::drainMainQueue();
    EXPECT_GE(log.count(TPDFViewPageContentDidBeginRenderingNotification), 1);
    EXPECT_GE(log.count(TPDFViewPageContentDidEndRenderingNotification), 1);
    EXPECT_EQ(view.visiblePages().front(), document->pageAtIndex(0));
    // The drawn page has its text: some dark pixels near its top left.
    const QImage shot = view.grab().toImage();
    bool dark = false;
    for (int y = 0; y < shot.height() / 3 && !dark; ++y)
        for (int x = 0; x < shot.width() / 2 && !dark; ++x)
            dark = qGray(shot.pixel(x, y)) < 60;
    EXPECT_TRUE(dark);
}

}  // namespace

namespace {

TEST_F(ViewTest, PagesThatLeaveTheViewGiveTheirTilesBack)
{
    auto document = open(40);
    TPDFView view;
    const CTileImageCache& tiles = CTileImageCache::sharedCache();
    const int64_t before = tiles.bytesHeld();
    const auto drawn = [&] { return currentPageDrawn(view); };
    bind(view, document);
    ASSERT_TRUE(drawn());
    const int64_t shown = tiles.bytesHeld() - before;
    ASSERT_GT(shown, 0);
    // Five jumps down the document: what is held stays what the pages in view and their
    // neighbours need (a page's worth at first), not the tiles of every page passed.
    for (uint64_t page = 8; page <= 40; page += 8) {
        view.goToPageIndex(page - 1, false);
        ASSERT_TRUE(drawn());
    }
    kittest::drainMainQueue();
    EXPECT_LE(tiles.bytesHeld() - before, 4 * shown);
}

// Paging through a file leaves what the drawn pages parsed held by the view's copy until the
// pages rest; then it goes, and a page drawn again reads it anew.
TEST_F(ViewTest, PagesAtRestLetGoOfWhatPagingParsed)
{
    auto document = open(40);
    TPDFView view;
    const auto drawn = [&] { return currentPageDrawn(view); };
    bind(view, document);
    ASSERT_TRUE(drawn());
    std::shared_ptr<orlo::PDFDocument> copy;
    ASSERT_TRUE(kittest::spinUntil([&] { return document->isPdfDocumentOpened() && (copy = document->pdfDocument()); }));
    int64_t parsed = 0;
    for (uint64_t page = 2; page <= 40; page += 3) {
        view.goToPageIndex(page - 1, false);
        ASSERT_TRUE(drawn());
        parsed = std::max(parsed, copy->parsedObjectCount());
    }
    ASSERT_GE(parsed, 8);
    EXPECT_TRUE(kittest::spinUntil([&] { return copy->parsedObjectCount() < parsed / 2; }));
    // Drawn again after the release, a page shows its text as before.
    view.goToPageIndex(0, false);
    ASSERT_TRUE(drawn());
}

// Paging through pictures fills MuPDF's store with them; once the pages rest, the store keeps no
// more than the view's pixels call for, and the page shown still draws.
TEST_F(ViewTest, PagesAtRestTrimWhatTheStoreLoadedToTheView)
{
    constexpr int kPages = 24;
    constexpr int kSide = 640;  // 1.2 MB of raw RGB a page
    folder.writeFile("pictures.pdf", orlo::test::pdfWithPicturePages(kPages, kSide, 600, 800));
    auto document = TPDFDocument::createWithURL(kittest::qpath(folder.file("pictures.pdf")));
    if (orlo::PDFDocument::loadedBytes() < 0)
        GTEST_SKIP() << "the allocator cannot tell what MuPDF holds";
    TPDFView view;
    bind(view, document);
    ASSERT_TRUE(currentPageDrawn(view));
    int64_t loaded = 0;
    for (uint64_t page = 1; page < kPages; ++page) {
        view.goToPageIndex(page, false);
        ASSERT_TRUE(currentPageDrawn(view)) << page;
        loaded = std::max(loaded, orlo::PDFDocument::loadedBytes());
    }
    const qreal ratio = view.devicePixelRatioF();
    const int64_t shown = int64_t(view.width() * ratio) * int64_t(view.height() * ratio) * 4;
    ASSERT_GT(loaded, 4 * shown) << "the pictures paged through fill the store beyond what the view needs";
    EXPECT_TRUE(kittest::spinUntil([&] { return orlo::PDFDocument::loadedBytes() <= 4 * shown; }));
    view.goToPageIndex(0, false);
    EXPECT_TRUE(currentPageDrawn(view));
}

TEST_F(ViewTest, SlotSizesFollowTheDisplayBoxAndRotation)
{
    auto document = open(2, "rotated.pdf");
    TPDFView view;
    view.setDocument(document);
    document->pageAtIndex(0)->setRotation(90);
    EXPECT_EQ(view.pdfScrollViewSizeForItemAtIndex(nullptr, 1), QSizeF(612, 792));
    view.setDisplayBox(kTPDFDisplayBoxMediaBox);
    EXPECT_EQ(view.pdfScrollViewSizeForItemAtIndex(nullptr, 0), QSizeF(792, 612));
    EXPECT_EQ(view.pdfScrollViewSizeForItemAtIndex(nullptr, 1), QSizeF(612, 792));
}

TEST_F(ViewTest, TheViewsTurnShowsEveryPageTurnedAndChangesNoPage)
{
    // A black square in the page's top-left corner; the second page is turned a quarter by the
    // file, so the square shows at its top right before the view turns.
    const std::string marked = "%%MediaBox 0 0 300 400\n0 g 0 330 70 70 re f\n";
    auto document = TPDFDocument::createWithURL(kittest::qpath(
        folder.makePdfFromPages("marked.pdf", {marked, "%%Rotate 90\n" + marked})));
    ASSERT_TRUE(document);
    TPDFView view;
    bind(view, document);
    // The corner of the cell of the page where the square is drawn: 0 top left, 1 top right,
    // 2 bottom right, 3 bottom left.
    const auto markedCorner = [&](int64_t index) -> int {
        TPDFPageView* shown = nullptr;
        const bool drawn = kittest::spinUntil([&] {
            for (TPDFScrollViewCell* cell : view.pdfScrollView()->visibleCells())
                if (auto* page = qobject_cast<TPDFPageView*>(cell); page && page->pageIndex() == index)
                    if (page->pageLayer()->isComplete())
                        return (shown = page) != nullptr;
            return false;
        });
        if (!drawn)
            return -1;
        kittest::drainMainQueue();
        const QImage shot = shown->grab().toImage();
        const int w = shot.width(), h = shot.height();
        const QPoint probes[] = {{w / 20, h / 20}, {w - w / 20, h / 20}, {w - w / 20, h - h / 20}, {w / 20, h - h / 20}};
        int found = -1;
        for (int corner = 0; corner < 4; ++corner)
            if (qGray(shot.pixel(probes[corner])) < 60)
                found = found == -1 ? corner : -2;
        return found;
    };
    struct Case {
        int64_t turn;
        int firstCorner, secondCorner;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{90, 1, 2}, Case{180, 2, 3}, Case{270, 3, 0}, Case{-90, 3, 0}, Case{360, 0, 1}}) {
        SCOPED_TRACE(c.turn);
        view.setViewRotation(c.turn);
        EXPECT_EQ(view.viewRotation(), ((c.turn % 360) + 360) % 360);
        const bool upright = view.viewRotation() % 180 == 0;
        EXPECT_EQ(view.pdfScrollViewSizeForItemAtIndex(nullptr, 0), upright ? QSizeF(300, 400) : QSizeF(400, 300));
        EXPECT_EQ(view.pdfScrollViewSizeForItemAtIndex(nullptr, 1), upright ? QSizeF(400, 300) : QSizeF(300, 400));
        EXPECT_EQ(markedCorner(0), c.firstCorner);
        view.goToPageIndex(1, false);
        EXPECT_EQ(markedCorner(1), c.secondCorner);
        view.goToPageIndex(0, false);
        // The pages keep their own rotations.
        EXPECT_EQ(document->pageAtIndex(0)->rotation(), 0);
        EXPECT_EQ(document->pageAtIndex(1)->rotation(), 90);
    }
}

TEST_F(ViewTest, WhatAnOpenInTheBackgroundPreparedIsTakenByTheFirstBinding)
{
    // The page sizes are taken once, and dropped by a change of the pages before they are.
    struct Case {
        const char* name;
        std::function<void(TPDFDocument&)> meanwhile;
        bool kept;
    };
    const Case cases[] = {
        {"nothing", [](TPDFDocument&) {}, true},
        {"a page removed", [](TPDFDocument& d) { d.removePageAtIndex(1); }, false},
        {"an edit", [](TPDFDocument& d) { d.setIsNewModified(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = open(3, std::string(c.name) + ".pdf");
        document->preparePageBoundsSizes();
        c.meanwhile(*document);
        const auto prepared = document->takePreparedPageBoundsSizes();
        ASSERT_EQ(prepared.has_value(), c.kept);
        if (prepared) {
            EXPECT_EQ(*prepared, document->pageBoundsSizes());
        }
        EXPECT_FALSE(document->takePreparedPageBoundsSizes());
    }

    // A view binding such a document lays it out from them and draws its upright pages from the
    // platform copy at once, off the engine queue.
    auto document = open(3);
    document->pdfDocument();
    document->preparePageBoundsSizes();
    TPDFView view;
    view.resize(700, 900);
    view.show();
    view.setDocument(document);
    EXPECT_FALSE(document->takePreparedPageBoundsSizes());
    EXPECT_EQ(view.pdfScrollViewSizeForItemAtIndex(nullptr, 2), QSizeF(612, 792));
    TPDFPageView* first = view.pageViewForPage(document->pageAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->pdfPage());
}

TEST_F(ViewTest, ALongDocumentIsLaidOutBeforeItsPageSizesAreReadAndTakesThemOnceRead)
{
    // The first layout gives every page the size of the page shown first while the sizes of all
    // are read beside it; once read, a view of a page of another size takes its own. The read
    // waits here behind a held queue, so that the first layout always comes before it ends.
    constexpr int kPages = 80;
    struct Case {
        const char* name;
        uint64_t shownFirst;
        std::vector<int> small;  // pages of 300 x 400; the others are letter
    };
    const Case cases[] = {
        {"one size", 0, {}},
        {"the first page of its own size", 0, {0}},
        {"a later page of its own size", 0, {7}},
        {"shown from a page of its own size", 5, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> pages;
        std::vector<QSizeF> truth;
        for (int i = 0; i < kPages; ++i) {
            const bool small = std::find(c.small.begin(), c.small.end(), i) != c.small.end();
            pages.push_back(small ? "/MediaBox [0 0 300 400]" : "/MediaBox [0 0 612 792]");
            truth.push_back(small ? QSizeF(300, 400) : QSizeF(612, 792));
        }
        auto document = TPDFDocument::createWithURL(kittest::qpath(kittest::pagesFile(folder, "long.pdf", pages)));
        kittest::NotificationCounter changed(TPDFDocumentPageBoundsSizesDidChangeNotification, document.get());
        auto hold = std::make_unique<orlo::test::QueueHold>(
            [](std::function<void()> task) { CTaskQueueManager::pageSizesQueue()->async(std::move(task)); });
        document->preparePageBoundsSizes(c.shownFirst);
        TPDFView view;
        bind(view, document);
        for (int i : {0, 6, 7, kPages - 1})
            EXPECT_EQ(view.pdfScrollViewSizeForItemAtIndex(nullptr, i), truth[size_t(c.shownFirst)]) << i;
        hold.reset();
        // Asked meanwhile, the sizes are waited for, not guessed.
        EXPECT_EQ(document->pageBoundsSizes(), truth);
        CTaskQueueManager::pageSizesQueue()->drain();
        kittest::drainMainQueue();
        EXPECT_EQ(changed.count(), c.small.empty() ? 0 : 1);
        for (int i = 0; i < kPages; ++i)
            EXPECT_EQ(view.pdfScrollViewSizeForItemAtIndex(nullptr, i), truth[size_t(i)]) << i;
        EXPECT_EQ(document->pageBoundsSizesForLayout(), truth);
        // Its drawing ends here, not in the tests after it.
        ASSERT_TRUE(currentPageDrawn(view));
        kittest::drainMainQueue();
    }

    // A change of the pages while they are read leaves what was read: the sizes are those of
    // the pages as they now stand.
    std::vector<std::string> pages(kPages, "/MediaBox [0 0 612 792]");
    pages[1] = "/MediaBox [0 0 300 400]";
    auto document = TPDFDocument::createWithURL(kittest::qpath(kittest::pagesFile(folder, "changed.pdf", pages)));
    document->preparePageBoundsSizes();
    document->removePageAtIndex(0);
    const std::vector<QSizeF> sizes = document->pageBoundsSizes();
    ASSERT_EQ(sizes.size(), size_t(kPages - 1));
    EXPECT_EQ(sizes[0], QSizeF(300, 400));
    EXPECT_EQ(sizes[1], QSizeF(612, 792));
    kittest::drainMainQueue();
}

TEST_F(ViewTest, DrawingAskedWhileADocumentBindsStartsWhenTheBindingEnds)
{
    // The load report comes from inside the binding and chooses the zoom the document opens at;
    // what its first layout asked for has not started by then.
    struct Opening : TPDFViewDelegate {
        std::vector<std::string> order;
        void PDFViewDocumentDidLoaded(TPDFView* view) override
        {
            view->startDrawing([this] { order.push_back("preview"); }, TPDFView::Drawing::Preview);
            view->startDrawing([this] { order.push_back("tile"); });
            order.push_back("loaded");
            view->setAutoScales(false);
            view->setScaleFactor(0.5);
        }
    };
    auto opening = std::make_shared<Opening>();
    auto document = open(3);
    TPDFView view;
    NameLog log(&view);
    view.setDelegate(opening);
    view.resize(700, 900);
    view.show();
    view.setDocument(document);
    // A placeholder draws its whole page under the lock of the file the tiles take: the previews
    // wait until the screen's pages are drawn.
    EXPECT_EQ(opening->order, (std::vector<std::string>{"loaded", "tile"}));
    view.startDrawing([&] { opening->order.push_back("now"); });
    EXPECT_EQ(opening->order.back(), "now");

    // The page is drawn at the zoom chosen, and its drawing is reported done; then the previews
    // start.
    TPDFPageView* first = view.pageViewForPage(document->pageAtIndex(0));
    ASSERT_TRUE(first);
    ASSERT_TRUE(kittest::spinUntil([&] { return first->pageLayer()->isComplete(); }));
    kittest::drainMainQueue();
    ASSERT_TRUE(kittest::spinUntil([&] { return !view.isDrawingPageContent(); }));
    kittest::drainMainQueue();
    EXPECT_NEAR(first->width(), 612 * 0.5, 1);
    EXPECT_GE(log.count(TPDFViewPageContentDidEndRenderingNotification), 1);
    EXPECT_EQ(opening->order, (std::vector<std::string>{"loaded", "tile", "now", "preview"}));
}

TEST_F(ViewTest, RedrawRequestsWithoutVisibleCells)
{
    TPDFView view;
    EXPECT_TRUE(view.isFinshedDisplay());
    view.setNeedsDisplayForPage(nullptr);  // nothing to do, and no crash
    auto document = open(3, "redraw.pdf");
    bind(view, document);
    view.setIsEditing(false);
    view.editNeedsDisplayPageLayer();
    // A page that is not shown: the per-page requests leave the shown cells alone.
    ASSERT_TRUE(kittest::spinUntil([&] { return view.isFinshedDisplay(); }));
    auto* first = qobject_cast<TPDFPageView*>(view.pdfScrollView()->visibleCells().front());
    ASSERT_TRUE(first);
    ASSERT_TRUE(kittest::spinUntil([&] { return first->pageLayer()->isComplete(); }));
    view.setNeedsDisplayPageViewForPage(document->pageAtIndex(2));
    EXPECT_TRUE(first->pageLayer()->isComplete());
    view.setNeedsDisplayPageViewForPage(first->page());
    EXPECT_FALSE(first->pageLayer()->isComplete());
}

}  // namespace

// Page images come back premultiplied; the cell wants RGB32 pixels that read as the same colours.
TEST(PageImageFormat, OpaqueImagesKeepTheirColours)
{
    struct Case {
        const char* name;
        QColor fill;
    };
    const Case cases[] = {
        {"white", Qt::white},
        {"sepia", QColor(244, 236, 216)},
        {"half-transparent", QColor(0, 0, 255, 128)},
    };
    for (const Case& c : cases) {
        // Ink of several strengths over the fill, as the renderer puts it.
        QImage image(64, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(c.fill);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor under = image.pixelColor(x, y);
                const double ink = x / 63.0;
                image.setPixelColor(x, y, QColor::fromRgbF(float(under.redF() * (1 - ink)),
                                                           float(under.greenF() * (1 - ink) + 0.5 * ink),
                                                           float(under.blueF() * (1 - ink)), float(under.alphaF())));
            }
        const QImage expected = image.convertToFormat(QImage::Format_RGB32);
        TPDFPageLayer::makeOpaque(image, c.fill);
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << c.name;
        EXPECT_EQ(image, expected) << c.name;
    }
}
