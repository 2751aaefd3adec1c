/*
 * Runs autosave through real tabs: the timer action copies an edited document into the manager's
 * folder, and saving the document or closing its tab removes the copy. Copies left by an earlier
 * run are offered in a sheet by the first tab shown; until that sheet ends, autoSaveDidEndAction
 * is false and tabs neither write nor drop copies. Tests of the sheet therefore call leaveCopies
 * before any tab or sheet is made. Answers for save and folder panels are queued, and must be in
 * place before the action that asks for them.
 */
#include "SavingTestSupport.h"

#include "shell/AutoSaveFileItem.h"
#include "widgets/AutoSavePopController.h"
#include "tools/ZQTools.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <limits>

using namespace savingtest;

namespace {

class AutoSaveTest : public SavingTest {
protected:
    // Ticks the tab's timer once, as its interval would.
    static QString tick(ZQMainViewController& tab)
    {
        manager().isSaving = false;
        tab.autoSaveTimerAction();
        return manager().autoSaveWithPath(tab.documentFilePath());
    }
    // Copies a crashed run left: one per source, recorded in the index, then a manager started
    // over them.
    QStringList leaveCopies(const QStringList& sources)
    {
        QStringList copies;
        for (const QString& source : sources) {
            // Only the path of the source counts here; the file itself need not exist, which lets
            // tests name documents that are gone.
            const QString copy = manager().autoSaveWithPath(source);
            // QFile::copy does not overwrite, so each source needs a name of its own in the
            // folder. The seed is removed after each round and made again for the next.
            QFile::copy(makePdf("seed.pdf"), copy);
            QFile::remove(path("seed.pdf"));
            copies.append(copy);
        }
        // The copies are offered only by a manager that starts after they were recorded, so the
        // old one is replaced here.
        useFreshManager();
        return copies;
    }
};

TEST_F(AutoSaveTest, TheTimerFollowsTheIntervalSettingReadAtSetUp)
{
    struct Case {
        std::optional<QVariant> minutes;
        int milliseconds;
    };
    // Minutes become milliseconds: the default 15 gives 900000 and 0.5 gives 30000. 1e12 minutes
    // would overflow the int interval of a QTimer and is held at the largest int.
    const Case cases[] = {{std::nullopt, 900000}, {QVariant(0), 900000}, {QVariant(-2), 900000}, {QVariant(0.5), 30000}, {QVariant(1e12), std::numeric_limits<int>::max()}};
    const auto tab = openShown(makePdf("timer.pdf"));
    ASSERT_TRUE(tab);
    for (const Case& c : cases) {
        if (c.minutes)
            store().setValue(AutoSaveManager::kTimeIntervalKey, *c.minutes);
        else
            store().remove(AutoSaveManager::kTimeIntervalKey);
        // The setting is not watched; calling this again is what makes the timer take up the new
        // value.
        tab->addAutoSaveEvent();
        ASSERT_TRUE(tab->autoSaveTimer());
        EXPECT_TRUE(tab->autoSaveTimer()->isActive());
        EXPECT_EQ(tab->autoSaveTimer()->interval(), c.milliseconds);
    }
    store().setValue(QStringLiteral("settingsAutoSaveFileKey"), false);
    tab->addAutoSaveEvent();
    EXPECT_FALSE(tab->autoSaveTimer()) << "autosave off: no timer";
}

TEST_F(AutoSaveTest, OnlyEditedDocumentsAreCopiedAndTheCopyIsPrivateAndSound)
{
    const QString file = makePdf("copied.pdf", 2);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    const QString copy = manager().autoSaveFolder() + "/copied_recovered.pdf";
    for (int i = 0; i < 3; ++i)
        tab->autoSaveTimerAction();
    EXPECT_FALSE(QFileInfo::exists(copy)) << "not edited";

    edit(*tab);
    // Taken after the edit and before the tick, so a difference could only come from autosave
    // writing to the document's own file.
    const QByteArray before = checksum(file);
    tab->autoSaveTimerAction();
    ASSERT_TRUE(QFileInfo::exists(copy));
    // The flag stays set after the action has returned and falls by itself a little later, so the
    // test waits for it below.
    EXPECT_TRUE(manager().isSaving);
    EXPECT_TRUE(orlo::test::qpdfCheck(copy.toStdString()));
    EXPECT_EQ(rotationOf(copy), 90) << "the copy holds the edit";
    EXPECT_EQ(modeOf(copy), 0600);
    EXPECT_EQ(modeOf(manager().autoSaveFolder()), 0700);
    EXPECT_EQ(checksum(file), before) << "the document's own file is untouched";
    EXPECT_TRUE(tab->needSaveDocument()) << "autosave leaves the tab edited";
    EXPECT_TRUE(waitUntil([] { return !manager().isSaving; }, 3000));

    // Pending recovery holds every tab back; so does autosave turned off.
    QFile::remove(copy);
    // The document is still edited and its copy was just removed, so a copy found after either of
    // the next two ticks would have been written in spite of the hold.
    manager().autoSaveDidEndAction = false;
    tab->autoSaveTimerAction();
    EXPECT_FALSE(QFileInfo::exists(copy));
    manager().autoSaveDidEndAction = true;
    store().setValue(QStringLiteral("settingsAutoSaveFileKey"), false);
    tab->autoSaveTimerAction();
    EXPECT_FALSE(QFileInfo::exists(copy));

    // Closing the tab drops its copy and entry.
    store().setValue(QStringLiteral("settingsAutoSaveFileKey"), true);
    tab->autoSaveTimerAction();
    ASSERT_TRUE(QFileInfo::exists(copy));
    // This was the only copy, so its entry was the last and the index file goes along with it.
    tab->clearData();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(manager().indexPath()));
    EXPECT_FALSE(tab->autoSaveTimer());
}

// A document made here is unsaved as a whole, so it has its copy before any edit; a save of a
// document, untitled or titled, removes its copy.
TEST_F(AutoSaveTest, AnUntitledDocumentHasItsCopyAndASaveRemovesIt)
{
    const auto tab = openShown(makePdf("Untitled.pdf"));
    ASSERT_TRUE(tab);
    const auto document = tab->myDocument();
    document->setIsNewCreated(true);
    // Lists the copies alone: the index lies in the same folder and would otherwise count as one.
    const auto copies = [] {
        QStringList files = QDir(manager().autoSaveFolder()).entryList(QDir::Files);
        files.removeAll(QFileInfo(manager().indexPath()).fileName());
        return files;
    };
    tab->autoSaveTimerAction();
    ASSERT_EQ(copies(), QStringList{"Untitled_recovered.pdf"}) << "an untitled document has its copy";

    // An untitled document asks where it should be saved, so the answer is queued first. The
    // second save below queues none, as the document then has its file.
    prompts->panels.push_back(orlo::SavePanelResult{path("kept.pdf"), ZQMainDocument::kPDFType});
    document->saveDocument();
    ASSERT_TRUE(QFileInfo::exists(path("kept.pdf")));
    EXPECT_TRUE(copies().isEmpty()) << "no stale copy after the save";

    edit(*tab);
    tab->autoSaveTimerAction();
    ASSERT_EQ(copies().size(), 1) << "an edited titled document has its copy";
    document->saveDocument();
    EXPECT_TRUE(copies().isEmpty()) << "no stale copy after the save";
    EXPECT_EQ(rotationOf(path("kept.pdf")), 90);
}

TEST_F(AutoSaveTest, ALockedDocumentIsNeverCopiedAndAnUnlockedOneKeepsItsEncryption)
{
    const QString file = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("plain.pdf", 2), "secret.pdf", "user", "owner", 256).string());
    const auto document = open(file);
    ASSERT_TRUE(document);
    const auto tab = document->mainViewControllerObject();
    ASSERT_TRUE(tab->document()->isLocked());
    // Marks the locked document as changed, so that the lock is the only thing left to prevent a
    // copy.
    document->updateChangeCount(orlo::Document::ChangeDone);
    const QString copy = manager().autoSaveFolder() + "/secret_recovered.pdf";
    tab->autoSaveTimerAction();
    EXPECT_FALSE(QFileInfo::exists(copy)) << "locked";

    ASSERT_TRUE(tab->document()->unlockWithPassword("user"));
    show(document);
    edit(*tab);
    tab->autoSaveTimerAction();
    ASSERT_TRUE(QFileInfo::exists(copy));
    const orlo::test::ToolResult encryption = orlo::test::runTool({"qpdf", "--show-encryption", copy.toStdString()});
    EXPECT_EQ(encryption.output.find("File is not encrypted"), std::string::npos) << encryption.output;
    // The copy needs the same password as the original: qpdf fails without one and passes with
    // "user". A copy written without encryption would pass the first call and fail here.
    EXPECT_NE(orlo::test::runTool({"qpdf", "--check", copy.toStdString()}).exitCode, 0) << "no password, no pages";
    EXPECT_TRUE(orlo::test::qpdfCheck(copy.toStdString(), "user"));
}

TEST_F(AutoSaveTest, CancelInTheRecoverySheetDiscardsTheCopies)
{
    const QStringList copies = leaveCopies({"/gone/a.pdf", "/gone/b.pdf"});
    ASSERT_EQ(manager().autoSavePaths().size(), 2);
    const auto tab = openShown(makePdf("first.pdf"));
    ASSERT_TRUE(tab);
    // The sheet is not there as soon as the tab opens, so the tests wait for it instead of reading
    // it directly.
    ASSERT_TRUE(waitUntil([&] { return tab->blockSaveWindow() != nullptr; }, 2000)) << "offered by the first tab";
    AutoSavePopController* sheet = tab->blockSaveWindow();
    EXPECT_TRUE(sheet->window()->isVisible());
    EXPECT_TRUE(manager().autoSaveAlertShow);
    EXPECT_FALSE(manager().autoSaveDidEndAction);

    // A second tab set up meanwhile neither offers the copies again nor writes any.
    const auto second = openShown(makePdf("second.pdf"));
    // The second tab is edited so that only the pending recovery can stop its copy.
    edit(*second);
    second->autoSaveTimerAction();
    EXPECT_FALSE(second->blockSaveWindow());
    EXPECT_FALSE(QFileInfo::exists(manager().autoSaveFolder() + "/second_recovered.pdf"));
    second->clearData();
    EXPECT_TRUE(QFileInfo::exists(copies[0])) << "closing while recovery is pending keeps the copies";

    sheet->cancelAction();
    EXPECT_TRUE(manager().autoSaveDidEndAction);
    EXPECT_FALSE(sheet->window()->isVisible());
    EXPECT_TRUE(QDir(manager().autoSaveFolder()).isEmpty());
}

TEST_F(AutoSaveTest, ConfirmMovesTheTickedCopiesUnderFreeNames)
{
    const QStringList copies = leaveCopies({"/x/report.pdf", "/y/report.pdf", "/z/other.pdf"});
    QTemporaryDir chosen;
    // The copies are called report_recovered.pdf and report_recovered(1).pdf. With the first name
    // already taken in the chosen folder, the two have to end up as (1) and (2), and the file that
    // was there must remain.
    QFile::copy(copies[0], chosen.path() + "/report_recovered.pdf");  // the name is taken there
    const auto tab = openShown(makePdf("front.pdf"));
    ASSERT_TRUE(waitUntil([&] { return tab->blockSaveWindow() != nullptr; }, 2000));
    AutoSavePopController* sheet = tab->blockSaveWindow();
    ASSERT_EQ(sheet->items().size(), 3);
    for (AutoSaveFileItem* row : sheet->items())
        if (row->filePath() != copies[2])
            row->checkBtn->click();
    // Each tick is passed on to the manager at once, so opendPaths holds the two report copies
    // before the sheet is confirmed.
    EXPECT_EQ(manager().opendPaths().size(), 2);
    EXPECT_FALSE(manager().opendPaths().contains(copies[2]));

    panels->filePanels.push_back(chosen.path());
    sheet->saveAsAction();
    ASSERT_EQ(panels->fileRequests.size(), 1);
    EXPECT_TRUE(panels->fileRequests[0].chooseDirectories);
    EXPECT_TRUE(manager().autoSaveDidEndAction);
    EXPECT_EQ(QDir(chosen.path()).entryList(QDir::Files),
              (QStringList{"report_recovered(1).pdf", "report_recovered(2).pdf", "report_recovered.pdf"}));
    EXPECT_TRUE(orlo::test::qpdfCheck((chosen.path() + "/report_recovered(2).pdf").toStdString()));
    const auto moved = open(chosen.path() + "/report_recovered(1).pdf");
    EXPECT_TRUE(moved && moved->mainViewControllerObject()->document()->pageCount() == 1);
    // The unticked copy stays and is offered at the next start: only Cancel drops copies.
    EXPECT_TRUE(QFileInfo::exists(copies[2]));
    useFreshManager();
    EXPECT_EQ(manager().autoSavePaths(), QStringList{copies[2]});
}

TEST_F(AutoSaveTest, ACopyThatCannotBeMovedIsKeptForTheNextStart)
{
    const QStringList copies = leaveCopies({"/x/kept.pdf"});
    const auto tab = openShown(makePdf("front.pdf"));
    ASSERT_TRUE(waitUntil([&] { return tab->blockSaveWindow() != nullptr; }, 2000));
    QStringList viewed;
    // The opener is replaced to record the file instead of launching a viewer. It refers to the
    // local list, so it has to be reset before the test ends.
    ZQTools::setURLOpener([&](const QUrl& url) { viewed.append(url.toLocalFile()); });
    tab->blockSaveWindow()->headerCheckBtn->click();
    // This folder does not exist, which makes the move fail after the panel was answered. Recovery
    // still ends, or autosave would stay blocked for the rest of the run.
    panels->filePanels.push_back(path("no/such/folder"));
    tab->blockSaveWindow()->saveAsAction();
    ZQTools::setURLOpener({});
    EXPECT_TRUE(manager().autoSaveDidEndAction);
    EXPECT_TRUE(QFileInfo::exists(copies[0]));
    EXPECT_EQ(viewed.size(), 1) << "the file viewer is opened for it";
    useFreshManager();
    EXPECT_EQ(manager().autoSavePaths(), copies) << "offered again";
}

TEST_F(AutoSaveTest, CancellingTheFolderPanelKeepsTheCopiesAndEndsThePendingState)
{
    const QStringList copies = leaveCopies({"/x/one.pdf"});
    const auto tab = openShown(makePdf("front.pdf"));
    ASSERT_TRUE(waitUntil([&] { return tab->blockSaveWindow() != nullptr; }, 2000));
    tab->blockSaveWindow()->headerCheckBtn->click();
    tab->blockSaveWindow()->saveAsAction();  // no folder chosen
    EXPECT_TRUE(manager().autoSaveDidEndAction);
    EXPECT_TRUE(QFileInfo::exists(copies[0]));
    // Asking again must not bring the sheet back, although the copy still exists and is recorded.
    tab->checkAutoSaveInfo();
    EXPECT_FALSE(tab->blockSaveWindow()->window()->isVisible()) << "offered once a run";
}

TEST_F(AutoSaveTest, WithNoWindowTheFirstTabShownOffersTheCopies)
{
    leaveCopies({"/x/late.pdf"});
    const auto document = open(makePdf("hidden.pdf"));
    ASSERT_TRUE(document);
    const auto tab = document->mainViewControllerObject();
    // The page view is attached without a window, so there is nothing a sheet could be shown on.
    // The offer is put off, not dropped: showing the document below brings it up.
    ASSERT_TRUE(ZQDocumentPageView::attach(*tab));
    waitFor(50);
    EXPECT_FALSE(tab->blockSaveWindow());
    EXPECT_FALSE(manager().autoSaveAlertShow);
    EXPECT_TRUE(manager().autoSaveDidEndAction) << "nothing holds autosave back meanwhile";

    show(document);
    ASSERT_TRUE(waitUntil([&] { return tab->blockSaveWindow() != nullptr; }, 2000));
    EXPECT_TRUE(tab->blockSaveWindow()->window()->isVisible());
    EXPECT_FALSE(manager().autoSaveDidEndAction);
}

TEST_F(AutoSaveTest, TheSheetsTicksFollowTheRowsAndTheHeader)
{
    const QStringList copies = leaveCopies({"/a/1.pdf", "/a/2.pdf"});
    // The sheet is made without a tab and takes its rows straight from the manager's recorded
    // copies.
    AutoSavePopController sheet;
    sheet.window();
    ASSERT_EQ(sheet.items().size(), 2);
    EXPECT_FALSE(sheet.saveAsBtn->isEnabled()) << "nothing ticked";
    EXPECT_FALSE(sheet.headerCheckBtn->isChecked());
    EXPECT_EQ(sheet.items()[0]->pathLbl->text(), "1_recovered.pdf");
    EXPECT_EQ(sheet.items()[0]->dateLbl->text(), QFileInfo(copies[0]).lastModified().toString("yyyy/MM/dd HH:mm"));

    sheet.items()[0]->checkBtn->click();
    EXPECT_TRUE(sheet.saveAsBtn->isEnabled());
    EXPECT_FALSE(sheet.headerCheckBtn->isChecked());
    sheet.items()[1]->checkBtn->click();
    EXPECT_TRUE(sheet.headerCheckBtn->isChecked()) << "every row ticked";
    // Unticking one row clears the header but leaves the other row ticked, so the header click
    // that follows starts from a mixed state.
    sheet.items()[1]->checkBtn->click();
    EXPECT_FALSE(sheet.headerCheckBtn->isChecked());

    // From that mixed state the header ticks every row rather than flipping each one, which would
    // have left only the second ticked. The next click clears them all, and the button is disabled
    // again.
    sheet.headerCheckBtn->click();
    EXPECT_EQ(manager().opendPaths(), copies);
    EXPECT_TRUE(sheet.items()[1]->checkBtn->isChecked());
    sheet.headerCheckBtn->click();
    EXPECT_TRUE(manager().opendPaths().isEmpty());
    EXPECT_FALSE(sheet.items()[0]->checkBtn->isChecked());
    EXPECT_FALSE(sheet.saveAsBtn->isEnabled());

    // A copy gone from the disk shows no time.
    QFile::remove(copies[1]);
    // The path is unchanged; setting it again makes the row look at the disk anew and find no file
    // to take a time from.
    sheet.items()[1]->setFilePath(copies[1]);
    EXPECT_TRUE(sheet.items()[1]->dateLbl->text().isEmpty());
}

}  // namespace
