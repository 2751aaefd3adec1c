/*
 * Runs the detectors from package to result with small generated networks that return fixed rows,
 * so the expected regions can be worked out by hand. makeStandIns generates the networks,
 * package() wraps one in a model package, and the SDK functions create a handle from it and run it
 * on a page of noise. Other tests drive the pipeline classes directly to look at padding, model
 * ownership and status codes. The handle tests also use the shipped test package, which brings no
 * layout or seal network.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include <opencv2/imgproc.hpp>

#include "PagemindTestSupport.h"
#include "Client/include/pagemind_sdk.h"
#include "Client/src/PagemindDataManager.h"
#include "Vision/PPYoloE/Pagemind_PPYoloE.h"
#include "Vision/RT-DERT-R18/Pagemind_RTDERTR18.h"
#include "Vision/StructureV2/Pagemind_StructureV2.h"
#include "tools/ModelPackageBuilder.h"

using namespace Pagemind;
using orlo::test::FixtureFolder;

namespace {

// One output row of a detector. The label is a float because it shares the row with the
// coordinates, which are in pixels of the network's input and not of the page.
struct Row {
    float label, score, x1, y1, x2, y2;
};

// A detector stand-in: its inputs as the real network declares them, and fixed output rows.
struct StandIn {
    std::string name;
    int inputs;  // 2 PicoDet, 3 RT-DETR
    int height, width;
    std::vector<Row> rows;
};

using pagemind_test::Handle;
using pagemind_test::readAll;

// Writes every stand-in as NAME.onnx into the folder with one run of the generator.
void makeStandIns(const FixtureFolder& folder, const std::vector<StandIn>& nets)
{
    std::ostringstream plan;
    plan << "[";
    for (size_t i = 0; i < nets.size(); ++i) {
        const StandIn& n = nets[i];
        plan << (i ? "," : "") << "{\"name\":\"" << n.name << "\",\"inputs\":" << n.inputs << ",\"height\":" << n.height
             << ",\"width\":" << n.width << ",\"rows\":[";
        for (size_t r = 0; r < n.rows.size(); ++r) {
            const Row& row = n.rows[r];
            plan << (r ? "," : "") << "[" << row.label << "," << row.score << "," << row.x1 << "," << row.y1 << ","
                 << row.x2 << "," << row.y2 << "]";
        }
        plan << "]}";
    }
    plan << "]";
    folder.writeFile("plan.json", plan.str());
    // A fatal failure here leaves this helper only; the calling test runs on and fails later at
    // the missing file.
    ASSERT_TRUE(pagemind_test::makeNetworks(folder.path(), {"detectors", folder.file("plan.json").string()}));
}

// A package holding one network under "detection-<sub_type>".
std::string package(const FixtureFolder& folder, const std::string& network, const std::string& sub_type,
                    const std::string& model_class)
{
    Tools::PackageEntry entry;
    entry.type = "detection";
    entry.sub_type = sub_type;
    entry.model_class = model_class;
    // A "yolov8" entry carries a plain marker text in place of a network, so for that class no
    // .onnx file has to exist under the given name.
    entry.model = model_class == "yolov8" ? std::string("marker") : readAll(folder.file(network + ".onnx"));
    std::string error;
    // Both names go into the file name, so one network can be packaged under several sub types in
    // the same folder.
    const std::string path = folder.file(network + "-" + sub_type + ".pkg").string();
    EXPECT_TRUE(Tools::BuildModelPackage({entry}, 3, path, error)) << error;
    return path;
}


// Owns the result of one infer call and releases it at the end of the scope, also when an ASSERT
// leaves the test early. The count starts at -1, a value no call returns here, so a check for 0
// proves that the call wrote it.
struct Regions {
    pm_detection* items = nullptr;
    int32_t count = -1;
    ~Regions() { sdk_detection_release_result(items); }
};

struct Expected {
    std::string label;
    pm_rect box;
    float score;
};

cv::Mat page(int width, int height, int channels)
{
    cv::Mat image(height, width, CV_8UC(channels));
    cv::randu(image, 0, 255);
    return image;
}

// The record points into the Mat's pixels without copying them, so the Mat must outlive it.
pm_image record(cv::Mat& image)
{
    return pm_image{image.data, image.channels(), image.cols, image.rows};
}

// Each case is one network with its rows and the regions they must become. In the letterbox case
// the scale is 640 / 1000 = 0.64 and the picture is 320 high, with 160 rows of padding above. So x
// 100 becomes 100 / 0.64 = 156.25, cut to 156, and y 200 becomes (200 - 160) / 0.64 = 62.5, cut to
// 62.
TEST(DetectorsTest, RegionsOfTheStandIns)
{
    struct Case {
        const char* what;
        bool seal;
        StandIn net;
        // Width first, as in cv::Size, while StandIn gives the height first.
        cv::Size image;
        // In page pixels, best score first. In the stretching case x scales by 200 / 640 and y by
        // 100 / 320: 320 and 160 become 100 and 50, while 700 and 400 would land at 218 and 125
        // and are clamped to the page's 200 and 100. In the suppression case the first two boxes
        // share 9025 of 10975 pixels, so the weaker one goes although its class differs.
        std::vector<Expected> expected;
    } cases[] = {
        {"letterbox of 1000 x 500 into 640 x 640", true, {"letterbox", 2, 640, 640, {{1, 0.9f, 100, 200, 300, 400}}},
         {1000, 500}, {{"stamp", {156, 62, 468, 374}, 0.9f}}},
        {"a score equal to the seal threshold is dropped", true,
         {"threshold", 2, 640, 640, {{0, 0.5f, 0, 0, 10, 10}, {0, 0.51f, 100, 100, 110, 110}}}, {640, 640},
         {{"stamp", {100, 100, 110, 110}, 0.51f}}},
        {"suppression ignores classes; of equal scores the earlier row stays", true,
         {"agnostic", 2, 640, 640,
          {{1, 0.6f, 0, 0, 100, 100}, {2, 0.8f, 5, 5, 105, 105}, {3, 0.7f, 300, 300, 310, 310}, {4, 0.7f, 301, 301, 311, 311}}},
         {640, 640}, {{"stamp", {5, 5, 105, 105}, 0.8f}, {"stamp", {300, 300, 310, 310}, 0.7f}}},
        {"layout labels, and the layout threshold", false,
         {"labels", 3, 640, 640,
          {{18, 0.9f, 0, 0, 10, 10}, {5, 0.8f, 100, 0, 110, 10}, {21.5f, 0.7f, 200, 0, 210, 10}, {0, 0.3f, 300, 0, 310, 10}}},
         {640, 640},
         {{"paragraph", {0, 0, 10, 10}, 0.9f}, {"paragraph", {100, 0, 110, 10}, 0.8f},
          {"standard_table", {200, 0, 210, 10}, 0.7f}}},
        {"stretching maps back and clamps to the page", false, {"stretch", 3, 320, 640, {{26, 0.9f, 320, 160, 700, 400}}},
         {200, 100}, {{"title", {100, 50, 200, 100}, 0.9f}}},
        {"a page without regions", true, {"empty", 2, 64, 64, {}}, {100, 100}, {}},
    };
    FixtureFolder folder;
    std::vector<StandIn> nets;
    for (const auto& c : cases)
        nets.push_back(c.net);
    makeStandIns(folder, nets);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.seal ? package(folder, c.net.name, "seal", "picoDet_ort")
                                        : package(folder, c.net.name, "layout_analysis", "rt_dert_r18_ort");
        Handle handle;
        ASSERT_EQ(c.seal ? sdk_detection_seal_create(path.c_str(), &handle.value)
                         : sdk_detection_layout_analysis_create(path.c_str(), &handle.value),
                  0);
        // Grey and four-channel pages are found like their three-channel form; two channels
        // are no image the detectors read, and the call says it failed.
        for (const int channels : {3, 1, 4, 2}) {
            cv::Mat image = page(c.image.width, c.image.height, channels);
            const pm_image in = record(image);
            Regions regions;
            ASSERT_EQ(c.seal ? sdk_detection_seal_infer(&handle.value, &in, &regions.items, &regions.count)
                             : sdk_detection_layout_analysis_infer(&handle.value, &in, &regions.items, &regions.count),
                      channels == 2 ? PM_FAILED : PM_OK);
            if (channels == 2) {
                // A failed call still has to set both outputs: the count goes from -1 to 0 and the
                // pointer stays null.
                EXPECT_EQ(regions.count, 0);
                EXPECT_EQ(regions.items, nullptr);
                continue;
            }
            ASSERT_EQ(regions.count, int32_t(c.expected.size())) << channels << " channels";
            // This holds for the case without regions as well: a successful call returns a pointer
            // even when the count is 0, which sets it apart from a failed one.
            ASSERT_NE(regions.items, nullptr);
            for (size_t i = 0; i < c.expected.size(); ++i) {
                const pm_detection& got = regions.items[i];
                const Expected& e = c.expected[i];
                EXPECT_EQ(std::string(got.label), e.label);
                EXPECT_EQ(got.box.left, e.box.left);
                EXPECT_EQ(got.box.top, e.box.top);
                EXPECT_EQ(got.box.right, e.box.right);
                EXPECT_EQ(got.box.bottom, e.box.bottom);
                EXPECT_FLOAT_EQ(got.score, e.score);
            }
        }
    }
}

TEST(DetectorsTest, LetterboxPadding)
{
    // An odd difference puts the extra row at the bottom and the extra column at the right.
    FixtureFolder folder;
    makeStandIns(folder, {{"pad", 2, 64, 64, {}}});
    // Allocated with new because the pipeline takes ownership once setModel returns true; the test
    // must not delete it.
    auto* model = new Vision::Pico::PicoDetOrtModel();
    model->setResource(readAll(folder.file("pad.onnx")), "", {}, kModelFormatO, RuntimeOption(), -1);
    Vision::Pico::Pagemind_Pico pico;
    ASSERT_TRUE(pico.setModel(model));
    EXPECT_EQ(pico.backend, 2);
    // The padding value 114 after normalisation, per channel; for the first it is about -0.17. The
    // white picture gives about 2.25 there, so padding and picture cannot be confused.
    const float grey[3] = {(114 / 255.0f - 0.485f) / 0.229f, (114 / 255.0f - 0.456f) / 0.224f,
                           (114 / 255.0f - 0.406f) / 0.225f};
    // The expected padding on each side. A 64 x 61 image leaves 3 rows, 1 above and 2 below; 128 x
    // 64 is halved to 64 x 32 and leaves 16 on both sides.
    struct Case {
        cv::Size image;
        int top, bottom, left, right;
    } cases[] = {{{64, 63}, 0, 1, 0, 0}, {{64, 61}, 1, 2, 0, 0}, {{61, 64}, 0, 0, 1, 2}, {{128, 64}, 16, 16, 0, 0}};
    for (const auto& c : cases) {
        cv::Mat image(c.image, CV_8UC3, cv::Scalar(255, 255, 255));
        pico.current_image = image;
        pico.preprocess_ort(image);
        ASSERT_EQ(pico.input_tensors.size(), 1u);
        const cv::Mat& batch = pico.input_tensors[0];
        ASSERT_EQ(batch.dims, 4);
        const float* data = batch.ptr<float>();
        for (int k = 0; k < 3; ++k) {
            // The tensor is planar: channel k starts at k * 64 * 64, and its rows follow one
            // another.
            const auto at = [&](int y, int x) { return data[(size_t(k) * 64 + size_t(y)) * 64 + size_t(x)]; };
            const auto padded = [&](int y, int x) { return std::abs(at(y, x) - grey[k]) < 1e-4f; };
            // Probes the last padding row above the picture. Without top padding it probes row 0,
            // which then belongs to the picture, so the expected answer turns with c.top.
            EXPECT_EQ(padded(c.top - 1 < 0 ? c.top : c.top - 1, 32), c.top > 0) << c.image;
            EXPECT_FALSE(padded(c.top, 32)) << c.image;
            EXPECT_FALSE(padded(63 - c.bottom, 32)) << c.image;
            EXPECT_EQ(padded(63, 32), c.bottom > 0) << c.image;
            EXPECT_EQ(padded(32, 0), c.left > 0) << c.image;
            EXPECT_FALSE(padded(32, c.left)) << c.image;
            EXPECT_EQ(padded(32, 63), c.right > 0) << c.image;
            EXPECT_FALSE(padded(32, 63 - c.right)) << c.image;
        }
    }
    // A network that does not fit the pipeline stays with the caller.
    Vision::RtDert::RtDertR18OrtModel two_inputs;
    two_inputs.setResource(readAll(folder.file("pad.onnx")), "", {}, kModelFormatO, RuntimeOption(), -1);
    Vision::RtDert::Pagemind_RTDERTR18 rtdetr;
    EXPECT_FALSE(rtdetr.setModel(&two_inputs));
    EXPECT_EQ(rtdetr.backend, 1);
    EXPECT_FALSE(pico.setModel(nullptr));
}

TEST(DetectorsTest, PredictAndProcessorsWithoutModels)
{
    FixtureFolder folder;
    // The network input is 64 x 64 and the images used with it are 32 x 32, so its coordinates are
    // halved: 8, 8, 24, 40 becomes 4, 4, 12, 20.
    makeStandIns(folder, {{"yolo", 2, 64, 64, {{7, 0.9f, 8, 8, 24, 40}}}});
    auto* model = new Vision::PPYolo::PPYoloEOrtModel();
    model->setResource(readAll(folder.file("yolo.onnx")), "", {}, kModelFormatO, RuntimeOption(), -1);
    Vision::PPYolo::Pagemind_PPYoloE yolo;
    Common::DetectionResult result;
    EXPECT_FALSE(yolo.Predict(cv::Mat(32, 32, CV_8UC1, cv::Scalar(9)), &result));  // no network to run
    EXPECT_TRUE(result.boxes.empty());
    ASSERT_TRUE(yolo.setModel(model));
    // With a model in place, an empty image is still refused.
    EXPECT_FALSE(yolo.Predict(cv::Mat(), &result));
    ASSERT_TRUE(yolo.Predict(cv::Mat(32, 32, CV_8UC1, cv::Scalar(9)), &result));
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.label_ids[0], 7);
    EXPECT_EQ(result.kind, 2);
    EXPECT_EQ((std::array<float, 4>{4, 4, 12, 20}), result.boxes[0]);

    // detect on a handle without an image, and the layout processors.
    auto manager = std::make_shared<PagemindDataManager>();
    Vision::StructureV2::Pagemind_StructureV2 layout;
    layout.setName("detection");
    layout.setDataManager(manager);
    EXPECT_TRUE(layout.setModel(new Vision::PPYolo::PPYoloE()));
    EXPECT_TRUE(layout.hasModel());
    std::vector<pm_rect> rects;
    std::vector<std::string> labels;
    std::vector<float> scores;
    // Starts at a value that none of the calls below return, so the check shows that detect wrote
    // the status.
    int32_t status = 5;
    // No image was registered under this handle, which gives -1 before the question of a model
    // comes up.
    layout.detect(12345, "", rects, labels, scores, &status);
    EXPECT_EQ(status, -1);
    cv::Mat image(20, 20, CV_8UC4, cv::Scalar::all(1));
    layout.detect(manager->prepareData(image), "", rects, labels, scores, &status);
    EXPECT_EQ(status, PM_NO_MODEL);  // a marker model only: nothing ran
    EXPECT_TRUE(rects.empty());
    // With the PP-YOLOE network it runs it: the stand-in's region, in the image's pixels.
    auto* network = new Vision::PPYolo::PPYoloEOrtModel();
    network->setResource(readAll(folder.file("yolo.onnx")), "", {}, kModelFormatO, RuntimeOption(), -1);
    ASSERT_TRUE(layout.setModel(network));
    EXPECT_TRUE(layout.hasNetwork());
    cv::Mat grey(32, 32, CV_8UC3, cv::Scalar::all(9));
    layout.detect(manager->prepareData(grey), "", rects, labels, scores, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(rects.size(), 1u);
    // At this level the label is the class number as text; the names seen in the other tests come
    // from the SDK functions.
    EXPECT_EQ(labels[0], "7");
    EXPECT_EQ(rects[0].left, 4);
    EXPECT_EQ(rects[0].bottom, 20);
    // A clone is a blank processor of the same kind: the model, the name and the steps stay with
    // the original.
    const auto clone = layout.Clone();
    EXPECT_FALSE(clone->hasModel());
    EXPECT_EQ(clone->getName(), "");
    EXPECT_EQ(clone->stepCount(), 0u);
    // A model of another class is taken and released, leaving no model.
    EXPECT_TRUE(layout.setModel(new Vision::Structure::YoloV8Layout()));
    EXPECT_FALSE(layout.hasModel());
    EXPECT_EQ(Vision::Structure::Pagemind_Structure().Clone(), nullptr);
}

TEST(DetectionFunctionsTest, HandlesRecordsAndCodes)
{
    // The shipped package has no layout or seal network.
    Handle handle;
    // An arbitrary non-null value, so that a failed create which clears or overwrites the handle
    // would be noticed.
    handle.value = &handle;
    EXPECT_EQ(sdk_detection_layout_analysis_create_with_gpu(PAGEMIND_TEST_PACKAGE, &handle.value, 0), -22);
    EXPECT_EQ(sdk_detection_seal_create_with_gpu(PAGEMIND_TEST_PACKAGE, &handle.value, 0), -22);
    EXPECT_EQ(sdk_detection_layout_analysis_v2_create_with_gpu(PAGEMIND_TEST_PACKAGE, &handle.value, 0), -22);
    EXPECT_EQ(handle.value, &handle);  // untouched
    // Back to null, because the marker value is no real handle and the next checks expect null to
    // stay null.
    handle.value = nullptr;
    for (auto create : {sdk_detection_layout_analysis_create, sdk_detection_seal_create,
                        sdk_detection_layout_analysis_v2_create, sdk_detection_layout_analysis_v3_create}) {
        EXPECT_EQ(create(PAGEMIND_TEST_PACKAGE, &handle.value), -22);
        EXPECT_EQ(handle.value, nullptr);
        // A missing path has its own code, distinct from the -22 for a package without a fitting
        // network.
        EXPECT_EQ(create(nullptr, &handle.value), -2);
    }

    FixtureFolder folder;
    makeStandIns(folder, {{"layout", 3, 64, 64, {{22, 0.9f, 0, 0, 32, 32}}}});
    const std::string layout_package = package(folder, "layout", "layout_analysis", "rt_dert_r18_ort");
    Handle layout, v2, v3, ocr;
    ASSERT_EQ(sdk_detection_layout_analysis_create(layout_package.c_str(), &layout.value), 0);
    // The second version accepts the package although it cannot run this kind of network; that
    // shows up at infer, not at create.
    ASSERT_EQ(sdk_detection_layout_analysis_v2_create(layout_package.c_str(), &v2.value), 0);
    ASSERT_EQ(sdk_detection_layout_analysis_v3_create(package(folder, "marker", "layout_analysis", "yolov8").c_str(),
                                                      &v3.value),
              0);
    const pm_ocr_language english = 3;
    ASSERT_EQ(sdk_ocr_ocr_create(PAGEMIND_TEST_PACKAGE, &ocr.value, &english, 1), 0);

    cv::Mat image = page(64, 64, 3);
    const pm_image in = record(image);
    {
        // A layout handle passes the seal function's check; its regions are stamps then.
        Regions regions;
        // The label follows from the function called and not from the handle: the same row is a
        // table for the layout functions and a stamp here.
        ASSERT_EQ(sdk_detection_seal_infer(&layout.value, &in, &regions.items, &regions.count), 0);
        ASSERT_EQ(regions.count, 1);
        EXPECT_STREQ(regions.items[0].label, "stamp");
    }
    for (auto infer : {sdk_detection_layout_analysis_v2_infer, sdk_detection_layout_analysis_v3_infer}) {
        // Both handles go through both functions, so the answer must not depend on which version
        // created the handle.
        for (void** h : {&v2.value, &v3.value}) {
            // Handles whose package brought no network they can run: "not done", never "no regions".
            Regions regions;
            EXPECT_EQ(infer(h, &in, &regions.items, &regions.count), PM_NO_MODEL);
            EXPECT_EQ(regions.count, 0);
            EXPECT_EQ(regions.items, nullptr);
        }
    }
    {
        // A third-version handle with a PP-YOLOE network runs it.
        makeStandIns(folder, {{"yolo", 2, 64, 64, {{22, 0.9f, 0, 0, 32, 32}}}});
        Handle yolo;
        ASSERT_EQ(sdk_detection_layout_analysis_v3_create(
                      package(folder, "yolo", "layout_analysis", "ppyoloe_ort").c_str(), &yolo.value),
                  0);
        Regions regions;
        ASSERT_EQ(sdk_detection_layout_analysis_v3_infer(&yolo.value, &in, &regions.items, &regions.count), 0);
        // The row covers the upper left quarter of the input and passes the threshold, so exactly
        // one region must come back.
        ASSERT_EQ(regions.count, 1);
        EXPECT_STREQ(regions.items[0].label, "standard_table");
    }
    using Infer = int32_t (*)(void**, const pm_image*, pm_detection**, int32_t*);
    // The four functions share one signature and must refuse bad input alike. The checks go from
    // missing outputs through a handle of the wrong kind to an image without pixels, each with its
    // own code.
    for (Infer infer : {sdk_detection_layout_analysis_infer, sdk_detection_seal_infer,
                        sdk_detection_layout_analysis_v2_infer, sdk_detection_layout_analysis_v3_infer}) {
        Regions regions;
        EXPECT_EQ(infer(&layout.value, &in, &regions.items, nullptr), -2);  // the count is required
        // Without a place for the regions the call fails too, but the count is there and has to be
        // set to 0.
        EXPECT_EQ(infer(&layout.value, &in, nullptr, &regions.count), -2);
        EXPECT_EQ(regions.count, 0);
        // Set again so that the next check proves a fresh write and does not see the 0 left by the
        // call before.
        regions.count = -1;
        // An OCR handle is a live handle of another kind, so it is told apart by its type and not
        // by being null.
        EXPECT_EQ(infer(&ocr.value, &in, &regions.items, &regions.count), -3);
        EXPECT_EQ(regions.count, 0);
        const pm_image missing{nullptr, 3, 64, 64};
        EXPECT_EQ(infer(&layout.value, &missing, &regions.items, &regions.count), -43);
        EXPECT_EQ(regions.items, nullptr);
    }
    // Releasing null succeeds, which lets the Regions destructor run after a failed call.
    EXPECT_EQ(sdk_detection_release_result(nullptr), 0);
    EXPECT_EQ(sdk_detection_layout_analysis_v2_release_result(nullptr), 0);
}

}  // namespace
