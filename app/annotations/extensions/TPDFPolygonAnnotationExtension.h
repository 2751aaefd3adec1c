#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

class TPDFPolygonAnnotation;
class TPDFPolylineAnnotation;

// Area (17, 19) and perimeter (20) measurements, kit polygons and polylines: the measurement
// defaults of their tool, their measure info, one handle per vertex, and the vertex a press
// grabs, kept in the view configuration for the view's drag.
class TPDFPolygonAnnotationExtension : public TPDFAnnotationExtension {
public:
    static std::shared_ptr<TPDFPolygonAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                                              CAnnotationType type);
    // A new area record: caption 1 for the area, plus 2 for the length, then the scale of the type.
    static void updateMeasureInfo(TPDFPolygonAnnotation& polygon, CAnnotationType type);
    // The dashed [5, 5] segment of a polygon of exactly two vertices, in its colour.
    static void drawPolygonStartIn(const TPDFAnnotation& annotation, QPainter* context);

    bool isResizable(const TPDFAnnotation&) const override { return true; }
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override;
    // A vertex: 1 (its index in polygonSelectIndex), or in rectangle mode the corner codes 3, 6,
    // 12, 9 of vertices 0 to 3 (0 past them); else 16 on the body, 0 off it.
    int64_t resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point, double scaleFactor) const override;
    void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                       QPainter* context, bool isHover) const override;

    // The index of the first vertex whose handle square (side h, min edges inside) holds the
    // point, as the first index of an equal vertex; none when no vertex does.
    static std::optional<int64_t> grabbedVertex(const QList<QPointF>& vertices, const QPointF& point, double h);
    // The vertex squares (side 8 units) in the handle colour; the frame-only case for a selection
    // that is not one annotation.
    static bool drawFrameOnly(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection, QPainter* context,
                              bool isHover);
};

class TPDFPolylineAnnotationExtension : public TPDFAnnotationExtension {
public:
    static std::shared_ptr<TPDFPolylineAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document);
    // A new perimeter record with the scale of type 20.
    static void updateMeasureInfo(TPDFPolylineAnnotation& polyline);

    bool isResizable(const TPDFAnnotation&) const override { return true; }
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override;
    int64_t resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point, double scaleFactor) const override;
    // Along the segments (the closing edge aside), within max(line width / 2, 4).
    bool hitTest(const TPDFAnnotation& annotation, const QPointF& point) const override;
    void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                       QPainter* context, bool isHover) const override;
    // The bounds through the view's rounding, without the border offset.
    static QRectF borderRecctForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection);
};
