// The page organiser on a document, to take screenshots of; not shipped.
//   organiser_demo FILE.pdf [small|default|large] [sizes]
#include "DemoPalette.h"
#include "pages/ZQNPageEditViewController.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

// Exit code 2 means that no file was named, 1 that the document has no pages; otherwise the code
// is the event loop's.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    applyDemoLook(false);
    if (argc < 2)
        return 2;
    auto document = TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1]));
    if (document->pageCount() == 0)
        return 1;
    // One page turned, so that the picture shows the rotation.
    if (document->pageCount() > 2)
        document->pageAtIndex(2)->setRotation(90);
    ZQNPageEditViewController organiser(document);
    QWidget* view = organiser.view();
    view->resize(1100, 760);
    // One step down or up from the starting size; "default", any other word or no argument leaves
    // the zoom alone.
    const QString step = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (step == QLatin1String("small"))
        organiser.zoomOut();
    else if (step == QLatin1String("large"))
        organiser.zoomIn();
    if (argc > 3 && QString::fromLocal8Bit(argv[3]) == QLatin1String("sizes"))
        organiser.setIsShowPageSize(true);
    // Selects the first two pages, so that the picture shows selected cells beside plain ones.
    organiser.collectionView()->setSelectionIndexPaths({0, 1});
    view->show();
    // Prints the scroll position and the first cell's place 1.5 seconds into the event loop, when
    // the view has been shown. The lambda may refer to locals of main because exec() below keeps
    // them alive.
    if (qEnvironmentVariableIsSet("ORGANISER_DEMO_PROBE"))
        QTimer::singleShot(1500, [&] {
            auto* grid = organiser.collectionView();
            std::printf("scroll %d view %d,%d cell %d,%d %dx%d\n", grid->verticalScrollBar()->value(), grid->x(), grid->y(),
                        grid->visualRect(grid->model()->index(0, 0)).x(), grid->visualRect(grid->model()->index(0, 0)).y(),
                        grid->visualRect(grid->model()->index(0, 0)).width(), grid->visualRect(grid->model()->index(0, 0)).height());
            // Output to a pipe is buffered, and the program keeps running after the print; without
            // the flush a reader would wait for the line.
            std::fflush(stdout);
        });
    return app.exec();
}
