#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <QImage>

class TPDFAnnotationModel;
class TPDFTextAnnotation;

// Notes: placed in the remembered colour and icon, moved but never resized, framed in their own
// colour, and the note tool's preview.
class TPDFTextAnnotationExtension : public TPDFAnnotationExtension {
public:
    static std::shared_ptr<TPDFTextAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document);
    // The colour under "SKAnchoredNoteColor" (255, 126, 126 without one), opacity 1, the icon
    // under "SKAnchoredNoteIconType" (0 without one).
    void applyToolDefaults(TPDFAnnotation& annotation) override;
    // No colour changes nothing.
    static void updateDefaultColor(const std::optional<QColor>& color);

    // The icon's image names by kind, and the icon tinted with the model's colour and opacity;
    // drawn by hand where an image is missing.
    static QString iconImageName(int64_t iconType);
    static QImage annotationImageWithAnnotationModel(const TPDFAnnotationModel& model);
    // The hand-drawn icon: a box over the upper part of the bounds with a pointer at its lower
    // left and three text lines (y up).
    static QImage drawnIcon(const QRectF& bounds, const std::optional<QColor>& color);

    static QString toolTipsString(const TPDFAnnotation& annotation);
    static std::optional<QString> textString(const TPDFAnnotation& annotation);

    bool isMovable(const TPDFAnnotation&) const override { return true; }
    bool isNote(const TPDFAnnotation&) const override { return true; }
    bool isConvertibleAnnotation(const TPDFAnnotation&) const override { return true; }
    bool hasBorder(const TPDFAnnotation&) const override { return false; }
    std::optional<QString> colorDefaultKey(const TPDFAnnotation&) const override { return QStringLiteral("SKAnchoredNoteColor"); }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override;
    // Anything over the grown bounds moves the note: 16, else 0.
    int64_t resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point, double scaleFactor) const override;
    void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                       QPainter* context, bool isHover) const override;
    QString fdfString(const TPDFAnnotation& annotation) const override;
};
