#include "InputFixtures.h"
#include "page/PageFixtures.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_cv_utils.h"

#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <filesystem>

using nimbra::base::PDFManager;
using nimbra::base::Rect;

namespace orlo::test {
namespace {

class PdfManagerTest : public InputTest {
protected:
    // A one-page file whose page dictionary holds `entries` besides its content.
    std::filesystem::path pagePdf(const std::string& name, const std::string& entries)
    {
        return makeRawPdf(folder, name,
                          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R " + entries + " /Contents 4 0 R >>",
                           streamObject("", "0 0 1 rg 10 10 20 20 re f")});
    }
};

TEST_F(PdfManagerTest, InputsThatCannotBeOpenedSayWhy)
{
    EXPECT_NE(PDFManager::get_ft_library(), nullptr);
    auto good = folder.makePdf("good.pdf");
    ASSERT_EQ(PDFManager::load_document(good.string(), ""), nimbra::base::kSuccess);
    EXPECT_EQ(PDFManager::get_page_count(), 1);

    // Each failing open closes what was open first.
    EXPECT_EQ(PDFManager::load_document("", ""), nimbra::base::kLoadFailed);
    EXPECT_EQ(PDFManager::get_document(), nullptr);
    EXPECT_EQ(PDFManager::load_document(folder.file("missing.pdf").string(), ""), nimbra::base::kFileNotFound);
    auto locked = folder.encrypt(good, "locked.pdf", "user", "owner", 128);
    EXPECT_EQ(PDFManager::load_document(locked.string(), "wrong"), nimbra::base::kPasswordRequired);
    EXPECT_EQ(PDFManager::load_document(locked.string(), ""), nimbra::base::kPasswordRequired);
    folder.writeFile("text.pdf", "not a PDF at all");
    EXPECT_EQ(PDFManager::load_document(folder.file("text.pdf").string(), ""), nimbra::base::kLoadFailed);
    EXPECT_EQ(PDFManager::load_document(locked.string(), "user"), nimbra::base::kSuccess);
    folder.writeFile("broken.png", "not a picture");
    EXPECT_EQ(PDFManager::load_document(folder.file("broken.png").string()), nimbra::base::kLoadFailed);
    EXPECT_TRUE(PDFManager::get_page_image().empty());
    EXPECT_TRUE(PDFManager::get_page_hd_image().empty());
}

TEST_F(PdfManagerTest, LoadPageRefusesIndexesOutsideTheDocument)
{
    EXPECT_EQ(PDFManager::load_page(0), nullptr);  // no document
    ASSERT_EQ(PDFManager::load_document(folder.makePdf("two.pdf", 2).string(), ""), nimbra::base::kSuccess);
    EXPECT_EQ(PDFManager::load_page(-1), nullptr);
    EXPECT_EQ(PDFManager::load_page(2), nullptr);
    VTQPDFPage* page = PDFManager::load_page(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PDFManager::get_current_page_index(), 2);
    PDFManager::close_page(page);
    EXPECT_EQ(PDFManager::get_page(), nullptr);
    EXPECT_EQ(PDFManager::get_page_width(), 0);
    EXPECT_EQ(PDFManager::get_current_page_index(), 2);
    PDFManager::close_page(nullptr);  // nothing happens
    PDFManager::close_page(page);     // closed already: nothing happens either
}

// Pages still open when the document closes are closed with it; their handles then close nothing.
TEST_F(PdfManagerTest, ClosingTheDocumentClosesItsOpenPages)
{
    ASSERT_EQ(PDFManager::load_document(folder.makePdf("three.pdf", 3).string(), ""), nimbra::base::kSuccess);
    VTQPDFPage* first = PDFManager::load_page(0);
    VTQPDFPage* second = PDFManager::load_page(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PDFManager::get_page(), second);
    PDFManager::close_document();
    EXPECT_EQ(PDFManager::get_page(), nullptr);
    EXPECT_EQ(PDFManager::get_text_page(), nullptr);
    PDFManager::close_page(first);
    PDFManager::close_page(second);
}

TEST_F(PdfManagerTest, PageBoxSizeAndTransformFollowCropBoxAndRotation)
{
    struct Case {
        std::string head;
        Rect box;
        float width, height;
        Rect transformed;
    } cases[] = {
        {"/MediaBox [0 0 612 792]", {0, 0, 612, 792}, 612, 792, {0, 0, 612, 792}},
        {"/MediaBox [0 0 612 792] /CropBox [30 40 580 750]", {30, 40, 580, 750}, 550, 710, {0, 0, 550, 710}},
        {"/MediaBox [0 0 612 792] /Rotate 90", {0, 0, 612, 792}, 792, 612, {0, 0, 792, 612}},
        // The part of the crop box inside the media box, as the page is drawn.
        {"/MediaBox [0 0 612 792] /CropBox [-50 -60 300 900]", {0, 0, 300, 792}, 300, 792, {0, 0, 300, 792}},
        // A crop box that lies outside the media box, or whose number overflowed, leaves the media box.
        {"/MediaBox [0 0 612 792] /CropBox [700 0 900 792]", {0, 0, 612, 792}, 612, 792, {0, 0, 612, 792}},
        {"/MediaBox [0 0 612 792] /CropBox [0 0 30 " + std::string(63, '2') + "]", {0, 0, 612, 792}, 612, 792,
         {0, 0, 612, 792}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        auto pdf = pagePdf("box" + std::to_string(n++) + ".pdf", c.head);
        ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        ASSERT_NE(PDFManager::load_page(0), nullptr);
        Rect box = PDFManager::get_page_rect();
        EXPECT_FLOAT_EQ(box.x0, c.box.x0);
        EXPECT_FLOAT_EQ(box.y0, c.box.y0);
        EXPECT_FLOAT_EQ(box.x1, c.box.x1);
        EXPECT_FLOAT_EQ(box.y1, c.box.y1);
        EXPECT_FLOAT_EQ(PDFManager::get_page_width(), c.width);
        EXPECT_FLOAT_EQ(PDFManager::get_page_height(), c.height);
        Rect t = PDFManager::get_transform_page_rect();
        EXPECT_NEAR(t.x0, c.transformed.x0, 1e-3);
        EXPECT_NEAR(t.y0, c.transformed.y0, 1e-3);
        EXPECT_NEAR(t.x1, c.transformed.x1, 1e-3);
        EXPECT_NEAR(t.y1, c.transformed.y1, 1e-3);
        PDFManager::close_page(PDFManager::get_page());
    }
}

TEST_F(PdfManagerTest, PageImagesHaveTheLongerSide2048AndMatchMutool)
{
    auto pdf = folder.makePdfFromPages("letter.pdf", {"%%MediaBox 0 0 612 792\n"
                                                      "0 0 1 rg 100 100 300 400 re f\n"
                                                      "BT /F1 48 Tf 72 700 Td (Picture) Tj ET\n"});
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);

    EXPECT_EQ(PDFManager::get_image_path("", 3), "3.png");
    EXPECT_FALSE(std::filesystem::exists("3.png"));
    EXPECT_NEAR(PDFManager::get_image_ratio(), 2048.0f / 792, 1e-5);
    const cv::Mat& hd = PDFManager::get_page_hd_image();
    EXPECT_EQ(hd.cols, 1582);
    EXPECT_EQ(hd.rows, 2048);
    EXPECT_EQ(hd.type(), CV_8UC4);
    EXPECT_EQ(PDFManager::get_page_image().cols, 611);
    EXPECT_EQ(PDFManager::get_page_image().rows, 792);
    EXPECT_LT(meanDifference(hd, mutoolPicture(folder, pdf, 1582, 2048)), 2.0);

    std::string prefix = (folder.path() / "ocr-").string();
    std::string written = PDFManager::get_image_path(prefix, 0);
    EXPECT_EQ(written, prefix + "0.png");
    cv::Mat back = cv::imread(written, cv::IMREAD_UNCHANGED);
    EXPECT_EQ(back.cols, 1582);
    EXPECT_EQ(back.rows, 2048);
}

// A box reaching past where float coordinates hold whole points is damaged: its page does not
// load, so a conversion leaves it out and names it instead of converting it to nothing.
TEST_F(PdfManagerTest, APageWhoseBoxReachesPastWholePointsDoesNotLoad)
{
    const std::string overflowed(63, '2');  // the number a fuzzer wrote; MuPDF reads it as 1908874368
    struct Case {
        std::string box;
        bool loads;
    } cases[] = {
        {"[0 0 30 " + overflowed + "]", false},
        {"[0 -" + overflowed + " 612 792]", false},
        {"[0 0 1000000000 1000000000]", false},
        {"[1000000000 1000000000 1000000612 1000000792]", false},
        {"[-16777300 0 612 792]", false},
        {"[-16777216 0 16777216 792]", true},
        {"[0 0 20000 20000]", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto pdf = pagePdf("damaged" + std::to_string(n++) + ".pdf", "/MediaBox " + c.box);
        ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        VTQPDFPage* page = PDFManager::load_page(0);
        EXPECT_EQ(page != nullptr, c.loads);
        EXPECT_EQ(PDFManager::get_page(), page);
        if (page)
            PDFManager::close_page(page);
    }
}

// A page under one point has no size to scale the picture from: the render fails cleanly.
TEST_F(PdfManagerTest, APageUnderOnePointGivesNoPicture)
{
    auto pdf = pagePdf("tiny.pdf", "/MediaBox [0 0 0.5 0.5]");
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    EXPECT_EQ(PDFManager::get_image_path("", 0), "");
    EXPECT_FLOAT_EQ(PDFManager::get_image_ratio(), 1.0f);
}

// A sliver of a page: two pixels wide at the high resolution, still one at the normal one.
TEST_F(PdfManagerTest, ASliverOfAPageKeepsAPixelInTheNormalImage)
{
    auto pdf = pagePdf("sliver.pdf", "/MediaBox [0 0 1.5 1000]");
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    EXPECT_EQ(PDFManager::get_image_path("", 0), "0.png");
    EXPECT_EQ(PDFManager::get_page_hd_image().cols, 2);
    EXPECT_EQ(PDFManager::get_page_image().cols, 1);
    EXPECT_EQ(PDFManager::get_page_image().rows, 999);  // 2048 / 2.048, truncated
}

// A poster of 30,000 by 20,000 points: one pixel a point would be 600 million pixels. The
// high-resolution image keeps its longer side, the normal one is as large as the picture budget
// allows, at the page's proportions, and the page keeps its size.
TEST_F(PdfManagerTest, APosterHasItsNormalImageWithinThePictureBudget)
{
    auto pdf = folder.makePdfFromPages("poster.pdf", {"%%MediaBox 0 0 30000 20000\n"
                                                      "0 0 1 rg 2000 2000 10000 8000 re f\n"});
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    for (bool recognition : {false, true}) {
        SCOPED_TRACE(recognition);
        ASSERT_EQ(PDFManager::get_image_path("", 0, recognition), "0.png");
        EXPECT_EQ(PDFManager::get_page_hd_image().cols, recognition ? 4200 : 2048);
        const cv::Mat& normal = PDFManager::get_page_image();
        const int64_t pixels = int64_t(normal.cols) * normal.rows;
        EXPECT_LE(pixels, nimbra::utils::NimCVUtils::kPagePicturePixels);
        EXPECT_GT(pixels, nimbra::utils::NimCVUtils::kPagePicturePixels * 99 / 100);
        EXPECT_NEAR(double(normal.cols) / normal.rows, 1.5, 0.001);
        const float scale = PDFManager::get_page_image_scale();
        EXPECT_NEAR(scale, normal.cols / 30000.0, 1e-4);
        // The blue box's middle, in points from the top, at the image's scale.
        const cv::Vec4b middle = normal.at<cv::Vec4b>(int(14000 * scale), int(7000 * scale));
        EXPECT_EQ(middle[0], 255);
        EXPECT_EQ(middle[2], 0);
        EXPECT_FLOAT_EQ(PDFManager::get_page_width(), 30000);
        EXPECT_FLOAT_EQ(PDFManager::get_page_height(), 20000);
    }
    // The next page of ordinary size is one pixel a point again.
    PDFManager::close_page(PDFManager::get_page());
    EXPECT_FLOAT_EQ(PDFManager::get_page_image_scale(), 1.0f);
}

TEST_F(PdfManagerTest, APictureStandsForOnePage)
{
    cv::Mat picture(30, 40, CV_8UC3, cv::Scalar(10, 20, 30));
    auto path = folder.file("scan.png");
    ASSERT_TRUE(cv::imwrite(path.string(), picture));
    ASSERT_EQ(PDFManager::load_document(path.string()), nimbra::base::kSuccess);
    EXPECT_EQ(PDFManager::get_page_count(), 0);
    EXPECT_FLOAT_EQ(PDFManager::get_page_width(), 40);
    EXPECT_FLOAT_EQ(PDFManager::get_page_height(), 30);
    EXPECT_EQ(PDFManager::get_current_page_index(), 1);
    EXPECT_EQ(PDFManager::get_page_hd_image().cols, 40);
    EXPECT_EQ(PDFManager::load_page(0), nullptr);
}

}  // namespace
}  // namespace orlo::test
