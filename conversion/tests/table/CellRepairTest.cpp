// The repair both grid finders end with: repeats dropped, clashes refused, holes filled.

#include "TableShapes.h"

#include "conversion/utils/nim_algorithm.h"

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

using nimbra::utils::NIMAlgorithm;

struct Expected {
    CellPosition at;
    Rect rect;
};

void expectCells(const TableObject& table, const std::vector<Expected>& expected)
{
    // Sizes must match before the loop indexes both lists by k. A failed ASSERT leaves just this
    // helper, so the calling test carries on.
    ASSERT_EQ(table.table_cells.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& [p, r] = table.table_cells[k];
        EXPECT_EQ(p.start_row, expected[k].at.start_row);
        EXPECT_EQ(p.end_row, expected[k].at.end_row);
        EXPECT_EQ(p.start_col, expected[k].at.start_col);
        EXPECT_EQ(p.end_col, expected[k].at.end_col);
        EXPECT_FLOAT_EQ(r.x0, expected[k].rect.x0);
        EXPECT_FLOAT_EQ(r.y0, expected[k].rect.y0);
        EXPECT_FLOAT_EQ(r.x1, expected[k].rect.x1);
        EXPECT_FLOAT_EQ(r.y1, expected[k].rect.y1);
    }
}

// The 100 by 100 position plays no part in the expected rectangles: holes are placed by running
// sums of heights and widths, which is why both lists need one entry for each row and column.
TableObject grid(int rows, int cols, std::vector<int> heights, std::vector<int> widths, std::vector<Cell> cells)
{
    TableObject table = tableOf({0, 0, 100, 100}, std::move(cells));
    table.rows = rows;
    table.cols = cols;
    table.height_of_rows = std::move(heights);
    table.width_of_cols = std::move(widths);
    return table;
}

TEST(CellRepairTest, HolesAreFilledWithOneByOneCellsAndTheListSorted)
{
    // A header over both columns, one cell below: the hole at (2, 2) gets its grid rectangle.
    TableObject table = grid(2, 2, {10, 20}, {30, 40},
                             {cell(1, 1, 1, 2, {0, 0, 70, 10}), cell(2, 2, 1, 1, {0, 10, 30, 30})});
    ASSERT_TRUE(NIMAlgorithm::check_table_cell(table));
    // The hole runs in x from 30 to 30 + 40 = 70 and in y from 10 to 10 + 20 = 30.
    expectCells(table, {{{1, 1, 1, 2}, {0, 0, 70, 10}}, {{2, 2, 1, 1}, {0, 10, 30, 30}}, {{2, 2, 2, 2}, {30, 10, 70, 30}}});
}

TEST(CellRepairTest, RepeatsGoClashesAreRefused)
{
    const Cell a = cell(1, 1, 1, 1, {0, 0, 10, 10});
    // `left` counts the cells after the call. A refused list keeps its length here, 3 of 3 and 2
    // of 2, so the result tells of a clash and the list does not.
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        bool usable;
        size_t left;
    } cases[] = {
        {"two equal neighbours", {a, a, cell(1, 1, 2, 2, {10, 0, 20, 10})}, true, 2},
        {"same start, other rectangle", {a, cell(1, 1, 1, 1, {0, 0, 10, 11}), cell(1, 1, 2, 2, {10, 0, 20, 10})}, false, 3},
        {"same start, other end", {a, cell(1, 1, 1, 2, {0, 0, 10, 10})}, false, 2},
        {"every position covered", {a, cell(1, 1, 2, 2, {10, 0, 20, 10})}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableObject table = grid(1, 2, {10}, {10, 10}, c.cells);
        EXPECT_EQ(NIMAlgorithm::check_table_cell(table), c.usable);
        EXPECT_EQ(table.table_cells.size(), c.left);
    }
}

TEST(CellRepairTest, NoRowsAddsNothingButStillSorts)
{
    // The repeated (1, 1, 2, 2) goes and the rest is put in row order, although there is no row to
    // fill.
    TableObject table = grid(0, 2, {}, {10, 10}, {cell(2, 2, 1, 1), cell(1, 1, 2, 2), cell(1, 1, 2, 2)});
    ASSERT_TRUE(NIMAlgorithm::check_table_cell(table));
    expectCells(table, {{{1, 1, 2, 2}, {}}, {{2, 2, 1, 1}, {}}});
}

TEST(CellRepairTest, OneCellOfAThreeByTwoGridGetsFiveMore)
{
    // Row 2 starts at y 10 and column 2 runs from x 20 to 20 + 30 = 50, so the given cell already
    // fits its place and the six cells tile the grid.
    TableObject table = grid(3, 2, {10, 10, 10}, {20, 30}, {cell(2, 2, 2, 2, {20, 10, 50, 20})});
    ASSERT_TRUE(NIMAlgorithm::check_table_cell(table));
    expectCells(table, {{{1, 1, 1, 1}, {0, 0, 20, 10}}, {{1, 1, 2, 2}, {20, 0, 50, 10}},
                        {{2, 2, 1, 1}, {0, 10, 20, 20}}, {{2, 2, 2, 2}, {20, 10, 50, 20}},
                        {{3, 3, 1, 1}, {0, 20, 20, 30}}, {{3, 3, 2, 2}, {20, 20, 50, 30}}});
}

TEST(CellRepairTest, AnInvertedCellMarksNothingAndStays)
{
    // Start column 2 lies past end column 1, so the cell covers no position and both places of the
    // grid count as holes: 1 + 2 = 3 cells. Two of them then start at (1, 2), which would be
    // refused as input, so clashes are judged before the filling.
    TableObject table = grid(1, 2, {10}, {10, 10}, {cell(1, 1, 2, 1, {1, 1, 2, 2})});
    ASSERT_TRUE(NIMAlgorithm::check_table_cell(table));
    ASSERT_EQ(table.table_cells.size(), 3u);
    EXPECT_EQ(table.table_cells[0].first.start_col, 1);  // the filled hole (1, 1)
    EXPECT_EQ(table.table_cells[1].first.end_col, 1);    // the inverted cell, by its start column 2
    EXPECT_EQ(table.table_cells[2].first.start_col, 2);  // its own hole (1, 2)
}

}  // namespace
}  // namespace orlo::test
