// One autosave tick of a 2,000-page file with one change: the tick runs on the GUI thread and
// waits for the copy to be written, so its length is the GUI thread's stall.

#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQDocumentPageView.h"
#include "page/TPDFPage.h"
#include "platform/SettingsStore.h"
#include "shell/AutoSaveManager.h"
#include "document/ZQMainDocumentKind.h"
#include "shell/ZQDocumentController.h"
#include "support/FixtureFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Runs the event loop for at least this many milliseconds, so that posted work and timers get
// their turn outside the timed part.
void settle(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
}  // namespace

int main(int argc, char** argv)
{
    // The settings, cache and data folders point into a temporary folder, deleted when main
    // returns. They are set before the application and the settings store are created, so that
    // neither picks up the user's own folders first.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/cache"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QApplication app(argc, argv);
    ZQMainDocumentKind::install();
    orlo::SettingsStore::standard().setValue(QStringLiteral("settingsAutoSaveFileKey"), true);

    orlo::test::FixtureFolder fixtures;
    const QString file = QString::fromStdString(fixtures.makePdf("big.pdf", 2000).string());
    std::shared_ptr<orlo::Document> opened;
    // The result comes through a callback that may run later, so the loop below turns events until
    // the document arrives or a minute has passed. The callback writes to a local by reference,
    // and its flag and error are ignored.
    ZQDocumentController::shared()->openDocumentChecked(
        file, true, true, [&](std::shared_ptr<orlo::Document> d, bool, std::optional<orlo::DocumentError>) { opened = d; });
    QElapsedTimer waiting;
    waiting.start();
    while (!opened && waiting.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The cast gives null both when nothing was opened and when the document is of another kind;
    // either ends the run with exit code 1.
    const auto document = std::dynamic_pointer_cast<ZQMainDocument>(opened);
    if (!document) {
        std::fprintf(stderr, "the file did not open\n");
        return 1;
    }
    const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
    ZQDocumentPageView::attach(*tab);
    tab->view()->resize(800, 1000);
    tab->view()->show();
    settle(500);
    // Turning the page at index 1000 is the single change; the edit is then recorded on the tab
    // before the first tick.
    tab->document()->pageAtIndex(1000)->setRotation(90);
    tab->recordIsPDFDocumentEdited();

    std::vector<double> ticks;
    for (int i = 0; i < 7; ++i) {
        // Cleared before each tick, so that a flag left set by the one before does not carry over.
        AutoSaveManager::manager().isSaving = false;
        QElapsedTimer timer;
        timer.start();
        tab->autoSaveTimerAction();
        ticks.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Outside the timer: events left over from this tick run here and not in the next
        // measurement.
        settle(50);
    }
    // Only the copy's size is read from this path; QFileInfo gives 0 if no file is there.
    const QString copy = AutoSaveManager::manager().autoSaveWithPath(tab->documentFilePath());
    std::sort(ticks.begin(), ticks.end());
    std::printf("autosave tick, 2,000 pages, one change: GUI thread stall min %.1f ms, median %.1f ms, max %.1f ms"
                " (copy %lld bytes)\n",
                ticks.front(), ticks[ticks.size() / 2], ticks.back(), qlonglong(QFileInfo(copy).size()));
    tab->clearData();
    return 0;
}
