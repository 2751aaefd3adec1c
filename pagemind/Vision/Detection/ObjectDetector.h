#pragma once

// The run of a single-image detector network shared by the RT-DETR, PicoDet and PP-YOLOE
// processors: fetch and normalise the image, prepare the network inputs, run, map the rows
// (class, score, x1, y1, x2, y2) back into the source image and suppress overlaps.

#include <memory>
#include <string>
#include <vector>

#include "Common/SDKInterfaces/PagemindInternal.h"
#include "Vision/Detection/DetectionResult.h"

namespace Pagemind::Vision::Detection {

class ObjectDetector : public Common::SDKInterfaces::Detection::DetectionInterface {
public:
    void detect(int64_t image, std::string key, std::vector<pm_rect>& rects, std::vector<std::string>& labels,
                std::vector<float>& scores, int32_t* status) override;

    // Backend 1: no network can run; detect answers the no-network code and Predict false.
    float threshold = 0.5f;
    int32_t backend = 1;
    cv::Mat current_image;
    std::vector<cv::Mat> input_tensors;

protected:
    // Detections of a copy of `image` appended to `result`; false for an empty image or without
    // a network.
    bool Predict(const cv::Mat& image, Common::DetectionResult* result);
    // Detections of a three-channel image into `result`; nothing on backend 1.
    void run(cv::Mat& image, Common::DetectionResult& result);
    // The network's input height and width: the last two dimensions of input 1's declared
    // shape. False for a network without them (it cannot be run).
    static bool InputSize(const Common::SDKInterfaces::PagemindModel& model, size_t least_inputs, int32_t& height,
                          int32_t& width);
    // Output 0 as candidate rows; empty unless it is a float [N, 6] tensor.
    static std::vector<float> Rows(std::vector<Ort::Value>& outputs, int64_t& count);
    // The five steps "Read", "Resize" (when the network's size is known), "Normalize", "ToCHW"
    // and "ToBatch".
    void RegisterSteps(const Common::SDKInterfaces::PagemindModel* model, size_t least_inputs, bool keep_aspect);

    virtual void preprocess_ort(cv::Mat& image) = 0;
    virtual std::vector<Ort::Value> infer_ort() = 0;
    virtual void postprocess_ort(std::vector<Ort::Value>& outputs, Common::DetectionResult& result) = 0;
};

}  // namespace Pagemind::Vision::Detection
