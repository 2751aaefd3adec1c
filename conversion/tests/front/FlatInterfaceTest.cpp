// The flat interface answers as the class interface does for the same calls; its own work is
// the language arrays and the plain option record.

#include "FrontFixtures.h"

#include <cstring>

#include "conversion/converter.h"
#include "conversion/library_manager.h"
#include "conversion/model/pagemind_model_c.h"
#include "conversion/nimbra_conversion.h"
#include "conversion/nimbrakit_common_c.h"
#include "conversion/nimbrakit_conversion_c.h"
#include "conversion/nimbrakit_pagemind_c.h"
#include "conversion/tpdf_pagemind.h"

using nimbra::common::LibraryManager;
using nimbra::model::bridge_state;
using nimbra::pagemind::TPDFPagemind;

namespace orlo::test {
namespace {

// The record as a C caller fills it from the class interface's defaults.
TPDF_ConvertOptions defaultRecord()
{
    const nimbra::base::ConvertOptions d;
    // The braces set every field to zero first, so what is not copied below has a known value:
    // switches are off and page_ranges is an empty string.
    TPDF_ConvertOptions o{};
    o.enable_ai_layout = d.enable_ai_layout;
    o.contain_image = d.contain_image;
    o.contain_page_background_image = d.contain_page_background_image;
    o.json_contain_table = d.json_contain_table;
    o.contain_annotation = d.contain_annotation;
    o.txt_table_format = d.txt_table_format;
    o.auto_create_folder = d.auto_create_folder;
    o.image_scaling = d.image_scaling;
    o.page_layout_mode = d.page_layout_mode;
    o.ocr_option = d.ocr_option;
    return o;
}

// The model path, languages and handles live in the library and outlast a test. The model is
// therefore released after each test, before the base class clears up, so that the next one does
// not start with it.
class FlatInterfaceTest : public FrontTest {
protected:
    void TearDown() override
    {
        LibraryManager::ReleasePagemindModel();
        FrontTest::TearDown();
    }
};

TEST_F(FlatInterfaceTest, LanguageArraysAreCheckedAndPassedOnInOrder)
{
    // The values are out of numeric order on purpose of the check below: a list that was sorted on
    // its way through would not compare equal.
    const int languages[] = {4, 3, 16};
    TPDF_SetOCRLanguage(languages, 3);
    EXPECT_EQ(bridge_state().languages, (std::vector<pm_ocr_language>{4, 3, 16}));
    // A count of zero and a null array are both ignored, and the list set before stays as it was.
    TPDF_SetOCRLanguage(languages, 0);
    TPDF_SetOCRLanguage(nullptr, 2);
    EXPECT_EQ(bridge_state().languages, (std::vector<pm_ocr_language>{4, 3, 16}));

    // The path is kept to show that a refused call changes nothing. A null array with a count, and
    // an array with a count of zero, are both refused before the new path is stored.
    const std::string path = bridge_state().model_path;
    EXPECT_EQ(TPDF_SetPagemindModel("/no/such.pkg", nullptr, 1), nimbra::base::kInvalidArgument);
    EXPECT_EQ(TPDF_SetPagemindModel("/no/such.pkg", languages, 0), nimbra::base::kInvalidArgument);
    EXPECT_EQ(bridge_state().model_path, path);
    // The count of 1 passes on only the first element, 4, which is the Korean value given to the
    // class interface here. Both calls leave the same state behind, so the two checks that follow
    // hold whichever of them runs last.
    EXPECT_EQ(TPDF_SetPagemindModel("/no/such.pkg", languages, 1),
              LibraryManager::SetPagemindModel("/no/such.pkg", {nimbra::base::kOcrKorean}));
    EXPECT_EQ(bridge_state().model_path, "/no/such.pkg");
    EXPECT_EQ(bridge_state().languages, (std::vector<pm_ocr_language>{4}));
}

TEST_F(FlatInterfaceTest, LibraryCallsAnswerAsTheClassInterface)
{
    char flat[8], classes[8];
    // Both buffers start with the same filler and are compared over all eight bytes. A difference
    // in what is written after the terminating NUL therefore shows too, not just a difference in
    // the text.
    std::memset(flat, 'x', sizeof flat);
    std::memset(classes, 'x', sizeof classes);
    TPDF_GetVersion(flat);
    LibraryManager::GetVersion(classes);
    EXPECT_EQ(std::memcmp(flat, classes, sizeof flat), 0);

    const auto pdf = folder.makePdf("four.pdf", 4);
    const auto locked = folder.encrypt(pdf, "locked.pdf", "u", "o", 128);
    // The four pairs are an open file, a locked one with the right password, the same with a wrong
    // one, and a missing file. The flat answer is compared with the class answer, so no page count
    // or error value is fixed here.
    for (const auto& [path, password] : std::vector<std::pair<std::string, std::string>>{
             {pdf.string(), ""}, {locked.string(), "u"}, {locked.string(), "x"}, {"/missing.pdf", ""}})
        EXPECT_EQ(TPDF_GetPageCount(path.c_str(), password.c_str()),
                  LibraryManager::GetPageCount(path.c_str(), password.c_str()))
            << path;

    TPDF_SetOCRResult("{\"a\":1}");
    EXPECT_EQ(nimbra::common::Converter::get_ocr_json_str(), "{\"a\":1}");
    // The fonts are looked for in a subfolder of the resource folder, so /flat/res becomes
    // /flat/res/fonts.
    TPDF_Initialize("/flat/res");
    EXPECT_EQ(nimbra::common::Converter::get_font_file_path(), "/flat/res/fonts");
    TPDF_SetLogger(false, false);
    TPDF_Cancel();  // idle
    // Cancelling while nothing runs must not bring a conversion handle into being.
    EXPECT_EQ(nimbra::conversion::TPDFConversion::handle_, nullptr);
}

TEST_F(FlatInterfaceTest, TheOptionRecordCarriesEveryFieldAndAtMostItsPageRangeArray)
{
    TPDF_ConvertOptions record = defaultRecord();
    // The fields set here get values other than the zero that the record starts with, so one that
    // was not carried over would show. The scaling of 2.5 has an exact binary form, which lets the
    // check below compare floats for equality.
    record.excel_csv_format = true;
    record.output_document_per_page = true;
    record.image_scaling = 2.5f;
    record.excel_worksheet_option = 2;
    record.html_page_option = 3;
    record.image_color_mode = 2;
    record.image_type = 8;
    std::strcpy(record.page_ranges, "1,3,5-8");
    nimbra::base::ConvertOptions options = nimbra::conversion::to_convert_options(record);
    EXPECT_TRUE(options.excel_csv_format);
    EXPECT_TRUE(options.output_document_per_page);
    // This and the ocr_option of 3 come from the class defaults by way of defaultRecord, while
    // enable_ocr was not copied there and stays at the record's zero.
    EXPECT_TRUE(options.enable_ai_layout);
    EXPECT_FALSE(options.enable_ocr);
    EXPECT_EQ(options.image_scaling, 2.5f);
    EXPECT_EQ(options.excel_worksheet_option, 2);
    EXPECT_EQ(options.html_page_option, 3);
    EXPECT_EQ(options.ocr_option, 3);
    EXPECT_EQ(options.image_color_mode, 2);
    EXPECT_EQ(options.image_type, nimbra::base::kImageWebp);
    EXPECT_EQ(options.page_ranges, "1,3,5-8");

    // No NUL anywhere in the array, and bytes after the record that are not NUL either.
    struct {
        TPDF_ConvertOptions record;
        char after[16];
    } unterminated;
    // The record is filled from the defaults first, so that the page range is the one unusual
    // field in it.
    unterminated.record = defaultRecord();
    std::memset(unterminated.record.page_ranges, '1', sizeof unterminated.record.page_ranges);
    std::memset(unterminated.after, '9', sizeof unterminated.after);
    // The expected string is the array's 256 bytes and no more. A conversion that read on until a
    // NUL would return a longer string, or one with other bytes at its end.
    EXPECT_EQ(nimbra::conversion::to_convert_options(unterminated.record).page_ranges, std::string(256, '1'));
}

TEST_F(FlatInterfaceTest, ImageConversionsMatchTheClassInterface)
{
    const auto pdf = folder.makePdfFromPages(
        "page.pdf", {"%%MediaBox 0 0 120 90\n0.8 0.2 0.2 rg 10 10 50 40 re f\n0.7 g 70 20 30 30 re f\n",
                     "%%MediaBox 0 0 120 90\n0 0 1 rg 20 20 80 50 re f\n"});
    TPDF_ConvertOptions record = defaultRecord();
    record.image_color_mode = 2;
    record.image_type = 3;
    // Both folders exist before the calls, so the pages are written into them as image_1.png and
    // image_2.png. Separate folders keep the second run from finding the names taken and numbering
    // its files differently.
    std::filesystem::create_directories(folder.file("flat"));
    std::filesystem::create_directories(folder.file("classes"));
    ASSERT_EQ(TPDF_StartPDFToImage(pdf.c_str(), "", folder.file("flat").c_str(), record, nullptr),
              nimbra::base::kSuccess);
    // The class interface gets its options from the same record, so any difference in the files
    // comes from the calls and not from the settings.
    ASSERT_EQ(nimbra::conversion::TPDFConversion::StartPDFToImage(pdf.c_str(), "", folder.file("classes").c_str(),
                                                                  nimbra::conversion::to_convert_options(record),
                                                                  nullptr),
              nimbra::base::kSuccess);
    for (const std::string name : {"image_1.png", "image_2.png"}) {
        const std::string flat = folder.readFile("flat/" + name);
        // Two empty results would compare equal, so the flat file is first shown to have content.
        EXPECT_FALSE(flat.empty()) << name;
        EXPECT_EQ(flat, folder.readFile("classes/" + name)) << name;
        // In the format, %k is the number of different colours in the picture. The red box and the
        // two grey levels of the page must have come down to two.
        ToolResult id = runTool({"identify", "-quiet", "-format", "%[colorspace] %k", folder.file("flat/" + name).string()});
        EXPECT_EQ(id.output, "Gray 2") << name;  // two colours: black and white
    }
    // An unreadable range answers as the class interface does.
    std::strcpy(record.page_ranges, "a-b");
    EXPECT_EQ(TPDF_StartPDFToImage(pdf.c_str(), "", folder.file("flat").c_str(), record, nullptr),
              nimbra::base::kLoadFailed);
}

TEST_F(FlatInterfaceTest, DocumentAiCallsAnswerAsTheClassInterface)
{
    // With the model released, both interfaces start from the same state. The comparisons below
    // are of the returned codes for an image that does not exist, so no network has to give a
    // result.
    LibraryManager::ReleasePagemindModel();
    pm_detection* detections = nullptr;
    int count = -1;
    const std::string missing = folder.file("missing.png").string();
    EXPECT_EQ(TPDF_LayoutAnalysis(missing.c_str(), &detections, &count),
              TPDFPagemind::LayoutAnalysis(missing.c_str(), &detections, &count));
    EXPECT_EQ(TPDF_TableRec(missing.c_str(), nullptr, &count), TPDFPagemind::TableRec(missing.c_str(), nullptr, &count));
    EXPECT_EQ(TPDF_StampDetection(missing.c_str(), &detections, &count),
              TPDFPagemind::StampDetection(missing.c_str(), &detections, &count));
    EXPECT_EQ(TPDF_MagicColor(missing.c_str(), folder.file("out.png").c_str()),
              TPDFPagemind::MagicColor(missing.c_str(), folder.file("out.png").c_str()));

    const int english[] = {3};
    TPDF_SetPagemindModel(PAGEMIND_TEST_PACKAGE, english, 1);  // text networks only
    pm_ocr_det* quads = nullptr;
    pm_ocr_rec* texts = nullptr;
    // The package is loaded for this part, so the failure is that of the missing image and not of
    // a missing model. The absolute code is checked first, then the agreement with the class
    // interface.
    EXPECT_EQ(TPDF_Ocr(missing.c_str(), &quads, &texts, &count), nimbra::base::kLoadFailed);
    EXPECT_EQ(TPDF_Ocr(missing.c_str(), &quads, &texts, &count),
              TPDFPagemind::Ocr(missing.c_str(), &quads, &texts, &count));
    // A null image is refused as an argument, which is a different answer from that for an image
    // that cannot be loaded.
    EXPECT_EQ(TPDF_Ocr0(nullptr, 10, &quads, &texts, &count), nimbra::base::kInvalidArgument);
    EXPECT_EQ(bridge_state().ocr, nullptr);  // the call's own handle went again

    // The structure is zeroed because it is handed to the release function below even though the
    // call had no image to fill it from.
    pm_dewarp dewarp{};
    EXPECT_EQ(TPDF_Dewarp(missing.c_str(), &dewarp, nullptr), TPDFPagemind::Dewarp(missing.c_str(), &dewarp, nullptr));
    // The release functions have to accept null pointers and an empty table list. There is no
    // value to check: the test passes by coming through these calls.
    TPDF_OcrRelease(nullptr, nullptr);
    TPDF_LayoutAnalysisRelease(nullptr);
    TPDF_MagicColorRelease(nullptr);
    TPDF_DewarpRelease(&dewarp);
    pm_table* tables = nullptr;
    TPDF_TableRecRelease(&tables, 0);
}

}  // namespace
}  // namespace orlo::test
