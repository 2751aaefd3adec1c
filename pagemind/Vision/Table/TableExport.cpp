#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

#include "Vision/Table/TableRecResult.h"

namespace Pagemind::Vision::TableRec::util {

namespace {

std::array<int, 4> LineValues(const base::line& l)
{
    return {l.x1, l.y1, l.x2, l.y2};
}

// k-means++ seeding draws from OpenCV's per-thread generator: a fixed seed per call gives one
// page the same colours whatever ran before.
constexpr uint64_t kColourSeed = 0x5eed;

// A cell found from the ruling may start a pixel outside the table image (the box around a
// contour along the image's edge); its colour is measured on the part inside.
base::_rectangle InsideImage(const cv::Mat& image, const base::_rectangle& r)
{
    const int64_t left = std::max<int64_t>(r.x, 0), top = std::max<int64_t>(r.y, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(r.x) + r.width, image.cols);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(r.y) + r.height, image.rows);
    base::_rectangle inside;
    if (left < right && top < bottom)
        inside.init(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                    static_cast<int32_t>(bottom));
    return inside;
}

}  // namespace

void ExportTable(const cv::Mat& image, _table& table, TableRecResult* result)
{
    result->angle = table.attr.angle;
    result->rows = table.attr.rows;
    result->cols = table.attr.cols;
    result->row_lines.clear();
    result->col_lines.clear();
    for (const auto* lines : {&table.attr.real_row_lines, &table.reclines.rec_row_lines}) {
        for (const auto& l : *lines)
            result->row_lines.push_back(LineValues(l));
    }
    for (const auto* lines : {&table.attr.real_col_lines, &table.reclines.rec_col_lines}) {
        for (const auto& l : *lines)
            result->col_lines.push_back(LineValues(l));
    }

    auto& cells = table.cells;
    const auto first = std::find_if(cells.begin(), cells.end(), [](const _block& c) { return c.start_row == 1; });
    cells.erase(cells.begin(), first);
    for (const auto& c : cells) {
        const auto& r = c.rect;
        result->cells.push_back({{c.start_row, c.end_row, c.start_col, c.end_col}, {r.x, r.y, r.x + r.width, r.y + r.height}});
    }
    // Cells are clustered side by side, a cell a task. Inside a task OpenCV runs each clustering
    // step on the task's own thread; one cell at a time, it woke its whole pool for every small
    // step of every cell, which cost more than the clustering itself.
    result->cell_colors.assign(cells.size(), {255, 255, 255});
    cv::parallel_for_(cv::Range(0, static_cast<int>(cells.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i)
            result->cell_colors[i] = GetBackgroundColor(image, InsideImage(image, cells[i].rect));
    });
}

std::array<int, 3> GetBackgroundColor(const cv::Mat& image, const base::_rectangle& region)
{
    const std::array<int, 3> white{255, 255, 255};
    const auto& r = region;
    if (image.empty() || r.area == 0 || r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 ||
        static_cast<int64_t>(r.x) + r.width > image.cols || static_cast<int64_t>(r.y) + r.height > image.rows)
        return white;
    const int64_t pixels = static_cast<int64_t>(r.width) * r.height;
    // Four clusters need four samples.
    if (pixels < 4)
        return white;

    cv::Mat part = image(cv::Rect(r.x, r.y, r.width, r.height));
    if (part.type() == CV_8UC4)
        cv::cvtColor(part, part, cv::COLOR_BGRA2BGR);
    cv::Mat hsv;
    cv::cvtColor(part, hsv, cv::COLOR_BGR2HSV);
    cv::Mat samples;
    hsv.reshape(1, static_cast<int>(pixels)).convertTo(samples, CV_32F);

    cv::theRNG() = cv::RNG(kColourSeed);
    cv::Mat labels, centres;
    cv::kmeans(samples, 4, labels, cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 10, 1.0), 4,
               cv::KMEANS_PP_CENTERS, centres);
    std::array<int64_t, 4> counts{};
    for (int i = 0; i < labels.rows; ++i) {
        const int label = labels.at<int>(i);
        if (label >= 0 && label < 4)
            ++counts[label];
    }
    double largest = 0;
    for (const auto count : counts)
        largest = std::max(largest, static_cast<double>(count) / static_cast<double>(pixels));
    int dominant = -1;
    for (int k = 0; k < 4; ++k) {
        if (static_cast<double>(counts[k]) / static_cast<double>(pixels) == largest) {
            dominant = k;
            break;
        }
    }
    if (dominant < 0)
        return white;
    cv::Mat pixel(1, 1, CV_8UC3,
                  cv::Scalar(static_cast<int>(centres.at<float>(dominant, 0)), static_cast<int>(centres.at<float>(dominant, 1)),
                             static_cast<int>(centres.at<float>(dominant, 2))));
    cv::Mat bgr;
    cv::cvtColor(pixel, bgr, cv::COLOR_HSV2BGR);
    const auto value = bgr.at<cv::Vec3b>(0, 0);
    return {value[2], value[1], value[0]};
}

}  // namespace Pagemind::Vision::TableRec::util
