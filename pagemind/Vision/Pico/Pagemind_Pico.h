#pragma once

// Seals (stamps) of a page by a PicoDet network, on the image letterboxed into the network's
// input: scaled to fit and padded with grey. PP-YOLOE runs through the same pipeline.

#include "Client/src/ModelClasses.h"
#include "Vision/Detection/ObjectDetector.h"

namespace Pagemind::Vision::Detection {

class LetterboxDetector : public ObjectDetector {
public:
    bool setModel(Common::SDKInterfaces::PagemindModel* model) override;
    void build() override;

    void preprocess_ort(cv::Mat& image) override;
    std::vector<Ort::Value> infer_ort() override;
    void postprocess_ort(std::vector<Ort::Value>& outputs, Common::DetectionResult& result) override;

protected:
    // `plain` is the name of the model kept without running, `runtime` the network's.
    LetterboxDetector(std::string plain, std::string runtime, bool keep_aspect)
        : plain_name(std::move(plain)), runtime_name(std::move(runtime)), keep_aspect(keep_aspect)
    {
    }

    std::shared_ptr<Common::SDKInterfaces::PagemindModel> plain_model;
    std::shared_ptr<Common::SDKInterfaces::PagemindModel> ort_model;

private:
    float scale() const;

    std::string plain_name;
    std::string runtime_name;
    bool keep_aspect;
    float input_values[2] = {1.0f, 1.0f};
};

}  // namespace Pagemind::Vision::Detection

namespace Pagemind::Vision::Pico {

class Pagemind_Pico : public Detection::LetterboxDetector {
public:
    Pagemind_Pico(float threshold = 0.5f, int32_t backend = 1) : LetterboxDetector(Names::layout, Names::layout_ort, true)
    {
        this->threshold = threshold;
        this->backend = backend;
    }
    ~Pagemind_Pico() override = default;
};

}  // namespace Pagemind::Vision::Pico
