/*
 * Takes an image through a detector network and returns the regions found. detect starts from an
 * image handle and reports by status and lists, while Predict starts from a matrix and fills a
 * result; both hand over to run, which prepares the input, infers and postprocesses in that order.
 * RegisterSteps sets up the preparation, sized by InputSize from the model's declared input, and
 * Rows extracts the first output as plain floats.
 */
#include "Vision/Detection/ObjectDetector.h"

#include <iostream>

#include "Client/include/pagemind_sdk.h"
#include "Common/SDKInterfaces/OcrSteps.h"
#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind::Vision::Detection {

void ObjectDetector::detect(int64_t image, std::string, std::vector<pm_rect>& rects, std::vector<std::string>& labels,
                            std::vector<float>& scores, int32_t* status)
{
    cv::Mat three = FetchThreeChannels(data_manager, image, "detect");
    if (three.empty()) {
        *status = -1;
        return;
    }
    if (backend == 1) {
        // Nothing to run: "no regions" would be a claim no network made.
        *status = PM_NO_MODEL;
        return;
    }
    Common::DetectionResult result;
    run(three, result);
    AppendDetections(result, rects, labels, scores);
    *status = 0;
}

bool ObjectDetector::Predict(const cv::Mat& image, Common::DetectionResult* result)
{
    if (image.empty()) {
        PMLogger(false, "[WARNING]") << "Pagemind/Vision/Detection/ObjectDetector" << "(" << __LINE__ << ")::"
                                     << "Predict" << "\t" << "Mat is empty" << std::endl;
        return false;
    }
    if (backend == 1) {
        PMLogger(false, "[WARNING]") << "Pagemind/Vision/Detection/ObjectDetector" << "(" << __LINE__ << ")::"
                                     << "Predict" << "\t" << "no network to run" << std::endl;
        return false;
    }
    // ToThreeChannels returns a three-channel image with shared pixels, so the clone keeps later
    // steps from writing into the caller's matrix.
    cv::Mat three = ToThreeChannels(image).clone();
    if (three.channels() != 3)
        return true;  // nothing that the pipelines read
    run(three, *result);
    return true;
}

void ObjectDetector::run(cv::Mat& image, Common::DetectionResult& result)
{
    if (backend == 1)
        return;
    // Set before preprocessing, so that current_image still refers to the source if `image` is
    // given a new matrix there.
    current_image = image;
    preprocess_ort(image);
    std::vector<Ort::Value> outputs = infer_ort();
    postprocess_ort(outputs, result);
}

bool ObjectDetector::InputSize(const Common::SDKInterfaces::PagemindModel& model, size_t least_inputs, int32_t& height,
                               int32_t& width)
{
    // Input 1 is read below, so two inputs are required even when the caller asks for fewer.
    if (model.inputs.size() < std::max<size_t>(least_inputs, 2) || model.inputs[1].shape.size() < 4)
        return false;
    const auto& shape = model.inputs[1].shape;
    // Counted from the end: a shape of 1, 3, 640, 480 gives height 640 and width 480.
    height = int32_t(shape[shape.size() - 2]);
    width = int32_t(shape[shape.size() - 1]);
    // ONNX Runtime reports a dynamic dimension as -1, so a model without a fixed input size is
    // refused here.
    return height > 0 && width > 0;
}

void ObjectDetector::RegisterSteps(const Common::SDKInterfaces::PagemindModel* model, size_t least_inputs,
                                   bool keep_aspect)
{
    Common::SDKInterfaces::RegisterReadStep(*this, "Read");
    int32_t height = 0, width = 0;
    // Without a model or a fixed size no Resize step is registered, while the other steps still
    // are.
    if (model && InputSize(*model, least_inputs, height, width)) {
        Common::DetResizeForTestParam resize;
        // Width goes first here, the reverse of the shape's order.
        resize.image_size = {width, height};
        resize.keep_aspect = keep_aspect;
        resize.max_side = 4000;
        resize.limit_side = 64;
        resize.limit_mode = "min";
        Register<Common::DetResizeForTest>("Resize", resize);
    }
    Common::SDKInterfaces::RegisterNormalizeStep(*this, "Normalize");
    Register<Common::ToCHWImage>("ToCHW");
    Register<Common::ToBatch>("ToBatch");
}

std::vector<float> ObjectDetector::Rows(std::vector<Ort::Value>& outputs, int64_t& count)
{
    count = 0;
    Common::SDKInterfaces::OutputValues values;
    // Only a table of six columns is accepted; otherwise the count stays 0 and the vector empty.
    if (!Common::SDKInterfaces::ReadOutput(outputs, 0, 0, values) || values.dims.size() != 2 || values.dims[1] != 6)
        return {};
    count = values.dims[0];
    // Copying lets the rows outlive the network's outputs. Row i starts at element i * 6.
    return std::vector<float>(values.data, values.data + values.count);
}

}  // namespace Pagemind::Vision::Detection
