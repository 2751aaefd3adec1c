#pragma once

// The image-based table-grid finder: ruled tables from a picture of the page's paths, tables
// without rules from the words' rectangles. Static operations without state; the colours of
// the cells come from the current page of the PDF input.

#include <vector>

#include <opencv2/core.hpp>

#include "conversion/base/result_type.h"

namespace nimtable {

class NIMTable {
public:
    using Rect = nimbra::base::Rect;
    using TableObject = nimbra::base::TableObject;

    // `picture` is the table's area cut from the page's path picture (one pixel per point). On
    // true the table holds its grid, its cells in page coordinates and one colour per cell.
    static bool predict_std_table(const cv::Mat& picture, TableObject& table);
    // The same, with the page's path picture already drawn (`page_paths`, a part of it whose top
    // left pixel is `origin` on the page, holding the table): the cell colours are read from it
    // instead of drawing the page's paths a second time.
    static bool predict_std_table(const cv::Mat& picture, TableObject& table, const cv::Mat& page_paths,
                                  cv::Point origin = {0, 0});
    // The two halves of the above: the grid, its cells in page coordinates, and then the cells'
    // colours, so that a caller who may still turn the grid down reads no colour for it.
    static bool predict_std_grid(const cv::Mat& picture, TableObject& table);
    static void colour_cells(TableObject& table, const cv::Mat& page_paths, cv::Point origin = {0, 0});
    // `words` are word rectangles in page coordinates, in reading order.
    static bool predict_stream_table(const cv::Mat& picture, const std::vector<Rect>& words, TableObject& table);

    // Drops thin (no wider or higher than `thinnest`), table-sized and overlapped candidates and
    // puts the rest into reading order.
    static void cleanup_cell_rects(const Rect& table_rect, std::vector<Rect>& rects, float thinnest = 3.0f);
    // Grids from candidate cells in table coordinates: the cells of a ruled table are the
    // areas between its rules; those of a table without rules are words or blocks of words.
    static void parse_table_cells(const std::vector<Rect>& rects, TableObject& table);
    static void parse_stream_table_cells(const std::vector<Rect>& rects, TableObject& table);
};

}  // namespace nimtable
