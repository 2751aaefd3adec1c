#include "SavingTestSupport.h"

#include "annotations/defaults/CAnnotationType.h"
#include "inputs/ComponentInput.h"
#include "pdfview/TPDFListView.h"
#include "search/ZQNSearchHanddler.h"
#include "search/ZQSearchReplaceWindowController.h"
#include "widgets/ZQNSearchReplaceRows.h"

#include <QLineEdit>

using namespace savingtest;

// Named: the unity build puts the other saving tests' helpers beside these.
namespace changessaved {

std::string text(const QString& file)
{
    return orlo::test::runTool({"pdftotext", file.toStdString(), "-"}).output;
}

std::string dump(const QString& file)
{
    return orlo::test::runTool({"qpdf", "--qdf", "--object-streams=disable", file.toStdString(), "-"}).output;
}

const std::string kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

std::string contentStream(const std::string& content)
{
    return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// A page of words in three cases, and a form of one filled text field.
std::string wordsAndForm()
{
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 5 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R"
        " /Annots [6 0 R] >>",
        contentStream("BT /F1 18 Tf 72 700 Td (Environment matters) Tj ET BT /F1 18 Tf 72 500 Td (the environment) Tj ET"
               " BT /F1 18 Tf 72 300 Td (ENVIRONMENT LAST) Tj ET"),
        kFont,
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Anna) /DV () /Rect [100 100 300 120] /P 3 0 R /F 4"
        " /DA (/Helv 12 Tf 0 g) >>",
    });
}

class ChangesAreSavedTest : public SavingTest {
public:
    void SetUp() override
    {
        SavingTest::SetUp();
        store().setValue(QStringLiteral("settingsAutoSaveFileKey"), false);
    }
protected:
    std::shared_ptr<ZQMainViewController> openFixture(const std::string& name)
    {
        fixtures.writeFile(name, wordsAndForm());
        return openShown(path(name));
    }
public:
    // The find window of the tab in its replace mode, searched for `key`.
    ZQSearchReplaceWindowController* replaceWindow(ZQMainViewController& tab, const QString& key, const QString& with)
    {
        auto handdler = ZQNSearchHanddler::create();
        handdler->type = ZQNBotaSearchType::replace;
        handdler->pdfView = tab.listView();
        tab.showSearchPopWindowWithHander(handdler);
        ZQSearchReplaceWindowController* window = tab.searchReplaceWinC();
        if (!window)
            return nullptr;
        const auto type = [](ComponentInput& input, const QString& value) {
            input.inputField->setText(value);
            emit input.inputField->textEdited(value);
        };
        type(*window->searchItemView()->input_, key);
        window->searchButtonClick();
        EXPECT_TRUE(waitUntil([&] { return window->handdler->resultCount > 0; }, 5000));
        type(*window->replaceItemView()->input_, with);
        return window;
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(ChangesAreSavedTest&, ZQMainViewController&)> change;
    // What the saved file shows of the change, judged by outside tools.
    std::function<void(const QString& saved)> check;
};

TEST_F(ChangesAreSavedTest, EveryChangeMarksTheTabIsAnUndoStepAndIsSaved)
{
    const std::vector<ChangeCase> cases = {
        {"a sticky note with its text typed",
         [](ChangesAreSavedTest&, ZQMainViewController& tab) {
             TPDFListView* view = tab.listView();
             const auto page = view->document()->pageAtIndex(0);
             const auto note = view->addAnnotationWithType(kCAnnotationTypeNote, nullptr, page, QRectF(300, 300, 0, 0));
             ASSERT_TRUE(note);
             QCoreApplication::processEvents();
             view->noteEditorWillClose(note, QStringLiteral("breathe here"));
         },
         [](const QString& saved) {
             const std::string objects = dump(saved);
             EXPECT_NE(objects.find("/Subtype /Text"), std::string::npos);
             EXPECT_NE(objects.find("(breathe here)"), std::string::npos);
         }},
        {"replace all, keeping each match's case",
         [](ChangesAreSavedTest& test, ZQMainViewController& tab) {
             ZQSearchReplaceWindowController* window =
                 test.replaceWindow(tab, QStringLiteral("environment"), QStringLiteral("ecosystem"));
             ASSERT_TRUE(window);
             window->_replaceAllAction();
             ASSERT_TRUE(waitUntil([&] { return !window->isReplacing(); }, 10000));
         },
         [](const QString& saved) {
             const std::string words = text(saved);
             for (const char* word : {"Ecosystem", "the ecosystem", "ECOSYSTEM", "matters", "LAST"})
                 EXPECT_NE(words.find(word), std::string::npos) << word << " in " << words;
             EXPECT_EQ(words.find("nvironment"), std::string::npos) << words;
             EXPECT_EQ(words.find("NVIRONMENT"), std::string::npos) << words;
         }},
        {"reset form",
         [](ChangesAreSavedTest&, ZQMainViewController& tab) {
             tab.listView()->setConfirmPresenter([](const QString&) { return true; });
             tab.resetForm();
         },
         [](const QString& saved) {
             const std::string objects = dump(saved);
             EXPECT_EQ(objects.find("/V (Anna)"), std::string::npos) << "the old value is gone";
         }},
        {"a page turned",
         [](ChangesAreSavedTest&, ZQMainViewController& tab) { tab.rotateRightWithPageIndex(0, tab.listView()); },
         [](const QString& saved) { EXPECT_EQ(rotationOf(saved), 90); }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "change-" + std::to_string(&c - cases.data()) + ".pdf";
        const auto tab = openFixture(name);
        ASSERT_TRUE(tab);
        const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
        const QByteArray before = checksum(document->fileURL());
        c.change(*this, *tab);
        waitFor(50);
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(tab->needSaveDocument()) << "closing would ask";
        EXPECT_TRUE(document->title().startsWith("*")) << document->title().toStdString();
        EXPECT_TRUE(document->undoManager().canUndo() || tab->listView()->canEditTextUndo());
        document->saveDocument();
        EXPECT_TRUE(prompts->errors.isEmpty());
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_NE(checksum(document->fileURL()), before);
        EXPECT_TRUE(orlo::test::qpdfCheck(document->fileURL().toStdString()));
        c.check(document->fileURL());
        document->close();
    }
}

// Reset Form on a file without a form changes nothing: it asks nothing, and a save leaves the
// file's bytes alone.
TEST_F(ChangesAreSavedTest, ResetFormWithoutAFormAsksNothingAndChangesNothing)
{
    const QString file = makePdf("no-form.pdf", 2);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    const QByteArray before = checksum(file);
    int asked = 0;
    tab->listView()->setConfirmPresenter([&](const QString&) { return ++asked, true; });
    EXPECT_FALSE(tab->listView()->hasFormFields());
    tab->resetForm();
    waitFor(20);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    EXPECT_FALSE(tab->myDocument()->undoManager().canUndo());
    tab->saveDocumentWithOverlookDocumentIfEdited(false);
    EXPECT_EQ(checksum(file), before);
}

// After Save As the document is the new file's: a recovery copy written later is recorded under
// the new name, and Open Recent lists the new name first.
TEST_F(ChangesAreSavedTest, AfterSaveAsTheRecoveryCopyAndOpenRecentFollowTheNewName)
{
    const QString first = makePdf("cropA.pdf", 2);
    const auto tab = openShown(first);
    ASSERT_TRUE(tab);
    const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
    edit(*tab);
    const QString second = QFileInfo(path("cropB.pdf")).absoluteFilePath();
    panels->panels.push_back(orlo::SavePanelResult{second, ZQMainDocument::kPDFType});
    document->saveDocumentAs();
    ASSERT_EQ(document->fileURL(), second);
    EXPECT_EQ(orlo::DocumentController::shared().recentDocumentURLs().value(0), second);

    store().setValue(QStringLiteral("settingsAutoSaveFileKey"), true);
    manager().autoSaveDidEndAction = true;
    tab->document()->pageAtIndex(1)->setRotation(180);
    tab->recordIsPDFDocumentEdited();
    tab->autoSaveTimerAction();
    const QString folder = manager().autoSaveFolder();
    EXPECT_TRUE(QFileInfo::exists(folder + "/cropB_recovered.pdf"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/cropA_recovered.pdf"));
    QFile index(manager().indexPath());
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray recorded = index.readAll();
    EXPECT_TRUE(recorded.contains(second.toUtf8())) << recorded.toStdString();
    EXPECT_FALSE(recorded.contains(QFileInfo(first).absoluteFilePath().toUtf8())) << recorded.toStdString();
    EXPECT_TRUE(waitUntil([] { return !manager().isSaving; }, 3000));

    // Saved again, the copy goes: nothing is left to recover.
    document->saveDocument();
    EXPECT_FALSE(QFileInfo::exists(folder + "/cropB_recovered.pdf"));
}

}  // namespace changessaved
