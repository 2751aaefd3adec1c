/*
 * Drives real document tabs through tab menu notifications and direct calls, with scripted answers
 * in place of a user. A notification carries an HBTabController, and a tab acts on it when the
 * controller's title fits its file, so a loose controller with a title is enough to reach one.
 * Answers are queued in `prompts` and `panels` before the command runs; afterwards the tests
 * compare the questions recorded there with the files on disk and the tab's state. The settings
 * store and the URL opener are shared, so tests set or reset them around their use.
 */
#include "SavingTestSupport.h"

#include "pdfview/TPDFListView.h"
#include "tabstrip/HBTabController.h"
#include "tabstrip/HBTabView.h"
#include "tools/ZQTools.h"

#include <QUrl>

using namespace savingtest;

namespace {

class TabCommandsTest : public SavingTest {
protected:
    // The controller's address is the notification's object, and pending events are processed
    // before returning so that work the handlers queued can run.
    void post(const QString& name, HBTabController& tab)
    {
        orlo::NotificationCenter::defaultCenter().post(name, &tab);
        QCoreApplication::processEvents();
    }
    // The tab menu's Rename for a tab titled `title`, answered from the script.
    void renameFrom(HBTabController& tab)
    {
        // Scripted answers have to be in place before this call, since the save question and the
        // file panel both come up while it runs.
        post(ZQTabControllerRename, tab);
        waitFor(30);
    }
};

TEST_F(TabCommandsTest, RenamingAnEditedDocumentSavesItFirstAndFollowsTheFile)
{
    const QString file = makePdf("draft.pdf", 2);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    edit(*tab);
    // Writes the recovery copy now instead of waiting for the timer, so that the rename has an
    // old-name copy to clear away.
    tab->autoSaveTimerAction();
    const QString oldCopy = manager().autoSaveFolder() + "/draft_recovered.pdf";
    ASSERT_TRUE(QFileInfo::exists(oldCopy));
    HBTabController strip;
    // The star in front does not keep the title from matching draft.pdf, and the rename replaces
    // the whole title, star included.
    strip.setTitle("*draft.pdf");
    prompts->alertAnswers.push_back(0);  // Save
    // Another folder in the panel: only the name is taken.
    QTemporaryDir other;
    panels->filePanels.push_back(other.path() + "/final.pdf");
    renameFrom(strip);

    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "File Updated");
    EXPECT_EQ(prompts->alerts[0].buttons, (QStringList{"Save", "Cancel"}));
    ASSERT_EQ(panels->fileRequests.size(), 1);
    EXPECT_EQ(panels->fileRequests[0].message, "Rename");
    EXPECT_EQ(panels->fileRequests[0].allowedExtensions, QStringList{"pdf"});
    // The old file's folder with the name from the panel.
    const QString target = QFileInfo(file).absolutePath() + "/final.pdf";
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(other.path() + "/final.pdf"));
    EXPECT_EQ(rotationOf(target), 90) << "the renamed file holds the edit";
    EXPECT_EQ(strip.title(), "final.pdf");
    EXPECT_EQ(tab->myDocument()->fileURL(), target);
    EXPECT_EQ(tab->documentFilePath(), target);
    EXPECT_EQ(tab->myDocument()->title(), "final.pdf");
    EXPECT_FALSE(tab->needSaveDocument());
    EXPECT_FALSE(tab->model().isSaveKeyChain);
    EXPECT_FALSE(QFileInfo::exists(oldCopy)) << "the old name's copy goes with its entry";

    // The next save and the next copy go to the new name.
    edit(*tab);
    // A save that still held the old path would bring draft.pdf back, which the check below would
    // catch.
    tab->saveDocumentWithOverlookDocumentIfEdited(false);
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(orlo::test::qpdfCheck(target.toStdString()));
    edit(*tab);
    tab->autoSaveTimerAction();
    EXPECT_TRUE(QFileInfo::exists(manager().autoSaveFolder() + "/final_recovered.pdf"));
}

TEST_F(TabCommandsTest, CancelAFailedSaveAndAnotherTabsTitleChangeNothing)
{
    const QString file = makePdf("stays.pdf");
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    HBTabController strip;
    struct Case {
        const char* title;
        bool edited;
        int answer;
        bool panel;
    };
    // The rows share one tab and run in order. Row two leaves it edited, because Cancel saves
    // nothing, so row three meets the save question without a new edit, and its answer 0 saves
    // before the panel opens. Its title also shows that a name without the extension matches.
    const Case cases[] = {
        {"other.pdf", false, 0, false},  // another file's tab
        {"stays.pdf", true, 1, false},   // Cancel
        {"stays", false, 0, true},       // the panel is cancelled
    };
    for (const Case& c : cases) {
        strip.setTitle(c.title);
        if (c.edited)
            edit(*tab);
        // Assigned, not pushed: row one asks nothing, and its unused 0 would otherwise answer Save
        // in row two, which needs Cancel.
        prompts->alertAnswers = {c.answer};
        // Requests are counted per row. No path is queued in filePanels, so a panel that opens is
        // cancelled.
        panels->fileRequests.clear();
        renameFrom(strip);
        EXPECT_EQ(panels->fileRequests.size(), c.panel ? 1 : 0) << c.title;
        EXPECT_TRUE(QFileInfo::exists(file)) << c.title;
        EXPECT_EQ(strip.title(), c.title);
        EXPECT_EQ(tab->documentFilePath(), QFileInfo(file).absoluteFilePath());
        if (c.edited) {
            EXPECT_TRUE(tab->needSaveDocument()) << "Cancel saves nothing";
        }
    }

    // A save that fails stops the rename.
    edit(*tab);
    prompts->alertAnswers = {0};
    // Queued although it should go unused: if the rename went on after the failed save, never.pdf
    // would appear and give it away.
    panels->filePanels.push_back(path("never.pdf"));
    strip.setTitle("stays.pdf");
    {
        // The limit is held for this block only, around the save that the rename starts.
        const FileSizeLimit full(100);
        renameFrom(strip);
    }
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(path("never.pdf")));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(tab->needSaveDocument());
}

TEST_F(TabCommandsTest, ShowInFolderRevealsEveryTabOfThatName)
{
    QTemporaryDir one, two;
    // Two files share one name in different folders, since a title holds no path and fits both.
    QFile::copy(makePdf("same.pdf"), one.path() + "/same.pdf");
    QFile::copy(path("same.pdf"), two.path() + "/same.pdf");
    const auto first = openShown(one.path() + "/same.pdf");
    const auto second = open(two.path() + "/same.pdf");
    const auto third = openShown(makePdf("else.pdf"));
    ASSERT_TRUE(first && second && third);
    QStringList shown;
    // Records the folder instead of opening it. The lambda refers to the local list, so the opener
    // has to be reset before the test returns.
    ZQTools::setURLOpener([&](const QUrl& url) { shown.append(url.toLocalFile()); });
    HBTabController strip;
    strip.setTitle("same.pdf");
    post(ZQTabControllerShowInFinder, strip);
    // A file gone from the disk shows nothing.
    QFile::remove(path("else.pdf"));
    third->showInFinder();
    ZQTools::setURLOpener({});
    QStringList folders{QFileInfo(one.path()).absoluteFilePath(), QFileInfo(two.path()).absoluteFilePath()};
    // The order in which the tabs answer does not matter, so both lists are sorted before
    // comparing.
    shown.sort();
    folders.sort();
    EXPECT_EQ(shown, folders);
}

TEST_F(TabCommandsTest, AfterClearDataNoHandlerRuns)
{
    const auto tab = openShown(makePdf("closing.pdf"));
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    // Holds the document past clearData, which empties the tab's own pointer. The view pointer is
    // also taken beforehand and later serves only as a notification's object.
    const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
    tab->clearData();
    EXPECT_FALSE(tab->myDocument());
    EXPECT_FALSE(tab->autoSaveTimer());
    orlo::NotificationCenter::defaultCenter().post(TPDFListView::kPageResizeFinishedNotification, view);
    EXPECT_FALSE(tab->model().isPDFDocumentEdited);
    HBTabController strip;
    // The title fits the cleared tab, so silence below comes from the handlers being gone and not
    // from a name that fails to match.
    strip.setTitle("closing.pdf");
    QStringList shown;
    ZQTools::setURLOpener([&](const QUrl& url) { shown.append(url.toLocalFile()); });
    post(ZQTabControllerShowInFinder, strip);
    renameFrom(strip);
    ZQTools::setURLOpener({});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(panels->fileRequests.isEmpty());
}

TEST_F(TabCommandsTest, TheSetupHoldsTheWindowFrameAndTheCurrentPage)
{
    // Without a document the setup still holds both values, a zero frame and page 0.
    ZQMainViewController bare;
    EXPECT_EQ(bare.currentSetup().value("windowFrame").toString(), "{{0, 0}, {0, 0}}");
    EXPECT_EQ(bare.currentSetup().value("pageIndex").toULongLong(), 0u);
    const auto tab = openShown(makePdf("pages.pdf", 3));
    ASSERT_TRUE(tab);
    // Page numbers count from 1 and pageIndex from 0, so 3 is read back as 2.
    tab->setPageNumber(3);
    waitFor(50);
    EXPECT_EQ(tab->currentSetup().value("pageIndex").toULongLong(), 2u);
    EXPECT_NE(tab->currentSetup().value("windowFrame").toString(), "{{0, 0}, {0, 0}}");
}

TEST_F(TabCommandsTest, APageResizeMarksItsOwnTabOnly)
{
    const auto resized = openShown(makePdf("resized.pdf"));
    // Opened last, so a mark put on the newest tab instead of the resized one would show.
    const auto other = openShown(makePdf("other.pdf"));
    ASSERT_TRUE(resized && other);
    // The resize's undo step is what marks the tab, as the page view counts it.
    TPDFListView& view = *resized->listView();
    // Pages and rectangles go in as matching lists: the first page gets 300 by 300.
    view.resizePage({view.document()->pageAtIndex(0)}, {QVariant(QRectF(0, 0, 300, 300))});
    waitFor(20);
    EXPECT_TRUE(resized->needSaveDocument());
    EXPECT_TRUE(resized->myDocument()->isDocumentEdited());
    EXPECT_FALSE(other->needSaveDocument());
    waitFor(1100);  // the delayed layouts and the left pane's reload run on a live tab
}

TEST_F(TabCommandsTest, TheUnlockOfferFollowsTheKeychainSetting)
{
    struct Case {
        std::optional<int> type;
        int answer;
        int alerts;
    };
    // An unset key and 0 both ask; 1 and 2 do not. Answers are button positions, Yes 0 and No 1,
    // and rows without a question leave theirs unused.
    const Case cases[] = {{std::nullopt, 1, 1}, {0, 0, 1}, {1, 0, 0}, {2, 0, 0}};
    const QString file = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("plain.pdf", 1), "locked.pdf", "user", "owner", 128).string());
    for (const Case& c : cases) {
        // The store keeps its values between rows, so the unset case has to remove the key.
        if (c.type)
            store().setValue(QStringLiteral("settingsKeychainTypeKey"), *c.type);
        else
            store().remove(QStringLiteral("settingsKeychainTypeKey"));
        const auto document = open(file);
        ASSERT_TRUE(document);
        const auto tab = document->mainViewControllerObject();
        prompts->alerts.clear();
        prompts->alertAnswers.push_back(c.answer);
        ASSERT_TRUE(tab->document()->unlockWithPassword("user"));
        waitFor(30);
        EXPECT_EQ(prompts->alerts.size(), c.alerts) << (c.type ? *c.type : -1);
        if (!prompts->alerts.isEmpty()) {
            EXPECT_EQ(prompts->alerts[0].message, "Remember Password?");
            EXPECT_EQ(prompts->alerts[0].buttons, (QStringList{"Yes", "No"}));
        }
        // A password the owner prompt or a rename gave is not offered.
        prompts->alerts.clear();
        tab->model().isSaveKeyChain = false;
        // Repeats the unlock notification by hand with the flag down. In the rows that asked a
        // moment ago the setting still allows the question, so the flag is what holds it back.
        orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFDocumentDidUnlockNotification),
                                                       tab->document().get());
        EXPECT_TRUE(prompts->alerts.isEmpty());
        // The next row must meet the file locked again, so the document is closed and removed and
        // the window's tabs are emptied.
        document->close();
        controller().removeDocument(document.get());
        emptyTabs(windows.empty() ? nullptr : windows.back());
    }
}

}  // namespace

namespace {

// Inside the private keyring runner only (app_saving_private_keyring). A file that needs its
// password is unlocked by the stored one when it opens; a restricted file, which opens without
// one, finds its stored owner password when the user unlocks it again. Only a Yes stores it: a
// question closed unanswered (the app quitting under it) stores nothing and is asked again.
TEST_F(TabCommandsTest, KeyringPasswordsAreStoredOnYesAndNeverOfferedAgain)
{
    if (!qEnvironmentVariableIsSet("ORLO_TEST_PRIVATE_KEYRING"))
        GTEST_SKIP() << "needs the private keyring runner";
    struct Case {
        const char* name;
        const char* user;
        const char* typed;
        int answer;
        bool stored;
        bool unlockedOnOpen;  // by the stored password; else the user unlocks it again
    };
    // On the second open kept.pdf is already unlocked by the keyring. restricted.pdf reports that
    // only after the owner password is typed again, and no question follows. dismissed.pdf stored
    // nothing, so its second unlock asks once more.
    for (const Case& c : {Case{"kept.pdf", "user-pw", "user-pw", 0, true, true},
                          Case{"restricted.pdf", "", "owner-pw", 0, true, false},
                          Case{"dismissed.pdf", "user-pw", "user-pw", doctest::ScriptedPrompts::kDismiss, false, false}}) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromStdString(
            fixtures.encrypt(fixtures.makePdf("plain.pdf", 1), c.name, c.user, "owner-pw", 256).string());
        // With the key unset the question is asked, so the first unlock brings exactly one alert
        // in all three rows.
        store().remove(QStringLiteral("settingsKeychainTypeKey"));
        prompts->alerts.clear();
        const auto first = open(file);
        ASSERT_TRUE(first);
        prompts->alertAnswers = {c.answer};
        ASSERT_TRUE(first->mainViewControllerObject()->document()->unlockWithPassword(c.typed));
        waitFor(50);
        ASSERT_EQ(prompts->alerts.size(), 1);
        // The second open has to start afresh and look in the keyring, not meet a document that is
        // already unlocked.
        first->close();
        controller().removeDocument(first.get());

        // From here the list holds only the second session's questions, which the last check
        // reads.
        prompts->alerts.clear();
        const auto second = open(file);
        ASSERT_TRUE(second);
        waitFor(50);
        EXPECT_EQ(second->isUnlockFromKeychain(), c.unlockedOnOpen);
        if (!c.unlockedOnOpen) {
            // dismissed.pdf uses this answer, so the repeat stores nothing either; restricted.pdf
            // is not asked and leaves it unused.
            prompts->alertAnswers = {1};  // No, when asked again
            ASSERT_TRUE(second->mainViewControllerObject()->document()->unlockWithPassword(c.typed));
            waitFor(50);
        }
        // The second reading of the flag: for restricted.pdf it was false after opening and is
        // true once the repeated unlock finds the stored password.
        EXPECT_EQ(second->isUnlockFromKeychain(), c.stored);
        EXPECT_EQ(prompts->alerts.isEmpty(), c.stored) << "a keyring password is not offered again, another is";
        second->close();
        controller().removeDocument(second.get());
    }
}

}  // namespace
