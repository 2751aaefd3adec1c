// Select All, then Copy, over a whole manual shown in the page view, as a user does it: the
// view is shown and its first page drawn, then the commands run while a 1 ms heartbeat on the
// GUI thread measures its longest stall. Resident memory is read before, at the peak and after
// the selection is cleared.
#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "page/TPDFPage.h"
#include "text/TPDFSelection.h"
#include "view/TPDFView.h"
#include "ViewBenchSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Reads the line "VmRSS: N kB": the six characters of the label are cut off, the padding is
// trimmed and the first word is the number in KiB. Returns 0 when the file or the line is not
// there.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// An empty result means that one of the two tools did not exit with 0, and main stops on it. The
// second step repacks the plain file with object streams and compression, and it needs the first
// one's output.
QString makeManual(const QString& folder)
{
    const QString plain = folder + "/plain.pdf", file = folder + "/manual.pdf";
    if (QProcess::execute("/usr/bin/python3", {QStringLiteral(ORLO_MAKE_MANUAL), "text", "2500", plain}) != 0 ||
        QProcess::execute("qpdf", {"--object-streams=generate", "--compress-streams=y", plain, file}) != 0)
        return {};
    return file;
}

// Times are in milliseconds and memory in KiB. The four memory readings are in the order taken,
// with the peak sampled throughout: before the commands, during them, after the selection is
// cleared, and after the clipboard is emptied too.
struct Run {
    double selectMs = 0, copyMs = 0, stallMs = 0;
    long before = 0, peak = 0, cleared = 0, after = 0;
    qsizetype copied = 0;
};

// Keeps the GUI thread's events running until the condition holds or the limit passes, and does
// not report which of the two ended it. A condition that stays false turns it into a plain wait
// with live events, as the settling pauses in runOnce use it.
template <typename Done>
void spinUntil(Done done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
}

Run runOnce(const QString& file)
{
    Run run;
    auto document = TPDFDocument::createWithURL(file);
    if (!document || document->pageCount() == 0) {
        std::fprintf(stderr, "kit_select_all_bench: cannot open %s\n", qPrintable(file));
        std::exit(1);
    }
    TPDFView view;
    view.resize(1000, 1100);
    view.show();
    view.setDocument(document);
    spinUntil([&] { return visibleDrawn(view); }, 20000);
    spinUntil([] { return false; }, 300);
    // The clipboard has to be empty here, because the copy is later taken as done once the
    // clipboard has text. Old contents would end that wait at once.
    QGuiApplication::clipboard()->clear();
    run.before = residentKiB();

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    // The gap between two beats is the time the event loop was kept from running, including the
    // normal 1 ms interval. Memory is sampled on the same beat, so a short peak inside a stall can
    // fall between two samples.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        run.peak = std::max(run.peak, residentKiB());
    });
    heartbeat.start(1);
    // Starts the first gap right before the command. If selectAll() held the thread for 40 ms, the
    // first beat would record at least 40 ms.
    last = clock.nsecsElapsed();
    view.selectAll();
    // Selecting may go on after selectAll() has returned, so the time runs until the view says it
    // has finished, or for two minutes at most.
    spinUntil([&] { return !view.isSelectingAll(); }, 120000);
    run.selectMs = clock.nsecsElapsed() / 1e6;
    QElapsedTimer copying;
    copying.start();
    view.copy();
    spinUntil([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 120000);
    run.copyMs = copying.nsecsElapsed() / 1e6;
    // A few frames with the selection drawn.
    spinUntil([] { return false; }, 200);
    // Stopped before the clipboard text is fetched and the selection cleared, so that neither
    // counts as a stall. The 200 ms of drawing just before does count.
    heartbeat.stop();
    run.stallMs = longest / 1e6;
    run.copied = QGuiApplication::clipboard()->text().size();
    run.peak = std::max(run.peak, residentKiB());

    view.clearSelection();
    spinUntil([] { return false; }, 500);
    // The selection is gone but the copied text is still on the clipboard. The later reading is
    // taken with the clipboard emptied, so the difference between them points to what the copy
    // held.
    run.cleared = residentKiB();
    // Another program takes the clipboard over.
    QGuiApplication::clipboard()->clear();
    spinUntil([] { return false; }, 500);
    run.after = residentKiB();
    std::printf("  text pages kept by pages: %lld, page texts held by selections: %lld\n",
                static_cast<long long>(TPDFPage::keptTextPageCount()),
                static_cast<long long>(TPDFSelection::heldPageTextCount()));
    view.setDocument(nullptr);
    return run;
}

// An even count gives the mean of the two middle values: 10, 20, 30 and 50 give 25. The list must
// not be empty, as n / 2 - 1 would wrap around.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TPDFKit::sharedInstance();
    // Each run is a process of its own, so that no run starts from what an earlier one left.
    if (argc > 2 && QByteArray(argv[1]) == "--run") {
        const Run run = runOnce(QString::fromLocal8Bit(argv[2]));
        // This line is the whole interface between child and parent. The order and number of the
        // fields must match the sscanf in the parent, which wants all eight.
        std::printf("figures %f %f %f %ld %ld %ld %ld %lld\n", run.selectMs, run.copyMs, run.stallMs, run.before, run.peak,
                    run.cleared, run.after, static_cast<long long>(run.copied));
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir folder;
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : makeManual(folder.path());
    if (file.isEmpty()) {
        std::fprintf(stderr, "kit_select_all_bench: could not make the manual\n");
        return 1;
    }
    QFile loadFile(QStringLiteral("/proc/loadavg"));
    loadFile.open(QIODevice::ReadOnly);
    std::printf("kit_select_all_bench: %s, load average %s\n", qPrintable(file),
                loadFile.readAll().trimmed().constData());
    std::vector<double> total, select, copy, stall, held, growth;
    for (int r = 0; r < runs; ++r) {
        QProcess child;
        // Starts this same program with --run. A child that has not ended after five minutes has
        // printed no figures line, so the check below ends the benchmark.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), file});
        child.waitForFinished(300000);
        Run run;
        long long copied = 0;
        bool read = false;
        // The figures line is parsed, and other lines, such as the text page counts, are passed on
        // to the parent's output.
        for (const QByteArray& out : child.readAllStandardOutput().split('\n')) {
            if (out.startsWith("figures "))
                read = std::sscanf(out.constData(), "figures %lf %lf %lf %ld %ld %ld %ld %lld", &run.selectMs, &run.copyMs,
                                   &run.stallMs, &run.before, &run.peak, &run.cleared, &run.after, &copied) == 8;
            else if (!out.isEmpty())
                std::printf("%s\n", out.constData());
        }
        if (!read) {
            std::fprintf(stderr, "kit_select_all_bench: run %d gave no figures\n", r + 1);
            return 1;
        }
        run.copied = copied;
        std::printf("run %d: Select All %.0f ms, Copy %.0f ms (%lld characters), longest GUI stall %.1f ms; "
                    "resident %ld MiB before, %ld MiB at the peak, %ld MiB with the selection cleared and the copy "
                    "still on the clipboard, %ld MiB with the clipboard taken over\n",
                    r + 1, run.selectMs, run.copyMs, static_cast<long long>(run.copied), run.stallMs,
                    run.before / 1024, run.peak / 1024, run.cleared / 1024, run.after / 1024);
        total.push_back(run.selectMs + run.copyMs);
        select.push_back(run.selectMs);
        copy.push_back(run.copyMs);
        stall.push_back(run.stallMs);
        // Growth as a percentage of the starting memory: from 200 MiB to 230 MiB is 15. The lower
        // bound of 1 avoids a division by zero when the memory could not be read and came back as
        // 0.
        held.push_back(100.0 * (run.cleared - run.before) / std::max(1L, run.before));
        growth.push_back(100.0 * (run.after - run.before) / std::max(1L, run.before));
    }
    // Both figures need at least one value. That holds because the run count is at least 1 and a
    // failed run leaves main before this point.
    const auto line = [](const char* what, const std::vector<double>& values) {
        std::printf("%s: min %.1f, median %.1f\n", what, *std::min_element(values.begin(), values.end()), median(values));
    };
    line("Select All and Copy done (ms)", total);
    line("Select All (ms)", select);
    line("Copy (ms)", copy);
    line("longest GUI stall (ms)", stall);
    line("resident memory, selection cleared, copy on the clipboard, against before (%)", held);
    line("resident memory, selection cleared, clipboard taken over, against before (%)", growth);
    return 0;
}
