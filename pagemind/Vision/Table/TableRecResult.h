#pragma once

// One recognised table as the recognisers hand it on, with its JSON and HTML texts.

#include <opencv2/core.hpp>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Vision/Table/TableGeometry.h"

namespace Pagemind::Vision::TableRec {

struct TableRecResult {
    int num = 0;
    int rows = 0;
    int cols = 0;
    float angle = 0;
    float score = 0;
    std::string type;  // "std" (ruled) or "rimless" (unruled)
    std::string json;
    std::string html;
    std::array<int, 4> box{};  // left, top, right, bottom in the page image
    std::vector<int> row_heights;
    std::vector<int> col_widths;
    std::vector<std::array<int, 3>> cell_colors;  // red, green, blue; one per cell
    // (start row, end row, start column, end column), (left, top, right, bottom)
    std::vector<std::pair<std::array<int, 4>, std::array<int, 4>>> cells;
    std::vector<std::array<int, 4>> row_lines;  // x1, y1, x2, y2
    std::vector<std::array<int, 4>> col_lines;
};

namespace util {

// Copies the table into the result and measures every cell's background colour. Cells before
// the first one of row 1 are dropped from the table.
void ExportTable(const cv::Mat& image, _table& table, TableRecResult* result);
// The dominant colour of the region as red, green, blue; white for a region that is empty,
// under four pixels or not wholly inside the image.
std::array<int, 3> GetBackgroundColor(const cv::Mat& image, const base::_rectangle& region);

}  // namespace util

}  // namespace Pagemind::Vision::TableRec
