/*
 * Turns images into network input through a chain of processing steps, and reads the winning class
 * from a row of scores. The constructor builds the chain, and the two Disable methods set a flag
 * and build it again. The flags persist between builds, so both methods can be called, in either
 * order, before Apply runs the chain.
 */
#include "Vision/Classification/ClasProcessors.h"

#include <iostream>

#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind::Classification {

namespace {
void logError(const char* function, const std::string& message)
{
    PMLogger(false, "[ERROR]") << "Pagemind/Vision/Classification/ClasProcessors" << "(" << __LINE__ << ")::"
                               << function << "\t" << message << std::endl;
}
}  // namespace

ClasPreprocessor::ClasPreprocessor()
{
    if (!BuildPreprocessPipelineFromConfig())
        logError("ClasPreprocessor", "Failed to create PaddleClasPreprocessor.");
    initialized = true;
}

bool ClasPreprocessor::BuildPreprocessPipelineFromConfig()
{
    // Emptying the list first makes a rebuild replace the chain; otherwise the new steps would
    // follow the old ones.
    steps.clear();
    steps.push_back(std::make_shared<Common::BGR2RGB>());
    for (const std::string name : {"ResizeImage", "NormalizeImage", "ToCHWImage"}) {
        if (name == "ResizeImage") {
            steps.push_back(std::make_shared<Common::Resize>(std::vector<int>{160, 80}, false, 0, "LINEAR"));
        } else if (name == "CropImage") {
            steps.push_back(std::make_shared<Common::CenterCrop>(224, 224));
        } else if (name == "NormalizeImage") {
            // The factor 0.00392157 is 1/255 rounded, which maps 0 to 255 onto 0 to 1. Mean and
            // deviation differ by channel, so the channel swap has to come earlier in the chain.
            if (!normalize_disabled)
                steps.push_back(std::make_shared<Common::Normalize>(0.00392157f, std::vector<float>{0.485f, 0.456f, 0.406f},
                                                                    std::vector<float>{0.229f, 0.224f, 0.225f}));
        } else if (name == "ToCHWImage") {
            if (!permute_disabled)
                steps.push_back(std::make_shared<Common::ToCHWImage>());
        } else {
            logError("BuildPreprocessPipelineFromConfig", "Unexcepted preprocess operator: " + name + ".");
            return false;
        }
    }
    return true;
}

void ClasPreprocessor::DisableNormalize()
{
    normalize_disabled = true;
    if (!BuildPreprocessPipelineFromConfig())
        logError("DisableNormalize", "Failed to build preprocess pipeline from configuration file.");
}

void ClasPreprocessor::DisablePermute()
{
    permute_disabled = true;
    if (!BuildPreprocessPipelineFromConfig())
        logError("DisablePermute", "Failed to build preprocess pipeline from configuration file.");
}

bool ClasPreprocessor::Apply(const std::vector<cv::Mat>* images, std::vector<cv::Mat>* outputs)
{
    if (!initialized) {
        logError("Apply", "The preprocessor is not initialized.");
        return false;
    }
    // A caller may pass the same vector twice to work in place. Otherwise only matrix headers are
    // copied here, and the outputs still share their pixels with the inputs.
    if (outputs != images)
        *outputs = *images;
    for (const auto& step : steps)
        *outputs = step->Apply(*outputs, nullptr);
    return true;
}

bool ClasPostprocessor::Run(const float* scores, const uint64_t& count, int32_t* label, float* score) const
{
    // Index 0 is taken as best without a test, which is why at least one score is needed. Scores
    // 0.2, 0.4, 0.4 give label 1, since an equal later score does not replace it.
    int32_t best = 0;
    for (uint64_t i = 1; i < count; ++i)
        if (scores[i] > scores[best])
            best = int32_t(i);
    *label = best;
    *score = scores[best];
    return true;
}

}  // namespace Pagemind::Classification
