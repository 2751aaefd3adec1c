#include "tools/ZQProfileInfo.h"
#include "launch/AppDelegate.h"
#include "account/ZQMemberInfo.h"
#include "members/membercentre/ZQLoginWindowsController.h"
#include "preferences/SettingsManager.h"
#include "preferences/SettingsPanes.h"
#include "shell/ZQServerConfig.h"
#include "account/ZQDeviceIdentity.h"
#include "promotions/ZQAdvertisementManager.h"
#include "promotions/ZQVexoRemoteConfig.h"
#include "ai/AIChatView.h"
#include "ai/AINewConfigController.h"
#include "promotions/ZQAdvertisementInfo.h"
#include "userfeedback/ZQFunctionGuide.h"
#include "userfeedback/ZQGuideInfo.h"
#include "tools/ZQTools.h"
#include "signatures/digitalid/ZQCertificateTrustLists.h"
#include "browser/ZQBrowserWindowController.h"
#include "document/ZQMainDocument.h"
#include "home/ZQFileThumbManager.h"
#include "document/ZQMainViewController.h"
#include "document/ZQDocumentPageView.h"
#include "widgets/base/ZQEscapeCloser.h"
#include "widgets/AutoSavePopController.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "document/ZQReadingPosition.h"
#include "pdfview/ZQNThumbnail.h"
#include "annotations/defaults/NimbraUIConfig.h"
#include "document/TPDFDocument.h"
#include "platform/FreedHeap.h"
#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"
#include "shell/SKVersionNumber.h"
#include "userfeedback/ZQWhatsNewWindowController.h"
#include "shell/AutoSaveManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQWidgetDocumentPrompts.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQLaunchIdle.h"
#include "launch/ZQStatusBar.h"
#include "launch/ZQAppearanceWatcher.h"
#include "launch/ZQUpdateChecker.h"
#include "shell/ZQDocumentController.h"
#include "browser/ZQMainMenu.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabContents.h"
#include "browser/ZQBrowser.h"
#include "browser/HBBrowserWindowController.h"
#include "tabs/HBTabNotifications.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <utility>

using namespace HBTabNotifications;

namespace {

// From the first page drawn to the launch's deferred work: the frame that shows it is painted and
// on the screen by then.
constexpr int kAfterFirstPageMs = 250;
// From a tab's first page drawn to the end of the work that follows it (at a launch: the home tab,
// the work held for the first page, the sidebar's page pictures, the conversion library's start).
constexpr int kSettledMs = 1000;

// Opening a document frees most of what it allocated (the file's cross-reference, the walk of its
// page tree, the first page's fonts and pictures, and what the work after it read and drew) in
// pieces the allocator keeps for itself, spread over the heap, and MuPDF keeps parsed what the
// first pages read of the file. Once the tab has settled, the objects of the file its drawings
// parsed go, and the free pages of every arena go back to the system (several MiB on a large
// manual). Off the GUI thread: the objects wait for a drawing under way, the trim walks the arenas
// under their locks.
void handBackSettledMemory(std::shared_ptr<TPDFDocument> document)
{
    QThreadPool::globalInstance()->start([document = std::move(document)]() mutable {
        if (document)
            document->releaseParsedObjects();
        orlo::handBackFreedHeap();
        // Let go of on the main queue, where it was made.
        orlo::MainQueue::async([document = std::move(document)] {});
    });
}

// A window a launch made for its documents: its home tab is built once the first of them is on the
// screen, so the home screen's lists and views do not hold that page up.
std::weak_ptr<HBBrowserWindowControllerProtocol>& windowAwaitingHomeTab()
{
    static std::weak_ptr<HBBrowserWindowControllerProtocol> window;
    return window;
}

void addAwaitedHomeTab()
{
    const std::shared_ptr<HBBrowserWindowControllerProtocol> controller = std::exchange(windowAwaitingHomeTab(), {}).lock();
    const std::shared_ptr<HBBrowser> browser = controller ? controller->browser() : nullptr;
    if (!browser)
        return;
    for (int32_t i = 0; i < browser->tabCount(); ++i)
        if (const std::shared_ptr<HBTabContents> tab = browser->tabContentsAtIndex(i); tab && tab->isHome())
            return;
    // First in the strip, as it always stands, behind the document being read.
    if (browser->tabCount() == 0)
        browser->addHomeTabContents();
    else
        browser->addHomeTabContentsWithDrag();
}

orlo::SettingsStore& settings()
{
    return orlo::SettingsStore::standard();
}

// The app's own copy of a theme file, when the build ships one.
std::optional<QString> appThemeFile(const QString& name)
{
    const QString path = QStringLiteral(":/orlopdf/%1.json").arg(name);
    if (QFile::exists(path))
        return path;
    return std::nullopt;
}

}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate()
{
    ZQBrowserWindowController::setWillCloseLastWindowHandler({});
    if (ZQMainMenu::applicationResponder() == this)
        ZQMainMenu::setApplicationResponder(nullptr);
}

QString AppDelegate::earlierEditionSuiteFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + kEarlierEditionSuite + QStringLiteral(".conf");
}

void AppDelegate::migrateSettings(const QString& suiteFile)
{
    orlo::SettingsStore& store = settings();
    if (!store.value(kMigrationKey).toString().isEmpty())
        return;
    // The marker goes first so that the copy runs at most once, even when it fails.
    store.setValue(kMigrationKey, QStringLiteral("done"));
    store.synchronize();
    if (!QFileInfo::exists(suiteFile))
        return;
    QSettings suite(suiteFile, QSettings::IniFormat);
    for (const QString& key : suite.allKeys()) {
        if (key.startsWith(QLatin1String("Apple")) || key.startsWith(QLatin1String("NS")))
            continue;
        store.setValue(key, suite.value(key));
    }
    store.synchronize();
}

void AppDelegate::applicationWillFinishLaunching()
{
    migrateSettings(earlierEditionSuiteFile());
    // The addresses of the maker's services.
    ZQServerConfig::registerDefaults();
    ZQCertificateTrustLists::install();
    // The usage events' common parameters: the app, the machine and the signed-in member.
    ZQEventEnvironment events = ZQEventManager::systemEnvironment();
    events.appVersion = ZQTools::getAppVersion();
    events.userSource = ZQTools::getAPPUserSourceKey();
    events.pcid = platformUUIDString();
    events.memberState = [] {
        const ZQMemberInfo& member = ZQMemberInfo::shared();
        ZQEventMemberState state;
        state.isLogin = member.isLogin;
        state.hasModel = member.model.has_value();
        if (member.model) {
            state.userID = member.model->id.value_or(QString());
            state.userEmail = member.model->email.value_or(QString());
        }
        state.roleType = int(member.roleType());
        state.rightStatus = member.rightStatus();
        return state;
    };
    ZQEventManager::setSharedEnvironment(std::move(events));
    ZQAdvertisementManager::manager().initConfigWithAppName(
        ZQAdvertisementAppNameType::OrloPDFEditor, ZQAdvertisementSubscribeType::free, ZQAdvertisementPlatformType::gnuLinux);
    // Page pictures live for one run: what the last one left is gone before a document opens.
    ZQNThumbnailManager::clearAllCache();

    ComponentLibrary* library = ComponentLibrary::shared();
    library->autoAppearance = false;
    library->isOrloPDFApp = true;
    library->appJsonURL = appThemeFile(QStringLiteral("app-variables"));
    library->brandJsonURL = appThemeFile(QStringLiteral("brand-variables"));
    library->parserExcel(QString());

    ZQBrowserWindowList::shared().setNewWindowMaker([] { return ZQBrowserWindowController::makeWindow(); });
    // Every panel and dialog closes with Escape, wherever it was built.
    ZQEscapeCloser::install();
    // On this desktop the app ends with its last window: the documents in it are what the next
    // launch reopens. A quit has recorded every window's documents before it closes them one by
    // one: its last window must not write that list again with only its own tabs.
    ZQBrowserWindowController::setWillCloseLastWindowHandler([this] {
        if (!m_terminating)
            recordForQuit();
    });
    // Quitting from a window asks about every edited document, as a termination signal does.
    HBBrowser::setApplicationExitHandler([this] { terminate(); });
    // The app asks once a run to be the desktop's PDF viewer, when the user wants it.
    // Once the document opened with the app is on the screen: the ask runs xdg-mime twice.
    ZQLaunchIdle::run(qApp, [] { SettingsManager::sharedInstance().askDefaultViewerIfWanted(); });
    // The settings window's Identity pane edits the contact profile that fill and sign keeps.
    SettingsIdentityView::setProfile({
        [] {
            const ZQProfileInfo& info = ZQProfileInfo::sharedInstance();
            return SettingsIdentityFields{info.fullName(), info.headName(), info.OrganizeName(), info.OrganizePart(),
                                          info.email()};
        },
        [](const SettingsIdentityFields& fields) {
            ZQProfileInfo& info = ZQProfileInfo::sharedInstance();
            info.setFullName(fields.fullName);
            info.setHeadName(fields.headName);
            info.setOrganizeName(fields.organizeName);
            info.setOrganizePart(fields.organizePart);
            info.setEmail(fields.email);
        },
        []() -> std::optional<QString> {
            const ZQMemberInfo& member = ZQMemberInfo::shared();
            if (!member.isLogin)
                return std::nullopt;
            return member.model ? member.model->fullName.value_or(QString()) : QString();
        },
    });
}

void AppDelegate::installAIToolsHooks()
{
    AINewConfigController::setFunctionGuideOpener([] { ZQFunctionGuideWindowController::showAIToolsGuide(); });
    setAIDeepThinkSwitch([] {
        const std::shared_ptr<ZQAdvertisementInfo> info = ZQAdvertisementManager::manager().info;
        return info && info->remoteControl
               && info->remoteControl->ShowApp_Deepseek_Entrance == std::optional<QString>(QStringLiteral("1"));
    });
    AIChatView::setResultSavedHook(
        [] { ZQFunctionGuideWindowController::setDidShowFor(int64_t(ZQGuideInfoType::aiResultSave)); });
}

void AppDelegate::applicationDidFinishLaunching()
{
    ZQDataManager::shared().recordAppLaunch();
    // The house ads' configuration: asked on the network worker; nothing waits for it.
    ZQVexoRemoteConfig::remoteConfig().fetchRemoteConfig([](bool, const std::optional<QString>&) {});

    // The newest build launched so far.
    const QString build = QCoreApplication::applicationVersion();
    const QVariant stored = settings().value(kLastVersionKey);
    const bool firstStart = !stored.isValid();
    if (!stored.isValid()
        || SKVersionNumber::compareVersionString(stored.toString(), build) == SKVersionNumber::OrderedAscending) {
        if (!build.isEmpty())
            settings().setValue(kLastVersionKey, build);
        settings().synchronize();
    }
    settings().registerDefaults({{kCrashOnExceptionsKey, true}, {kReopenFileKey, false}});
    NimbraUIConfig::registerInitialDefaults();
    // The tray item, once its setting has its default.
    ZQStatusBar::systemStatusBar();
    // Before any AI pane or window is made, so that the first one already follows them.
    installAIToolsHooks();

    // Every document tab shows its pages as soon as it joins a window.
    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    for (const QString& name : {HBTabInsertedNotification, HBTabReplacedNotification, HBTabSelectedNotification})
        m_observers.push_back(center.addObserver(name, nullptr, [this](const orlo::Notification& n) { tabArrived(n); }));

    prepareMainMenu();
    watchAppearance();
    // A launch with a document shows its window when the document's tab is in it, in this same
    // turn (applicationOpenFiles): shown at once, the window would be drawn first with the tab's
    // page view at the whole tab's size, then again as the toolbar and the left pane came around
    // it. The what's-new window comes after it, above it.
    if (!mainBrowserWindowController())
        createMainBrowserWindow(!ZQLaunchIdle::isHeld());
    if (ZQBrowserWindowController* main = mainBrowserWindowController()) {
        if (main->window()->isVisible()) {
            ZQWhatsNewWindowController::showIfNewVersion(main->window(), firstStart);
        } else {
            QPointer<QWidget> window = main->window();
            QTimer::singleShot(0, &m_later, [window, firstStart] {
                if (window)
                    ZQWhatsNewWindowController::showIfNewVersion(window, firstStart);
            });
        }
    }
    offerRecoveredCopies();
    restoreMemberState();

    if (!settings().contains(kFirstLaunchEventKey)) {
        ZQEventManager::shared().trackEventWithEventName(QStringLiteral("AppLaunch"), QStringLiteral("AppLaunch"),
                                                         QStringLiteral("AppLaunch_FirstLaunch"), 1);
        settings().setValue(kFirstLaunchEventKey, QStringLiteral("Show"));
        settings().synchronize();
    } else {
        ZQEventManager::shared().trackEventWithEventName(QStringLiteral("AppLaunch"), QStringLiteral("AppLaunch"),
                                                         QStringLiteral("AppLaunch_All"), 1);
    }
    ZQEventManager::recordAppLaunch();
}

void AppDelegate::restoreMemberState()
{
    // A signed-in member's saves are counted by the console service.
    m_observers.push_back(orlo::NotificationCenter::defaultCenter().addObserver(
        ZQMainDocumentDidSaveNotification, nullptr, [](const orlo::Notification&) { ZQMemberInfo::reportActivity(2); }));
    ZQMemberInfo::restoreAtLaunch();
    ZQLoginWindowsController::installForAITools();
}

void AppDelegate::tabArrived(const orlo::Notification& notification)
{
    for (const QString& key : {HBTabContentsUserInfoKey, HBTabNewContentsUserInfoKey}) {
        const auto contents = notification.userInfo.value(key).value<std::shared_ptr<HBTabContents>>();
        const auto document = std::dynamic_pointer_cast<ZQMainDocument>(contents);
        if (document && !document->isHome())
            showPages(document);
    }
}

namespace {

// The launch's window is drawn first with its document's page in place: its tab is laid out in
// a few turns (the page view shown, the toolbar set up, the document bound, the left pane made
// by the load), and each would be drawn on its own, the page at the whole tab's size, then
// narrower. Nothing is drawn in the window until the first load has laid the tab out, or until
// kLaunchPaintHoldMs have passed (a document asking for its password, one that fails).
constexpr int kLaunchPaintHoldMs = 1000;

// While the launch's window is held: the object whose end lets it be drawn.
QPointer<QObject>& launchPaintHold()
{
    static QPointer<QObject> hold;
    return hold;
}

// The window is drawn again, at once and whole.
void releaseLaunchPaint()
{
    QObject* hold = std::exchange(launchPaintHold(), nullptr);
    if (!hold)
        return;
    static_cast<QWidget*>(hold->parent())->setUpdatesEnabled(true);
    hold->deleteLater();
}

void holdLaunchPaint(QWidget* window)
{
    window->setUpdatesEnabled(false);
    auto* hold = new QObject(window);
    launchPaintHold() = hold;
    QTimer::singleShot(kLaunchPaintHoldMs, hold, [] { releaseLaunchPaint(); });
}

// The hold ends once the load's report has laid the tab out (after the turn it came in).
void releaseLaunchPaintAfterLoad(ZQDocumentPageView* pages)
{
    if (QObject* hold = launchPaintHold())
        QObject::connect(pages, &ZQDocumentPageView::documentDidLoad, hold,
                         [hold] { QTimer::singleShot(0, hold, [] { releaseLaunchPaint(); }); });
}

}  // namespace

void AppDelegate::showPages(const std::shared_ptr<ZQMainDocument>& document)
{
    const std::shared_ptr<ZQMainViewController> controller = document->mainViewControllerObject();
    if (!controller || !controller->document())
        return;
    if (controller->document()->isLocked()) {
        // The tab's view joins the window after the tab notifications; ask once it is there.
        const std::weak_ptr<ZQMainDocument> weak = document;
        QTimer::singleShot(0, &m_later, [this, weak] {
            if (const std::shared_ptr<ZQMainDocument> locked = weak.lock())
                askForOpenPassword(locked);
        });
        return;
    }
    const bool fresh = !qobject_cast<ZQDocumentPageView*>(controller->listView());
    ZQDocumentPageView* pages = ZQDocumentPageView::attach(*controller);
    // What the launch left for later runs once this page has had a moment to reach the screen.
    if (pages && ZQLaunchIdle::isHeld())
        QObject::connect(pages, &ZQDocumentPageView::firstPageDrawn, qApp, [] {
            QTimer::singleShot(0, qApp, [] { addAwaitedHomeTab(); });
            QTimer::singleShot(kAfterFirstPageMs, qApp, [] { ZQLaunchIdle::release(); });
        }, Qt::SingleShotConnection);
    if (pages && fresh) {
        const std::weak_ptr<TPDFDocument> drawn = controller->document();
        QObject::connect(pages, &ZQDocumentPageView::firstPageDrawn, qApp, [drawn] {
            QTimer::singleShot(kSettledMs, qApp, [drawn] { handBackSettledMemory(drawn.lock()); });
        }, Qt::SingleShotConnection);
        releaseLaunchPaintAfterLoad(pages);
        // The tab is laid out by the first load, then goes to where the file was last read.
        const std::weak_ptr<ZQMainViewController> weak = controller;
        QObject::connect(pages, &ZQDocumentPageView::documentDidLoad, pages, [weak] {
            if (const std::shared_ptr<ZQMainViewController> loaded = weak.lock()) {
                loaded->PDFViewDocumentDidLoaded();
                loaded->loadPDFViewDefaultScaleInfo();
                loaded->checkScannedDocument();
            }
        });
        // After the load is listened to: setting the toolbar up may bind the page view's document.
        // Before the page view is first shown: the toolbar takes the top of the tab, and a first
        // page drawn before it came would be drawn again at the size the toolbar leaves. A tab
        // opened behind another makes it when it is first shown.
        if (pages->isVisible())
            controller->initToolbar();
        else
            pages->setBeforeFirstShow([weak] {
                if (const std::shared_ptr<ZQMainViewController> shown = weak.lock())
                    shown->initToolbar();
            });
    }
}

void AppDelegate::askForOpenPassword(const std::shared_ptr<ZQMainDocument>& document)
{
    const std::shared_ptr<ZQMainViewController> controller = document->mainViewControllerObject();
    QWidget* host = controller->view();
    // One prompt a document, shown once its tab is in a window.
    if (host->property("orloAsksPassword").toBool() || !host->window() || !host->window()->isVisible())
        return;
    host->setProperty("orloAsksPassword", true);
    const std::weak_ptr<ZQMainDocument> weak = document;
    ZQPasswordInputWindow::openWindowWithWindow(
        host->window(), 1, document->fileURL(),
        [this, weak](int result, const QString& password) {
            const std::shared_ptr<ZQMainDocument> document = weak.lock();
            if (!document || !document->mainViewControllerObject())
                return;
            const std::shared_ptr<ZQMainViewController> controller = document->mainViewControllerObject();
            if (result == ZQPasswordInputWindow::kResultCancel) {
                controller->view()->setProperty("orloAsksPassword", false);
                if (const std::shared_ptr<HBBrowser> browser = document->browser())
                    browser->closeTab(browser->indexOfTabContents(document.get()));
                return;
            }
            // The prompt tried the password on a document of its own; the tab's unlocks with it.
            if (!controller->document()->unlockWithPassword(password)) {
                controller->view()->setProperty("orloAsksPassword", false);
                return;
            }
            controller->model().password = password;
            controller->view()->setProperty("orloAsksPassword", false);
            showPages(document);
        });
}

QSizeF AppDelegate::firstWindowSize(const std::optional<QSizeF>& visible)
{
    const QSizeF standard(1280, 800);
    if (!visible || visible->isEmpty() || !std::isfinite(visible->width()) || !std::isfinite(visible->height()))
        return standard;
    const double w = visible->width();
    const double h = visible->height();
    const double r = 1024000.0 / (w * h);
    if (r > 0.7) {
        const double s = std::sqrt(0.6724 / r);
        if (1280 * s <= 1024 || 800 * s <= 640)
            return QSizeF(w, h);
        return QSizeF(1280 * s, 800 * s);
    }
    if (r < 0.65) {
        const double s = std::sqrt(0.6724 / r);
        if (1280 * s > w)
            return QSizeF(w, w / 1.6);
        if (800 * s > h)
            return QSizeF(1.6 * h, h);
        return QSizeF(1280 * s, 800 * s);
    }
    return standard;
}

std::shared_ptr<ZQBrowserWindowController> AppDelegate::newBrowserWindow()
{
    const std::shared_ptr<HBBrowserWindowControllerProtocol> made = ZQBrowserWindowList::shared().makeNewWindow();
    return std::dynamic_pointer_cast<ZQBrowserWindowController>(made);
}

std::shared_ptr<ZQBrowserWindowController> AppDelegate::createMainBrowserWindow(bool shown)
{
    const std::shared_ptr<ZQBrowserWindowController> controller = newBrowserWindow();
    QWidget* window = controller->window();
    // The main screen, else the first.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().first();
    if (settings().value(kFrameSizedKey).toString().isEmpty()) {
        std::optional<QSizeF> visible;
        if (screen)
            visible = QSizeF(screen->availableGeometry().size());
        const QSize size = firstWindowSize(visible).toSize();
        window->resize(size);
        if (screen) {
            const QRect area = screen->availableGeometry();
            window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
        settings().setValue(kFrameSizedKey, QStringLiteral("Show"));
        settings().synchronize();
    } else {
        // Sized before: the window comes back where the last one was, kept on the screen.
        std::optional<QRectF> visible;
        if (screen)
            visible = QRectF(screen->availableGeometry());
        const QString stored = settings().value(ZQBrowserWindowController::kLastCloseFrameKey).toString();
        if (const std::optional<QRectF> frame = ZQBrowserWindowController::lastCloseFrame(stored, visible))
            window->setGeometry(frame->toRect());
    }
    if (ZQLaunchIdle::isHeld()) {
        // A document that never draws (a password asked) gets its home tab when the launch gives up.
        windowAwaitingHomeTab() = controller;
        ZQLaunchIdle::run(window, [] { addAwaitedHomeTab(); });
    } else {
        controller->browser()->addHomeTabContents();
    }
    if (shown)
        controller->showWindow();
    ZQBrowserWindowList::shared().setMain(controller);
    // Once the first window is up, the recent documents' pictures are brought up to date in the
    // background.
    static bool synchronized = false;
    if (!synchronized) {
        synchronized = true;
        QTimer::singleShot(0, [] { ZQFileThumbManager::manager().syncThumbnailsWithRecentDocuments(); });
    }
    return controller;
}

ZQBrowserWindowController* AppDelegate::mainBrowserWindowController()
{
    return dynamic_cast<ZQBrowserWindowController*>(ZQBrowserWindowList::shared().mainWindowController().get());
}

bool AppDelegate::applicationShouldOpenUntitledFile()
{
    if (!settings().boolForKey(kReopenFileKey))
        return false;
    const QStringList paths = settings().value(kLastOpenFilepathsKey).toStringList();
    if (paths.isEmpty())
        return false;
    QTimer::singleShot(0, [paths] {
        if (ZQDocumentController* controller = ZQDocumentController::shared())
            controller->openDocumentsChecked(paths);
    });
    return false;
}

void AppDelegate::applicationOpenFiles(const QStringList& paths)
{
    orlo::NotificationCenter::defaultCenter().post(kOpenFilesRequestedNotification, this,
                                                   {{kOpenFilesPathsUserInfoKey, paths}});
    std::shared_ptr<HBBrowserWindowControllerProtocol> controller = ZQBrowserWindowList::shared().mainWindowController();
    if (!std::dynamic_pointer_cast<ZQBrowserWindowController>(controller)) {
        controller = newBrowserWindow();
        controller->browser()->addHomeTabContents();
        controller->showWindow();
        ZQBrowserWindowList::shared().setMain(controller);
    }
    auto* browserWindow = static_cast<ZQBrowserWindowController*>(controller.get());
    QStringList absolute;
    for (const QString& path : paths)
        absolute.append(QFileInfo(path).absoluteFilePath());
    if (QWidget* window = controller->window(); window && !window->isVisible())
        holdLaunchPaint(window);
    browserWindow->openFilesWithFilePaths(absolute);
    // Nothing opened at once (a file refused, say): the launch's window is not left without a tab.
    if (windowAwaitingHomeTab().lock() == controller && controller->browser()->tabCount() == 0)
        addAwaitedHomeTab();
    // The launch's window, kept back until its document's tab was in it: its page view is shown
    // with it, and the toolbar and the left pane its first showing and load bring are laid out
    // before the window's first paint.
    if (QWidget* window = controller->window(); window && !window->isVisible())
        controller->showWindow();
    if (QWidget* window = controller->window()) {
        ZQWidgetDocumentPrompts::raiseWindow(window);
        window->activateWindow();
    }
}

void AppDelegate::recordForQuit()
{
    m_recordedForQuit = false;
    applicationWillTerminate();
    m_recordedForQuit = true;
}

void AppDelegate::terminate()
{
    if (m_terminating)
        return;
    recordForQuit();
    m_terminating = true;
    // Every window's unsaved tabs are asked about before any window closes: a Cancel in the
    // last window leaves the first one's tabs where they were.
    std::vector<std::weak_ptr<ZQBrowser>> browsers;
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller : ZQBrowserWindowList::shared().windowControllers())
        if (ZQBrowserWindowList::isVisible(*controller))
            if (const auto browser = std::dynamic_pointer_cast<ZQBrowser>(controller->browser()))
                browsers.push_back(browser);
    askBeforeQuit(std::move(browsers));
}

void AppDelegate::askBeforeQuit(std::vector<std::weak_ptr<ZQBrowser>> browsers)
{
    if (!m_terminating)
        return;
    std::shared_ptr<ZQBrowser> next;
    while (!next && !browsers.empty()) {
        next = browsers.front().lock();
        browsers.erase(browsers.begin());
    }
    if (!next) {
        closeWindowsForQuit();
        return;
    }
    QPointer<QObject> later = &m_later;
    next->askAboutChangedTabs([this, later, browsers = std::move(browsers)](bool answered) mutable {
        if (!later)
            return;
        if (!answered) {
            m_terminating = false;
            return;
        }
        askBeforeQuit(std::move(browsers));
    });
}

void AppDelegate::terminateOnSignal()
{
    if (m_terminating)
        return;
    // A dialog waiting for an answer would hold the quit behind it until the session killed the
    // app with the edits unasked about.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isModal())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
    // From the main loop, once each dialog's own loop has returned.
    QTimer::singleShot(0, &m_later, [this] { terminate(); });
}

void AppDelegate::offerRecoveredCopies(int attempt)
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    if (manager.autoSavePaths().isEmpty() || manager.autoSaveAlertShow)
        return;
    const auto controller = mainBrowserWindowController();
    QWidget* window = controller ? controller->window() : nullptr;
    if (!window || !window->isVisible()) {
        // The window shows once the launch's event loop runs; a minute at most.
        if (attempt < 600)
            QTimer::singleShot(100, &m_later, [this, attempt] { offerRecoveredCopies(attempt + 1); });
        return;
    }
    AutoSavePopController::offerCopies(window, qApp);
}

void AppDelegate::lastBrowserWindowClosed()
{
    if (m_terminating)
        return;
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller : ZQBrowserWindowList::shared().windowControllers())
        if (ZQBrowserWindowList::isVisible(*controller))
            return;
    QCoreApplication::quit();
}

void AppDelegate::closeWindowsForQuit()
{
    if (!m_terminating)
        return;
    std::shared_ptr<HBBrowserWindowController> next;
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller : ZQBrowserWindowList::shared().windowControllers())
        if (ZQBrowserWindowList::isVisible(*controller)) {
            next = std::dynamic_pointer_cast<HBBrowserWindowController>(controller);
            break;
        }
    if (!next) {
        m_terminating = false;
        QCoreApplication::quit();
        return;
    }
    const auto browser = std::dynamic_pointer_cast<ZQBrowser>(next->browser());
    if (!browser || !browser->isCloseAllTabViewItem()) {
        if (m_closingForQuit.lock() == next) {
            // The window is still there and asks nothing more: its question was cancelled.
            m_terminating = false;
            m_closingForQuit.reset();
            return;
        }
        m_closingForQuit = next;
        if (QWidget* window = next->window())
            window->close();
    }
    // The questions are window-modal: the next look comes once this one is answered.
    QTimer::singleShot(100, &m_later, [this] { closeWindowsForQuit(); });
}

void AppDelegate::applicationWillTerminate()
{
    if (m_recordedForQuit)
        return;
    ZQDocumentController* documents = ZQDocumentController::shared();
    QStringList paths;
    // The tabs in their order, window by window.
    if (documents)
        for (const std::shared_ptr<orlo::Document>& document : ZQMainDocument::orderedDocuments()) {
            if (document->fileURL().isEmpty())
                continue;
            paths.append(document->fileURL());
            if (const auto main = std::dynamic_pointer_cast<ZQMainDocument>(document))
                if (const std::shared_ptr<ZQMainViewController> controller = main->mainViewControllerObject())
                    ZQReadingPosition::savePageNumberIfNeed(*controller);
        }
    if (!documents || documents->documents().isEmpty())
        settings().remove(kLastOpenFilepathsKey);
    else
        settings().setValue(kLastOpenFilepathsKey, paths);
    settings().synchronize();
}
