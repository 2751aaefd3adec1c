/*
 * Gives rectangles and ellipses their remembered look, collects the page text they enclose, and
 * paints the preview of their tools. Settings are read and written per annotation kind, so the
 * same code serves both shapes with separate values. New shapes are tied to their document first
 * and styled afterwards. The two shapes part ways in geometry: an ellipse takes text from a
 * smaller inner rectangle and accepts clicks only within its curve. A signature field with a fixed
 * look is also made here.
 */
#include "annotations/extensions/TPDFSquareAnnotationExtension.h"
#include "annotations/extensions/TPDFCircleAnnotationExtension.h"

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "page/TPDFPage.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "preferences/UserDefaults.h"
#include "text/TPDFSelection.h"

#include <QPainter>

#include <cmath>

namespace {

QVariant kindDefault(CAnnotationType kind, const char* property)
{
    return TPDFAnnotationDefaults::read(kind, QLatin1String(property), TPDFDefaultReader::Kind);
}

// A value that is not a list gives an empty pattern, and an element that is not a number becomes
// 0.
std::vector<double> numbers(const QVariant& list)
{
    std::vector<double> out;
    for (const QVariant& item : list.toList())
        out.push_back(item.toDouble());
    return out;
}

// A negative distance grows the rectangle. The text methods pass the line width less 1, so a line
// of width 0 widens the area by 1 on each side.
QRectF inset(const QRectF& r, double d)
{
    return r.adjusted(d, d, -d, -d);
}

// The page text in the rectangle becomes the shape's string, unless that is switched off.
void takeEnclosedText(TPDFAnnotation& shape, const QRectF& rect)
{
    // Shrinking can use up a small shape: bounds 4 wide with a line width of 3 are inset by 2 on
    // each side, which leaves a width of 0 and nothing to select.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const auto page = shape.page();
    if (!page)
        return;
    const auto selection = page->selectionForRect(rect);
    if (!selection)
        return;
    const QString text = PDFListViewCleanedString(*selection);
    // When no text is found the shape keeps the string it already has.
    if (!text.isEmpty())
        shape.setString(text);
}

// The setting is a switch for turning the feature off, so with nothing stored the enclosed text is
// taken.
bool enclosedTextDisabled()
{
    return userDefaultsBool(QStringLiteral("SKDisableUpdateContentsFromEnclosedText")).value_or(false);
}

// The preview of both shapes: the stroke of the shape, then its fill inside.
QImage shapePreview(const TPDFAnnotationModel& model, bool ellipse)
{
    const QRectF b = model.annotationImageBounds();
    const double w = model.lineWidth();
    QImage image(int(b.width()), int(b.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Black remains the stroke colour when the model has none.
    QPen pen(Qt::black, w);
    if (const auto color = model.color()) {
        QColor stroke = color->toRgb();
        // The ellipse keeps the colour's own alpha when that is lower than the opacity; the
        // rectangle replaces it. With opacity 0.8 and a colour alpha of 0.5, the ellipse is
        // stroked at 0.5 and the rectangle at 0.8.
        const double alpha = ellipse ? std::min(model.opacity(), double(stroke.alphaF())) : model.opacity();
        stroke.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
        pen.setColor(stroke);
    }
    model.applyDash(pen);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (ellipse)
        painter.drawEllipse(inset(b, w));
    else
        painter.drawRect(b);
    const auto fill = model.interiorColor();
    const double fillOpacity = model.interiorOpacity();
    // The fill goes on after the stroke, and its alpha comes from the fill opacity alone. It
    // starts at the inner edge of the stroke, so the two do not overlap: with a line width of 4
    // the ellipse is stroked from 2 to 6 units inside the bounds and filled from 6, while the
    // rectangle is filled from 2.
    if (fill && fillOpacity > 0.01) {
        QColor colour = fill->toRgb();
        colour.setAlphaF(float(std::min(fillOpacity, 1.0)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        if (ellipse)
            painter.drawEllipse(inset(inset(b, w), w / 2));
        else
            painter.drawRect(inset(b, w / 2));
    }
    return image;
}

}  // namespace

std::shared_ptr<TPDFSquareAnnotation>
TPDFSquareAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document)
{
    auto square = std::make_shared<TPDFSquareAnnotation>();
    if (!square->initWithDocument(document))
        return nullptr;
    TPDFSquareAnnotationExtension().applyToolDefaults(*square);
    return square;
}

void TPDFSquareAnnotationExtension::applyToolDefaults(TPDFAnnotation& annotation)
{
    // Annotations that are not shapes are left untouched, because they have no fill to set.
    auto* shape = dynamic_cast<TPDFShapeAnnotation*>(&annotation);
    if (!shape)
        return;
    shape->setOpacity(kindDefault(m_kind, "opacity").toDouble());
    shape->setInteriorOpacity(kindDefault(m_kind, "interiorOpacity").toDouble());
    shape->setBorder(defaultBorder(m_kind));
    shape->setColor(kindDefault(m_kind, "color").value<QColor>());
    shape->setInteriorColor(kindDefault(m_kind, "interiorColor").value<QColor>());
}

// Style, width and dashes are separate settings put together here. A dash length saved by
// updateDefaultDash comes back as a pattern of one number.
TPDFBorder TPDFSquareAnnotationExtension::defaultBorder(CAnnotationType kind)
{
    return TPDFBorder{kindDefault(kind, "lineStyle").toLongLong(), kindDefault(kind, "lineWidth").toDouble(),
                      numbers(kindDefault(kind, "dashPattern"))};
}

void TPDFSquareAnnotationExtension::updateDefaultOpacity(double opacity, CAnnotationType kind)
{
    for (const char* property : {"opacity", "interiorOpacity"})
        TPDFAnnotationDefaults::writeClassDefault(kind, QLatin1String(property), opacity);
}

void TPDFSquareAnnotationExtension::updateDefaultDash(double length, CAnnotationType kind)
{
    TPDFAnnotationDefaults::writeClassDefault(kind, QStringLiteral("dashPattern"), QVariantList{length});
}

void TPDFSquareAnnotationExtension::autoUpdateString(TPDFAnnotation& annotation) const
{
    if (enclosedTextDisabled())
        return;
    const double d = lineWidth(annotation) - 1;
    takeEnclosedText(annotation, inset(annotation.bounds(), d));
}

std::optional<QString> TPDFSquareAnnotationExtension::colorDefaultKey(const TPDFAnnotation&) const
{
    return TPDFAnnotationDefaults::key(m_kind, QStringLiteral("color"));
}

std::optional<QString> TPDFSquareAnnotationExtension::alternateColorDefaultKey(const TPDFAnnotation&) const
{
    return TPDFAnnotationDefaults::key(m_kind, QStringLiteral("interiorColor"));
}

QStringList TPDFSquareAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation&) const
{
    return keys() + QStringList{"interiorColor", "interiorOpacity"};
}

QString TPDFSquareAnnotationExtension::fdfString(const TPDFAnnotation& annotation) const
{
    QString fdf = TPDFAnnotationExtension::fdfString(annotation);
    const auto* shape = dynamic_cast<const TPDFShapeAnnotation*>(&annotation);
    // A fully transparent fill is left out, like a missing one. A solid red fill adds an /IC array
    // with the components 1, 0 and 0 after the base text.
    if (shape && shape->interiorColor() && shape->interiorColor()->toRgb().alphaF() > 0) {
        const QColor c = shape->interiorColor()->toRgb();
        fdf += QStringLiteral("/IC[%1 %2 %3]").arg(fdfNumber(c.redF()), fdfNumber(c.greenF()), fdfNumber(c.blueF()));
    }
    return fdf;
}

QImage TPDFSquareAnnotationExtension::annotationImageWithAnnotationModel(const TPDFAnnotationModel& model)
{
    return shapePreview(model, false);
}

std::shared_ptr<TPDFSignatureWidgetAnnotation>
TPDFSquareAnnotationExtension::initSignatureField(const std::shared_ptr<TPDFDocument>& document)
{
    auto field = std::make_shared<TPDFSignatureWidgetAnnotation>();
    if (!field->initWithDocument(document))
        return nullptr;
    field->setBackgroundColor(QColor(0, 0, 255));
    field->setBackgroundOpacity(1);
    field->setBorder(TPDFBorder{0, 1, std::vector<double>{5}});
    // A field not yet on a page takes the plain name; the page's own names are given on placing.
    field->setFieldName(QStringLiteral("Signature"));
    return field;
}

// --- the ellipse ---

std::shared_ptr<TPDFCircleAnnotation>
TPDFCircleAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document)
{
    auto circle = std::make_shared<TPDFCircleAnnotation>();
    if (!circle->initWithDocument(document))
        return nullptr;
    TPDFCircleAnnotationExtension().applyToolDefaults(*circle);
    return circle;
}

QImage TPDFCircleAnnotationExtension::annotationImageWithAnnotationModel(const TPDFAnnotationModel& model)
{
    return shapePreview(model, true);
}

QRectF TPDFCircleAnnotationExtension::enclosedTextRect(const QRectF& bounds, double lineWidth)
{
    const QRectF shrunk = inset(bounds, lineWidth - 1);
    if (shrunk.width() <= 0)
        return {};
    // This is the inset of the largest square inside a circle. A shrunk width of 100 gives a
    // distance of about 14.6, and so a square about 70.7 wide whose corners touch the curve.
    const double d = (2 - std::sqrt(2.0)) * shrunk.width() / 4;
    return inset(shrunk, d);
}

void TPDFCircleAnnotationExtension::autoUpdateString(TPDFAnnotation& annotation) const
{
    if (enclosedTextDisabled())
        return;
    takeEnclosedText(annotation, enclosedTextRect(annotation.bounds(), lineWidth(annotation)));
}

// The base test must pass first; then the point is scaled so that the ellipse becomes a circle of
// radius 1 around the origin. In bounds of 100 by 50 at the origin, (75, 25) becomes (0.5, 0) and
// hits, while (90, 45) becomes (0.8, 0.8), whose squares add up to 1.28, and misses.
bool TPDFCircleAnnotationExtension::hitTest(const TPDFAnnotation& annotation, const QPointF& point) const
{
    if (!TPDFAnnotationExtension::hitTest(annotation, point))
        return false;
    const QRectF b = annotation.bounds();
    // The scaling below divides by both sides, so a flat ellipse is never hit.
    if (b.width() == 0 || b.height() == 0)
        return false;
    const double x = 2 * (point.x() - b.center().x()) / b.width();
    const double y = 2 * (point.y() - b.center().y()) / b.height();
    return x * x + y * y <= 1;
}
