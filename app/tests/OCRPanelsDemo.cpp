// The OCR windows side by side, to take screenshots of (not shipped): the searchable-PDF
// window, the extract-text panel with a recognised text, the batch OCR settings, and the
// component download sheet with one row downloading and, with two rows, one failed.
//   ocr_panels_demo [light|dark]

#include "conversion/ZQOCRDownloadView.h"
#include "conversion/ZQOCRDownloadViewController.h"
#include "ocr/panels/ZQBatchOCRView.h"
#include "ocr/panels/ZQExtractTextController.h"
#include "ocr/panels/ZQSearchablePDFController.h"

#include "DemoPalette.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

// Fills in each panel's state by hand, so no recognition or download has to run before the picture
// is complete.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Anything but exactly "dark", including no argument, gives the light look.
    const bool dark = argc > 1 && QString(argv[1]) == "dark";
    applyDemoLook(dark);
    // Lives on the stack after app, so it is destroyed first and takes the controllers parented to
    // it along.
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
    // The text and the flag are plain fields, so this call carries them to the view. The Save
    // button is updated separately below.
    extract->areaView->reloadData();
    extract->updateSaveButtonState();
    extract->setFixedWidth(280);
    layout->addWidget(extract);

    auto* batch = new ZQBatchOCRView(&window);
    batch->setFilesData({QStringLiteral("/tmp/scan-1.pdf"), QStringLiteral("/tmp/scan-2.pdf")});
    batch->setFixedWidth(280);
    layout->addWidget(batch);

    auto* sheets = new QVBoxLayout;
    layout->addLayout(sheets);
    auto* one = new ZQOCRDownloadViewController(&window);
    one->types = {ZQResourceDownloadType::ocr};
    sheets->addWidget(one->view());
    // Progress stays at 0.4 because nothing advances it, which keeps the row midway for the
    // screenshot.
    one->progressView->updateProgressWithIndex(0, 0.4f, 27300000.0f);
    auto* two = new ZQOCRDownloadViewController(&window);
    two->types = {ZQResourceDownloadType::layout, ZQResourceDownloadType::ocr};
    sheets->addWidget(two->view());
    two->progressView->updateProgressWithIndex(0, 1.0f, 27300000.0f);
    two->progressView->updateProgressWithIndex(1, 0.25f, 27300000.0f);
    // Comes after the progress call, so the second row fails partway, at 0.25, while the first
    // stands at 1.0.
    two->progressView->failureWithIndex(1);
    // Takes up the spare height, keeping both sheets at the top of their column.
    sheets->addStretch();

    window.resize(1700, 640);
    window.show();
    return app.exec();
}
