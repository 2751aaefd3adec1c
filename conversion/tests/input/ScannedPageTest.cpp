/*
 * Writes small PDF files by hand, loads them through the static PDFManager and checks whether a
 * page counts as scanned and what the pictures drawn from it look like. In the fixture, page()
 * builds a file and scanned() loads it and asks about its first page. The manager keeps the
 * current document and page, so the rendering tests load both before they call functions that take
 * no page argument. The pictures of paths and of rules are compared with mutool's drawing of a
 * second file that holds just the content expected to remain.
 */
#include "InputFixtures.h"
#include "page/PageFixtures.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_cv_utils.h"

#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

using nimbra::base::PDFManager;

namespace orlo::test {
namespace {

class ScannedPageTest : public InputTest {
protected:
    // is_image_page() takes no argument and answers for the page loaded last, so the old page is
    // closed and page 0 of the new document loaded before it is asked. The checks are EXPECT
    // because ASSERT needs a function that returns void.
    bool scanned(const std::filesystem::path& pdf)
    {
        EXPECT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        PDFManager::close_page(PDFManager::get_page());
        EXPECT_NE(PDFManager::load_page(0), nullptr);
        return PDFManager::is_image_page();
    }
    // A letter page with a grey picture as /Im1, Helvetica as /F1 and a form /X1 holding `form`.
    std::filesystem::path page(const std::string& name, const std::string& content, const std::string& form = "")
    {
        std::string pixels(16 * 16, '\x80');
        // The references rest on the place of each object in this list, counted from 1: 4 is the
        // content, 5 the font, 6 the picture and 7 the form. An object put in the middle would
        // shift the numbers of those behind it.
        return makeRawPdf(folder, name,
                          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> "
                           "/XObject << /Im1 6 0 R /X1 7 0 R >> >> /Contents 4 0 R >>",
                           streamObject("", content), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                           streamObject("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray "
                                        "/BitsPerComponent 8",
                                        pixels),
                           streamObject("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> "
                                        "/XObject << /Im1 6 0 R >> >>",
                                        form)});
    }
};

// A picture fills the unit square, so this matrix stretches it over the whole 612 by 792 page. Q
// takes the matrix back for whatever is drawn next.
const std::string kScan = "q 612 0 0 792 0 0 cm /Im1 Do Q\n";
// About 220 points of recognised text, drawn invisibly.
const std::string kOcrLayer = "BT 3 Tr /F1 12 Tf 72 700 Td (The quick brown fox jumps over the lazy dog again) Tj ET\n";

TEST_F(ScannedPageTest, PagesOfPicturesAndPagesOfText)
{
    // With the same short word, the size of the picture decides: 100 by 100 points is about 2% of
    // the page and not a scan, 612 by 300 is about 38% and a scan. `form` is drawn only where the
    // content says /X1 Do.
    struct Case {
        const char* name;
        std::string content;
        std::string form;
        bool scanned;
    } cases[] = {
        {"full-page picture", kScan, "", true},
        {"picture under an invisible text layer", kScan + kOcrLayer, "", false},
        {"the same layer inside a form", "/X1 Do", kScan + kOcrLayer, true},
        {"caption before the picture", "BT /F1 12 Tf 72 700 Td (A caption of some length) Tj ET\n" + kScan, "", true},
        {"vector outlines only", "0 g 72 72 400 600 re f 100 100 m 300 300 l S\n", "", true},
        {"only spaces: no real text", "BT /F1 12 Tf 72 700 Td (     ) Tj ET\n", "", true},
        {"little text on a small picture", "q 100 0 0 100 0 0 cm /Im1 Do Q BT /F1 12 Tf 72 700 Td (Short) Tj ET", "", false},
        {"little text on a large picture", "q 612 0 0 300 0 0 cm /Im1 Do Q BT /F1 12 Tf 72 700 Td (Short) Tj ET", "", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanned(page("scan" + std::to_string(n++) + ".pdf", c.content, c.form)), c.scanned);
    }
}

TEST_F(ScannedPageTest, AnImageMadeIntoAPdfIsScannedAndAnEmptyPageIsNot)
{
    cv::Mat picture(200, 150, CV_8UC3, cv::Scalar(200, 200, 200));
    cv::putText(picture, "scan", {10, 100}, cv::FONT_HERSHEY_SIMPLEX, 1.5, cv::Scalar(0, 0, 0), 3);
    auto png = folder.file("scan.png");
    ASSERT_TRUE(cv::imwrite(png.string(), picture));
    auto pdf = folder.file("scan.pdf");
    ToolResult r = runTool({"img2pdf", png.string(), "-o", pdf.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(scanned(pdf));
    // This page has no text either, yet it is not a scan, while the page of vector outlines above
    // is one: having no text is not enough.
    EXPECT_FALSE(scanned(page("empty.pdf", "")));
}

// The paths-only picture is what mutool draws of the same page written without text and images.
TEST_F(ScannedPageTest, ThePathPictureMatchesMutoolWithoutTextAndImages)
{
    const std::string paths = "0 0 1 rg 72 72 200 100 re f 0 G 4 w 72 400 m 500 400 l S\n";
    auto full = page("full.pdf", "BT /F1 48 Tf 72 600 Td (Words) Tj ET q 100 0 0 100 300 200 cm /Im1 Do Q\n" + paths +
                                     "/X1 Do\n",
                     "BT /F1 24 Tf 72 700 Td (Inside) Tj ET 1 0 0 rg 300 500 100 50 re f\n");
    // Holds the same paths in the same order as the full page, and the form with its red rectangle
    // but without its word.
    auto bare = page("bare.pdf", paths + "/X1 Do\n", "1 0 0 rg 300 500 100 50 re f\n");
    ASSERT_EQ(PDFManager::load_document(full.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    cv::Mat ours = PDFManager::render_path_image();
    ASSERT_EQ(ours.cols, 612);
    ASSERT_EQ(ours.rows, 792);
    EXPECT_LT(meanDifference(ours, mutoolPicture(folder, bare, 612, 792)), 1.0);
    // Shows that the limit of 1.0 can tell the two pages apart; without it, a comparison too
    // coarse to see text and pictures would pass as well.
    EXPECT_GT(meanDifference(ours, mutoolPicture(folder, full, 612, 792)), 1.0);
}

// The rules-only picture keeps paths that may be table rules and forms whole, and leaves out
// zig-zags, traced outlines, text and pictures.
TEST_F(ScannedPageTest, TheRulePictureKeepsOnlyLikelyRules)
{
    std::string traced = "0 g 300 300 m";
    // Gives a filled saw-tooth of 40 lines: k = 1 goes to (303, 307), k = 5 to (315, 335), and k =
    // 6 drops back to (318, 301) because 42 % 41 is 1.
    for (int k = 1; k <= 40; ++k)
        traced += " " + std::to_string(300 + k * 3) + " " + std::to_string(300 + (k * 7) % 41) + " l";
    traced += " f\n";
    // The three kinds of path expected to stay: a filled rectangle, a straight horizontal line and
    // a small filled square of 5 by 5.
    const std::string rules = "0 g 72 72 200 100 re f 0 G 2 w 72 400 m 500 400 l S 50 700 5 5 re f\n";
    auto full = page("rules.pdf", rules + "0 G 100 600 m 110 620 l 120 605 l S\n" + traced +
                                      "BT /F1 48 Tf 72 500 Td (Words) Tj ET q 100 0 0 100 400 600 cm /Im1 Do Q /X1 Do\n",
                     "1 0 0 rg 300 500 100 50 re f\n");
    auto bare = page("rules-bare.pdf", rules + "/X1 Do\n", "1 0 0 rg 300 500 100 50 re f\n");
    ASSERT_EQ(PDFManager::load_document(full.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    cv::Mat ours = nimbra::utils::NimCVUtils::render_table_path_no_delete_path();
    ASSERT_EQ(ours.cols, 612);
    EXPECT_LT(meanDifference(ours, mutoolPicture(folder, bare, 612, 792)), 1.0);
}

// The image output's picture: scaled, and in colour, grey or black and white.
TEST_F(ScannedPageTest, ExportedPagePictures)
{
    auto pdf = page("export.pdf", "0.6 g 72 72 200 100 re f 0 g 72 300 200 100 re f\n");
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    VTQPDFPage* loaded = PDFManager::load_page(0);
    ASSERT_NE(loaded, nullptr);
    using nimbra::utils::NimCVUtils;
    cv::Mat colour = NimCVUtils::export_pages_as_image(loaded, 2, false, 0);
    EXPECT_EQ(colour.cols, 1224);
    EXPECT_EQ(colour.rows, 1584);
    EXPECT_EQ(colour.channels(), 4);
    cv::Mat grey = NimCVUtils::export_pages_as_image(loaded, 1, false, 1);
    EXPECT_EQ(grey.channels(), 1);
    // Row 670, column 172 is the middle of the lower rectangle: it spans 72 to 172 upwards, so its
    // middle is 122 from the bottom, and rows count from the top. A grey of 0.6 is 0.6 * 255 =
    // 153.
    EXPECT_NEAR(grey.at<uint8_t>(792 - 122, 172), 153, 2);
    cv::Mat bw = NimCVUtils::export_pages_as_image(loaded, 1, false, 2);
    EXPECT_EQ(bw.at<uint8_t>(792 - 122, 172), 0);  // 153 is not above 172
    EXPECT_EQ(bw.at<uint8_t>(10, 10), 255);
    // A scale of 0 must come back as an empty picture, not as an exception.
    EXPECT_TRUE(NimCVUtils::export_pages_as_image(loaded, 0, false, 0).empty());
    cv::Mat plain = NimCVUtils::render_page(loaded);
    EXPECT_EQ(plain.cols, 612);
    EXPECT_LT(meanDifference(plain, mutoolPicture(folder, pdf, 612, 792)), 1.0);
}

}  // namespace
}  // namespace orlo::test
