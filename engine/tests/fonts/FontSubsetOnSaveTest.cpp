#include "FontFixtures.h"
#include "PageFixtures.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The gray pixels of one page as pdftoppm draws it.
std::vector<unsigned char> render(const FixtureFolder& folder, const std::filesystem::path& pdf, int page,
                                  const std::string& stem)
{
    const std::string base = folder.file(stem).string();
    const auto r = runTool({"pdftoppm", "-gray", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page),
                            "-singlefile", pdf.string(), base});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string pgm = readText(base + ".pgm");
    // "P5\n<w> <h>\n255\n" then the pixels.
    std::istringstream header(pgm);
    std::string magic;
    int width = 0, height = 0, max = 0;
    header >> magic >> width >> height >> max;
    const size_t start = size_t(header.tellg()) + 1;
    return std::vector<unsigned char>(pgm.begin() + std::ptrdiff_t(start), pgm.end());
}

// The share of pixels that differ clearly between two renders of one page.
double differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size() || a.empty())
        return 1;
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 96)
            ++count;
    return double(count) / double(a.size());
}

std::string pageText(const std::filesystem::path& pdf, int page)
{
    const auto r = runTool({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"});
    return r.output;
}

// DejaVu Sans's advances for the codes 32 to 128 (128 is the "fi" ligature), as /Widths.
std::string dejaVuWidths()
{
    FT_Library library;
    FT_Face face;
    std::string widths = "/FirstChar 32 /LastChar 128 /Widths [";
    if (FT_Init_FreeType(&library) || FT_New_Face(library, fontfixture::dejaVu("DejaVuSans.ttf").c_str(), 0, &face))
        return {};
    for (unsigned c = 32; c <= 128; ++c) {
        const unsigned u = c == 128 ? 0xFB01 : c;
        FT_Load_Char(face, c == 127 ? ' ' : u, FT_LOAD_NO_SCALE);
        widths += std::to_string(face->glyph->metrics.horiAdvance * 1000 / face->units_per_EM) + " ";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return widths + "]";
}

// Two pages sharing one resources dictionary. Page 1 shows text in DejaVu Sans (not embedded,
// with a ligature code), in DejaVu Sans Mono with a character that font lacks, and in a font
// nothing installed has; page 2 shows DejaVu Sans and carries an annotation whose appearance
// shows DejaVu Sans too.
std::filesystem::path makeFixture(const FixtureFolder& folder)
{
    const std::string ligature =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /L def 1 begincodespacerange <00> <FF>"
        " endcodespacerange 1 beginbfchar <80> <00660069> endbfchar 1 beginbfrange <20> <7E> <0020> endbfrange"
        " endcmap CMapName currentdict /CMap defineresource pop end end";
    const std::string wide =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /W def 1 begincodespacerange <0000>"
        " <FFFF> endcodespacerange 2 beginbfchar <0001> <4E2D> <0002> <0041> endbfchar endcmap CMapName currentdict"
        " /CMap defineresource pop end end";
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
        " /WinAnsiEncoding /Differences [128 /fi] >> /ToUnicode 11 0 R " + dejaVuWidths() + " >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSansMono /Encoding /Identity-H /DescendantFonts"
        " [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSansMono /CIDSystemInfo << /Registry (Adobe)"
        " /Ordering (Identity) /Supplement 0 >> /FontDescriptor << /Type /FontDescriptor /FontName /DejaVuSansMono"
        " /Flags 32 /FontBBox [0 -200 600 900] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>"
        " /DW 600 >>] /ToUnicode 12 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /NoSuchFontAnywhere >>",
        orlo::test::streamObject("", ligature),
        orlo::test::streamObject("", wide),
        "<< /Type /Annot /Subtype /FreeText /Rect [20 20 380 80] /Contents (Note text) /DA (/F1 18 Tf 0 g)"
        " /AP << /N 14 0 R >> >>",
        orlo::test::streamObject("/Type /XObject /Subtype /Form /BBox [0 0 360 60] /Resources << /Font << /F1 8 0 R >> >>",
                                 "BT /F1 18 Tf 10 20 Td (Note text) Tj ET\n"),
    });
}

// What an edit of the page leaves behind: its content written again.
void editPage(VTQPDFDocument& doc, int index)
{
    VTQPDFPage page(&doc, index);
    page.ParseContent();
    VTQPDFPageContentGenerator generator(&page);
    generator.DirtyAllObject();
    ASSERT_TRUE(generator.GenerateContent());
}

}  // namespace

TEST(FontSubsetOnSaveTest, ChangedTextIsSetInEmbeddedSubsetsAndFailedKeysKeepTheirText)
{
    FixtureFolder folder;
    const auto in = makeFixture(folder);
    ASSERT_EQ(runTool({"qpdf", "--check", in.string()}).exitCode, 0);
    VTQPDFFont* fonts = VTQLibrary::GetVTQPDFFont();
    ASSERT_NE(fonts, nullptr);
    fonts->InitFont();

    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    editPage(doc, 0);
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 1));
    EXPECT_EQ(doc.GetSubsetResult(), (std::vector<std::string>{"DejaVuSansMono", "NoSuchFontAnywhere"}));

    const auto check = runTool({"qpdf", "--check", out.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const auto listed = runTool({"pdffonts", out.string()});
    ASSERT_EQ(listed.exitCode, 0);
    const std::regex subset(R"(\n[A-Z]{6}\+DejaVuSans +CID TrueType +Identity-H +yes +yes +yes)");
    EXPECT_TRUE(std::regex_search(listed.output, subset)) << listed.output;
    // The failed keys keep their fonts, not embedded; the unchanged page keeps DejaVu Sans.
    EXPECT_NE(listed.output.find("DejaVuSansMono "), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("NoSuchFontAnywhere "), std::string::npos) << listed.output;
    const auto second = runTool({"pdffonts", "-f", "2", "-l", "2", out.string()});
    EXPECT_TRUE(std::regex_search(second.output, std::regex(R"(\nDejaVuSans +TrueType +Custom +no)"))) << second.output;
    EXPECT_TRUE(std::regex_search(second.output, subset)) << second.output;  // the appearance's text

    for (int page : {1, 2}) {
        EXPECT_EQ(pageText(out, page), pageText(in, page)) << page;
        const auto before = render(folder, in, page, "before" + std::to_string(page));
        const auto after = render(folder, out, page, "after" + std::to_string(page));
        EXPECT_LT(differing(before, after), 0.002) << page;
    }
}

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
    EXPECT_TRUE(doc.GetSubsetResult().empty());
    const auto listed = runTool({"pdffonts", out.string()});
    EXPECT_TRUE(std::regex_search(listed.output, std::regex(R"(\nDejaVuSans +TrueType +WinAnsi +no)"))) << listed.output;
}
