// Real PDF pages through the entry points: the landed preprocessor and layout stage stand in for
// the page parser, then each writer writes, and the words of its output are compared with what
// pdftotext reads from the PDF itself.

#include "writers/WriterFixtures.h"

#include <fstream>

#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/nimbra_conversion.h"
#include "conversion/nimbrakit_conversion_c.h"
#include "support/NumberText.h"
#include "writers/PlainParser.h"

using namespace nimbra::base;

namespace orlo::test {
namespace {

// Turns a distance from the top of a 792-point page into PDF's upward y: 80 becomes 712. The
// operators need a font resource named F1.
std::string text_at(float x, float y, const std::string& text)
{
    return "BT /F1 11 Tf " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(792 - y) + " Td (" + text + ") Tj ET\n";
}

// Each test gets a fresh two-page PDF and, in `theirs`, the words pdftotext finds in it, which
// serve as the expected result.
class EndToEndWriterTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        // The parser is set on Converter itself, not on one conversion, so it would outlast this
        // test if TearDown did not clear it.
        nimbra::common::Converter::set_page_parser(orlo::test::plainPageParse);
        std::vector<std::string> pages;
        for (int p = 0; p < 2; ++p) {
            std::string content = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n";
            content += text_at(72, 80, "Quarterly report page " + std::to_string(p + 1));
            // Six lines at y 120 to 190, 14 points apart, enough for 11-point type not to overlap.
            for (int k = 0; k < 6; ++k)
                content += text_at(72, 120 + 14 * k, "line " + std::to_string(k) + " alpha beta gamma delta");
            pages.push_back(content);
        }
        pdf = folder.makePdfFromPages("report.pdf", pages);
        theirs = wordsOf(runTool({"pdftotext", pdf.string(), "-"}).output);
    }
    void TearDown() override
    {
        nimbra::common::Converter::set_page_parser({});
        WriterTest::TearDown();
    }
    // The braces zero every field, so only settings that differ from zero, or that matter to the
    // tests, are named.
    TPDF_ConvertOptions options() const
    {
        TPDF_ConvertOptions o{};
        o.contain_image = false;
        o.image_scaling = 1;
        return o;
    }
    std::filesystem::path pdf;
    std::vector<std::string> theirs;
};

// Compares whole word lists, so a lost, repeated or misplaced word fails.
TEST_F(EndToEndWriterTest, TextHoldsTheWordsPdftotextReads)
{
    const auto out = folder.file("report.txt");
    ASSERT_EQ(TPDF_StartPDFToTxt(pdf.string().c_str(), "", out.string().c_str(), options(), nullptr), 0);
    EXPECT_EQ(wordsOf(folder.readFile("report.txt")), theirs);
}

// Markdown, JSON and RTF are only searched for each word, as their markup stands between the
// words; order and repeats go unchecked there.
TEST_F(EndToEndWriterTest, EveryFormatHoldsEveryWord)
{
    // With no words the loops below would pass without checking anything.
    ASSERT_FALSE(theirs.empty());
    const std::string in = pdf.string();
    {
        const auto out = folder.file("report.md");
        ASSERT_EQ(TPDF_StartPDFToMarkdown(in.c_str(), "", out.string().c_str(), options(), nullptr), 0);
        // The Markdown is read from an archive beside the requested path: asking for report.md
        // gives report.zip with report.md inside.
        const std::string md = zipEntry(folder.file("report.zip"), "report.md");
        for (const std::string& word : theirs)
            EXPECT_NE(md.find(word), std::string::npos) << word;
    }
    {
        const auto out = folder.file("report.json");
        ASSERT_EQ(TPDF_StartPDFToJson(in.c_str(), "", out.string().c_str(), options(), nullptr), 0);
        // json.tool exits with 0 only if the file parses, which the word search alone would not
        // show.
        EXPECT_EQ(runTool({"python3", "-m", "json.tool", out.string()}).exitCode, 0);
        const std::string json = folder.readFile("report.json");
        for (const std::string& word : theirs)
            EXPECT_NE(json.find(word), std::string::npos) << word;
    }
    {
        const auto out = folder.file("report.rtf");
        ASSERT_EQ(TPDF_StartPDFToRtf(in.c_str(), "", out.string().c_str(), options(), nullptr), 0);
        const std::string text = runTool({"unrtf", "--text", out.string()}).output;
        for (const std::string& word : theirs)
            EXPECT_NE(text.find(word), std::string::npos) << word;
    }
    {
        nimbra::common::Converter::set_font_file_path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        const auto out = folder.file("searchable.pdf");
        ASSERT_EQ(TPDF_StartPDFToSearchablePdf(in.c_str(), "", out.string().c_str(), options(), nullptr), 0);
        EXPECT_TRUE(qpdfCheck(out));
        // Here the full list is compared again, in order, because pdftotext reads both files the
        // same way.
        EXPECT_EQ(wordsOf(runTool({"pdftotext", out.string(), "-"}).output), theirs);
    }
}

}  // namespace
}  // namespace orlo::test
