// The link panel in a window to take a screenshot of under a virtual X server:
// link_panel_demo [light|dark]. The top row shows "Link to" for a page, a web and an e-mail link
// and the empty state; the bottom row the same links' "Appearance" page and two links at once.
// Not shipped.

#include "annotations/TPDFLinkAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "panels/link/ZQLinkViewController.h"
#include "pdfview/ZQNThumbnail.h"
#include "pdfview/TPDFListView.h"

#include "DemoPalette.h"

#include <QApplication>
#include <QGridLayout>
#include <QStyleFactory>
#include <QTimer>

// Builds one three-page document in memory with three links on its first page, then fills a grid
// of two rows by four columns with link panels. No file is read or written.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // Only the exact first argument "dark" selects the dark look; any other word, or none, gives
    // the light one.
    applyDemoLook(argc > 1 && QString(argv[1]) == "dark");

    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(595, 842), 0);
    document->insertPage(QSizeF(600, 400), 1);
    document->insertPage(QSizeF(500, 500), 2);
    // Adds a 60 x 20 link at the given x on the first page. The position also picks the border's
    // first value: 50 and 120 give 0, and only the mail link at 190 gives 1, so the appearance
    // panels don't all show the same border.
    const auto linkAt = [&](double x) {
        auto link = std::make_shared<TPDFLinkAnnotation>();
        link->initWithDocument(document);
        link->setBounds({x, 100, 60, 20});
        link->setBorder(TPDFBorder{x > 150 ? int64_t(1) : int64_t(0), 2, std::vector<double>{3}});
        link->setColor(QColor(0, 120, 215));
        document->pageAtIndex(0)->addAnnotation(link);
        return link;
    };
    auto page = linkAt(50);
    // (0, 400) is the top left corner of the 600 x 400 second page.
    page->setDestination(std::make_shared<TPDFDestination>(document->pageAtIndex(1), QPointF(0, 400)));
    auto web = linkAt(120);
    web->setURL(QStringLiteral("https://example.org/orlo"));
    auto mail = linkAt(190);
    mail->setURL(QStringLiteral("mailto:someone@example.org"));

    QWidget window;
    auto* grid = new QGridLayout(&window);
    // Keeps the page views alive while the event loop runs, since each panel is handed only a
    // plain pointer to its view.
    std::vector<std::unique_ptr<TPDFListView>> views;
    // The selection belongs to a page view, so each panel gets a view of its own on the shared
    // document. The selection is set before reloadData(), which reads it.
    const auto panelFor = [&](std::vector<std::shared_ptr<TPDFAnnotation>> selected, bool appearance, int row, int column) {
        views.push_back(std::make_unique<TPDFListView>());
        views.back()->setDocument(document);
        views.back()->updateActiveAnnotationsWithoutDelegate(selected);
        auto* panel = new ZQLinkViewController(&window);
        panel->setFixedSize(280, 620);
        panel->pdfView = views.back().get();
        if (appearance) {
            // Sets both tab states by hand, as a click on the tab would leave them, and then lets
            // the panel switch its page to match.
            panel->settingProperty->state = ComponentState::normal;
            panel->appearanceProperty->state = ComponentState::pressed;
            panel->reloadViewType();
        }
        panel->reloadData();
        grid->addWidget(panel, row, column);
    };
    panelFor({page}, false, 0, 0);
    panelFor({web}, false, 0, 1);
    panelFor({mail}, false, 0, 2);
    panelFor({}, false, 0, 3);
    panelFor({page}, true, 1, 0);
    panelFor({web}, true, 1, 1);
    panelFor({mail}, true, 1, 2);
    panelFor({page, web}, false, 1, 3);
    window.show();
    // Ends the program by itself after eight seconds, so an unattended screenshot run needs nobody
    // to close the window.
    QTimer::singleShot(8000, &app, &QApplication::quit);
    return app.exec();
}
