#pragma once

// What the page-analysis tests share: a loaded page whose analysis picture has a known ratio,
// and the page-analysis JSON parsed for checks.

#include <rapidjson/document.h>

#include <string>

#include "input/InputFixtures.h"

namespace orlo::test {

class PageAnalysisTest : public InputTest {
protected:
    // Loads a one-page PDF of the given size, with `content` drawn, and makes its page pictures
    // (the image ratio is 2048 over the longer side).
    void loadPage(double width, double height, const std::string& content = "");
};

// The JSON parsed; fails the test when it does not parse.
rapidjson::Document parsed(const std::string& json);

}  // namespace orlo::test
