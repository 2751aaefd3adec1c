// The image writer through the entry point: pixels against mutool draw, sizes and the 20,000
// cap, colour modes, path thickening, every file type read back by identify, names in folders
// that hold files already, and failures that leave nothing behind.

#include "FrontFixtures.h"

#include <fstream>
#include <sstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "conversion/library_manager.h"
#include "conversion/nimbra_conversion.h"
#include "conversion/utils/nim_cv_utils.h"

using nimbra::base::ConvertOptions;
using nimbra::conversion::TPDFConversion;

namespace orlo::test {
namespace {

// A page with colour, text and a one-point rule, as mutool create makes it.
const std::string kPage = "%%MediaBox 0 0 200 150\n"
                          "1 0 0 rg 20 20 60 40 re f\n"
                          "0 0.5 1 rg 100 80 80 50 re f\n"
                          "0 g BT /Helv 18 Tf 30 110 Td (Orlo) Tj ET\n"
                          "1 w 0 G 10 70.5 m 190 70.5 l S\n";

// The answer of identify in parts. If the tool prints nothing readable the sizes stay zero, so a
// caller's check on them fails instead of reading chance values.
struct Identified {
    std::string format;
    int width = 0;
    int height = 0;
    std::string colourspace;
};

Identified identify(const std::filesystem::path& file)
{
    // With -ping the picture's properties are read without its pixels. The order of the four
    // fields in the format string must stay the order in which they are read from the stream
    // below.
    ToolResult r = runTool({"identify", "-quiet", "-ping", "-format", "%m %w %h %[colorspace]\n", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Identified id;
    std::istringstream in(r.output);
    in >> id.format >> id.width >> id.height >> id.colourspace;
    return id;
}

// The names of the entries directly in a folder, subfolders included. A folder that does not exist
// gives an empty list, so a test can ask about an output that was not made.
std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before tests compare them
    // with a written list.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a PDF of five equal pages and a temporary folder of its own. TMPDIR points into
// the fixture folder, so that a test can look at what the writer encodes there and at what it
// leaves.
class ImageWriterTest : public FrontTest {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.file("tmp"));
        tmp = std::make_unique<ScopedEnv>("TMPDIR", folder.file("tmp").string());
        pdf = folder.makePdfFromPages("page.pdf", {kPage, kPage, kPage, kPage, kPage});
    }
    void TearDown() override
    {
        // The progress callback belongs to the library and not to the test. Left in place, it
        // would be called by the conversions of later tests.
        nimbra::common::LibraryManager::SetProgress(nullptr);
        FrontTest::TearDown();
    }

    nimbra::base::ErrorCode convert(const std::filesystem::path& input, const std::filesystem::path& output,
                                    const ConvertOptions& options)
    {
        return TPDFConversion::StartPDFToImage(input.c_str(), "", output.c_str(), options, nullptr);
    }

    // Options for page 1 alone, which makes the output path the name of a file unless a folder is
    // there already. The type is an int so that a test can pass a value outside the enumeration,
    // such as 99.
    ConvertOptions onePage(int type = nimbra::base::kImagePng) const
    {
        ConvertOptions options;
        options.page_ranges = "1";
        options.image_type = (nimbra::base::ImageType)type;
        return options;
    }

    // Destroyed with the fixture object and so after TearDown, which means TMPDIR still points to
    // the test's folder while the base class clears up.
    std::unique_ptr<ScopedEnv> tmp;
    std::filesystem::path pdf;
};

TEST_F(ImageWriterTest, PixelsMatchMutoolAtOneAndTwoPixelsPerPoint)
{
    for (float scale : {1.0f, 2.0f}) {
        ConvertOptions options = onePage();
        options.image_scaling = scale;
        const auto out = folder.file("scale" + std::to_string((int)scale) + ".png");
        ASSERT_EQ(convert(pdf, out, options), nimbra::base::kSuccess);
        // Read unchanged, since the default mode of imread would drop the alpha channel and turn
        // any picture into three channels.
        cv::Mat ours = cv::imread(out.string(), cv::IMREAD_UNCHANGED);
        // The page is 200 by 150 points, so scale 2 must give 400 by 300 pixels. The size is
        // asserted first because the reference picture is then drawn at the size found here.
        ASSERT_EQ(ours.cols, (int)(200 * scale));
        ASSERT_EQ(ours.rows, (int)(150 * scale));
        EXPECT_EQ(ours.channels(), 4);
        const cv::Mat theirs = mutoolPicture(folder, pdf, ours.cols, ours.rows);
        // Two renderers do not blend edges alike, so a small mean difference is allowed where
        // equality would fail.
        EXPECT_LT(meanDifference(ours, theirs), 2.0) << "scale " << scale;
    }
}

TEST_F(ImageWriterTest, TheLongerSideStopsAtTwentyThousandPixels)
{
    const auto tall = folder.makePdfFromPages("tall.pdf", {"%%MediaBox 0 0 30 1000\n0 g 5 5 20 20 re f\n"});
    ConvertOptions options = onePage();
    options.image_color_mode = 1;
    // The cap shrinks both sides by the same factor: 20000 / 25000 is 0.8, and 750 times 0.8 gives
    // the 600 pixels of width expected below.
    options.image_scaling = 25;  // 750 x 25000 before the cap
    const auto out = folder.file("tall.png");
    ASSERT_EQ(convert(tall, out, options), nimbra::base::kSuccess);
    // ImageMagick's policy refuses pictures this tall; file(1) reads the PNG header.
    ToolResult r = runTool({"file", "-b", out.string()});
    EXPECT_NE(r.output.find("PNG image data, 600 x 20000, 8-bit grayscale"), std::string::npos) << r.output;
}

// A picture past the budget is drawn at the largest scale within it, at the page's proportions:
// a map at one pixel a point, or a letter page at the resolution a user chose.
TEST_F(ImageWriterTest, APicturePastTheBudgetIsDrawnSmallerAtThePagesProportions)
{
    struct Case {
        const char* name;
        float width, height, scaling;
    };
    // The map is large by its page size, 600 million pixels at scale 1. The letter page is large
    // by its scaling, 6120 by 7920 pixels. Both must come down to the same budget.
    const Case cases[] = {
        {"map", 30000, 20000, 1},
        {"letter", 612, 792, 10},  // 720 dpi: 48 million pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string w = std::to_string(int(c.width)), h = std::to_string(int(c.height));
        // The blue box covers the page's lower left quarter.
        const auto pdf = folder.makePdfFromPages(std::string(c.name) + ".pdf",
                                                 {"%%MediaBox 0 0 " + w + " " + h + "\n0 0 1 rg 0 0 " +
                                                  std::to_string(int(c.width / 2)) + " " +
                                                  std::to_string(int(c.height / 2)) + " re f\n"});
        ConvertOptions options = onePage();
        options.image_scaling = c.scaling;
        const auto out = folder.file(std::string(c.name) + ".png");
        ASSERT_EQ(convert(pdf, out, options), nimbra::base::kSuccess);
        const cv::Mat picture = cv::imread(out.string(), cv::IMREAD_UNCHANGED);
        ASSERT_FALSE(picture.empty());
        // One factor is widened before the multiplication, so the product is formed in 64 bits.
        const int64_t pixels = int64_t(picture.cols) * picture.rows;
        EXPECT_LE(pixels, nimbra::utils::NimCVUtils::kPagePicturePixels);
        // The lower bound keeps the picture from being smaller than it has to be: at least 99
        // percent of the budget must be used.
        EXPECT_GT(pixels, nimbra::utils::NimCVUtils::kPagePicturePixels * 99 / 100);
        // The sides are whole pixels, so the ratio, 1.5 for the map, can be met only within a
        // small tolerance.
        EXPECT_NEAR(double(picture.cols) / picture.rows, c.width / c.height, 0.001);
        // OpenCV keeps the channels as blue, green, red, alpha, so p[0] is blue. The picture must
        // have four channels for this access to fit.
        const auto blue = [&](int x, int y) {
            const cv::Vec4b p = picture.at<cv::Vec4b>(y, x);
            return p[0] == 255 && p[1] == 0 && p[2] == 0;
        };
        // PDF counts y from the bottom and the picture counts rows from the top, so the page's
        // lower left quarter lies at small x and large y. The three points sit around the box's
        // inner corner, three pixels off each edge to stay clear of blended pixels. A page shifted
        // or stretched by more than that would fail one of them.
        EXPECT_TRUE(blue(picture.cols / 2 - 3, picture.rows / 2 + 3));
        EXPECT_FALSE(blue(picture.cols / 2 + 3, picture.rows / 2 + 3));
        EXPECT_FALSE(blue(picture.cols / 2 - 3, picture.rows / 2 - 3));
    }
}

TEST_F(ImageWriterTest, GreyAndBlackAndWhiteFollowTheColourMode)
{
    ConvertOptions grey = onePage();
    grey.image_color_mode = 1;
    ASSERT_EQ(convert(pdf, folder.file("grey.png"), grey), nimbra::base::kSuccess);
    cv::Mat ours = cv::imread(folder.file("grey.png").string(), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(ours.channels(), 1);
    cv::Mat theirs;
    // The reference is drawn at 200 by 150, the page at one pixel a point, and turned grey here.
    // The black and white cases below use the same grey picture.
    cv::cvtColor(mutoolPicture(folder, pdf, 200, 150), theirs, cv::COLOR_BGRA2GRAY);
    // The L1 norm is the sum of all absolute differences, so dividing it by the number of pixels
    // gives the mean error in grey levels.
    EXPECT_LT(cv::norm(ours, theirs, cv::NORM_L1) / ours.total(), 2.0);

    // Mode 7 is held to the same result as mode 2: a black and white picture.
    for (int mode : {2, 7}) {
        ConvertOptions bw = onePage();
        bw.image_color_mode = mode;
        const auto out = folder.file("bw" + std::to_string(mode) + ".png");
        ASSERT_EQ(convert(pdf, out, bw), nimbra::base::kSuccess);
        cv::Mat black_white = cv::imread(out.string(), cv::IMREAD_UNCHANGED);
        ASSERT_EQ(black_white.channels(), 1);
        cv::Mat expected;
        // Grey levels above 172 become 255 and the rest 0. Pure red, for example, has the grey
        // value 0.299 times 255, about 76, and so turns black.
        cv::threshold(theirs, expected, 172, 255, cv::THRESH_BINARY);
        // A mask of the pixels that are neither 0 nor 255. Any such pixel would be a grey left
        // over from blending.
        cv::Mat other = (black_white != 0) & (black_white != 255);
        EXPECT_EQ(cv::countNonZero(other), 0) << "only black and white";
        // The red box (grey 76) turns black, the blue one (grey 138) too, the paper stays white.
        EXPECT_EQ(black_white.at<uint8_t>(150 - 40, 40), 0);
        EXPECT_EQ(black_white.at<uint8_t>(5, 5), 255);
        // One percent of the 30000 pixels, 300, may differ, which leaves room for edge pixels that
        // the two renderers put on different sides of the threshold.
        EXPECT_LT(cv::countNonZero(black_white != expected), (int)(black_white.total() / 100));
    }
}

TEST_F(ImageWriterTest, PathThickeningDarkensStrokes)
{
    // Draws the page in grey, with or without thickening, and counts the dark pixels around the
    // rule. The rule's centre is at 70.5 points from the bottom of a 150 point page, so it lies at
    // 79.5 from the top, within rows 75 to 84. The two settings write to different files.
    auto darkPixels = [&](bool enhance) {
        ConvertOptions options = onePage();
        options.image_color_mode = 1;
        options.image_path_enhance = enhance;
        const auto out = folder.file(enhance ? "thick.png" : "thin.png");
        EXPECT_EQ(convert(pdf, out, options), nimbra::base::kSuccess);
        cv::Mat picture = cv::imread(out.string(), cv::IMREAD_UNCHANGED);
        // Only the rule's rows, away from the boxes and the text.
        return cv::countNonZero(picture(cv::Rect(0, 75, 200, 10)) < 64);
    };
    const int thin = darkPixels(false);
    const int thick = darkPixels(true);
    // This shows that the rows counted do contain the rule. Without it, a region that missed the
    // stroke would say nothing about the thin drawing.
    EXPECT_GT(thin, 0);
    // The rule is 180 points long and so 180 pixels at this scale. One more row of dark pixels
    // would add about that many, and 150 leaves room for the ends and for fainter pixels.
    EXPECT_GE(thick, thin + 150) << "the stroke grows by a pixel along its length";
}

// A page of fractional size (A4) comes out in the whole pixels that cover it, as pdftoppm makes it.
TEST_F(ImageWriterTest, FractionalPageSizesRoundUpAsOtherRenderersDo)
{
    // Written by hand: mutool create keeps whole points only.
    folder.writeFile("a4.pdf", pdfFromObjects({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                                "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595.276 841.89]>>"}));
    const auto a4 = folder.file("a4.pdf");
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        ConvertOptions options = onePage();
        options.image_scaling = scale;
        const auto out = folder.file("a4-" + std::to_string((int)scale) + ".png");
        ASSERT_EQ(convert(a4, out, options), nimbra::base::kSuccess);
        // The path has no ending because pdftoppm with -singlefile adds .png itself. The identify
        // call below therefore appends it.
        const auto theirs = folder.file("a4-poppler-" + std::to_string((int)scale));
        // At 72 dots per inch a pixel is a point, so the resolution is 72 times the scale: 72 and
        // 144 here.
        ASSERT_EQ(runTool({"pdftoppm", "-r", std::to_string(int(72 * scale)), "-png", "-singlefile", a4.string(),
                           theirs.string()})
                      .exitCode,
                  0);
        const Identified ours = identify(out), poppler = identify(theirs.string() + ".png");
        EXPECT_EQ(ours.width, poppler.width);
        EXPECT_EQ(ours.height, poppler.height);
        // The size is also fixed as a number at scale 1, 595.276 up to 596 and 841.89 up to 842,
        // so that the test does not rest on the other renderer alone.
        if (scale == 1.0f) {
            EXPECT_EQ(std::to_string(ours.width) + "x" + std::to_string(ours.height), "596x842");
        }
    }
}

TEST_F(ImageWriterTest, AFractionalPageIsDrawnAtItsOwnProportions)
{
    // Text and rules across an A4 page of fractional size: the picture covers the page's pixels,
    // but the page is drawn at its own scale, as mutool draws it at the same resolution.
    std::string content = "BT /F1 9 Tf\n";
    // Td moves relative to the start of the current line. Each round therefore moves back by the
    // same amounts after its text, and the next position can again be given from the page's
    // origin. The lines run from y 820 down to 30.
    for (int line = 0; line < 80; ++line)
        content += "20 " + std::to_string(820 - 10 * line) +
                   " Td (The quick brown fox jumps over the lazy dog, 0123456789 ABCDEFGHIJ) Tj -20 -" +
                   std::to_string(820 - 10 * line) + " Td\n";
    content += "ET\n0.5 w";
    // Sixteen upright rules, from x 30.3 to 585.3. A page stretched from 595.276 to the full 596
    // pixels would move the last one by about 0.7 pixels, which changes how its edges are blended
    // and lowers the match below.
    for (int x = 30; x < 595; x += 37)
        content += " " + std::to_string(x) + ".3 0 m " + std::to_string(x) + ".3 841 l";
    content += " S\n";
    // The stream's Length is taken from the finished content, so anything added to the page has to
    // be added before this call.
    folder.writeFile("a4-text.pdf",
                     pdfFromObjects({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595.276 841.89]/Contents 4 0 R"
                                     "/Resources<</Font<</F1 5 0 R>>>>>>",
                                     "<</Length " + std::to_string(content.size()) + ">>\nstream\n" + content +
                                         "\nendstream",
                                     "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"}));
    const auto a4 = folder.file("a4-text.pdf");
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        ConvertOptions options = onePage();
        options.image_scaling = scale;
        const auto out = folder.file("a4-text-" + std::to_string((int)scale) + ".png");
        ASSERT_EQ(convert(a4, out, options), nimbra::base::kSuccess);
        const auto theirs = folder.file("a4-text-mutool-" + std::to_string((int)scale) + ".png");
        ASSERT_EQ(runTool({"mutool", "draw", "-q", "-r", std::to_string(int(72 * scale)), "-F", "png", "-o",
                           theirs.string(), a4.string(), "1"})
                      .exitCode,
                  0);
        // Both pictures are read as three colour channels, because a comparison needs the same
        // channel count and the writer's PNG has an alpha channel.
        const cv::Mat ours = cv::imread(out.string(), cv::IMREAD_COLOR);
        const cv::Mat mutool = cv::imread(theirs.string(), cv::IMREAD_COLOR);
        // The sizes must agree before PSNR is asked for, since it compares the pictures pixel by
        // pixel.
        ASSERT_EQ(ours.size(), mutool.size());
        // At 45 decibels the mean squared error is about 2 for 8-bit values (65025 divided by
        // 31623). That is close enough to catch a page drawn at a slightly wrong scale while
        // allowing for small differences in blending.
        EXPECT_GE(cv::PSNR(ours, mutool), 45.0);
    }
}

TEST_F(ImageWriterTest, AJpegSaysTheResolutionItWasDrawnAt)
{
    for (const int dpi : {72, 150, 300}) {
        ConvertOptions options = onePage(nimbra::base::kImageJpg);
        // The scale is pixels per point with 72 points to the inch, so 150 dots per inch becomes
        // about 2.083. The writer has to get back to the whole number 150 from that rounded float.
        options.image_scaling = float(dpi / 72.0);
        const auto out = folder.file("res" + std::to_string(dpi) + ".jpg");
        ASSERT_EQ(convert(pdf, out, options), nimbra::base::kSuccess);
        std::ifstream file(out, std::ios::binary);
        // Eighteen bytes reach just past the two densities of a JFIF header. The identifier starts
        // at byte 6, the unit is byte 13, and the horizontal and vertical densities follow at 14
        // and 16.
        unsigned char head[18] = {};
        ASSERT_TRUE(file.read(reinterpret_cast<char*>(head), sizeof head));
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(head + 6), 4), "JFIF");
        EXPECT_EQ(head[13], 1) << "dots per inch";
        // The densities are stored high byte first: 300 is 1 times 256 plus 44.
        EXPECT_EQ(head[14] * 256 + head[15], dpi);
        EXPECT_EQ(head[16] * 256 + head[17], dpi);
    }
}

TEST_F(ImageWriterTest, EveryFileTypeReadsBackAsItsFormat)
{
    // The type is a plain int because the last case, 99, is no known file type. It is expected to
    // come out as a JPEG named .jpg.
    struct Case {
        int type;
        std::string extension, format;
    };
    const std::vector<Case> cases = {
        {0, ".jpg", "JPEG"}, {1, ".jpeg", "JPEG"}, {2, ".jp2", "JP2"},  {3, ".png", "PNG"},
        {4, ".bmp", "BMP"},  {5, ".tiff", "TIFF"}, {6, ".tga", "TGA"},  {7, ".gif", "GIF"},
        {8, ".webp", "WEBP"}, {99, ".jpg", "JPEG"},
    };
    for (const Case& c : cases) {
        // A folder for each type, since the first two and the last would otherwise share a place
        // with files of the same base name and the list below could not be exact.
        const auto out = folder.file("types" + std::to_string(c.type));
        std::filesystem::create_directories(out);
        ASSERT_EQ(convert(pdf, out, onePage(c.type)), nimbra::base::kSuccess) << c.type;
        const std::vector<std::string> written = filesIn(out);
        // One page written into an existing folder takes the name of the PDF, here page, and not
        // image_1. The exact list also shows that no other file was left beside it.
        ASSERT_EQ(written, std::vector<std::string>{"page" + c.extension}) << c.type;
        const Identified id = identify(out / written[0]);
        // Searching backwards from position 0 tests for a prefix, so a longer format name such as
        // BMP3 is accepted for BMP.
        EXPECT_EQ(id.format.rfind(c.format, 0), 0u) << c.type << " " << id.format;
        EXPECT_EQ(id.width, 200) << c.type;
        EXPECT_EQ(id.height, 150) << c.type;
    }
}

TEST_F(ImageWriterTest, SeveralPagesAreNumberedByTheirPlaceInTheRunBesideFilesThere)
{
    const auto out = folder.file("pages");
    std::filesystem::create_directories(out);
    // Both the plain name and its first numbered alternative are taken, so the writer has to go on
    // to the second.
    folder.writeFile("pages/image_1.png", "mine");
    folder.writeFile("pages/image_1(1).png", "mine too");
    ConvertOptions options = onePage();
    options.page_ranges = "3,5";
    ASSERT_EQ(convert(pdf, out, options), nimbra::base::kSuccess);
    // Pages 3 and 5 are the first and second of the run and become image_1 and image_2. The first
    // finds two names taken and gets (2), while the second finds its own free. In the sorted list
    // an opening bracket comes before a dot, which puts the numbered names first.
    EXPECT_EQ(filesIn(out), (std::vector<std::string>{"image_1(1).png", "image_1(2).png", "image_1.png", "image_2.png"}));
    EXPECT_EQ(folder.readFile("pages/image_1.png"), "mine");
    EXPECT_EQ(identify(out / "image_1(2).png").format, "PNG");
    EXPECT_EQ(filesIn(folder.file("tmp")), std::vector<std::string>{});  // the temporary folder went

    // A folder named for many pages is made; one page is written to the file named.
    ConvertOptions all = onePage();
    // An empty range stands for all pages, five in this PDF.
    all.page_ranges = "";
    // Neither new nor new/all exists yet, so the writer has to make both levels.
    ASSERT_EQ(convert(pdf, folder.file("new/all"), all), nimbra::base::kSuccess);
    EXPECT_EQ(filesIn(folder.file("new/all")).size(), 5u);
    ASSERT_EQ(convert(pdf, folder.file("single.png"), onePage()), nimbra::base::kSuccess);
    EXPECT_EQ(identify(folder.file("single.png")).width, 200);
    // Many pages named for an existing file: the file is not written over.
    folder.writeFile("taken", "mine");
    // The content of the file is what counts here, whatever code the call returns.
    convert(pdf, folder.file("taken"), all);
    EXPECT_EQ(folder.readFile("taken"), "mine");
}

TEST_F(ImageWriterTest, NothingReachesTheOutputBeforeTheLastPageIsDone)
{
    // The callback captures nothing, so what it needs is reached through statics. They outlive the
    // test body and are therefore set afresh, and the list emptied, before the callback is
    // installed.
    static std::filesystem::path g_out, g_tmp;
    static std::vector<std::pair<size_t, size_t>> g_seen;  // files in the output, files encoded
    g_out = folder.file("pages");
    g_tmp = folder.file("tmp");
    g_seen.clear();
    nimbra::common::LibraryManager::SetProgress([](int, int) {
        size_t encoded = 0;
        // The search goes into subfolders because the pages are encoded in a temporary folder
        // below TMPDIR. Regular files add 1 to the count and folders add 0.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(g_tmp))
            encoded += entry.is_regular_file();
        g_seen.emplace_back(filesIn(g_out).size(), encoded);
    });
    ConvertOptions options = onePage();
    options.page_ranges = "1-4";
    ASSERT_EQ(convert(pdf, g_out, options), nimbra::base::kSuccess);
    // The callback runs four times, once a page and before that page's file exists: the first call
    // sees no encoded file and the fourth sees three. The first number stays 0 throughout, since
    // the output is filled after the last page.
    EXPECT_EQ(g_seen, (std::vector<std::pair<size_t, size_t>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(filesIn(g_out).size(), 4u);
}

TEST_F(ImageWriterTest, PagesEncodedOnAnotherFileSystemAreCopiedIntoPlace)
{
    if (!std::filesystem::is_directory("/dev/shm"))
        GTEST_SKIP() << "no second file system";
    // The folder takes the name of the test's own folder, to keep it apart from other things in
    // the shared /dev/shm.
    const auto shm = std::filesystem::path("/dev/shm") / folder.path().filename();
    std::filesystem::create_directories(shm);
    // This replaces the fixture's TMPDIR until the end of the test and then brings it back. A file
    // cannot be renamed from one file system to another, so the writer has to copy the pages to
    // the output.
    ScopedEnv elsewhere("TMPDIR", shm.string());
    ConvertOptions options = onePage();
    options.page_ranges = "1,2";
    const auto out = folder.file("copied");
    ASSERT_EQ(convert(pdf, out, options), nimbra::base::kSuccess);
    EXPECT_EQ(filesIn(out), (std::vector<std::string>{"image_1.png", "image_2.png"}));
    EXPECT_EQ(filesIn(shm), std::vector<std::string>{});
    // This folder lies outside the fixture folder and so has to be removed here.
    std::filesystem::remove_all(shm);
}

TEST_F(ImageWriterTest, ADamagedPageLeavesNoFilesAndOnlyTheMadeFolderGoes)
{
    // Page 2 of the tree is no page dictionary at all.
    folder.writeFile("damaged.pdf", pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                                                    "<< /Type /Pages /Kids [3 0 R 5 0 R 3 0 R] /Count 3 >>",
                                                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>",
                                                    "42", "(not a page)"}));
    ConvertOptions options = onePage();
    options.page_ranges = "";
    // The output is captured for this first conversion alone, because the error line it prints is
    // part of what is checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(convert(folder.file("damaged.pdf"), folder.file("made/here"), options), nimbra::base::kPageFailed);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The message counts pages from zero, so page 1 is the second entry of the page tree, the
    // object that holds a string in place of a page dictionary.
    EXPECT_NE(printed.find("[ERROR] process_page\tload page 1 failed."), std::string::npos) << printed;
    // Both made and made/here came from this call, so both levels have to go again after the
    // failure.
    EXPECT_FALSE(std::filesystem::exists(folder.file("made")));

    std::filesystem::create_directories(folder.file("kept"));
    folder.writeFile("kept/notes.txt", "mine");
    // The same failure with a folder that was there before: the folder and the user's file in it
    // stay, and no page is added, although the first page of the document is sound.
    EXPECT_EQ(convert(folder.file("damaged.pdf"), folder.file("kept"), options), nimbra::base::kPageFailed);
    EXPECT_EQ(filesIn(folder.file("kept")), std::vector<std::string>{"notes.txt"});
    // Checked after both failures, so it covers the temporary files of the two runs.
    EXPECT_EQ(filesIn(folder.file("tmp")), std::vector<std::string>{});
}

}  // namespace
}  // namespace orlo::test
