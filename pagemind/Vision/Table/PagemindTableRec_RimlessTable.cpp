/*
 * Builds the grid of an unruled table from its text boxes. infer cuts the text blocks at the
 * horizontal lines found in the image, derives row and column lines from blocks and gaps, and then
 * numbers the blocks against those lines. Rows must be settled before columns, because the column
 * pass takes the cleaned row lines. Both passes sort blocks and lines in place, blank the lines
 * they refuse and move others, so the caller has to delete the blanked ones afterwards. Row and
 * column numbers start at 1, and 0 means not numbered yet.
 */
#include "Vision/Table/PagemindTableRec_RimlessTable.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

#include "Vision/Table/Postprocess.h"
#include "Vision/Table/TableBlockUtils.h"
#include "Vision/Table/TableLineExtraction.h"
#include "Vision/Table/TableLineUtils.h"
#include "Vision/Table/TableRowColLines.h"

namespace Pagemind::Vision::TableRec {

namespace {

// Fits a block between two edges, 3 px inside the first; a band whose edges cross leaves it.
void SnapVertically(_block& b, int top, int bottom)
{
    // The far edge stays on the band's edge: a band from 10 to 50 gives y 13 and height 37, which
    // ends at 50.
    if (top <= bottom) {
        b.rect.y = top + 3;
        b.rect.height = bottom - (top + 3);
    }
}

void SnapHorizontally(_block& b, int left, int right)
{
    if (left <= right) {
        b.rect.x = left + 3;
        b.rect.width = right - (left + 3);
    }
}

}  // namespace

PagemindTableRec_RimlessTable::PagemindTableRec_RimlessTable() = default;

PagemindTableRec_RimlessTable::PagemindTableRec_RimlessTable(const Boxes& boxes) : recs(std::make_unique<TRecs>(boxes)) {}

PagemindTableRec_RimlessTable::~PagemindTableRec_RimlessTable() = default;

void PagemindTableRec_RimlessTable::Init(const Boxes& boxes)
{
    recs = std::make_unique<TRecs>(boxes);
}

bool PagemindTableRec_RimlessTable::infer(cv::Mat& image, const Boxes& boxes, TableRecResult* result)
{
    // A new builder for each call, so nothing from Init or from an earlier table is carried over.
    recs = std::make_unique<TRecs>(boxes);
    if (recs->Empty() || image.empty())
        return false;
    recs->Init();
    std::vector<_block> blocks = recs->GetBlocks();
    cv::Mat scratch;
    const std::vector<base::line> horizontal = util::GetLinesFromTable(image, scratch, boxes, false).first;
    // This is a copy: column lines added to the builder in the loop below do not show up in it.
    _table working = recs->GetTable();
    util::SortBlocks(blocks);

    // The count is fixed before the loop because pieces are appended to the same vector; without
    // it the new pieces would be cut again. Blocks are reached by index, since an insert may move
    // the storage.
    const size_t n = blocks.size();
    for (size_t i = 0; i < n; ++i) {
        std::vector<_block> pieces = StrongSegmentationByHorizon(blocks[i], horizontal);
        // A block of type 2 is split further into separate chains, and the gaps between these
        // chains supply extra column lines. Other blocks are replaced by their pieces as they are.
        if (blocks[i].type == 2) {
            std::vector<_block> chains;
            for (auto& piece : pieces) {
                auto found = Postprocess::SplitIsolateBlock(piece);
                chains.insert(chains.end(), found.begin(), found.end());
            }
            util::DeleteEmptyBlock(chains);
            util::SortBlocks(chains);
            blocks.insert(blocks.end(), chains.begin(), chains.end());
            recs->AddRecColLines(util::CreateGapColLine(chains));
        } else {
            blocks.insert(blocks.end(), pieces.begin(), pieces.end());
        }
        // The pieces now stand in for the source block, so it is emptied here and removed by
        // DeleteEmptyBlock after the loop.
        blocks[i].clear();
    }
    util::DeleteEmptyBlock(blocks);
    Postprocess::SetType2Block(blocks, working);
    Postprocess::SplitType1Block(blocks);
    util::DeleteEmptyBlock(blocks);
    util::SortBlocks(blocks);
    if (working.reclines.rec_col_lines.empty())
        return false;

    const int width = image.cols, height = image.rows;
    std::vector<base::line> rowLines = util::GetRowLines(blocks, 0, width, 0, height);
    // Has to run before DeleteEmptyLine, since this is the call that blanks the refused row lines.
    const int rowCount = SetHorizonCells(blocks, rowLines);
    util::DeleteEmptyLine(rowLines);
    // Read from the builder again to include the gap lines added in the loop.
    std::vector<base::line> columnLines = recs->GetTable().reclines.rec_col_lines;
    util::DeleteInvalidVerticalLine(blocks, columnLines);
    if (rowLines.size() < 2 || columnLines.size() < 2)
        return false;
    // The outer columns are stretched to the image's edges. The size test above guarantees two
    // different lines here.
    columnLines.front().x1 = columnLines.front().x2 = 0;
    columnLines.back().x1 = columnLines.back().x2 = width;

    const int columnCount = SetVerticalCells(blocks, rowLines, columnLines);
    util::DeleteEmptyLine(columnLines);
    util::MergeCells(blocks);
    util::DeleteInvalidBlock(blocks, 0, 0, width, height);
    recs->SetTableRect(0, 0, width, height);
    recs->SetTableRowCount(rowCount);
    recs->SetTableColCount(columnCount);
    util::NormalizeTableLines(rowLines, columnLines);
    util::NormalizeVerticalLines(blocks, columnLines);
    // Compared as unsigned: a count of -1 never passes.
    if (rowLines.size() <= static_cast<size_t>(static_cast<unsigned>(rowCount)) ||
        columnLines.size() <= static_cast<size_t>(static_cast<unsigned>(columnCount)))
        return false;
    // At this point there is at least one more line than there are bands, as the edges require: 3
    // rows need 4 row lines, and 3 lines would have been refused.
    recs->SetRecRowLines(rowLines);
    recs->SetRecColLines(columnLines);
    Postprocess::FillUpEmptyCell(blocks, columnLines, columnCount);
    util::SortBlocks(blocks);
    recs->SetBlocks(blocks);

    // Taken again because the earlier copy lacks the final lines, counts and blocks.
    working = recs->GetTable();
    working.attr.type = 2;
    Postprocess::CorrectTable(working);
    util::ExportTable(image, working, result);
    return true;
}

// Cuts a block into pieces at the horizontal lines, in the order the lines are given. The block is
// used up by this: it keeps only what is left after the last cut, and that rest is added as the
// final piece if it still has lines.
std::vector<_block> PagemindTableRec_RimlessTable::StrongSegmentationByHorizon(_block& block,
                                                                              const std::vector<base::line>& lines)
{
    std::vector<_block> result;
    for (auto& unit : block.units)
        unit.marked = false;
    _block piece;
    int last = 0;
    for (const auto& line : lines) {
        const int index = util::SpliteBlockByHorizonLine(block, line, piece);
        if (piece.line_count == 0)
            continue;
        result.push_back(piece);
        last = index;
    }
    // The leading units up to the last cut already belong to pieces. The minimum keeps the erase
    // inside the vector when the index exceeds its size.
    block.units.erase(block.units.begin(), block.units.begin() + std::min<size_t>(last, block.units.size()));
    block.succ(0, 0);
    if (block.line_count != 0)
        result.push_back(block);
    return result;
}

int PagemindTableRec_RimlessTable::SetHorizonCells(std::vector<_block>& blocks, std::vector<base::line>& rowLines)
{
    if (blocks.empty() || rowLines.empty())
        return -1;
    for (auto& block : blocks)
        block.marked = false;
    std::stable_sort(rowLines.begin(), rowLines.end(), [](const base::line& a, const base::line& b) { return a.y1 < b.y1; });
    std::stable_sort(blocks.begin(), blocks.end(), [](const _block& a, const _block& b) { return a.rect.y < b.rect.y; });
    if (rowLines.size() < 2)
        return 0;

    int row = 1;
    // The lambdas capture row by reference, so they follow it as it advances.
    auto bandTop = [&] { return util::GetVerticalLine(rowLines, row).y1; };
    auto bandBottom = [&] { return util::GetVerticalLine(rowLines, row + 1).y1; };
    // A block joins the first line that lies below its middle and starts no more than about 5 px
    // right of its left edge. A block at y 100 with height 20 needs a line below 110.
    auto joins = [&](const _block& b, const base::line& L) {
        return !b.marked && L.x1 < b.rect.x + 5 && L.y1 > b.rect.y + 0.5 * b.rect.height;
    };
    auto join = [&](_block& b) {
        b.marked = true;
        b.start_row = b.end_row = row;
    };
    for (size_t i = 1; i < rowLines.size(); ++i) {
        auto& L = rowLines[i];
        int lowest = 0;
        int crossed = 0;
        for (auto& b : blocks) {
            // Blocks are sorted by top edge, so the scan can stop at the first one well below the
            // line.
            if (b.rect.y - 10 > L.y1)
                break;
            if (joins(b, L)) {
                join(b);
                // The bottom is read before snapping, which would replace the measured text edge
                // with the band's edge.
                lowest = std::max(lowest, b.bottom());
                const int t = bandTop(), u = bandBottom();
                SnapVertically(b, t, u);
                if (t <= u && t + 8 < L.y1 && L.y1 < u + 5)
                    ++crossed;
            } else if (b.rect.y + 5 < L.y1 && L.y1 < b.bottom() + 5) {
                ++crossed;
            }
        }
        // A line that no block joins, or one within 4 px of the line before, is refused. The row
        // number does not advance, so blocks already joined share their row with those of the next
        // line kept.
        if (lowest == 0 || L.y1 - rowLines[i - 1].y1 <= 4) {
            L.blank();
            continue;
        }
        // The line runs through some block, so it moves down to the lowest joined bottom. With the
        // line at 50 and a joined block ending at 56, it moves to 56, and a block at y 40 with
        // height 24, whose middle is 52, now joins too. Blocks already in the row are snapped
        // again because their band has changed.
        if (crossed > 0) {
            L.y1 = L.y2 = lowest;
            for (auto& b : blocks) {
                if (joins(b, L)) {
                    join(b);
                    SnapVertically(b, bandTop(), bandBottom());
                } else if (b.start_row == row) {
                    SnapVertically(b, bandTop(), bandBottom());
                }
            }
        }
        ++row;
    }
    return row - 1;
}

// Works like the row pass, but a block may span columns: it starts at the first line right of its
// left edge and ends at the first line past 90% of its width. A block at x 100 with width 50 ends
// at a line beyond 145. Blocks must arrive with start_col 0, since a number already set is kept.
int PagemindTableRec_RimlessTable::SetVerticalCells(std::vector<_block>& blocks, const std::vector<base::line>& rowLines,
                                                    std::vector<base::line>& columnLines)
{
    if (blocks.empty() || columnLines.empty())
        return -1;
    for (auto& block : blocks)
        block.marked = false;
    std::stable_sort(columnLines.begin(), columnLines.end(),
                     [](const base::line& a, const base::line& b) { return a.x1 < b.x1; });
    std::stable_sort(blocks.begin(), blocks.end(), [](const _block& a, const _block& b) { return a.rect.x < b.rect.x; });
    if (columnLines.size() < 2)
        return 0;

    int col = 1;
    // The band of a block ending at column c: from its first column's line to line c + 1.
    auto bandLeft = [&](const _block& b) {
        return b.start_col == 0 ? 0 : util::GetVerticalLine(columnLines, b.start_col).x1;
    };
    auto bandRight = [&] { return util::GetVerticalLine(columnLines, col + 1).x1; };
    auto ends = [&](const _block& b, const base::line& L) {
        return !b.marked && L.x1 > b.rect.x + 0.9 * b.rect.width;
    };
    for (size_t i = 1; i < columnLines.size(); ++i) {
        auto& L = columnLines[i];
        int rightmost = 0;
        int crossed = 0;
        for (auto& b : blocks) {
            if (b.rect.x > L.x1)
                break;
            if (b.rect.x < L.x1 && b.start_col == 0)
                b.start_col = col;
            if (ends(b, L)) {
                b.marked = true;
                b.end_col = col;
                rightmost = std::max(rightmost, b.right());
                const int l = bandLeft(b), r = bandRight();
                SnapHorizontally(b, l, r);
                if (l <= r && l + 8 < L.x1 && L.x1 < b.right() - 5) {
                    if (b.start_col == 0)
                        b.start_col = col;
                    ++crossed;
                }
            } else if (b.rect.x + 5 < L.x1 && L.x1 < b.right() - 5) {
                if (b.start_col == 0)
                    b.start_col = col;
                ++crossed;
            }
        }
        // No block ends at this line, so it separates nothing; the column number is kept for the
        // next line.
        if (rightmost == 0) {
            L.blank();
            continue;
        }
        // The line cuts through a block and is moved to the rightmost edge of those that ended
        // here. More blocks may end at the new position, and those already in the column are
        // fitted to it again.
        if (crossed > 0) {
            L.x1 = L.x2 = rightmost;
            for (auto& b : blocks) {
                if (ends(b, L)) {
                    b.marked = true;
                    b.end_col = col;
                    SnapHorizontally(b, bandLeft(b), bandRight());
                } else if (b.end_col == col) {
                    SnapHorizontally(b, bandLeft(b), bandRight());
                }
            }
        }
        ++col;
        util::GrowthLine(blocks, rowLines, L);
    }
    return col - 1;
}

void PagemindTableRec_RimlessTable::correction_rects(Boxes& boxes)
{
    for (auto& q : boxes) {
        // Entries 0, 1, 2 and 5 are read as left, top, right and bottom.
        const std::vector<cv::Point2f> corners = {
            {static_cast<float>(q[0]), static_cast<float>(q[1])},
            {static_cast<float>(q[2]), static_cast<float>(q[1])},
            {static_cast<float>(q[2]), static_cast<float>(q[5])},
            {static_cast<float>(q[0]), static_cast<float>(q[5])},
        };
        const cv::RotatedRect turned = cv::minAreaRect(corners);
        if (turned.angle == 0.0f || turned.angle == -90.0f)
            continue;
        const cv::Rect upright = turned.boundingRect();
        // Only the four entries read above are written back; the other four keep their values.
        q[0] = upright.x;
        q[1] = upright.y;
        q[2] = upright.x + upright.width;
        q[5] = upright.y + upright.height;
    }
}

}  // namespace Pagemind::Vision::TableRec
