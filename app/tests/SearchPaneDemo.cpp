// The sidebar's search pane beside a page view, searching a word, saved as a picture; not shipped.
//   search_pane_demo FILE.pdf WORD OUT.png [dark] [replace]
#include "DemoPalette.h"
#include "search/ZQBotaSearchViewController.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "sidebar/ZQNLeftSideViewController.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQCustomTextFields.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>

// Two timers drive the window from inside the event loop: the first opens the pane and types the
// word, the second picks a row and then grabs the window. Nothing waits for the search to report
// its end, so the picture shows whatever is there about three seconds in. Too few arguments return
// 2, a document without pages 1.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    // Options start after the three fixed arguments, so a WORD of "dark" does not switch the look.
    const QStringList extra = QCoreApplication::arguments().mid(4);
    applyDemoLook(extra.contains(QStringLiteral("dark")));
    auto document = TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1]));
    if (document->pageCount() == 0)
        return 1;

    QWidget window;
    window.resize(1000, 720);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* view = new TPDFListView;
    auto* host = new ZQNLeftSideViewController(document, &view->undoManager());
    host->setFixedWidth(280);
    layout->addWidget(host);
    layout->addWidget(view, 1);
    host->pdfView = view;
    host->leftsideType = ZQPDFSidebarType::search;
    window.show();
    view->setDocument(document);
    const QString word = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    // Capturing locals by reference works because main stays in exec() until quit().
    QTimer::singleShot(200, [&] {
        host->showPaneForLeftsideType();
        ZQBotaSearchViewController* pane = host->searchViewC();
        if (extra.contains(QStringLiteral("replace")))
            pane->showReplaceMode(false);
        pane->topContentView_->searchInput_->setText(word);
    });
    QTimer::singleShot(2500, [&] {
        // Rows count page headers too: with two hits on the first page listed, row 2 is the second
        // hit.
        host->searchViewC()->selectRow(2);
        QTimer::singleShot(500, [&] {
            window.grab().save(out);
            app.quit();
        });
    });
    return app.exec();
}
