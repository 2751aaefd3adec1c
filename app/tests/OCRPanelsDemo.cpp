// The OCR windows side by side, to take screenshots of (not shipped): the searchable-PDF
// window, the extract-text panel with a recognised text, and the batch OCR settings.
//   ocr_panels_demo [light|dark]

#include "ocr/panels/ZQBatchOCRView.h"
#include "ocr/panels/ZQExtractTextController.h"
#include "ocr/panels/ZQSearchablePDFController.h"

#include "DemoPalette.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool dark = argc > 1 && QString(argv[1]) == "dark";
    applyDemoLook(dark);
    QWidget window;
    window.setWindowTitle(QStringLiteral("OCR windows (%1)").arg(dark ? "dark" : "light"));
    auto* layout = new QHBoxLayout(&window);

    auto* searchable = new ZQSearchablePDFController(&window);
    searchable->model = ZQSearchablePDFController::openerModel(QString());
    searchable->pageCount = 12;
    layout->addWidget(searchable->view());

    auto* extract = new ZQExtractTextController(&window);
    extract->model->text = QStringLiteral("Invoice 2041\nTotal due: 1.250,00 EUR");
    extract->areaView->isNoDataFlag = true;
    extract->areaView->reloadData();
    extract->updateSaveButtonState();
    extract->setFixedWidth(280);
    layout->addWidget(extract);

    auto* batch = new ZQBatchOCRView(&window);
    batch->setFilesData({QStringLiteral("/tmp/scan-1.pdf"), QStringLiteral("/tmp/scan-2.pdf")});
    batch->setFixedWidth(280);
    layout->addWidget(batch);

    window.resize(1200, 640);
    window.show();
    return app.exec();
}
