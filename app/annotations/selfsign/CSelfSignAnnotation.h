#pragma once

#include "annotations/TPDFStampAnnotation.h"
#include "annotations/defaults/TPDFAnnotationModelSeams.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotationRedrawing;
class TPDFDocument;

// A fill-and-sign mark: a cross (201), tick (202), circle (203), line (204) or dot (205) drawn
// inside the bounds. The file holds a plain stamp whose appearance is the same drawing; type,
// colour, opacity and width live only while the document is open.
class CSelfSignAnnotation : public TPDFStampAnnotation, public TPDFSelfSignMark {
public:
    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;

    // A new mark of the type on the document with the type's defaults; null when the kit makes
    // none. The caller sets the bounds and calls updateAppearanceStream.
    static std::shared_ptr<CSelfSignAnnotation> initPDFListViewNoteWithDocument(
        const std::shared_ptr<TPDFDocument>& document, int64_t type);

    int64_t annotationType() const override { return m_annotationType; }
    // Stores the type and rebuilds the appearance.
    void setAnnotationType(int64_t type) override;
    // The style setters leave the appearance alone: the view's redisplay rebuilds it. Each
    // tells the change hook under its own name.
    std::optional<QColor> lineColor() const override { return m_lineColor; }
    void setLineColor(const std::optional<QColor>& color) override;
    double lineOpacity() const override { return m_lineOpacity; }
    void setLineOpacity(double opacity) override;
    double lineAnnotationWidth() const override { return m_lineAnnotationWidth; }
    void setLineAnnotationWidth(double width) override;
    // Beside the base's keys: "lineColor", "lineOpacity", "lineAnnotationWidth".
    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;

    // Width, opacity and colour from the type's defaults; no appearance rebuild.
    void setDefaultInfo();

    // The mark's paths in page points (y up). With a context, ticks and lines on a turned mark
    // first turn the context and are built in the local box.
    std::vector<QPainterPath> getBezierPathsArray(QPainter* context) const;
    // The same paths, built without a context, flattened into point lists.
    QList<QList<QPointF>> getBezierLinesArray() const;

    void createAppearanceStream() override;
    void updateAppearanceStream() override;
    void drawWithBox(int64_t box, QPainter* context) override;

    // The undo keys of every annotation plus the three style keys; built once.
    static const QStringList& keysForValuesToObserveForUndo();

    // --- per-type defaults ---
    static double defaultLineWidthWithAnnotationType(int64_t type);
    static QColor defaultColor(int64_t type);
    static double defaultOpacity(int64_t type);
    static void setDefaultColor(const std::optional<QColor>& color, int64_t type);
    static void setDefaultOpacity(double opacity, int64_t type);
    static void setDefaultLineWidth(double width, int64_t type);

    // --- bulk operations of the marks panel; nothing without a view ---
    static void updateLineColor(const List& annotations, const std::optional<QColor>& color,
                                TPDFAnnotationRedrawing* pdfView);
    static void updateLineOpacity(const List& annotations, TPDFAnnotationRedrawing* pdfView, double opacity);
    static void updateLineWidth(const List& annotations, TPDFAnnotationRedrawing* pdfView, double width);
    // Cross, tick and dot become squares of their smaller side, the origin kept.
    static void updateType(const List& annotations, int64_t type, TPDFAnnotationRedrawing* pdfView);

    // False for fewer than two marks; otherwise whether any differs from the first.
    static bool hasMixedColors(const List& annotations);
    static bool hasMixedOpacities(const List& annotations);
    static bool hasMixedLineWidths(const List& annotations);
    static bool hasMixedTypes(const List& annotations);

    static bool isMarkType(int64_t type) { return type >= 201 && type <= 205; }

private:
    // The drawing colour: the line colour's red, green and blue with the line opacity as alpha.
    QColor drawingColor() const;
    std::vector<QPainterPath> pathsInBox(const QRectF& box) const;

    int64_t m_annotationType = 0;
    std::optional<QColor> m_lineColor;
    double m_lineOpacity = 1;
    double m_lineAnnotationWidth = 2;
};
