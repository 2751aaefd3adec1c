/*
 * Turns a text probability map into scored outlines in source image pixels. Process thresholds the
 * map into a bitmap, traces its contours, and sends them down one of two paths, rotated boxes or
 * free polygons. Both paths filter by score and size, grow the shape with Unclip and scale it to
 * the source at the very end, so the size limits are in map pixels. OrderedCorners is shared with
 * the cropper, which needs the same corner order.
 */
#include "Vision/OCR/DBPostProcess.h"

#include <opencv2/imgproc.hpp>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace Pagemind::Common {

// The two thresholds and the unclip ratio in the parameters are not stored: Apply takes them with
// each call, so a caller can change them without building a new object.
DBPostProcess::DBPostProcess(const DBPostProcessParams& p)
    : candidate_limit(p.candidate_limit), dilate_bitmap(p.dilate_bitmap), score_kind(p.score_kind), box_shape(p.box_shape)
{
}

std::vector<Detections> DBPostProcess::Apply(const cv::Mat& map, const std::vector<int32_t>& source_size,
                                             float bitmap_threshold, float box_threshold, float unclip_ratio) const
{
    std::vector<Detections> results;
    for (const auto& item : Utility::SplitBatch(map)) {
        Detections found = Process(item, source_size, bitmap_threshold, box_threshold, unclip_ratio);
        // One item without a box empties the result of the whole batch, so a result that is
        // returned has an entry for each item.
        if (found.first.empty())
            return {};
        results.push_back(std::move(found));
    }
    return results;
}

// Joins the boxes of all items into one list, after which nothing tells which item a box came
// from.
Detections DBPostProcess::operator()(const cv::Mat& map, const std::vector<int32_t>& source_size,
                                     float bitmap_threshold, float box_threshold, float unclip_ratio) const
{
    Detections joined;
    for (auto& found : Apply(map, source_size, bitmap_threshold, box_threshold, unclip_ratio)) {
        joined.first.insert(joined.first.end(), found.first.begin(), found.first.end());
        joined.second.insert(joined.second.end(), found.second.begin(), found.second.end());
    }
    return joined;
}

Detections DBPostProcess::Process(const cv::Mat& item, const std::vector<int32_t>& source_size, float bitmap_threshold,
                                  float box_threshold, float unclip_ratio) const
{
    if (item.dims < 2 || source_size.size() < 2)
        return {};
    // The map is taken from the last two dimensions, whatever batch or channel dimensions come
    // before. The copy guarantees one block of memory for the reshape.
    const int height = item.size[item.dims - 2], width = item.size[item.dims - 1];
    const cv::Mat map = item.clone().reshape(1, {height, width});
    cv::Mat bitmap = map > bitmap_threshold;
    // A 2 by 2 dilation thickens each region by a pixel, which can join strokes parted by a
    // one-pixel gap.
    if (dilate_bitmap)
        cv::dilate(bitmap, bitmap, cv::Mat::ones(2, 2, CV_8U));
    // The source size is given as rows, then columns.
    const int destination_width = source_size[1], destination_height = source_size[0];
    if (box_shape == "poly")
        return PolygonsFromBitmap(map, bitmap, destination_width, destination_height, box_threshold, unclip_ratio);
    if (box_shape == "quad")
        return BoxesFromBitmap(map, bitmap, destination_width, destination_height, box_threshold, unclip_ratio);
    return {};
}

namespace {

std::vector<Polygon> contoursOf(const cv::Mat& bitmap)
{
    cv::Mat eight;
    bitmap.convertTo(eight, CV_8U, 255);
    std::vector<std::vector<cv::Point>> found;
    // RETR_LIST returns the outlines of holes as well as outer ones, without nesting, so a hole is
    // a candidate like any other and has to fail the score or size test to be dropped.
    cv::findContours(eight, found, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    std::vector<Polygon> contours;
    for (const auto& contour : found) {
        Polygon points;
        for (const auto& p : contour)
            points.emplace_back(float(p.x), float(p.y));
        contours.push_back(std::move(points));
    }
    return contours;
}

// A map point scaled to the source image, kept inside it.
cv::Point2f toSource(const cv::Point2f& p, float sx, float sy, int width, int height)
{
    // Rounds first and clamps after, so the result is a valid pixel index. With a 100-wide map and
    // a 250-wide source, x = 100 scales to 250 and is held at 249.
    const auto scale = [](float v, float s, int limit) {
        float scaled = std::round(v * s);
        if (scaled >= float(limit))
            scaled = float(limit - 1);
        if (scaled < 0)
            scaled = 0;
        return scaled;
    };
    return {scale(p.x, sx, width), scale(p.y, sy, height)};
}

}  // namespace

// The score is taken on the shape before it grows, because the margin added by Unclip covers low
// values and would pull the mean down.
Detections DBPostProcess::BoxesFromBitmap(const cv::Mat& map, const cv::Mat& bitmap, int width, int height,
                                          float box_threshold, float unclip_ratio) const
{
    Detections result;
    const auto contours = contoursOf(bitmap);
    // The limit counts contours before any test, so rejected ones use it up too. A negative limit
    // counts as 0.
    const size_t n = std::min(size_t(std::max(candidate_limit, 0)), contours.size());
    const float sx = float(width) / float(bitmap.cols), sy = float(height) / float(bitmap.rows);
    for (size_t i = 0; i < n; ++i) {
        auto [box, side] = GetMiniBoxes(contours[i]);
        if (float(min_box_side) > side)
            continue;
        // The fast score averages over the fitted rectangle, the other over the contour itself,
        // which leaves out the background in the rectangle's corners.
        const float score = score_kind == "fast" ? BoxScoreFast(map, box) : BoxScoreSlow(map, contours[i]);
        if (box_threshold > score)
            continue;
        const Polygon grown = Unclip(box, unclip_ratio);
        if (grown.empty())
            continue;
        auto [grown_box, grown_side] = GetMiniBoxes(grown);
        // The grown box must be at least 5 pixels on its short side, against 3 before growing.
        if (float(min_box_side + 2) > grown_side)
            continue;
        for (auto& p : grown_box)
            p = toSource(p, sx, sy, width, height);
        result.first.push_back(grown_box);
        result.second.push_back(score);
    }
    return result;
}

// Unlike BoxesFromBitmap, this keeps the outline's own shape, so results may have any number of
// points from four upward, and a fitted box serves only for the size test.
Detections DBPostProcess::PolygonsFromBitmap(const cv::Mat& map, const cv::Mat& bitmap, int width, int height,
                                             float box_threshold, float unclip_ratio) const
{
    Detections result;
    const auto contours = contoursOf(bitmap);
    const size_t n = std::min(size_t(std::max(candidate_limit, 0)), contours.size());
    const float sx = float(width) / float(bitmap.cols), sy = float(height) / float(bitmap.rows);
    for (size_t i = 0; i < n; ++i) {
        // The tolerance is 0.2 percent of the perimeter: an outline 500 pixels long may shift by
        // one pixel when its points are thinned.
        const double epsilon = 0.002 * cv::arcLength(contours[i], true);
        Polygon approx;
        cv::approxPolyDP(contours[i], approx, epsilon, true);
        if (approx.size() < 4)
            continue;
        const float score = BoxScoreFast(map, approx);
        if (box_threshold > score)
            continue;
        Polygon grown = Unclip(approx, unclip_ratio);
        if (grown.empty())
            continue;
        if (float(min_box_side + 2) > GetMiniBoxes(grown).second)
            continue;
        for (auto& p : grown)
            p = toSource(p, sx, sy, width, height);
        result.first.push_back(grown);
        result.second.push_back(score);
    }
    return result;
}

// Returns the mean probability inside the polygon. Only the bounding rectangle gets a mask, not
// the whole map, which keeps the cost tied to the size of the box.
float DBPostProcess::BoxScoreFast(const cv::Mat& map, const Polygon& points)
{
    if (points.empty() || map.empty())
        return 0;
    const int height = map.rows, width = map.cols;
    float lo_x = points[0].x, hi_x = points[0].x, lo_y = points[0].y, hi_y = points[0].y;
    for (const auto& p : points) {
        lo_x = std::min(lo_x, p.x);
        hi_x = std::max(hi_x, p.x);
        lo_y = std::min(lo_y, p.y);
        hi_y = std::max(hi_y, p.y);
    }
    // The far edge is rounded up and included: x from 10.2 to 20.7 gives columns 10 to 21, a mask
    // 12 wide. Clamping to the map keeps the rectangle valid, with at least one pixel, even for
    // points outside it.
    const int x0 = std::clamp(int(std::floor(lo_x)), 0, width - 1), x1 = std::clamp(int(std::ceil(hi_x)), 0, width - 1);
    const int y0 = std::clamp(int(std::floor(lo_y)), 0, height - 1), y1 = std::clamp(int(std::ceil(hi_y)), 0, height - 1);
    cv::Mat mask = cv::Mat::zeros(y1 - y0 + 1, x1 - x0 + 1, CV_8UC1);
    std::vector<cv::Point> shifted;
    // The mask has its own origin, so the points are moved by the corner of the rectangle.
    // fillPoly clips what still falls outside.
    for (const auto& p : points)
        shifted.emplace_back(int(p.x - float(x0)), int(p.y - float(y0)));
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{shifted}, cv::Scalar(1), cv::LINE_8);
    return float(cv::mean(map(cv::Rect(x0, y0, mask.cols, mask.rows)), mask)[0]);
}

float DBPostProcess::BoxScoreSlow(const cv::Mat& map, const Polygon& points)
{
    return BoxScoreFast(map, points);
}

// The detector marks a shrunken core of the text, and this pushes the outline outward by area
// times ratio over perimeter. A 100 by 20 box at ratio 1.5 moves by 2000 * 1.5 / 240 = 12.5 pixels
// on each side. An empty result means there was nothing to grow, and callers skip the candidate.
Polygon DBPostProcess::Unclip(const Polygon& points, float ratio)
{
    if (points.size() < 3)
        return {};
    const double area = cv::contourArea(points), length = cv::arcLength(points, true);
    if (length <= 0)
        return {};
    ClipperLib::Path path;
    for (const auto& p : points)
        path.emplace_back(ClipperLib::cInt(p.x), ClipperLib::cInt(p.y));
    const float distance = float(area) * ratio / float(length);
    // Corners are rounded, and 0.25 is how far, in pixels, the straight pieces may stray from the
    // true arc.
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths grown;
    offset.Execute(grown, distance);
    Polygon result;
    if (grown.empty())
        return result;
    // Only the first outline is used, so one candidate gives at most one polygon.
    for (const auto& p : grown.front())
        result.emplace_back(float(p.X), float(p.Y));
    return result;
}

// The number returned beside the corners is the shorter side of the rectangle, which the callers
// hold against the minimum size.
std::pair<Polygon, float> DBPostProcess::GetMiniBoxes(const Polygon& points)
{
    const cv::RotatedRect rect = cv::minAreaRect(points);
    cv::Point2f corners[4];
    rect.points(corners);
    std::vector<cv::Point2f> c(corners, corners + 4);
    std::stable_sort(c.begin(), c.end(), [](const cv::Point2f& a, const cv::Point2f& b) { return a.x < b.x; });
    return {OrderedCorners(c), std::min(rect.size.width, rect.size.height)};
}

// Needs four points, the two leftmost first, and does not check. Each pair is then split by y:
// (0,10), (0,0), (50,0), (50,10) gives (0,0), (50,0), (50,10), (0,10).
Polygon OrderedCorners(const std::vector<cv::Point2f>& c)
{
    cv::Point2f top_left, bottom_left, top_right, bottom_right;
    if (c[1].y > c[0].y)
        top_left = c[0], bottom_left = c[1];
    else
        top_left = c[1], bottom_left = c[0];
    if (c[3].y > c[2].y)
        top_right = c[2], bottom_right = c[3];
    else
        top_right = c[3], bottom_right = c[2];
    return {top_left, top_right, bottom_right, bottom_left};
}

}  // namespace Pagemind::Common
