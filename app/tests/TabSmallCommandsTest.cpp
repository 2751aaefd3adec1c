// Small commands of the document tab: go to page, page rotation with undo, the web search of the
// selection, the progress sheet and the message toast.
#include "GuideTestSupport.h"
#include "SavingTestSupport.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "batch/ZQBatchProcessingTableViewModel.h"
#include "batch/ZQBatchProcessingView.h"
#include "batch/ZQBatchWindowController.h"
#include "document/ZQMainViewController.h"
#include "promotions/ZQAdvertisementInfo.h"
#include "promotions/ZQAdvertisementManager.h"
#include "userfeedback/ZQBetaInvitation.h"
#include "userfeedback/ZQGuideInfo.h"
#include "pages/ZQMergeWindowController.h"
#include "tools/ZQNFileAttribute.h"
#include "feedback/ComponentMessage.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "tools/ZQTools.h"
#include "widgets/SKProgressController.h"
#include "widgets/base/ZQSheet.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "support/FixtureFolder.h"

#include <QComboBox>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

using namespace savingtest;
using orlo::test::runTool;

namespace {

// The /Rotate of each page as qpdf reads the file (0 where none is set).
std::vector<int> qpdfRotations(const QString& file)
{
    const auto result = runTool({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", file.toStdString()});
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
    const QJsonObject objects = root.value("qpdf").toArray().at(1).toObject();
    std::vector<int> rotations;
    for (const QJsonValue page : root.value("pages").toArray()) {
        const QString ref = page.toObject().value("object").toString();
        rotations.push_back(objects.value("obj:" + ref).toObject().value("value").toObject().value("/Rotate").toInt());
    }
    return rotations;
}

// A one-page form with a field of every kind, each holding a value other than its default: a
// text field with a default and one without, a check box, a radio group of two, a combo box with
// a default and a list box without one.
QString makeFormWithEveryFieldType(const orlo::test::FixtureFolder& fixtures)
{
    const char* objects = R"({
"obj:1 0 R": {"value": {"/Type": "/Catalog", "/Pages": "2 0 R", "/AcroForm": {"/Fields": ["4 0 R", "5 0 R", "6 0 R",
  "9 0 R", "10 0 R", "11 0 R"], "/DA": "u:/Helv 0 Tf 0 g", "/DR": {"/Font": {"/Helv": "12 0 R"}}}}},
"obj:2 0 R": {"value": {"/Type": "/Pages", "/Count": 1, "/Kids": ["3 0 R"]}},
"obj:3 0 R": {"value": {"/Type": "/Page", "/Parent": "2 0 R", "/MediaBox": [0, 0, 612, 792], "/Contents": "15 0 R",
  "/Resources": {"/Font": {"/Helv": "12 0 R"}}, "/Annots": ["4 0 R", "5 0 R", "7 0 R", "8 0 R", "9 0 R", "10 0 R", "11 0 R"]}},
"obj:4 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/FT": "/Tx", "/T": "u:city", "/V": "u:Paris",
  "/DV": "u:Rome", "/Rect": [72, 700, 300, 724], "/DA": "u:/Helv 12 Tf 0 g", "/F": 4, "/P": "3 0 R"}},
"obj:5 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/FT": "/Btn", "/T": "u:agree", "/V": "/Yes",
  "/DV": "/Off", "/AS": "/Yes", "/Rect": [72, 650, 92, 670], "/F": 4, "/P": "3 0 R",
  "/AP": {"/N": {"/Yes": "13 0 R", "/Off": "14 0 R"}}}},
"obj:6 0 R": {"value": {"/FT": "/Btn", "/Ff": 49152, "/T": "u:size", "/V": "/Large", "/DV": "/Small",
  "/Kids": ["7 0 R", "8 0 R"]}},
"obj:7 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/Parent": "6 0 R", "/AS": "/Off",
  "/Rect": [72, 600, 92, 620], "/F": 4, "/P": "3 0 R", "/AP": {"/N": {"/Small": "13 0 R", "/Off": "14 0 R"}}}},
"obj:8 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/Parent": "6 0 R", "/AS": "/Large",
  "/Rect": [112, 600, 132, 620], "/F": 4, "/P": "3 0 R", "/AP": {"/N": {"/Large": "13 0 R", "/Off": "14 0 R"}}}},
"obj:9 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/FT": "/Ch", "/Ff": 131072, "/T": "u:colour",
  "/Opt": ["u:Red", "u:Green", "u:Blue"], "/V": "u:Blue", "/DV": "u:Red", "/Rect": [72, 540, 272, 564],
  "/DA": "u:/Helv 12 Tf 0 g", "/F": 4, "/P": "3 0 R"}},
"obj:10 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/FT": "/Ch", "/T": "u:fruit",
  "/Opt": ["u:Apple", "u:Pear"], "/V": "u:Pear", "/Rect": [72, 460, 272, 520], "/DA": "u:/Helv 12 Tf 0 g",
  "/F": 4, "/P": "3 0 R"}},
"obj:11 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/FT": "/Tx", "/T": "u:name", "/V": "u:Ann",
  "/Rect": [72, 400, 300, 424], "/DA": "u:/Helv 12 Tf 0 g", "/F": 4, "/P": "3 0 R"}},
"obj:12 0 R": {"value": {"/Type": "/Font", "/Subtype": "/Type1", "/BaseFont": "/Helvetica",
  "/Encoding": "/WinAnsiEncoding"}},
"obj:13 0 R": {"stream": {"dict": {"/Type": "/XObject", "/Subtype": "/Form", "/BBox": [0, 0, 20, 20]},
  "data": "MCBnIDIgMiAxNiAxNiByZSBmCg=="}},
"obj:14 0 R": {"stream": {"dict": {"/Type": "/XObject", "/Subtype": "/Form", "/BBox": [0, 0, 20, 20]},
  "data": "MCBHIDAuNSAwLjUgMTkgMTkgcmUgUwo="}},
"obj:15 0 R": {"stream": {"dict": {}, "data": "QlQgL0hlbHYgMTYgVGYgNzIgNzQwIFRkIChBIGZvcm0pIFRqIEVUCg=="}},
"trailer": {"value": {"/Root": "1 0 R", "/Size": 16}}})";
    fixtures.writeFile("form.json", std::string(R"({"qpdf": [{"jsonversion": 2, "pdfversion": "1.7",
"pushedinheritedpageresources": false, "calledgetallpages": false, "maxobjectid": 15}, )") + objects + "]}");
    const std::string file = fixtures.file("form.pdf").string();
    runTool({"qpdf", "--json-input", fixtures.file("form.json").string(), file});
    return QString::fromStdString(file);
}

// Each widget of the file as qpdf reads its form, in page order and joined by "; ": the field's
// name, its value and the widget's appearance state ("" where either is missing).
std::string qpdfFormFields(const QString& file)
{
    const auto result = runTool({"qpdf", "--json=2", "--json-key=acroform", file.toStdString()});
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
    QStringList fields;
    for (const QJsonValue field : root.value("acroform").toObject().value("fields").toArray()) {
        const QJsonObject entry = field.toObject();
        QString value = entry.value("value").toString();
        if (value.startsWith(QLatin1String("u:")))
            value = value.mid(2);
        fields << entry.value("fullname").toString() + "=" + value + " "
                      + entry.value("annotation").toObject().value("appearancestate").toString();
    }
    return fields.join("; ").toStdString();
}

}  // namespace

class TabSmallCommandsTest : public SavingTest {
protected:
    void TearDown() override
    {
        ZQTools::setURLOpener({});
        store().remove(ZQMainViewController::kWebSearchAddressKey);
        SavingTest::TearDown();
    }
};

// The sheet offers every page number and starts at the current one; a number outside the
// document, or no number, leaves the page where it is.
TEST_F(TabSmallCommandsTest, GoToPageTakesOnlyPagesOfTheDocument)
{
    const auto tab = openShown(makePdf("five.pdf", 5));
    ASSERT_TRUE(tab);
    TPDFListView* pages = tab->listView();
    struct Case {
        const char* text;
        int64_t expected;  // zero-based page afterwards
    };
    const Case cases[] = {{"3", 2}, {"5", 4}, {"1", 0}, {"0", 0}, {"6", 0}, {"-2", 0}, {"two", 0}, {"", 0}, {"+4", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pages->goToPageIndex(0, false);
        waitFor(30);
        tab->gotoPage();
        QWidget* sheet = ZQSheet::attachedSheet(tab->view()->window());
        ASSERT_TRUE(sheet);
        auto* box = sheet->findChild<QComboBox*>();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->count(), 5);
        EXPECT_EQ(box->currentText(), "1");
        box->setEditText(QString::fromLatin1(c.text));
        QPushButton* ok = nullptr;
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->isDefault())
                ok = button;
        ASSERT_TRUE(ok);
        ok->click();
        EXPECT_TRUE(waitUntil([&] { return ZQSheet::attachedSheet(tab->view()->window()) == nullptr; }, 3000));
        waitUntil([&] { return pages->currentPageIndex() == c.expected; }, 1000);
        EXPECT_EQ(pages->currentPageIndex(), c.expected);
    }
}

// Left and right turn a page a quarter each way as steps of the page view's undo; the file
// saved carries the turn.
TEST_F(TabSmallCommandsTest, RotationUndoesAndRedoesAndIsSaved)
{
    const QString file = makePdf("turn.pdf", 2);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    TPDFListView* pages = tab->listView();
    orlo::UndoManager& undo = pages->undoManager();
    const auto rotation = [&](int index) { return tab->document()->pageAtIndex(index)->rotation(); };
    // Each command is a step of its own, as two clicks are.
    tab->rotateRightWithPageIndex(1, pages);
    waitFor(20);
    EXPECT_EQ(rotation(1), 90);
    tab->rotateLeftWithPageIndex(0, pages);
    waitFor(20);
    EXPECT_EQ(rotation(0), 270);
    undo.undo();
    EXPECT_EQ(rotation(0), 0);
    EXPECT_EQ(rotation(1), 90);
    undo.redo();
    EXPECT_EQ(rotation(0), 270);
    undo.undo();
    undo.undo();
    EXPECT_EQ(rotation(1), 0);
    undo.redo();
    EXPECT_EQ(rotation(1), 90);
    bool saved = false;
    tab->myDocument()->saveDocumentWithCompletion([&saved](std::optional<orlo::DocumentError> error) { saved = !error; });
    ASSERT_TRUE(waitUntil([&] { return saved; }, 5000));
    EXPECT_EQ(qpdfRotations(file), (std::vector<int>{0, 90}));
    EXPECT_EQ(runTool({"qpdf", "--check", file.toStdString()}).exitCode, 0);
}

// The selected text is the value of "wd", percent-encoded whole: an "&" in it stays part of the
// text searched for.
TEST_F(TabSmallCommandsTest, WebSearchEncodesTheSelection)
{
    fixtures.writeFile("words.pdf", orlo::test::pdfFromObjects({
                                        "<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
                                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> "
                                        ">> /Contents 5 0 R >>",
                                        "<< /Length 40 >>\nstream\nBT /F1 24 Tf 72 700 Td (a b&c) Tj ET    \nendstream",
                                    }));
    const auto tab = openShown(path("words.pdf"));
    ASSERT_TRUE(tab);
    QList<QUrl> opened;
    ZQTools::setURLOpener([&opened](const QUrl& url) { opened << url; });
    store().setValue(ZQMainViewController::kWebSearchAddressKey, QStringLiteral("https://search.example/s"));
    const auto page = tab->document()->pageAtIndex(0);
    tab->listView()->setCurrentSelection(page->selectionForRect(QRectF(60, 680, 300, 60)));
    tab->searchBaiduAction();
    tab->listView()->setCurrentSelection(nullptr);
    tab->searchBaiduAction();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded).toStdString(), "https://search.example/s?wd=a%20b%26c");
    EXPECT_EQ(opened[1].toString(QUrl::FullyEncoded).toStdString(), "https://search.example/s?wd=");
}

// Each begin is closed by its dismiss, a second dismiss does nothing; the toast goes after two
// seconds.
TEST_F(TabSmallCommandsTest, ProgressSheetPairsAndTheToastGoesAfterTwoSeconds)
{
    const auto tab = openShown(makePdf("one.pdf"));
    ASSERT_TRUE(tab);
    for (const double maximum : {0.0, 10.0}) {
        tab->beginProgressSheetWithMessage(QStringLiteral("Working"), maximum);
        ASSERT_TRUE(tab->progressSheet());
        EXPECT_TRUE(waitUntil([&] { return tab->progressSheet()->window()->isVisible(); }, 2000));
        tab->dismissProgressSheet();
        EXPECT_TRUE(waitUntil([&] { return !tab->progressSheet()->window()->isVisible(); }, 2000));
        tab->dismissProgressSheet();
        EXPECT_FALSE(tab->progressSheet()->window()->isVisible());
    }
    tab->showMessage(QStringLiteral("Save Successfully"));
    QWidget* toast = reinterpret_cast<QWidget*>(tab->componentMessageView());
    ASSERT_TRUE(toast);
    waitFor(1000);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(waitUntil([&] { return !tab->componentMessageView() || !toast->isVisible(); }, 3000));
}

// A print request claims no save: no toast shows with the print panel, nor where printing is
// forbidden and the owner password is asked; nothing is printed on a cancel.
TEST_F(TabSmallCommandsTest, PrintRequestsShowNoSaveToast)
{
    const QString plain = makePdf("plain.pdf", 2);
    const QString forbidden = QString::fromStdString(
        fixtures.encrypt(plain.toStdString(), "noprint.pdf", "", "owner", 256, {"--print=none"}).string());
    struct Case {
        const char* name;
        QString file;
        bool asksOwner;
    };
    const Case cases[] = {{"printing allowed", plain, false}, {"printing forbidden", forbidden, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tab = openShown(c.file);
        ASSERT_TRUE(tab);
        const std::shared_ptr<ZQMainDocument> owner = tab->myDocument();
        QWidget* shown = owner->runPrintPanel();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(!tab->componentMessageView() || !reinterpret_cast<QWidget*>(tab->componentMessageView())->isVisible());
        auto* prompt = qobject_cast<ZQPasswordInputWindow*>(shown);
        EXPECT_EQ(bool(prompt), c.asksOwner);
        EXPECT_EQ(owner->hasSheet(), !c.asksOwner);
        if (prompt) {
            prompt->cancelButton()->click();
            QCoreApplication::processEvents();
            EXPECT_FALSE(owner->hasSheet());
        } else {
            static_cast<QDialog*>(shown)->reject();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The merge window lists the tab's file alone, with the password it was opened with so that the
// merge can read it; a second launch replaces the list and keeps the window.
TEST_F(TabSmallCommandsTest, TheMergeWindowListsTheTabsFileWithItsPassword)
{
    const QString file = QString::fromStdString(
        fixtures.encrypt(makePdf("plain.pdf", 3).toStdString(), "locked.pdf", "open", "owner", 256).string());
    const auto document = open(file);
    ASSERT_TRUE(document);
    document->mainViewControllerObject()->model().isSaveKeyChain = false;
    ASSERT_TRUE(document->mainViewControllerObject()->document()->unlockWithPassword(QStringLiteral("open")));
    waitFor(30);
    const auto tab = show(document);
    ASSERT_TRUE(tab && tab->listView() && tab->listView()->document());
    tab->showMergeWindow();
    ZQMergeWindowController* merge = tab->mergeWindowController();
    ASSERT_TRUE(merge && merge->mergeView);
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        ASSERT_EQ(merge->mergeView->files.size(), 1u);
        const ZQNFileAttribute& entry = *merge->mergeView->files[0];
        EXPECT_EQ(entry.filePath, file);
        EXPECT_EQ(entry.password.value_or(QString()), QStringLiteral("open"));
        ASSERT_TRUE(entry.pdfDocument);
        EXPECT_FALSE(entry.pdfDocument->isLocked());
        EXPECT_EQ(entry.pdfDocument->pageCount(), 3u);
        merge->mergeView->addFilePathsWithUrls({makePdf("other.pdf")});
        tab->showMergeWindow();
        EXPECT_EQ(tab->mergeWindowController(), merge);
    }
    merge->window()->close();
}

// The batch window takes the tab's file; a file gone from disk goes as a temporary copy of the
// document shown, a damaged one is answered by an alert and no window, and pictures to PDF
// starts empty.
TEST_F(TabSmallCommandsTest, TheBatchWindowTakesTheTabsFileACopyOrNothing)
{
    using Type = ZQBatchCollectionViewType;
    struct Case {
        const char* name;
        Type type;
        std::function<void(const QString&)> change;
        int rows;      // listed in the window; -1: no window
        bool theFile;  // the tab's own file, not a copy
    };
    const Case cases[] = {
        {"saved file", Type::compress, [](const QString&) {}, 1, true},
        {"file gone", Type::compress, [](const QString& file) { QFile::remove(file); }, 1, false},
        {"damaged file", Type::compress,
         [](const QString& file) {
             QFile out(file);
             out.open(QIODevice::WriteOnly | QIODevice::Truncate);
             out.write("not a PDF at all");
         },
         -1, false},
        {"pictures to PDF", Type::imageToPDF, [](const QString&) {}, 0, false},
    };
    ZQBatchWindowController& batch = ZQBatchWindowController::manager();
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makePdf("batch" + std::to_string(++made) + ".pdf", 2);
        const auto tab = openShown(file);
        ASSERT_TRUE(tab);
        c.change(file);
        if (batch.isWindowLoaded()) {
            batch.clearData();
            batch.window()->hide();
        }
        prompts->alerts.clear();
        tab->showBatchWindow(int(c.type), 0, {});
        if (c.rows < 0) {
            EXPECT_FALSE(batch.isWindowLoaded() && batch.window()->isVisible());
            ASSERT_EQ(prompts->alerts.size(), 1);
            EXPECT_EQ(prompts->alerts[0].message,
                      "An error occurred while opening this document. The file is damaged and could not be repaired.");
            continue;
        }
        EXPECT_TRUE(prompts->alerts.isEmpty());
        ASSERT_TRUE(batch.isWindowLoaded() && batch.window()->isVisible());
        const QList<ZQBatchRow>& rows = batch.batchPrecessingView()->presenter.modelData;
        ASSERT_EQ(rows.size(), c.rows);
        if (rows.isEmpty())
            continue;
        EXPECT_EQ(rows[0]->filePath == file, c.theFile);
        EXPECT_TRUE(QFileInfo(rows[0]->filePath).isFile());
        EXPECT_EQ(TPDFDocument::createWithURL(rows[0]->filePath)->pageCount(), 2u);
    }
    batch.clearData();
    batch.window()->hide();
}

// The beta pop-up stands against the document window as placed for it, and keeps there while the
// window is resized and moved.
TEST_F(TabSmallCommandsTest, TheBetaPopUpFollowsTheDocumentWindow)
{
    auto& info = ZQAdvertisementManager::manager().info;
    info = std::make_shared<ZQAdvertisementInfo>();
    ZQAdvertisementItem item;
    item.content = QList<std::shared_ptr<ZQAdvertisementItemInfo>>{std::make_shared<ZQAdvertisementItemInfo>()};
    info->betaGift2025 = item;
    store().remove(ZQBetaInvitationTools::kLastCloseTimeKey);
    const auto tab = openShown(makePdf("beta.pdf"));
    ASSERT_TRUE(tab);
    QWidget* over = tab->view()->window();
    tab->showBetaInvitationPopWindow();
    QPointer<QWidget> pop = tab->betaInvitationPopWindow();
    ASSERT_TRUE(pop);
    const auto placed = [&] {
        return pop->pos()
               == ZQBetaInvitationPopWindow::placement(QRect(over->mapToGlobal(QPoint()), over->size()), pop->size());
    };
    EXPECT_TRUE(placed());
    const QPoint before = pop->pos();
    over->resize(over->width() + 120, over->height() + 60);
    over->move(over->pos() + QPoint(30, 40));
    EXPECT_TRUE(waitUntil([&] { return pop->pos() != before && placed(); }, 2000));
    tab->hideBetaInvitationPopWindow();
    EXPECT_FALSE(tab->betaInvitationPopWindow());
    info = std::make_shared<ZQAdvertisementInfo>();
}

// The custom-colour guide points at the panel's rectangle moved down by the toolbar box.
TEST_F(TabSmallCommandsTest, TheCustomColourGuideStandsBelowTheToolbarBox)
{
    const auto tab = openShown(makePdf("guide.pdf"));
    ASSERT_TRUE(tab);
    const QString key = ZQGuideInfo::defaultsKey(12);
    store().remove(key);
    const QRectF panel(500, 92, 182, 40);
    tab->zqRightSideControllerDidContendVCUpdated(panel);
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    ASSERT_TRUE(guide.isVisible());
    EXPECT_EQ(guide.targetRect, panel.translated(0, tab->toolbarBoxHeight() - 4));
    guide.closeGuide();
    markEveryGuideShown();
}

// Printing can go ahead only while the tab's window is in front with no sheet over it, and only
// for a document that allows printing.
TEST_F(TabSmallCommandsTest, PrintingIsValidInFrontOfTheTabsWindowForAPrintableDocument)
{
    const QString plain = makePdf("plain.pdf");
    const QString forbidden = QString::fromStdString(
        fixtures.encrypt(plain.toStdString(), "noprint.pdf", "", "owner", 256, {"--print=none"}).string());
    const auto inFront = [](const std::shared_ptr<ZQMainViewController>& tab) {
        QWidget* window = tab->view()->window();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    };
    const auto tab = openShown(plain);
    ASSERT_TRUE(tab);
    QWidget* window = inFront(tab);
    EXPECT_TRUE(tab->validPrint());
    QPointer<QWidget> sheet = new QWidget;
    ASSERT_TRUE(ZQSheet::beginSheet(window, sheet, {}));
    EXPECT_FALSE(tab->validPrint()) << "a sheet over the window";
    ZQSheet::endSheet(window, sheet);
    delete sheet;
    EXPECT_TRUE(tab->validPrint()) << "the sheet gone";

    const auto restricted = openShown(forbidden);
    ASSERT_TRUE(restricted);
    inFront(restricted);
    EXPECT_FALSE(restricted->validPrint());
}

// Reset Form asks first, then puts every kind of field back to its default (or empties it
// without one); the saved file says so.
TEST_F(TabSmallCommandsTest, ResetFormPutsEveryFieldBackAndIsSaved)
{
    const QString file = makeFormWithEveryFieldType(fixtures);
    ASSERT_EQ(qpdfFormFields(file), "city=Paris ; agree=/Yes /Yes; size=/Large /Off; size=/Large /Large; "
                                    "colour=Blue ; fruit=Pear ; name=Ann ");
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    prompts->alerts.clear();
    prompts->alertAnswers = {0};
    tab->resetForm();
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, QStringLiteral("Do you really want to reset the form?"));
    bool saved = false;
    tab->myDocument()->saveDocumentWithCompletion([&saved](std::optional<orlo::DocumentError> error) { saved = !error; });
    ASSERT_TRUE(waitUntil([&] { return saved; }, 5000));
    EXPECT_EQ(qpdfFormFields(file), "city=Rome ; agree=/Off /Off; size=/Small /Small; size=/Small /Off; "
                                    "colour=Red ; fruit= ; name= ");
    EXPECT_EQ(runTool({"qpdf", "--check", file.toStdString()}).exitCode, 0);
}

// Converting a document that withholds change rights asks for the owner password first: no
// sheet when the question is refused, the sheet once the password is given.
TEST_F(TabSmallCommandsTest, ConvertingWithoutChangeRightsAsksForTheOwnerPassword)
{
    const QString file = QString::fromStdString(
        fixtures.encrypt(makePdf("plain.pdf").toStdString(), "fixed.pdf", "", "owner", 256, {"--modify=none"}).string());
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    ASSERT_FALSE(tab->document()->allowsDocumentChanges());
    std::deque<std::pair<int, QString>> answers;
    int asked = 0;
    scriptOwnerPrompt(*tab, answers, asked);
    QWidget* window = tab->view()->window();
    struct Case {
        const char* name;
        std::pair<int, QString> answer;
        bool sheet;
    };
    const Case cases[] = {{"refused", {1, QString()}, false}, {"owner password", {0, QStringLiteral("owner")}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers = {c.answer};
        asked = 0;
        tab->showConvertWindow(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, 1);
        QPointer<QWidget> sheet = ZQSheet::attachedSheet(window);
        EXPECT_EQ(bool(sheet), c.sheet);
        if (sheet) {
            ZQSheet::endSheet(window, sheet);
            sheet->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}
