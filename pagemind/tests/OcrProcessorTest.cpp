// The OCR processor itself: which models it takes, what it answers without them, how it fills
// its outputs, and detection for tables.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include <opencv2/imgproc.hpp>

#include "PagemindTestSupport.h"
#include "Client/src/InterfaceImages.h"
#include "Client/src/PagemindHandles.h"
#include "Vision/OCR/Pagemind_OCR.h"
#include "tools/ModelPackageBuilder.h"

using orlo::test::FixtureFolder;
using Pagemind::Vision::OCR::Box;
using Pagemind::Vision::OCR::Line;
using Pagemind::Vision::OCR::Pagemind_OCR;

namespace {

// PDF coordinates grow upwards from the bottom left, so the baselines 150, 110 and 70 put the
// delivery note at the top and the signature line at the bottom. Tests rely on this reading order.
const char* kLines =
    "%%MediaBox 0 0 400 200\n%%Font Helv Helvetica\n"
    "BT /Helv 12 Tf 40 150 Td (Delivery note 4711) Tj ET\n"
    "BT /Helv 12 Tf 40 110 Td (Three parcels, one pallet) Tj ET\n"
    "BT /Helv 12 Tf 40 70 Td (Signed on arrival) Tj ET\n";

// The four results of one infer call, kept together so that a test can fill them beforehand or
// pass them to a second call.
struct Outputs {
    std::vector<Box> boxes;
    std::vector<int32_t> labels;
    std::vector<Line> lines;
    // Starts at a value other than 0, so a 0 afterwards proves that the call wrote it.
    int32_t status = -1;
};

// A processor made as the interface makes one (unregistered here), destroyed with the holder.
std::unique_ptr<Pagemind_OCR> processorWith(const std::vector<std::string>& keys,
                                            const std::string& path = PAGEMIND_TEST_PACKAGE)
{
    auto processor = std::make_unique<Pagemind_OCR>();
    processor->setName("ocr");
    processor->setDataManager(Pagemind::sharedDataManager());
    // With no keys the package is not opened at all, and the processor stays without models.
    if (!keys.empty()) {
        Pagemind::Component::ModelCodec::ModelDecoder decoder;
        std::string package(path);
        EXPECT_EQ(Pagemind::PagemindModelProxy::transform(decoder, package, keys, *processor, -1), 0);
    }
    return processor;
}

// The smallest set that reads text: one detector and one recogniser. With just one of them a page
// gives no lines.
const std::vector<std::string> kBoth = {"ocr-det-chinese-ort-5", "ocr-rec-english-ort"};

// The page is drawn once for the whole suite and shared by its tests, which read the picture from
// the folder.
class OcrProcessorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created here and not as a static object, so that the folder exists just between suite
        // set-up and tear-down.
        folder = new FixtureFolder();
        ASSERT_TRUE(pagemind_test::drawPageForms(*folder, "lines", kLines));
    }
    static void TearDownTestSuite() { delete folder; }
    static std::string png() { return folder->file("lines-rgb.png").string(); }

    // The page in the image store; its pixels stay with `page`.
    int64_t stored(pagemind_test::Image& page)
    {
        // The image store refers to the pixels that `page` holds, so the caller must keep `page`
        // alive until the processor has finished with the returned id.
        EXPECT_EQ(sdk_image_create(png().c_str(), &page), 0);
        return Pagemind::handOver(&page);
    }

    static inline FixtureFolder* folder = nullptr;
};

TEST_F(OcrProcessorTest, ModelsItTakesAndRefuses)
{
    // runtime_state is 1 while the processor cannot read and 2 once it has both a detector and a
    // recogniser with sessions.
    Pagemind_OCR processor;
    EXPECT_EQ(processor.runtime_state, 1);
    EXPECT_FALSE(processor.setModel(nullptr));
    // This model lives on the stack. If the processor took it, it would later delete memory that
    // was never allocated with new.
    Pagemind::Vision::Structure::YoloV8Layout layout;
    layout.ModelKey("layout-key");
    EXPECT_FALSE(processor.setModel(&layout));  // not taken: the caller keeps it

    // Models without a session of their own are kept and leave the processor unable to read.
    auto* marker = new Pagemind::Vision::OCR::DetModel();
    marker->ModelKey("ocr-det-plain");
    EXPECT_TRUE(processor.setModel(marker));
    // True means that ownership passed, not that the model is in use. The pointer must not be
    // touched after the call, because the duplicate is already gone.
    auto* again = new Pagemind::Vision::OCR::DetModel();
    again->ModelKey("ocr-det-plain");
    EXPECT_TRUE(processor.setModel(again));  // a second of the same key is destroyed at once
    EXPECT_EQ(processor.runtime_state, 1);
    EXPECT_EQ(processorWith(kBoth)->runtime_state, 2);
}

TEST_F(OcrProcessorTest, WithoutBothNetworksNoLines)
{
    // A missing network is not an error: the call succeeds with status 0 and empty outputs. A
    // detector alone does not report the regions it could find, so boxes and lines never differ in
    // number.
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    } cases[] = {
        {"nothing", {}},
        {"detector alone", {"ocr-det-chinese-ort-5"}},
        {"recogniser alone", {"ocr-rec-english-ort"}},
    };
    for (const auto& c : cases) {
        auto processor = processorWith(c.keys);
        pagemind_test::Image page;
        Outputs out;
        EXPECT_TRUE(processor->infer(stored(page), out.boxes, out.labels, out.lines, &out.status, "")) << c.name;
        EXPECT_EQ(out.status, 0) << c.name;
        EXPECT_TRUE(out.boxes.empty()) << c.name;
        EXPECT_TRUE(out.lines.empty()) << c.name;
    }
}

TEST_F(OcrProcessorTest, OutputsAreAppendedLabelsReplaced)
{
    auto processor = processorWith(kBoth);
    pagemind_test::Image page;
    Outputs out;
    // The outputs are filled beforehand to show what happens to old contents. Boxes and lines grow
    // from 1 to 4 entries and keep the earlier one in front, while the eight old labels give way
    // to three new ones.
    out.boxes = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
    out.lines = {{"earlier", 0.5f}};
    out.labels = {7, 7, 7, 7, 7, 7, 7, 7};
    ASSERT_TRUE(processor->infer(stored(page), out.boxes, out.labels, out.lines, &out.status, ""));
    EXPECT_EQ(out.status, 0);
    ASSERT_EQ(out.lines.size(), 4u);
    EXPECT_EQ(out.lines[0].first, "earlier");
    EXPECT_EQ(out.boxes.size(), out.lines.size());
    EXPECT_EQ(out.boxes[0], (Box{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    EXPECT_EQ(out.labels, (std::vector<int32_t>{0, 0, 0}));  // one 0 for each line read now
    // The new lines follow the old entry from the top of the page down, so index 1 is the delivery
    // note and index 3 the signature line.
    EXPECT_NE(out.lines[1].first.find("4711"), std::string::npos);
    EXPECT_NE(out.lines[3].first.find("arrival"), std::string::npos);
}

TEST_F(OcrProcessorTest, PagesItCannotRead)
{
    auto processor = processorWith(kBoth);
    Outputs out;
    // An unknown image id is a failure, unlike a page without text: the call returns false and the
    // status is -1. The detection and recognition calls treat it the same way.
    EXPECT_FALSE(processor->infer(987654321, out.boxes, out.labels, out.lines, &out.status, ""));  // no such image
    EXPECT_EQ(out.status, -1);
    Line line;
    EXPECT_FALSE(processor->detInfer(987654321, out.boxes, out.labels, &out.status));
    EXPECT_FALSE(processor->recInfer(987654321, line, &out.status));
    EXPECT_EQ(out.status, -1);

    // Two channels: read as nothing. A blank page: nothing, and the labels emptied.
    std::vector<uint8_t> pixels(300 * 200 * 2, 255);
    pm_image two{pixels.data(), 2, 300, 200};
    EXPECT_TRUE(processor->infer(Pagemind::handOver(&two), out.boxes, out.labels, out.lines, &out.status, ""));
    EXPECT_TRUE(out.lines.empty());
    // Set to something first, so that the empty labels at the end show that the call cleared them.
    out.labels = {3};
    pm_image blank{pixels.data(), 1, 600, 100};
    EXPECT_TRUE(processor->infer(Pagemind::handOver(&blank), out.boxes, out.labels, out.lines, &out.status, ""));
    EXPECT_EQ(out.status, 0);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_TRUE(out.labels.empty());
}

TEST_F(OcrProcessorTest, TableDetectionGrowsBoxesLess)
{
    auto processor = processorWith(kBoth);
    pagemind_test::Image page;
    Outputs out;
    // The ordinary reading comes first and supplies the boxes against which the table boxes are
    // measured.
    ASSERT_TRUE(processor->infer(stored(page), out.boxes, out.labels, out.lines, &out.status, ""));
    // A copy, so the table detection works on pixels of its own and not on those the stored page
    // uses.
    cv::Mat picture = page.view().clone();
    std::vector<std::vector<int32_t>> quads;
    processor->tableDetPredictOrt(picture, quads);
    // Table detection grows its regions less than an ordinary reading does, yet the ratio must be
    // back at 1.5 afterwards, or later pages read by this processor would get tighter boxes as
    // well.
    EXPECT_FLOAT_EQ(processor->unclip_ratio, 1.5f);
    ASSERT_EQ(quads.size(), out.boxes.size());
    for (size_t i = 0; i < quads.size(); ++i) {  // both in reading order
        const Box& box = out.boxes[i];
        // A quad is four corners as x, y pairs, clockwise from the top left: index 1 is the top
        // edge's y and index 5 the y of the bottom right corner.
        ASSERT_EQ(quads[i].size(), 8u);
        EXPECT_GE(quads[i][1], box[0][1]) << i;  // top
        EXPECT_LE(quads[i][5], box[2][1]) << i;  // bottom
        EXPECT_LT((quads[i][5] - quads[i][1]), (box[2][1] - box[0][1])) << i;
    }
    cv::Mat white(200, 400, CV_8UC3, cv::Scalar(255, 255, 255));
    // The odd value marks the old contents. A picture without text leaves the list as it was, and
    // the ratio has to be restored on this path too.
    quads = {{9}};
    processor->tableDetPredictOrt(white, quads);
    EXPECT_EQ(quads, (std::vector<std::vector<int32_t>>{{9}}));
    EXPECT_FLOAT_EQ(processor->unclip_ratio, 1.5f);
}

// The shipped detector and recogniser, the recogniser under the English key; beside it a
// stand-in recogniser under the Cyrillic key that reads "xy", and a stand-in language
// classifier answering `language` for every line.
std::string routingPackage(const FixtureFolder& folder, int language)
{
    EXPECT_TRUE(pagemind_test::makeNetworks(folder.path(), {"language", std::to_string(language)}));
    const std::string models = OCR_MODELS_DIR;
    // Builds one package entry from its parts; labels are added afterwards for the recognisers
    // alone. The comparison goes through std::string because comparing two char pointers would
    // compare addresses, not text.
    const auto entry = [](const char* sub_type, const char* language, const char* model_class, std::string bytes) {
        Pagemind::Tools::PackageEntry e;
        e.type = sub_type == std::string("language") ? "classification" : "ocr";
        e.sub_type = sub_type;
        e.language = language;
        e.model_class = model_class;
        e.model = std::move(bytes);
        return e;
    };
    auto english = entry("rec", "english-ort", "ocr_rec_ort", pagemind_test::readAll(models + "/ch_PP-OCRv4_rec_infer.onnx"));
    english.has_labels = true;
    // One label a line, in file order. The order matters, since the position of a label decides
    // which class of the network it names.
    std::istringstream keys(pagemind_test::readAll(models + "/ppocr_keys_v1.txt"));
    for (std::string label; std::getline(keys, label);)
        english.labels.push_back(label);
    auto standIn = entry("rec", "cyrillic-ort", "ocr_rec_ort", pagemind_test::readAll(folder.file("fixed_recogniser.onnx")));
    standIn.has_labels = true;
    standIn.labels = {"x", "y"};
    const std::vector<Pagemind::Tools::PackageEntry> entries = {
        entry("det", "chinese-ort-5", "ocr_det_ort", pagemind_test::readAll(models + "/ch_PP-OCRv4_det_infer.onnx")),
        english, standIn, entry("language", "", "pulc_ort", pagemind_test::readAll(folder.file("language.onnx")))};
    std::string error;
    const std::string path = folder.file("routing.pkg").string();
    EXPECT_TRUE(Pagemind::Tools::BuildModelPackage(entries, 3, path, error)) << error;
    return path;
}

TEST_F(OcrProcessorTest, LinesGoToTheRecogniserOfTheirScript)
{
    struct Case {
        int language;
        bool classifier;
        bool english;  // read by the real recogniser, else by the stand-in
        int32_t batch;
    } cases[] = {
        {9, true, true, 1},    // Latin script: the English recogniser, one line a batch
        {2, true, false, 1},   // Cyrillic
        {6, true, false, 1},   // Korean is not there: the first recogniser of the map
        {9, false, false, 6},  // no classifier: the first recogniser, six lines a batch
    };
    for (const auto& c : cases) {
        // Declared before the processor and so destroyed after it, which keeps the package file in
        // place for as long as the processor exists.
        FixtureFolder networks;
        std::vector<std::string> keys = {"ocr-det-chinese-ort-5", "ocr-rec-english-ort", "ocr-rec-cyrillic-ort"};
        if (c.classifier)
            keys.push_back("classification-language");
        auto processor = processorWith(keys, routingPackage(networks, c.language));
        pagemind_test::Image page;
        Outputs out;
        ASSERT_TRUE(processor->infer(stored(page), out.boxes, out.labels, out.lines, &out.status, ""));
        ASSERT_EQ(out.lines.size(), 3u) << c.language;
        for (const auto& [text, score] : out.lines)
            EXPECT_EQ(text == "xy", !c.english) << c.language << ": " << text;
        // Read after infer: with the classifier loaded the batch size is 1, because neighbouring
        // lines may need different recognisers; without it the size is 6.
        EXPECT_EQ(processor->recognition_batch_size, c.batch) << c.language;
    }
}

TEST(OcrCreateTest, ForADevice)
{
    // Language 3 fails for want of a matching key, while 16 takes the OCR networks that the
    // package does hold. Language 0 and a null path are refused as arguments.
    struct Case {
        const char* path;
        pm_ocr_language language;
        int32_t code;
    } cases[] = {
        {PAGEMIND_TEST_PACKAGE, 3, PM_NO_MODEL},  // the package holds none of the device keys
        {PAGEMIND_TEST_PACKAGE, 16, PM_OK},       // every OCR network of the package
        {PAGEMIND_TEST_PACKAGE, 0, PM_INVALID_ARGUMENT},
        {nullptr, 3, PM_INVALID_ARGUMENT},
    };
    for (const auto& c : cases) {
        pagemind_test::Handle made;
        EXPECT_EQ(sdk_ocr_ocr_create_with_gpu(c.path, &made.value, c.language, 0), c.code) << c.language;
        // The handle is set on success and stays null after every kind of failure.
        EXPECT_EQ(made.value != nullptr, c.code == PM_OK) << c.language;
    }
}

TEST(OcrCreateTest, BadCallsOfTheSingleStepFunctions)
{
    pagemind_test::Handle ocr;
    const pm_ocr_language english = 3;
    ASSERT_EQ(sdk_ocr_ocr_create(PAGEMIND_TEST_PACKAGE, &ocr.value, &english, 1), 0);
    std::vector<uint8_t> pixels(40 * 20 * 3, 255);
    // Each picture differs from the good one in a single field: no pixels, a side of 0, or no
    // channels. The error code can then have just one cause.
    const pm_image good{pixels.data(), 3, 40, 20}, missing{nullptr, 3, 40, 20}, flat{pixels.data(), 3, 0, 20},
        colourless{pixels.data(), 0, 40, 20};
    void* none = nullptr;
    // Each case breaks one thing, and detection and recognition must answer it with the same code.
    // `outputs` set to false passes a null count to the one and a null text to the other.
    struct Case {
        void** handle;
        const pm_image* image;
        bool outputs;
        int32_t code;
    } cases[] = {
        {&ocr.value, &good, false, PM_INVALID_ARGUMENT}, {&none, &good, true, PM_INVALID_HANDLE},
        {&ocr.value, &missing, true, PM_IMAGE_MISSING},  {&ocr.value, &flat, true, PM_IMAGE_SIZE},
        {&ocr.value, &colourless, true, PM_IMAGE_CHANNELS},
    };
    for (const auto& c : cases) {
        // Both outputs start out empty, so the checks below show that a refused call neither
        // allocated quads nor wrote any text.
        pm_ocr_det* quads = nullptr;
        int32_t count = 5;
        pm_ocr_rec text{};
        EXPECT_EQ(sdk_ocr_det_infer(c.handle, c.image, &quads, c.outputs ? &count : nullptr), c.code);
        EXPECT_EQ(quads, nullptr);
        EXPECT_EQ(sdk_ocr_rec_infer(c.handle, c.image, c.outputs ? &text : nullptr), c.code);
        EXPECT_EQ(text.text[0], 0);
    }
}

TEST(OcrContourTest, RegionsFromABitmap)
{
    cv::Mat map(64, 128, CV_32F, cv::Scalar(0));
    map(cv::Rect(20, 20, 40, 12)).setTo(0.9f);   // text
    map(cv::Rect(100, 50, 6, 6)).setTo(0.9f);    // under the smallest area
    map(cv::Rect(20, 45, 40, 10)).setTo(0.2f);   // in the bitmap, scored under the threshold
    // The low cut at 0.1 lets the faint rectangle into the bitmap on purpose, so that its mean
    // score of 0.2, and not the bitmap, is what rejects it.
    const cv::Mat bitmap = map > 0.1f;
    // Region extraction is plain geometry on the map, so a processor without models is enough.
    const Pagemind_OCR processor;
    const auto regions = processor.poly_from_bitmap(map, bitmap, {128, 256});
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_NEAR(regions[0].score, 0.9f, 1e-5);
    // The contour runs through pixel centres, from 20 to 59 and from 20 to 31. It is therefore 39
    // x 11, with area 429 and perimeter 100. The tolerance of 2 is one map pixel after scaling.
    const cv::Rect bounds = cv::boundingRect(regions[0].points);
    // Grown by 429 x 1.5 / 100 = 6.4 on each side in the map, then scaled by 2.
    EXPECT_NEAR(bounds.x, 2 * (20 - 6.4), 2);
    EXPECT_NEAR(bounds.y, 2 * (20 - 6.4), 2);
    EXPECT_NEAR(bounds.x + bounds.width, 2 * (59 + 6.4), 2);
    EXPECT_NEAR(bounds.y + bounds.height, 2 * (31 + 6.4), 2);
    EXPECT_TRUE(processor.poly_from_bitmap(cv::Mat(), bitmap, {128, 256}).empty());
}

TEST(OcrContourTest, UnclipAndScore)
{
    const Pagemind_OCR processor;
    Pagemind::Polygon grown;
    // Each edge moves out by area x ratio / perimeter, which for this square is 3.75, so x runs
    // from about -3.75 to 13.75.
    processor.unclip({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, grown);
    // Has to stop the test when nothing came back, because the iterators below are dereferenced.
    ASSERT_FALSE(grown.empty());
    const auto [left, right] = std::minmax_element(grown.begin(), grown.end(), [](auto& a, auto& b) { return a.x < b.x; });
    EXPECT_NEAR(left->x, -3.75, 1);  // 100 x 1.5 / 40
    EXPECT_NEAR(right->x, 13.75, 1);
    // An empty polygon leaves the output alone instead of clearing it, so a caller that reuses the
    // variable still sees the old points.
    const Pagemind::Polygon before = {{1, 2}};
    grown = before;
    processor.unclip({}, grown);
    EXPECT_EQ(grown, before);

    // The left half of the map is 1 and the right half 0, so the mean inside a polygon is easy to
    // tell: 100 ones among 200 cells give 0.5 for the polygon that covers everything.
    cv::Mat map(10, 20, CV_32F, cv::Scalar(0));
    map(cv::Rect(0, 0, 10, 10)).setTo(1.0f);
    struct Case {
        std::vector<cv::Point> polygon;
        float score;
    } cases[] = {
        {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, 1.0f},
        {{{10, 0}, {19, 0}, {19, 9}, {10, 9}}, 0.0f},
        {{{-5, -5}, {40, -5}, {40, 40}, {-5, 40}}, 0.5f},  // clamped: the whole map
        {{}, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(processor.box_score_slow(map, c.polygon), c.score, 1e-6) << c.polygon.size();
    // An empty map scores 0 before any point is looked up in it.
    EXPECT_EQ(processor.box_score_slow(cv::Mat(), {{0, 0}}), 0.0f);
}

}  // namespace
