// The geometry under text recognition, case by case: orders and rotation, detector sizes, boxes
// from a probability map, line crops and the cut of a line's text into its record.

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cstring>
#include <functional>

#include "Client/src/PagemindHandles.h"
#include "Common/SDKInterfaces/ComponentsProcessor.h"
#include "Common/SDKInterfaces/OcrSteps.h"
#include "Vision/OCR/CropByPolys.h"
#include "Vision/OCR/DBPostProcess.h"

using namespace Pagemind;
using namespace Pagemind::Common;

namespace {

TEST(OcrOrderTest, BothPolygonSortsGiveTheSameOrder)
{
    const std::vector<Polygon> polygons = {{{0, 20.7f}, {5, 30}}, {{0, 5.2f}, {3, 8}}, {{9, 7}, {1, 5.9f}}, {{4, 12}}};
    const auto first = Utility::SortPolyBoxes(polygons);
    const auto second = ComponentsProcessor::SortPolyBoxes(polygons);
    ASSERT_EQ(first.size(), 4u);
    // Keys 20, 5, 5 and 12: the two of key 5 lead in either order, then 12, then 20.
    for (const auto* sorted : {&first, &second}) {
        EXPECT_FLOAT_EQ((*sorted)[2][0].y, 12);
        EXPECT_FLOAT_EQ((*sorted)[3][0].y, 20.7f);
        EXPECT_LT(std::min((*sorted)[0][0].y, (*sorted)[0].back().y), 6);
        EXPECT_LT(std::min((*sorted)[1][0].y, (*sorted)[1].back().y), 6);
    }
    EXPECT_TRUE(Utility::SortPolyBoxes({}).empty());
    EXPECT_TRUE(ComponentsProcessor::SortQuadBoxes({}).empty());
}

TEST(OcrOrderTest, RotatedImages)
{
    const cv::Mat colour(100, 200, CV_8UC3, cv::Scalar(10, 20, 30));
    const cv::Mat grey(100, 200, CV_8UC1, cv::Scalar(10));
    struct Case {
        const cv::Mat* image;
        int angle;
        cv::Size size;
        bool shared;  // the input itself comes back
    } cases[] = {
        {&colour, 90, {100, 200}, false}, {&colour, 45, {212, 212}, false}, {&colour, 0, {200, 100}, false},
        {&colour, 360, {200, 100}, true}, {&colour, -90, {200, 100}, true}, {&grey, 90, {200, 100}, true},
    };
    for (const auto& c : cases) {
        const cv::Mat turned = ComponentsProcessor::RotateImage(*c.image, c.angle);
        EXPECT_EQ(turned.size(), c.size) << c.angle;
        EXPECT_EQ(turned.data == c.image->data, c.shared) << c.angle;
    }
    // A quarter turn keeps every pixel: the middle of the turned image holds the colour.
    EXPECT_EQ(ComponentsProcessor::RotateImage(colour, 90).at<cv::Vec3b>(100, 50), cv::Vec3b(10, 20, 30));
}

TEST(OcrSizesTest, DetectorResizeRules)
{
    const auto param = [](std::function<void(DetResizeForTestParam&)> set) {
        DetResizeForTestParam p;
        set(p);
        return p;
    };
    const DetResizeForTestParam ocr = param([](auto& p) {
        p.limit_side = 64;
        p.limit_mode = "min";
        p.max_side = 4000;
        p.long_side = 960;
    });
    struct Case {
        const char* name;
        DetResizeForTestParam step;
        cv::Size in, out;  // columns x rows
    } cases[] = {
        {"ocr 1000x700", ocr, {700, 1000}, {704, 992}},
        {"ocr capped", ocr, {100, 5000}, {96, 4000}},
        {"ocr empty", ocr, {0, 0}, {64, 64}},  // padded to a black 32 x 32 canvas first
        {"max", param([](auto& p) { p.limit_side = 960; p.limit_mode = "max"; }), {700, 1000}, {672, 960}},
        {"defaults", DetResizeForTestParam(), {800, 600}, {992, 736}},
        {"fixed height", param([](auto& p) { p.image_size = {800}; p.keep_aspect = true; }), {700, 1000}, {576, 800}},
        {"fixed shape", param([](auto& p) { p.input_shape = {3, 64, 96}; }), {700, 1000}, {96, 64}},
    };
    for (auto& c : cases) {
        std::vector<cv::Mat> in = {cv::Mat(c.in, CV_8UC3, cv::Scalar(1, 2, 3))};
        const auto out = DetResizeForTest(c.step).Apply(in, nullptr);
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].size(), c.out) << c.name;
    }
    std::vector<cv::Mat> page = {cv::Mat(1000, 700, CV_8UC3)};
    EXPECT_TRUE(DetResizeForTest(param([](auto& p) { p.input_shape = {64, 96}; })).Apply(page, nullptr).empty());
    // A call's own values win, even a limit of 0.
    const DetResizeForTestParam none = param([](auto& p) { p.limit_mode = "max"; });
    EXPECT_EQ(DetResizeForTest(ocr).Apply(page, &none)[0].size(), cv::Size(32, 32));
}

// A probability map of one item: 0.9 over each rectangle, 0 elsewhere.
cv::Mat probabilityMap(int rows, int cols, const std::vector<cv::Rect>& text)
{
    const int sizes[4] = {1, 1, rows, cols};
    cv::Mat map(4, sizes, CV_32F, cv::Scalar(0));
    cv::Mat plane(rows, cols, CV_32F, map.ptr<float>());
    for (const auto& r : text)
        plane(r).setTo(0.9f);
    return map;
}

TEST(OcrBoxesTest, SideLimitsBeforeAndAfterGrowing)
{
    struct Case {
        int rows;  // of the text run, 60 pixels long
        float unclip_ratio;
        bool kept;
    } cases[] = {
        {3, 1.5f, false},  // its rectangle is 2 high: under 3, dropped before scoring
        {4, 1.5f, true},
        {4, 0.1f, false},  // 3 high but grown to under 5
        {9, 0.1f, true},
    };
    const DBPostProcess extract{DBPostProcessParams()};
    for (const auto& c : cases) {
        const cv::Mat map = probabilityMap(64, 128, {{20, 20, 60, c.rows}});
        const auto found = extract(map, {64, 128}, 0.3f, 0.5f, c.unclip_ratio);
        EXPECT_EQ(found.first.size(), c.kept ? 1u : 0u) << c.rows << " rows, ratio " << c.unclip_ratio;
    }
}

TEST(OcrBoxesTest, CandidateLimitAndScalingToTheSource)
{
    std::vector<cv::Rect> blobs;  // 1,500 runs of text, 50 a row
    for (int i = 0; i < 1500; ++i)
        blobs.emplace_back(4 + (i % 50) * 10, 4 + (i / 50) * 10, 6, 6);
    const cv::Mat many = probabilityMap(310, 510, blobs);
    for (const auto& [limit, expected] : {std::pair{1000, 1000u}, {2000, 1500u}}) {
        DBPostProcessParams params;
        params.candidate_limit = limit;
        EXPECT_EQ(DBPostProcess(params)(many, {310, 510}, 0.3f, 0.5f, 1.5f).first.size(), expected) << limit;
    }

    // A run against the map's left and right edges grows past both; at twice the size its
    // corners land on the first and the last column of the source.
    const cv::Mat edge = probabilityMap(64, 128, {{0, 20, 128, 10}});
    const auto found = DBPostProcess{DBPostProcessParams()}(edge, {128, 256}, 0.3f, 0.5f, 1.5f);
    ASSERT_EQ(found.first.size(), 1u);
    float lo = 1e9f, hi = -1e9f;
    for (const auto& p : found.first[0]) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);
}

TEST(OcrBoxesTest, ShapesScoresAndBatches)
{
    const cv::Mat map = probabilityMap(64, 128, {{20, 20, 60, 10}});
    DBPostProcessParams params;
    params.box_shape = "poly";
    const auto polygons = DBPostProcess(params)(map, {64, 128}, 0.3f, 0.5f, 1.5f);
    ASSERT_EQ(polygons.first.size(), 1u);
    EXPECT_GE(polygons.first[0].size(), 4u);
    params.box_shape = "ring";
    EXPECT_TRUE(DBPostProcess(params).Apply(map, {64, 128}, 0.3f, 0.5f, 1.5f).empty());

    // A box scored at its threshold stays.
    const float score = DBPostProcess{DBPostProcessParams()}(map, {64, 128}, 0.3f, 0.5f, 1.5f).second.at(0);
    EXPECT_EQ(DBPostProcess{DBPostProcessParams()}(map, {64, 128}, 0.3f, score, 1.5f).first.size(), 1u);

    // A batch whose second page holds no text gives nothing, though the first has a box.
    const int sizes[4] = {2, 1, 64, 128};
    cv::Mat two(4, sizes, CV_32F, cv::Scalar(0));
    std::memcpy(two.ptr<float>(), map.ptr<float>(), 64 * 128 * sizeof(float));
    EXPECT_TRUE(DBPostProcess{DBPostProcessParams()}.Apply(two, {64, 128}, 0.3f, 0.5f, 1.5f).empty());
}

TEST(OcrCropTest, TurnedBoxComesBackUpright)
{
    cv::Mat page(300, 300, CV_8UC3, cv::Scalar(255, 255, 255));
    const cv::RotatedRect turned({150, 150}, {120, 24}, -30);
    cv::Point2f corners[4];
    turned.points(corners);
    std::vector<cv::Point> filled(corners, corners + 4);
    cv::fillConvexPoly(page, filled, cv::Scalar(0, 0, 0));
    const CropByPolys crop("poly");
    const auto crops = crop(page, {Polygon(corners, corners + 4)});
    ASSERT_EQ(crops.size(), 1u);
    EXPECT_NEAR(crops[0].cols, 120, 1);
    EXPECT_NEAR(crops[0].rows, 24, 1);
    cv::Mat grey;
    cv::cvtColor(crops[0], grey, cv::COLOR_BGR2GRAY);
    EXPECT_LT(cv::mean(grey(cv::Rect(4, 4, grey.cols - 8, grey.rows - 8)))[0], 10);  // all of it the dark box

    // Corners of equal x: the one of smaller y is taken first.
    const Polygon square = {{10, 30}, {10, 10}, {40, 10}, {40, 30}};
    EXPECT_EQ(crop.GetMinAreaRectPoints(square), (Polygon{{10, 10}, {40, 10}, {40, 30}, {10, 30}}));
}

TEST(OcrTextCutTest, RecordsHold511BytesAndWholeCharacters)
{
    struct Case {
        std::string text;
        size_t kept;
    } cases[] = {
        {std::string(600, 'a'), 511},
        {"short", 5},
        {std::string(510, 'a') + "\xC3\xA9", 510},         // é would end at byte 512: left out whole
        {std::string(509, 'a') + "\xC3\xA9", 511},         // ends at 511: kept
        {std::string(509, 'a') + "\xE2\x82\xAC" + "b", 509},  // € split at 511: left out
    };
    for (const auto& c : cases) {
        char record[512];
        std::memset(record, 'x', sizeof record);
        CopyOcrText(c.text, record);
        EXPECT_EQ(std::strlen(record), c.kept) << c.text.size();
        EXPECT_EQ(std::string(record, c.kept), c.text.substr(0, c.kept));
        EXPECT_EQ(record[511], 0);
    }
}

}  // namespace
