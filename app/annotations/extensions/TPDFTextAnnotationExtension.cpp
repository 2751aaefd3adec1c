/*
 * Handles notes from placing to export: their starting colour and icon, the preview picture, the
 * grab area, the selection frame and the FDF entry. The icon number ties these together, since it
 * picks both the picture name and the exported name, and the two lists must stay in step. The
 * preview prefers pictures from the resources and falls back to a painted icon. Because a note has
 * one fixed size, a press near it can only move it.
 */
#include "annotations/extensions/TPDFTextAnnotationExtension.h"

#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/TPDFTextAnnotation.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewDrawing.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "preferences/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>

std::shared_ptr<TPDFTextAnnotation>
TPDFTextAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document)
{
    auto note = std::make_shared<TPDFTextAnnotation>();
    if (!note->initWithDocument(document))
        return nullptr;
    TPDFTextAnnotationExtension().applyToolDefaults(*note);
    return note;
}

void TPDFTextAnnotationExtension::applyToolDefaults(TPDFAnnotation& annotation)
{
    annotation.setColor(userDefaultsColor(QStringLiteral("SKAnchoredNoteColor")).value_or(QColor(255, 126, 126)));
    annotation.setOpacity(1);
    // Colour and opacity apply to whatever annotation is passed in; the icon is set only on a real
    // note.
    if (auto* note = dynamic_cast<TPDFTextAnnotation*>(&annotation))
        note->setIconType(userDefaultsInt(QStringLiteral("SKAnchoredNoteIconType")).value_or(0));
}

void TPDFTextAnnotationExtension::updateDefaultColor(const std::optional<QColor>& color)
{
    if (color)
        setUserDefaultsColor(color, QStringLiteral("SKAnchoredNoteColor"));
}

// Number 2 and numbers outside the list share the default picture, which matches the "Note" that
// fdfString writes for them.
QString TPDFTextAnnotationExtension::iconImageName(int64_t iconType)
{
    switch (iconType) {
    case 0: return QStringLiteral("note_comment");
    case 1: return QStringLiteral("note_key");
    case 3: return QStringLiteral("note_help");
    case 4: return QStringLiteral("note_newparagraph");
    case 5: return QStringLiteral("note_paragraph");
    case 6: return QStringLiteral("note_insert");
    default: return QStringLiteral("note_note");
    }
}

QImage TPDFTextAnnotationExtension::drawnIcon(const QRectF& b, const std::optional<QColor>& color)
{
    QImage image(int(b.width()), int(b.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn y up, as the icon's coordinates are given.
    painter.translate(0, image.height());
    // The painter applies the flip to a point before the shift, so in an image 24 high y = 0 lands
    // at 24, the bottom, and y = 24 at the top. With the two calls swapped the drawing would fall
    // outside the image.
    painter.scale(1, -1);
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    QColor fill = color.value_or(QColor(255, 255, 0)).toRgb();
    // The painted icon is opaque whatever alpha the colour carries.
    fill.setAlphaF(1);
    QPainterPath box(QPointF(x, y + 4));
    box.lineTo(x, y + h);
    box.lineTo(x + w, y + h);
    box.lineTo(x + w, y + 4);
    box.lineTo(x + 8, y + 4);
    // The tip of the pointer; its base runs from x + 4 to x + 8 on the lower edge of the box.
    box.lineTo(x + 6, y);
    box.lineTo(x + 4, y + 4);
    box.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    painter.drawPath(box);
    // Three lines divide the box into four equal gaps. With a height of 24 the gap is 5, so the
    // lines lie at y + 19, y + 14 and y + 9 above the box's lower edge at y + 4.
    const double q = (h - 4) / 4;
    for (int k = 1; k <= 3; ++k)
        painter.drawLine(QPointF(x + 2, y + h - k * q), QPointF(x + w - 2, y + h - k * q));
    return image;
}

QImage TPDFTextAnnotationExtension::annotationImageWithAnnotationModel(const TPDFAnnotationModel& model)
{
    const QRectF b = model.annotationImageBounds();
    const QString name = iconImageName(model.anchoredIconType());
    const QImage icon(QStringLiteral(":/kit/%1.png").arg(name));
    const QImage background(QStringLiteral(":/kit/%1_bg.png").arg(name));
    const auto color = model.color();
    // Both pictures and a colour are needed for tinting. If one is missing the painted icon is
    // used, in yellow when it is the colour that is absent, and the model's opacity then plays no
    // part.
    if (!icon.isNull() && !background.isNull() && color) {
        QColor tint = color->toRgb();
        tint.setAlphaF(float(std::clamp(model.opacity(), 0.0, 1.0)));
        QImage image(int(b.width()), int(b.height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(tint);
        QPainter painter(&image);
        // Multiplying lets the tint show through the pictures: over an opaque tint, white areas
        // take its colour and black lines stay black.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.drawImage(QRectF(QPointF(0, 0), b.size()), background);
        painter.drawImage(QRectF(QPointF(0, 0), b.size()), icon);
        return image;
    }
    return drawnIcon(b, color);
}

QString TPDFTextAnnotationExtension::toolTipsString(const TPDFAnnotation& annotation)
{
    return annotation.string().value_or(QString());
}

std::optional<QString> TPDFTextAnnotationExtension::textString(const TPDFAnnotation& annotation)
{
    // The kit answers an empty text for a note without one.
    const auto text = annotation.string();
    return text && !text->isEmpty() ? text : std::nullopt;
}

// The list is built once and shared by all notes, so later changes to the base keys do not reach
// it.
QStringList TPDFTextAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation&) const
{
    static std::optional<QStringList> cached;
    if (!cached)
        cached = keys() + QStringList{"iconType"};
    return *cached;
}

int64_t TPDFTextAnnotationExtension::resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point,
                                                          double scaleFactor) const
{
    // The handle size is divided by the scale, so zero or less cannot be used.
    if (scaleFactor <= 0)
        return kTPDFResizeHandleNone;
    const double offset = TPDFListViewConfig::defaultManager().annotationBorderOffset;
    const QRectF grown = annotation.bounds().adjusted(-offset, -offset, offset, offset);
    // Whichever handle the point meets, the answer is the body, since a note is moved and not
    // resized. The handle size shrinks as the scale grows: 8 units at scale 1, 4 at scale 2.
    return resizeHandleMaskAtPoint(point, 8 / scaleFactor, grown) != 0 ? kTPDFResizeHandleBody : kTPDFResizeHandleNone;
}

void TPDFTextAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                                const TPDFSelectionContext& selection, QPainter* context,
                                                                bool isHover) const
{
    if (!context || annotation.bounds().isEmpty())
        return;
    const QRectF frame = borderRecctFor(annotation, selection);
    const double w = selection.unitWidth;
    const QColor colour(82, 102, 204);
    context->save();
    // The outline path is kept for a note selected alone. Hovering, or two or more active
    // annotations, gives a plain rectangle instead.
    if (!isHover && selection.activeCount < 2) {
        QPainterPath outline;
        addSelectionOutlinePath(outline, frame, 2);
        context->strokePath(outline, selectionPen(colour, w));
    } else {
        context->setPen(selectionPen(colour, w, 2));
        // drawRect would otherwise fill the frame with whatever brush the caller had set.
        context->setBrush(Qt::NoBrush);
        context->drawRect(frame);
    }
    context->restore();
}

QString TPDFTextAnnotationExtension::fdfString(const TPDFAnnotation& annotation) const
{
    static const char* const names[] = {"Comment", "Key", "Note", "Help", "NewParagraph", "Paragraph", "Insert"};
    const auto* note = dynamic_cast<const TPDFTextAnnotation*>(&annotation);
    // An annotation that is not a note exports as "Note", as does a number outside 0 to 6, which
    // the check below keeps from indexing past the array. Icon 4 gives /Name/NewParagraph and icon
    // 9 gives /Name/Note.
    const int64_t icon = note ? note->iconType() : 2;
    return TPDFAnnotationExtension::fdfString(annotation) + QStringLiteral("/Name/") +
           QLatin1String(icon >= 0 && icon <= 6 ? names[icon] : "Note");
}
