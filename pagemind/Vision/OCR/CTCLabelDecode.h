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
    // The character set holds no ligature glyphs, so TeX's fi and fl (and ffi, ffl) are read as
    // their f alone: the letter joined to it is left out ("fle", "fag") though its class still
    // rises over the glyph's steps, to a thousandth or more, where after an f on its own neither
    // i nor l passes a few ten-thousandths ("fatal", "effect"). Between an f and the next
    // character that is not one, the greater of the two that reaches this score is put back at
    // its peak; the step keeps its score.
    static constexpr float kLigatureLetterScore = 0.001f;
    void RecoverLigatureLetters(const cv::Mat& table, std::vector<int32_t>& indices) const;

    std::vector<std::string> dictionary;
    bool append_space;
    std::vector<int32_t> ignored_indices;

private:
    // The classes of f and of the letters a ligature joins to it, -1 for those the set lacks.
    int32_t ligature_f = -1;
    int32_t ligature_letters[2] = {-1, -1};
};

}  // namespace Pagemind::Common
