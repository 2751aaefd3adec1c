// Binding a large document to the page view until the first visible page is fully drawn, then
// scrolling through 200 pages while a heartbeat on the GUI thread measures its longest stall, and
// the resident memory at the first page and after the scroll.
// Arguments: the page count, the render mode (2 draws through the GPU page view), a file to
// read instead of the generated one (a manual of make-manual.py, say), how many pages to scroll
// through (200; 0 for all of them), 1 to hold the pointer over the pages as they pass (the view
// reads the objects and the word under it, which builds text pages) and search the document
// after the scroll, and the number of text pages kit pages keep (their default; a large number
// keeps every page's, as the kit did before it had a limit).
#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "page/TPDFPage.h"
#include "view/CTileImageCache.h"
#include "view/TPDFView.h"
#include "ViewBenchSupport.h"
#include "../common/ResidentMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

QString makeFile(const QString& folder, int pages)
{
    const std::string raw = (folder + "/raw.pdf").toStdString();
    std::ofstream out(raw, std::ios::binary);
    out << "%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Count " << pages << "/Kids[";
    for (int i = 0; i < pages; ++i)
        out << (4 + 2 * i) << " 0 R ";
    out << "]>> endobj\n3 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n";
    for (int i = 0; i < pages; ++i) {
        std::string content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj /F1 10 Tf";
        for (int line = 0; line < 40; ++line)
            content += " 0 -14 Td (Line " + std::to_string(line) + " of a page of the benchmark file, some words to draw.) Tj";
        content += " ET";
        out << (4 + 2 * i) << " 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 3 0 R>>>>"
            << "/Contents " << (5 + 2 * i) << " 0 R>> endobj\n"
            << (5 + 2 * i) << " 0 obj <</Length " << content.size() << ">> stream\n" << content << "\nendstream endobj\n";
    }
    out << "trailer <</Size " << (4 + 2 * pages) << "/Root 1 0 R>>\n%%EOF\n";
    out.close();
    const QString file = folder + "/big.pdf";
    QProcess::execute("qpdf", {QString::fromStdString(raw), file});
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TPDFKit::sharedInstance();
    const int renderMode = argc > 2 ? std::atoi(argv[2]) : 0;
    const int generated = argc > 1 ? std::atoi(argv[1]) : 2000;
    QTemporaryDir folder;
    const QString file = argc > 3 ? QString::fromLocal8Bit(argv[3]) : makeFile(folder.path(), generated);
    auto document = TPDFDocument::createWithURL(file);
    const int pages = document ? int(document->pageCount()) : 0;
    if (pages == 0 || (argc <= 3 && pages != generated)) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(file));
        return 1;
    }
    TPDFView view;
    view.setRenderMode(renderMode);
    view.resize(1000, 1100);
    view.show();
    QApplication::processEvents();

    QElapsedTimer bind;
    bind.start();
    view.setDocument(document);
    while (!visibleDrawn(view) && bind.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    TPDFScrollView* scroll = view.pdfScrollView();
    std::printf("render mode %d, pages %d: bind to first visible page drawn: %lld ms\n", renderMode, pages, static_cast<long long>(bind.elapsed()));
    const long firstPageKiB = orlo::bench::rssKiB();

    // Scroll through 200 pages, one step per 16 ms frame, while a 1 ms heartbeat measures the
    // longest time the GUI thread did not get back to its event loop.
    const int scrollPages = argc > 4 ? std::atoi(argv[4]) : 200;
    const bool pointer = argc > 5 && std::atoi(argv[5]) == 1;
    if (argc > 6 && std::atoll(argv[6]) > 0)
        TPDFPage::setKeptTextPageLimit(std::atoll(argv[6]));
    const int lastPage = scrollPages > 0 ? std::min(pages - 1, scrollPages) : pages - 1;
    const double end = scroll->rectForCellAtIndex(lastPage).y();
    double y = 0;
    qint64 longest = 0, last = 0;
    int over8 = 0, over16 = 0;
    qint64 longestStep = 0;
    int64_t peakBytes = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last) {
            longest = std::max(longest, now - last);
            if (now - last > 8000000)
                ++over8;
            if (now - last > 16000000)
                ++over16;
        }
        last = now;
        peakBytes = std::max(peakBytes, CTileImageCache::sharedCache().bytesHeld());
    });
    QTimer stepper;
    stepper.setTimerType(Qt::PreciseTimer);
    bool done = false;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        y += 350;
        QElapsedTimer step;
        step.start();
        scroll->scrollPoint(QPointF(0, y));
        if (pointer)
            view.areaOfInterestForPoint(QPointF(view.width() / 2.0, view.height() / 2.0));
        longestStep = std::max(longestStep, step.nsecsElapsed());
        if (y >= end)
            done = true;
    });
    heartbeat.start(1);
    stepper.start(16);
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    stepper.stop();
    const double seconds = clock.elapsed() / 1000.0;
    while (!visibleDrawn(view) && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    heartbeat.stop();
    std::printf("scrolled to page %lld in %.2f s; longest GUI-thread stall %.2f ms\n",
                static_cast<long long>(view.currentPageIndex()), seconds, longest / 1e6);
    std::printf("stalls over 8 ms: %d, over 16 ms: %d; longest scroll step (layout, cells) %.2f ms\n", over8, over16,
                longestStep / 1e6);
    std::printf("tile cache: peak %.1f MB held, budget %.0f MB\n", peakBytes / 1048576.0,
                CTileImageCache::sharedCache().byteBudget() / 1048576.0);
    // What the pages left behind keep, once the last ones are drawn.
    const qint64 settle = clock.elapsed();
    while (clock.elapsed() < settle + 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const long scrolledKiB = orlo::bench::rssKiB();
    std::printf("resident memory: %ld MiB at the first page, %ld MiB after the scroll (%+ld MiB); text pages kept %lld\n",
                firstPageKiB / 1024, scrolledKiB / 1024, (scrolledKiB - firstPageKiB) / 1024,
                static_cast<long long>(TPDFPage::keptTextPageCount()));
    if (pointer) {
        QElapsedTimer searching;
        searching.start();
        const auto hits = document->findString(QStringLiteral("the"), 0, nullptr, {});
        const long searchedKiB = orlo::bench::rssKiB();
        std::printf("search of the document: %zu pages with hits in %lld ms; resident memory %ld MiB (%+ld MiB against "
                    "the first page); text pages kept %lld\n",
                    hits.size(), static_cast<long long>(searching.elapsed()), searchedKiB / 1024,
                    (searchedKiB - firstPageKiB) / 1024, static_cast<long long>(TPDFPage::keptTextPageCount()));
    }
    return 0;
}
