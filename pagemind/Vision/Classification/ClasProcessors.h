#pragma once

// Input preparation and score reading of the text-line classification network.

#include <memory>
#include <string>
#include <vector>

#include "Common/SDKInterfaces/pagemind_processors.h"

namespace Pagemind::Classification {

class ClasPreprocessor {
public:
    ClasPreprocessor();
    virtual ~ClasPreprocessor() = default;

    bool BuildPreprocessPipelineFromConfig();
    void DisableNormalize();
    void DisablePermute();
    virtual bool Apply(const std::vector<cv::Mat>* images, std::vector<cv::Mat>* outputs);

    const std::vector<std::shared_ptr<Common::BaseProcessor>>& pipeline() const { return steps; }

private:
    bool initialized = false;
    std::vector<std::shared_ptr<Common::BaseProcessor>> steps;
    bool permute_disabled = false;
    bool normalize_disabled = false;
};

class ClasPostprocessor {
public:
    explicit ClasPostprocessor(int32_t top_k) : top_k(top_k), initialized(true) {}
    // The best class of a row of n >= 1 scores (the first of equal best ones) and its score.
    bool Run(const float* scores, const uint64_t& count, int32_t* label, float* score) const;

    int32_t top_k;
    bool initialized;
};

}  // namespace Pagemind::Classification
