#pragma once

#include "FontFixtures.h"
#include "support/FixtureFolder.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class VTQPDFDocument;

// What the tests of saving with font subsetting check a saved file with, and the files they make.
namespace subsetcheck {

std::string readText(const std::filesystem::path& file);
// The gray pixels of one page as pdftoppm draws it, with the fonts installed on the machine.
std::vector<unsigned char> render(const orlo::test::FixtureFolder& folder, const std::filesystem::path& pdf, int page,
                                  const std::string& stem);
// The share of pixels that differ clearly between two renders of one page.
double differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
// mutool show of an object path.
std::string show(const std::filesystem::path& pdf, const std::string& path);
std::string pageText(const std::filesystem::path& pdf, int page);
// A program's advances for the codes 32 to 128 (128 is the "fi" ligature), as /Widths.
std::string widthsOf(const std::filesystem::path& program = fontfixture::dejaVu("DejaVuSans.ttf"));

// A page of text lines, each "font dictionary, content operand" in its own font resource; the
// extra objects are numbered after the fonts.
std::filesystem::path makeLines(const orlo::test::FixtureFolder& folder, const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& lines,
                                const std::vector<std::string>& extraObjects = {});
// A simple TrueType font of that name with WinAnsi codes and the program's widths, not embedded.
std::string simpleFont(const std::string& baseFont,
                       const std::filesystem::path& program = fontfixture::dejaVu("DejaVuSans.ttf"));

// A ToUnicode stream object for makeRawPdf: the code space as "<lo> <hi>", then the bfchar and
// bfrange sections as written in a CMap ("1 beginbfchar <80> <00660069> endbfchar").
std::string toUnicodeStream(const std::string& codeSpace, const std::string& mappings);

// What an edit of the page leaves behind: its content written again.
void editPage(VTQPDFDocument& doc, int index);
// Saves the document with page 1 edited, checks the saved file with qpdf and returns the failed keys.
std::vector<std::string> editAndSave(const std::filesystem::path& in, const std::filesystem::path& out);

}  // namespace subsetcheck
