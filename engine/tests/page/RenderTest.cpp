#include "PageFixtures.h"
#include "../render/RenderTestSupport.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

using namespace orlo::test;

namespace {

const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// pdftoppm's rendering of page 1 at `dpi`, as RGB.
PpmImage poppler(const FixtureFolder& folder, const std::filesystem::path& pdf, int dpi,
                 const std::vector<std::string>& extra = {})
{
    std::vector<std::string> argv = {"pdftoppm", "-r", std::to_string(dpi), "-singlefile"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(pdf.string());
    argv.push_back(folder.file("ref").string());
    ToolResult r = runTool(argv);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readPpm(folder.file("ref.ppm"));
}

// The page at `dpi` on a bitmap of the page's size filled with `background`.
std::unique_ptr<TestBitmap> render(VTQPDFPage& page, int dpi, int flags, int forms, uint32_t background = 0xFFFFFFFF)
{
    _VTQ_SIZE size = page.GetSize();
    int w = (int)std::lround(size.width * dpi / 72.0), h = (int)std::lround(size.height * dpi / 72.0);
    auto out = std::make_unique<TestBitmap>(w, h, background);
    EXPECT_NE(out->bitmap, nullptr);
    if (out->bitmap)
        page.RenderBitmap(out->bitmap, 0, 0, w, h, 0, flags, forms, -1);
    return out;
}

// The share of pixels that differ from every reference pixel around them by more than a small
// amount (anti-aliasing and glyph hinting move edges by a pixel between renderers, whole shapes
// must not move); the two must be of one size.
double mismatchOfSameSize(const TestBitmap& ours, const PpmImage& ref)
{
    EXPECT_EQ(ours.bitmap->width, ref.width);
    EXPECT_EQ(ours.bitmap->height, ref.height);
    return mismatch(ours, ref);
}

const std::string kShapes = "1 0 0 rg 20 20 100 60 re f 0 0 1 RG 4 w 30 150 m 180 250 l S "
                            "0.2 0.6 0.2 rg 150 40 m 250 40 l 200 120 l h f ";

std::filesystem::path textFixture(const FixtureFolder& folder, const std::string& name, const std::string& head,
                                  bool withText)
{
    std::string content = kShapes;
    if (withText)
        content += "0 g BT /F1 24 Tf 40 300 Td (Hello, page) Tj 0 -40 Td (Second line) Tj ET";
    return makeContentPdf(folder, name, head + "\n%%Font F1 " + kSans, content);
}

TEST(PageRendering, MatchesPopplerOnPlainAndRotatedPages)
{
    for (const char* head : {"%%MediaBox 0 0 300 400", "%%MediaBox 0 0 300 400\n%%Rotate 90",
                             "%%MediaBox -50 30 250 430\n%%Rotate 270"}) {
        FixtureFolder folder;
        auto pdf = textFixture(folder, "page.pdf", head, true);
        auto doc = openDocument(pdf);
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        const auto ours = render(page, 100, 0, 0);
        EXPECT_LT(mismatchOfSameSize(*ours, poppler(folder, pdf, 100)), 0.006) << head;
    }
}

TEST(PageRendering, UnparsedPageLeavesTheBitmapUntouched)
{
    FixtureFolder folder;
    auto doc = openDocument(textFixture(folder, "page.pdf", "%%MediaBox 0 0 300 400", true));
    VTQPDFPage page(doc.get(), 0);
    const auto ours = render(page, 72, 0, 0, 0x12345678);
    for (int y = 0; y < ours->bitmap->height; y += 7)
        for (int x = 0; x < ours->bitmap->width; x += 7)
            ASSERT_EQ(ours->channel(x, y, 0), 0x34);
}

std::filesystem::path annotationFixture(const FixtureFolder& folder)
{
    return makeRawPdf(folder, "annots.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R 6 0 R] >>",
        streamObject("", "0 0 1 rg 10 10 30 30 re f"),
        "<< /Type /Annot /Subtype /Square /Rect [100 100 180 140] /F 4 /AP << /N 7 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (b) /Rect [20 120 80 180] /F 4 /AP << /N 8 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 80 40]", "1 0 0 rg 0 0 80 40 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 60 60]", "0 1 0 rg 0 0 60 60 re f"),
    });
}

TEST(PageRendering, FormFieldsAndAnnotationsShownAndHidden)
{
    FixtureFolder folder;
    auto pdf = annotationFixture(folder);
    auto doc = openDocument(pdf);
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    {
        const auto ours = render(page, 144, FPDF_ANNOT, 1);
        EXPECT_LT(mismatchOfSameSize(*ours, poppler(folder, pdf, 144)), 0.006);
    }
    {
        const auto ours = render(page, 144, 0, 0);
        EXPECT_LT(mismatchOfSameSize(*ours, poppler(folder, pdf, 144, {"-hide-annotations"})), 0.006);
    }
    {
        // Annotations without the form layer: the square is drawn, the button is not.
        const auto ours = render(page, 72, FPDF_ANNOT, 0);
        EXPECT_EQ(ours->channel(140, 200 - 120, 0), 255);
        EXPECT_EQ(ours->channel(140, 200 - 120, 1), 0);
        EXPECT_EQ(ours->channel(50, 200 - 150, 1), 255);
        EXPECT_EQ(ours->channel(50, 200 - 150, 0), 255);  // white: no green button
    }
}

TEST(PageRendering, DarkAndNoTextFlags)
{
    FixtureFolder folder;
    {
        auto pdf = makeContentPdf(folder, "dark.pdf", "%%MediaBox 0 0 100 100",
                                  "0 g 10 10 30 30 re f 1 g 50 10 30 30 re f 1 0 0 rg 10 50 30 30 re f");
        auto doc = openDocument(pdf);
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        // One compositor for page and layer renders: grey is (30 R + 59 G + 11 B) / 100; the dark
        // flag inverts it to (255 - grey) * 0.85 and alone changes nothing.
        struct Case {
            const char* what;
            int flags;
            int black, white, red;  // the grey (or red, green, blue alike) of each square
        };
        const Case cases[] = {
            {"grey", FPDF_GRAYSCALE, 0, 255, 76},
            {"dark grey", FPDF_GRAYSCALE | VTQ_RENDER_DARK, 216, 0, 152},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const auto ours = render(page, 72, c.flags, 0, 0xFF000000);
            auto pixel = [&](int x, int y) {
                return std::array<int, 3>{ours->channel(x, 100 - y, 0), ours->channel(x, 100 - y, 1), ours->channel(x, 100 - y, 2)};
            };
            EXPECT_EQ(pixel(25, 25), (std::array<int, 3>{c.black, c.black, c.black}));
            EXPECT_EQ(pixel(65, 25), (std::array<int, 3>{c.white, c.white, c.white}));
            EXPECT_EQ(pixel(25, 65), (std::array<int, 3>{c.red, c.red, c.red}));
            EXPECT_EQ(pixel(90, 90), (std::array<int, 3>{0, 0, 0}));  // the background stays
        }
        const auto plain = render(page, 72, 0, 0, 0xFF000000);
        const auto dark = render(page, 72, VTQ_RENDER_DARK, 0, 0xFF000000);
        for (int y : {25, 65})
            for (int x : {25, 65})
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(dark->channel(x, 100 - y, k), plain->channel(x, 100 - y, k)) << x << "," << y;
    }
    {
        auto withText = textFixture(folder, "text.pdf", "%%MediaBox 0 0 300 400", true);
        auto withoutText = textFixture(folder, "notext.pdf", "%%MediaBox 0 0 300 400", false);
        auto doc = openDocument(withText);
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        const auto ours = render(page, 100, VTQ_RENDER_NO_TEXT, 0);
        EXPECT_LT(mismatchOfSameSize(*ours, poppler(folder, withoutText, 100)), 0.006);
        const auto full = render(page, 100, 0, 0);
        EXPECT_GT(mismatchOfSameSize(*full, poppler(folder, withoutText, 100)), 0.006);  // the text is really there
    }
}

TEST(PageRendering, HiddenLayersAreKeptAsObjectsButNotDrawn)
{
    FixtureFolder folder;
    auto pdf = makeRawPdf(folder, "oc.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /Properties << /L1 5 0 R >> >> >>",
        streamObject("", "0 g 0 0 10 10 re f /OC /L1 BDC 20 20 10 10 re f EMC 40 40 10 10 re f"),
        "<< /Type /OCG /Name (Hidden) >>",
    });
    auto doc = openDocument(pdf);
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    ASSERT_EQ(page.CountObjects(), 3);
    EXPECT_NE(page.GetObject(1)->optionalContent(), nullptr);
    const auto ours = render(page, 72, 0, 0);
    EXPECT_EQ(ours->channel(5, 95, 0), 0);
    EXPECT_EQ(ours->channel(25, 75, 0), 255);  // in the hidden layer
    EXPECT_EQ(ours->channel(45, 55, 0), 0);
}

TEST(PageRendering, MatrixRenderHonoursTheClip)
{
    FixtureFolder folder;
    auto pdf = makeContentPdf(folder, "m.pdf", "%%MediaBox 0 0 100 100", "0 g 0 0 100 100 re f");
    auto doc = openDocument(pdf);
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    TestBitmap ours(200, 200);
    fz_matrix scale = fz_scale(2, 2);
    FS_RECTF clip {0, 0, 100, 50};
    page.RenderBitmapWithMatrix(ours.bitmap, &scale, &clip, 0, 0);
    EXPECT_EQ(ours.channel(50, 25, 0), 0);
    EXPECT_EQ(ours.channel(150, 25, 0), 255);
    EXPECT_EQ(ours.channel(50, 150, 0), 255);
}

}  // namespace

namespace {

// MuPDF draws straight into a bitmap only when every pixel of it is opaque; one transparent
// pixel anywhere in a row (in the middle of the words the test reads or in the odd ones at the
// end) must send the drawing through the straight-alpha composition.
TEST(PageRendering, OneTransparentPixelIsComposedStraight)
{
    FixtureFolder folder;
    auto pdf = makeRawPdf(folder, "half.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 21 4] /Contents 4 0 R "
        "/Resources << /ExtGState << /Half << /ca 0.5 >> >> >> >>",
        streamObject("", "/Half gs 1 0 0 rg 0 0 21 4 re f"),
    });
    auto doc = openDocument(pdf);
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    for (int x : {0, 7, 8, 13, 16, 20}) {
        SCOPED_TRACE(x);
        TestBitmap ours(21, 4);
        VTQPDFBitmap_FillRect(ours.bitmap, x, 2, 1, 1, 0x00000000);
        page.RenderBitmap(ours.bitmap, 0, 0, 21, 4, 0, 0, 0, -1);
        const uint8_t* clear = ours.bitmap->buffer + 2 * ours.bitmap->stride + x * 4;
        EXPECT_GT(clear[2], 240);                   // red, not red times its alpha
        EXPECT_NEAR(clear[3], 128, 2);
        EXPECT_EQ(ours.channel((x + 1) % 21, 2, 0), 255);  // half red over white
        EXPECT_NEAR(ours.channel((x + 1) % 21, 2, 1), 128, 3);
    }
}

}  // namespace

namespace {

// A 32-bit bitmap without alpha has its fourth byte made opaque before MuPDF draws into it,
// pixels past the last whole group of four included; the colours are those of a bitmap with
// alpha that was opaque already.
TEST(PageRendering, BitmapWithoutAlphaDrawsAsAnOpaqueOne)
{
    FixtureFolder folder;
    auto pdf = makeRawPdf(folder, "rows.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 23 3] /Contents 4 0 R "
        "/Resources << /ExtGState << /Half << /ca 0.5 >> >> >> >>",
        streamObject("", "0 0 1 rg 0 0 9 3 re f /Half gs 1 0 0 rg 5 0 18 3 re f"),
    });
    auto doc = openDocument(pdf);
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    FPDF_BITMAP with = VTQPDFBitmap_Create(23, 3, VTQPDFBitmap_Argb);
    FPDF_BITMAP without = VTQPDFBitmap_Create(23, 3, VTQPDFBitmap_Rgb32);
    VTQPDFBitmap_FillRect(with, 0, 0, 23, 3, 0xFFFFFFFF);
    for (int i = 0; i < without->stride * without->height; ++i)
        without->buffer[i] = (i % 4 == 3) ? 0x00 : 0xff;
    page.RenderBitmap(with, 0, 0, 23, 3, 0, 0, 0, -1);
    page.RenderBitmap(without, 0, 0, 23, 3, 0, 0, 0, -1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 23; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const uint8_t* a = with->buffer + y * with->stride + x * 4;
            const uint8_t* b = without->buffer + y * without->stride + x * 4;
            EXPECT_EQ(b[3], 0xff);
            EXPECT_EQ(std::memcmp(a, b, 3), 0);
        }
    VTQPDFBitmap_Destroy(with);
    VTQPDFBitmap_Destroy(without);
}

}  // namespace
