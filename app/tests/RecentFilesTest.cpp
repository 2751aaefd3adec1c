/*
 * These tests drive the recent files and recent folders lists through their managers, the home
 * views and the document layer, with alerts answered in code instead of by a user. Files are
 * written to a fixture folder, noted as recent with the document controller, read into the files
 * manager's list and then shown by a right view built on top of it. The managers, the settings
 * store and the document controller are shared objects that carry state from test to test, so the
 * fixture resets them before each one. Within a test, the source type, show mode and lists have to
 * be set before the view is built or reloaded, because the view takes its entries from them at
 * that moment.
 */
#include "controls/ComponentButton.h"
#include "document/ZQMainDocument.h"
#include "home/HistoryFilesManager.h"
#include "home/ZQFileSearchView.h"
#include "home/ZQHistoryFileItems.h"
#include "home/ZQHomeFileTypeView.h"
#include "home/ZQHomeRightView.h"
#include "menus/ComponentMenuitemProperty.h"
#include "navigation/ComponentSegmentedItem.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/ZQPreferenceManager.h"
#include "shell/HistoryFolderManager.h"

#include "HomeTestSupport.h"
#include "support/FixtureFolder.h"
#include "support/QuietPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using hometest::qpath;
using hometest::waitFor;
using orlo::test::FixtureFolder;

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

orlo::DocumentController& documents()
{
    return orlo::DocumentController::shared();
}

// Answers each alert from a script: the button, and whether the "do not show again" box was
// ticked; every alert asked is kept.
class ScriptedAlerts : public orlo::test::QuietPrompts {
public:
    // A default Answer presses button 0 with the box unticked. In the file removal alerts the
    // buttons are Delete and Cancel in that order, so 0 goes ahead and 1 backs out.
    struct Answer {
        int button = 0;
        bool ticked = false;
    };
    // Used up from the front, one answer for each alert. Once it is empty an alert is still
    // answered, with button 0, so an unplanned question goes through as a yes; a test that cares
    // has to check the size of asked.
    QList<Answer> script;
    QList<orlo::AlertRequest> asked;
    // The answer comes before this returns, so a test can check the outcome straight after the
    // action without running the event loop.
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        asked.append(alert);
        const Answer next = script.isEmpty() ? Answer{} : script.takeFirst();
        // The tick is passed on ahead of the button, so code that decides by the button whether to
        // keep the tick already has it.
        if (alert.suppressionAnswer)
            alert.suppressionAnswer(next.ticked);
        answer(next.button);
    }
};

// What the right view hands its owner.
class Owner : public ZQHomeRightViewDelegate {
public:
    QStringList opened;
    void homeRightViewDidChooseFileToOpen(ZQHomeRightView*, const QString& path) override { opened << path; }
};

// Holds the alerts and the owner as members, so both outlive the views that test bodies create as
// locals and that point back to them.
class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing the recent documents and the stored keys comes before the managers load below;
        // otherwise they would read back the choices of the test before.
        documents().clearRecentDocuments();
        for (const QString& key : {HistoryFilesManager::kShowModeKey, HistoryFilesManager::kShowModeSetKey,
                                   HistoryFilesManager::kSourceTypeKey, HistoryFolderManager::kSavedKey,
                                   ZQHomeRightView::kFilesDeleteConfirmKey, ZQHomeRightView::kFoldersDeleteConfirmKey})
            store().remove(key);
        SettingsManager::sharedInstance().fileListCount = 10;
        HistoryFolderManager::manager().loadFolders();
        // The folder selection is a field of the shared manager, so it is emptied here as well as
        // the stored keys.
        HistoryFolderManager::manager().selectFolderURLs.clear();
        HistoryFilesManager::manager().load();
        // The controller and the fixture share this one object, so a test can change the script
        // after it has been installed.
        documents().setPrompts(alerts);
    }
    void TearDown() override
    {
        // The shared controller outlives the fixture, so it gets a plain prompts object in place
        // of this test's scripted one.
        documents().setPrompts(std::make_shared<orlo::test::QuietPrompts>());
        documents().clearRecentDocuments();
    }

    // Files made and noted as recent in the order given, so the last is the newest.
    QStringList makeRecent(const std::vector<std::string>& names)
    {
        // Kept newest first to match the order of the recent list: names a, b, c come back as c,
        // b, a, so index 0 is the last name given. The indexes used in the tests count from that
        // end.
        QStringList paths;
        for (const std::string& name : names) {
            folder.writeFile(name, "%PDF-1.4\n");
            paths.prepend(qpath(folder.file(name)));
            // The path just prepended is the first one, so each round notes the file it has just
            // written. The file exists by then.
            documents().noteNewRecentDocumentURL(paths.first());
        }
        return paths;
    }

    // A right view with the owner above, laid out 900 wide.
    std::unique_ptr<ZQHomeRightView> makeView()
    {
        // The view shows what the managers hold at the reload below, so a test sets the source
        // type and show mode before calling this.
        auto view = std::make_unique<ZQHomeRightView>();
        view->delegate = &owner;
        // The size is set before the reload, since list rows take their width from the viewport.
        view->resize(900, 700);
        view->reloadData();
        return view;
    }

    FixtureFolder folder;
    std::shared_ptr<ScriptedAlerts> alerts = std::make_shared<ScriptedAlerts>();
    Owner owner;
};

TEST_F(RecentFilesTest, TheListHoldsExistingFilesUpToTheCountSetting)
{
    // Newest first this is e, d, c, b, gone, a, which puts gone.pdf at index 4.
    const QStringList recent = makeRecent({"a.pdf", "gone.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"});
    QFile::remove(recent.at(4));  // gone.pdf
    HistoryFilesManager& manager = HistoryFilesManager::manager();
    struct Case {
        int count;
        QStringList files;
    };
    // A count of 3 gives e, d, c. A count of 10 is more than there are, so the five files still on
    // disk come back with index 4 left out. A count of 0 means an empty list, not an unlimited
    // one.
    const Case cases[] = {
        {3, recent.mid(0, 3)},
        {10, {recent.at(0), recent.at(1), recent.at(2), recent.at(3), recent.at(5)}},
        {0, {}},
    };
    // The setting is read again at each reload.
    for (const Case& c : cases) {
        SettingsManager::sharedInstance().fileListCount = c.count;
        manager.reloadFiles();
        EXPECT_EQ(manager.files, c.files) << c.count;
    }
    // The gone file stays in the document layer's list.
    EXPECT_TRUE(documents().recentDocumentURLs().contains(recent.at(4)));
}

TEST_F(RecentFilesTest, RemovingFilesKeepsTheOthersInOrderAndForgetsTheirPlace)
{
    // The list is d, c, b, a, so removing indexes 1 and 3 takes c and a and leaves d, b.
    const QStringList recent = makeRecent({"a.pdf", "b.pdf", "c.pdf", "d.pdf"});
    // Gives c.pdf a remembered page, so that the last check can tell that removing a file from the
    // list also drops its stored page number.
    ZQPreferenceManager::shared().setPageNumber(7, recent.at(1));
    HistoryFilesManager& manager = HistoryFilesManager::manager();
    manager.reloadFiles();
    // The selection holds a file that is about to go; a path left in it would point to an entry no
    // longer listed.
    manager.selectFiles = {recent.at(1)};
    manager.removeFiles({recent.at(1), recent.at(3)});
    EXPECT_EQ(documents().recentDocumentURLs(), (QStringList{recent.at(0), recent.at(2)}));
    EXPECT_EQ(manager.files, (QStringList{recent.at(0), recent.at(2)}));
    EXPECT_TRUE(manager.selectFiles.isEmpty());
    EXPECT_FALSE(ZQPreferenceManager::shared().pageNumber(recent.at(1)));
}

TEST_F(RecentFilesTest, TheHeadersChoicesAreStoredAndReadBack)
{
    HistoryFilesManager& manager = HistoryFilesManager::manager();
    // The first read marks the mode as set and leaves the mode itself unwritten.
    EXPECT_EQ(store().value(HistoryFilesManager::kShowModeSetKey).toString(), QStringLiteral("show"));
    EXPECT_FALSE(store().contains(HistoryFilesManager::kShowModeKey));
    // With no stored mode the manager falls back to thumbnails.
    EXPECT_EQ(manager.showMode, HistoryFileShowMode::Thumbnail);

    ZQHomeFilesHeaderView header;
    header.sourceTypeClicked(header.recentFolderItem);
    // The segments are waited for, because the next line takes the one at index 1 and needs both
    // to be there.
    ASSERT_TRUE(waitFor([&] { return header.typeSegmented->items().size() == 2; }));
    // Segment 1 is the list mode and segment 0 the thumbnails; the handler is called directly, as
    // a click would end up doing.
    header.componentSegmentedDidSelected(header.typeSegmented, header.typeSegmented->items().at(1));
    // The header is never shown here, so isVisible would be false for its children whatever their
    // state. isHidden looks at the button's own flag.
    EXPECT_FALSE(header.folderBrowserButton->isHidden());
    EXPECT_EQ(header.deleteButton->toolTip(), QStringLiteral("Clear Recent Folders"));

    // Another settings object on the same file, and the manager read afresh, see both choices.
    orlo::SettingsStore fresh(store().fileName());
    EXPECT_EQ(fresh.value(HistoryFilesManager::kSourceTypeKey).toInt(), 1);
    EXPECT_EQ(fresh.value(HistoryFilesManager::kShowModeKey).toInt(), 1);
    // Both fields are set to the opposite of what was stored, so the values after load must come
    // from the store: thumbnail and file in memory turn into list and folder.
    manager.showMode = HistoryFileShowMode::Thumbnail;
    manager.homeSourceType = HistorySourceType::file;
    manager.load();
    EXPECT_EQ(manager.showMode, HistoryFileShowMode::List);
    EXPECT_EQ(manager.homeSourceType, HistorySourceType::folder);

    // The same way back, to show that the stored choices are overwritten and that the button and
    // tooltip follow the source type in both directions.
    header.sourceTypeClicked(header.recentFileItem);
    header.componentSegmentedDidSelected(header.typeSegmented, header.typeSegmented->items().at(0));
    manager.load();
    EXPECT_EQ(manager.showMode, HistoryFileShowMode::Thumbnail);
    EXPECT_EQ(manager.homeSourceType, HistorySourceType::file);
    EXPECT_TRUE(header.folderBrowserButton->isHidden());
    EXPECT_EQ(header.deleteButton->toolTip(), QStringLiteral("Clear Recent Files"));
}

TEST_F(RecentFilesTest, RecentFoldersKeepTenNewestFirst)
{
    HistoryFolderManager& folders = HistoryFolderManager::manager();
    // Counts the update notifications. The eleven adds and the repeated one post once each, and
    // the add without a path posts nothing, which makes 12.
    int posted = 0;
    const orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
        HistoryFoldersUpdateNotificationName, nullptr, [&](const orlo::Notification&) { ++posted; });
    // Eleven adds into a list of ten: folder 10 ends up first and folder 0 drops off the end.
    for (int i = 0; i < 11; ++i)
        folders.addFolder(QStringLiteral("/folder/%1").arg(i));
    // Adding a folder already in the list moves it to the front instead of listing it twice. The
    // order becomes 5, 10, 9, 8, 7, 6, 4, 3, 2, 1, so the size stays 10 and the last is still 1.
    folders.addFolder(QStringLiteral("/folder/5"));
    EXPECT_FALSE(folders.addFolder(std::nullopt));
    EXPECT_EQ(posted, 12);
    ASSERT_EQ(folders.folders.size(), 10);
    EXPECT_EQ(folders.folders.first().fileUrl, QStringLiteral("/folder/5"));
    EXPECT_EQ(folders.folders.at(1).fileUrl, QStringLiteral("/folder/10"));
    EXPECT_EQ(folders.folders.last().fileUrl, QStringLiteral("/folder/1"));
    EXPECT_EQ(folders.folders.count(HistoryFolder(QStringLiteral("/folder/5"))), 1);

    // Stored newest first and read back as they were.
    const QVariantList stored = orlo::SettingsStore(store().fileName()).value(HistoryFolderManager::kSavedKey).toList();
    ASSERT_EQ(stored.size(), 10);
    EXPECT_EQ(stored.first().toString(), QStringLiteral("/folder/5"));
    // Compared as a whole after the reload, so a change in order would fail as well as a lost
    // entry.
    const QList<HistoryFolder> before = folders.folders;
    folders.loadFolders();
    EXPECT_EQ(folders.folders, before);

    // A longer stored list loads as its first ten.
    QVariantList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("/stored/%1").arg(i);
    store().setValue(HistoryFolderManager::kSavedKey, twelve);
    folders.loadFolders();
    EXPECT_EQ(folders.folders.size(), 10);
    EXPECT_EQ(folders.folders.last().fileUrl, QStringLiteral("/stored/9"));

    // The list an earlier build kept under its own key moves over once: its first ten, no
    // duplicates; the old key goes.
    store().remove(HistoryFolderManager::kSavedKey);
    QStringList earlier;
    // The remainder gives 0 to 10 and then 0 again: twelve entries, of which the last repeats the
    // first. The first ten are 0 to 9.
    for (int i = 0; i < 12; ++i)
        earlier << QStringLiteral("/earlier/%1").arg(i % 11);
    // The saved key was removed above, so the load finds a list under the earlier key alone.
    store().setValue(HistoryFolderManager::kEarlierKey, earlier);
    folders.loadFolders();
    ASSERT_EQ(folders.folders.size(), 10);
    EXPECT_EQ(folders.folders.first().fileUrl, QStringLiteral("/earlier/0"));
    EXPECT_EQ(folders.folders.last().fileUrl, QStringLiteral("/earlier/9"));
    EXPECT_FALSE(store().contains(HistoryFolderManager::kEarlierKey));
    // The load itself writes the moved list under the new key, without waiting for a later add or
    // remove.
    EXPECT_EQ(store().value(HistoryFolderManager::kSavedKey).toList().size(), 10);
    store().setValue(HistoryFolderManager::kSavedKey, twelve);
    folders.loadFolders();

    // No list of paths means nothing is removed; it is not a way to clear everything.
    folders.removeFolders(std::nullopt);
    EXPECT_EQ(folders.folders.size(), 10);
    // A path that is not in the list is passed over, and the others given with it are still
    // removed.
    folders.removeFolders(QStringList{QStringLiteral("/stored/0"), QStringLiteral("/not/there")});
    EXPECT_EQ(folders.folders.first().fileUrl, QStringLiteral("/stored/1"));
    folders.removeAllFolders();
    // Clearing leaves the key in place with an empty list under it, rather than removing the key.
    EXPECT_TRUE(store().contains(HistoryFolderManager::kSavedKey));
    EXPECT_TRUE(store().value(HistoryFolderManager::kSavedKey).toList().isEmpty());
}

TEST_F(RecentFilesTest, RemovingOneFileAsksUntilTheBoxIsTicked)
{
    const QStringList recent = makeRecent({"a.pdf", "b.pdf", "c.pdf"});
    const auto view = makeView();
    // Index 1 is b.pdf, as the list runs c, b, a.
    view->selectOnly(1);
    // Ticked, then Cancel: nothing goes, but the question is not asked again.
    alerts->script = {{1, true}};
    view->fileDeleteAction();
    ASSERT_EQ(alerts->asked.size(), 1);
    EXPECT_EQ(alerts->asked.first().informativeText, QStringLiteral("Remove Selected Files from your Recent Files?"));
    EXPECT_FALSE(alerts->asked.first().suppressionTitle.isEmpty());
    EXPECT_EQ(HistoryFilesManager::manager().files, recent);
    // For files the tick is stored whichever button was pressed. Folders differ: there a cancelled
    // question leaves nothing stored.
    EXPECT_EQ(store().value(ZQHomeRightView::kFilesDeleteConfirmKey).toString(), QStringLiteral("YES"));

    view->selectOnly(1);
    view->fileDeleteAction();
    // Still the one alert from before, so the second removal went ahead on the stored tick alone.
    EXPECT_EQ(alerts->asked.size(), 1);
    EXPECT_EQ(HistoryFilesManager::manager().files, (QStringList{recent.at(0), recent.at(2)}));
    // The view was not reloaded by the test, so the removal has to refresh the items itself.
    EXPECT_EQ(view->items().size(), 2);
}

TEST_F(RecentFilesTest, RemovingSeveralOrAllFiles)
{
    struct Case {
        const char* what;
        // An empty set stands for the whole list, so choosing nothing and choosing all four lead
        // to the same question and the same result.
        QSet<int> selected;
        const char* message;
        int button;
        QList<int> left;  // positions of the four files left
    };
    // The list is d, c, b, a. Choosing 0 and 2 takes d and b, which leaves positions 1 and 3, c
    // and a; with button 1 all four stay.
    const Case cases[] = {
        {"two of four", {0, 2}, "The file will disappear from the recent list.", 0, {1, 3}},
        {"two of four, cancelled", {0, 2}, "The file will disappear from the recent list.", 1, {0, 1, 2, 3}},
        {"every file", {0, 1, 2, 3}, "Clear All Recents", 0, {}},
        {"none chosen", {}, "Clear All Recents", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's SetUp runs once for the whole test, so each case empties the recent list
        // itself.
        documents().clearRecentDocuments();
        const QStringList recent = makeRecent({"a.pdf", "b.pdf", "c.pdf", "d.pdf"});
        const auto view = makeView();
        view->setSelectedIndexes(c.selected);
        // Alerts pile up over the cases; emptying the list lets each case expect exactly one.
        alerts->asked.clear();
        alerts->script = {{c.button, false}};
        view->fileDeleteAction();
        ASSERT_EQ(alerts->asked.size(), 1);
        EXPECT_EQ(alerts->asked.first().message, QString::fromUtf8(c.message));
        EXPECT_EQ(alerts->asked.first().buttons, (QStringList{QStringLiteral("Delete"), QStringLiteral("Cancel")}));
        QStringList left;
        for (int i : c.left)
            left << recent.at(i);
        EXPECT_EQ(HistoryFilesManager::manager().files, left);
    }
}

TEST_F(RecentFilesTest, RemovingOneFolderStoresTheTickOnlyWhenItWentAhead)
{
    HistoryFolderManager& folders = HistoryFolderManager::manager();
    folders.addFolder(QStringLiteral("/f/one"));
    folders.addFolder(QStringLiteral("/f/two"));
    // Set before the view is built, so that its items are the folders, two then one.
    HistoryFilesManager::manager().homeSourceType = HistorySourceType::folder;
    const auto view = makeView();
    view->selectOnly(0);
    alerts->script = {{1, true}};
    view->folderDeleteAction();
    // Cancelled with the box ticked: the tick is not kept, which is why the next removal asks
    // again and brings the count of alerts to 2.
    EXPECT_FALSE(store().contains(ZQHomeRightView::kFoldersDeleteConfirmKey));
    EXPECT_EQ(folders.folders.size(), 2);

    view->selectOnly(0);
    alerts->script = {{0, true}};
    view->folderDeleteAction();
    EXPECT_EQ(alerts->asked.size(), 2);
    EXPECT_EQ(alerts->asked.last().informativeText, QStringLiteral("Remove Selected Folders from your Recent Folders?"));
    EXPECT_TRUE(store().contains(ZQHomeRightView::kFoldersDeleteConfirmKey));
    ASSERT_EQ(folders.folders.size(), 1);
    EXPECT_EQ(folders.folders.first().fileUrl, QStringLiteral("/f/one"));

    // Now one goes without a question; clearing all still asks.
    folders.addFolder(QStringLiteral("/f/three"));
    // The folder was added straight to the manager. The list is now three, one, and the reload
    // gives the view the item at index 1 that is selected next.
    view->reloadData();
    view->selectOnly(1);
    view->folderDeleteAction();
    EXPECT_EQ(alerts->asked.size(), 2);
    ASSERT_EQ(folders.folders.size(), 1);
    // With nothing selected the action means all folders, and that question is asked even though
    // the single removal tick is stored. The script is used up by now, so the default answer,
    // button 0, confirms it.
    view->setSelectedIndexes({});
    view->folderDeleteAction();
    EXPECT_EQ(alerts->asked.last().message, QStringLiteral("Clear All Recents"));
    EXPECT_TRUE(folders.folders.isEmpty());
}

TEST_F(RecentFilesTest, DoubleClicksOnGoneEntries)
{
    const QStringList recent = makeRecent({"a.pdf", "b.pdf"});
    auto view = makeView();
    ASSERT_EQ(view->items().size(), 2);
    // A file gone since the list was read still goes to the owner, whose open reports it.
    QFile::remove(recent.at(0));
    // The view has not been reloaded since the file went, so its first item still stands for
    // b.pdf.
    view->historyFileItemDidDoubleClicked(view->items().at(0));
    EXPECT_EQ(owner.opened, QStringList{recent.at(0)});

    // A gone folder's card tells so and leaves the list; an existing one opens the file panel there.
    HistoryFolderManager& folders = HistoryFolderManager::manager();
    const QString there = qpath(folder.path());
    folders.addFolder(there);
    // Added last, so the missing folder is the first item and the existing one the second.
    folders.addFolder(there + QStringLiteral("/gone"));
    HistoryFilesManager::manager().homeSourceType = HistorySourceType::folder;
    QStringList panels;
    // Stands in for the file panel: it notes the folder the panel would start in and answers at
    // once with a.pdf, which still exists.
    view->fileChooser = [&](QWidget*, const QString& start, std::function<void(std::optional<QString>)> answer) {
        panels << start;
        answer(recent.at(1));
    };
    view->reloadData();
    ASSERT_EQ(view->items().size(), 2);
    view->historyFileItemDidDoubleClicked(view->items().at(0));
    ASSERT_EQ(alerts->asked.size(), 1);
    EXPECT_EQ(alerts->asked.first().style, orlo::AlertRequest::Style::Critical);
    EXPECT_EQ(folders.folders, QList<HistoryFolder>{HistoryFolder(there)});
    // The alert path has refreshed the view, so the item for the existing folder is now at index 0
    // and is fetched anew below.
    ASSERT_EQ(view->items().size(), 1);
    view->historyFileItemDidDoubleClicked(view->items().at(0));
    EXPECT_EQ(panels, QStringList{there});
    // A file picked in the panel reaches the owner by the same delegate call as a double click on
    // a file.
    EXPECT_EQ(owner.opened.last(), recent.at(1));
}

TEST_F(RecentFilesTest, TheEmptyViewFollowsTheCurrentList)
{
    struct Case {
        HistorySourceType source;
        bool files;
        bool folders;
        bool empty;
        QSize size;
        bool browse;
    };
    // The first two cases fill the other list and leave the current one empty, so a view that
    // looked at both lists would fail them. The last two turn this round. The taller size belongs
    // to the folder source, whose empty view has the browse button.
    const Case cases[] = {
        {HistorySourceType::file, false, true, true, {520, 184}, false},
        {HistorySourceType::folder, true, false, true, {520, 250}, true},
        {HistorySourceType::file, true, false, false, {}, false},
        {HistorySourceType::folder, false, true, false, {}, false},
    };
    for (const Case& c : cases) {
        // Tens for the source and units for the files flag give each of the four cases its own
        // number in a failure message.
        SCOPED_TRACE(int(c.source) * 10 + c.files);
        documents().clearRecentDocuments();
        HistoryFolderManager::manager().removeAllFolders();
        if (c.files)
            makeRecent({"a.pdf"});
        if (c.folders)
            HistoryFolderManager::manager().addFolder(qpath(folder.path()));
        HistoryFilesManager::manager().homeSourceType = c.source;
        const auto view = makeView();
        // The view is never shown, so this asks whether the empty view would be visible once its
        // parent is.
        EXPECT_EQ(view->filesEmptyView->isVisibleTo(view.get()), c.empty);
        EXPECT_EQ(view->items().isEmpty(), c.empty);
        EXPECT_EQ(view->filesHeaderView->deleteButton->properties()->isDisabled, c.empty);
        // The size and browse columns are filled in for the empty cases alone, so the others stop
        // here.
        if (!c.empty)
            continue;
        EXPECT_EQ(view->filesEmptyView->size(), c.size);
        // One pixel is allowed for whole number rounding. In a viewport 900 wide, a view of 520
        // starts at 190 and ends at 709; QRect gives its centre as 449, against 450 for the
        // viewport.
        EXPECT_LE(std::abs(view->filesEmptyView->geometry().center().x() - view->viewport()->width() / 2), 1);
        EXPECT_EQ(view->filesEmptyView->browseButton->isVisibleTo(view->filesEmptyView), c.browse);
    }
}

TEST_F(RecentFilesTest, ItemsAndTheirSizes)
{
    makeRecent({"a.pdf", "b.pdf", "c.pdf"});
    HistoryFolderManager::manager().addFolder(qpath(folder.path()));
    struct Case {
        HistoryFileShowMode mode;
        HistorySourceType source;
        // A width of 0 marks a list row, whose width depends on the viewport and is worked out in
        // the loop.
        QSize size;
        const char* kind;
    };
    const Case cases[] = {
        {HistoryFileShowMode::Thumbnail, HistorySourceType::file, {172, 248}, "ZQHistoryFileThumbItem"},
        {HistoryFileShowMode::Thumbnail, HistorySourceType::folder, {172, 186}, "ZQHistoryFileThumbItem"},
        {HistoryFileShowMode::List, HistorySourceType::file, {0, 80}, "ZQHistoryFileListItem"},
        {HistoryFileShowMode::List, HistorySourceType::folder, {0, 64}, "ZQHistoryFileListItem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        HistoryFilesManager::manager().showMode = c.mode;
        HistoryFilesManager::manager().homeSourceType = c.source;
        const auto view = makeView();
        ASSERT_FALSE(view->items().isEmpty());
        ZQHistoryFileItem* first = view->items().first();
        // The object name tells which kind of item the show mode produced.
        EXPECT_EQ(first->objectName(), QString::fromLatin1(c.kind));
        // A row is 80 narrower than the view, between insets of 40.
        const QSize expected = c.size.width() ? c.size : QSize(view->viewport()->width() - 80, c.size.height());
        EXPECT_EQ(first->size(), expected);
        EXPECT_EQ(first->x(), 40);
    }
    // A card's picture keeps its proportions inside 126 × 168.
    const std::pair<QSize, QSizeF> pictures[] = {
        {{300, 400}, {126, 168}}, {{400, 300}, {126, 94.5}}, {{300, 300}, {126, 126}}, {{100, 400}, {42, 168}}};
    // The picture is scaled by the smaller of 126 / width and 168 / height. For 400 × 300 that is
    // 0.315, giving 126 × 94.5; for 100 × 400 it is 0.42, giving 42 × 168. The result is a QSizeF,
    // so the half is kept.
    for (const auto& [picture, shown] : pictures)
        EXPECT_EQ(ZQHistoryFileThumbItem::iconSizeFor(picture), shown) << picture.width() << "x" << picture.height();
}

TEST_F(RecentFilesTest, TheMoreMenuAndItsCommands)
{
    const QStringList recent = makeRecent({"a.pdf", "b.pdf", "c.pdf"});
    const auto view = makeView();
    QStringList titles;
    // Dividers are written as a dash, so one comparison covers the order, the texts and the
    // grouping.
    for (const auto& item : view->moreMenuItems())
        titles << (item->type == MenuItemType::divider ? QStringLiteral("-") : item->text);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Show in Finder"), QStringLiteral("Remove from Recents"),
                                   QStringLiteral("-"), QStringLiteral("Share...")}));

    // Share puts the chosen files on the clipboard.
    view->setSelectedIndexes({0, 2});
    // The menu commands act on these indexes, so they are filled by hand here, where no menu was
    // opened to do it.
    view->menuActionIndexPaths = view->selectedIndexes();
    view->performMenuCommand(QStringLiteral("ShareKey"));
    const QList<QUrl> urls = QApplication::clipboard()->mimeData()->urls();
    EXPECT_EQ(urls, (QList<QUrl>{QUrl::fromLocalFile(recent.at(0)), QUrl::fromLocalFile(recent.at(2))}));

    // Remove acts on the whole selection.
    alerts->script = {{0, false}};
    // The indexes are still 0 and 2, c.pdf and a.pdf, so b.pdf is what remains.
    view->performMenuCommand(QStringLiteral("RemovefromRecentKey"));
    EXPECT_EQ(HistoryFilesManager::manager().files, QStringList{recent.at(1)});

    HistoryFilesManager::manager().homeSourceType = HistorySourceType::folder;
    // The menu is built at each call from the current source type, so the change shows without a
    // reload of the view.
    EXPECT_EQ(view->moreMenuItems().size(), 2);
}

// Every home tab shows its home screen, whose right side lists the recent entries.
// The search bar over the home tab's recent entries narrows them by name and kind; the bar
// itself tells its listener nothing.
TEST_F(RecentFilesTest, TheSearchBarNarrowsTheRecentEntries)
{
    struct Listener : ZQManagementFilesSearch {
        // One counter for both calls, since the test expects neither to come while the bar is
        // used.
        int heard = 0;
        void searchStringChange(const QString&) override { ++heard; }
        void searchTypeChange(qint64) override { ++heard; }
    };
    const QStringList recent = makeRecent({"Report-2023.pdf", "draft.pdf", "report-2024.pdf", "scan.png"});
    const std::shared_ptr<ZQMainDocument> home = ZQMainDocument::createWithBaseTabContents(nullptr);
    auto* view = home->homeView()->findChild<ZQHomeRightView*>();
    ASSERT_TRUE(view && view->fileSearchView);
    view->resize(900, 700);
    view->reloadData();
    ZQFileSearchView* bar = view->fileSearchView;
    const auto listener = std::make_shared<Listener>();
    bar->delete_ = listener;
    // The file names in the order shown. An item without a path gives an empty name, so it would
    // show up as a mismatch.
    const auto shown = [&] {
        QStringList names;
        for (ZQHistoryFileItem* item : view->items())
            names << QFileInfo(item->fileURL.value_or(QString())).fileName();
        return names;
    };
    // The full list, newest first: scan.png, report-2024.pdf, draft.pdf, Report-2023.pdf.
    const QStringList all = shown();
    ASSERT_EQ(all.size(), 4);
    struct Case {
        const char* text;
        int kind;
        QStringList names;
    };
    // The text is matched anywhere in the name, without regard to case and with outer spaces
    // dropped. Text and kind both have to fit: 2024 is found in a PDF alone, so with other files
    // chosen nothing is left and the empty view appears.
    const Case cases[] = {
        {"report", ZQFileSearchView::allFiles, {"report-2024.pdf", "Report-2023.pdf"}},
        {"  DRAFT ", ZQFileSearchView::allFiles, {"draft.pdf"}},
        {"", ZQFileSearchView::otherFiles, {"scan.png"}},
        {"", ZQFileSearchView::pdfFiles, {"report-2024.pdf", "draft.pdf", "Report-2023.pdf"}},
        {"2024", ZQFileSearchView::otherFiles, {}},
        {"", ZQFileSearchView::allFiles, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bar->typeSelectBtn->setCurrentIndex(c.kind);
        bar->searchField->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(shown(), c.names);
        EXPECT_EQ(!view->filesEmptyView->isHidden(), c.names.isEmpty());
    }
    // The entries of a narrowed list are the files they show.
    bar->searchField->setText("draft");
    ASSERT_EQ(view->items().size(), 1);
    // In the full list draft.pdf is at index 2; the path shows that the item carries its own file
    // and not the one at its new position.
    EXPECT_EQ(view->items().first()->fileURL, std::optional<QString>(recent.at(2)));
    // The index is the position in the narrowed list, 0 here, not the 2 it has in the full one.
    EXPECT_EQ(view->items().first()->index, 0);
    // Cancel ends the search.
    bar->typeSelectBtn->setCurrentIndex(ZQFileSearchView::pdfFiles);
    bar->cancelBtn->click();
    EXPECT_EQ(bar->searchField->text(), QString());
    // All four are back, scan.png among them, so Cancel has lifted the kind filter along with the
    // text.
    EXPECT_EQ(shown(), all);
    bar->typeMenuClicked(bar->typeSelectBtn);
    EXPECT_EQ(bar->typeSelectBtn->currentIndex(), ZQFileSearchView::allFiles);
    EXPECT_EQ(listener->heard, 0);
    // Below the entries the section keeps its empty footer.
    auto* footer = view->findChild<QWidget*>("ZQHomeFilesEmptyFooterView");
    ASSERT_TRUE(footer);
    // Looked up by object name above; the cast shows that the footer is of the same class as the
    // empty header, or derived from it.
    EXPECT_TRUE(qobject_cast<ZQHomeFilesEmptyHeaderView*>(footer));
}

TEST_F(RecentFilesTest, AHomeTabShowsTheRecentEntries)
{
    const std::shared_ptr<ZQMainDocument> home = ZQMainDocument::createWithBaseTabContents(nullptr);
    ASSERT_TRUE(home->homeViewController());
    // The home view and its controller are one and the same object.
    EXPECT_EQ(home->homeView(), home->homeViewController());
    EXPECT_TRUE(home->homeView()->findChild<ZQHomeRightView*>());
}

}  // namespace
