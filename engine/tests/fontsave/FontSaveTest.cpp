/*
 * Checks what a full save with font subsetting does to text: which fonts move to a new embedded
 * subset, which stay, and that pages still read and look the same. A case writes a small PDF
 * object by object, saves it through VTQPDFDocument, directly or by way of editAndSave, then
 * questions the output with pdffonts, object dumps and page-by-page comparison. Objects are
 * numbered from 1 in the order listed, so references such as 8 0 R and checks that name an object
 * depend on that order.
 */
#include "PageFixtures.h"
#include "SubsetChecks.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQPDFFont.h"

#include <gtest/gtest.h>

#include <regex>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using orlo::test::streamObject;
using namespace subsetcheck;

namespace {

// The three closing columns of pdffonts tell whether the font is embedded, is a subset and has a
// ToUnicode map. The space required after DejaVuSans keeps DejaVuSansMono from matching.
const std::regex kSansSubset(R"(\n[A-Z]{6}\+DejaVuSans +CID TrueType +Identity-H +yes +yes +yes)");

std::string fontsOf(const std::filesystem::path& pdf)
{
    const auto listed = runTool({"pdffonts", pdf.string()});
    // An EXPECT, because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    return listed.output;
}

bool hollowed(const std::filesystem::path& pdf, const std::string& font)
{
    return show(pdf, font).find("/Widths [ ]") != std::string::npos;
}

// Pages count from 1. No check here is fatal, so one differing page does not hide the next.
void expectSameLook(const FixtureFolder& folder, const std::filesystem::path& in, const std::filesystem::path& out,
                    int pages)
{
    for (int page = 1; page <= pages; ++page) {
        EXPECT_EQ(pageText(out, page), pageText(in, page)) << page;
        const auto before = render(folder, in, page, "before" + std::to_string(page));
        const auto after = render(folder, out, page, "after" + std::to_string(page));
        // After the save glyphs may be drawn from an embedded subset instead of the installed
        // font, so a small difference is let through.
        EXPECT_LT(differing(before, after), 0.002) << page;
    }
}

// The machine's installed fonts serve every case here.
class FontSaveTest : public ::testing::Test {
protected:
    void SetUp() override { VTQLibrary::GetVTQPDFFont()->InitFont(); }
    FixtureFolder m_work;
};

}  // namespace

// The page is not changed; of its annotations only a normal appearance that is a stream counts,
// and a form nested in an appearance is not entered. The font the down state still shows keeps
// its program.
TEST_F(FontSaveTest, AppearancesOnlyTheirNormalStreamsAndTheFontsOtherStatesShowStay)
{
    // The box is 360 by 60, the size of the annotation rectangles below (380 - 20 by 260 - 200),
    // so the appearances are drawn unscaled.
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 360 60] ";
    // Font 8 serves the page, the normal appearance 9 and the down appearance 10. Form 11 is
    // reached only through a state dictionary and uses font 13; form 12 draws the nested form 14,
    // which uses font 15. Only 9 is expected to change its font.
    const auto in = orlo::test::makeRawPdf(m_work, "in.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << /Font << /F1 8 0 R >> >>"
        " /Annots [5 0 R 6 0 R 7 0 R] >>",
        streamObject("", "BT /F1 12 Tf 20 280 Td (Page text) Tj ET\n"),
        "<< /Type /Annot /Subtype /FreeText /Rect [20 200 380 260] /DA (/F1 18 Tf 0 g) /AP << /N 9 0 R /D 10 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [20 120 380 180] /AS /On /AP << /N << /On 11 0 R /Off 11 0 R >> >> >>",
        "<< /Type /Annot /Subtype /FreeText /Rect [20 20 380 80] /DA (/F1 18 Tf 0 g) /AP << /N 12 0 R >> >>",
        simpleFont("DejaVuSans"),
        streamObject(form + "/Resources << /Font << /F1 8 0 R >> >>", "BT /F1 18 Tf 10 20 Td (Shown) Tj ET\n"),
        streamObject(form + "/Resources << /Font << /F1 8 0 R >> >>", "BT /F1 18 Tf 10 20 Td (Down) Tj ET\n"),
        streamObject(form + "/Resources << /Font << /F2 13 0 R >> >>", "BT /F2 18 Tf 10 20 Td (State) Tj ET\n"),
        streamObject(form + "/Resources << /XObject << /X 14 0 R >> >>", "/X Do\n"),
        simpleFont("DejaVuSansMono", fontfixture::dejaVu("DejaVuSansMono.ttf")),
        streamObject(form + "/Resources << /Font << /F3 15 0 R >> >>", "BT /F3 18 Tf 10 20 Td (Nested) Tj ET\n"),
        simpleFont("DejaVuSerif", fontfixture::dejaVu("DejaVuSerif.ttf")),
    });
    ASSERT_EQ(runTool({"qpdf", "--check", in.string()}).exitCode, 0);
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    const auto out = m_work.file("out.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 1));
    // Empty although Mono and Serif keep their fonts: text that is not taken up for subsetting
    // does not count as a failure.
    EXPECT_TRUE(doc.GetSubsetResult().empty());
    const auto check = runTool({"qpdf", "--check", out.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;

    const std::string fonts = fontsOf(out);
    EXPECT_TRUE(std::regex_search(fonts, kSansSubset)) << fonts;
    // The name directly after the newline means there is no subset tag, and the "no" stands in the
    // embedded column.
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\nDejaVuSansMono +TrueType +WinAnsi +no)"))) << fonts;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\nDejaVuSerif +TrueType +WinAnsi +no)"))) << fonts;
    // First and last hit being the same means at most one such font; with the match on kSansSubset
    // above, exactly one.
    EXPECT_EQ(fonts.find("CID TrueType"), fonts.rfind("CID TrueType")) << fonts;
    EXPECT_EQ(show(out, "9/Resources/Font/FXF1/Subtype"), "/Type0\n") << show(out, "9");
    EXPECT_NE(show(out, "10/Resources/Font").find("8 0 R"), std::string::npos) << show(out, "10");
    EXPECT_FALSE(hollowed(out, "8"));
    expectSameLook(m_work, in, out, 1);
}

// A changed page that draws a form also drawn by an unchanged page, kerned text, a Type 3 font
// and a pattern whose own resources name the page's font: the form's and the page's text move
// to the subset, the Type 3 text stays, and the font the pattern and the Type 3 glyph still
// show keeps its program.
TEST_F(FontSaveTest, FormsKerningAndFontsThatPatternsAndType3GlyphsStillShow)
{
    // Font 8 is named in four places: the page resources 7, the form 9, the Type 3 font 10 and the
    // pattern 12. Numbers in the TJ array are thousandths of the font size, so at size 20 the -600
    // opens a gap of 12 units and the 250 closes up by 5.
    const auto in = orlo::test::makeRawPdf(m_work, "in.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 5 0 R /Resources 7 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 6 0 R"
        " /Resources << /XObject << /Fm1 9 0 R >> >> >>",
        streamObject("", "BT /F1 20 Tf 20 260 Td [(Ke) -600 (rned) 250 ( text)] TJ ET\n/Fm1 Do\n"
                         "BT /T3 40 Tf 20 120 Td (a) Tj ET\n/Pattern cs /P1 scn 200 20 150 60 re f\n"),
        streamObject("", "/Fm1 Do\n"),
        "<< /Font << /F1 8 0 R /T3 10 0 R >> /XObject << /Fm1 9 0 R >> /Pattern << /P1 12 0 R >> >>",
        simpleFont("DejaVuSans"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 400 300] /Resources << /Font << /F1 8 0 R >> >>",
                     "BT /F1 16 Tf 20 200 Td (Inside a form) Tj ET\n"),
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
        " /CharProcs << /a 11 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97"
        " /LastChar 97 /Widths [1000] /Resources << /Font << /G1 8 0 R >> >> >>",
        streamObject("", "1000 0 d0 BT /G1 800 Tf 0 100 Td (T) Tj ET\n"),
        streamObject("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 50 20] /XStep 50 /YStep 20"
                     " /Resources << /Font << /F1 8 0 R >> >>",
                     "BT /F1 10 Tf 2 5 Td (Pat) Tj ET\n"),
    });
    ASSERT_EQ(runTool({"qpdf", "--check", in.string()}).exitCode, 0);
    const auto out = m_work.file("out.pdf");
    // A Type 3 font has no program to cut: its text stays, reported under its /BaseFont (none).
    EXPECT_EQ(editAndSave(in, out), std::vector<std::string>{""});

    const std::string fonts = fontsOf(out);
    EXPECT_TRUE(std::regex_search(fonts, kSansSubset)) << fonts;
    // The page's text and the form's text move to one shared subset, not to one each.
    EXPECT_EQ(fonts.find("CID TrueType"), fonts.rfind("CID TrueType")) << fonts;
    EXPECT_NE(fonts.find("Type 3"), std::string::npos) << fonts;
    EXPECT_EQ(show(out, "9/Resources/Font/FXF1/Subtype"), "/Type0\n") << show(out, "9");
    EXPECT_NE(show(out, "10/Resources/Font").find("8 0 R"), std::string::npos) << show(out, "10");
    EXPECT_NE(show(out, "12/Resources/Font").find("8 0 R"), std::string::npos) << show(out, "12");
    EXPECT_FALSE(hollowed(out, "8"));
    // Page 2 is compared as well: it draws form 9, whose font resources have changed.
    expectSameLook(m_work, in, out, 2);
}

// Word and character spacing stay where they were: the new font's two-byte codes take no word
// spacing of their own, and a ligature's two characters take the character spacing once.
TEST_F(FontSaveTest, SpacedTextKeepsItsLook)
{
    // PDF applies word spacing only to the single-byte code 32, so for two-byte codes the 12 units
    // must come from elsewhere; at size 20 they equal a TJ adjustment of -600. Octal 200 is code
    // 128, the fi glyph, which ToUnicode maps to f and i: one code, so the 6 units of Tc count
    // once.
    const auto in = orlo::test::makeRawPdf(m_work, "in.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << /Font << /F0 5 0 R >> >> >>",
        streamObject("", "BT /F0 20 Tf 20 260 Td 12 Tw (Words set wide apart) Tj 0 Tw 4 Tc 0 -30 Td (Letters) Tj"
                         " 0 -30 Td 6 Tc (\\200sh \\200ne \\200x) Tj 0 Tc 0 -30 Td 8 Tw [(More) -300 ( words)] TJ ET\n"),
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding << /Type /Encoding /BaseEncoding"
        " /WinAnsiEncoding /Differences [128 /fi] >> /ToUnicode 6 0 R " + widthsOf() + " >>",
        toUnicodeStream("<00> <FF>", "1 beginbfchar <80> <00660069> endbfchar 1 beginbfrange <20> <7E> <0020> endbfrange"),
    });
    const auto out = m_work.file("out.pdf");
    EXPECT_TRUE(editAndSave(in, out).empty());
    EXPECT_TRUE(std::regex_search(fontsOf(out), kSansSubset));
    expectSameLook(m_work, in, out, 1);
}

// The subsets are written for horizontal text: a key with text set vertically keeps its font
// and codes and is reported, so its text does not turn on its side.
TEST_F(FontSaveTest, VerticalTextKeepsItsFont)
{
    // Codes 0024 to 0026 map through the bfrange to 0041 to 0043, so the vertical line reads ABC.
    // The extra objects are referred to as 7, 8 and 9, which their order in the last list has to
    // match.
    const auto in = makeLines(m_work, "in.pdf", {
        {"<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-V /DescendantFonts [7 0 R]"
         " /ToUnicode 8 0 R >>",
         "<002400250026>"},
        {simpleFont("DejaVuSans"), "(Across)"},
    }, {
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe)"
        " /Ordering (Identity) /Supplement 0 >> /FontDescriptor 9 0 R /DW 1000 >>",
        toUnicodeStream("<0000> <FFFF>", "1 beginbfrange <0024> <0030> <0041> endbfrange"),
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0"
        " /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>",
    });
    const auto out = m_work.file("out.pdf");
    EXPECT_EQ(editAndSave(in, out), std::vector<std::string>{"DejaVuSans"});
    const std::string fonts = fontsOf(out);
    // The horizontal line uses the same font name and falls under the same key, so it must have
    // kept its font too.
    EXPECT_EQ(fonts.find("Identity-H"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Identity-V"), std::string::npos) << fonts;
    EXPECT_EQ(pageText(out, 1), pageText(in, 1));
}

// Saving twice with subsetting: the second save cuts the text from the first save's subsets anew.
TEST_F(FontSaveTest, ASecondSubsetSaveOfTheOpenDocument)
{
    const auto in = orlo::test::makeRawPdf(m_work, "in.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << /Font << /F1 6 0 R >> >>"
        " /Annots [5 0 R] >>",
        streamObject("", "BT /F1 20 Tf 20 260 Td 6 Tw [(Saved) -300 ( twice)] TJ ET\n"),
        "<< /Type /Annot /Subtype /FreeText /Rect [20 20 380 80] /DA (/F1 18 Tf 0 g) /AP << /N 7 0 R >> >>",
        simpleFont("DejaVuSans"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 360 60] /Resources << /Font << /F1 6 0 R >> >>",
                     "BT /F1 18 Tf 10 20 Td (Note) Tj ET\n"),
    });
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    // Edited once, ahead of both saves. The page index counts from 0 here, but from 1 in
    // expectSameLook.
    editPage(doc, 0);
    for (const char* name : {"first.pdf", "second.pdf"}) {
        const auto out = m_work.file(name);
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 1)) << name;
        EXPECT_TRUE(doc.GetSubsetResult().empty()) << name;
        const auto check = runTool({"qpdf", "--check", out.string()});
        EXPECT_EQ(check.exitCode, 0) << name << check.output;
        const std::string fonts = fontsOf(out);
        EXPECT_TRUE(std::regex_search(fonts, kSansSubset)) << name;
        // In the second round this also shows that the first save's subset is replaced and not
        // kept beside the new one.
        EXPECT_EQ(fonts.find("CID TrueType"), fonts.rfind("CID TrueType")) << fonts;
        // Both outputs are held against the input, so spacing errors that add up over two saves
        // would show.
        expectSameLook(m_work, in, out, 1);
    }
}
