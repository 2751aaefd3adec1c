// A generated 2,000-page file in the page organiser (1,100 × 760), scrolled from top to bottom
// in steps of 240 pixels, one step every 16 ms. A timer that ticks every millisecond measures the
// GUI thread: its longest gap is the longest stall. The machine may be busy with other work, so
// each gap is also measured in the GUI thread's own processor time: the longest of those is the
// longest stall the grid itself caused. Run once with an empty picture cache (cold) and once more
// after it (warm); the time until every cell of the first screen shows its picture is measured
// before the cold run.

#include "pages/ZQNPageEditViewController.h"

#include "document/TPDFDocument.h"
#include "support/FixtureFolder.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

bool firstScreenDrawn(ZQNPageEditViewController& organiser)
{
    ZQNThumbnailCollectionView* grid = organiser.collectionView();
    const QRect shown = grid->viewport()->rect();
    int cells = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        if (!cell.intersects(shown))
            continue;
        ++cells;
        if (organiser.thumbnails[size_t(row)]->decodedImage().isNull())
            return false;
        if (cells > 64)
            break;
    }
    return cells > 0;
}

// The processor time the calling thread has used, in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Scroll {
    qint64 longestStallMs = 0;
    int stallsOver16Ms = 0;
    double longestBusyMs = 0;
    int busyOver16Ms = 0;
    qint64 totalMs = 0;
    int steps = 0;
};

Scroll scrollThrough(ZQNPageEditViewController& organiser)
{
    QScrollBar* bar = organiser.collectionView()->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    Scroll result;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double lastCpu = threadCpuMs();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const double cpu = threadCpuMs();
        result.longestStallMs = std::max(result.longestStallMs, now - last);
        if (now - last > 16)
            ++result.stallsOver16Ms;
        result.longestBusyMs = std::max(result.longestBusyMs, cpu - lastCpu);
        if (cpu - lastCpu > 16)
            ++result.busyOver16Ms;
        last = now;
        lastCpu = cpu;
    });
    QTimer step;
    step.setTimerType(Qt::PreciseTimer);
    bool done = false;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (bar->value() >= bar->maximum()) {
            done = true;
            return;
        }
        bar->setValue(bar->value() + 240);
        ++result.steps;
    });
    tick.start(1);
    step.start(16);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    result.totalMs = clock.elapsed();
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The app's colours and fonts, as it loads them at start: the grid's background among them.
    ComponentLibrary* library = ComponentLibrary::shared();
    library->autoAppearance = false;
    library->isOrloPDFApp = true;
    library->parserExcel(QString());
    orlo::test::FixtureFolder folder;
    QElapsedTimer made;
    made.start();
    const auto file = folder.makePdf("big.pdf", 2000, 595, 842);
    std::printf("made a 2,000-page file in %lld ms\n", static_cast<long long>(made.elapsed()));
    ZQNThumbnailManager::clearAllCache();

    auto document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
    QElapsedTimer first;
    first.start();
    ZQNPageEditViewController organiser(document);
    organiser.view()->resize(1100, 760);
    organiser.view()->show();
    const qint64 shown = first.elapsed();
    while (!firstScreenDrawn(organiser) && first.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("grid shown in %lld ms; first screen of thumbnails drawn after %lld ms\n",
                static_cast<long long>(shown), static_cast<long long>(first.elapsed()));

    auto report = [&](const char* name, const Scroll& scroll) {
        std::printf("%s: %d steps in %lld ms, longest GUI-thread stall %lld ms (%d over 16 ms), of it busy at most "
                    "%.1f ms (%d over 16 ms), cells drawn %lld\n",
                    name, scroll.steps, static_cast<long long>(scroll.totalMs),
                    static_cast<long long>(scroll.longestStallMs), scroll.stallsOver16Ms, scroll.longestBusyMs,
                    scroll.busyOver16Ms, static_cast<long long>(organiser.paintedCells()));
    };
    const Scroll cold = scrollThrough(organiser);
    report("cold", cold);
    ZQNThumbnailManager::waitForIdle();
    const Scroll warm = scrollThrough(organiser);
    report("warm", warm);
    ZQNThumbnailManager::waitForIdle();
    return 0;
}
