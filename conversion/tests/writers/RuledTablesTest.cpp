// Tables of real-shaped PDFs on the default path (no page-analysis callback, no layout network):
// a TeX tabular ruled with \hline and |, one ruled only above, below and under its header
// (booktabs), a drawn grid with a merged cell, and tables drawn without any rule (a bare TeX
// tabular, and a word processor's borderless table placed cell by cell), each converted to
// every format that keeps tables, and read back by the programs people open them with
// (python-docx, openpyxl, pandoc, xmllint). Text without rules that is no table (a page set in
// two columns, a justified paragraph, a contents list, a description list, a code listing whose
// parts line up in columns, labelled boxes of a drawing beside a listing, a tree of folders
// indented by their depth) stays text.

#include "docx/DocxChecks.h"
#include "writers/WriterFixtures.h"
#include "xlsx/WorkbookReader.h"

#include "conversion/nimbra_conversion.h"
#include "conversion/utils/number_text.h"

using namespace nimbra::base;
using nimbra::conversion::TPDFConversion;

namespace orlo::test {
namespace {

namespace fs = std::filesystem;

// "<" in a grid place: the cell to its left reaches over it.
constexpr const char* kMerged = "<";

struct TableFixture {
    std::string name;
    fs::path pdf;
    std::vector<std::vector<std::string>> cells;
    std::string outside;  // text of the page above the table
};

enum class Rules { kGrid, kBooktabs, kNone };

// A TeX tabular ruled with \\hline and |, in booktabs style (rules above, below and under the
// header only, none between the columns), or with no rule at all (its last two columns set right).
// `stretch` spaces the rows that many times their usual distance apart.
fs::path texTabular(const FixtureFolder& folder, const std::vector<std::vector<std::string>>& cells, Rules rules,
                    const char* name = nullptr, int stretch = 1)
{
    std::string tex = "\\documentclass{article}\\usepackage[margin=2cm]{geometry}\\usepackage{booktabs}"
                      "\\pagestyle{empty}\\renewcommand{\\arraystretch}{" + std::to_string(stretch) +
                      "}\\begin{document}\nParagraph above the table.\n\n\\begin{tabular}{";
    for (size_t c = 0; c < cells[0].size(); ++c)
        tex += rules == Rules::kGrid ? "|l" : (rules == Rules::kNone && c >= 2 ? "r" : "l");
    tex += rules == Rules::kGrid ? "|}\\hline\n" : (rules == Rules::kBooktabs ? "}\\toprule\n" : "}\n");
    for (size_t r = 0; r < cells.size(); ++r) {
        for (size_t c = 0; c < cells[r].size(); ++c)
            tex += (c ? " & " : "") + cells[r][c];
        tex += " \\\\";
        if (rules == Rules::kGrid)
            tex += "\\hline";
        else if (rules == Rules::kBooktabs && r == 0)
            tex += "\\midrule";
        else if (rules == Rules::kBooktabs && r + 1 == cells.size())
            tex += "\\bottomrule";
        tex += "\n";
    }
    tex += "\\end{tabular}\n\\end{document}\n";
    if (!name)
        name = rules == Rules::kGrid ? "tabular" : (rules == Rules::kBooktabs ? "booktabs" : "bare");
    return texPdf(folder, name, tex);
}

std::string pdfText(int x, int y, const std::string& value)
{
    return "BT /F1 11 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + value + ") Tj ET\n";
}

// A word processor's table without borders, as LibreOffice writes one: each cell's text placed
// on its own at the cell's padded left edge, rows `step` points apart.
fs::path borderlessTable(const FixtureFolder& folder, const std::vector<std::vector<std::string>>& cells,
                         const std::string& name = "borderless", int step = 16)
{
    std::string page = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n" + pdfText(72, 720, "Paragraph above the table.");
    const int columns[] = {72, 190, 300, 400};
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c)
            page += pdfText(columns[c] + 6, 690 - int(r) * step, cells[r][c]);
    page += pdfText(72, 690 - int(cells.size()) * step - 20, "Paragraph below the table.");
    return folder.makePdfFromPages(name + ".pdf", {page});
}

// A 3 x 3 grid drawn with lines, its first row's first two cells one cell.
fs::path drawnGrid(const FixtureFolder& folder, std::vector<std::vector<std::string>>& cells)
{
    cells = {{"Region", kMerged, "Total"}, {"north", "south", "41"}, {"east", "west", "17"}};
    const auto text = pdfText;
    std::string page = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n" + text(72, 720, "Paragraph above the table.");
    page += "1 w\n";
    const int left = 72, top = 680, width = 120, height = 26;
    for (int r = 0; r <= 3; ++r)
        page += std::to_string(left) + " " + std::to_string(top - r * height) + " m " + std::to_string(left + 3 * width) +
                " " + std::to_string(top - r * height) + " l S\n";
    for (int c = 0; c <= 3; ++c) {
        const int x = left + c * width;
        const int from = c == 1 ? top - height : top;  // no rule between the merged places
        page += std::to_string(x) + " " + std::to_string(from) + " m " + std::to_string(x) + " " +
                std::to_string(top - 3 * height) + " l S\n";
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (cells[r][c] != kMerged)
                page += text(left + c * width + 6, top - r * height - 18, cells[r][c]);
    return folder.makePdfFromPages("grid.pdf", {page});
}

// The cells as python-docx reads a row: a merged cell's text in every place it covers.
std::vector<std::string> wordRows(const std::vector<std::vector<std::string>>& cells)
{
    std::vector<std::string> rows;
    for (const auto& row : cells) {
        std::string line, last;
        for (size_t c = 0; c < row.size(); ++c) {
            last = row[c] == kMerged ? last : row[c];
            line += (c ? "\t" : "") + last;
        }
        rows.push_back(line);
    }
    return rows;
}

// A cell as the spreadsheet shows it: a number with the decimals of its format.
std::string shown(const ReadCell& cell)
{
    if (cell.type != 'n')
        return cell.value;
    const size_t point = cell.number_format.find('.');
    const int decimals = point == std::string::npos ? 0 : int(cell.number_format.size() - point - 1);
    return nimbra::utils::fixed_text(nimbra::utils::read_number(cell.value), decimals);
}

bool hasMerged(const TableFixture& f)
{
    for (const auto& row : f.cells)
        for (const auto& cell : row)
            if (cell == kMerged)
                return true;
    return false;
}

class RuledTablesTest : public InputTest {
protected:
    std::vector<TableFixture> fixtures()
    {
        std::vector<TableFixture> list;
        const std::vector<std::vector<std::string>> tabular = {
            {"Name", "Kind", "Count", "Price"}, {"apple", "fruit", "12", "0.55"}, {"carrot", "root", "7", "0.25"},
            {"leek", "stem", "3", "1.15"},      {"plum", "fruit", "40", "0.05"},  {"kale", "leaf", "9", "2.35"}};
        list.push_back({"tabular", texTabular(folder, tabular, Rules::kGrid), tabular, "Paragraph above the table."});
        list.push_back({"booktabs", texTabular(folder, tabular, Rules::kBooktabs), tabular, "Paragraph above the table."});
        list.push_back({"bare", texTabular(folder, tabular, Rules::kNone), tabular, "Paragraph above the table."});
        list.push_back({"borderless", borderlessTable(folder, tabular), tabular, "Paragraph above the table."});
        // Rows led by their labels, some cells of several words.
        const std::vector<std::vector<std::string>> labelled = {{"Price", "52.00", "54.75", "57.50"},
                                                               {"Floor", "1", "2", "3"},
                                                               {"Area", "61", "64", "70"},
                                                               {"View", "the quick", "lazy over", "brown fox"},
                                                               {"Street", "north side", "quiet lane", "near park"}};
        list.push_back({"labelled-bare", texTabular(folder, labelled, Rules::kNone, "labelled-bare"), labelled, "Paragraph above the table."});
        list.push_back({"labelled-rules", texTabular(folder, labelled, Rules::kBooktabs, "labelled-rules"), labelled, "Paragraph above the table."});
        list.push_back({"labelled-office", borderlessTable(folder, labelled, "labelled-office"), labelled, "Paragraph above the table."});
        // An office suite's 7 x 3 table without borders, cells of one to three words.
        const std::vector<std::vector<std::string>> office = {
            {"City", "Country", "Population"},   {"Lisbon", "Portugal", "545 000"},
            {"Porto", "Portugal", "232 000"},    {"Madrid", "Spain", "3 300 000"},
            {"Seville", "Spain", "684 000"},     {"Lyon", "France", "516 000"},
            {"Saint Etienne", "France", "173 000"}};
        list.push_back({"office", borderlessTable(folder, office, "office"), office, "Paragraph above the table."});
        // Rows set well apart: a word processor's at two and a half lines, a bare tabular's at three.
        list.push_back({"office-spaced", borderlessTable(folder, office, "office-spaced", 40), office,
                        "Paragraph above the table."});
        list.push_back({"bare-spaced", texTabular(folder, tabular, Rules::kNone, "bare-spaced", 3), tabular,
                        "Paragraph above the table."});
        // Names and their meanings, one meaning in two pieces a quad apart: the other rows' cells
        // run over the gap, so it is one cell.
        std::vector<std::vector<std::string>> meanings = {{"paper", ":", "total body and margins"},
                                                          {"total body", ":", "body (text area)\\quad (optional head)"},
                                                          {"margins", ":", "left, right, top and bottom"}};
        const fs::path pieces = texTabular(folder, meanings, Rules::kNone, "pieces");
        meanings[1][2] = "body (text area) (optional head)";
        list.push_back({"pieces", pieces, meanings, "Paragraph above the table."});
        TableFixture grid{"grid", {}, {}, "Paragraph above the table."};
        grid.pdf = drawnGrid(folder, grid.cells);
        list.push_back(grid);
        return list;
    }
};

TEST_F(RuledTablesTest, DefaultConversionsKeepRuledTablesAsTablesInEveryFormat)
{
    const ConvertOptions defaults;
    for (const TableFixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        size_t anchors = 0;
        for (const auto& row : f.cells)
            for (const auto& cell : row)
                anchors += cell != kMerged;

        // Word: the table with its texts in place, and no cell text again as a paragraph.
        const fs::path docx_path = folder.file(f.name + ".docx");
        ASSERT_EQ(TPDFConversion::StartPDFToWord(f.pdf.c_str(), "", docx_path.c_str(), defaults, nullptr), kSuccess);
        const docx::WordView word = docx::ReadWithPythonDocx(docx_path);
        ASSERT_EQ(word.error, "");
        EXPECT_EQ(word.tableRows, wordRows(f.cells));
        std::string body;
        for (const std::string& paragraph : word.paragraphs)
            body += paragraph + "\n";
        EXPECT_NE(body.find(f.outside), std::string::npos) << body;
        for (const auto& row : f.cells)
            for (const auto& cell : row)
                if (cell != kMerged) {
                    EXPECT_EQ(body.find(cell), std::string::npos) << cell << " written twice:\n" << body;
                }
        const ToolResult native = runTool({"pandoc", "-f", "docx", "-t", "native", docx_path.string()});
        EXPECT_NE(native.output.find("Table"), std::string::npos) << native.output;
        // The cells of a white page are not filled dark over their text.
        const std::string xml = zipEntry(docx_path, "word/document.xml");
        for (size_t at = xml.find("w:fill=\""); at != std::string::npos; at = xml.find("w:fill=\"", at + 1)) {
            const std::string fill = xml.substr(at + 8, 6);
            EXPECT_TRUE(fill == "auto" || std::stoul(fill, nullptr, 16) >= 0xE0E0E0) << fill;
        }

        // Excel, whose default keeps tables only: one cell per cell.
        const fs::path xlsx_path = folder.file(f.name + ".xlsx");
        ASSERT_EQ(TPDFConversion::StartPDFToExcel(f.pdf.c_str(), "", xlsx_path.c_str(), defaults, nullptr), kSuccess);
        const ReadWorkbook book = readWorkbook(xlsx_path);
        ASSERT_TRUE(book.ok) << book.error;
        ASSERT_EQ(book.sheets.size(), 1u);
        for (size_t r = 0; r < f.cells.size(); ++r) {
            for (size_t c = 0; c < f.cells[r].size(); ++c) {
                if (f.cells[r][c] == kMerged)
                    continue;
                const std::string at = std::string(1, char('A' + c)) + std::to_string(r + 1);
                const auto found = book.sheets[0].cells.find(at);
                if (found == book.sheets[0].cells.end())
                    ADD_FAILURE() << at << " missing";
                else
                    EXPECT_EQ(shown(found->second), f.cells[r][c]) << at;
            }
        }
        EXPECT_EQ(book.sheets[0].merged.size(), hasMerged(f) ? 1u : 0u);

        // HTML: one table, a td per cell, valid for xmllint.
        const fs::path html_path = folder.file(f.name + ".html");
        ASSERT_EQ(TPDFConversion::StartPDFToHtml(f.pdf.c_str(), "", html_path.c_str(), defaults, nullptr), kSuccess);
        const ToolResult lint = runTool({"xmllint", "--html", "--noout", html_path.string()});
        EXPECT_EQ(lint.output, "");
        const std::string html = folder.readFile(f.name + ".html");
        size_t cells = 0;
        for (size_t at = html.find("<td"); at != std::string::npos; at = html.find("<td", at + 1))
            ++cells;
        EXPECT_EQ(cells, anchors);

        // Markdown: a table pandoc reads as one where it has no merged cell.
        const fs::path md_path = folder.file(f.name + ".md");
        ASSERT_EQ(TPDFConversion::StartPDFToMarkdown(f.pdf.c_str(), "", md_path.c_str(), defaults, nullptr), kSuccess);
        folder.writeFile(f.name + "-read.md", zipEntry(folder.file(f.name + ".zip"), f.name + ".md"));
        const ToolResult md = runTool({"pandoc", "-f", "markdown", "-t", "native", folder.file(f.name + "-read.md").string()});
        if (!hasMerged(f)) {
            EXPECT_NE(md.output.find("Table"), std::string::npos) << md.output;
        }

        // PowerPoint: a table frame with a cell per grid place.
        const fs::path pptx_path = folder.file(f.name + ".pptx");
        ASSERT_EQ(TPDFConversion::StartPDFToPpt(f.pdf.c_str(), "", pptx_path.c_str(), defaults, nullptr), kSuccess);
        const std::string slide = zipEntry(pptx_path, "ppt/slides/slide1.xml");
        EXPECT_NE(slide.find("<a:tbl>"), std::string::npos);
    }
}


// Prose of words of many lengths in no repeating pattern, `count` words from `start`.
std::string prose(int start, int count)
{
    static const char* const words[] = {"the", "converter", "reads", "a", "page", "and", "finds", "its",
                                        "paragraphs", "in", "order", "while", "tables", "keep", "their",
                                        "cells", "so", "that", "readers", "follow", "every", "line"};
    std::string text;
    for (int k = start; k < start + count; ++k)
        text += std::string(words[(k * 7 + k / 5) % 22]) + (k % 13 == 12 ? ". " : " ");
    return text;
}

// A graphics manual's page: a code listing at the left, beside it a drawing of labelled boxes
// joined by arrows (a syntax diagram), and a paragraph across the page under both.
fs::path drawingBesideCode(const FixtureFolder& folder)
{
    std::string page = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n%%Font F2 Courier\n";
    const char* code[] = {"draw box \"start\";", "arrow right 0.5;", "draw box \"parse\";", "arrow right 0.5;",
                          "draw box \"emit\";",  "move down 1;",     "draw circle \"end\";"};
    for (int k = 0; k < 7; ++k)
        page += "BT /F2 10 Tf 72 " + std::to_string(700 - 14 * k) + " Td (" + code[k] + ") Tj ET\n";
    // Two rows of boxes, each with its label inside, joined by lines.
    const char* labels[2][3] = {{"start", "parse", "emit"}, {"check", "store", "end"}};
    for (int r = 0; r < 2; ++r) {
        const int top = 712 - r * 50;
        for (int c = 0; c < 3; ++c) {
            const int x = 300 + c * 90;
            page += "1 w " + std::to_string(x) + " " + std::to_string(top - 26) + " 60 26 re S\n";
            page += pdfText(x + 10, top - 17, labels[r][c]);
            if (c < 2)
                page += std::to_string(x + 60) + " " + std::to_string(top - 13) + " m " + std::to_string(x + 90) + " " +
                        std::to_string(top - 13) + " l S\n";
        }
    }
    page += pdfText(72, 580, "The pictures beside the listing show how the parser reads each box in turn.");
    return folder.makePdfFromPages("drawing.pdf", {page});
}

// A tree of folders as a manual shows one, in one face: each name on a line of its own, indented
// by its depth, and a few words on each folder in a column of their own.
const char* const kFolders[] = {"texmf/", "fonts/", "type1/", "public/", "tfm/", "tex/", "latex/", "base/", "doc/"};
const int kDepths[] = {0, 1, 2, 3, 2, 1, 2, 3, 1};

// The left indent (points) of the first paragraph of the Word body whose text starts with each
// of `starts`, -1 where none does.
std::vector<double> wordIndents(const fs::path& docx_path, const std::vector<std::string>& starts)
{
    pugi::xml_document xml;
    xml.load_string(zipEntry(docx_path, "word/document.xml").c_str());
    std::vector<double> lefts(starts.size(), -1);
    for (const pugi::xpath_node& p : xml.select_nodes("//w:body/w:p")) {
        std::string text;
        for (const pugi::xpath_node& t : p.node().select_nodes(".//w:t"))
            text += t.node().text().get();
        for (size_t k = 0; k < starts.size(); ++k)
            if (lefts[k] < 0 && text.rfind(starts[k], 0) == 0)
                lefts[k] = std::stoi("0" + docx::Value(p.node(), "string(w:pPr/w:ind/@w:left)")) / 20.0;
    }
    return lefts;
}

// The same of an HTML page's p elements: their padding-left, 0 without one.
std::vector<double> htmlIndents(const std::string& html, const std::vector<std::string>& starts)
{
    std::vector<double> lefts(starts.size(), -1);
    for (size_t at = html.find("<p "); at != std::string::npos; at = html.find("<p ", at + 1)) {
        const std::string p = html.substr(at, html.find("</p>", at) - at);
        std::string text;
        bool tag = false;
        for (size_t i = p.find('>') + 1; i < p.size(); ++i) {
            tag = p[i] == '<' || (tag && p[i - 1] != '>');
            if (!tag && p[i] != '>' && p[i] != '\n')
                text += p[i];
        }
        const size_t pad = p.substr(0, p.find('>')).find("padding-left: ");
        for (size_t k = 0; k < starts.size(); ++k)
            if (lefts[k] < 0 && text.rfind(starts[k], 0) == 0)
                lefts[k] = pad == std::string::npos ? 0 : nimbra::utils::read_number(p.substr(pad + 14, 12));
    }
    return lefts;
}

// The same of an RTF file's paragraphs: their left indent, their text after their last control word.
std::vector<double> rtfIndents(const std::string& rtf, const std::vector<std::string>& starts)
{
    std::vector<double> lefts(starts.size(), -1);
    for (size_t at = rtf.find("\\pard"); at != std::string::npos; at = rtf.find("\\pard", at + 1)) {
        const std::string p = rtf.substr(at, rtf.find("\\par", at + 5) - at);
        const size_t li = p.find("\\li"), words = p.rfind("\\ulnone ");
        if (li == std::string::npos || words == std::string::npos)
            continue;
        const std::string text = p.substr(words + 8);
        for (size_t k = 0; k < starts.size(); ++k)
            if (lefts[k] < 0 && text.rfind(starts[k], 0) == 0)
                lefts[k] = nimbra::utils::read_number(p.substr(li + 3, p.find('\\', li + 3) - li - 3)) / 20.0;
    }
    return lefts;
}

// Whether the folders stand at indents that follow their depths: one indent a depth, deeper
// further right.
void expectDepthIndents(const std::vector<std::string>& folders, const std::vector<double>& lefts)
{
    for (size_t i = 0; i < lefts.size(); ++i)
        for (size_t j = 0; j < lefts.size(); ++j) {
            if (kDepths[i] == kDepths[j]) {
                EXPECT_NEAR(lefts[i], lefts[j], 1) << folders[i] << " and " << folders[j];
            } else if (kDepths[i] < kDepths[j]) {
                EXPECT_LT(lefts[i] + 5, lefts[j]) << folders[i] << " not left of " << folders[j];
            }
        }
}

fs::path folderTree(const FixtureFolder& folder, const std::string& name, const char* face)
{
    const char* about[] = {"the root", "all fonts", "outlines", "free ones", "metrics", "macros", "LaTeX", "the kernel", "manuals"};
    std::string page = "%%MediaBox 0 0 612 792\n%%Font F1 " + std::string(face) + "\n";
    for (int k = 0; k < 9; ++k) {
        const std::string y = std::to_string(700 - 12 * k);
        page += "BT /F1 10 Tf " + std::to_string(72 + 12 * kDepths[k]) + " " + y + " Td (" + kFolders[k] + ") Tj ET\n";
        page += "BT /F1 10 Tf 200 " + y + " Td (" + about[k] + ") Tj ET\n";
    }
    page += pdfText(72, 560, "The tree above holds the fonts and the macros of the system.");
    return folder.makePdfFromPages(name + ".pdf", {page});
}

TEST_F(RuledTablesTest, TextWithoutRulesStaysText)
{
    struct Case {
        std::string name, tex;
        std::vector<std::string> probes;  // words the text must keep
        fs::path pdf = {};                // made here, not by TeX
        bool tree = false;                // the probes are kFolders, in order
        bool indents = false;             // each on a line of its own at its depth's indent
    };
    std::string columns = "\\documentclass[11pt,twocolumn]{article}\\usepackage[margin=2.5cm]{geometry}"
                          "\\pagestyle{empty}\\begin{document}\n";
    for (int p = 0; p < 8; ++p)
        columns += prose(p * 90, 90) + "\n\n";
    // Narrow and never hyphenated, so that its spaces stretch wide.
    std::string justified = "\\documentclass[11pt]{article}\\pagestyle{empty}\\begin{document}\n"
                            "\\hyphenpenalty=10000\\exhyphenpenalty=10000\\begin{minipage}{5.5cm}\n" +
                            prose(0, 120) + "\n\\end{minipage}\n";
    // A contents list (numbers, titles, page numbers in columns of their own) and a description
    // list (labels set apart from their text) line up as a grid would, and are no tables.
    std::string contents = "\\documentclass[11pt]{article}\\begin{document}\\tableofcontents\n";
    for (int s = 0; s < 6; ++s)
        contents += "\\section{Part " + std::to_string(s) + " of the converter}\\subsection{Reading pages}"
                    "\\subsection{Writing tables}\n" + prose(s * 40, 40) + "\n";
    std::string description = "\\documentclass[11pt]{article}\\begin{document}\\begin{description}\n";
    for (int k = 0; k < 5; ++k)
        description += "\\item[option" + std::to_string(k) + "] what it changes in the output\n";
    // A code listing whose declarations, values and comments line up in columns, as code is
    // laid out: a listing, not a table.
    std::string listing = "\\documentclass[11pt]{article}\\pagestyle{empty}\\begin{document}\n"
                          "The converter reads the settings below.\n\\begin{verbatim}\n"
                          "int    width    = 12;     // columns of the grid\n"
                          "int    height   = 40;     // rows of the grid\n"
                          "char  *label    = \"x\";    // shown above the grid\n"
                          "float  scale    = 1.5;    // points per unit\n"
                          "for (int row = 0; row < height; ++row)\n"
                          "    total += cells[row];\n"
                          "mov    eax,     1        ; start\n"
                          "add    ebx,     eax      ; step\n"
                          "cmp    ecx,     10       ; done?\n"
                          "\\end{verbatim}\n";
    // The same tree as TeX sets it verbatim, and options with their meanings in two columns of
    // a verbatim block: one typewriter face, a listing.
    std::string tree = "\\documentclass[11pt]{article}\\pagestyle{empty}\\begin{document}\n"
                       "The tree holds these folders.\n\\begin{verbatim}\n"
                       "texmf/\n  fonts/\n    type1/\n      public/\n    tfm/\n  tex/\n    latex/\n      base/\n  doc/\n"
                       "\\end{verbatim}\n";
    std::string options = "\\documentclass[11pt]{article}\\pagestyle{empty}\\begin{document}\n"
                          "The options are these.\n\\begin{verbatim}\n"
                          "-q          run quietly\n-o file     write to file\n-n          do nothing at all\n"
                          "-x          leave out the index\n"
                          "\\end{verbatim}\n";
    const std::vector<std::string> folders(std::begin(kFolders), std::end(kFolders));
    // The options again in Courier, each piece placed on its own, the meanings at one column: the
    // pieces' letters keep the face's one advance, and it is a listing still.
    std::string placed = "%%MediaBox 0 0 612 792\n%%Font F1 Courier\n" + pdfText(72, 720, "The options are these.");
    const char* option[][2] = {{"-q", "run quietly"}, {"-o file", "write to file"}, {"-n", "do nothing at all"},
                               {"-x", "leave out the index"}};
    for (int k = 0; k < 4; ++k)
        placed += "BT /F1 10 Tf 72 " + std::to_string(696 - 12 * k) + " Td (" + option[k][0] + ") Tj ET\nBT /F1 10 Tf 170 " +
                  std::to_string(696 - 12 * k) + " Td (" + option[k][1] + ") Tj ET\n";
    const std::vector<std::string> words = {"converter", "paragraphs", "readers"};
    const std::vector<Case> cases = {{"twocolumn", columns + "\\end{document}\n", words},
                                     {"justified", justified + "\\end{document}\n", words},
                                     {"contents", contents + "\\end{document}\n", {"Reading", "Writing", "readers"}},
                                     {"description", description + "\\end{description}\\end{document}\n",
                                      {"option3", "changes"}},
                                     {"listing", listing + "\\end{document}\n", {"width", "columns", "total"}},
                                     {"tree", tree + "\\end{document}\n", folders, {}, true, true},
                                     {"options", options + "\\end{document}\n", {"quietly", "leave out the index"}},
                                     {"options-placed", "", {"quietly", "leave out the index"},
                                      folder.makePdfFromPages("options-placed.pdf", {placed})},
                                     {"tree-notes", "", folders, folderTree(folder, "tree-notes", "Helvetica"), true, true},
                                     {"tree-notes-mono", "", folders, folderTree(folder, "tree-notes-mono", "Courier"),
                                      true, true},
                                     {"drawing", "",
                                      {"The pictures beside the listing show how the parser reads each box in turn.",
                                       "arrow right 0.5;"},
                                      drawingBesideCode(folder)}};
    const ConvertOptions defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pdf.empty())
            texPdf(folder, c.name, c.tex);  // the contents list is set from the first run's record
        const fs::path pdf = c.pdf.empty() ? texPdf(folder, c.name, c.tex) : c.pdf;
        const fs::path docx_path = folder.file(c.name + ".docx");
        ASSERT_EQ(TPDFConversion::StartPDFToWord(pdf.c_str(), "", docx_path.c_str(), defaults, nullptr), kSuccess);
        const docx::WordView word = docx::ReadWithPythonDocx(docx_path);
        ASSERT_EQ(word.error, "");
        EXPECT_TRUE(word.tableRows.empty()) << word.tableRows.size() << " rows, the first: " << word.tableRows[0];
        std::string body;
        for (const std::string& paragraph : word.paragraphs)
            body += paragraph + "\n";
        for (const std::string& probe : c.probes)
            EXPECT_NE(body.find(probe), std::string::npos) << probe << "\n" << body;
        for (size_t k = 1, at = 0; c.tree && k < c.probes.size(); ++k) {
            at = body.find(c.probes[k - 1], at);
            EXPECT_NE(body.find(c.probes[k], at), std::string::npos) << c.probes[k] << " not after " << c.probes[k - 1];
        }
        if (c.indents) {
            SCOPED_TRACE("docx");
            expectDepthIndents(c.probes, wordIndents(docx_path, c.probes));
        }
        // A workbook of tables only has none to write.
        EXPECT_EQ(TPDFConversion::StartPDFToExcel(pdf.c_str(), "", folder.file(c.name + ".xlsx").c_str(), defaults,
                                                  nullptr),
                  nimbra::base::kNoTableFound);

        const fs::path html_path = folder.file(c.name + ".html");
        ASSERT_EQ(TPDFConversion::StartPDFToHtml(pdf.c_str(), "", html_path.c_str(), defaults, nullptr), kSuccess);
        EXPECT_EQ(folder.readFile(c.name + ".html").find("<table"), std::string::npos);
        if (c.indents) {
            const fs::path rtf_path = folder.file(c.name + ".rtf");
            ASSERT_EQ(TPDFConversion::StartPDFToRtf(pdf.c_str(), "", rtf_path.c_str(), defaults, nullptr), kSuccess);
            SCOPED_TRACE("rtf");
            expectDepthIndents(c.probes, rtfIndents(folder.readFile(c.name + ".rtf"), c.probes));
        }
        if (c.indents) {
            SCOPED_TRACE("html");
            expectDepthIndents(c.probes, htmlIndents(folder.readFile(c.name + ".html"), c.probes));
        }
    }
}

}  // namespace
}  // namespace orlo::test
