/*
 * Finds page regions with a network whose input is the page scaled to fit and padded to a fixed
 * size. setModel keeps the model and its steps, then preprocess_ort, infer_ort and postprocess_ort
 * run in that order for one image. They share the tensor in input_tensors and the page in
 * current_image, from which postprocess_ort works out the same scale and padding again to bring
 * boxes back to page pixels.
 */
#include "Vision/Pico/Pagemind_Pico.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "Common/SDKInterfaces/OcrSteps.h"
#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind::Vision::Detection {

using Common::SDKInterfaces::PagemindModel;

#define LETTERBOX_LOG(function) \
    PMLogger(false, "[WARNING]") << "Pagemind/Vision/Pico/Pagemind_Pico" << "(" << __LINE__ << ")::" << function << "\t"

bool LetterboxDetector::setModel(PagemindModel* model)
{
    if (!model) {
        LETTERBOX_LOG("setModel") << "models is null" << std::endl;
        return false;
    }
    const std::string name = model->ModelName();
    int32_t height = 0, width = 0;
    if (name == plain_name) {
        // The shared pointer owns the model from here, so after a true return the caller must not
        // delete it.
        plain_model.reset(model);
    } else if (name == runtime_name && InputSize(*model, 2, height, width)) {
        backend = 2;
        ort_model.reset(model);
    } else {
        // A network this pipeline cannot feed stays with the caller.
        LETTERBOX_LOG("setModel") << "this model is not belong this wrapper! {}" << model->ModelKey() << std::endl;
        return false;
    }
    build();
    return true;
}

void LetterboxDetector::build()
{
    RegisterSteps(ort_model.get(), 2, keep_aspect);
}

// The smaller ratio makes both sides fit: a page 1000 wide and 2000 high in an 800 by 800 input
// gives min(0.4, 0.8) = 0.4, so it becomes 400 by 800. The InputSize result goes unchecked because
// setModel keeps only a model for which that call succeeded.
float LetterboxDetector::scale() const
{
    int32_t height = 0, width = 0;
    InputSize(*ort_model, 2, height, width);
    return std::min(float(height) / float(current_image.rows), float(width) / float(current_image.cols));
}

void LetterboxDetector::preprocess_ort(cv::Mat& image)
{
    std::vector<cv::Mat> images = {image.clone()};
    images = steps.at("Read")->Apply(images, nullptr);
    if (images.empty())
        throw std::invalid_argument("the image cannot be read in RGB");
    int32_t height = 0, width = 0;
    InputSize(*ort_model, 2, height, width);
    // Must be set before scale(), which reads the page's size from it.
    current_image = image;
    const float factor = scale();
    cv::Mat& rgb = images[0];
    cv::resize(rgb, rgb, cv::Size(int(float(image.cols) * factor), int(float(image.rows) * factor)), 0, 0,
               cv::INTER_LINEAR);
    const float dh = float(height - rgb.rows), dw = float(width - rgb.cols);
    // An odd remainder puts its extra pixel at the bottom or right, so the sum is exact: 101 spare
    // columns give 50 on the left and 51 on the right.
    const int top = int(dh * 0.5f), bottom = int(float(int(dh) % 2) + dh * 0.5f);
    const int left = int(dw * 0.5f), right = int(float(int(dw) % 2) + dw * 0.5f);
    cv::copyMakeBorder(rgb, rgb, top, bottom, left, right, cv::BORDER_CONSTANT, cv::Scalar(114, 114, 114));
    for (const char* step : {"Normalize", "ToCHW", "ToBatch"}) {
        images = steps.at(step)->Apply(images, nullptr);
        if (images.empty())
            throw std::invalid_argument(std::string("the preprocessing step failed: ") + step);
    }
    input_tensors = {images[0]};
}

std::vector<Ort::Value> LetterboxDetector::infer_ort()
{
    int32_t height = 0, width = 0;
    InputSize(*ort_model, 2, height, width);
    cv::Mat& batch = input_tensors.at(0);
    std::vector<int64_t> factor_shape = ort_model->inputs[0].shape;
    std::vector<Ort::Value> inputs;
    // The scale factors stay at 1, so boxes come back in letterboxed pixels and postprocess_ort
    // undoes the scaling itself.
    inputs.push_back(Common::SDKInterfaces::FloatTensor(*ort_model, input_values, 2, factor_shape));
    inputs.push_back(Common::SDKInterfaces::FloatTensor(*ort_model, batch.ptr<float>(), batch.total(),
                                                        ort_model->inputs[1].shape));
    return Common::SDKInterfaces::RunBound(*ort_model, inputs);
}

void LetterboxDetector::postprocess_ort(std::vector<Ort::Value>& outputs, Common::DetectionResult& result)
{
    int32_t height = 0, width = 0;
    InputSize(*ort_model, 2, height, width);
    int64_t count = 0;
    const std::vector<float> rows = Rows(outputs, count);
    const float factor = scale();
    const float pad_w = (float(width) - float(current_image.cols) * factor) * 0.5f;
    const float pad_h = (float(height) - float(current_image.rows) * factor) * 0.5f;
    std::vector<Candidate> candidates;
    candidates.reserve(300);
    for (int64_t i = 0; i < count; ++i) {
        const float* row = rows.data() + i * 6;
        // A row holds label, score, x1, y1, x2, y2. Padding comes off before the division: with
        // 200 columns of padding and factor 0.4, x = 300 becomes (300 - 200) / 0.4 = 250.
        const float x1 = (row[2] - pad_w) / factor, x2 = (row[4] - pad_w) / factor;
        const float y1 = (row[3] - pad_h) / factor, y2 = (row[5] - pad_h) / factor;
        const cv::Rect box(int(std::lrint(x1)), int(std::lrint(y1)), int(std::lrint(x2 - x1)), int(std::lrint(y2 - y1)));
        candidates.push_back({int32_t(std::round(row[0])), row[1], box});
    }
    SuppressInto(candidates, threshold, result);
}

}  // namespace Pagemind::Vision::Detection
