/*
 * Checks what saving does to the fonts of edited pages: text is moved into embedded subsets where
 * a program can be found, and otherwise keeps its font. The usual path is to build a small PDF
 * from raw objects, mark a page as edited, save a full copy, and inspect that copy with qpdf and
 * pdffonts and by its text and rendering. Object numbers in the checks are positions in the
 * fixture's object list, counted from 1, so inserting an object shifts them. The later tests run
 * against a private set of installed fonts, so that the source of each program is known.
 */
#include "FontChecks.h"
#include "FontFixtures.h"
#include "PageFixtures.h"
#include "SubsetChecks.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQContentFontUse.h"
#include "core/fonts/VTQFontSubsetOnSave.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <regex>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using namespace subsetcheck;

namespace {

// Two pages sharing one resources dictionary. Page 1 shows text in DejaVu Sans (not embedded,
// with a ligature code), in DejaVu Sans Mono with a character that font lacks, and in a font
// nothing installed has; page 2 shows DejaVu Sans and carries an annotation whose appearance
// shows DejaVu Sans too.
std::filesystem::path makeFixture(const FixtureFolder& folder)
{
    // References follow list order: 7 is the shared resources dictionary, 8 to 10 are the fonts F1
    // to F3, 11 and 12 the ToUnicode maps of F1 and F2, 13 the annotation and 14 its appearance.
    // Octal 200 is code 128, which the encoding names fi and the map turns into the two letters
    // "fi", so page 1 reads "Hello fish World". In F2, code 0002 is "A" and 0001 is U+4E2D, the
    // character DejaVu Sans Mono lacks.
    return orlo::test::makeRawPdf(folder, "in.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 5 0 R /Resources 7 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 6 0 R /Resources 7 0 R /Annots [13 0 R] >>",
        orlo::test::streamObject("", "BT /F1 24 Tf 20 240 Td (Hello \\200sh World) Tj ET\n"
                                     "BT /F2 24 Tf 20 180 Td <00020001> Tj ET\n"
                                     "BT /F3 24 Tf 20 120 Td (Plain) Tj ET\n"),
        orlo::test::streamObject("", "BT /F1 24 Tf 20 240 Td (Unchanged page) Tj ET\n"),
        "<< /Font << /F1 8 0 R /F2 9 0 R /F3 10 0 R >> >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding << /Type /Encoding /BaseEncoding"
        " /WinAnsiEncoding /Differences [128 /fi] >> /ToUnicode 11 0 R " + widthsOf() + " >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSansMono /Encoding /Identity-H /DescendantFonts"
        " [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSansMono /CIDSystemInfo << /Registry (Adobe)"
        " /Ordering (Identity) /Supplement 0 >> /FontDescriptor << /Type /FontDescriptor /FontName /DejaVuSansMono"
        " /Flags 32 /FontBBox [0 -200 600 900] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>"
        " /DW 600 >>] /ToUnicode 12 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /NoSuchFontAnywhere >>",
        toUnicodeStream("<00> <FF>", "1 beginbfchar <80> <00660069> endbfchar 1 beginbfrange <20> <7E> <0020> endbfrange"),
        toUnicodeStream("<0000> <FFFF>", "2 beginbfchar <0001> <4E2D> <0002> <0041> endbfchar"),
        "<< /Type /Annot /Subtype /FreeText /Rect [20 20 380 80] /Contents (Note text) /DA (/F1 18 Tf 0 g)"
        " /AP << /N 14 0 R >> >>",
        orlo::test::streamObject("/Type /XObject /Subtype /Form /BBox [0 0 360 60] /Resources << /Font << /F1 8 0 R >> >>",
                                 "BT /F1 18 Tf 10 20 Td (Note text) Tj ET\n"),
    });
}

}  // namespace

TEST(FontSubsetOnSaveTest, ChangedTextIsSetInEmbeddedSubsetsAndFailedKeysKeepTheirText)
{
    FixtureFolder folder;
    const auto in = makeFixture(folder);
    // The input is checked first, so that a complaint about the output below comes from saving and
    // not from the fixture.
    ASSERT_EQ(runTool({"qpdf", "--check", in.string()}).exitCode, 0);
    VTQPDFFont* fonts = VTQLibrary::GetVTQPDFFont();
    ASSERT_NE(fonts, nullptr);
    fonts->InitFont();

    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    // The index counts from 0: this is page 1, and page 2 stays unchanged.
    editPage(doc, 0);
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 1));
    // One missing character is enough to fail a font: the "A" of DejaVuSansMono could be set, yet
    // the whole name is reported along with the font that is not installed.
    EXPECT_EQ(doc.GetSubsetResult(), (std::vector<std::string>{"DejaVuSansMono", "NoSuchFontAnywhere"}));

    const auto check = runTool({"qpdf", "--check", out.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const auto listed = runTool({"pdffonts", out.string()});
    ASSERT_EQ(listed.exitCode, 0);
    // Six capitals and a plus sign are the tag of a subset. The three yes columns of pdffonts
    // stand for embedded, subset and has a ToUnicode map.
    const std::regex subset(R"(\n[A-Z]{6}\+DejaVuSans +CID TrueType +Identity-H +yes +yes +yes)");
    EXPECT_TRUE(std::regex_search(listed.output, subset)) << listed.output;
    // The failed keys keep their fonts, not embedded; the unchanged page keeps DejaVu Sans.
    EXPECT_NE(listed.output.find("DejaVuSansMono "), std::string::npos) << listed.output;
    // The trailing space ends the name at its column, so a longer name with the same start does
    // not match.
    EXPECT_NE(listed.output.find("NoSuchFontAnywhere "), std::string::npos) << listed.output;
    // The shared font the unchanged page still draws keeps its widths and map.
    EXPECT_EQ(show(out, "8").find("/Widths [ ]"), std::string::npos);
    // Object 11 is the map of font 8. Page 2 still reads its text through it, so emptying it would
    // break copying and searching there.
    EXPECT_NE(show(out, "11").find("beginbfchar"), std::string::npos);
    // Limited to page 2, which must list both fonts: the old one for its untouched contents and
    // the subset for the annotation, whose appearance is treated although the page was not edited.
    const auto second = runTool({"pdffonts", "-f", "2", "-l", "2", out.string()});
    EXPECT_TRUE(std::regex_search(second.output, std::regex(R"(\nDejaVuSans +TrueType +Custom +no)"))) << second.output;
    EXPECT_TRUE(std::regex_search(second.output, subset)) << second.output;  // the appearance's text

    // Text and picture are compared separately: a wrong ToUnicode map changes only the text, a
    // wrong glyph only the picture. The picture bound is above zero, so small rendering
    // differences pass.
    for (int page : {1, 2}) {
        EXPECT_EQ(pageText(out, page), pageText(in, page)) << page;
        const auto before = render(folder, in, page, "before" + std::to_string(page));
        const auto after = render(folder, out, page, "after" + std::to_string(page));
        EXPECT_LT(differing(before, after), 0.002) << page;
    }
}

// The same kind of save as above but without editPage. DejaVuSans would be a candidate for
// embedding, so the font staying as it was shows that the edit is what sets the work off.
TEST(FontSubsetOnSaveTest, NothingChangedLeavesTheDocumentAlone)
{
    FixtureFolder folder;
    const auto in = orlo::test::makeRawPdf(folder, "plain.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        orlo::test::streamObject("", "BT /F1 12 Tf 10 100 Td (Hello) Tj ET\n"),
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding >>",
    });
    VTQLibrary::GetVTQPDFFont()->InitFont();
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 1));
    // Empty because no font was tried, not because each one succeeded; the pdffonts row below
    // tells the two cases apart.
    EXPECT_TRUE(doc.GetSubsetResult().empty());
    const auto listed = runTool({"pdffonts", out.string()});
    EXPECT_TRUE(std::regex_search(listed.output, std::regex(R"(\nDejaVuSans +TrueType +WinAnsi +no)"))) << listed.output;
}

// A font that only an object nothing reaches names (a page's old resources after an edit) is in
// use by nothing: counted there, its whole program stayed in every saved file.
TEST(FontSubsetOnSaveTest, OnlyWhatTheTrailerReachesHoldsAFontInUse)
{
    FixtureFolder folder;
    // Object 6 is the orphan: no other object refers to it, while it names both 5 and 7. Font 7 is
    // therefore named only from there, and font 5 from there and from the page.
    const auto in = orlo::test::makeRawPdf(folder, "orphan.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        orlo::test::streamObject("", "BT /F1 12 Tf 10 100 Td (Hello) Tj ET\n"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Font << /F1 5 0 R /F2 7 0 R >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
    });
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    // Counts are taken on the loaded document; nothing is edited or saved here.
    const std::map<int, int> counts = VTQContentFontUse::ReferenceCounts(vtq::ctx(), doc.GetDocument());
    // An object missing from the map counts as 0, so the checks do not depend on whether unreached
    // objects are left out or listed with zero.
    const auto count = [&](int num) {
        const auto found = counts.find(num);
        return found == counts.end() ? 0 : found->second;
    };
    EXPECT_EQ(count(5), 1);  // the page's font; not again from the unreached dictionary
    EXPECT_EQ(count(7), 0);
    EXPECT_EQ(count(6), 0);
    EXPECT_EQ(count(2), 2);  // the catalog's pages and the page's parent
    EXPECT_EQ(count(4), 1);
}

// Installed here: DejaVu Sans, Inter (CFF outlines) and a collection holding DejaVu Serif and
// DejaVu Sans Mono.
class FontSubsetSourcesTest : public ::testing::Test {
protected:
    // The order matters: the files have to be in the folder before InstalledFonts restarts the
    // engine over it, and the font service is fetched and initialised only after that restart.
    void SetUp() override
    {
        std::filesystem::copy_file(fontfixture::dejaVu("DejaVuSans.ttf"), m_fonts.file("sans.ttf"));
        std::filesystem::copy_file(fontfixture::inter("Inter-Regular.otf"), m_fonts.file("inter.otf"));
        fontfixture::writeBytes(m_fonts.file("pair.ttc"),
                                fontfixture::collection({fontcheck::readFont(fontfixture::dejaVu("DejaVuSerif.ttf")),
                                                         fontcheck::readFont(fontfixture::dejaVu("DejaVuSansMono.ttf"))}));
        m_installed = std::make_unique<fontfixture::InstalledFonts>(m_fonts.path());
        VTQLibrary::GetVTQPDFFont()->InitFont();
    }
    // Restarts the engine under the previous configuration while m_fonts still exists. As the last
    // member, m_installed would also be destroyed first.
    void TearDown() override { m_installed.reset(); }

    FixtureFolder m_fonts;
    // PDFs and renderings go here, so that the folder fontconfig scans holds nothing but the three
    // font files.
    FixtureFolder m_work;
    std::unique_ptr<fontfixture::InstalledFonts> m_installed;
};

// The tag is cut off to form the key, so "ABCDEF+DejaVuSans" and "DejaVuSans" meet in one subset.
// In the saved file the five fonts meet three outcomes: replaced (both DejaVu Sans entries and the
// mono font), left alone without a report (Inter), and reported as failed ("ABCDEF+").
TEST_F(FontSubsetSourcesTest, TaggedAndUntaggedNamesShareOneSubsetAndCffFontsAreLeftAlone)
{
    // The fonts become objects 5 to 9 in this order, which is what the numbers in the checks below
    // refer to.
    const auto in = makeLines(m_work, "in.pdf", {
        {simpleFont("ABCDEF+DejaVuSans"), "(Tagged)"},
        {simpleFont("DejaVuSans"), "(Plain)"},
        {simpleFont("Inter-Regular", fontfixture::inter("Inter-Regular.otf")), "(Outlines in CFF)"},
        {simpleFont("DejaVuSansMono", fontfixture::dejaVu("DejaVuSansMono.ttf")), "(From the collection)"},
        {simpleFont("ABCDEF+"), "(Seven bytes)"},
    });
    const auto out = m_work.file("out.pdf");
    // "ABCDEF+" keeps its whole name as key; nothing stands for it.
    EXPECT_EQ(editAndSave(in, out), std::vector<std::string>{"ABCDEF+"});
    const std::string fonts = runTool({"pdffonts", out.string()}).output;
    // The group at the end takes the object number that pdffonts prints after the three yes
    // columns.
    const std::regex sans(R"(\n[A-Z]{6}\+DejaVuSans +CID TrueType +Identity-H +yes +yes +yes +(\d+))");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(fonts, first, sans)) << fonts;
    // Both lines use the same new font.
    const std::string rest = first.suffix();
    // Searches only what follows the first match: a second subset of DejaVu Sans, one for each
    // line of text, would show up here.
    EXPECT_FALSE(std::regex_search(rest, sans)) << fonts;
    // DejaVu Sans Mono is installed only as the second face of pair.ttc, so this row shows that
    // faces after the first are found.
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\n[A-Z]{6}\+DejaVuSansMono +CID TrueType +Identity-H +yes)")))
        << fonts;
    // The name is still untagged and not embedded. Inter is also missing from the failures above:
    // CFF outlines are passed over, not reported.
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\nInter-Regular +TrueType +WinAnsi +no)"))) << fonts;
    EXPECT_EQ(pageText(out, 1), pageText(in, 1));
    // The fonts nothing draws any more are not written, the ones still drawn are whole.
    for (const char* replaced : {"5", "6", "8"})
        EXPECT_EQ(show(out, replaced).find("/Font"), std::string::npos) << show(out, replaced);
    // Object 7 is Inter and 9 is the font named "ABCDEF+"; an empty width array would mean it had
    // been blanked as unused.
    for (const char* kept : {"7", "9"})
        EXPECT_EQ(show(out, kept).find("/Widths [ ]"), std::string::npos) << show(out, kept);
    const auto before = render(m_work, in, 1, "before");
    const auto after = render(m_work, out, 1, "after");
    EXPECT_LT(differing(before, after), 0.002);
}

TEST_F(FontSubsetSourcesTest, AHostProgramOfTheNameIsPreferredToTheInstalledOne)
{
    fontfixture::HostFonts host;
    // The bold program carries the PostScript name of the installed regular one, so both answer to
    // the key DejaVuSans and only the weight tells which was taken.
    host.programs = {fontfixture::renamed(fontcheck::readFont(fontfixture::dejaVu("DejaVuSans-Bold.ttf")),
                                          "DejaVu Sans", "Bold", "DejaVuSans")};
    VTQPDFFont* fonts = VTQLibrary::GetVTQPDFFont();
    // The callback has to be in place before InitOutFont, which is called to take up the host's
    // fonts.
    fonts->SetCallBack(&host.record);
    fonts->InitOutFont();
    const auto in = makeLines(m_work, "in.pdf", {{simpleFont("DejaVuSans"), "(Bold from the host)"}});
    const auto out = m_work.file("out.pdf");
    EXPECT_TRUE(editAndSave(in, out).empty());
    // host is local to this test, so the font service must let go of the record before it is
    // destroyed.
    fonts->SetCallBack(nullptr);
    // The composite font's descriptor tells the bold program by its stem.
    const std::string fontsList = runTool({"pdffonts", out.string()}).output;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(fontsList, match, std::regex(R"(\+DejaVuSans +CID TrueType +Identity-H +yes +yes +yes +(\d+))")))
        << fontsList;
    // pdffonts does not print the stem width, so the references are followed by hand: from the
    // object number in the row to the composite font, its descendant, and that one's descriptor.
    const std::string type0 = show(out, match[1].str());
    std::smatch descendant;
    ASSERT_TRUE(std::regex_search(type0, descendant, std::regex(R"(/DescendantFonts \[ ?(\d+) 0 R)"))) << type0;
    const std::string cid = show(out, descendant[1].str());
    std::smatch descriptor;
    ASSERT_TRUE(std::regex_search(cid, descriptor, std::regex(R"(/FontDescriptor (\d+) 0 R)"))) << cid;
    EXPECT_NE(show(out, descriptor[1].str()).find("/StemV 120"), std::string::npos);
}

namespace {

// The glyph of a character in DejaVu Sans and its advance in thousandths.
std::pair<unsigned, int> dejaVuGlyph(unsigned character)
{
    FT_Library library;
    FT_Face face;
    // A failure gives glyph 0 and width 0, and the tests using the pair would then fail on their
    // checks.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, fontfixture::dejaVu("DejaVuSans.ttf").c_str(), 0, &face))
        return {0, 0};
    const unsigned glyph = FT_Get_Char_Index(face, character);
    FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE);
    // NO_SCALE leaves the advance in font units, while PDF widths are in thousandths of the em:
    // 1024 units of a 2048-unit em give 500. The division drops the remainder.
    const int advance = int(face->glyph->metrics.horiAdvance * 1000 / face->units_per_EM);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return {glyph, advance};
}

// Pads to the four digits of a two-byte code: 43 becomes "002B". Codes in the strings and maps
// below are run together without separators, so a shorter number would shift the ones after it.
std::string hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

}  // namespace

// Two documents embed the same whole DejaVu Sans program. In the first, a code without a character
// does not stop the font from being subset; in the second, codes that cannot be resolved at all
// make the key fail.
TEST_F(FontSubsetSourcesTest, EmbeddedFonts)
{
    const std::string program = readText(fontfixture::dejaVu("DejaVuSans.ttf"));
    const std::string file = orlo::test::streamObject("/Length1 " + std::to_string(program.size()), program);
    // The program is named as object 8, so both documents have to place it there and this
    // descriptor at 9. The first has one font at 5 and fills 6 and 7 with the descendant and the
    // map; the second has two fonts and needs an empty dictionary at 7 to keep the numbers.
    const std::string descriptor =
        "<< /Type /FontDescriptor /FontName /QWERTY+DejaVuSans /Flags 4 /FontBBox [-1021 -463 1793 1232]"
        " /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 8 0 R >>";

    // An embedded composite font whose map gives one code no character: its glyph is kept by id.
    const auto [h, hWidth] = dejaVuGlyph('H');
    const auto [i, iWidth] = dejaVuGlyph('i');
    const auto [star, starWidth] = dejaVuGlyph(0x2605);
    // Each glyph gets an entry of its own, as in "43 [752]". With Identity-H and an identity
    // CIDToGIDMap the code, the CID and the glyph id are one number, so h, i and star serve as all
    // three.
    const std::string widths = "/W [" + std::to_string(h) + " [" + std::to_string(hWidth) + "] " + std::to_string(i) +
                               " [" + std::to_string(iWidth) + "] " + std::to_string(star) + " [" +
                               std::to_string(starWidth) + "]]";
    // H and i map to their characters, while the star maps to 0000, the code without a character.
    const std::string map = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /N def"
                            " 1 begincodespacerange <0000> <FFFF> endcodespacerange 3 beginbfchar <" + hex4(h) +
                            "> <0048> <" + hex4(i) + "> <0069> <" + hex4(star) + "> <0000> endbfchar endcmap"
                            " CMapName currentdict /CMap defineresource pop end end";
    const auto nul = makeLines(m_work, "nul.pdf",
                               {{"<< /Type /Font /Subtype /Type0 /BaseFont /QWERTY+DejaVuSans /Encoding /Identity-H"
                                 " /DescendantFonts [6 0 R] /ToUnicode 7 0 R >>",
                                 "<" + hex4(h) + hex4(i) + hex4(star) + ">"}},
                               {"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /QWERTY+DejaVuSans /CIDSystemInfo"
                                " << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity"
                                " /FontDescriptor 9 0 R " + widths + " >>",
                                orlo::test::streamObject("", map), file, descriptor});
    const auto nulOut = m_work.file("nul-out.pdf");
    // No failure is reported for the star, although no character leads to its glyph.
    EXPECT_TRUE(editAndSave(nul, nulOut).empty());
    const std::string fonts = runTool({"pdffonts", nulOut.string()}).output;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\n[A-Z]{6}\+DejaVuSans +CID TrueType +Identity-H +yes +yes +yes)")))
        << fonts;
    // The old program must not stay behind as an object with an emptied stream.
    EXPECT_EQ(show(nulOut, "8").find("stream\n\nendstream"), std::string::npos);
    // The star has no text to compare, so the picture is what proves its glyph was kept. The bound
    // is tighter than the 0.002 used elsewhere.
    EXPECT_LT(differing(render(m_work, nul, 1, "nul-before"), render(m_work, nulOut, 1, "nul-after")), 0.0005);

    // An embedded simple font whose codes name glyphs no character stands for: the key fails as a
    // whole, and its text keeps its font and codes.
    const auto lost = makeLines(m_work, "lost.pdf",
                                {{"<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 65 /LastChar 66"
                                  " /Widths [600 600] /Encoding << /Type /Encoding /Differences [65 /zzone /zztwo] >>"
                                  " /FontDescriptor 9 0 R >>",
                                  "(AB)"},
                                 {simpleFont("DejaVuSans"), "(Hi)"}},
                                {"<< >>", file, descriptor});
    const auto lostOut = m_work.file("lost-out.pdf");
    // Both fonts share the key DejaVuSans, so the name is reported once and the second line, whose
    // "Hi" could be set, is held back too.
    EXPECT_EQ(editAndSave(lost, lostOut), std::vector<std::string>{"DejaVuSans"});
    const std::string kept = runTool({"pdffonts", lostOut.string()}).output;
    EXPECT_EQ(kept.find("CID TrueType"), std::string::npos) << kept;
    EXPECT_TRUE(std::regex_search(kept, std::regex(R"(\nDejaVuSans +TrueType +Custom +yes)"))) << kept;
    // Object 8 is the program the kept font still draws with; a blanked or cut stream would fall
    // far below half its size.
    EXPECT_GT(show(lostOut, "8").size(), program.size() / 2);
    EXPECT_EQ(pageText(lostOut, 1), pageText(lost, 1));
}

// With a program given, only the key of that program is treated, and nothing is reported.
TEST_F(FontSubsetSourcesTest, AGivenProgramTreatsOnlyItsOwnFont)
{
    struct Case {
        std::filesystem::path program;
        const char* expected;  // pdffonts rows the saved file has
        bool embedded;         // whether a new composite font is there
    };
    // In the first case the mono font is installed and could be subset, but it stays as it was
    // because its program is not the one given. In the second, Inter is given, so DejaVuSans is
    // left alone as well and no composite font appears.
    const Case cases[] = {
        {fontfixture::dejaVu("DejaVuSans.ttf"), R"(\nDejaVuSansMono +TrueType +WinAnsi +no)", true},
        // CFF outlines do not go into the TrueType-based composite font.
        {fontfixture::inter("Inter-Regular.otf"), R"(\nInter-Regular +TrueType +WinAnsi +no)", false},
    };
    for (const auto& c : cases) {
        FixtureFolder work;
        const auto in = makeLines(work, "in.pdf", {
            {simpleFont("DejaVuSans"), "(Given)"},
            {simpleFont("DejaVuSansMono", fontfixture::dejaVu("DejaVuSansMono.ttf")), "(Not given)"},
            {simpleFont("Inter-Regular", fontfixture::inter("Inter-Regular.otf")), "(Outlines in CFF)"},
            {simpleFont("NoSuchFontAnywhere"), "(Not reported)"},
        });
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
        editPage(doc, 0);
        fontfixture::Bytes program = fontcheck::readFont(c.program);
        // Empty even though the page uses NoSuchFontAnywhere, which a save with subsetting reports
        // in the first test. The call comes after editPage and before the save, and changes the
        // open document.
        EXPECT_TRUE(VTQPDFFontSubset::SubsetPDFFont(&doc, program.data(), unsigned(program.size())).empty());
        const auto out = work.file("out.pdf");
        // The last argument is 0 here and 1 in the tests that read GetSubsetResult: the fonts were
        // already treated by the direct call above.
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        const std::string fonts = runTool({"pdffonts", out.string()}).output;
        EXPECT_EQ(std::regex_search(fonts, std::regex(R"(\n[A-Z]{6}\+DejaVuSans +CID TrueType)")), c.embedded) << fonts;
        // First and last match coincide when there is one row, and both are npos when there is
        // none, so the line holds for both cases and rules out a second composite font.
        EXPECT_EQ(fonts.find("CID TrueType") == fonts.rfind("CID TrueType"), true) << fonts;
        EXPECT_TRUE(std::regex_search(fonts, std::regex(c.expected))) << fonts;
        // The page text has to survive in both cases, whether its fonts were replaced or kept.
        EXPECT_EQ(pageText(out, 1), pageText(in, 1));
    }
}
