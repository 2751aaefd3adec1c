// Ruling lines of a table picture: long thin foreground runs kept by a morphological opening,
// found by the probabilistic Hough transform, straightened, sorted and joined.

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_cv_utils.h"

namespace nimbra::utils {

using nimbra::base::Line;

namespace {

// One pass compares each line with the last one kept, so the input must be sorted by its position
// across the ruling. Gaps along the ruling are ignored: horizontals at y 100 (x 0 to 50) and y 104
// (x 200 to 300) become one at y 104 from 0 to 300. As the merged line takes the newer position,
// lines at 100, 104 and 108 all join at 108.
void merge_lines(std::vector<Line>& lines, bool horizontal)
{
    if (lines.size() < 2)
        return;
    std::vector<Line> result{lines.front()};
    for (size_t i = 1; i < lines.size(); ++i) {
        const Line& n = lines[i];
        Line& m = result.back();
        if (horizontal && std::fabs(m.y0 - n.y0) <= 5) {
            m.y0 = m.y1 = n.y0;
            m.x0 = std::min(n.x0, m.x0);
            m.x1 = std::max(n.x1, m.x1);
        } else if (!horizontal && std::fabs(m.x0 - n.x0) <= 5) {
            m.x0 = m.x1 = n.x0;
            m.y0 = std::min(n.y0, m.y0);
            m.y1 = std::max(n.y1, m.y1);
        } else {
            result.push_back(n);
        }
    }
    lines = std::move(result);
}

void cv_lines_to_lines(const std::vector<cv::Vec4f>& segments, std::vector<Line>& lines, bool horizontal)
{
    lines.clear();
    lines.reserve(segments.size());
    for (const auto& s : segments) {
        Line line{s[0], s[1], s[2], s[3]};
        // A segment that drifts 3 pixels or more is dropped as slanted; the others are levelled to
        // their second end point.
        if (horizontal && std::fabs(line.y0 - line.y1) < 3) {
            line.y0 = line.y1;
            lines.push_back(line);
        } else if (!horizontal && std::fabs(line.x0 - line.x1) < 3) {
            line.x0 = line.x1;
            lines.push_back(line);
        }
    }
    // The position across the ruling is the first key because merge_lines only looks at
    // neighbours.
    merge_sort(lines, [horizontal](const Line& a, const Line& b) {
        if (horizontal)
            return a.y0 < b.y0 || (a.y0 == b.y0 && a.x0 < b.x0);
        return a.x0 < b.x0 || (a.x0 == b.x0 && a.y0 < b.y0);
    });
    merge_lines(lines, horizontal);
}

// A larger divisor means a shorter minimum run. A 500 x 400 picture gives 5, 1000 x 500 has ratio
// 2 and gives 15, 1400 x 500 gives 10, and 800 x 700 gives 30. The picture must not be empty, or
// the ratio would divide by zero.
int divisor_for(const cv::Mat& picture)
{
    const int larger = std::max(picture.rows, picture.cols);
    const int smaller = std::min(picture.rows, picture.cols);
    if (larger < 640)
        return 5;
    const double ratio = double(larger) / double(smaller);
    if (ratio > 2.5)
        return 10;
    if (ratio > 1.35)
        return int(30 / ratio);
    return 30;
}

}  // namespace

void NimCVUtils::get_lines_from_image(const cv::Mat& picture, std::vector<Line>& horizontal, std::vector<Line>& vertical)
{
    // This return and the ones below leave both output vectors as the caller passed them.
    if (picture.empty() || picture.depth() != CV_8U)
        return;
    cv::Mat grey;
    switch (picture.channels()) {
    case 4: cv::cvtColor(picture, grey, cv::COLOR_BGRA2GRAY); break;
    case 3: cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY); break;
    case 1: grey = picture.clone(); break;
    default: return;
    }
    cv::Mat mask;
    // Inverting makes dark ink bright; a pixel then counts as foreground when it exceeds the mean
    // of its 11 x 11 surroundings by more than 2, so flat areas stay black.
    cv::adaptiveThreshold(255 - grey, mask, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 11, -2);
    cv::Mat h_mask = mask.clone(), v_mask = mask.clone();

    const int f = divisor_for(picture);
    // These are the shortest runs the openings keep: a picture 1000 wide and 500 high has divisor
    // 15, so 66 pixels across and 33 down. A zero length would make an invalid kernel.
    const int h = h_mask.cols / f, v = v_mask.rows / f;
    if (h == 0 || v == 0)
        return;
    cv::morphologyEx(h_mask, h_mask, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(h, 1)));
    cv::morphologyEx(v_mask, v_mask, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, v)));

    std::vector<cv::Vec4f> segments;
    cv::HoughLinesP(h_mask, segments, 1, CV_PI / 180, 10, 10, 10);
    cv_lines_to_lines(segments, horizontal, true);
    segments.clear();
    cv::HoughLinesP(v_mask, segments, 1, CV_PI / 180, 10, 10, 10);
    cv_lines_to_lines(segments, vertical, false);
}

}  // namespace nimbra::utils
