#pragma once

#include "platform/NotificationCenter.h"
#include "platform/ResponderChain.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class HBBrowser;
class HBTabContents;
class QAction;
class QMenuBar;
class QRectF;
class QWidget;
class ZQMainViewController;
class ZQBrowserWindowController;
class ZQMainDocument;
class ZQAppearanceWatcher;
class ZQUpdateChecker;
class QUrl;

// The spine of the app: what runs before and once launching has finished, the first browser
// window, files opened from outside, the reopening of the last run's documents and the record
// made at quit. Main thread.
class AppDelegate : public orlo::Responder {
public:
    static inline const QString kMigrationKey = QStringLiteral("ZQUserDefaultsDataMigrationKey");
    static inline const QString kEarlierEditionSuite = QStringLiteral("dav.drovik.drovikeditor.mac");
    static inline const QString kLastVersionKey = QStringLiteral("SKLastVersionLaunched");
    static inline const QString kCrashOnExceptionsKey = QStringLiteral("NSApplicationCrashOnExceptions");
    static inline const QString kFirstLaunchEventKey = QStringLiteral("AppLaunch_FirstLaunch");
    static inline const QString kFrameSizedKey = QStringLiteral("ZQBrowserWindowControllerFrame");
    static inline const QString kReopenFileKey = QStringLiteral("settingsReopenFileKey");
    static inline const QString kLastOpenFilepathsKey = QStringLiteral("lastOpenFilepaths");
    // Posted by applicationOpenFiles before the files are opened (a launch's or a later start's),
    // the delegate as the sender; the paths as asked, under the key below.
    static inline const QString kOpenFilesRequestedNotification = QStringLiteral("AppDelegateOpenFilesRequestedNotification");
    static inline const QString kOpenFilesPathsUserInfoKey = QStringLiteral("paths");

    AppDelegate();
    ~AppDelegate() override;

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // Always false; may schedule the reopening of the last run's documents.
    bool applicationShouldOpenUntitledFile();
    void applicationOpenFiles(const QStringList& paths);
    void applicationWillTerminate();
    // Records the open documents, then closes the windows one by one through the save
    // questions of their edited documents and quits once none is left; a Cancel keeps the app
    // running. The record is not made again as the windows close.
    void terminate();
    // A termination signal (a logout, a shutdown): the dialogs up end as if cancelled and the
    // quit takes the same road as without them. While the quit's own questions are up it
    // changes nothing.
    void terminateOnSignal();
    // The copies a killed run left are offered at the start, on the first window shown, whether
    // or not a document opens with it.
    void offerRecoveredCopies(int attempt = 0);
    // The last browser window has closed for good (its questions answered): the app ends, as a
    // desktop program does, unless a quit under way ends it or another window has come up.
    void lastBrowserWindowClosed();

    // The window is shown unless `shown` is false: a launch with a document shows it once the
    // document's tab is in it.
    std::shared_ptr<ZQBrowserWindowController> createMainBrowserWindow(bool shown = true);
    // The document tab's pages; a locked document asks for its password first.
    void showPages(const std::shared_ptr<ZQMainDocument>& document);
    static ZQBrowserWindowController* mainBrowserWindowController();

    // The size of the first window on a screen whose visible area is `visible` (none: no usable
    // screen).
    static QSizeF firstWindowSize(const std::optional<QSizeF>& visible);
    // The earlier edition's settings, copied once; `suiteFile` is where that suite is kept.
    static void migrateSettings(const QString& suiteFile);
    static QString earlierEditionSuiteFile();
    // What the AI tools take from the rest of the app: the headers' entry to the function guide,
    // the DeepThink switch of the remote configuration (on only while it says "1") and the
    // saving guide's flag, set once an answer was saved.
    static void installAIToolsHooks();

    // --- the main menu (AppDelegateMenu.cpp) ---
    // The last link of every menu action's chain: the commands about documents, views, windows,
    // help and the account, each routed to what it works on at the moment of the click.
    bool respondsToAction(const orlo::MenuItemRef& item) const override;
    bool validateAction(QAction& action) override { return validateMenuItem(action); }
    void performAction(QAction& action) override;
    // Enabled or not; may set the item's check mark, title, visibility and keys.
    bool validateMenuItem(QAction& item);
    // The call of the tab, the window or the app the item ends in ("selectZoom"); empty for
    // items this class carries out itself.
    static QString menuTargetCall(const orlo::MenuItemRef& item);
    // Makes this delegate the application's link of the menus, and follows language changes.
    void prepareMainMenu();
    void localizeMainMenu();
    void updateAccountMenuItems(QMenuBar& bar);

    // The routing objects, looked up afresh at every use.
    static ZQMainViewController* currentMainViewController();
    static std::shared_ptr<HBBrowser> mainBrowser();
    // The home tab when it is the main window's active tab.
    static std::shared_ptr<HBTabContents> currentHomeViewController();
    // The main browser window, else the first visible one, else a new one with a home tab.
    ZQBrowserWindowController& currentBrowserWindowController();
    // The window the user works in: the active window, else the main browser window.
    static QWidget* mainWindow();

    // --- the app's scheme, the appearance and the update check (AppDelegateAnswers.cpp) ---
    // A URL of the app's scheme, from the command line or a later start: a window is made when
    // none is open, and the sign-in redirect hears of the URL 0.3 s later.
    void handleGetURLEvent(const QString& urlString);
    // The look the app shows now goes to the component library, and the appearance
    // notification is posted.
    void themeChanged();
    // Follows the desktop's light and dark switch from now on.
    void watchAppearance();
    // The update check the user asks for; its outcome is told in an alert, and a newer version
    // is offered as its download page.
    void checkForUpdates();
    // The app's page in the store: the setting's https address, through the app's URL opener.
    static void openStorePage();
    static QUrl storePageURL();
    static inline const QString kStorePageKey = QStringLiteral("ZQStorePageURL");
    static inline const QString kDefaultStorePage = QStringLiteral("https://apps.orlopdf.org/orlopdf");
    // The newer version's download page; the store page when there is none.
    static void upgradeAPP(const QUrl& downloadPage);

private:
    // Opens a file of the Open Recent list; one that has gone is named, with an offer to drop it.
    void openRecentDocument(const QString& path);
    void menuFileAction(const orlo::MenuItemRef& item, QAction& action);
    void menuViewAction(const orlo::MenuItemRef& item, QAction& action);
    void menuHelpAction(const orlo::MenuItemRef& item);
    void closeDocument();
    void performFindPanelAction(QAction& action);
    std::shared_ptr<ZQBrowserWindowController> newBrowserWindow();
    void recordForQuit();
    // Asks about the unsaved tabs of each window in turn, then closes the windows; a Cancel ends
    // the quit.
    void askBeforeQuit(std::vector<std::weak_ptr<class ZQBrowser>> browsers);
    void closeWindowsForQuit();
    void tabArrived(const orlo::Notification& notification);
    // The member of the last run, restored and refreshed once the keyring has been read.
    void restoreMemberState();
    // Result 1 (Cancel) closes the tab; a wrong password asks again.
    void askForOpenPassword(const std::shared_ptr<ZQMainDocument>& document);

    std::vector<orlo::ObserverToken> m_observers;
    bool m_recordedForQuit = false;
    bool m_terminating = false;
    std::weak_ptr<class HBBrowserWindowController> m_closingForQuit;
    std::unique_ptr<ZQUpdateChecker> m_updateChecker;
    std::unique_ptr<ZQAppearanceWatcher> m_appearanceWatcher;
    // The context of the delegate's own later steps: none of them runs once it is gone (declared
    // last, it goes first).
    QObject m_later;
};
