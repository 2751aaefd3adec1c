// A generated 2,000-page file in the page organiser (1,100 × 760), scrolled from top to bottom
// in steps of 240 pixels, one step every 16 ms. A timer that ticks every millisecond measures the
// GUI thread: its longest gap is the longest stall. The machine may be busy with other work, so
// each gap is also measured in the GUI thread's own processor time: the longest of those is the
// longest stall the grid itself caused. Each round opens the file anew in a new organiser with an
// empty picture cache: the time until every cell of the first screen shows its picture, then a
// scroll with the cache filling (cold) and one more after it (warm). The medians of the rounds
// are reported with the machine's load before and after.
//   app_organiser_bench [ROUNDS]   (5 by default)

#include "../common/AppAppearance.h"
#include "pages/ZQNPageEditViewController.h"

#include "document/TPDFDocument.h"
#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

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
        // A record whose facts are not in yet has no picture: asking it would ask the kit.
        const auto& record = organiser.thumbnails[size_t(row)];
        if (!record->facts || record->keptPicture().isNull())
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

// The load averages of the last 1, 5 and 15 minutes.
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

template <class Value>
Value median(std::vector<Value> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? Value() : values[values.size() / 2];
}

struct Round {
    qint64 firstScreenMs = 0;
    Scroll cold;
    Scroll warm;
};

Round runRound(const QString& file)
{
    ZQNThumbnailManager::clearAllCache();
    auto document = TPDFDocument::createWithURL(file);
    Round round;
    QElapsedTimer first;
    first.start();
    ZQNPageEditViewController organiser(document);
    organiser.view()->resize(1100, 760);
    organiser.view()->show();
    while (!firstScreenDrawn(organiser) && first.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    round.firstScreenMs = first.elapsed();
    round.cold = scrollThrough(organiser);
    ZQNThumbnailManager::waitForIdle();
    round.warm = scrollThrough(organiser);
    ZQNThumbnailManager::waitForIdle();
    return round;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    orlo::bench::loadAppAppearance();
    orlo::test::FixtureFolder folder;
    QElapsedTimer made;
    made.start();
    const auto file = QString::fromStdString(folder.makePdf("big.pdf", 2000, 595, 842).string());
    std::printf("made a 2,000-page file in %lld ms; load average %s\n", static_cast<long long>(made.elapsed()),
                loadAverage().constData());

    std::vector<Round> results;
    for (int i = 0; i < rounds; ++i) {
        results.push_back(runRound(file));
        const Round& round = results.back();
        std::printf("round %d: first screen %lld ms; cold stall %lld ms (%d over 16 ms), busy %.1f ms; warm stall %lld "
                    "ms (%d over 16 ms), busy %.1f ms; %d steps\n",
                    i + 1, static_cast<long long>(round.firstScreenMs), static_cast<long long>(round.cold.longestStallMs),
                    round.cold.stallsOver16Ms, round.cold.longestBusyMs, static_cast<long long>(round.warm.longestStallMs),
                    round.warm.stallsOver16Ms, round.warm.longestBusyMs, round.cold.steps);
    }
    auto of = [&](auto pick) {
        std::vector<decltype(pick(results.front()))> values;
        for (const Round& round : results)
            values.push_back(pick(round));
        return median(values);
    };
    std::printf("median of %d rounds: first screen %lld ms; cold: longest GUI-thread stall %lld ms, of it busy at most "
                "%.1f ms; warm: longest stall %lld ms, busy at most %.1f ms; load average %s\n",
                rounds, static_cast<long long>(of([](const Round& r) { return r.firstScreenMs; })),
                static_cast<long long>(of([](const Round& r) { return r.cold.longestStallMs; })),
                of([](const Round& r) { return r.cold.longestBusyMs; }),
                static_cast<long long>(of([](const Round& r) { return r.warm.longestStallMs; })),
                of([](const Round& r) { return r.warm.longestBusyMs; }), loadAverage().constData());
    return 0;
}
