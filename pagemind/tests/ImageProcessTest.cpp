/*
 * Drives page correction through the SDK's C functions: colour enhancement, background generation
 * and dewarping. The suite makes small networks and rendered pages once; a test then packs the
 * networks it needs into a package file, creates a handle from it and compares the answer with a
 * value worked out from the input. Error codes are checked together with the output record,
 * because several failures are expected to leave the caller's fields as they were. Some checks
 * reach past the C functions to the processor itself, for its choice of models, the strip geometry
 * and the small window rule.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "PagemindTestSupport.h"
#include "Client/include/pagemind_sdk.h"
#include "Vision/ImageProcess/PagemindImageProcess.h"
#include "tools/ModelPackageBuilder.h"

using namespace Pagemind;
using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

using pagemind_test::Handle;
using pagemind_test::Image;
using pagemind_test::readAll;


// Borrows the pixels, so the matrix must outlive the record. No row stride is passed on, so the
// rows must lie next to each other without gaps.
pm_image record(const cv::Mat& image)
{
    return pm_image{image.data, image.channels(), image.cols, image.rows};
}

double maxDifference(const cv::Mat& a, const cv::Mat& b)
{
    return cv::norm(a, b, cv::NORM_INF);
}

// Averages over all pixels and the first three channels, so small interpolation errors at edges
// pass while a shifted or recoloured page still fails. Both images need the same size and type.
double meanDifference(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    const cv::Scalar mean = cv::mean(difference);
    return (mean[0] + mean[1] + mean[2]) / 3;
}

// The stand-in networks of the generator, packaged under the keys the create functions load.
class CorrectionTest : public ::testing::Test {
protected:
    // Runs once for the suite, since the networks and pages are only read afterwards. folder stays
    // set until TearDownTestSuite, and tests add their packages to it.
    static void SetUpTestSuite()
    {
        folder = new FixtureFolder();
        ASSERT_TRUE(pagemind_test::makeNetworks(folder->path()));
        const std::string pdf = folder->makePdfFromPages("page.pdf", {
            "%%MediaBox 0 0 400 300\n%%Font Helv Helvetica\n"
            "0.9 0.3 0.2 rg 20 200 150 60 re f 0.1 0.5 0.9 rg 220 40 140 90 re f\n"
            "BT 0 g /Helv 24 Tf 40 150 Td (Magic colour 2024) Tj ET\n"}).string();
        for (const char* mode : {"rgb", "gray", "rgba"}) {
            // The page box is 400 x 300 points at 72 per inch, so 216 dots per inch triples it to
            // 1200 x 900 pixels. The modes give files of three, one and four channels.
            const auto drawn = runTool({"mutool", "draw", "-q", "-r", "216", "-c", mode, "-o",
                                        folder->file(std::string("page-") + mode + ".png").string(), pdf});
            ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
        }
    }
    static void TearDownTestSuite() { delete folder; }

    struct Entry {
        const char* type;
        const char* sub_type;
        const char* model_class;
        const char* network;  // null for a class that loads nothing
    };
    static std::string package(const std::string& name, const std::vector<Entry>& entries)
    {
        std::vector<Tools::PackageEntry> built;
        for (const Entry& e : entries) {
            Tools::PackageEntry entry;
            entry.type = e.type;
            entry.sub_type = e.sub_type;
            entry.model_class = e.model_class;
            entry.model = e.network ? readAll(folder->file(std::string(e.network) + ".onnx")) : "marker";
            built.push_back(entry);
        }
        std::string error;
        const std::string path = folder->file(name + ".pkg").string();
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so does
        // not compile in a function that returns a string.
        EXPECT_TRUE(Tools::BuildModelPackage(built, 3, path, error)) << error;
        return path;
    }
    static std::string magicPackage(const char* network, const char* model_class = "magic_color_ort")
    {
        // Class and network both go into the file name, so two packages made in one test do not
        // overwrite each other.
        return package(std::string("magic-") + model_class + (network ? network : ""),
                       {{"image_enhance", "magic_color", model_class, network}});
    }
    static std::string backgroundPackage(const char* network)
    {
        return package(network, {{"image_enhance", "background_generate", "background_generate_ort", network}});
    }
    static std::string dewarpPackage(const char* contour, const char* corner, bool plain = false)
    {
        // plain names the classes without the _ort ending, which run no network. Null networks are
        // allowed and drop out of the file name.
        return package(std::string("dewarp-") + (contour ? contour : "") + (corner ? corner : "") + (plain ? "-plain" : ""),
                       {{"dewarp", "contour", plain ? "dewarp_contour" : "dewarp_contour_ort", contour},
                        {"dewarp", "corner", plain ? "dewarp_corner" : "dewarp_corner_ort", corner}});
    }
    // IMREAD_UNCHANGED keeps the file's own channel count; imread's own default would turn the
    // grey and four-channel pages into three channels.
    static cv::Mat page(const char* mode, int flags = cv::IMREAD_UNCHANGED)
    {
        return cv::imread(folder->file(std::string("page-") + mode + ".png").string(), flags);
    }

    static inline FixtureFolder* folder = nullptr;
};

TEST_F(CorrectionTest, MagicColourThroughTheIdentityStandIn)
{
    Handle handle;
    ASSERT_EQ(sdk_image_magic_color_create(magicPackage("magic_color").c_str(), &handle.value), 0);
    const cv::Mat colour = page("rgb");
    ASSERT_EQ(colour.size(), cv::Size(1200, 900));  // below the 1500 pixels at which pages shrink
    // Grey and four-channel pages come out as their three-channel form.
    cv::Mat grey_as_colour, rgba_as_colour;
    cv::cvtColor(page("gray"), grey_as_colour, cv::COLOR_GRAY2BGR);
    cv::cvtColor(page("rgba"), rgba_as_colour, cv::COLOR_BGRA2BGR);
    const std::pair<cv::Mat, cv::Mat> pages[] = {{colour, colour}, {page("gray"), grey_as_colour}, {page("rgba"), rgba_as_colour}};
    for (const auto& [in, expected] : pages) {
        // The identity network should give the page back; 2 levels are allowed for the trip
        // through floats and patches.
        Image out;
        const pm_image input = record(in);
        ASSERT_EQ(sdk_image_magic_color_infer(&handle.value, &input, &out), 0);
        ASSERT_EQ(out.channels, 3);
        EXPECT_LE(maxDifference(out.view(), expected), 2) << in.channels() << " channels";
    }

    // Shrinking starts at 1501 pixels: a pattern of single columns survives only unshrunk.
    const struct {
        cv::Size size;
        bool shrunk;
    } sizes[] = {{{1500, 10}, false}, {{1501, 10}, true}, {{10, 1500}, false}, {{10, 1501}, true}};
    for (const auto& s : sizes) {
        // Neighbouring samples are 20 and 230, so a page scaled down to 1500 and back mixes them
        // somewhere and ends more than 50 levels off, while an unscaled page comes back nearly
        // unchanged. The four sizes try the limit on the width and on the height.
        cv::Mat stripes(s.size, CV_8UC3);
        for (int y = 0; y < stripes.rows; ++y)
            for (int x = 0; x < stripes.cols; ++x)
                stripes.at<cv::Vec3b>(y, x) = cv::Vec3b::all(((x + y) % 2) ? 230 : 20);
        Image out;
        const pm_image input = record(stripes);
        ASSERT_EQ(sdk_image_magic_color_infer(&handle.value, &input, &out), 0);
        ASSERT_EQ(out.view().size(), s.size);
        EXPECT_EQ(maxDifference(out.view(), stripes) > 50, s.shrunk) << s.size;
    }
    // Slow gradients survive the shrink: blue rises one level in 12 columns and green one in 8
    // rows, both up to 249, so halving loses little. The answer is enlarged again to the size of
    // the input.
    cv::Mat large(2000, 3000, CV_8UC3);
    for (int y = 0; y < large.rows; ++y)
        for (int x = 0; x < large.cols; ++x)
            large.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(x / 12), uint8_t(y / 8), 128);
    Image out;
    const pm_image input = record(large);
    ASSERT_EQ(sdk_image_magic_color_infer(&handle.value, &input, &out), 0);
    ASSERT_EQ(out.view().size(), cv::Size(3000, 2000));
    EXPECT_LT(meanDifference(out.view(), large), 1.0);
}

TEST_F(CorrectionTest, MagicColourModelsAndAnswers)
{
    cv::Mat image(300, 200, CV_8UC3, cv::Scalar(10, 20, 30));
    const pm_image input = record(image);
    // Only the plain model: nothing is computed, success with an empty image.
    Handle plain, short_answer, dewarp, ocr;
    ASSERT_EQ(sdk_image_magic_color_create(magicPackage(nullptr, "magic_color").c_str(), &plain.value), 0);
    Image out;
    // 7 shows later whether channels was written. It survives the plain model's success, the short
    // answer and the refused handles.
    out.channels = 7;
    ASSERT_EQ(sdk_image_magic_color_infer(&plain.value, &input, &out), 0);
    EXPECT_EQ(out.data, nullptr);
    EXPECT_EQ(out.width, 0);
    // A network that answers less than a patch: -1 and nothing written.
    ASSERT_EQ(sdk_image_magic_color_create(magicPackage("magic_color_short").c_str(), &short_answer.value), 0);
    EXPECT_EQ(sdk_image_magic_color_infer(&short_answer.value, &input, &out), -1);
    EXPECT_EQ(out.data, nullptr);
    EXPECT_EQ(out.channels, 7);
    // A dewarp handle is an image processor without magic colour models.
    ASSERT_EQ(sdk_image_dewarp_create(dewarpPackage("contour", "corner").c_str(), &dewarp.value), 0);
    EXPECT_EQ(sdk_image_magic_color_infer(&dewarp.value, &input, &out), -3);
    EXPECT_EQ(sdk_image_background_generate_infer(&dewarp.value, &input, &out), -3);
    EXPECT_EQ(out.channels, 7);
    EXPECT_EQ(sdk_image_magic_color_infer(&plain.value, &input, nullptr), -2);
    const pm_ocr_language english = 3;
    ASSERT_EQ(sdk_ocr_ocr_create(PAGEMIND_TEST_PACKAGE, &ocr.value, &english, 1), 0);
    pm_dewarp corners{};
    EXPECT_EQ(sdk_image_magic_color_infer(&ocr.value, &input, &out), -3);
    EXPECT_EQ(sdk_image_background_generate_infer(&ocr.value, &input, &out), -3);
    EXPECT_EQ(sdk_image_dewarp_infer(&ocr.value, &input, &corners), -3);

    // The processor's own choices among models.
    ImageProcess::PagemindImageProcess processor;
    EXPECT_FALSE(processor.setModel(nullptr));
    Vision::RtDert::RtDertR18OrtModel other;
    EXPECT_FALSE(processor.setModel(&other));
    EXPECT_TRUE(processor.setModel(new Vision::ImageEnhance::MagicColor()));
    EXPECT_TRUE(processor.setModel(new Vision::ImageEnhance::MagicColor()));  // the first one stays
    // With plain models runtime_mode is 1; accepting a model that holds a network moves it to 2
    // further down.
    EXPECT_EQ(processor.runtime_mode, 1);
    EXPECT_TRUE(processor.setModel(new Vision::ImageProcess::ContourPos()));
    EXPECT_EQ(processor.runtime_mode, 1);
    // Once a network is held, the plain magic colour model alone cannot serve.
    auto* background = new Vision::ImageEnhance::BackgroundGenerateOrtModel();
    background->setResource(readAll(folder->file("background.onnx")), "", {}, kModelFormatO, RuntimeOption(), -1);
    EXPECT_TRUE(processor.setModel(background));
    EXPECT_EQ(processor.runtime_mode, 2);
    processor.setDataManager(std::make_shared<PagemindDataManager>());
    cv::Mat result;
    // In mode 2 the plain MagicColor is passed over and the background network does not count as a
    // magic colour model, so the answer is -3.
    EXPECT_EQ(processor.magic_color(image, &result), -3);
    EXPECT_TRUE(result.empty());
    // The deviation divides by the count, not the count less one: {1, 3} has mean 2 and variance
    // (1 + 1) / 2 = 1. That also gives a single value the answer 0 instead of 0 / 0.
    EXPECT_DOUBLE_EQ(ImageProcess::calculateStandardDeviation({1, 3}), 1);
    EXPECT_DOUBLE_EQ(ImageProcess::calculateStandardDeviation({5}), 0);
    EXPECT_DOUBLE_EQ(ImageProcess::calculateMean({1, 2, 6}), 3);
}

TEST_F(CorrectionTest, BackgroundStrip)
{
    // The height is scaled to 32 and the width goes to the nearest multiple of 32, held between 32
    // and 320; left and right fill up to 320. 32 x 100 gives 96 with 112 on both sides, 32 x 112
    // rounds 3.5 steps up to 128, 300 x 20 would be about 2 wide and is raised to 32, and 32 x
    // 1000 is held at 320.
    const struct {
        int rows, cols, width, left, right;
    } cases[] = {{64, 640, 320, 0, 0}, {32, 100, 96, 112, 112}, {32, 112, 128, 96, 96}, {300, 20, 32, 144, 144},
                 {32, 1000, 320, 0, 0}};
    for (const auto& c : cases) {
        const ImageProcess::BackgroundStrip strip = ImageProcess::backgroundStrip(c.rows, c.cols);
        EXPECT_EQ(strip.target_height, 32);
        EXPECT_EQ(strip.target_width, c.width) << c.rows << " x " << c.cols;
        EXPECT_EQ(strip.left, c.left);
        EXPECT_EQ(strip.right, c.right);
    }

    Handle identity, negated, three;
    ASSERT_EQ(sdk_image_background_generate_create(backgroundPackage("background").c_str(), &identity.value), 0);
    ASSERT_EQ(sdk_image_background_generate_create(backgroundPackage("background_negated").c_str(), &negated.value), 0);
    ASSERT_EQ(sdk_image_background_generate_create(backgroundPackage("background_three").c_str(), &three.value), 0);
    // The part of the strip that holds the image comes back at the image's size, in its
    // channel order: a gradient through the identity stand-in stays a gradient.
    for (const cv::Size size : {cv::Size(100, 32), cv::Size(112, 32), cv::Size(20, 300), cv::Size(640, 64)}) {
        // Blue changes along x and red along y, so swapped channels or axes would show. The limit
        // of 6 leaves room for the loss of squeezing the image into a strip 32 high and scaling it
        // back.
        cv::Mat gradient(size, CV_8UC3);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                gradient.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(x * 200 / size.width), 60, uint8_t(y * 200 / size.height));
        Image out;
        const pm_image input = record(gradient);
        ASSERT_EQ(sdk_image_background_generate_infer(&identity.value, &input, &out), 0);
        ASSERT_EQ(out.view().size(), size);
        EXPECT_LT(meanDifference(out.view(), gradient), 6) << size;
    }
    const cv::Mat white(40, 90, CV_8UC1, cv::Scalar(255));  // grey: as its three-channel form
    const pm_image input = record(white);
    Image out, dark;
    ASSERT_EQ(sdk_image_background_generate_infer(&identity.value, &input, &out), 0);
    ASSERT_EQ(out.channels, 3);
    EXPECT_EQ(maxDifference(out.view(), cv::Mat(40, 90, CV_8UC3, cv::Scalar::all(255))), 0);
    ASSERT_EQ(sdk_image_background_generate_infer(&negated.value, &input, &dark), 0);
    EXPECT_EQ(cv::countNonZero(dark.view().reshape(1)), 0);
    Image untouched;
    EXPECT_EQ(sdk_image_background_generate_infer(&three.value, &input, &untouched), -1);
    EXPECT_EQ(untouched.data, nullptr);
    EXPECT_EQ(sdk_image_background_generate_infer(&identity.value, &input, nullptr), -2);
}

TEST_F(CorrectionTest, Straightening)
{
    Handle handle;
    ASSERT_EQ(sdk_image_dewarp_create(dewarpPackage("contour", "corner").c_str(), &handle.value), 0);
    // (10, 20) of the page lands on (0, 0) and (110, 70) on (99, 49); four channels stay four.
    for (const int channels : {3, 4, 1}) {
        cv::Mat image(100, 200, CV_8UC(channels), cv::Scalar::all(0));
        // Two pixels are marked in their first channel. The column index counts bytes here, hence
        // 10 * channels.
        image.at<uint8_t>(20, 10 * channels) = 200;
        image.at<uint8_t>(70, 110 * channels) = 100;
        const pm_image input = record(image);
        // The corners run top left, top right, bottom left, bottom right. Their distances give the
        // output size, 110 - 10 = 100 by 70 - 20 = 50.
        pm_dewarp d{{10, 20, 110, 20, 10, 70, 110, 70}, {nullptr, 0, 0, 0}};
        ASSERT_EQ(sdk_image_dewarp_infer(&handle.value, &input, &d), 0);
        Image out;
        static_cast<pm_image&>(out) = d.image;
        ASSERT_EQ(out.channels, channels);
        ASSERT_EQ(out.width, 100);
        ASSERT_EQ(out.height, 50);
        EXPECT_EQ(out.data[0], 200);
        EXPECT_EQ(out.view().at<uint8_t>(49, 99 * channels), 100);
    }
    // A page warped by known corners straightens back.
    const cv::Mat original = page("rgb");
    // Both point lists go clockwise from the top left, since getPerspectiveTransform pairs them by
    // position.
    const cv::Point2f flat[4] = {{0, 0}, {float(original.cols - 1), 0}, {float(original.cols - 1), float(original.rows - 1)},
                                 {0, float(original.rows - 1)}};
    const cv::Point corners[4] = {{130, 90}, {1330, 60}, {1360, 1010}, {100, 990}};  // TL, TR, BR, BL
    const cv::Point2f warped_to[4] = {corners[0], corners[1], corners[2], corners[3]};
    cv::Mat photo;
    cv::warpPerspective(original, photo, cv::getPerspectiveTransform(flat, warped_to), cv::Size(1500, 1100),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(40, 40, 40));
    const pm_image input = record(photo);
    // The record wants bottom left before bottom right, so entries 3 and 2 change places.
    pm_dewarp d{{corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[3].x, corners[3].y, corners[2].x,
                 corners[2].y},
                {nullptr, 0, 0, 0}};
    ASSERT_EQ(sdk_image_dewarp_infer(&handle.value, &input, &d), 0);
    Image out;
    static_cast<pm_image&>(out) = d.image;
    cv::Mat straight;
    // The output size follows the corner distances and not the original page, so it is brought to
    // 1200 x 900 before the comparison.
    cv::resize(out.view(), straight, original.size(), 0, 0, cv::INTER_LINEAR);
    EXPECT_LT(meanDifference(straight, original), 10);

    // Coinciding corners give no image; no record is -2.
    pm_dewarp degenerate{{10, 20, 10, 20, 10, 70, 11, 70}, {nullptr, 3, 5, 5}};
    EXPECT_EQ(sdk_image_dewarp_infer(&handle.value, &input, &degenerate), -4);
    EXPECT_EQ(degenerate.image.width, 0);
    EXPECT_EQ(degenerate.image.channels, 3);
    EXPECT_EQ(sdk_image_dewarp_infer(&handle.value, &input, nullptr), -2);
    Handle magic;
    ASSERT_EQ(sdk_image_magic_color_create(magicPackage("magic_color").c_str(), &magic.value), 0);
    EXPECT_EQ(sdk_image_dewarp_infer(&magic.value, &input, &d), -3);
}

TEST_F(CorrectionTest, CornerFinding)
{
    cv::Mat image(300, 400, CV_8UC3);
    cv::randu(image, 0, 255);
    const pm_image input = record(image);
    // Corners are those expected for a 400 x 300 image: the first case lands a quarter and about
    // three quarters of the way along each side, and when the searches give up the image's own
    // corners are returned. A network answer of the wrong length is -1.
    struct Case {
        const char* what;
        const char* contour;
        const char* corner;
        bool plain;
        int32_t code;
        std::vector<cv::Point2f> corners;  // the record's order: TL, TR, BL, BR
    } cases[] = {
        // A fixed answer of (0.5, 0.5) draws each window to its centre.
        {"fixed point", "contour", "corner", false, 0, {{100, 75}, {299.5f, 75}, {100, 224.5f}, {299.5f, 224.5f}}},
        {"searches that give up", "contour", "corner_scattered", false, 0, {{0, 0}, {400, 0}, {0, 300}, {400, 300}}},
        {"a contour answer of six values", "contour_short", "corner", false, -1, {}},
        {"a corner answer of one value", "contour", "corner_short", false, -1, {}},
        {"plain models run nothing", nullptr, nullptr, true, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Handle handle;
        ASSERT_EQ(sdk_image_dewarp_create(dewarpPackage(c.contour, c.corner, c.plain).c_str(), &handle.value), 0);
        // Equal third and fourth x values ask the call to find the corners instead of using them,
        // whatever the value is.
        for (const int32_t x4 : {0, 77}) {  // zeros, or x3 == x4 with other values
            // The image field starts with a pointer and sizes that belong to no image, so a
            // cleared record can be told from an untouched one. The call must neither free that
            // pointer nor write through it.
            pm_dewarp d{{0, 0, 0, 0, x4, 0, x4, 0}, {reinterpret_cast<uint8_t*>(&handle), 3, 9, 9}};
            ASSERT_EQ(sdk_image_dewarp_infer(&handle.value, &input, &d), c.code);
            if (c.code != 0) {
                EXPECT_EQ(d.points[4], x4);  // untouched
                EXPECT_EQ(d.image.width, 9);
                continue;
            }
            EXPECT_EQ(d.image.data, nullptr);
            EXPECT_EQ(d.image.channels, 0);
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(d.points[i * 2], c.corners[i].x, 3) << i;
                EXPECT_NEAR(d.points[i * 2 + 1], c.corners[i].y, 3) << i;
            }
        }
        if (c.plain) {  // plain models still straighten given corners
            pm_dewarp d{{10, 20, 110, 20, 10, 70, 110, 70}, {nullptr, 0, 0, 0}};
            ASSERT_EQ(sdk_image_dewarp_infer(&handle.value, &input, &d), 0);
            sdk_image_release(&d.image);
        }
    }

    // A window under 33 pixels answers its own origin without running the network.
    Handle handle;
    // This corner network answers with one value and would fail with -1, as in the table above, so
    // a true result means it was not run. One short side is enough: the window is 40 high but 32
    // wide.
    ASSERT_EQ(sdk_image_dewarp_create(dewarpPackage("contour", "corner_short").c_str(), &handle.value), 0);
    // dynamic_cast cannot start from a void pointer, so the handle first goes back to its
    // interface type and then down to the processor.
    auto* processor = dynamic_cast<ImageProcess::PagemindImageProcess*>(
        static_cast<Common::SDKInterfaces::PagemindInternal*>(handle.value));
    int32_t x = -1, y = -1;
    EXPECT_TRUE(processor->infer_dewarp_corner_ort(cv::Mat(40, 32, CV_8UC3, cv::Scalar::all(9)), x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(CorrectionTest, CreatesWithTheShippedPackage)
{
    Handle handle;
    // A pointer to itself marks the slot, so the check below sees that the failing create did not
    // write to it. It is set back to null before the handle goes out of scope.
    handle.value = &handle;
    EXPECT_EQ(sdk_image_magic_color_create_with_gpu(PAGEMIND_TEST_PACKAGE, &handle.value, 0), -22);
    EXPECT_EQ(handle.value, &handle);
    handle.value = nullptr;
    // All three creates answer -22 for this package, the code for a key that is not found, and
    // leave the handle null; a null path is -2.
    for (auto create : {sdk_image_magic_color_create, sdk_image_background_generate_create, sdk_image_dewarp_create}) {
        EXPECT_EQ(create(PAGEMIND_TEST_PACKAGE, &handle.value), -22);
        EXPECT_EQ(handle.value, nullptr);
        EXPECT_EQ(create(nullptr, &handle.value), -2);
    }
}

}  // namespace
