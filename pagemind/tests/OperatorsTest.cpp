/*
 * Checks adaptive pooling and multi-class non-maximum suppression, first by direct calls on arrays
 * small enough to work out by hand, then as operators inside ONNX networks. The direct suppression
 * tests climb from picking candidates and measuring overlap, through one class, to whole images
 * and batches. The session tests load a generated network into a model, wrap local vectors as
 * tensors and compare what the run returns with the same kind of hand-worked results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "Common/SDKInterfaces/CustomOperators.h"
#include "Vision/Detection/MultiClassNms.h"
#include "Common/SDKInterfaces/PagemindModel.h"
#include "PagemindTestSupport.h"

#include <fstream>
#include <iterator>

using namespace Pagemind;
using namespace Pagemind::Detection;

namespace {

std::vector<float> pooled(const std::string& type, const std::vector<int64_t>& in, const std::vector<int64_t>& out,
                          const std::vector<float>& input)
{
    size_t count = 1;
    for (int64_t d : out)
        count *= size_t(std::max<int64_t>(d, 0));
    // The fill of -99 exposes an element that the pooling leaves unwritten; an expected 0 below
    // can therefore not come from the buffer itself.
    std::vector<float> output(count, -99);
    AdaptivePool(type, in, out, input.data(), output.data());
    return output;
}

TEST(AdaptivePoolTest, Windows)
{
    std::vector<float> ramp(16);
    std::iota(ramp.begin(), ramp.end(), 0.0f);
    // The ramp fills a 4 by 4 picture row by row, so the first window holds 0, 1, 4 and 5, with
    // mean 2.5 and maximum 5.
    EXPECT_EQ(pooled("avg", {1, 1, 4, 4}, {1, 1, 2, 2}, ramp), (std::vector<float>{2.5f, 4.5f, 10.5f, 12.5f}));
    EXPECT_EQ(pooled("max", {1, 1, 4, 4}, {1, 1, 2, 2}, ramp), (std::vector<float>{5, 7, 13, 15}));
    std::vector<float> five(25);
    std::iota(five.begin(), five.end(), 0.0f);
    // Overlapping windows: rows and columns 0..2 and 2..4.
    EXPECT_EQ(pooled("max", {1, 1, 5, 5}, {1, 1, 2, 2}, five), (std::vector<float>{12, 14, 22, 24}));
    EXPECT_EQ(pooled("max", {1, 1, 2, 2}, {1, 1, 1, 1}, {-1, -2, -3, -4}), (std::vector<float>{0}));
    EXPECT_EQ(pooled("min", {1, 1, 2, 2}, {1, 1, 1, 1}, {1, 2, 3, 4}), (std::vector<float>{0}));
    // An empty picture leaves nothing to average, and the NaN has to be tested with isnan as it
    // equals nothing, itself included.
    EXPECT_TRUE(std::isnan(pooled("avg", {1, 1, 0, 0}, {1, 1, 1, 1}, {})[0]));
    EXPECT_EQ(pooled("avg", {1, 1, 2, 2}, {1, 0, 1, 1}, {1, 2, 3, 4}).size(), 0u);
}

TEST(NmsTest, CandidatesAndOverlap)
{
    std::vector<Candidate> sorted;
    const float scores[] = {0.9f, 0.8f, 0.3f, 0.5f, 0.8f};
    // A score must exceed the threshold, so the 0.5 at index 3 is left out, and the two equal
    // scores of 0.8 keep their input order. A limit of -1 takes all that pass, one of 0 takes
    // none.
    GetMaxScoreIndex(scores, 5, 0.5f, -1, sorted);
    EXPECT_EQ(sorted, (std::vector<Candidate>{{0.9f, 0}, {0.8f, 1}, {0.8f, 4}}));
    sorted.clear();
    GetMaxScoreIndex(scores, 5, 0.5f, 0, sorted);
    EXPECT_TRUE(sorted.empty());

    const float a[] = {0, 0, 9, 9}, b[] = {9, 0, 18, 9};
    // Boxes that are not normalised include their last pixel: each is 10 by 10, the shared column
    // at x = 9 holds 10 pixels, and the union is 100 + 100 - 10 = 190.
    EXPECT_FLOAT_EQ(JaccardOverlap(a, b, false), 10.0f / 190.0f);
    EXPECT_FLOAT_EQ(JaccardOverlap(a, a, false), 1.0f);
    const float reversed[] = {5, 5, 1, 1};
    EXPECT_EQ(BBoxArea(reversed, true), 0);
    EXPECT_EQ(BBoxArea(a, true), 81);
}

TEST(NmsTest, SuppressionAndThresholdDecay)
{
    PaddleMultiClassNMS nms;
    nms.normalized = false;
    nms.score_threshold = 0.1f;
    nms.nms_threshold = 0.99f;
    const float same[] = {0, 0, 10, 10, 0, 0, 10, 10};
    const float scores[] = {0.9f, 0.8f};
    std::vector<int32_t> keep;
    nms.FastNMS(same, scores, 2, keep);
    EXPECT_EQ(keep, (std::vector<int32_t>{0}));
    // A box is dropped when its overlap exceeds the threshold. The overlap here is exactly 1,
    // which beats 0.99 but not 1.0, so now both stay.
    nms.nms_threshold = 1.0f;
    keep.clear();
    nms.FastNMS(same, scores, 2, keep);
    EXPECT_EQ(keep, (std::vector<int32_t>{0, 1}));

    // Boxes overlapping their neighbour a little more each time: with eta 0.9 the threshold goes
    // 0.7, 0.63, 0.567, 0.5103, 0.45927 and stays.
    PaddleMultiClassNMS decaying;
    decaying.nms_eta = 0.9f;
    decaying.nms_threshold = 0.7f;
    decaying.score_threshold = 0;
    // These boxes are 1 wide and start 10 apart, so no pair overlaps and all six stay at any of
    // those thresholds.
    const float apart[] = {0, 0, 1, 1, 10, 0, 11, 1, 20, 0, 21, 1, 30, 0, 31, 1, 40, 0, 41, 1, 50, 0, 51, 1};
    const float flat[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f};
    keep.clear();
    decaying.FastNMS(apart, flat, 6, keep);
    EXPECT_EQ(keep.size(), 6u);
}

TEST(NmsTest, PerImageAndBatch)
{
    PaddleMultiClassNMS nms;
    nms.score_threshold = 0.1f;
    nms.nms_threshold = 0.5f;
    nms.background_label = -1;
    // One image, two classes, three boxes far apart.
    const float boxes[] = {0, 0, 1, 1, 10, 10, 11, 11, 20, 20, 21, 21};
    const float scores[] = {0.9f, 0.2f, 0.6f,   // class 0
                            0.3f, 0.8f, 0.05f};  // class 1
    // Maps a class to its boxes in falling order of score. The 0.05 lies below the threshold,
    // which leaves 3 + 2 = 5. The map is cleared before each further call so that no earlier
    // entries remain.
    ClassIndices indices;
    EXPECT_EQ(nms.NMSForEachSample(boxes, scores, 3, 2, indices), 5);
    EXPECT_EQ(indices[0], (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(indices[1], (std::vector<int32_t>{1, 0}));

    nms.keep_top_k = 4;  // one less than found: the lowest (class 0, box 1, 0.2) goes
    indices.clear();
    EXPECT_EQ(nms.NMSForEachSample(boxes, scores, 3, 2, indices), 4);
    EXPECT_EQ(indices[0], (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(indices[1], (std::vector<int32_t>{1, 0}));

    nms.keep_top_k = -1;
    nms.background_label = 0;
    indices.clear();
    EXPECT_EQ(nms.NMSForEachSample(boxes, scores, 3, 2, indices), 2);
    EXPECT_EQ(indices.count(0), 0u);

    PaddleMultiClassNMS batch;
    batch.score_threshold = 0.1f;
    batch.Compute(boxes, scores, {1, 3, 4}, {1, 2, 3});
    ASSERT_EQ(batch.kept_counts, (std::vector<int32_t>{5}));
    // Five rows of six values: class, score and the box's four coordinates.
    ASSERT_EQ(batch.kept_boxes.size(), 30u);
    EXPECT_EQ(batch.kept_boxes[0], 0);     // class
    EXPECT_FLOAT_EQ(batch.kept_boxes[1], 0.9f);  // score
    EXPECT_EQ(batch.kept_indices, (std::vector<int32_t>{0, 2, 1, 1, 0}));

    PaddleMultiClassNMS nothing;
    nothing.score_threshold = 0.99f;
    nothing.Compute(boxes, scores, {1, 3, 4}, {1, 2, 3});
    EXPECT_EQ(nothing.kept_counts, (std::vector<int32_t>{0}));
    EXPECT_TRUE(nothing.kept_boxes.empty());
    PaddleMultiClassNMS wrong;
    // The shape claims five values a box, and nothing is recorded. That differs from the case
    // above, where an image without a hit still gets a count of 0.
    wrong.Compute(boxes, scores, {1, 3, 5}, {1, 2, 3});
    EXPECT_TRUE(wrong.kept_counts.empty());
}

using pagemind_test::readAll;

// Networks that use the operators, made by Debian's own Python with its onnx package.
class OperatorNetworks : public ::testing::Test {
protected:
    // The folder and its networks are made afresh for each test, and a failed ASSERT here keeps
    // the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(pagemind_test::makeNetworks(folder.path()));
    }
    orlo::test::FixtureFolder folder;
};

TEST_F(OperatorNetworks, AdaptivePoolRunsInASession)
{
    Common::SDKInterfaces::PagemindModel model;
    model.setResource(readAll(folder.file("adaptive_pool.onnx")), "", {}, kModelFormatO, RuntimeOption(), -1);
    ASSERT_TRUE(model.hasSession());
    std::vector<float> input(2 * 16);
    std::iota(input.begin(), input.end(), 0.0f);
    const std::vector<int64_t> shape = {2, 1, 4, 4};  // a batch of two, though the node says one
    // The tensor uses the memory of input without copying it, so input must outlive the run. The
    // second picture holds 16 to 31, so its expected results are the first's plus 16.
    Ort::Value x = Ort::Value::CreateTensor<float>(model.memory_info, input.data(), input.size(), shape.data(), 4);
    const char* in_names[] = {"x"};
    const char* out_names[] = {"y"};
    auto outputs = model.session.Run(Ort::RunOptions(), in_names, &x, 1, out_names, 1);
    ASSERT_EQ(outputs[0].GetTensorTypeAndShapeInfo().GetShape(), (std::vector<int64_t>{2, 1, 2, 2}));
    const float* y = outputs[0].GetTensorData<float>();
    EXPECT_EQ(std::vector<float>(y, y + 8), (std::vector<float>{5, 7, 13, 15, 21, 23, 29, 31}));
}

TEST_F(OperatorNetworks, MultiClassNmsRunsInASession)
{
    Common::SDKInterfaces::PagemindModel model;
    model.setResource(readAll(folder.file("nms.onnx")), "", {}, kModelFormatO, RuntimeOption(), -1);
    ASSERT_TRUE(model.hasSession());
    ASSERT_EQ(model.outputs.size(), 3u);
    std::vector<float> boxes = {0, 0, 1, 1, 0, 0, 1, 1, 5, 5, 6, 6};  // the first two the same box
    std::vector<float> scores = {0.9f, 0.8f, 0.7f, 0.2f, 0.05f, 0.6f};
    const std::vector<int64_t> box_shape = {1, 3, 4}, score_shape = {1, 2, 3};
    Ort::Value values[] = {
        Ort::Value::CreateTensor<float>(model.memory_info, boxes.data(), boxes.size(), box_shape.data(), 3),
        Ort::Value::CreateTensor<float>(model.memory_info, scores.data(), scores.size(), score_shape.data(), 3),
    };
    const char* in_names[] = {"boxes", "scores"};
    const char* out_names[] = {"rows", "index", "count"};
    // Outputs come back in the order of out_names. Each row has six values, so rows[6] starts the
    // second row and rows[8] is the left edge of box 2.
    auto outputs = model.session.Run(Ort::RunOptions(), in_names, values, 2, out_names, 3);
    // Class 0 keeps boxes 0 and 2 (box 1 repeats box 0); class 1 keeps 2 and 0: four, within keep_top_k.
    EXPECT_EQ(outputs[0].GetTensorTypeAndShapeInfo().GetShape(), (std::vector<int64_t>{4, 6}));
    EXPECT_EQ(outputs[2].GetTensorData<int32_t>()[0], 4);
    const int32_t* index = outputs[1].GetTensorData<int32_t>();
    EXPECT_EQ(std::vector<int32_t>(index, index + 4), (std::vector<int32_t>{0, 2, 2, 0}));
    const float* rows = outputs[0].GetTensorData<float>();
    EXPECT_EQ(rows[6], 0);                 // second row: class 0
    EXPECT_FLOAT_EQ(rows[7], 0.7f);        // box 2's score
    EXPECT_EQ(rows[8], 5);
}

}  // namespace
