/*
 * Reads a ruled table by cutting the regions its rules enclose into cells. infer finds lines and
 * regions, cuts each region first along the row lines and then along the column lines, and numbers
 * the resulting cells by the lines at which they start and end. The cutting steps expect lines in
 * ascending order, while the numbering steps sort the lines and cells themselves. Numbers start at
 * 1, with 0 standing for a cell not numbered yet.
 */
#include "Vision/Table/PagemindTableRec_STDTable.h"

#include <algorithm>
#include <cstdlib>

#include "Vision/Table/Postprocess.h"
#include "Vision/Table/TableBlockUtils.h"
#include "Vision/Table/TableLineExtraction.h"
#include "Vision/Table/TableLineUtils.h"

namespace Pagemind::Vision::TableRec {

namespace {

// Drops slivers, for example a piece 200 px wide and 4 px high.
void DropSmall(std::vector<_block>& pieces)
{
    std::erase_if(pieces, [](const _block& b) { return b.rect.width < 5 || b.rect.height < 5; });
}

_block Piece(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    base::_rectangle rect;
    rect.init(x1, y1, x2, y2);
    return SingleUnitBlock(rect);
}

// Applied to the rest of a block after cutting, which must measure 11 px both ways. Pieces cut off
// before that only have to pass the 5 px limit of DropSmall.
bool LargeEnough(const _block& block)
{
    return block.rect.width >= 11 && block.rect.height >= 11;
}

}  // namespace

PagemindTableRec_STDTable::PagemindTableRec_STDTable() : recs(std::make_unique<TRecs>()) {}

PagemindTableRec_STDTable::PagemindTableRec_STDTable(const std::vector<pm_rect>& /*ignored*/)
    : PagemindTableRec_STDTable()
{
}

PagemindTableRec_STDTable::~PagemindTableRec_STDTable() = default;

bool PagemindTableRec_STDTable::infer(cv::Mat& image, const std::vector<std::array<int, 8>>& boxes, TableRecResult* result)
{
    if (!recs || image.empty())
        return false;
    // Drawn before the lines and regions are sought, so both are taken from an image that has the
    // frame. The caller's pixels change, so it should hand over a copy if it needs them as they
    // were.
    util::DrawTableBorder(image, 1, 0, 0, 0);
    cv::Mat lineImage;
    auto [rowLines, columnLines] = util::GetLinesFromTable(image, lineImage, boxes, true);
    std::vector<_block> regions = util::GetBlocksFromTable(lineImage);
    if (regions.size() < 2 || rowLines.size() < 2 || columnLines.size() < 2)
        return false;

    std::vector<_block> cells;
    for (auto& region : regions) {
        std::vector<_block> pieces = StrongSegmentationByHorizon(region, rowLines);
        DropSmall(pieces);
        for (size_t i = 0; i < pieces.size(); ++i) {
            // A piece whose centre lies inside the piece just before it covers the same area and
            // would give the same cells twice.
            if (i > 0 && pieces[i - 1].rect.contains(pieces[i].rect.center_x, pieces[i].rect.center_y)) {
                pieces[i].clear();
                continue;
            }
            std::vector<_block> parts = StrongSegmentationByVertical(pieces[i], columnLines);
            DropSmall(parts);
            cells.insert(cells.end(), parts.begin(), parts.end());
        }
    }
    util::DeleteEmptyBlock(cells);

    // Both calls also sort the lines and erase those shorter than 5 px, so the lists have to be
    // tested for emptiness again below.
    const int rowCount = SetHorizonCells(cells, rowLines);
    const int columnCount = SetVerticalCells(cells, columnLines);
    util::SortCells(cells);
    // std::unique removes only neighbouring equals, hence the sort just before.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    if (rowLines.empty() || columnLines.empty() || cells.empty() || rowCount < 1 || columnCount < 1)
        return false;

    // Relies on the column lines being sorted from left to right by SetVerticalCells: the first
    // gives the top left corner and the last the bottom right. The emptiness test above makes
    // front and back valid.
    recs->SetTableRect(columnLines.front().x1, columnLines.front().y1, columnLines.back().x2, columnLines.back().y2);
    recs->SetTableRowCount(rowCount);
    recs->SetTableColCount(columnCount);
    recs->SetRealRowLines(rowLines);
    recs->SetRealColLines(columnLines);
    recs->SetBlocks(cells);
    _table table = recs->GetTable();
    table.attr.type = 1;
    Postprocess::CorrectTable(table);
    util::ExportTable(image, table, result);
    return true;
}

// Cuts a block at every inner row line that crosses it; the first and last lines are skipped as
// outer edges. With lines at 0, 30, 60 and 90, a block from 0 to 90 gives 0 to 30 and 30 to 60 in
// the loop, and the rest, 60 to 90, at the end. The block passed in is left holding that rest.
std::vector<_block> PagemindTableRec_STDTable::StrongSegmentationByHorizon(_block& block,
                                                                          const std::vector<base::line>& rowLines)
{
    std::vector<_block> result;
    const size_t n = rowLines.size();
    for (size_t k = 1; n >= 3 && k + 1 < n; ++k) {
        const auto& L = rowLines[k];
        const int left = block.rect.x, right = block.right(), top = block.rect.y, bottom = block.bottom();
        // A line counts as crossing if it falls short of either side by less than 10 px: one from
        // 105 to 195 still cuts a block from 100 to 200.
        if (L.x1 - 10 < left && L.x2 + 10 > right && L.y1 > top && L.y1 < bottom) {
            result.push_back(Piece(left, top, right, L.y1));
            block.succ(L.y1, bottom);
        }
        // Later lines lie lower still, which holds only while the list runs from top to bottom.
        if (L.y1 > block.bottom())
            break;
    }
    if (LargeEnough(block))
        result.push_back(block);
    return result;
}

// Cuts a block at the column lines that cross its full height, and fits the last part to the
// rules. With lines at 0, 100 and 200, a block from 3 to 197 gives 3 to 100, and the rest is
// widened to 100 to 200.
std::vector<_block> PagemindTableRec_STDTable::StrongSegmentationByVertical(_block& block,
                                                                           const std::vector<base::line>& columnLines)
{
    std::vector<_block> result;
    const size_t n = columnLines.size();
    for (size_t k = 1; n >= 2 && k < n; ++k) {
        const auto& L = columnLines[k];
        const int left = block.rect.x, right = block.right(), top = block.rect.y, bottom = block.bottom();
        if (L.y1 - 10 < top && L.y2 + 10 > bottom && L.x1 > left && L.x1 < right) {
            result.push_back(Piece(left, top, L.x1, bottom));
            block = Piece(L.x1, top, right, bottom);
        }
        // This line is at or beyond the block's right edge, less 5 px, so no later one can cut it.
        // The rest is stretched between the column line nearest its top left corner and this one.
        if (L.x1 + 5 > block.right()) {
            const base::line nearest = util::GetClostestVerticalLineByPoint({block.rect.x, block.rect.y}, columnLines);
            block.setWidth(nearest.x1, L.x1);
            break;
        }
    }
    if (LargeEnough(block))
        result.push_back(block);
    return result;
}

int PagemindTableRec_STDTable::SetHorizonCells(std::vector<_block>& cells, std::vector<base::line>& rowLines)
{
    if (cells.empty() || rowLines.empty())
        return -1;
    std::erase_if(rowLines, [](const base::line& l) { return l.x2 - l.x1 < 5; });
    for (auto& cell : cells)
        cell.marked = false;
    std::stable_sort(rowLines.begin(), rowLines.end(), [](const base::line& a, const base::line& b) { return a.y1 < b.y1; });
    std::stable_sort(cells.begin(), cells.end(), [](const _block& a, const _block& b) { return a.rect.y + 5 < b.rect.y; });
    if (rowLines.empty())
        return 0;
    int row = 1;
    for (size_t i = 0; i < rowLines.size(); ++i) {
        const auto& L = rowLines[i];
        const int y = L.y1;
        if (i > 0 && std::abs(y - rowLines[i - 1].y1) > 10)
            ++row;
        bool untouched = true;
        for (auto& c : cells) {
            if (c.rect.y - 10 > y)
                break;
            if (std::abs(c.rect.y - y) <= 9 && c.start_row == 0) {
                c.start_row = row;
                untouched = false;
            }
            // A cell ends at the first line past 90% of its height that also covers its width,
            // give or take 5 px. The line is the upper edge of the next row, hence row - 1.
            if (!c.marked && c.rect.x + 5 > L.x1 && c.rect.x + c.rect.width - 5 < L.x2 &&
                y > c.rect.y + 0.9 * c.rect.height) {
                c.marked = true;
                c.end_row = row - 1;
                untouched = false;
            }
        }
        if (untouched)
            --row;
    }
    return row - 1;
}

// The same numbering from left to right. A cell starts at a line within 9 px of its left edge and
// ends at the first line past 95% of its width; the line's vertical extent is not compared with
// the cell's.
int PagemindTableRec_STDTable::SetVerticalCells(std::vector<_block>& cells, std::vector<base::line>& columnLines)
{
    if (cells.empty() || columnLines.empty())
        return -1;
    for (auto& cell : cells)
        cell.marked = false;
    std::erase_if(columnLines, [](const base::line& l) { return l.y2 - l.y1 < 5; });
    std::stable_sort(columnLines.begin(), columnLines.end(),
                     [](const base::line& a, const base::line& b) { return a.x1 < b.x1; });
    std::stable_sort(cells.begin(), cells.end(), [](const _block& a, const _block& b) { return a.rect.x < b.rect.x; });
    if (columnLines.empty())
        return 0;
    int column = 1;
    bool untouched = true;
    for (size_t i = 0; i < columnLines.size(); ++i) {
        const int x = columnLines[i].x1;
        if (i > 0 && std::abs(x - columnLines[i - 1].x1) > 10)
            ++column;
        for (auto& c : cells) {
            if (c.rect.x - 10 > x)
                break;
            if (std::abs(c.rect.x - x) <= 9 && c.start_col == 0) {
                c.start_col = column;
                untouched = false;
            }
            if (!c.marked && x > c.rect.x + 0.95 * c.rect.width) {
                c.marked = true;
                c.end_col = column - 1;
                untouched = false;
            }
        }
        if (untouched)
            --column;
    }
    return column - 1;
}

}  // namespace Pagemind::Vision::TableRec
