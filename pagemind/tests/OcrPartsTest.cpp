/*
 * Checks the stages of reading text one by one on small made-up inputs: batching and ordering,
 * resizing for detection and recognition, turning a probability map into boxes, cutting out lines,
 * and decoding class scores into text. Expected sizes, scores and strings are worked out by hand,
 * so a changed threshold or rounding rule shows up as a wrong number. The last tests cover the
 * choice of models: language codes become package keys, and classifier labels then pick one
 * recogniser among those loaded from a package built for each case.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "Client/include/pagemind_sdk.h"
#include "Client/src/PagemindHandles.h"
#include "Common/SDKInterfaces/ComponentsProcessor.h"
#include "Common/SDKInterfaces/OcrSteps.h"
#include "Vision/OCR/CTCLabelDecode.h"
#include "Vision/OCR/CropByPolys.h"
#include "Vision/OCR/DBPostProcess.h"
#include "Vision/OCR/Pagemind_OCR.h"
#include "PagemindTestSupport.h"
#include "tools/ModelPackageBuilder.h"

#include <fstream>
#include <iterator>


using namespace Pagemind;
using namespace Pagemind::Common;

namespace {

TEST(OcrUtilitiesTest, BatchesAndOrder)
{
    // A batch of 3 images, 1 channel, 32 rows and 100 columns; splitting goes along the first
    // dimension and keeps it as 1 in each item.
    const int sizes[4] = {3, 1, 32, 100};
    cv::Mat batch(4, sizes, CV_32F, cv::Scalar(0));
    auto items = Utility::SplitBatch(batch);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].size[0], 1);
    // The items share the batch's memory. Item 1 starts after one image of 32 x 100 floats, so the
    // write through it must appear at offset 3200 of the batch.
    items[1].ptr<float>()[0] = 7;
    EXPECT_EQ(batch.ptr<float>()[32 * 100], 7);
    EXPECT_TRUE(Utility::SplitBatch(cv::Mat(2, 2, CV_8U)).empty());

    // Seven images in batches of three make 3, 3 and 1. A batch size of 0 puts everything in one
    // batch, and a single empty image makes the whole result empty instead of being skipped.
    std::vector<cv::Mat> seven(7, cv::Mat(2, 2, CV_8U));
    const auto batches = Utility::ToBatches(seven, 3);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[2].size(), 1u);
    EXPECT_EQ(Utility::ToBatches(seven, 0).size(), 1u);
    seven[4] = cv::Mat();
    EXPECT_TRUE(Utility::ToBatches(seven, 3).empty());

    // The polygon lowest on the page comes last: 20.7 is greater than any y of the other two.
    const std::vector<Polygon> polygons = {{{0, 20.7f}, {5, 30}}, {{0, 5.2f}}, {{9, 7}, {1, 5.9f}}};
    const auto sorted = Utility::SortPolyBoxes(polygons);
    EXPECT_FLOAT_EQ(sorted[2][0].y, 20.7f);

    // Boxes whose tops differ by 8 pixels count as one line and are ordered by x, so 10 comes
    // before 300. With a difference of 10 they are separate lines and the upper one stays first,
    // although it lies further right.
    const auto quads = ComponentsProcessor::SortQuadBoxes({{{300, 50}}, {{10, 58}}});
    EXPECT_EQ(quads[0][0].x, 10);
    const auto apart = ComponentsProcessor::SortQuadBoxes({{{300, 50}}, {{10, 60}}});
    EXPECT_EQ(apart[0][0].x, 300);

    // The pixels are left unset because only sizes and data pointers are compared. A 45 degree
    // turn enlarges the canvas to hold the corners: (200 + 100) x 0.7071 = 212. For 360 and -90
    // the input comes back without a copy.
    const cv::Mat image(100, 200, CV_8UC3);
    EXPECT_EQ(ComponentsProcessor::RotateImage(image, 90).size(), cv::Size(100, 200));
    EXPECT_EQ(ComponentsProcessor::RotateImage(image, 45).size(), cv::Size(212, 212));
    EXPECT_EQ(ComponentsProcessor::RotateImage(image, 360).data, image.data);
    EXPECT_EQ(ComponentsProcessor::RotateImage(image, -90).data, image.data);
    // A box is the smallest x, smallest y, largest x and largest y of its points. The empty
    // polygon yields no box, so positions in the result need not match those in the input.
    const auto boxes = ComponentsProcessor::ConvertPointsToBoxes({{{1, 5}, {4, 2}, {3, 9}}, {}});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (std::vector<float>{1, 2, 4, 9}));
}

TEST(OcrStepsTest, DetectorSizes)
{
    // All the limits are set together here. The mode "min" takes precedence over long_side: 1000
    // rows become 992, not something derived from 960.
    DetResizeForTestParam ocr;
    ocr.limit_side = 64;
    ocr.limit_mode = "min";
    ocr.max_side = 4000;
    ocr.long_side = 960;
    const DetResizeForTest step(ocr);
    // Sides are rounded to the nearest multiple of 32, so 1000 x 700 gives 992 x 704. 5000 x 100
    // is first scaled by 0.8 to 4000 x 80, and 80 / 32 = 2.5 goes up to 96. 40 x 30 grows by 64 /
    // 30 to about 85 x 64, then 96 x 64. The tiny 20 x 30 ends square, where plain scaling by 3.2
    // would give 64 x 96.
    struct Case {
        int rows, cols, out_rows, out_cols;
    } cases[] = {{1000, 700, 992, 704}, {5000, 100, 4000, 96}, {40, 30, 96, 64}, {20, 30, 64, 64}};
    for (const auto& c : cases) {
        std::vector<cv::Mat> in = {cv::Mat(c.rows, c.cols, CV_8UC3, cv::Scalar(1, 2, 3))};
        const auto out = step.Apply(in, nullptr);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].rows, c.out_rows) << c.rows << "x" << c.cols;
        EXPECT_EQ(out[0].cols, c.out_cols) << c.rows << "x" << c.cols;
    }
    // In "max" mode the longer side is brought down to the limit: 960 / 3000 = 0.32 makes 3000 x
    // 2000 into 960 x 640. cv::Size takes the width first.
    DetResizeForTestParam maximum;
    maximum.limit_side = 960;
    maximum.limit_mode = "max";
    std::vector<cv::Mat> big = {cv::Mat(3000, 2000, CV_8UC3)};
    EXPECT_EQ(DetResizeForTest(maximum).Apply(big, nullptr)[0].size(), cv::Size(640, 960));
    // With long_side alone, 1000 x 700 scales by 0.96 to 960 x 672. Both sides then go up to a
    // multiple of 128, giving 1024 x 768.
    DetResizeForTestParam longer;
    longer.long_side = 960;
    std::vector<cv::Mat> page = {cv::Mat(1000, 700, CV_8UC3)};
    EXPECT_EQ(DetResizeForTest(longer).Apply(page, nullptr)[0].size(), cv::Size(768, 1024));
    // A page that already has its final size passes through without a copy, so the output shares
    // its pixels with the input.
    std::vector<cv::Mat> same = {cv::Mat(992, 704, CV_8UC3)};
    EXPECT_EQ(step.Apply(same, nullptr)[0].data, same[0].data);
    // An unknown limit mode gives an empty result, not an unresized page.
    DetResizeForTestParam odd = ocr;
    odd.limit_mode = "wide";
    EXPECT_TRUE(DetResizeForTest(odd).Apply(page, nullptr).empty());
}

TEST(OcrStepsTest, RecogniserWidths)
{
    const OCRReisizeNormImg step({}, {3, 48, 320});
    // The height becomes 48 and the width follows the proportions: 100 x 48 / 32 = 150, padded to
    // 320. Wider lines widen the tensor: 1000 x 48 / 33 = 1454.5 is cut to 1454, and 4800 is
    // capped at 3200. `filled` is the number of columns that hold picture.
    struct Case {
        int rows, cols, width, filled;
    } cases[] = {{32, 100, 320, 150}, {48, 48, 320, 48}, {30, 600, 960, 960}, {33, 1000, 1454, 1454}, {10, 1000, 3200, 3200}};
    for (const auto& c : cases) {
        std::vector<cv::Mat> in = {cv::Mat(c.rows, c.cols, CV_8UC3, cv::Scalar(255, 255, 255))};
        const auto out = step.Apply(in, nullptr);
        ASSERT_EQ(out.size(), 1u);
        ASSERT_EQ(out[0].size[2], c.width) << c.rows << "x" << c.cols;
        // White maps to 1 and black to -1, while padding is 0. That difference lets the test find
        // the exact column where the picture stops.
        EXPECT_FLOAT_EQ(out[0].at<float>(0, 0, 0), 1.0f);
        EXPECT_FLOAT_EQ(out[0].at<float>(2, 47, c.filled - 1), 1.0f);
        if (c.filled < c.width) {
            EXPECT_EQ(out[0].at<float>(1, 10, c.filled), 0.0f);
        }
    }
    std::vector<cv::Mat> black = {cv::Mat(48, 48, CV_8UC3, cv::Scalar(0, 0, 0))};
    EXPECT_FLOAT_EQ(step.Apply(black, nullptr)[0].at<float>(0, 0, 0), -1.0f);
}

TEST(OcrBoxesTest, ExtractionFromAMap)
{
    cv::Mat map(1, 1, CV_32F);
    const int sizes[4] = {1, 1, 64, 128};
    cv::Mat probability(4, sizes, CV_32F, cv::Scalar(0));
    // This matrix is a 2-D view over the 4-D map's own memory, so painting rectangles on it fills
    // the detector output.
    cv::Mat plane(64, 128, CV_32F, probability.ptr<float>());
    plane(cv::Rect(10, 20, 80, 12)).setTo(0.9f);  // one line of text
    plane(cv::Rect(100, 50, 2, 2)).setTo(0.9f);   // a speck too small to keep
    DBPostProcessParams params;
    const DBPostProcess extract(params);
    // The map is 64 x 128 and the source 128 x 256, so coordinates double. The painted line spans
    // columns 10 to 89, which become 20 and 178 before the box is grown outwards.
    const auto found = extract.Apply(probability, {128, 256}, 0.3f, 0.5f, 1.5f);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].first.size(), 1u);
    const Polygon& box = found[0].first[0];
    EXPECT_LE(box[0].x, 20);  // scaled to the 256-wide source and grown
    EXPECT_GE(box[1].x, 178);
    EXPECT_GE(found[0].second[0], 0.5f);
    cv::Mat empty(4, sizes, CV_32F, cv::Scalar(0.3f));
    EXPECT_TRUE(extract.Apply(empty, {128, 256}, 0.3f, 0.5f, 1.5f).empty());  // equal to the threshold: background

    // Corners run clockwise from the top left, and the second value is the shorter side: 20 for a
    // 40 x 20 rectangle.
    const auto [corners, side] = DBPostProcess::GetMiniBoxes({{10, 20}, {50, 20}, {50, 40}, {10, 40}});
    EXPECT_EQ(corners[0], cv::Point2f(10, 20));
    EXPECT_EQ(corners[2], cv::Point2f(50, 40));
    EXPECT_FLOAT_EQ(side, 20);
}

TEST(OcrCropTest, Lines)
{
    const cv::Mat page(200, 200, CV_8UC3, cv::Scalar(200, 200, 200));
    const CropByPolys crop("poly");
    auto crops = crop(page, {{{0, 0}, {100, 0}, {100, 10}, {0, 10}}});
    ASSERT_EQ(crops.size(), 1u);
    EXPECT_EQ(crops[0].size(), cv::Size(100, 10));
    // A crop is turned once its height reaches 1.5 times its width: 30 / 20 is just enough, while
    // 29 / 20 = 1.45 stays upright.
    crops = crop(page, {{{10, 10}, {30, 10}, {30, 40}, {10, 40}}});
    EXPECT_EQ(crops[0].size(), cv::Size(30, 20));  // 30 high by 20 wide is turned
    crops = crop(page, {{{10, 10}, {30, 10}, {30, 39}, {10, 39}}});
    EXPECT_EQ(crops[0].size(), cv::Size(20, 29));
    // One polygon without four corners empties the whole result, even though the quad before it is
    // valid.
    EXPECT_TRUE(crop(page, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {1, 1}, {2, 0}}}).empty());
    // The shifted square overlaps by 1 x 2 = 2, and the union is 4 + 4 - 2 = 6, hence one third.
    const Polygon square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const Polygon shifted = {{1, 0}, {3, 0}, {3, 2}, {1, 2}};
    EXPECT_DOUBLE_EQ(CropByPolys::IoU(square, square), 1.0);
    EXPECT_NEAR(CropByPolys::IoU(square, shifted), 1.0 / 3.0, 1e-9);
    EXPECT_EQ(CropByPolys::IoU(square, {{5, 5}, {6, 5}, {6, 6}, {5, 6}}), 0.0);
}

TEST(OcrDecodeTest, Ctc)
{
    // The blank is put before the labels and the space after them, so label k of the list is class
    // k + 1.
    const CTCLabelDecode decoder({"a", "b"}, true);
    EXPECT_EQ(decoder.dictionary, (std::vector<std::string>{"blank", "a", "b", " "}));
    // Repeats collapse unless a blank parts them, and the score is the mean over the characters
    // kept: 0.9 and 0.5 give 0.7 in the first case, without the collapsed 0.8. Blanks alone score
    // 0 and must not divide by zero. Index 4 lies past the dictionary and reads as a space.
    struct Case {
        std::vector<int32_t> indices;
        std::vector<float> scores;
        std::string text;
        float score;
    } cases[] = {
        {{1, 1, 0, 1}, {0.9f, 0.8f, 0.7f, 0.5f}, "aa", 0.7f},
        {{1, 0, 0, 1}, {0.9f, 0.8f, 0.7f, 0.5f}, "aa", 0.7f},
        {{1, 1, 1}, {0.9f, 0.2f, 0.2f}, "a", 0.9f},
        {{0, 0}, {0.9f, 0.9f}, "", 0.0f},
        {{3, 4}, {1, 1}, "  ", 1.0f},
        {{1, 0, 2}, {0.9f, 0.8f, 0.7f}, "ab", 0.8f},
    };
    for (auto c : cases) {
        const auto [text, score] = decoder.Decode(c.indices, c.scores, true);
        EXPECT_EQ(text, c.text);
        EXPECT_FLOAT_EQ(score, c.score) << c.text;
    }
    // Without labels a built-in dictionary of 37 entries is used, the blank included.
    const CTCLabelDecode defaults({}, false);
    EXPECT_EQ(defaults.dictionary.size(), 37u);
    EXPECT_EQ(defaults.dictionary[11], "a");

    // The shape is lines, steps, classes. Apply picks the best class of each step before it
    // collapses repeats, so the steps read b, b, a.
    const int sizes[3] = {1, 3, 4};
    cv::Mat output(3, sizes, CV_32F, cv::Scalar(0));
    output.at<float>(0, 0, 2) = 0.9f;  // b
    output.at<float>(0, 1, 2) = 0.9f;  // b again, collapsed
    output.at<float>(0, 2, 1) = 0.6f;  // a
    const auto lines = decoder.Apply(output);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "ba");
}

// A line read without a single space gets one between two characters where the space class rose
// in the blanks; a line read with spaces only where it rose far (a gap wider than a word space);
// the line's ends, and the gaps beside a space read, keep what the recogniser said.
TEST(OcrDecodeTest, SpacesFromTheGapsOfALine)
{
    const CTCLabelDecode decoder({"a", "b"}, true);
    struct Step {
        int32_t best;
        float score;
        float space;  // the space class's score when it is not the best
    };
    // When no space was read, a peak of 0.02 or more in these blanks adds one and 0.001 does not.
    // Once the line holds a space, 0.02 is too little and 0.2 is needed. A rise on the letters'
    // own steps, with no blank between them, adds nothing.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string text;
    } cases[] = {
        {"a gap where the space rose", {{1, 0.9f, 0}, {0, 0.9f, 0.02f}, {0, 0.9f, 0.1f}, {2, 0.9f, 0}}, "a b"},
        {"letters of one word", {{1, 0.9f, 0}, {0, 0.9f, 0.001f}, {2, 0.9f, 0}}, "ab"},
        {"a line read with a space", {{1, 0.9f, 0}, {0, 0.9f, 0.02f}, {2, 0.9f, 0}, {3, 0.9f, 0}, {1, 0.9f, 0}}, "ab a"},
        {"no gap between the characters", {{1, 0.9f, 0.3f}, {2, 0.9f, 0.3f}}, "ab"},
        {"blanks at the line's ends", {{0, 0.9f, 0.3f}, {1, 0.9f, 0}, {0, 0.9f, 0.3f}}, "a"},
        {"a repeated letter across a gap", {{1, 0.9f, 0}, {0, 0.9f, 0.05f}, {1, 0.9f, 0}}, "a a"},
        {"a wide gap in a line read with a space",
         {{1, 0.9f, 0}, {0, 0.9f, 0.02f}, {0, 0.9f, 0.2f}, {2, 0.9f, 0}, {3, 0.9f, 0}, {1, 0.9f, 0}}, "a b a"},
        {"narrow digits in a line read with a space",
         {{1, 0.9f, 0}, {0, 0.9f, 0.006f}, {2, 0.9f, 0}, {3, 0.9f, 0}, {1, 0.9f, 0}}, "ab a"},
        {"the gaps beside a space read", {{1, 0.9f, 0}, {0, 0.9f, 0.3f}, {3, 0.9f, 0}, {0, 0.9f, 0.3f}, {2, 0.9f, 0}},
         "a b"},
    };
    for (const Case& c : cases) {
        const int sizes[3] = {1, int(c.steps.size()), 4};
        cv::Mat output(3, sizes, CV_32F, cv::Scalar(0));
        for (size_t t = 0; t < c.steps.size(); ++t) {
            output.at<float>(0, int(t), c.steps[t].best) = c.steps[t].score;
            // Where the space is itself the best class, its 0.9 must not be overwritten by the
            // `space` field, which is 0 in those steps.
            if (c.steps[t].best != 3)
                output.at<float>(0, int(t), 3) = c.steps[t].space;
        }
        const auto lines = decoder.Apply(output);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].first, c.text) << c.name;
        EXPECT_FLOAT_EQ(lines[0].second, 0.9f) << c.name << ": a recovered space keeps its step's score";
    }
    // Without a space class there is nothing to recover.
    const CTCLabelDecode spaceless({"a", "b"}, false);
    // The last class is b here, not a space. Its 0.4 in the blank step must not be taken for a
    // space that rose.
    const int sizes[3] = {1, 3, 3};
    cv::Mat output(3, sizes, CV_32F, cv::Scalar(0));
    output.at<float>(0, 0, 1) = 0.9f;
    output.at<float>(0, 1, 0) = 0.5f;
    output.at<float>(0, 1, 2) = 0.4f;
    output.at<float>(0, 2, 2) = 0.9f;
    EXPECT_EQ(spaceless.Apply(output)[0].first, "ab");
}

// A ligature glyph is read as its f: the i or l joined to it comes back where its class rose over
// the glyph's steps, and an f standing alone, or followed by the letter already read, stays as read.
TEST(OcrDecodeTest, LettersJoinedToAnFByALigature)
{
    const CTCLabelDecode decoder({"a", "c", "e", "f", "i", "l", "o"}, true);
    // The enumerators follow the dictionary order, with the blank at 0, so they serve directly as
    // class indices.
    enum : int32_t { blank, a, c, e, f, i, l, o };
    struct Step {
        int32_t best;
        std::vector<std::pair<int32_t, float>> others;  // the best one scores 0.9
    };
    // A peak of 0.001 after the f brings a letter back and 0.0006 does not. In "office" the first
    // f therefore stays bare at 0.0005, while the second gains its i at 0.05. The f's own step
    // counts when the f lasts several steps, but not when it has just one.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string text;
    } cases[] = {
        {"fi: the i rises on the f's last step", {{f, {}}, {f, {{i, 0.15f}}}, {blank, {{i, 0.08f}}}, {l, {}}, {e, {}}},
         "file"},
        {"fl: the l rises in the blanks", {{f, {}}, {blank, {{l, 0.001f}}}, {blank, {{l, 0.0006f}}}, {a, {}}}, "fla"},
        {"ffi: after the second f", {{o, {}}, {f, {}}, {blank, {{i, 0.0005f}}}, {f, {}}, {blank, {{i, 0.05f}}}, {c, {}}, {e, {}}},
         "office"},
        {"the greater of i and l", {{f, {}}, {blank, {{i, 0.002f}, {l, 0.01f}}}, {a, {}}}, "fla"},
        {"an f on its own", {{f, {}}, {blank, {{i, 0.0006f}, {l, 0.0005f}}}, {a, {}}}, "fa"},
        {"the letter read already", {{f, {}}, {blank, {{i, 0.3f}}}, {i, {}}, {l, {}}, {e, {}}}, "file"},
        {"an f of one step with nothing after it", {{f, {{i, 0.3f}}}, {a, {}}}, "fa"},
    };
    for (const Case& k : cases) {
        // The class count comes from the dictionary, which also holds the blank and the space.
        const int sizes[3] = {1, int(k.steps.size()), int(decoder.dictionary.size())};
        cv::Mat output(3, sizes, CV_32F, cv::Scalar(0));
        for (size_t t = 0; t < k.steps.size(); ++t) {
            output.at<float>(0, int(t), k.steps[t].best) = 0.9f;
            for (const auto& [other, score] : k.steps[t].others)
                output.at<float>(0, int(t), other) = score;
        }
        const auto lines = decoder.Apply(output);
        ASSERT_EQ(lines.size(), 1u) << k.name;
        EXPECT_EQ(lines[0].first, k.text) << k.name;
        EXPECT_FLOAT_EQ(lines[0].second, 0.9f) << k.name << ": a recovered letter keeps its step's score";
    }
}

TEST(OcrKeysTest, LanguageLists)
{
    // Code 16 replaces the whole list wherever it stands. Several codes share one detector key and
    // add the language classifier, which a single ordinary code does not need. Code 0 has no
    // names, so its keys end at the dash.
    struct Case {
        std::vector<pm_ocr_language> codes;
        std::vector<std::string> keys;
    } cases[] = {
        {{1}, {"ocr-det-chinese-ort-5", "ocr-rec-chinese-ort-5"}},
        {{3, 6}, {"ocr-det-chinese-ort-5", "ocr-rec-english-ort", "ocr-rec-latin-ort", "classification-language"}},
        {{16}, {"ocr-auto", "classification-language"}},
        {{3, 16, 4}, {"ocr-auto", "classification-language"}},
        {{0, 3}, {"ocr-det-", "ocr-rec-", "ocr-det-chinese-ort-5", "ocr-rec-english-ort", "classification-language"}},
        {{2}, {"ocr-det-chinese-ort-5", "ocr-rec-chinese-ort-5"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OcrModelKeys(c.codes.data(), int32_t(c.codes.size())), c.keys);
}

// Recognisers under the keys a test names, each a tiny network: routing looks at keys only.
std::string routingPackage(const orlo::test::FixtureFolder& folder, const std::vector<std::string>& languages)
{
    // Failures here are recorded without stopping, since the ASSERT macros cannot be used in a
    // function that returns a value. The path comes back even if the package was not built.
    EXPECT_TRUE(pagemind_test::makeNetworks(folder.path()));
    const std::string network = pagemind_test::readAll(folder.file("adaptive_pool.onnx"));
    std::vector<Tools::PackageEntry> entries;
    for (const auto& language : languages) {
        Tools::PackageEntry entry;
        entry.type = "ocr";
        entry.sub_type = "rec";
        entry.language = language;
        entry.model_class = "ocr_rec_ort";
        entry.model = network;
        entry.has_labels = true;
        entry.labels = {"a"};
        entries.push_back(entry);
    }
    std::string error;
    const std::string path = folder.file("routing.pkg").string();
    EXPECT_TRUE(Tools::BuildModelPackage(entries, 3, path, error)) << error;
    return path;
}

TEST(OcrRoutingTest, LanguageClassesChooseRecognisers)
{
    // When no loaded recogniser fits the labels, the first key in sorted order is taken, whatever
    // the order of loading: arabic comes before cyrillic, and ta before te. For labels 0 and 2,
    // swapping them does not change the choice.
    struct Case {
        std::vector<std::string> recognisers;
        std::vector<int32_t> labels;
        std::string chosen;
    } cases[] = {
        {{"english-ort", "latin-ort"}, {9}, "ocr-rec-english-ort"},
        {{"latin-ort", "arabic-ort"}, {9}, "ocr-rec-latin-ort"},
        {{"cyrillic-ort", "arabic-ort"}, {6}, "ocr-rec-arabic-ort"},  // no Korean: the first of the map
        {{"arabic-ort", "cyrillic-ort"}, {0, 2}, "ocr-rec-cyrillic-ort"},
        {{"arabic-ort", "cyrillic-ort"}, {2, 0}, "ocr-rec-cyrillic-ort"},
        {{"devanagari-ort", "chinese-ort-5"}, {3, 4}, "ocr-rec-chinese-ort-5"},
        {{"devanagari-ort", "chinese-ort-5"}, {3}, "ocr-rec-devanagari-ort"},
        {{"ta-ort", "te-ort"}, {42}, "ocr-rec-ta-ort"},
    };
    for (const auto& c : cases) {
        // The package file name is fixed, so every case gets a folder of its own.
        orlo::test::FixtureFolder folder;
        std::vector<std::string> keys;
        for (const auto& language : c.recognisers)
            keys.push_back("ocr-rec-" + language);
        void* handle = nullptr;
        ASSERT_EQ(makeHandle<Vision::OCR::Pagemind_OCR>(routingPackage(folder, c.recognisers).c_str(), &handle, "ocr", keys), 0);
        auto* processor = static_cast<Vision::OCR::Pagemind_OCR*>(handle);
        EXPECT_EQ(processor->infer_language_classification(c.labels), c.chosen) << c.labels[0];
        EXPECT_EQ(sdk_handle_release(&handle), 0);
    }
}

}  // namespace
