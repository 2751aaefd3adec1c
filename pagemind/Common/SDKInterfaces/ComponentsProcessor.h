#pragma once

// Stateless helpers the recognition processors share: batches, reading order, rotation.

#include <opencv2/core.hpp>

#include <vector>

namespace Pagemind {

using Polygon = std::vector<cv::Point2f>;

namespace Utility {
// Views of a float batch, one per item (the leading dimension kept at 1); nothing copied.
std::vector<cv::Mat> SplitBatch(const cv::Mat& batch);
// Images in batches of `size` (0 or less: one batch); an empty image empties the result.
std::vector<std::vector<cv::Mat>> ToBatches(const std::vector<cv::Mat>& images, int32_t size);
// Polygons by their smallest y, truncated; equal keys in no particular order.
std::vector<Polygon> SortPolyBoxes(const std::vector<Polygon>& polygons);
}  // namespace Utility

namespace Common {
class ComponentsProcessor {
public:
    static cv::Mat RotateImage(const cv::Mat& image, int32_t angle);
    static std::vector<Polygon> SortQuadBoxes(const std::vector<Polygon>& quads);
    static std::vector<Polygon> SortPolyBoxes(const std::vector<Polygon>& polygons);
    static std::vector<std::vector<float>> ConvertPointsToBoxes(const std::vector<Polygon>& polygons);
};
}  // namespace Common

void drawRectangle(cv::Mat& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace Pagemind
