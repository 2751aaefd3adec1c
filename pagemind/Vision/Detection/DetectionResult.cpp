/*
 * Holds the steps on either side of a detector network: fetching an image as three channels
 * beforehand, then thinning the candidate boxes and handing them out as lists. SuppressInto fills
 * a result that AppendDetections later reads. In that result boxes, scores and label_ids run in
 * parallel, one index describing one detection, so they must grow together.
 */
#include "Vision/Detection/DetectionResult.h"

#include <opencv2/imgproc.hpp>

#include <iostream>

#include "Common/SDKInterfaces/PMLogger.h"
#include "Vision/Detection/MultiClassNms.h"

namespace Pagemind::Common {

void DetectionResult::Reserve(int32_t count)
{
    // A negative count must not reach the conversion to size_t, where it would become a huge
    // reservation.
    if (count <= 0)
        return;
    const size_t n = size_t(count);
    boxes.reserve(n);
    quad_boxes.reserve(n);
    scores.reserve(n);
    label_ids.reserve(n);
    if (has_masks)
        masks.reserve(n);
}

}  // namespace Pagemind::Common

namespace Pagemind::Vision::Detection {

cv::Mat ToThreeChannels(const cv::Mat& image)
{
    cv::Mat converted;
    if (image.empty())
        return converted;
    if (image.channels() == 1)
        cv::cvtColor(image, converted, cv::COLOR_GRAY2BGR);
    else if (image.channels() == 4)
        cv::cvtColor(image, converted, cv::COLOR_BGRA2BGR);
    else
        converted = image;
    return converted;
}

cv::Mat FetchThreeChannels(const std::shared_ptr<Common::SDKInterfaces::DataManager>& manager, int64_t image,
                           const char* function)
{
    // A null manager yields an empty matrix and so takes the same path as a handle without an
    // image.
    const cv::Mat fetched = manager ? manager->getData(image) : cv::Mat();
    cv::Mat three = ToThreeChannels(fetched);
    // The channel test is needed because ToThreeChannels passes on unchanged whatever has neither
    // one nor four channels.
    if (three.empty() || three.channels() != 3) {
        PMLogger(false, "[WARNING]") << "Pagemind/Vision/Detection/DetectionResult" << "(" << __LINE__ << ")::"
                                     << function << "\t" << "Mat is empty" << std::endl;
        return {};
    }
    return three;
}

void SuppressInto(const std::vector<Candidate>& candidates, float threshold, Common::DetectionResult& result)
{
    Pagemind::Detection::PaddleMultiClassNMS nms;
    nms.background_label = -1;
    nms.keep_top_k = 100;
    nms.nms_eta = 1.0f;
    // With a threshold of 0.5 a candidate must score above 0.5, and it is dropped when its overlap
    // with a kept box exceeds 0.5.
    nms.nms_threshold = threshold;
    nms.nms_top_k = 1000;
    nms.normalized = false;
    nms.score_threshold = threshold;
    std::vector<float> boxes, scores;
    boxes.reserve(candidates.size() * 4);
    scores.reserve(candidates.size());
    for (const Candidate& c : candidates) {
        // Suppression works on corners: x 10, y 20, width 30, height 40 becomes 10, 20, 40, 60.
        // Boxes and scores follow candidate order, so a returned index points back into
        // `candidates`, where the label is found.
        boxes.insert(boxes.end(), {float(c.box.x), float(c.box.y), float(c.box.x + c.box.width),
                                   float(c.box.y + c.box.height)});
        scores.push_back(c.score);
    }
    std::vector<int32_t> keep;
    nms.FastNMS(boxes.data(), scores.data(), int32_t(candidates.size()), keep);
    result.Reserve(int32_t(keep.size()));
    for (int32_t index : keep) {
        const Candidate& c = candidates[size_t(index)];
        result.label_ids.push_back(c.label);
        result.scores.push_back(c.score);
        result.boxes.push_back({float(c.box.x), float(c.box.y), float(c.box.x + c.box.width),
                                float(c.box.y + c.box.height)});
    }
}

void AppendDetections(const Common::DetectionResult& result, std::vector<pm_rect>& rects,
                      std::vector<std::string>& labels, std::vector<float>& scores)
{
    for (size_t i = 0; i < result.boxes.size(); ++i) {
        const auto& b = result.boxes[i];
        // The third and fourth values are the right and bottom edges, not a size. The cast drops
        // the fraction, so 12.9 becomes 12. Entries already in the caller's lists stay, as nothing
        // is cleared.
        rects.push_back(pm_rect{int32_t(b[0]), int32_t(b[1]), int32_t(b[2]), int32_t(b[3])});
        labels.push_back(std::to_string(result.label_ids[i]));
        scores.push_back(result.scores[i]);
    }
}

}  // namespace Pagemind::Vision::Detection
