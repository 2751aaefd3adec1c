#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "platform/pdf/PDFDocument.h"
#include "support/FixtureFolder.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>
#include <chrono>
#include <atomic>

using kittest::qpath;
using orlo::test::FixtureFolder;

namespace {

// A page with two filled rectangles, a line of text and a square annotation drawn in green by
// its appearance stream; a crop box inside the media box and a trim box inside that.
std::filesystem::path drawingFile(const FixtureFolder& folder, int rotate)
{
    const std::string content = "1 0 0 rg 20 30 100 50 re f 0 0 1 rg 150 200 80 120 re f "
                                "BT /F1 30 Tf 0 g 40 300 Td (Hello) Tj ET";
    const std::string ap = "0 1 0 rg 0 0 80 80 re f";
    return kittest::pagesFile(
        folder, "draw" + std::to_string(rotate) + ".pdf",
        {"/MediaBox[0 0 300 400]/CropBox[10 20 290 380]/TrimBox[30 40 200 300]/Rotate " + std::to_string(rotate) +
         "/Contents 100 0 R/Resources<</Font<</F1 101 0 R>>>>/Annots[102 0 R]"},
        {"<</Length " + std::to_string(content.size()) + ">> stream\n" + content + "\nendstream",
         "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
         "<</Type/Annot/Subtype/Square/Rect[200 50 280 130]/AP<</N 103 0 R>>/C[0 1 0]>>",
         "<</Type/XObject/Subtype/Form/BBox[0 0 80 80]/Length " + std::to_string(ap.size()) + ">> stream\n" + ap +
             "\nendstream"});
}

// The engine's own render of the whole page at (sx, sy) pixels per point with the flags.
QImage engineRender(TPDFDocument& document, double sx, double sy, int flags)
{
    QImage image;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        VTQPDFPage page(document.document(), 0);
        page.ParseContent();
        const _VTQ_SIZE size = page.GetSize();
        image = QImage(int(size.width * sx), int(size.height * sy), QImage::Format_RGBX8888);
        image.fill((flags & 0x10000) ? Qt::black : Qt::white);
        VTQBitmap bitmap{image.width(), image.height(), int(image.bytesPerLine()), VTQPDFBitmap_Rgb32, image.bits()};
        page.RenderBitmap(&bitmap, 0, 0, image.width(), image.height(), 0, flags, flags & 1, -1);
    });
    return image;
}

// Pixels whose channels differ by more than a rounding step.
int64_t differingPixels(QImage a, QImage b)
{
    a = a.convertToFormat(QImage::Format_RGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return -1;
    int64_t count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 || std::abs(qBlue(p) - qBlue(q)) > 8)
                ++count;
        }
    return count;
}

QImage waitForImage(const std::function<void(TPDFPage::ImageHandler)>& start, bool* called = nullptr)
{
    QImage result;
    bool done = false;
    start([&](const QImage& image) {
        result = image;
        done = true;
    });
    EXPECT_TRUE(kittest::spinUntil([&] { return done; }));
    if (called)
        *called = done;
    return result;
}

int flagsOf(const TPDFPageDrawOptions& o)
{
    return 0x214 | (o.darkMode ? 0x10008 : 0) | (o.noText ? 0x20000 : 0) | (o.drawAnnotation ? 1 : 0);
}

}  // namespace

TEST(PageDrawingTest, RegionsTilesAndBoxesMatchTheEngineRender)
{
    FixtureFolder folder;
    struct Options {
        const char* name;
        TPDFPageDrawOptions options;
    };
    std::vector<Options> optionSets(4);
    optionSets[0].name = "plain";
    optionSets[1].name = "annotations";
    optionSets[1].options.drawAnnotation = true;
    optionSets[2].name = "dark";
    optionSets[2].options.darkMode = true;
    optionSets[2].options.backgroundColor = QColor(Qt::red);  // ignored in dark mode
    optionSets[3].name = "no text";
    optionSets[3].options.noText = true;

    for (int rotate : {0, 90, 180, 270}) {
        auto document = TPDFDocument::createWithURL(qpath(drawingFile(folder, rotate)));
        auto page = document->pageAtIndex(0);
        ASSERT_TRUE(page);
        const QSizeF size = page->size();
        // The options each change the picture, so the comparisons below tell them apart.
        const QImage plain = engineRender(*document, 1, 1, 0x214);
        for (int flag : {0x1, 0x10008, 0x20000})
            EXPECT_GT(differingPixels(plain, engineRender(*document, 1, 1, 0x214 | flag)), 100) << flag;
        for (const auto& set : optionSets) {
            SCOPED_TRACE(std::string(set.name) + " rotate " + std::to_string(rotate));
            const double s = 1.5;
            const QImage reference = engineRender(*document, s, s, flagsOf(set.options));

            // A region, given in page display space (y up).
            const QRectF region(40, 60, 120, 90);
            const QImage drawn = waitForImage([&](auto done) { page->drawWithBox(-1, region, s, set.options, done); });
            const QRect inReference(int(region.x() * s), int((size.height() - region.bottom()) * s),
                                    int(region.width() * s), int(region.height() * s));
            EXPECT_EQ(differingPixels(drawn, reference.copy(inReference)), 0);

            // A context with different scales in x and y, clipped to a part of the page.
            const double sx = 2, sy = 3;
            QImage canvas(int(size.width() * sx), int(size.height() * sy), QImage::Format_RGB32);
            canvas.fill(Qt::gray);
            {
                QPainter painter(&canvas);
                painter.scale(sx, sy);
                painter.setClipRect(QRectF(30, 50, 100, 70));
                page->drawWithBox(-1, &painter, set.options);
            }
            const QRect clipped(int(30 * sx), int(50 * sy), int(100 * sx), int(70 * sy));
            EXPECT_EQ(differingPixels(canvas.copy(clipped), engineRender(*document, sx, sy, flagsOf(set.options)).copy(clipped)), 0);
            EXPECT_EQ(QColor(canvas.pixel(0, 0)), QColor(Qt::gray));  // outside the clip stays

            if (set.options.noText || set.options.drawAnnotation)
                continue;  // tiles and boxes take only the background and dark mode
            const QImage whole = waitForImage([&](auto done) {
                page->drawImageWithBox(-1, s, set.options.backgroundColor, set.options.darkMode, done);
            });
            EXPECT_EQ(differingPixels(whole, reference), 0);
            const QRectF tile(50, 70, 64, 48);
            const QImage tiled = waitForImage([&](auto done) {
                page->drawTiledImageWithBox(-1, tile, s, set.options.backgroundColor, set.options.darkMode, done);
            });
            EXPECT_EQ(differingPixels(tiled, reference.copy(QRect(int(tile.x() * s), int(tile.y() * s), int(tile.width() * s),
                                                                 int(tile.height() * s)))),
                      0);
        }
    }
}

TEST(PageDrawingTest, BoxesSmallerThanThePagePlaceTheirCorner)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(drawingFile(folder, 0)));
    auto page = document->pageAtIndex(0);
    const double s = 2;
    const QImage reference = engineRender(*document, s, s, 0x214);
    // The trim box (30 40 200 300) inside the bounds, which are the crop box (10 20 290 380).
    const QImage trim = waitForImage([&](auto done) { page->drawImageWithBox(kTPDFDisplayBoxTrimBox, s, std::nullopt, false, done); });
    ASSERT_EQ(trim.size(), QSize(340, 520));
    EXPECT_EQ(differingPixels(trim, reference.copy(QRect((30 - 10) * s, (380 - 300) * s, 340, 520))), 0);
    // In the context form, the box's lower-left corner lands at the origin of page space.
    const QImage region = waitForImage([&](auto done) {
        page->drawWithBox(kTPDFDisplayBoxTrimBox, QRectF(0, 0, 170, 260), s, TPDFPageDrawOptions{}, done);
    });
    EXPECT_EQ(differingPixels(region, reference.copy(QRect((30 - 10) * s, (380 - 300) * s, 340, 520))), 0);
}

TEST(PageDrawingTest, CancelledAndFailedDrawingsStillAnswer)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(drawingFile(folder, 0)));
    auto page = document->pageAtIndex(0);

    // Hold the engine queue so the drawing is still waiting when it is cancelled.
    std::mutex mutex;
    std::condition_variable released;
    bool go = false;
    CTaskQueueManager::sharedManager()->submitAsyncTask([&] {
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [&] { return go; });
    });
    bool called = false;
    QImage result(1, 1, QImage::Format_RGB32);
    page->drawWithBox(-1, QRectF(0, 0, 50, 50), 1, TPDFPageDrawOptions{}, [&](const QImage& image) {
        called = true;
        result = image;
    });
    page->cancelDrawImage();
    {
        std::lock_guard<std::mutex> lock(mutex);
        go = true;
    }
    released.notify_all();
    ASSERT_TRUE(kittest::spinUntil([&] { return called; }));
    EXPECT_TRUE(result.isNull());

    // A cancel before a drawing starts does not reach it.
    page->cancelDrawImage();
    const QImage drawn = waitForImage([&](auto done) { page->drawWithBox(-1, QRectF(0, 0, 50, 50), 1, TPDFPageDrawOptions{}, done); });
    EXPECT_EQ(drawn.size(), QSize(50, 50));

    // An empty region cannot be drawn; the completion says so.
    const QImage empty = waitForImage([&](auto done) { page->drawWithBox(-1, QRectF(0, 0, 0, 10), 1, TPDFPageDrawOptions{}, done); });
    EXPECT_TRUE(empty.isNull());
}

// A picture drawn into the caller's painter is waited for: a cancel of the page's drawings (the
// view giving up its tiles as a tab is hidden) while it waits for the engine does not leave the
// caller a blank picture, which the white-margin crop took for an empty page.
TEST(PageDrawingTest, ACancelWhileAPictureIsDrawnIntoAPainterLeavesItWhole)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(drawingFile(folder, 0)));
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page);
    const auto drawn = [&] {
        QImage image(280, 360, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        page->drawWithBox(kTPDFDisplayBoxCropBox, &painter);
        return image;
    };
    const QImage expected = drawn();
    std::atomic<bool> held{false};
    std::atomic<bool> asking{false};
    CTaskQueueManager::sharedManager()->submitAsyncTask([&] {
        held = true;
        while (!asking)
            std::this_thread::yield();
        // The drawing is past its start and waits behind this task.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        page->cancelDrawImage();
    });
    while (!held)
        std::this_thread::yield();
    QImage picture;
    std::thread drawer([&] {
        asking = true;
        picture = drawn();
    });
    drawer.join();
    EXPECT_EQ(differingPixels(picture, expected), 0);
}

TEST(PageDrawingTest, RenderOfRectLimitsItsZoomAndIsKept)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(drawingFile(folder, 0)));
    auto page = document->pageAtIndex(0);
    struct Case {
        double zoom;
        QSize expected;
    };
    for (const Case& c : {Case{0.5, QSize(100, 50)}, Case{8, QSize(600, 300)}, Case{2.5, QSize(250, 125)}}) {
        TPDFPageDrawRectOptions options;
        options.renderZoom = c.zoom;
        const QImage image = page->renderPageOfRect(QRectF(10, 10, 100, 50), options);
        EXPECT_EQ(image.size(), c.expected) << c.zoom;
        EXPECT_EQ(page->thumbnail().cacheKey(), image.cacheKey());
    }
    TPDFPageDrawRectOptions one;
    const QImage atOne = page->renderPageOfRect(QRectF(20, 80, 100, 50), one);
    // The rectangle is measured from the page's top left: (20, 80) down from (10, 380).
    EXPECT_EQ(differingPixels(atOne, engineRender(*document, 1, 1, 0x214).copy(20, 80, 100, 50)), 0);
}

TEST(PageDrawingTest, BlackTest)
{
    struct Case {
        std::optional<QColor> color;
        bool black;
    };
    const Case cases[] = {{QColor(0, 0, 0, 0), true},
                          {QColor::fromRgbF(0.01f, 0.01f, 0.01f), true},
                          {QColor::fromRgbF(0.02f, 0, 0), false},
                          {std::nullopt, false},
                          {QColor(), false},
                          {QColor::fromCmykF(0, 0, 0, 1), true}};
    for (const auto& c : cases)
        EXPECT_EQ(TPDFPage::isColorBlack(c.color), c.black);
}

TEST(PageThumbnailTest, KitThumbnailsAreCachedAndRedrawnAfterAChange)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(drawingFile(folder, 0)));
    auto page = document->pageAtIndex(0);

    // Stretched over the size, annotations included.
    const QImage sync = page->nimbrakitThumbnailOfSize(QSizeF(140, 90));
    ASSERT_EQ(sync.size(), QSize(140, 90));
    const QImage reference = engineRender(*document, 140.0 / 280, 90.0 / 360, 0x215);
    EXPECT_EQ(differingPixels(sync, reference), 0);
    EXPECT_TRUE(page->thumbnail().isNull());

    const QImage first = waitForImage([&](auto done) { page->nimbrakitThumhnailOfSize(QSizeF(70, 90), false, Qt::white, done); });
    ASSERT_EQ(first.size(), QSize(70, 90));
    // From the cache, whatever the size.
    const QImage cached = waitForImage([&](auto done) { page->nimbrakitThumhnailOfSize(QSizeF(20, 20), false, Qt::white, done); });
    EXPECT_EQ(cached.cacheKey(), first.cacheKey());
    const QImage reset = waitForImage([&](auto done) { page->nimbrakitThumhnailOfSize(QSizeF(20, 20), true, Qt::black, done); });
    EXPECT_EQ(reset.size(), QSize(20, 20));
    EXPECT_EQ(QColor(reset.pixel(0, 0)), QColor(Qt::black));  // dark rendering
    // A change of the page drops the cached image; the next request draws it anew.
    page->setRotation(90);
    const QImage redrawn = waitForImage([&](auto done) { page->nimbrakitThumhnailOfSize(QSizeF(90, 70), false, Qt::white, done); });
    EXPECT_EQ(redrawn.size(), QSize(90, 70));
}

TEST(PageThumbnailTest, PlatformThumbnailsFitEachAxisAndAnswerOnTheCallingThread)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(drawingFile(folder, 0)));
    auto page = document->pageAtIndex(0);
    const QImage square = page->pdfkitThumbnailOfSize(QSizeF(100, 100));
    ASSERT_EQ(square.size(), QSize(100, 100));
    // The media box (300 x 400) over 100 x 100: the red rectangle at (20 30 100 50) lands at
    // x 20/3 ... 40, y from the top (400-80)/4 ... (400-30)/4.
    EXPECT_EQ(QColor(square.pixel(20, 85)).red(), 255);
    EXPECT_LT(QColor(square.pixel(20, 85)).green(), 30);

    bool called = false;
    page->thumbnailOfSize(QSizeF(60, 80), false, Qt::white, [&](const QImage& image) {
        called = true;
        EXPECT_EQ(image.size(), QSize(60, 80));
    });
    EXPECT_TRUE(called);  // before returning

    called = false;
    page->thumbnailOfSize(QSizeF(60, 80), true, QColor(0, 0, 0, 0), [&](const QImage&) { called = true; });
    EXPECT_FALSE(called);  // the kit renderer answers later, on the main queue
    EXPECT_TRUE(kittest::spinUntil([&] { return called; }));

    called = false;
    bool nullImage = false;
    page->thumbnailOfSize(QSizeF(0, 0), false, Qt::white, [&](const QImage& image) {
        called = true;
        nullImage = image.isNull();
    });
    EXPECT_TRUE(kittest::spinUntil([&] { return called; }));
    EXPECT_TRUE(nullImage);
}

// A picture of a poster of 30,000 by 20,000 points at four pixels a point (as the image export
// asks for) would be 9.6 billion pixels: every renderer draws it at the largest size within 40
// million, at its proportions, the blue box in the lower left quarter where it belongs.
TEST(PageThumbnailTest, APicturePastTheBudgetIsDrawnAtTheLargestSizeWithinIt)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdfFromPages(
        "poster.pdf", {"%%MediaBox 0 0 30000 20000\n0 0 1 rg 0 0 15000 10000 re f"})));
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page);
    const QSizeF asked(120000, 80000);
    struct Case {
        const char* name;
        std::function<QImage()> draw;
    };
    const Case cases[] = {
        {"the platform's drawing", [&] { return page->pdfkitThumbnailOfSize(asked); }},
        {"the kit's drawing", [&] { return page->nimbrakitThumbnailOfSize(asked); }},
        {"with a callback", [&] { return waitForImage([&](auto done) { page->thumbnailOfSize(asked, true, Qt::white, done); }); }},
        {"dark", [&] { return waitForImage([&](auto done) { page->thumbnailOfSize(asked, true, QColor(0, 0, 0, 0), done); }); }},
        {"with the annotations shown",
         [&] { return waitForImage([&](auto done) { page->shownThumbnailOfSize(asked, true, kTPDFDisplayBoxMediaBox, Qt::white, done); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = c.draw();
        ASSERT_FALSE(image.isNull());
        const int64_t pixels = int64_t(image.width()) * image.height();
        EXPECT_LE(pixels, 40'000'000);
        EXPECT_GT(pixels, 39'000'000);
        EXPECT_NEAR(double(image.width()) / image.height(), 1.5, 0.001);
        const QColor inside = image.pixelColor(image.width() / 4, image.height() * 3 / 4);
        const QColor outside = image.pixelColor(image.width() * 3 / 4, image.height() / 4);
        EXPECT_NE(inside, outside);
        if (std::string(c.name) == "dark")
            continue;  // the colours are the dark rendering's
        EXPECT_GT(inside.blue(), 200);
        EXPECT_LT(inside.red(), 60);
        EXPECT_GT(outside.red(), 200);
    }
}

TEST(PageThumbnailTest, DocumentsOfOneFileOrItsCopyDrawFromOnePlatformCopy)
{
    FixtureFolder folder;
    const auto file = drawingFile(folder, 0);
    std::filesystem::copy_file(file, folder.file("copy.pdf"));
    auto first = TPDFDocument::createWithURL(qpath(file));
    const QImage shown = first->pageAtIndex(0)->pdfkitThumbnailOfSize(QSizeF(150, 200));
    ASSERT_FALSE(shown.isNull());
    // Each document keeps its own engine document (its edits are its own); what the platform
    // draws from is read once.
    const uint64_t before = orlo::PDFDocument::openCount();
    for (const auto& path : {file, folder.file("copy.pdf")}) {
        SCOPED_TRACE(path.filename().string());
        auto other = TPDFDocument::createWithURL(qpath(path));
        ASSERT_TRUE(other->pdfDocument());
        EXPECT_NE(other->pdfDocument(), first->pdfDocument());
        EXPECT_EQ(other->pageAtIndex(0)->pdfkitThumbnailOfSize(QSizeF(150, 200)), shown);
    }
    EXPECT_EQ(orlo::PDFDocument::openCount(), before);
}

TEST(PageDrawingTest, AHiddenDocumentGivesUpItsRecordedDrawingsAndTheOtherKeepsItsOwn)
{
    FixtureFolder folder;
    auto hidden = TPDFDocument::createWithURL(qpath(drawingFile(folder, 0)));
    auto shown = TPDFDocument::createWithURL(qpath(drawingFile(folder, 90)));
    TPDFPageDrawRectOptions options;
    options.renderZoom = 2;
    const QRectF area(10, 10, 200, 300);
    const QImage before = hidden->pageAtIndex(0)->renderPageOfRect(area, options);
    shown->pageAtIndex(0)->renderPageOfRect(area, options);
    ASSERT_EQ(hidden->keptPageDrawingCount(), 1u);
    ASSERT_EQ(shown->keptPageDrawingCount(), 1u);

    hidden->releaseKeptPageContent();
    EXPECT_EQ(hidden->keptPageDrawingCount(), 0u);
    EXPECT_EQ(shown->keptPageDrawingCount(), 1u);
    // Shown again, the page is drawn as it was, from its fonts read anew.
    EXPECT_EQ(differingPixels(hidden->pageAtIndex(0)->renderPageOfRect(area, options), before), 0);
}

namespace {

// One annotation of the thumbnail fixture: its dictionary entries beyond /Type, /Rect and /AP,
// where it lies, the colour its appearance paints (the page under it is light grey) and the
// colour the thumbnail shows there.
struct ShownCase {
    const char* name;
    std::string entries;
    QPointF corner;
    QColor paints;
    QColor shown;
};

const QColor kUnder(204, 204, 204);

const std::vector<ShownCase>& shownCases()
{
    static const std::vector<ShownCase> cases = {
        {"a square", "/Subtype/Square/F 4", {30, 40}, QColor(0, 255, 0), QColor(0, 255, 0)},
        {"a hidden square", "/Subtype/Square/F 2", {110, 40}, Qt::red, kUnder},
        {"a square not to be viewed", "/Subtype/Square/F 36", {190, 40}, Qt::red, kUnder},
        {"a pop-up", "/Subtype/Popup/Parent 101 0 R", {30, 140}, Qt::red, kUnder},
        {"a reply note", "/Subtype/Text/IRT 101 0 R/Contents(reply)", {110, 140}, Qt::red, kUnder},
        // Multiplied over the page, also when its appearance does not say so.
        {"a highlight", "/Subtype/Highlight/QuadPoints[190 180 230 180 190 140 230 140]", {190, 140},
         QColor(255, 255, 0), QColor(204, 204, 0)},
        {"a filled field", "/Subtype/Widget/FT/Tx/T(name)/V(text)", {30, 240}, QColor(0, 0, 255), QColor(0, 0, 255)},
    };
    return cases;
}

// A light grey square under each annotation of shownCases(), 40 points wide; media box 300 x 400,
// crop box inside it.
std::filesystem::path annotatedThumbnailFile(const FixtureFolder& folder, int rotate)
{
    const auto& cases = shownCases();
    std::string content = "0.8 g";
    for (const auto& c : cases)
        content += " " + std::to_string(int(c.corner.x())) + " " + std::to_string(int(c.corner.y())) + " 40 40 re f";
    std::string annots;
    std::vector<std::string> extra = {"<</Length " + std::to_string(content.size()) + ">> stream\n" + content +
                                      "\nendstream"};
    const int firstAppearance = 101 + int(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const int x = int(c.corner.x()), y = int(c.corner.y());
        annots += std::to_string(101 + i) + " 0 R ";
        extra.push_back("<</Type/Annot" + c.entries + "/Rect[" + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(x + 40) + " " + std::to_string(y + 40) + "]/AP<</N " +
                        std::to_string(firstAppearance + int(i)) + " 0 R>>>>");
    }
    for (const auto& c : cases) {
        // Each channel is 0 or 255: written as a whole number.
        const std::string paint = std::to_string(c.paints.red() / 255) + " " + std::to_string(c.paints.green() / 255) +
                                  " " + std::to_string(c.paints.blue() / 255) + " rg 0 0 40 40 re f";
        extra.push_back("<</Type/XObject/Subtype/Form/BBox[0 0 40 40]/Length " + std::to_string(paint.size()) +
                        ">> stream\n" + paint + "\nendstream");
    }
    return kittest::pagesFile(folder, "shown" + std::to_string(rotate) + ".pdf",
                              {"/MediaBox[0 0 300 400]/CropBox[10 20 290 380]/Rotate " + std::to_string(rotate) +
                               "/Contents 100 0 R/Annots[" + annots + "]"},
                              extra);
}

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

}  // namespace

// The thumbnails show the page as the page view does: its annotations and fields over it, not
// those hidden or not to be viewed, nor pop-ups and reply notes; highlights multiply the page.
// Sampled at each annotation's centre and 6 points inside its corners, so that one drawn out of
// place shows too.
TEST(PageThumbnailTest, ThumbnailsShowTheAnnotationsThePageViewShows)
{
    FixtureFolder folder;
    struct Path {
        const char* name;
        int rotate;
        // Draws the thumbnail of the page; `toPixel` maps page space onto it.
        std::function<QImage(TPDFPage&)> draw;
        std::function<QPointF(QPointF)> toPixel;
    };
    const auto cropBoxTurned = [](TPDFPage& page) {
        QImage shown;
        page.shownThumbnailOfSize(QSizeF(360, 280), true, kTPDFDisplayBoxCropBox, Qt::white,
                                  [&](const QImage& image) { shown = image; });
        return shown;
    };
    // Turned a quarter clockwise, the crop box's left edge is the picture's top.
    const auto turnedPixel = [](QPointF p) { return QPointF(p.y() - 20, p.x() - 10); };
    const std::vector<Path> paths = {
        {"the platform's drawing of the media box", 0,
         [](TPDFPage& page) {
             QImage shown;
             page.shownThumbnailOfSize(QSizeF(300, 400), true, kTPDFDisplayBoxMediaBox, Qt::white,
                                       [&](const QImage& image) { shown = image; });
             return shown;
         },
         [](QPointF p) { return QPointF(p.x(), 400 - p.y()); }},
        {"the platform's drawing of the crop box, turned", 90, cropBoxTurned, turnedPixel},
        {"the engine's drawing of an edited page", 90,
         [&](TPDFPage& page) {
             page.setIsEdited(true);
             return cropBoxTurned(page);
         },
         turnedPixel},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        auto document = TPDFDocument::createWithURL(qpath(annotatedThumbnailFile(folder, path.rotate)));
        ASSERT_TRUE(document);
        auto page = document->pageAtIndex(0);
        ASSERT_TRUE(page);
        const QImage image = path.draw(*page);
        ASSERT_FALSE(image.isNull());
        for (const ShownCase& c : shownCases()) {
            SCOPED_TRACE(c.name);
            for (const QPointF offset : {QPointF(20, 20), QPointF(6, 6), QPointF(34, 6), QPointF(6, 34), QPointF(34, 34)}) {
                const QPoint pixel = path.toPixel(c.corner + offset).toPoint();
                const QColor seen = image.pixelColor(pixel);
                EXPECT_TRUE(near(seen, c.shown)) << "at " << offset.x() << ", " << offset.y() << ": "
                                                 << seen.name().toStdString() << " for " << c.shown.name().toStdString();
            }
        }
    }
}
