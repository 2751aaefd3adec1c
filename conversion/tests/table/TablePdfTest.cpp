// Tables of real pages end to end: TeX tabulars, whose source gives the grid, and tables made
// with mutool (cell fills, a run across two cells, an icon on a baseline, marks in cells).
// Every word pdftotext places inside a table must end in the cell that holds its centre.

#include "../input/InputFixtures.h"
#include "TableShapes.h"
#include "support/PopplerWords.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/paths/pdf_path.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/pdf_utils.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace orlo::test {
namespace {

using namespace nimbra::base;
using nimbra::utils::NIMAlgorithm;

// Rows and columns count from 1 and both ends belong to the cell: {1, 2, 2, 2} is column 2 over
// rows 1 and 2. The defaulted comparison lets whole grids be compared with one EXPECT_EQ.
struct GridCell {
    int startRow, endRow, startCol, endCol;
    bool operator==(const GridCell&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in GridCell's namespace;
// without it a failed grid comparison would print raw bytes instead of "(1-2, 2-2)".
void PrintTo(const GridCell& c, std::ostream* os)
{
    *os << "(" << c.startRow << "-" << c.endRow << ", " << c.startCol << "-" << c.endCol << ")";
}

// The table's own order is kept, so comparing the result with a literal list checks the sorting as
// well as the spans.
std::vector<GridCell> gridOf(const TableObject& table)
{
    std::vector<GridCell> out;
    for (const auto& [p, r] : table.table_cells)
        out.push_back({p.start_row, p.end_row, p.start_col, p.end_col});
    return out;
}

// All four edges count as inside, so a point on a shared border is held by both neighbours.
// Callers that need one cell have to take the first match.
bool holds(const Rect& r, float x, float y)
{
    return r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1;
}

// Valid only once the page's content has been moved, because cell_texts is indexed in step with
// table_cells. The texts are joined with nothing between them, so search the result for single
// words and not for phrases.
std::string cellText(const TableObject& table, size_t k)
{
    std::string out;
    for (const TextObject& text : table.cell_texts[k])
        out += text.get_text(true);
    return out;
}

// The tests go through load, then predict, then the move of the content. The open document and
// page live in PDFManager's static state, which pathBounds and the move read, so a test that loads
// several PDFs closes page and document after each one.
class TablePdfTest : public InputTest {
protected:
    // Each call writes the same table.tex and table.pdf, so a returned path holds its content only
    // until the next call. The empty page style keeps a page number off the page, where it would
    // be one more word.
    std::filesystem::path tex(const std::string& body)
    {
        folder.writeFile("table.tex", "\\documentclass{article}\\pagestyle{empty}\\begin{document}\n" + body +
                                          "\n\\end{document}\n");
        ToolResult r = runTool({"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(),
                                folder.file("table.tex").string()});
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return folder.file("table.pdf");
    }

    // Loads page 1 as the conversion does: the page images first, then the spans.
    void load(const std::filesystem::path& pdf)
    {
        // Kept so that wordBounds and moveAndCheckWords can run pdftotext on the same file later.
        m_pdf = pdf;
        ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), kSuccess);
        ASSERT_NE(PDFManager::load_page(0), nullptr);
        PDFManager::get_image_path("", 0);
        // The fixture's list outlives one load: a test that loops over cases would otherwise carry
        // the previous page's spans along.
        spans.clear();
        PDFManager::get_text_spans_chars(spans, {});
        ASSERT_FALSE(spans.empty());
        for (TextSpan& span : spans)
            nimbra::utils::PDFUtils::set_span_text(span);
    }

    // Each span cut into its words, the spaces left out.
    void splitAtSpaces()
    {
        std::vector<TextSpan> words;
        for (const TextSpan& span : spans) {
            // Copying the span hands its other properties on to each word; characters, rectangle
            // and text are then replaced.
            TextSpan word = span;
            word.chars.clear();
            // Ends the current word, if there is one. The guard makes leading, trailing and
            // repeated spaces yield no empty span. The rectangle is rebuilt from the characters,
            // as the copied one still covers the whole line and would hide the gaps between
            // columns.
            const auto flush = [&] {
                if (word.chars.empty())
                    return;
                word.rect = box_union(word.chars, [](const Char& c) -> const Rect& { return c.box; });
                nimbra::utils::PDFUtils::set_span_text(word);
                words.push_back(word);
                word.chars.clear();
            };
            for (const Char& c : span.chars) {
                if (c.unicode == ' ')
                    flush();
                else
                    word.chars.push_back(c);
            }
            // The last word has no space after it: "Name Size" gives "Name" in the loop and "Size"
            // only here.
            flush();
        }
        spans = std::move(words);
    }

    // The bounds of the page's paths, grown by `margin`.
    static Rect pathBounds(float margin = 1)
    {
        // Needs an open page. The margin puts the outer rules inside the box instead of on its
        // edge, just as the literal {99, 99, 301, 141} below surrounds a frame at 100-300 by
        // 100-140.
        std::vector<PathObject> paths = PDFPath::get_path_objects_from_page(PDFManager::get_page(), true);
        Rect r = box_union(paths, [](const PathObject& p) -> const Rect& { return p.rect; });
        return {r.x0 - margin, r.y0 - margin, r.x1 + margin, r.y1 + margin};
    }

    // The bounds of pdftotext's words, grown by `margin`.
    Rect wordBounds(float margin = 2) const
    {
        // For tables without rules, where there are no paths to measure. The words come from
        // pdftotext, so the box does not depend on the spans under test.
        Rect r;
        for (const PopplerWord& w : popplerWords(m_pdf))
            r.union_rect({w.xMin, w.yMin, w.xMax, w.yMax}, false);
        return {r.x0 - margin, r.y0 - margin, r.x1 + margin, r.y1 + margin};
    }

    // Being const, this leaves the spans as they are and can be called again with another kind,
    // before the content is moved.
    std::vector<TableObject> predict(ObjectType kind, const Rect& box) const
    {
        // The paragraph box checks that other kinds of box are passed over: the callers expect one
        // table, or none, from these two boxes.
        std::vector<Object> boxes{Object(kParagraph, {0, 0, 10, 10}, 1, 0), Object(kind, box, 1, 1)};
        std::vector<TableObject> tables;
        NIMAlgorithm::table_predict(boxes, spans, tables);
        return tables;
    }

    // Moves the page's content into the tables and checks pdftotext's words against them:
    // a word centred in a table is in the text of the first cell holding its centre, every
    // other word is still among the page's spans.
    void moveAndCheckWords(std::vector<TableObject>& tables, ConvertType type = kConvertExcel)
    {
        // Only words are checked here, so fills, strokes and links go in empty and are dropped
        // afterwards.
        std::vector<Fill> fills;
        std::vector<Stroke> strokes;
        std::vector<Hyperlink> links;
        // This takes the placed text out of the member `spans` and puts it in the cells, so a
        // second run needs fresh spans and fresh tables.
        NIMAlgorithm::move_data_to_table_object(type, spans, images, fills, strokes, links, tables,
                                                PDFManager::get_path_groups_from_page());
        // Collected after the move, so it holds only what stayed on the page. The space between
        // spans keeps the end of one and the start of the next from forming a word that is not
        // there.
        std::string rest;
        for (const TextSpan& s : spans)
            rest += s.text + " ";
        for (const PopplerWord& w : popplerWords(m_pdf)) {
            SCOPED_TRACE(w.text);
            const float x = (w.xMin + w.xMax) / 2, y = (w.yMin + w.yMax) / 2;
            bool placed = false;
            for (const TableObject& table : tables) {
                if (!holds(table.position, x, y))
                    continue;
                // Stops at the first cell that holds the centre, because a centre on a shared
                // border lies in two.
                for (size_t k = 0; k < table.table_cells.size() && !placed; ++k) {
                    if (!holds(table.table_cells[k].second, x, y))
                        continue;
                    EXPECT_THAT(cellText(table, k), ::testing::HasSubstr(w.text));
                    placed = true;
                }
                // Still false here means that the centre is inside the table but in none of its
                // cells, a gap in the grid.
                EXPECT_TRUE(placed) << "in no cell";
                // Marks the word as dealt with even after that failure, so it is not searched for,
                // and reported again, among the page's spans.
                placed = true;
            }
            if (!placed) {
                EXPECT_THAT(rest, ::testing::HasSubstr(w.text));
            }
        }
    }

    std::vector<TextSpan> spans;
    std::vector<ImageSpan> images;

private:
    std::filesystem::path m_pdf;
};

TEST_F(TablePdfTest, RuledTabularsGiveTheirSourceGrid)
{
    // The spans in `cells` carry the merges: \multicolumn{2} gives {1, 1, 1, 2}, and \cline{1-1},
    // which rules off column 1 only, leaves column 2 as one cell over both rows, {1, 2, 2, 2}.
    struct Case {
        const char* what;
        const char* body;
        int rows, cols;
        std::vector<GridCell> cells;
    } cases[] = {
        {"|l|c|r| with \\hline",
         "\\begin{tabular}{|l|c|r|}\\hline Left & Centre & Right\\\\\\hline alpha & beta & gamma\\\\\\hline "
         "one & two & three\\\\\\hline\\end{tabular}",
         3, 3,
         {{1, 1, 1, 1}, {1, 1, 2, 2}, {1, 1, 3, 3}, {2, 2, 1, 1}, {2, 2, 2, 2}, {2, 2, 3, 3},
          {3, 3, 1, 1}, {3, 3, 2, 2}, {3, 3, 3, 3}}},
        {"a \\multicolumn header",
         "\\begin{tabular}{|l|l|l|}\\hline \\multicolumn{2}{|c|}{Both heads} & Third\\\\\\hline "
         "first & second & third\\\\\\hline\\end{tabular}",
         2, 3, {{1, 1, 1, 2}, {1, 1, 3, 3}, {2, 2, 1, 1}, {2, 2, 2, 2}, {2, 2, 3, 3}}},
        {"\\cline under the first column",
         "\\begin{tabular}{|l|l|}\\hline upper & tall\\\\\\cline{1-1} lower & \\\\\\hline\\end{tabular}",
         2, 2, {{1, 1, 1, 1}, {1, 2, 2, 2}, {2, 2, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(tex(c.body));
        const Rect box = pathBounds();
        std::vector<TableObject> tables = predict(kStandardTable, box);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0].type, kStandardTable);
        EXPECT_EQ(tables[0].rows, c.rows);
        EXPECT_EQ(tables[0].cols, c.cols);
        EXPECT_EQ(gridOf(tables[0]), c.cells);
        EXPECT_EQ(tables[0].cell_colors.size(), tables[0].table_cells.size());
        // Comes after the grid checks because it changes the tables and the spans.
        moveAndCheckWords(tables);
        PDFManager::close_page(PDFManager::get_page());
        PDFManager::close_document();
    }
}

TEST_F(TablePdfTest, ATableWithoutRulesIsFoundByItsWords)
{
    // The input gives one span a line; the page preprocessing cuts them at the gaps first.
    load(tex("\\renewcommand{\\arraystretch}{1.4}\\begin{tabular}{lll}Name & Size & Colour\\\\ apple & small & red\\\\ melon & large & green\\\\ "
             "plum & tiny & blue\\end{tabular}"));
    splitAtSpaces();
    // The tabular has no rules, so the box has to come from the words.
    const Rect box = wordBounds();
    // A ruled box whose ruled attempt fails gives no table.
    EXPECT_TRUE(predict(kStandardTable, box).empty());
    std::vector<TableObject> tables = predict(kUnstandardTable, box);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].type, kUnstandardTable);
    EXPECT_EQ(tables[0].rows, 4);
    EXPECT_EQ(tables[0].cols, 3);
    // Twelve is 4 times 3: each position has its own cell and nothing spans.
    EXPECT_EQ(tables[0].table_cells.size(), 12u);
    // Cell colours from the page image: white paper.
    for (const Color& c : tables[0].cell_colors)
        EXPECT_GT(c.r + c.g + c.b, 3u * 240);
    moveAndCheckWords(tables);
}

TEST_F(TablePdfTest, BodyTextBesideATableStaysOnThePage)
{
    // The two minipages stand side by side, so body text and table share the same height on the
    // page. Only the table draws paths, which keeps pathBounds to the right half.
    load(tex("\\begin{minipage}{0.45\\textwidth}Body text that runs beside the table and is not part of it at "
             "all.\\end{minipage}\\hfill\\begin{minipage}{0.45\\textwidth}\\begin{tabular}{|l|l|}\\hline "
             "key & value\\\\\\hline width & 12\\\\\\hline\\end{tabular}\\end{minipage}"));
    std::vector<TableObject> tables = predict(kStandardTable, pathBounds());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].table_cells.size(), 4u);
    moveAndCheckWords(tables);
    // A direct check that the spans outside the table survive, apart from the word-by-word
    // comparison above.
    std::string rest;
    for (const TextSpan& s : spans)
        rest += s.text;
    EXPECT_THAT(rest, ::testing::HasSubstr("Body"));
}

// A 2 x 2 ruled table at (100, 100)-(300, 140) in page space, cells 100 by 20, with fills.
const char* kFilledTable =
    "%%MediaBox 0 0 400 400\n%%Font F1 Helvetica\n"
    "1 0.8 0.6 rg 100 280 100 20 re f\n"   // cell (1, 1): page y 100-120
    "0.6 0.8 1 rg 200 260 100 20 re f\n"   // cell (2, 2)
    "0 g 1 w 100 260 200 40 re S 200 260 m 200 300 l S 100 280 m 300 280 l S\n"
    "BT /F1 9 Tf 110 286 Td (north) Tj ET\n"
    "BT /F1 9 Tf 210 286 Td (east) Tj ET\n"
    "BT /F1 9 Tf 110 266 Td (south) Tj ET\n"
    "BT /F1 9 Tf 160 266 Td (1234567   89012) Tj ET\n";

TEST_F(TablePdfTest, FilledCellsAndARunAcrossTwoCells)
{
    load(folder.makePdfFromPages("filled.pdf", {kFilledTable}));
    std::vector<TableObject> tables = predict(kStandardTable, {99, 99, 301, 141});
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].table_cells.size(), 4u);
    // The casts come before the subtraction because a difference of unsigned values would wrap
    // around instead of going negative. The tolerance of 3 leaves room for rounding in the
    // rendering.
    const auto near = [](const Color& c, uint32_t r, uint32_t g, uint32_t b) {
        return std::abs(int(c.r) - int(r)) <= 3 && std::abs(int(c.g) - int(g)) <= 3 && std::abs(int(c.b) - int(b)) <= 3;
    };
    // Fill components are scaled by 255: 0.8 gives 204 and 0.6 gives 153. Cells are in row order,
    // so index 0 is (1, 1), index 1 is (1, 2) and index 3 is (2, 2).
    EXPECT_TRUE(near(tables[0].cell_colors[0], 255, 204, 153));
    EXPECT_TRUE(near(tables[0].cell_colors[1], 255, 255, 255));
    EXPECT_TRUE(near(tables[0].cell_colors[3], 153, 204, 255));
    // The run "1234567   89012" crosses the rule at x 200 and is cut there.
    moveAndCheckWords(tables);
    // Helvetica digits are 0.556 of the font size wide, so at size 9 the first seven run from x
    // 160 to about 195. Three spaces lead to about 202.5, which puts the rule at x 200 inside the
    // gap and no digit on it.
    EXPECT_THAT(cellText(tables[0], 2), ::testing::HasSubstr("south"));
    EXPECT_THAT(cellText(tables[0], 2), ::testing::HasSubstr("1234567"));
    EXPECT_THAT(cellText(tables[0], 2), ::testing::Not(::testing::HasSubstr("89012")));
    EXPECT_THAT(cellText(tables[0], 3), ::testing::HasSubstr("89012"));
}

// Pixels of a table picture where something is drawn (any channel below 250).
cv::Mat inkOf(const cv::Mat& picture)
{
    cv::Mat grey, ink;
    cv::cvtColor(picture, grey, cv::COLOR_BGRA2GRAY);
    // The decision falls on the weighted grey value: 249 or less becomes 255, the rest 0. The blue
    // fill (153, 204, 255) has a grey of about 195 and counts as ink.
    cv::threshold(grey, ink, 249, 255, cv::THRESH_BINARY_INV);
    return ink;
}

// How many pixels of `a`'s ink lie more than a pixel away from any of `b`'s.
int inkAwayFrom(const cv::Mat& a, const cv::Mat& b)
{
    // Growing b's ink by one pixel on all sides, diagonals included, forms the tolerance; what is
    // left of a's ink outside it is counted. A rule in row 10 against one in row 11 gives 0,
    // against row 12 its whole length. Both pictures must have the same size, and ink missing from
    // a goes unnoticed, so callers ask in both directions.
    cv::Mat near, away;
    cv::dilate(b, near, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    cv::bitwise_and(a, 255 - near, away);
    return cv::countNonZero(away);
}

TEST_F(TablePdfTest, RulesDrawnFromThePathsMatchTheEnginesPicture)
{
    struct Case {
        std::string what;
        // A function and not a path, so each PDF is made inside the loop, where a failing tool is
        // reported under the name of its case.
        std::function<std::filesystem::path()> pdf;
        bool drawn;  // false: the part is left to the engine
    };
    const std::string page = "%%MediaBox 0 0 400 400\n";
    const std::vector<Case> cases = {
        {"TeX rules thinner than a pixel",
         [&] {
             return tex("\\begin{tabular}{|l|c|r|}\\hline Left & Centre & Right\\\\\\hline alpha & beta & "
                        "gamma\\\\\\hline\\end{tabular}");
         },
         true},
        {"filled cells and stroked rules", [&] { return folder.makePdfFromPages("filled.pdf", {kFilledTable}); }, true},
        {"a thick stroke off the pixel grid",
         [&] { return folder.makePdfFromPages("thick.pdf", {page + "0 0 1 RG 3.5 w 100.3 260.6 m 300.2 260.6 l S\n"}); },
         true},
        {"a thick frame and a rule ending on it",
         [&] {
             return folder.makePdfFromPages("frame.pdf",
                                            {page + "0.2 g 2.5 w 100.4 260.2 200 40 re S 200.5 260.2 m 200.5 300.2 l S\n"});
         },
         true},
        {"a rounded frame", [&] {
             // The c operator adds a Bézier curve to the frame, and for this part draw_table_paths
             // is expected to return an empty picture.
             return folder.makePdfFromPages("round.pdf", {page + "1 w 110 250 m 290 250 l 300 250 300 260 300 270 c "
                                                                 "300 300 l 100 300 l 100 260 l S\n"});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // load() cannot be used here: it insists on text spans, and some of these pages hold
        // nothing but paths.
        ASSERT_EQ(PDFManager::load_document(c.pdf().string(), ""), kSuccess);
        ASSERT_NE(PDFManager::load_page(0), nullptr);
        const Rect bounds = pathBounds(4);
        // Rounding outwards keeps the pixels that the bounds cover only in part: 96.3 becomes 96
        // on the left, 304.2 becomes 305 on the right.
        const cv::Rect part(cv::Point(int(std::floor(bounds.x0)), int(std::floor(bounds.y0))),
                            cv::Point(int(std::ceil(bounds.x1)), int(std::ceil(bounds.y1))));
        const cv::Mat drawn = nimbra::utils::NimCVUtils::draw_table_paths(
            PDFPath::get_path_objects_from_page(PDFManager::get_page(), false), part);
        const cv::Mat rendered = nimbra::utils::NimCVUtils::render_table_path(part);
        ASSERT_FALSE(rendered.empty());
        if (!c.drawn) {
            EXPECT_TRUE(drawn.empty());
        } else {
            // inkAwayFrom combines the two pictures pixel by pixel, which needs equal sizes.
            ASSERT_EQ(drawn.size(), rendered.size());
            const cv::Mat a = inkOf(drawn), b = inkOf(rendered);
            // Two blank pictures would pass the comparisons below, so there has to be real ink
            // first.
            EXPECT_GT(cv::countNonZero(a), 100);
            // The first call catches ink that only our drawing has, the second catches ink that
            // only the engine has.
            EXPECT_EQ(inkAwayFrom(a, b), 0);
            EXPECT_EQ(inkAwayFrom(b, a), 0);
            // The same colours where both drew a solid area.
            cv::Mat solid;
            // Leaves pixels whose whole 5 by 5 surroundings are ink in both pictures. Thin rules
            // and blended edges drop out, so colours are compared only well inside fills and thick
            // strokes.
            cv::erode(a & b, solid, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
            for (int y = 0; y < solid.rows; ++y)
                for (int x = 0; x < solid.cols; ++x)
                    if (solid.at<uchar>(y, x)) {
                        // Blue, green and red are compared, alpha is not. ASSERT ends the test at
                        // the first differing pixel instead of reporting each one of an area.
                        for (int k = 0; k < 3; ++k)
                            ASSERT_NEAR(drawn.at<cv::Vec4b>(y, x)[k], rendered.at<cv::Vec4b>(y, x)[k], 3) << x << "," << y;
                    }
        }
        PDFManager::close_page(PDFManager::get_page());
        PDFManager::close_document();
    }
}

TEST_F(TablePdfTest, AnUnruledBoxOverARuledTableKeepsTheRuledGrid)
{
    load(folder.makePdfFromPages("filled.pdf", {kFilledTable}));
    // The opposite of a ruled box over an unruled table, which gives nothing: here the rules win
    // over the box's kind, and the table's type changes to match.
    std::vector<TableObject> tables = predict(kUnstandardTable, {99, 99, 301, 141});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].type, kStandardTable);
    EXPECT_EQ(tables[0].table_cells.size(), 4u);
}

TEST_F(TablePdfTest, CellLinesFollowTheOutputFormat)
{
    // One cell holding two words 60 apart on one line.
    std::string page = "%%MediaBox 0 0 400 400\n%%Font F1 Helvetica\n"
                       "0 g 1 w 100 260 200 40 re S 100 280 m 300 280 l S\n"
                       "BT /F1 9 Tf 110 286 Td (left) Tj ET BT /F1 9 Tf 200 286 Td (right) Tj ET\n"
                       "BT /F1 9 Tf 110 266 Td (below) Tj ET\n";
    load(folder.makePdfFromPages("gaps.pdf", {page}));
    // Each move empties the table's text out of `spans`, so every format starts again from this
    // copy.
    const std::vector<TextSpan> page_spans = spans;
    // `lines` counts the text objects in the cell and `tabs` the tab stops in the first one. Word
    // keeps the gap as a tab stop in one text, Excel keeps one text without a stop, and the other
    // two formats cut the text at the gap.
    struct Case {
        ConvertType type;
        size_t lines;
        size_t tabs;
    } cases[] = {{kConvertWord, 1, 1}, {kConvertExcel, 1, 0}, {kConvertTxt, 2, 0}, {kConvertJson, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        spans = page_spans;
        std::vector<TableObject> tables = predict(kStandardTable, {99, 99, 301, 141});
        ASSERT_EQ(tables.size(), 1u);
        // The frame has a single rule across it and none down, which makes two rows of one column.
        ASSERT_EQ(tables[0].table_cells.size(), 2u);
        moveAndCheckWords(tables, c.type);
        const std::vector<TextObject>& first = tables[0].cell_texts[0];
        ASSERT_EQ(first.size(), c.lines);
        EXPECT_EQ(first[0].lines[0].tab_stops.size(), c.tabs);
        if (c.tabs) {
            EXPECT_NEAR(first[0].lines[0].tab_stops[0], 100, 2);  // "right" starts 100 into the cell
        }
    }
}

TEST_F(TablePdfTest, AnIconAndMarksInCells)
{
    cv::Mat icon(8, 8, CV_8UC3, cv::Scalar(0, 0, 255));
    // The page description names this file, so it has to exist before the PDF is made.
    ASSERT_TRUE(cv::imwrite(folder.file("icon.png").string(), icon));
    // The icon sits between "flag" and "here" on their baseline (page y 114), 8 by 8 at x 127;
    // a drawn rule underlines "east".
    std::string page = "%%MediaBox 0 0 400 400\n%%Font F1 Helvetica\n%%Image Im1 " + folder.file("icon.png").string() +
                       "\n0 g 1 w 100 260 200 40 re S 200 260 m 200 300 l S 100 280 m 300 280 l S\n"
                       "BT /F1 9 Tf 110 286 Td (flag) Tj ET BT /F1 9 Tf 138 286 Td (here) Tj ET\n"
                       "q 8 0 0 8 127 285 cm /Im1 Do Q\n"
                       "BT /F1 9 Tf 210 286 Td (east) Tj ET\n"
                       "0.5 w 210 284.5 m 228 284.5 l S\n"
                       "BT /F1 9 Tf 110 266 Td (marked text) Tj ET\n"
                       "BT /F1 9 Tf 210 266 Td (linked) Tj ET\n";
    load(folder.makePdfFromPages("marks.pdf", {page}));
    std::vector<TableObject> tables = predict(kStandardTable, {99, 99, 301, 141});
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].table_cells.size(), 4u);

    // The lists the page preprocessing would give: the icon, a highlight over "marked", an
    // internal link over "linked" and a web link over the whole table, which stays.
    ImageSpan image;
    // The image matrix puts the icon at x 127 to 135 and PDF y 285 to 293; on a page 400 high that
    // is 107 to 115 from the top.
    image.rect = {127, 107, 135, 115};
    image.width = image.height = 8;
    image.channels = 3;
    image.pixels.assign(8 * 8 * 3, 0);
    images = {image};
    // "marked" starts at x 110 and is about 30 wide at size 9, so the fill ends at 140, before
    // "text" begins. The span has to be cut there for the style checks below.
    std::vector<Fill> fills{Fill{{109, 122, 140, 136}, kHighlight, Color{255, 255, 0, 255}}};
    Hyperlink jump;
    jump.rect = {209, 122, 240, 136};
    jump.dest_page = 0;
    jump.dest_x = 72;
    jump.dest_y = 700;
    Hyperlink site;
    // Larger than the table on all sides, so it belongs to no single cell.
    site.rect = {90, 90, 310, 150};
    site.uri = "https://example.org/";
    std::vector<Hyperlink> links{jump, site};
    std::vector<Stroke> strokes;
    // Called directly, as moveAndCheckWords passes empty lists and this test is about what happens
    // to filled ones.
    NIMAlgorithm::move_data_to_table_object(kConvertWord, spans, images, fills, strokes, links, tables,
                                            PDFManager::get_path_groups_from_page());
    const TableObject& table = tables[0];
    EXPECT_TRUE(images.empty());
    EXPECT_TRUE(fills.empty());
    // The internal link was used up by its cell; the one over the whole table is still the page's.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].uri, site.uri);

    // The icon is inline in the line, between the words.
    ASSERT_EQ(table.cell_texts[0].size(), 1u);
    const TextObject& flag = table.cell_texts[0][0];
    ASSERT_EQ(flag.images.size(), 1u);
    EXPECT_EQ(flag.images[0].placement, 2);
    const std::vector<TextSpan>& flagSpans = flag.lines[0].spans;
    // "flag", the icon and "here": the icon takes a span of its own, with a character of code 0
    // and index 0 for the only image.
    ASSERT_EQ(flagSpans.size(), 3u);
    EXPECT_EQ(flagSpans[1].source_index, 0);
    EXPECT_EQ(flagSpans[1].chars[0].unicode, 0u);
    EXPECT_THAT(flagSpans[2].text, ::testing::StartsWith("here"));

    // Returns the style of the first span containing the word, so a word sharing a span with
    // others gets their common style. A word not found is recorded as a failure and yields a
    // default Style, because the lambda has to return a value.
    const auto styleOf = [&](size_t k, const std::string& word) {
        for (const TextObject& text : table.cell_texts[k])
            for (const TextLine& line : text.lines)
                for (const TextSpan& s : line.spans)
                    if (s.text.find(word) != std::string::npos)
                        return s.style;
        ADD_FAILURE() << word << " not in cell " << k;
        return Style();
    };
    // `strokes` went in empty, so the underline has to come from the rule drawn on the page, 1.5
    // below the baseline.
    EXPECT_TRUE(styleOf(1, "east").underline);
    EXPECT_TRUE(styleOf(2, "marked").highlight);
    EXPECT_FALSE(styleOf(2, "text").highlight);
    // The web link lies over this word too, but a link left on the page must not mark text in the
    // cells.
    EXPECT_FALSE(styleOf(2, "marked").is_link);
    EXPECT_TRUE(styleOf(3, "linked").is_internal_link);
    // The target is built from the link's destination: page 0, x 72, y 700.
    EXPECT_EQ(styleOf(3, "linked").link_target, "_bookmark_0_72_700");
}

}  // namespace
}  // namespace orlo::test
