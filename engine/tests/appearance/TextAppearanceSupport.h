#pragma once

#include "AppearanceFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test {

// A word that poppler's pdftotext found, in page space (y up).
struct FoundWord {
    std::string text;
    fz_rect box;
};
// The words of the first page of a file, as `pdftotext -bbox` reports them; `pageHeight` turns
// its top-down boxes into page space.
std::vector<FoundWord> popplerWords(const FixtureFolder& folder, const std::filesystem::path& pdf,
                                    float pageHeight = 300);
// The words joined by single spaces.
std::string joinedWords(const std::vector<FoundWord>& words);
// Whether every word lies within `box` (one unit of slack).
bool allInside(const std::vector<FoundWord>& words, const fz_rect& box);

// The first page drawn by MuPDF's own tool (mutool draw) at `dpi`.
PpmImage mutoolRender(const FixtureFolder& folder, const std::filesystem::path& pdf, int dpi);

// The number of pixels of a 72 dpi render whose colour lies within `tolerance` of `rgb` in
// every channel, inside the page-space box of a page `height` high.
int countColor(const PpmImage& image, uint32_t rgb, const fz_rect& box, int tolerance = 40, int height = 300);

}  // namespace orlo::test
