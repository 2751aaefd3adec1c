/*
 * Runs the image preprocessing steps on small synthetic matrices, then the step registry of the
 * processor base, then the classification pre- and postprocessor. A step takes a list of matrices
 * and returns a new list, so steps are chained by feeding one result into the next. Refused input
 * shows up as an empty or shorter list, which is why the tests check sizes before they index.
 * Expected values are small enough to work out by hand from the sizes and colours given.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cstring>

#include "Common/SDKInterfaces/PagemindInternal.h"
#include "Common/SDKInterfaces/pagemind_processors.h"

using namespace Pagemind::Common;

namespace {

// The list element shares its pixels with the argument through OpenCV's reference count, so
// temporaries can be passed in and stay alive.
std::vector<cv::Mat> one(const cv::Mat& image)
{
    return {image};
}

TEST(StepsTest, Resizing)
{
    std::vector<cv::Mat> wide = one(cv::Mat(1000, 2000, CV_8UC3, cv::Scalar(1, 2, 3)));
    const Resize square({320}, false, 0, "linear");
    // Without keeping the ratio, the single target 320 serves for both sides.
    EXPECT_EQ(square.Apply(wide, nullptr)[0].size(), cv::Size(320, 320));
    EXPECT_EQ(square.interpolation, cv::INTER_LINEAR);
    const Resize keep({600, 1000}, true, 0, "LINEAR");
    // Keeping the ratio takes the smaller of 1000 / 2000 and 600 / 1000, so 2000 x 1000 shrinks by
    // 0.5.
    EXPECT_EQ(keep.Apply(wide, nullptr)[0].size(), cv::Size(1000, 500));
    const auto [size, scale] = Resize({800, 1333}, true, 0, "LINEAR").RescaleSize(1000, 500);
    // The long side allows 1333 / 1000 = 1.333 and the short side 800 / 500 = 1.6; the smaller
    // wins, and 666.5 becomes 667.
    EXPECT_EQ(size, (std::vector<int>{1333, 667}));
    EXPECT_NEAR(scale, 1.333, 1e-9);
    EXPECT_EQ(Resize::GetInterp("AREA"), cv::INTER_AREA);
    // The lookup itself knows only the upper-case spelling here and answers -1 otherwise, although
    // the constructor above ended at INTER_LINEAR from a lower-case name.
    EXPECT_EQ(Resize::GetInterp("area"), -1);

    std::vector<cv::Mat> photo = one(cv::Mat(480, 640, CV_8UC3));
    // The short side goes from 480 to 256, so the long one becomes 640 x 256 / 480 = 341.3, cut to
    // 341.
    EXPECT_EQ(ResizeByShort(256, 0, "LINEAR").Apply(photo, nullptr)[0].size(), cv::Size(341, 256));
    // With a divisor of 32 the same 341 moves to 352 = 11 x 32, while 256 is already a multiple.
    EXPECT_EQ(ResizeByShort(256, 32, "LINEAR").Apply(photo, nullptr)[0].size(), cv::Size(352, 256));

    std::vector<cv::Mat> with_empty = {cv::Mat(10, 10, CV_8UC3), cv::Mat()};
    // One empty matrix voids the whole batch, even though the first image could be resized.
    EXPECT_TRUE(square.Apply(with_empty, nullptr).empty());
}

TEST(StepsTest, CropReadNormalize)
{
    cv::Mat big(250, 300, CV_8UC3);
    // Each pixel records its own position, so a crop's first pixel tells where the crop began.
    for (int y = 0; y < big.rows; ++y)
        for (int x = 0; x < big.cols; ++x)
            big.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(x), uint8_t(y), 0);
    std::vector<cv::Mat> two = {big, cv::Mat(200, 200, CV_8UC3)};
    const auto crops = CenterCrop(224, 224).Apply(two, nullptr);
    // The 200 x 200 image is smaller than the crop and is left out, while the other image still
    // comes through.
    ASSERT_EQ(crops.size(), 1u);
    // The margins are (300 - 224) / 2 = 38 and (250 - 224) / 2 = 13.
    EXPECT_EQ(crops[0].at<cv::Vec3b>(0, 0), cv::Vec3b(38, 13, 0));

    std::vector<cv::Mat> four = one(cv::Mat(2, 2, CV_8UC4));
    EXPECT_TRUE(ReadImage("RGB").Apply(four, nullptr).empty());
    std::vector<cv::Mat> grey = one(cv::Mat(2, 2, CV_8UC1, cv::Scalar(7)));
    const auto copied = ReadImage("GRAY").Apply(grey, nullptr);
    ASSERT_EQ(copied.size(), 1u);
    // Even when no colour conversion is needed the result has its own buffer, so changing it
    // leaves the input alone.
    EXPECT_NE(copied[0].data, grey[0].data);
    EXPECT_EQ(ReadImage::StringToFormat("rgb"), 0);
    std::vector<cv::Mat> bgr = one(cv::Mat(1, 1, CV_8UC3, cv::Scalar(1, 2, 3)));
    EXPECT_EQ(ReadImage("RGB").Apply(bgr, nullptr)[0].at<cv::Vec3b>(0, 0), cv::Vec3b(3, 2, 1));

    const NormalizeImage normalize(1.0f / 255.0f, {0.485f, 0.456f, 0.406f}, {0.229f, 0.224f, 0.225f});
    std::vector<cv::Mat> white = one(cv::Mat(1, 1, CV_8UC3, cv::Scalar(255, 255, 255)));
    // (255 / 255 - 0.485) / 0.229 = 2.2489 for the first channel.
    EXPECT_NEAR(normalize.Apply(white, nullptr)[0].at<cv::Vec3f>(0, 0)[0], 2.2489, 1e-3);
    std::vector<cv::Mat> deep = one(cv::Mat(1, 1, CV_16UC3));
    EXPECT_TRUE(Normalize(1.0f, {0, 0, 0}, {1, 1, 1}).Apply(deep, nullptr).empty());
    // Three channels need three means; a short list is refused at construction, before any image
    // is seen.
    EXPECT_THROW(Normalize(1.0f, {0, 0}, {1, 1, 1}), std::out_of_range);
}

TEST(StepsTest, LayoutAndBatches)
{
    std::vector<cv::Mat> images = {cv::Mat(2, 2, CV_32FC3, cv::Scalar(1, 2, 3)), cv::Mat(2, 2, CV_32FC3, cv::Scalar(4, 5, 6))};
    auto chw = ToCHWImage().Apply(images, nullptr);
    ASSERT_EQ(chw.size(), 2u);
    EXPECT_EQ(chw[0].dims, 3);
    EXPECT_EQ(chw[0].size[0], 3);
    // After the change of layout the index is channel, row, column, so plane 1 holds the second
    // channel's value.
    EXPECT_EQ(chw[0].at<float>(1, 1, 1), 2);
    auto batch = ToBatch().Apply(chw, nullptr);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].dims, 4);
    EXPECT_EQ(batch[0].size[0], 2);
    // Image, channel, row, column: the last channel of the second image, which was filled with 6.
    const int index[4] = {1, 2, 1, 1};
    EXPECT_EQ(batch[0].at<float>(index), 6);

    const int a_sizes[3] = {3, 32, 100}, b_sizes[3] = {3, 32, 120};
    std::vector<cv::Mat> uneven = {cv::Mat(3, a_sizes, CV_32F, cv::Scalar(1)), cv::Mat(3, b_sizes, CV_32F, cv::Scalar(2))};
    auto uniform = ToBatchUniform().Apply(uneven, nullptr);
    ASSERT_EQ(uniform.size(), 1u);
    EXPECT_EQ(uniform[0].size[3], 120);
    // Column 110 exists only in the wider image, so in the first one it is padding; column 99
    // below is its last real column.
    const int padding[4] = {0, 2, 31, 110};
    EXPECT_EQ(uniform[0].at<float>(padding), 0);
    const int inside[4] = {0, 2, 31, 99};
    EXPECT_EQ(uniform[0].at<float>(inside), 1);
    std::vector<cv::Mat> mixed = {cv::Mat(3, a_sizes, CV_32F), cv::Mat(3, b_sizes, CV_32F)};
    // The plain batch does not pad: widths of 100 and 120 give an empty result.
    EXPECT_TRUE(ToBatch().Apply(mixed, nullptr).empty());
}

// The one-pass batch holds, bit for bit, what normalising, laying out and batching give in turn,
// for every byte value and for float pixels.
TEST(StepsTest, PlanarBatchMatchesTheStepsInTurn)
{
    const NormalizeImage normalize(1.0f / 255.0f, {0.485f, 0.456f, 0.406f}, {0.229f, 0.224f, 0.225f});
    cv::Mat bytes(37, 53, CV_8UC3);
    // The upper bound of randu is exclusive, so 256 is needed for 255 to occur.
    cv::randu(bytes, cv::Scalar::all(0), cv::Scalar::all(256));
    bytes.at<cv::Vec3b>(0, 0) = cv::Vec3b(0, 128, 255);
    cv::Mat floats;
    // Bytes map to -3.5 up to 187.75, which brings negative and fractional pixels into the float
    // case.
    bytes.convertTo(floats, CV_32F, 0.75, -3.5);
    for (const cv::Mat& image : {bytes, floats}) {
        std::vector<cv::Mat> steps = one(image);
        steps = normalize.Apply(steps, nullptr);
        steps = ToCHWImage().Apply(steps, nullptr);
        steps = ToBatch().Apply(steps, nullptr);
        ASSERT_EQ(steps.size(), 1u);
        const cv::Mat batch = normalize.PlanarBatch(image);
        ASSERT_EQ(batch.dims, 4);
        EXPECT_EQ(std::vector<int>(batch.size.p, batch.size.p + 4), (std::vector<int>{1, 3, 37, 53}));
        // The comparison below reads this many floats from both buffers, so the sizes must agree
        // first.
        ASSERT_EQ(batch.total(), steps[0].total());
        EXPECT_EQ(std::memcmp(batch.ptr<float>(), steps[0].ptr<float>(), batch.total() * sizeof(float)), 0);
    }
    EXPECT_TRUE(normalize.PlanarBatch(cv::Mat(4, 4, CV_8UC1)).empty());
    EXPECT_TRUE(normalize.PlanarBatch(cv::Mat(4, 4, CV_16UC3)).empty());
    EXPECT_TRUE(normalize.PlanarBatch(cv::Mat()).empty());
}

// Adds nothing, so the test sees the base class's own defaults.
class NamedProcessor : public Pagemind::Common::SDKInterfaces::OCR::OCRInterface {};

TEST(ProcessorBaseTest, RegistryAndDefaults)
{
    NamedProcessor processor;
    EXPECT_EQ(processor.getName(), "");
    EXPECT_FALSE(processor.setModel(nullptr));
    processor.build();
    processor.build();
    // Building twice still leaves one step, so build may be repeated without piling up entries.
    EXPECT_EQ(processor.stepCount(), 1u);
    SDKInterfaces::RegisterReadStep(processor, "Read");
    const auto* first = processor.step("Read");
    SDKInterfaces::RegisterReadStep(processor, "Read");
    // One step from build plus one called Read: a name that is registered again does not add a
    // second entry.
    EXPECT_EQ(processor.stepCount(), 2u);
    EXPECT_NE(processor.step("Read"), nullptr);
    (void)first;
    SDKInterfaces::RegisterNormalizeStep(processor, "Normalize");
    EXPECT_NE(dynamic_cast<const NormalizeImage*>(processor.step("Normalize")), nullptr);
}

}  // namespace

#include "Vision/Classification/ClasProcessors.h"

namespace {

using Pagemind::Classification::ClasPostprocessor;
using Pagemind::Classification::ClasPreprocessor;

TEST(ClassificationTest, PipelineSteps)
{
    ClasPreprocessor preprocessor;
    // Names the steps by their run-time type and walks the pipeline anew at each call, so later
    // changes to it are seen. A type outside the four listed becomes a question mark and fails the
    // comparison.
    const auto kinds = [&] {
        std::vector<std::string> names;
        for (const auto& step : preprocessor.pipeline()) {
            const BaseProcessor* s = step.get();
            names.push_back(dynamic_cast<const BGR2RGB*>(s) ? "BGR2RGB" : dynamic_cast<const Resize*>(s) ? "Resize"
                            : dynamic_cast<const Normalize*>(s) ? "Normalize" : dynamic_cast<const ToCHWImage*>(s) ? "ToCHW" : "?");
        }
        return names;
    };
    EXPECT_EQ(kinds(), (std::vector<std::string>{"BGR2RGB", "Resize", "Normalize", "ToCHW"}));
    std::vector<cv::Mat> in = {cv::Mat(30, 70, CV_8UC3, cv::Scalar(0, 0, 255))}, out;
    ASSERT_TRUE(preprocessor.Apply(&in, &out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size[1], 80);
    EXPECT_EQ(out[0].size[2], 160);
    EXPECT_NEAR(out[0].at<float>(0, 0, 0), (1.0f - 0.485f) / 0.229f, 1e-3);  // red came first
    // Disabling takes the step out of the pipeline already built, and the order of the others
    // stays.
    preprocessor.DisableNormalize();
    EXPECT_EQ(kinds(), (std::vector<std::string>{"BGR2RGB", "Resize", "ToCHW"}));
    preprocessor.DisablePermute();
    EXPECT_EQ(kinds(), (std::vector<std::string>{"BGR2RGB", "Resize"}));

    const ClasPostprocessor postprocessor(1);
    int32_t label = -1;
    float score = 0;
    const float scores[] = {0.1f, 0.7f, 0.7f, 0.1f};
    const uint64_t four = 4, one = 1;
    postprocessor.Run(scores, four, &label, &score);
    // Indices 1 and 2 tie at 0.7, and the lower one is reported.
    EXPECT_EQ(label, 1);
    EXPECT_FLOAT_EQ(score, 0.7f);
    const float single = 0.3f;
    postprocessor.Run(&single, one, &label, &score);
    EXPECT_EQ(label, 0);
    // The score comes back as given; a softmax over a single value would have made it 1.
    EXPECT_FLOAT_EQ(score, 0.3f);
}

}  // namespace
