/*
 * Builds small PDF files from strings, runs them through an edit and a save, and reads the results
 * back so a test can compare text, pixels and objects. The makers hand makeRawPdf a list in which
 * an object's place is its number, so references inside the strings depend on the order of the
 * list. The readers start pdftoppm, pdftotext, mutool and qpdf as separate processes on files on
 * disk, so a document has to be saved before it can be inspected. Problems met along the way are
 * raised as gtest expectations, and the values are still returned.
 */
#include "SubsetChecks.h"

#include "PageFixtures.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace subsetcheck {

std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The gray pixels of one page as pdftoppm draws it, with the fonts installed on the machine.
std::vector<unsigned char> render(const FixtureFolder& folder, const std::filesystem::path& pdf, int page,
                                  const std::string& stem)
{
    // Two renders in one folder need different stems, or the second overwrites the first. With
    // -singlefile pdftoppm adds only ".pgm" to this base and no page number.
    const std::string base = folder.file(stem).string();
    // A FONTCONFIG_FILE set for the test process is dropped for the child, so fixture fonts do not
    // change the picture. At 72 dpi one PDF unit is one pixel: a 400 by 300 page gives 120000 gray
    // bytes.
    const auto r = runTool({"env", "-u", "FONTCONFIG_FILE", "pdftoppm", "-gray", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page),
                            "-singlefile", pdf.string(), base});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string pgm = readText(base + ".pgm");
    // "P5\n<w> <h>\n255\n" then the pixels.
    std::istringstream header(pgm);
    std::string magic;
    int width = 0, height = 0, max = 0;
    header >> magic >> width >> height >> max;
    // Reading the last number stops on the newline behind it, and exactly one byte is skipped
    // because a pixel may itself have the value of a blank. For "P5\n400 300\n255\n" tellg is 14
    // and the pixels start at 15.
    const size_t start = size_t(header.tellg()) + 1;
    return std::vector<unsigned char>(pgm.begin() + std::ptrdiff_t(start), pgm.end());
}

// The share of pixels that differ clearly between two renders of one page.
double differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    // Empty or unequal renders count as wholly different, so a render that gave nothing cannot
    // pass for a match, and the division below never sees zero.
    if (a.size() != b.size() || a.empty())
        return 1;
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 96)
            ++count;
    return double(count) / double(a.size());
}

std::string show(const std::filesystem::path& pdf, const std::string& path)
{
    return runTool({"mutool", "show", pdf.string(), path}).output;
}

std::string pageText(const std::filesystem::path& pdf, int page)
{
    const auto r = runTool({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"});
    return r.output;
}

// A program's advances for the codes 32 to 128 (128 is the "fi" ligature), as /Widths.
std::string widthsOf(const std::filesystem::path& program)
{
    FT_Library library;
    FT_Face face;
    std::string widths = "/FirstChar 32 /LastChar 128 /Widths [";
    if (FT_Init_FreeType(&library) || FT_New_Face(library, program.c_str(), 0, &face))
        return {};
    for (unsigned c = 32; c <= 128; ++c) {
        // The other codes equal their Unicode values; 127 has no printable character and borrows
        // the width of the space.
        const unsigned u = c == 128 ? 0xFB01 : c;
        FT_Load_Char(face, c == 127 ? ' ' : u, FT_LOAD_NO_SCALE);
        // Unscaled advances are in font units and are brought to 1000 per em by integer division:
        // 1303 units at 2048 per em give 636.
        widths += std::to_string(face->glyph->metrics.horiAdvance * 1000 / face->units_per_EM) + " ";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return widths + "]";
}

std::string toUnicodeStream(const std::string& codeSpace, const std::string& mappings)
{
    return orlo::test::streamObject("", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /M def"
                                        " 1 begincodespacerange " + codeSpace + " endcodespacerange " + mappings +
                                        " endcmap CMapName currentdict /CMap defineresource pop end end");
}

// What an edit of the page leaves behind: its content written again.
void editPage(VTQPDFDocument& doc, int index)
{
    VTQPDFPage page(&doc, index);
    page.ParseContent();
    VTQPDFPageContentGenerator generator(&page);
    generator.DirtyAllObject();
    // A failed ASSERT leaves only this helper, so the caller goes on to its save with the failure
    // recorded.
    ASSERT_TRUE(generator.GenerateContent());
}

// A page of text lines, each "font name|content operand" in its own font resource; the fonts
// are given as dictionaries.
std::filesystem::path makeLines(const FixtureFolder& folder, const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& lines,
                                const std::vector<std::string>& extraObjects)
{
    std::string fonts, content;
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Catalog, page tree, page and content take numbers 1 to 4, so font i is object 5 + i.
        // With two lines the fonts are 5 and 6 and the first extra object is 7.
        fonts += "/F" + std::to_string(i) + " " + std::to_string(5 + i) + " 0 R ";
        // Baselines step down by 30 from 260, so the ninth line sits at 20 and a tenth would fall
        // below the page, at -10.
        content += "BT /F" + std::to_string(i) + " 20 Tf 20 " + std::to_string(260 - 30 * int(i)) + " Td " +
                   lines[i].second + " Tj ET\n";
    }
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << /Font << " +
                      fonts + ">> >> >>");
    objects.push_back(orlo::test::streamObject("", content));
    for (const auto& line : lines)
        objects.push_back(line.first);
    objects.insert(objects.end(), extraObjects.begin(), extraObjects.end());
    return orlo::test::makeRawPdf(folder, name, objects);
}

std::string simpleFont(const std::string& baseFont, const std::filesystem::path& program)
{
    return "<< /Type /Font /Subtype /TrueType /BaseFont /" + baseFont + " /Encoding /WinAnsiEncoding " +
           widthsOf(program) + " >>";
}

// Saves the document with page 1 edited and returns the failed keys.
std::vector<std::string> editAndSave(const std::filesystem::path& in, const std::filesystem::path& out)
{
    VTQPDFDocument doc;
    // ASSERT needs a function returning void, so the checks here are EXPECTs.
    EXPECT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    editPage(doc, 0);
    EXPECT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 1));
    const auto check = runTool({"qpdf", "--check", out.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    return doc.GetSubsetResult();
}

}  // namespace subsetcheck
