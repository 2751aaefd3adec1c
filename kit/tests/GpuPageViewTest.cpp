/*
 * Drives the page view with a 600 × 800 fixture page and checks what it hands to its compositor. A
 * fake render records the tiles, sizes, scale, dark mode and overlay of each pass. A pass finds
 * the tiles under the visible rectangle, takes them from the shared tile cache or has them drawn
 * on the task queue, and then renders. Gesture states, time marks and the tile cache are shared by
 * the whole process, so the fixture resets them before each test. The last two tests show a whole
 * TPDFView in mode 2 with a real compositor instead of the fake.
 */
#include "KitTestHelpers.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "support/QueueHold.h"
#include "view/CMetalShared.h"
#include "view/CPageImageRefCache.h"
#include "view/CRender.h"
#include "view/CTileImageCache.h"
#include "view/TPDFPageMetalView.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"
#include "view/ZQTimeMarker.h"

#include <QDateTime>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orlo::test::FixtureFolder;

// Records what each render was given and completes at once, as the real ones do, on the main queue.
class FakeRender : public CRender {
public:
    struct Call {
        std::vector<CImageTileItem> items;
        QSizeF renderSize;
        double renderScale;
        bool dark;
        QImage overlay;
    };
    // The widget is created as a child of the given parent, and Qt deletes it together with that
    // parent; the raw pointer here does not own it.
    explicit FakeRender(QWidget* parent) : m_view(new QWidget(parent)) {}
    QWidget* view() const override { return m_view; }
    bool isOpenGL() const override { return false; }
    void render(Completion completion) override
    {
        // The state is copied before the completion is handed on, so a record shows what held at
        // the moment of the render and not what later calls set.
        calls.push_back({imageTextures(), renderSize(), renderScale(), isDarkModel(), highlightTexture()});
        addCompletion(std::move(completion));
        complete();
    }
    // Nothing is ever drawn here; the tests look at the recorded calls instead of a frame.
    QImage screenImage() override { return {}; }
    std::vector<Call> calls;

private:
    QWidget* m_view;
};

// A 600 × 800 page: a black bar near its top left, a yellow highlight over it and beside it.
std::filesystem::path pageFile(const FixtureFolder& folder)
{
    // The bar covers x 100 to 150 and y 600 to 700 counted from the page's bottom. Counted from
    // the top, as pixels are, that is rows 100 to 200.
    const std::string content = "0 g 100 600 50 100 re f";
    const std::string highlight = "<</Length 27>> stream\n1 1 0 rg 0 0 100 100 re f\nendstream";
    // The page refers to the extra objects by number, in the order they are listed: 100 is the
    // content, 101 the annotation, 102 its appearance. Changing the order breaks those references.
    // The highlight's leading "<<" is cut off because its entries continue the dictionary opened
    // just before.
    return kittest::pagesFile(folder, "gpu.pdf", {"/MediaBox[0 0 600 800]/Contents 100 0 R/Annots[101 0 R]"},
                              {"<</Length " + std::to_string(content.size()) + ">> stream\n" + content + "\nendstream",
                               "<</Type/Annot/Subtype/Highlight/Rect[100 600 200 700]/F 4/AP<</N 102 0 R>>>>",
                               "<</Type/XObject/Subtype/Form/BBox[0 0 100 100]" + highlight.substr(2)});
}

class GpuPageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // State 2 stands for a gesture that is over and 1 for one under way, first for scrolling,
        // then for zooming.
        setStates(2, 2);
        ZQTimeMarker::shareTimeMarker().setMarkerInfo({});
        // Tiles left by an earlier test would be found in the cache and hide whether this one
        // draws its own.
        CTileImageCache::sharedCache().removeAll();
        document = TPDFDocument::createWithURL(kittest::qpath(pageFile(folder)));
        ASSERT_TRUE(document);
        page = document->pageAtIndex(0);
        ASSERT_TRUE(page);
        // Loaded up front so that the highlight is already known when the first pass builds its
        // overlay.
        if (!page->annotations())
            page->reloadAnnotations();
    }
    void TearDown() override
    {
        setStates(2, 2);
        CTileImageCache::sharedCache().removeAll();
    }
    static void setStates(int64_t scroll, int64_t zoom)
    {
        CMetalShared::metalShared().setScrollState(scroll);
        CMetalShared::metalShared().setScaleState(zoom);
    }
    // The view of the fixture's page at a zoom, with all of it visible unless told otherwise.
    std::unique_ptr<TPDFPageMetalView> makeView(double zoom = 1, int64_t maxTexture = 16384)
    {
        auto view = std::make_unique<TPDFPageMetalView>(nullptr, [this](QWidget* parent) {
            auto render = std::make_unique<FakeRender>(parent);
            // The view takes ownership of the render and the fixture keeps a bare pointer. It
            // refers to the view made last and is valid only while that view lives.
            fake = render.get();
            return render;
        });
        // The widget grows with the zoom, while the bounds and the visible rectangle below stay in
        // page points.
        view->resize(int(600 * zoom), int(800 * zoom));
        view->setPage(page);
        // The binding number 7 has to match the one in key(), or the tests would look for tiles
        // under keys the view does not use.
        view->setDocumentPath(document->documentPath(), 7);
        view->setScaleFactor(zoom);
        view->setBoundsSize({600, 800});
        view->setVisibleRect({0, 0, 600, 800});
        view->setDisplayGeometry(page->displayRect(kTPDFDisplayBoxMediaBox), 0);
        view->setMaxTextureWidth(maxTexture);
        return view;
    }
    // Asks for a pass and waits for its completion.
    bool renderAndWait(TPDFPageMetalView& view, bool reset = false)
    {
        bool done = false;
        // With reset the request is a forced one, which starts even while another pass is under
        // way.
        view.renderNeedReset(reset, [&] { done = true; });
        return kittest::spinUntil([&] { return done; }, 10000);
    }
    // The rectangle is given in page points with y counted from the bottom, unlike the places
    // recorded by the fake render, which count from the top.
    CTileImageCache::Key key(const QRectF& rect, double scale, int64_t variant = 0) const
    {
        return CTileImageCache::tileKey(document->documentPath(), 7, 0, rect, scale, variant);
    }

    // Declared first and so destroyed last, after the document that was opened from it.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFPage> page;
    FakeRender* fake = nullptr;
};

TEST_F(GpuPageViewTest, TileSideShrinksAsTheScaleGrows)
{
    // The bounds belong to the larger side: exactly 5 still gives 1024 and 5.01 gives 512. Above
    // 15 the side is 128.
    const std::pair<double, double> cases[] = {{5, 1024}, {5.01, 512}, {10, 512}, {10.5, 256}, {15, 256}, {15.5, 128}};
    for (const auto& [scale, side] : cases)
        EXPECT_EQ(TPDFPageMetalView::determineMaxWidthWithScaleFactor(scale), side) << scale;
}

TEST_F(GpuPageViewTest, RenderScaleFitsTheTextureLimitAndTheDisplayAccuracy)
{
    struct Case {
        int64_t maxTexture;
        QSizeF area;
        double zoom;
        double scale;
    };
    // The scale is the smaller of two numbers: what the texture limit allows for the longer side,
    // and the zoom times 1.5 rounded up. It does not fall below 0.1. In the third case the limit
    // would allow ceil(16384 / 800) - 1 = 20, so the zoom decides.
    const Case cases[] = {
        {4096, {1500, 900}, 1, 2},   // ceil(4096 / 1500) - 1 = 2, ceil(1.5) = 2
        {4096, {5000, 900}, 1, 0.1}, // ceil(4096 / 5000) - 1 = 0
        {16384, {600, 800}, 3, 5},   // ceil(4.5)
        {16384, {100, 100}, 0, 2},   // zoom 0 counts as 1; at least 512 points across
    };
    for (const Case& c : cases) {
        auto view = makeView(1, c.maxTexture);
        view->setBoundsSize(c.area);
        view->setVisibleRect(QRectF(QPointF(0, 0), c.area));
        view->setScaleFactor(c.zoom);
        EXPECT_DOUBLE_EQ(view->actualScale(), c.scale) << c.area.width() << " at " << c.zoom;
    }
    // While a zoom is under way the scale stays.
    auto view = makeView(1);
    EXPECT_EQ(view->actualScale(), 2);
    setStates(2, 1);
    // The new zoom is taken in but has no effect on the scale yet.
    view->setScaleFactor(4);
    EXPECT_EQ(view->actualScale(), 2);
    setStates(2, 2);
    // Once the zoom is over the scale follows without another call to setScaleFactor: 4 times 1.5
    // is 6.
    EXPECT_EQ(view->actualScale(), 6);
}

TEST_F(GpuPageViewTest, VisibleTilesArePlacedFromTheTopLeftOfTheDrawnArea)
{
    // At zoom 1 the scale is 2 and one tile covers the page.
    auto whole = makeView(1);
    ASSERT_TRUE(renderAndWait(*whole));
    ASSERT_EQ(fake->calls.size(), 1u);
    ASSERT_EQ(fake->calls[0].items.size(), 1u);
    // A tile at scale 2 could be 1024 points wide, but it is cut to the page. Its texture is the
    // cut size times the scale, 1200 × 1600.
    EXPECT_EQ(fake->calls[0].items[0].rect, QRectF(0, 0, 600, 800));
    EXPECT_EQ(fake->calls[0].items[0].texture.size(), QSize(1200, 1600));
    EXPECT_EQ(fake->calls[0].renderSize, QSizeF(1200, 1600));
    // The render rectangle is counted in whole tiles, so it reaches beyond the page.
    EXPECT_EQ(whole->actualRenderRect(), QRectF(0, 0, 1024, 1024));
    EXPECT_FALSE(whole->isRendering());

    // At zoom 4 the scale is 6 and tiles are 512 points: the top left quarter is on screen,
    // which lies in the first column, both rows. Rows count from the page's bottom.
    auto quarter = makeView(4);
    // The y of 400 counts from the bottom, so this is the upper half of the page's height and the
    // left half of its width.
    quarter->setVisibleRect({0, 400, 300, 400});
    ASSERT_TRUE(renderAndWait(*quarter));
    ASSERT_EQ(fake->calls.size(), 1u);
    std::vector<QRectF> places;
    for (const auto& item : fake->calls[0].items) {
        places.push_back(item.rect);
        EXPECT_EQ(item.scale, 6);
    }
    // Sorted from the top down, so the check does not depend on the order in which the tiles were
    // placed.
    std::sort(places.begin(), places.end(), [](const QRectF& a, const QRectF& b) { return a.y() < b.y(); });
    // The upper row holds what is left of the page, 800 - 512 = 288 points, and lands at y 0. The
    // lower row, 0 to 512 from the bottom, lands at 800 - 512 = 288.
    EXPECT_EQ(places, (std::vector<QRectF>{{0, 0, 512, 288}, {0, 288, 512, 512}}));
    // In the cache the upper tile is kept under its page rectangle, y 512 from the bottom,
    // although it was placed at y 0.
    EXPECT_TRUE(CTileImageCache::sharedCache().imageForKey(key({0, 512, 512, 288}, 6)));
    EXPECT_EQ(quarter->currentRenderRect(), QRectF(0, 0, 512, 1024));
}

TEST_F(GpuPageViewTest, RequestsDuringAGestureAreThrottledAndForcedOnesAreNot)
{
    auto view = makeView(1);
    setStates(1, 2);
    ZQTimeMarker& marker = ZQTimeMarker::shareTimeMarker();
    // A mark made by another page view a moment ago.
    marker.setMarkerInfo({{QStringLiteral("CMetalRender"), double(QDateTime::currentMSecsSinceEpoch()) / 1000 + 60}});
    bool called = false;
    view->renderNeedReset(false, [&] { called = true; });
    EXPECT_FALSE(view->isRendering());
    kittest::drainMainQueue();
    // A throttled request is dropped together with its completion; it is not put off until later.
    EXPECT_FALSE(called);
    ASSERT_EQ(fake->calls.size(), 0u);

    marker.setMarkerInfo({});
    view->renderNeedReset(false, {});
    EXPECT_TRUE(view->isRendering()) << "long after the last mark the pass starts";
    // Starting a pass leaves a new mark under the same name, and that mark is what holds back the
    // next request.
    EXPECT_LT(marker.timeIntervalSinceLastMark(QStringLiteral("CMetalRender")), 1.0);

    // Both gestures over: any request starts a pass, unless one is under way; a forced one
    // starts even then.
    setStates(2, 2);
    kittest::spinUntil([&] { return !view->isRendering(); });
    // Holding the task queue keeps the first pass unfinished, so the next two requests surely meet
    // it under way.
    orlo::test::QueueHold hold([](std::function<void()> task) { CTaskQueueManager::sharedManager()->submitAsyncTask(task); });
    int first = 0, second = 0, forced = 0;
    view->renderNeedReset(false, [&] { ++first; });
    EXPECT_TRUE(view->isRendering());
    view->renderNeedReset(false, [&] { ++second; });
    view->renderNeedReset(true, [&] { ++forced; });
    // The forced pass needs the same tile, which is already being drawn, so there is still a
    // single entry and no second drawing of it.
    EXPECT_EQ(view->renderImageCache().size(), 1u);
    hold.release();
    EXPECT_TRUE(kittest::spinUntil([&] { return first == 1; }, 10000));
    // Gives completions that might still be queued the chance to run before the zeros are checked.
    kittest::drainMainQueue();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(forced, 0) << "its only tile was being drawn for the first pass, so it had nothing to show";
}

// A tile still being drawn for an earlier pass is left out of a forced pass, which shows its
// other tiles and completes; the earlier pass gets its tile.
TEST_F(GpuPageViewTest, APassWithATileInFlightShowsTheOthersAndCompletes)
{
    auto view = makeView(4);
    std::vector<QRectF> placed[2];
    int done[2] = {0, 0};
    {
        // The hold lasts until the end of this block, so both passes have been asked for before a
        // tile can be finished.
        orlo::test::QueueHold hold([](std::function<void()> task) { CTaskQueueManager::sharedManager()->submitAsyncTask(task); });
        // At zoom 4 tiles are 512 points wide, so this rectangle lies within one tile.
        view->setVisibleRect({0, 0, 300, 300});
        view->renderNeedReset(false, [&] { ++done[0]; });
        ASSERT_EQ(view->renderImageCache().size(), 1u);
        // The whole page takes two columns and two rows. One of these four tiles is already under
        // way for the first pass, and three are new.
        view->setVisibleRect({0, 0, 600, 800});
        view->renderNeedReset(true, [&] { ++done[1]; });
        EXPECT_EQ(view->renderImageCache().size(), 4u);
    }
    ASSERT_TRUE(kittest::spinUntil([&] { return done[0] == 1 && done[1] == 1; }, 10000));
    kittest::drainMainQueue();
    EXPECT_EQ(done[0], 1);
    EXPECT_EQ(done[1], 1);
    ASSERT_EQ(fake->calls.size(), 2u);
    // The number of tiles is compared without regard to which pass rendered first, as either may
    // finish before the other.
    std::multiset<size_t> counts{fake->calls[0].items.size(), fake->calls[1].items.size()};
    EXPECT_EQ(counts, (std::multiset<size_t>{1, 3}));
    // Entries leave this list when their tiles are done; one left behind would make later passes
    // wait for a tile nobody draws.
    EXPECT_TRUE(view->renderImageCache().empty());
}

TEST_F(GpuPageViewTest, WhileScrollingOnlyCachedTilesShowAndWhileZoomingAnyScale)
{
    // The page has no blue, so a blue texture can only have come from the cache.
    const QImage blue = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    }();
    struct Case {
        const char* name;
        int64_t scroll, zoom;
        double cachedScale;
        size_t shown;
    };
    // At zoom 4 the pass works at scale 6, which makes the tile at scale 3 a foreign one.
    // Scrolling passes it over, zooming accepts it.
    const Case cases[] = {
        {"scrolling, the tile at this scale", 1, 2, 6, 1},
        {"scrolling, the tile at another scale", 1, 2, 3, 0},
        {"zooming, the tile at another scale", 2, 1, 3, 1},
    };
    for (const Case& c : cases) {
        CTileImageCache::sharedCache().removeAll();
        CTileImageCache::sharedCache().setImage(blue, key({0, 0, 512, 512}, c.cachedScale));
        auto view = makeView(4);
        // Set only after makeView has given the view its zoom, because the scale no longer changes
        // once a zoom is under way.
        setStates(c.scroll, c.zoom);
        // Without old marks the throttle lets the request through, so an empty result is due to
        // the cache and not to a dropped request.
        ZQTimeMarker::shareTimeMarker().setMarkerInfo({});
        bool done = false;
        view->renderNeedReset(false, [&] { done = true; });
        EXPECT_TRUE(view->renderImageCache().empty()) << c.name << ": nothing is drawn during a gesture";
        // The case that shows nothing never renders, so the wait must also end when the pass is
        // simply over.
        kittest::spinUntil([&] { return done || !view->isRendering(); });
        ASSERT_EQ(fake->calls.size(), c.shown ? 1u : 0u) << c.name;
        if (c.shown) {
            ASSERT_EQ(fake->calls[0].items.size(), c.shown) << c.name;
            // The cached tile is the lowest one on the page; counted from the top it begins at 800
            // - 512 = 288.
            EXPECT_EQ(fake->calls[0].items[0].rect, QRectF(0, 288, 512, 512)) << c.name;
            // The item carries the scale of the current pass even where its image was drawn for
            // scale 3. An item with the old scale would not match the render scale and would not
            // be drawn by a compositor.
            EXPECT_EQ(fake->calls[0].items[0].scale, 6) << c.name;
            EXPECT_EQ(fake->calls[0].items[0].texture.pixel(0, 0), qRgb(0, 0, 255)) << c.name;
        }
        // Back to rest before the next case makes its view, or that view could not take on its
        // scale.
        setStates(2, 2);
    }
}

TEST_F(GpuPageViewTest, PaperColoursAndDarkModeReachTilesAndOverlay)
{
    struct Case {
        int64_t mode;
        QColor paper;
        bool dark;
    };
    // Modes 2 and 3 have fixed paper colours and mode 4 takes the custom one.
    const Case cases[] = {
        {0, Qt::white, false},
        {1, Qt::black, true},
        {2, QColor(246, 237, 207), false},
        {3, QColor(204, 233, 206), false},
        {4, QColor(10, 20, 30), false},
    };
    for (const Case& c : cases) {
        auto view = makeView(1);
        view->setModel(c.mode);
        // Set in every mode, which also shows that modes other than 4 do not pick it up.
        view->setDisplayModeCustomColor(QColor(10, 20, 30));
        const TPDFPageDrawOptions options = view->configureOptions();
        EXPECT_EQ(options.darkMode, c.dark) << c.mode;
        if (!c.dark && c.mode != 0) {
            EXPECT_EQ(options.backgroundColor, c.paper) << c.mode;
        }
        ASSERT_TRUE(renderAndWait(*view)) << c.mode;
        const FakeRender::Call& call = fake->calls.at(0);
        EXPECT_EQ(call.dark, c.dark) << c.mode;
        // A blank corner of the page, in the tile at scale 2 and in the overlay at one pixel a point.
        EXPECT_TRUE(std::abs(qRed(call.items.at(0).texture.pixel(20, 1580)) - c.paper.red()) <= 1 &&
                    std::abs(qGreen(call.items.at(0).texture.pixel(20, 1580)) - c.paper.green()) <= 1)
            << c.mode << " tile " << std::hex << call.items.at(0).texture.pixel(20, 1580);
        // The overlay's empty parts do not follow the paper. They have the colour that changes
        // nothing when blended: black for screening in dark mode, white for multiplying otherwise.
        // Pixel (10, 790) here and (20, 1580) in the tile are the same point of the page.
        EXPECT_EQ(QColor(call.overlay.pixel(10, 790)), c.dark ? QColor(Qt::black) : QColor(Qt::white)) << c.mode;
    }
}

TEST_F(GpuPageViewTest, OverlayHoldsTheHighlightsThatAreShown)
{
    auto view = makeView(1);
    ASSERT_TRUE(renderAndWait(*view));
    // The highlight's middle, rows from the page's top.
    EXPECT_EQ(QColor(fake->calls.at(0).overlay.pixel(150, 150)), QColor(Qt::yellow));
    // The highlight ends at x 200, so this pixel lies outside it in the same row.
    EXPECT_EQ(QColor(fake->calls.at(0).overlay.pixel(300, 150)), QColor(Qt::white));
    EXPECT_FALSE(view->refreshHightFlag());

    const auto annotations = page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    ASSERT_EQ(annotations.size(), 1u);
    annotations[0]->setIsAnnotationHidden(true);
    // This starts a pass by itself; no request for a render is made here, yet a second call is
    // recorded.
    view->updateHighlightAnnotationLayer();
    ASSERT_TRUE(kittest::spinUntil([&] { return fake->calls.size() == 2 && !view->isRendering(); }));
    EXPECT_EQ(QColor(fake->calls.at(1).overlay.pixel(150, 150)), QColor(Qt::white));
    annotations[0]->setIsAnnotationHidden(false);
}

TEST_F(GpuPageViewTest, ThumbnailIsDrawnOnceIntoThePageImageCache)
{
    auto view = makeView(1);
    // A thumbnail is drawn at half size unless that exceeds the texture limit. For a width of
    // 40000, half would be 20000, so the scale drops to 16384 / 40000 = 0.4096.
    EXPECT_EQ(view->fetchThumbImageScale({600, 800}), 0.5);
    EXPECT_DOUBLE_EQ(view->fetchThumbImageScale({40000, 800}), 16384.0 / 40000);
    // This cache is shared too, and an image already in it would make the first request answer
    // false.
    CPageImageRefCache::sharedCache().clearCacheForFilePath(document->documentPath());
    int done = 0;
    // The answer is true only when a drawing was started. A second request is refused while one is
    // under way, and again once the cache has the image.
    ASSERT_TRUE(view->fetchThumbWithGroup([&] { ++done; }));
    EXPECT_FALSE(view->fetchThumbWithGroup([&] { ++done; })) << "one is being drawn";
    ASSERT_TRUE(kittest::spinUntil([&] { return done == 1; }));
    const auto image = CPageImageRefCache::sharedCache().getImageRefForFilePath(document->documentPath(), 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(300, 400));
    EXPECT_FALSE(view->fetchThumbWithGroup([&] { ++done; })) << "the cache holds one";
    // Leaves no thumbnail behind for tests that come later.
    CPageImageRefCache::sharedCache().clearCacheForFilePath(document->documentPath());
}

// The page cell in mode 2 shows what the CPU page layer shows, through the software compositor.
TEST_F(GpuPageViewTest, ModeTwoCellShowsThePixelsOfTheCpuPageLayer)
{
    // Index 0 is the CPU page layer and index 1 the compositor in mode 2.
    QImage cells[2];
    for (int64_t mode : {0, 2}) {
        TPDFView view;
        view.setRenderMode(mode);
        view.resize(700, 900);
        view.show();
        view.setDocument(document);
        view.setScaleFactor(1);
        kittest::drainMainQueue();
        auto visible = view.pdfScrollView()->visibleCells();
        ASSERT_FALSE(visible.empty());
        auto* cell = qobject_cast<TPDFPageView*>(visible.front());
        ASSERT_TRUE(cell);
        // The page's tiles and its highlight layer come in separate passes: the cell is compared
        // once both are shown, the highlight's yellow beside the black bar.
        const auto shown = [&] { return cell->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const bool drawn = kittest::spinUntil(
            [&] {
                // Each mode has its own sign of being finished. The pixel at (175, 150) lies in
                // the part of the highlight beyond the bar, so yellow there shows that the
                // highlight has arrived as well.
                const bool tiles = mode == 2 ? cell->metalView() && cell->metalView()->hasShownFrame()
                                             : cell->pageLayer()->isComplete();
                return tiles && QColor(shown().pixel(175, 150)) == QColor(Qt::yellow);
            },
            10000);
        ASSERT_TRUE(drawn) << mode;
        kittest::drainMainQueue();
        ASSERT_EQ(cell->metalView() != nullptr, mode == 2);
        // The kind of compositor in use depends on the machine, so it is noted in the test results
        // to tell which one was compared.
        if (mode == 2)
            RecordProperty("compositor", cell->metalView()->render()->isOpenGL() ? "OpenGL" : "software");
        cells[mode == 2] = shown();
    }
    ASSERT_EQ(cells[0].size(), cells[1].size());
    // One pixel for each point, so the page coordinates of the bar and the highlight serve
    // directly as pixel positions below.
    ASSERT_EQ(cells[0].size(), QSize(600, 800));
    int64_t off = 0;
    for (int y = 0; y < cells[0].height(); ++y)
        for (int x = 0; x < cells[0].width(); ++x) {
            const QRgb a = cells[0].pixel(x, y), b = cells[1].pixel(x, y);
            // A pixel counts when one channel differs by more than 1, which forgives rounding. Not
            // a single pixel may exceed that.
            off += std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 || std::abs(qBlue(a) - qBlue(b)) > 1;
        }
    EXPECT_EQ(off, 0);
    // The highlight is multiplied over the black bar: it stays black; beside it, yellow.
    EXPECT_EQ(QColor(cells[1].pixel(125, 150)), QColor(Qt::black));
    EXPECT_EQ(QColor(cells[1].pixel(175, 150)), QColor(Qt::yellow));
}

}  // namespace

namespace {

// A redisplay of a page in mode 2 (after an edit, say) drops its tiles and draws them again.
TEST_F(GpuPageViewTest, ModeTwoCellRedisplayDrawsThePageAgain)
{
    TPDFView view;
    view.setRenderMode(2);
    view.resize(700, 900);
    view.show();
    view.setDocument(document);
    view.setScaleFactor(1);
    kittest::drainMainQueue();
    auto visible = view.pdfScrollView()->visibleCells();
    ASSERT_FALSE(visible.empty());
    auto* cell = qobject_cast<TPDFPageView*>(visible.front());
    ASSERT_TRUE(cell && cell->metalView());
    // Until the zoom has settled, a pass shows cached tiles only.
    const CMetalShared& shared = CMetalShared::metalShared();
    ASSERT_TRUE(kittest::spinUntil(
        [&] { return cell->metalView()->hasShownFrame() && shared.scaleState() == 2 && shared.scrollState() == 2; }, 10000));
    // Remembered to compare with after the redisplay; with no tiles in the cache that comparison
    // would prove nothing.
    const size_t cached = CTileImageCache::sharedCache().count();
    ASSERT_GT(cached, 0u);
    cell->setNeedsDisplayPageLayer();
    // The pass begins within the call itself, so both checks hold before the event loop has run
    // again.
    EXPECT_TRUE(cell->metalView()->isRendering());
    EXPECT_FALSE(cell->metalView()->renderImageCache().empty()) << "the page's tiles are drawn anew";
    ASSERT_TRUE(kittest::spinUntil([&] { return cell->metalView()->hasShownFrame(); }, 10000));
    // As many tiles as before: the dropped ones have been drawn again, and no extra entries were
    // left under other keys.
    EXPECT_EQ(CTileImageCache::sharedCache().count(), cached);
}

}  // namespace
