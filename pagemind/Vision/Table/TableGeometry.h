#pragma once

// The value types every stage of table recognition works on: rectangles, points and lines in
// pixels of the table image (x to the right, y downwards), the text boxes (units), the groups
// of them that become cells (blocks) and the table itself.

#include <cstdint>
#include <vector>

namespace Pagemind::Vision::TableRec {

namespace base {

struct _rectangle {
    int32_t x = 0;
    int32_t y = 0;
    int32_t center_x = 0;
    int32_t center_y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t area = 0;

    // From two opposite corners in any order.
    void init(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Left and top edges inside, right and bottom edges outside.
    bool contains(int32_t px, int32_t py) const;
    void destroy();
};

struct point {
    int32_t x = 0;
    int32_t y = 0;
};

// All four values 0 marks a line that a pass has blanked.
struct line {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;

    bool isEmpty() const { return x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0; }
    void blank() { x1 = y1 = x2 = y2 = 0; }
    bool operator==(const line&) const = default;
};

struct _tableattr {
    float angle = 0;
    int32_t type = 0;  // 1 ruled, 2 unruled
    int32_t rows = 0;
    int32_t cols = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t line_gap = 0;
    std::vector<line> real_row_lines;
    std::vector<line> real_col_lines;
};

struct _tablereclines {
    std::vector<line> rec_row_lines;
    std::vector<line> rec_col_lines;
};

}  // namespace base

struct _unit {
    bool marked = false;
    int32_t line_no = 0;
    base::_rectangle rect;
};

struct _block {
    std::vector<_unit> units;
    base::_rectangle rect;
    bool marked = false;
    double score = 0;
    int32_t start_row = 0;
    int32_t end_row = 0;
    int32_t start_col = 0;
    int32_t end_col = 0;
    int32_t type = 0;
    int32_t line_count = 0;
    int32_t line_gap = 0;

    void copyWidth(const _block& other);
    void setWidth(int32_t start, int32_t end);
    void setHeight(int32_t start, int32_t end);
    void mergeRect(const base::_rectangle& r);
    // Box, type and line statistics from the units; a non-zero top or bottom fixes the height,
    // a positive x and width already set fix the horizontal extent.
    void succ(int32_t top, int32_t bottom);
    void clear();

    // The same grid span, or the same box: how the recognisers drop repeated cells.
    bool operator==(const _block& other) const;

    int32_t right() const { return rect.x + rect.width; }
    int32_t bottom() const { return rect.y + rect.height; }
};

// A block made of one copy of a unit, its box taken from it.
_block SingleUnitBlock(const _unit& unit);
// A block of one unit whose box is `rect`.
_block SingleUnitBlock(const base::_rectangle& rect);

struct _table {
    std::vector<_block> cells;
    base::_tableattr attr;
    base::_tablereclines reclines;

    void succ(const std::vector<_block>& blocks);
};

namespace util {

// Reading order of units: tops at least 11 px apart order by y, at most 9 px by x.
bool SortUnit(const _unit& a, const _unit& b);
// Boxes sharing 5 px of height or more order by x, others by y.
bool SortRect(const _block& a, const _block& b);
bool SortCell(const _block& a, const _block& b);

// These orderings compare within bands and are not transitive: the sorts are stable ones,
// which stay in range for any comparison.
void SortBlocks(std::vector<_block>& blocks);
void SortCells(std::vector<_block>& cells);

}  // namespace util

}  // namespace Pagemind::Vision::TableRec
