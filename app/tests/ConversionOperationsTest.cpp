/*
 * Tests PDF conversion from the options an operation builds up to whole runs through the queue.
 * The builder cases call makePlan alone and read back the plan; the naming cases run an operation
 * on the test's own thread with an absent input, because the output path is settled even when the
 * input cannot be opened. The queue and run cases convert small generated PDFs on another thread
 * and run the GUI event loop until the completions have arrived. The library's hold count, the
 * scanned page counter and the shared manager belong to the process, so a case that changes them
 * has to put them back.
 */
#include "conversion/PDFConvertObject.h"
#include "conversion/ZQConversionFailure.h"
#include "conversion/ZQConversionLibrary.h"
#include "conversion/ZQPDFConvert.h"
#include "conversion/ZQPDFConvertManager.h"
#include "conversionkit/TPDFConversion.h"
#include "document/TPDFDocument.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <mutex>

namespace orlo::test {
namespace {

// Without a name this is the fixture folder itself, with no slash at the end.
QString qpath(const FixtureFolder& folder, const QString& name = QString())
{
    const QString root = QString::fromStdString(folder.path().string());
    return name.isEmpty() ? root : root + QLatin1Char('/') + name;
}

// Creates an empty file, or empties an existing one; the size of 0 later shows whether a
// conversion has written over it. A failed ASSERT here leaves only this helper, so the calling
// test carries on.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Runs the GUI thread's events until `done` holds or five seconds pass.
template <class Done>
bool spinUntil(const Done& done)
{
    QElapsedTimer clock;
    clock.start();
    // processEvents returns at once when nothing is pending, so this polls rather than sleeps. The
    // 10 ms limit keeps a busy event queue from holding up the check of the clock.
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition met in the last pass still counts; false
    // means the time ran out.
    return done();
}

// Takes the options out of the plan's variant. If the plan holds another type, the failure is
// recorded and default options are returned, so the calling test goes on without dereferencing
// null.
template <class Options>
Options optionsOf(const ZQConvertPlan& plan)
{
    const Options* options = std::get_if<Options>(&plan.options);
    EXPECT_NE(options, nullptr);
    return options ? *options : Options();
}

TEST(ConversionTypes, ExtensionsFollowTheTargetTable)
{
    struct Case {
        std::optional<int64_t> type;
        std::optional<bool> extractTable;
        const char* extension;
    };
    // Only type 4 depends on the table flag: it gives "zip" when the flag is true and "csv" when
    // it is false or absent. Types 6 and 15 keep their extension with the flag set. Numbers
    // outside 0 to 17, and an absent type, give an empty string.
    const Case cases[] = {
        {0, std::nullopt, "docx"}, {1, false, "xlsx"}, {2, false, "pptx"},  {3, false, "rtf"},
        {4, false, "csv"},         {4, true, "zip"},   {4, std::nullopt, "csv"}, {5, false, "html"},
        {6, true, "txt"},          {7, false, "jpeg"}, {8, false, "jpg"},    {9, false, "png"},
        {10, false, "gif"},        {11, false, "tiff"}, {12, false, "tga"},  {13, false, "bmp"},
        {14, false, "jp2"},        {15, true, "json"}, {16, false, "zip"},   {17, false, "pdf"},
        {18, false, ""},           {-1, false, ""},    {std::nullopt, false, ""},
    };
    // An absent type is printed as -100 in a failure message, a number no row uses.
    for (const Case& c : cases)
        EXPECT_EQ(ZQPDFConvert::fileExtension(c.type, c.extractTable), QString::fromLatin1(c.extension))
            << c.type.value_or(-100);
    EXPECT_FALSE(zqPDFConvertType(-1));
    EXPECT_FALSE(zqPDFConvertType(18));
    EXPECT_EQ(zqPDFConvertType(9), ZQPDFConvertType::png);
}

TEST(ConversionBuilders, EachFormatFillsItsRow)
{
    // makePlan reads the fields at the time of the call, so a test sets them first. Recognition is
    // not switched on here, so the plan must come out with it off.
    auto word = ZQPDFConvertWord::create();
    word->layoutOptions = 0;
    word->isContainAnnotations = false;
    const WordOptions w = optionsOf<WordOptions>(word->makePlan());
    EXPECT_EQ(w.pageLayoutMode(), 0);
    EXPECT_FALSE(w.containAnnotation());
    EXPECT_FALSE(w.enableOCR());
    EXPECT_TRUE(w.enableAILayout());
    EXPECT_TRUE(w.containImage());  // the image fallback without recognition
    EXPECT_FALSE(w.formulaToImage());
    EXPECT_FALSE(w.output_document_per_page());

    auto ppt = ZQPDFConvertPPT::create();
    ppt->isAllowOCR = true;
    ppt->ocrLanguages = {6, 3};
    ppt->ocrOption = 2;
    const ZQConvertPlan pptPlan = ppt->makePlan();
    EXPECT_TRUE(optionsOf<PptOptions>(pptPlan).enableOCR());
    EXPECT_EQ(optionsOf<PptOptions>(pptPlan).ocrOption(), 2);
    // The languages travel in the plan itself, beside the format's options, and keep the order
    // they were given in.
    EXPECT_EQ(pptPlan.ocrLanguages, QList<int64_t>({6, 3}));
    EXPECT_TRUE(std::holds_alternative<RtfOptions>(ZQPDFConvertRTF::create()->makePlan().options));
    EXPECT_TRUE(std::holds_alternative<MarkdownOptions>(ZQPDFConvertMarkdown::create()->makePlan().options));

    auto html = ZQPDFConvertHTML::create();
    html->paneOptions = 1;
    EXPECT_EQ(optionsOf<HtmlOptions>(html->makePlan()).htmlPageOption(), 1);

    auto text = ZQPDFConvertText::create();
    text->isAllowOCR = true;
    text->isAuto = true;
    text->ocrLanguages = {3};
    const ZQConvertPlan textPlan = text->makePlan();
    EXPECT_EQ(textPlan.ocrLanguages, QList<int64_t>({16}));  // automatic, whatever the list holds
    EXPECT_FALSE(ZQPDFConvertText::create()->makePlan().ocrLanguages);  // no recognition: untouched

    auto csv = ZQPDFConvertCSV::create();
    csv->excelWorksheetOption = 2;
    // Page numbers start at 1, so 0 and -3 are dropped. The repeated 2 counts once, and the rest
    // is sorted and joined into ranges: 2, 3, 5 becomes "2-3,5".
    csv->pages = {5, 2, 2, 0, -3, 3};
    const ExcelOptions c = optionsOf<ExcelOptions>(csv->makePlan());
    // CSV has no options type of its own: it uses the Excel options with the CSV flag on.
    EXPECT_TRUE(c.CSVFormat());
    EXPECT_TRUE(c.containImage());
    EXPECT_EQ(c.pageLayoutMode(), 1);
    EXPECT_FALSE(c.AllContent());
    EXPECT_EQ(c.excelWorksheetOption(), 2);
    EXPECT_EQ(c.pageRanges(), "2-3,5");

    // For JSON the one flag switches both tables and images, so the two must follow it together in
    // either state.
    for (const bool inOne : {true, false}) {
        auto json = ZQPDFConvertJson::create();
        json->isAllInOneSheet = inOne;
        const JsonOptions j = optionsOf<JsonOptions>(json->makePlan());
        EXPECT_EQ(j.ContainTable(), inOne);
        EXPECT_EQ(j.containImage(), inOne);
    }

    const SearchablePdfOptions s = optionsOf<SearchablePdfOptions>(ZQPDFConvertSearchablePDF::create()->makePlan());
    EXPECT_TRUE(s.containImage());
    EXPECT_TRUE(s.contain_page_background_image());

    struct Dpi {
        int64_t dpi;
        float scaling;
    };
    // The scale is the resolution over the 72 points of a PDF inch: 300 / 72 = 4.1667, 72 / 72 = 1
    // and 150 / 72 = 2.0833.
    for (const Dpi& d : {Dpi{300, 4.1667f}, Dpi{72, 1.0f}, Dpi{150, 2.0833f}}) {
        auto image = ZQPDFConvertImage::create();
        // Two separate numbers: convertType is the target format, from which the extension table
        // gives "png" for 9, while imageType is what reaches the library's options as Type().
        image->convertType = 9;
        image->imageType = 3;
        image->imageDpi = d.dpi;
        const ImageOptions i = optionsOf<ImageOptions>(image->makePlan());
        EXPECT_NEAR(i.Scaling(), d.scaling, 0.0001) << d.dpi;
        EXPECT_EQ(i.Type(), 3);
        EXPECT_EQ(i.ColorMode(), 0);
        EXPECT_FALSE(i.PathEnhance());
    }
    // The base class has no format, so its plan carries the variant's empty alternative.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ZQPDFConvertPlain::create()->makePlan().options));
}

TEST(ConversionBuilders, TheExcelWorksheetRule)
{
    struct Case {
        bool extractTable;
        int64_t tableIndex;
        bool allInOne;
        bool allContent;
        int64_t worksheet;
    };
    // Without table extraction the whole content is converted and the sheet option follows
    // allInOne: 2 when true, 1 when false, whatever the table index. With extraction the index
    // decides: 1 and 2 are passed on, while 5 and -1 fall back to 0. The third row has allInOne
    // true and still gives 1, so the flag has no say there.
    const Case cases[] = {
        {false, 0, true, true, 2}, {false, 1, false, true, 1}, {true, 1, true, false, 1},
        {true, 2, false, false, 2}, {true, 5, false, false, 0}, {true, -1, false, false, 0},
    };
    for (const Case& c : cases) {
        auto excel = ZQPDFConvertExcel::create();
        excel->isExtractTable = c.extractTable;
        excel->extractTableIndex = c.tableIndex;
        excel->isAllInOneSheet = c.allInOne;
        const ExcelOptions e = optionsOf<ExcelOptions>(excel->makePlan());
        EXPECT_EQ(e.AllContent(), c.allContent) << c.tableIndex;
        EXPECT_EQ(e.excelWorksheetOption(), c.worksheet) << c.tableIndex;
    }
}

// Runs one operation as the queue does, on this thread, with an input that does not exist.
void runMissing(ZQPDFConvert& operation, const QString& folder, const QString& name)
{
    // The operation is started directly here, so the library has to be ready before start can
    // reach it.
    waitForConversionLibrary();
    operation.filePath = folder + QStringLiteral("/absent.pdf");
    operation.outputFolderPath = folder;
    operation.outputFileName = name;
    // Runs the operation to its end on this thread, so its path, error and finished state can be
    // read as soon as this returns.
    operation.start();
}

TEST(ConversionNaming, OutputsNeverMeetAnExistingFile)
{
    FixtureFolder folder;
    const QString root = qpath(folder);
    touch(root + "/Report.docx");
    auto first = ZQPDFConvertWord::create();
    runMissing(*first, root, "Report");
    EXPECT_EQ(first->outputFilePath, root + "/Report(1).docx");
    EXPECT_EQ(first->pathExtension, "docx");
    EXPECT_TRUE(first->isFinished());
    EXPECT_FALSE(first->isSuccessful);
    ASSERT_TRUE(first->errorInfo);  // the library's code for an input it cannot open
    EXPECT_NE(first->errorInfo->code, 0);
    // The number is chosen from what is on the disk, so the file with (1) is created by hand to
    // push the next name to (2).
    touch(root + "/Report(1).docx");
    auto second = ZQPDFConvertWord::create();
    runMissing(*second, root, "Report");
    EXPECT_EQ(second->outputFilePath, root + "/Report(2).docx");

    // Images go into a folder named after the document, so here an existing folder is the obstacle
    // and the new one is Scan(1). It is created even though the input cannot be opened.
    QDir().mkdir(root + "/Scan");
    auto image = ZQPDFConvertImage::create();
    image->convertType = 9;
    runMissing(*image, root, "Scan");
    EXPECT_EQ(image->outputFilePath, root + "/Scan(1)");
    EXPECT_TRUE(QFileInfo(root + "/Scan(1)").isDir());

    auto tables = ZQPDFConvertCSV::create();
    // With table extraction the output path is a folder without an extension, while pathExtension
    // says "zip".
    tables->isExtractTable = true;
    runMissing(*tables, root, "Tables");
    EXPECT_EQ(tables->outputFilePath, root + "/Tables");
    EXPECT_EQ(tables->pathExtension, "zip");
    EXPECT_TRUE(QFileInfo(root + "/Tables").isDir());

    // A CSV file per page or per table: their folder has the document's name, with no ".csv".
    for (const int64_t option : {0, 1}) {
        auto sheets = ZQPDFConvertCSV::create();
        sheets->excelWorksheetOption = option;
        const QString name = QStringLiteral("Sheets%1").arg(option);
        runMissing(*sheets, root, name);
        EXPECT_EQ(sheets->outputFilePath, root + "/" + name);
    }
    auto single = ZQPDFConvertCSV::create();
    // With option 2 the output is one file, so the path carries the extension instead of naming a
    // folder.
    single->excelWorksheetOption = 2;
    runMissing(*single, root, "Single");
    EXPECT_EQ(single->outputFilePath, root + "/Single.csv");

    auto flat = ZQPDFConvertImage::create();
    flat->convertType = 7;
    // With no folder of its own the output path is the chosen folder itself, and the file name
    // does not appear in it.
    flat->createSameNameFolder = false;
    runMissing(*flat, root, "Flat");
    EXPECT_EQ(flat->outputFilePath, root);

    struct Case {
        std::shared_ptr<ZQPDFConvert> operation;
        bool allInOne;
        const char* written;
    };
    // Report.docx exists by now, yet no number is added: only the same name with the same
    // extension is an obstacle. The Markdown run gets Report.zip again after the JSON run was
    // given it, so a failed run must leave no file behind.
    for (const Case& c : {Case{ZQPDFConvertJson::create(), true, "/Report.zip"},
                          Case{ZQPDFConvertJson::create(), false, "/Report.json"},
                          Case{ZQPDFConvertMarkdown::create(), false, "/Report.zip"}}) {
        c.operation->isAllInOneSheet = c.allInOne;
        runMissing(*c.operation, root, "Report");
        EXPECT_EQ(c.operation->outputFilePath, root + QString::fromLatin1(c.written));
    }
}

TEST(ConversionNaming, TheBaseClassAndACancelledOperationConvertNothing)
{
    FixtureFolder folder;
    bool called = false;
    auto plain = ZQPDFConvertPlain::create();
    // With no format there is nothing to convert, which is reported as no success but also as no
    // error.
    plain->callback = [&](bool success, const std::optional<ZQConvertError>& error) {
        called = true;
        EXPECT_FALSE(success);
        EXPECT_FALSE(error);
    };
    runMissing(*plain, qpath(folder), "Plain");
    // The callback can arrive through the event loop after start has returned. Waiting for it here
    // also keeps the captured local alive until it has been used.
    EXPECT_TRUE(spinUntil([&] { return called; }));

    bool cancelledCalled = false;
    auto cancelled = ZQPDFConvertWord::create();
    cancelled->callback = [&](bool, const std::optional<ZQConvertError>&) { cancelledCalled = true; };
    // Cancelled before it starts: the operation still counts as finished, but it picks no output
    // path and calls nobody.
    cancelled->cancel();
    runMissing(*cancelled, qpath(folder), "Cancelled");
    EXPECT_TRUE(cancelled->isFinished());
    EXPECT_TRUE(cancelled->outputFilePath.isEmpty());
    // Delivers whatever is pending; without this a callback still waiting in the event loop would
    // go unnoticed by the next check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(cancelledCalled);
}

TEST(ConversionNaming, ImageFilesAreNamedAfterTheDocumentPageAndImage)
{
    FixtureFolder folder;
    const auto pdf = folder.makePdf("Report.pdf", 3);
    // The page and image indexes count from 0 and are written from 1: (2, 9) gives "_Page3_10".
    // Without a document the part before "_Page" is empty.
    PDFConvertObject names;
    EXPECT_EQ(names.imageFileName(2, 0), "_Page3_1");
    names.document = TPDFDocument::createWithURL(QString::fromStdString(pdf.string()));
    EXPECT_EQ(names.imageFileName(2, 0), "Report_Page3_1");
    EXPECT_EQ(names.imageFileName(2, 9), "Report_Page3_10");
}

// Writes the manager's reports down as short texts, in the order they come, so that a test can
// compare the whole sequence at once. The lock lets handlers be called from more than one thread.
// Progress is only counted, since putting it in the list would mix the pages into the order of the
// items.
struct Recorder : ZQPDFConvertManagerDelegate {
    std::mutex lock;
    QStringList events;
    int64_t progressEvents = 0;
    void record(const QString& event)
    {
        const std::lock_guard guard(lock);
        events << event;
    }
    void convertManagerDidStart(ZQPDFConvertManager&) override { record("start"); }
    void convertManagerDidFinish(ZQPDFConvertManager&) override { record("finish"); }
    void convertManagerDidEndItem(ZQPDFConvertManager&, int64_t i, const std::shared_ptr<ZQPDFConvert>&) override
    {
        record(QStringLiteral("end %1").arg(i));
    }
    void convertManagerDidConvertItem(ZQPDFConvertManager&, int64_t i, const std::shared_ptr<ZQPDFConvert>&) override
    {
        record(QStringLiteral("convert %1").arg(i));
    }
    void convertManagerDidFailItem(ZQPDFConvertManager&, int64_t i, const std::shared_ptr<ZQPDFConvert>&,
                                   const ZQConvertError& error) override
    {
        record(QStringLiteral("fail %1 code %2").arg(i).arg(error.code));
    }
    void convertManagerProgressOfItem(ZQPDFConvertManager&, int64_t, const std::shared_ptr<ZQPDFConvert>&,
                                      int64_t) override
    {
        const std::lock_guard guard(lock);
        ++progressEvents;
    }
};

TEST(ConversionQueue, ItemsReportInOrderAndTheCountReturnsToZero)
{
    FixtureFolder folder;
    const QString root = qpath(folder);
    const QString pdf = QString::fromStdString(folder.makePdf("Two.pdf", 2).string());
    ZQPDFConvertManager manager;
    auto recorder = std::make_shared<Recorder>();
    manager.delegate = recorder;

    auto good = ZQPDFConvertText::create();
    good->filePath = pdf;
    auto missing = ZQPDFConvertText::create();
    missing->filePath = root + "/absent.pdf";
    auto plain = ZQPDFConvertPlain::create();
    // The three share a folder and a base name, but only the first writes a file, so its name
    // stays Out.txt without a number.
    for (const auto& operation : {std::shared_ptr<ZQPDFConvert>(good), std::shared_ptr<ZQPDFConvert>(missing),
                                  std::shared_ptr<ZQPDFConvert>(plain)}) {
        operation->outputFolderPath = root;
        operation->outputFileName = "Out";
    }
    manager.addOperations({good, missing, plain});
    // Not compared with 3, because the queue may already have finished some of the items when the
    // count is read.
    EXPECT_GE(manager.operationCount(), 1);
    manager.drain();
    EXPECT_EQ(manager.operationCount(), 0);
    // drain waits for the operations, not for their reports, so the event loop is run until the
    // last report is in.
    ASSERT_TRUE(spinUntil([&] { return recorder->events.contains("finish"); }));
    ASSERT_TRUE(missing->errorInfo);
    // The code is taken from the operation, so the test does not depend on which number the
    // library gives for an absent file.
    const QString failed = QStringLiteral("fail 1 code %1").arg(missing->errorInfo->code);
    // A failed item reports its failure in place of "convert" and then ends like the others, and
    // the queue goes on. Item 2 has no format and writes nothing, but it has no error either, so
    // it is reported as converted.
    EXPECT_EQ(recorder->events,
              QStringList({"start", "convert 0", "end 0", failed, "end 1", "convert 2", "end 2", "finish"}));
    EXPECT_EQ(recorder->progressEvents, 2);  // one before each page of the good one
    EXPECT_TRUE(QFileInfo::exists(root + "/Out.txt"));

    // Operations queued one by one raise the count by one each; it drops to 0 after the last.
    // The first waits in its first progress report, on the queue's thread, until the count has
    // been read: otherwise it may be done, and the count back to 0, before the test looks.
    int completions = 0;
    std::promise<void> counted;
    const std::shared_future<void> go = counted.get_future().share();
    auto held = ZQPDFConvertText::create();
    held->filePath = pdf;
    held->outputFolderPath = root;
    held->outputFileName = "Held";
    // The shared future is captured by value and stays ready once set, so the reports after the
    // first pass straight through.
    manager.add(held, [go](int64_t) { go.wait(); },
                [&](bool, const std::optional<ZQConvertError>&) { ++completions; });
    EXPECT_EQ(manager.operationCount(), 1);
    manager.add(ZQPDFConvertPlain::create(), {}, [&](bool, const std::optional<ZQConvertError>&) { ++completions; });
    EXPECT_EQ(manager.operationCount(), 2);
    // Must come before drain: the first operation is waiting for this value, and drain would wait
    // for that operation without end.
    counted.set_value();
    manager.drain();
    EXPECT_EQ(manager.operationCount(), 0);
    EXPECT_TRUE(spinUntil([&] { return completions == 2; }));

    // Clears the reports of the first batch. An empty list announces its start but no finish,
    // since there is no last item to trigger one.
    recorder->events.clear();
    manager.addOperations({});
    manager.drain();
    EXPECT_EQ(recorder->events, QStringList({"start"}));
    EXPECT_EQ(manager.operationCount(), 0);
}

TEST(ConversionLibraryLife, TheModelIsReleasedOnlyWhenNothingNeedsIt)
{
    // This first check holds only if the tests run earlier in the process have left no hold and no
    // queued conversion.
    EXPECT_EQ(conversionLibraryReleaseDecision(), ZQLibraryReleaseDecision::release);
    holdConversionLibrary();
    EXPECT_EQ(conversionLibraryReleaseDecision(), ZQLibraryReleaseDecision::held);
    int64_t scanned = 1;
    // The hold is still in place here, so the answer shows that scanned pages waiting are looked
    // at before the hold. The function captures the counter by reference, so setting it to 0 below
    // takes effect without registering again.
    setScannedPageQueueCount([&] { return scanned; });
    EXPECT_EQ(conversionLibraryReleaseDecision(), ZQLibraryReleaseDecision::correcting);
    scanned = 0;
    unholdConversionLibrary();
    EXPECT_EQ(conversionLibraryHoldCount, 0);
    EXPECT_EQ(conversionLibraryReleaseDecision(), ZQLibraryReleaseDecision::release);
    // The registered function refers to a local of this test, so it has to be removed before the
    // test returns.
    setScannedPageQueueCount({});

    // A conversion queued keeps the model: the shared queue's count is read. The conversion
    // waits in its first progress report until the check is made.
    FixtureFolder folder;
    // Locked by the test at first, so the progress report blocks on it in the converting thread.
    // The report takes the lock and lets it go at once, so that a later report could pass too.
    std::mutex gate;
    gate.lock();
    auto running = ZQPDFConvertText::create();
    running->filePath = QString::fromStdString(folder.makePdf("One.pdf").string());
    running->outputFolderPath = qpath(folder);
    running->outputFileName = "One";
    ZQPDFConvertManager::shared().add(
        running,
        [&gate](int64_t) {
            gate.lock();
            gate.unlock();
        },
        [](bool, const std::optional<ZQConvertError>&) {});
    EXPECT_EQ(conversionLibraryReleaseDecision(), ZQLibraryReleaseDecision::converting);
    // Unlocked on the thread that locked it, as a std::mutex requires. The drain that follows
    // keeps the gate alive until the conversion no longer uses it.
    gate.unlock();
    ZQPDFConvertManager::shared().drain();
    EXPECT_EQ(conversionLibraryReleaseDecision(), ZQLibraryReleaseDecision::release);
}

TEST(ConversionLibraryLife, InitialisationIsScheduledOnceAndConversionsWaitForIt)
{
    initializeConversionLibraryOnce();
    // The second call must not start a second initialisation, and the second wait below must
    // return although the first has already seen the end.
    initializeConversionLibraryOnce();
    waitForConversionLibrary();  // returns once the one initialisation has run
    waitForConversionLibrary();
    // Having no resource folder is accepted; if one is reported, it must really contain the fonts.
    EXPECT_TRUE(conversionLibraryResourceFolder().isEmpty()
                || QFileInfo::exists(conversionLibraryResourceFolder() + "/fonts/NotoSans-Regular.ttf"));
}

// Through the real library and the shared queue, as the convert dialog does it.
TEST(ConversionRuns, WordAndTextOfATwoPagePDFAndACancel)
{
    FixtureFolder folder;
    const QString root = qpath(folder);
    const QString pdf = QString::fromStdString(folder.makePdf("Report.pdf", 2).string());
    // An empty Report.docx takes the plain name, so the Word runs below have to number theirs.
    touch(root + "/Report.docx");
    struct Outcome {
        bool done = false;
        bool success = false;
        std::optional<ZQConvertError> error;
        QList<int64_t> pages;
    };
    // The moment and the way a run is stopped: through the library's own cancel, or through the
    // operation's stop, during the first page or before it is queued.
    enum class Stop { none, libraryAtFirstPage, operationAtFirstPage, operationBeforeItStarts };
    // Queues one operation on the shared manager and spins until its completion arrives. The
    // outcome is shared with both callbacks, so it outlives this call even if the wait times out.
    auto run = [&](const std::shared_ptr<ZQPDFConvert>& operation, Stop stop) {
        auto outcome = std::make_shared<Outcome>();
        operation->filePath = pdf;
        operation->outputFolderPath = root;
        operation->outputFileName = "Report";
        // Stopped before it is added, so the stop is already in place when its turn comes, however
        // quick the queue is.
        if (stop == Stop::operationBeforeItStarts)
            operation->stop();
        // A weak pointer, so that the progress callback handed over with the operation does not
        // keep that same operation alive.
        const std::weak_ptr<ZQPDFConvert> weak = operation;
        ZQPDFConvertManager::shared().add(
            operation,
            [outcome, stop, weak](int64_t page) {
                outcome->pages << page;  // the converting thread; read after the completion
                if (stop == Stop::libraryAtFirstPage)
                    TPDFConversion::cancel();
                if (const auto self = weak.lock(); self && stop == Stop::operationAtFirstPage)
                    self->stop();
            },
            [outcome](bool success, const std::optional<ZQConvertError>& error) {
                outcome->done = true;
                outcome->success = success;
                outcome->error = error;
            });
        EXPECT_TRUE(spinUntil([&] { return outcome->done; }));
        return outcome;
    };

    const auto word = ZQPDFConvertWord::create();
    const auto wrote = run(word, Stop::none);
    EXPECT_TRUE(wrote->success);
    EXPECT_FALSE(wrote->error);
    EXPECT_EQ(wrote->pages, QList<int64_t>({1, 2}));
    EXPECT_EQ(word->outputFilePath, root + "/Report(1).docx");
    EXPECT_GT(QFileInfo(root + "/Report(1).docx").size(), 0);
    EXPECT_EQ(QFileInfo(root + "/Report.docx").size(), 0);  // the existing file is untouched

    const auto text = ZQPDFConvertText::create();
    EXPECT_TRUE(run(text, Stop::none)->success);
    EXPECT_EQ(text->outputFilePath, root + "/Report.txt");
    QFile written(root + "/Report.txt");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString words = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(words.contains("Page 1") && words.contains("Page 2")) << words.toStdString();

    // A cancel made in the library, not through the operation, ends as an ordinary failure: code 1
    // with the general text. Its name is Report(2).docx, since the plain name and (1) are both
    // taken by now.
    const auto cancelled = ZQPDFConvertWord::create();
    const auto stopped = run(cancelled, Stop::libraryAtFirstPage);
    EXPECT_FALSE(stopped->success);
    ASSERT_TRUE(stopped->error);
    EXPECT_EQ(stopped->error->code, 1);
    EXPECT_EQ(conversionFailureTexts(stopped->error).informative, "Conversion Failed");
    EXPECT_EQ(cancelled->outputFilePath, root + "/Report(2).docx");

    // The user's stop of one operation: while it converts, or while it still waits in the
    // queue; either way it answers as cancelled and leaves nothing, not even its folder.
    for (const Stop stop : {Stop::operationAtFirstPage, Stop::operationBeforeItStarts}) {
        SCOPED_TRACE(int(stop));
        const auto images = ZQPDFConvertImage::create();  // into a folder of its own
        images->convertType = int64_t(ZQPDFConvertType::png);
        for (const std::shared_ptr<ZQPDFConvert>& operation : {std::shared_ptr<ZQPDFConvert>(ZQPDFConvertWord::create()),
                                                               std::shared_ptr<ZQPDFConvert>(images)}) {
            // Taken just before the run: the same listing afterwards means that neither a partial
            // file nor a new folder has been left. The files of the earlier runs stay in it.
            const QStringList before = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            const auto outcome = run(operation, stop);
            EXPECT_FALSE(outcome->success);
            EXPECT_TRUE(isConversionCancelled(outcome->error));
            // A stop during page 1 must keep page 2 from being reported, hence one entry; a stop
            // made before the start gives none.
            EXPECT_EQ(outcome->pages.size(), stop == Stop::operationAtFirstPage ? 1 : 0);
            EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        }
    }

    // The checks above have already run by this point; only the reading by LibreOffice is skipped
    // where it is not installed.
    if (!QFileInfo::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    const auto profile = folder.file("lo-profile");
    // A profile inside the fixture folder keeps this run apart from the user's own LibreOffice
    // settings and from an instance already open. timeout ends a hung process after 120 seconds,
    // which then shows up as a non-zero exit code.
    const ToolResult lo = runTool({"timeout", "120", "soffice", "-env:UserInstallation=file://" + profile.string(),
                                   "--headless", "--convert-to", "pdf", "--outdir", folder.file("lo").string(),
                                   folder.file("Report(1).docx").string()});
    ASSERT_EQ(lo.exitCode, 0) << lo.output;
    // The page layout keeps the text in frames: what LibreOffice lays out is read back from its PDF.
    const ToolResult read = runTool({"pdftotext", folder.file("lo/Report(1).pdf").string(), "-"});
    ASSERT_EQ(read.exitCode, 0) << lo.output << read.output;
    EXPECT_NE(read.output.find("Page 1"), std::string::npos) << read.output;
    EXPECT_NE(read.output.find("Page 2"), std::string::npos) << read.output;
}

TEST(ConversionFailures, EachCodeSelectsItsText)
{
    struct Case {
        int64_t code;
        const char* text;
    };
    // The last four rows share the general text: code 1, and the numbers 60, 0 and -7, which have
    // no text of their own.
    const Case cases[] = {
        {3, "Password required or incorrect password. Please re-enter your password and try again"},
        {7, "Malloc failure"},
        {100, "Unknown error in processing conversion. Please try again later"},
        {5, "Unknown error in processing PDF. Please try again later"},
        {2, "File not found or could not be opened. Check if your file exists or choose another file to convert"},
        {6, "Unsupported security scheme"},
        {4, "Page not found or content error"},
        {40, "Table not found"},
        {1, "Conversion Failed"},
        {60, "Conversion Failed"},
        {0, "Conversion Failed"},
        {-7, "Conversion Failed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conversionFailureMessage(c.code), QString::fromLatin1(c.text)) << c.code;
    // The message is the same general line for a known code and for no error at all; the code
    // changes only the informative text. Without an error both fields hold the general line.
    const ZQConversionFailureTexts table = conversionFailureTexts(ZQConvertError{QString(), 40});
    EXPECT_EQ(table.message, "Conversion Failed");
    EXPECT_EQ(table.informative, "Table not found");
    const ZQConversionFailureTexts none = conversionFailureTexts(std::nullopt);
    EXPECT_EQ(none.message, "Conversion Failed");
    EXPECT_EQ(none.informative, "Conversion Failed");
}

}  // namespace
}  // namespace orlo::test
