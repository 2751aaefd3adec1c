#pragma once

// Layout regions and table regions of a page by an RT-DETR (R18) network, on the image
// stretched to the network's input size.

#include "Client/src/ModelClasses.h"
#include "Vision/Detection/ObjectDetector.h"

namespace Pagemind::Vision::RtDert {

class Pagemind_RTDERTR18 : public Detection::ObjectDetector {
public:
    Pagemind_RTDERTR18(float threshold = 0.3f, int32_t backend = 1);
    ~Pagemind_RTDERTR18() override = default;

    bool setModel(Common::SDKInterfaces::PagemindModel* model) override;
    void build() override;
    using ObjectDetector::Predict;

    void preprocess_ort(cv::Mat& image) override;
    std::vector<Ort::Value> infer_ort() override;
    void postprocess_ort(std::vector<Ort::Value>& outputs, Common::DetectionResult& result) override;

    int32_t src_width = 0;
    int32_t src_height = 0;

private:
    std::shared_ptr<RtDertR18OrtModel> model;
    float input_values[4] = {0, 0, 0, 0};  // inputs 0 and 2 of the current run
};

}  // namespace Pagemind::Vision::RtDert
