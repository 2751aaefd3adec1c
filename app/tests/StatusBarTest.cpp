// The tray item: its menu, its recent files, and where each of its commands ends.

#include "MenuTestSupport.h"

#include "platform/SettingsStore.h"
#include "launch/ZQStatusBar.h"

#include <QMenu>
#include <QSystemTrayIcon>

using namespace doctest;

namespace {

// The application's link of the menus, recording the actions handed to it.
class RecordingResponder : public orlo::Responder {
public:
    // Items in the order they arrived. They pile up until a test clears them.
    QList<orlo::MenuItemRef> performed;
    // Accepts every action, so whatever reaches this link ends in the list instead of going
    // unhandled.
    bool respondsToAction(const orlo::MenuItemRef&) const override { return true; }
    bool validateAction(QAction&) override { return true; }
    void performAction(QAction& action) override { performed.append(orlo::MenuValidation::itemOf(action)); }
};

// Open panels answered from the script; none cancels.
class PanelPrompts : public ScriptedPrompts {
public:
    std::optional<QStringList> chosen;
    QList<orlo::FilePanelRequest> requests;
    void runOpenPanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QStringList>)> answer) override
    {
        // The request is recorded before the answer, and the answer runs at once, so a test can
        // check the outcome as soon as the command returns.
        requests.append(request);
        answer(chosen);
    }
};

// Lists a menu by object names, one level deep, with "-" for a separator. A submenu whose action
// has no name is listed by the menu's own name, such as "New"; an action that has both keeps its
// own.
QStringList names(const QMenu& menu)
{
    QStringList list;
    for (const QAction* action : menu.actions())
        list.append(action->isSeparator() ? QStringLiteral("-")
                                          : action->menu() && action->objectName().isEmpty() ? action->menu()->objectName()
                                                                                             : action->objectName());
    return list;
}

// Finds a direct submenu by object name rather than by its visible title, which may be translated.
// Returns null when there is none, so callers assert before they use it.
QMenu* submenu(const QMenu& menu, const QString& name)
{
    for (const QAction* action : menu.actions())
        if (action->menu() && action->menu()->objectName() == name)
            return action->menu();
    return nullptr;
}

// A real browser window; the menus end in a recording link and the command table records.
class StatusBarTest : public MenuShellTest {
protected:
    void SetUp() override
    {
        MenuShellTest::SetUp();
        // The same object is the fixture's prompts and the controller's; panels keeps its full
        // type so that tests can script the open panel.
        panels = std::make_shared<PanelPrompts>();
        prompts = panels;
        controller().setPrompts(panels);
        // Commands that run an action of the main menu end in this recorder, which the tests read
        // through performed.
        ZQMainMenu::setApplicationResponder(&application);
        // With no stored value the item counts as shown, so each test starts with a menu.
        store().remove(ZQStatusBar::kIsShowKey);
        // Without a tray the menu is still built, so most tests need no tray icon on the desktop
        // they run on.
        ZQStatusBar::setTrayAvailableOverride(false);
        controller().clearRecentDocuments();
    }
    void TearDown() override
    {
        // The override, the stored setting and the recent files outlive the fixture. They are
        // cleared here so that later tests do not start from them.
        ZQStatusBar::setTrayAvailableOverride(std::nullopt);
        store().remove(ZQStatusBar::kIsShowKey);
        controller().clearRecentDocuments();
        MenuShellTest::TearDown();
    }
    static orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }
    QMenu& recentMenu(ZQStatusBar& item)
    {
        // The list is refreshed first, so the menu returned matches the controller's recent files
        // at this moment.
        item.updateRecentFiles();
        return *item.openRecentItem()->menu();
    }

    std::shared_ptr<PanelPrompts> panels;
    RecordingResponder application;
};

TEST_F(StatusBarTest, TheMenuOffersTheQuickCommandsInOrder)
{
    ZQStatusBar item;
    ASSERT_TRUE(item.menu()) << "shown when nothing is stored";
    EXPECT_EQ(names(*item.menu()),
              QStringList({"chooseFileOpenItemAction:", "chooseRecentFileOpenItemAction:", "-", "New", "-", "Convert",
                           "compressItemAction:", "mergeItemAction:", "ocrItemAction:", "batchItemAction:", "-",
                           "preferencesItemAction:"}));
    ASSERT_TRUE(submenu(*item.menu(), "New"));
    EXPECT_EQ(names(*submenu(*item.menu(), "New")),
              QStringList({"newFromFileItemAction:", "newFromBlankPageItemAction:", "newFromWebPageItemAction:",
                           "newFromClipboardItemAction:", "newFromScannerItemAction:"}));
    ASSERT_TRUE(submenu(*item.menu(), "Convert"));
    EXPECT_EQ(names(*submenu(*item.menu(), "Convert")),
              QStringList({"convertToWordItemAction:", "convertToExcelItemAction:", "convertToPPTItemAction:",
                           "convertToImageItemAction:", "-", "convertImageToPDFItemAction:", "-",
                           "convertToOthersItemAction:"}));
    EXPECT_EQ(item.menu()->actions().first()->text(), "Open");
    // Covers the top level only, separators and submenu entries included: nothing in the tray menu
    // waits for an open document.
    for (const QAction* action : item.menu()->actions())
        EXPECT_TRUE(action->isEnabled());
}

TEST_F(StatusBarTest, TheSettingDecidesAndNoTrayShowsNothing)
{
    struct Case {
        const char* name;
        std::optional<bool> stored;
        // Whether the override reports a tray; the real desktop plays no part.
        bool tray;
        bool hasItem, hasMenu;
    };
    // The menu depends on the setting alone, while the tray item needs both the setting and a
    // tray. Shown without a tray therefore gives a menu but no item.
    for (const Case& c : {Case{"nothing stored, a tray", std::nullopt, true, true, true},
                          Case{"shown, no tray", true, false, false, true},
                          Case{"hidden", false, true, false, false}}) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            store().setValue(ZQStatusBar::kIsShowKey, *c.stored);
        else
            store().remove(ZQStatusBar::kIsShowKey);
        ZQStatusBar::setTrayAvailableOverride(c.tray);
        // Built only after the setting and the tray are in place, since what it creates is decided
        // from them.
        ZQStatusBar item;
        EXPECT_EQ(ZQStatusBar::isShow(), !c.stored || *c.stored);
        EXPECT_EQ(item.convertStatusItem() != nullptr, c.hasItem);
        EXPECT_EQ(item.menu() != nullptr, c.hasMenu);
        if (item.convertStatusItem()) {
            // The tray shows the very menu that menu() returns, not a copy of it.
            EXPECT_EQ(item.convertStatusItem()->contextMenu(), item.menu());
        }
    }

    // Switching it on later builds the menu; off removes the item and is stored.
    ZQStatusBar::setTrayAvailableOverride(true);
    // The last case above stored false, so this item starts hidden and setIsShow(true) has to
    // build everything.
    ZQStatusBar item;
    item.setIsShow(true);
    ASSERT_TRUE(item.convertStatusItem());
    ASSERT_TRUE(item.menu());
    item.setIsShow(false);
    EXPECT_FALSE(item.convertStatusItem());
    EXPECT_FALSE(ZQStatusBar::isShow());
}

TEST_F(StatusBarTest, RecentFilesListEveryFileAndOpenMoreFiles)
{
    ZQStatusBar item;
    // Even with no files the separator and the command for more files stay.
    EXPECT_EQ(names(recentMenu(item)), QStringList({"-", "chooseMoreFileOpenItemAction"})) << "an empty list";

    const QString twoDots = makePdf("report.v2.pdf");
    const QString plain = makePdf("plain.pdf");
    controller().noteNewRecentDocumentURL(plain);
    // The file noted last is listed first, so report.v2 is at index 0 and plain at 1.
    controller().noteNewRecentDocumentURL(twoDots);
    QMenu& menu = recentMenu(item);
    // Two files, the separator and "Open More Files" make 4; the ASSERT guards the indexes below.
    ASSERT_EQ(menu.actions().size(), 4);
    // Only the last extension is dropped: "report.v2.pdf" becomes "report.v2", not "report".
    EXPECT_EQ(menu.actions()[0]->text(), "report.v2");
    EXPECT_EQ(menu.actions()[1]->text(), "plain");
    EXPECT_EQ(menu.actions()[3]->text(), "Open More Files");

    // A click opens the file in the browser window.
    menu.actions()[1]->trigger();
    // The file opens after the click has returned, so the test waits for its document before
    // counting tabs.
    ASSERT_TRUE(waitUntil([&] { return controller().documentForURL(plain) != nullptr; }, 10000));
    // The home tab and the tab of the opened file.
    EXPECT_EQ(window->numberOfTabs(), 2);
    EXPECT_EQ(eventActions(), QStringList({"APPIcon_OpenRecent"}));

    // "Open More Files" goes to the home tab.
    menu.actions()[3]->trigger();
    EXPECT_EQ(window->activeTabIndex(), 0);
}

TEST_F(StatusBarTest, EachCommandEndsInItsTargetAndRecordsItsEvent)
{
    using M = ZQStatusBarManager;
    struct Case {
        const char* name;
        // A pointer to a member function, so one loop can run every command on the shared manager.
        void (M::*command)();
        // Events expected in this order. "More conversions" records two, APPIcon_Batch and then
        // APPIcon_Convert.
        QStringList events;
        QString menuAction;  // the main menu's action run, if any
        QString target;      // the command table's call, if any
        // Left empty where the call's argument is not compared, as for merge and preferences.
        QVariantMap argument;
    };
    // The argument expected when a command opens the batch window without files: batch(3) is type
    // 3, subType 0 and an empty file list.
    const auto batch = [](int type) {
        return QVariantMap{{"type", type}, {"subType", 0}, {"files", QStringList()}};
    };
    const Case cases[] = {
        {"open", &M::chooseFileOpenItemAction, {"APPIcon_Open"}, "menuItemAction_Open:", {}, {}},
        {"new from file", &M::newFromFileItemAction, {"APPIcon_Create"}, "menuItemAction_NewFromFile:", {}, {}},
        {"blank page", &M::newFromBlankPageItemAction, {"APPIcon_Create"}, "menuItemAction_NewFromBlankPage:", {}, {}},
        {"web page", &M::newFromWebPageItemAction, {"APPIcon_Create"}, "menuItemAction_NewFromWeb:", {}, {}},
        {"clipboard", &M::newFromClipboardItemAction, {"APPIcon_Create"}, "menuItemAction_NewFromClipboard:", {}, {}},
        {"scanner", &M::newFromScannerItemAction, {"APPIcon_Create"}, "menuItemAction_NewFromScanner:", {}, {}},
        {"image to PDF", &M::convertImageToPDFItemAction, {"APPIcon_Convert"}, {}, "showBatchWindow", batch(10)},
        {"OCR", &M::ocrItemAction, {"APPIcon_OCR"}, {}, "showBatchWindow", batch(2)},
        {"batch", &M::batchItemAction, {"APPIcon_Batch"}, {}, "showBatchWindow", batch(1)},
        {"more conversions", &M::convertToOthersItemAction, {"APPIcon_Batch", "APPIcon_Convert"}, {}, "showBatchWindow",
         batch(1)},
        {"compress", &M::compressItemAction, {"APPIcon_Compress"}, {}, "showBatchWindow", batch(3)},
        {"merge", &M::mergeItemAction, {"APPIcon_Merge"}, {}, "showMergeWindow", {}},
        {"preferences", &M::preferencesItemAction, {"APPIcon_Settings"}, {}, "showPreferenceWindow", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The events, the menu actions and the table calls all pile up, so each is emptied before
        // the next command runs.
        ZQEventManager::shared().clearEvents();
        application.performed.clear();
        targets->calls.clear();
        (M::manager().*c.command)();
        EXPECT_EQ(eventActions(), c.events);
        // Each case names either a menu action or a target, never both. Checking both lists also
        // proves that the command did not take the other route. The ASSERT guards first() below.
        ASSERT_EQ(application.performed.size(), c.menuAction.isEmpty() ? 0 : 1);
        if (!c.menuAction.isEmpty()) {
            EXPECT_EQ(application.performed.first().action, c.menuAction);
        }
        ASSERT_EQ(targets->names(), c.target.isEmpty() ? QStringList() : QStringList{c.target});
        if (!c.argument.isEmpty()) {
            EXPECT_EQ(targets->calls.first().argument.toMap(), c.argument);
        }
    }
}

TEST_F(StatusBarTest, ConversionsAskForPDFFilesFirst)
{
    struct Case {
        const char* name;
        void (ZQStatusBarManager::*command)();
        // Expected as subType in the call to the batch window, for example 7 for images.
        int outputKind;
    };
    const QString file = makePdf("in.pdf");
    for (const Case& c : {Case{"word", &ZQStatusBarManager::convertToWordItemAction, 0},
                          Case{"excel", &ZQStatusBarManager::convertToExcelItemAction, 1},
                          Case{"powerpoint", &ZQStatusBarManager::convertToPPTItemAction, 2},
                          Case{"image", &ZQStatusBarManager::convertToImageItemAction, 7}}) {
        SCOPED_TRACE(c.name);
        targets->calls.clear();
        panels->requests.clear();
        // Set before the command, because the panel answers as soon as it is asked.
        panels->chosen = QStringList{file};
        (ZQStatusBarManager::manager().*c.command)();
        // Exactly one panel for each command; the ASSERT also guards the reads of the first
        // request.
        ASSERT_EQ(panels->requests.size(), 1);
        EXPECT_EQ(panels->requests.first().allowedExtensions, QStringList({"pdf", "PDF"}));
        EXPECT_TRUE(panels->requests.first().allowsMultipleSelection);
        EXPECT_FALSE(panels->requests.first().window) << "a panel of its own, not a sheet";
        ASSERT_EQ(targets->names(), QStringList({"showBatchWindow"}));
        // The type is 1, as for the plain batch command; subType tells the conversions apart, and
        // the chosen file is passed on.
        EXPECT_EQ(targets->calls.first().argument.toMap(),
                  QVariantMap({{"type", 1}, {"subType", c.outputKind}, {"files", QStringList{file}}}));
    }
    // Cancelled: the event only.
    targets->calls.clear();
    ZQEventManager::shared().clearEvents();
    panels->chosen = std::nullopt;
    ZQStatusBarManager::manager().convertToWordItemAction();
    EXPECT_TRUE(targets->calls.isEmpty());
    // The event does not depend on the panel's answer: a cancelled conversion records it too.
    EXPECT_EQ(eventActions(), QStringList({"APPIcon_Convert"}));
}

TEST_F(StatusBarTest, WithoutABrowserWindowTheBatchCommandsOnlyRecord)
{
    window->close();
    // The window is closed and the list emptied as well, so the commands find no browser window to
    // act on.
    ZQBrowserWindowList::shared().clear();
    using M = ZQStatusBarManager;
    // Nothing is cleared between the commands, so the events add up in the order of this list and
    // are compared at once below.
    for (void (M::*command)() :
         {&M::convertImageToPDFItemAction, &M::ocrItemAction, &M::batchItemAction, &M::compressItemAction, &M::mergeItemAction})
        (M::manager().*command)();
    EXPECT_TRUE(targets->calls.isEmpty());
    EXPECT_EQ(eventActions(),
              QStringList({"APPIcon_Convert", "APPIcon_OCR", "APPIcon_Batch", "APPIcon_Compress", "APPIcon_Merge"}));
}

TEST_F(StatusBarTest, ALanguageChangeRebuildsTheMenuAMomentLater)
{
    ZQStatusBar item;
    // A QPointer becomes null when the menu is deleted, which is how the test sees the old menu
    // go.
    const QPointer<QMenu> before = item.menu();
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    EXPECT_EQ(item.menu(), before.data()) << "not at once";
    // Once the old menu is deleted, before.data() is null, so the condition then holds only when a
    // new menu exists; an item left without a menu would run into the time limit.
    EXPECT_TRUE(waitUntil([&] { return item.menu() != before.data(); }, 5000));
    EXPECT_FALSE(before) << "the old menu goes";
    // The recent files entry must exist again after the rebuild, since updating the recent files
    // works through it.
    EXPECT_TRUE(item.openRecentItem());
}

}  // namespace
