#pragma once

// Private to the table-grid finder (its tests include it): the word groups of the finder for
// tables without rules (one word, a group of words, the columns of a table's words and the
// sub-columns of a column's piece) and the steps both finders share.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "conversion/base/result_type.h"

namespace nimtable::detail {

struct Unit {
    bool used = false;
    int32_t line = 0;  // text line of the table, from 1
    nimbra::base::Rect rect;
};

struct Block {
    nimbra::base::Rect rect;
    bool closed = false;     // the sub-column chain ended for want of a next word
    int32_t kind = 0;        // 1 one word per line, 2 two words share a line; later: 1 split, 2 whole
    int32_t line_count = 0;  // 0 marks an emptied block
    int32_t line_gap = 0;    // mean gap between consecutive lines, whole units
    double score = 0;        // header score
    std::vector<Unit> units;

    // Recomputes kind, line count, line gap and rectangle from the units, sorted first.
    void succ();
};

// Reading order: on overlapping rows left to right, otherwise top to bottom. Not a strict
// weak order; sorted with the merge sort.
bool before_in_reading(const nimbra::base::Rect& a, const nimbra::base::Rect& b);

// The columns of a table's words (table coordinates, reading order), sorted by left edge;
// `line_count` receives the number of text lines.
std::vector<Block> get_blocks_from_word_rect(const std::vector<nimbra::base::Rect>& words, int32_t& line_count);
// The sub-columns of a piece of a column, then one block of the words left over.
std::vector<Block> split_sub_columns(Block& piece);

// Cells in reading order: a line whose first cell starts right of the first cell of the line
// above and where that line's last cell starts, close under it, carries that cell on and joins
// it, the line above holding two cells or more. A key/value list without rules has a row where
// a key starts, a value of several lines staying in its row.
void join_carried_lines(std::vector<nimbra::base::Rect>& cells);

// Cells by start row, then start column.
void sort_cells(nimbra::base::TableObject& table);
// Moves the cells from table into page coordinates and gives each the main colour of its area
// in `page`, a picture of the page or of its part whose top left pixel is `origin`, at `scale`
// pixels a point.
void colour_cells(nimbra::base::TableObject& table, const cv::Mat& page, cv::Point origin = {0, 0}, float scale = 1);
// The two steps of the above.
void place_cells(nimbra::base::TableObject& table);
void colour_placed_cells(nimbra::base::TableObject& table, const cv::Mat& page, cv::Point origin = {0, 0},
                         float scale = 1);

}  // namespace nimtable::detail
