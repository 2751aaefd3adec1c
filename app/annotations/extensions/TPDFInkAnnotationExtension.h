#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <QImage>
#include <QList>
#include <QPainterPath>

class TPDFAnnotationModel;
class TPDFInkAnnotation;

// The pen tool's side of freehand drawings: new drawings in the pen's remembered look, the
// smoothing of the strokes while they are drawn, their conversions and the tool's preview.
// Strokes are the kit's paths relative to the drawing's bounds origin.
class TPDFInkAnnotationExtension : public TPDFAnnotationExtension {
public:
    static std::shared_ptr<TPDFInkAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document);
    // On an empty document of its own (kept as long as the drawing lives), placed at the bounds:
    // the pen's template while the user draws.
    static std::shared_ptr<TPDFInkAnnotation> initWithZQNoteBounds(const QRectF& bounds);
    void applyToolDefaults(TPDFAnnotation& annotation) override;

    // The pen's defaults ("SKInkNoteColor" ...); a dash of [1] when unset or empty.
    static QColor defaultColor();
    static double defaultOpacity();
    static double defaultLineWidth();
    static int64_t defaultLineStyle();
    static std::vector<double> defaultDashPattern();
    static TPDFBorder defaultBorder();
    // No colour changes nothing.
    static void updateDefault_Color(const std::optional<QColor>& color);
    static void updateDefault_Opacity(double opacity);
    static void updateDefault_Style(int64_t style);
    static void updateDefault_LineWidth(double width);
    static void updateDefault_DashPattern(double length);

    // Smooths the stroke as a sample arrives: the last segment becomes a cubic whose handles at
    // the previous point lie along the chord between its neighbours, and a curve to the sample
    // is appended. Touches only the path's end, so a long stroke costs no more per sample.
    static void addPoint(const QPointF& point, QPainterPath& path);

    // The strokes moved into page space, as copies.
    static QList<QPainterPath> pagePaths(TPDFInkAnnotation& ink);
    // The end points of every element of every stroke, relative to the bounds origin.
    static QList<QList<QPointF>> pointLists(TPDFInkAnnotation& ink);
    // The strokes scaled from the bounds to `bounds` (in place), grown by the line width, united
    // with the base display rectangle; the zero rectangle for a bounds without area.
    static QRectF displayRectForBounds(TPDFInkAnnotation& ink, const QRectF& bounds, double lineWidth);
    QRectF displayRect(const TPDFAnnotation& annotation) const override;

    // The point lists drawn with the pen's defaults into an image of their own (y up), d = twice
    // the line width around them; null without points.
    static QImage pathsImage(const QList<QList<QPointF>>& paths);
    // The pen's curve (or the eraser's dot) in the model's look.
    static QImage annotationImageWithAnnotationModel(const TPDFAnnotationModel& model);

    bool isResizable(const TPDFAnnotation&) const override { return true; }
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    bool isConvertibleAnnotation(const TPDFAnnotation&) const override { return true; }
    std::optional<QString> colorDefaultKey(const TPDFAnnotation&) const override { return QStringLiteral("SKInkNoteColor"); }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override;
    QString fdfString(const TPDFAnnotation& annotation) const override;
};
