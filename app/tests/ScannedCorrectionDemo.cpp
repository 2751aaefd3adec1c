// The scanned-page correction mode over a photographed page, for screenshots; not shipped. The
// document-AI library's networks are not installed, so a stand-in finds the sheet's corners.
#include "ocr/correction/ZQImageCorrectionController.h"

#include "components/theme/ComponentLibrary.h"
#include "conversionkit/PagemindResults.h"
#include "kit/document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The theme's tokens, as the application loads them at its start.
    ComponentLibrary::shared()->parserExcel(QString());
    QImage photo(500, 700, QImage::Format_RGB32);
    photo.fill(QColor(60, 50, 40));
    {
        QPainter painter(&photo);
        painter.setBrush(QColor(235, 235, 225));
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygonF({QPointF(70, 60), QPointF(440, 90), QPointF(460, 640), QPointF(50, 610)}));
        painter.setPen(QColor(40, 40, 40));
        for (int line = 0; line < 20; ++line)
            painter.drawLine(QPointF(110, 130 + line * 24), QPointF(400, 140 + line * 24));
    }
    auto document = TPDFDocument::create();
    for (uint64_t i = 0; i < 3; ++i)
        document->insertPage(QSizeF(500, 700), photo, i);

    QWidget window;
    window.resize(1100, 800);
    auto* tabView = new TPDFListView(&window);
    tabView->setDocument(document);
    ZQImageCorrectionController controller;
    controller.pagemind.dewarp = [](const QImage&, CDEWARPResult& result) -> int64_t {
        result.setPoints({140, 120, 880, 180, 100, 1220, 920, 1280});
        return 0;
    };
    window.show();
    controller.showInTab(tabView, &window, [&app] { app.quit(); });
    if (argc > 1) {
        const QString out = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(2500, &app, [&window, out, &app] {
            window.grab().save(out);
            app.quit();
        });
    }
    return app.exec();
}
