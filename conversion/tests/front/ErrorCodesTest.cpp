// What the front door answers when a conversion cannot be done: each cause its own code and
// sentence, through the real writers; and no error line for a feature nobody asked for.

#include "FrontFixtures.h"

#include <set>

#include "conversion/library_manager.h"
#include "conversion/nimbra_conversion.h"
#include "conversion/utils/nim_logger.h"

using nimbra::base::ConvertOptions;
using nimbra::base::ErrorCode;
using nimbra::conversion::TPDFConversion;

namespace orlo::test {
namespace {

namespace fs = std::filesystem;

using Start = ErrorCode (*)(const char*, const char*, const char*, const ConvertOptions&, nimbra::common::OCRCallback);

// The eight writers share one signature, so one function pointer type calls them all. The name is
// both the output file's name, whose ending fits the format, and the label in a failure's trace.
const struct Writer {
    const char* name;
    Start start;
} kWriters[] = {
    {"out.txt", &TPDFConversion::StartPDFToTxt},   {"out.docx", &TPDFConversion::StartPDFToWord},
    {"out.xlsx", &TPDFConversion::StartPDFToExcel}, {"out.html", &TPDFConversion::StartPDFToHtml},
    {"out.pptx", &TPDFConversion::StartPDFToPpt},  {"out.md", &TPDFConversion::StartPDFToMarkdown},
    {"out.rtf", &TPDFConversion::StartPDFToRtf},   {"out.json", &TPDFConversion::StartPDFToJson},
};

// Options under which a plain conversion succeeds with every writer. The AI layout, which is on by
// default, is switched off so that no model is needed. The whole content goes into the workbook,
// because the test pages have no tables and a workbook of tables only would end in kNoTableFound.
ConvertOptions plainOptions()
{
    ConvertOptions o;
    o.enable_ai_layout = false;
    o.excel_all_content = true;
    return o;
}

TEST_F(FrontTest, EachReasonAConversionCannotBeDoneHasItsOwnCode)
{
    const fs::path good = folder.makePdf("good.pdf", 2);
    const fs::path locked = folder.encrypt(good, "locked.pdf", "user", "owner", 256);
    folder.writeFile("text.pdf", "not a PDF at all");
    const fs::path cut = folder.truncated(good, "cut.pdf", 10);
    folder.writeFile("plain-file", "x");
    // The locked file comes with no password, a wrong one and the right one. The last case
    // succeeds, which shows that the password alone caused the first two failures and not the
    // encrypted file.
    const struct Case {
        fs::path input;
        std::string password;
        fs::path output_folder;
        ErrorCode expected;
    } cases[] = {
        {locked, "", folder.path(), nimbra::base::kPasswordRequired},
        {locked, "wrong", folder.path(), nimbra::base::kPasswordRequired},
        {cut, "", folder.path(), nimbra::base::kLoadFailed},
        {folder.file("text.pdf"), "", folder.path(), nimbra::base::kLoadFailed},
        {folder.file("missing.pdf"), "", folder.path(), nimbra::base::kFileNotFound},
        // A folder that cannot be made: its parent is a file.
        {good, "", folder.file("plain-file") / "sub", nimbra::base::kOutputWriteFailed},
        {locked, "user", folder.path(), nimbra::base::kSuccess},
    };
    // Eight writers by seven cases make 56 conversions. The case that succeeds stands last and
    // each writer has its own output name, so no failing case finds a file an earlier success left
    // under the same name.
    for (const Writer& w : kWriters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + " " + c.input.filename().string() + " " + c.output_folder.string());
            const fs::path output = c.output_folder / w.name;
            EXPECT_EQ(w.start(c.input.c_str(), c.password.c_str(), output.c_str(), plainOptions(), nullptr),
                      c.expected);
        }
    }
    // This code comes from the library manager and not from a writer, so it is asked for once,
    // with a package path where no file was made.
    EXPECT_EQ(nimbra::common::LibraryManager::SetPagemindModel(folder.file("none.pkg").c_str(),
                                                               {nimbra::base::kOcrEnglish}),
              nimbra::base::kModelPackageMissing);

    // A set drops duplicates, so seven codes give seven entries only if no two share a sentence.
    // Two causes told in the same words would leave six.
    std::set<std::string> messages;
    for (ErrorCode code : {nimbra::base::kPasswordRequired, nimbra::base::kLoadFailed, nimbra::base::kFileNotFound,
                           nimbra::base::kOutputWriteFailed, nimbra::base::kModelPackageMissing,
                           nimbra::base::kNoModel, nimbra::base::kImageMissing})
        messages.insert(nimbra::base::error_message(code));
    EXPECT_EQ(messages.size(), 7u);
}

// A workbook of tables only, from pages that have none: an output folder that cannot take the
// workbook is the cause the user can act on, and is told first.
TEST_F(FrontTest, AWorkbookOfTablesOnlyTellsAnUnwritableFolderBeforeTheMissingTables)
{
    const fs::path good = folder.makePdf("good.pdf", 2);
    folder.writeFile("plain-file", "x");
    ConvertOptions tablesOnly = plainOptions();
    // The pages have no tables, so from here both cases carry that cause. The first adds a folder
    // that cannot be made, since its parent is a file, and the write failure must win. The second
    // takes that fault away, and the missing tables are told.
    tablesOnly.excel_all_content = false;
    const struct Case {
        fs::path output;
        ErrorCode expected;
    } cases[] = {
        {folder.file("plain-file") / "sub" / "out.xlsx", nimbra::base::kOutputWriteFailed},
        {folder.file("out.xlsx"), nimbra::base::kNoTableFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.string());
        EXPECT_EQ(TPDFConversion::StartPDFToExcel(good.c_str(), "", c.output.c_str(), tablesOnly, nullptr), c.expected);
    }
    // The folder's probe leaves nothing behind.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(FrontTest, AConversionWithoutRecognitionLogsNoError)
{
    const fs::path good = folder.makePdf("good.pdf", 1);
    // The capture starts after the fixture PDF is made, so the log holds the output of the
    // conversions alone. It has to be ended by GetCapturedStdout before another capture can begin.
    testing::internal::CaptureStdout();
    for (const Writer& w : kWriters)
        EXPECT_EQ(w.start(good.c_str(), "", folder.file(w.name).c_str(), plainOptions(), nullptr),
                  nimbra::base::kSuccess)
            << w.name;
    const std::string log = testing::internal::GetCapturedStdout();
    // One search covers all eight conversions. The whole log is printed on failure, because the
    // position found would not tell which line it was.
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
}

}  // namespace
}  // namespace orlo::test
