/*
 * Checks the geometry behind table recognition: tracing cells from drawn ruling, filtering,
 * merging and splitting blocks, and deriving row and column lines from them. The tracing tests
 * draw black rules on a white picture, while the others build block lists directly and need no
 * image. Several helpers sort, mark or shorten the list they are given, so results are read from
 * the argument as well as from the return value. Many cases sit on either side of a limit, and
 * changing a constant in the helpers will move them.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>

#include "TableTestSupport.h"
#include "Vision/Table/TableBlockUtils.h"
#include "Vision/Table/TableRowColLines.h"

using namespace Pagemind::Vision::TableRec;
using namespace pagemind_test;
using base::line;

namespace {





// Takes width before height, the reverse of the cv::Mat constructor, so that calls read like the
// rectangles drawn on the picture.
cv::Mat White(int width, int height)
{
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
}

// The outline lies inside the w x h area, so a box of the picture's full size runs along its
// outermost pixels. LINE_8 draws without smoothing, which keeps the picture purely black and
// white.
void Box(cv::Mat& image, int x, int y, int w, int h)
{
    cv::rectangle(image, cv::Rect(x, y, w, h), cv::Scalar(0, 0, 0), 1, cv::LINE_8);
}

TEST(TableBlocksTest, CellsOfTheDrawnRuling)
{
    cv::Mat empty;
    EXPECT_TRUE(util::GetBlocksFromTable(empty).empty());
    cv::Mat narrow = White(29, 200);
    Box(narrow, 0, 0, 29, 200);
    // The rectangle is closed, yet a picture 29 pixels wide yields no blocks.
    EXPECT_TRUE(util::GetBlocksFromTable(narrow).empty());

    // One closed rectangle: the outer contour goes as the largest, the cell remains.
    cv::Mat single = White(200, 100);
    Box(single, 0, 0, 200, 100);
    auto blocks = util::GetBlocksFromTable(single);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NEAR(blocks[0].rect.width, 200, 3);
    // A block traced from ruling carries a single unit.
    EXPECT_EQ(blocks[0].units.size(), 1u);

    // A 2 x 2 grid: four cells, largest first.
    cv::Mat grid = White(300, 200);
    Box(grid, 0, 0, 300, 200);
    cv::line(grid, {0, 80}, {299, 80}, cv::Scalar(0, 0, 0));
    cv::line(grid, {120, 0}, {120, 199}, cv::Scalar(0, 0, 0));
    blocks = util::GetBlocksFromTable(grid);
    ASSERT_EQ(blocks.size(), 4u);
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_GE(blocks[i - 1].rect.area, blocks[i].rect.area);
    // The rules at x = 120 and y = 80 leave the lower right cell as the largest, about 180 x 120,
    // so it comes first.
    EXPECT_NEAR(blocks[0].rect.x, 120, 2);
    EXPECT_NEAR(blocks[0].rect.y, 80, 2);
}

TEST(TableBlocksTest, SmallCellsFallToTheAreaLimit)
{
    // Rules dx and dy apart enclose a cell whose traced box is one pixel larger each way.
    const struct {
        // Spacing 9 x 9 gives a box of 10 x 10 = 100, which is dropped; 10 x 9 gives 11 x 10 =
        // 110, which is kept.
        int dx, dy;
        bool kept;
    } cases[] = {{9, 9, false}, {10, 9, true}, {9, 10, true}};
    for (const auto& c : cases) {
        cv::Mat image = White(300, 300);
        Box(image, 0, 0, 300, 300);
        for (const int x : {100, 100 + c.dx})
            cv::line(image, {x, 0}, {x, 299}, cv::Scalar(0, 0, 0));
        for (const int y : {100, 100 + c.dy})
            cv::line(image, {0, y}, {299, y}, cv::Scalar(0, 0, 0));
        const auto blocks = util::GetBlocksFromTable(image);
        // 121 is 11 x 11, above the small cell in each case; its neighbours are about 100 pixels
        // long and stay well clear of it.
        const auto small = std::count_if(blocks.begin(), blocks.end(), [](const _block& b) { return b.rect.area <= 121; });
        EXPECT_EQ(small, c.kept ? 1 : 0) << c.dx << "x" << c.dy;
        // Two rules each way inside the frame make 3 x 3 cells, less the small one when it is
        // dropped.
        EXPECT_EQ(blocks.size(), c.kept ? 9u : 8u) << c.dx << "x" << c.dy;
    }
}

TEST(TableBlocksTest, LargeRulingIsTracedAtWorkingScale)
{
    // Rules one pixel wide, as the line extraction draws them, also along the edges.
    for (const auto& [width, height, scaled] :
         {std::tuple{1441, 1441, true}, std::tuple{1668, 1564, true}, std::tuple{1441, 1440, false}}) {
        // Only the pictures with both sides above 1440 are traced at reduced scale; one side of
        // exactly 1440 keeps 1441 x 1440 at full size.
        cv::Mat image = White(width, height);
        Box(image, 0, 0, width, height);
        cv::line(image, {0, 700}, {width - 1, 700}, cv::Scalar(0, 0, 0), 1);
        cv::line(image, {600, 0}, {600, height - 1}, cv::Scalar(0, 0, 0), 1);
        const auto blocks = util::GetBlocksFromTable(image);
        ASSERT_EQ(blocks.size(), 4u) << width << "x" << height;
        for (const auto& b : blocks) {
            // Scaling back can push an edge slightly past the picture, hence the few pixels of
            // allowance.
            EXPECT_LE(b.rect.x + b.rect.width, width + 3);
            EXPECT_LE(b.rect.y + b.rect.height, height + 3);
        }
        // The unit keeps the box at the scale it was traced at.
        const auto& largest = blocks.front();
        // Only the block's box is scaled back, so its width differs from the unit's exactly when
        // the picture was reduced. Code that mixes the two must account for this.
        EXPECT_EQ(largest.units[0].rect.width != largest.rect.width, scaled);
        EXPECT_NEAR(largest.rect.x, 600, 4);
        EXPECT_NEAR(largest.rect.y, 700, 4);
    }
    std::vector<_block> blocks = {Block(480, 480, 96, 96)};
    // Boxes grow by 1441 / 960: the width 96 gives 144.1 and ends as 144, and the x of 720.5 ends
    // as 720.
    util::RevertOriginalBlockPosition(1441, 1441, blocks);
    EXPECT_EQ(blocks[0].rect.x, 720);  // 480 x 1441 / 960 = 720.5
    EXPECT_EQ(blocks[0].rect.width, 144);
}

TEST(TableBlocksTest, RemovalsKeepOrder)
{
    // The second block has no width and goes in the first pass. An offset of -3 is tolerated but
    // -4 is not, in x as in y, and the block at 5000 stays although the area given is 100 x 100.
    std::vector<_block> blocks = {Block(0, 0, 10, 10), Block(5, 5, 0, 10), Block(-3, 0, 10, 10), Block(-4, 0, 10, 10),
                                  Block(0, -4, 10, 10), Block(5000, 5000, 10, 10)};
    util::DeleteEmptyBlock(blocks);
    EXPECT_EQ(blocks.size(), 5u);
    util::DeleteInvalidBlock(blocks, 0, 0, 100, 100);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].rect.x, 0);
    EXPECT_EQ(blocks[1].rect.x, -3);
    EXPECT_EQ(blocks[2].rect.x, 5000);
}

TEST(TableBlocksTest, MergeCellsMakesSpansDisjoint)
{
    // Both cells claim column 2. After sorting, the cell starting in column 1 keeps it, and the
    // other is cut from columns 2-3 to column 3 alone.
    std::vector<_block> cells = {Cell(1, 1, 2, 3, Rect(50, 0, 10, 10)), Cell(1, 1, 1, 2, Rect(0, 0, 10, 10))};
    util::MergeCells(cells);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].start_col, 3);
    EXPECT_EQ(cells[1].end_col, 3);

    // Same box, different spans: one when they meet after sorting, two when a cell lies between.
    cells = {Cell(1, 1, 1, 1), Cell(1, 1, 2, 2)};
    util::MergeCells(cells);
    EXPECT_EQ(cells.size(), 1u);
    cells = {Cell(1, 1, 1, 1), Cell(1, 1, 3, 3), Cell(1, 1, 2, 2, Rect(40, 0, 5, 5))};
    util::MergeCells(cells);
    EXPECT_EQ(cells.size(), 3u);
}

TEST(TableBlocksTest, SplitAtAHorizontalLine)
{
    const line at100{0, 100, 500, 100};
    _block block;
    block.rect = Rect(20, 0, 60, 200);
    block.units = {Unit(0, 80, 10, 29), Unit(0, 95, 10, 15), Unit(0, 150, 10, 20)};  // bottoms 109, 110, 170
    _block upper;
    // A unit goes to the upper part while its bottom is less than 10 below the line: 109
    // qualifies, 110 stops the walk. The result is 1 because a unit was found below.
    EXPECT_EQ(util::SpliteBlockByHorizonLine(block, at100, upper), 1);
    ASSERT_EQ(upper.units.size(), 1u);
    // Units that were taken stay in the source block and are only marked, which keeps later calls
    // from taking them again.
    EXPECT_TRUE(block.units[0].marked);
    EXPECT_FALSE(block.units[1].marked);
    // The upper block inherits x and width from the block being split, not from its units, which
    // start at 0 and are 10 wide.
    EXPECT_EQ(upper.rect.x, 20);
    EXPECT_EQ(upper.rect.width, 60);
    EXPECT_EQ(upper.line_count, 1);

    // Marked units are passed over; the first unmarked one stops the walk.
    EXPECT_EQ(util::SpliteBlockByHorizonLine(block, at100, upper), 1);
    // The output block is cleared at the start of each call, so the unit from the first split is
    // gone.
    EXPECT_TRUE(upper.units.empty());
    EXPECT_EQ(upper.rect.area, 0);
    EXPECT_EQ(upper.line_count, 0);

    // No unit below the line: 0, and the collected units are not finished.
    _block above;
    above.units = {Unit(0, 10, 10, 20), Unit(0, 40, 10, 20)};
    // Both bottoms, 30 and 80, lie above the line, so the walk runs out of units without meeting
    // one that stops it.
    EXPECT_EQ(util::SpliteBlockByHorizonLine(above, at100, upper), 0);
    EXPECT_EQ(upper.units.size(), 2u);
    EXPECT_EQ(upper.line_count, 0);
}

TEST(TableBlocksTest, OverlapTestsAndSearches)
{
    // The first box ends at 10. Touching there counts as meeting, while the stricter test wants 5
    // shared pixels: an offset of 5 shares 5, an offset of 6 only 4.
    const struct {
        int x2;
        bool meets, sharesFive;
    } cases[] = {{10, true, false}, {5, true, true}, {6, true, false}, {11, false, false}};
    for (const auto& c : cases) {
        const auto a = Rect(0, 0, 10, 10), b = Rect(c.x2, 0, 10, 10);
        EXPECT_EQ(util::IsOverlapRect(a, b), c.meets) << c.x2;
        EXPECT_EQ(util::IsOverlapBlockRect(a, b), c.sharesFive) << c.x2;
        // Here the second box is moved down instead of right: this test compares extents in y,
        // with the same limit of 5.
        EXPECT_EQ(util::IsOverlapRectHorizon(Rect(0, 0, 10, 10), Rect(0, c.x2, 10, 10)), c.sharesFive) << c.x2;
    }
    const std::vector<_unit> units = {Unit(0, 0, 10, 1, 0, true), Unit(0, 0, 10, 1), Unit(0, 0, 10, 1)};
    // The first unit is marked, so the search from the back gives 2 and the one from the front 1;
    // with nothing unmarked the answer is -1.
    EXPECT_EQ(util::GetUnmarkedIndexBack(units), 2);
    EXPECT_EQ(util::GetUnmarkedIndexFront(units), 1);
    EXPECT_EQ(util::GetUnmarkedIndexFront({}), -1);
    std::vector<_block> blocks(2);
    blocks[0].marked = true;
    EXPECT_EQ(util::GetUnmarkedBlockIndexFront(blocks), 1);
    blocks[1].marked = true;
    EXPECT_EQ(util::GetUnmarkedBlockIndexFront(blocks), -1);
}

TEST(TableBlockLinesTest, GapLinesBetweenColumnGroups)
{
    const std::vector<_block> twoColumns = {Block(10, 10, 80, 20), Block(130, 10, 70, 20), Block(10, 40, 80, 20),
                                            Block(130, 40, 70, 20)};
    auto blocks = twoColumns;
    // The line stands midway between the right edge 90 and the left edge 130, and runs from the
    // top at 10 to one past the lowest bottom, 60.
    EXPECT_EQ(util::CreateGapColLine(blocks), (std::vector<line>{{110, 10, 110, 61}}));
    EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end(), [](const _block& b) { return b.marked; }));

    blocks = {Block(10, 10, 80, 20), Block(10, 40, 80, 20)};
    EXPECT_TRUE(util::CreateGapColLine(blocks).empty());

    // Two blocks below, side by side: the walk ends and the group that took nothing is lost.
    blocks = {Block(10, 10, 200, 20), Block(10, 40, 80, 20), Block(130, 40, 70, 20)};
    EXPECT_EQ(util::CreateGapColLine(blocks), (std::vector<line>{{110, 40, 110, 61}}));

    // Three groups of which two share 5 px in x: the top one goes.
    blocks = {Block(10, 0, 60, 20), Block(100, 10, 50, 20), Block(200, 10, 50, 20), Block(50, 40, 30, 20)};
    const auto lines = util::CreateGapColLine(blocks);
    ASSERT_EQ(lines.size(), 2u);
    // 90 is midway between 80, the right edge of the block at x = 50, and 100; measured from the
    // first block's edge at 70 it would be 85.
    EXPECT_EQ(lines[0].x1, 90);
}

TEST(TableBlockLinesTest, ColumnAndRowLines)
{
    std::vector<_block> columns = {Block(100, 0, 50, 40), Block(300, 0, 50, 40)};
    const auto colLines = util::GetColLines(columns);
    ASSERT_EQ(colLines.size(), 3u);
    // Lines come from right to left: the outer right edge, the middle of the gap between 150 and
    // 300, then the outer left edge.
    EXPECT_EQ(colLines[0].x1, 350);
    EXPECT_EQ(colLines[1].x1, 225);
    EXPECT_EQ(colLines[2].x1, 100);
    // The caller's list is itself reordered from right to left.
    EXPECT_EQ(columns[0].rect.x, 300);
    std::vector<_block> none;
    EXPECT_TRUE(util::GetColLines(none).empty());
    EXPECT_TRUE(util::GetRowLines(none, 0, 200, 0, 100).empty());

    // Takes the blocks by value, so each case works on its own copy, and keeps only the height of
    // each line.
    auto ys = [](std::vector<_block> blocks, int top = 0, int bottom = 100) {
        std::vector<int> out;
        for (const auto& l : util::GetRowLines(blocks, 0, 200, top, bottom))
            out.push_back(l.y1);
        return out;
    };
    // The first two blocks overlap in y and form one band ending at 32, so the line falls at (32 +
    // 50) / 2 = 41. The limits 0 and 100 are added around it.
    EXPECT_EQ(ys({Block(0, 10, 50, 20), Block(100, 12, 50, 20), Block(0, 50, 50, 20)}), (std::vector<int>{0, 41, 100}));
    EXPECT_EQ(ys({Block(0, 10, 50, 20), Block(0, 50, 50, 20)}), (std::vector<int>{0, 40, 100}));
    EXPECT_EQ(ys({Block(0, 10, 50, 20)}), (std::vector<int>{0, 100}));
    // With the top at 45, the line found at 40 in the case before falls outside and is left out.
    EXPECT_EQ(ys({Block(0, 10, 50, 20), Block(0, 50, 50, 20)}, 45), (std::vector<int>{45, 100}));
    // Sharing exactly 5 px joins one band; 4 px starts another.
    EXPECT_EQ(ys({Block(0, 10, 50, 20), Block(100, 25, 50, 20)}).size(), 2u);
    EXPECT_EQ(ys({Block(0, 10, 50, 20), Block(100, 26, 50, 20)}).size(), 3u);
}

}  // namespace
