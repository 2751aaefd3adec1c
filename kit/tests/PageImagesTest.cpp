#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "support/FixtureFolder.h"
#include "text/TPDFSelection.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"

#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <tuple>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using kittest::qpath;

namespace {

// Pages filled with one colour each: 100 x 200 red, 50 x 100 blue, and 100 x 200 turned by a
// quarter, red on its left half and green on its right.
std::filesystem::path colouredPages(const FixtureFolder& folder)
{
    return folder.makePdfFromPages(
        "coloured.pdf", {"%%MediaBox 0 0 100 200\n1 0 0 rg 0 0 100 200 re f\n",
                         "%%MediaBox 0 0 50 100\n0 0 1 rg 0 0 50 100 re f\n",
                         "%%MediaBox 0 0 100 200\n%%Rotate 90\n1 0 0 rg 0 0 50 200 re f\n0 1 0 rg 50 0 50 200 re f\n"});
}

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// The engine's own drawing of one page at a whole scale, over opaque white.
QImage engineRender(TPDFDocument& document, int index, int scale, int flags)
{
    QImage out;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        VTQPDFPage page(document.document(), index);
        page.ParseContent();
        const _VTQ_RECT bounds = page.GetBounds();
        int w = int(bounds.right - bounds.left) * scale, h = int(bounds.top - bounds.bottom) * scale;
        if (page.GetRotation() % 2)
            std::swap(w, h);
        VTQBitmap* bitmap = VTQPDFBitmap_Create(w, h, VTQPDFBitmap_Argb);
        VTQPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
        page.RenderBitmap(bitmap, 0, 0, w, h, 0, flags, 1, -1);
        out = QImage(bitmap->buffer, w, h, bitmap->stride, QImage::Format_RGBA8888).copy();
        VTQPDFBitmap_Destroy(bitmap);
    });
    return out;
}

// A PPM picture of one colour for mutool create.
std::string ppm(const FixtureFolder& folder, const std::string& name, int w, int h, unsigned char r,
                unsigned char g, unsigned char b)
{
    std::ofstream out(folder.file(name), std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (int i = 0; i < w * h; ++i)
        out.put(char(r)).put(char(g)).put(char(b));
    return folder.file(name).string();
}

// Three pages: the first with text only, the second with two pictures (8 x 4 red, 4 x 8 green),
// the third with one (6 x 6 blue) after a line of text.
std::filesystem::path picturePages(const FixtureFolder& folder)
{
    const std::string red = ppm(folder, "red.ppm", 8, 4, 255, 0, 0);
    const std::string green = ppm(folder, "green.ppm", 4, 8, 0, 255, 0);
    const std::string blue = ppm(folder, "blue.ppm", 6, 6, 0, 0, 255);
    return folder.makePdfFromPages(
        "pictures.pdf",
        {"%%MediaBox 0 0 200 200\n%%Font F1 Helvetica\nBT /F1 12 Tf 20 100 Td (no pictures) Tj ET\n",
         "%%MediaBox 0 0 200 200\n%%Image A " + red + "\n%%Image B " + green +
             "\nq 80 0 0 40 10 10 cm /A Do Q\nq 40 0 0 80 100 100 cm /B Do Q\n",
         "%%MediaBox 0 0 200 200\n%%Font F1 Helvetica\n%%Image C " + blue +
             "\nBT /F1 12 Tf 20 180 Td (one picture) Tj ET\nq 60 0 0 60 20 20 cm /C Do Q\n"});
}

int pdfimagesCount(const std::filesystem::path& file, int firstPage = 0, int lastPage = 0)
{
    std::vector<std::string> argv = {"pdfimages", "-list"};
    if (firstPage > 0)
        argv.insert(argv.end(), {"-f", std::to_string(firstPage), "-l", std::to_string(lastPage)});
    argv.push_back(file.string());
    const std::string out = runTool(argv).output;
    // Two heading lines, then one line per image.
    return int(std::count(out.begin(), out.end(), '\n')) - 2;
}

std::set<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

QImage readPicture(const std::filesystem::path& file)
{
    QImageReader reader(qpath(file));
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

}  // namespace

// The merged picture: its size from the pages' shown sizes at the whole scale, pages stacked in
// index order and centred, the budget, and pages past the end.
TEST(PageImages, MergedPictureGeometry)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(colouredPages(folder)));
    ASSERT_EQ(document->pageCount(), 3u);
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), white(255, 255, 255), yellow(255, 255, 0);
    struct Probe {
        int x, y;
        QColor colour;
    };
    struct Case {
        const char* name;
        std::set<uint64_t> pages;
        double scale;
        uint64_t budget;
        std::optional<QColor> background;
        QSize size;  // empty: no picture
        std::vector<Probe> probes;
    };
    const uint64_t plenty = 64u << 20;
    const std::vector<Case> cases = {
        {"two pages at scale 2", {0, 1}, 2, plenty, std::nullopt, {200, 600},
         {{100, 200, red}, {0, 0, red}, {199, 399, red}, {100, 500, blue}, {50, 400, blue}, {149, 599, blue},
          {49, 500, white}, {150, 500, white}}},
        {"the background beside a narrower page", {0, 1}, 2, plenty, yellow, {200, 600},
         {{25, 500, yellow}, {100, 500, blue}}},
        {"a translucent background", {0, 1}, 2, plenty, QColor(255, 255, 0, 128), {200, 600},
         {{25, 500, yellow}, {100, 500, blue}, {100, 200, red}}},
        {"a fractional scale is cut to its whole part", {0, 1}, 2.9, plenty, std::nullopt, {200, 600}, {}},
        {"scale 0.5 is 0", {0, 1}, 0.5, plenty, std::nullopt, {}, {}},
        {"a budget one byte short", {0, 1}, 2, 200 * 600 * 4 - 1, std::nullopt, {}, {}},
        {"a budget just enough", {0, 1}, 2, 200 * 600 * 4, std::nullopt, {200, 600}, {{100, 500, blue}}},
        {"a budget beyond 32 bits", {0, 1}, 2, (uint64_t(1) << 32) + 10, std::nullopt, {200, 600}, {}},
        {"a quarter-turned page is as wide as it is high", {2}, 1, plenty, std::nullopt, {200, 100},
         {{100, 20, red}, {100, 80, green}}},
        {"pages past the end are skipped", {1, 7}, 1, plenty, std::nullopt, {50, 100}, {{25, 50, blue}}},
        {"only pages past the end", {9}, 1, plenty, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPDFPageDrawRectOptions options;
        options.scale = c.scale;
        options.backgroundColor = c.background;
        const QImage image = document->exportImageWithPages(c.pages, c.budget, options);
        if (c.size.isEmpty()) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_FALSE(image.hasAlphaChannel() && image.pixelColor(0, 0).alpha() != 255);
        for (const auto& probe : c.probes)
            EXPECT_TRUE(near(at(image, probe.x, probe.y), probe.colour))
                << probe.x << "," << probe.y << " " << at(image, probe.x, probe.y).name().toStdString();
    }
    // Dark mode draws the page grey with its lightness turned round and dimmed, as every page
    // render does (red: grey 76, turned 179, dimmed to 152); beside it the background.
    TPDFPageDrawRectOptions dark;
    dark.isDrawDrakMode = true;
    const QImage image = document->exportImageWithPages({0, 1}, plenty, dark);
    ASSERT_EQ(image.size(), QSize(100, 300));
    EXPECT_TRUE(near(at(image, 50, 100), QColor(152, 152, 152))) << at(image, 50, 100).name().toStdString();
    EXPECT_TRUE(near(at(image, 10, 250), white));
}

// Each page's part of the picture is the engine's own drawing of that page, annotations only
// when asked for.
TEST(PageImages, MergedPictureMatchesTheEngineRender)
{
    FixtureFolder folder;
    // A page of text and a page with a square annotation drawn by its appearance.
    const auto stream = [](const std::string& dictionary, const std::string& data) {
        return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Count 2 /Kids [3 0 R 5 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 120 80] /Resources << /Font << /F1 7 0 R >> >> /Contents 4 0 R >>",
        stream("", "BT /F1 18 Tf 10 30 Td (Hello, page) Tj ET"),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 60 60] /Annots [6 0 R] >>",
        "<< /Type /Annot /Subtype /Square /Rect [10 10 40 40] /AP << /N 8 0 R >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        stream("/Type /XObject /Subtype /Form /BBox [0 0 30 30]", "0 0 1 rg 0 0 30 30 re f"),
    };
    folder.writeFile("mixed.pdf", orlo::test::pdfFromObjects(objects));
    auto document = TPDFDocument::createWithURL(qpath(folder.file("mixed.pdf")));
    ASSERT_EQ(document->pageCount(), 2u);
    for (const bool annotations : {false, true}) {
        SCOPED_TRACE(annotations ? "with annotations" : "without annotations");
        TPDFPageDrawRectOptions options;
        options.scale = 3;
        options.isDrawAnnot = annotations;
        const QImage image = document->exportImageWithPages({0, 1}, 64u << 20, options);
        ASSERT_EQ(image.size(), QSize(360, 420));
        const int flags = 0x214 | (annotations ? 0x1 : 0);
        const QImage first = engineRender(*document, 0, 3, flags);
        const QImage second = engineRender(*document, 1, 3, flags);
        ASSERT_EQ(first.size(), QSize(360, 240));
        ASSERT_EQ(second.size(), QSize(180, 180));
        int differing = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 360; ++x)
                differing += !near(at(image, x, y), at(first, x, y));
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 180; ++x)
                differing += !near(at(image, 90 + x, 240 + y), at(second, x, y));
        EXPECT_EQ(differing, 0);
        // The square is there only when annotations are drawn.
        EXPECT_EQ(near(at(image, 90 + 75, 240 + 105), QColor(0, 0, 255)), annotations);
    }
}

// Turning engine bitmaps of each format into pictures that own their pixels.
TEST(PageImages, BitmapFormatsBecomeOwnedPictures)
{
    struct Case {
        VTQPDFBitmap_Format format;
        bool rgbOrder;
        std::vector<uint8_t> pixel;  // the first pixel's bytes as the engine lays them out
        QColor expected;
    };
    const std::vector<Case> cases = {
        {VTQPDFBitmap_Rgb32, false, {10, 20, 30, 0}, QColor(30, 20, 10)},
        {VTQPDFBitmap_Rgb32, true, {10, 20, 30, 0}, QColor(10, 20, 30)},
        {VTQPDFBitmap_Rgb, false, {10, 20, 30}, QColor(30, 20, 10)},
        {VTQPDFBitmap_8bpp, false, {77}, QColor(77, 77, 77)},
        {VTQPDFBitmap_Argb, false, {10, 20, 30, 255}, QColor(30, 20, 10)},
        {VTQPDFBitmap_Argb, true, {10, 20, 30, 255}, QColor(10, 20, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        VTQBitmap* bitmap = VTQPDFBitmap_Create(3, 2, c.format);
        ASSERT_NE(bitmap, nullptr);
        std::copy(c.pixel.begin(), c.pixel.end(), bitmap->buffer);
        QImage image = TPDFDocument::platformImageFromFPDFBitmap(bitmap, std::nullopt, c.rgbOrder);
        // The picture keeps its pixels once the bitmap is gone.
        std::fill(bitmap->buffer, bitmap->buffer + bitmap->stride * bitmap->height, uint8_t(0xEE));
        VTQPDFBitmap_Destroy(bitmap);
        ASSERT_EQ(image.size(), QSize(3, 2));
        const QColor colour = image.pixelColor(0, 0);
        EXPECT_EQ(colour.rgb(), c.expected.rgb()) << colour.name().toStdString();
        EXPECT_EQ(colour.alpha(), 255);
    }
    // Half-transparent pixels over a background colour; none for an empty bitmap.
    VTQBitmap* bitmap = VTQPDFBitmap_Create(1, 1, VTQPDFBitmap_Argb);
    const uint8_t halfRed[] = {0, 0, 255, 128};
    std::copy(std::begin(halfRed), std::end(halfRed), bitmap->buffer);
    const QImage over = TPDFDocument::platformImageFromFPDFBitmap(bitmap, QColor(0, 0, 255));
    EXPECT_TRUE(near(over.pixelColor(0, 0), QColor(128, 0, 127)));
    EXPECT_EQ(over.pixelColor(0, 0).alpha(), 255);
    VTQPDFBitmap_Destroy(bitmap);
    EXPECT_TRUE(TPDFDocument::platformImageFromFPDFBitmap(nullptr, std::nullopt).isNull());
    VTQBitmap empty;
    EXPECT_TRUE(TPDFDocument::platformImageFromFPDFBitmap(&empty, QColor(Qt::white)).isNull());
}

// Extraction writes one readable picture per embedded image, as many as pdfimages lists,
// numbered or named by the handler, and leaves the change flag alone.
TEST(PageImages, ExtractionWritesEveryImage)
{
    FixtureFolder folder;
    const auto file = picturePages(folder);
    ASSERT_EQ(pdfimagesCount(file), 3);
    auto document = TPDFDocument::createWithURL(qpath(file));

    const auto all = folder.file("all");
    std::filesystem::create_directories(all);
    EXPECT_EQ(document->extractImageFromPages(std::nullopt, qpath(all)), 3u);
    EXPECT_EQ(folderEntries(all), (std::set<std::string>{"img-0001.png", "img-0002.png", "img-0003.png"}));
    const std::vector<QSize> sizes = {{8, 4}, {4, 8}, {6, 6}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readPicture(all / ("img-000" + std::to_string(i + 1) + ".png")).size(), sizes[size_t(i)]);
    EXPECT_FALSE(document->isNewModified());

    struct Case {
        const char* name;
        std::optional<std::set<uint64_t>> pages;
        int pdfimagesFirst, pdfimagesLast;
    };
    for (const auto& c : std::vector<Case>{{"page 2 only", std::set<uint64_t>{1}, 2, 2},
                                           {"pages 1 and 3 and one past the end", std::set<uint64_t>{0, 2, 9}, 3, 3},
                                           {"no pages", std::set<uint64_t>{}, 1, 1}}) {
        SCOPED_TRACE(c.name);
        FixtureFolder out;
        const uint64_t written = document->extractImageFromPages(c.pages, qpath(out.path()));
        EXPECT_EQ(written, c.pages && c.pages->empty() ? 0u : uint64_t(pdfimagesCount(file, c.pdfimagesFirst, c.pdfimagesLast)));
        EXPECT_EQ(folderEntries(out.path()).size(), written);
    }

    // With a handler: its arguments in order, its names, the numbered name where it gives none.
    FixtureFolder named;
    std::vector<std::tuple<int64_t, int64_t, int64_t>> calls;
    const uint64_t written = document->extractImageFromPages(
        std::nullopt, qpath(named.path()),
        [&](int64_t page, int64_t image, int64_t before) -> std::optional<QString> {
            calls.emplace_back(page, image, before);
            if (before == 1)
                return std::nullopt;
            return QStringLiteral("page%1-image%2").arg(page).arg(image);
        });
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(calls, (std::vector<std::tuple<int64_t, int64_t, int64_t>>{{1, 0, 0}, {1, 1, 1}, {2, 0, 2}}));
    EXPECT_EQ(folderEntries(named.path()),
              (std::set<std::string>{"page1-image0.png", "img-0002.png", "page2-image0.png"}));

    // Nothing without a folder.
    EXPECT_EQ(document->extractImageFromPages(std::nullopt, QString()), 0u);
    EXPECT_FALSE(document->isNewModified());
}

// A cancel from inside the naming handler lets the image being named be written and stops
// before the next one; the next extraction runs in full again.
TEST(PageImages, CancelFromTheNamingHandlerStopsBeforeTheNextImage)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(picturePages(folder)));
    FixtureFolder out;
    int calls = 0;
    const uint64_t written =
        document->extractImageFromPages(std::nullopt, qpath(out.path()), [&](int64_t, int64_t, int64_t) {
            ++calls;
            document->cancelExtractImage();
            return std::optional<QString>(QStringLiteral("first"));
        });
    EXPECT_EQ(written, 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(folderEntries(out.path()), std::set<std::string>{"first.png"});
    FixtureFolder again;
    EXPECT_EQ(document->extractImageFromPages(std::nullopt, qpath(again.path())), 3u);
}

// The image an image selection points at, through a private file that is gone afterwards;
// nothing for another kind of selection or an object that is no image.
TEST(PageImages, ImageOfAnImageSelection)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(picturePages(folder)));
    const auto selection = [](const std::shared_ptr<TPDFPage>& page, int64_t type, int64_t index) {
        auto s = std::make_shared<TPDFSelection>();
        s->setPage(page);
        s->setSelectionType(type);
        s->setSelectionAtPageIndex(index);
        return s;
    };
    const QString temporary = TPDFTemporaryFolder::path();
    ASSERT_FALSE(temporary.isEmpty());
    const auto before = folderEntries(temporary.toStdString());
    struct Case {
        const char* name;
        uint64_t page;
        int64_t type, index;
        QSize size;  // empty: no picture
    };
    const std::vector<Case> cases = {
        {"the second image of page 2", 1, 1, 1, {4, 8}},
        {"the first image of page 2", 1, 1, 0, {8, 4}},
        {"the text before the image of page 3", 2, 1, 0, {}},
        {"the image of page 3", 2, 1, 1, {6, 6}},
        {"a text selection", 1, 0, 0, {}},
        {"an index past the objects", 1, 1, 5, {}},
        {"a negative index", 1, 1, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = document->pageAtIndex(c.page);
        const QImage image = document->extractImageFromPage(page, selection(page, c.type, c.index));
        if (c.size.isEmpty())
            EXPECT_TRUE(image.isNull());
        else
            EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(folderEntries(temporary.toStdString()), before);
    }
    EXPECT_TRUE(document->extractImageFromPage(nullptr, selection(nullptr, 1, 0)).isNull());
    EXPECT_TRUE(document->extractImageFromPage(document->pageAtIndex(1), nullptr).isNull());
    EXPECT_FALSE(document->isNewModified());
}
