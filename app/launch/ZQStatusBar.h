#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class ZQBrowserWindowController;

// Brings the app's windows to the front before a tray command works on them.
class AppActivator {
public:
    // False when there is no window to bring forward.
    static bool activateApplication();
};

// The tray's commands: each brings the app forward, records its usage event and does its work
// through the main menu's actions, a browser window or the command table. Main thread.
class ZQStatusBarManager {
public:
    static ZQStatusBarManager& manager();

    // Fills the item's submenu: one entry a recent file (its name without the last extension),
    // a separator and "Open More Files".
    void updateRecentFileSubItems(QAction& item);
    // The sender's file; none does nothing.
    void chooseRecentFileOpenItemAction(const QAction& sender);
    void chooseMoreFileOpenItemAction();

    void chooseFileOpenItemAction();
    void newFromFileItemAction();
    void newFromBlankPageItemAction();
    void newFromWebPageItemAction();
    void newFromClipboardItemAction();
    void newFromScannerItemAction();
    void convertToWordItemAction();
    void convertToExcelItemAction();
    void convertToPPTItemAction();
    void convertToImageItemAction();
    void convertImageToPDFItemAction();
    void convertToOthersItemAction();
    void compressItemAction();
    void mergeItemAction();
    void ocrItemAction();
    void batchItemAction();
    void preferencesItemAction();
    // Not in the tray's menu: image files to the image-to-PDF batch window, and the screenshots.
    void newFromImagesItemAction();
    void openImageToPdfWindowWithUrls(const QStringList& paths);
    void screenshotFromSelectionItemAction();
    void screenshotFromWindowItemAction();
    void screenshotFromEntireItemAction();

    // The batch window's operations and the conversions' output kinds.
    enum BatchType { Convert = 1, OCR = 2, Compress = 3, ImageToPDF = 10 };
    static inline const QString kEventName = QStringLiteral("TopMenu");
    static inline const QString kEventItem = QStringLiteral("APPIcon");

    // The main window's browser window, else the first browser window; none when there is none.
    static ZQBrowserWindowController* findBrowserWindow();

private:
    static void track(const QString& value);
    // Runs the main menu's action as a click on a new item with the tag.
    static void performMainMenuAction(const QString& action, int tag = 0);
    // Brings the app forward, records the event (none: no event) and runs the action.
    static void runMainMenuAction(const QString& event, const QString& action, int tag = 0);
    // The app's current browser window (made with a home tab when there is none).
    static ZQBrowserWindowController* currentBrowserWindow();
    static ZQBrowserWindowController* mainWindowBrowser();
    void convertPDFFiles(int outputKind);
    void showBatchWindow(int type, int subType, const QStringList& files, const QString& event);
};

// The app's item in the desktop's tray (the system's status bar on this platform): a menu of
// quick commands that work while another program is in front. Without a tray on the desktop the
// item is not shown, which is said once on the log; the menu is still built.
class ZQStatusBar : public QObject {
    Q_OBJECT
public:
    static inline const QString kIsShowKey = QStringLiteral("ZQStatusBarIsShowKey");
    static inline const QString kIconName = QStringLiteral("statusBar_icon");
    static inline const QString kRecentAction = QStringLiteral("chooseRecentFileOpenItemAction:");

    // The one item, made on first use: the app asks once launching has finished.
    static ZQStatusBar& systemStatusBar();
    // The app uses the shared item; tests make their own.
    ZQStatusBar();
    ~ZQStatusBar() override;

    // A missing value counts as shown.
    static bool isShow();
    // Stores the choice and shows or removes the item; showing also builds the menu and follows
    // language changes when that had not been done.
    void setIsShow(bool show);

    void showConvertStatusItem();
    void removeConvertStatusItem();
    void setUpConvertStatusItemMenu();
    void updateRecentFiles();
    // Rebuilds the menu 0.3 s later, in the language chosen then.
    void themeChanged();

    QSystemTrayIcon* convertStatusItem() const { return m_item; }
    QMenu* menu() const { return m_menu.get(); }
    QAction* openRecentItem() const { return m_openRecentItem; }
    // Whether the desktop has a tray to show the item in; tests may decide.
    static void setTrayAvailableOverride(std::optional<bool> available);
    static bool isTrayAvailable();

private:
    void followLanguage();

    QSystemTrayIcon* m_item = nullptr;
    std::unique_ptr<QMenu> m_menu;
    QPointer<QAction> m_openRecentItem;
    orlo::ObserverToken m_languageToken;
    bool m_saidNoTray = false;
};
