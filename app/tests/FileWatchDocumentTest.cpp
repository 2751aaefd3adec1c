/*
 * Checks file watching on a real document opened in a tab, from the write on disk to the page
 * view. The first test goes through the checker's alert and its Yes button; the second calls the
 * document's revert directly to look at what the tab keeps and what it builds again. Both
 * overwrite the watched file in place with the bytes of another PDF made for the purpose.
 */
#include "SavingTestSupport.h"

#include "document/ZQDocumentPageView.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "shell/SKFileUpdateChecker.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "document/ZQNAlertTipViewController.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QPointer>

using namespace savingtest;

namespace {

// The application registers watching as on; the test program sets it.
class FileWatchDocumentTest : public SavingTest {
protected:
    // The base fixture is set up first and the key added on top, while TearDown undoes this in
    // reverse. The key has to be set before a tab is opened, since the document's checker is
    // expected to be watching from then on.
    void SetUp() override
    {
        SavingTest::SetUp();
        store().setValue(SKFileUpdateChecker::kAutoCheckFileUpdateKey, true);
    }
    void TearDown() override
    {
        store().remove(SKFileUpdateChecker::kAutoCheckFileUpdateKey);
        SavingTest::TearDown();
    }
    static QMessageBox* waitForAlert(SKFileUpdateChecker& checker, int ms)
    {
        waitUntil([&] { return checker.alert() != nullptr; }, ms);
        return checker.alert();
    }
};

// Writes into the existing file and does not swap another one in. The two paths must differ: the
// target is emptied before the source is read, so copying a file onto itself would lose its
// contents.
void replaceBytes(const QString& path, const QString& from)
{
    QFile source(from);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile target(path);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    target.write(source.readAll());
}

TEST_F(FileWatchDocumentTest, AnOutsideRewriteReloadsTheTabAndOwnSavesAreNoChange)
{
    const QString file = makePdf("watched.pdf", 2);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
    SKFileUpdateChecker* checker = document->fileUpdateChecker();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->isEnabled());
    EXPECT_TRUE(checker->isWatchingByEvents());

    // The document's own save, edited and written in place: no alert.
    edit(*tab);
    tab->saveDocumentWithOverlookDocumentIfEdited(false);
    EXPECT_FALSE(tab->needSaveDocument());
    // An alert would need time to appear, so the full second of silence is the check.
    EXPECT_EQ(waitForAlert(*checker, 1000), nullptr);
    EXPECT_FALSE(checker->fileChangedOnDisk());

    // Another program writes three pages over it.
    replaceBytes(file, makePdf("three.pdf", 3));
    QMessageBox* alert = waitForAlert(*checker, 3000);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "File Updated");
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("\u201Cwatched.pdf\u201D")))
        << "names the tab's file: " << alert->informativeText().toStdString();
    for (QAbstractButton* button : alert->buttons()) {
        if (button->text() == "Yes") {
            button->click();
            break;
        }
    }
    // Read straight after the click: the reload has to be finished by the time the button's
    // handlers return.
    EXPECT_EQ(tab->document()->pageCount(), 3);
    auto* pageView = qobject_cast<ZQDocumentPageView*>(tab->listView());
    ASSERT_NE(pageView, nullptr);
    EXPECT_EQ(pageView->pageCount(), 3) << "the page view shows the file read anew";
    EXPECT_FALSE(checker->fileChangedOnDisk());
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(FileWatchDocumentTest, AFileReadAgainShowsInTheSamePageViewWithItsPanesMadeAgain)
{
    const QString file = makePdf("changing.pdf", 3);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    tab->initToolbar();
    tab->PDFViewDocumentDidLoaded();
    // The side pane may be made later, from the event loop, so the test waits for it before
    // holding on to it.
    waitUntil([&] { return tab->botaViewController() != nullptr; }, 2000);
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(tab->botaViewController());
    ASSERT_TRUE(tab->pdfToolbarController());
    ASSERT_TRUE(tab->alertTipViewController());
    // A QPointer turns null when its object is deleted, which lets the test see at the end that
    // the pane really went away.
    const QPointer<ZQNLeftSideViewController> oldPane = tab->botaViewController();
    // An empty action is enough to make undo available, so its absence after the reload means that
    // the history was cleared.
    view->undoManager().registerUndo(view, [] {});
    ASSERT_TRUE(view->undoManager().canUndo());

    // Another program writes one page in its place, and the tab reads it again.
    replaceBytes(file, makePdf("shorter.pdf", 1));
    const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
    orlo::DocumentError error;
    ASSERT_TRUE(document->revertToContentsOfURL(file, document->fileType(), &error));
    waitFor(50);
    // Objects given to deleteLater are deleted when this event is handled. Sending it here makes
    // sure that has happened before the old pane is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The view must remain the same object, because the toolbar and the alert tip point to it. The
    // side pane belongs to the old document, so it is replaced by a new one.
    EXPECT_EQ(tab->listView(), view);
    ASSERT_TRUE(view->document());
    EXPECT_EQ(view->document(), tab->document());
    EXPECT_EQ(view->document()->pageCount(), 1u);
    EXPECT_FALSE(view->undoManager().canUndo()) << "what could be undone was in the old document";
    // What holds the page view follows it; what was made for the old document is made anew.
    EXPECT_EQ(tab->pdfToolbarController()->pdfView.data(), view);
    EXPECT_EQ(tab->alertTipViewController()->listView.data(), view);
    ASSERT_TRUE(tab->botaViewController());
    EXPECT_EQ(tab->botaViewController()->currentDocument, view->document());
    EXPECT_FALSE(oldPane) << "the old pane is let go of";
}

}  // namespace
