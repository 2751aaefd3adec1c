// Candidate cells into grids: the clean-up, the ruled builder and the builder without rules,
// and the ruled finder on pictures drawn in the test.

#include "TableShapes.h"

#include "conversion/table/nimtable.h"

#include <opencv2/imgproc.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orlo::test {
namespace {

using nimtable::NIMTable;

std::vector<CellPosition> positions(const TableObject& table)
{
    std::vector<CellPosition> out;
    for (const auto& c : table.table_cells)
        out.push_back(c.first);
    return out;
}

MATCHER_P4(At, startRow, endRow, startCol, endCol, "")
{
    return arg.start_row == startRow && arg.end_row == endRow && arg.start_col == startCol && arg.end_col == endCol;
}

TEST(GridCellsTest, CleanupDropsThinHugeAndOverlappedCandidates)
{
    const Rect table{0, 0, 100, 100};
    struct Case {
        const char* what;
        std::vector<Rect> in;
        std::vector<Rect> out;
    } cases[] = {
        {"a single candidate stays, however thin", {{0, 0, 1, 1}}, {{0, 0, 1, 1}}},
        {"4 wide stays, 3 wide goes", {{0, 0, 4, 10}, {50, 0, 53, 10}}, {{0, 0, 4, 10}}},
        {"9,000 stays, 9,001 goes", {{0, 0, 90, 100}, {0, 0, 9001.0f / 100, 100}}, {{0, 0, 90, 100}}},
        {"the smaller of two overlapping goes", {{0, 0, 6, 10}, {2, 0, 12, 10}}, {{2, 0, 12, 10}}},
        {"a nested candidate goes", {{10, 10, 50, 50}, {20, 20, 30, 30}}, {{10, 10, 50, 50}}},
        {"a shared edge keeps both, left to right", {{20, 0, 30, 10}, {10, 0, 20, 10}}, {{10, 0, 20, 10}, {20, 0, 30, 10}}},
        {"by top when the centres are far apart", {{0, 20, 10, 30}, {50, 0, 60, 10}}, {{50, 0, 60, 10}, {0, 20, 10, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rect> rects = c.in;
        NIMTable::cleanup_cell_rects(table, rects);
        ASSERT_EQ(rects.size(), c.out.size());
        for (size_t k = 0; k < rects.size(); ++k) {
            EXPECT_FLOAT_EQ(rects[k].x0, c.out[k].x0);
            EXPECT_FLOAT_EQ(rects[k].x1, c.out[k].x1);
            EXPECT_FLOAT_EQ(rects[k].y0, c.out[k].y0);
        }
    }
}

TEST(GridCellsTest, RuledRowsClusterByBottomsWithinThree)
{
    struct Case {
        std::vector<float> bottoms;
        std::vector<int> heights;
    } cases[] = {
        {{20.0f, 22.5f, 24.9f, 40.0f}, {24, 16}},
        {{20.0f, 23.0f}, {23}},
        {{20.0f, 23.01f}, {20, 3}},
    };
    for (const Case& c : cases) {
        std::vector<Rect> rects;
        for (float b : c.bottoms)
            rects.push_back({float(rects.size()) * 20, b - 10, float(rects.size()) * 20 + 10, b});
        TableObject table = tableOf({0, 0, 200, 50}, {});
        NIMTable::parse_table_cells(rects, table);
        EXPECT_EQ(table.height_of_rows, c.heights);
        EXPECT_EQ(table.rows, int(c.heights.size()));
    }
}

TEST(GridCellsTest, RuledCellsSpanAndEndAtTheTablesSides)
{
    // A header over two columns above two cells; the table is larger than the clustered edges.
    TableObject table = tableOf({100, 200, 262, 233}, {});
    NIMTable::parse_table_cells({{0, 0, 160, 14}, {0, 16, 80, 30}, {82, 16, 160, 30}}, table);
    EXPECT_EQ(table.type, nimbra::base::kStandardTable);
    EXPECT_THAT(positions(table), ::testing::ElementsAre(At(1, 1, 1, 2), At(2, 2, 1, 1), At(2, 2, 2, 2)));
    EXPECT_EQ(table.height_of_rows, (std::vector<int>{14, 16}));
    EXPECT_EQ(table.width_of_cols, (std::vector<int>{80, 80}));
    // The last row and column end at the table's height and width, not at the clustered edge.
    EXPECT_FLOAT_EQ(table.table_cells[2].second.x1, 162);
    EXPECT_FLOAT_EQ(table.table_cells[2].second.y1, 33);

    TableObject one = tableOf({0, 0, 50, 40}, {});
    NIMTable::parse_table_cells({{5, 5, 20, 20}}, one);
    ASSERT_EQ(one.table_cells.size(), 1u);
    EXPECT_FLOAT_EQ(one.table_cells[0].second.x1, 50);
    EXPECT_FLOAT_EQ(one.table_cells[0].second.y1, 40);
}

TEST(GridCellsTest, StreamRowsMeetHalfWayAndHeadingsSpan)
{
    TableObject table = tableOf({0, 0, 100, 50}, {});
    // Rows 10-20 and 30-40: the boundary is 25; the last one the table's height.
    NIMTable::parse_stream_table_cells({{0, 10, 40, 20}, {60, 10, 100, 20}, {0, 30, 40, 40}, {60, 30, 100, 40}}, table);
    EXPECT_EQ(table.type, nimbra::base::kUnstandardTable);
    EXPECT_EQ(table.height_of_rows, (std::vector<int>{25, 25}));
    EXPECT_EQ(table.width_of_cols, (std::vector<int>{50, 50}));
    EXPECT_EQ(table.table_cells.size(), 4u);

    TableObject heading = tableOf({0, 0, 100, 50}, {});
    NIMTable::parse_stream_table_cells({{0, 0, 100, 10}, {0, 20, 40, 30}, {60, 20, 100, 30}}, heading);
    EXPECT_THAT(positions(heading), ::testing::ElementsAre(At(1, 1, 1, 2), At(2, 2, 1, 1), At(2, 2, 2, 2)));
}

TEST(GridCellsTest, StreamCellsClaimingOneColumnAreRepairedOrRefused)
{
    // Two columns (boundary 50) from the first row; the builder appends to cells already there
    // and sorts and repairs old and new together.
    const std::vector<Rect> twoColumns{{0, 0, 40, 10}, {60, 0, 100, 10}};
    struct Case {
        const char* what;
        Cell old;
        std::vector<Rect> rects;
        size_t cells;
        int rows;
    } cases[] = {
        {"two one-column cells in one place give no grid", cell(1, 1, 1, 1), twoColumns, 0, 0},
        {"a wider left cell gives up the shared column", cell(2, 2, 1, 2, {0, 15, 100, 50}),
         {{0, 0, 40, 10}, {60, 0, 100, 10}, {60, 20, 100, 30}}, 4, 2},
        {"else the right cell moves on", cell(2, 2, 1, 1, {0, 15, 50, 50}),
         {{0, 0, 40, 10}, {60, 0, 100, 10}, {0, 20, 100, 30}}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableObject table = tableOf({0, 0, 100, 50}, {c.old});
        NIMTable::parse_stream_table_cells(c.rects, table);
        EXPECT_EQ(table.rows, c.rows);
        ASSERT_EQ(table.table_cells.size(), c.cells);
        if (c.cells == 0)
            continue;
        EXPECT_EQ(table.width_of_cols, (std::vector<int>{50, 50}));
        // The last two cells share row 2 and no longer a column.
        const Cell& left = table.table_cells[2];
        const Cell& right = table.table_cells[3];
        EXPECT_EQ(left.first.end_col, 1);
        EXPECT_EQ(right.first.start_col, 2);
        EXPECT_FLOAT_EQ(left.second.x1, 50);
        EXPECT_FLOAT_EQ(right.second.x0, 50);
    }
}

TEST(GridCellsTest, RuledFinderFindsTheHolesOfTheMesh)
{
    // A framed 2 x 3 grid of 1-pixel rules, the second row's first two cells merged.
    cv::Mat picture(61, 181, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    const cv::Scalar black(0, 0, 0, 255);
    cv::rectangle(picture, {0, 0}, {180, 60}, black, 1);
    cv::line(picture, {0, 30}, {180, 30}, black, 1);
    cv::line(picture, {60, 0}, {60, 30}, black, 1);
    cv::line(picture, {120, 0}, {120, 60}, black, 1);
    TableObject table = tableOf({10, 20, 191, 81}, {});
    ASSERT_TRUE(NIMTable::predict_std_table(picture, table));
    EXPECT_EQ(table.rows, 2);
    EXPECT_EQ(table.cols, 3);
    EXPECT_THAT(positions(table), ::testing::ElementsAre(At(1, 1, 1, 1), At(1, 1, 2, 2), At(1, 1, 3, 3),
                                                         At(2, 2, 1, 2), At(2, 2, 3, 3)));
    // In page coordinates, one colour per cell.
    EXPECT_GE(table.table_cells[0].second.x0, 10);
    EXPECT_GE(table.table_cells[0].second.y0, 20);
    EXPECT_EQ(table.cell_colors.size(), table.table_cells.size());

    // Given the page's path picture, the colours come from it, at the cells' page places: the
    // first cell (10..70, 20..50 on the page) is grey there, the second white.
    cv::Mat page(120, 260, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    cv::rectangle(page, cv::Rect(11, 21, 58, 28), cv::Scalar(128, 128, 128, 255), cv::FILLED);
    TableObject coloured = tableOf({10, 20, 191, 81}, {});
    ASSERT_TRUE(NIMTable::predict_std_table(picture, coloured, page));
    ASSERT_EQ(coloured.cell_colors.size(), coloured.table_cells.size());
    EXPECT_EQ(coloured.cell_colors[0].r, 128u);
    EXPECT_EQ(coloured.cell_colors[1].r, 255u);

    TableObject empty = tableOf({0, 0, 10, 10}, {});
    EXPECT_FALSE(NIMTable::predict_std_table(cv::Mat(), empty));
    // A frame alone: its inside covers most of the picture and is dropped.
    cv::Mat frame(61, 181, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    cv::rectangle(frame, {0, 0}, {180, 60}, black, 1);
    EXPECT_FALSE(NIMTable::predict_std_table(frame, empty));
    EXPECT_TRUE(empty.table_cells.empty());
}

TEST(GridCellsTest, TheOutlineIsThickFromFiftyPixels)
{
    // Two areas of a frameless picture split by one rule; the drawn outline closes them.
    for (int side : {49, 50}) {
        SCOPED_TRACE(side);
        cv::Mat picture(side, 200, CV_8UC4, cv::Scalar(255, 255, 255, 255));
        cv::line(picture, {100, 0}, {100, side - 1}, cv::Scalar(0, 0, 0, 255), 1);
        TableObject table = tableOf({0, 0, 200, float(side)}, {});
        ASSERT_TRUE(NIMTable::predict_std_table(picture, table));
        EXPECT_EQ(table.cols, 2);
        // The holes end where the outline begins: at the last row under a 1-pixel outline,
        // three rows higher under a 5-pixel one.
        EXPECT_EQ(table.height_of_rows[0], side < 50 ? side : side - 3);
    }
}

}  // namespace
}  // namespace orlo::test
