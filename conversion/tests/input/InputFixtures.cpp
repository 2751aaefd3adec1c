/*
 * Starts the PDF library once for the whole test program and makes reference files and pictures
 * with pdflatex and mutool. PDFManager is initialised before the first test and released after the
 * last, while each test closes its own page and document in between. Pictures are BGRA throughout,
 * so that they can be compared with the library's.
 */
#include "InputFixtures.h"

#include "conversion/input/pdf_manager.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace orlo::test {

namespace {

class InputEnvironment : public ::testing::Environment {
public:
    void SetUp() override { nimbra::base::PDFManager::init(); }
    void TearDown() override
    {
        nimbra::base::PDFManager::close_document();
        nimbra::base::PDFManager::release();
    }
};

// Initialising this constant registers the environment before the tests run; the comma expression
// only gives it a value. GoogleTest owns the environment and deletes it.
const bool kStarted = (::testing::AddGlobalTestEnvironment(new InputEnvironment), true);

}  // namespace

std::filesystem::path texPdf(const FixtureFolder& folder, const std::string& name, const std::string& tex)
{
    folder.writeFile(name + ".tex", tex);
    const ToolResult run = runTool({"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(),
                                    folder.file(name + ".tex").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return folder.file(name + ".pdf");
}

void InputTest::TearDown()
{
    // The page goes before its document; with no page open this does nothing.
    nimbra::base::PDFManager::close_page(nimbra::base::PDFManager::get_page());
    nimbra::base::PDFManager::close_document();
}

cv::Mat mutoolPicture(const FixtureFolder& folder, const std::filesystem::path& pdf, int width, int height)
{
    auto png = folder.file(pdf.stem().string() + "-mutool.png");
    // With -f mutool meets both width and height exactly instead of keeping the proportions.
    ToolResult r = runTool({"mutool", "draw", "-q", "-f", "-w", std::to_string(width), "-h",
                            std::to_string(height), "-F", "png", "-o", png.string(), pdf.string(), "1"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    cv::Mat picture = cv::imread(png.string(), cv::IMREAD_COLOR);
    // A picture that could not be read is empty, and cvtColor would throw on it.
    if (picture.empty())
        return picture;
    cv::Mat bgra;
    cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
    return bgra;
}

double meanDifference(const cv::Mat& a, const cv::Mat& b)
{
    // The largest possible difference, so a check against an upper limit fails for pictures that
    // cannot be compared.
    if (a.size() != b.size() || a.empty())
        return 255;
    cv::Mat ca, cb, diff;
    cv::cvtColor(a, ca, cv::COLOR_BGRA2BGR);
    cv::cvtColor(b, cb, cv::COLOR_BGRA2BGR);
    cv::absdiff(ca, cb, diff);
    cv::Scalar m = cv::mean(diff);
    return (m[0] + m[1] + m[2]) / 3;
}

}  // namespace orlo::test
