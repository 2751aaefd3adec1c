#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>

class QString;
class QFont;
class QPainterPath;

// Small geometry on page or view points, y up: a rectangle's origin is its minimum corner.

// Edge bits of a handle: 1 min-x, 2 min-y, 4 max-x, 8 max-y; corners are sums (3, 6, 9, 12).
enum TPDFResizeHandleMask : int64_t {
    kTPDFResizeHandleNone = 0,
    kTPDFResizeHandleMinX = 1,
    kTPDFResizeHandleMinY = 2,
    kTPDFResizeHandleMaxX = 4,
    kTPDFResizeHandleMaxY = 8,
    kTPDFResizeHandleBody = 16,
    kTPDFResizeHandleRotation = 64,
};

// The platform's point-in-rectangle test: the min edges are inside, the max edges outside.
bool pointInRect(const QPointF& point, const QRectF& rect);

QPointF clampPointToRect(const QPointF& point, const QRectF& rect);
// The rectangle cut to the bounds' size, then moved inside them, `margin` off each edge.
QRectF constrainRectInBounds(double margin, const QRectF& rect, const QRectF& bounds);
// Corner-wise: an empty rectangle still counts with its origin. A coordinate of `a` that is not
// a number takes `b`'s.
QRectF rectUnion(const QRectF& a, const QRectF& b);
// `a` clamped into `b`: disjoint rectangles give a zero-width or zero-height rectangle on b's
// border.
QRectF rectIntersection(const QRectF& a, const QRectF& b);
// Within `tolerance` of the segment; a segment of zero length is never near.
bool pointNearSegment(const QPointF& point, const QPointF& start, const QPointF& end, double tolerance);
// Which handle of `rect` lies under the point, each handle a square of side 2 × size: the
// rotation knob 20 above the top edge's middle (64), nothing outside the rectangle grown by size
// (0), the corners, the edge middles, else the body (16).
int64_t resizeHandleMaskAtPoint(const QPointF& point, double size, const QRectF& rect);
// The end point of a path's element: a curve's end, the point of a move or line.
QPointF associatedPDListViewPointForElementAt(const QPainterPath& path, int index);
// The longest leading part of the text whose width in the font fits `width`, cut at whole
// characters (a surrogate pair or a combining sequence is never split); empty when the width is
// 0 or less.
QString getMaxStringWithBounds(const QString& text, double width, const QFont& font);
