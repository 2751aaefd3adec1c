// The document-AI bridge against the real libPagemind: its state, its codes, and the class
// interface's translation of them. The test package holds the text-recognition networks only,
// so layout and table handles cannot be made from it.

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <filesystem>

#include "conversion/converter.h"
#include "conversion/model/pagemind_model.h"
#include "conversion/model/pagemind_model_c.h"
#include "conversion/tpdf_pagemind.h"
#include "support/FixtureFolder.h"

using nimbra::base::ErrorCode;
using nimbra::model::bridge_state;
using nimbra::model::BridgeState;
using nimbra::pagemind::ConvertPMErrorCode;
using nimbra::pagemind::TPDFPagemind;

namespace {

// The same value GetOcrLanguage answers when no language is stored, so a test that must tell a
// stored language from that default has to use other numbers, as the 5 and 1 further down do.
const pm_ocr_language kEnglish = 3;

// Looks at the six handle slots and leaves out the path and languages, because a release keeps
// those two. A slot added to BridgeState needs adding here too, or a handle left behind in it
// would go unnoticed.
bool allSlotsEmpty(const BridgeState& s)
{
    return !s.det && !s.table && !s.ocr && !s.magic_color && !s.dewarp && !s.stamp;
}

// Every test starts with no handle; the path and languages are whatever earlier tests left,
// unless the test sets them.
class PagemindBridge : public ::testing::Test {
protected:
    // The bridge's state belongs to the process, not to the fixture, so handles are dropped before
    // the test as well as after it. The release cannot clear the path or languages, which is why
    // the first test has to look for them and skip.
    void SetUp() override { NIMSDK_PagemindModelRelease(); }
    void TearDown() override { NIMSDK_PagemindModelRelease(); }

    // The test package as the model, English as the language. It holds no layout or table
    // network, which are optional: it loads, without those handles.
    static void useTestPackage()
    {
        // The address of one constant with a count of 1 serves as a list of one language. These
        // checks record a failure but do not stop the calling test.
        EXPECT_EQ(NIMSDK_PagemindModelInit(PAGEMIND_TEST_PACKAGE, &kEnglish, 1), PM_OK);
        EXPECT_EQ(bridge_state().det, nullptr);
        EXPECT_EQ(bridge_state().table, nullptr);
    }

    orlo::test::FixtureFolder folder;
};

}  // namespace

// Run first in their own process by ctest; skipped when an earlier test in the same process
// has already stored a path or languages.
TEST_F(PagemindBridge, AFreshBridgeHasNoLanguageAndMakesNoTextHandle)
{
    // One stored value is enough to skip: no call in the fixture can bring the bridge back to its
    // first state.
    if (!bridge_state().model_path.empty() || !bridge_state().languages.empty())
        GTEST_SKIP() << "the bridge was used before this test";
    EXPECT_EQ(GetOcrLanguage(), 3);
    EXPECT_EQ(NIMSDK_PagemindOcrInit(), PM_INVALID_ARGUMENT);
    EXPECT_EQ(bridge_state().ocr, nullptr);
    // The refusal above is PM_INVALID_ARGUMENT, which would translate to kInvalidArgument. The
    // class interface answers kUnknownError instead, its answer when no handle could be made.
    EXPECT_EQ(TPDFPagemind::Ocr("/no/such.png", nullptr, nullptr, nullptr), nimbra::base::kUnknownError);
}

// The first call fails to load its package, yet its path and languages are stored. The next two
// have a bad language list and are refused before anything is stored, so "second.pkg" never shows
// up in the state.
TEST_F(PagemindBridge, ModelInitChecksItsLanguagesBeforeItStoresAnything)
{
    // Neither entry is 3, so the 5 expected from GetOcrLanguage can come only from the stored
    // list, and from its first entry, not from the default.
    const pm_ocr_language languages[] = {5, 1};
    EXPECT_NE(NIMSDK_PagemindModelInit("first.pkg", languages, 2), 0);
    EXPECT_EQ(NIMSDK_PagemindModelInit("second.pkg", languages, 0), PM_INVALID_ARGUMENT);
    EXPECT_EQ(NIMSDK_PagemindModelInit("second.pkg", nullptr, 1), PM_INVALID_ARGUMENT);
    const BridgeState s = bridge_state();
    EXPECT_EQ(s.model_path, "first.pkg");
    EXPECT_EQ(s.languages, (std::vector<pm_ocr_language>{5, 1}));
    EXPECT_TRUE(allSlotsEmpty(s));
    EXPECT_EQ(GetOcrLanguage(), 5);

    // Each call has one bad argument, a null list or a count of 0. Both are ignored and the
    // language stays 5.
    NIMSDK_PagemindSetOCRLanguage(nullptr, 3);
    NIMSDK_PagemindSetOCRLanguage(languages, 0);
    EXPECT_EQ(GetOcrLanguage(), 5);
    // Passes the tail of the array, a list holding just 1, which takes the place of the stored {5,
    // 1}.
    NIMSDK_PagemindSetOCRLanguage(&languages[1], 1);
    EXPECT_EQ(GetOcrLanguage(), 1);
}

// The inputs are unusable too, but the answer is kNoHandle and not an image error: the handle is
// looked for before the image is read.
TEST_F(PagemindBridge, OperationsWithoutTheirHandlesAnswer41AndTouchNoOutput)
{
    useTestPackage();
    // Marker values that are compared and never dereferenced or released. A call that cleared its
    // outputs on failure would turn the pointers to null or the count to 0, and the checks below
    // would catch it.
    pm_detection* regions = reinterpret_cast<pm_detection*>(0x1);
    pm_table* tables = reinterpret_cast<pm_table*>(0x1);
    int count = -7;
    EXPECT_EQ(NIMSDK_LayoutAnalysis("/no/such.png", &regions, &count), nimbra::model::kNoHandle);
    EXPECT_EQ(NIMSDK_LayoutAnalysis0("x", 1, &regions, &count), nimbra::model::kNoHandle);
    EXPECT_EQ(NIMSDK_TableRec("/no/such.png", &tables, &count), nimbra::model::kNoHandle);
    EXPECT_EQ(NIMSDK_TableRec0("x", 1, &tables, &count), nimbra::model::kNoHandle);
    // The package has no network for these: their handles cannot be made.
    pm_image enhanced{nullptr, 0, 0, 0};
    pm_dewarp dewarp{};
    EXPECT_EQ(NIMSDK_MagicColor("/no/such.png", &enhanced), nimbra::model::kNoHandle);
    EXPECT_EQ(NIMSDK_Dewarp0("x", 1, &dewarp), nimbra::model::kNoHandle);
    EXPECT_EQ(NIMSDK_StampDetection("/no/such.png", &regions, &count), nimbra::model::kNoHandle);
    EXPECT_EQ(regions, reinterpret_cast<pm_detection*>(0x1));
    EXPECT_EQ(tables, reinterpret_cast<pm_table*>(0x1));
    EXPECT_EQ(count, -7);
    // Looking for a handle that cannot be made must leave its slot empty, or a later call would
    // take the slot's content for a usable handle.
    EXPECT_TRUE(allSlotsEmpty(bridge_state()));

    // The class interface sees 100 for each.
    EXPECT_EQ(TPDFPagemind::LayoutAnalysis("/no/such.png", &regions, &count), nimbra::base::kUnknownError);
    EXPECT_EQ(TPDFPagemind::TableRec("x", 1, &tables, &count), nimbra::base::kUnknownError);
    EXPECT_EQ(TPDFPagemind::StampDetection("x", 1, &regions, &count), nimbra::base::kUnknownError);
    // The second argument is where the result would go. The check after it makes sure a failed run
    // leaves no file behind, not even an empty one.
    EXPECT_EQ(TPDFPagemind::MagicColor("/no/such.png", folder.file("out.png").c_str()), nimbra::base::kUnknownError);
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.png")));
    EXPECT_EQ(TPDFPagemind::Dewarp("/no/such.png", &dewarp, folder.file("d.png").c_str()), nimbra::base::kUnknownError);
    EXPECT_FALSE(std::filesystem::exists(folder.file("d.png")));
}

// Unlike the layout and table calls, a text call makes a handle for itself. Each case fails in its
// own way, and the slot must be empty again after each of them.
TEST_F(PagemindBridge, TextRecognitionMakesAndReleasesItsOwnHandle)
{
    useTestPackage();
    struct Case {
        const char* name;
        // Gives the path call and the bytes call one signature, so that a single loop can run
        // both.
        std::function<int(pm_ocr_det**, pm_ocr_rec**, int*)> run;
        int code;
        ErrorCode error;
    };
    // Each case breaks one thing. The 12 is the exact length of "not an image", so those bytes are
    // refused for their content and not for their length; the null pointer comes with a positive
    // length, and the length of -1 with a real pointer.
    const std::vector<Case> cases = {
        {"a file that does not exist",
         [](pm_ocr_det** q, pm_ocr_rec** t, int* n) { return NIMSDK_Ocr("/no/such.png", q, t, n); },
         PM_IMAGE_UNREADABLE, nimbra::base::kLoadFailed},
        {"bytes that do not decode",
         [](pm_ocr_det** q, pm_ocr_rec** t, int* n) { return NIMSDK_Ocr0("not an image", 12, q, t, n); },
         PM_IMAGE_UNREADABLE, nimbra::base::kLoadFailed},
        {"no bytes", [](pm_ocr_det** q, pm_ocr_rec** t, int* n) { return NIMSDK_Ocr0(nullptr, 4, q, t, n); },
         PM_INVALID_ARGUMENT, nimbra::base::kInvalidArgument},
        {"a negative length", [](pm_ocr_det** q, pm_ocr_rec** t, int* n) { return NIMSDK_Ocr0("x", -1, q, t, n); },
         PM_INVALID_ARGUMENT, nimbra::base::kInvalidArgument},
    };
    for (const Case& c : cases) {
        pm_ocr_det* quads = nullptr;
        pm_ocr_rec* texts = nullptr;
        int count = 0;
        const int code = c.run(&quads, &texts, &count);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(ConvertPMErrorCode(code), c.error) << c.name;
        EXPECT_EQ(bridge_state().ocr, nullptr) << c.name;
    }
    pm_ocr_det* quads = nullptr;
    pm_ocr_rec* texts = nullptr;
    int count = 0;
    // The extra argument picks the overload that takes bytes and a length; the next line, with one
    // argument fewer, takes a path.
    EXPECT_EQ(TPDFPagemind::Ocr(nullptr, 3, &quads, &texts, &count), nimbra::base::kInvalidArgument);
    EXPECT_EQ(TPDFPagemind::Ocr("/no/such.png", &quads, &texts, &count), nimbra::base::kLoadFailed);
    EXPECT_EQ(bridge_state().ocr, nullptr);
}

// Goes through recognition twice: once by the class interface, which handles its own handle, then
// by calls that need a handle already in the bridge's slot.
TEST_F(PagemindBridge, ReadsTextFromAnImageFileAndReleasesTheHandleAfterwards)
{
    useTestPackage();
    // cv::Mat takes rows before columns, so the page is 520 wide and 120 high. The point {20, 80}
    // given to putText is the left end of the text's baseline, x first.
    cv::Mat page(120, 520, CV_8UC3, cv::Scalar(255, 255, 255));
    cv::putText(page, "HELLO 2024", {20, 80}, cv::FONT_HERSHEY_SIMPLEX, 2.0, cv::Scalar(0, 0, 0), 4);
    const std::string path = folder.file("hello.png").string();
    ASSERT_TRUE(cv::imwrite(path, page));
    pm_ocr_det* quads = nullptr;
    pm_ocr_rec* texts = nullptr;
    int count = 0;
    ASSERT_EQ(TPDFPagemind::Ocr(path.c_str(), &quads, &texts, &count), nimbra::base::kSuccess);
    ASSERT_GE(count, 1);
    // The picture's text may come back as more than one record, so all of them are joined before
    // the search, and this is done before the records are released.
    std::string all;
    for (int i = 0; i < count; ++i)
        all += texts[i].text;
    EXPECT_NE(all.find("HELLO"), std::string::npos) << all;
    TPDFPagemind::OcrRelease(quads, texts);
    EXPECT_EQ(bridge_state().ocr, nullptr);

    // With the bridge's own handle, the picture's confident text, and none without the handle.
    EXPECT_EQ(NIMSDK_NeedOcr(page), "");
    // This handle stays in the slot for NeedOcr and ProcessOCRTask below, which do not make one;
    // TearDown releases it.
    ASSERT_EQ(NIMSDK_PagemindOcrInit(), 0);
    EXPECT_NE(NIMSDK_NeedOcr(page).find("HELLO"), std::string::npos);
    EXPECT_EQ(NIMSDK_NeedOcr(cv::Mat()), "");

    std::vector<nimbra::base::TextObject> lines;
    // The pm_image built next borrows this buffer and owns nothing, so the clone has to live until
    // the task has returned. Its fields are the data, the channels, the width and the height.
    cv::Mat bgr = page.clone();
    const pm_image image{bgr.data, 3, bgr.cols, bgr.rows};
    ASSERT_EQ(nimbra::model::PagemindModel::ProcessOCRTask(nimbra::model::ocr_handle_slot(), image, lines), 0);
    // Stops the test here when there is no line, since lines[0] is read next.
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, nimbra::base::kParagraph);
    EXPECT_GT(lines[0].score, 0.5f);
    EXPECT_GT(lines[0].line_spacing, 0);
    EXPECT_LT(lines[0].position.x0, lines[0].position.x1);
    EXPECT_LT(lines[0].position.y0, lines[0].position.y1);
}

// Keeps plain copies of handle addresses and offers them to the library again later:
// PM_INVALID_HANDLE as the answer shows that the bridge really released the handle and did not
// just overwrite its slot.
TEST_F(PagemindBridge, ANewTextHandleReleasesTheOneTheSlotHeld)
{
    useTestPackage();
    ASSERT_EQ(NIMSDK_PagemindOcrInit(), 0);
    void* first = bridge_state().ocr;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(NIMSDK_PagemindOcrInit(), 0);
    ASSERT_NE(bridge_state().ocr, nullptr);
    // Two live handles never share an address: a new handle at the old one's address shows the
    // old one went first.
    if (bridge_state().ocr != first) {
        // Must run only when the addresses differ. With equal addresses this call would release
        // the new handle while the slot still pointed to it.
        EXPECT_EQ(sdk_handle_release(&first), PM_INVALID_HANDLE);
    }

    // A direct recognition replaces the slot's handle and leaves the slot empty.
    void* second = bridge_state().ocr;
    pm_ocr_det* quads = nullptr;
    pm_ocr_rec* texts = nullptr;
    int count = 0;
    // The file cannot be read, yet the old handle is gone afterwards: it is replaced before the
    // image is looked at.
    EXPECT_EQ(NIMSDK_Ocr("/no/such.png", &quads, &texts, &count), PM_IMAGE_UNREADABLE);
    EXPECT_EQ(bridge_state().ocr, nullptr);
    // No comparison of addresses is needed here, because the slot is empty and holds no newer
    // handle that could have the same address.
    EXPECT_EQ(sdk_handle_release(&second), PM_INVALID_HANDLE);

    ASSERT_EQ(NIMSDK_PagemindOcrInit(), 0);
    NIMSDK_PagemindOcrRelease();
    EXPECT_EQ(bridge_state().ocr, nullptr);
    // A release with the slot already empty has to do nothing; the test just has to get past it.
    NIMSDK_PagemindOcrRelease();
}

TEST_F(PagemindBridge, ReleaseEmptiesEverySlotAndKeepsThePathAndLanguages)
{
    useTestPackage();
    ASSERT_EQ(NIMSDK_PagemindOcrInit(), 0);
    NIMSDK_PagemindModelRelease();
    // A copy of the state taken after the release; the checks below read this copy, not the live
    // bridge.
    const BridgeState s = bridge_state();
    EXPECT_TRUE(allSlotsEmpty(s));
    EXPECT_EQ(s.model_path, PAGEMIND_TEST_PACKAGE);
    // The braces make a list of one element with the value 3, not a list of three elements.
    EXPECT_EQ(s.languages, std::vector<pm_ocr_language>{kEnglish});
    pm_detection* regions = nullptr;
    int count = 0;
    EXPECT_EQ(NIMSDK_LayoutAnalysis("/no/such.png", &regions, &count), nimbra::model::kNoHandle);

    // Works without another NIMSDK_PagemindModelInit, which shows that the kept path and languages
    // are enough to make a handle again.
    ASSERT_EQ(NIMSDK_PagemindOcrInit(), 0);
    void* held = bridge_state().ocr;
    NIMSDK_PagemindRelease();
    EXPECT_TRUE(allSlotsEmpty(bridge_state()));
    // The slot being null is not proof enough: the library no longer knowing the copied handle
    // shows it was released by this second release call as well.
    EXPECT_EQ(sdk_handle_release(&held), PM_INVALID_HANDLE);
}

// The entry points refuse in different ways: -1, 0, false and 0. Since 0 can also mean success
// elsewhere, the unchanged JSON string is what shows that no analysis took place.
TEST_F(PagemindBridge, PageAnalysisRefusesWithoutTheModelsHandles)
{
    useTestPackage();
    // The string is shared by the whole process and the fixture does not reset it, so the test
    // empties it again at its end.
    nimbra::common::Converter::set_ocr_json_str("before");
    cv::Mat page(64, 64, CV_8UC3, cv::Scalar(255, 255, 255));
    const std::string path = folder.file("page.png").string();
    ASSERT_TRUE(cv::imwrite(path, page));
    const pm_image image{page.data, 3, 64, 64};
    char* json = nullptr;
    for (bool ocr : {false, true}) {
        EXPECT_EQ(NIMSDK_PagemindModelPredict(path.c_str(), ocr, &json), -1) << ocr;
        EXPECT_EQ(NIMSDK_PagemindModelPredict0(&image, ocr), 0) << ocr;
        EXPECT_FALSE(NIMSDK_OCRCallback(path.c_str(), ocr)) << ocr;
        EXPECT_EQ(nimbra::model::PagemindModel::ProcessAllTask(page, ocr), 0) << ocr;
    }
    EXPECT_EQ(nimbra::model::PagemindModel::ProcessAllTask(cv::Mat(), false), 0);
    EXPECT_EQ(json, nullptr);
    EXPECT_EQ(nimbra::common::Converter::get_ocr_json_str(), "before");
    nimbra::common::Converter::set_ocr_json_str("");
}

// Each task gets the address of a null handle and must report PM_INVALID_HANDLE without changing
// the caller's list.
TEST_F(PagemindBridge, LayoutAnalysisOnAHandleTheLibraryDoesNotHold)
{
    // Starts with one object, so both a list that was cleared and one that was added to would fail
    // the size check.
    std::vector<nimbra::base::Object> objects = {nimbra::base::Object(nimbra::base::kTitle, {}, 1, -1)};
    void* none = nullptr;
    // A 1 x 1 picture with three channels is well formed, which leaves the handle as the reason
    // for the refusal.
    uint8_t pixel[3] = {};
    const pm_image image{pixel, 3, 1, 1};
    EXPECT_EQ(nimbra::model::PagemindModel::ProcessLayoutAnalysisTask(&none, image, objects), PM_INVALID_HANDLE);
    EXPECT_EQ(objects.size(), 1u);
    std::vector<nimbra::base::TextObject> lines;
    EXPECT_EQ(nimbra::model::PagemindModel::ProcessOCRTask(&none, image, lines), PM_INVALID_HANDLE);
    EXPECT_TRUE(lines.empty());
}

// Pairs each code with its translation, then pins some of the translated numbers.
TEST(PagemindErrorCodes, EveryDocumentAICodeTranslates)
{
    // Codes in the gaps (-20, -24), just past the end (-44) and above zero all fall back to
    // kUnknownError. The sign matters: -41 is a bad image size, while 41, the bridge's own
    // kNoHandle, is unknown here.
    const std::vector<std::pair<int, ErrorCode>> table = {
        {0, nimbra::base::kSuccess},
        {-2, nimbra::base::kInvalidArgument},
        {-3, nimbra::base::kInvalidHandle},
        {-4, nimbra::base::kLoadFailed},
        {-5, nimbra::base::kNoTableFound},
        {-21, nimbra::base::kPackageEntryUnreadable},
        {-22, nimbra::base::kNoModel},
        {-23, nimbra::base::kUnsupportedModelFormat},
        {-25, nimbra::base::kModelPackageMissing},
        {-40, nimbra::base::kImageProcessingFailed},
        {-41, nimbra::base::kImageSizeInvalid},
        {-42, nimbra::base::kImageNoChannels},
        {-43, nimbra::base::kImageMissing},
        {-1, nimbra::base::kUnknownError},
        {-20, nimbra::base::kUnknownError},
        {-24, nimbra::base::kUnknownError},
        {-44, nimbra::base::kUnknownError},
        {1, nimbra::base::kUnknownError},
        {41, nimbra::base::kUnknownError},
        {100, nimbra::base::kUnknownError},
    };
    for (const auto& [code, error] : table)
        EXPECT_EQ(ConvertPMErrorCode(code), error) << code;
    // The table above compares names only and would still pass if the enum were renumbered; these
    // lines hold the numbers themselves.
    EXPECT_EQ(int(nimbra::base::kInvalidArgument), 80);
    EXPECT_EQ(int(nimbra::base::kImageMissing), 89);
    EXPECT_EQ(int(nimbra::base::kNoModel), 83);
}

// Clean-up code may reach these calls after a failure that filled nothing in, so null pointers, an
// image without data and a count of 0 must all be accepted.
TEST(PagemindReleases, AcceptEmptyRecords)
{
    TPDFPagemind::OcrRelease(nullptr, nullptr);
    TPDFPagemind::LayoutAnalysisRelease(nullptr);
    TPDFPagemind::StampDetectionRelease(nullptr);
    TPDFPagemind::MagicColorRelease(nullptr);
    pm_dewarp dewarp{};
    TPDFPagemind::DewarpRelease(&dewarp);
    pm_table* tables = nullptr;
    TPDFPagemind::TableRecRelease(&tables, 0);
    EXPECT_EQ(tables, nullptr);
}

// Colour enhancement and straightening through the class interface, with the document-AI
// module's stand-in networks in a package of their own.
TEST_F(PagemindBridge, CorrectionsMakeTheirHandlesOnceAndWriteTheirOutputFiles)
{
    // Writes the network files that the packaging step reads by name, so a failure stops the test
    // here with the tool's output.
    const auto made = orlo::test::runTool({"/usr/bin/python3", PAGEMIND_NETWORKS_SCRIPT, folder.path().string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string package = folder.file("corrections.pkg").string();
    // After the package's path the arguments come in groups of six, one group per network.
    // Straightening needs two networks, contour and corner.
    const auto built = orlo::test::runTool({PAGEMIND_MAKE_PACKAGE, package,
        "image_enhance", "magic_color", "-", "magic_color_ort", folder.file("magic_color.onnx").string(), "-",
        "dewarp", "contour", "-", "dewarp_contour_ort", folder.file("contour.onnx").string(), "-",
        "dewarp", "corner", "-", "dewarp_corner_ort", folder.file("corner.onnx").string(), "-"});
    ASSERT_EQ(built.exitCode, 0) << built.output;
    // A package without layout networks loads: they are optional.
    EXPECT_EQ(NIMSDK_PagemindModelInit(package.c_str(), &kEnglish, 1), 0);

    cv::Mat page(100, 200, CV_8UC3, cv::Scalar(30, 60, 90));
    // The row comes before the column, so the light pixel is at x 10, y 20, the first corner given
    // to Dewarp below.
    page.at<cv::Vec3b>(20, 10) = {200, 200, 200};
    const std::string input = folder.file("page.png").string();
    ASSERT_TRUE(cv::imwrite(input, page));
    std::vector<uchar> png;
    ASSERT_TRUE(cv::imencode(".png", page, png));

    const std::string enhanced = folder.file("enhanced.png").string();
    ASSERT_EQ(TPDFPagemind::MagicColor(input.c_str(), enhanced.c_str()), nimbra::base::kSuccess);
    // cv::imread gives an empty picture for a file it cannot read, so the size check also shows
    // that a readable file was written.
    EXPECT_EQ(cv::imread(enhanced).size(), page.size());
    void* magic = bridge_state().magic_color;
    ASSERT_NE(magic, nullptr);
    pm_image out{nullptr, 0, 0, 0};
    ASSERT_EQ(TPDFPagemind::MagicColor(png.data(), int(png.size()), &out), nimbra::base::kSuccess);
    EXPECT_EQ(out.width, 200);
    EXPECT_NE(out.data, nullptr);
    TPDFPagemind::MagicColorRelease(&out);
    EXPECT_EQ(out.data, nullptr);
    // The first call's handle is still in the slot: it is kept and used again, unlike a text
    // handle, which goes after each call.
    EXPECT_EQ(bridge_state().magic_color, magic);
    // With the handle in place the call gets as far as the file, so the error is kLoadFailed and
    // not the kUnknownError seen without a handle.
    EXPECT_EQ(TPDFPagemind::MagicColor(folder.file("none.png").c_str(), enhanced.c_str()), nimbra::base::kLoadFailed);

    // Four corners ask for the page straightened: (10, 20) to (110, 70) becomes 100 x 50.
    pm_dewarp d{{10, 20, 110, 20, 10, 70, 110, 70}, {nullptr, 0, 0, 0}};
    // The corners run top left, top right, bottom left, bottom right, row by row and not around
    // the outline. A null output path leaves the result in the record alone.
    ASSERT_EQ(TPDFPagemind::Dewarp(input.c_str(), &d, nullptr), nimbra::base::kSuccess);
    EXPECT_EQ(d.image.width, 100);
    EXPECT_EQ(d.image.height, 50);
    TPDFPagemind::DewarpRelease(&d);
    EXPECT_EQ(d.image.data, nullptr);
    const std::string straight = folder.file("straight.png").string();
    pm_dewarp again{{10, 20, 110, 20, 10, 70, 110, 70}, {nullptr, 0, 0, 0}};
    // The record receives its image even when a file is written too, so it still has to be
    // released.
    ASSERT_EQ(TPDFPagemind::Dewarp(png.data(), int(png.size()), &again, straight.c_str()), nimbra::base::kSuccess);
    EXPECT_EQ(cv::imread(straight).size(), cv::Size(100, 50));
    TPDFPagemind::DewarpRelease(&again);
    EXPECT_NE(bridge_state().dewarp, nullptr);

    NIMSDK_PagemindModelRelease();
    EXPECT_TRUE(allSlotsEmpty(bridge_state()));
}
