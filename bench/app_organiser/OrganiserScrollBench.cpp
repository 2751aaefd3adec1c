// A generated 2,000-page file in the page organiser (1,100 × 760), scrolled from top to bottom
// in steps of 240 pixels, one step every 16 ms. A timer that ticks every millisecond measures the
// GUI thread: its longest gap is the longest stall. Run once with an empty picture cache (cold)
// and once more after it (warm); the time until every cell of the first screen shows its picture
// is measured before the cold run.

#include "pages/ZQNPageEditViewController.h"

#include "document/TPDFDocument.h"
#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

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

struct Scroll {
    qint64 longestStallMs = 0;
    int stallsOver16Ms = 0;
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
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        result.longestStallMs = std::max(result.longestStallMs, now - last);
        if (now - last > 16)
            ++result.stallsOver16Ms;
        last = now;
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

    const Scroll cold = scrollThrough(organiser);
    std::printf("cold: %d steps in %lld ms, longest GUI-thread stall %lld ms (%d over 16 ms), cells drawn %lld\n",
                cold.steps, static_cast<long long>(cold.totalMs), static_cast<long long>(cold.longestStallMs),
                cold.stallsOver16Ms, static_cast<long long>(organiser.paintedCells()));
    ZQNThumbnailManager::waitForIdle();
    const Scroll warm = scrollThrough(organiser);
    std::printf("warm: %d steps in %lld ms, longest GUI-thread stall %lld ms (%d over 16 ms)\n", warm.steps,
                static_cast<long long>(warm.totalMs), static_cast<long long>(warm.longestStallMs),
                warm.stallsOver16Ms);
    ZQNThumbnailManager::waitForIdle();
    return 0;
}
