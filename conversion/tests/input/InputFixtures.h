#pragma once

#include "support/FixtureFolder.h"

#include <opencv2/core.hpp>

#include <filesystem>
#include <string>

namespace orlo::test {

// A test of the conversion input: the library runs for the whole program; each test closes
// what it left open and has a fixture folder of its own.
class InputTest : public ::testing::Test {
protected:
    void TearDown() override;
    FixtureFolder folder;
};

// The PDF pdflatex makes of `tex` as NAME.tex in the folder: NAME.pdf.
std::filesystem::path texPdf(const FixtureFolder& folder, const std::string& name, const std::string& tex);
// A picture `mutool draw` makes of page 1 at exactly width x height pixels, as BGRA.
cv::Mat mutoolPicture(const FixtureFolder& folder, const std::filesystem::path& pdf, int width, int height);
// The mean absolute difference of two pictures of one size over their colour channels (0-255).
double meanDifference(const cv::Mat& a, const cv::Mat& b);

}  // namespace orlo::test
