// Shows one print-layout window on a generated document and saves a picture of it.
//   print_layouts_demo booklet|multiple|poster DOCUMENT.pdf OUT.png
#include "document/TPDFDocument.h"
#include "print/ZQPDFBookletWindowController.h"
#include "print/ZQPDFMultiplePrintWindowController.h"
#include "print/ZQPDFPosterPrintWindowController.h"
#include "print/ZQPrintEditPanels.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

// Exits with 2 for a wrong argument count and 1 for a document that can't be opened or has no
// pages. Otherwise one of three windows goes behind the common ZQPrintLayoutWindow pointer and the
// event loop runs until the timer has taken the picture. A kind other than booklet or multiple
// ends in the poster branch.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ComponentLibrary::shared()->parserExcel(QString());
    if (argc != 4) {
        std::fprintf(stderr, "usage: print_layouts_demo booklet|multiple|poster DOCUMENT.pdf OUT.png\n");
        return 2;
    }
    const QString kind = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[3]);
    auto document = TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[2]));
    if (!document || document->pageCount() == 0)
        return 1;
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[2])).fileName();
    std::unique_ptr<ZQPrintLayoutWindow> window;
    if (kind == QLatin1String("booklet")) {
        window = std::make_unique<ZQPDFBookletWindowController>(document, name);
    } else if (kind == QLatin1String("multiple")) {
        // Held first by its own type, because printEditView is reached through it; window then
        // takes ownership.
        auto* multiple = new ZQPDFMultiplePrintWindowController(document, name);
        ZQPrintEditPanel::setOn(multiple->printEditView->printPageBorderBox, true);
        window.reset(multiple);
    } else {
        auto* poster = new ZQPDFPosterPrintWindowController(document, name);
        PosterPrintEditView* view = poster->printEditView;
        ZQPrintEditPanel::setOn(view->cutMarksBox, true);
        ZQPrintEditPanel::setOn(view->labelsBox, true);
        view->pageSizeSelect->selectItemAtIndex(2, true);  // A5: a page of the document over four sheets
        window.reset(poster);
    }
    window->show();
    window->refreshPreview();
    // The delay gives the event loop time to lay out and paint before the grab. Capturing by
    // reference works because these locals live until app.exec() returns, and quit() is what makes
    // it return.
    QTimer::singleShot(800, [&] {
        window->grab().save(out);
        app.quit();
    });
    return app.exec();
}
