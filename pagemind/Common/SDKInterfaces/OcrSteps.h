/*
 * Declares two steps that a processor registers by name and runs through BaseProcessor's Apply.
 * Their settings are fixed at construction and the methods are const, so running a step leaves its
 * settings unchanged. The detector step can still take limits for a single call through `params`.
 */
#pragma once

// The two preprocessing steps of the text pipeline: the detector's input size and the
// recogniser's line normalisation.

#include <string>
#include <vector>

#include "Common/SDKInterfaces/pagemind_processors.h"

namespace Pagemind::Common {

// Zero or empty means not given; the DetResizeForTest constructor picks the first group that is
// set.
struct DetResizeForTestParam {
    std::vector<int32_t> input_shape;
    int32_t max_side = 0;
    std::vector<int32_t> image_size;
    bool keep_aspect = false;
    int32_t limit_side = 0;
    std::string limit_mode;
    int32_t long_side = 0;
};

class DetResizeForTest : public BaseProcessor {
public:
    explicit DetResizeForTest(const DetResizeForTestParam& param);
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
    // The limits matter only for resize_type 0; the other types use the members.
    cv::Mat Resize(const cv::Mat& image, int32_t limit_side, const std::string& limit_mode, int32_t max_side) const;
    static cv::Mat ImagePadding(const cv::Mat& image, int value);
    cv::Mat ResizeImageType0(const cv::Mat& image, int32_t limit_side, const std::string& limit_mode,
                             int32_t max_side) const;
    cv::Mat ResizeImageType1(const cv::Mat& image) const;
    cv::Mat ResizeImageType2(const cv::Mat& image) const;
    cv::Mat ResizeImageType3(const cv::Mat& image) const;

    // 0 limits a side, 1 uses image_size, 2 uses long_side, 3 uses input_shape.
    int32_t resize_type = 0;
    bool keep_aspect = false;
    int32_t long_side = 0;
    std::vector<int32_t> input_shape;
    std::vector<int32_t> image_size;
    int32_t limit_side = 0;
    std::string limit_mode;
    int32_t max_side = 4000;
};

class OCRReisizeNormImg : public BaseProcessor {
public:
    // Inside the initialisers the names in std::move mean the parameters, not the members.
    OCRReisizeNormImg(std::vector<int32_t> static_shape, std::vector<int32_t> base_shape)
        : base_shape(std::move(base_shape)), static_shape(std::move(static_shape))
    {
    }
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
    cv::Mat Resize(const cv::Mat& image) const;
    cv::Mat StaticResize(const cv::Mat& image) const;
    cv::Mat ResizeNormImg(const cv::Mat& image, float ratio) const;

    std::vector<int32_t> base_shape;
    // When not empty it replaces base_shape altogether: channels, height, width.
    std::vector<int32_t> static_shape;
};

}  // namespace Pagemind::Common
