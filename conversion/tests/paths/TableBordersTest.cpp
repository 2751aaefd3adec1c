// Ruled tables among rule lines: hand-made grids and TeX tabulars against their .tex grids.

#include "../input/InputFixtures.h"
#include "PathFixtures.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/paths/pdf_path.h"
#include "conversion/paths/pdf_path_algorithm.h"

#include <gtest/gtest.h>

#include <cmath>

#include <set>

using nimbra::base::PathGroup;
using nimbra::base::PDFManager;
using nimbra::base::PDFPath;
using nimbra::base::PDFPathAlgorithm;

namespace orlo::test {
namespace {

using namespace nimbra::base;

// A grid of `rows` horizontal rules and `cols` vertical rules over 0..200 x 0..100.
std::vector<PathObject> grid(int rows, int cols, float short_by = 0)
{
    std::vector<PathObject> out;
    for (int r = 0; r < rows; ++r) {
        float y = 100.0f * (float)r / (float)(rows - 1);
        out.push_back(piece(short_by, y, 200 - short_by, y));
    }
    for (int c = 0; c < cols; ++c) {
        float x = 200.0f * (float)c / (float)(cols - 1);
        out.push_back(piece(x, 0, x, 100));
    }
    return out;
}

TEST(TableBordersTest, GridsAreFoundAndOthersRejected)
{
    struct Case {
        const char* what;
        std::vector<PathObject> paths;
        size_t borders;
    } cases[] = {
        {"three rows, three columns", grid(3, 3), 1},
        {"one row: two rules", grid(2, 2), 0},
        {"fewer than four lines", {piece(0, 0, 100, 0), piece(0, 0, 0, 100), piece(0, 50, 100, 50)}, 0},
        {"horizontal rules only", {piece(0, 0, 100, 0), piece(0, 10, 100, 10), piece(0, 20, 100, 20),
                                   piece(0, 30, 100, 30)}, 0},
        {"dotted lines only", [] {
             std::vector<PathObject> g = grid(3, 3);
             for (PathObject& p : g)
                 p.kind = kDottedSegment;
             return g;
         }(), 0},
        {"rules stopping 2.9 short of the sides", grid(3, 2, 2.9f), 1},
        {"rules stopping 3 short of the sides", grid(3, 2, 3.0f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PathGroup> borders = PDFPathAlgorithm::find_table_borders(c.paths);
        EXPECT_EQ(borders.size(), c.borders);
        for (const PathGroup& g : borders)
            EXPECT_TRUE(g.rect.is_zero());
    }
    std::vector<PathGroup> one = PDFPathAlgorithm::find_table_borders(grid(4, 3));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].paths.size(), 7u);
}

TEST(TableBordersTest, RowsCountByTheirTruncatedMiddle)
{
    auto rows_at = [](float a, float b) {
        std::vector<PathObject> paths = {piece(0, a, 100, a, 0.0f), piece(0, b, 100, b, 0.0f),
                                         piece(0, 150, 100, 150, 0.0f), piece(50, 0, 50, 200)};
        return PDFPathAlgorithm::find_table_borders(paths).size();
    };
    EXPECT_EQ(rows_at(100.2f, 100.7f), 0u);  // both row 100: two rows in all
    EXPECT_EQ(rows_at(99.9f, 100.1f), 1u);   // rows 99 and 100
}

TEST(TableBordersTest, PiecesOfOneRuleCountOnce)
{
    // Two pieces 0.5 apart on one row merge first: three rows are two rules and a split one.
    std::vector<PathObject> paths = {piece(0, 0, 100, 0), piece(0, 50, 40, 50), piece(40.5f, 50, 100, 50),
                                     piece(0, 100, 100, 100), piece(0, 0, 0, 100), piece(100, 0, 100, 100)};
    std::vector<PathGroup> borders = PDFPathAlgorithm::find_table_borders(paths);
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders[0].paths.size(), 5u);
}

TEST(TableBordersTest, ADoubleBarStaysInItsOwnTable)
{
    // Two grids one over the other, 100 apart, each with a middle rule drawn twice over itself
    // (a thick dark line, then a thin light one on it, as a variation table draws a double bar).
    // Bounds of the thick pieces start left of the thin ones': in their order the lower grid's
    // thick piece came between the upper grid's, and the thin upper piece was merged to its end
    // across the gap, which joined both grids into one table over the text between them.
    std::vector<PathObject> paths;
    for (float top : {0.0f, 200.0f}) {
        for (float y : {top, top + 50, top + 100})
            paths.push_back(piece(0, y, 200, y));
        paths.push_back(piece(0, top, 0, top + 100));
        paths.push_back(piece(200, top, 200, top + 100));
    }
    for (float width : {1.4f, 0.6f})
        for (float top : {0.0f, 200.0f})
            paths.push_back(piece(100, top, 100, top + 100, width));
    std::vector<PathGroup> borders = PDFPathAlgorithm::find_table_borders(paths);
    ASSERT_EQ(borders.size(), 2u);
    for (const PathGroup& g : borders) {
        float y0 = 1e9f, y1 = -1e9f;
        for (const PathObject& p : g.paths) {
            y0 = std::min(y0, p.rect.y0);
            y1 = std::max(y1, p.rect.y1);
        }
        EXPECT_LT(y1 - y0, 110.0f);
    }
}

TEST(TableBordersTest, GroupsThatCrossAreJoined)
{
    PathGroup a, b, c;
    a.paths = {piece(0, 0, 100, 0)};
    b.paths = {piece(50, -10, 50, 10)};
    c.paths = {piece(200, 0, 300, 0)};
    EXPECT_TRUE(PDFPathAlgorithm::is_connected_table_border(a, b));
    EXPECT_TRUE(PDFPathAlgorithm::is_connected_table_border(b, a));
    EXPECT_FALSE(PDFPathAlgorithm::is_connected_table_border(a, c));
    EXPECT_FALSE(PDFPathAlgorithm::is_connected_table_border(a, PathGroup()));
    // c only meets d, which comes after it: c stays apart from a and b.
    PathGroup d;
    d.paths = {piece(250, -10, 250, 10), piece(50, 5, 300, 5)};
    std::vector<PathGroup> merged = PDFPathAlgorithm::merge_connected_table_borders({a, c, b, d});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].paths.size(), 4u);  // a, then b, then d through b
    EXPECT_EQ(merged[1].paths.size(), 1u);
}

class TexTableTest : public InputTest {
protected:
    std::vector<PathGroup> bordersOf(const std::string& body)
    {
        folder.writeFile("table.tex", "\\documentclass{article}\\pagestyle{empty}\\begin{document}\n" + body +
                                          "\n\\end{document}\n");
        ToolResult tex = runTool({"pdflatex", "-interaction=batchmode", "-output-directory",
                                  folder.path().string(), folder.file("table.tex").string()});
        EXPECT_EQ(tex.exitCode, 0) << tex.output;
        EXPECT_EQ(PDFManager::load_document(folder.file("table.pdf").string(), ""), kSuccess);
        EXPECT_NE(PDFManager::load_page(0), nullptr);
        std::vector<PathObject> paths = PDFPath::get_path_objects_from_page(PDFManager::get_page(), true);
        return PDFPathAlgorithm::find_table_borders(PDFPath::get_line_segments(paths, true));
    }
    // Distinct rows of the horizontal members and columns of the vertical ones.
    static std::pair<size_t, size_t> gridOf(const PathGroup& g)
    {
        std::set<int> rows, cols;
        for (const PathObject& p : g.paths) {
            int direction = PDFPath::get_line_segment_type(p);
            if (direction == kSegmentHorizontal)
                rows.insert((int)std::lround((p.rect.y0 + p.rect.y1) / 2));
            else if (direction == kSegmentVertical)
                cols.insert((int)std::lround((p.rect.x0 + p.rect.x1) / 2));
        }
        return {rows.size(), cols.size()};
    }
};

TEST_F(TexTableTest, ARuledTabularIsOneBorderOfItsGrid)
{
    std::vector<PathGroup> borders = bordersOf("\\begin{tabular}{|c|c|c|}\\hline a & b & c\\\\\\hline "
                                               "d & e & f\\\\\\hline g & h & i\\\\\\hline\\end{tabular}");
    ASSERT_EQ(borders.size(), 1u);
    // Four \\hline rules and four | columns.
    EXPECT_EQ(gridOf(borders[0]), std::make_pair(size_t(4), size_t(4)));
}

TEST_F(TexTableTest, AOneRowTabularIsNoBorder)
{
    EXPECT_TRUE(bordersOf("\\begin{tabular}{|c|c|}\\hline a & b\\\\\\hline\\end{tabular}").empty());
}

TEST_F(TexTableTest, ADottedGridIsNoBorder)
{
    // Three dotted rules each way, drawn as pieces of one point.
    std::vector<PathGroup> borders =
        bordersOf("\\setlength{\\unitlength}{1pt}\\begin{picture}(120,60)"
                  "\\multiput(0,0)(0,30){3}{\\multiput(0,0)(2,0){60}{\\line(1,0){1}}}"
                  "\\multiput(0,0)(60,0){3}{\\multiput(0,0)(0,2){30}{\\line(0,1){1}}}\\end{picture}");
    EXPECT_TRUE(borders.empty());
    // The horizontal rules are recomposed into dotted lines. TeX draws a vertical piece as a
    // horizontal stroke as long as the rule is thick, so those stay short ticks.
    std::vector<PathObject> paths = PDFPath::get_path_objects_from_page(PDFManager::get_page(), true);
    size_t dotted = 0;
    for (const PathObject& p : paths)
        dotted += p.kind == kDottedSegment;
    EXPECT_EQ(dotted, 3u);
}

}  // namespace
}  // namespace orlo::test
