/*
 * Follows a model package from its bytes to a running network. Class names resolve to creators in
 * a factory, makeHandle builds a processor from a package and a list of model keys, and ModelTaker
 * plays that processor so that the models it received can be looked at. Handles are kept in a
 * registry shared across tests, so the tests give theirs back and compare the destruction counter
 * with a value read just before the call. The last test runs the detector by hand on a rendered
 * page and holds its probability map against the word positions pdftotext reports.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <fstream>
#include <iterator>

#include "support/FixtureFolder.h"
#include "Client/include/pagemind_sdk.h"
#include "Client/src/ModelClasses.h"
#include "Client/src/PagemindHandles.h"
#include "Client/src/PagemindModelFactory.h"
#include "support/NumberText.h"
#include "tools/ModelPackageBuilder.h"

#include <opencv2/imgcodecs.hpp>
#include <regex>

using namespace Pagemind;
using Pagemind::Common::SDKInterfaces::PagemindModel;

namespace {

// Until the text-recognition processor exists, this one takes every model with a session.
class ModelTaker : public Common::SDKInterfaces::OCR::OCRInterface {
public:
    // Accepted models belong to the taker and die with it. The counter lets a test see that a
    // processor is gone when it holds no pointer to it, as after a failed makeHandle.
    ~ModelTaker() override
    {
        for (auto* model : models)
            delete model;
        ++destroyed;
    }
    // A refused model is not stored, so this object will not delete it.
    bool setModel(PagemindModel* model) override
    {
        if (!model->hasSession())
            return false;
        models.push_back(model);
        return true;
    }
    std::vector<PagemindModel*> models;
    // Counts across all takers of the process and is not reset, so a test has to compare
    // differences and not absolute values.
    static inline int destroyed = 0;
};

// The order matters: PackageDescription compares this list element by element with the keys the
// package reports.
const std::vector<std::string> kShippedKeys = {"ocr-det-chinese-ort-5", "ocr-rec-chinese-ort-5", "ocr-rec-english-ort",
                                               "ocr-cls"};

TEST(ModelFactoryTest, RegisteredClasses)
{
    auto factory = std::make_shared<ModelFactory>();
    registerModels(factory);
    // The repeat is deliberate: the count below must still be 22, so registering twice adds no
    // entries.
    registerModels(factory);
    EXPECT_EQ(factory->creators.size(), 22u);
    EXPECT_TRUE(factory->creators_with_arguments.empty());
    // The key in the factory and the name a model reports may differ: yolov8, doclayoutyolo and
    // picoDet all answer "layout". A class missing from the factory makes at() throw, which fails
    // the test.
    struct Case {
        const char* class_name;
        const char* model_name;
    } cases[] = {
        {"ocr_rec_h32", "ocr_rec"}, {"yolov8", "layout"},   {"doclayoutyolo", "layout"}, {"picoDet", "layout"},
        {"picoDet_ort", "layout_ort"}, {"ocr_det_ort", "ocr_det_ort"}, {"rt_dert_r18_ort", "rt_dert_r18_ort"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<PagemindModel> model(factory->creators.at(c.class_name)());
        ASSERT_NE(model, nullptr) << c.class_name;
        EXPECT_EQ(model->ModelName(), c.model_name);
    }
    // Lookup by class name is case-sensitive.
    EXPECT_EQ(factory->creators.count("OCR_DET_ORT"), 0u);

    std::unique_ptr<PagemindModel> marker(factory->creators.at("ocr_rec_h32")());
    // This class takes bytes that are no network without throwing, and keeps neither a session nor
    // the label "a" it was given. The base class further down throws on the same bytes.
    marker->setResource("not a network", "", {"a"}, kModelFormatO, RuntimeOption(), -1);
    EXPECT_FALSE(marker->hasSession());
    EXPECT_TRUE(marker->labels.empty());

    std::unique_ptr<PagemindModel> detector(factory->creators.at("ocr_det")());
    detector->ModelKey("ocr-det-chinese-ort-5");
    EXPECT_EQ(detector->ModelKey(), "ocr-det-chinese-ort-5");
    // The qualified call skips virtual dispatch. It stays empty because the key set through the
    // detector is not what the base's own getter returns.
    EXPECT_EQ(detector->PagemindModel::ModelKey(), "");

    PagemindModel base;
    EXPECT_EQ(base.ModelName(), "NameUndefined");
    EXPECT_FALSE(base.hasSession());
    // The base class does try to build a session, so ONNX Runtime's exception reaches the caller,
    // and the object is still without a session afterwards.
    EXPECT_THROW(base.setResource("not a network", "", {}, kModelFormatO, RuntimeOption(), -1), Ort::Exception);
    EXPECT_FALSE(base.hasSession());
}

TEST(ModelRuntimeTest, PackageDescription)
{
    char text[4096];
    ASSERT_EQ(sdk_model_info(PAGEMIND_TEST_PACKAGE, text, sizeof text), 0);
    rapidjson::Document description;
    description.Parse(text);
    ASSERT_TRUE(description.IsObject()) << text;
    EXPECT_EQ(description["model_num"].GetInt(), 4);
    EXPECT_EQ(description["version"].GetInt(), 3);
    std::vector<std::string> keys;
    for (const auto& entry : description["model_keys"].GetArray())
        keys.push_back(entry["model_key"].GetString());
    EXPECT_EQ(keys, kShippedKeys);

    // "intact" and its terminator take 7 of the 8 bytes, far too few for the description. The call
    // must refuse without writing a cut-off text over what was there.
    char small[8] = "intact";
    EXPECT_EQ(sdk_model_info(PAGEMIND_TEST_PACKAGE, small, sizeof small), -2);
    EXPECT_STREQ(small, "intact");
    EXPECT_EQ(sdk_model_info(nullptr, text, sizeof text), -2);
    EXPECT_EQ(sdk_model_info("/nonexistent.pkg", text, sizeof text), PM_PACKAGE_MISSING);

    // The shipped package has no colour network; an unreadable package says why.
    EXPECT_EQ(sdk_image_magic_color_available(PAGEMIND_TEST_PACKAGE), 0);
    EXPECT_EQ(sdk_image_magic_color_available(nullptr), PM_INVALID_ARGUMENT);
    EXPECT_EQ(sdk_image_magic_color_available("/nonexistent.pkg"), PM_PACKAGE_MISSING);
}

TEST(ModelRuntimeTest, RealNetworksLoadWithTheirNodes)
{
    void* handle = nullptr;
    // The order of the keys decides the order of the models: index 0 below is the detector and
    // index 1 the recogniser.
    ASSERT_EQ(makeHandle<ModelTaker>(PAGEMIND_TEST_PACKAGE, &handle, "ocr",
                                     {"ocr-det-chinese-ort-5", "ocr-rec-chinese-ort-5", "ocr-cls"}),
              0);
    ASSERT_NE(handle, nullptr);
    // The check takes the address of the handle and also compares the kind it was created under,
    // so a live "ocr" handle fails as "detection".
    EXPECT_TRUE(checkHandleIsValid(&handle, "ocr"));
    EXPECT_FALSE(checkHandleIsValid(&handle, "detection"));
    auto* taker = static_cast<ModelTaker*>(handle);
    ASSERT_EQ(taker->models.size(), 3u);

    const PagemindModel& detector = *taker->models[0];
    EXPECT_EQ(detector.ModelName(), "ocr_det_ort");
    ASSERT_EQ(detector.inputs.size(), 1u);
    EXPECT_EQ(detector.inputs[0].shape.size(), 4u);
    EXPECT_EQ(detector.inputs[0].shape[1], 3);
    EXPECT_EQ(detector.inputs[0].element_type, 1);
    EXPECT_EQ(detector.outputs.size(), 1u);

    const PagemindModel& recogniser = *taker->models[1];
    EXPECT_EQ(recogniser.ModelName(), "ocr_rec_ort");
    ASSERT_EQ(recogniser.outputs.size(), 1u);
    ASSERT_EQ(recogniser.outputs[0].shape.size(), 3u);
    // One class a label, plus the blank and the space.
    EXPECT_EQ(recogniser.outputs[0].shape[2], int64_t(recogniser.labels.size()) + 2);
    // With 6623 labels, the check above asks for 6625 classes in the last dimension.
    EXPECT_EQ(recogniser.labels.size(), 6623u);
    EXPECT_NE(recogniser.labels.back(), "");

    // Release also sets the caller's pointer to null, which is why the second call gets -3, the
    // same code as passing no pointer at all.
    EXPECT_EQ(sdk_handle_release(&handle), 0);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(sdk_handle_release(&handle), -3);
    EXPECT_EQ(sdk_handle_release(nullptr), -3);
}

TEST(ModelRuntimeTest, CreateFailures)
{
    orlo::test::FixtureFolder folder;
    // Starts as a non-null junk value, so the null check after the failed call proves that
    // makeHandle cleared it.
    void* handle = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(makeHandle<ModelTaker>(nullptr, &handle, "ocr", kShippedKeys), -2);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(makeHandle<ModelTaker>(PAGEMIND_TEST_PACKAGE, &handle, "ocr", {}), -22);
    EXPECT_EQ(makeHandle<ModelTaker>(PAGEMIND_TEST_PACKAGE, &handle, "ocr", {"detection-seal"}), -22);
    EXPECT_EQ(makeHandle<ModelTaker>("/nonexistent.pkg", &handle, "ocr", kShippedKeys), PM_PACKAGE_MISSING);

    // Bytes the runtime rejects, under a class that builds a session.
    Tools::PackageEntry broken;
    broken.type = "ocr";
    broken.sub_type = "cls";
    broken.model_class = "ocr_cls_ort";
    broken.model = "not an onnx network";
    // Copies the type and the bad bytes too. The keys are joined from type, sub type and language:
    // "ocr-cls" for the first entry, which has no language, and "ocr-det-x" for this one.
    Tools::PackageEntry unknown = broken;
    unknown.sub_type = "det";
    unknown.language = "x";
    unknown.model_class = "no_such_class";
    std::string error;
    const std::string path = folder.file("broken.pkg").string();
    ASSERT_TRUE(Tools::BuildModelPackage({broken, unknown}, 3, path, error)) << error;
    // Read right before the call, because earlier tests have already raised the counter.
    const int before = ModelTaker::destroyed;
    EXPECT_EQ(makeHandle<ModelTaker>(path.c_str(), &handle, "ocr", {"ocr-cls"}), -21);
    EXPECT_EQ(handle, nullptr);
    // The processor made for the failed load must be destroyed by makeHandle, since the caller
    // gets no handle to release.
    EXPECT_EQ(ModelTaker::destroyed, before + 1);
    // A class the factory does not know gives -22, like a key the package lacks, and not the -21
    // of a network that fails to load.
    EXPECT_EQ(makeHandle<ModelTaker>(path.c_str(), &handle, "ocr", {"ocr-det-x"}), -22);
}

TEST(ModelRuntimeTest, OcrAutoAndReleasingEverything)
{
    void* first = nullptr;
    void* second = nullptr;
    // One key, "ocr-auto", brings in all four models of the package.
    ASSERT_EQ(makeHandle<ModelTaker>(PAGEMIND_TEST_PACKAGE, &first, "ocr", {"ocr-auto"}), 0);
    EXPECT_EQ(static_cast<ModelTaker*>(first)->models.size(), 4u);
    ASSERT_EQ(makeHandle<ModelTaker>(PAGEMIND_TEST_PACKAGE, &second, "ocr", {"", "ocr-cls"}), 0);
    const int before = ModelTaker::destroyed;
    EXPECT_EQ(sdk_release(), 0);
    // One for each of the two handles. The variables first and second keep their old addresses,
    // which the checks below rely on.
    EXPECT_EQ(ModelTaker::destroyed, before + 2);
    EXPECT_TRUE(handleRegistry().empty());
    EXPECT_EQ(sdk_handle_release(&first), -3);  // stale, and never touched
    EXPECT_FALSE(checkHandleIsValid(&second, ""));
}

// Words of a page as pdftotext places them, in points (one pixel each at 72 dpi).
std::vector<cv::Rect> wordBoxes(const std::string& pdf)
{
    const auto result = orlo::test::runTool({"pdftotext", "-bbox", pdf, "-"});
    std::vector<cv::Rect> boxes;
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)")re");
    for (std::sregex_iterator it(result.output.begin(), result.output.end(), word), end; it != end; ++it) {
        // Cuts to whole pixels, so 60.9 becomes 60. The right and lower edges are exclusive in a
        // cv::Rect built from two points.
        const auto number = [&](int i) { return int(orlo::test::readDecimal((*it)[i].str().c_str()))
; };
        boxes.emplace_back(cv::Point(number(1), number(2)), cv::Point(number(3), number(4)));
    }
    return boxes;
}

TEST(ModelRuntimeTest, TheDetectorFindsTheWordsOfARenderedPage)
{
    orlo::test::FixtureFolder folder;
    // PDF heights count from the bottom: baselines 220 and 100 on a page 320 high lie at rows 100
    // and 220 of the picture. Four words on each line make the 8 boxes expected below.
    const auto pdf = folder.makePdfFromPages("words.pdf", {"%%MediaBox 0 0 640 320\n%%Font Helv Helvetica\n"
                                                           "BT /Helv 28 Tf 60 220 Td (Text to be found) Tj ET\n"
                                                           "BT /Helv 28 Tf 60 100 Td (on a quiet page) Tj ET\n"});
    const auto png = folder.file("words.png").string();
    ASSERT_EQ(orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-c", "rgb", "-o", png, pdf.string()}).exitCode, 0);
    const std::vector<cv::Rect> words = wordBoxes(pdf.string());
    ASSERT_EQ(words.size(), 8u);

    void* handle = nullptr;
    ASSERT_EQ(makeHandle<ModelTaker>(PAGEMIND_TEST_PACKAGE, &handle, "ocr", {"ocr-det-chinese-ort-5"}), 0);
    PagemindModel& detector = *static_cast<ModelTaker*>(handle)->models.at(0);

    // Colour order, normalisation and layout as the processors register them.
    ModelTaker steps;
    Common::SDKInterfaces::RegisterReadStep(steps, "Read");
    Common::SDKInterfaces::RegisterNormalizeStep(steps, "Normalize");
    std::vector<cv::Mat> images = {cv::imread(png, cv::IMREAD_COLOR)};
    ASSERT_EQ(images[0].cols, 640);
    // The order is fixed: pixels are read and normalised while still interleaved, then split into
    // channel planes, then given the batch dimension the network expects.
    for (const char* name : {"Read", "Normalize"})
        images = steps.step(name)->Apply(images, nullptr);
    images = Common::ToCHWImage().Apply(images, nullptr);
    images = Common::ToBatch().Apply(images, nullptr);
    ASSERT_EQ(images.size(), 1u);
    const std::vector<int64_t> shape = {1, 3, 320, 640};
    // The tensor wraps the memory of images[0] without copying it, so images must stay alive and
    // unchanged until Run has returned. Its total must cover 1 x 3 x 320 x 640 = 614,400 floats.
    Ort::Value input = Ort::Value::CreateTensor<float>(detector.memory_info, images[0].ptr<float>(), images[0].total(),
                                                       shape.data(), shape.size());
    detector.binding->BindInput(detector.inputs[0].name.c_str(), input);
    detector.session.Run(Ort::RunOptions(), *detector.binding);
    std::vector<Ort::Value> outputs = detector.binding->GetOutputValues();
    ASSERT_EQ(outputs.size(), 1u);
    const auto dims = outputs[0].GetTensorTypeAndShapeInfo().GetShape();
    ASSERT_EQ(dims, (std::vector<int64_t>{1, 1, 320, 640}));
    // Only a header over the output tensor's memory, so outputs has to outlive it.
    const cv::Mat probability(320, 640, CV_32F, outputs[0].GetTensorMutableData<float>());

    // One pixel above 0.3 inside a word's box is enough.
    for (const auto& box : words) {
        double peak = 0;
        cv::minMaxLoc(probability(box), nullptr, &peak);
        EXPECT_GT(peak, 0.3) << box;
    }
    double margin = 0;
    // Rows 0 to 39 here and 290 to 319 below lie clear of both text lines, so a map that is high
    // everywhere would fail.
    cv::minMaxLoc(probability(cv::Rect(0, 0, 640, 40)), nullptr, &margin);
    EXPECT_LT(margin, 0.3);
    cv::minMaxLoc(probability(cv::Rect(0, 290, 640, 30)), nullptr, &margin);
    EXPECT_LT(margin, 0.3);
    EXPECT_EQ(sdk_handle_release(&handle), 0);
}

}  // namespace
