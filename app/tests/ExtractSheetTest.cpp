/*
 * Drives the extract sheet over a real parent window, on PDF files made for the test. A test opens
 * the sheet through the fixture, sets the page choice, mode or check box, presses Extract, and
 * then reads what the sheet reported into the fixture's members: target panels asked for, alerts,
 * revealed files and the number of closings. The panel is answered from `target`, which starts
 * empty and so cancels; tests that want files written set it before pressing. Results arrive
 * through the event loop, so the helpers pump events before anything is compared.
 */
#include "pages/ZQExtractWindowController.h"

#include "document/TPDFDocument.h"
#include "theme/ComponentLibrary.h"
#include "view/TPDFView.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQPreViews.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include "DocumentTestSupport.h"
#include "support/FixtureFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using Mode = ZQExtractWindowController::ExtractModeType;

// The sheet over a parent window, with its target panel and reveals scripted.
class ExtractSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ComponentLibrary::shared()->parserExcel(QString()); }
    // The fixture is rebuilt for each test, but the document controller is shared by the whole
    // process, so the scripted prompts go in here and are taken out in TearDown.
    void SetUp() override
    {
        prompts = std::make_shared<doctest::ScriptedPrompts>();
        ZQDocumentController::shared()->setPrompts(prompts);
        report = QString::fromStdString(fixtures.makePdf("report.pdf", 6).string());
        out = QString::fromStdString((fixtures.path() / "out").string());
        // The folder has to exist before a run: the failing rows write below `out/missing`, and
        // that is meant to be the one missing part of the path.
        QDir().mkpath(out);
        parent.resize(900, 700);
        parent.show();
    }
    // Both hooks are process-wide. The owner password test installs a prompt that captures its own
    // locals by reference, so it must be gone before another test opens a sheet.
    void TearDown() override
    {
        ZQDocumentController::shared()->setPrompts(nullptr);
        ZQOwnerPasswordGate::setDefaultPrompt(nullptr);
    }

    // Hands the caller a sheet that is already up. The file and the hooks are set before the sheet
    // begins, because the document is loaded by the time this returns. The hooks capture the
    // fixture, so the sheet must go before it.
    std::unique_ptr<ZQExtractWindowController> open(const QString& file)
    {
        auto sheet = std::make_unique<ZQExtractWindowController>();
        sheet->fileURL = file;
        // Records the request, then answers within the same call. `target` is read when the panel
        // is asked for, so a test may set it after open().
        sheet->runTargetPanel = [this](const ZQExtractWindowController::TargetPanel& panel, auto answer) {
            panels.push_back(panel);
            answer(target);
        };
        sheet->revealFiles = [this](const QStringList& files) { revealed = files; };
        // Counts a closing whatever its result, so Cancel and a finished run look alike here.
        sheet->own_beginSheetModalFor(&parent, [this](const std::optional<QString>&) { ++closed; });
        return sheet;
    }
    // Presses Extract and waits for the run, if one starts.
    QStringList extract(ZQExtractWindowController& sheet)
    {
        // Unset means no run ended; set but empty means a run ended without writing a file.
        std::optional<QStringList> written;
        sheet.extractFinished = [&](const QStringList& files) { written = files; };
        sheet.openButtonClicked();
        QElapsedTimer clock;
        clock.start();
        // With a target a run is expected and gets up to 20 s. Without one the panel was
        // cancelled, and 300 ms is spent to show that nothing starts after all.
        while (!written && clock.elapsed() < (target ? 20000 : 300))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return written.value_or(QStringList{"no run"});
    }
    // For steps that have no finishing hook, such as the password prompt and the closing of the
    // sheet: a few rounds of events let posted work run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Declared first and so destroyed last: the files outlast the other members.
    FixtureFolder fixtures;
    std::shared_ptr<doctest::ScriptedPrompts> prompts;
    QWidget parent;
    QString report;
    QString out;
    // The answer of the target panel. Empty is a cancel and also shortens the wait in extract().
    std::optional<QString> target;
    // One entry per panel asked for, so an empty list shows that a press stopped before the panel.
    std::vector<ZQExtractWindowController::TargetPanel> panels;
    QStringList revealed;
    // Runs on over all sheets of a test, which is why the loops compare it with the count before
    // their own sheet.
    int closed = 0;
};

TEST_F(ExtractSheetTest, OpensTheFileAtItsFirstPage)
{
    auto sheet = open(report);
    ASSERT_NE(sheet->pdfDocument, nullptr);
    EXPECT_EQ(sheet->pdfDocument->pageCount(), 6u);
    EXPECT_EQ(sheet->typeIndex, ZQExtractWindowController::allPages);
    const auto pagination = sheet->preview()->pagination()->properties();
    // The pagination counts from one, while goToPageIndex() and resultIndexs count from zero.
    EXPECT_EQ(pagination->currentIndex, 1);
    EXPECT_EQ(pagination->totalCount, 6);

    // A file that is not a PDF leaves the preview empty, and Extract does nothing.
    fixtures.writeFile("notes.pdf", "not a PDF");
    auto empty = open(QString::fromStdString(fixtures.file("notes.pdf").string()));
    EXPECT_EQ(empty->pdfDocument, nullptr);
    empty->openButtonClicked();
    EXPECT_TRUE(prompts->alerts.isEmpty());
    EXPECT_TRUE(panels.empty());
}

TEST_F(ExtractSheetTest, PageChoiceBecomesIndexesOrAnAlert)
{
    const QString single = QString::fromStdString(fixtures.makePdf("one.pdf", 1).string());
    // Typed pages count from one and come out as ascending indexes from zero: "5,1-2" becomes {0,
    // 1, 4}. "7" lies beyond six pages, and a one-page file has no even page, so both end in the
    // alert, as does an empty text.
    const struct {
        const char* label;
        bool onePage;
        int64_t item;
        QString typed;
        // Zero means the preview is not paged, so a row cannot ask for the first page explicitly.
        int64_t previewPage;
        std::vector<int64_t> indexes;  // empty: the "Invalid page range" alert
    } cases[] = {
        {"all", false, ZQExtractWindowController::allPages, {}, 0, {0, 1, 2, 3, 4, 5}},
        {"odd", false, ZQExtractWindowController::oddPages, {}, 0, {0, 2, 4}},
        {"even", false, ZQExtractWindowController::evenPages, {}, 0, {1, 3, 5}},
        {"current after paging", false, ZQExtractWindowController::currentPage, {}, 2, {2}},
        {"typed", false, ZQExtractWindowController::typedPages, "5,1-2", 0, {0, 1, 4}},
        {"typed empty", false, ZQExtractWindowController::typedPages, "", 0, {}},
        {"typed beyond the end", false, ZQExtractWindowController::typedPages, "7", 0, {}},
        {"even of one page", true, ZQExtractWindowController::evenPages, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Alerts and panels pile up in the fixture; clearing them makes the counts below those of
        // this row alone.
        prompts->alerts.clear();
        panels.clear();
        auto sheet = open(c.onePage ? single : report);
        sheet->selectPageRangeItem(c.item);
        // Set for every row, also where another item is chosen: an empty text must not raise the
        // alert unless typed pages are selected.
        sheet->setTypedRange(c.typed);
        if (c.previewPage)
            sheet->goToPageIndex(c.previewPage);
        // The result is dropped, since the panel is cancelled and no run follows. The indexes are
        // already worked out by then.
        extract(*sheet);
        if (c.indexes.empty()) {
            ASSERT_EQ(prompts->alerts.size(), 1);
            EXPECT_EQ(prompts->alerts[0].message, "Invalid page range");
            // The range is checked before a target is asked for.
            EXPECT_TRUE(panels.empty());
        } else {
            EXPECT_TRUE(prompts->alerts.isEmpty());
            EXPECT_EQ(sheet->resultIndexs, c.indexes);
            EXPECT_EQ(panels.size(), 1u);
        }
    }
}

TEST_F(ExtractSheetTest, TargetPanelFollowsModeAndCheckBox)
{
    // The check box decides between folder and file, the mode decides the file type; the image
    // mode appears with both settings of the box.
    const struct {
        Mode mode;
        bool eachPage;
        bool folder;
        const char* type;
    } cases[] = {
        {Mode::asPDF, false, false, "pdf"},
        {Mode::asImage, false, false, "png"},
        {Mode::asImagePDF, false, false, "pdf"},
        {Mode::asImage, true, true, "png"},
    };
    for (const auto& c : cases) {
        panels.clear();
        const int closedBefore = closed;
        auto sheet = open(report);
        sheet->extractMode = c.mode;
        sheet->setEachPage(c.eachPage);
        extract(*sheet);
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0].folder, c.folder);
        // The panel opens beside the document, not in the app's working folder.
        EXPECT_EQ(panels[0].documentPath, report);
        if (!c.folder) {
            EXPECT_EQ(panels[0].fileType, c.type);
            // Proposed from the document's base name: report.pdf gives report_extract, without a
            // suffix.
            EXPECT_EQ(panels[0].proposedName, "report_extract");
        }
        // The panel was cancelled: nothing runs and the sheet stays.
        EXPECT_EQ(closed, closedBefore);
        EXPECT_TRUE(revealed.isEmpty());
    }
}

TEST_F(ExtractSheetTest, ARunClosesTheSheetOnlyWhenItWroteSomething)
{
    // Only the first page is turned, and the rows below extract pages 1 and 3, so a skipped page
    // shows up in the file numbers.
    const QString pages = QString::fromStdString(
        fixtures.makePdfFromPages("rot.pdf", {"%%MediaBox 0 0 612 792\n%%Rotate 90\n", "%%MediaBox 0 0 300 400\n",
                                              "%%MediaBox 0 0 300 400\n"})
            .string());
    // Takes the default folder name, so the first run per page has to move on to rot_extract1 and
    // the next to rot_extract2. The rows share `out` and therefore depend on their order.
    QDir().mkpath(out + "/rot_extract");
    const struct {
        const char* label;
        Mode mode;
        bool eachPage;
        QString target;
        QStringList written;  // relative to out; empty: the sheet stays open
    } cases[] = {
        {"pdf", Mode::asPDF, false, out + "/one.pdf", {"one.pdf"}},
        {"pdf per page, folder taken", Mode::asPDF, true, out, {"rot_extract1"}},
        {"images per page", Mode::asImage, true, out, {"rot_extract2/rot_1.png", "rot_extract2/rot_3.png"}},
        {"image pdf", Mode::asImagePDF, false, out + "/img.pdf", {"img.pdf"}},
        {"pdf unwritable", Mode::asPDF, false, out + "/missing/one.pdf", {}},
        {"image pdf per page unwritable", Mode::asImagePDF, true, out + "/missing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        revealed.clear();
        const int closedBefore = closed;
        auto sheet = open(pages);
        sheet->extractMode = c.mode;
        sheet->setEachPage(c.eachPage);
        sheet->selectPageRangeItem(ZQExtractWindowController::typedPages);
        sheet->setTypedRange("1,3");
        target = c.target;
        const QStringList written = extract(*sheet);
        // Stays empty for the unwritable rows, which then demand no files, no reveal and no
        // closing.
        QStringList expected;
        for (const QString& name : c.written)
            expected << out + "/" + name;
        EXPECT_EQ(written, expected);
        EXPECT_EQ(revealed, expected);
        EXPECT_EQ(closed - closedBefore, expected.isEmpty() ? 0 : 1);
        // The waiting veil must be gone after a failed run too, since the sheet stays in use.
        EXPECT_TRUE(sheet->window()->findChildren<WaitingView*>().isEmpty());
    }
    // The sideways page is upright at 4 pixels a point.
    EXPECT_EQ(QImage(out + "/rot_extract2/rot_1.png").size(), QSize(3168, 2448));
    // The image-based PDF: one picture on each of its two pages.
    const QStringList images = QString::fromStdString(runTool({"pdfimages", "-list", (out + "/img.pdf").toStdString()}).output)
                                   .split('\n', Qt::SkipEmptyParts)
                                   .filter(" image ");
    ASSERT_EQ(images.size(), 2) << images.join('\n').toStdString();
    // The first column is the page number; simplified() strips the padding in front of it.
    EXPECT_EQ(images[0].simplified().section(' ', 0, 0), "1");
    EXPECT_EQ(images[1].simplified().section(' ', 0, 0), "2");
}

TEST_F(ExtractSheetTest, AStackedImageOverTheCapIsAnAlert)
{
    auto sheet = open(report);
    sheet->extractMode = Mode::asImage;
    // The each-page box is left off, so all six pages go into one picture.
    target = out + "/all.png";
    // An empty list proves that the run ended; a run that never came back would give "no run".
    EXPECT_TRUE(extract(*sheet).isEmpty());
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "Extraction failed. The image exceeds 30 MB. Please try again.");
    EXPECT_EQ(closed, 0);
}

TEST_F(ExtractSheetTest, ARestrictedFileWaitsForItsOwnerPassword)
{
    const QString restricted = QString::fromStdString(
        fixtures.encrypt(report.toStdString(), "restricted.pdf", "", "owner", 256, {"--modify=none"}).string());
    std::vector<QString> answers;
    int asked = 0;
    // Plays the answers in order within one prompt. An empty entry presses Cancel (1), any other
    // is handed in as a password (0). The callback returns true once the prompt may close, so a
    // wrong password moves on to the next entry.
    ZQOwnerPasswordGate::setDefaultPrompt([&](const QString&, std::function<bool(int, const QString&)> answer) {
        ++asked;
        for (const QString& password : answers) {
            if (password.isEmpty() ? answer(1, {}) : answer(0, password))
                return;
        }
    });

    answers = {{}};  // Cancel
    auto cancelled = open(restricted);
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cancelled->pdfDocument, nullptr);
    EXPECT_EQ(closed, 1);

    answers = {"wrong", "owner"};
    auto unlocked = open(restricted);
    settle();
    // Prompts are counted, not tries: the wrong and the right password fall into the second one.
    EXPECT_EQ(asked, 2);
    ASSERT_NE(unlocked->pdfDocument, nullptr);
    EXPECT_EQ(unlocked->pdfDocument->pageCount(), 6u);
    EXPECT_EQ(closed, 1);
}

TEST_F(ExtractSheetTest, ReturnExtractsAndEscapeCancels)
{
    auto sheet = open(report);
    QWidget* window = sheet->window();
    window->show();
    window->activateWindow();
    // Qt matches key shortcuts against the active window, so the keys are not sent before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Return);
    // The panel is cancelled at once, which leaves the sheet up for Escape.
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_EQ(closed, 0);
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(closed, 1);
}

TEST_F(ExtractSheetTest, ThemeChangeClearsTheCheckBoxAndKeepsTheMode)
{
    auto sheet = open(report);
    // Picked by its place among the children; the text check below catches a changed order.
    auto* radio = sheet->window()->findChildren<QRadioButton*>().at(1);
    EXPECT_EQ(radio->text(), "Extract as Image");
    radio->click();
    EXPECT_EQ(sheet->extractMode, Mode::asImage);
    sheet->setEachPage(true);
    sheet->updateUIThemeColor();
    EXPECT_FALSE(sheet->eachPage());
    EXPECT_EQ(sheet->extractMode, Mode::asImage);
    EXPECT_TRUE(radio->isChecked());
    EXPECT_EQ(sheet->preview()->pdfPreView()->pdfView()->backgroundColor(),
              ZQExtractWindowController::previewBackground(false));
}

}  // namespace
