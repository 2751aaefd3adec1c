// The library manager: version bytes, the font folder, page counts against qpdf, the OCR
// result and languages as the bridge receives them, model package failures and the log switches.

#include "FrontFixtures.h"

#include <cstring>

#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/library_manager.h"
#include "conversion/model/pagemind_model_c.h"

using nimbra::common::Converter;
using nimbra::common::LibraryManager;
using nimbra::model::bridge_state;

namespace orlo::test {
namespace {

// Tests reach the library manager through static calls, so the log switches and the model outlive
// the test that set them. TearDown undoes both before the base fixture does its own cleaning up.
class LibraryManagerTest : public FrontTest {
protected:
    void TearDown() override
    {
        LibraryManager::SetLogger(false, false);
        LibraryManager::ReleasePagemindModel();
        FrontTest::TearDown();
    }
};

// Takes the expected count from the tool's printed number. std::atoi turns unreadable output into
// 0, which is also what GetPageCount gives on failure, so the exit code is checked too and a
// broken tool run cannot pass as agreement.
int qpdfPageCount(const std::filesystem::path& pdf, const std::string& password = "")
{
    std::vector<std::string> argv = {"qpdf", "--show-npages", pdf.string()};
    // The password goes in at index 1, ahead of the other arguments: qpdf, --password=user,
    // --show-npages, path. An empty password adds no argument.
    if (!password.empty())
        argv.insert(argv.begin() + 1, "--password=" + password);
    ToolResult r = runTool(argv);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return std::atoi(r.output.c_str());
}

TEST_F(LibraryManagerTest, TheVersionIsSixBytes)
{
    char buffer[16];
    // The filler shows how far GetVersion writes: byte 6 must still be '#' afterwards.
    std::memset(buffer, '#', sizeof buffer);
    LibraryManager::GetVersion(buffer);
    // The length is given because the sixth byte is the terminating zero: "3.2.2" is five
    // characters, and a string built without a length would stop before the zero.
    EXPECT_EQ(std::string(buffer, 6), std::string("3.2.2\0", 6));
    EXPECT_EQ(buffer[6], '#');
}

TEST_F(LibraryManagerTest, TheFontFolderIsTheResourceFoldersFontsFolder)
{
    // A trailing slash on the resource folder must not double the one before "fonts".
    for (const char* resources : {"/opt/orlo/res", "/opt/orlo/res/"}) {
        LibraryManager::Initialize(resources);
        EXPECT_EQ(Converter::get_font_file_path(), "/opt/orlo/res/fonts") << resources;
    }
    LibraryManager::Initialize(L"/wide/res");
    EXPECT_EQ(Converter::get_font_file_path(), "/wide/res/fonts");
    // With no resource folder the result is the relative path "fonts", without a leading slash.
    LibraryManager::Initialize("");
    EXPECT_EQ(Converter::get_font_file_path(), "fonts");
}

TEST_F(LibraryManagerTest, PageCountsAgreeWithQpdfAndFailuresCountNone)
{
    const auto seven = folder.makePdf("seven.pdf", 7);
    const auto three = folder.withObjectStreams(folder.makePdf("three.pdf", 3), "three-os.pdf");
    const auto locked = folder.encrypt(seven, "locked.pdf", "user", "owner", 256);
    folder.writeFile("notes.txt", "plain text, no PDF");
    EXPECT_EQ(LibraryManager::GetPageCount(seven.c_str(), ""), qpdfPageCount(seven));
    EXPECT_EQ(LibraryManager::GetPageCount(three.c_str(), ""), qpdfPageCount(three));
    EXPECT_EQ(LibraryManager::GetPageCount(locked.c_str(), "user"), qpdfPageCount(locked, "user"));
    const std::wstring wide = locked.wstring();
    // The locked file was made from the seven-page one, so the wide form must also count 7.
    EXPECT_EQ(LibraryManager::GetPageCount(wide.c_str(), L"user"), 7);

    // Four ways to fail: an encrypted file with the wrong password, a missing file, a text file
    // and an empty path.
    for (const std::string& path : {locked.string(), folder.file("missing.pdf").string(),
                                    folder.file("notes.txt").string(), std::string()})
        EXPECT_EQ(LibraryManager::GetPageCount(path.c_str(), "wrong"), 0) << path;
    // The cast picks the narrow overload; a bare nullptr would fit the wide one equally well.
    EXPECT_EQ(LibraryManager::GetPageCount(static_cast<const char*>(nullptr), nullptr), 0);
}

TEST_F(LibraryManagerTest, ReleaseClosesWhatAPageCountLeftOpenAndInitializeStartsAgain)
{
    const auto pdf = folder.makePdf("two.pdf", 2);
    EXPECT_EQ(LibraryManager::GetPageCount(pdf.c_str(), ""), 2);
    LibraryManager::Release();
    // Counting leaves its document open in PDFManager, so a null document here is the work of
    // Release.
    EXPECT_EQ(nimbra::base::PDFManager::get_document(), nullptr);
    LibraryManager::Initialize(folder.path().c_str());
    EXPECT_EQ(LibraryManager::GetPageCount(pdf.c_str(), ""), 2);
}

TEST_F(LibraryManagerTest, TheOcrResultIsThePageAnalysisText)
{
    LibraryManager::SetOCRResult("{\"layout\":[]}");
    EXPECT_EQ(Converter::get_ocr_json_str(), "{\"layout\":[]}");
    // Null replaces the earlier result with empty text; it does not keep it.
    LibraryManager::SetOCRResult(nullptr);
    EXPECT_EQ(Converter::get_ocr_json_str(), "");
}

TEST_F(LibraryManagerTest, LanguagesReachTheBridgeUnchangedAndPickTheFontFile)
{
    LibraryManager::Initialize("/res");
    LibraryManager::SetOCRLanguage({nimbra::base::kOcrJapanese, nimbra::base::kOcrEnglish});
    EXPECT_EQ(bridge_state().languages, (std::vector<pm_ocr_language>{5, 3}));
    EXPECT_EQ(Converter::get_font_file_path(), "/res/fonts/NotoSansJP-Regular.ttf");
    LibraryManager::SetOCRLanguage({});
    // An empty list changes nothing: both the bridge's languages and the font file stay as the
    // previous call left them.
    EXPECT_EQ(bridge_state().languages, (std::vector<pm_ocr_language>{5, 3}));
    EXPECT_EQ(Converter::get_font_file_path(), "/res/fonts/NotoSansJP-Regular.ttf");
}

TEST_F(LibraryManagerTest, AMissingModelPackageHasItsOwnCodeAndOtherFailuresAreTwentyNine)
{
    EXPECT_EQ(LibraryManager::SetPagemindModel("/no/such/package.pkg", {nimbra::base::kOcrEnglish}),
              nimbra::base::kModelPackageMissing);
    // The test package with an empty language list gives the general failure code, apart from the
    // one for a missing package.
    EXPECT_EQ(LibraryManager::SetPagemindModel(PAGEMIND_TEST_PACKAGE, {}), nimbra::base::kSetModelFailed);
    EXPECT_EQ(LibraryManager::SetPagemindModel(L"/no/such/package.pkg", {nimbra::base::kOcrEnglish}),
              nimbra::base::kModelPackageMissing);
    // After the failed load both handles are null, yet the path that was asked for is kept,
    // converted from the wide form.
    const nimbra::model::BridgeState state = bridge_state();
    EXPECT_EQ(state.det, nullptr);
    EXPECT_EQ(state.table, nullptr);
    EXPECT_EQ(state.model_path, "/no/such/package.pkg");
}

TEST_F(LibraryManagerTest, TheLogSwitchesSilenceAllButErrorLines)
{
    const auto pdf = folder.makePdf("one.pdf");
    // Makes the same three calls for each pair of switches, so the captured texts differ only by
    // what the switches let through.
    auto printedBy = [&](bool info, bool warning) {
        LibraryManager::SetLogger(info, warning);
        testing::internal::CaptureStdout();
        LibraryManager::Initialize("/res");
        LibraryManager::GetPageCount("", "");                                  // a warning line
        LibraryManager::GetPageCount(folder.file("missing.pdf").c_str(), "");  // an error line
        return testing::internal::GetCapturedStdout();
    };
    const std::string quiet = printedBy(false, false);
    EXPECT_EQ(quiet.find("[INFO]"), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("[WARNING]"), std::string::npos) << quiet;
    // Error lines have no switch: this one is printed with both others off.
    EXPECT_NE(quiet.find("[ERROR] load_document\topen file "), std::string::npos) << quiet;

    const std::string info = printedBy(true, false);
    EXPECT_NE(info.find("[INFO] Initialize\tnimbrakit initialize.\n"), std::string::npos) << info;
    EXPECT_EQ(info.find("[WARNING]"), std::string::npos) << info;

    const std::string warnings = printedBy(false, true);
    EXPECT_EQ(warnings.find("[INFO]"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("[WARNING] load_document\tinput path is empty"), std::string::npos) << warnings;
}

}  // namespace
}  // namespace orlo::test
