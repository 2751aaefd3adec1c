// A two-column TeX page whose headings sit inside its columns, with and without a ruled table,
// converted on the default path to text, RTF and Word: every output reads the left column before
// the right one, each heading before its own paragraphs. The page's words are numbered in the order TeX sets them, so the
// numbers read back must rise.

#include "writers/WriterFixtures.h"
#include "support/NumberText.h"
#include "support/ReadingOrder.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "conversion/nimbra_conversion.h"
#include "docx/DocxChecks.h"

#include <pugixml.hpp>

using namespace nimbra::base;

namespace orlo::test {
namespace {

class ColumnOrderTest : public WriterTest {
protected:
    // The page; with `table`, a ruled tabular ends the left column's second part.
    std::filesystem::path makePage(bool table)
    {
        static const char* const words[] = {"river", "stone", "maple", "copper", "lantern", "meadow", "harbor", "violet"};
        std::string tex = "\\documentclass[twocolumn]{article}\\usepackage[margin=2cm]{geometry}"
                          "\\hyphenpenalty=10000\\exhyphenpenalty=10000\\pagestyle{empty}\\begin{document}\n";
        count = 0;
        for (int s = 0; s < 5; ++s) {
            tex += "\\section{heading" + std::to_string(count++) + "}\n";
            for (int p = 0; p < 2; ++p) {
                for (int w = 0; w < 40; ++w, ++count)
                    tex += std::string(words[count % 8]) + std::to_string(count) + " ";
                tex += "\n\n";
            }
            if (table && s == 1)
                tex += "\\begin{tabular}{|l|l|}\\hline Name & Value \\\\\\hline north & east \\\\\\hline\\end{tabular}\n\n";
        }
        tex += "\\end{document}\n";
        return texPdf(folder, table ? "table" : "columns", tex);
    }
    // Every word of the page once, in TeX's order.
    void expectInOrder(const std::string& text) const
    {
        const std::vector<int> numbers = labelNumbers(text);
        EXPECT_EQ(numbers.size(), size_t(count));
        for (size_t k = 1; k < numbers.size(); ++k)
            EXPECT_LT(numbers[k - 1], numbers[k]) << "word " << numbers[k] << " read after " << numbers[k - 1];
    }
    int count = 0;
};

TEST_F(ColumnOrderTest, TwoColumnPageReadsColumnByColumn)
{
    using nimbra::conversion::TPDFConversion;
    const ConvertOptions defaults;
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table ? "with a ruled table" : "text only");
        const std::filesystem::path pdf = makePage(table);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const std::string stem = pdf.stem().string();
        // The fixture is one page of two columns with headings in both.
        ASSERT_NE(runTool({"pdfinfo", pdf.string()}).output.find("Pages:           1"), std::string::npos);
        {
            SCOPED_TRACE("text");
            const auto out = folder.file(stem + ".txt");
            ASSERT_EQ(TPDFConversion::StartPDFToTxt(pdf.c_str(), "", out.c_str(), defaults, nullptr), kSuccess);
            expectInOrder(folder.readFile(stem + ".txt"));
        }
        {
            SCOPED_TRACE("RTF");
            const auto out = folder.file(stem + ".rtf");
            ASSERT_EQ(TPDFConversion::StartPDFToRtf(pdf.c_str(), "", out.c_str(), defaults, nullptr), kSuccess);
            expectInOrder(runTool({"env", "-C", folder.path().string(), "unrtf", "--text", out.string()}).output);
        }
        {
            SCOPED_TRACE("Word");
            const auto out = folder.file(stem + ".docx");
            ASSERT_EQ(TPDFConversion::StartPDFToWord(pdf.c_str(), "", out.c_str(), defaults, nullptr), kSuccess);
            const docx::WordView view = docx::ReadWithPythonDocx(out);
            ASSERT_EQ(view.error, "");
            // The reader writes a line break inside a paragraph as the two characters \\n.
            std::string text;
            for (const std::string& paragraph : view.paragraphs) {
                for (size_t k = 0; k < paragraph.size(); ++k)
                    text += paragraph.compare(k, 2, "\\n") == 0 ? (++k, ' ') : paragraph[k];
                text += '\n';
            }
            expectInOrder(text);
        }
    }
}

// The share of `numbers` that reads in order: the longest rising run (not necessarily adjacent)
// over all of them.
double orderScore(const std::vector<int>& numbers, size_t expected)
{
    std::vector<int> tails;
    for (int n : numbers) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), n);
        if (at == tails.end())
            tails.push_back(n);
        else
            *at = n;
    }
    return expected == 0 ? 0 : double(tails.size()) / double(expected);
}

// A page of drawings with labels, as a periodic table is drawn: a grid of separate ruled boxes, each
// holding its number, its symbol in a larger type and its name on three lines. The text reads row
// by row, in an order at least as near the boxes' own as pdftotext's.
TEST_F(ColumnOrderTest, GridOfLabelledBoxesReadsRowByRow)
{
    constexpr int kRows = 6, kCols = 8;
    std::string tex = "\\documentclass{article}\\usepackage[margin=1.5cm]{geometry}\\pagestyle{empty}"
                      "\\setlength{\\unitlength}{1pt}\\begin{document}\\noindent\\begin{picture}(480,420)\n";
    // Box k's lines are numbered 3k, 3k + 1 and 3k + 2 in the order they are meant to be read.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const int k = r * kCols + c;
            const std::string x = std::to_string(c * 60), y = std::to_string(360 - r * 70);
            tex += "\\put(" + x + "," + y + "){\\framebox(54,62){}}";
            tex += "\\put(" + x + "," + y + "){\\makebox(54,62)[c]{\\shortstack{\\scriptsize num" +
                   std::to_string(3 * k) + "\\\\\\large Sy" + std::to_string(3 * k + 1) + "\\\\\\tiny name" +
                   std::to_string(3 * k + 2) + "}}}\n";
        }
    tex += "\\end{picture}\n\\end{document}\n";
    const std::filesystem::path pdf = texPdf(folder, "grid", tex);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const size_t lines = 3 * kRows * kCols;
    const std::vector<int> theirs = labelNumbers(runTool({"pdftotext", pdf.string(), "-"}).output);
    const double poppler = orderScore(theirs, lines);

    using nimbra::conversion::TPDFConversion;
    const auto out = folder.file("grid.txt");
    ASSERT_EQ(TPDFConversion::StartPDFToTxt(pdf.c_str(), "", out.c_str(), ConvertOptions{}, nullptr), kSuccess);
    const std::vector<int> ours = labelNumbers(folder.readFile("grid.txt"));
    const double score = orderScore(ours, lines);
    char report[160];
    orlo::test::cSnprintf(report, sizeof report, "order of a grid of labelled boxes: ours %.2f, pdftotext %.2f (%zu of %zu lines read)\n",
                          score, poppler, ours.size(), lines);
    std::fputs(report, stdout);
    if (const char* keep = std::getenv("ORLO_KEEP_GRID"))
        std::filesystem::copy_file(out, keep, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(ours.size(), lines);
    EXPECT_GE(score, poppler) << folder.readFile("grid.txt").substr(0, 1500);
    // Row by row: no line of a lower row of boxes is read before one of a row above it.
    for (size_t k = 1; k < ours.size(); ++k)
        EXPECT_LE(ours[k - 1] / (3 * kCols), ours[k] / (3 * kCols)) << ours[k] << " read after " << ours[k - 1];
}

// The texts of a Word document's runs in the order its XML holds them, frames included, a space
// after each.
std::string documentText(const std::filesystem::path& docx)
{
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_string(docx::Entry(docx, "word/document.xml").c_str()));
    std::string text;
    for (const pugi::xpath_node& run : xml.select_nodes("//w:t"))
        text += std::string(run.node().text().get()) + ' ';
    return text;
}

// A chart of 10 x 4 labelled boxes drawn layer by layer, framed and not: Text and Word read it box
// by box, row by row, each box's number, symbol and name together, the Word document holding its
// text in that order whether it is written in the flow or in frames.
TEST_F(ColumnOrderTest, ChartOfLabelledBoxesReadsBoxByBox)
{
    using nimbra::conversion::TPDFConversion;
    constexpr int kRows = 4, kCols = 10;
    std::vector<int> expected(3 * kRows * kCols);
    std::iota(expected.begin(), expected.end(), 0);
    for (const bool ruled : {true, false}) {
        SCOPED_TRACE(ruled ? "ruled" : "unruled");
        const std::string stem = ruled ? "ruled" : "unruled";
        const std::filesystem::path pdf = texPdf(folder, stem, labelledBoxesTex(kRows, kCols, ruled));
        ASSERT_TRUE(std::filesystem::exists(pdf));
        {
            SCOPED_TRACE("text");
            const auto out = folder.file(stem + ".txt");
            ASSERT_EQ(TPDFConversion::StartPDFToTxt(pdf.c_str(), "", out.c_str(), ConvertOptions{}, nullptr), kSuccess);
            EXPECT_EQ(labelNumbers(folder.readFile(stem + ".txt")), expected) << folder.readFile(stem + ".txt");
        }
        {
            SCOPED_TRACE("Word");
            const auto out = folder.file(stem + ".docx");
            ASSERT_EQ(TPDFConversion::StartPDFToWord(pdf.c_str(), "", out.c_str(), ConvertOptions{}, nullptr), kSuccess);
            const std::string text = documentText(out);
            EXPECT_EQ(labelNumbers(text), expected) << text;
        }
    }
}

// A line of a large word beside small notes between two paragraphs: Word writes the large word
// in a frame at its place, and the document holds the frame's text between the two paragraphs,
// where the page is read, not before the page's first one.
TEST_F(ColumnOrderTest, WordFrameTextStandsWhereThePageReadsIt)
{
    std::string tex = "\\documentclass{article}\\pagestyle{empty}\\begin{document}\n\\noindent ";
    for (int k = 0; k < 30; ++k)
        tex += "word" + std::to_string(k) + " ";
    tex += "\n\n\\bigskip\\noindent{\\Huge Big30}\\hspace{2mm}{\\small note31 note32}\n\n\\bigskip\\noindent ";
    for (int k = 33; k < 61; ++k)
        tex += "word" + std::to_string(k) + " ";
    const std::filesystem::path pdf = texPdf(folder, "frame", tex + "\n\\end{document}\n");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const auto out = folder.file("frame.docx");
    using nimbra::conversion::TPDFConversion;
    ASSERT_EQ(TPDFConversion::StartPDFToWord(pdf.c_str(), "", out.c_str(), ConvertOptions{}, nullptr), kSuccess);
    const std::string xml = docx::Entry(out, "word/document.xml");
    // The large word is a frame placed on the page.
    ASSERT_NE(xml.find("<wp:positionV relativeFrom=\"page\">"), std::string::npos);
    std::vector<int> expected(61);
    std::iota(expected.begin(), expected.end(), 0);
    const std::string text = documentText(out);
    EXPECT_EQ(labelNumbers(text), expected) << text;
}

}  // namespace
}  // namespace orlo::test
