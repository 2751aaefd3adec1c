/*
 * Checks how text boxes become a table's lines, columns and cells. The builder cases feed
 * four-corner boxes to TRecs, call Init and read the outcome through GetBlocks and GetTable. The
 * Postprocess cases skip that path: they build blocks, cells and table attributes by hand and run
 * one step on them. Those steps mostly change their arguments in place, so the order of calls and
 * the reuse of a table within a test matter.
 */
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "Vision/Table/Postprocess.h"
#include "Vision/Table/TRecs.h"

using namespace Pagemind::Vision::TableRec;
using namespace pagemind_test;
using base::line;

namespace {

using Box = std::array<int, 8>;

// Corners run clockwise from the top left, and the far edges are x + w and y + h. Quad(10, 10, 5,
// 6) gives 10,10, 15,10, 15,16, 10,16, so its bottom is 16.
Box Quad(int x, int y, int w, int h)
{
    return {x, y, x + w, y, x + w, y + h, x, y + h};
}



// The units go in before succ is called, so that call works on the complete block.
_block BlockOf(std::vector<_unit> units)
{
    _block b;
    b.units = std::move(units);
    b.succ(0, 0);
    return b;
}


TEST(TableStructureBuilderTest, TextLinesAndColumnBlocks)
{
    // Areas 29 and 30 px.
    for (const auto& [box, kept] : {std::pair{Quad(10, 10, 29, 1), false}, std::pair{Quad(10, 10, 5, 6), true}}) {
        TRecs recs({box});
        recs.Init();
        // When the only box is dropped, the table bounds stay 0 as well. The kept box gives top 10
        // and bottom 10 + 6 = 16.
        EXPECT_EQ(recs.GetBlocks().size(), kept ? 1u : 0u);
        EXPECT_EQ(recs.GetTable().attr.top, kept ? 10 : 0);
        EXPECT_EQ(recs.GetTable().attr.bottom, kept ? 16 : 0);
    }

    // A box 4 px above the line head's bottom starts a new line; 5 px above, it joins.
    for (const auto& [top, rows] : {std::pair{16, 2}, std::pair{15, 1}}) {
        TRecs recs({Quad(0, 0, 50, 20), Quad(200, top, 50, 20)});
        recs.Init();
        EXPECT_EQ(recs.GetTable().attr.rows, rows) << top;
    }

    // Three stacked boxes and one far right level with the top one.
    TRecs recs({Quad(10, 10, 60, 20), Quad(20, 40, 60, 20), Quad(15, 70, 60, 20), Quad(300, 12, 60, 20)});
    recs.Init();
    // The stacked boxes cover x 10-70, 20-80 and 15-75, so they share a column; 300-360 meets none
    // of them. The right-hand block comes first in the result.
    const auto blocks = recs.GetBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].rect.x, 300);
    EXPECT_EQ(blocks[1].units.size(), 3u);
    for (const auto& b : blocks) {
        EXPECT_EQ(b.rect.y, 10);
        // Blocks are stretched to the table's full height, 90 - 10 = 80, even the right one, whose
        // single box spans only y 12 to 32.
        EXPECT_EQ(b.rect.height, 80);
    }
    const auto& attr = recs.GetTable().attr;
    EXPECT_EQ(attr.cols, 2);
    EXPECT_EQ(attr.rows, 3);
    // Column lines are boundaries, so two columns have three.
    EXPECT_EQ(recs.GetTable().reclines.rec_col_lines.size(), 3u);
    for (const auto& unit : blocks[1].units)
        EXPECT_TRUE(unit.marked);

    // Touching boxes chain; blocks a chain left apart but whose x-ranges meet are merged.
    TRecs touching({Quad(0, 0, 50, 20), Quad(50, 30, 50, 20)});
    // The first box ends at x 50, where the second starts: a shared edge is enough to chain them.
    touching.Init();
    EXPECT_EQ(touching.GetBlocks().size(), 1u);
    // The x-ranges are 0-50, 100-150 and 40-110. The first two do not meet, but the third overlaps
    // both and pulls all of them into one block.
    TRecs apart({Quad(0, 0, 50, 20), Quad(100, 30, 50, 20), Quad(40, 60, 70, 20)});
    apart.Init();
    ASSERT_EQ(apart.GetBlocks().size(), 1u);
    EXPECT_EQ(apart.GetBlocks()[0].units.size(), 3u);
    // The column count stays 2 although one block is left, so it cannot be taken from the number
    // of blocks.
    EXPECT_EQ(apart.GetTable().attr.cols, 2);

    TRecs empty(std::vector<Box>{});
    EXPECT_TRUE(empty.Empty());
    empty.Init();
    EXPECT_TRUE(empty.GetBlocks().empty());
}

TEST(TableStructureBuilderTest, SettersKeepOrTakeTheirArguments)
{
    TRecs recs;
    std::vector<line> lines = {{0, 1, 2, 1}};
    // The setter empties the caller's vector, which is why lines is filled again before its next
    // use.
    recs.SetRealRowLines(lines);
    EXPECT_TRUE(lines.empty());
    std::vector<line> none;
    // An empty list does not clear what is stored: the line set before is still there.
    recs.SetRealRowLines(none);
    EXPECT_EQ(recs.GetTable().attr.real_row_lines.size(), 1u);

    lines = {{5, 0, 5, 9}};
    // Unlike the row lines, column lines leave the caller's vector as it was.
    recs.SetRecColLines(lines);
    EXPECT_EQ(lines.size(), 1u);
    // The empty set is ignored and the add appends, so 1 + 1 = 2 lines remain. Had the set cleared
    // the list, only one would be left.
    recs.SetRecColLines({});
    recs.AddRecColLines({{7, 0, 7, 9}});
    EXPECT_EQ(recs.GetTable().reclines.rec_col_lines.size(), 2u);

    // The second cell has zero width. It is dropped from both the blocks and the table's cells,
    // while the caller's vector is emptied.
    std::vector<_block> blocks = {Cell(1, 1, 1, 1, Rect(0, 0, 10, 10)), Cell(1, 1, 2, 2, Rect(10, 0, 0, 10))};
    recs.SetBlocks(blocks);
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(recs.GetBlocks().size(), 1u);
    EXPECT_EQ(recs.GetTable().cells.size(), 1u);

    recs.SetTableRect(1, 2, 3, 4);
    const auto& attr = recs.GetTable().attr;
    EXPECT_EQ(std::tuple(attr.left, attr.top, attr.right, attr.bottom), std::tuple(1, 2, 3, 4));
}

TEST(TablePostprocessTest, SplitIsolateBlockFollowsSingleLinks)
{
    // Lists the units per group in group order, so a 0 shows a group that exists but is empty.
    auto sizes = [](const std::vector<_block>& groups) {
        std::vector<size_t> out;
        for (const auto& g : groups)
            out.push_back(g.units.size());
        return out;
    };
    _block stacked = BlockOf({Unit(0, 0, 50, 10, 1), Unit(10, 20, 50, 10, 2), Unit(5, 40, 50, 10, 3)});
    auto groups = Postprocess::SplitIsolateBlock(stacked);
    // The x-ranges 0-50, 10-60 and 5-55 overlap from line to line, so one chain takes all three
    // units. The remainder still follows as an empty last group.
    EXPECT_EQ(sizes(groups), (std::vector<size_t>{3, 0}));
    EXPECT_TRUE(groups[0].marked);

    _block sideBySide = BlockOf({Unit(0, 0, 50, 10, 1), Unit(100, 0, 50, 10, 1)});
    groups = Postprocess::SplitIsolateBlock(sideBySide);
    ASSERT_EQ(sizes(groups), (std::vector<size_t>{1, 1}));
    EXPECT_EQ(groups[0].rect.x, 0);
    EXPECT_EQ(groups[1].rect.x, 100);

    // A box over two boxes of the next line starts no chain; the two start their own.
    _block fork = BlockOf({Unit(0, 0, 200, 10, 1), Unit(0, 20, 80, 10, 2), Unit(120, 20, 80, 10, 2)});
    groups = Postprocess::SplitIsolateBlock(fork);
    ASSERT_EQ(sizes(groups), (std::vector<size_t>{1, 1, 1}));
    EXPECT_EQ(groups[0].rect.x, 0);
    EXPECT_EQ(groups[1].rect.x, 120);
    EXPECT_EQ(groups[2].rect.width, 200);  // the remainder

    _block nothing;
    // Even a block without units yields one empty group, so a non-empty result does not mean there
    // are units.
    EXPECT_EQ(sizes(Postprocess::SplitIsolateBlock(nothing)), (std::vector<size_t>{0}));
}

TEST(TablePostprocessTest, Type2BlocksAreHighTightAndFewLined)
{
    _table table;
    table.attr.bottom = 10;
    table.attr.rows = 5;
    _block high;  // scores 0.6999999985, above the single-precision 0.7
    high.rect = Rect(0, 0, 10, 3);
    high.line_count = 3;
    _block spacer;  // one line: never type 2, score left alone; its gap sets G = 10
    spacer.rect = Rect(50, 0, 10, 3);
    spacer.line_count = 1;
    spacer.line_gap = 10;
    spacer.score = 0.25;
    _block lower = high;  // bottom 4: 0.62
    lower.rect = Rect(20, 0, 10, 4);
    std::vector<_block> blocks = {high, spacer, lower};
    Postprocess::SetType2Block(blocks, table);
    EXPECT_EQ(blocks[0].type, 2);
    // Single-precision 0.7 is about 0.699999988, just under this score. Against a double 0.7 the
    // block would fail and become type 1, so the precision of the limit matters.
    EXPECT_DOUBLE_EQ(blocks[0].score, 0.6999999985098837);
    EXPECT_EQ(blocks[1].type, 1);
    EXPECT_EQ(blocks[1].score, 0.25);
    EXPECT_EQ(blocks[2].type, 1);
    EXPECT_EQ(table.attr.line_gap, 10);

    // Below the type-2 region a block needs to beat the weakest type-2 score.
    _block below = high;
    below.rect = Rect(0, 4, 10, 3);  // bottom 7: scores under the weakest
    // The first vector held copies, so high and spacer enter this run unscored. Only table carries
    // state over from the first call.
    blocks = {high, spacer, below};
    Postprocess::SetType2Block(blocks, table);
    EXPECT_EQ(blocks[2].type, 1);
}

TEST(TablePostprocessTest, Type1BlocksSplitIntoBoxes)
{
    std::vector<_block> blocks = {BlockOf({Unit(0, 0, 50, 10, 1), Unit(0, 20, 50, 10, 2), Unit(0, 40, 50, 10, 3)}),
                                  BlockOf({Unit(100, 0, 50, 10, 1)})};
    blocks[0].type = blocks[1].type = 1;
    Postprocess::SplitType1Block(blocks);
    // The three-unit block is split into one block per box, appended at the end: 2 + 3 = 5. The
    // source stays at index 0 with an empty rectangle, and the one-unit block at index 1 is left
    // as it is.
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].rect.area, 0);
    EXPECT_EQ(blocks[1].units.size(), 1u);
    EXPECT_EQ(blocks[4].rect.y, 40);
}

TEST(TablePostprocessTest, FillersForTheHolesOfTheGrid)
{
    // Column c lies between lines c - 1 and c of this zero-based list, so three columns need four
    // lines.
    const std::vector<line> columns = {{0, 0, 0, 90}, {100, 0, 100, 90}, {200, 0, 200, 90}, {300, 0, 300, 90}};
    std::vector<_block> cells = {Cell(1, 1, 1, 1, Rect(0, 0, 100, 30)), Cell(1, 1, 2, 2, Rect(100, 0, 100, 30)),
                                 Cell(1, 1, 3, 3, Rect(200, 0, 100, 30)), Cell(2, 2, 2, 2, Rect(100, 30, 100, 30)),
                                 Cell(3, 3, 1, 3, Rect(0, 60, 300, 30))};
    Postprocess::FillUpEmptyCell(cells, columns, 3);
    // Row 2 has only its middle cell, so columns 1 and 3 are missing. Their fillers go after the
    // five given cells, and the second takes its width from the lines: 300 - 200 = 100.
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(std::tuple(cells[5].start_row, cells[5].start_col, cells[5].rect.x, cells[5].rect.y), std::tuple(2, 1, 0, 30));
    EXPECT_EQ(std::tuple(cells[6].start_row, cells[6].start_col, cells[6].rect.x, cells[6].rect.width), std::tuple(2, 3, 200, 100));

    // Column 1 then a span of 2-3: nothing to fill.
    cells = {Cell(1, 1, 1, 1, Rect(0, 0, 100, 30)), Cell(1, 1, 2, 3, Rect(100, 0, 200, 30))};
    Postprocess::FillUpEmptyCell(cells, columns, 3);
    EXPECT_EQ(cells.size(), 2u);

    // The first cell opens row 2: there is no row before it to close.
    cells = {Cell(2, 2, 2, 2, Rect(100, 30, 100, 30))};
    Postprocess::FillUpEmptyCell(cells, columns, 3);
    // Columns 1 and 3 of row 2 are filled, giving 1 + 2 = 3 cells; row 1 gets none.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1].start_row, 2);
    EXPECT_EQ(cells[2].start_col, 3);

    // More columns than lines: no filler without its lines.
    cells = {Cell(1, 1, 1, 1, Rect(0, 0, 100, 30))};
    Postprocess::FillUpEmptyCell(cells, columns, 5);
    // Columns 2 and 3 are filled. Column 4 would need a fifth line, so columns 4 and 5 are left
    // out.
    EXPECT_EQ(cells.size(), 3u);
}

TEST(TablePostprocessTest, CorrectTableDropsAndSnaps)
{
    _table table;
    table.attr.rows = 2;
    table.attr.cols = 2;
    table.cells = {Cell(3, 3, 1, 1, Rect(0, 0, 5, 5)), Cell(2, 3, 1, 1, Rect(0, 40, 50, 20)),
                   Cell(1, 1, 2, 1, Rect(60, 0, 40, 20)), Cell(1, 1, 1, 1, Rect(0, 0, 50, 20)),
                   Cell(1, 1, 1, 1, Rect(1, 1, 50, 20))};
    table.attr.type = 1;
    Postprocess::CorrectTable(table);
    // The cell starting in row 3 of 2 and the later duplicate of row 1, column 1 are dropped. The
    // rest come out ordered by row, then column.
    ASSERT_EQ(table.cells.size(), 3u);
    // This cell came in with its end column before its start column; the end is raised to the
    // start.
    EXPECT_EQ(table.cells[1].end_col, 2);
    EXPECT_EQ(table.cells[2].end_row, 3);
    EXPECT_EQ(table.cells[0].rect.y, 0);  // a ruled table keeps its boxes

    // Unruled: cells reach their last column's line and take their left neighbour's height.
    table = {};
    table.attr = {};
    table.attr.type = 2;
    table.attr.rows = 2;
    table.attr.cols = 2;
    table.attr.left = 0;
    table.attr.top = 0;
    table.attr.right = 300;
    table.attr.bottom = 100;
    table.reclines.rec_col_lines = {{0, 0, 0, 100}, {120, 0, 120, 100}, {300, 0, 300, 100}};
    table.cells = {Cell(1, 1, 1, 1, Rect(10, 5, 50, 20)), Cell(1, 1, 2, 2, Rect(130, 8, 60, 20)),
                   Cell(2, 2, 1, 2, Rect(10, 60, 200, 20))};
    Postprocess::CorrectTable(table);
    const auto& c = table.cells;
    EXPECT_EQ(std::tuple(c[0].rect.x, c[0].rect.y, c[0].rect.width, c[0].rect.height), std::tuple(0, 0, 120, 23));
    EXPECT_EQ(std::tuple(c[1].rect.x, c[1].rect.y, c[1].rect.width, c[1].rect.height), std::tuple(120, 0, 180, 23));
    // The spanning cell starts where row 1 ends, at 23, and reaches the table's bottom: 100 - 23 =
    // 77. Its width runs to the line at 300.
    EXPECT_EQ(std::tuple(c[2].rect.x, c[2].rect.y, c[2].rect.width, c[2].rect.height), std::tuple(0, 23, 300, 77));

    // The first cell not in row 1: it starts at the table's top.
    table.cells = {Cell(2, 2, 1, 1, Rect(10, 60, 50, 20))};
    Postprocess::CorrectTable(table);
    EXPECT_EQ(table.cells[0].rect.y, 0);
}

}  // namespace
