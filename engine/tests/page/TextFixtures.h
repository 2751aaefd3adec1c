#pragma once

#include "PageFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace orlo::test {

// A one-page PDF showing `content` with a composite font F1 (not embedded, so both readers
// measure it by its /W widths) whose codes map to Unicode through `toUnicode` (code, code point).
std::filesystem::path makeCidPdf(const FixtureFolder& folder, const std::string& name, const std::string& encoding,
                                 const std::string& content, const std::vector<std::pair<int, int>>& toUnicode);

// A one-page PDF with a Type 3 font T3 whose glyphs a, b and space are boxes.
std::filesystem::path makeType3Pdf(const FixtureFolder& folder, const std::string& name, const std::string& content);

}  // namespace orlo::test
