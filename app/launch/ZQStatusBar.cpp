/*
 * Puts an icon with a menu in the system tray and carries out the menu's commands. ZQStatusBar
 * owns the icon and the menu, either of which can exist without the other, and connects the
 * entries to the single ZQStatusBarManager. A command first brings a browser window forward, then
 * hands its work to the main menu's responder, to ZQMenuTargets or to a browser controller. The
 * stored setting and the presence of a tray decide whether the icon appears. The menu is rebuilt
 * after a language change, its recent files whenever it opens.
 */
#include "launch/ZQStatusBar.h"

#include "browser/HBBrowserWindow.h"
#include "browser/ZQBrowserWindowController.h"
#include "launch/AppDelegate.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/MenuValidation.h"
#include "platform/ResponderChain.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "browser/ZQMainMenu.h"
#include "document/ZQMenuTargets.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBUtil.h"
#include "shell/ZQOCLanguage.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>


namespace {

QString localized(const char* key)
{
    return ZQOCLanguage::defaults().localizedString(QString::fromLatin1(key));
}

// Three states: empty leaves the answer to the desktop, true or false replaces it.
std::optional<bool>& trayOverride()
{
    static std::optional<bool> available;
    return available;
}

// Tries the app's own image, then the icon theme, then the application's window icon; the first
// that is not null is used.
QIcon statusIcon()
{
    const QImage named = HBUtil::imageInAppOrHBFrameworkNamed(ZQStatusBar::kIconName);
    if (!named.isNull())
        return QIcon(QPixmap::fromImage(named));
    // The icon the desktop entry names.
    const QIcon themed = QIcon::fromTheme(QStringLiteral("application-pdf"));
    return themed.isNull() ? QApplication::windowIcon() : themed;
}

}  // namespace

// --- bringing the app forward ---

bool AppActivator::activateApplication()
{
    // Falls back to another browser window when the delegate has none, and reports false when
    // there is no window to bring forward. The commands below do not look at the result, so they
    // must cope with having no window.
    ZQBrowserWindowController* browser = AppDelegate::mainBrowserWindowController();
    if (!browser)
        browser = ZQStatusBarManager::findBrowserWindow();
    QWidget* window = browser ? browser->window() : nullptr;
    if (!window)
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// --- the commands ---

ZQStatusBarManager& ZQStatusBarManager::manager()
{
    static ZQStatusBarManager shared;
    return shared;
}

void ZQStatusBarManager::track(const QString& value)
{
    ZQEventManager::shared().trackEventWithEventName(kEventName, kEventItem, value, 2);
}

// Sends the command as if the main menu entry had been chosen: a temporary item carries the action
// name and tag to the responder. Nothing happens when the responder does not know the action. The
// item ends with this call, so a receiver must not keep a pointer to it.
void ZQStatusBarManager::performMainMenuAction(const QString& action, int tag)
{
    orlo::Responder* application = ZQMainMenu::applicationResponder();
    QAction item;
    orlo::MenuValidation::setItem(item, action, tag);
    if (application && application->respondsToAction(orlo::MenuValidation::itemOf(item)))
        application->performAction(item);
}

void ZQStatusBarManager::runMainMenuAction(const QString& event, const QString& action, int tag)
{
    AppActivator::activateApplication();
    if (!event.isEmpty())
        track(event);
    performMainMenuAction(action, tag);
}

ZQBrowserWindowController* ZQStatusBarManager::mainWindowBrowser()
{
    return dynamic_cast<ZQBrowserWindowController*>(
        HBBrowserWindowController::browserWindowControllerForWindow(AppDelegate::mainWindow()));
}

// Prefers the main window, then takes the first controller in the window list that fits; null when
// there is none.
ZQBrowserWindowController* ZQStatusBarManager::findBrowserWindow()
{
    if (ZQBrowserWindowController* main = mainWindowBrowser())
        return main;
    // Both the controller and its window must be of the browser kind; a controller without a
    // window fails the second cast and is passed over.
    for (const auto& controller : ZQBrowserWindowList::shared().windowControllers())
        if (auto* browser = dynamic_cast<ZQBrowserWindowController*>(controller.get()))
            if (qobject_cast<HBBrowserWindow*>(browser->window()))
                return browser;
    return nullptr;
}

// With the app delegate as responder the result is never null, as it comes from a reference; only
// the fallback can return null.
ZQBrowserWindowController* ZQStatusBarManager::currentBrowserWindow()
{
    if (auto* delegate = dynamic_cast<AppDelegate*>(ZQMainMenu::applicationResponder()))
        return &delegate->currentBrowserWindowController();
    return findBrowserWindow();
}

// Builds a complete new submenu and swaps it in, so files no longer in the recent list disappear.
// With no recent files, the separator and the last entry remain.
void ZQStatusBarManager::updateRecentFileSubItems(QAction& item)
{
    // Owned by the menu the item is in, as the one it replaces was.
    auto* submenu = new QMenu(qobject_cast<QWidget*>(item.parent()));
    for (const QString& path : orlo::DocumentController::shared().recentDocumentURLs()) {
        // Only the last extension goes: "report.v2.pdf" reads "report.v2".
        QAction* entry = submenu->addAction(QFileInfo(path).completeBaseName());
        entry->setObjectName(ZQStatusBar::kRecentAction);
        entry->setData(path);
        // The entry is also the context object, so the connection ends with it and the captured
        // pointer cannot outlive it.
        QObject::connect(entry, &QAction::triggered, entry,
                         [entry] { ZQStatusBarManager::manager().chooseRecentFileOpenItemAction(*entry); });
    }
    submenu->addSeparator();
    QAction* more = submenu->addAction(appLocalizedString(QStringLiteral("Open More Files")));
    more->setObjectName(QStringLiteral("chooseMoreFileOpenItemAction"));
    QObject::connect(more, &QAction::triggered, more, [] { ZQStatusBarManager::manager().chooseMoreFileOpenItemAction(); });
    // Read before setMenu, which replaces the pointer and leaves the old menu undeleted.
    QMenu* old = item.menu();
    item.setMenu(submenu);
    // The one it replaces goes once a click in it has been handled.
    if (old)
        old->deleteLater();
}

// The path travels in the action's data, since the visible title lacks the folder and the
// extension.
void ZQStatusBarManager::chooseRecentFileOpenItemAction(const QAction& sender)
{
    AppActivator::activateApplication();
    track(QStringLiteral("APPIcon_OpenRecent"));
    const QString path = sender.data().toString();
    if (path.isEmpty())
        return;
    if (ZQBrowserWindowController* browser = currentBrowserWindow())
        browser->openFileWithFilePath(path);
}

void ZQStatusBarManager::chooseMoreFileOpenItemAction()
{
    AppActivator::activateApplication();
    if (ZQBrowserWindowController* main = mainWindowBrowser()) {
        main->browser()->selectTabContentsAtIndex(0, true);
        track(QStringLiteral("APPIcon_OpenRecent"));
        return;
    }
    currentBrowserWindow();
}

void ZQStatusBarManager::chooseFileOpenItemAction()
{
    AppActivator::activateApplication();
    track(QStringLiteral("APPIcon_Open"));
    // currentBrowserWindow is asked only when the main window has no browser; the open command is
    // sent once either finds one.
    if (!mainWindowBrowser() && !currentBrowserWindow())
        return;
    performMainMenuAction(QStringLiteral("menuItemAction_Open:"));
}

void ZQStatusBarManager::newFromFileItemAction()
{
    runMainMenuAction(QStringLiteral("APPIcon_Create"), QStringLiteral("menuItemAction_NewFromFile:"));
}

void ZQStatusBarManager::newFromBlankPageItemAction()
{
    runMainMenuAction(QStringLiteral("APPIcon_Create"), QStringLiteral("menuItemAction_NewFromBlankPage:"));
}

void ZQStatusBarManager::newFromWebPageItemAction()
{
    runMainMenuAction(QStringLiteral("APPIcon_Create"), QStringLiteral("menuItemAction_NewFromWeb:"));
}

void ZQStatusBarManager::newFromClipboardItemAction()
{
    runMainMenuAction(QStringLiteral("APPIcon_Create"), QStringLiteral("menuItemAction_NewFromClipboard:"));
}

void ZQStatusBarManager::newFromScannerItemAction()
{
    runMainMenuAction(QStringLiteral("APPIcon_Create"), QStringLiteral("menuItemAction_NewFromScanner:"));
}

// Asks for PDF files and opens the batch window with them, passing outputKind on as its subType.
// The event is counted before the panel opens, so a cancelled choice counts too.
void ZQStatusBarManager::convertPDFFiles(int outputKind)
{
    AppActivator::activateApplication();
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("pdf"), QStringLiteral("PDF")};
    request.allowsMultipleSelection = true;
    request.message = appLocalizedString(QStringLiteral(
        "To select multiple files hold down Ctrl on the keyboard and click on the target files one by one."));
    track(QStringLiteral("APPIcon_Convert"));
    // The window is looked for after the choice, as it may have closed while the panel was up. No
    // value means the panel was cancelled. outputKind is captured by value, so it stays valid once
    // this method has returned.
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [outputKind](const std::optional<QStringList>& files) {
        if (!files)
            return;
        if (findBrowserWindow())
            ZQMenuTargets::shared().perform(QStringLiteral("showBatchWindow"), nullptr,
                                            QVariantMap{{QStringLiteral("type"), int(Convert)},
                                                        {QStringLiteral("subType"), outputKind},
                                                        {QStringLiteral("files"), *files}});
    });
}

// The number reaches the batch window as its subType: 0 for Word, 1 for Excel, 2 for PPT and 7 for
// images.
void ZQStatusBarManager::convertToWordItemAction() { convertPDFFiles(0); }
void ZQStatusBarManager::convertToExcelItemAction() { convertPDFFiles(1); }
void ZQStatusBarManager::convertToPPTItemAction() { convertPDFFiles(2); }
void ZQStatusBarManager::convertToImageItemAction() { convertPDFFiles(7); }

void ZQStatusBarManager::showBatchWindow(int type, int subType, const QStringList& files, const QString& event)
{
    AppActivator::activateApplication();
    // The event counts whether or not a window takes the command.
    track(event);
    if (!findBrowserWindow())
        return;
    ZQMenuTargets::shared().perform(
        QStringLiteral("showBatchWindow"), nullptr,
        QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("subType"), subType}, {QStringLiteral("files"), files}});
}

void ZQStatusBarManager::convertImageToPDFItemAction()
{
    showBatchWindow(ImageToPDF, 0, {}, QStringLiteral("APPIcon_Convert"));
}

void ZQStatusBarManager::ocrItemAction()
{
    showBatchWindow(OCR, 0, {}, QStringLiteral("APPIcon_OCR"));
}

void ZQStatusBarManager::batchItemAction()
{
    showBatchWindow(Convert, 0, {}, QStringLiteral("APPIcon_Batch"));
}

// Counts two events: APPIcon_Batch through batchItemAction, then APPIcon_Convert.
void ZQStatusBarManager::convertToOthersItemAction()
{
    batchItemAction();
    track(QStringLiteral("APPIcon_Convert"));
}

void ZQStatusBarManager::compressItemAction()
{
    showBatchWindow(Compress, 0, {}, QStringLiteral("APPIcon_Compress"));
}

void ZQStatusBarManager::mergeItemAction()
{
    AppActivator::activateApplication();
    track(QStringLiteral("APPIcon_Merge"));
    if (ZQBrowserWindowController* browser = findBrowserWindow())
        browser->showMergeWindow();
}

// If the main window is not a browser but one exists elsewhere, that one gets a home tab and is
// shown first. The preferences are requested in either case, even with no browser at all.
void ZQStatusBarManager::preferencesItemAction()
{
    AppActivator::activateApplication();
    track(QStringLiteral("APPIcon_Settings"));
    if (!mainWindowBrowser())
        if (ZQBrowserWindowController* browser = findBrowserWindow()) {
            browser->browser()->addHomeTabContents();
            browser->showWindow();
        }
    ZQMenuTargets::shared().perform(QStringLiteral("showPreferenceWindow"), nullptr, QVariant());
}

void ZQStatusBarManager::newFromImagesItemAction()
{
    AppActivator::activateApplication();
    if (ZQBrowserWindowController* browser = currentBrowserWindow())
        browser->newFromImageFile();
}

void ZQStatusBarManager::openImageToPdfWindowWithUrls(const QStringList& paths)
{
    AppActivator::activateApplication();
    if (ZQBrowserWindowController* browser = currentBrowserWindow())
        browser->openImageToPdfWindowWithUrls(paths);
}

// The three screenshot commands share one main menu action and differ in the tag alone: 0 for a
// selection, 1 for a window, 2 for the entire screen. Their empty event name means that nothing is
// counted.
void ZQStatusBarManager::screenshotFromSelectionItemAction()
{
    runMainMenuAction(QString(), QStringLiteral("menuItemAction_NewFromWindow:"), 0);
}

void ZQStatusBarManager::screenshotFromWindowItemAction()
{
    runMainMenuAction(QString(), QStringLiteral("menuItemAction_NewFromWindow:"), 1);
}

void ZQStatusBarManager::screenshotFromEntireItemAction()
{
    runMainMenuAction(QString(), QStringLiteral("menuItemAction_NewFromWindow:"), 2);
}

// --- the item ---

ZQStatusBar& ZQStatusBar::systemStatusBar()
{
    // Made on the GUI thread on first use, and kept for the whole run.
    static ZQStatusBar* shared = new ZQStatusBar;
    return *shared;
}

// With the setting off nothing is made here; setIsShow(true) later takes the same steps. Without a
// tray the menu is still built, ready for an icon.
ZQStatusBar::ZQStatusBar()
{
    if (!isShow())
        return;
    showConvertStatusItem();
    followLanguage();
    setUpConvertStatusItemMenu();
}

// The icon must go here: it points to the menu without owning it, and as a child object it would
// otherwise be deleted only after the menu member.
ZQStatusBar::~ZQStatusBar()
{
    removeConvertStatusItem();
}

// Does nothing while an observer is registered, so turning the item on repeatedly does not cause
// several rebuilds per change.
void ZQStatusBar::followLanguage()
{
    if (m_languageToken.isActive())
        return;
    m_languageToken = orlo::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("APPLanguageChangedNotificationName"), nullptr, [this](const orlo::Notification&) { themeChanged(); });
}

// Takes effect at the next check: an icon already shown stays, and none is added by this call.
void ZQStatusBar::setTrayAvailableOverride(std::optional<bool> available)
{
    trayOverride() = available;
}

bool ZQStatusBar::isTrayAvailable()
{
    return trayOverride() ? *trayOverride() : QSystemTrayIcon::isSystemTrayAvailable();
}

// A setting never stored counts as on, so the item is wanted until it is turned off.
bool ZQStatusBar::isShow()
{
    const QVariant stored = orlo::SettingsStore::standard().value(kIsShowKey);
    return !stored.isValid() || stored.toBool();
}

// Turning the item off removes the icon alone. A menu already built and the language observer
// stay, so the hidden menu still follows a new language and is attached again when the item
// returns.
void ZQStatusBar::setIsShow(bool show)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kIsShowKey, show);
    store.synchronize();
    if (!show) {
        removeConvertStatusItem();
        return;
    }
    showConvertStatusItem();
    followLanguage();
    if (!m_menu)
        setUpConvertStatusItemMenu();
}

// May be called repeatedly: a second icon is never made. Without a tray it returns with m_item
// null, so a later call tries again; the log line appears once.
void ZQStatusBar::showConvertStatusItem()
{
    if (m_item)
        return;
    if (!isTrayAvailable()) {
        if (!m_saidNoTray)
            qInfo().noquote() << "OrloPDF: the desktop has no system tray, so the status item is not shown";
        m_saidNoTray = true;
        return;
    }
    m_item = new QSystemTrayIcon(statusIcon(), this);
    m_item->setObjectName(QStringLiteral("convertStatusItem"));
    m_item->setToolTip(QStringLiteral("OrloPDF"));
    if (m_menu)
        m_item->setContextMenu(m_menu.get());
    m_item->show();
}

void ZQStatusBar::removeConvertStatusItem()
{
    if (!m_item)
        return;
    m_item->hide();
    delete m_item;
    m_item = nullptr;
}

// Builds the whole menu aside and swaps it in at the end, so the icon keeps its old menu
// meanwhile. After a language change this replaces the earlier menu, whose actions are destroyed
// with it.
void ZQStatusBar::setUpConvertStatusItemMenu()
{
    struct Entry {
        const char* title;   // none: a separator
        const char* action;  // none: a submenu title
        void (ZQStatusBarManager::*command)();
    };
    using M = ZQStatusBarManager;
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("ZQStatusBarMenu"));
    const auto add = [](QMenu& into, const Entry& entry) {
        // An entry left empty has a null title, so {} stands for a separator.
        if (!entry.title) {
            into.addSeparator();
            return;
        }
        QAction* action = into.addAction(localized(entry.title));
        action->setObjectName(QString::fromLatin1(entry.action));
        if (entry.command)
            QObject::connect(action, &QAction::triggered, action,
                             [command = entry.command] { (ZQStatusBarManager::manager().*command)(); });
    };
    add(*menu, {"Open", "chooseFileOpenItemAction:", &M::chooseFileOpenItemAction});
    // Its entries are made each time the menu opens.
    add(*menu, {"Open Recent Files", "chooseRecentFileOpenItemAction:", nullptr});
    // Must directly follow the add above, as it picks the entry appended last. It also moves the
    // pointer to the new menu before the old one is destroyed.
    m_openRecentItem = menu->actions().last();
    // An empty placeholder makes the entry a submenu before its first filling;
    // updateRecentFileSubItems replaces and deletes it.
    m_openRecentItem->setMenu(new QMenu(menu.get()));
    add(*menu, {});
    QMenu* create = menu->addMenu(localized("New"));
    create->setObjectName(QStringLiteral("New"));
    for (const Entry& entry : {Entry{"From File", "newFromFileItemAction:", &M::newFromFileItemAction},
                               Entry{"Blank Page", "newFromBlankPageItemAction:", &M::newFromBlankPageItemAction},
                               Entry{"From Web Page", "newFromWebPageItemAction:", &M::newFromWebPageItemAction},
                               Entry{"From Clipboard", "newFromClipboardItemAction:", &M::newFromClipboardItemAction},
                               Entry{"Import From Scanner", "newFromScannerItemAction:", &M::newFromScannerItemAction}})
        add(*create, entry);
    add(*menu, {});
    QMenu* convert = menu->addMenu(localized("Convert"));
    convert->setObjectName(QStringLiteral("Convert"));
    for (const Entry& entry : {Entry{"PDF To Word", "convertToWordItemAction:", &M::convertToWordItemAction},
                               Entry{"PDF To Excel", "convertToExcelItemAction:", &M::convertToExcelItemAction},
                               Entry{"PDF To PPT", "convertToPPTItemAction:", &M::convertToPPTItemAction},
                               Entry{"PDF To Image", "convertToImageItemAction:", &M::convertToImageItemAction},
                               Entry{},
                               Entry{"Image To PDF", "convertImageToPDFItemAction:", &M::convertImageToPDFItemAction},
                               Entry{},
                               Entry{"More Conversion Options", "convertToOthersItemAction:", &M::convertToOthersItemAction}})
        add(*convert, entry);
    for (const Entry& entry : {Entry{"Compress", "compressItemAction:", &M::compressItemAction},
                               Entry{"Merge", "mergeItemAction:", &M::mergeItemAction},
                               Entry{"OCR", "ocrItemAction:", &M::ocrItemAction},
                               Entry{"Batch", "batchItemAction:", &M::batchItemAction},
                               Entry{},
                               Entry{"Preferences", "preferencesItemAction:", &M::preferencesItemAction}})
        add(*menu, entry);
    // Every entry stays enabled; the recent files are read again each time the menu opens.
    QObject::connect(menu.get(), &QMenu::aboutToShow, this, [this] { updateRecentFiles(); });
    // The icon must get the new menu before the assignment below destroys the old one, which it
    // would otherwise still point to.
    if (m_item)
        m_item->setContextMenu(menu.get());
    m_menu = std::move(menu);
}

void ZQStatusBar::updateRecentFiles()
{
    if (m_openRecentItem)
        ZQStatusBarManager::manager().updateRecentFileSubItems(*m_openRecentItem);
}

// Rebuilds 300 ms later, once the notification has been handled. Two changes 100 ms apart rebuild
// twice, and the last build reads the newest language. With this object as context, the timer is
// dropped if the object goes first.
void ZQStatusBar::themeChanged()
{
    QTimer::singleShot(300, this, [this] { setUpConvertStatusItemMenu(); });
}
