/*
 * Prepares images for batched recognition and puts the detected polygons in order. Batches are
 * split and grouped without copying pixels, so the results share data with their sources. The
 * sorting functions leave their input alone and return reordered copies, reading a polygon's first
 * point as its anchor, so a polygon must not be empty there.
 */
#include "Common/SDKInterfaces/ComponentsProcessor.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Pagemind {

std::vector<cv::Mat> Utility::SplitBatch(const cv::Mat& batch)
{
    std::vector<cv::Mat> items;
    if (batch.dims == 0 || batch.type() != CV_32FC1)
        return items;
    for (int i = 0; i < batch.size[0]; ++i) {
        std::vector<cv::Range> ranges(size_t(batch.dims), cv::Range::all());
        // Only the leading dimension is narrowed: 8x3x48x320 gives eight views of 1x3x48x320, and
        // writing to one changes the batch.
        ranges[0] = cv::Range(i, i + 1);
        items.push_back(batch(ranges.data()));
    }
    return items;
}

std::vector<std::vector<cv::Mat>> Utility::ToBatches(const std::vector<cv::Mat>& images, int32_t size)
{
    std::vector<std::vector<cv::Mat>> batches;
    std::vector<cv::Mat> current;
    for (const auto& image : images) {
        if (image.empty())
            return {};
        current.push_back(image);
        if (size > 0 && int32_t(current.size()) == size) {
            batches.push_back(std::move(current));
            // A moved-from vector has no promised contents, so it is cleared before reuse.
            current.clear();
        }
    }
    // The last batch may be short: 5 images in batches of 2 give 2, 2 and 1.
    if (!current.empty())
        batches.push_back(std::move(current));
    return batches;
}

std::vector<Polygon> Utility::SortPolyBoxes(const std::vector<Polygon>& polygons)
{
    std::vector<std::pair<int32_t, size_t>> keys;
    for (size_t i = 0; i < polygons.size(); ++i) {
        int32_t key = int32_t(polygons[i].at(0).y);
        for (size_t p = 1; p < polygons[i].size(); ++p)
            if (polygons[i][p].y < float(key))
                key = int32_t(polygons[i][p].y);
        keys.emplace_back(key, i);
    }
    // Sorting key and index pairs avoids moving whole polygons about during the sort.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Polygon> sorted;
    for (const auto& [key, index] : keys)
        sorted.push_back(polygons[index]);
    return sorted;
}

std::vector<Polygon> Common::ComponentsProcessor::SortPolyBoxes(const std::vector<Polygon>& polygons)
{
    return Utility::SortPolyBoxes(polygons);
}

std::vector<Polygon> Common::ComponentsProcessor::SortQuadBoxes(const std::vector<Polygon>& quads)
{
    std::vector<Polygon> sorted = quads;
    std::sort(sorted.begin(), sorted.end(), [](const Polygon& a, const Polygon& b) {
        return a.at(0).y < b.at(0).y || (a.at(0).y == b.at(0).y && a.at(0).x < b.at(0).x);
    });
    // Boxes on one text line rarely share an exact y, so each box moves left past neighbours whose
    // first corner is less than 10 away in y and further right. First corners (100,20) and (10,25)
    // end up as (10,25), (100,20).
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        for (size_t j = i + 1; j-- > 0;) {
            if (std::fabs(sorted[j + 1][0].y - sorted[j][0].y) < 10.0f && sorted[j + 1][0].x < sorted[j][0].x)
                std::swap(sorted[j], sorted[j + 1]);
            else
                break;
        }
    }
    return sorted;
}

cv::Mat Common::ComponentsProcessor::RotateImage(const cv::Mat& image, int32_t angle)
{
    // Unsupported input comes back as the same matrix with shared pixels, whereas angle 0 gives a
    // copy of its own.
    if (image.empty() || image.channels() != 3 || angle < 0 || angle > 359)
        return image;
    if (angle == 0)
        return image.clone();
    const cv::Point2f centre(float(image.cols) * 0.5f, float(image.rows) * 0.5f);
    cv::Mat m = cv::getRotationMatrix2D(centre, double(angle), 1.0);
    const double c = std::fabs(m.at<double>(0, 0)), s = std::fabs(m.at<double>(0, 1));
    // The canvas is resized to hold the turned picture: 100 wide by 40 high at 90 degrees becomes
    // 40 by 100.
    const int width = int(image.cols * c + image.rows * s);
    const int height = int(image.rows * c + image.cols * s);
    // Moves the old centre to the centre of the new canvas, by -30 and +30 in that example;
    // without it the corners would be cut off.
    m.at<double>(0, 2) += (width - image.cols) * 0.5;
    m.at<double>(1, 2) += (height - image.rows) * 0.5;
    cv::Mat rotated;
    cv::warpAffine(image, rotated, m, cv::Size(width, height), cv::INTER_CUBIC, cv::BORDER_CONSTANT, cv::Scalar(0));
    return rotated;
}

std::vector<std::vector<float>> Common::ComponentsProcessor::ConvertPointsToBoxes(const std::vector<Polygon>& polygons)
{
    std::vector<std::vector<float>> boxes;
    for (const auto& polygon : polygons) {
        // Skipped polygons leave no placeholder, so box indices can differ from polygon indices.
        if (polygon.empty())
            continue;
        // The upper bounds start at -FLT_MAX because FLT_MIN is a small positive number and would
        // spoil negative coordinates.
        float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
        for (const auto& p : polygon) {
            if (p.x < x0)
                x0 = p.x;
            if (p.y < y0)
                y0 = p.y;
            if (p.x > x1)
                x1 = p.x;
            if (p.y > y1)
                y1 = p.y;
        }
        boxes.push_back({x0, y0, x1, y1});
    }
    return boxes;
}

void drawRectangle(cv::Mat& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    cv::rectangle(image, cv::Point(x1, y1), cv::Point(x2, y2), cv::Scalar(0, 255, 0, 0), 1, cv::LINE_8);
}

}  // namespace Pagemind
