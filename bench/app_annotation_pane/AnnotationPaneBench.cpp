// The annotations pane bound to a page view over the generated 10,000-annotation file:
// - scrolling from the first row to the last, a step of 120 points at a time, as a wheel does:
//   no step holds the main thread over 16 ms;
// - expanding the replies of every row and scrolling through again: the same;
// - the row widgets stay bounded by what fits on screen, and so does the memory scrolling adds.
// Each pass runs several rounds; the figures are the medians of the rounds, with the worst round
// and the machine's load beside them, since a shared machine's other work shows up as stalls.
// Usage: app_annotation_pane_bench [rounds]   (5 by default)

#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "sidebar/annotationlist/ZQAnnotationListController.h"
#include "pdfview/TPDFListView.h"

#include "document/TPDFDocument.h"

#include "../common/AnnotatedListFile.h"
#include "../common/Median.h"
#include "../common/ResidentMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double ms(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// The processor time of the calling thread: what a step costs the GUI thread itself, apart from
// the time it waits for the engine queue or for a loaded machine.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

struct Pass {
    double longest = 0;
    double longestCpu = 0;  // the GUI thread's processor time in its most costly step
    double total = 0;
    int steps = 0;
    int widgets = 0;
    double mean() const { return total / std::max(1, steps); }
};

// Every step is one scroll and the paint it causes, timed as the main thread spends it.
Pass scrollThrough(QApplication& app, ZQAnnotationListController& list)
{
    Pass pass;
    ZQAnnotationListCollectionView& rows = *list.collectionView;
    rows.scrollToPoint(QPointF(0, 0));
    app.processEvents();
    QScrollBar* bar = rows.verticalScrollBar();
    while (true) {
        QElapsedTimer step;
        step.start();
        const double cpu = threadCpuMs();
        bar->setValue(bar->value() + 120);
        rows.viewport()->repaint();
        app.processEvents();
        const double spent = ms(step);
        pass.longest = std::max(pass.longest, spent);
        pass.longestCpu = std::max(pass.longestCpu, threadCpuMs() - cpu);
        pass.total += spent;
        ++pass.steps;
        pass.widgets = std::max(pass.widgets, rows.pooledWidgetCount());
        if (bar->value() >= bar->maximum())
            break;
    }
    return pass;
}

void setExpanded(ZQAnnotationListController& list, bool expanded)
{
    for (const auto& page : list.annotManager.allPageModes)
        for (const auto& model : page->annotationModels)
            model->isExpand = expanded;
}

using orlo::bench::median;

struct Figures {
    std::vector<double> longest, longestCpu, mean;
    int steps = 0;
    int widgets = 0;
    void add(const Pass& pass)
    {
        longest.push_back(pass.longest);
        longestCpu.push_back(pass.longestCpu);
        mean.push_back(pass.mean());
        steps = pass.steps;
        widgets = std::max(widgets, pass.widgets);
    }
    double worst() const { return longest.empty() ? 0 : *std::max_element(longest.begin(), longest.end()); }
    bool met() const { return median(longest) <= 16; }
    void print(const char* what) const
    {
        std::printf("%s: %d steps a round; longest step median %.1f ms (worst round %.1f ms, %.1f ms of GUI-thread "
                    "processor time), mean step median %.2f ms (target 16): %s\n",
                    what, steps, median(longest), worst(), median(longestCpu), median(mean), met() ? "met" : "NOT met");
        std::printf("  longest step of each round:");
        for (double value : longest)
            std::printf(" %.1f", value);
        std::printf(" ms\n");
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto document = orlo::bench::openAnnotatedListFile(home.path());
    if (!document)
        return 2;
    const QByteArray loadBefore = loadAverage();
    TPDFListView view;
    view.resize(600, 700);
    view.setDocument(document);
    ZQAnnotationListController list;
    QElapsedTimer bind;
    bind.start();
    list.setPdfView(&view);
    const double bindTime = ms(bind);
    list.view()->resize(280, 800);
    list.view()->show();
    // The pages' annotation lists are read in the background; the list is made again once they
    // are all in, and only then has every row.
    QElapsedTimer load;
    load.start();
    while (document->isLoadingPageAnnotations() && load.elapsed() < 60000) {
        app.processEvents();
        QThread::msleep(1);
    }
    app.processEvents();
    const double loadTime = ms(load);
    const size_t rowCount = list.annotManager.allInfoModels.size();
    if (rowCount < size_t(orlo::bench::kPages * orlo::bench::kPerPage)) {
        std::printf("the list holds %zu rows after %.0f ms: the pages' annotations never came in\n", rowCount, loadTime);
        return 2;
    }
    const long before = orlo::bench::rssKiB();

    Figures plain, expanded;
    std::vector<double> expandTimes;
    long afterPlain = before, afterExpanded = before;
    for (int round = 0; round < rounds; ++round) {
        setExpanded(list, false);
        list.collectionView->invalidateLayout();
        plain.add(scrollThrough(app, list));
        afterPlain = std::max(afterPlain, orlo::bench::rssKiB());
        // Every row shows its replies: one layout pass over all of them, then the same scroll.
        QElapsedTimer expand;
        expand.start();
        setExpanded(list, true);
        list.collectionView->invalidateLayout();
        expandTimes.push_back(ms(expand));
        expanded.add(scrollThrough(app, list));
        afterExpanded = std::max(afterExpanded, orlo::bench::rssKiB());
    }
    const double expandTime = median(expandTimes);

    std::printf("annotations pane over %d pages, %zu rows, bound in %.1f ms, the pages' annotations in after %.0f ms\n",
                orlo::bench::kPages, rowCount, bindTime, loadTime);
    std::printf("%d rounds; load average %s before, %s after (%d CPUs)\n", rounds, loadBefore.constData(),
                loadAverage().constData(), QThread::idealThreadCount());
    plain.print("scrolling through every row");
    std::printf("expanding every row's replies: median %.1f ms (target 16): %s\n", expandTime,
                expandTime <= 16 ? "met" : "NOT met");
    expanded.print("scrolling through again, expanded");
    std::printf("widgets kept: at most %d rows and headers; memory %ld KiB before, at most +%ld KiB while scrolling, "
                "+%ld KiB while scrolling expanded\n",
                std::max(plain.widgets, expanded.widgets), before, afterPlain - before, afterExpanded - before);
    const bool met = plain.met() && expanded.met() && expandTime <= 16 && std::max(plain.widgets, expanded.widgets) < 60;
    return met ? 0 : 1;
}
