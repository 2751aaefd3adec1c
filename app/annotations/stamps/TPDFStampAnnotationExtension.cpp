/*
 * Turns stamp-like annotations in steps or to a given angle, names the properties watched for
 * undo, draws the small picture that stands for a stamp model, and reads or writes the custom
 * stamp type. The left and right turns share one helper, which sets each new angle on the
 * annotation itself, while a turn to an angle goes through the view. Either way the view is told
 * to redraw once, after the whole list is done.
 */
#include "annotations/stamps/TPDFStampAnnotationExtension.h"

#include "annotations/TPDFStampAnnotation.h"
#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFAnnotationMarks.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "annotations/stamps/TPDFListSignatureAnnotation.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSide = 50;

void rotateAll(const TPDFStampAnnotationExtension::List& annotations, TPDFAnnotationEditingView* view, int delta)
{
    // Without a view the annotations keep their angle too, not just their display.
    if (!view)
        return;
    for (const auto& annotation : annotations)
        if (annotation)
            annotation->updateAnnotationRotation(
                TPDFStampAnnotationExtension::quarterTurned(annotation->annotationRotation(), delta));
    view->setNeedsDisplayMultiAnnotations(annotations);
}

}  // namespace

QStringList TPDFStampAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const
{
    // A fill-and-sign mark adds its line style.
    if (dynamic_cast<const CSelfSignAnnotation*>(&annotation))
        return CSelfSignAnnotation::keysForValuesToObserveForUndo();
    QStringList keys = TPDFAnnotationExtension::keysForValuesToObserveForUndo(annotation);
    // Both classes are tested because the signature one derives from the signature annotation.
    if (dynamic_cast<const TPDFListStampAnnotation*>(&annotation) ||
        dynamic_cast<const TPDFListSignatureAnnotation*>(&annotation))
        keys.append(QStringLiteral("rotate"));
    return keys;
}

// Adds the step and wraps the sum into -180 up to but not including 180. Adding 180 before the
// remainder and taking it off afterwards moves the wrap point: 180 + 90 gives 450, remainder 90,
// result -90. A half turn comes out as -180, as with 90 + 90.
int64_t TPDFStampAnnotationExtension::quarterTurned(int64_t rotation, int delta)
{
    const double t = std::fmod(double(rotation) + delta + 180, 360);
    // std::fmod keeps the sign of its first argument, so a negative remainder is shifted up
    // instead: -180 - 90 leaves -90, which becomes 90.
    const double turned = t >= 0 ? t - 180 : t + 180;
    return std::clamp<int64_t>(int64_t(std::trunc(turned)), -180, 180);
}

void TPDFStampAnnotationExtension::rotateAnnotationsRight(const List& annotations, TPDFAnnotationEditingView* view)
{
    rotateAll(annotations, view, 90);
}

void TPDFStampAnnotationExtension::rotateAnnotationsLeft(const List& annotations, TPDFAnnotationEditingView* view)
{
    rotateAll(annotations, view, -90);
}

void TPDFStampAnnotationExtension::rotateAnnotationsToAngle(const List& annotations, double angle, TPDFAnnotationEditingView* view)
{
    if (!view)
        return;
    // The angle is limited, not wrapped: 270 becomes 180, not -90.
    const double held = std::clamp(angle, -180.0, 180.0);
    for (const auto& annotation : annotations)
        if (annotation)
            view->rotateAnnotation(annotation, held);
    view->setNeedsDisplayMultiAnnotations(annotations);
}

QImage TPDFStampAnnotationExtension::annotationImageWithAnnotationModel(const TPDFAnnotationModel& model)
{
    QImage image(QSize(50, 50), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before anything is drawn on it
    // or it is returned blank.
    image.fill(Qt::transparent);
    const int64_t kind = model.stampAnnotationType();
    // Kinds outside 201 to 205 have no drawing here: the model's own stamp supplies its picture,
    // and without one the result is the transparent square.
    if (kind < 201 || kind > 205) {
        if (auto stamp = std::dynamic_pointer_cast<TPDFStampAnnotation>(model.annotation()))
            return stamp->stampImage();
        return image;
    }
    const double lw = model.lineWidth();
    QColor color = Qt::black;
    if (const auto c = model.color(); c && c->isValid())
        color = c->toRgb();
    // The model's opacity replaces any alpha the colour carried.
    color.setAlphaF(float(std::clamp(model.opacity(), 0.0, 1.0)));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Flips the axes so that y grows upwards from the bottom edge; a point at y = 10 lands on row
    // 40.
    painter.translate(0, kSide);
    painter.scale(1, -1);
    // Strokes are filled as one outline, so where the cross's lines meet the colour is laid once.
    QPainterPathStroker stroker;
    stroker.setWidth(lw);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    const auto stroke = [&](const QPainterPath& line) {
        QPainterPath outline = stroker.createStroke(line).simplified();
        painter.fillPath(outline, color);
    };
    QPainterPath path;
    switch (kind) {
    case 201:
        path.moveTo(lw / 2, lw / 2);
        path.lineTo(kSide - lw / 2, kSide - lw / 2);
        path.moveTo(lw / 2, kSide - lw / 2);
        path.lineTo(kSide - lw / 2, lw / 2);
        stroke(path);
        break;
    case 202:
        // With a line width of 2 the tick runs from (1, 26) down to about (16.7, 1) and up to (49,
        // 49).
        path.moveTo(lw / 2, kSide / 2 + lw / 2);
        path.lineTo(kSide / 3, lw / 2);
        path.lineTo(kSide - lw / 2, kSide - lw / 2);
        stroke(path);
        break;
    case 203:
        // The outline follows the image's edge, so the outer half of the stroke is cut off: a
        // width of 4 shows as 2.
        path.addRect(0, 0, kSide, kSide);
        stroke(path);
        break;
    case 204:
        path.addRoundedRect(QRectF(0, kSide / 2 - lw, kSide, lw), lw / 2, lw / 2);
        painter.fillPath(path, color);
        break;
    case 205:
        path.addEllipse(QPointF(kSide / 2, kSide / 2), 24, 24);
        painter.fillPath(path, color);
        break;
    }
    painter.end();
    return image;
}

QString TPDFStampAnnotationExtension::customStampAnnotationType(const TPDFAnnotation& annotation)
{
    return annotationMark(annotation, kCustomStampAnnotationTypeKey);
}

void TPDFStampAnnotationExtension::setCustomStampAnnotationType(TPDFAnnotation& annotation, const QString& type)
{
    setAnnotationMark(annotation, kCustomStampAnnotationTypeKey, type);
}
