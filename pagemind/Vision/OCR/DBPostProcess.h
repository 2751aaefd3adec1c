/*
 * Declares the step between the detector's output and the text boxes. Apply and operator() take a
 * batch, Process takes one map, and the static helpers hold no state, so they can be used on their
 * own.
 */
#pragma once

// Text boxes from the text detector's probability map, in pixels of the source image.

#include <opencv2/core.hpp>

#include <string>
#include <utility>
#include <vector>

#include "Common/SDKInterfaces/ComponentsProcessor.h"

namespace Pagemind::Common {

struct DBPostProcessParams {
    // A pixel is text when its probability is above this.
    float bitmap_threshold = 0.3f;
    // A candidate is dropped when its mean probability is below this.
    float box_threshold = 0.5f;
    // A larger ratio gives a wider margin around the text.
    float unclip_ratio = 1.5f;
    int32_t candidate_limit = 1000;
    bool dilate_bitmap = false;
    // Any value other than "fast" scores the contour itself; the "poly" shape does not consult it.
    std::string score_kind = "fast";
    // "quad" or "poly"; any other value yields no boxes.
    std::string box_shape = "quad";
};

using Detections = std::pair<std::vector<Polygon>, std::vector<float>>;

// The four corners of a rotated rectangle, already sorted by x, as top-left, top-right,
// bottom-right, bottom-left (image rows grow downward).
Polygon OrderedCorners(const std::vector<cv::Point2f>& by_x);

class DBPostProcess {
public:
    explicit DBPostProcess(const DBPostProcessParams& params);

    // The source size is rows, then columns.
    std::vector<Detections> Apply(const cv::Mat& map, const std::vector<int32_t>& source_size, float bitmap_threshold,
                                  float box_threshold, float unclip_ratio) const;
    Detections operator()(const cv::Mat& map, const std::vector<int32_t>& source_size, float bitmap_threshold,
                          float box_threshold, float unclip_ratio) const;
    Detections Process(const cv::Mat& item, const std::vector<int32_t>& source_size, float bitmap_threshold,
                       float box_threshold, float unclip_ratio) const;
    Detections BoxesFromBitmap(const cv::Mat& map, const cv::Mat& bitmap, int width, int height, float box_threshold,
                               float unclip_ratio) const;
    Detections PolygonsFromBitmap(const cv::Mat& map, const cv::Mat& bitmap, int width, int height,
                                  float box_threshold, float unclip_ratio) const;
    static float BoxScoreFast(const cv::Mat& map, const Polygon& points);
    static float BoxScoreSlow(const cv::Mat& map, const Polygon& points);
    static Polygon Unclip(const Polygon& points, float ratio);
    static std::pair<Polygon, float> GetMiniBoxes(const Polygon& points);

    int32_t candidate_limit;
    // In pixels of the map, not of the source image.
    int32_t min_box_side = 3;
    bool dilate_bitmap;
    std::string score_kind;
    std::string box_shape;
};

}  // namespace Pagemind::Common
