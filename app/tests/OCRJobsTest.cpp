/*
 * Runs whole recognition jobs of ZQOCRManager on small PDFs and pictures and checks what they do
 * to the open document. A job takes its settings from a ZQOCRModel and replaces the chosen pages
 * in place, saves a PDF or text file, or hands back text; it then reports through a callback that
 * the fixture copies into its Outcome. Tests start a job, wait for that callback and read the
 * result back by page text, by which pages hold a picture and with command line PDF tools. Where a
 * test sets a model package, it does so for the whole process and releases it after the job.
 */
#include "OCRTestSupport.h"

#include "PagemindTestPackage.h"
#include "SignatureTestSupport.h"
#include "support/FixtureFolder.h"

#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/jobs/ZQPageRestoreUndo.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"

#include "conversionkit/LibraryManager.h"
#include "kit/document/TPDFDocument.h"
#include "kit/navigation/TPDFDestination.h"
#include "kit/navigation/TPDFOutline.h"
#include "kit/page/TPDFPage.h"
#include "kit/signature/TPDFSignature.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>
#include <set>

namespace orlo::test {
namespace {

// Page i of a document made from the first n words shows kWords[i], so tests compare page texts
// with this table by index. The range kWords to kWords + 5 makes five pages, ALPHA to ECHO.
const char* const kWords[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT"};

// Pages of one big word each; a null word leaves its page blank.
std::filesystem::path wordPages(const FixtureFolder& folder, const std::string& name, const std::vector<const char*>& words)
{
    std::vector<std::string> pages;
    for (const char* word : words) {
        // The %% lines give the page its size and font; a null word adds no drawing after them.
        // The 400 × 300 points come back in the checks that a replaced page keeps its size.
        std::string page = "%%MediaBox 0 0 400 300\n%%Font F1 Helvetica\n";
        if (word)
            page += std::string("BT /F1 40 Tf 60 150 Td (") + word + ") Tj ET\n";
        pages.push_back(page);
    }
    return folder.makePdfFromPages(name, pages);
}

// The pages of a document that show a picture, from 1, as pdfimages lists them on a saved copy.
std::set<int> picturePages(const FixtureFolder& folder, const std::shared_ptr<TPDFDocument>& document)
{
    // A random number in the name keeps the copies of several calls in one folder apart. Working
    // on a copy means that unsaved changes of the open document are listed too.
    const auto copy = folder.file("pictures-" + std::to_string(std::rand()) + ".pdf");
    EXPECT_TRUE(document->writeToFile(qpath(copy)));
    const ToolResult listed = runTool({"pdfimages", "-list", copy.string()});
    std::set<int> pages;
    const QStringList lines = QString::fromStdString(listed.output).split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // The columns are padded with spaces; after simplified() a single space parts them, with
        // the page number in field 0 and the kind in field 2. Soft masks are listed as another
        // kind and are passed over.
        const QStringList fields = lines.at(i).simplified().split(' ');
        if (fields.size() > 3 && fields.at(2) == "image")
            pages.insert(fields.at(0).toInt());
    }
    // A page with several pictures counts once. These numbers start at 1 while the jobs take
    // indexes from 0, so replaced indexes 2 and 4 show up here as 3 and 5.
    return pages;
}

// A page that does not exist and a page without text both give an empty string, so a check for
// emptiness says nothing about the page being there. Line breaks and repeated spaces are folded
// into single spaces.
QString pageString(const std::shared_ptr<TPDFDocument>& document, uint64_t index)
{
    auto page = document->pageAtIndex(index);
    return page ? page->string().value_or(QString()).simplified() : QString();
}

// What the completion callback last delivered. The wait looks at `called`, while `calls` goes on
// counting and so shows a job that reports more than once. A test that runs a second job has to
// reset the whole record first, or the wait would end at once on the old result.
struct Outcome {
    bool called = false;
    int calls = 0;
    std::shared_ptr<TPDFDocument> document;
    QString text;
    std::optional<ZQOCRFailure> error;
};

// Holds one manager and one outcome for each test. Jobs started with startPageOCR or
// startImageEnhancement report through the manager's OCRComplete, which SetUp fills in;
// makeSearchablePDF and recognizeImages are handed their callback in the call. Both ways lead to
// the same outcome when complete() is used.
class OCRJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = ZQOCRManager::create();
        // Records the paths the manager asks to have shown, so that a test can compare them.
        manager->revealFile = [this](const QString& path) { revealed << path; };
        manager->OCRComplete = complete();
    }
    ZQOCRManager::Complete complete()
    {
        // Writes into the fixture through `this`, so the callback must not be called after the
        // test object is gone.
        return [this](std::shared_ptr<TPDFDocument> document, QString text, std::optional<ZQOCRFailure> error) {
            outcome.called = true;
            ++outcome.calls;
            outcome.document = document;
            outcome.text = text;
            outcome.error = error;
        };
    }
    // The pages are indexes from 0. The record's pageRangeType is left at its starting value, all
    // pages, yet startPageOCR works on this list alone: with {2, 4} only the third and fifth page
    // change.
    std::shared_ptr<ZQOCRModel> englishPages(const QList<int64_t>& pages)
    {
        auto model = std::make_shared<ZQOCRModel>();
        model->language = "en-US";
        model->languageStringKey = "English";
        model->pageRange = pages;
        return model;
    }
    bool waitForOutcome() { return waitUntil([this] { return outcome.called; }, 120000); }

    FixtureFolder folder;
    std::shared_ptr<ZQOCRManager> manager;
    Outcome outcome;
    QStringList revealed;
};

TEST(OCRJobSettings, ANewRecordHasItsStartingValues)
{
    const ZQOCRModel model;
    // Starts as true; the conversion tests further down switch it off.
    EXPECT_TRUE(model.onlyScanedPage);
    EXPECT_FALSE(model.isOpenAuto || model.saveAsPDF || model.needTxT || model.imageEnhancement || model.imageCorrection);
    EXPECT_EQ(model.languageStringKey, "English");
    EXPECT_EQ(model.languageType, 3);
    EXPECT_EQ(model.ocrType, 1);
    EXPECT_EQ(model.saveType, ZQOCRSaveType::pdf);
    EXPECT_EQ(model.pageRangeType, ZQPageRange::allPages);
    // The pointer is set from the start and leads to an empty list, so a new record can be read
    // without a null check.
    ASSERT_TRUE(model.signatures);
    EXPECT_TRUE(model.signatures->empty());
    // A family already in the list is not added again, and the first appearance decides the place:
    // 6, 6, 3, 6 gives 6, 3.
    ZQOCRModel families;
    for (int64_t family : {6, 6, 3, 6})
        families.addLanguageFamily(family);
    EXPECT_EQ(families.languages, QList<int64_t>({6, 3}));
}

TEST(OCRJobSettings, PagesAndEnginesFollowTheModel)
{
    FixtureFolder folder;
    auto five = TPDFDocument::createWithURL(qpath(folder.makePdf("five.pdf", 5)));
    auto empty = TPDFDocument::create();
    // One row per way to choose pages. Typed ranges count from 1 and the result from 0, so "2-3"
    // gives 1, 2; the order typed is kept, so "5,3" gives 4, 2. Odd and even also go by the number
    // the user sees, which makes index 0 an odd page.
    struct Case {
        ZQPageRange type;
        QString text;
        QList<int64_t> explicitPages;
        QList<int64_t> expected;
    };
    // The value 6 reads the typed text just as custom does. The current page comes from the
    // model's own list, and an empty list there gives no pages.
    const Case cases[] = {
        {ZQPageRange::allPages, "", {}, {0, 1, 2, 3, 4}},
        {ZQPageRange::oddPages, "", {}, {0, 2, 4}},
        {ZQPageRange::evenPages, "", {}, {1, 3}},
        {ZQPageRange::custom, "2-3", {}, {1, 2}},
        {ZQPageRange::custom, "5,3", {}, {4, 2}},
        {ZQPageRange(6), "1,4", {}, {0, 3}},
        {ZQPageRange::currentPage, "", {3}, {3}},
        {ZQPageRange::currentPage, "", {}, {}},
    };
    for (const Case& c : cases) {
        ZQOCRModel model;
        model.pageRangeType = c.type;
        model.pageRangeString = c.text;
        model.pageRange = c.explicitPages;
        EXPECT_EQ(ZQOCRManager::pageIndexes(*five, model), c.expected) << int(c.type) << c.text.toStdString();
        // The current page is left out of the check on a document without pages, because its index
        // is supplied by the model and not worked out from the page count.
        if (c.type != ZQPageRange::currentPage) {
            EXPECT_TRUE(ZQOCRManager::pageIndexes(*empty, model).isEmpty());
        }
    }
    // The engine is chosen by the language's display name: 1 for a language that Tesseract reads,
    // 2 for the document-AI recogniser, 0 for a name that neither takes. An empty name stands for
    // automatic detection and goes to 2.
    EXPECT_EQ(ZQOCRManager::engineType("French"), 1u);
    EXPECT_EQ(ZQOCRManager::engineType("Japanese"), 2u);
    EXPECT_EQ(ZQOCRManager::engineType("Esperanto"), 0u);
    EXPECT_EQ(ZQOCRManager::engineType(""), 2u);
}

TEST(OCRJobSettings, PageTextGoesByPageWithOrWithoutHeaders)
{
    // Keyed by page index. The map sorts by key, so the text comes out in page order although page
    // 2 is inserted first.
    QMap<int64_t, ZQGOCRResultList> table;
    // Only the first run, the summary, goes into the text; the line run after it would otherwise
    // show "third" twice.
    table.insert(2, {{"third\n", "", {}}, {"third", "", QRectF(1, 1, 1, 1)}});
    table.insert(0, {{"first\n", "", {}}});
    table.insert(1, {});
    // Two line breaks go between pages, also around an empty one. "first" ends with its own break,
    // then come two before and two after the empty page, five in a row before "third".
    EXPECT_EQ(ZQOCRManager::pageText(table, false), "first\n\n\n\n\nthird\n");
    EXPECT_EQ(ZQOCRManager::pageText(table, true), "Page 1\nfirst\n\n\nPage 2\n\n\nPage 3\nthird\n");
    // An empty page at the start adds no line breaks, as they are put in only once there is text
    // before them. Indexes missing from the table, here 1 to 3, add nothing.
    QMap<int64_t, ZQGOCRResultList> leadingEmpty;
    leadingEmpty.insert(0, {});
    leadingEmpty.insert(4, {{"five\n", "", {}}});
    EXPECT_EQ(ZQOCRManager::pageText(leadingEmpty, false), "five\n");
    EXPECT_TRUE(ZQOCRManager::pageText({}, true).isEmpty());
}

TEST(OCRTemporaryFiles, PageImagesAndTheSearchableFolderArePrivate)
{
    const QImage image = wordsPicture({"x"}, 144, 20, QSize(80, 40));
    const QString path = ZQOCRManager::saveImageToDiskWithImage(image, 7, 1.0f);
    // The path is the sign of success: a null picture gives an empty one, as checked further down.
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo file(path);
    // The name is made of the page index and an upper-case UUID of 36 characters without braces,
    // so a second save for the same page gets another file.
    EXPECT_TRUE(QRegularExpression("^image_7_[0-9A-F-]{36}\\.jpg$").match(file.fileName()).hasMatch()) << path.toStdString();
    EXPECT_EQ(file.absolutePath(), ZQOCRManager::ocrImageFolder());
    // None of the three bits may be set: the group cannot list the folder, and others can neither
    // list nor enter it.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    EXPECT_FALSE(ZQOCRManager::ocrImageFolder().startsWith(QDir::tempPath() + "/OCRImage"));
    EXPECT_NE(ZQOCRManager::saveImageToDiskWithImage(image, 7, 1.0f), path) << "a new name each time";
    // The resolution goes with the picture, so that its size in points is kept.
    EXPECT_EQ(ZQGOCRManager::imageSizeInPoints(QImage(path)), QSizeF(40, 20));
    EXPECT_TRUE(ZQOCRManager::saveImageToDiskWithImage(QImage(), 1, 1.0f).isEmpty());

    ZQOCRManager::removeOCRImageFolder();
    // Asking for the folder's name does not create it again, so the check can use the same
    // function.
    EXPECT_FALSE(QFileInfo::exists(ZQOCRManager::ocrImageFolder()));
    ZQOCRManager::removeOCRImageFolder();  // only says so

    // Unlike the page images, the searchable folder keeps one path. A second call gives the same
    // folder back emptied, so a file left by an earlier job cannot be taken for a new result.
    const QString searchable = ZQOCRManager::makeSearchableFolder();
    QFile left(searchable + "/temp_OCR.pdf");
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    EXPECT_EQ(ZQOCRManager::makeSearchableFolder(), searchable);
    EXPECT_TRUE(QDir(searchable).isEmpty());
    EXPECT_EQ(QFileInfo(searchable).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

// The job tells which pages it replaced, with the pages they were, before it completes.
TEST_F(OCRJobTest, PagesThreeAndFiveAreReplacedByTheirOwnRecognisedPages)
{
    auto document = TPDFDocument::createWithURL(qpath(wordPages(folder, "words.pdf", {kWords, kWords + 5})));
    ASSERT_EQ(document->pageCount(), 5u);
    QList<int64_t> replaced;
    QStringList taken;
    // Called while the job is still open, which the check on `outcome.called` pins down. The pages
    // taken out are read here and must still give their old text although they have left the
    // document.
    manager->pagesReplaced = [&](const ZQPageExchange& made) {
        EXPECT_FALSE(outcome.called);
        replaced = made.indexes;
        for (const auto& page : made.taken)
            taken << page->string().value_or(QString()).simplified();
    };
    bool began = false;
    manager->startPageOCR(document, englishPages({2, 4}), [&] { began = true; });
    // Checked without a wait, so the begin callback has to run before startPageOCR returns.
    EXPECT_TRUE(began);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(replaced, QList<int64_t>({2, 4}));
    EXPECT_EQ(taken, QStringList({kWords[2], kWords[4]}));
    EXPECT_FALSE(outcome.error);
    // In-place work hands back the very document it was given, not a copy.
    EXPECT_EQ(outcome.document, document);
    ASSERT_EQ(document->pageCount(), 5u);
    for (uint64_t i = 0; i < 5; ++i) {
        // The text is the same before and after a good recognition, so it cannot tell whether a
        // page was replaced. The pictures listed below do: a recognised page carries its image, an
        // original page here has none.
        EXPECT_EQ(pageString(document, i), kWords[i]) << i;
        EXPECT_EQ(document->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxMediaBox).size(), QSizeF(400, 300)) << i;
    }
    EXPECT_EQ(picturePages(folder, document), std::set<int>({3, 5}));
    // The page images on disk are gone by the time the job has reported.
    EXPECT_FALSE(QFileInfo::exists(ZQOCRManager::ocrImageFolder()));
    EXPECT_FALSE(manager->isBusy());
}

// A range in another order and a page that fails recognition (a blank one): each recognised
// page keeps its own text, and the failed page stays as it was.
TEST_F(OCRJobTest, PagesInAnotherOrderAndAFailedPageKeepTheirOwnText)
{
    // The null word makes index 2 a blank page, which recognition reports as a failure.
    auto document = TPDFDocument::createWithURL(qpath(wordPages(folder, "words.pdf", {"ALPHA", "BRAVO", nullptr, "DELTA", "ECHO"})));
    auto model = englishPages({});
    model->pageRangeType = ZQPageRange::custom;
    model->pageRangeString = "5,3,2";
    // startPageOCR takes its pages from pageRange, so the typed range is turned into indexes here
    // first: "5,3,2" gives 4, 2, 1.
    model->pageRange = ZQOCRManager::pageIndexes(*document, *model);
    ASSERT_EQ(model->pageRange, QList<int64_t>({4, 2, 1}));
    manager->startPageOCR(document, model, {});
    ASSERT_TRUE(waitForOutcome());
    // One page without text does not make the job fail. The pages around it in the range must not
    // slip into its place: ECHO goes to index 4 and BRAVO to index 1.
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(pageString(document, 4), "ECHO");
    EXPECT_EQ(pageString(document, 1), "BRAVO");
    EXPECT_TRUE(pageString(document, 2).isEmpty());
    EXPECT_EQ(picturePages(folder, document), std::set<int>({2, 5})) << "the blank page was not replaced";
    EXPECT_EQ(pageString(document, 0), "ALPHA");
}

TEST_F(OCRJobTest, TheResultIsSavedAsPDFOrAsTextWithPageHeaders)
{
    const auto source = wordPages(folder, "words.pdf", {kWords, kWords + 3});
    auto document = TPDFDocument::createWithURL(qpath(source));
    const QString pdf = qpath(folder.file("saved.pdf")), txt = qpath(folder.file("saved.txt"));
    QStringList asked;
    // Stands in for the save panel: it notes the suggested name and type and answers with a path
    // for that type. An answer of nullopt means that the user cancelled.
    manager->chooseSavePath = [&](const QString& name, const QString& type) -> std::optional<QString> {
        asked << name + "." + type;
        return type == "pdf" ? pdf : txt;
    };
    auto model = englishPages({2, 0});
    model->saveAsPDF = true;
    manager->startPageOCR(document, model, {});
    ASSERT_TRUE(waitForOutcome());
    ASSERT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.document);
    // Saving gives a document of its own, and the source must keep its pages without pictures.
    EXPECT_NE(outcome.document, document);
    EXPECT_TRUE(qpdfCheck(folder.file("saved.pdf")));
    EXPECT_EQ(outcome.document->pageCount(), 2u);
    // The new PDF follows the order of the page list, {2, 0}, so CHARLIE comes before ALPHA.
    EXPECT_EQ(pageString(outcome.document, 0), "CHARLIE");
    EXPECT_EQ(pageString(outcome.document, 1), "ALPHA");
    EXPECT_EQ(revealed, QStringList({pdf}));
    EXPECT_TRUE(picturePages(folder, document).empty()) << "the open document is left as it was";

    // The outcome is cleared and the callback set anew before the second job, so the wait below
    // cannot end on the first job's report.
    outcome = {};
    manager->OCRComplete = complete();
    // saveAsPDF stays on for the text file: it switches saving to a file on, and saveType picks
    // the kind of file.
    model->saveType = ZQOCRSaveType::txt;
    manager->startPageOCR(document, model, {});
    ASSERT_TRUE(waitForOutcome());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(asked, QStringList({"words_OCR.pdf", "words_OCR.txt"}));
    QFile text(txt);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The text goes by page number, not by the order of the list, and the headers carry the
    // numbers of the source: page 1 comes before page 3 although index 2 was asked for first.
    EXPECT_EQ(QString::fromUtf8(text.readAll()), "Page 1\nALPHA\n\n\nPage 3\nCHARLIE\n");
}

TEST_F(OCRJobTest, ACancelledSavePanelEndsTheJobWithoutAWord)
{
    auto document = TPDFDocument::createWithURL(qpath(wordPages(folder, "words.pdf", {"ALPHA"})));
    // No path chosen. The job must then end before it begins: neither the begin callback nor the
    // completion is called, and the manager is free for the next job.
    manager->chooseSavePath = [](const QString&, const QString&) { return std::nullopt; };
    auto model = englishPages({0});
    model->saveAsPDF = true;
    bool began = false;
    manager->startPageOCR(document, model, [&] { began = true; });
    spinFor(200);
    EXPECT_FALSE(began);
    EXPECT_FALSE(outcome.called);
    EXPECT_FALSE(manager->isBusy());
}

TEST_F(OCRJobTest, CancelLeavesTheDocumentAsItWasAndReportsOnce)
{
    auto document = TPDFDocument::createWithURL(qpath(wordPages(folder, "words.pdf", {kWords, kWords + 6})));
    manager->startPageOCR(document, englishPages({0, 1, 2, 3, 4, 5}), {});
    // A recogniser object exists once recognition is under way, so the cancel hits a running job
    // and not one that is still being set up.
    ASSERT_TRUE(waitUntil([&] { return manager->OCRManger != nullptr; }));
    manager->cancel();
    spinFor(3000);
    // A cancelled job may end with no report or with one, but a report has to carry an error. The
    // long spin before this gives results still on their way time to arrive and do damage if they
    // were taken in.
    EXPECT_LE(outcome.calls, 1);
    if (outcome.called) {
        EXPECT_TRUE(outcome.error);
    }
    EXPECT_TRUE(picturePages(folder, document).empty());
    EXPECT_EQ(document->pageCount(), 6u);
    EXPECT_FALSE(manager->isBusy());
}

TEST_F(OCRJobTest, AJobAskedForWhileAnotherRunsIsRefused)
{
    auto document = TPDFDocument::createWithURL(qpath(wordPages(folder, "words.pdf", {"ALPHA", "BRAVO"})));
    manager->startPageOCR(document, englishPages({0, 1}), {});
    Outcome second;
    // Asked for on the same manager, right after the first job was started. The second job gets a
    // callback of its own, so its refusal cannot be mistaken for the first job's result.
    manager->recognizeImages({wordsPicture({"AREA"}, 144)}, englishPages({0}), {},
                             [&](std::shared_ptr<TPDFDocument>, QString, std::optional<ZQOCRFailure> error) {
                                 second.called = true;
                                 second.error = error;
                             });
    ASSERT_TRUE(waitForOutcome());
    // The refusal need not have arrived when the call returns, so it is waited for like a result.
    ASSERT_TRUE(waitUntil([&] { return second.called; }));
    ASSERT_TRUE(second.error);
    EXPECT_EQ(second.error->code, 404);
    EXPECT_EQ(second.error->domain, "dav.example.MyApp");
    EXPECT_FALSE(outcome.error) << "the first job went on";
    EXPECT_EQ(pageString(document, 1), "BRAVO");
}

TEST_F(OCRJobTest, TheTextOfAnAreaComesBack)
{
    auto model = englishPages({3});
    // An area gives back its text alone: no document comes with it, and the text is that of the
    // summary run with its closing line break.
    model->showType = ZQOCRShowType::area;
    manager->recognizeImages({wordsPicture({"Selected words"}, 144, 32, QSize(500, 120))}, model, {}, complete());
    ASSERT_TRUE(waitForOutcome());
    EXPECT_FALSE(outcome.error);
    EXPECT_FALSE(outcome.document);
    EXPECT_EQ(outcome.text, "Selected words\n");
}

// Automatic detection reads with the document-AI recogniser: its networks are loaded by the job
// itself, with no conversion run before it in the process.
TEST_F(OCRJobTest, AnAreaReadByTheDocumentAIRecogniserNeedsNoEarlierSetUp)
{
    auto model = std::make_shared<ZQOCRModel>();
    model->showType = ZQOCRShowType::area;
    // With both the code and the display name empty, the language is left to automatic detection.
    // The check on engineType below makes sure that the document-AI recogniser is really the one
    // under test.
    model->language.clear();
    model->languageStringKey.clear();
    model->pageRange = {0};
    ASSERT_EQ(ZQOCRManager::engineType(model->languageStringKey), 2u);
    manager->recognizeImages({wordsPicture({"Selected words"}, 144, 32, QSize(500, 120))}, model, {}, complete());
    ASSERT_TRUE(waitForOutcome());
    EXPECT_FALSE(outcome.error);
    // Only one word is looked for, without regard to case, as the exact reading of this recogniser
    // is not what the test is about.
    EXPECT_TRUE(outcome.text.contains("Selected", Qt::CaseInsensitive)) << outcome.text.toStdString();
}

// The test package of the document-AI library has no colour network: every enhancement fails,
// and the document keeps all its pages as they were.
TEST_F(OCRJobTest, AFailedEnhancementLeavesTheDocumentUnchanged)
{
    LibraryManager::setPagemindModel(PAGEMIND_TEST_PACKAGE, {3});
    auto document = TPDFDocument::createWithURL(qpath(wordPages(folder, "words.pdf", {kWords, kWords + 5})));
    // Indexes 1 and 4 are asked for. With no enhanced image to put in, the job ends with an error
    // and none of the pages is exchanged.
    manager->startImageEnhancement(document, {1, 4}, std::make_shared<ZQOCRModel>(), {});
    ASSERT_TRUE(waitForOutcome());
    LibraryManager::releasePagemindModel();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(document->pageCount(), 5u);
    for (uint64_t i = 0; i < 5; ++i)
        EXPECT_EQ(pageString(document, i), kWords[i]);
}

// The outline items of a replaced page lead to the page in its place, once each, and the page
// it replaced is reached from nowhere. The pages taken out put back (an undo) are the pages they
// were, and the outline leads to them again. A replacement that cannot be made changes nothing,
// also when a page after the first cannot be.
TEST_F(OCRJobTest, ReplacementPutsEachNewPageInBeforeTheOldOneGoes)
{
    auto document = TPDFDocument::createWithURL(qpath(wordPages(folder, "words.pdf", {kWords, kWords + 5})));
    const auto root = document->setNewOutlineRoot();
    // Each label holds the index its item leads to, so the check further down needs no second
    // table. Pages 4 and 1 will be replaced; page 2 stays and shows that other items are left
    // alone.
    for (const int64_t page : {4, 1, 2}) {
        const auto item = root->insertChildAtIndex(root->numberOfChildren());
        item->setLabel(QString::number(page));
        item->setDestination(std::make_shared<TPDFDestination>(document, page));
    }
    const auto replacement = wordPages(folder, "new.pdf", {"FOXTROT", "GOLF"});
    const auto texts = [&] {
        QStringList all;
        for (uint64_t i = 0; i < document->pageCount(); ++i)
            all << pageString(document, i);
        return all;
    };
    const auto expectOutlineLeadsToItsPages = [&] {
        const auto outline = document->outlineRoot();
        ASSERT_TRUE(outline);
        ASSERT_EQ(outline->numberOfChildren(), 3u);
        for (uint64_t i = 0; i < 3; ++i) {
            const auto item = outline->childAtIndex(i);
            const auto destination = item->destination();
            const auto page = destination ? destination->page() : nullptr;
            // An item whose page can no longer be found gives -1 and so never matches its label.
            EXPECT_EQ(page ? int64_t(document->indexForPage(page)) : -1, item->label().value_or(QString()).toLongLong()) << i;
        }
    };
    const QStringList original = texts();
    // The pages of the file go to the listed indexes in order: FOXTROT to 4 and GOLF to 1. What
    // comes back are the pages taken out, in the same order, ready to be put back with the same
    // index list.
    const std::optional<ZQOCRManager::Pages> taken = ZQOCRManager::replacePages(document, {4, 1}, qpath(replacement));
    ASSERT_TRUE(taken);
    EXPECT_EQ(texts(), QStringList({"ALPHA", "GOLF", "CHARLIE", "DELTA", "FOXTROT"}));
    expectOutlineLeadsToItsPages();
    const auto saved = folder.file("replaced.pdf");
    ASSERT_TRUE(document->writeToFile(qpath(saved)));
    // Still five page objects in the saved file: the two old pages were not written along with the
    // new ones.
    EXPECT_EQ(orlo::test::pageObjectsInFile(saved), 5u);

    // An exchange returns the pages it took out, so each result is the input of the opposite step.
    // Putting `taken` in gives back the original and yields the new pages, which the next call
    // uses as a redo.
    const std::optional<ZQOCRManager::Pages> putIn = ZQOCRManager::exchangePages(document, {4, 1}, *taken);
    ASSERT_TRUE(putIn);
    EXPECT_EQ(texts(), original);
    expectOutlineLeadsToItsPages();
    const auto undone = folder.file("undone.pdf");
    ASSERT_TRUE(document->writeToFile(qpath(undone)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", undone.string()}).exitCode, 0);
    EXPECT_EQ(orlo::test::pageObjectsInFile(undone), 5u);
    ASSERT_TRUE(ZQOCRManager::exchangePages(document, {4, 1}, *putIn));
    EXPECT_EQ(texts(), QStringList({"ALPHA", "GOLF", "CHARLIE", "DELTA", "FOXTROT"}));
    // Back to the original pages, which the refused replacements below are compared with.
    ASSERT_TRUE(ZQOCRManager::exchangePages(document, {4, 1}, *taken));

    // A file with fewer pages than asked for changes nothing, nor does one whose second page has
    // no place to go.
    EXPECT_FALSE(ZQOCRManager::replacePages(document, {0, 2, 3}, qpath(replacement)));
    // Index 0 could be replaced, but index 7 is beyond the five pages. All places have to be
    // checked before the first change, or ALPHA would be lost here.
    EXPECT_FALSE(ZQOCRManager::replacePages(document, {0, 7}, qpath(replacement)));
    EXPECT_EQ(texts(), original);
    expectOutlineLeadsToItsPages();
    EXPECT_FALSE(ZQOCRManager::replacePages(document, {0}, qpath(folder.file("missing.pdf"))));
    EXPECT_EQ(document->pageCount(), 5u);
}

}  // namespace
}  // namespace orlo::test

namespace orlo::test {
namespace {

// A PDF of scanned pages: each a picture of its words, made by img2pdf.
std::filesystem::path scannedPages(const FixtureFolder& folder, const std::string& name, const QStringList& words)
{
    // The output file comes first, then the pictures in page order, so page i shows words[i].
    std::vector<std::string> command{"img2pdf", "-o", folder.file(name).string()};
    for (qsizetype i = 0; i < words.size(); ++i) {
        const auto png = folder.file(name + std::to_string(i) + ".png");
        // The page holds only a picture and no text, so a word found on it later can only have
        // come from recognition.
        wordsPicture({words.at(i)}, 150, 48, QSize(900, 400)).save(qpath(png));
        command.push_back(png.string());
    }
    const ToolResult made = runTool(command);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return folder.file(name);
}

// The conversion library reads the document as it is: a page put in but not saved is the one
// recognised and replaced, not the page the file has at that place.
TEST_F(OCRJobTest, TheConversionReadsTheEditedDocumentNotItsFile)
{
    LibraryManager::setPagemindModel(PAGEMIND_TEST_PACKAGE, {3});
    auto document = TPDFDocument::createWithURL(qpath(scannedPages(folder, "scan.pdf", {"Page one", "Page two"})));
    auto other = TPDFDocument::createWithURL(qpath(scannedPages(folder, "other.pdf", {"Inserted page"})));
    // The inserted page becomes page 1 and pushes the two scans down. The file on disk still has
    // "Page one" there, so the text found afterwards tells which of the two was read.
    ASSERT_TRUE(document->insertPageObject(other->pageAtIndex(0), 0));
    ASSERT_TRUE(document->isModified());
    auto model = std::make_shared<ZQOCRModel>();
    // makeSearchablePDF works the pages out from the type and the typed text; pageRange is left
    // empty, unlike for startPageOCR.
    model->pageRangeType = ZQPageRange::custom;
    model->pageRangeString = "1";
    model->languages = {3};
    model->onlyScanedPage = false;
    manager->makeSearchablePDF(document, model, {}, complete());
    ASSERT_TRUE(waitForOutcome());
    LibraryManager::releasePagemindModel();
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.document, document);
    ASSERT_EQ(document->pageCount(), 3u);
    EXPECT_TRUE(pageString(document, 0).contains("Inserted")) << pageString(document, 0).toStdString();
    // An empty text here shows that the conversion did not touch a page outside the range.
    EXPECT_TRUE(pageString(document, 1).isEmpty()) << "the scan after it is left as it was";
}

// Page 1 of two shows the word ALPHA and holds the signature field "Approval", signed, and the
// text field "Name", filled in; both are in the form.
std::filesystem::path signedFormPages(const FixtureFolder& folder)
{
    const std::string content = "BT /F1 40 Tf 60 150 Td (ALPHA) Tj ET\n";
    // The objects are numbered by their place in the list, starting at 1: page 1 is object 3, the
    // signature field 5, the text field 6 and the second page 7. The checks of the saved files
    // look objects 5 and 6 up by these numbers, so adding an object in between means changing them
    // as well.
    folder.writeFile("form.pdf",
                     pdfFromObjects({
                         "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R] >> >>",
                         "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R 6 0 R]"
                         " /Resources << /Font << /F1 8 0 R >> >> >>",
                         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
                         "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 200 220 250] /F 4 /P 3 0 R >>",
                         "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Ada) /Rect [20 100 220 130] /F 4 /P 3 0 R >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
                         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                     }));
    const auto form = TPDFDocument::createWithURL(qpath(folder.file("form.pdf")));
    // The signed version is written to a second file, and that one is returned.
    EXPECT_TRUE(form->writeSignatureToURL(qpath(folder.file("signed.pdf")), sigapp::fieldNamed(form, "Approval"),
                                          sigapp::digitalId(folder), "pw", std::nullopt, std::nullopt, 0));
    return folder.file("signed.pdf");
}

// What mutool shows of the object at `path` of the file ("trailer/Root/AcroForm", "6").
std::string shownObject(const std::filesystem::path& file, const std::string& path)
{
    return runTool({"mutool", "show", file.string(), path}).output;
}

// Every job that puts new pages in place of a signed page takes the signature off with the page,
// as the user agreed to, and hands what went to the undo step: a save then lists no signature
// and no field without a widget. Undo puts the page back with its fields as they were, and a save
// then keeps the signature whole: an update after the signed bytes in which the signature still
// verifies and the form lists its fields as before. Redo takes the signature off again, and a
// second Undo puts it back.
TEST_F(OCRJobTest, UndoingOCRInPlaceGivesTheSignedPageBackWithItsFields)
{
    // One row per job that replaces pages in place. `start` fills in the model the way its job
    // reads it and sets the job going on page 1.
    struct Case {
        const char* job;
        std::function<void(ZQOCRManager&, const std::shared_ptr<TPDFDocument>&, const std::shared_ptr<ZQOCRModel>&)> start;
        // The colour enhancement needs a package with a colour network, which the plain test
        // package does not have.
        bool identityColour = false;
    };
    // The searchable PDF job is passed the manager's OCRComplete by hand, while the two others
    // report through it on their own, so that one wait serves all rows.
    const Case cases[] = {
        {"searchable PDF in place",
         [](ZQOCRManager& manager, const auto& document, const auto& model) {
             model->pageRangeType = ZQPageRange::custom;
             model->pageRangeString = "1";
             model->languages = {3};
             model->onlyScanedPage = false;
             manager.makeSearchablePDF(document, model, {}, manager.OCRComplete);
         }},
        {"page OCR through the recogniser",
         [](ZQOCRManager& manager, const auto& document, const auto& model) {
             model->language = "en-US";
             model->languageStringKey = "English";
             model->pageRange = {0};
             manager.startPageOCR(document, model, {});
         }},
        {"colour enhancement",
         [](ZQOCRManager& manager, const auto& document, const auto& model) {
             manager.startImageEnhancement(document, {0}, model, {});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        const FixtureFolder files;
        const auto source = signedFormPages(files);
        // Makes sure that the source really holds one signature, or the checks for its absence
        // would prove nothing.
        ASSERT_EQ(sigapp::pdfsigVerdicts(source).size(), 1u);
        auto document = TPDFDocument::createWithURL(qpath(source));
        // The undo manager used below belongs to the view, so the view has to show the document
        // and outlive the undo steps.
        TPDFListView view;
        view.setDocument(document);
        const auto signedNames = [&] { return sigapp::signatureFieldNames(*document); };
        ASSERT_EQ(signedNames(), QStringList{"Approval"});

        LibraryManager::setPagemindModel(c.identityColour ? qpath(identityColourPackage(files)) : PAGEMIND_TEST_PACKAGE, {3});
        auto model = std::make_shared<ZQOCRModel>();
        // A new model's list is empty, so the document's signatures are handed over here.
        model->signatures = document->signatures();
        std::optional<ZQPageExchange> replaced;
        outcome = {};
        manager->OCRComplete = complete();
        manager->pagesReplaced = [&](const ZQPageExchange& made) { replaced = made; };
        c.start(*manager, document, model);
        ASSERT_TRUE(waitForOutcome());
        LibraryManager::releasePagemindModel();
        ASSERT_FALSE(outcome.error);
        ASSERT_TRUE(replaced);
        EXPECT_EQ(replaced->indexes, QList<int64_t>{0});
        EXPECT_EQ(signedNames(), QStringList());
        // The job only tells what it exchanged; the undo step is made from that record afterwards.
        ASSERT_TRUE(registerPageExchange(view, document, *replaced, "OCR"));
        // Closes the group by hand, as the test goes on to undo without going back to the event
        // loop.
        view.undoManager().closeEventGroupNow();

        const auto expectNoSignatureLeft = [&](const std::string& name) {
            const auto saved = files.file(name + ".pdf");
            ASSERT_TRUE(document->writeToURL(qpath(saved)));
            EXPECT_TRUE(qpdfCheck(saved));
            EXPECT_TRUE(sigapp::pdfsigVerdicts(saved).empty());
            const std::string form = shownObject(saved, "trailer/Root/AcroForm");
            // Object 5 is the signature field. The form must not go on listing it once its widget
            // has left with the page.
            EXPECT_EQ(form.find("5 0 R"), std::string::npos) << "the signature field stays without its widget: " << form;
        };
        expectNoSignatureLeft("replaced");

        orlo::UndoManager& undo = view.undoManager();
        // The second round undoes the redo that ends the first, so the pages have to survive being
        // taken out and put in more than once.
        for (const char* round : {"undone", "undone again"}) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(undo.canUndo());
            undo.undo();
            EXPECT_EQ(signedNames(), QStringList{"Approval"});
            const auto saved = files.file(std::string(round) + ".pdf");
            ASSERT_TRUE(document->writeToURL(qpath(saved)));
            EXPECT_TRUE(qpdfCheck(saved));
            const std::string before = sigapp::readBytes(source);
            // The saved file has to begin with every byte of the signed one, so that the changes
            // are appended after it. A signature covers fixed byte ranges, and a rewritten file
            // would break it even if it looked the same.
            EXPECT_EQ(sigapp::readBytes(saved).compare(0, before.size(), before), 0) << "not an update of the signed file";
            const auto verdicts = sigapp::pdfsigVerdicts(saved);
            ASSERT_EQ(verdicts.size(), 1u);
            EXPECT_TRUE(verdicts[0].valid);
            EXPECT_EQ(shownObject(saved, "trailer/Root/AcroForm"), shownObject(source, "trailer/Root/AcroForm"));
            // The signature field and the filled-in text field have to be written just as in the
            // source, not only be listed by the form.
            for (const char* field : {"5", "6"})
                EXPECT_EQ(shownObject(saved, field), shownObject(source, field)) << field;

            ASSERT_TRUE(undo.canRedo());
            undo.redo();
            EXPECT_EQ(signedNames(), QStringList());
            EXPECT_EQ(document->pageCount(), 2u);
        }
        // Runs after the second round, whose last step was a redo, so the signed page is out of
        // the document again.
        expectNoSignatureLeft("redone");
    }
}

}  // namespace
}  // namespace orlo::test

namespace orlo::test {
namespace {

// Looks for words in the text of a saved file without regard to case; one of the absent words, or
// a failed run of the tool, makes it false. It also records the test failure itself, so a caller
// may ignore the result.
bool pdftotextFinds(const std::filesystem::path& pdf, const QStringList& words, const QStringList& absent = {})
{
    const ToolResult read = runTool({"pdftotext", "-layout", pdf.string(), "-"});
    const QString text = QString::fromStdString(read.output);
    bool found = read.exitCode == 0;
    for (const QString& word : words)
        found = found && text.contains(word, Qt::CaseInsensitive);
    for (const QString& word : absent)
        found = found && !text.contains(word, Qt::CaseInsensitive);
    EXPECT_TRUE(found) << read.output;
    return found;
}

// The conversion road's two other outputs: a new searchable PDF of the chosen pages, and a text
// file; the open document keeps its pages either way.
TEST_F(OCRJobTest, TheConversionSavesANewSearchablePDFOrAText)
{
    LibraryManager::setPagemindModel(PAGEMIND_TEST_PACKAGE, {3});
    auto document = TPDFDocument::createWithURL(qpath(scannedPages(folder, "scan.pdf", {"Morning paper", "Second letter", "Inserted page"})));
    ASSERT_EQ(document->pageCount(), 3u);
    const auto pdf = folder.file("saved.pdf"), txt = folder.file("saved.txt");
    QStringList asked;
    manager->chooseSavePath = [&](const QString& name, const QString& type) -> std::optional<QString> {
        asked << name + "." + type;
        return qpath(type == "pdf" ? pdf : txt);
    };
    auto model = std::make_shared<ZQOCRModel>();
    model->pageRangeType = ZQPageRange::custom;
    // The pages are asked for as 3, 1 but come out in page order, Morning before Inserted.
    // startPageOCR differs here, as its saved PDF follows the order of the list.
    model->pageRangeString = "3,1";
    model->languages = {3};
    model->onlyScanedPage = false;
    model->saveAsPDF = true;
    manager->makeSearchablePDF(document, model, {}, complete());
    ASSERT_TRUE(waitForOutcome());
    ASSERT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.document);
    EXPECT_NE(outcome.document, document);
    EXPECT_EQ(outcome.document->pageCount(), 2u);
    EXPECT_TRUE(qpdfCheck(pdf));
    pdftotextFinds(pdf, {"Morning", "Inserted"}, {"Second"});
    EXPECT_TRUE(pageString(outcome.document, 0).contains("Morning", Qt::CaseInsensitive)) << "pages go in page order";

    outcome = {};
    // The same model runs again with only the kind of file changed.
    model->saveType = ZQOCRSaveType::txt;
    manager->makeSearchablePDF(document, model, {}, complete());
    ASSERT_TRUE(waitForOutcome());
    LibraryManager::releasePagemindModel();
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(asked, QStringList({"scan_OCR.pdf", "scan_OCR.txt"}));
    QFile text(qpath(txt));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(written.contains("Morning", Qt::CaseInsensitive) && written.contains("Inserted", Qt::CaseInsensitive)
                && !written.contains("Second", Qt::CaseInsensitive))
        << written.toStdString();
    // Both words were found above, so the two positions are valid and their order is the page
    // order.
    EXPECT_LT(written.indexOf("Morning", 0, Qt::CaseInsensitive), written.indexOf("Inserted", 0, Qt::CaseInsensitive));
    EXPECT_EQ(document->pageCount(), 3u);
    EXPECT_FALSE(document->isModified()) << "the open document is left as it was";
}

TEST_F(OCRJobTest, EnhancementReplacesOnlyTheChosenPagesByTheirEnhancedImages)
{
    LibraryManager::setPagemindModel(qpath(identityColourPackage(folder)), {3});
    auto document = TPDFDocument::createWithURL(qpath(wordPages(folder, "words.pdf", {kWords, kWords + 5})));
    float reached = 0;
    // Keeps the highest value reported, so the check says that the job got to 1 at some point and
    // not that the values came in order.
    manager->progress = [&](float done) { reached = std::max(reached, done); };
    manager->startImageEnhancement(document, {1, 4}, std::make_shared<ZQOCRModel>(), {});
    ASSERT_TRUE(waitForOutcome());
    LibraryManager::releasePagemindModel();
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.document, document);
    EXPECT_FLOAT_EQ(reached, 1.0f);
    ASSERT_EQ(document->pageCount(), 5u);
    // Indexes 1 and 4 as page numbers.
    EXPECT_EQ(picturePages(folder, document), std::set<int>({2, 5}));
    for (uint64_t i : {0u, 2u, 3u})
        EXPECT_EQ(pageString(document, i), kWords[i]) << i;
    for (uint64_t i : {1u, 4u}) {
        // An enhanced page is put in as a picture without a text layer, unlike a recognised one,
        // so its word can no longer be read as text.
        EXPECT_TRUE(pageString(document, i).isEmpty()) << "page " << i << " is its image now";
        EXPECT_EQ(document->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxMediaBox).size(), QSizeF(400, 300)) << i;
    }
    // The identity network gives the drawn page back: its word is still there, dark on white.
    const auto saved = folder.file("enhanced.pdf");
    ASSERT_TRUE(document->writeToFile(qpath(saved)));
    // Draws page 2 alone. At 36 dots per inch its 400 × 300 points become 200 × 150 pixels, and
    // -singlefile keeps the page number out of the file name, so page2.png can be opened below.
    const ToolResult drawn = runTool({"pdftoppm", "-r", "36", "-f", "2", "-l", "2", "-png", "-singlefile", saved.string(),
                                      folder.file("page2").string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const QImage page(qpath(folder.file("page2.png")));
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 100;
    // A few dark pixels are enough to show that the word is drawn, and the white one near the
    // corner rules out a page that came back black.
    EXPECT_GT(dark, 20);
    EXPECT_EQ(qGray(page.pixel(2, 2)), 255);
}

}  // namespace
}  // namespace orlo::test
