/*
 * Renders tables of known layout to pictures, runs the ruled and the unruled recogniser on them
 * with the word boxes, and checks the answer against the layout. Spans are compared as sets. Cell
 * edges are compared in pixels for ruled tables, while for unruled ones the cells must hold the
 * word boxes. The small ruled and the unruled tests then export the result to JSON and look for
 * the table type in the text.
 */
#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "Vision/Table/Pagemind_TableRec.h"
#include "Vision/Table/PagemindTableRec_RimlessTable.h"
#include "Vision/Table/PagemindTableRec_STDTable.h"
#include "Vision/Table/TableLineExtraction.h"

#include <algorithm>
#include <set>
#include <tuple>
#include "Vision/Table/TableBlockUtils.h"

using namespace Pagemind::Vision::TableRec;
using pagemind_test::GridCell;
using pagemind_test::RuledTable;

namespace {

// Keeps only the spans, as start row, end row, start column, end column, and drops the pixel
// boxes. Being a set, it compares equal whatever order the recogniser lists the cells in.
std::set<std::tuple<int, int, int, int>> Spans(const TableRecResult& result)
{
    std::set<std::tuple<int, int, int, int>> spans;
    for (const auto& [span, box] : result.cells)
        spans.insert({span[0], span[1], span[2], span[3]});
    return spans;
}

// Puts the constructed cells in the same tuple order as the overload above, so the two sets can be
// compared directly.
std::set<std::tuple<int, int, int, int>> Spans(const std::vector<GridCell>& cells)
{
    std::set<std::tuple<int, int, int, int>> spans;
    for (const auto& c : cells)
        spans.insert({c.startRow, c.endRow, c.startCol, c.endCol});
    return spans;
}

// The cells count rows and columns from 1 with both ends included: {2, 3, 3, 3} is the cell in
// column 3 that covers rows 2 and 3. The rows and cols fields are the counts expected in the
// answer, and header decides whether the table gets a fill colour.
struct RuledCase {
    const char* name;
    int rows, cols;
    std::vector<GridCell> cells;
    double rule;
    bool header;
};

std::vector<RuledCase> RuledCases()
{
    return {
        {"plain", 3, 3, pagemind_test::PlainCells(3, 3), 0.5, false},
        {"header", 3, 3, pagemind_test::PlainCells(3, 3), 0.5, true},
        {"columnSpan", 3, 3, {{1, 1, 1, 2}, {1, 1, 3, 3}, {2, 2, 1, 1}, {2, 2, 2, 2}, {2, 2, 3, 3}, {3, 3, 1, 1}, {3, 3, 2, 2}, {3, 3, 3, 3}}, 0.5, false},
        {"rowSpan", 3, 3, {{1, 1, 1, 1}, {1, 1, 2, 2}, {1, 1, 3, 3}, {2, 2, 1, 1}, {2, 2, 2, 2}, {2, 3, 3, 3}, {3, 3, 1, 1}, {3, 3, 2, 2}}, 0.5, false},
        {"thickRules", 3, 3, pagemind_test::PlainCells(3, 3), 2.0, true},
    };
}

TEST(RuledTableTest, GridOfTheConstruction)
{
    // Channel shares from 0 to 1 in the order red, green, blue; times 255 they are 51, 102 and
    // 204.
    const std::array<double, 3> fill{0.2, 0.4, 0.8};
    for (const auto& test : RuledCases()) {
        for (const int dpi : {144, 216}) {
            for (const std::string colour : {"rgb", "gray"}) {
                SCOPED_TRACE(std::string(test.name) + " " + std::to_string(dpi) + " " + colour);
                orlo::test::FixtureFolder folder;
                RuledTable table;
                table.columns = {20, 100, 180, 260};
                table.rows = {20, 50, 80, 110};
                table.cells = test.cells;
                table.rule = test.rule;
                if (test.header)
                    table.headerFill = fill;
                const auto picture = pagemind_test::RenderTable(folder, table, dpi, colour);
                // The recogniser paints on the picture it is given, so it works on a copy; the
                // untouched original is still sampled for the header colour below.
                cv::Mat image = picture.image.clone();
                PagemindTableRec_STDTable recogniser;
                TableRecResult result;
                // A failed ASSERT leaves the whole test, so the cases after it do not run; the
                // trace above tells which one stopped it.
                ASSERT_TRUE(recogniser.infer(image, picture.boxes, &result));
                EXPECT_EQ(result.rows, test.rows);
                EXPECT_EQ(result.cols, test.cols);
                EXPECT_EQ(Spans(result), Spans(test.cells));
                for (size_t i = 0; i < result.cells.size(); ++i) {
                    const auto& [span, box] = result.cells[i];
                    // There is one rule more than there are columns. A cell over columns 1 to 2
                    // starts at columns[0] = 20 and ends at columns[2] = 180; rows work the same
                    // way.
                    const int left = pagemind_test::RulePixel(picture, table.columns[span[2] - 1], picture.origin.x);
                    const int right = pagemind_test::RulePixel(picture, table.columns[span[3]], picture.origin.x);
                    const int top = pagemind_test::RulePixel(picture, table.rows[span[0] - 1], picture.origin.y);
                    const int bottom = pagemind_test::RulePixel(picture, table.rows[span[1]], picture.origin.y);
                    EXPECT_NEAR(box[0], left, 3) << i;
                    EXPECT_NEAR(box[1], top, 3) << i;
                    EXPECT_NEAR(box[2], right, 3) << i;
                    EXPECT_NEAR(box[3], bottom, 3) << i;
                    if (test.header && span[0] == 1) {
                        // In grey the fill is the grey the picture shows beside the rule.
                        const auto shown = picture.image.at<cv::Vec3b>(bottom - 6, right - 6);
                        // OpenCV stores the pixel as blue, green, red, while cell_colors is
                        // compared as red, green, blue, hence the reversed indices.
                        const std::array<double, 3> expected =
                            colour == "rgb" ? std::array<double, 3>{fill[0] * 255, fill[1] * 255, fill[2] * 255}
                                            : std::array<double, 3>{double(shown[2]), double(shown[1]), double(shown[0])};
                        for (int k = 0; k < 3; ++k)
                            EXPECT_NEAR(result.cell_colors[i][k], expected[k], 2) << i << " " << k;
                    }
                }
                // The export takes the type from the result: "std" is written as table_with_line.
                result.type = "std";
                std::string json;
                ASSERT_TRUE(Pagemind_TableRec::Table2Json(&result, json));
                EXPECT_NE(json.find("\"type\":\"table_with_line\""), std::string::npos);
            }
        }
    }
}


TEST(RuledTableTest, LargePictureIsWorkedOnReducedAndAnsweredInItsPixels)
{
    orlo::test::FixtureFolder folder;
    RuledTable table;
    table.columns = {20, 180, 340, 500};
    table.rows = {20, 170, 320, 470};
    // Joins both kinds of span in one table: row 1 merges columns 1 and 2, and column 3 merges
    // rows 2 and 3.
    table.cells = {{1, 1, 1, 2}, {1, 1, 3, 3}, {2, 2, 1, 1}, {2, 2, 2, 2}, {2, 3, 3, 3}, {3, 3, 1, 1}, {3, 3, 2, 2}};
    const auto picture = pagemind_test::RenderTable(folder, table, 250, "rgb");
    // Guards the premise of the test: were the fixture to render smaller, the checks below could
    // pass without showing anything about large pictures.
    ASSERT_GT(picture.image.cols, 1440);
    ASSERT_GT(picture.image.rows, 1440);
    cv::Mat image = picture.image.clone();
    PagemindTableRec_STDTable recogniser;
    TableRecResult result;
    ASSERT_TRUE(recogniser.infer(image, picture.boxes, &result));
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(result.cols, 3);
    EXPECT_EQ(Spans(result), Spans(table.cells));
    for (const auto& [span, box] : result.cells) {
        // The working scale is 960 over about 1,600: a pixel there is under two here.
        EXPECT_NEAR(box[0], pagemind_test::RulePixel(picture, table.columns[span[2] - 1], picture.origin.x), 4);
        EXPECT_NEAR(box[2], pagemind_test::RulePixel(picture, table.columns[span[3]], picture.origin.x), 4);
        EXPECT_NEAR(box[1], pagemind_test::RulePixel(picture, table.rows[span[0] - 1], picture.origin.y), 4);
        EXPECT_NEAR(box[3], pagemind_test::RulePixel(picture, table.rows[span[1]], picture.origin.y), 4);
    }
}

// The rows field lists the boundaries between rows, one more than there are rows.
struct UnruledCase {
    const char* name;
    std::vector<double> rows;
    int headerLines;
};

TEST(UnruledTableTest, GridOfTheConstruction)
{
    // The boundaries come to 20, 50, 70, 90 and so on up to 210: a header 30 high above eight rows
    // of 20, nine rows in total.
    std::vector<double> tall = {20, 50};
    for (int r = 0; r < 8; ++r)
        tall.push_back(70 + 20 * r);
    const std::vector<UnruledCase> cases = {
        {"ruleUnderHeader", {20, 45, 70, 95, 120}, 1},
        {"twoLineHeaderCells", tall, 2},
    };
    for (const auto& test : cases) {
        for (const int dpi : {144, 216}) {
            SCOPED_TRACE(std::string(test.name) + " " + std::to_string(dpi));
            orlo::test::FixtureFolder folder;
            RuledTable table;
            table.columns = {20, 120, 220, 320};
            table.rows = test.rows;
            const int rows = static_cast<int>(test.rows.size()) - 1;
            table.cells = pagemind_test::PlainCells(rows, 3);
            table.ruled = false;
            // The only rule asked for lies on the header's lower boundary; the other rows and the
            // columns have to be found without lines.
            table.extraRules = {test.rows[1]};
            table.headerLines = test.headerLines;
            const auto picture = pagemind_test::RenderTable(folder, table, dpi, "rgb", 2);
            cv::Mat image = picture.image.clone();
            PagemindTableRec_RimlessTable recogniser;
            TableRecResult result;
            ASSERT_TRUE(recogniser.infer(image, picture.boxes, &result));
            EXPECT_EQ(result.rows, rows);
            EXPECT_EQ(result.cols, 3);
            EXPECT_EQ(Spans(result), Spans(table.cells));
            // Every cell holds its own words, the header's second lines included.
            for (const auto& box : picture.boxes) {
                // A box holds four corners as x, y pairs, clockwise from the top left, so indices
                // 0 and 2 give the left and right x, and 1 and 5 the top and bottom y.
                const int x = (box[0] + box[2]) / 2, y = (box[1] + box[5]) / 2;
                const auto holder = std::count_if(result.cells.begin(), result.cells.end(), [&](const auto& cell) {
                    const auto& b = cell.second;
                    // The right and bottom edges are left out, so a centre on an edge shared by
                    // two cells counts for one of them. A count of 0 means a gap between cells, 2
                    // an overlap.
                    return b[0] <= x && x < b[2] && b[1] <= y && y < b[3];
                });
                EXPECT_EQ(holder, 1) << x << "," << y;
            }
            result.type = "rimless";
            std::string json;
            ASSERT_TRUE(Pagemind_TableRec::Table2Json(&result, json));
            EXPECT_NE(json.find("\"type\":\"table_without_line\""), std::string::npos);
        }
    }
}

}  // namespace
