#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;

// Handles and outlines drawn over selected annotations, in page space (the painter maps page
// points, y up). Sizes are page units: callers scale them by the view's unit width.

// Opaque (0, 51, 204) in the light appearance, (40, 84, 213) in the dark one.
QColor resizeHandleColor();
// A filled square of side 2 × radius centred on the point, in the handle colour.
void drawResizeHandle(QPainter* context, const QPointF& point, double radius);
// The eight handles of a rectangle: the middles of the min-x, max-y, min-y and max-x edges,
// then the corners (min-x/max-y, min-x/min-y, max-x/max-y, max-x/min-y).
void drawResizeHandles(QPainter* context, const QRectF& rect, double radius);
// A text box's two handles: the middle of the max-x edge, then of the min-x edge.
void drawFreeTextResizeHandle(QPainter* context, const QRectF& rect, double radius);

// Adds the rectangle's outline as eight segments to the path, leaving 2 × gap free around each
// corner and edge middle where a handle sits; each segment is a subpath of its own.
void addSelectionOutlinePath(QPainterPath& path, const QRectF& rect, double gap);

// A rotation knob: the stem starts at `midpoint` on the annotation's edge; `offsetBottomPoint`
// is the knob itself (a record without one draws and hits nothing).
struct TPDFRotationKnob {
    QPointF midpoint;
    std::optional<QPointF> offsetBottomPoint;
};

// One round handle: (37, 139, 251) when active, else the palette's inactive highlight, with a
// white rim.
void drawHandleDot(QPainter* context, bool active, const QPointF& point, double radius);
// The closed outline through the points (width 1.5, round joins and caps) when there are two or
// more, then a square handle of side 2 × radius on each point, all in (40, 84, 213).
void drawVertexHandles(QPainter* context, const std::vector<QPointF>& points, double radius);
// For each knob: a dashed stem (2, 2) from its midpoint to the knob, then the knob's dot.
void drawPivotHandles(QPainter* context, const std::vector<TPDFRotationKnob>& knobs, bool active, double radius);
// Which handle of a turned annotation lies under the point (each tested as a square of side
// 2 × half): a knob (64); else the first of the turned corners and edge middles, in the order
// min-x/min-y corner, min-y edge, max-x/min-y corner, max-x edge, max-x/max-y corner, max-y edge,
// min-x/max-y corner, min-x edge (3, 2, 6, 4, 12, 8, 9, 1; points past the eighth never answer);
// else 16 inside the rectangle grown by half; else 0.
int64_t rotatedResizeHandleMaskAtPoint(const std::vector<QPointF>& points, const std::vector<TPDFRotationKnob>& knobs,
                                       const QPointF& point, double half, const QRectF& rect);
