/*
 * Checks the last stage of table recognition: picking a background colour per region, copying a
 * recognised table into a TableRecResult, and writing that result as JSON or HTML. ExportTable
 * fills the result from the internal table and the picture, and the two writers work from the
 * result alone. The writer tests therefore fill it by hand and need no image. Output is mostly
 * compared as whole strings, so key order, spacing and line breaks are part of what is fixed.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "TableTestSupport.h"
#include "Vision/Table/Pagemind_TableRec.h"
#include "Vision/Table/TableRecResult.h"

using namespace Pagemind::Vision::TableRec;
using namespace pagemind_test;

namespace {



using Span = std::array<int, 4>;

// Cells and colours are parallel lists matched by index, so they must grow together. The span is
// first row, last row, first column, last column, counted from 1; the box is left, top, right,
// bottom; the colour is red, green, blue.
void AddCell(TableRecResult& result, Span span, std::array<int, 4> box, std::array<int, 3> colour)
{
    result.cells.push_back({span, box});
    result.cell_colors.push_back(colour);
}

TEST(TableExportTest, BackgroundColourOfARegion)
{
    cv::Mat image(40, 60, CV_8UC3, cv::Scalar(255, 255, 255));
    image(cv::Rect(0, 0, 30, 20)).setTo(cv::Scalar(204, 102, 51));  // BGR of (51, 102, 204)
    // 18 dark pixels out of the region's 600, too few to displace the fill as the answer.
    image(cv::Rect(2, 2, 6, 3)).setTo(cv::Scalar(0, 0, 0));          // a little text
    // The 1 x 3 region and the one starting at x = -1 lie on the coloured patch, so white there is
    // the fallback and not a measured colour. A region that leaves the picture is thus not clipped
    // to it.
    const struct {
        base::_rectangle region;
        std::array<int, 3> colour;
        int tolerance;
    } cases[] = {
        {Rect(0, 0, 30, 20), {51, 102, 204}, 2},
        {Rect(30, 20, 2, 2), {255, 255, 255}, 0},
        {Rect(0, 0, 1, 3), {255, 255, 255}, 0},     // too few pixels for four clusters
        {Rect(50, 30, 11, 5), {255, 255, 255}, 0},  // past the right edge
        {Rect(-1, 0, 10, 5), {255, 255, 255}, 0},
        {base::_rectangle{}, {255, 255, 255}, 0},
    };
    for (const auto& c : cases) {
        const auto colour = util::GetBackgroundColor(image, c.region);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(colour[k], c.colour[k], c.tolerance) << c.region.x << "," << c.region.y << " " << k;
    }
    EXPECT_EQ(util::GetBackgroundColor(cv::Mat(), Rect(0, 0, 5, 5)), (std::array<int, 3>{255, 255, 255}));

    // Four colours in equal shares: the answer does not depend on what drew numbers before.
    cv::Mat quarters(20, 20, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    // Each colour covers 100 of the 400 pixels, so no share is larger and the choice could easily
    // vary with the clusters' starting points.
    quarters(cv::Rect(0, 0, 10, 10)).setTo(cv::Scalar(0, 0, 200, 255));
    quarters(cv::Rect(10, 0, 10, 10)).setTo(cv::Scalar(0, 200, 0, 255));
    quarters(cv::Rect(0, 10, 10, 10)).setTo(cv::Scalar(200, 0, 0, 255));
    const auto first = util::GetBackgroundColor(quarters, Rect(0, 0, 20, 20));
    // Advances OpenCV's per-thread generator, from which its clustering draws, so the second call
    // would start from another state unless the function fixes it.
    for (int k = 0; k < 5; ++k)
        cv::theRNG().next();
    EXPECT_EQ(util::GetBackgroundColor(quarters, Rect(0, 0, 20, 20)), first);
}

TEST(TableExportTest, ExportCopiesLinesAndCellsFromRowOne)
{
    const cv::Mat image(100, 100, CV_8UC3, cv::Scalar(255, 255, 255));
    _table table;
    table.attr.rows = 2;
    table.attr.cols = 1;
    table.attr.angle = 1.5f;
    table.attr.real_row_lines = {{0, 0, 100, 0}};
    table.reclines.rec_row_lines = {{0, 50, 100, 50}};
    table.attr.real_col_lines = {{0, 0, 0, 100}};
    // The cells are given out of order and one of them twice, so the export has to sort and merge
    // them before copying.
    table.cells = {Cell(2, 2, 1, 1, Rect(0, 50, 100, 50)), Cell(1, 1, 1, 1, Rect(0, 0, 100, 50)),
                   Cell(2, 2, 1, 1, Rect(0, 50, 100, 50))};
    TableRecResult result;
    util::ExportTable(image, table, &result);
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(result.angle, 1.5f);
    // The real lines come first and the ones in reclines follow, in a single list.
    EXPECT_EQ(result.row_lines, (std::vector<std::array<int, 4>>{{0, 0, 100, 0}, {0, 50, 100, 50}}));
    EXPECT_EQ(result.col_lines.size(), 1u);
    ASSERT_EQ(result.cells.size(), 2u);
    EXPECT_EQ(result.cells[0].first, (Span{1, 1, 1, 1}));
    // The box changes form on the way: x, y, width and height become left, top, right and bottom.
    EXPECT_EQ(result.cells[0].second, (std::array<int, 4>{0, 0, 100, 50}));
    EXPECT_EQ(result.cell_colors.size(), 2u);
    // The merging is done in the table passed in, so the caller's three cells are now two.
    EXPECT_EQ(table.cells.size(), 2u);

    // No cell starts in row 1, so nothing is exported, and the table's own cells are emptied too.
    table.cells = {Cell(2, 2, 1, 1, Rect(0, 50, 100, 50))};
    TableRecResult none;
    util::ExportTable(image, table, &none);
    EXPECT_TRUE(none.cells.empty());
    EXPECT_TRUE(table.cells.empty());
    std::string json = "kept";
    // Both writers refuse a result without cells and leave the output string as it was, so callers
    // must check the return value before using the text.
    EXPECT_FALSE(Pagemind_TableRec::Table2Json(&none, json));
    EXPECT_FALSE(Pagemind_TableRec::Table2Html(&none, json));
    EXPECT_EQ(json, "kept");
}

TEST(TableExportTest, JsonAndHtmlOfATableWithSpans)
{
    TableRecResult result;
    result.type = "std";
    result.rows = 2;
    result.cols = 3;
    result.box = {0, 0, 300, 70};
    // The rule at 10 is listed twice but counts once: the positions 10, 40 and 70 give two heights
    // of 30. The page box starts at 0, which shows that heights come from the lines and not from
    // the box.
    result.row_lines = {{0, 10, 300, 10}, {0, 10, 300, 10}, {0, 40, 300, 40}, {0, 70, 300, 70}};
    result.col_lines = {{0, 10, 0, 70}, {100, 10, 100, 70}, {200, 10, 200, 70}, {300, 10, 300, 70}};
    AddCell(result, {1, 1, 1, 2}, {0, 10, 200, 40}, {255, 0, 16});
    AddCell(result, {1, 2, 3, 3}, {200, 10, 300, 70}, {1, 2, 171});
    AddCell(result, {2, 2, 1, 1}, {0, 40, 100, 70}, {255, 255, 255});
    AddCell(result, {2, 2, 2, 2}, {100, 40, 200, 70}, {0, 0, 0});

    std::string json;
    ASSERT_TRUE(Pagemind_TableRec::Table2Json(&result, json));
    // Builds the expected text of one cell; the position lists its four corners clockwise from the
    // top left.
    auto cell = [](const std::string& span, const std::string& colour, const std::string& position) {
        return "{" + span + "," + colour + ",\"text\":\"\",\"position\":[" + position + "],\"lines\":[]}";
    };
    const std::string expected =
        "{\"type\":\"table_with_line\",\"angle\":0.0,\"width\":300,\"height\":70,\"rows\":2,\"cols\":3,"
        "\"position\":[0,0,300,0,300,70,0,70],\"height_of_rows\":[30,30],\"width_of_cols\":[100,100,100],"
        "\"table_cells\":[" +
        cell("\"start_row\":1,\"end_row\":1,\"start_col\":1,\"end_col\":2",
             "\"cell_background_color_r\":255,\"cell_background_color_g\":0,\"cell_background_color_b\":16",
             "0,10,200,10,200,40,0,40") +
        "," +
        cell("\"start_row\":1,\"end_row\":2,\"start_col\":3,\"end_col\":3",
             "\"cell_background_color_r\":1,\"cell_background_color_g\":2,\"cell_background_color_b\":171",
             "200,10,300,10,300,70,200,70") +
        "," +
        cell("\"start_row\":2,\"end_row\":2,\"start_col\":1,\"end_col\":1",
             "\"cell_background_color_r\":255,\"cell_background_color_g\":255,\"cell_background_color_b\":255",
             "0,40,100,40,100,70,0,70") +
        "," +
        cell("\"start_row\":2,\"end_row\":2,\"start_col\":2,\"end_col\":2",
             "\"cell_background_color_r\":0,\"cell_background_color_g\":0,\"cell_background_color_b\":0",
             "100,40,200,40,200,70,100,70") +
        "]}";
    EXPECT_EQ(json, expected);
    // Writing JSON also stores the row heights and column widths in the result it was given.
    EXPECT_EQ(result.row_heights, (std::vector<int>{30, 30}));
    EXPECT_EQ(result.col_widths, (std::vector<int>{100, 100, 100}));
    std::string again;
    ASSERT_TRUE(Pagemind_TableRec::Table2Json(&result, again));
    // A second run gives the same text, so the stored sizes are replaced and do not pile up.
    EXPECT_EQ(again, json);

    std::string html;
    ASSERT_TRUE(Pagemind_TableRec::Table2Html(&result, html));
    // Each cell's size is taken from its own box, such as 200 x 30 for the one over two columns,
    // and span attributes appear only above 1. Colours are two upper-case hex digits per channel:
    // 16 becomes 10 and 171 becomes AB. The cell reaching down from row 1 is not repeated in row
    // 2.
    EXPECT_EQ(html,
              "<table border='1' width='300px' height='70px'>\n<tr>"
              "<th width='200px' height='30px' colspan='2' bgcolor='#FF0010'></th>"
              "<th width='100px' height='60px' rowspan='2' bgcolor='#0102AB'></th>"
              "</tr>\n<tr>"
              "<th width='100px' height='30px' bgcolor='#FFFFFF'></th>"
              "<th width='100px' height='30px' bgcolor='#000000'></th>"
              "\t</tr>\n</table>");

    // Three rows over two distinct row positions give one height; an unruled table and no
    // page box.
    result.rows = 3;
    result.type = "rimless";
    result.box = {};
    result.row_lines = {{0, 10, 300, 10}, {0, 40, 300, 40}};
    ASSERT_TRUE(Pagemind_TableRec::Table2Json(&result, json));
    EXPECT_NE(json.find("\"type\":\"table_without_line\""), std::string::npos);
    // With an empty page box the size falls to 0 and is not worked out from the lines.
    EXPECT_NE(json.find("\"width\":0,\"height\":0"), std::string::npos);
    EXPECT_NE(json.find("\"position\":[0,0,0,0,0,0,0,0]"), std::string::npos);
    EXPECT_NE(json.find("\"height_of_rows\":[30],"), std::string::npos);
    ASSERT_TRUE(Pagemind_TableRec::Table2Html(&result, html));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test that ignores the rest.
    EXPECT_EQ(html.rfind("<table border='1' width='0px' height='0px'>\n", 0), 0u);
}

TEST(TableExportTest, HtmlPlaceholdersWhereAWideSpanCovers)
{
    TableRecResult result;
    result.rows = 2;
    result.cols = 3;
    AddCell(result, {1, 1, 1, 1}, {0, 0, 10, 10}, {0, 0, 0});
    // Covers columns 2 and 3 in both rows, so row 2 has just one cell of its own.
    AddCell(result, {1, 2, 2, 3}, {10, 0, 30, 20}, {0, 0, 0});
    AddCell(result, {2, 2, 1, 1}, {0, 10, 10, 20}, {0, 0, 0});
    std::string html;
    ASSERT_TRUE(Pagemind_TableRec::Table2Html(&result, html));
    // Row 2 gets one bare placeholder for the covered pair of columns, whereas the single-column
    // row span in the test before leaves none. The table size is 0 because no page box was set,
    // while cells still take theirs from their boxes.
    EXPECT_EQ(html,
              "<table border='1' width='0px' height='0px'>\n<tr>"
              "<th width='10px' height='10px' bgcolor='#000000'></th>"
              "<th width='20px' height='20px' colspan='2' rowspan='2' bgcolor='#000000'></th>"
              "</tr>\n<tr>"
              "<th width='10px' height='10px' bgcolor='#000000'></th>"
              "<th></th>"
              "\t</tr>\n</table>");
}

}  // namespace
