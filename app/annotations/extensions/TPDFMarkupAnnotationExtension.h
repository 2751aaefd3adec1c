#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <QImage>
#include <QPainterPath>

class TPDFAnnotationModel;
class TPDFMarkupAnnotation;
class TPDFSelection;

// Highlights, underlines, strike-outs and squiggly lines: their remembered colours, one
// rectangle per marked line (four quadrilateral points each; a trailing group of fewer is
// ignored), the text they cover, a rounded outline per line as selection, hits per line, and the
// markup tools' previews.
class TPDFMarkupAnnotationExtension : public TPDFAnnotationExtension {
public:
    // Markup kind 0 highlight, 1 strike-out, 2 underline, 3 squiggly.
    static std::shared_ptr<TPDFMarkupAnnotation> initWithPDFListViewNote(const std::shared_ptr<TPDFDocument>& document,
                                                                         int64_t markupType);
    void applyToolDefaults(TPDFAnnotation& annotation) override;
    // 0 → 8, 1 → 11, 2 → 9, 3 → 10, any other 0.
    static CAnnotationType exchangeToAnnotationType(int64_t markupType);

    static QColor defaultColor(CAnnotationType type);
    // Kinds 8 to 11 only; no colour changes nothing.
    static void updateDefaultColor(const std::optional<QColor>& color, CAnnotationType type);
    static bool hasMixedMarkupTypes(const std::vector<std::shared_ptr<TPDFMarkupAnnotation>>& markups);

    static std::vector<QRectF> lineRects(const TPDFMarkupAnnotation& markup);
    // The marked text, else the contents, else the page text under each line, a newline between.
    static QString markupContent(const TPDFMarkupAnnotation& markup);
    static std::shared_ptr<TPDFSelection> selection(const TPDFMarkupAnnotation& markup);
    static std::optional<QString> textString(const TPDFMarkupAnnotation& markup);
    static void autoUpdateString(TPDFMarkupAnnotation& markup);
    // The closed outline through four points with corners rounded to at most `radius` (at most
    // half the shorter side); nothing for any other number of points.
    static QPainterPath roundedQuadPath(const std::vector<QPointF>& points, double radius);
    static void drawRoundedQuadWithContext(QPainter* context, const std::vector<QPointF>& points, double radius);

    static QImage annotationImageWithAnnotationModel(const TPDFAnnotationModel& model);

    bool isMarkup(const TPDFAnnotation&) const override { return true; }
    bool isConvertibleAnnotation(const TPDFAnnotation&) const override { return true; }
    bool hasBorder(const TPDFAnnotation&) const override { return false; }
    bool hasNoteText(const TPDFAnnotation& annotation) const override { return isEditable(annotation); }
    std::optional<QString> colorDefaultKey(const TPDFAnnotation& annotation) const override;
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override;
    void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                       QPainter* context, bool isHover) const override;
    bool hitTest(const TPDFAnnotation& annotation, const QPointF& point) const override;
    QRectF displayRect(const TPDFAnnotation& annotation) const override;
    QString fdfString(const TPDFAnnotation& annotation) const override;
};
