/*
 * Finds page regions with a three-input network, on the image stretched to the network's size
 * without keeping its proportions. setModel must succeed first; then preprocess_ort stores the
 * tensor and the source size, infer_ort builds the inputs from both, and postprocess_ort uses the
 * same source size to scale boxes back, so the three belong to one image and run in that order.
 */
#include "Vision/RT-DERT-R18/Pagemind_RTDERTR18.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "Common/SDKInterfaces/OcrSteps.h"
#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind::Vision::RtDert {

using Common::SDKInterfaces::PagemindModel;

#define RTDETR_LOG(function) \
    PMLogger(false, "[WARNING]") << "Pagemind/Vision/RT-DERT-R18/Pagemind_RTDERTR18" << "(" << __LINE__ << ")::" << function << "\t"

Pagemind_RTDERTR18::Pagemind_RTDERTR18(float given_threshold, int32_t given_backend)
{
    threshold = given_threshold;
    backend = given_backend;
}

bool Pagemind_RTDERTR18::setModel(PagemindModel* given)
{
    if (!given) {
        RTDETR_LOG("setModel") << "models is null" << std::endl;
        return false;
    }
    // Only a network with the three inputs and a fixed image size can be run here.
    auto* typed = dynamic_cast<RtDertR18OrtModel*>(given);
    int32_t height = 0, width = 0;
    if (given->ModelName().empty() || !typed || !InputSize(*typed, 3, height, width)) {
        RTDETR_LOG("setModel") << "this model is not belong this wrapper! {}" << given->ModelKey() << std::endl;
        return false;
    }
    backend = 2;
    // Ownership passes only after every check, so a rejected model still belongs to the caller.
    model.reset(typed);
    build();
    return true;
}

// Does nothing until a model is set, so an early call is harmless.
void Pagemind_RTDERTR18::build()
{
    if (model)
        RegisterSteps(model.get(), 3, false);
}

void Pagemind_RTDERTR18::preprocess_ort(cv::Mat& image)
{
    int32_t height = 0, width = 0;
    InputSize(*model, 3, height, width);
    cv::Mat resized;
    cv::resize(image, resized, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    cv::Mat floats;
    resized.convertTo(floats, CV_32FC3, 1.0f / 255.0f);
    const int sizes[4] = {1, 3, height, width};
    cv::Mat planar(4, sizes, CV_32F);
    const size_t plane = size_t(height) * size_t(width);
    // Each channel is written straight into its own plane of the tensor, in the image's channel
    // order. The target header must match the channel's size and type, or OpenCV would allocate a
    // new buffer and leave the plane unfilled.
    for (int k = 0; k < 3; ++k)
        cv::extractChannel(floats, cv::Mat(height, width, CV_32F, planar.ptr<float>() + size_t(k) * plane), k);
    input_tensors = {planar};
    src_width = image.cols;
    src_height = image.rows;
}

std::vector<Ort::Value> Pagemind_RTDERTR18::infer_ort()
{
    int32_t height = 0, width = 0;
    InputSize(*model, 3, height, width);
    // As the network was exported: the source height twice, and its ratio to both sides.
    input_values[0] = float(src_height);
    input_values[1] = float(src_height);
    input_values[2] = float(src_height) / float(height);
    input_values[3] = float(src_height) / float(width);
    cv::Mat& image = input_tensors.at(0);
    std::vector<Ort::Value> inputs;
    // The input order is fixed: the first pair of values, the image, then the second pair, which
    // starts at input_values + 2.
    inputs.push_back(Common::SDKInterfaces::FloatTensor(*model, input_values, 2, {1, 2}));
    inputs.push_back(Common::SDKInterfaces::FloatTensor(*model, image.ptr<float>(), image.total(), {1, 3, height, width}));
    inputs.push_back(Common::SDKInterfaces::FloatTensor(*model, input_values + 2, 2, {1, 2}));
    return Common::SDKInterfaces::RunBound(*model, inputs);
}

void Pagemind_RTDERTR18::postprocess_ort(std::vector<Ort::Value>& outputs, Common::DetectionResult& result)
{
    int32_t height = 0, width = 0;
    InputSize(*model, 3, height, width);
    int64_t count = 0;
    const std::vector<float> rows = Rows(outputs, count);
    std::vector<Detection::Candidate> candidates;
    candidates.reserve(300);
    // Width and height have separate factors because the stretch was uneven. For a source 1200
    // wide and an input 640 wide, sx is 1.875, so x = 320 becomes 600, while x = 700 gives 1312.5
    // and is clamped to 1200.
    const float sx = float(src_width) / float(width), sy = float(src_height) / float(height);
    for (int64_t i = 0; i < count; ++i) {
        const float* row = rows.data() + i * 6;
        const float x1 = std::clamp(row[2] * sx, 0.0f, float(src_width));
        const float y1 = std::clamp(row[3] * sy, 0.0f, float(src_height));
        const float x2 = std::clamp(row[4] * sx, 0.0f, float(src_width));
        const float y2 = std::clamp(row[5] * sy, 0.0f, float(src_height));
        // The size is rounded from the unrounded difference, not from the rounded corners: 10.4 to
        // 20.6 gives left 10 and width 10.
        const cv::Rect box(int(std::lrint(x1)), int(std::lrint(y1)), int(std::lrint(x2 - x1)), int(std::lrint(y2 - y1)));
        candidates.push_back({int32_t(std::round(row[0])), row[1], box});
    }
    // With no rows, the result is left as the caller passed it.
    if (!candidates.empty())
        Detection::SuppressInto(candidates, threshold, result);
}

}  // namespace Pagemind::Vision::RtDert
