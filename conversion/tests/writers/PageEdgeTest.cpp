// Text that runs on past a side of the page (the long lines of a listing): every writer keeps what
// is on the page, cut at the page's side as pdftotext reads it, and the lines around it.

#include "docx/DocxChecks.h"
#include "writers/WriterFixtures.h"

#include <regex>

#include "conversion/nimbra_conversion.h"

using namespace nimbra::base;
using nimbra::conversion::TPDFConversion;

namespace orlo::test {
namespace {

// The text of the slides' paragraphs, one line each.
std::string slideText(const std::filesystem::path& pptx)
{
    const std::string xml = zipEntry(pptx, "ppt/slides/slide1.xml");
    return std::regex_replace(std::regex_replace(xml, std::regex("</a:p>"), "\n"), std::regex("<[^>]*>"), "");
}

class PageEdgeTest : public InputTest {};

TEST_F(PageEdgeTest, EveryWriterKeepsTheTextOnThePageOfALineRunningPastItsSide)
{
    const struct Case {
        const char* name;
        std::string line;  // between two lines inside the page
    } cases[] = {
        {"right", "BT /F1 10 Tf 20 145 Td (second line runs past the right edge of the page and on and on) Tj ET"},
        {"left", "BT /F1 10 Tf -40 145 Td (left start of a line past the left side) Tj ET"},
        {"top", "BT /F1 10 Tf 20 196 Td (top line half above the page) Tj ET"},
    };
    ConvertOptions o;
    o.enable_ai_layout = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pdf = folder.makePdfFromPages(
            std::string(c.name) + ".pdf", {"%%MediaBox 0 0 300 200\n%%Font F1 Courier\n"
                                           "BT /F1 10 Tf 20 160 Td (first line inside the page) Tj ET\n" +
                                           c.line + "\nBT /F1 10 Tf 20 130 Td (third line inside) Tj ET\n"});
        const std::vector<std::string> theirs = wordsOf(runTool({"pdftotext", pdf.string(), "-"}).output);
        ASSERT_GT(theirs.size(), 8u);  // pdftotext reads the line's part on the page
        const std::string stem = folder.file(c.name).string();

        ASSERT_EQ(TPDFConversion::StartPDFToTxt(pdf.c_str(), "", (stem + ".txt").c_str(), o, nullptr), kSuccess);
        EXPECT_EQ(wordsOf(folder.readFile(std::string(c.name) + ".txt")), theirs) << "txt";

        ASSERT_EQ(TPDFConversion::StartPDFToWord(pdf.c_str(), "", (stem + ".docx").c_str(), o, nullptr), kSuccess);
        std::string word;
        for (const std::string& paragraph : docx::ReadWithPythonDocx(stem + ".docx").paragraphs)
            word += std::regex_replace(paragraph, std::regex(R"(\\n)"), " ") + "\n";  // line breaks come as \n
        EXPECT_EQ(wordsOf(word), theirs) << "docx";

        ASSERT_EQ(TPDFConversion::StartPDFToPpt(pdf.c_str(), "", (stem + ".pptx").c_str(), o, nullptr), kSuccess);
        EXPECT_EQ(wordsOf(slideText(stem + ".pptx")), theirs) << "pptx";
    }
}

}  // namespace
}  // namespace orlo::test
