// Shapes drawn on a page with the pointer, one of them selected with its handles, a stamp
// turned by 45 degrees with its rotation tip, an image stamp placed by a click with the stamp
// tool, fill-and-sign marks clicked and dragged, and a text field dragged out with the form
// tool; the file is saved and the view grabbed, to look at under a virtual X server. Not shipped.
//   annotating_demo OUT.pdf OUT.png

#include "annotations/TPDFStampAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "annotations/stamps/CStampSignatureObject.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Movable and resizable, as the shape kinds will be.
class ShapeExtension : public TPDFAnnotationExtension {
public:
    bool isResizable(const TPDFAnnotation&) const override { return true; }
    bool isMovable(const TPDFAnnotation&) const override { return true; }
};

void send(TPDFListView& view, QEvent::Type type, const QPointF& onPage, Qt::MouseButtons buttons)
{
    const auto page = view.document()->pageAtIndex(0);
    const QPointF at = view.convertPointFromPage(onPage, page);
    QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void drag(TPDFListView& view, const QPointF& from, const QPointF& to)
{
    send(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 5; ++i)
        send(view, QEvent::MouseMove, from + (to - from) * i / 5, Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void click(TPDFListView& view, const QPointF& at)
{
    send(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString pdf = QString::fromLocal8Bit(argv[1]), png = QString::fromLocal8Bit(argv[2]);
    using Ext = TPDFAnnotationExtension;
    for (auto slot : {Ext::Slot::Square, Ext::Slot::Circle, Ext::Slot::Line, Ext::Slot::Stamp, Ext::Slot::FreeText})
        Ext::setExtension(slot, std::make_shared<ShapeExtension>());
    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(400, 500), 0);
    TPDFListView view;
    view.resize(700, 700);
    view.setDocument(document);
    view.setScaleFactor(1);
    view.show();
    int status = 1;
    QTimer::singleShot(300, &app, [&] {
        view.setToolMode(4);
        view.setContinueAddAnnotation(true);
        view.setAnnotationType(6);
        drag(view, {40, 460}, {160, 380});
        view.setAnnotationType(7);
        click(view, {280, 400});
        view.setAnnotationType(5);
        drag(view, {40, 330}, {200, 260});
        view.setAnnotationType(4);
        click(view, {300, 240});
        // An image stamp armed and placed by a click, and a text field pulled out.
        QImage picture(160, 80, QImage::Format_ARGB32);
        picture.fill(QColor(30, 110, 200));
        QPainter(&picture).fillRect(QRect(20, 20, 120, 40), QColor(250, 200, 40));
        const QString picturePath = QDir::temp().filePath(QStringLiteral("annotating-demo-stamp.png"));
        picture.save(picturePath);
        view.setAnnotationType(12);
        view.setAddStampObject(CStampSignatureObject::initWithImageStampFilePath(picturePath), false);
        click(view, {320, 70});
        // Fill-and-sign marks: a cross and a tick clicked, a circle dragged out, a text and a
        // date clicked.
        view.setAnnotationType(201);
        click(view, {45, 60});
        view.setAnnotationType(202);
        click(view, {75, 60});
        view.setAnnotationType(203);
        drag(view, {92, 75}, {112, 45});
        view.setAnnotationType(207);
        click(view, {40, 32});
        view.commitEditAnnotationFreeText(nullptr);
        view.setAnnotationType(200);
        click(view, {40, 150});
        view.commitEditAnnotationFreeText(nullptr);
        view.setToolMode(6);
        view.setAnnotationType(102);
        drag(view, {40, 220}, {200, 190});
        view.setToolMode(0);
        view.setAnnotationType(0);
        auto stamp = std::make_shared<TPDFStampAnnotation>();
        if (stamp->initWithDocument(document)) {
            stamp->setBounds({120, 90, 120, 50});
            view.addAnnotation(stamp, document->pageAtIndex(0));
            view.rotateAnnotation(stamp, 45);
        }
        // The square drawn first, selected by a click, shows its handles.
        const auto annotations = document->pageAtIndex(0)->annotations().value_or(TPDFListView::AnnotationList());
        if (!annotations.empty())
            click(view, annotations.front()->bounds().center());
        if (stamp->page())
            view.updateRotateTipViewPositionForAngle(45, view.convertRectFromPage(stamp->saveSourceRect(), stamp->page()),
                                                     stamp->page());
        QTimer::singleShot(500, &app, [&] {
            const bool saved = document->writeToURL(pdf);
            const bool grabbed = view.grab().save(png);
            status = saved && grabbed ? 0 : 1;
            if (qEnvironmentVariableIsEmpty("ANNOTATING_DEMO_STAY"))
                app.quit();
        });
    });
    app.exec();
    return status;
}
