/*
 * Pins the integer geometry that table recognition rests on. A rectangle keeps its centre and area
 * as stored values beside position and size, so the tests check which operations refresh them and
 * which leave them as they were. Units feed a block, whose succ derives box and line statistics
 * from them; blocks in turn feed a table, whose succ installs them as cells. The sort functions
 * and block equality are checked at the exact pixel where their answer changes. Tests build their
 * own values and share no state.
 */
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "Vision/Table/TableGeometry.h"

using namespace Pagemind::Vision::TableRec;
using namespace pagemind_test;

namespace {




TEST(TableGeometryTest, RectangleFromCornersAndContains)
{
    base::_rectangle r;
    // The bottom right corner (10, 40) is given first and (0, 20) second; x and y still come out
    // as the smaller coordinates, and the centre as 0 + 10 / 2 and 20 + 20 / 2.
    r.init(10, 40, 0, 20);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.height, 20);
    EXPECT_EQ(r.center_x, 5);
    EXPECT_EQ(r.center_y, 30);
    EXPECT_EQ(r.area, 200);

    // The left and top edges belong to the box, the right and bottom ones do not: with x from 0 to
    // 10, 9 is inside and 10 is outside.
    const struct {
        int px, py;
        bool inside;
    } points[] = {{0, 20, true}, {9, 39, true}, {10, 20, false}, {0, 40, false}, {-1, 25, false}};
    for (const auto& p : points)
        EXPECT_EQ(r.contains(p.px, p.py), p.inside) << p.px << "," << p.py;
    r.destroy();
    EXPECT_EQ(r.area, 0);
    EXPECT_EQ(r.x, 0);
}

TEST(TableGeometryTest, ReadingOrderOfUnitsComparesWithinBands)
{
    // b lies `apart` px below a and to its left.
    const struct {
        int apart;
        bool aFirst, bFirst;
    } cases[] = {{9, false, true}, {10, false, false}, {11, true, false}};
    // Below 10 px of vertical distance x decides, so b at x 10 precedes a at x 100. Above it the
    // higher unit wins. At exactly 10 neither precedes the other, so a sort treats them as
    // equivalent.
    for (const auto& c : cases) {
        const _unit a = Unit(100, 50, 20, 10), b = Unit(10, 50 + c.apart, 20, 10);
        EXPECT_EQ(util::SortUnit(a, b), c.aFirst) << c.apart;
        EXPECT_EQ(util::SortUnit(b, a), c.bFirst) << c.apart;
    }
}

TEST(TableGeometryTest, SuccDerivesBoxAndLineStatistics)
{
    _block b;
    b.units = {Unit(30, 130, 40, 20, 2), Unit(10, 100, 50, 20, 1)};
    b.start_row = 4;
    // Zero for both arguments takes the vertical extent from the units: 100 to 150, height 50.
    // Horizontally they span 10 to 70, and the gap is 130 - (100 + 20) = 10.
    b.succ(0, 0);
    EXPECT_EQ(b.rect.y, 100);
    EXPECT_EQ(b.rect.height, 50);
    EXPECT_EQ(b.rect.x, 10);
    EXPECT_EQ(b.rect.width, 60);
    EXPECT_EQ(b.units.front().rect.y, 100);  // sorted into reading order
    EXPECT_EQ(b.type, 1);
    EXPECT_EQ(b.line_count, 2);
    EXPECT_EQ(b.line_gap, 10);
    EXPECT_EQ(b.rect.area, 3000);

    // With x and width back at zero the extent derived above no longer counts as fixed. Nonzero
    // arguments to succ are the top and bottom edges, overriding the units: 300 - 20 = 280.
    b.rect.x = 0;
    b.rect.width = 0;
    b.succ(20, 300);
    EXPECT_EQ(b.rect.y, 20);
    EXPECT_EQ(b.rect.height, 280);
    EXPECT_EQ(b.rect.center_y, 160);

    _block single;
    single.units = {Unit(5, 5, 10, 10, 3)};
    single.succ(0, 0);
    EXPECT_EQ(single.type, 1);
    EXPECT_EQ(single.line_count, 1);
    EXPECT_EQ(single.line_gap, 0);

    _block sideBySide;
    // Tops 3 px apart put both units on one line, which gives type 2 where stacked units or a lone
    // one give 1.
    sideBySide.units = {Unit(10, 100, 20, 10, 1), Unit(50, 103, 20, 10, 1)};
    sideBySide.succ(0, 0);
    EXPECT_EQ(sideBySide.type, 2);

    // A fixed horizontal extent survives when x and width are positive.
    _block fixed;
    fixed.units = {Unit(10, 10, 200, 10, 1)};
    fixed.setWidth(50, 80);
    fixed.succ(0, 0);
    EXPECT_EQ(fixed.rect.x, 50);
    EXPECT_EQ(fixed.rect.width, 30);
    // A left edge of 0 is not positive, so the extent is taken from the unit again although the
    // right edge is 80.
    fixed.setWidth(0, 80);
    fixed.succ(0, 0);
    EXPECT_EQ(fixed.rect.x, 10);
    EXPECT_EQ(fixed.rect.width, 200);

    // Without units the box and statistics go, the span stays; clear keeps the score too.
    b.score = 0.5;
    b.units.clear();
    b.succ(0, 0);
    EXPECT_EQ(b.rect.area, 0);
    EXPECT_EQ(b.line_count, 0);
    EXPECT_EQ(b.score, 0);
    EXPECT_EQ(b.start_row, 4);
    // The succ without units has just zeroed the score, so it is set again to show that clear
    // leaves it alone.
    b.score = 0.5;
    b.units = {Unit(1, 1, 10, 10, 1)};
    b.succ(0, 0);
    b.clear();
    EXPECT_TRUE(b.units.empty());
    EXPECT_EQ(b.rect.area, 0);
    EXPECT_EQ(b.type, 0);
    EXPECT_EQ(b.score, 0.5);
    EXPECT_EQ(b.start_row, 4);
}

TEST(TableGeometryTest, MergeRectGrowsTheBoxButNotTheCentre)
{
    _block b;
    b.mergeRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(b.rect.width, 10);
    EXPECT_EQ(b.rect.center_x, 5);
    // The union runs from -5 to 10, giving 15 x 15 and a fresh area, while the centre stays at the
    // 5 set by the first merge.
    b.mergeRect(Rect(-5, -5, 2, 2));
    EXPECT_EQ(b.rect.x, -5);
    EXPECT_EQ(b.rect.y, -5);
    EXPECT_EQ(b.rect.width, 15);
    EXPECT_EQ(b.rect.height, 15);
    EXPECT_EQ(b.rect.area, 225);
    EXPECT_EQ(b.rect.center_x, 5);
}

TEST(TableGeometryTest, TableSuccInstallsCellsOrClearsTheAttributes)
{
    _table table;
    _block a = Block(0, 0, 10, 10), b = Block(20, 0, 10, 10), c = Block(40, 0, 10, 10);
    a.line_gap = 4;
    b.line_gap = 0;
    c.line_gap = 9;
    // Blocks with a gap of 0 are left out of the mean: (4 + 9) / 2 truncates to 6, where counting
    // all three would give 4.
    table.succ({a, b, c});
    EXPECT_EQ(table.cells.size(), 3u);
    EXPECT_EQ(table.attr.line_gap, 6);

    // Nonzero seeds show which attributes an empty succ resets; the cells, left and the lines in
    // reclines must outlive it.
    table.attr.rows = table.attr.cols = table.attr.top = table.attr.bottom = 7;
    table.attr.left = table.attr.type = 3;
    table.attr.real_row_lines = {{1, 2, 3, 4}};
    table.attr.real_col_lines = {{1, 2, 3, 4}};
    table.reclines.rec_col_lines = {{1, 2, 3, 4}};
    table.succ({});
    EXPECT_EQ(table.attr.rows, 0);
    EXPECT_EQ(table.attr.cols, 0);
    EXPECT_EQ(table.attr.top, 0);
    EXPECT_EQ(table.attr.bottom, 0);
    EXPECT_EQ(table.attr.line_gap, 0);
    EXPECT_TRUE(table.attr.real_row_lines.empty());
    EXPECT_TRUE(table.attr.real_col_lines.empty());
    EXPECT_EQ(table.cells.size(), 3u);
    EXPECT_EQ(table.attr.left, 3);
    EXPECT_EQ(table.reclines.rec_col_lines.size(), 1u);
}

TEST(TableGeometryTest, BlockAndCellOrders)
{
    // b is left of a and shares `shared` px of height with it.
    for (const auto& [shared, byX] : {std::pair{5, true}, std::pair{4, false}}) {
        // Sharing 5 of 20 px in height puts two blocks in one row, ordered by x; with 4 px the
        // higher block goes first.
        const _block a = Block(100, 0, 20, 20), b = Block(10, 20 - shared, 20, 20);
        EXPECT_EQ(util::SortRect(b, a), byX) << shared;
        EXPECT_EQ(util::SortRect(a, b), !byX) << shared;
    }
    auto cell = [](int row, int col) {
        _block b;
        b.start_row = row;
        b.start_col = col;
        return b;
    };
    std::vector<_block> cells = {cell(2, 1), cell(1, 3), cell(1, 5), cell(1, 2)};
    util::SortCells(cells);
    const std::pair<int, int> expected[] = {{1, 2}, {1, 3}, {1, 5}, {2, 1}};
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(std::pair(cells[i].start_row, cells[i].start_col), expected[i]) << i;

    // The blocks at y 100 and 102 overlap in height and are ordered by x, 10 before 50; the one at
    // y 0 precedes both.
    std::vector<_block> rows = {Block(50, 100, 10, 10), Block(10, 102, 10, 10), Block(30, 0, 10, 10)};
    util::SortBlocks(rows);
    EXPECT_EQ(rows[0].rect.x, 30);
    EXPECT_EQ(rows[1].rect.x, 10);
    EXPECT_EQ(rows[2].rect.x, 50);
}

TEST(TableGeometryTest, BlocksAreEqualBySpanOrByBox)
{
    _block a = Block(0, 0, 10, 10), b = Block(50, 50, 5, 5);
    a.start_row = b.start_row = 1;
    a.end_col = b.end_col = 2;
    EXPECT_TRUE(a == b);
    b.end_col = 3;
    EXPECT_FALSE(a == b);
    b.rect = a.rect;
    // Equal position and size suffice although the spans differ: area, centre and units have no
    // say in the comparison.
    b.rect.area = 1;
    b.rect.center_x = 99;
    b.units = {Unit(1, 1, 1, 1)};
    EXPECT_TRUE(a == b);
}

}  // namespace
