// The outline pane beside a page view, to take a screenshot of under xvfb-run; not shipped.
//   outline_pane_demo FILE.pdf OUT.png [SEARCH]
// The second row is chosen (the view goes to its page); with SEARCH the pane searches for it.
#include "DemoPalette.h"
#include "sidebar/ZQOutlineViewController.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    applyDemoLook(false);
    if (argc < 3)
        return 2;
    auto document = TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1]));
    if (document->pageCount() == 0)
        return 1;
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString search = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    QWidget window;
    window.resize(1000, 700);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* pane = new ZQOutlineViewController(&window);
    pane->setFixedWidth(260);
    auto* view = new TPDFListView(&window);
    view->setDocument(document);
    layout->addWidget(pane);
    layout->addWidget(view, 1);
    pane->handdler().pdfView = view;
    window.show();
    pane->reloadData();
    pane->expandAll();
    if (!search.isEmpty()) {
        pane->showSearch();
        pane->searchInput()->setText(search);
    }
    ZQBOTAOutlineView* tree = pane->BOTAOutlineView();
    const int row = tree->numberOfRows() > 1 ? 1 : 0;
    tree->outlineView()->selectionModel()->select(tree->model()->indexOf(tree->itemAtRow(row).get()),
                                                  QItemSelectionModel::ClearAndSelect);
    QTimer::singleShot(1500, &app, [&] {
        window.grab().save(out);
        app.quit();
    });
    return app.exec();
}
