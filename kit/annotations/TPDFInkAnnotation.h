#pragma once

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFAnnotationPainting.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QStringList>

#include <optional>

// A freehand drawing: strokes of points in page space, and the same strokes as editable paths
// relative to the rectangle's origin.
class TPDFInkAnnotation : public TPDFAnnotation {
public:
    using Strokes = QList<QList<QPointF>>;

    // Made with the kit's freehand colour and the pencil or pen settings of its pen type.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    // The strokes as the file holds them (single precision); none until set or read.
    const std::optional<Strokes>& paths() const { return m_paths; }
    // Writes the non-empty strokes and a rectangle round them grown by half the border width;
    // nothing for an empty list, nor when the engine refuses them.
    void setPaths(const Strokes& paths);
    // Moves and scales the strokes with the rectangle; an axis of zero extent keeps its scale.
    void setBounds(const QRectF& bounds) override;

    // The strokes as paths relative to the rectangle's origin, built on first use and then the
    // working list: later stroke changes leave it as it is.
    const QList<QPainterPath>& bezierPaths();
    void setBezierPaths(const QList<QPainterPath>& paths) { m_bezierPaths = paths; }
    void addBezierPath(const std::optional<QPainterPath>& path);
    void removeBezierPath(const QPainterPath& path);
    // The points of the flattened path in order, as "{x, y}" texts that read back exactly.
    static QStringList getAllSignCirclePointWithPath(const QPainterPath& path);
    // The paths become strokes again: appended to the present ones, or replacing them.
    void updateAppearanceInkWithIsAdd(bool isAdd);

    // Regenerating the appearance never moves or resizes the drawing.
    void updateAppearanceStream() override;
    // The strokes smoothed through the midpoints of their points, copied over what lies beneath.
    void drawWithBox(int64_t box, QPainter* context) override;

    // 0 pen, 1 a drawn signature, 2 pencil; 0 when unbound or unset.
    int64_t inkType() const;
    void setInkType(int64_t type);

private:
    std::optional<Strokes> m_paths;
    TPDFAnnotationPainting::DeviceImageCache m_strokeImage;
    std::optional<QList<QPainterPath>> m_bezierPaths;
};

// A copy of the path element by element: moves, lines, cubic curves and closes.
QPainterPath CGPathCreateWithNSBezierPath(const QPainterPath& path);
