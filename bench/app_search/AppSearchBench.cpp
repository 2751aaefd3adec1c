// The sidebar search pane on a generated many-page file: every figure is printed beside the
// target it is held to. The kit's findString runs on the same file in the same run.

#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "pdfview/TPDFListView.h"
#include "search/ZQBotaSearchViewController.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "widgets/ZQCustomTextFields.h"

#include "../common/GeneratedPdf.h"

#include "platform/SettingsStore.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QPixmap>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The process's processor time (user and system, every thread) in milliseconds: on a loaded
// machine it moves far less than the wall clock with the time spent waiting for a processor.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The GUI thread's own processor time in milliseconds: what a step cost it, without the time it
// waited for a processor on a loaded machine.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The machine's load: processors and the one-minute load average.
std::string machineLoad()
{
    double load[3] = {0, 0, 0};
    const int got = getloadavg(load, 3);
    char text[96];
    std::snprintf(text, sizeof text, "%ld processors, load average %.2f %.2f %.2f", sysconf(_SC_NPROCESSORS_ONLN),
                  got > 0 ? load[0] : -1.0, got > 1 ? load[1] : -1.0, got > 2 ? load[2] : -1.0);
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Every page: twelve lines of prose with "needle" once and "the" twice a line.
std::string writeTextPdf(const std::string& path, int pages)
{
    return orlo::bench::writeGeneratedPdf(path, pages, [](int i) {
        std::ostringstream content;
        content << "BT /F1 11 Tf 72 740 Td 15 TL ";
        for (int line = 0; line < 12; ++line) {
            content << "(Row " << line << " on sheet " << (i + 1) << ": the river runs past the mill";
            if (line == 6)
                content << " and a needle";
            content << ") ' ";
        }
        content << "ET";
        return content.str();
    });
}

// The debounce's QTimer, noting when each shot fires.
class TimedClock : public ZQSearchClock {
public:
    TimedClock() { m_timer.setSingleShot(true); }
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, [this, fire = std::move(fire)] {
            firedAt = Clock::now();
            cpuAtFire = cpuMs();
            fire();
        });
        m_timer.start(int(delay.count()));
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    Clock::time_point firedAt;
    double cpuAtFire = 0;

private:
    QTimer m_timer;
};

// The longest gap between ticks of a 1 ms main-thread timer: what the GUI thread was held.
class StallMeter {
public:
    StallMeter()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            if (m_running)
                longest = std::max(longest, ms(now - m_last));
            m_last = now;
            m_running = true;
        });
        m_timer.setTimerType(Qt::PreciseTimer);
    }
    void begin()
    {
        longest = 0;
        m_running = false;
        m_timer.start(1);
    }
    void end() { m_timer.stop(); }
    double longest = 0;

private:
    QTimer m_timer;
    Clock::time_point m_last;
    bool m_running = false;
};

// The event loop until `done`, asleep between events as the application's own loop is: a busy
// loop here would take a processor from the search it waits for, which the kit's search, run
// on a blocked main thread, does not pay. The wake-up timer only bounds a missed condition.
template <class Done>
void spin(Done done)
{
    QTimer wake;
    wake.start(10);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

std::string joined(const std::vector<double>& values)
{
    std::string text;
    char one[32];
    for (const double v : values) {
        std::snprintf(one, sizeof one, "%s%.1f", text.empty() ? "" : " ", v);
        text += one;
    }
    return text;
}

// Wall and processor milliseconds of one run.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

Timing kitSearch(TPDFDocument& document, const QString& word, size_t* hits)
{
    const auto start = Clock::now();
    const double cpu = cpuMs();
    const auto result = document.findString(word, 0);
    const Timing timing{ms(Clock::now() - start), cpuMs() - cpu};
    size_t found = 0;
    if (result)
        for (const auto& page : *result)
            found += page.size();
    *hits = found;
    return timing;
}

struct Bench {
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    std::shared_ptr<TimedClock> clock = std::make_shared<TimedClock>();
    ZQBotaSearchViewController pane;
    StallMeter stalls;

    explicit Bench(const std::string& path)
    {
        document = TPDFDocument::createWithURL(QString::fromStdString(path));
        view.resize(600, 700);
        view.setDocument(document);
        if (!qEnvironmentVariableIsSet("BENCH_NO_VIEW"))
            view.show();
        pane.setHanddler(ZQNSearchHanddler::create(clock));
        pane.setPdfView(&view);
        pane.resize(280, 800);
        pane.show();
        QCoreApplication::processEvents();
    }
    ZQNSearchHanddler& engine() { return *pane.handdler(); }

    // Typed into the field; timed from the debounce's shot to the list drawn.
    // With `longestStall`, the GUI thread's longest stall is measured too: its 1 ms timer costs
    // the GUI thread time the kit's search does not pay, so the timed rounds go without it.
    Timing searchToDrawn(const QString& word, double* longestStall = nullptr)
    {
        pane.topContentView_->searchInput_->clear();
        QCoreApplication::processEvents();
        const QString previous = engine().searchKey.value_or(QString());
        if (longestStall)
            stalls.begin();
        pane.topContentView_->searchInput_->setText(word);
        spin([&] { return engine().searchKey == word && engine().searchKey != previous; });
        pane.tableView->viewport()->repaint();
        const auto drawn = Clock::now();
        const double cpu = cpuMs();
        if (longestStall) {
            stalls.end();
            *longestStall = stalls.longest;
        }
        return {ms(drawn - clock->firedAt), cpu - clock->cpuAtFire};
    }

    // The batched layout's remaining batches, until the last row has its place and the list's
    // height has then stayed the same for a second; the GUI thread's longest stall meanwhile.
    // (The scroll bar's range is set as the layout starts and again as it ends: a slow layout
    // keeps it still for longer than a second, so its stillness alone does not tell.)
    double finishLayout()
    {
        QScrollBar* bar = pane.tableView->verticalScrollBar();
        QAbstractItemModel* model = pane.tableView->model();
        const auto lastRowPlaced = [&] {
            const int rows = model->rowCount();
            return rows == 0 || pane.tableView->visualRect(model->index(rows - 1, 0)).isValid();
        };
        stalls.begin();
        int last = -1;
        QElapsedTimer still, waited;
        still.start();
        waited.start();
        while ((still.elapsed() < 1000 || !lastRowPlaced()) && waited.elapsed() < 120000) {
            runEventsFor(5);
            if (bar->maximum() != last) {
                last = bar->maximum();
                still.restart();
            }
        }
        stalls.end();
        return stalls.longest;
    }

    // One pass over the whole list from the top, a page at a time, each step drawn.
    struct ScrollRound {
        int steps = 0;
        bool reachedEnd = false;
        double longestStep = 0;     // wall, one step
        double medianStep = 0;
        int overBudget = 0;         // steps over 16 ms, wall
        double longestStepCpu = 0;  // the GUI thread's own processor time, one step
        double longestGap = 0;      // longest gap between the 1 ms timer's ticks
        bool relaidOut = false;     // the list's height changed during the round
        int height = 0;
    };
    // With BENCH_PICTURES set, the first steps' pictures of the list go to that folder, named
    // by `picturePrefix`: two builds' pictures compare byte for byte.
    QString pictures = qEnvironmentVariable("BENCH_PICTURES");
    QString picturePrefix;
    ScrollRound scrollThrough()
    {
        QScrollBar* bar = pane.tableView->verticalScrollBar();
        bar->setValue(0);
        QCoreApplication::processEvents();
        ScrollRound round;
        std::vector<double> steps;
        const int height = bar->maximum();
        stalls.begin();
        while (bar->value() < bar->maximum() && round.steps < 20000) {
            const auto start = Clock::now();
            const double cpu = threadCpuMs();
            bar->setValue(bar->value() + bar->pageStep());
            pane.tableView->viewport()->repaint();
            QCoreApplication::processEvents();
            const double step = ms(Clock::now() - start);
            round.longestStepCpu = std::max(round.longestStepCpu, threadCpuMs() - cpu);
            round.longestStep = std::max(round.longestStep, step);
            round.overBudget += step > 16 ? 1 : 0;
            steps.push_back(step);
            if (!pictures.isEmpty() && round.steps < 40)
                pane.tableView->viewport()->grab().save(
                    QStringLiteral("%1/%2-%3.png").arg(pictures, picturePrefix).arg(round.steps, 3, 10, QLatin1Char('0')));
            ++round.steps;
        }
        stalls.end();
        round.reachedEnd = bar->value() >= bar->maximum();
        round.relaidOut = bar->maximum() != height;
        round.height = bar->maximum();
        round.medianStep = median(steps);
        round.longestGap = stalls.longest;
        return round;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The app's colours and fonts, as it loads them at start: the rows are drawn in them.
    ComponentLibrary* library = ComponentLibrary::shared();
    library->autoAppearance = false;
    library->isOrloPDFApp = true;
    library->parserExcel(QString());
    TPDFKit::sharedInstance();
    const int pages = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    orlo::SettingsStore::standard().setValue(kBotaSearchCaseSensitiveKey, false);
    orlo::SettingsStore::standard().setValue(kBotaSearchWholeWordsKey, false);

    char folder[] = "/tmp/orlo-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string path = writeTextPdf(std::string(folder) + "/search.pdf", pages);
    Bench bench(path);

    // The pane and the kit's findString take turns, round by round, the one going first
    // alternating, so that the machine's drift over the run falls on both alike; the figure is
    // the median of the rounds' ratios, printed with their spread.
    const int rounds = std::max(3, qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0
                                       ? qEnvironmentVariableIntValue("BENCH_ROUNDS")
                                       : 9);
    const int scrollRounds = qEnvironmentVariableIntValue("BENCH_SCROLL_ROUNDS") > 0
                                 ? qEnvironmentVariableIntValue("BENCH_SCROLL_ROUNDS")
                                 : 5;
    std::printf("sidebar search, %d pages, %d rounds, %d scroll rounds; %s\n", pages, rounds, scrollRounds,
                machineLoad().c_str());
    for (const QString& word : {QStringLiteral("needle"), QStringLiteral("the")}) {
        size_t kitHits = 0;
        std::vector<double> kit, pane, ratio, cpuRatio, stall;
        for (int round = 0; round < rounds; ++round) {
            Timing k, p;
            const auto runKit = [&] { k = kitSearch(*bench.document, word, &kitHits); };
            const auto runPane = [&] { p = bench.searchToDrawn(word); };
            if (round % 2 == 0) {
                runKit();
                runPane();
            } else {
                runPane();
                runKit();
            }
            kit.push_back(k.wall);
            pane.push_back(p.wall);
            ratio.push_back(p.wall / k.wall);
            cpuRatio.push_back(p.cpu / k.cpu);
        }
        // The GUI thread's longest stall from typing to the list drawn, and over the rest of the
        // batched layout, in each of a few runs.
        std::vector<double> layout;
        for (int run = 0; run < 3; ++run) {
            double longest = 0;
            bench.searchToDrawn(word, &longest);
            stall.push_back(longest);
            layout.push_back(bench.finishLayout());
        }
        {
            auto token = std::make_shared<TPDFDocument::FindCancelToken>();
            const auto t0 = Clock::now();
            const auto found = bench.document->findString(word, 0, token);
            const auto t1 = Clock::now();
            const auto built = ZQNSearchHanddler::buildResults(found, word, ZQNSearchHanddler::highlightColor());
            const auto t2 = Clock::now();
            std::printf("  [phases] token search %.1f ms, building %zu results %.1f ms\n", ms(t1 - t0),
                        built.second.size(), ms(t2 - t1));
        }
        std::printf("  \"%s\": %zu hits (kit %zu)\n", qPrintable(word), size_t(bench.engine().resultCount), kitHits);
        std::printf("    (a) shot to list drawn %.1f ms, kit findString %.1f ms (medians): ratio median %.2f, "
                    "spread %.2f-%.2f over %d rounds (target <= 1.10)\n",
                    median(pane), median(kit), median(ratio), *std::min_element(ratio.begin(), ratio.end()),
                    *std::max_element(ratio.begin(), ratio.end()), rounds);
        std::printf("        processor time (every thread) ratio median %.2f, spread %.2f-%.2f\n", median(cpuRatio),
                    *std::min_element(cpuRatio.begin(), cpuRatio.end()),
                    *std::max_element(cpuRatio.begin(), cpuRatio.end()));
        std::printf("    (b) longest GUI stall searching to the list drawn %s ms, over the rest of the layout %s ms "
                    "(per run; target <= 16)\n",
                    joined(stall).c_str(), joined(layout).c_str());
        // Scrolling the whole list top to bottom, round after round: per round the longest step
        // (wall), the steps over 16 ms, and what the longest step cost the GUI thread itself.
        std::vector<double> longest, overBudget, longestCpu;
        QString savedPictures;
        int steps = 0;
        bool reachedEnd = true;
        for (int round = 0; round < scrollRounds; ++round) {
            bench.picturePrefix = round == 0 ? word : QString();
            if (round > 0)
                std::swap(bench.pictures, savedPictures);
            const auto r = bench.scrollThrough();
            if (round > 0)
                std::swap(bench.pictures, savedPictures);
            const double worst = std::max(r.longestStep, r.longestGap);
            longest.push_back(worst);
            overBudget.push_back(r.overBudget);
            longestCpu.push_back(r.longestStepCpu);
            steps = r.steps;
            reachedEnd = reachedEnd && r.reachedEnd;
            std::printf("      scroll round %d: %d steps over %d px%s, longest %.1f ms (step %.1f, timer gap %.1f), median step "
                        "%.2f ms, %d over 16 ms, longest step's GUI-thread processor time %.1f ms\n",
                        round + 1, r.steps, r.height,
                        !r.reachedEnd ? " (end not reached)" : r.relaidOut ? " (the list was laid out anew meanwhile)" : "",
                        worst, r.longestStep,
                        r.longestGap, r.medianStep, r.overBudget, r.longestStepCpu);
        }
        std::printf("    (b) scrolling %d pages of results, %d rounds: longest stall median %.1f ms, max %.1f ms; steps "
                    "over 16 ms median %.0f, max %.0f; longest step's processor time median %.1f ms%s (target <= 16)\n",
                    steps, scrollRounds, median(longest), *std::max_element(longest.begin(), longest.end()),
                    median(overBudget), *std::max_element(overBudget.begin(), overBudget.end()), median(longestCpu),
                    reachedEnd ? "" : ", END NOT REACHED");
    }
    std::printf("  after: %s\n", machineLoad().c_str());

    // (c) A new word while the many-hit search runs: how soon the old one comes back.
    {
        bench.pane.topContentView_->searchInput_->clear();
        QCoreApplication::processEvents();
        // A short pause, so that the second word starts while the first search runs.
        bench.engine().debounceInterval = 0.05;
        std::vector<int> hitsSeen;
        Clock::time_point oldDone, secondFired;
        bool firstDone = false;
        bench.engine().search(QStringLiteral("the"), false, false, nullptr, [&](const ZQSearchSections& sections) {
            oldDone = Clock::now();
            firstDone = true;
            size_t n = 0;
            for (const auto& s : sections)
                n += s->items.size();
            hitsSeen.push_back(int(n));
        });
        spin([&] { return !bench.clock->isActive(); });
        const auto firstFired = bench.clock->firedAt;
        // Let it get well into the file.
        runEventsFor(100);
        bool secondDone = false;
        bench.engine().search(QStringLiteral("needle"), false, false, nullptr,
                              [&](const ZQSearchSections&) { secondDone = true; });
        spin([&] { return !bench.clock->isActive(); });
        secondFired = bench.clock->firedAt;
        spin([&] { return secondDone; });
        std::printf("  (c) old search (%d hits so far, %.0f ms in) stopped %.1f ms after the new one started "
                    "(target <= 50)\n",
                    hitsSeen.empty() ? -1 : hitsSeen[0], ms(secondFired - firstFired),
                    firstDone ? ms(oldDone - secondFired) : -1.0);
    }

    // (d) Publication to the first hit highlighted and drawn.
    {
        bench.pane.topContentView_->searchInput_->clear();
        QCoreApplication::processEvents();
        Clock::time_point published;
        bool done = false;
        bench.engine().search(QStringLiteral("needle"), false, false, nullptr, [&](const ZQSearchSections&) {
            published = Clock::now();
            bench.pane.reloadResults(false);
            bench.view.repaint();
            done = true;
        });
        spin([&] { return done; });
        const auto highlighted = Clock::now();
        std::printf("  (d) first hit highlighted %.1f ms after publication (%zu highlighted; target <= 100)\n",
                    ms(highlighted - published), bench.view.highlightedSelections().size());
    }

    std::remove(path.c_str());
    rmdir(folder);
    return 0;
}
