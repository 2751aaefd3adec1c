#include "SavingTestSupport.h"

#include "ai/AIChatInfoModel.h"
#include "ai/AIInfoInputView.h"
#include "ai/AINewConfigController.h"
#include "document/TPDFDocument.h"
#include "document/ZQReadingPosition.h"
#include "widgets/SKProgressController.h"

#include <thread>

using namespace savingtest;

namespace {

TEST(EditedStateTest, MarkingWithoutAPlatformDocumentSetsTheTabsFlagOnly)
{
    ZQMainViewController tab;
    EXPECT_FALSE(tab.needSaveDocument());
    tab.recordIsPDFDocumentEdited();
    EXPECT_TRUE(tab.model().isPDFDocumentEdited);
    EXPECT_TRUE(tab.needSaveDocument());
    tab.clearIsPDFDocumentEdited();
    EXPECT_FALSE(tab.needSaveDocument());
    tab.saveDocumentWithOverlookDocumentIfEdited(true);  // no document: nothing is sent
}

TEST_F(SavingTest, MarkingChangesTheFlagAndTheChangeCountTogether)
{
    const auto document = open(makePdf("marked.pdf"));
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    tab.recordIsPDFDocumentEdited();
    EXPECT_TRUE(tab.model().isPDFDocumentEdited);
    EXPECT_TRUE(document->isDocumentEdited());
    tab.clearIsPDFDocumentEdited();
    EXPECT_FALSE(tab.model().isPDFDocumentEdited);
    EXPECT_FALSE(document->isDocumentEdited());
    // The platform document alone may know of a change.
    document->updateChangeCount(orlo::Document::ChangeDone);
    EXPECT_TRUE(tab.needSaveDocument());

    // Marking from other threads takes the two locks in one order; the title follows on the
    // main thread.
    tab.clearIsPDFDocumentEdited();
    std::vector<std::thread> markers;
    for (int i = 0; i < 4; ++i)
        markers.emplace_back([&tab, i] {
            for (int n = 0; n < 200; ++n) {
                if ((n + i) % 2 == 0)
                    tab.recordIsPDFDocumentEdited();
                else
                    (void)tab.needSaveDocument();
            }
        });
    for (std::thread& marker : markers)
        marker.join();
    EXPECT_TRUE(tab.needSaveDocument());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(waitUntil([&] { return document->title() == "*marked.pdf"; }, 2000)) << document->title().toStdString();
}

TEST_F(SavingTest, TwoSavingRequestsShowOneSheet)
{
    const auto tab = openShown(makePdf("sheet.pdf", 3));
    ASSERT_TRUE(tab);
    tab->savePdfFinishAlertView();  // nothing to close
    EXPECT_FALSE(tab->progressSheet());

    tab->savePdfAlertView();
    SKProgressController* sheet = tab->progressSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(manager().isSaveNoti);
    EXPECT_TRUE(tab->isSavingIndicatorShown());
    EXPECT_EQ(sheet->progressField->text(), "Saving PDF...");
    EXPECT_EQ(sheet->_maxValue, 3);
    tab->savePdfAlertView();
    EXPECT_EQ(tab->progressSheet(), sheet) << "the second request is ignored";

    // A request from another thread is answered on the main thread.
    tab->savePdfFinishAlertView();
    EXPECT_FALSE(tab->isSavingIndicatorShown());
    std::thread([&] { tab->savePdfAlertView(); }).join();
    EXPECT_TRUE(manager().isSaveNoti);
    EXPECT_TRUE(waitUntil([&] { return tab->isSavingIndicatorShown(); }, 2000));
    tab->savePdfFinishAlertView();
    EXPECT_FALSE(manager().isSaveNoti);

    // While an autosave copy is written no sheet shows.
    manager().isSaving = true;
    tab->savePdfAlertView();
    EXPECT_FALSE(manager().isSaveNoti);
    EXPECT_FALSE(tab->isSavingIndicatorShown());
    manager().isSaving = false;
}

TEST_F(SavingTest, AFailedWriteClosesTheSheetAndLeavesTheTabEditedAndTheFileAsItWas)
{
    const QString file = makePdf("full.pdf", 2);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    edit(*tab);
    const QByteArray before = checksum(file);
    {
        // A full disk: not a byte more than the file has now.
        const FileSizeLimit full(100);
        tab->saveDocumentWithOverlookDocumentIfEdited(false);
    }
    EXPECT_EQ(prompts->errors.size(), 1) << "the user is told";
    EXPECT_TRUE(tab->model().isPDFDocumentEdited);
    EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
    EXPECT_TRUE(tab->needSaveDocument());
    EXPECT_EQ(checksum(file), before);
    EXPECT_FALSE(manager().isSaveNoti);
    EXPECT_FALSE(tab->isSavingIndicatorShown());

    // The same save with room on the disk.
    tab->saveDocumentWithOverlookDocumentIfEdited(false);
    EXPECT_FALSE(tab->needSaveDocument());
    EXPECT_EQ(rotationOf(file), 90);
    EXPECT_TRUE(orlo::test::qpdfCheck(file.toStdString()));
}

// Asked to save whatever its edited state, an unchanged document still has nothing to write:
// its file keeps its bytes.
TEST_F(SavingTest, SavingWithoutEditsLeavesTheFileAlone)
{
    const QString file = makePdf("plain.pdf");
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    const QDateTime written = QFileInfo(file).lastModified();
    waitFor(20);
    for (const bool overlook : {false, true}) {
        SCOPED_TRACE(overlook);
        tab->saveDocumentWithOverlookDocumentIfEdited(overlook);
        EXPECT_EQ(QFileInfo(file).lastModified(), written);
        EXPECT_TRUE(eventActions().filter("FileSave_Success").isEmpty());
    }
}

TEST_F(SavingTest, QuittingRecordsThePageAndWritesNothing)
{
    const QString file = makePdf("quit.pdf", 3);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    edit(*tab);
    const QByteArray before = checksum(file);
    store().remove(ZQReadingPosition::kSettingsKey);
    orlo::NotificationCenter::defaultCenter().post(ZQMainViewController::kApplicationWillTerminateNotification);
    EXPECT_EQ(checksum(file), before);
    EXPECT_TRUE(tab->needSaveDocument()) << "the close question decides";
    EXPECT_TRUE(ZQReadingPosition::load(tab->documentFilePath()).has_value());
    store().remove(ZQReadingPosition::kSettingsKey);
}

}  // namespace

namespace {

TEST_F(SavingTest, TheAIToolsCurrentFileIsACopyWhileChangesAreUnsaved)
{
    const QString path = makePdf("ai-current.pdf", 3);
    const auto tab = openShown(path);
    ASSERT_TRUE(tab);
    const QByteArray saved = checksum(path);
    tab->showAITools();
    AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
    ASSERT_TRUE(window->chooseCurFileHandle);
    AIChatInfoManager& chat = AIChatInfoManager::defaultManager();
    // Saved: the document itself.
    window->chooseCurFileHandle(window);
    EXPECT_EQ(chat.currentFilePath(), path);
    // Unsaved: a copy as the document stands, the file on disk untouched.
    ASSERT_TRUE(tab->document()->insertPage(QSizeF(200, 200), 0));
    tab->recordIsPDFDocumentEdited();
    window->chooseCurFileHandle(window);
    const QString copy = chat.currentFilePath();
    EXPECT_NE(copy, path);
    EXPECT_EQ(QFileInfo(copy).fileName(), "ai-current.pdf");
    const std::shared_ptr<TPDFDocument> written = TPDFDocument::createWithURL(copy);
    ASSERT_TRUE(written && !written->error());
    EXPECT_EQ(written->pageCount(), 4u);
    EXPECT_EQ(checksum(path), saved);
    // The window's "Current File" takes it.
    window->inputView()->aiConfigType = AIConfigType::summarize;
    window->inputView()->chooseCurFileAction();
    EXPECT_EQ(window->inputView()->filePath, copy);
    window->close();
    chat.setCurrentFilePath(QString());
}

// The AI window shows beside the tab's window, flush with its right edge and 64 points below its
// top; shown again while it is up, it stays where the user moved it.
TEST_F(SavingTest, TheAIWindowShowsBesideTheTabsWindow)
{
    const auto tab = openShown(makePdf("ai-place.pdf"));
    ASSERT_TRUE(tab);
    QWidget* over = tab->view()->window();
    over->setGeometry(120, 80, 1000, 700);
    waitFor(20);
    tab->showAITools();
    AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->frameGeometry().right(), over->frameGeometry().right());
    EXPECT_EQ(window->frameGeometry().top(), over->frameGeometry().top() + 64);
    const QPoint moved = window->pos() - QPoint(200, 0);
    window->move(moved);
    tab->showAITools();
    EXPECT_EQ(window->pos(), moved);
    window->close();
    AIChatInfoManager::defaultManager().setCurrentFilePath(QString());
}

}  // namespace
