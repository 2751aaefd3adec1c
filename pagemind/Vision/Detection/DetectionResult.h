#pragma once

// What the object detectors and layout processors share: their result record, the model keys
// of layout and seal models, and the steps of one run around the network.

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Client/include/pagemind_sdk.h"
#include "Client/src/PagemindDataManager.h"

namespace Pagemind::Common {

struct Mask {
    int32_t base_kind = 0;
    std::vector<float> data;
    std::vector<int64_t> shape;
    int32_t kind = 0;
};

struct DetectionResult {
    int32_t base_kind = 0;
    std::vector<std::array<float, 4>> boxes;  // left, top, right, bottom in source pixels
    std::vector<std::array<float, 8>> quad_boxes;
    std::vector<float> scores;
    std::vector<int32_t> label_ids;
    std::vector<Mask> masks;
    bool has_masks = false;
    int32_t kind = 2;

    void Reserve(int32_t count);
};

}  // namespace Pagemind::Common

namespace Pagemind::Common::SDKInterfaces::Detection {

const std::string DETECTION_MODEL_KEY_LA = "detection-layout_analysis";
const std::string DETECTION_MODEL_KEY_SEAL = "detection-seal";

}  // namespace Pagemind::Common::SDKInterfaces::Detection

namespace Pagemind::Vision::Detection {

// A one- or four-channel image as blue-green-red; other images as they are (not copied).
cv::Mat ToThreeChannels(const cv::Mat& image);
// The image of a handle as three channels; empty when there is none or it has two channels
// (which no pipeline reads), after logging "Mat is empty" for `function`.
cv::Mat FetchThreeChannels(const std::shared_ptr<Common::SDKInterfaces::DataManager>& manager, int64_t image,
                           const char* function);

// One candidate row of a detector network, mapped into the source image.
struct Candidate {
    int32_t label;
    float score;
    cv::Rect box;
};

// Class-agnostic suppression of the candidates at `threshold` (also their score floor), best
// first, of at most 1000 candidates; the kept ones go into the result in keep order.
void SuppressInto(const std::vector<Candidate>& candidates, float threshold, Common::DetectionResult& result);

// The result as the interface lists: truncated rectangles, labels in decimal, scores.
void AppendDetections(const Common::DetectionResult& result, std::vector<pm_rect>& rects,
                      std::vector<std::string>& labels, std::vector<float>& scores);

}  // namespace Pagemind::Vision::Detection
