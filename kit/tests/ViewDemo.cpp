// Shows a PDF in the kit's page view and saves what the window shows once the visible pages are
// drawn: kit_view_demo FILE SCALE OUT.png [WIDTH HEIGHT [PAGE]]. SCALE 0 keeps the fit to width.
#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "view/TPDFPageMetalView.h"
#include "view/TPDFView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE SCALE OUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    TPDFKit::sharedInstance();
    auto document = TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1]));
    if (!document || document->pageCount() == 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const double scale = QString::fromLocal8Bit(argv[2]).toDouble();
    TPDFView view;
    // KIT_VIEW_RENDER_MODE=2 shows the pages through the GPU page view.
    view.setRenderMode(qEnvironmentVariableIntValue("KIT_VIEW_RENDER_MODE"));
    view.resize(argc > 5 ? atoi(argv[4]) : 900, argc > 5 ? atoi(argv[5]) : 1000);
    view.show();
    view.setDocument(document);
    if (scale > 0)
        view.setScaleFactor(scale);
    QElapsedTimer timer;
    timer.start();
    auto done = [&] {
        TPDFScrollView* scroll = view.pdfScrollView();
        if (!scroll)
            return false;
        for (TPDFScrollViewCell* cell : scroll->visibleCells())
            if (auto* page = qobject_cast<TPDFPageView*>(cell);
                page && !(page->metalView() ? page->metalView()->hasShownFrame() : page->pageLayer()->isComplete()))
                return false;
        return true;
    };
    while (!done() && timer.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (argc > 6) {
        view.goToPageIndex(atoi(argv[6]), false);
        timer.restart();
        QApplication::processEvents();
        while (!done() && timer.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QApplication::processEvents();
    const bool saved = view.grab().save(QString::fromLocal8Bit(argv[3]));
    std::printf("%s at %.2f: %s\n", argv[1], view.scaleFactor(), saved ? argv[3] : "not saved");
    return saved ? 0 : 1;
}
