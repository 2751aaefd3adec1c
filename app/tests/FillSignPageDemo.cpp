// A flat form filled with a tick, a cross, today's date and the profile's name, beside the marks
// panel with the tick selected; the filled copy is written and the window grabbed, to look at
// under a virtual X server and to compare with the copy rendered by another reader. Not shipped.
//   fillsign_page_demo IN.pdf OUT.pdf OUT.png [dark]

#include "document/TPDFDocument.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"
#include "fillsign/FillDateController.h"
#include "fillsign/FillTickController.h"
#include "tools/ZQProfileInfo.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"

#include "DemoPalette.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyleFactory>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    if (argc < 4)
        return 2;
    applyDemoLook(argc > 4 && QString(argv[4]) == "dark");
    const QString in = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[2]),
                  png = QString::fromLocal8Bit(argv[3]);
    auto document = TPDFDocument::createWithURL(in);
    if (!document || document->pageCount() == 0)
        return 1;
    const auto page = document->pageAtIndex(0);
    const auto mark = [&](int64_t type, const QRectF& bounds, const QColor& color) {
        auto m = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, type);
        m->setRect(bounds);
        m->setLineColor(color);
        m->updateAppearanceStream();
        page->addAnnotation(m);
        return m;
    };
    auto tick = mark(202, {76, 688, 16, 16}, QColor(0, 115, 237));
    mark(201, {76, 658, 16, 16}, QColor(252, 31, 31));
    auto date = CSelfSignAnnotationFreeText::initPDFListViewNoteWithDocument(document, 207, QString(), {200, 620, 140, 20});
    page->addAnnotation(date);
    const QString name = ZQProfileInfo::sharedInstance().fullName().isEmpty() ? QStringLiteral("Ada Lovelace")
                                                                               : ZQProfileInfo::sharedInstance().fullName();
    page->addAnnotation(CSelfSignAnnotationFreeText::initPDFListViewNoteWithDocument(document, 200, name, {200, 590, 160, 20}));

    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* view = new TPDFListView;
    view->setMinimumSize(640, 820);
    view->setDocument(document);
    view->setScaleFactor(1);
    row->addWidget(view, 1);
    auto* panel = new FillTickController;
    panel->setFixedWidth(264);
    panel->pdfView = view;
    row->addWidget(panel, 0, Qt::AlignTop);
    window.move(0, 0);
    window.show();
    int status = 1;
    QTimer::singleShot(300, &app, [&] {
        view->updateActiveAnnotationsWithoutDelegate({tick});
        panel->reloadData();
        QTimer::singleShot(500, &app, [&] {
            const bool saved = document->writeCopyToURL(out);
            const bool grabbed = window.grab().save(png);
            status = saved && grabbed ? 0 : 1;
            app.quit();
        });
    });
    app.exec();
    return status;
}
