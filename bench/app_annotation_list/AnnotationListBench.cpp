// The annotation list over a generated 2,000-page file with 10,000 annotations, 2,000 replies
// and 1,000 state replies, as the sidebar binds to it:
// - the kit loads every page's annotation list in the background and the list is rebuilt once:
//   within 500 ms, and the main thread never held for more than 16 ms by the load;
// - a rebuild after a filter is applied: within 50 ms;
// - one search over every row (it runs on the main thread at each keystroke): within 16 ms.
// Each is measured over several rounds (binding over a newly opened document each time) and
// judged by its median; the machine's load average is told before and after.
//
// `--rows FILE` writes every row of the full list and of the filtered one, with their states
// and replies, so that the lists of two builds can be compared.

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationManager.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "annotations/list/ZQAnnotationReplyIndex.h"
#include "annotations/list/ZQAnnotationReplyModel.h"
#include "annotations/list/ZQNoteOutlineFilterChoices.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/NotificationCenter.h"
#include "support/FixtureFolder.h"

#include "../common/AnnotatedListFile.h"
#include "../common/Median.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using orlo::bench::kPages;

constexpr int kBindRounds = 5;
constexpr int kApplyRounds = 15;
constexpr int kSearchRounds = 9;

double ms(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// The processor time of the whole program, every thread: on a loaded machine the wall-clock
// times wait for other programs, this does not.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

using orlo::bench::median;

// Wall-clock and processor times of the rounds of one measure.
struct Rounds {
    std::vector<double> wall, cpu;
    void add(double w, double c)
    {
        wall.push_back(w);
        cpu.push_back(c);
    }
    double medianWall() const { return median(wall); }
    QString summary() const
    {
        return QString::asprintf("median %.1f ms (fastest %.1f, slowest %.1f), median processor time %.1f ms",
                                 median(wall), *std::min_element(wall.begin(), wall.end()),
                                 *std::max_element(wall.begin(), wall.end()), median(cpu));
    }
};

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

// One line per section and row, the row's replies under it.
void writeRows(std::FILE* out, const char* title, const ZQAnnotationManager& manager)
{
    using namespace TPDFAnnotationListLookups;
    std::fprintf(out, "== %s: %zu rows\n", title, manager.allInfoModels.size());
    for (const auto& section : manager.allPageModes) {
        std::fprintf(out, "page %llu%s\n", (unsigned long long)section->pageIndex, section->isExpand ? "" : " collapsed");
        for (const auto& row : section->annotationModels) {
            const TPDFAnnotation& a = *row->annotation;
            const int64_t marked = row->replyIndex ? row->replyIndex->markedState(a) : -1;
            const int64_t review = row->replyIndex ? row->replyIndex->reviewState(a) : -1;
            std::fprintf(out, "  %s | %s | %s | %s | marked %lld review %lld | %zu replies\n",
                         qPrintable(listedType(a)), qPrintable(a.userName()),
                         qPrintable(a.modificationDateString().value_or(QString())),
                         qPrintable(listDisplayString(a)), (long long)marked, (long long)review,
                         row->replyAnnotationModels.size());
            for (const auto& reply : row->replyAnnotationModels)
                std::fprintf(out, "    reply %s | %s | %.2f\n", qPrintable(reply->annotation->userName()),
                             qPrintable(reply->annotation->contents()), reply->itemHeight);
        }
    }
}

struct Binding {
    double wall = 0, cpu = 0, load = 0, loadCpu = 0, firstRebuild = 0, firstRebuildCpu = 0, longestBlock = 0;
    size_t rows = 0;
};

// Opens the file anew, loads its pages' lists in the background, watched by a timer that notes
// how long the main thread was away between its ticks, then rebuilds the list once.
Binding bindList(QApplication& app, const QString& folder, ZQAnnotationManager& manager,
             std::shared_ptr<TPDFDocument>& document)
{
    Binding result;
    document = orlo::bench::openAnnotatedListFile(folder);
    if (!document)
        return result;
    QElapsedTimer bindTimer, tick;
    bool loaded = false;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFDocumentDidLoadPageAnnotationsNotification), document.get(),
        [&](const orlo::Notification&) { loaded = true; });
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        result.longestBlock = std::max(result.longestBlock, ms(tick));
        tick.restart();
    });
    const double cpu = cpuMs();
    bindTimer.start();
    tick.start();
    watch.start();
    document->loadPageAnnotationsInBackground();
    while (!loaded)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    watch.stop();
    result.load = ms(bindTimer);
    result.loadCpu = cpuMs() - cpu;
    QElapsedTimer rebuild;
    rebuild.start();
    manager.reloadData(document);
    result.firstRebuild = ms(rebuild);
    result.firstRebuildCpu = cpuMs() - cpu - result.loadCpu;
    result.wall = ms(bindTimer);
    result.cpu = cpuMs() - cpu;
    result.rows = manager.allInfoModels.size();
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString rowsFile;
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--rows")); at >= 0 && at + 1 < arguments.size())
        rowsFile = arguments.at(at + 1);
    const QString path = home.path() + "/annotated.pdf";
    const QString loadBefore = loadAverage();

    // Binding, each round over a document opened anew with a list of its own.
    Rounds binding, loads, firstRebuilds;
    std::vector<double> blocks;
    size_t listed = 0;
    std::shared_ptr<TPDFDocument> document;
    auto manager = std::make_unique<ZQAnnotationManager>();
    for (int round = 0; round < kBindRounds; ++round) {
        manager = std::make_unique<ZQAnnotationManager>();
        document.reset();
        const Binding b = bindList(app, home.path(), *manager, document);
        if (!document)
            return 2;
        binding.add(b.wall, b.cpu);
        loads.add(b.load, b.loadCpu);
        firstRebuilds.add(b.firstRebuild, b.firstRebuildCpu);
        blocks.push_back(b.longestBlock);
        listed = b.rows;
    }
    std::FILE* rows = rowsFile.isEmpty() ? nullptr : std::fopen(QFile::encodeName(rowsFile).constData(), "w");
    if (rows)
        writeRows(rows, "every annotation", *manager);

    // A filter applied: two authors, then the rebuild.
    ZQNoteOutlineFilterChoices{{}, {}, {"Alice", "Bob"}, {}}.write(path);
    Rounds apply;
    QElapsedTimer rebuild;
    for (int round = 0; round < kApplyRounds; ++round) {
        const double cpu = cpuMs();
        rebuild.restart();
        manager->reloadData(document);
        apply.add(ms(rebuild), cpuMs() - cpu);
    }
    const size_t filtered = manager->allInfoModels.size();
    if (rows) {
        writeRows(rows, "Alice and Bob", *manager);
        std::fclose(rows);
    }
    ZQNoteOutlineFilterChoices{}.write(path);
    manager->reloadData(document);

    // Searches, as keystrokes: the first fills the row texts, the later ones use them.
    manager->isSearchMode = true;
    QElapsedTimer search;
    search.start();
    manager->search("c");
    const double firstSearch = ms(search);
    Rounds searches;
    for (int round = 0; round < kSearchRounds; ++round) {
        for (const char* text : {"ca", "note 12", "about"})
            manager->search(text);
        const double cpu = cpuMs();
        search.restart();
        manager->search("cat");
        searches.add(ms(search), cpuMs() - cpu);
    }

    const double bindTime = binding.medianWall();
    const double block = median(blocks);
    const double applyTime = apply.medianWall();
    const double catTime = searches.medianWall();
    std::printf("annotation list over %d pages, %zu rows listed; load average before %s, after %s\n", kPages, listed,
                qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("background load (%d rounds): %s\n", kBindRounds, qPrintable(loads.summary()));
    std::printf("longest main-thread block during the load: median %.1f ms, worst %.1f ms (target 16): %s\n", block,
                *std::max_element(blocks.begin(), blocks.end()), block <= 16 ? "met" : "NOT met");
    std::printf("first rebuild: %s\n", qPrintable(firstRebuilds.summary()));
    std::printf("binding in all: %s (target 500): %s\n", qPrintable(binding.summary()),
                bindTime <= 500 ? "met" : "NOT met");
    std::printf("rebuild after a filter (%zu rows, %d rounds): %s (target 50): %s\n", filtered, kApplyRounds,
                qPrintable(apply.summary()), applyTime <= 50 ? "met" : "NOT met");
    std::printf("first search over every row: %.1f ms; \"cat\" (%d rounds): %s (target 16): %s\n", firstSearch,
                kSearchRounds, qPrintable(searches.summary()), catTime <= 16 ? "met" : "NOT met");
    return block <= 16 && bindTime <= 500 && applyTime <= 50 && catTime <= 16 ? 0 : 1;
}
