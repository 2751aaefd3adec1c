/*
 * Implements the arithmetic of boxes, blocks and tables, and the orderings used to sort them. A
 * block's box is derived from its units by succ, which first sorts them into reading order and
 * then measures extent, line count and line gap. The width and height setters change only part of
 * a box, so its centre and area are out of date until succ runs. An area of zero stands for an
 * empty box.
 */
#include "Vision/Table/TableGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace Pagemind::Vision::TableRec {

namespace {

// The Parts' products and sums are 32-bit; wrap-around instead of undefined overflow for
// coordinates far outside any image.
int32_t product(int32_t a, int32_t b)
{
    // Keeps the low 32 bits: 65536 x 65536 gives 0, which callers read as empty.
    return static_cast<int32_t>(static_cast<int64_t>(a) * b);
}

uint32_t distance(int32_t a, int32_t b)
{
    // Widened to 64 bits first, because the difference of two 32-bit values may not fit in 32
    // bits.
    return static_cast<uint32_t>(std::llabs(static_cast<int64_t>(a) - b));
}

}  // namespace

namespace base {

void _rectangle::init(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    x = std::min(x1, x2);
    y = std::min(y1, y2);
    width = static_cast<int32_t>(distance(x2, x1));
    height = static_cast<int32_t>(distance(y2, y1));
    // Integer halves round down: a box from 10 to 15 has its centre at 12.
    center_x = x + width / 2;
    center_y = y + height / 2;
    area = product(width, height);
}

bool _rectangle::contains(int32_t px, int32_t py) const
{
    // Half-open ranges mean a point on an edge shared by two neighbours belongs to one of them
    // only, and a box of zero size contains nothing.
    return x <= px && px < x + width && y <= py && py < y + height;
}

void _rectangle::destroy()
{
    *this = _rectangle{};
}

}  // namespace base

void _block::copyWidth(const _block& other)
{
    rect.x = other.rect.x;
    rect.width = other.rect.width;
}

void _block::setWidth(int32_t start, int32_t end)
{
    rect.x = start;
    rect.width = end - start;
}

void _block::setHeight(int32_t start, int32_t end)
{
    rect.y = start;
    rect.height = end - start;
}

void _block::mergeRect(const base::_rectangle& r)
{
    // An empty box must not take part in the union, or its 0,0 corner would stretch the result to
    // the image's origin.
    if (rect.area == 0) {
        rect = r;
        rect.area = product(rect.width, rect.height);
        return;
    }
    const int32_t left = std::min(rect.x, r.x);
    const int32_t top = std::min(rect.y, r.y);
    const int32_t right = std::max(rect.x + rect.width, r.x + r.width);
    const int32_t bottom = std::max(rect.y + rect.height, r.y + r.height);
    rect.x = left;
    rect.y = top;
    rect.width = right - left;
    rect.height = bottom - top;
    rect.area = product(rect.width, rect.height);
}

void _block::succ(int32_t top, int32_t bottom)
{
    // Without units the box is reset too, even if a width was set beforehand; the grid span is
    // left as it is.
    if (units.empty()) {
        rect = base::_rectangle{};
        marked = false;
        score = 0;
        type = 0;
        line_count = 0;
        line_gap = 0;
        return;
    }
    std::stable_sort(units.begin(), units.end(), util::SortUnit);
    type = 1;
    int32_t left = 99999, rightmost = 0, upper = 99999, lowest = 0;
    int64_t gaps = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const auto& r = units[i].rect;
        left = std::min(left, r.x);
        rightmost = std::max(rightmost, r.x + r.width);
        upper = std::min(upper, r.y);
        lowest = std::max(lowest, r.y + r.height);
        if (i == 0)
            continue;
        const auto& previous = units[i - 1].rect;
        // Centres at most 9 px apart count as one text line: such a pair adds no gap and makes the
        // block type 2, which later units do not undo.
        if (distance(r.center_y, previous.center_y) > 9)
            gaps += distance(previous.y + previous.height, r.y);
        else
            type = 2;
    }
    const int32_t lines = units.back().line_no - units.front().line_no;
    line_count = lines + 1;
    line_gap = lines > 0 ? static_cast<int32_t>(gaps / lines) : 0;

    // A width set by copyWidth or setWidth wins over the units' extent, provided x is above 0.
    if (rect.x > 0 && rect.width > 0) {
        left = rect.x;
        rightmost = rect.x + rect.width;
    }
    rect.x = std::min(left, rightmost);
    rect.width = static_cast<int32_t>(distance(left, rightmost));
    rect.center_x = rect.x + rect.width / 2;
    if (top != 0 || bottom != 0) {
        rect.y = std::min(top, bottom);
        rect.height = static_cast<int32_t>(distance(top, bottom));
    } else {
        rect.y = std::min(upper, lowest);
        rect.height = static_cast<int32_t>(distance(upper, lowest));
    }
    rect.center_y = rect.y + rect.height / 2;
    rect.area = product(rect.width, rect.height);
}

void _block::clear()
{
    // The score and the grid span survive a clear.
    units.clear();
    rect = base::_rectangle{};
    marked = false;
    type = 0;
    line_count = 0;
    line_gap = 0;
}

bool _block::operator==(const _block& other) const
{
    const bool sameSpan = start_row == other.start_row && end_row == other.end_row && start_col == other.start_col &&
                          end_col == other.end_col;
    const bool sameBox = rect.x == other.rect.x && rect.y == other.rect.y && rect.width == other.rect.width &&
                         rect.height == other.rect.height;
    // Either match is enough, so two blocks whose spans are both still at the default 0 are equal
    // whatever their boxes. Assign spans before comparing.
    return sameSpan || sameBox;
}

_block SingleUnitBlock(const _unit& unit)
{
    _block block;
    block.units.push_back(unit);
    block.rect = unit.rect;
    block.succ(0, 0);
    return block;
}

_block SingleUnitBlock(const base::_rectangle& rect)
{
    _unit unit;
    unit.rect = rect;
    return SingleUnitBlock(unit);
}

void _table::succ(const std::vector<_block>& blocks)
{
    if (blocks.empty()) {
        attr.rows = attr.cols = attr.top = attr.bottom = attr.line_gap = 0;
        attr.real_row_lines.clear();
        attr.real_col_lines.clear();
        return;
    }
    // Callers may pass the table's own cells to refresh only the average gap.
    if (&blocks != &cells)
        cells = blocks;
    int64_t sum = 0;
    int64_t count = 0;
    for (const auto& cell : cells) {
        sum += cell.line_gap;
        if (cell.line_gap != 0)
            ++count;
    }
    // Cells without a gap do not dilute the average: 0, 6 and 8 give 7. If no cell has one, the
    // earlier value stays.
    if (count != 0)
        attr.line_gap = static_cast<int32_t>(sum / count);
}

namespace util {

bool SortUnit(const _unit& a, const _unit& b)
{
    const uint32_t apart = distance(a.rect.y, b.rect.y);
    // Tops exactly 10 px apart order neither way, so a stable sort keeps their incoming order.
    return (a.rect.y < b.rect.y && apart >= 11) || (apart <= 9 && a.rect.x < b.rect.x);
}

bool SortRect(const _block& a, const _block& b)
{
    const int32_t overlapTop = std::max(a.rect.y, b.rect.y);
    const int32_t overlapBottom = std::min(a.rect.y + a.rect.height, b.rect.y + b.rect.height);
    // Boxes at 0-20 and 16-36 share 4 px and order by y; at 0-20 and 15-35 they share 5 and order
    // by x.
    if (overlapTop > overlapBottom - 5)
        return a.rect.y < b.rect.y;
    return a.rect.x < b.rect.x;
}

bool SortCell(const _block& a, const _block& b)
{
    return a.start_row < b.start_row || (a.start_row == b.start_row && a.start_col < b.start_col);
}

void SortBlocks(std::vector<_block>& blocks)
{
    std::stable_sort(blocks.begin(), blocks.end(), SortRect);
}

void SortCells(std::vector<_block>& cells)
{
    std::stable_sort(cells.begin(), cells.end(), SortCell);
}

}  // namespace util

}  // namespace Pagemind::Vision::TableRec
