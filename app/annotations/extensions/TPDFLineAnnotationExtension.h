#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <QImage>

class TPDFAnnotationModel;
class TPDFLineAnnotation;

// Lines (4), arrows (5) and distance measurements (18), all kit lines: their tools' defaults, the
// measurement's scale and leader line, end and leader handles, and the line tool's preview.
// Handle codes: 1 start, 4 end, 32 leader, 16 body.
class TPDFLineAnnotationExtension : public TPDFAnnotationExtension {
public:
    static std::shared_ptr<TPDFLineAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                                           CAnnotationType type);
    // A distance measurement in the measurement defaults; its scale is given once it is on a page
    // (updateMeasureInfo).
    static std::shared_ptr<TPDFLineAnnotation> initWithPDFListViewMeasureWith(const std::shared_ptr<TPDFDocument>& document);
    // The distance settings on the line's measure info (its own, or a new one); leader kept.
    static void updateMeasureInfo(TPDFLineAnnotation& line);

    // d turned a quarter counter-clockwise, unit length; (0, 0) for coincident points.
    static QPointF calculateNormalVectorWithStartPoint(const QPointF& start, const QPointF& end);
    static QPointF translateWithPoint(const QPointF& point, const QPointF& normal, double distance);
    // [S, S', E', E] with the leader for a measurement, else [S, E].
    static std::vector<QPointF> pointsFromMeasureWithStartPoint(const TPDFLineAnnotation& line, const QPointF& start,
                                                                const QPointF& end);
    // The middle of the leader line; none without measure info.
    static std::optional<QPointF> leaderHandlePosition(const TPDFLineAnnotation& line);
    static bool isArrowLine(const TPDFAnnotation& annotation);
    // True when a line other than the first has another type.
    static bool hasMixedLineTypes(const std::vector<std::shared_ptr<TPDFLineAnnotation>>& lines);

    // The tools' defaults: 4, 5 and 18 read their keys; any other type the fallbacks.
    static QColor defaultColor(CAnnotationType type);
    static double defaultOpacity(CAnnotationType type);
    static double defaultLineWidth(CAnnotationType type);
    static std::vector<double> defaultDashPattern(CAnnotationType type);
    static int64_t defaultLineStyle(CAnnotationType type);
    static int64_t defaultStartLineStyle(CAnnotationType type);
    static int64_t defaultEndLineStyle(CAnnotationType type);
    static TPDFBorder defaultBorder(CAnnotationType type);
    // Each stores and synchronises; another type changes nothing (endings: 5 and 18 only).
    static void updateDefaultOpacity(double opacity, CAnnotationType type);
    static void updateDefaultLineWidth(double width, CAnnotationType type);
    static void updateDefaultDash(double length, CAnnotationType type);
    static void updateDefaultLineStyle(int64_t style, CAnnotationType type);
    static void updateDefaultStartLineStyle(int64_t style, CAnnotationType type);
    static void updateDefaultEndLineStyle(int64_t style, CAnnotationType type);

    // Square image of side 50 + the line width: the endings, then the segment between them.
    static QImage annotationImageWithAnnotationModel(const TPDFAnnotationModel& model);
    // One ending of the preview drawn at `tip`, pointing away from `other`; where the line stops.
    static QPointF drawPreviewEnding(QPainter& painter, int64_t style, const QPointF& tip, const QPointF& other,
                                     double lineWidth);
    static QRectF displayRectForBounds(const QRectF& bounds, double lineWidth);

    bool isMovable(const TPDFAnnotation&) const override { return true; }
    bool isResizable(const TPDFAnnotation&) const override { return true; }
    bool isLine(const TPDFAnnotation&) const override { return true; }
    bool isConvertibleAnnotation(const TPDFAnnotation&) const override { return true; }
    std::optional<QString> colorDefaultKey(const TPDFAnnotation&) const override { return QStringLiteral("SKLineNoteColor"); }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override;
    int64_t resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point, double scaleFactor) const override;
    void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                       QPainter* context, bool isHover) const override;
    QRectF displayRect(const TPDFAnnotation& annotation) const override;
    QString fdfString(const TPDFAnnotation& annotation) const override;
    // The FDF name of a kit line ending; "None" for 0 and unknown values.
    static QString lineEndName(int64_t style);
};
