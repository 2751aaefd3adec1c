/*
 * Checks what can be read and drawn from a page's parsed objects: its text with chosen objects
 * left out, the facts and programs of its fonts, glyph outlines, and a render limited to paths.
 * The shared fixture opens a generated PDF and parses it, and tests then pick objects by index,
 * which follows the order of drawing in the content stream. So open has to come before text or
 * other use of page.
 */
#include "page/PageFixtures.h"
#include "support/BulletFont.h"

#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQTextFontFacts.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/render/VTQSubsetRender.h"

#include <gtest/gtest.h>

#include <memory>

namespace orlo::test {
namespace {

class TextInputTest : public ::testing::Test {
protected:
    void open(const std::filesystem::path& pdf)
    {
        ASSERT_EQ(document.LoadDocument(pdf.string().c_str(), ""), 0);
        page = std::make_unique<VTQPDFPage>(&document, 0);
        page->ParseContent();
    }
    // The cast is not checked, so index must be that of a text object. On a page that starts with
    // /X1 Do, index 0 is the form and the text after it is 1.
    const VTQTextObject& text(int index)
    {
        return static_cast<const VTQTextObject&>(*page->GetObjects().at(index));
    }
    // A page with Helvetica-BoldOblique as /F1, the bullet font as /F2, a Type 3 font as /F3 and
    // a form /X1 with text.
    std::filesystem::path fontPage(const std::string& content)
    {
        std::string ttf = folder.readFile(makeBulletFont(folder, "bullets.ttf").filename().string());
        // Objects are numbered by their place here, from 1: the content is 4, /F1 is 5, the Type 3
        // font 6 and the form 7. bulletFontObjects starts at 8 and has to yield four objects,
        // since the Type 3 font refers to its glyph as 12. Adding an object in between means
        // renumbering these references.
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R /F2 8 0 R "
            "/F3 6 0 R >> /XObject << /X1 7 0 R >> >> /Contents 4 0 R >>",
            streamObject("", content), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-BoldOblique >>",
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
            "/CharProcs << /a 12 0 R >> /Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
            "/Widths [1000] >>",
            streamObject("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>",
                         "BT /F1 12 Tf 72 300 Td (Inside) Tj ET")};
        for (const std::string& body : bulletFontObjects(ttf, 8))
            objects.push_back(body);
        objects.push_back(streamObject("", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f"));
        return makeRawPdf(folder, "fonts.pdf", objects);
    }
    // Members are destroyed from the last up, so page goes before the document it was built on,
    // and the folder with the files goes last.
    FixtureFolder folder;
    VTQPDFDocument document;
    std::unique_ptr<VTQPDFPage> page;
};

// Line breaks and spaces between runs are dropped, so comparisons depend on the other characters
// and their order alone.
std::u16string textOf(const VTQPDFTextPage& text)
{
    std::u16string out;
    for (char16_t c : text.Text())
        if (c != '\r' && c != '\n' && c != ' ')
            out.push_back(c);
    return out;
}

TEST_F(TextInputTest, ATextPageLeavesOutChosenTopLevelObjects)
{
    open(makeContentPdf(folder, "skip.pdf", "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica",
                        "BT /F1 12 Tf 72 700 Td (One) Tj ET BT /F1 12 Tf 72 600 Td (Two) Tj ET"));
    // Objects are left out by address, so the set has to be built from the same parsed page that
    // the text page reads.
    std::unordered_set<const VTQPageObject*> skip {page->GetObjects().at(0).get()};
    VTQPDFTextPage all(page.get()), some(page.get(), skip);
    EXPECT_EQ(textOf(all), u"OneTwo");
    EXPECT_EQ(textOf(some), u"Two");
}

TEST_F(TextInputTest, ALeftOutFormIsNotEntered)
{
    open(fontPage("/X1 Do BT /F1 12 Tf 72 700 Td (After) Tj ET"));
    std::unordered_set<const VTQPageObject*> skip {page->GetObjects().at(0).get()};
    EXPECT_EQ(textOf(VTQPDFTextPage(page.get(), skip)), u"After");
    EXPECT_EQ(textOf(VTQPDFTextPage(page.get())), u"InsideAfter");
}

TEST_F(TextInputTest, FontFactsOfStandardEmbeddedAndType3Fonts)
{
    open(fontPage("BT /F1 12 Tf 72 700 Td (Std) Tj ET BT /F2 12 Tf 72 600 Td (A) Tj ET "
                  "BT /F3 12 Tf 72 500 Td (a) Tj ET"));
    VTQTextFontFacts standard = VTQGetTextFontFacts(text(0), true);
    EXPECT_EQ(standard.baseName, "Helvetica-BoldOblique");
    EXPECT_FALSE(standard.embedded);
    EXPECT_FALSE(standard.type3);
    EXPECT_TRUE(standard.program.empty());
    EXPECT_GT(standard.ascent, 0);
    EXPECT_LT(standard.descent, 0);

    VTQTextFontFacts embedded = VTQGetTextFontFacts(text(1), true);
    EXPECT_EQ(embedded.baseName, "ABCDEF+Bullets-Bold");
    EXPECT_TRUE(embedded.embedded);
    EXPECT_TRUE(embedded.trueType);
    EXPECT_EQ(embedded.program.size(), folder.readFile("bullets.ttf").size());
    EXPECT_FLOAT_EQ(embedded.ascent, 800);
    // With false the program's bytes are left out, though the font is embedded.
    EXPECT_TRUE(VTQGetTextFontFacts(text(1), false).program.empty());

    VTQTextFontFacts type3 = VTQGetTextFontFacts(text(2), true);
    EXPECT_TRUE(type3.type3);
    EXPECT_FALSE(type3.trueType);

    // The program the engine loaded: the embedded file as it is, a substitute for the standard
    // font, none for Type 3.
    const uint8_t* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(VTQGetLoadedFontProgram(text(1), &data, &size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), folder.readFile("bullets.ttf"));
    ASSERT_TRUE(VTQGetLoadedFontProgram(text(0), &data, &size));
    EXPECT_GT(size, 1000u);
    // data and size still hold the standard font's values here, so the two checks below show that
    // a failed call resets them.
    EXPECT_FALSE(VTQGetLoadedFontProgram(text(2), &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

// A move and a line count one point each, a curve three, and a contour that ends away from its
// start one more for the closing line.
TEST_F(TextInputTest, GlyphOutlinesCountTheirPoints)
{
    open(fontPage("BT /F2 12 Tf 72 600 Td (A) Tj ET BT /F3 12 Tf 72 500 Td (a) Tj ET"));
    struct Case {
        uint32_t code;
        bool isCharCode;
        size_t points;
    } cases[] = {{0xF0A7, false, 5}, {0xA7, true, 5}, {0xF075, false, 5}, {0xF06C, false, 25},
                 {0xF024, false, 0}, {'A', false, 6}};
    // A contour of four sides gives 5 points: one move, three lines and the closing line. 0xF024
    // succeeds with none, so an empty outline is not a failure, unlike the missing 0xE123 below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<VTQGlyphOutlinePoint> points;
        ASSERT_TRUE(VTQGetGlyphOutline(text(0), c.code, c.isCharCode, 12, points));
        EXPECT_EQ(points.size(), c.points);
        if (!points.empty()) {
            EXPECT_EQ(points[0].kind, VTQGlyphOutlinePoint::Move);
        }
    }
    std::vector<VTQGlyphOutlinePoint> points;
    EXPECT_FALSE(VTQGetGlyphOutline(text(0), 0xE123, false, 12, points));  // no such character
    EXPECT_FALSE(VTQGetGlyphOutline(text(1), 'a', true, 12, points));      // Type 3
}

// The paths-only render draws paths, also inside forms, and leaves text, images and shadings out.
TEST_F(TextInputTest, ThePathsOnlyRenderDrawsOnlyPaths)
{
    open(makeContentPdf(folder, "paths.pdf", "%%MediaBox 0 0 100 100\n%%Font F1 Helvetica",
                        "0 0 1 rg 10 10 20 20 re f BT /F1 40 Tf 50 50 Td (W) Tj ET"));
    // The bytes lie in the order blue, green, red, so blue comes out as 0xFF0000.
    auto pixel = [](VTQBitmap* b, int x, int y) {
        const uint8_t* p = b->buffer + y * b->stride + x * 4;
        return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
    };
    // The plain render comes first as the control: it shows that the text does ink the counted
    // area, without which a count of 0 for paths only would prove nothing.
    for (int flags : {0, (int)VTQ_RENDER_PATHS_ONLY}) {
        SCOPED_TRACE(flags);
        FPDF_BITMAP bitmap = VTQPDFBitmap_Create(100, 100, VTQPDFBitmap_Argb);
        VTQPDFBitmap_FillRect(bitmap, 0, 0, 100, 100, 0xFFFFFFFF);
        FPDF_RenderPage_GetBitmap(bitmap, page.get(), 0, 0, 100, 100, 0, flags, std::vector<VTQPageObject*>(), false);
        // Rows run down from the top: the square covers 10 to 30 up the page, so rows 70 to 90,
        // and (20, 80) is its middle.
        EXPECT_EQ(pixel(bitmap, 20, 80), 0xFF0000u);  // blue square, B first
        int inked = 0;
        for (int y = 10; y < 50; ++y)
            for (int x = 50; x < 95; ++x)
                inked += pixel(bitmap, x, y) != 0xFFFFFFu;
        if (flags)
            EXPECT_EQ(inked, 0);
        else
            EXPECT_GT(inked, 50);
        VTQPDFBitmap_Destroy(bitmap);
    }
}

}  // namespace
}  // namespace orlo::test
