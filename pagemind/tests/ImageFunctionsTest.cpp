/*
 * Exercises the C image interface of the SDK: loading, decoding, copying from a buffer, cropping,
 * resizing, greying, saving and releasing. Pages with a known fill are rendered by mutool, so that
 * loaded pixels can be checked against computed colours, while small hand-filled buffers serve the
 * argument checks. The calls return 0 or a negative code and deliver their picture through an
 * output struct, so the tests look at both, including which fields a failure leaves alone. Saved
 * pictures are read again by OpenCV or by the compare tool instead of the SDK itself.
 */
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <cstring>

#include "PagemindTestSupport.h"
#include "Client/include/pagemind_sdk.h"

using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

// A page filled with a known colour, drawn by mutool in the colour mode asked for.
std::string renderedPage(const FixtureFolder& folder, const std::string& mode)
{
    // The page is 40 x 30 points and drawn at 72 dots per inch, so one point is one pixel. The
    // fill 0.2, 0.4, 0.8 becomes 51, 102, 204 in 8 bits.
    const auto pdf = folder.makePdfFromPages("fill.pdf", {"%%MediaBox 0 0 40 30\n0.2 0.4 0.8 rg 0 0 40 30 re f\n"});
    const auto png = folder.file("fill-" + mode + ".png");
    const auto result = runTool({"mutool", "draw", "-q", "-r", "72", "-c", mode, "-o", png.string(), pdf.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return png.string();
}

using pagemind_test::Image;

TEST(ImageFunctionsTest, VersionTexts)
{
    char version[16];
    // Filling the buffer first shows where writing stops: five characters, the terminator, then an
    // x still in place make the 7 bytes compared. The tag below works the same with 8 + 1 + 1 =
    // 10.
    std::memset(version, 'x', sizeof version);
    EXPECT_EQ(sdk_version(version), 0);
    EXPECT_EQ(std::memcmp(version, "4.0.0\0x", 7), 0);
    char tag[16];
    std::memset(tag, 'x', sizeof tag);
    EXPECT_EQ(sdk_build_tag(tag), 0);
    EXPECT_EQ(std::memcmp(tag, "4c7e601e\0x", 10), 0);
}

TEST(ImageFunctionsTest, CreateKeepsChannelsAndOrder)
{
    FixtureFolder folder;
    struct Case {
        const char* mode;
        int channels;
    } cases[] = {{"rgb", 3}, {"gray", 1}, {"rgba", 4}};
    for (const auto& c : cases) {
        Image image;
        ASSERT_EQ(sdk_image_create(renderedPage(folder, c.mode).c_str(), &image), 0) << c.mode;
        EXPECT_EQ(image.channels, c.channels);
        EXPECT_EQ(image.width, 40);
        EXPECT_EQ(image.height, 30);
        if (c.channels >= 3) {  // blue, green, red
            // The fill 0.8 * 255 = 204 is the blue part and comes first; the margin of 2 allows
            // for colour conversion in the renderer.
            EXPECT_NEAR(image.data[0], 204, 2);
            EXPECT_NEAR(image.data[1], 102, 2);
            EXPECT_NEAR(image.data[2], 51, 2);
        }
    }
    // A 16-bit file loads with code 0 and its true width, but reports 0 channels, so callers
    // cannot rely on the return code alone.
    cv::Mat deep(4, 5, CV_16UC3, cv::Scalar(1000, 2000, 3000));
    const auto sixteen = folder.file("deep.png").string();
    ASSERT_TRUE(cv::imwrite(sixteen, deep));
    Image wide;
    ASSERT_EQ(sdk_image_create(sixteen.c_str(), &wide), 0);
    EXPECT_EQ(wide.channels, 0);
    EXPECT_EQ(wide.width, 5);

    Image missing;
    EXPECT_EQ(sdk_image_create(folder.file("none.png").c_str(), &missing), -4);
    folder.writeFile("text.png", "no picture");
    // A mark to show that a failed load resets data and width but does not touch channels.
    missing.channels = 7;
    EXPECT_EQ(sdk_image_create(folder.file("text.png").c_str(), &missing), -4);
    EXPECT_EQ(missing.data, nullptr);
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.channels, 7);
}

TEST(ImageFunctionsTest, DecodeAndBuffers)
{
    FixtureFolder folder;
    const std::string png = folder.readFile(std::filesystem::path(renderedPage(folder, "rgb")).filename().string());
    Image decoded;
    ASSERT_EQ(sdk_image_decode(reinterpret_cast<const uint8_t*>(png.data()), int32_t(png.size()), &decoded), 0);
    EXPECT_EQ(decoded.channels, 3);
    Image empty;
    // No bytes at all count as an unreadable picture, -4, while a null pointer or a negative size
    // is an argument error, -2.
    EXPECT_EQ(sdk_image_decode(reinterpret_cast<const uint8_t*>(png.data()), 0, &empty), -4);
    EXPECT_EQ(sdk_image_decode(nullptr, 4, &empty), -2);
    EXPECT_EQ(sdk_image_decode(reinterpret_cast<const uint8_t*>(png.data()), -1, &empty), -2);

    const uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Image four;
    ASSERT_EQ(sdk_image_create_by_buffer(2, 2, pixels, 0, &four), 0);  // 0 channels read as 4
    EXPECT_EQ(four.channels, 4);
    EXPECT_EQ(four.data[15], 16);
    // The pixels are copied, so the caller's buffer need not outlive the image.
    EXPECT_NE(four.data, pixels);
    EXPECT_EQ(sdk_image_create_by_buffer(0, 2, pixels, 1, &four), -2);
}

TEST(ImageFunctionsTest, InputChecks)
{
    uint8_t pixels[12] = {};
    pm_image good{pixels, 3, 2, 2};
    Image out;
    // Each case breaks one field, so the codes do not depend on the order of the checks: -43 for
    // missing data, -41 for a side below 1, -42 for no channels.
    struct Case {
        pm_image image;
        int32_t code;
    } cases[] = {
        {{nullptr, 3, 2, 2}, -43},
        {{pixels, 3, 0, 2}, -41},
        {{pixels, 3, 2, -1}, -41},
        {{pixels, 0, 2, 2}, -42},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdk_image_grayscale(&c.image, &out), c.code);
        EXPECT_EQ(sdk_image_resize(&c.image, &out, 4, 4), c.code);
    }
    EXPECT_EQ(sdk_image_crop(nullptr, pm_rect{0, 0, 1, 1}, &out), -43);
    EXPECT_EQ(sdk_image_grayscale(&good, &out), 0);
    EXPECT_EQ(out.channels, 1);
}

TEST(ImageFunctionsTest, CropResizeGreySave)
{
    std::vector<uint8_t> pixels(200 * 100 * 3);
    // Dividing by 3 gives the pixel number, and the remainder by the width of 200 its column. Each
    // sample thus equals its x, so a crop starting at x = 10 must begin with 10.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i / 3 % 200);
    pm_image image{pixels.data(), 3, 200, 100};

    // Right and bottom are exclusive: 10 to 30 and 20 to 60 give 20 x 40. An empty rectangle
    // yields -4 and zero sizes; a reversed one, or one past an edge, yields -2.
    struct Crop {
        pm_rect rect;
        int32_t code;
        int32_t width, height;
    } crops[] = {
        {{10, 20, 30, 60}, 0, 20, 40},
        {{0, 0, 200, 100}, 0, 200, 100},
        {{10, 10, 10, 20}, -4, 0, 0},
        {{30, 10, 20, 20}, -2, 0, 0},
        {{-1, 0, 10, 10}, -2, 0, 0},
        {{190, 0, 201, 10}, -2, 0, 0},
        {{0, 95, 10, 101}, -2, 0, 0},
    };
    for (const auto& c : crops) {
        Image out;
        out.width = -7;
        EXPECT_EQ(sdk_image_crop(&image, c.rect, &out), c.code) << c.rect.left << "," << c.rect.right;
        if (c.code == 0 || c.code == -4) {
            EXPECT_EQ(out.width, c.width);
            EXPECT_EQ(out.height, c.height);
        } else {
            EXPECT_EQ(out.width, -7);  // untouched after an argument failure
        }
    }
    Image cut;
    ASSERT_EQ(sdk_image_crop(&image, pm_rect{10, 20, 30, 60}, &cut), 0);
    EXPECT_EQ(cut.data[0], 10);

    // A side of 0 is derived from the other to keep the proportions of 200 x 100: width 50 gives
    // height 25, height 30 gives width 60. Two zeros leave nothing to derive from.
    struct Resize {
        int32_t width, height, code, out_width, out_height;
    } resizes[] = {
        {50, 0, 0, 50, 25},
        {0, 30, 0, 60, 30},
        {-1, 5, -2, 0, 0},
        {0, 0, -2, 0, 0},
        {1, 0, -2, 0, 0},  // the height would round away to nothing
    };
    for (const auto& r : resizes) {
        Image out;
        EXPECT_EQ(sdk_image_resize(&image, &out, r.width, r.height), r.code) << r.width << "x" << r.height;
        if (r.code == 0) {
            EXPECT_EQ(out.width, r.out_width);
            EXPECT_EQ(out.height, r.out_height);
        }
    }

    uint8_t two[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    pm_image two_channels{two, 2, 2, 2};
    Image grey;
    // Two channels are accepted and stay two; the call does not reduce them to one.
    ASSERT_EQ(sdk_image_grayscale(&two_channels, &grey), 0);
    EXPECT_EQ(grey.channels, 2);

    FixtureFolder folder;
    EXPECT_EQ(sdk_image_save(&image, folder.file("saved.png").c_str()), 0);
    // A page read and written again is the same picture to an independent reader.
    for (const char* mode : {"rgb", "gray", "rgba"}) {
        const std::string page = renderedPage(folder, mode);
        Image read;
        ASSERT_EQ(sdk_image_create(page.c_str(), &read), 0);
        const std::string copy = folder.file(std::string("copy-") + mode + ".png").string();
        ASSERT_EQ(sdk_image_save(&read, copy.c_str()), 0);
        // The AE metric counts differing pixels, so the output must be exactly 0; null: discards
        // the difference picture.
        const auto compared = runTool({"compare", "-metric", "AE", page, copy, "null:"});
        EXPECT_EQ(compared.exitCode, 0) << mode << ": " << compared.output;
        EXPECT_EQ(compared.output, "0") << mode;
    }
    const cv::Mat reread = cv::imread(folder.file("saved.png").string());
    // Column 10 holds 10 in each channel, as filled above.
    EXPECT_EQ(reread.at<cv::Vec3b>(0, 10), cv::Vec3b(10, 10, 10));
    EXPECT_EQ(sdk_image_save(&image, folder.file("saved.unknown").c_str()), -2);
    EXPECT_EQ(sdk_image_save(&image, folder.file("missing/dir/x.png").c_str()), -2);
}

TEST(ImageFunctionsTest, ReleaseFreesOnce)
{
    // A plain struct, so that the test alone decides when the memory is released.
    pm_image image{nullptr, 0, 0, 0};
    EXPECT_EQ(sdk_image_release(&image), 0);
    uint8_t pixels[3] = {1, 2, 3};
    ASSERT_EQ(sdk_image_create_by_buffer(1, 1, pixels, 3, &image), 0);
    EXPECT_EQ(sdk_image_release(&image), 0);
    // The pointer is cleared while the width stays. The cleared pointer is what lets the second
    // release below pass as an empty image, like the first call on null data.
    EXPECT_EQ(image.data, nullptr);
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(sdk_image_release(&image), 0);
    EXPECT_EQ(sdk_image_release(nullptr), 0);
}

}  // namespace
