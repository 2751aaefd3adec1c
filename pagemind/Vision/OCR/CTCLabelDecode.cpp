/*
 * Turns the recogniser's score table, one row per time step and one column per class, into text
 * and a confidence. Apply splits a batch, and Process takes the best class of each step, lets the
 * two recovery passes rewrite some of those choices, then hands them to Decode, which collapses
 * repeats and drops blanks. The constructor fixes the class numbering that all of this relies on:
 * class 0 is the blank, the labels follow, and the space, if appended, comes last.
 */
#include "Vision/OCR/CTCLabelDecode.h"

#include <algorithm>

#include "Common/SDKInterfaces/ComponentsProcessor.h"

namespace Pagemind::Common {

CTCLabelDecode::CTCLabelDecode(const std::vector<std::string>& labels, bool space) : dictionary(labels), append_space(space)
{
    // With no labels given, the set becomes the ten digits and the lower-case letters. Once the
    // blank is in front, '0' is class 1, 'a' is 11, 'f' is 16 and an appended space is 37.
    if (dictionary.empty()) {
        for (char c = '0'; c <= '9'; ++c)
            dictionary.emplace_back(1, c);
        for (char c = 'a'; c <= 'z'; ++c)
            dictionary.emplace_back(1, c);
    }
    if (append_space)
        dictionary.emplace_back(" ");
    // This shifts every label up by one, so it has to run after the space is appended and before
    // the class numbers below are looked up.
    AddSpecialChar();
    ignored_indices = {0};
    // The position in the dictionary is the column in the score table. A label the set lacks gives
    // -1, which RecoverLigatureLetters tests for.
    const auto class_of = [this](const char* letter) {
        const auto found = std::find(dictionary.begin(), dictionary.end(), letter);
        return found == dictionary.end() ? -1 : int32_t(found - dictionary.begin());
    };
    ligature_f = class_of("f");
    ligature_letters[0] = class_of("i");
    ligature_letters[1] = class_of("l");
}

std::vector<std::pair<std::string, float>> CTCLabelDecode::Apply(const cv::Mat& output) const
{
    std::vector<std::pair<std::string, float>> lines;
    for (const auto& item : Utility::SplitBatch(output))
        lines.push_back(Process(item));
    return lines;
}

// The last two dimensions are read as steps and classes. The score of each step is taken before
// the recovery passes run, so a step they rewrite still counts with the score of its first choice.
std::pair<std::string, float> CTCLabelDecode::Process(const cv::Mat& item) const
{
    if (item.dims < 2)
        return {"", 0.0f};
    const int steps = item.size[item.dims - 2], classes = item.size[item.dims - 1];
    // The data must lie in one block to be reshaped into a plain table, so a view with gaps
    // between its rows is copied first.
    const cv::Mat table = (item.isContinuous() ? item : item.clone()).reshape(1, {steps, classes});
    std::vector<int32_t> indices;
    std::vector<float> scores;
    for (int t = 0; t < steps; ++t) {
        const float* row = table.ptr<float>(t);
        int best = 0;
        // The comparison is strict: on a tie the lower class wins, the blank before any other.
        for (int k = 1; k < classes; ++k)
            if (row[k] > row[best])
                best = k;
        indices.push_back(best);
        scores.push_back(classes > 0 ? row[best] : 0.0f);
    }
    // Ligature letters come first. A letter put back splits the blank run after the f, so
    // RecoverSpaces then looks at the gaps on either side of it and not at the whole run.
    RecoverLigatureLetters(table, indices);
    RecoverSpaces(table, indices);
    return Decode(indices, scores, true);
}

void CTCLabelDecode::RecoverSpaces(const cv::Mat& table, std::vector<int32_t>& indices) const
{
    if (!append_space || dictionary.size() < 2)
        return;
    // The constructor puts the space at the end of the dictionary, so its class is the last index.
    // A table with fewer columns has no scores for it and is left alone.
    const int32_t space = int32_t(dictionary.size()) - 1;
    if (space >= table.cols)
        return;
    const bool spaced = std::find(indices.begin(), indices.end(), space) != indices.end();
    const float floor = spaced ? kRecoveredWideSpaceScore : kRecoveredSpaceScore;
    // Each run of blanks between two characters other than spaces: where the space class's score
    // peaks.
    int32_t previous = -1;
    size_t run_start = 0;
    // Blanks before the first character and after the last are never filled, since a run is judged
    // only when a character closes it and another came before. For the classes 5 0 0 7 with space
    // scores 0.001 and 0.02 on the blanks, the peak is the second blank: it becomes a space if the
    // line had none (floor 0.005), but not if it had one elsewhere (floor 0.03).
    for (size_t t = 0; t < indices.size(); ++t) {
        if (indices[t] == 0)
            continue;
        if (previous >= 0 && previous != space && indices[t] != space && t > run_start) {
            size_t peak = run_start;
            for (size_t u = run_start; u < t; ++u)
                if (table.at<float>(int(u), space) > table.at<float>(int(peak), space))
                    peak = u;
            if (table.at<float>(int(peak), space) >= floor)
                indices[peak] = space;
        }
        previous = indices[t];
        run_start = t + 1;
    }
}

void CTCLabelDecode::RecoverLigatureLetters(const cv::Mat& table, std::vector<int32_t>& indices) const
{
    if (ligature_f < 0 || ligature_f >= table.cols)
        return;
    const size_t steps = indices.size();
    for (size_t t = 0; t < steps; ++t) {
        if (indices[t] != ligature_f)
            continue;
        // The steps of the f (of both in ff) and the blanks after them, up to the next character.
        size_t end = t + 1, last_f = t;
        for (; end < steps && (indices[end] == 0 || indices[end] == ligature_f); ++end)
            if (indices[end] == ligature_f)
                last_f = end;
        const int32_t next = end < steps ? indices[end] : -1;
        // The letter goes after the last f, or on its last step when that f has several.
        const size_t first = last_f > t && indices[last_f - 1] == ligature_f ? last_f : last_f + 1;
        int32_t letter = -1;
        size_t peak = first;
        for (const int32_t candidate : ligature_letters) {
            // A letter that was itself read right after the f is not put back, or it could appear
            // twice.
            if (candidate < 0 || candidate >= table.cols || candidate == next)
                continue;
            for (size_t u = first; u < end; ++u)
                if (table.at<float>(int(u), candidate) >= kLigatureLetterScore &&
                    (letter < 0 || table.at<float>(int(u), candidate) > table.at<float>(int(peak), letter))) {
                    letter = candidate;
                    peak = u;
                }
        }
        if (letter >= 0)
            indices[peak] = letter;
        // The loop's own increment then lands on the character that ended the run.
        t = end - 1;
    }
}

// Both vectors are cut down to the kept steps, so the caller's copies change too. The confidence
// is the mean over those steps, where a repeated class counts once, with the score of its first
// step.
std::pair<std::string, float> CTCLabelDecode::Decode(std::vector<int32_t>& indices, std::vector<float>& scores,
                                                     bool remove_repeats) const
{
    const size_t steps = indices.size();
    std::vector<bool> selected(steps, true);
    if (remove_repeats && steps != 1)
        for (size_t i = 1; i < steps; ++i)
            if (indices[i] == indices[i - 1])
                selected[i] = false;
    for (size_t i = 0; i < steps; ++i)
        if (std::find(ignored_indices.begin(), ignored_indices.end(), indices[i]) != ignored_indices.end())
            selected[i] = false;
    std::vector<int32_t> kept_indices;
    std::vector<float> kept_scores;
    for (size_t i = 0; i < steps; ++i) {
        if (selected[i]) {
            kept_indices.push_back(indices[i]);
            kept_scores.push_back(scores[i]);
        }
    }
    indices = kept_indices;
    scores = kept_scores;
    std::string text;
    // A class outside the dictionary is written as a space, so a table wider than the label set
    // cannot index past its end.
    for (int32_t index : kept_indices)
        text += index >= 0 && size_t(index) < dictionary.size() ? dictionary[size_t(index)] : std::string(" ");
    // A line of blanks alone gets a confidence of 0 with its empty text. Only a table without
    // steps leaves this empty, and it returns before the division.
    std::vector<float> confidences = kept_scores.empty() ? std::vector<float>(steps, 0.0f) : kept_scores;
    if (confidences.empty())
        return {text, 0.0f};
    float sum = 0;
    for (float c : confidences)
        sum += c;
    return {text, sum / float(confidences.size())};
}

}  // namespace Pagemind::Common
