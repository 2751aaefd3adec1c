// The two fill-and-sign panels in a window to take a screenshot of under a virtual X server:
// fillsign_panels_demo [light|dark] [nothing|one]. With "nothing" the marks panel edits the tick
// tool's defaults and the date panel the date defaults; with "one" each shows one mark selected.
// scripts/panels-screenshots.sh takes this program as its second argument. Not shipped.

#include "document/TPDFDocument.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"
#include "fillsign/FillDateController.h"
#include "fillsign/FillTickController.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include "DemoPalette.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const bool dark = argc > 1 && QString(argv[1]) == "dark";
    const bool one = argc > 2 && QString(argv[2]) == "one";
    applyDemoLook(dark);

    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(612, 792), 0);
    auto tick = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, 202);
    tick->setRect({100, 600, 20, 20});
    tick->setLineColor(QColor(252, 31, 31));
    document->pageAtIndex(0)->addAnnotation(tick);
    auto date = CSelfSignAnnotationFreeText::initPDFListViewNoteWithDocument(document, 207, QString(), {100, 500, 140, 24});
    date->setAlignment(2);
    document->pageAtIndex(0)->addAnnotation(date);

    TPDFListView marksView, datesView;
    for (TPDFListView* view : {&marksView, &datesView})
        view->setDocument(document);
    if (one) {
        marksView.updateActiveAnnotationsWithoutDelegate({tick});
        datesView.updateActiveAnnotationsWithoutDelegate({date});
    }

    QWidget window;
    window.setWindowTitle(QString("Fill and sign panels (%1, %2)").arg(dark ? "dark" : "light", one ? "one selected" : "nothing selected"));
    auto* row = new QHBoxLayout(&window);
    const auto add = [&](const char* title, ZQPropertyPanel* panel, TPDFListView* view, ZQPDFSubToolMode tool) {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(new QLabel(title));
        panel->setFixedWidth(264);
        panel->pdfView = view;
        auto state = std::make_shared<ZQPDFViewManager>();
        state->setSubToolMode(tool);
        panel->viewManager = state;
        panel->reloadData();
        layout->addWidget(panel);
        layout->addStretch();
        row->addWidget(column, 0, Qt::AlignTop);
    };
    add("Marks", new FillTickController, &marksView, ZQPDFSubToolMode::fillTick);
    add("Date and text", new FillDateController, &datesView, ZQPDFSubToolMode::fillDate);
    window.move(0, 0);
    window.show();
    return app.exec();
}
