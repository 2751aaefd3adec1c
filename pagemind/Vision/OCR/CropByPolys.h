#pragma once

// Upright text-line images cut out of a page, one per detected box.

#include <opencv2/core.hpp>

#include <string>
#include <vector>

#include "Common/SDKInterfaces/ComponentsProcessor.h"

namespace Pagemind::Common {

class CropByPolys {
public:
    explicit CropByPolys(const std::string& box_type) : crop_mode(box_type == "quad" ? 0 : 1) {}

    // One crop per polygon in order; empty when the page is empty or any polygon fails.
    std::vector<cv::Mat> operator()(const cv::Mat& image, const std::vector<Polygon>& polygons) const;
    cv::Mat GetMinAreaRectCrop(const cv::Mat& image, const Polygon& polygon) const;
    cv::Mat GetPolyRectCrop(const cv::Mat& image, const Polygon& polygon) const;
    Polygon GetMinAreaRectPoints(const Polygon& polygon) const;
    cv::Mat GetRotateCropImage(const cv::Mat& image, const Polygon& box) const;
    static double IoU(const Polygon& a, const Polygon& b);

    int32_t crop_mode;
};

}  // namespace Pagemind::Common
