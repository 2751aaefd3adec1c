// A page view with selected annotations, a hovered one, an area selection and a rubber band,
// to take a screenshot of under a virtual X server. Not shipped.

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"

#include <QApplication>
#include <QTimer>

namespace {

// Resizable, as the shape kinds will be.
class ShapeExtension : public TPDFAnnotationExtension {
public:
    bool isResizable(const TPDFAnnotation&) const override { return true; }
};

template <class Kind>
std::shared_ptr<Kind> place(TPDFListView& view, const std::shared_ptr<TPDFDocument>& document, uint64_t pageIndex,
                            const QRectF& bounds, const QColor& color)
{
    auto annotation = std::make_shared<Kind>();
    if (!annotation->initWithDocument(document))
        return nullptr;
    annotation->setBounds(bounds);
    annotation->setBounds(bounds);
    annotation->setColor(color);
    annotation->setBorderWidth(2);
    view.addAnnotation(annotation, document->pageAtIndex(pageIndex));
    return annotation;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, std::make_shared<ShapeExtension>());
    TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Circle, std::make_shared<ShapeExtension>());
    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(300, 400), 0);
    document->insertPage(QSizeF(300, 400), 1);
    TPDFListView view;
    view.resize(700, 900);
    view.setDocument(document);
    view.setScaleFactor(1);
    auto a = place<TPDFSquareAnnotation>(view, document, 0, {40, 250, 90, 60}, QColor(252, 31, 31));
    auto b = place<TPDFCircleAnnotation>(view, document, 0, {160, 230, 100, 80}, QColor(0, 175, 249));
    auto c = place<TPDFSquareAnnotation>(view, document, 0, {60, 60, 120, 80}, QColor(0, 225, 146));
    auto d = place<TPDFSquareAnnotation>(view, document, 1, {50, 250, 100, 50}, QColor(105, 44, 255));
    view.setToolMode(3);
    view.updateActiveAnnotations({a, b});
    view.setHoverAnnotation(c);
    view.setAreaSelection({40, 40, 220, 120}, 1);
    view.setMultiplSelect({30, 200, 200, 120}, document->pageAtIndex(1));
    view.show();
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
