/*
 * Pins down the pixel arithmetic around a network run: cutting an image into overlapping patches,
 * blending them back, resizing, normalising, and moving samples between interleaved and planar
 * layouts. Inputs are synthetic, so the expected values follow from a pixel's position or a short
 * sum. The blending test feeds cut patches straight back in, and the layout test takes one small
 * image to planar form by two routes and returns it.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "Vision/ImageProcess/ImageProcessOps.h"

using namespace Pagemind::ImageProcess;

namespace {

// An 8-bit 3-channel image whose samples tell where they are.
cv::Mat positions(int rows, int cols)
{
    cv::Mat image(rows, cols, CV_8UC3);
    // 251 keeps each value inside a byte and is no multiple of the 224 pixel step between patches,
    // so a patch taken from the wrong place shows up.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(x % 251), uint8_t(y % 251), uint8_t((x + y) % 7));
    return image;
}

TEST(PatchesTest, CuttingGeometry)
{
    // The step is 256 - 256 / 8 = 224. At 600 columns the last patch starts at 448 with 152 real
    // columns and 104 of padding; at 480 the second patch ends exactly at the edge, so no third is
    // cut.
    struct Case {
        int rows, cols;
        std::vector<cv::Point> starts;  // x, y of each patch, in order
    } cases[] = {
        {256, 256, {{0, 0}}},
        {256, 600, {{0, 0}, {224, 0}, {448, 0}}},
        {100, 100, {{0, 0}}},
        {300, 480, {{0, 0}, {224, 0}, {0, 224}, {224, 224}}},
    };
    for (const auto& c : cases) {
        const cv::Mat image = positions(c.rows, c.cols);
        std::vector<cv::Mat> patches;
        patches.push_back(cv::Mat());  // appended to, not cleared
        im_preprocess_op::_image_to_patches(patches, image, 256, 256, 8);
        ASSERT_EQ(patches.size(), c.starts.size() + 1) << c.cols << " x " << c.rows;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            const cv::Mat& patch = patches[i + 1];
            ASSERT_EQ(patch.size(), cv::Size(256, 256));
            ASSERT_EQ(patch.type(), CV_8UC3);
            const cv::Rect inside = cv::Rect(c.starts[i], cv::Size(256, 256)) & cv::Rect(0, 0, c.cols, c.rows);
            EXPECT_EQ(cv::norm(patch(cv::Rect(0, 0, inside.width, inside.height)), image(inside), cv::NORM_INF), 0);
            // With the image part zeroed, whatever is still non-zero must lie in the padding.
            // countNonZero takes one channel, hence the reshape.
            cv::Mat outside = patch.clone();
            outside(cv::Rect(0, 0, inside.width, inside.height)).setTo(0);
            EXPECT_EQ(cv::countNonZero(outside.reshape(1)), 0) << "padding of patch " << i;
        }
    }
    std::vector<cv::Mat> none;
    im_preprocess_op::_image_to_patches(none, cv::Mat(), 256, 256, 8);
    EXPECT_TRUE(none.empty());
}

TEST(PatchesTest, PuttingBackAndBlending)
{
    // Patches cut from an image come back to the places they were cut from.
    for (const cv::Size size : {cv::Size(600, 256), cv::Size(100, 100), cv::Size(480, 300)}) {
        const cv::Mat image = positions(size.height, size.width);
        std::vector<cv::Mat> patches;
        im_preprocess_op::_image_to_patches(patches, image, 256, 256, 8);
        // The blend works on floats in 0..1 and scales them by 255 itself.
        for (auto& patch : patches)
            patch.convertTo(patch, CV_32FC3, 1.0 / 255.0);
        cv::Mat output(size, CV_32FC3, cv::Scalar::all(0));
        im_preprocess_op::_patches_to_image(patches, output, size.height, size.width, 3, 8);
        ASSERT_EQ(output.type(), CV_8UC3);
        EXPECT_EQ(cv::norm(output, image, cv::NORM_INF), 0) << size;
    }

    // Two patches overlapping by 32 columns average there; values outside 0..1 saturate.
    std::vector<cv::Mat> patches = {cv::Mat(256, 256, CV_32FC3, cv::Scalar(0.2, 1.2, -0.1)),
                                    cv::Mat(256, 256, CV_32FC3, cv::Scalar(0.6, 1.2, -0.1))};
    // 480 = 224 + 256, so columns 224 to 255 lie under both patches: (0.2 + 0.6) / 2 * 255 = 102,
    // against 51 and 153 where one patch stands alone.
    cv::Mat output(256, 480, CV_32FC3, cv::Scalar::all(0));
    im_preprocess_op::_patches_to_image(patches, output, 256, 480, 3, 8);
    const struct {
        int column;
        cv::Vec3b expected;
    } samples[] = {{0, {51, 255, 0}}, {223, {51, 255, 0}}, {224, {102, 255, 0}}, {255, {102, 255, 0}},
                   {256, {153, 255, 0}}, {479, {153, 255, 0}}};
    for (const auto& s : samples)
        EXPECT_EQ(output.at<cv::Vec3b>(100, s.column), s.expected) << s.column;

    // Sequential averaging where three patches cover a pixel.
    patches = {cv::Mat(4, 4, CV_32FC3, cv::Scalar::all(0.0)), cv::Mat(4, 4, CV_32FC3, cv::Scalar::all(0.4)),
               cv::Mat(4, 4, CV_32FC3, cv::Scalar::all(0.8)), cv::Mat(4, 4, CV_32FC3, cv::Scalar::all(0.8))};
    // With 4 pixel patches and a divisor of 2 the step is 2, so all four patches cover (2, 2). The
    // running mean goes 0, 0.2, 0.5, 0.65, which gives 166 where a plain mean of 0.5 would give
    // 128; the order of the patches therefore matters.
    output = cv::Mat(6, 6, CV_32FC3, cv::Scalar::all(0));
    im_preprocess_op::_patches_to_image(patches, output, 6, 6, 3, 2);
    EXPECT_EQ(output.at<cv::Vec3b>(2, 2)[0], cv::saturate_cast<uint8_t>((((0.0 + 0.4) / 2 + 0.8) / 2 + 0.8) / 2 * 255));
    EXPECT_EQ(output.at<cv::Vec3b>(0, 0)[0], 0);
    EXPECT_EQ(output.at<cv::Vec3b>(5, 5)[0], 204);

    // Without patches the conversion to 8 bits still happens: 0.5 * 255 = 127.5 becomes 128.
    cv::Mat nothing(3, 3, CV_32FC3, cv::Scalar::all(0.5));
    im_preprocess_op::_patches_to_image({}, nothing, 3, 3, 3, 8);
    EXPECT_EQ(nothing.type(), CV_8UC3);
    EXPECT_EQ(nothing.at<cv::Vec3b>(1, 1), cv::Vec3b(128, 128, 128));
}

TEST(TensorLayoutTest, ResizeNormaliseAndLayouts)
{
    // Both calls put 1500 on the longer side, the width with true and the height with false, and
    // the other side keeps the ratio.
    cv::Mat wide(2000, 3000, CV_8UC3, cv::Scalar::all(1));
    im_preprocess_op::_resize_image(wide, 1500, true);
    EXPECT_EQ(wide.size(), cv::Size(1500, 1000));
    cv::Mat tall(3000, 2000, CV_8UC3, cv::Scalar::all(1));
    im_preprocess_op::_resize_image(tall, 1500, false);
    EXPECT_EQ(tall.size(), cv::Size(1000, 1500));

    cv::Mat image(2, 3, CV_8UC3);
    for (int i = 0; i < 18; ++i)
        image.data[i] = uint8_t(i * 10);
    cv::Mat normalised = image.clone();
    // The first list divides and the second is subtracted, after scaling by 1 / 255. Sample (1,
    // 2)[1] is number (1 * 3 + 2) * 3 + 1 = 16, so its value is 160.
    im_preprocess_op::_normalize(normalised, {0.5f, 0.25f, 2.0f}, {0.1f, 0.2f, 0.3f}, true);
    ASSERT_EQ(normalised.type(), CV_32FC3);
    EXPECT_NEAR(normalised.at<cv::Vec3f>(1, 2)[1], (160 / 255.0 - 0.2) / 0.25, 1e-5);
    EXPECT_NEAR(normalised.at<cv::Vec3f>(0, 0)[2], (20 / 255.0 - 0.3) / 2.0, 1e-5);

    cv::Mat floats;
    image.convertTo(floats, CV_32FC3);
    float planar[18];
    im_preprocess_op::_permute(floats, planar);
    cv::Mat rewritten = floats.clone();
    std::vector<cv::Mat> channels;
    // 6 is the plane size, 2 * 3 pixels. The samples are reordered inside the same matrix while
    // its header keeps the old shape.
    im_preprocess_op::_hwc_to_chw(rewritten, channels, 6);
    EXPECT_EQ(channels.size(), 3u);
    EXPECT_EQ(rewritten.channels(), 3);  // still describes itself as interleaved
    const std::vector<float> flat = im_preprocess_op::_mat_to_vector(rewritten);
    ASSERT_EQ(flat.size(), 18u);
    for (int k = 0; k < 3; ++k)
        for (int p = 0; p < 6; ++p) {
            EXPECT_EQ(planar[k * 6 + p], float((p * 3 + k) * 10));
            EXPECT_EQ(flat[size_t(k * 6 + p)], planar[k * 6 + p]);
        }
    cv::Mat back = im_postprocess_op::_vector_to_chw_mat(flat, 2, 3);
    EXPECT_EQ(cv::norm(back, floats, cv::NORM_INF), 0);
    // 17 values cannot fill 2 * 3 * 3, and the answer is an empty matrix.
    EXPECT_TRUE(im_postprocess_op::_vector_to_chw_mat(std::vector<float>(flat.begin(), flat.end() - 1), 2, 3).empty());

    // A plane larger than the image leaves it alone.
    cv::Mat kept = floats.clone();
    im_preprocess_op::_hwc_to_chw(kept, channels, 7);
    EXPECT_EQ(cv::norm(kept, floats, cv::NORM_INF), 0);

    std::vector<float> chw(3 * 65536);
    for (size_t i = 0; i < chw.size(); ++i)
        chw[i] = float(i % 1000);
    // The matrix borrows the vector's memory, so chw has to outlive it. The sample read below is
    // 131845 % 1000 = 845.
    cv::Mat fixed(1, int(chw.size()), CV_32F, chw.data());
    im_postprocess_op::_chw_to_hwc(fixed, channels, 65536);
    ASSERT_EQ(fixed.size(), cv::Size(256, 256));
    EXPECT_EQ(fixed.at<cv::Vec3f>(3, 5)[2], float((2 * 65536 + 3 * 256 + 5) % 1000));
    // Ten values are fewer than three planes, so the matrix keeps its shape.
    cv::Mat short_data(1, 10, CV_32F, cv::Scalar(1));
    im_postprocess_op::_chw_to_hwc(short_data, channels, 65536);
    EXPECT_EQ(short_data.size(), cv::Size(10, 1));
}

}  // namespace
