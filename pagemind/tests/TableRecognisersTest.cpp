#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "Vision/Table/PagemindTableRec_RimlessTable.h"
#include "Vision/Table/PagemindTableRec_STDTable.h"
#include "Vision/Table/Pagemind_TableRec.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <random>
#include <string>

using namespace Pagemind::Vision::TableRec;
using namespace pagemind_test;
using base::line;

namespace {


_block Region(int x, int y, int w, int h)
{
    return SingleUnitBlock(Rect(x, y, w, h));
}



TEST(RuledRecogniserTest, NothingRecognisedLeavesTheResult)
{
    PagemindTableRec_STDTable ruled;
    PagemindTableRec_RimlessTable unruled;
    TableRecResult result;
    result.rows = 7;
    cv::Mat empty;
    EXPECT_FALSE(ruled.infer(empty, {}, &result));
    EXPECT_FALSE(unruled.infer(empty, {{0, 0, 50, 0, 50, 20, 0, 20}}, &result));
    cv::Mat blank(100, 200, CV_8UC3, cv::Scalar(255, 255, 255));
    EXPECT_FALSE(ruled.infer(blank, {}, &result));
    EXPECT_EQ(blank.at<cv::Vec3b>(0, 50), cv::Vec3b(0, 0, 0));  // the painted frame stays
    EXPECT_FALSE(unruled.infer(blank, {}, &result));
    EXPECT_EQ(result.rows, 7);
    EXPECT_TRUE(result.cells.empty());
}

TEST(RuledRecogniserTest, RegionsAreCutAlongRowLines)
{
    const struct {
        int x1, x2;
        size_t pieces;
    } cases[] = {{30, 230, 1}, {29, 230, 2}, {29, 210, 1}, {29, 211, 2}};
    for (const auto& c : cases) {
        _block region = Region(20, 0, 200, 100);
        const std::vector<line> rows = {{0, 0, 300, 0}, {c.x1, 50, c.x2, 50}, {0, 100, 300, 100}};
        const auto pieces = PagemindTableRec_STDTable::StrongSegmentationByHorizon(region, rows);
        ASSERT_EQ(pieces.size(), c.pieces) << c.x1 << "-" << c.x2;
        if (c.pieces == 2) {
            EXPECT_EQ(pieces[0].rect.height, 50);
            EXPECT_EQ(pieces[1].rect.y, 50);
            EXPECT_EQ(pieces[1].rect.x, 20);
        }
    }
    // The first and last row lines never cut.
    _block region = Region(20, 0, 200, 100);
    const auto pieces =
        PagemindTableRec_STDTable::StrongSegmentationByHorizon(region, {{0, 30, 300, 30}, {0, 60, 300, 60}});
    EXPECT_EQ(pieces.size(), 1u);
}

TEST(RuledRecogniserTest, RegionsAreCutAlongColumnLines)
{
    // The last column line cuts too; what is left must be 11 px wide to count.
    for (const auto& [width, pieces] : {std::pair{200, 2u}, std::pair{201, 3u}}) {
        _block region = Region(20, 0, width, 100);
        const std::vector<line> cols = {{20, 0, 20, 100}, {120, -5, 120, 105}, {210, 0, 210, 100}};
        EXPECT_EQ(PagemindTableRec_STDTable::StrongSegmentationByVertical(region, cols).size(), pieces) << width;
    }
    // A column line that stops 10 px short of the bottom does not cut.
    _block region = Region(20, 0, 200, 100);
    EXPECT_EQ(PagemindTableRec_STDTable::StrongSegmentationByVertical(region, {{20, 0, 20, 100}, {120, 0, 120, 90}}).size(),
              1u);
}

TEST(RuledRecogniserTest, RowsAndColumnsAreNumberedFromTheLines)
{
    // A cell starts at a line at most 9 px above its top. A first line that starts and ends
    // nothing is not counted.
    const struct {
        int top, count;
        std::array<int, 4> rowsOfCells;
    } rowCases[] = {{9, 2, {1, 1, 2, 2}}, {10, 1, {0, 0, 1, 1}}};
    for (const auto& c : rowCases) {
        std::vector<_block> cells = {Block(0, c.top, 100, 50 - c.top), Block(0, 50, 100, 50)};
        std::vector<line> rows = {{0, 0, 100, 0}, {0, 50, 100, 50}, {0, 100, 100, 100}, {0, 100, 3, 100}};
        EXPECT_EQ(PagemindTableRec_STDTable::SetHorizonCells(cells, rows), c.count) << c.top;
        EXPECT_EQ(rows.size(), 3u);  // the short line went
        EXPECT_EQ((std::array<int, 4>{cells[0].start_row, cells[0].end_row, cells[1].start_row, cells[1].end_row}),
                  c.rowsOfCells)
            << c.top;
    }

    // A column line exactly at 95 % of a cell's width does not end it; beyond, it does.
    for (const auto& [x, ends] : {std::pair{95, false}, std::pair{96, true}}) {
        std::vector<_block> cells = {Block(0, 0, 100, 50)};
        std::vector<line> cols = {{0, 0, 0, 50}, {x, 0, x, 50}, {200, 0, 200, 50}};
        PagemindTableRec_STDTable::SetVerticalCells(cells, cols);
        EXPECT_EQ(cells[0].end_col, ends ? 1 : 2) << x;
    }
    std::vector<_block> none;
    std::vector<line> lines = {{0, 0, 10, 0}};
    EXPECT_EQ(PagemindTableRec_STDTable::SetHorizonCells(none, lines), -1);
    std::vector<_block> one = {Block(0, 0, 10, 10)};
    std::vector<line> shortLines = {{0, 0, 3, 0}};
    EXPECT_EQ(PagemindTableRec_STDTable::SetHorizonCells(one, shortLines), 0);
}

TEST(UnruledRecogniserTest, BlocksAreCutAtImageLines)
{
    // A box whose bottom lies 9 px below the line stays above it; at 10 px it opens the piece below.
    for (const auto& [bottom, above] : {std::pair{109, 2u}, std::pair{110, 1u}}) {
        _block block;
        block.units = {Unit(10, 50, 60, 20, 1), Unit(10, bottom - 20, 60, 20, 2), Unit(10, 150, 60, 20, 3)};
        block.succ(0, 0);
        const auto pieces = PagemindTableRec_RimlessTable::StrongSegmentationByHorizon(block, {{0, 100, 300, 100}});
        ASSERT_EQ(pieces.size(), 2u) << bottom;
        EXPECT_EQ(pieces[0].units.size(), above) << bottom;
        EXPECT_EQ(pieces[0].rect.x, 10);
    }
    // A line above or below every box cuts nothing.
    for (const int y : {10, 300}) {
        _block block;
        block.units = {Unit(10, 50, 60, 20, 1), Unit(10, 90, 60, 20, 2)};
        block.succ(0, 0);
        const auto pieces = PagemindTableRec_RimlessTable::StrongSegmentationByHorizon(block, {{0, y, 300, y}});
        ASSERT_EQ(pieces.size(), 1u) << y;
        EXPECT_EQ(pieces[0].units.size(), 2u);
    }
}

TEST(UnruledRecogniserTest, RowLinesTakeBlocksPastTheirMiddle)
{
    // Block from y 20 to 40: a line at its middle (30) does not take it, one pixel lower does.
    for (const auto& [y, taken] : {std::pair{30, false}, std::pair{31, true}}) {
        std::vector<_block> blocks = {Block(10, 20, 50, 20)};
        std::vector<line> rows = {{0, 0, 200, 0}, {0, y, 200, y}, {0, 100, 200, 100}};
        EXPECT_EQ(PagemindTableRec_RimlessTable::SetHorizonCells(blocks, rows), 1);
        // Taken, the line moves to the bottom of the block; else it is blanked and the next takes it.
        EXPECT_EQ(rows[1], (taken ? line{0, 40, 200, 40} : line{})) << y;
        EXPECT_EQ(blocks[0].start_row, 1);
    }
    // A row line 4 px below the previous one is blanked even though it takes a block; 5 px survives.
    for (const auto& [gap, kept] : {std::pair{4, false}, std::pair{5, true}}) {
        std::vector<_block> blocks = {Block(10, 2, 50, 4)};
        std::vector<line> rows = {{0, 1, 200, 1}, {0, 1 + gap, 200, 1 + gap}};
        PagemindTableRec_RimlessTable::SetHorizonCells(blocks, rows);
        EXPECT_EQ(!rows[1].isEmpty(), kept) << gap;
    }
    std::vector<_block> blocks = {Block(10, 20, 50, 20)};
    std::vector<line> single = {{0, 0, 200, 0}};
    EXPECT_EQ(PagemindTableRec_RimlessTable::SetHorizonCells(blocks, single), 0);
}

TEST(UnruledRecogniserTest, ColumnLinesEndBlocksPastNinetyPerCent)
{
    for (const auto& [x, ends] : {std::pair{90, false}, std::pair{91, true}}) {
        std::vector<_block> blocks = {Block(0, 0, 100, 20)};
        std::vector<line> rows = {{0, 0, 300, 0}, {0, 20, 300, 20}};
        std::vector<line> cols = {{0, 0, 0, 20}, {x, 0, x, 20}, {300, 0, 300, 20}};
        EXPECT_EQ(PagemindTableRec_RimlessTable::SetVerticalCells(blocks, rows, cols), 1) << x;
        EXPECT_EQ(blocks[0].end_col, 1);
        EXPECT_EQ(cols[1].isEmpty(), !ends) << x;
    }
}

TEST(UnruledRecogniserTest, StraightBoxesStayAsTheyAre)
{
    PagemindTableRec_RimlessTable::Boxes boxes = {{10, 20, 110, 21, 111, 40, 9, 41}};
    const auto before = boxes;
    PagemindTableRec_RimlessTable::correction_rects(boxes);
    // Only the corners the builder reads may change; the others are kept.
    EXPECT_EQ(boxes[0][3], before[0][3]);
    EXPECT_EQ(boxes[0][4], before[0][4]);
    EXPECT_EQ(boxes[0][6], before[0][6]);
    EXPECT_EQ(boxes[0][7], before[0][7]);
    EXPECT_LE(std::abs(boxes[0][0] - before[0][0]), 1);
    EXPECT_LE(std::abs(boxes[0][5] - before[0][5]), 1);
}

}  // namespace

namespace {

// Small pictures of random rules with random text boxes: whatever comes out is a grid that the
// export can write.
TEST(TableRecognisersRandomTest, AnyAnswerIsAWritableGrid)
{
    std::mt19937 random(20261219);
    auto next = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    int answered = 0;
    for (int round = 0; round < 120; ++round) {
        const int width = 40 + next(200), height = 40 + next(160);
        cv::Mat image(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
        cv::rectangle(image, cv::Rect(0, 0, width, height), cv::Scalar(0, 0, 0));
        for (int i = next(8); i > 0; --i) {
            if (next(2))
                cv::line(image, {0, next(height)}, {width - 1 - next(10), 0}, cv::Scalar(0, 0, 0));
            const int y = next(height), x = next(width);
            cv::line(image, {next(10), y}, {width - 1, y}, cv::Scalar(0, 0, 0));
            cv::line(image, {x, next(10)}, {x, height - 1}, cv::Scalar(0, 0, 0));
        }
        PagemindTableRec_RimlessTable::Boxes boxes;
        for (int i = next(25); i > 0; --i) {
            const int x = next(width) - 3, y = next(height) - 3, w = 2 + next(60), h = 2 + next(20);
            boxes.push_back({x, y, x + w, y, x + w, y + h, x, y + h});
        }
        for (const bool ruled : {true, false}) {
            cv::Mat copy = image.clone();
            TableRecResult result;
            const bool found = ruled ? PagemindTableRec_STDTable().infer(copy, boxes, &result)
                                     : PagemindTableRec_RimlessTable().infer(copy, boxes, &result);
            if (!found)
                continue;
            ++answered;
            SCOPED_TRACE(std::to_string(round) + (ruled ? " ruled" : " unruled"));
            // The ruled recogniser answers only grids of a row and a column at least; the
            // unruled one may answer an empty count, which the export then refuses to write.
            const bool grid = result.rows >= 1 && result.cols >= 1;
            if (ruled) {
                EXPECT_TRUE(grid);
            }
            ASSERT_EQ(result.cells.size(), result.cell_colors.size());
            for (const auto& [span, box] : result.cells) {
                EXPECT_LE(span[0], std::max(result.rows, 0));
                EXPECT_LE(span[2], std::max(result.cols, 0));
                EXPECT_LE(span[0], span[1]);
                EXPECT_LE(span[2], span[3]);
            }
            std::string text;
            EXPECT_EQ(Pagemind_TableRec::Table2Json(&result, text), grid && !result.cells.empty());
            EXPECT_EQ(Pagemind_TableRec::Table2Html(&result, text), grid && !result.cells.empty());
        }
    }
    EXPECT_GT(answered, 0);
}

}  // namespace
