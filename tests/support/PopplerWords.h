#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test {

// One word as `pdftotext -bbox` reports it: top-down page coordinates in points.
struct PopplerWord {
    std::string text;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words poppler finds on one page (counted from 1), in its reading order.
std::vector<PopplerWord> popplerWords(const std::filesystem::path& pdf, int page = 1);

// One text line as `pdftotext -bbox-layout` reports it: its words in order and its box.
struct PopplerLine {
    std::vector<PopplerWord> words;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // The words' texts run together, without the spaces between them.
    std::string joined() const;
};

// The lines poppler finds on one page (counted from 1), block by block in its reading order.
std::vector<PopplerLine> popplerLines(const std::filesystem::path& pdf, int page = 1);

}  // namespace orlo::test
