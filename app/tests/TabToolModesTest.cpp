// The modes that take a document tab's layout over (crop, the mark editors, redaction, image
// correction): what each takes away and gives back, also when it cannot start; taking marks off;
// the cover over the component check, and the enhancement of scanned pages;
// the redacted copy and the protected copy made from the document as shown, the copy without
// security; the tab's searchable-PDF run; the scanned-page banner, the area hint and the text
// file of recognised text.
#include "OCRTestSupport.h"
#include "PagemindTestPackage.h"
#include "SavingTestSupport.h"
#include "SignatureTestSupport.h"
#include "support/PdfFromObjects.h"
#include "conversion/ZQColourNetworkCheck.h"
#include "conversion/ZQConversionLibrary.h"
#include "conversion/ZQResourceDownloadManager.h"
#include "conversionkit/LibraryManager.h"
#include "conversionkit/PagemindResults.h"
#include "feedback/ComponentMessage.h"
#include "feedback/ComponentProgressWindowController.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/jobs/ZQOCRModel.h"
#include "ocr/panels/ZQExtractTextController.h"
#include "ocr/panels/ZQOCRSettingView.h"
#include "ocr/panels/ZQSearchablePDFController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "toolbar/ZQRightSideController.h"
#include "widgets/base/ZQSheet.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "signature/TPDFSignature.h"
#include "signatures/document/ZQNSignatureListView.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQNAlertTipViewController.h"
#include "document/ZQMenuTargets.h"
#include "marks/TPDFDocumentMarks.h"
#include "ocr/correction/ZQImageCorrectionController.h"
#include "ocr/correction/ZQImageCorrectionPanels.h"
#include "components/navigation/ComponentPagination.h"
#include "ocr/correction/ZQScannedDocumentOperation.h"
#include "marks/TPDFWatermark.h"
#include "pages/ZQCropManager.h"
#include "pages/ZQCropModeHost.h"
#include "pages/ZQMarkEditModes.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/UndoManager.h"
#include "preferences/SettingsManager.h"
#include "batch/ZQBatchProcessingTableViewModel.h"
#include "batch/ZQBatchSettingView.h"
#include "batch/ZQBatchWindowController.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentMarkView.h"
#include "security/ZQRemovePasswordView.h"
#include "security/ZQRemovePasswordWindowController.h"
#include "security/ZQSecureEncryptModel.h"
#include "security/ZQSecurityView.h"
#include "security/ZQSecurityWindowController.h"
#include "support/FixtureFolder.h"
#include "support/TestPki.h"
#include "widgets/SKProgressController.h"
#include "tools/ZQTools.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <atomic>

using namespace savingtest;
using orlo::test::runTool;

namespace {

using Mode = ZQMainViewController::TakenMode;

// One page with two words, the first under a redaction mark; the mark shows the redaction
// banner above the pages.
std::string markedPage()
{
    const std::string text = "BT /F1 24 Tf 72 700 Td (SECRET) Tj 200 0 Td (PUBLIC) Tj ET";
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R "
        "/Annots [6 0 R] >>",
        "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Annot /Subtype /Redact /Rect [66 690 170 730] >>",
    });
}

std::string pdftotext(const QString& file)
{
    return runTool({"pdftotext", file.toStdString(), "-"}).output;
}

// The crop boxes qpdf reads from the saved file, page by page; the media box where none is set.
std::vector<QRectF> qpdfCropBoxes(const QString& file)
{
    const auto result = runTool({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", file.toStdString()});
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
    const QJsonObject objects = root.value("qpdf").toArray().at(1).toObject();
    std::vector<QRectF> boxes;
    for (const QJsonValue page : root.value("pages").toArray()) {
        const QString ref = page.toObject().value("object").toString();
        const QJsonObject dict = objects.value("obj:" + ref).toObject().value("value").toObject();
        const QJsonArray a = (dict.contains("/CropBox") ? dict.value("/CropBox") : dict.value("/MediaBox")).toArray();
        boxes.emplace_back(a[0].toDouble(), a[1].toDouble(), a[2].toDouble() - a[0].toDouble(), a[3].toDouble() - a[1].toDouble());
    }
    return boxes;
}

bool documentHasMarks(TPDFDocument& document)
{
    return document.firstPagesWithAnnotationSubtypes({QStringLiteral("Redact")}).front().has_value();
}

QWidget* bannerArea(ZQMainViewController& tab) { return tab.view()->findChild<QWidget*>(QStringLiteral("alertTipArea")); }

// The open redaction confirmation window, if one is up.
QWidget* confirmWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (QWidget* host = window->findChild<QWidget*>(QStringLiteral("ZQRedactConfirmWindowController")); host && host->window()->isVisible())
            return host->window();
    return nullptr;
}

}  // namespace

class TabToolModesTest : public SavingTest {
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        SettingsManager::sharedInstance().autoExpandPropertyPanel = false;
        store().setValue(QStringLiteral("kRedact"), QStringLiteral("YES"));
        ZQWatermarkManager::manager().deleteAllTemplates();
        ZQBackgroundManager::manager().deleteAllTemplates();
    }
    void TearDown() override
    {
        // A crop preview left at once may still be drawing its pages: they finish and are let go
        // of before the next test, and before the program's end is checked for leaks.
        QThreadPool::globalInstance()->waitForDone(10000);
        QTest::qWait(300);
        store().remove(QStringLiteral("kRedact"));
        store().remove(ZQMainViewController::kSidebarOriginalKey);
        SavingTest::TearDown();
    }

    // The tab as the page view's load report leaves it: banners, left pane.
    std::shared_ptr<ZQMainViewController> openLoaded(const QString& file)
    {
        auto tab = openShown(file);
        if (!tab)
            return nullptr;
        tab->PDFViewDocumentDidLoaded();
        EXPECT_TRUE(waitUntil([&] { return tab->botaViewController() != nullptr; }));
        return tab;
    }
    std::shared_ptr<ZQMainViewController> openMarked(const std::string& name)
    {
        fixtures.writeFile(name, markedPage());
        auto tab = openLoaded(path(name));
        if (tab) {
            EXPECT_TRUE(waitUntil([&] { return bannerArea(*tab) && bannerArea(*tab)->isVisible(); })) << "the redaction banner";
        }
        return tab;
    }
    static void choose(ZQMainViewController& tab, ZQPDFToolsMode mode, ZQPDFSubToolMode sub)
    {
        tab.viewManager()->setToolMode(mode);
        tab.viewManager()->setSubToolMode(sub);
        tab.toolbarViewModeChanged();
        QCoreApplication::processEvents();
    }
    // The scan toolbar's image correction with the document-AI component installed: the mode
    // starts after the toolbar's burst of reports has settled.
    static void enterImageCorrection(ZQMainViewController& tab)
    {
        tab.documentAIComponentCheck = [](std::function<void(bool, bool)> answer) { answer(false, false); };
        choose(tab, ZQPDFToolsMode::scan, ZQPDFSubToolMode::scanImageCorrection);
        EXPECT_TRUE(waitUntil([&] { return tab.imageCorrectionController() != nullptr; }, 3000));
    }
    // `from` signed by the test signer in a new signature field, Approval, and written as `to`;
    // `open` gives pdfsig what opens the file (an owner password).
    void signCopy(const QString& from, const QString& to, const std::vector<std::string>& open = {})
    {
        if (m_signerDatabase.empty())
            m_signerDatabase = orlo::test::nssDatabaseWithSigner(fixtures.path());
        std::vector<std::string> command = {"pdfsig", "-nssdir", m_signerDatabase, "-add-signature", "-nick", "signer",
                                            "-new-signature-field-name", "Approval"};
        command.insert(command.end(), open.begin(), open.end());
        command.push_back(from.toStdString());
        command.push_back(to.toStdString());
        const auto made = runTool(command);
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }
    // The signed file in a loaded tab, which finds its signature.
    void openSigned(const QString& file, std::shared_ptr<ZQMainViewController>& tab)
    {
        tab = openLoaded(file);
        ASSERT_TRUE(tab);
        ASSERT_EQ(tab->document()->signedSignatureCount(), 1);
    }

private:
    std::string m_signerDatabase;
};

// Each mode puts the left pane away (keeping its kind in the settings), crop opens the right pane
// for its panel, the banners go; leaving gives all of it back and the toolbar its mode.
TEST_F(TabToolModesTest, EveryModeGivesBackWhatItTook)
{
    struct Case {
        const char* name;
        Mode mode;
        std::function<void(ZQMainViewController&)> enter;
        std::function<void(ZQMainViewController&)> leave;
        bool opensRightPane;
        ZQPDFToolsMode toolAfter;
    };
    const auto leaveCrop = [](ZQMainViewController& tab) {
        ZQCropController* crop = ZQCropModeHost::controllerBeside(*tab.listView());
        ASSERT_TRUE(crop);
        crop->delegate->zqCropControllerDidExitController(crop);
    };
    const std::vector<Case> cases = {
        {"crop", Mode::crop, [](ZQMainViewController& tab) { choose(tab, ZQPDFToolsMode::edit, ZQPDFSubToolMode::editCrop); },
         leaveCrop, true, ZQPDFToolsMode::edit},
        {"watermark", Mode::markEdit,
         [](ZQMainViewController& tab) { ZQMenuTargets::shared().perform(QStringLiteral("showWatermarkWindow"), &tab, {}); },
         [](ZQMainViewController& tab) { tab.leaveMarkEditMode(); }, false, ZQPDFToolsMode::none},
        {"background", Mode::markEdit,
         [](ZQMainViewController& tab) { ZQMenuTargets::shared().perform(QStringLiteral("showBackgroundWindow"), &tab, {}); },
         [](ZQMainViewController& tab) { tab.leaveMarkEditMode(); }, false, ZQPDFToolsMode::none},
        {"redaction", Mode::redaction,
         [](ZQMainViewController& tab) { choose(tab, ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact); },
         [](ZQMainViewController& tab) { choose(tab, ZQPDFToolsMode::protect, ZQPDFSubToolMode::none); }, false,
         ZQPDFToolsMode::protect},
        {"image correction", Mode::imageCorrection, enterImageCorrection,
         [](ZQMainViewController& tab) {
             ASSERT_TRUE(tab.imageCorrectionController());
             tab.imageCorrectionController()->cancelAction();
             EXPECT_TRUE(waitUntil([&] { return !tab.imageCorrectionController(); }));
         },
         true, ZQPDFToolsMode::scan},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tab = openMarked("modes-" + std::to_string(n++) + ".pdf");
        ASSERT_TRUE(tab);
        tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::thumbnail));
        ASSERT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::thumbnail);
        ASSERT_FALSE(tab->viewManager()->showRightSide());

        c.enter(*tab);
        ASSERT_TRUE(tab->modeRecord());
        EXPECT_EQ(tab->modeRecord()->mode, c.mode);
        EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::none);
        EXPECT_EQ(store().value(ZQMainViewController::kSidebarOriginalKey).toLongLong(), qlonglong(ZQPDFSidebarType::thumbnail));
        EXPECT_EQ(tab->viewManager()->showRightSide(), c.opensRightPane);
        // A census of the banners while the mode is on does not bring them back.
        tab->alertTipViewController()->reloadAllAlerts();
        waitFor(50);
        // (The redaction tool hides them by itself: its own strip stands there.)
        EXPECT_FALSE(bannerArea(*tab)->isVisible());

        c.leave(*tab);
        QCoreApplication::processEvents();
        EXPECT_FALSE(tab->modeRecord());
        EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::thumbnail);
        EXPECT_FALSE(store().contains(ZQMainViewController::kSidebarOriginalKey));
        EXPECT_FALSE(tab->viewManager()->showRightSide());
        EXPECT_TRUE(waitUntil([&] { return bannerArea(*tab)->isVisible(); }, 3000));
        EXPECT_EQ(tab->viewManager()->toolMode(), c.toolAfter);
        EXPECT_EQ(tab->viewManager()->subToolMode(), ZQPDFSubToolMode::none);
        EXPECT_EQ(tab->viewManager()->editType(), ZQPDFEditModeType::none);
        EXPECT_TRUE(tab->listView()->isVisible());
    }
}

// Image correction takes the page view's place over a copy of the document; choosing another
// tool leaves it and keeps that tool; without the network it says so and the tab stays as it was.
TEST_F(TabToolModesTest, ImageCorrectionStandsInThePageViewsPlace)
{
    const auto tab = openMarked("correction.pdf");
    ASSERT_TRUE(tab);
    enterImageCorrection(*tab);
    ZQImageCorrectionController* mode = tab->imageCorrectionController();
    ASSERT_TRUE(mode);
    EXPECT_TRUE(tab->listView()->isHidden());
    EXPECT_EQ(mode->view()->parentWidget(), tab->bottomContendBox());
    EXPECT_NE(mode->pdfDocument, tab->listView()->document());
    EXPECT_EQ(mode->pdfDocument->pageCount(), tab->listView()->document()->pageCount());
    EXPECT_EQ(tab->viewManager()->subToolMode(), ZQPDFSubToolMode::scanImageCorrection);
    // The toolbar reporting the same tool again keeps the mode, and the page view under it.
    tab->toolbarViewModeChanged();
    EXPECT_EQ(tab->imageCorrectionController(), mode);
    EXPECT_TRUE(tab->listView()->isHidden());

    choose(*tab, ZQPDFToolsMode::markup, ZQPDFSubToolMode::none);
    EXPECT_FALSE(tab->imageCorrectionController());
    EXPECT_FALSE(tab->modeRecord());
    EXPECT_TRUE(tab->listView()->isVisible());
    EXPECT_EQ(tab->viewManager()->toolMode(), ZQPDFToolsMode::markup);

    tab->documentAIComponentCheck = [](std::function<void(bool, bool)> answer) { answer(false, true); };
    const qsizetype before = panels->alerts.size();
    tab->viewManager()->setToolMode(ZQPDFToolsMode::scan);
    tab->viewManager()->setSubToolMode(ZQPDFSubToolMode::scanImageCorrection);
    tab->startImageCorrection();
    ASSERT_EQ(panels->alerts.size(), before + 1);
    EXPECT_EQ(panels->alerts.last().message, "Please check your network connection and try again.");
    EXPECT_FALSE(tab->imageCorrectionController());
    EXPECT_FALSE(tab->modeRecord());
    EXPECT_EQ(tab->viewManager()->subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_TRUE(tab->listView()->isVisible());
}

// Redaction's two steps are explained on entering until the box "Do not show this message again"
// is ticked; Apply is enabled only with marks there.
TEST_F(TabToolModesTest, RedactionIsExplainedUntilTheUserSaysNo)
{
    const auto tab = openMarked("explained.pdf");
    ASSERT_TRUE(tab);
    store().remove(ZQMainViewController::kRedactExplainedKey);
    const auto explained = [&] {
        int n = 0;
        for (const auto& alert : prompts->alerts)
            n += alert.message.startsWith("Redaction requires two steps:");
        return n;
    };
    for (const bool tick : {false, true, false}) {
        SCOPED_TRACE(tick);
        prompts->tickSuppression = tick;
        const int before = explained();
        const bool stillAsked = !store().contains(ZQMainViewController::kRedactExplainedKey);
        choose(*tab, ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact);
        waitFor(400);
        EXPECT_EQ(explained(), before + (stillAsked ? 1 : 0));
        choose(*tab, ZQPDFToolsMode::protect, ZQPDFSubToolMode::none);
    }
    EXPECT_EQ(store().value(ZQMainViewController::kRedactExplainedKey).toString(), "YES");
}

// Leaving crop by choosing another tool keeps that tool; a second choice of crop makes no second
// preview.
TEST_F(TabToolModesTest, CropLeftByAnotherToolKeepsThatTool)
{
    const auto tab = openMarked("crop-switch.pdf");
    ASSERT_TRUE(tab);
    choose(*tab, ZQPDFToolsMode::edit, ZQPDFSubToolMode::editCrop);
    choose(*tab, ZQPDFToolsMode::edit, ZQPDFSubToolMode::editCrop);
    EXPECT_EQ(tab->listView()->parentWidget()->findChildren<ZQCropController*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    choose(*tab, ZQPDFToolsMode::markup, ZQPDFSubToolMode::none);
    EXPECT_FALSE(tab->modeRecord());
    EXPECT_FALSE(ZQCropModeHost::controllerBeside(*tab->listView()));
    EXPECT_EQ(tab->viewManager()->toolMode(), ZQPDFToolsMode::markup);
    EXPECT_TRUE(tab->listView()->isVisible());
}

// A mark editor whose working copy cannot be made says so and gives the tab back as it was.
TEST_F(TabToolModesTest, AMarkEditorThatCannotStartGivesTheTabBack)
{
    const auto tab = openMarked("no-copy.pdf");
    ASSERT_TRUE(tab);
    tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::thumbnail));
    // The working copy goes to the temporary folder: one where nobody makes folders, root included.
    const bool hadFolder = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    const qsizetype alerts = prompts->alerts.size();
    tab->showWatermarkWindow();
    // An empty TMPDIR is no folder: the tests after this one make temporary files too.
    if (hadFolder)
        qputenv("TMPDIR", before);
    else
        qunsetenv("TMPDIR");
    EXPECT_FALSE(tab->markEditMode());
    EXPECT_FALSE(tab->modeRecord());
    EXPECT_GT(prompts->alerts.size(), alerts);
    EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::thumbnail);
    EXPECT_EQ(tab->viewManager()->editType(), ZQPDFEditModeType::none);
    EXPECT_TRUE(bannerArea(*tab)->isVisible());
    EXPECT_TRUE(tab->listView()->isVisible());
}

// Protect > Validate Signatures verifies the signatures and shows them in the left pane.
TEST_F(TabToolModesTest, ValidateSignaturesShowsTheSignaturesPane)
{
    const auto tab = openLoaded(makePdf("plain.pdf", 1));
    ASSERT_TRUE(tab);
    EXPECT_FALSE(ZQMenuTargets::missingCalls().contains(QStringLiteral("showSignatureValidation")));
    EXPECT_TRUE(ZQMenuTargets::shared().hasTarget(QStringLiteral("showSignatureValidation")));
    ZQMenuTargets::shared().perform(QStringLiteral("showSignatureValidation"), tab.get(), {});
    EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::signature);
}

// Remove Watermark says when there is none; with one it asks, takes it off and marks the
// document edited (its undo step counts at once); Cancel keeps it.
TEST_F(TabToolModesTest, RemoveWatermarkAsksAndTakesItOff)
{
    const auto tab = openLoaded(makePdf("plain.pdf", 2));
    ASSERT_TRUE(tab);
    prompts->alerts.clear();
    ZQMenuTargets::shared().perform(QStringLiteral("removeWatermark"), tab.get(), {});
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_TRUE(prompts->alerts[0].message.startsWith("Could not find a removable watermark"));

    auto watermark = std::make_shared<TPDFWatermark>(tab->document(), TPDFWatermark::Text);
    watermark->setText(QStringLiteral("DRAFT"));
    ASSERT_TRUE(TPDFDocumentMarks::addWatermark(tab->document(), watermark));
    ASSERT_TRUE(TPDFDocumentMarks::watermarks(tab->document()));
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        prompts->alerts.clear();
        prompts->alertAnswers = {answer};
        ZQMenuTargets::shared().perform(QStringLiteral("removeWatermark"), tab.get(), {});
        ASSERT_EQ(prompts->alerts.size(), 1);
        EXPECT_EQ(prompts->alerts[0].message, "Are you sure you want to remove the watermark?");
        EXPECT_EQ(prompts->alerts[0].buttons, (QStringList{"Delete", "Cancel"}));
        EXPECT_EQ(bool(TPDFDocumentMarks::watermarks(tab->document())), answer == 1);
    }
    EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
    EXPECT_FALSE(ZQMenuTargets::missingCalls().contains(QStringLiteral("removeWatermark")));
    EXPECT_FALSE(ZQMenuTargets::missingCalls().contains(QStringLiteral("removeBackground")));
}

// Apply on a signed document says first that the signature goes; Cancel burns nothing and leaves
// the document as it was, a yes burns the marks and the save that follows asks no more.
TEST_F(TabToolModesTest, ApplyOnASignedDocumentAsksFirst)
{
    fixtures.writeFile("unsigned.pdf", markedPage());
    ASSERT_NO_FATAL_FAILURE(signCopy(path("unsigned.pdf"), path("signed.pdf")));
    const QString file = path("signed.pdf");
    const QByteArray before = checksum(file);
    std::shared_ptr<ZQMainViewController> tab;
    ASSERT_NO_FATAL_FAILURE(openSigned(file, tab));
    choose(*tab, ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact);
    for (const bool agreed : {false, true}) {
        SCOPED_TRACE(agreed ? "agreed" : "cancelled");
        prompts->alerts.clear();
        prompts->alertAnswers = {agreed ? 0 : 1};
        tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_protect_redact_Apply_Identifier"));
        ASSERT_EQ(prompts->alerts.size(), 1);
        EXPECT_EQ(prompts->alerts[0].message, "Applying the redactions rewrites the file and invalidates its signature.");
        EXPECT_EQ(tab->document()->firstPagesWithAnnotationSubtypes({QStringLiteral("Redact")}).front().has_value(),
                  !agreed);
        EXPECT_EQ(tab->myDocument()->isDocumentEdited(), agreed);
        EXPECT_EQ(checksum(file), before);
    }
    prompts->alerts.clear();
    tab->myDocument()->saveDocument();
    EXPECT_TRUE(prompts->alerts.isEmpty()) << "agreed once";
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_EQ(runTool({"qpdf", "--check", file.toStdString()}).exitCode, 0);
    EXPECT_EQ(pdftotext(file).find("SECRET"), std::string::npos);
}

// Before a command that rewrites a signed document, the question says what it writes anew: the
// commands that write a copy say the open file and its signature stay as they are, those that
// write the document's own file that they invalidate its signature (removing the security writes
// over the file where its folder lets it). Cancelled, none of them goes on.
TEST_F(TabToolModesTest, TheQuestionBeforeASignedDocumentIsRewrittenSaysWhatIsWritten)
{
    fixtures.writeFile("unsigned.pdf", markedPage());
    ASSERT_NO_FATAL_FAILURE(signCopy(path("unsigned.pdf"), path("signed.pdf")));
    // Encrypted with an owner password only, then signed: its security can be removed.
    ASSERT_EQ(runTool({"qpdf", "--encrypt", "", "owner", "256", "--", path("unsigned.pdf").toStdString(),
                       path("encrypted.pdf").toStdString()}).exitCode, 0);
    ASSERT_NO_FATAL_FAILURE(signCopy(path("encrypted.pdf"), path("signed-encrypted.pdf"), {"-opw", "owner"}));

    const QString copy =
        QStringLiteral(" writes a copy without a valid signature; the open file and its signature stay as they are.");
    const QString ownFile = QStringLiteral(" rewrites the file and invalidates its signature.");
    struct Case {
        const char* command;
        QString file;
        std::function<void(ZQMainViewController&)> run;
        QString said;
    };
    const auto perform = [](const char* call) {
        return [call](ZQMainViewController& tab) { ZQMenuTargets::shared().perform(QString::fromLatin1(call), &tab, {}); };
    };
    std::deque<std::pair<int, QString>> ownerAnswers;
    int ownerPrompts = 0;
    const auto removeSecurity = [&](ZQMainViewController& tab) {
        ownerAnswers = {{0, QStringLiteral("owner")}};
        scriptOwnerPrompt(tab, ownerAnswers, ownerPrompts);
        tab.chooseUnprotectedFile = [](QWidget*, const QString&) -> std::optional<QString> { return std::nullopt; };
        tab.showRemoveSecureWindow();
        QPointer<ZQRemovePasswordWindowController> sheet = tab.removePasswordWindowController();
        ASSERT_TRUE(sheet);
        sheet->doneAction(sheet);
    };
    const Case cases[] = {
        {"Protecting with a password", path("signed.pdf"), [](ZQMainViewController& tab) { tab.showSecureWindow(); }, copy},
        {"Flattening", path("signed.pdf"), perform("saveAsFlattenedPDFAction"), copy},
        {"Compressing", path("signed.pdf"), perform("showCompressControllerWithModel"), copy},
        {"Converting to a PDF standard", path("signed.pdf"), perform("menuItemClick_saveAsOtherPDF"), copy},
        {"Applying the redactions", path("signed.pdf"),
         [](ZQMainViewController& tab) {
             choose(tab, ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact);
             tab.zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_protect_redact_ApplySaveAs_Identifier"));
             ASSERT_TRUE(waitUntil([] { return confirmWindow() != nullptr; }, 3000));
             QWidget* confirm = confirmWindow();
             QTest::keyClick(confirm->focusWidget() ? confirm->focusWidget() : confirm, Qt::Key_Return);
         },
         copy},
        {"Removing the security", path("signed-encrypted.pdf"), removeSecurity, ownFile},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A file of each case's own, in a tab of its own.
        const QString file = path("case" + std::to_string(++n) + ".pdf");
        ASSERT_TRUE(QFile::copy(c.file, file));
        const QByteArray before = checksum(file);
        std::shared_ptr<ZQMainViewController> tab;
        ASSERT_NO_FATAL_FAILURE(openSigned(file, tab));
        prompts->alerts.clear();
        prompts->alertAnswers = {1};  // Cancel
        c.run(*tab);
        ASSERT_TRUE(waitUntil([&] { return !prompts->alerts.isEmpty(); }, 3000));
        EXPECT_EQ(prompts->alerts[0].message.toStdString(), (QString::fromLatin1(c.command) + c.said).toStdString());
        waitFor(100);
        EXPECT_EQ(prompts->alerts.size(), 1) << "cancelled, nothing follows";
        EXPECT_FALSE(tab->securityWindowController());
        EXPECT_FALSE(tab->compressWindowController());
        EXPECT_EQ(checksum(file), before);
        EXPECT_EQ(tab->document()->signedSignatureCount(), 1);
    }
}

// Apply burns the marks in as one undo step: Undo puts the text and the marks back, and the
// steps before it undo and redo in their order (the mark the user added goes and comes back,
// with the document its file again once it went); Redo burns them once more. The page's
// thumbnail follows each state, drawn from the pages as they are then, not from the file as it
// was opened.
TEST_F(TabToolModesTest, AppliedRedactionsAreAnUndoStepAndTheThumbnailFollows)
{
    const auto tab = openMarked("applied.pdf");
    ASSERT_TRUE(tab);
    const std::shared_ptr<TPDFDocument> document = tab->document();
    const std::shared_ptr<ZQMainDocument> owner = tab->myDocument();
    // The picture the thumbnail cache hands out for the first page, and one drawn from a copy
    // of the pages as they are now.
    const auto picture = [](const std::shared_ptr<TPDFDocument>& of, bool refresh) {
        std::optional<QImage> image;
        ZQNThumbnail(of, 0).generateImage(refresh, [&](const QImage& drawn, const std::shared_ptr<TPDFPage>&) { image = drawn; });
        EXPECT_TRUE(waitUntil([&] { return image.has_value(); }, 20000));
        ZQNThumbnailManager::waitForIdle();
        return image.value_or(QImage()).convertToFormat(QImage::Format_RGB32);
    };
    int copies = 0;
    const auto current = [&] {
        const QString copy = path("copy-" + std::to_string(++copies) + ".pdf");
        EXPECT_TRUE(document->writeCopyToURL(copy));
        return copy;
    };
    const auto differingPixels = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size() || a.isNull())
            return a.width() * a.height() + 1;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                count += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 60;
            }
        return count;
    };
    // The marks a copy of the document holds, as written.
    const auto marksIn = [](const QString& file) {
        const auto made = TPDFDocument::createWithURL(file);
        const std::shared_ptr<TPDFPage> page = made ? made->pageAtIndex(0) : nullptr;
        if (!page)
            return -1;
        page->reloadAnnotations();
        const auto& list = page->annotations();
        return list ? int(std::count_if(list->begin(), list->end(), [](const auto& a) { return a->type() == "Redact"; })) : 0;
    };
    const QImage opened = picture(document, false);
    choose(*tab, ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact);
    // A small mark the user adds over nothing is the step before Apply.
    const std::shared_ptr<TPDFRedactAnnotation> added = TPDFRedactAnnotationExtension::initWithPDFListViewNoteWith(document);
    ASSERT_TRUE(added);
    added->setQuadrilateralPoints({{20, 20}, {28, 20}, {20, 28}, {28, 28}});
    tab->listView()->addAnnotation(added, document->pageAtIndex(0));
    QCoreApplication::processEvents();
    ASSERT_EQ(marksIn(current()), 2);
    struct Step {
        const char* name;
        const char* item;
        bool burnt;
        int marks;
        bool undo, redo;
        bool rewrite;  // the pages are drawn again from their new content
        // Before the next step the view makes its page and annotation objects anew, as the
        // layout of a restore does 0.3 s later: the mark's steps find the mark all the same.
        bool remade;
    };
    const Step steps[] = {
        {"applied", "ZQPDFToolbar_protect_redact_Apply_Identifier", true, 0, true, false, true, false},
        {"apply undone", "ZQPDFToolbar_undo_Identifier", false, 2, true, true, true, true},
        {"mark undone", "ZQPDFToolbar_undo_Identifier", false, 1, false, true, false, true},
        {"mark redone", "ZQPDFToolbar_redo_Identifier", false, 2, true, true, false, false},
        {"apply redone", "ZQPDFToolbar_redo_Identifier", true, 0, true, false, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int redraws = tab->thumbnailRedrawCount(0);
        tab->zqPDFToolbarControllerDidToolbarItemClicked(QString::fromLatin1(step.item));
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompts->alerts.isEmpty());
        const QString copy = current();
        EXPECT_EQ(pdftotext(copy).find("SECRET") == std::string::npos, step.burnt);
        EXPECT_NE(pdftotext(copy).find("PUBLIC"), std::string::npos);
        EXPECT_EQ(marksIn(copy), step.marks);
        EXPECT_EQ(documentHasMarks(*document), step.marks > 0);
        EXPECT_EQ(owner->isDocumentEdited(), step.undo);
        EXPECT_EQ(owner->undoManager().canUndo(), step.undo);
        EXPECT_EQ(owner->undoManager().canRedo(), step.redo);
        if (step.remade)
            tab->listView()->updateRender(true);
        if (!step.rewrite)
            continue;
        ASSERT_TRUE(waitUntil([&] { return tab->thumbnailRedrawCount(0) > redraws; }, 5000)) << "the thumbnail is drawn again";
        ZQNThumbnailManager::waitForIdle();
        const QImage shown = picture(document, false);
        const auto made = TPDFDocument::createWithURL(copy);
        ASSERT_TRUE(made);
        EXPECT_LE(differingPixels(shown, picture(made, true)), 4) << "the thumbnail shows the pages as they are";
        EXPECT_EQ(differingPixels(shown, opened) > 20, step.burnt);
    }
    EXPECT_EQ(owner->undoManager().undoActionName(), "Apply Redactions");
}

// Apply & Save as asks in the confirmation window first (answered from the keyboard: Escape
// cancels, Return applies), writes the marks applied on a copy of the document as shown, and
// leaves the tab's document, its marks, its other edits and its edited state alone; a file that
// cannot be written is reported and changes nothing either.
TEST_F(TabToolModesTest, ApplyAndSaveAsWritesACopyAndLeavesTheTab)
{
    const auto tab = openMarked("marked.pdf");
    ASSERT_TRUE(tab);
    edit(*tab);
    ASSERT_TRUE(tab->model().isPDFDocumentEdited);
    struct Case {
        const char* name;
        Qt::Key answer;
        std::optional<QString> target;
        bool written;
    };
    const std::vector<Case> cases = {
        {"not confirmed", Qt::Key_Escape, path("never.pdf"), false},
        {"save panel cancelled", Qt::Key_Return, std::nullopt, false},
        {"read-only folder", Qt::Key_Return, QDir(unwritableFolder()).filePath(QStringLiteral("out.pdf")), false},
        {"written", Qt::Key_Return, path("marked_redacted.pdf"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->alerts.clear();
        prompts->panels = {c.target ? std::optional<orlo::SavePanelResult>(orlo::SavePanelResult{*c.target, {}}) : std::nullopt};
        choose(*tab, ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact);
        tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_protect_redact_ApplySaveAs_Identifier"));
        ASSERT_TRUE(waitUntil([] { return confirmWindow() != nullptr; }, 3000));
        QWidget* confirm = confirmWindow();
        QTest::keyClick(confirm->focusWidget() ? confirm->focusWidget() : confirm, c.answer);
        // The answer ends the window, whichever it is.
        EXPECT_TRUE(waitUntil([] { return confirmWindow() == nullptr; }, 3000));
        waitFor(400);
        const bool confirmed = c.answer == Qt::Key_Return;
        // Not confirmed, no file is asked for.
        EXPECT_EQ(prompts->panels.empty(), confirmed);
        prompts->panels.clear();
        if (c.target) {
            EXPECT_EQ(QFileInfo::exists(*c.target), c.written);
        }
        EXPECT_EQ(prompts->alerts.size(), confirmed && c.target && !c.written ? 1 : 0);
        // The tab is as it was: its mark, its turned page, its edited state.
        EXPECT_TRUE(tab->document()->firstPagesWithAnnotationSubtypes({QStringLiteral("Redact")}).front().has_value());
        EXPECT_EQ(tab->document()->pageAtIndex(0)->rotation(), 90);
        EXPECT_TRUE(tab->model().isPDFDocumentEdited);
        EXPECT_NE(pdftotext(tab->document()->documentURL().value_or(QString())).find("SECRET"), std::string::npos);
    }
    const QString out = path("marked_redacted.pdf");
    EXPECT_EQ(runTool({"qpdf", "--check", out.toStdString()}).exitCode, 0);
    const std::string text = pdftotext(out);
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    EXPECT_NE(text.find("PUBLIC"), std::string::npos) << text;
    EXPECT_EQ(rotationOf(out), 90);
    // The new file opens in a tab of its own.
    EXPECT_TRUE(waitUntil([&] { return controller().documentForURL(out) != nullptr; }, 3000));
}

// A redacted area of a picture is gone from the picture itself, as pdfimages reads it from the
// redacted copy; the rest of the picture stays.
TEST_F(TabToolModesTest, ARedactedPictureAreaIsGoneFromThePicture)
{
    // A mid-grey 100 x 100 picture over (100, 100)-(300, 300); the mark covers its left half.
    const std::string pixels(100 * 100, char(0x80));
    const std::string draw = "q 200 0 0 200 100 100 cm /Im0 Do Q";
    fixtures.writeFile("picture.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Resources << /XObject << /Im0 4 0 R >> >> "
        "/Contents 5 0 R /Annots [6 0 R] >>",
        "<< /Type /XObject /Subtype /Image /Width 100 /Height 100 /ColorSpace /DeviceGray /BitsPerComponent 8 "
        "/Length 10000 >>\nstream\n" + pixels + "\nendstream",
        "<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "\nendstream",
        "<< /Type /Annot /Subtype /Redact /Rect [100 100 200 300] >>",
    }));
    const auto tab = openLoaded(path("picture.pdf"));
    ASSERT_TRUE(tab);
    const QString out = path("picture_redacted.pdf");
    prompts->panels = {orlo::SavePanelResult{out, {}}};
    choose(*tab, ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact);
    tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_protect_redact_ApplySaveAs_Identifier"));
    ASSERT_TRUE(waitUntil([] { return confirmWindow() != nullptr; }, 3000));
    QWidget* confirm = confirmWindow();
    QTest::keyClick(confirm->focusWidget() ? confirm->focusWidget() : confirm, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(out); }, 5000));
    EXPECT_EQ(runTool({"qpdf", "--check", out.toStdString()}).exitCode, 0);
    const QString prefix = path("extracted");
    ASSERT_EQ(runTool({"pdfimages", "-png", out.toStdString(), prefix.toStdString()}).exitCode, 0);
    const QStringList pictures = QFileInfo(out).dir().entryList({"extracted-*.png"}, QDir::Files);
    ASSERT_EQ(pictures.size(), 1) << "the picture stays, changed";
    const QImage picture(QFileInfo(out).dir().filePath(pictures[0]));
    ASSERT_FALSE(picture.isNull());
    // Sampled well inside each half, in the picture's own pixels.
    const auto at = [&](double x, double y) {
        return qGray(picture.pixel(int(x * picture.width()), int(y * picture.height())));
    };
    for (const double y : {0.1, 0.5, 0.9}) {
        EXPECT_GT(std::abs(at(0.2, y) - 128), 60) << "redacted pixels are gone at " << y;
        EXPECT_NEAR(at(0.8, y), 128, 4) << "the rest is kept at " << y;
    }
}

// The protected copy of an edited document carries the edit; a folder that cannot be written is
// reported and the sheet stays for another; the copy written is named to the user.
TEST_F(TabToolModesTest, TheProtectedCopyIsOfTheDocumentAsShown)
{
    const auto tab = openLoaded(makePdf("report.pdf"));
    ASSERT_TRUE(tab);
    edit(*tab);
    QTemporaryDir out;
    std::deque<QString> folders = {unwritableFolder(), out.path()};
    tab->chooseSecureFolder = [&folders](QWidget*) -> std::optional<QString> {
        if (folders.empty())
            return std::nullopt;
        const QString next = folders.front();
        folders.pop_front();
        return next;
    };
    ZQSecureEncryptModel model;
    model.openPasswordOn = true;
    model.openPassword = "open";
    const QVariantMap options = ZQSecurityWindowController::writeOptions(model);
    tab->showSecureWindow();
    ZQSecurityWindowController* sheet = tab->securityWindowController();
    ASSERT_TRUE(sheet);
    prompts->alerts.clear();
    sheet->doneAction(sheet, options, {});
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "The protected copy could not be written to the folder you chose.");
    EXPECT_FALSE(tab->componentMessageView() && tab->componentMessageView()->isVisible());
    QList<QUrl> revealed;
    ZQTools::setURLOpener([&](const QUrl& url) { revealed.append(url); });
    sheet->doneAction(sheet, options, {});
    ZQTools::setURLOpener({});
    const QString copy = QDir(out.path()).filePath(QStringLiteral("report_SetPassword.pdf"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    ASSERT_TRUE(tab->componentMessageView());
    EXPECT_TRUE(tab->componentMessageView()->isVisible());
    EXPECT_EQ(tab->componentMessageView()->properties()->title.value_or(QString()),
              QStringLiteral("The protected copy was saved as %1.").arg(QDir::toNativeSeparators(copy)));
    EXPECT_EQ(prompts->alerts.size(), 1) << "no failure besides the unwritable folder's";
    EXPECT_EQ(revealed, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(copy).absolutePath())});
    EXPECT_EQ(runTool({"qpdf", "--check", "--password=open", copy.toStdString()}).exitCode, 0);
    const auto reread = TPDFDocument::createWithURL(copy);
    ASSERT_TRUE(reread->unlockWithPassword(QStringLiteral("open")));
    EXPECT_EQ(reread->pageAtIndex(0)->rotation(), 90);
}

// Removing the passwords writes the document without encryption over its own file, every page
// kept, and the tab shows it again from there without passwords. A restricted tab, or one opened
// with its open password, is asked for the owner password first; a wrong one is asked again.
TEST_F(TabToolModesTest, RemovingPasswordsRewritesTheFileWithoutEncryption)
{
    struct Case {
        const char* name;
        std::string userPassword;
    };
    const Case cases[] = {{"restricted", ""}, {"open and permission passwords", "user"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString plain = makePdf(std::string("plain-") + (c.userPassword.empty() ? "r" : "u") + ".pdf", 3);
        const QString locked = path(std::string("report-") + (c.userPassword.empty() ? "r" : "u") + ".pdf");
        ASSERT_EQ(runTool({"qpdf", "--encrypt", c.userPassword, "owner", "256", "--modify=none", "--",
                           plain.toStdString(), locked.toStdString()}).exitCode, 0);
        const auto opened = open(locked);
        ASSERT_TRUE(opened);
        // Opened with its open password, as the opening prompt does.
        if (!c.userPassword.empty()) {
            ASSERT_TRUE(opened->mainViewControllerObject()->document()->unlockWithPassword(
                QString::fromStdString(c.userPassword)));
        }
        const auto tab = show(opened);
        ASSERT_TRUE(tab);
        tab->PDFViewDocumentDidLoaded();
        ASSERT_TRUE(waitUntil([&] { return tab->botaViewController() != nullptr; }));
        ASSERT_FALSE(tab->document()->allowsDocumentChanges());
        std::deque<std::pair<int, QString>> answers = {{0, QStringLiteral("wrong")}, {0, QStringLiteral("owner")}};
        int asked = 0;
        scriptOwnerPrompt(*tab, answers, asked);
        int panels = 0;
        tab->chooseUnprotectedFile = [&](QWidget*, const QString&) -> std::optional<QString> {
            ++panels;
            return std::nullopt;
        };
        prompts->alerts.clear();
        tab->showRemoveSecureWindow();
        QPointer<ZQRemovePasswordWindowController> sheet = tab->removePasswordWindowController();
        ASSERT_TRUE(sheet);
        sheet->doneAction(sheet);
        EXPECT_TRUE(waitUntil([&] { return tab->document() && !tab->document()->isEncrypted(); }, 10000))
            << "the tab shows the file without passwords";
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(answers.empty()) << "the wrong password was refused, the right one taken";
        EXPECT_EQ(panels, 0) << "a file that can be replaced is written in place";
        EXPECT_TRUE(prompts->alerts.empty());
        const std::string written = locked.toStdString();
        EXPECT_EQ(runTool({"qpdf", "--check", written}).exitCode, 0);
        EXPECT_NE(runTool({"qpdf", "--show-encryption", written}).output.find("File is not encrypted"), std::string::npos);
        EXPECT_EQ(runTool({"qpdf", "--show-npages", written}).output, "3\n");
        EXPECT_EQ(tab->document()->pageCount(), 3u);
        EXPECT_TRUE(tab->document()->allowsDocumentChanges());
    }
}

// The security sheet's batch button takes the tab's file to the batch window's security tool.
TEST_F(TabToolModesTest, TheSecuritySheetsBatchButtonOpensTheBatchWindow)
{
    const QString file = makePdf("batch.pdf");
    const auto tab = openLoaded(file);
    ASSERT_TRUE(tab);
    tab->showSecureWindow();
    QPointer<ZQSecurityWindowController> sheet = tab->securityWindowController();
    ASSERT_TRUE(sheet);
    QPushButton* batch = sheet->securityView()->batchButton();
    ASSERT_TRUE(batch->isVisible());
    batch->click();
    ZQBatchWindowController& window = ZQBatchWindowController::manager();
    EXPECT_EQ(window.type, ZQBatchCollectionViewType::security);
    const auto listed = [&] {
        return window.batchData && std::any_of(window.batchData->begin(), window.batchData->end(),
                                               [&](const ZQBatchRow& row) { return row->filePath == file; });
    };
    EXPECT_TRUE(waitUntil(listed, 5000)) << "the tab's file is listed";
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->window()->isVisible(); })) << "the sheet ends";
    window.window()->close();
}

// The remove-security sheet's batch button takes the tab's file to the batch window's removal
// tool with the security chosen.
TEST_F(TabToolModesTest, TheRemoveSecuritySheetsBatchButtonOpensBatchRemoval)
{
    const QString plain = makePdf("plain-batch.pdf", 2);
    const QString locked = path("locked-batch.pdf");
    ASSERT_EQ(runTool({"qpdf", "--encrypt", "", "owner", "256", "--", plain.toStdString(), locked.toStdString()}).exitCode, 0);
    const auto tab = openLoaded(locked);
    ASSERT_TRUE(tab);
    tab->showRemoveSecureWindow();
    QPointer<ZQRemovePasswordWindowController> sheet = tab->removePasswordWindowController();
    ASSERT_TRUE(sheet);
    QPushButton* batch = sheet->removePasswordView()->batchButton();
    ASSERT_TRUE(batch->isVisible());
    EXPECT_EQ(batch->text(), QStringLiteral("Batch"));
    batch->click();
    ZQBatchWindowController& window = ZQBatchWindowController::manager();
    ASSERT_TRUE(window.isWindowLoaded() && window.window()->isVisible());
    EXPECT_EQ(window.type, ZQBatchCollectionViewType::batchRemove);
    const auto listed = [&] {
        return window.batchData && std::any_of(window.batchData->begin(), window.batchData->end(),
                                               [&](const ZQBatchRow& row) { return row->filePath == locked; });
    };
    EXPECT_TRUE(waitUntil(listed, 5000)) << "the tab's file is listed";
    auto* panel = dynamic_cast<ZQBatchRemoveView*>(window.settingView()->currentView());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->data->options.rawValue(), ZQBatchRemoveOptions::security);
    EXPECT_EQ(panel->checkBox(ZQBatchRemoveOptions::security)->properties()->checkboxType, componentCheckboxType::selected);
    EXPECT_EQ(panel->checkBox(ZQBatchRemoveOptions::watermark)->properties()->checkboxType, componentCheckboxType::unselected);
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->window()->isVisible(); })) << "the sheet ends";
    window.window()->close();
}

// The common size is the largest content box; each page keeps its content's top edge and the side
// nearer to it, and stays on its sheet.
TEST(WhiteMarginBoxesTest, OneSizePlacedOverEachPagesContent)
{
    struct Case {
        const char* name;
        std::vector<QRectF> foregrounds, media, expected;
    };
    const QRectF letter(0, 0, 612, 792);
    const std::vector<Case> cases = {
        {"left content keeps its left edge", {{90, 490, 220, 120}, {50, 100, 100, 60}}, {letter, letter},
         {{90, 490, 220, 120}, {50, 40, 220, 120}}},
        {"right content keeps its right edge", {{400, 600, 150, 100}, {100, 100, 220, 120}}, {letter, letter},
         {{330, 580, 220, 120}, {100, 100, 220, 120}}},
        {"pushed back onto the sheet", {{0, 700, 300, 92}, {500, 10, 40, 20}}, {letter, letter},
         {{0, 700, 300, 92}, {240, 0, 300, 92}}},
        {"a small page is whole in the larger direction", {{10, 10, 500, 300}, {5, 5, 50, 50}},
         {letter, QRectF(0, 0, 200, 400)}, {{10, 10, 500, 300}, {0, 0, 200, 300}}},
        {"nothing listed", {}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQCropping::whiteMarginBoxes(c.foregrounds, c.media), c.expected) << c.name;
}

// Crops are clipped to each sheet, undo and redo give each page its own box back, and the view
// stays on the same part of the same page.
TEST_F(TabToolModesTest, CropsAreClippedUndoableAndKeepTheView)
{
    const auto tab = openLoaded(QString::fromStdString(
        fixtures.makePdfFromPages("crop.pdf", {"%%MediaBox 0 0 612 792\n", "%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 612 792\n"}).string()));
    ASSERT_TRUE(tab);
    TPDFListView& view = *tab->listView();
    const auto first = view.document()->pageAtIndex(0);
    view.scrollToRect(QRectF(0, 600, 10, 10), first, false);
    QCoreApplication::processEvents();
    const auto topShown = [&] {
        const QRectF shown = view.convertRectToPage(QRectF(view.rect()), first);
        return shown.top() + shown.height();
    };
    const double topBefore = topShown();
    const auto box = [&](int i) { return view.document()->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxCropBox); };
    const std::vector<QRectF> before = {box(0), box(1), box(2)};
    tab->cropPagesAtIndexs({2, 1, 0}, {QRectF(100, 100, 300, 400), QRectF(-50, 200, 1000, 1000), QRectF(0, 0, 612, 700)});
    QCoreApplication::processEvents();
    EXPECT_EQ(box(2), QRectF(100, 100, 300, 400));
    EXPECT_EQ(box(1), QRectF(0, 200, 300, 200));
    EXPECT_EQ(box(0), QRectF(0, 0, 612, 700));
    EXPECT_EQ(view.displayBox(), kTPDFDisplayBoxCropBox);
    EXPECT_EQ(view.document()->indexForPage(view.currentPage()), 0u);
    EXPECT_NEAR(topShown(), topBefore, 2.0) << "the same part of the page is in view";

    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(box(0), before[0]);
    EXPECT_EQ(box(1), before[1]);
    EXPECT_EQ(box(2), before[2]);
    ASSERT_TRUE(view.undoManager().redo());
    EXPECT_EQ(box(1), QRectF(0, 200, 300, 200));
    EXPECT_EQ(box(2), QRectF(100, 100, 300, 400));
}

// The crop panel's ratio-fixed crop gives the chosen pages its one rectangle as it is, beyond a
// sheet too; undo gives each page its own box back, and redo crops again within the sheets.
TEST_F(TabToolModesTest, TheAutoCropGivesEveryPageTheOneRectangle)
{
    const auto tab = openLoaded(QString::fromStdString(
        fixtures.makePdfFromPages("auto.pdf", {"%%MediaBox 0 0 612 792\n", "%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 612 792\n"}).string()));
    ASSERT_TRUE(tab);
    TPDFListView& view = *tab->listView();
    const auto box = [&](int i) { return view.document()->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxCropBox); };
    const std::vector<QRectF> before = {box(0), box(1), box(2)};
    const QRectF rect(20, 30, 400, 500);
    EXPECT_FALSE(tab->autoCropPagesAtIndexs({0}, QRectF())) << "an empty rectangle changes nothing";
    EXPECT_FALSE(tab->autoCropPagesAtIndexs({7}, rect)) << "no such page";
    ASSERT_TRUE(tab->autoCropPagesAtIndexs({2, 1, 7}, rect));
    EXPECT_EQ(box(1), rect) << "not clipped to the smaller sheet";
    EXPECT_EQ(box(2), rect);
    EXPECT_EQ(box(0), before[0]);
    EXPECT_EQ(view.displayBox(), kTPDFDisplayBoxCropBox);
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(box(1), before[1]);
    EXPECT_EQ(box(2), before[2]);
    ASSERT_TRUE(view.undoManager().redo());
    EXPECT_EQ(box(1), QRectF(20, 30, 280, 370)) << "redone within the sheet";
    EXPECT_EQ(box(2), rect);
    ASSERT_TRUE(view.undoManager().undo());

    // From crop mode: the current page without a range, and the tab is edited.
    choose(*tab, ZQPDFToolsMode::edit, ZQPDFSubToolMode::editCrop);
    ZQCropController* crop = ZQCropModeHost::controllerBeside(view);
    ASSERT_TRUE(crop && crop->delegate);
    crop->delegate->zqCropControllerDidCropAuto(crop, nullptr, rect);
    EXPECT_EQ(box(0), rect);
    EXPECT_EQ(box(1), before[1]);
    EXPECT_TRUE(tab->needSaveDocument());
}

// The white-margin crop of known content, a blank page among them, as qpdf reads it after saving.
TEST_F(TabToolModesTest, WhiteMarginCropGivesTheExpectedBoxes)
{
    const auto tab = openLoaded(QString::fromStdString(
        fixtures.makePdfFromPages("margins.pdf", {"%%MediaBox 0 0 612 792\n0 g 100 500 200 100 re f\n",
                                                  "%%MediaBox 0 0 612 792\n0 g 300 200 250 50 re f\n",
                                                  "%%MediaBox 0 0 612 792\n"}).string()));
    ASSERT_TRUE(tab);
    std::optional<bool> cropped;
    tab->autoCropPagesWhiteMargin({0, 1, 2}, [&](bool done) { cropped = done; });
    ASSERT_TRUE(waitUntil([&] { return cropped.has_value(); }));
    EXPECT_TRUE(*cropped);
    const QString out = path("margins-cropped.pdf");
    ASSERT_TRUE(tab->document()->writeCopyToURL(out));
    EXPECT_EQ(runTool({"qpdf", "--check", out.toStdString()}).exitCode, 0);
    // Content boxes grown by 10: (90, 490, 220 x 120), (290, 190, 270 x 70) and the blank page's
    // 20 x 20 around its centre; one size of 270 x 120 for all.
    const std::vector<QRectF> expected = {{90, 490, 270, 120}, {290, 140, 270, 120}, {296, 286, 270, 120}};
    EXPECT_EQ(qpdfCropBoxes(out), expected);
    // Undone in one step.
    ASSERT_TRUE(tab->listView()->undoManager().undo());
    EXPECT_EQ(tab->document()->pageAtIndex(1)->boundsForBox(kTPDFDisplayBoxCropBox), QRectF(0, 0, 612, 792));

    // Cancelled between pages, or with an index that names no page: nothing is cropped.
    cropped.reset();
    tab->autoCropPagesWhiteMargin({0, 1, 9}, [&](bool done) { cropped = done; });
    ASSERT_TRUE(waitUntil([&] { return cropped.has_value(); }));
    EXPECT_FALSE(*cropped);
    cropped.reset();
    tab->autoCropPagesWhiteMargin({0, 1, 2}, [&](bool done) { cropped = done; });
    tab->cancelWhiteMarginCrop();
    ASSERT_TRUE(waitUntil([&] { return cropped.has_value(); }));
    EXPECT_FALSE(*cropped);
    EXPECT_EQ(tab->document()->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxCropBox), QRectF(0, 0, 612, 792));
    // Cancelled after the last page was worked out, before its boxes reach the tab (the GUI thread
    // busy meanwhile): nothing is cropped either.
    cropped.reset();
    tab->autoCropPagesWhiteMargin({0, 1, 2}, [&](bool done) { cropped = done; });
    QThread::msleep(1000);
    tab->cancelWhiteMarginCrop();
    ASSERT_TRUE(waitUntil([&] { return cropped.has_value(); }));
    EXPECT_FALSE(*cropped);
    EXPECT_EQ(tab->document()->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxCropBox), QRectF(0, 0, 612, 792));
}

// The crop panel's automatic crop with its switch on: the white margins go under a progress
// sheet that counts the pages, every chosen page keeps one size, and the tab is edited.
TEST_F(TabToolModesTest, TheAutomaticCropCutsWhiteMarginsUnderAProgressSheet)
{
    const auto tab = openLoaded(QString::fromStdString(
        fixtures.makePdfFromPages("auto-margins.pdf", {"%%MediaBox 0 0 612 792\n0 g 100 500 200 100 re f\n",
                                                       "%%MediaBox 0 0 612 792\n"}).string()));
    ASSERT_TRUE(tab);
    TPDFListView& view = *tab->listView();
    choose(*tab, ZQPDFToolsMode::edit, ZQPDFSubToolMode::editCrop);
    ZQCropController* crop = ZQCropModeHost::controllerBeside(view);
    ASSERT_TRUE(crop && crop->delegate);
    const auto box = [&](int i) { return view.document()->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxCropBox); };
    ZQCropManager::shared().setMode(ZQCropMode::ratioFixed);
    // Without a range: the current page. The preview's rectangle is not what is cut.
    crop->delegate->zqCropControllerDidCropAuto(crop, nullptr, QRectF(0, 0, 612, 792));
    ZQCropManager::shared().setMode(ZQCropMode::manual);
    ASSERT_TRUE(tab->progressSheet());
    EXPECT_EQ(tab->progressSheet()->_message, QStringLiteral("Cropping white margins..."));
    EXPECT_EQ(tab->progressSheet()->_maxValue, 1.0);
    EXPECT_FALSE(tab->progressSheet()->_indeterminate);
    ASSERT_TRUE(waitUntil([&] { return box(0) != QRectF(0, 0, 612, 792); }));
    // The content box grown by 10 on every side.
    EXPECT_EQ(box(0), QRectF(90, 490, 220, 120));
    EXPECT_EQ(box(1), QRectF(0, 0, 612, 792));
    ASSERT_TRUE(waitUntil([&] { return !tab->isSavingIndicatorShown(); }));
    EXPECT_TRUE(tab->needSaveDocument());
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(box(0), QRectF(0, 0, 612, 792));
    // Undone, the tab is its file again; redone, edited again.
    EXPECT_FALSE(tab->needSaveDocument());
    EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    ASSERT_TRUE(view.undoManager().redo());
    EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
}

// The panel's crop of the rectangle chosen is one change: undone, nothing is left to save.
TEST_F(TabToolModesTest, TheCropOfTheChosenRectangleUndoneLeavesTheTabAsItsFile)
{
    const auto tab = openLoaded(QString::fromStdString(fixtures.makePdfFromPages(
        "chosen-crop.pdf", {"%%MediaBox 0 0 612 792\n0 g 100 500 200 100 re f\n"}).string()));
    ASSERT_TRUE(tab);
    TPDFListView& view = *tab->listView();
    choose(*tab, ZQPDFToolsMode::edit, ZQPDFSubToolMode::editCrop);
    ZQCropController* crop = ZQCropModeHost::controllerBeside(view);
    ASSERT_TRUE(crop && crop->delegate);
    ZQCropManager::shared().setMode(ZQCropMode::manual);
    crop->delegate->zqCropControllerDidCropAuto(crop, nullptr, QRectF(50, 50, 400, 400));
    const auto box = [&] { return view.document()->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxCropBox); };
    ASSERT_EQ(box(), QRectF(50, 50, 400, 400));
    EXPECT_TRUE(tab->needSaveDocument());
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(box(), QRectF(0, 0, 612, 792));
    EXPECT_FALSE(tab->needSaveDocument());
    EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    ASSERT_TRUE(view.undoManager().redo());
    EXPECT_TRUE(tab->needSaveDocument());
}

// A page resize is one change: undone, nothing is left to save, and the undo is no new change.
TEST_F(TabToolModesTest, APageResizeUndoneLeavesTheTabAsItsFile)
{
    const auto tab = openLoaded(QString::fromStdString(
        fixtures.makePdfFromPages("resized.pdf", {"%%MediaBox 0 0 612 792\n"}).string()));
    ASSERT_TRUE(tab);
    TPDFListView& view = *tab->listView();
    const auto page = view.document()->pageAtIndex(0);
    view.resizePage({page}, {QVariant(QRectF(0, 0, 300, 300))});
    waitFor(50);
    EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
    ASSERT_TRUE(view.undoManager().undo());
    waitFor(50);
    EXPECT_EQ(page->boundsForBox(kTPDFDisplayBoxMediaBox), QRectF(0, 0, 612, 792));
    EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    EXPECT_FALSE(tab->needSaveDocument());
    ASSERT_TRUE(view.undoManager().redo());
    waitFor(50);
    EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
}

// --- the component check's cover and the enhancement of scanned pages ---

namespace {

// A sheet of paper with dark lines on it, as a scanner gives it.
QImage scannedSheet()
{
    QImage image(500, 700, QImage::Format_RGB32);
    image.fill(QColor(240, 238, 230));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(30, 30, 30), 6));
    for (int y = 80; y < 640; y += 60)
        painter.drawLine(60, y, 440, y);
    return image;
}

int alertsSaying(const QList<orlo::AlertRequest>& alerts, const char* message)
{
    int n = 0;
    for (const auto& alert : alerts)
        n += alert.message == QLatin1String(message);
    return n;
}

}  // namespace

// While the document-AI component is checked the tab is covered, for both tools that need it;
// the answer takes the cover away, and a network failure says so and starts nothing.
TEST_F(TabToolModesTest, TheComponentCheckCoversTheTabUntilItAnswers)
{
    const auto tab = openMarked("covered.pdf");
    ASSERT_TRUE(tab);
    struct Case {
        const char* tool;
        std::function<void(ZQMainViewController&)> start;
    };
    const Case cases[] = {
        {"image correction",
         [](ZQMainViewController& t) {
             t.viewManager()->setToolMode(ZQPDFToolsMode::scan);
             t.viewManager()->setSubToolMode(ZQPDFSubToolMode::scanImageCorrection);
             t.startImageCorrection();
         }},
        {"image enhancement", [](ZQMainViewController& t) { t.startImageEnhancement(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        std::function<void(bool, bool)> pending;
        tab->documentAIComponentCheck = [&](std::function<void(bool, bool)> answer) { pending = answer; };
        const int before = alertsSaying(panels->alerts, "Please check your network connection and try again.");
        c.start(*tab);
        ASSERT_TRUE(pending);
        EXPECT_TRUE(waitUntil([&] { return ZQViewExtensions::loadingMask(tab->view()) != nullptr; }));
        pending(false, true);
        EXPECT_TRUE(waitUntil([&] { return ZQViewExtensions::loadingMask(tab->view()) == nullptr; }));
        EXPECT_EQ(alertsSaying(panels->alerts, "Please check your network connection and try again."), before + 1);
        EXPECT_FALSE(tab->imageCorrectionController());
        EXPECT_FALSE(tab->isImageEnhancementRunning());
        EXPECT_TRUE(tab->listView()->isVisible());
    }
}

// Stands in for the document-AI library on the scanned-page route: it has the colour network or
// not, and answers each page with its picture or its code, after waiting while it is held.
struct ColourStub {
    bool network = true;
    int64_t code = 0;
    QColor colour = QColor(200, 40, 40);
    QSize size = QSize(300, 420);
    std::atomic<bool> held{false};
    std::atomic<int> calls{0};

    ZQScannedPagemind functions()
    {
        return {[](const QImage&, CDEWARPResult&) -> int64_t { return 100; },
                [this](const QImage&, CMAGICCOLORResult& result) -> int64_t {
                    ++calls;
                    for (int waited = 0; held && waited < 10000; waited += 5)
                        QThread::msleep(5);
                    if (code != 0)
                        return code;
                    QImage picture(size, QImage::Format_RGB32);
                    picture.fill(colour);
                    result.setImage(picture);
                    return 0;
                },
                [this](const QString&) { return network; }};
    }
};

class TabImageEnhancementTest : public TabToolModesTest {
protected:
    void SetUp() override
    {
        TabToolModesTest::SetUp();
        ZQColourNetworkCheck::shared().forgetAll();
    }
    void TearDown() override
    {
        ZQColourNetworkCheck::shared().packagePath = &ZQColourNetworkCheck::installedPackagePath;
        ZQColourNetworkCheck::shared().forgetAll();
        stub.held = false;
        ZQScannedDocumentManager::shared().cancelAllOperations();
        ZQScannedDocumentManager::shared().drain();
        ZQOCRManager::shared()->cancel();
        LibraryManager::releasePagemindModel();
        TabToolModesTest::TearDown();
    }
    // A blank first page, then `scans` scanned sheets.
    std::shared_ptr<ZQMainViewController> openScans(const std::string& name, int scans)
    {
        auto made = TPDFDocument::create();
        EXPECT_TRUE(made->insertPage(QSizeF(400, 300), 0));
        for (int i = 0; i < scans; ++i)
            EXPECT_TRUE(made->insertPage(QSizeF(500, 700), scannedSheet(), uint64_t(i + 1)));
        EXPECT_TRUE(made->writeToFile(path(name)));
        auto tab = openLoaded(path(name));
        if (tab)
            tab->documentAIComponentCheck = [this](std::function<void(bool, bool)> answer) {
                ++checks;
                answer(false, false);
            };
        return tab;
    }
    // The page objects of the shown document, by their object numbers: a page put in for
    // another has a new one.
    static std::vector<int64_t> pagesOf(ZQMainViewController& tab)
    {
        std::vector<int64_t> pages;
        const auto document = tab.listView()->document();
        for (uint64_t i = 0; i < document->pageCount(); ++i)
            pages.push_back(document->pageAtIndex(i)->getPageObjNum());
        return pages;
    }
    int alerts(const char* message) const { return alertsSaying(panels->alerts, message); }
    // The run's replacement of pages is one undo step of the page view: Undo puts back the pages
    // it replaced, each page object as it was, and leaves the tab as its file; Redo puts the new
    // pages in again, and the tab is edited.
    static void expectOneUndoStep(ZQMainViewController& tab, const std::vector<int64_t>& before)
    {
        orlo::UndoManager& undo = tab.listView()->undoManager();
        const auto after = pagesOf(tab);
        ASSERT_NE(after, before);
        ASSERT_TRUE(undo.canUndo());
        undo.undo();
        EXPECT_EQ(pagesOf(tab), before);
        EXPECT_FALSE(tab.needSaveDocument());
        EXPECT_FALSE(undo.canUndo()) << "one step";
        ASSERT_TRUE(undo.canRedo());
        undo.redo();
        EXPECT_EQ(pagesOf(tab), after);
        EXPECT_TRUE(tab.needSaveDocument());
    }
    // The package handed to the library is the one the item asks about.
    static void usePackage(const QString& package)
    {
        LibraryManager::setPagemindModel(package, {3});
        ZQColourNetworkCheck::shared().packagePath = [package] { return package; };
    }
    // The document-AI library with a colour network that hands the picture back unchanged.
    void useIdentityColour() { usePackage(QString::fromStdString(orlo::test::identityColourPackage(packages).string())); }
    static std::shared_ptr<ComponentButtonProperty> enhancementItem(ZQMainViewController& tab)
    {
        return tab.toolbarManager()->scan_imageEnhancement_Property;
    }
    // The scan toolbar comes up, and its item is set once the package has been answered.
    static void showScanToolbar(ZQMainViewController& tab)
    {
        tab.initToolbar();
        ZQPDFToolbarController* toolbar = tab.pdfToolbarController();
        ASSERT_TRUE(toolbar);
        toolbar->componentTabsDidSelected(toolbar->tabsView, tab.toolbarManager()->scanMode_Property);
        ZQColourNetworkCheck& check = ZQColourNetworkCheck::shared();
        EXPECT_TRUE(waitUntil([&] { return check.answer(check.packagePath()).has_value(); }, 10000));
        QCoreApplication::processEvents();
    }
    // The library as the scanned-page route asks it; without the network the OCR manager's
    // route runs.
    void useStub(ZQMainViewController& tab, bool network)
    {
        stub.network = network;
        tab.scannedPagemind = stub.functions();
    }
    int checks = 0;
    ColourStub stub;
    orlo::test::FixtureFolder packages;
};

// Without the colour network in the package the scanned-page route is not taken: the scanned
// pages, and only they, are replaced by their enhanced pictures through the OCR manager, and the
// document is then edited; the library's hold is given back and the left pane reloads after the
// alert.
TEST_F(TabImageEnhancementTest, ScannedPagesAreEnhancedInPlace)
{
    useIdentityColour();
    const auto tab = openScans("scans.pdf", 2);
    ASSERT_TRUE(tab);
    useStub(*tab, false);
    const auto before = pagesOf(*tab);
    const int64_t held = conversionLibraryHoldCount;
    tab->startImageEnhancement();
    ASSERT_TRUE(waitUntil([&] { return alerts("Image enhancement successful!") == 1; }, 60000));
    const auto after = pagesOf(*tab);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]) << "the blank page is no scan";
    for (uint64_t i : {1u, 2u}) {
        EXPECT_NE(after[i], before[i]) << i;
        EXPECT_EQ(tab->listView()->document()->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxMediaBox).size(), QSizeF(500, 700)) << i;
    }
    EXPECT_TRUE(tab->needSaveDocument());
    EXPECT_EQ(conversionLibraryHoldCount, held);
    EXPECT_FALSE(tab->isImageEnhancementRunning());
    EXPECT_FALSE(tab->imageEnhancementProgress()->isSheetShown());
    EXPECT_TRUE(tab->botaViewController()->isReloadPending());
    EXPECT_EQ(alerts("Processing failed"), 0);
    EXPECT_EQ(stub.calls, 0);
    expectOneUndoStep(*tab, before);
}

// A page image correction puts in place of the tab's own is one undo step of the tab, which is
// edited as soon as the page is, also after the mode is left.
TEST_F(TabImageEnhancementTest, ACorrectedPageIsOneUndoStepOfTheTab)
{
    const auto tab = openScans("correct.pdf", 1);
    ASSERT_TRUE(tab);
    const auto before = pagesOf(*tab);
    tab->listView()->goToPageIndex(1, false);
    enterImageCorrection(*tab);
    ZQImageCorrectionController* mode = tab->imageCorrectionController();
    ASSERT_TRUE(mode);
    // Corners found at once, and a straightened sheet for them.
    mode->pagemind = {[](const QImage&, CDEWARPResult& result) -> int64_t {
                          if (result.points().size() != 8) {
                              result.setPoints({40, 40, 960, 40, 40, 1360, 960, 1360});
                              return 0;
                          }
                          QImage straight(740, 1100, QImage::Format_RGB32);
                          straight.fill(QColor(235, 235, 225));
                          result.setImage(straight);
                          return 0;
                      },
                      [](const QImage&, CMAGICCOLORResult&) -> int64_t { return 100; },
                      [](const QString&) { return false; }};
    ComponentPagination* pages = mode->bottomBar()->paginatation();
    pages->properties()->currentIndex = 2;
    mode->componentPaginationDidValueChangedWithPagination(pages);
    ASSERT_TRUE(waitUntil([&] { return mode->datas().contains(1); }, 3000));
    waitFor(300);
    mode->applyAction();
    ASSERT_TRUE(waitUntil([&] { return mode->datas().at(1)->isAppling; }, 8000));
    EXPECT_TRUE(tab->needSaveDocument());
    mode->cancelAction();
    ASSERT_TRUE(waitUntil([&] { return !tab->imageCorrectionController(); }));
    EXPECT_TRUE(tab->needSaveDocument());
    expectOneUndoStep(*tab, before);
}

// Where the library has the colour network, the toolbar's item takes the scanned-page route:
// every page of the document is replaced in place by its enhanced picture on a page of the same
// size (whatever the picture's size), the page count stays, the sheet runs to the end and the
// document is edited. Asked for real, the library answers that a package holding the network
// has it.
TEST_F(TabImageEnhancementTest, WithTheColourNetworkEveryPageIsReplacedByItsEnhancedPicture)
{
    struct Case {
        const char* library;
        bool stubbed;
    };
    const Case cases[] = {{"stubbed", true}, {"identity colour network", false}};
    const QString identifier = QStringLiteral("ZQPDFToolbar_scan_imageEnhancement_Identifier");
    int succeeded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        LibraryManager::releasePagemindModel();
        useIdentityColour();
        const auto tab = openScans(std::string("every-") + (c.stubbed ? "a" : "b") + ".pdf", 2);
        ASSERT_TRUE(tab);
        if (c.stubbed)
            useStub(*tab, true);
        showScanToolbar(*tab);
        EXPECT_FALSE(enhancementItem(*tab)->isDisabled);
        const auto before = pagesOf(*tab);
        std::vector<QSizeF> sizes;
        for (uint64_t i = 0; i < before.size(); ++i)
            sizes.push_back(tab->listView()->document()->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxMediaBox).size());
        const int64_t held = conversionLibraryHoldCount;
        tab->zqPDFToolbarControllerDidToolbarItemClicked(identifier);
        ASSERT_TRUE(waitUntil([&] { return alerts("Image enhancement successful!") == succeeded + 1; }, 60000));
        ++succeeded;
        const auto document = tab->listView()->document();
        const auto after = pagesOf(*tab);
        ASSERT_EQ(after.size(), before.size());
        for (uint64_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NE(after[i], before[i]);
            const auto page = document->pageAtIndex(i);
            EXPECT_TRUE(page->isImagePage());
            EXPECT_EQ(page->boundsForBox(kTPDFDisplayBoxMediaBox).size(), sizes[i]);
        }
        if (c.stubbed) {
            QImage drawn;
            document->pageAtIndex(0)->thumbnailOfSize(QSizeF(150, 210), true, QColor(Qt::white),
                                                      [&drawn](const QImage& image) { drawn = image; });
            ASSERT_FALSE(drawn.isNull());
            const QColor centre = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
            EXPECT_NEAR(centre.red(), stub.colour.red(), 8);
            EXPECT_NEAR(centre.green(), stub.colour.green(), 8);
            EXPECT_EQ(stub.calls, 3);
        }
        EXPECT_TRUE(tab->needSaveDocument());
        EXPECT_EQ(conversionLibraryHoldCount, held);
        EXPECT_FALSE(tab->isImageEnhancementRunning());
        EXPECT_FALSE(tab->imageEnhancementProgress()->isSheetShown());
        EXPECT_DOUBLE_EQ(tab->imageEnhancementProgress()->properties()->progress, 1.0);
        EXPECT_EQ(alerts("Processing failed"), 0);
        expectOneUndoStep(*tab, before);
    }
}

// A run that fails offers Retry, which runs the whole start again; the document is unchanged.
// Without a scanned page the run has nothing to enhance and fails the same way.
TEST_F(TabImageEnhancementTest, AFailedRunOffersRetryAndChangesNothing)
{
    enum class Route { ocrManager, scannedPages, asked };
    struct Case {
        const char* what;
        bool colourNetwork;
        int scans;
        Route route;
    };
    const Case cases[] = {
        // The shipped package: the library says it has no colour network, so the OCR manager runs.
        {"no colour network", false, 2, Route::asked},
        {"no scanned page", true, 0, Route::ocrManager},
        {"the scanned-page route's library fails", true, 2, Route::scannedPages},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryManager::releasePagemindModel();
        if (c.colourNetwork)
            useIdentityColour();
        else
            usePackage(QStringLiteral(PAGEMIND_TEST_PACKAGE));
        const auto tab = openScans("failing-" + std::to_string(run++) + ".pdf", c.scans);
        ASSERT_TRUE(tab);
        stub.calls = 0;
        stub.code = 100;
        if (c.route != Route::asked)
            useStub(*tab, c.route == Route::scannedPages);
        checks = 0;
        const auto before = pagesOf(*tab);
        const int64_t held = conversionLibraryHoldCount;
        const int failed = alerts("Processing failed");
        prompts->alertAnswers = {1, 0};  // Retry, then Cancel
        tab->startImageEnhancement();
        ASSERT_TRUE(waitUntil([&] { return alerts("Processing failed") == failed + 2; }, 60000));
        const auto& shown = panels->alerts.last();
        EXPECT_EQ(shown.buttons, QStringList({"Cancel", "Retry"}));
        EXPECT_EQ(checks, 2);
        EXPECT_EQ(pagesOf(*tab), before);
        EXPECT_FALSE(tab->needSaveDocument());
        EXPECT_EQ(conversionLibraryHoldCount, held);
        EXPECT_FALSE(tab->isImageEnhancementRunning());
        EXPECT_EQ(stub.calls, c.route == Route::scannedPages ? 2 : 0);
    }
}

// Cancel stops the run between two pages on either route: no page changes, and the hold is
// given back. The scanned-page route stops its own operation, not the OCR manager.
TEST_F(TabImageEnhancementTest, CancelLeavesTheDocumentAsItWas)
{
    useIdentityColour();
    for (const bool scannedPages : {false, true}) {
        SCOPED_TRACE(scannedPages ? "scanned-page route" : "OCR manager's route");
        const auto tab = openScans(std::string("cancelled-") + (scannedPages ? "b" : "a") + ".pdf", 8);
        ASSERT_TRUE(tab);
        useStub(*tab, scannedPages);
        stub.held = true;
        const int cancelled = alerts("Processing canceled");
        const auto before = pagesOf(*tab);
        const int64_t held = conversionLibraryHoldCount;
        tab->startImageEnhancement();
        ASSERT_TRUE(waitUntil([&] { return tab->imageEnhancementProgress() && tab->imageEnhancementProgress()->isSheetShown(); }));
        tab->cancelImageEnhancement();
        stub.held = false;
        EXPECT_FALSE(tab->imageEnhancementProgress()->isSheetShown());
        EXPECT_TRUE(waitUntil([&] { return alerts("Processing canceled") == cancelled + 1; }));
        ZQScannedDocumentManager::shared().drain();
        waitFor(500);
        EXPECT_EQ(pagesOf(*tab), before);
        EXPECT_FALSE(tab->needSaveDocument());
        EXPECT_EQ(conversionLibraryHoldCount, held);
        EXPECT_EQ(alerts("Image enhancement successful!") + alerts("Processing failed"), 0);
        EXPECT_FALSE(ZQOCRManager::shared()->isBusy());
        EXPECT_LE(stub.calls, scannedPages ? 1 : 0);
    }
}

// Both routes need the colour network: the scan toolbar's item is off, with a tooltip saying why,
// where the package has none (as the shipped one has not), and a click then does nothing at all;
// with the network it is on and runs. An installed component has the package asked again.
TEST_F(TabImageEnhancementTest, TheItemActsOnlyWithTheColourNetwork)
{
    struct Case {
        const char* library;
        std::optional<bool> stubbedNetwork;  // none: the shipped package, asked for real
        bool enabled;
    };
    const Case cases[] = {
        {"stubbed without the network", false, false},
        {"stubbed with the network", true, true},
        {"the shipped package", std::nullopt, false},
    };
    const QString identifier = QStringLiteral("ZQPDFToolbar_scan_imageEnhancement_Identifier");
    const QString reason = QStringLiteral("Image enhancement needs the colour model, which is not installed");
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        // The tabs of the cases before stay open and ask again too: their stub answers alike.
        stub.network = c.stubbedNetwork.value_or(false);
        ZQColourNetworkCheck::shared().forgetAll();
        if (c.stubbedNetwork)
            useIdentityColour();
        else
            usePackage(QStringLiteral(PAGEMIND_TEST_PACKAGE));
        const auto tab = openScans("gated-" + std::to_string(run++) + ".pdf", 1);
        ASSERT_TRUE(tab);
        if (c.stubbedNetwork)
            useStub(*tab, *c.stubbedNetwork);
        EXPECT_TRUE(enhancementItem(*tab)->isDisabled) << "off before the package is answered";
        showScanToolbar(*tab);
        EXPECT_EQ(enhancementItem(*tab)->isDisabled, !c.enabled);
        ComponentButton* button = tab->pdfToolbarController()->secondToolBar.buttonView(identifier);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->toolTip().value_or(QString()) == reason, !c.enabled)
            << button->toolTip().value_or(QString()).toStdString();
        checks = 0;
        const qsizetype shown = panels->alerts.size();
        tab->zqPDFToolbarControllerDidToolbarItemClicked(identifier);
        if (c.enabled) {
            ASSERT_TRUE(waitUntil([&] { return alerts("Image enhancement successful!") == 1; }, 60000));
            EXPECT_EQ(checks, 1);
            continue;
        }
        waitFor(500);
        EXPECT_EQ(panels->alerts.size(), shown);
        EXPECT_EQ(checks, 0);
        EXPECT_FALSE(tab->isImageEnhancementRunning());
        if (!c.stubbedNetwork)
            continue;
        // A component put in place answers anew: here its package has the network.
        stub.network = true;
        ZQResourceDownloadManager::saveDownloadRecord(ZQResourceDownloadType::ocr, QStringLiteral("file:///package"),
                                                      ZQResourceDownloadManager::pagemindBundlePath());
        ZQResourceDownloadManager::clearDownloadRecord(ZQResourceDownloadType::ocr);
        EXPECT_TRUE(waitUntil([&] { return !enhancementItem(*tab)->isDisabled; }, 10000));
        EXPECT_NE(button->toolTip().value_or(QString()), reason);
    }
}

// A document that forbids changes asks for the owner password first: Cancel starts nothing, the
// owner password starts the run from its component check. The toolbar's item waits out a burst
// of clicks.
TEST_F(TabImageEnhancementTest, RestrictedDocumentsAskFirstAndClicksAreDebounced)
{
    useIdentityColour();
    const auto plain = openScans("plain.pdf", 1);
    ASSERT_TRUE(plain);
    useStub(*plain, true);
    stub.code = 100;
    showScanToolbar(*plain);
    const QString identifier = QStringLiteral("ZQPDFToolbar_scan_imageEnhancement_Identifier");
    EXPECT_FALSE(ZQMenuTargets::missingCalls().contains(QStringLiteral("showImageEnhancement")));
    plain->zqPDFToolbarControllerDidToolbarItemClicked(identifier);
    plain->zqPDFToolbarControllerDidToolbarItemClicked(identifier);
    ASSERT_TRUE(waitUntil([&] { return alerts("Processing failed") == 1; }));
    waitFor(400);
    EXPECT_EQ(checks, 1);
    usePackage(QStringLiteral(PAGEMIND_TEST_PACKAGE));

    ASSERT_EQ(runTool({"qpdf", "--encrypt", "", "owner", "256", "--modify=none", "--", path("plain.pdf").toStdString(),
                       path("restricted.pdf").toStdString()})
                  .exitCode,
              0);
    const auto tab = openLoaded(path("restricted.pdf"));
    ASSERT_TRUE(tab);
    checks = 0;
    tab->documentAIComponentCheck = [this](std::function<void(bool, bool)> answer) {
        ++checks;
        answer(false, false);
    };
    std::deque<std::pair<int, QString>> answers{{1, QString()}};
    int asked = 0;
    scriptOwnerPrompt(*tab, answers, asked);
    tab->startImageEnhancement();
    waitFor(50);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(checks, 0);
    answers = {{0, "owner"}};
    tab->startImageEnhancement();
    ASSERT_TRUE(waitUntil([&] { return alerts("Processing failed") == 2; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(checks, 1);
}

// --- the tab's searchable-PDF run ---

class TabSearchablePDFTest : public TabImageEnhancementTest {
protected:
    void SetUp() override
    {
        TabImageEnhancementTest::SetUp();
        LibraryManager::setPagemindModel(QStringLiteral(PAGEMIND_TEST_PACKAGE), {3});
    }
    void TearDown() override
    {
        ZQOCRManager::shared()->chooseSavePath = nullptr;
        TabImageEnhancementTest::TearDown();
    }
    // A tab on scanned pages, each a picture of its words.
    std::shared_ptr<ZQMainViewController> openWords(const std::string& name, const QStringList& words)
    {
        std::vector<std::string> command{"img2pdf", "-o", path(name).toStdString()};
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString png = path(name + std::to_string(i) + ".png");
            orlo::test::wordsPicture({words.at(i)}, 150, 48, QSize(900, 400)).save(png);
            command.push_back(png.toStdString());
        }
        EXPECT_EQ(runTool(command).exitCode, 0);
        return openLoaded(path(name));
    }
    // The extract-text tool with its right-side panel.
    static ZQExtractTextController* openExtractTextPanel(ZQMainViewController& tab)
    {
        tab.viewManager()->setToolMode(ZQPDFToolsMode::tools);
        tab.viewManager()->setSubToolMode(ZQPDFSubToolMode::toolsExtractText);
        tab.viewManager()->setShowRightSide(true);
        tab.refreshToolbarRightViewInfo();
        ZQExtractTextController* panel = nullptr;
        waitUntil([&] {
            return tab.rightSideController() &&
                   (panel = tab.rightSideController()->findChild<ZQExtractTextController*>()) != nullptr;
        }, 3000);
        return panel;
    }
    static std::shared_ptr<ZQOCRModel> job(bool saveAsPDF, const QString& pages = QStringLiteral("1"))
    {
        auto model = std::make_shared<ZQOCRModel>();
        model->pageRangeType = ZQPageRange::custom;
        model->pageRangeString = pages;
        model->languages = {3};
        model->isOpenAuto = false;
        model->onlyScanedPage = false;
        model->saveAsPDF = saveAsPDF;
        return model;
    }
};

// In place the shown document gets its text and is edited; saved as a new file, that file opens in
// a tab of its own and the shown document keeps its pages. The progress sheet goes with the run.
TEST_F(TabSearchablePDFTest, TheRunMakesTheDocumentOrANewFileSearchable)
{
    const auto tab = openWords("words.pdf", {"Morning paper"});
    ASSERT_TRUE(tab);
    const QString made = path("words-searchable.pdf");
    ZQOCRManager::shared()->chooseSavePath = [&](const QString&, const QString&) -> std::optional<QString> { return made; };
    const auto before = pagesOf(*tab);
    tab->runSearchablePDF(job(true));
    EXPECT_TRUE(tab->isSearchablePDFRunning());
    ASSERT_TRUE(waitUntil([&] { return !tab->isSearchablePDFRunning(); }, 120000));
    EXPECT_EQ(alerts("Processing failed"), 0);
    EXPECT_EQ(runTool({"qpdf", "--check", made.toStdString()}).exitCode, 0);
    EXPECT_NE(pdftotext(made).find("Morning"), std::string::npos) << pdftotext(made);
    EXPECT_TRUE(waitUntil([&] { return controller().documentForURL(made) != nullptr; }, 3000)) << "opened in a tab";
    EXPECT_EQ(pagesOf(*tab), before);
    EXPECT_FALSE(tab->needSaveDocument());

    tab->runSearchablePDF(job(false));
    ASSERT_TRUE(waitUntil([&] { return !tab->isSearchablePDFRunning(); }, 120000));
    EXPECT_EQ(alerts("Processing failed"), 0);
    EXPECT_TRUE(tab->needSaveDocument());
    expectOneUndoStep(*tab, before);
    const QString copy = path("words-copy.pdf");
    ASSERT_TRUE(tab->document()->writeCopyToURL(copy));
    EXPECT_NE(pdftotext(copy).find("Morning"), std::string::npos) << pdftotext(copy);
    EXPECT_FALSE(tab->searchablePDFProgress()->window()->isVisible());
}

// Pages that hold their text already gain nothing from recognition, only scanned pages asked for
// or not: the run does not start, no file is asked for or written, and the user is told why.
TEST_F(TabSearchablePDFTest, PagesThatHoldTextAreNotRecognisedAndTheUserIsToldWhy)
{
    const auto tab = openLoaded(makePdf("born.pdf", 2));
    ASSERT_TRUE(tab);
    int asked = 0;
    ZQOCRManager::shared()->chooseSavePath = [&](const QString&, const QString&) -> std::optional<QString> {
        ++asked;
        return path("born_OCR.pdf");
    };
    const struct {
        const char* name;
        bool onlyScanned;
        const char* pages;
        const char* why;
    } cases[] = {
        {"only scanned pages, every page", true, "1-2", "The pages chosen already hold text."},
        {"every kind of page, one page", false, "1", "The page already holds text."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = panels->alerts.size();
        auto model = job(true, QString::fromLatin1(c.pages));
        model->onlyScanedPage = c.onlyScanned;
        tab->runSearchablePDF(model);
        EXPECT_FALSE(tab->isSearchablePDFRunning());
        ASSERT_EQ(panels->alerts.size(), before + 1);
        EXPECT_EQ(panels->alerts.last().message, "No scanned pages to recognise");
        EXPECT_EQ(panels->alerts.last().informativeText, c.why);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFileInfo::exists(path("born_OCR.pdf")));
    EXPECT_FALSE(tab->needSaveDocument());
}

// OCR in place and the scanned-page enhancement replace a signed page alike: each asks first,
// naming the signature, and Cancel leaves the document as it was; agreed, the signature goes
// with the page, inside the run's one undo step, and comes back with it on Undo. The Signatures
// pane lists what the document holds after the run, after Undo and after Redo.
TEST_F(TabSearchablePDFTest, ASignedPageGivesUpItsSignatureUntilUndo)
{
    struct Case {
        const char* command;
        std::function<void(ZQMainViewController&)> start;
        std::function<void(ZQMainViewController&)> finished;  // waits for the agreed run's end
    };
    const Case cases[] = {
        {"OCR in place",
         [this](ZQMainViewController& tab) {
             LibraryManager::setPagemindModel(QStringLiteral(PAGEMIND_TEST_PACKAGE), {3});
             tab.runSearchablePDF(job(false));
         },
         [this](ZQMainViewController& tab) {
             ASSERT_TRUE(waitUntil([&] { return !tab.isSearchablePDFRunning(); }, 120000));
             EXPECT_EQ(alerts("Processing failed"), 0);
         }},
        {"scanned-page enhancement",
         [this](ZQMainViewController& tab) {
             useIdentityColour();
             useStub(tab, true);
             tab.startImageEnhancement();
         },
         [this](ZQMainViewController&) {
             ASSERT_TRUE(waitUntil([&] { return alerts("Image enhancement successful!") == 1; }, 60000));
         }},
    };
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto tab =
            openLoaded(sigapp::qpath(sigapp::signedPdf(packages, "signed" + std::to_string(++opened) + ".pdf")));
        ASSERT_TRUE(tab);
        tab->documentAIComponentCheck = [](std::function<void(bool, bool)> answer) { answer(false, false); };
        const auto document = tab->listView()->document();
        const auto held = [&] { return sigapp::signatureFieldNames(*document); };
        ASSERT_EQ(held(), QStringList{"Approval"});
        const QString signer = document->signatures().value()[0]->name().value_or(QString());
        ASSERT_FALSE(signer.isEmpty());
        tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::signature));
        ZQNSignatureListView* pane = tab->botaViewController()->signatureViewC()->signatureListView();
        const auto listed = [&](size_t rows) { return waitUntil([&] { return pane->dataSource().size() == rows; }, 5000); };
        ASSERT_TRUE(listed(1));
        const QString told = QString::fromUtf8("The signature of \u201C%1\u201D on these pages will be removed.").arg(signer);
        const auto asked = [&] {
            return std::count_if(prompts->alerts.begin(), prompts->alerts.end(),
                                 [&](const orlo::AlertRequest& alert) { return alert.message == told; });
        };

        prompts->alerts.clear();
        prompts->alertAnswers = {1};  // Cancel
        c.start(*tab);
        ASSERT_TRUE(waitUntil([&] { return asked() == 1; }, 10000));
        waitFor(300);
        EXPECT_EQ(held(), QStringList{"Approval"});
        EXPECT_FALSE(tab->needSaveDocument()) << "a cancel changes nothing";
        EXPECT_FALSE(tab->listView()->undoManager().canUndo());

        c.start(*tab);
        c.finished(*tab);
        EXPECT_EQ(asked(), 2);
        EXPECT_EQ(held(), QStringList());
        EXPECT_TRUE(listed(0)) << "the pane still lists the signature taken off";
        EXPECT_TRUE(tab->needSaveDocument());

        orlo::UndoManager& undo = tab->listView()->undoManager();
        ASSERT_TRUE(undo.canUndo());
        undo.undo();
        EXPECT_EQ(held(), QStringList{"Approval"});
        EXPECT_TRUE(listed(1));
        EXPECT_FALSE(undo.canUndo()) << "one step";
        ASSERT_TRUE(undo.canRedo());
        undo.redo();
        EXPECT_EQ(held(), QStringList());
        EXPECT_TRUE(listed(0));
    }
}

// The recogniser's OCR in place replaces only the pages it recognised: a page with no picture of
// words stays, with the signature on it, and the run asks nothing of it. Signed on the page of
// words, the run asks, naming the signature, once it knows it replaces that page; Cancel leaves
// the document as it was, and agreed, the signature goes with the page until Undo.
TEST_F(TabSearchablePDFTest, TheRecognisersQuestionNamesOnlyTheSignaturesOnPagesItReplaces)
{
    // Page 1 a picture of words, page 2 a blue square; "Approval" on the page given, signed.
    const auto signedWords = [this](const std::string& name, int signedPage) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        orlo::test::wordsPicture({"Morning paper"}, 150, 48, QSize(900, 400)).save(&buffer, "JPEG", 90);
        const std::string annots = "/Annots [6 0 R]";
        const std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>",
            "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 432 192] /Resources << /XObject << /Im0 7 0 R >> >> "
            "/Contents 5 0 R " + (signedPage == 0 ? annots : "") + " >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 8 0 R " + (signedPage == 1 ? annots : "") + " >>",
            "<< /Length 31 >>\nstream\nq 432 0 0 192 0 0 cm /Im0 Do Q\nendstream",
            "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 20 120 60] /F 4 /P " +
                std::to_string(3 + signedPage) + " 0 R >>",
            "<< /Type /XObject /Subtype /Image /Width 900 /Height 400 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
            "/Filter /DCTDecode /Length " + std::to_string(jpeg.size()) + " >>\nstream\n" + jpeg.toStdString() +
                "\nendstream",
            "<< /Length 26 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream"};
        packages.writeFile(name + ".form.pdf", orlo::test::pdfFromObjects(objects));
        auto form = TPDFDocument::createWithURL(sigapp::qpath(packages.file(name + ".form.pdf")));
        EXPECT_TRUE(form);
        auto field = sigapp::fieldNamed(form, "Approval");
        EXPECT_TRUE(field);
        EXPECT_TRUE(form->writeSignatureToURL(sigapp::qpath(packages.file(name)), field, sigapp::digitalId(packages), "pw",
                                              QString("Berlin"), QString("Because"), 0));
        return sigapp::qpath(packages.file(name));
    };
    const struct {
        const char* signedOn;
        int signedPage;
        bool asked;
        int answer;  // to the question: 0 agrees, 1 cancels
    } cases[] = {{"the page without words", 1, false, 1}, {"the page of words", 0, true, 1}, {"the page of words", 0, true, 0}};
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signedOn);
        const auto tab = openLoaded(signedWords("words" + std::to_string(++made) + ".pdf", c.signedPage));
        ASSERT_TRUE(tab);
        const auto document = tab->listView()->document();
        const auto held = [&] { return sigapp::signatureFieldNames(*document); };
        ASSERT_EQ(held(), QStringList{"Approval"});
        const QString signer = document->signatures().value()[0]->name().value_or(QString());
        ASSERT_FALSE(signer.isEmpty());
        const auto before = pagesOf(*tab);
        prompts->alerts.clear();
        prompts->alertAnswers = {c.answer};
        tab->convertOCRWithDocument(document, job(false, QStringLiteral("1-2")));
        ASSERT_TRUE(waitUntil([&] { return !tab->isPageOCRRunning(); }, 120000));
        waitFor(300);
        const QString told = QString::fromUtf8("The signature of \u201C%1\u201D on these pages will be removed.").arg(signer);
        EXPECT_EQ(std::count_if(prompts->alerts.begin(), prompts->alerts.end(),
                                [&](const orlo::AlertRequest& alert) { return alert.message == told; }),
                  c.asked ? 1 : 0);
        if (c.asked && c.answer == 0) {
            EXPECT_EQ(held(), QStringList());
            EXPECT_NE(pagesOf(*tab)[0], before[0]);
            EXPECT_TRUE(tab->needSaveDocument());
            ASSERT_TRUE(tab->listView()->undoManager().canUndo());
            tab->listView()->undoManager().undo();
            EXPECT_EQ(held(), QStringList{"Approval"});
            EXPECT_EQ(pagesOf(*tab).size(), 2u);
            continue;
        }
        EXPECT_EQ(held(), QStringList{"Approval"});
        if (c.asked) {
            EXPECT_EQ(pagesOf(*tab), before) << "a cancel changes nothing";
            EXPECT_FALSE(tab->needSaveDocument());
            EXPECT_FALSE(tab->listView()->undoManager().canUndo());
            EXPECT_FALSE(ZQOCRManager::shared()->isBusy());
        } else {
            const auto after = pagesOf(*tab);
            ASSERT_EQ(after.size(), 2u);
            EXPECT_NE(after[0], before[0]) << "the page of words is replaced";
            EXPECT_EQ(after[1], before[1]) << "the signed page stays";
            EXPECT_TRUE(tab->needSaveDocument());
        }
    }
}

// Cancel stops the run with the document as it was; a failed run offers Retry, which shows the
// OCR sheet again.
TEST_F(TabSearchablePDFTest, CancelLeavesTheDocumentAndAFailureOffersRetry)
{
    const auto tab = openWords("cancel.pdf", {"Second letter"});
    ASSERT_TRUE(tab);
    const auto before = pagesOf(*tab);
    tab->runSearchablePDF(job(false));
    ASSERT_TRUE(tab->isSearchablePDFRunning());
    tab->cancelSearchablePDF();
    EXPECT_FALSE(tab->isSearchablePDFRunning());
    ASSERT_TRUE(waitUntil([&] { return alerts("Processing canceled") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !ZQOCRManager::shared()->isBusy(); }, 120000));
    waitFor(300);
    EXPECT_EQ(pagesOf(*tab), before);
    EXPECT_FALSE(tab->needSaveDocument());
    EXPECT_EQ(alerts("Processing failed"), 0) << "the cancelled run reports nothing more";

    prompts->alertAnswers = {1};  // Retry
    tab->runSearchablePDF(job(false, QStringLiteral("9")));  // no such page
    ASSERT_TRUE(waitUntil([&] { return alerts("Processing failed") == 1; }));
    EXPECT_EQ(panels->alerts.last().buttons, QStringList({"Cancel", "Retry"}));
    QWidget* sheet = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (sheet = ZQSheet::attachedSheet(tab->view()->window())) != nullptr; }, 3000))
        << "the OCR sheet again";
    if (sheet)
        ZQSheet::endSheet(tab->view()->window(), sheet);
    EXPECT_EQ(pagesOf(*tab), before);
}

// Of two areas chosen in quick succession only the last is checked for and read; its text goes to
// the panel, the library's hold is given back and the area is let go of.
TEST_F(TabSearchablePDFTest, TheLastAreaChosenIsReadIntoThePanel)
{
    const auto tab = openWords("area.pdf", {"Morning paper"});
    ASSERT_TRUE(tab);
    ZQExtractTextController* panel = openExtractTextPanel(*tab);
    ASSERT_TRUE(panel);
    // The panel's language is read by the document-AI recogniser: its component is checked first.
    ASSERT_EQ(ZQOCRManager::engineType(panel->model->languageStringKey), 2u);
    tab->documentAIComponentCheck = [this](std::function<void(bool, bool)> answer) {
        ++checks;
        answer(false, false);
    };
    const int64_t held = conversionLibraryHoldCount;
    TPDFListView& view = *tab->listView();
    const QRectF page = view.document()->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox);
    // The words are in the picture's top half; its bottom half is blank.
    view.setAreaSelection(QRectF(0, 0, page.width(), page.height() / 3), 0);
    tab->recognizeSelectedArea();
    view.setAreaSelection(QRectF(0, page.height() / 2, page.width(), page.height() / 2 - 0.5), 0);
    tab->recognizeSelectedArea();
    ASSERT_TRUE(waitUntil([&] { return !panel->model->text.isEmpty(); }, 60000));
    EXPECT_EQ(checks, 1) << "one component check, for the last request";
    EXPECT_EQ(conversionLibraryHoldCount, held) << "the hold is given back";
    EXPECT_TRUE(panel->model->text.contains(QStringLiteral("Morning"), Qt::CaseInsensitive)) << panel->model->text.toStdString();
    EXPECT_TRUE(waitUntil([&] { return !panel->isRuning; }));
    EXPECT_EQ(view.areaSelection().pageIndex, TPDFListView::kNotFound);
}

// The panel's page button recognises the page shown, in place: the other pages stay as they were,
// the document is edited, and the button is usable only while no run is going. Cancel leaves the
// document as it was.
TEST_F(TabSearchablePDFTest, TheExtractTextPanelRecognisesThePageShown)
{
    const auto tab = openWords("pages.pdf", {"Morning paper", "Evening news"});
    ASSERT_TRUE(tab);
    tab->documentAIComponentCheck = [this](std::function<void(bool, bool)> answer) {
        ++checks;
        answer(false, false);
    };
    ZQExtractTextController* panel = openExtractTextPanel(*tab);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->pageButton->properties()->isDisabled);
    tab->listView()->goToPageIndex(1, false);
    ASSERT_TRUE(waitUntil([&] { return tab->listView()->document()->indexForPage(tab->listView()->currentPage()) == 1; }, 3000));
    const int64_t held = conversionLibraryHoldCount;

    // Cancelled at once: nothing changes and the panel is usable again.
    const auto before = pagesOf(*tab);
    panel->pageButtonClicked();
    ASSERT_TRUE(tab->isPageOCRRunning());
    EXPECT_TRUE(panel->pageButton->properties()->isDisabled);
    tab->pageOCRProgress()->contendButtonClick(tab->pageOCRProgress()->closeButton);
    EXPECT_FALSE(tab->isPageOCRRunning());
    ASSERT_TRUE(waitUntil([&] { return alerts("Processing canceled") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !ZQOCRManager::shared()->isBusy(); }, 120000));
    waitFor(300);
    EXPECT_EQ(pagesOf(*tab), before);
    EXPECT_FALSE(tab->needSaveDocument());
    EXPECT_FALSE(panel->pageButton->properties()->isDisabled);
    EXPECT_EQ(conversionLibraryHoldCount, held);

    panel->pageButtonClicked();
    ASSERT_TRUE(tab->isPageOCRRunning());
    ASSERT_TRUE(waitUntil([&] { return !tab->isPageOCRRunning(); }, 120000));
    EXPECT_EQ(alerts("Cancel conversion"), 0);
    const auto after = pagesOf(*tab);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[0]) << "the page not shown stays";
    EXPECT_NE(after[1], before[1]) << "the page shown is recognised";
    EXPECT_TRUE(tab->needSaveDocument());
    EXPECT_FALSE(panel->pageButton->properties()->isDisabled);
    EXPECT_EQ(conversionLibraryHoldCount, held);
    const QString copy = path("pages-copy.pdf");
    ASSERT_TRUE(tab->listView()->document()->writeToFile(copy));
    const std::string text = pdftotext(copy);
    EXPECT_NE(text.find("Evening"), std::string::npos) << text;
    EXPECT_EQ(text.find("Morning"), std::string::npos) << text;
}

// On a scanned document the banner's button opens the OCR settings of the file; its start
// recognises the pages in place behind a progress sheet on the settings, which close with the
// run, and the banner is offered again.
TEST_F(TabSearchablePDFTest, TheBannerOfAScannedFileRecognisesItsPagesInPlace)
{
    const auto tab = openWords("scanned.pdf", {"Morning paper", "Evening news"});
    ASSERT_TRUE(tab);
    ASSERT_TRUE(ZQMainViewController::isScannedDocument(tab->listView()->document()));
    ZQNAlertTipViewController* banners = tab->alertTipViewController();
    ASSERT_TRUE(banners);
    const auto shown = [&] { return banners->isShowOCRAlert && banners->shownAlerts().contains(banners->OCRComponentAlert); };
    choose(*tab, ZQPDFToolsMode::markup, ZQPDFSubToolMode::highlight);
    ASSERT_TRUE(waitUntil([&] { return shown(); }, 3000));
    banners->componentAlertDidButtonClick(banners->OCRComponentAlert, 1);
    ASSERT_TRUE(waitUntil([&] { return tab->scanFileOCRSheet() && tab->scanFileOCRSheet()->isVisible(); }, 3000));
    QPointer<QWidget> sheet = tab->scanFileOCRSheet();
    EXPECT_EQ(ZQSheet::attachedSheet(tab->view()->window()), sheet.data());
    ZQOCRSettingView* settingsView = sheet->findChild<ZQOCRSettingView*>();
    ASSERT_TRUE(settingsView);
    ZQSearchablePDFController* settings = settingsView->settingController();
    QStringList refused;
    settings->alert = [&](const QString& message) { refused << message; };
    orlo::test::installComponentsForTesting();
    settings->model->pageRangeType = ZQPageRange::allPages;
    settings->model->languages = job(true)->languages;
    settings->model->isOpenAuto = false;
    settings->model->onlyScanedPage = false;
    settings->model->saveAsPDF = true;  // the scanned file's run keeps to the open document
    settings->updateOKButtonState();
    const auto before = pagesOf(*tab);
    settings->okAction();
    ASSERT_TRUE(waitUntil([&] { return tab->isPageOCRRunning() || !refused.isEmpty(); }, 5000));
    ASSERT_TRUE(refused.isEmpty()) << refused.join(", ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return !tab->isPageOCRRunning(); }, 120000));
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }, 3000)) << "the settings close with the run";
    EXPECT_FALSE(tab->pageOCRProgress()->isSheetShown());
    EXPECT_TRUE(tab->needSaveDocument());
    const auto after = pagesOf(*tab);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    EXPECT_TRUE(waitUntil([&] { return shown(); }, 3000)) << "the banner again";
    expectOneUndoStep(*tab, before);
    const QString copy = path("scanned-copy.pdf");
    ASSERT_TRUE(tab->listView()->document()->writeToFile(copy));
    const std::string text = pdftotext(copy);
    EXPECT_NE(text.find("Morning"), std::string::npos) << text;
    EXPECT_NE(text.find("Evening"), std::string::npos) << text;
    orlo::test::installComponentsForTesting(false);
}

// --- the scanned-page banner, the hint line and the recognised text file ---

// The banner comes 0.3 s after a markup or editing tool is chosen, not with no tool, in crop or in
// scan mode, nor when scan mode came in the meantime; its button opens the OCR sheet.
TEST_F(TabToolModesTest, TheScannedPageBannerFollowsTheToolAndOpensTheOCRSheet)
{
    fixtures.makePdfFromPages("scan.pdf", {"%%MediaBox 0 0 612 792\n"});
    const auto tab = openLoaded(path("scan.pdf"));
    ASSERT_TRUE(tab);
    ZQNAlertTipViewController* banners = tab->alertTipViewController();
    ASSERT_TRUE(banners);
    banners->isImagePageAsync = [](const std::shared_ptr<TPDFPage>&, std::function<void(bool)> answer) { answer(true); };
    const auto shown = [&] { return banners->isShowOCRAlert && banners->shownAlerts().contains(banners->OCRComponentAlert); };
    struct Case {
        const char* name;
        ZQPDFToolsMode mode;
        ZQPDFSubToolMode sub;
        bool banner;
    };
    const Case cases[] = {
        {"highlight", ZQPDFToolsMode::markup, ZQPDFSubToolMode::highlight, true},
        {"markup, no tool", ZQPDFToolsMode::markup, ZQPDFSubToolMode::none, false},
        {"text editing", ZQPDFToolsMode::edit, ZQPDFSubToolMode::editText, true},
        {"crop", ZQPDFToolsMode::edit, ZQPDFSubToolMode::editCrop, false},
        {"scan", ZQPDFToolsMode::scan, ZQPDFSubToolMode::scanExtractText, false},
        {"tools", ZQPDFToolsMode::tools, ZQPDFSubToolMode::toolsExtractText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(*tab, ZQPDFToolsMode::none, ZQPDFSubToolMode::none);
        EXPECT_FALSE(shown());
        choose(*tab, c.mode, c.sub);
        EXPECT_FALSE(shown()) << "not at once";
        waitFor(ZQMainViewController::kOCREditAlertDelayMs + 200);
        EXPECT_EQ(shown(), c.banner);
    }
    // Scan mode within the delay: no banner.
    choose(*tab, ZQPDFToolsMode::none, ZQPDFSubToolMode::none);
    choose(*tab, ZQPDFToolsMode::markup, ZQPDFSubToolMode::highlight);
    tab->viewManager()->setToolMode(ZQPDFToolsMode::scan);
    waitFor(ZQMainViewController::kOCREditAlertDelayMs + 200);
    EXPECT_FALSE(shown());

    choose(*tab, ZQPDFToolsMode::markup, ZQPDFSubToolMode::highlight);
    ASSERT_TRUE(waitUntil([&] { return shown(); }, 2000));
    banners->componentAlertDidButtonClick(banners->OCRComponentAlert, 1);
    QWidget* sheet = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (sheet = ZQSheet::attachedSheet(tab->view()->window())) != nullptr; }, 3000))
        << "the OCR sheet";
    if (sheet)
        ZQSheet::endSheet(tab->view()->window(), sheet);
    EXPECT_TRUE(shown()) << "the banner stays";
    choose(*tab, ZQPDFToolsMode::none, ZQPDFSubToolMode::none);
    EXPECT_FALSE(shown());
}

// The area tools' hint is centred over the bottom of the page view; the recognised text is
// offered as "<name>_OCR.txt" and written as UTF-8.
TEST_F(TabToolModesTest, TheAreaHintIsCentredAndTheTextFileIsNamedAfterTheDocument)
{
    fixtures.makePdfFromPages("Report.pdf", {"%%MediaBox 0 0 612 792\n"});
    const auto tab = openLoaded(path("Report.pdf"));
    ASSERT_TRUE(tab);
    choose(*tab, ZQPDFToolsMode::tools, ZQPDFSubToolMode::toolsExtractText);
    ASSERT_TRUE(waitUntil([&] { return tab->componentMessageView() && tab->componentMessageView()->isVisible(); }, 2000));
    ComponentMessage* hint = tab->componentMessageView();
    EXPECT_EQ(hint->properties()->title.value_or(QString()), QStringLiteral("Drag to select the area with text, then click [Extract]"));
    const QWidget* pages = tab->listView();
    EXPECT_EQ(hint->parentWidget(), pages);
    EXPECT_NEAR(hint->x(), (pages->width() - hint->width()) / 2.0, 1);
    EXPECT_NEAR(hint->y() + hint->height(), pages->height() - 8, 1);

    QString offered;
    const QString chosen = path("recognised");
    tab->chooseOCRTextFile = [&](QWidget*, const QString& proposed) -> std::optional<QString> {
        offered = proposed;
        return chosen;
    };
    QList<QUrl> revealed;
    ZQTools::setURLOpener([&](const QUrl& url) { revealed.append(url); });
    tab->convertOCRSaveAsTXTWithText(QStringLiteral("Grüße aus Köln"));
    ZQTools::setURLOpener({});
    EXPECT_EQ(QFileInfo(offered).fileName(), "Report_OCR.txt");
    QFile written(chosen + ".txt");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("Grüße aus Köln"));
    EXPECT_FALSE(revealed.isEmpty());
}
