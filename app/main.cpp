// OrloPDF: the program entry.

#include "batch/ZQBatchManager.h"
#include "batch/ZQBatchPDFConvertQueue.h"
#include "conversion/ZQPDFConvertManager.h"
#include "conversion/ZQResourceDownloadManager.h"
#include "browser/ZQBrowserWindowController.h"
#include "launch/AppDelegate.h"
#include "launch/ZQLaunchArguments.h"
#include "launch/ZQSingleInstance.h"
#include "shell/ZQApplication.h"
#include "shell/ZQLaunchIdle.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainDocumentKind.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "tools/ZQGalleryPages.h"
#include "userfeedback/AppRatingManager.h"
#include "userfeedback/ZQBetaInvitation.h"
#include "userfeedback/ZQDiagnosticLog.h"

#include "gallery/WCCompWindowController.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <thread>

#include <csignal>
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// A termination signal quits through the event loop, so the open documents are recorded and
// every edited one is asked about.
void quitOnTerminationSignals(QCoreApplication& app, AppDelegate& delegate)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&delegate] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[0], &byte, 1);
        // A signal while the save questions are up is ignored; one after a Cancel asks again.
        delegate.terminateOnSignal();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    // Pages are drawn, searched and read on many threads; glibc gives each its own heap arena,
    // and what a thread frees stays in its arena. A few shared arenas keep a reader with a long
    // manual (and ten tabs of it) to the memory its pages need. Not fewer than eight: with four,
    // the launch's busiest threads shared arenas and waited for each other's allocations (the
    // page sizes of a long file, read beside the desktop's font list, took twice as long).
    mallopt(M_ARENA_MAX, 8);
    // Debugging lines stay off the terminal, where only what a user can act on belongs;
    // QT_LOGGING_RULES turns them back on.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    ZQApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("OrloPDF"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORLO_APP_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("OrloPDF"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orlopdf.OrloPDF"));
    // The launch alone changes settings some forty times; each write waits for the disk. What a
    // moment changes is written together, and all of it before the app quits.
    orlo::SettingsStore::standard().setWritesBehind(true);

    const ZQLaunchArguments arguments = ZQLaunchArguments::parse(QCoreApplication::arguments().mid(1));
    const QStringList files = arguments.files;
    const QStringList schemeURLs = arguments.schemeURLs;

    ZQSingleInstance instance(QStringLiteral("org.orlopdf.OrloPDF"));
    // A running app answers at once; a socket left by one that died does not hold the start up.
    // The app's own URLs go to the running app too: a sign-in it started is waiting there.
    if (instance.forwardToRunningInstance(files, 1000, schemeURLs))
        return 0;
    // The first widget made lists the desktop's fonts (fontconfig reads some fifty files) and
    // the first icon loads every image-format plugin: together 30-50 ms of the window's build.
    // A worker does both while the launch reads its settings; the font list and the plugin
    // loader are each made once, under their own locks, so the window finds them ready or
    // waits for the one being made.
    std::jthread warmUp([] {
        QFontDatabase::families();
        QImageReader::supportedImageFormats();
    });
    // The document shown first is read while the window is made; what the launch can do later
    // waits until its first page is on the screen.
    if (!files.isEmpty()) {
        ZQMainDocument::beginReadingLaunchFile(files.last());
        ZQLaunchIdle::hold();
    }

    // The app's own diagnostic log, which the feedback window can attach.
    ZQDiagnosticLog::install();
    AppRatingManager::shared().incrementLaunchCount();
    ZQBetaInvitationTools::resetCloseCountIfNewDay();
    ZQMainDocumentKind::install();
    // Batch runs convert through the app's one conversion queue.
    ZQBatchManager::shared().setConversionQueue(
        std::make_shared<ZQBatchPDFConvertQueue>(ZQPDFConvertManager::shared()));
    AppDelegate delegate;
    delegate.applicationWillFinishLaunching();
    instance.listen([&delegate](const QStringList& paths) { delegate.applicationOpenFiles(paths); },
                    [&delegate](const QString& url) { delegate.handleGetURLEvent(url); });
    quitOnTerminationSignals(app, delegate);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });
    // Starting the app again brings a window.
    const orlo::ObserverToken lastWindow = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQBrowserWindowController::kLastBrowserWindowClosedNotification, nullptr,
        [&delegate](const orlo::Notification&) { QTimer::singleShot(0, [&delegate] { delegate.lastBrowserWindowClosed(); }); });

    // The first start puts the document-AI model shipped with the app in place as the OCR
    // component, so conversions and OCR work offline from the start. The copy runs on a worker;
    // a component check made meanwhile waits for it.
    ZQResourceDownloadManager::installShippedModelPackage();

    QTimer::singleShot(0, [&delegate, files, schemeURLs] {
        delegate.applicationDidFinishLaunching();
        if (files.isEmpty())
            delegate.applicationShouldOpenUntitledFile();
        else
            delegate.applicationOpenFiles(files);
        for (const QString& url : schemeURLs)
            delegate.handleGetURLEvent(url);
    });
    // The component gallery, for the people who build and theme the program; nothing else opens it.
    std::unique_ptr<WCCompWindowController> gallery;
    if (qEnvironmentVariableIntValue("ORLO_COMPONENT_GALLERY") == 1) {
        gallery = std::make_unique<WCCompWindowController>([](const QString& label) -> QWidget* {
            if (label == QLatin1String("Select")) {
                auto* screen = new SelectVC;
                screen->viewDidLoad();
                return screen;
            }
            if (label == QLatin1String("Navigation")) {
                auto* screen = new NavigationDemoVC;
                screen->viewDidLoad();
                return screen;
            }
            return nullptr;
        });
        gallery->resize(1120, 760);
        gallery->show();
    }
    return app.exec();
}
