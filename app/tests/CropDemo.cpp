// Crop mode's guide and panel over a page picture with its selection, to take screenshots of; not shipped.
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropGuideView.h"
#include "pages/ZQCropPropertyController.h"
#include "pages/ZQCropTools.h"
#include "pdfview/TPDFListView.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ComponentLibrary* library = ComponentLibrary::shared();
    library->autoAppearance = false;
    library->isOrloPDFApp = true;
    library->parserExcel(QString());
    QWidget window;
    window.resize(900, 760);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(232, 232, 236));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* preview = new QLabel(&window);
    if (argc > 1) {
        const auto document = TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1]));
        if (const auto page = document->pageAtIndex(0)) {
            QImage picture = ZQCropTools::newBitmapImageRepForBox(*page, kTPDFDisplayBoxMediaBox);
            QImage shown(picture.size(), QImage::Format_ARGB32);
            shown.fill(Qt::white);
            QPainter painter(&shown);
            painter.drawImage(0, 0, picture);
            // The selection: the page's content box, flipped into the picture's rows.
            const QRectF box = ZQCropTools::getPageForegroundBox(*page);
            const QRectF media = page->boundsForBox(kTPDFDisplayBoxMediaBox);
            const QRectF drawn(box.x() - media.x(), media.height() - (box.y() - media.y()) - box.height(), box.width(),
                               box.height());
            painter.setPen(QPen(QColor(20, 110, 245), 2, Qt::DashLine));
            painter.drawRect(drawn);
            preview->setPixmap(QPixmap::fromImage(shown));
            preview->setGeometry(40, 40, shown.width(), shown.height());
        }
    }
    auto* guide = new ZQCropGuideView(&window);
    guide->resize(window.size());
    guide->targetRect = QRectF(preview->geometry().right(), preview->geometry().top(), 1, 1);
    guide->updateUI();
    guide->clickHandle = [](ZQCropGuideView* view, ZQGuideActionType) { view->hide(); };
    // The crop panel beside it, reading the same selection from a page view of the document.
    TPDFListView selectionView;
    ZQCropPropertyController panel(&window);
    panel.setGeometry(window.width() - 300, 180, 280, 520);
    if (argc > 1) {
        selectionView.setDocument(TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1])));
        if (const auto page = selectionView.document()->pageAtIndex(0)) {
            selectionView.setAreaSelection(ZQCropTools::getPageForegroundBox(*page), 0);
            panel.pdfView = &selectionView;
            panel.pageCropBounds = page->boundsForBox(kTPDFDisplayBoxCropBox);
            panel.reloadData();
        }
    }
    window.show();
    return app.exec();
}
