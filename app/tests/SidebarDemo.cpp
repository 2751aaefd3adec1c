// The sidebar beside a page view on a document, to take screenshots of; not shipped.
//   sidebar_demo FILE.pdf [thumbnails|bookmarks]
#include "DemoPalette.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQPDFSideBarController.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"

#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>

// Returns 2 without a file argument and 1 for a document without pages; otherwise the result is
// that of the event loop.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    applyDemoLook(false);
    if (argc < 2)
        return 2;
    // Any second argument other than "bookmarks", or none at all, shows the thumbnails.
    const bool bookmarks = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("bookmarks");
    auto document = TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1]));
    if (document->pageCount() == 0)
        return 1;
    // A missing bookmark list counts as an empty one. Samples are added only then, and the second
    // needs a second page because page indexes start at 0.
    if (bookmarks && !document->bookmarks().value_or(std::vector<std::shared_ptr<TPDFBookmark>>{}).size()) {
        document->addBookmark(QStringLiteral("Introduction"), 0);
        if (document->pageCount() > 1)
            document->addBookmark(QStringLiteral("Second page"), 1);
    }

    QWidget window;
    window.resize(1100, 760);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new ZQPDFSideBarController;
    strip->setFixedWidth(ZQPDFSideBarController::kStripWidth);
    auto* view = new TPDFListView;
    // The pane shares the page view's undo manager, so the view has to be made first.
    auto* host = new ZQNLeftSideViewController(document, &view->undoManager());
    host->setFixedWidth(260);
    layout->addWidget(strip);
    layout->addWidget(host);
    layout->addWidget(view, 1);
    // Asks the left pane which of these types it hosts, so the strip offers no pane that could not
    // be shown.
    for (const auto type : {ZQPDFSidebarType::search, ZQPDFSidebarType::outline, ZQPDFSidebarType::annotation,
                            ZQPDFSidebarType::signature})
        strip->setPaneAvailable(type, ZQNLeftSideViewController::hostsPane(type));

    auto viewManager = std::make_shared<ZQPDFViewManager>();
    viewManager->setPdfSideBarType(bookmarks ? ZQPDFSidebarType::bookmark : ZQPDFSidebarType::thumbnail);
    strip->pdfView = view;
    strip->pdfViewManager = viewManager;
    host->pdfView = view;
    host->viewManager = viewManager;
    host->leftsideType = viewManager->pdfSideBarType();
    window.show();
    view->setDocument(document);
    // Runs once the event loop has started and the window has had 200 ms. The captured locals are
    // still alive then, because main stays inside exec. The pane is shown before the page
    // selection is updated in it.
    QTimer::singleShot(200, [&] {
        host->showPaneForLeftsideType();
        strip->reloadData();
        host->updateCurrentPageSelection(view);
    });
    return app.exec();
}
