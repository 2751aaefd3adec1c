// The page loop and the entry points: progress, one document per page, the spreadsheet table
// rule, results for inputs that do not open, the busy answer, and Cancel from the converting
// thread and from others.

#include "FrontFixtures.h"
#include "TestWriter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

#include "support/PdfFromObjects.h"

#include "conversion/library_manager.h"
#include "conversion/model/pagemind_model_c.h"
#include "conversion/nimbra_conversion.h"
#include "conversion/tpdf_pagemind.h"

using nimbra::base::ConvertOptions;
using nimbra::common::Converter;
using nimbra::conversion::Convert;
using nimbra::conversion::g_current_convert_type;
using nimbra::conversion::TPDFConversion;

namespace orlo::test {
namespace {

// Lets one thread wait until another opens it.
class Gate {
public:
    // Nothing sets the flag back, so a gate stays open once opened and later waits return at once.
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // The predicate covers an open() that came before the wait as well as spurious wakeups; a bare
    // wait could sleep for good in the first case.
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Shared by the progress callback and the parser hook, so that one list shows the order in which
// the two ran. SetUp clears it for each test.
std::vector<std::pair<int, int>> g_progress;
void recordProgress(int current, int total)
{
    g_progress.emplace_back(current, total);
}

// Gives each test a five-page document, an output folder and a clean TestWriter record. The
// writer's records, the progress callback and the convert type are shared by the whole process, so
// tests must not rely on what an earlier one left there.
class PageLoopTest : public FrontTest {
protected:
    void SetUp() override
    {
        TestWriter::reset();
        g_progress.clear();
        g_current_convert_type = nimbra::base::kConvertWord;
        pdf = folder.makePdf("doc.pdf", 5).string();
        out = folder.path().string();
        options.enable_ai_layout = false;
    }
    void TearDown() override
    {
        TestWriter::reset();
        // The callback must go before the next test, since holdFirstPage works through pointers to
        // gates on a test's stack.
        nimbra::common::LibraryManager::SetProgress(nullptr);
        FrontTest::TearDown();
    }

    // Runs the page loop with TestWriter in place of a real writer, reading pdf, out and options
    // as they stand at the call. The default handle is the shared one that the cancel tests watch;
    // others pass their own to see whether it is touched.
    nimbra::base::ErrorCode convert(Converter** handle = &TPDFConversion::handle_,
                                    nimbra::common::OCRCallback callback = nullptr)
    {
        return Convert<TestWriter>(pdf.c_str(), "", out.c_str(), options, callback, handle);
    }

    std::string pdf;
    std::string out;
    ConvertOptions options;
    RecordingParser parser;
};

TEST_F(PageLoopTest, ProgressComesBeforeEachChosenPage)
{
    parser.install();
    parser.before = [](int) { g_progress.emplace_back(-1, -1); };  // marks where a page is parsed
    nimbra::common::LibraryManager::SetProgress(recordProgress);
    // The range picks three of five pages. Progress counts positions in that choice, 1 to 3 of 3,
    // while the parser gets zero-based indices 1, 3, 4 and the writer one-based numbers 2, 4, 5.
    options.page_ranges = "2,4-5";
    EXPECT_EQ(convert(), nimbra::base::kSuccess);
    EXPECT_EQ(g_progress, (std::vector<std::pair<int, int>>{{1, 3}, {-1, -1}, {2, 3}, {-1, -1}, {3, 3}, {-1, -1}}));
    EXPECT_EQ(parser.parsed, (std::vector<int>{1, 3, 4}));
    ASSERT_EQ(TestWriter::destroyed().size(), 1u);
    EXPECT_TRUE(TestWriter::destroyed()[0].valid);
    EXPECT_EQ(TestWriter::destroyed()[0].page_numbers, (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(TPDFConversion::handle_, nullptr);

    nimbra::common::LibraryManager::SetProgress(nullptr);
    g_progress.clear();
    // An empty range means the whole document, so the parser leaves five marks; with the callback
    // removed no progress entries join them.
    options.page_ranges = "";
    EXPECT_EQ(convert(), nimbra::base::kSuccess);
    EXPECT_EQ(g_progress.size(), 5u);  // only the parser's marks
}

TEST_F(PageLoopTest, OneDocumentPerPageSplitsBetweenPagesButNotAtTheLastValue)
{
    parser.install();
    options.output_document_per_page = true;
    struct Case {
        int format;
        std::string ranges;
        std::vector<std::vector<int>> documents;
    };
    // A document is closed after a page unless its number equals the last one in the list. In
    // "2,1,2" the first 2 equals the final 2, so page 1 joins it and the split comes after page 1,
    // giving {2, 1} and {2}. Images keep one writer whatever the option says.
    const std::vector<Case> cases = {
        {nimbra::base::kConvertWord, "1,2,3", {{1}, {2}, {3}}},
        {nimbra::base::kConvertWord, "2,1,2", {{2, 1}, {2}}},
        {nimbra::base::kConvertImage, "1,2,3", {{1, 2, 3}}},
    };
    for (const Case& c : cases) {
        TestWriter::reset();
        parser.install();
        g_current_convert_type = c.format;
        options.page_ranges = c.ranges;
        EXPECT_EQ(convert(), nimbra::base::kSuccess) << c.ranges;
        std::vector<std::vector<int>> documents;
        for (const TestWriter::Record& record : TestWriter::destroyed())
            documents.push_back(record.page_numbers);
        EXPECT_EQ(documents, c.documents) << "format " << c.format << " pages " << c.ranges;
        // Each writer made was also destroyed, so none is left over from a split.
        EXPECT_EQ(TestWriter::made(), (int)c.documents.size());
    }
}

TEST_F(PageLoopTest, EachPagesDocumentTakesTheNextFreeName)
{
    options.output_document_per_page = true;
    options.page_ranges = "1-3";
    std::filesystem::create_directories(folder.file("out"));
    struct Case {
        std::string given;
        std::vector<std::string> names;
    };
    // Three pages must leave three files. Given a folder, all are named after doc.pdf with a
    // rising number; given a file name, one document takes it and the other two fall back to
    // doc.docx and doc(1).docx.
    const std::vector<Case> cases = {
        {"out", {"doc(1).docx", "doc(2).docx", "doc.docx"}},
        {"out/result.docx", {"doc(1).docx", "doc.docx", "result.docx"}},
    };
    for (const Case& c : cases) {
        // Files left by the case before would take the free names and push the numbers up.
        std::filesystem::remove_all(folder.file("out"));
        std::filesystem::create_directories(folder.file("out"));
        TestWriter::reset();
        TestWriter::write_outputs(true);
        parser.install();
        out = folder.file(c.given).string();
        EXPECT_EQ(convert(), nimbra::base::kSuccess);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
            names.push_back(entry.path().filename().string());
        // The directory iterator promises no order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.given;
    }
}

TEST_F(PageLoopTest, SpreadsheetsWithoutTablesWriteNothingUnlessAllContentIsAsked)
{
    g_current_convert_type = nimbra::base::kConvertExcel;
    struct Case {
        bool all_content;
        bool csv;
        int kind;  // object kind the pages hold, -1 none
        nimbra::base::ErrorCode expected;
    };
    // All content lets a workbook without tables through, but CSV output still needs a table even
    // when all content is asked. A paragraph does not count as a table, while both the standard
    // and the unstandard kind do.
    const std::vector<Case> cases = {
        {true, false, -1, nimbra::base::kSuccess},
        {false, false, -1, nimbra::base::kNoTableFound},
        {true, true, -1, nimbra::base::kNoTableFound},
        {false, false, nimbra::base::kParagraph, nimbra::base::kNoTableFound},
        {false, false, nimbra::base::kStandardTable, nimbra::base::kSuccess},
        {false, true, nimbra::base::kUnstandardTable, nimbra::base::kSuccess},
    };
    for (const Case& c : cases) {
        TestWriter::reset();
        parser.add_kind = c.kind;
        parser.install();
        options.excel_all_content = c.all_content;
        options.excel_csv_format = c.csv;
        EXPECT_EQ(convert(), c.expected) << c.all_content << c.csv << c.kind;
        // A writer is made and destroyed even when no table is found; only its valid flag tells
        // the two outcomes apart.
        ASSERT_EQ(TestWriter::destroyed().size(), 1u);
        EXPECT_EQ(TestWriter::destroyed()[0].valid, c.expected == nimbra::base::kSuccess);
    }
}

// A PDF of `pages` pages, each showing its number, whose pages in `unreadable` (one-based) are
// `unreadable_page`, by default objects no reader can parse: mutool and poppler open the file and
// read the other pages.
std::string pdfWithUnreadablePages(const FixtureFolder& folder, int pages, const std::set<int>& unreadable,
                                   const std::string& unreadable_page = "\xAA\xBB /Type /Page >>")
{
    // Objects 1 to 3 are the catalog, the page tree and the font. The tree stays empty until the
    // loop has collected the page references. Page p then takes object 2p+2 and its content 2p+3,
    // so page 1 is objects 4 and 5.
    std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>", "", "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"};
    std::string kids;
    for (int p = 1; p <= pages; ++p) {
        const int page = int(objects.size()) + 1;
        kids += std::to_string(page) + " 0 R ";
        const std::string content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(p) + ") Tj ET";
        // An unreadable page replaces only the page object. Its content stream is still added, so
        // the numbers of all later objects stay the same.
        objects.push_back(unreadable.count(p) ? unreadable_page
                                              : "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents " +
                                                    std::to_string(page + 1) + " 0 R/Resources<</Font<</F1 3 0 R>>>>>>");
        objects.push_back("<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream");
    }
    objects[1] = "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages) + ">>";
    // The name holds only the two counts, so {2} and {4} of four pages share "unreadable-4-1.pdf".
    // Convert one such file before making the next.
    const std::string name = "unreadable-" + std::to_string(pages) + "-" + std::to_string(unreadable.size()) + ".pdf";
    folder.writeFile(name, pdfFromObjects(objects));
    return folder.file(name).string();
}

TEST_F(PageLoopTest, PagesThatDoNotLoadAreLeftOutNamedAndFailOnlyWhenNoneLoads)
{
    parser.install();
    struct Case {
        const char* what;
        std::set<int> unreadable;
        std::string ranges;
        bool per_page;
        nimbra::base::ErrorCode result;
        std::vector<std::vector<int>> documents;  // page numbers of each valid writer that went
        std::vector<int> skipped;
    };
    // A page that fails to load does not fail the conversion as long as another one loads. With
    // pages 1 and 4 unreadable, one document holds 2 and 3 and the skipped list is 1 and 4. With
    // one document per page, the unreadable page simply has no document, even when it is the last.
    const Case cases[] = {
        {"one in the middle", {2}, "", false, nimbra::base::kSuccess, {{1, 3, 4}}, {2}},
        {"the first and the last", {1, 4}, "", false, nimbra::base::kSuccess, {{2, 3}}, {1, 4}},
        {"every page", {1, 2, 3, 4}, "", false, nimbra::base::kLoadFailed, {}, {1, 2, 3, 4}},
        {"the only page of the range", {2}, "2", false, nimbra::base::kLoadFailed, {}, {2}},
        {"a page of its own document", {2}, "", true, nimbra::base::kSuccess, {{1}, {3}, {4}}, {2}},
        {"the last page of its own document", {4}, "", true, nimbra::base::kSuccess, {{1}, {2}, {3}}, {4}},
        {"none", {}, "", false, nimbra::base::kSuccess, {{1, 2, 3, 4}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWriter::reset();
        parser.install();
        pdf = pdfWithUnreadablePages(folder, 4, c.unreadable);
        options.page_ranges = c.ranges;
        options.output_document_per_page = c.per_page;
        EXPECT_EQ(convert(), c.result);
        std::vector<std::vector<int>> documents;
        // Only valid writers are compared, so a failed conversion counts as having no documents
        // even if a writer was made for it.
        for (const TestWriter::Record& record : TestWriter::destroyed())
            if (record.valid)
                documents.push_back(record.page_numbers);
        EXPECT_EQ(documents, c.documents);
        EXPECT_EQ(TPDFConversion::GetSkippedPages(), c.skipped);
        EXPECT_EQ(TPDFConversion::handle_, nullptr);
    }
    // A conversion that does not reach its page loop leaves no pages of an earlier one behind.
    options.page_ranges = "9";
    EXPECT_EQ(convert(), nimbra::base::kLoadFailed);
    EXPECT_TRUE(TPDFConversion::GetSkippedPages().empty());
}

// The fuzzer's page whose media box holds a number of 63 digits, which MuPDF reads as 30 by
// 1908874368 points: its text came out as nothing, and the conversion said it succeeded.
TEST_F(PageLoopTest, APageWithADamagedBoxIsLeftOutAndNamed)
{
    // The references fit the numbers pdfWithUnreadablePages hands out: page 1 is object 4, its
    // content is object 5 and the font is object 3. A change in that numbering must be made here
    // too.
    const std::string damaged = "<</Type/Page/Parent 2 0 R/MediaBox[0 0 30 " + std::string(63, '2') +
        "]/Contents 5 0 R/Resources<</Font<</F1 3 0 R>>>>>>";
    const auto text = folder.file("out.txt").string();
    pdf = pdfWithUnreadablePages(folder, 2, {1}, damaged);
    ASSERT_EQ(TPDFConversion::StartPDFToTxt(pdf.c_str(), "", text.c_str(), options, nullptr), nimbra::base::kSuccess);
    EXPECT_EQ(TPDFConversion::GetSkippedPages(), std::vector<int>{1});
    EXPECT_EQ(folder.readFile("out.txt").find("Page 1"), std::string::npos);
    EXPECT_NE(folder.readFile("out.txt").find("Page 2"), std::string::npos);

    // The damaged page alone leaves nothing to convert, so the result turns from success to
    // failure. The first run's text file is removed beforehand, so a file found at the end could
    // only come from this run.
    options.page_ranges = "1";
    std::filesystem::remove(text);
    EXPECT_EQ(TPDFConversion::StartPDFToTxt(pdf.c_str(), "", text.c_str(), options, nullptr), nimbra::base::kLoadFailed);
    EXPECT_EQ(TPDFConversion::GetSkippedPages(), std::vector<int>{1});
    EXPECT_FALSE(std::filesystem::exists(text));
}

TEST_F(PageLoopTest, InputsWithoutPagesSayWhyAndLeaveTheHandleAlone)
{
    parser.install();
    const auto locked = folder.encrypt(pdf, "locked.pdf", "user", "owner", 256).string();
    folder.writeFile("text.pdf", "not a PDF at all");
    struct Case {
        std::string input, password, ranges;
        nimbra::base::ErrorCode expected;
    };
    // Malformed ranges, and page 7 of a five-page file, are load failures. A wrong and an empty
    // password give the same code, and a missing file has its own, unlike one that exists but is
    // no readable PDF.
    const std::vector<Case> cases = {
        {pdf, "", "x-y", nimbra::base::kLoadFailed},
        {pdf, "", "3-", nimbra::base::kLoadFailed},
        {pdf, "", "7", nimbra::base::kLoadFailed},
        {locked, "wrong", "", nimbra::base::kPasswordRequired},
        {locked, "", "", nimbra::base::kPasswordRequired},
        {folder.file("missing.pdf").string(), "", "", nimbra::base::kFileNotFound},
        {folder.file("text.pdf").string(), "", "", nimbra::base::kLoadFailed},
        {folder.truncated(pdf, "cut.pdf", 10).string(), "", "", nimbra::base::kLoadFailed},
    };
    for (const Case& c : cases) {
        options.page_ranges = c.ranges;
        // Starts null for each case, so any converter left behind by a refused input would show.
        Converter* handle = nullptr;
        EXPECT_EQ(Convert<TestWriter>(c.input.c_str(), c.password.c_str(), out.c_str(), options, nullptr, &handle),
                  c.expected)
            << c.input << " " << c.ranges;
        EXPECT_EQ(handle, nullptr);
    }
    EXPECT_TRUE(parser.parsed.empty());
    // The same locked file with its right password is parsed in full. This shows that the parser
    // was in place all along and that the empty list above came from the refused inputs.
    options.page_ranges = "";
    EXPECT_EQ(Convert<TestWriter>(locked.c_str(), "user", out.c_str(), options, nullptr, &TPDFConversion::handle_),
              nimbra::base::kSuccess);
    EXPECT_EQ(parser.parsed.size(), 5u);
}

TEST_F(PageLoopTest, ASecondCallDuringThePageLoopIsRefusedAndChangesNothing)
{
    Gate inLoop, release;
    // Holds the conversion inside its first page, so the calls below are sure to meet a running
    // page loop.
    parser.before = [&](int index) {
        if (index == 0) {
            inLoop.open();
            release.wait();
        }
    };
    parser.install();
    g_current_convert_type = nimbra::base::kConvertWord;
    nimbra::base::ErrorCode first = nimbra::base::kUnknownError;
    std::thread conversion([&] {
        // convert() calls the template directly, so the thread takes the library mutex itself. The
        // main thread must still get its answer while the mutex is held: a call that waited for it
        // would never return, since the gate is opened only afterwards.
        std::lock_guard<std::recursive_mutex> lock(nimbra::conversion::library_mutex());
        first = convert();
    });
    inLoop.wait();
    const std::string image_out = folder.file("images").string();
    EXPECT_EQ(TPDFConversion::StartPDFToImage(pdf.c_str(), "", image_out.c_str(), {}, nullptr),
              nimbra::base::kConversionRunning);
    EXPECT_EQ(TPDFConversion::StartPDFToImage(L"/x.pdf", nullptr, L"/y", {}, nullptr),
              nimbra::base::kConversionRunning);
    // A Start call that goes ahead sets the type to image, as the cancelled image test shows; a
    // refused one must leave the running conversion's type alone.
    EXPECT_EQ(g_current_convert_type, nimbra::base::kConvertWord);
    EXPECT_FALSE(std::filesystem::exists(image_out));
    release.open();
    conversion.join();
    EXPECT_EQ(first, nimbra::base::kSuccess);
    EXPECT_EQ(TPDFConversion::handle_, nullptr);
}

// The progress callback carries only two numbers, so its gates are reached through globals. Set
// both before installing it: the callback tests only this pointer, and setting it back to null
// switches the hold off.
Gate* g_in_first_page = nullptr;
Gate* g_release_first_page = nullptr;
void holdFirstPage(int current, int)
{
    if (current == 1 && g_in_first_page) {
        g_in_first_page->open();
        g_release_first_page->wait();
    }
}

TEST_F(PageLoopTest, LibraryCallsFromOtherThreadsWaitForTheRunningConversion)
{
    Gate inLoop, release;
    g_in_first_page = &inLoop;
    g_release_first_page = &release;
    nimbra::common::LibraryManager::SetProgress(holdFirstPage);
    const std::string images = folder.file("pages").string();
    nimbra::base::ErrorCode first = nimbra::base::kUnknownError;
    std::thread conversion(
        [&] { first = TPDFConversion::StartPDFToImage(pdf.c_str(), "", images.c_str(), {}, nullptr); });
    inLoop.wait();

    const auto other = folder.makePdf("other.pdf", 2).string();
    // Both results start at -1, which stands for a call that has not returned yet.
    std::atomic<int> counted{-1};
    std::atomic<int> analysed{-1};
    std::thread count([&] { counted = nimbra::common::LibraryManager::GetPageCount(other.c_str(), ""); });
    std::thread analyse([&] {
        pm_detection* found = nullptr;
        int n = 0;
        analysed = nimbra::pagemind::TPDFPagemind::LayoutAnalysis("/no/such.png", &found, &n);
    });
    // Gives both threads time to reach their library calls while the conversion is still held in
    // its first page.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Opening another document now would close the one the conversion reads.
    EXPECT_EQ(counted, -1);
    EXPECT_EQ(analysed, -1);
    release.open();
    conversion.join();
    count.join();
    analyse.join();
    g_in_first_page = nullptr;
    EXPECT_EQ(first, nimbra::base::kSuccess);
    // Once the conversion is done the waiting call goes through and counts the two pages of the
    // other file.
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(analysed, nimbra::base::kUnknownError);  // no model package
    // One image for each of the five pages: the waiting calls did not disturb the document being
    // converted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(images), {}), 5);
}

TEST_F(PageLoopTest, CancelStopsTheConversionAtItsNextPageAndNothingIsWritten)
{
    TPDFConversion::Cancel();  // idle: nothing to do
    EXPECT_EQ(TPDFConversion::handle_, nullptr);

    // From another thread while the second page is being parsed.
    Gate inPage, cancelled;
    // The index is zero-based, so 1 is the second page. The hook keeps that page unfinished until
    // Cancel has returned.
    parser.before = [&](int index) {
        if (index == 1) {
            inPage.open();
            cancelled.wait();
        }
    };
    parser.install();
    nimbra::base::ErrorCode result = nimbra::base::kUnknownError;
    std::thread conversion([&] { result = convert(); });
    inPage.wait();
    TPDFConversion::Cancel();
    // Cancel clears the shared handle at once, while the converting thread is still inside the
    // page. If Cancel waited for that thread, this test would hang, because the gate opens only on
    // the next line.
    EXPECT_EQ(TPDFConversion::handle_, nullptr);
    cancelled.open();
    conversion.join();
    EXPECT_EQ(result, nimbra::base::kCancelled);
    EXPECT_EQ(parser.parsed, (std::vector<int>{0, 1}));  // no page after the cancel
    ASSERT_EQ(TestWriter::destroyed().size(), 1u);
    // The writer is still destroyed, but as invalid, although its first page had already been
    // parsed.
    EXPECT_FALSE(TestWriter::destroyed()[0].valid);
}

std::atomic<bool> g_cancel_in_progress{false};
// Runs inside the conversion's own progress call, so Cancel is entered from the converting thread
// and must not wait for that conversion to end. Progress 2 comes before the second page, when one
// page is already done.
void cancelAtSecondPage(int current, int)
{
    if (current == 2 && g_cancel_in_progress)
        TPDFConversion::Cancel();
}

TEST_F(PageLoopTest, CancelledImageConversionsLeaveNoFiles)
{
    nimbra::common::LibraryManager::SetProgress(cancelAtSecondPage);
    g_cancel_in_progress = true;
    const std::string images = folder.file("pages").string();
    EXPECT_EQ(TPDFConversion::StartPDFToImage(pdf.c_str(), "", images.c_str(), {}, nullptr), nimbra::base::kCancelled);
    g_cancel_in_progress = false;
    // The first page had been handled before the cancel, yet not even the output folder may
    // remain.
    EXPECT_FALSE(std::filesystem::exists(images));
    EXPECT_EQ(g_current_convert_type, nimbra::base::kConvertImage);
}

TEST_F(PageLoopTest, ACancelHammeringThreadNeverMeetsADestroyedConverter)
{
    std::atomic<bool> stop{false};
    // Calls Cancel without pause, so that it falls at many different moments of the conversions
    // below, including the start and end of a converter's life.
    std::thread hammer([&] {
        while (!stop)
            TPDFConversion::Cancel();
    });
    ConvertOptions small;
    // A small scale keeps the forty conversions short.
    small.image_scaling = 0.1f;
    int finished = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string images = folder.file("run" + std::to_string(i)).string();
        const auto result = TPDFConversion::StartPDFToImage(pdf.c_str(), "", images.c_str(), small, nullptr);
        // Whether a cancel lands within a run is a matter of timing, so both outcomes are
        // accepted; any other code is an error.
        EXPECT_TRUE(result == nimbra::base::kSuccess || result == nimbra::base::kCancelled) << result;
        finished += result == nimbra::base::kSuccess;
    }
    stop = true;
    hammer.join();
    // Whichever way the last run ended, no converter may stay registered.
    EXPECT_EQ(TPDFConversion::handle_, nullptr);
    (void)finished;
}

TEST_F(PageLoopTest, WideFormsWithANullPasswordConvertAsTheNarrowForms)
{
    ConvertOptions one;
    one.page_ranges = "3";
    one.image_type = nimbra::base::kImagePng;
    // Widens the path character by character, which is right only while the path is plain ASCII.
    const std::wstring input(pdf.begin(), pdf.end());
    const std::string narrow_out = folder.file("narrow.png").string();
    const std::string wide_out = folder.file("wide.png").string();
    EXPECT_EQ(TPDFConversion::StartPDFToImage(pdf.c_str(), "", narrow_out.c_str(), one, nullptr),
              nimbra::base::kSuccess);
    EXPECT_EQ(TPDFConversion::StartPDFToImage(input.c_str(), nullptr, std::wstring(wide_out.begin(), wide_out.end()).c_str(),
                                              one, nullptr),
              nimbra::base::kSuccess);
    // The page, options and input are the same, so the two files must match byte for byte, with
    // the null password acting as the empty one.
    EXPECT_EQ(folder.readFile("narrow.png"), folder.readFile("wide.png"));
}

TEST_F(PageLoopTest, ADefaultConversionWithTheShippedPackageParsesWithoutTheMissingLayout)
{
    // The shipped package holds the text-recognition networks only: it loads, with no layout handle.
    EXPECT_EQ(nimbra::common::LibraryManager::SetPagemindModel(PAGEMIND_TEST_PACKAGE, {nimbra::base::kOcrEnglish}),
              nimbra::base::kSuccess);
    EXPECT_EQ(*nimbra::model::det_handle_slot(), nullptr);
    parser.install();
    const ConvertOptions defaults;
    Converter* handle = nullptr;
    // Even as the file format's defaults are written (AI layout on), pages without a layout
    // network are parsed plainly.
    EXPECT_EQ(Convert<TestWriter>(pdf.c_str(), "", out.c_str(), defaults, nullptr, &handle), nimbra::base::kSuccess);
    EXPECT_EQ(parser.parsed.size(), 5u);

    // With no layout network loaded, the helper hands back the options with AI layout switched
    // off. Converting with them must work just as the defaults did.
    const ConvertOptions plain = nimbra::conversion::without_missing_layout(defaults, nullptr);
    EXPECT_FALSE(plain.enable_ai_layout);
    EXPECT_EQ(Convert<TestWriter>(pdf.c_str(), "", out.c_str(), plain, nullptr, &handle), nimbra::base::kSuccess);
    // The parser's list runs on across both conversions: five pages from the first and five from
    // this one.
    EXPECT_EQ(parser.parsed.size(), 10u);
    // Asked-for recognition and a caller's own analysis stay as they are.
    ConvertOptions ocr;
    ocr.enable_ocr = true;
    // AI layout stays on here although no layout network is loaded, because recognition was asked
    // for.
    EXPECT_TRUE(nimbra::conversion::without_missing_layout(ocr, nullptr).enable_ai_layout);
    EXPECT_TRUE(nimbra::conversion::without_missing_layout(defaults, [](const char*, bool) { return true; })
                    .enable_ai_layout);
    // This fixture's own TearDown does not release the model, so the test that loaded it does.
    nimbra::common::LibraryManager::ReleasePagemindModel();
}

}  // namespace
}  // namespace orlo::test
