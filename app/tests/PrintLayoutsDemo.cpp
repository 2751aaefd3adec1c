// Shows one print-layout window on a generated document and saves a picture of it.
//   print_layouts_demo booklet|multiple|poster DOCUMENT.pdf OUT.png
#include "document/TPDFDocument.h"
#include "print/ZQPDFBookletWindowController.h"
#include "print/ZQPDFMultiplePrintWindowController.h"
#include "print/ZQPDFPosterPrintWindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
        auto* multiple = new ZQPDFMultiplePrintWindowController(document, name);
        multiple->borderCheckbox->setChecked(true);
        window.reset(multiple);
    } else {
        auto* poster = new ZQPDFPosterPrintWindowController(document, name);
        poster->cutMarksCheckbox->setChecked(true);
        poster->labelCheckbox->setChecked(true);
        poster->pageSizeSelect->setCurrentIndex(2);  // A5: a page of the document over four sheets
        for (QDoubleSpinBox* margin : {poster->topInput, poster->leftInput, poster->bottomInput, poster->rightInput})
            margin->setValue(12);
        window.reset(poster);
    }
    window->show();
    window->refreshPreview();
    QTimer::singleShot(800, [&] {
        window->grab().save(out);
        app.quit();
    });
    return app.exec();
}
