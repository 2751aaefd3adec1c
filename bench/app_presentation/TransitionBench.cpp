// A page view of 1000 × 1100 shows a two-page document; each run turns the page with a transition
// of one second and counts the frames shown. Prints, for the dissolve (the target) and then the
// swipe and the page curl, the frames per second of five runs (after one that is not counted)
// and the slowest frame.

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/SKTransitionController.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "shell/ZQWindowInteractionState.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(612, 792), 0);
    document->insertPage(QSizeF(612, 792), 1);
    TPDFListView view;
    view.resize(1000, 1100);
    view.setDocument(document);
    view.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ZQWindowInteractionState::setInteractionMode(&view, ZQInteractionMode::presentation);

    SKTransitionController& controller = transitionController(view);
    controller.setDuration(1.0);
    controller.setShouldRestrict(false);
    int frames = 0;
    QElapsedTimer frameClock;
    qint64 slowest = 0;
    controller.setFrameObserver([&](const QImage&, double) {
        ++frames;
        if (frameClock.isValid())
            slowest = std::max(slowest, frameClock.nsecsElapsed());
        frameClock.restart();
    });
    for (const char* name : {"CIDissolveTransition", "CISwipeTransition", "CIPageCurlWithShadowTransition"}) {
    controller.setTransitionStyle(SKTransitionController::styleForName(QString::fromLatin1(name)));
    std::printf("%s\n", name);
    for (int run = 0; run < 6; ++run) {
        frames = 0;
        slowest = 0;
        frameClock.invalidate();
        QElapsedTimer clock;
        clock.start();
        if (run % 2 == 0)
            presentationGoToNextPage(view);
        else
            presentationGoToPreviousPage(view);
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (run > 0)
            std::printf("run %d: %d frames in %.3f s = %.1f frames/s, slowest frame %.1f ms\n", run, frames, seconds,
                        frames / seconds, slowest / 1e6);
    }
    }
    return 0;
}
