// Text of every kind leaves its words under a mark: a composite font's two-byte codes, a Type 3
// font's glyph procedures and invisible text laid over a scan. Readers find none of it in the
// saved file, no glyph is drawn inside the area but the overlay, the words beside it keep their
// places and the page outside the area looks as before.
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQRedactFunctions.h"
#include "RedactTestSupport.h"
#include "support/FixtureFolder.h"
#include "support/PopplerWords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orlo::test {
namespace {

const char* kLine = "Alpha SECRET Omega";

// "Alpha SECRET Omega" in a Type 0 font with two-byte codes (Identity-H), the codes being the
// characters' own values through its ToUnicode map.
std::vector<std::string> compositeFont()
{
    std::string codes;
    for (const char* p = kLine; *p; ++p) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", (unsigned char)*p);
        codes += hex;
    }
    const std::string toUnicode =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo <</Registry (Adobe) /Ordering "
        "(UCS) /Supplement 0>> def /CMapName /Adobe-Identity-UCS def /CMapType 2 def 1 begincodespacerange <0000> "
        "<FFFF> endcodespacerange 1 beginbfrange <0020> <007E> <0020> endbfrange endcmap CMapName currentdict /CMap "
        "defineresource pop end end";
    return {"BT /F1 12 Tf 40 250 Td <" + codes + "> Tj ET",
            "<</Type /Font /Subtype /Type0 /BaseFont /ArialMT /Encoding /Identity-H /DescendantFonts [7 0 R] "
            "/ToUnicode 8 0 R>>",
            "<</Type /Font /Subtype /CIDFontType2 /BaseFont /ArialMT /CIDSystemInfo <</Registry (Adobe) /Ordering "
            "(Identity) /Supplement 0>> /FontDescriptor 9 0 R /DW 600 /CIDToGIDMap /Identity>>",
            stream("", toUnicode),
            "<</Type /FontDescriptor /FontName /ArialMT /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
            "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80>>"};
}

// The line in a Type 3 font whose letters are all one box glyph, named so readers know them.
std::vector<std::string> type3Font()
{
    std::string differences = "32 /space 65", procs = "/space 9 0 R", widths;
    for (char c = 'A'; c <= 'Z'; ++c)
        differences += std::string(" /") + c, procs += std::string(" /") + c + " 8 0 R";
    differences += " 97";
    for (char c = 'a'; c <= 'z'; ++c)
        differences += std::string(" /") + c, procs += std::string(" /") + c + " 8 0 R";
    for (int c = 32; c <= 122; ++c)
        widths += " 600";
    return {std::string("BT /F1 12 Tf 40 250 Td (") + kLine + ") Tj ET",
            "<</Type /Font /Subtype /Type3 /FontBBox [0 0 500 700] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs 7 0 R "
            "/Encoding <</Type /Encoding /Differences [" + differences + "]>> /FirstChar 32 /LastChar 122 /Widths [" +
                widths + "] /Resources <<>>>>",
            "<<" + procs + ">>", stream("", "600 0 0 0 500 700 d1 0 0 500 700 re f"), stream("", "600 0 d0")};
}

// A grey scan of one sample per point over (30, 230)-(270, 275) with the line laid over it in
// invisible text, as character recognition leaves it.
std::vector<std::string> invisibleOverScan()
{
    std::string hex;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 240; ++x) {
            char cell[4];
            std::snprintf(cell, sizeof cell, "%02x", (x * 7 + y * 13) % 256);
            hex += cell;
        }
    return {"q 240 0 0 45 30 230 cm BI /W 240 /H 45 /CS /G /BPC 8 /F /AHx ID " + hex + "> EI Q\n" +
                "BT 3 Tr /F1 12 Tf 40 250 Td (" + kLine + ") Tj ET",
            "<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding>>"};
}

// Objects 1 to 5 are the catalogue, page tree, page, resources and content; the font is 6 and
// the case's further objects follow.
std::string fileOf(const std::vector<std::string>& parts)
{
    std::vector<std::string> objects = {"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R] /Count 1>>",
                                        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 4 0 R /Contents 5 0 R>>",
                                        "<</Font <</F1 6 0 R>>>>", stream("", parts[0])};
    objects.insert(objects.end(), parts.begin() + 1, parts.end());
    return pdfFromObjects(objects);
}

TEST(RedactTextKinds, CoveredWordLeavesTheFileAndTheRestStays)
{
    struct Case {
        const char* name;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"composite font, two-byte codes", compositeFont()},
        {"Type 3 font", type3Font()},
        {"invisible text over a scan", invisibleOverScan()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        folder.writeFile("in.pdf", fileOf(c.parts));
        const auto in = folder.file("in.pdf"), out = folder.file("out.pdf");
        const std::vector<PopplerWord> before = popplerWords(in);
        ASSERT_EQ(before.size(), 3u);
        ASSERT_EQ(before[1].text, "SECRET");
        // The mark lies inside the word's box as poppler measures it (top-down there).
        const PopplerWord& secret = before[1];
        const fz_rect area{secret.xMin + 0.5f, 300 - secret.yMax + 0.5f, secret.xMax - 0.5f, 300 - secret.yMin - 0.5f};
        const fz_rect areaTopDown{area.x0, 300 - area.y1, area.x1, 300 - area.y0};
        auto insideArea = [&](fz_point g) { return g.x >= area.x0 && g.x <= area.x1 && g.y >= area.y0 && g.y <= area.y1; };
        // MuPDF reads the word and places glyphs in the area before.
        const std::vector<StextChar> charsBefore = stextChars(in);
        EXPECT_TRUE(std::any_of(charsBefore.begin(), charsBefore.end(), [&](const StextChar& ch) {
            return ch.c == "C" && boxesMeet(ch.box, areaTopDown);
        }));
        const std::vector<fz_point> glyphsBefore = traceGlyphOrigins(in);
        EXPECT_TRUE(std::any_of(glyphsBefore.begin(), glyphsBefore.end(), insideArea));
        {
            VTQPDFDocument doc;
            ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
            VTQPDFPage page(&doc, 0);
            pdf_obj* mark = addMark(vtq::ctx(), doc.GetDocument(), page.GetPageDict(), area, {0, 0, 0});
            ASSERT_EQ(VTQPDFRedactApplicationOne(&page, mark), 1);
            ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        }
        EXPECT_TRUE(qpdfCheck(out));

        // The words beside it, where they were.
        const std::vector<PopplerWord> after = popplerWords(out);
        ASSERT_EQ(after.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const PopplerWord& was = before[i == 0 ? 0 : 2];
            EXPECT_EQ(after[i].text, was.text);
            EXPECT_NEAR(after[i].xMin, was.xMin, 0.05);
            EXPECT_NEAR(after[i].xMax, was.xMax, 0.05);
            EXPECT_NEAR(after[i].yMin, was.yMin, 0.05);
            EXPECT_NEAR(after[i].yMax, was.yMax, 0.05);
        }
        // MuPDF finds no character meeting the area, and no glyph placed inside it.
        std::string text;
        for (const StextChar& ch : stextChars(out)) {
            text += ch.c;
            EXPECT_FALSE(boxesMeet(ch.box, areaTopDown)) << ch.c;
        }
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
        EXPECT_NE(text.find("Omega"), std::string::npos) << text;
        for (fz_point g : traceGlyphOrigins(out))
            EXPECT_FALSE(insideArea(g)) << g.x << "," << g.y;

        // Outside the area and the removed word's box, every pixel as before; the black
        // overlay inside.
        const Rendered was = renderFirstPage(folder, in, "before"), now = renderFirstPage(folder, out, "after");
        const fz_rect changed = fz_union_rect(areaTopDown, {secret.xMin, secret.yMin, secret.xMax, secret.yMax});
        EXPECT_EQ(pixelsChangedOutside(was, now, {fz_expand_rect(changed, 1)}), 0);
        EXPECT_EQ(pixelsNotOf(now, areaTopDown, {0, 0, 0}), 0);
    }
}

}  // namespace
}  // namespace orlo::test
