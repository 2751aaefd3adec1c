#pragma once

// Greedy CTC decoding of the text recogniser's scores into a line's text and confidence.

#include <opencv2/core.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Pagemind::Common {

class CTCLabelDecode {
public:
    CTCLabelDecode(const std::vector<std::string>& labels, bool append_space);

    void AddSpecialChar() { dictionary.insert(dictionary.begin(), "blank"); }
    std::vector<std::pair<std::string, float>> Apply(const cv::Mat& output) const;
    std::pair<std::string, float> Process(const cv::Mat& item) const;
    std::pair<std::string, float> Decode(std::vector<int32_t>& indices, std::vector<float>& scores,
                                         bool remove_repeats) const;

    std::vector<std::string> dictionary;
    bool append_space;
    std::vector<int32_t> ignored_indices;
};

}  // namespace Pagemind::Common
