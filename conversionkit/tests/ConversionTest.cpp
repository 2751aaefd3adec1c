// The start methods and the library manager over the real conversion library: page images end
// to end, the formats whose writers the library has (or the answer while it has none), the busy
// answer, cancel from another thread, the progress relay in both modes, languages, the model
// package, page counts and the version.

#include "KitFixtures.h"

#include "conversionkit/LibraryManager.h"
#include "conversionkit/TPDFConversion.h"

#include "conversion/base/ocr_language.h"
#include "conversion/model/pagemind_model_c.h"
#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>
#include <utility>
#include <vector>

namespace orlo::test {
namespace {

namespace fs = std::filesystem;
using Report = std::pair<int, int>;

std::vector<Report> expectedReports(int total)
{
    std::vector<Report> reports;
    for (int k = 1; k <= total; ++k)
        reports.push_back({k, total});
    return reports;
}

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Runs the GUI thread's events until `done` holds or five seconds have passed.
template <class Predicate>
void runEventsUntil(Predicate done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The files of a folder, by name.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ImageOptions pngPages(const QString& ranges = QString())
{
    ImageOptions options;
    options.setType(ImageTypePng);
    options.setPageRanges(ranges);
    return options;
}

class ConversionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        LibraryManager::setProgress(nullptr, false);
        LibraryManager::releasePagemindModel();
        QCoreApplication::processEvents();
    }

    FixtureFolder folder;
};

TEST_F(ConversionTest, TheVersionIsTheLibrarys)
{
    EXPECT_EQ(LibraryManager::getVersion(), QStringLiteral("3.2.2"));
}

TEST_F(ConversionTest, PageCountsOfFilesThatOpenAndOfThoseThatDoNot)
{
    const fs::path two = folder.makePdf("two.pdf", 2);
    const fs::path locked = folder.encrypt(two, "locked.pdf", "user", "owner", 256);
    EXPECT_EQ(LibraryManager::getPageCount(qpath(two), QString()), 2);
    EXPECT_EQ(LibraryManager::getPageCount(qpath(locked), QStringLiteral("user")), 2);
    EXPECT_EQ(LibraryManager::getPageCount(qpath(locked), QString()), 0);
    EXPECT_EQ(LibraryManager::getPageCount(qpath(folder.file("missing.pdf")), QString()), 0);
}

TEST_F(ConversionTest, PagesBecomeImagesAndAPasswordOpensTheirDocument)
{
    const fs::path two = folder.makePdf("two.pdf", 2);
    const fs::path locked = folder.encrypt(two, "locked.pdf", "user", "owner", 128);
    EXPECT_EQ(TPDFConversion::startPDFToImage(qpath(two), QString(), qpath(folder.file("plain")), pngPages()), 0);
    EXPECT_EQ(filesIn(folder.file("plain")), (std::vector<std::string>{"image_1.png", "image_2.png"}));
    EXPECT_EQ(TPDFConversion::startPDFToImage(qpath(locked), QStringLiteral("user"), qpath(folder.file("locked")),
                                              pngPages(QStringLiteral("2"))),
              0);
    EXPECT_TRUE(fs::exists(folder.file("locked.png")));  // one page: the output file, named for its type

    EXPECT_EQ(TPDFConversion::startPDFToImage(qpath(locked), QStringLiteral("wrong"), qpath(folder.file("wrong")),
                                              pngPages()),
              nimbra::base::kPasswordRequired);
    EXPECT_EQ(TPDFConversion::startPDFToImage(QString(), QString(), qpath(folder.file("none")), pngPages()),
              nimbra::base::kLoadFailed);
    EXPECT_FALSE(fs::exists(folder.file("wrong")));
    EXPECT_FALSE(fs::exists(folder.file("none")));
}

// What a converted file says, its markup taken out: the parts of a ZIP package, the text layer of
// a PDF, the file itself otherwise.
std::string wordsOf(const fs::path& file, bool package, bool pdf)
{
    std::string text;
    if (package)
        text = orlo::test::runTool({"unzip", "-p", file.string()}).output;
    else if (pdf)
        text = orlo::test::runTool({"pdftotext", file.string(), "-"}).output;
    else if (std::ifstream in(file, std::ios::binary); in)
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    static const std::regex markup("<[^>]*>");
    return std::regex_replace(text, markup, " ");
}

// Each format converts a two-page document through its start method: the answer is 0 and the
// file it writes holds both pages' text (the pictures: one file a page).
TEST_F(ConversionTest, EveryFormatConvertsAndItsFileHoldsBothPages)
{
    const fs::path two = folder.makePdf("two.pdf", 2);
    const QString input = qpath(two);
    const struct {
        const char* name;
        bool package, pdf;
        std::function<int64_t(const QString&)> start;
        const char* written = nullptr;  // the package, when it is not the file asked for
    } formats[] = {
        {"out.docx", true, false,
         [&](const QString& out) { return TPDFConversion::startPDFToWord(input, QString(), out, WordOptions()); }},
        {"out.xlsx", true, false,
         [&](const QString& out) {
             ExcelOptions options;
             options.setAllContent(true);  // no table needed
             return TPDFConversion::startPDFToExcel(input, QString(), out, options);
         }},
        {"out.pptx", true, false,
         [&](const QString& out) { return TPDFConversion::startPDFToPpt(input, QString(), out, PptOptions()); }},
        {"out.html", false, false,
         [&](const QString& out) { return TPDFConversion::startPDFToHtml(input, QString(), out, HtmlOptions()); }},
        {"out.rtf", false, false,
         [&](const QString& out) { return TPDFConversion::startPDFToRtf(input, QString(), out, RtfOptions()); }},
        {"out.txt", false, false,
         [&](const QString& out) { return TPDFConversion::startPDFToTxt(input, QString(), out, TxtOptions()); }},
        // With its pictures (the default) the JSON text goes into a ZIP package with them.
        {"out.zip", true, false,
         [&](const QString& out) { return TPDFConversion::startPDFToJson(input, QString(), out, JsonOptions()); }},
        {"out-searchable.pdf", false, true,
         [&](const QString& out) {
             return TPDFConversion::startPDFToSearchablePDF(input, QString(), out, SearchablePdfOptions());
         }},
        // Markdown comes as a ZIP package of the text and its pictures, named after the text.
        {"notes.md", true, false,
         [&](const QString& out) {
             return TPDFConversion::startPDFToMarkdown(input, QString(), out, MarkdownOptions());
         },
         "notes.zip"},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        const fs::path output = folder.file("out") / format.name;
        fs::create_directories(output.parent_path());
        EXPECT_EQ(format.start(qpath(output)), 0);
        const fs::path written = format.written ? output.parent_path() / format.written : output;
        ASSERT_TRUE(fs::is_regular_file(written)) << testing::PrintToString(filesIn(output.parent_path()));
        const std::string words = wordsOf(written, format.package, format.pdf);
        EXPECT_NE(words.find("Page 1"), std::string::npos);
        EXPECT_NE(words.find("Page 2"), std::string::npos);
    }
    const fs::path images = folder.file("images");
    EXPECT_EQ(TPDFConversion::startPDFToImage(input, QString(), qpath(images), pngPages()), 0);
    EXPECT_EQ(filesIn(images).size(), 2u);
}

// With the test package loaded (text networks, no layout network) a conversion with the
// formats' default options, which ask for the AI layout, still converts.
TEST_F(ConversionTest, DefaultOptionsConvertWithAPackageThatHasNoLayoutNetwork)
{
    // The layout and table networks are optional: the package loads without them.
    ASSERT_EQ(LibraryManager::setPagemindModel(PAGEMIND_TEST_PACKAGE, {nimbra::base::kOcrEnglish}),
              nimbra::base::kSuccess);
    ASSERT_EQ(nimbra::model::bridge_state().model_path, PAGEMIND_TEST_PACKAGE);
    const fs::path two = folder.makePdf("two.pdf", 2);
    EXPECT_EQ(TPDFConversion::startPDFToImage(qpath(two), QString(), qpath(folder.file("images")), ImageOptions()),
              0);
    EXPECT_EQ(TPDFConversion::startPDFToTxt(qpath(two), QString(), qpath(folder.file("two.txt")), TxtOptions()), 0);
    EXPECT_EQ(TPDFConversion::startPDFToWord(qpath(two), QString(), qpath(folder.file("two.docx")), WordOptions()), 0);
}

TEST_F(ConversionTest, DirectProgressRunsOnTheConvertingThreadBeforeEachChosenPage)
{
    const fs::path five = folder.makePdf("five.pdf", 5);
    std::vector<Report> reports;
    std::vector<std::thread::id> threads;
    LibraryManager::setProgress(
        [&](int current, int total) {
            reports.push_back({current, total});
            threads.push_back(std::this_thread::get_id());
        },
        false);
    int64_t result = -1;
    std::thread worker([&] {
        result = TPDFConversion::startPDFToImage(qpath(five), QString(), qpath(folder.file("images")),
                                                 pngPages(QStringLiteral("2-4")));
    });
    const std::thread::id workerId = worker.get_id();
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(reports, expectedReports(3));
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, workerId));
}

TEST_F(ConversionTest, MainThreadProgressArrivesInOrderOnTheGuiThreadAfterTheStart)
{
    const fs::path four = folder.makePdf("four.pdf", 4);
    std::vector<Report> reports;
    bool onGuiThread = true;
    LibraryManager::setProgress(
        [&](int current, int total) {
            reports.push_back({current, total});
            onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
        },
        true);
    std::atomic<int64_t> result = -1;
    std::thread worker([&] {
        result = TPDFConversion::startPDFToImage(qpath(four), QString(), qpath(folder.file("images")), pngPages());
    });
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(reports.empty()) << "reports ran before the GUI thread's events did";
    runEventsUntil([&] { return reports.size() >= 4; });
    EXPECT_EQ(reports, expectedReports(4));
    EXPECT_TRUE(onGuiThread);
}

TEST_F(ConversionTest, WithoutABlockNothingIsReportedAndTheConversionRuns)
{
    const fs::path two = folder.makePdf("two.pdf", 2);
    for (bool isMT : {true, false}) {
        LibraryManager::setProgress(nullptr, isMT);
        const fs::path output = folder.file(isMT ? "main" : "direct");
        EXPECT_EQ(TPDFConversion::startPDFToImage(qpath(two), QString(), qpath(output), pngPages()), 0) << isMT;
        EXPECT_EQ(filesIn(output).size(), 2u) << isMT;
    }
}

// Reports queued for the GUI thread run the block stored when they arrive: after release,
// none; after a replacement, the new one.
TEST_F(ConversionTest, QueuedReportsRunTheBlockStoredWhenTheyArrive)
{
    const fs::path three = folder.makePdf("three.pdf", 3);
    std::vector<Report> first, second;
    LibraryManager::setProgress([&](int current, int total) { first.push_back({current, total}); }, true);
    ASSERT_EQ(TPDFConversion::startPDFToImage(qpath(three), QString(), qpath(folder.file("a")), pngPages()), 0);
    LibraryManager::release();
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.empty());
    LibraryManager::initialize(QString::fromStdString(resourceFolder()));

    LibraryManager::setProgress([&](int current, int total) { first.push_back({current, total}); }, true);
    ASSERT_EQ(TPDFConversion::startPDFToImage(qpath(three), QString(), qpath(folder.file("b")), pngPages()), 0);
    LibraryManager::setProgress([&](int current, int total) { second.push_back({current, total}); }, true);
    runEventsUntil([&] { return second.size() >= 3; });
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, expectedReports(3));
}

// A converting thread and the thread that waits for its progress, for the tests that act
// while a conversion runs.
class RunningConversion {
public:
    RunningConversion(const fs::path& input, const fs::path& output)
    {
        LibraryManager::setProgress(
            [this](int current, int) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_page = current;
                m_changed.notify_all();
            },
            false);
        m_thread = std::thread([this, input, output] {
            m_result = TPDFConversion::startPDFToImage(qpath(input), QString(), qpath(output), pngPages());
        });
    }
    ~RunningConversion()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Waits until the conversion reached page `page` (true) or ended first.
    bool reached(int page)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_page >= page; });
    }
    int64_t result()
    {
        m_thread.join();
        return m_result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_page = 0;
    std::atomic<int64_t> m_result = -1;
    std::thread m_thread;
};

TEST_F(ConversionTest, AStartWhileAConversionRunsIsBusyAndCancelFromAnotherThreadStopsIt)
{
    const fs::path fifty = folder.makePdf("fifty.pdf", 50);
    const fs::path output = folder.file("images");
    RunningConversion running(fifty, output);
    ASSERT_TRUE(running.reached(2));
    EXPECT_EQ(TPDFConversion::startPDFToImage(qpath(fifty), QString(), qpath(folder.file("second")), pngPages()),
              nimbra::base::kConversionRunning);
    EXPECT_EQ(TPDFConversion::startPDFToWord(qpath(fifty), QString(), qpath(folder.file("second.docx")),
                                             WordOptions()),
              nimbra::base::kConversionRunning);
    std::thread([] { TPDFConversion::cancel(); }).join();
    EXPECT_EQ(running.result(), nimbra::base::kCancelled);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(fs::exists(folder.file("second")));
}

TEST_F(ConversionTest, CancelWhileIdleDoesNothing)
{
    TPDFConversion::cancel();
    const fs::path two = folder.makePdf("two.pdf", 2);
    EXPECT_EQ(TPDFConversion::startPDFToImage(qpath(two), QString(), qpath(folder.file("images")), pngPages()), 0);
}

// The block is replaced from another thread while the converting thread calls it: each report
// reaches one of the two blocks, the later ones the new block.
TEST_F(ConversionTest, TheBlockCanBeReplacedWhileTheConversionCallsIt)
{
    const fs::path twenty = folder.makePdf("twenty.pdf", 20);
    std::atomic<int> late = 0;
    RunningConversion running(twenty, folder.file("images"));
    ASSERT_TRUE(running.reached(2));
    std::thread replacer([&] { LibraryManager::setProgress([&](int, int) { ++late; }, false); });
    EXPECT_EQ(running.result(), 0);
    replacer.join();
    EXPECT_GT(late.load(), 0);
    EXPECT_LE(late.load(), 18);
}

TEST_F(ConversionTest, LanguagesReachTheLibraryInOrderNarrowedTo32Bits)
{
    LibraryManager::setOCRLanguage({nimbra::base::kOcrEnglish, nimbra::base::kOcrLatin});
    EXPECT_EQ(nimbra::model::bridge_state().languages, (std::vector<pm_ocr_language>{3, 6}));
    LibraryManager::setOCRLanguage({(int64_t(1) << 32) + nimbra::base::kOcrKorean});
    EXPECT_EQ(nimbra::model::bridge_state().languages, (std::vector<pm_ocr_language>{4}));
    LibraryManager::setOCRLanguage({});  // the library keeps what it has
    EXPECT_EQ(nimbra::model::bridge_state().languages, (std::vector<pm_ocr_language>{4}));
}

TEST_F(ConversionTest, AModelPackageThatDoesNotLoadAnswers29AndAMissingOne85)
{
    EXPECT_EQ(LibraryManager::setPagemindModel(qpath(folder.file("missing.pkg")), {nimbra::base::kOcrEnglish}),
              nimbra::base::kModelPackageMissing);
    EXPECT_EQ(LibraryManager::setPagemindModel(PAGEMIND_TEST_PACKAGE, {}), nimbra::base::kSetModelFailed);
    // The test package holds no layout or table network, which are optional.
    EXPECT_EQ(LibraryManager::setPagemindModel(PAGEMIND_TEST_PACKAGE, {nimbra::base::kOcrLatin}),
              nimbra::base::kSuccess);
    const nimbra::model::BridgeState state = nimbra::model::bridge_state();
    EXPECT_EQ(state.model_path, PAGEMIND_TEST_PACKAGE);
    EXPECT_EQ(state.languages, (std::vector<pm_ocr_language>{6}));
}

}  // namespace
}  // namespace orlo::test
