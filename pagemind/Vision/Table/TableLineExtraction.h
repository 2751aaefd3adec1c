#pragma once

// The ruling lines of a table image, found with OpenCV, and the small image helpers beside
// them.

#include <opencv2/core.hpp>

#include <array>
#include <utility>
#include <vector>

#include "Vision/Table/TableGeometry.h"

namespace Pagemind::Vision::TableRec::util {

using TextBox = std::array<int, 8>;
using TableLines = std::pair<std::vector<base::line>, std::vector<base::line>>;

// (horizontal, vertical) lines of the image in its own pixels; `line_image` becomes a white
// image of the input's size with the lines drawn black. `normalize` closes them into a grid.
TableLines GetLinesFromTable(cv::Mat& image, cv::Mat& line_image, const std::vector<TextBox>& boxes, bool normalize);
// The structuring-element divisor for an image of this size.
int LineKernelDivisor(int cols, int rows);
// Joins horizontal (vertical) segments into whole lines; filters and sorts `segments`.
std::vector<base::line> SortAndCombinaHorizonLines(std::vector<cv::Vec4f>& segments);
std::vector<base::line> SortAndCombinaVerticalLines(std::vector<cv::Vec4f>& segments);

// Frames the whole image; c1, c2, c3 are red, green, blue of a BGR image.
void DrawTableBorder(cv::Mat& image, int thickness, int c1, int c2, int c3);
cv::Mat ImageResize(const cv::Mat& image, int width, int height);
// Maps lines of the 960 x 960 working image onto an image of width x height.
void RevertOriginalLinePosition(int width, int height, std::vector<base::line>& lines);

}  // namespace Pagemind::Vision::TableRec::util
