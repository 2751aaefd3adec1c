// The annotations pane bound to a page view over the generated 10,000-annotation file:
// - scrolling from the first row to the last, a step of 120 points at a time, as a wheel does:
//   no step holds the main thread over 16 ms;
// - expanding the replies of every row and scrolling through again: the same;
// - the row widgets stay bounded by what fits on screen, and so does the memory scrolling adds.

#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "annotations/pane/ZQAnnotationListController.h"
#include "pdfview/TPDFListView.h"

#include "document/TPDFDocument.h"

#include "../common/AnnotatedListFile.h"
#include "../common/ResidentMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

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

struct Pass {
    double longest = 0;
    double longestCpu = 0;  // the GUI thread's processor time in its most costly step
    double total = 0;
    int steps = 0;
    int widgets = 0;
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

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ORLO_SETTINGS_FILE", QFile::encodeName(home.path() + "/settings.conf"));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto document = orlo::bench::openAnnotatedListFile(home.path());
    if (!document)
        return 2;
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
    app.processEvents();
    const size_t rowCount = list.annotManager.allInfoModels.size();
    const long before = orlo::bench::rssKiB();

    const Pass plain = scrollThrough(app, list);
    const long afterPlain = orlo::bench::rssKiB();

    // Every row shows its replies: one layout pass over all of them, then the same scroll.
    QElapsedTimer expand;
    expand.start();
    for (const auto& page : list.annotManager.allPageModes)
        for (const auto& model : page->annotationModels)
            model->isExpand = true;
    list.collectionView->invalidateLayout();
    const double expandTime = ms(expand);
    const Pass expanded = scrollThrough(app, list);
    const long afterExpanded = orlo::bench::rssKiB();

    std::printf("annotations pane over %d pages, %zu rows, bound in %.1f ms\n", orlo::bench::kPages, rowCount, bindTime);
    std::printf("scrolling through every row: %d steps, longest %.1f ms (%.1f ms of GUI-thread processor time), mean "
                "%.2f ms (target 16): %s\n",
                plain.steps, plain.longest, plain.longestCpu, plain.total / std::max(1, plain.steps),
                plain.longest <= 16 ? "met" : "NOT met");
    std::printf("expanding every row's replies: %.1f ms (target 16): %s\n", expandTime, expandTime <= 16 ? "met" : "NOT met");
    std::printf("scrolling through again, expanded: %d steps, longest %.1f ms (%.1f ms of GUI-thread processor time), "
                "mean %.2f ms (target 16): %s\n",
                expanded.steps, expanded.longest, expanded.longestCpu, expanded.total / std::max(1, expanded.steps),
                expanded.longest <= 16 ? "met" : "NOT met");
    std::printf("widgets kept: at most %d rows and headers; memory %ld KiB before, +%ld KiB after scrolling, +%ld KiB "
                "after the expanded scroll\n",
                std::max(plain.widgets, expanded.widgets), before, afterPlain - before, afterExpanded - before);
    const bool met = plain.longest <= 16 && expanded.longest <= 16 && expandTime <= 16 &&
                     std::max(plain.widgets, expanded.widgets) < 60;
    return met ? 0 : 1;
}
