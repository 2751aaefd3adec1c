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

    // Tightly cut lines (the detector's boxes fit the glyphs with no margin) make the recogniser
    // leave out every space of some lines, while the space class still rises between the words,
    // to a few hundredths, and stays below a thousandth between the letters of a word. In a line
    // read without a single space, the blank run between two characters where the space class
    // reaches this score becomes a space; the step keeps its score.
    static constexpr float kRecoveredSpaceScore = 0.005f;
    // A line read with spaces can still lose one at a gap wider than a word space (the quad
    // between a heading's number and its title: "4Part 3"); there the space class rises to a
    // tenth or more, while between the letters of a word, narrow digits too ("1 7"), it stays
    // under half a hundredth. Such a gap takes this score.
    static constexpr float kRecoveredWideSpaceScore = 0.03f;
    void RecoverSpaces(const cv::Mat& table, std::vector<int32_t>& indices) const;

    std::vector<std::string> dictionary;
    bool append_space;
    std::vector<int32_t> ignored_indices;
};

}  // namespace Pagemind::Common
