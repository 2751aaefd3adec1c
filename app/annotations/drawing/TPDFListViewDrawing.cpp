/*
 * Paints the handles, outlines and rotation knobs of selected annotations and finds which handle
 * of a turned annotation lies under a point. The functions share no state: callers pass the
 * painter, the geometry and the sizes each time. Square handles all end in drawResizeHandle(),
 * except those on vertices, and knobs end in drawHandleDot(). Hit testing uses squares of its own
 * half size, so the clickable area can differ from the painted one.
 */
#include "annotations/drawing/TPDFListViewDrawing.h"

#include "annotations/drawing/TPDFListViewGeometry.h"
#include "theme/Appearance.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {
const QColor kGuideBlue(40, 84, 213);
const QColor kHandleBlue(37, 139, 251);

// Built on pointInRect(), so a point on the square's min edges hits and one on its max edges
// misses.
bool inSquare(const QPointF& point, const QPointF& centre, double half)
{
    return pointInRect(point, QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half));
}
}  // namespace

QColor resizeHandleColor()
{
    return ComponentAppearance::isDark() ? QColor(40, 84, 213) : QColor(0, 51, 204);
}

// The null check here also serves drawResizeHandles() and drawFreeTextResizeHandle(), which pass
// their painter on unchecked.
void drawResizeHandle(QPainter* context, const QPointF& point, double radius)
{
    if (!context)
        return;
    context->fillRect(QRectF(point.x() - radius, point.y() - radius, 2 * radius, 2 * radius), resizeHandleColor());
}

void drawResizeHandles(QPainter* context, const QRectF& rect, double radius)
{
    const double minX = rect.x(), minY = rect.y();
    const double maxX = rect.x() + rect.width(), maxY = rect.y() + rect.height();
    const double midX = minX + rect.width() / 2, midY = minY + rect.height() / 2;
    for (const QPointF& point : {QPointF(minX, midY), QPointF(midX, maxY), QPointF(midX, minY), QPointF(maxX, midY),
                                 QPointF(minX, maxY), QPointF(minX, minY), QPointF(maxX, maxY), QPointF(maxX, minY)})
        drawResizeHandle(context, point, radius);
}

void drawFreeTextResizeHandle(QPainter* context, const QRectF& rect, double radius)
{
    const double midY = rect.y() + rect.height() / 2;
    drawResizeHandle(context, {rect.x() + rect.width(), midY}, radius);
    drawResizeHandle(context, {rect.x(), midY}, radius);
}

// For a side from 0 to 100 and g = 5 the pieces run from 5 to 45 and from 55 to 95. The sides must
// be longer than 4 × g, since at that length a piece shrinks to nothing.
void addSelectionOutlinePath(QPainterPath& path, const QRectF& rect, double g)
{
    const double minX = rect.x(), minY = rect.y();
    const double maxX = rect.x() + rect.width(), maxY = rect.y() + rect.height();
    const double midX = minX + rect.width() / 2, midY = minY + rect.height() / 2;
    const QPointF segments[8][2] = {
        {{minX + g, minY}, {midX - g, minY}}, {{midX + g, minY}, {maxX - g, minY}},
        {{maxX, minY + g}, {maxX, midY - g}}, {{maxX, midY + g}, {maxX, maxY - g}},
        {{maxX - g, maxY}, {midX + g, maxY}}, {{midX - g, maxY}, {minX + g, maxY}},
        {{minX, maxY - g}, {minX, midY + g}}, {{minX, midY - g}, {minX, minY + g}},
    };
    for (const auto& segment : segments) {
        path.moveTo(segment[0]);
        path.lineTo(segment[1]);
    }
}

void drawHandleDot(QPainter* context, bool active, const QPointF& point, double radius)
{
    if (!context)
        return;
    const QRectF box(point.x() - radius, point.y() - radius, 2 * radius, 2 * radius);
    QColor fill = active ? kHandleBlue : QGuiApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
    // The highlight comes from the palette and may be translucent; the dot has to cover the stem's
    // end beneath it.
    fill.setAlphaF(1);
    context->save();
    context->setRenderHint(QPainter::Antialiasing);
    context->setPen(Qt::NoPen);
    context->setBrush(fill);
    context->drawEllipse(box);
    // The rim is centred on a circle one rim width outside the dot. With radius 4 it is 1 wide and
    // covers 4.5 to 5.5 from the centre, so the handle reaches beyond its radius and a thin ring
    // of the page shows in between.
    const double rim = 0.25 * radius;
    context->setBrush(Qt::NoBrush);
    context->setPen(QPen(Qt::white, rim));
    context->drawEllipse(box.adjusted(-rim, -rim, rim, rim));
    context->restore();
}

void drawVertexHandles(QPainter* context, const std::vector<QPointF>& points, double radius)
{
    if (!context || points.empty())
        return;
    context->save();
    if (points.size() > 1) {
        QPainterPath outline;
        outline.moveTo(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            outline.lineTo(points[i]);
        // With two points this only runs back along the same line.
        outline.closeSubpath();
        context->setRenderHint(QPainter::Antialiasing);
        context->strokePath(outline, QPen(kGuideBlue, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Filled after the outline, so the squares lie on top of the line. A single point gets its
    // square without an outline.
    for (const QPointF& point : points)
        context->fillRect(QRectF(point.x() - radius, point.y() - radius, 2 * radius, 2 * radius), kGuideBlue);
    context->restore();
}

void drawPivotHandles(QPainter* context, const std::vector<TPDFRotationKnob>& knobs, bool active, double radius)
{
    if (!context)
        return;
    for (const TPDFRotationKnob& knob : knobs) {
        if (!knob.offsetBottomPoint)
            continue;
        context->save();
        // Qt's dash lengths are in line widths: a pen one unit wide gives lengths in page units.
        QPen stem(kGuideBlue, 1);
        stem.setDashPattern({2, 2});
        stem.setDashOffset(0);
        context->setPen(stem);
        context->drawLine(knob.midpoint, *knob.offsetBottomPoint);
        context->restore();
        // No knob image ships with the app: the dot stands in for it.
        drawHandleDot(context, active, *knob.offsetBottomPoint, radius);
    }
}

// The order of the tests decides overlaps: a knob wins over a corner, and a corner or edge middle
// over the body.
int64_t rotatedResizeHandleMaskAtPoint(const std::vector<QPointF>& points, const std::vector<TPDFRotationKnob>& knobs,
                                       const QPointF& point, double half, const QRectF& rect)
{
    for (const TPDFRotationKnob& knob : knobs)
        if (knob.offsetBottomPoint && inSquare(point, *knob.offsetBottomPoint, half))
            return kTPDFResizeHandleRotation;
    // The masks add up edge bits: 1 for min-x, 2 for min-y, 4 for max-x and 8 for max-y. The
    // min-x/min-y corner is 1 + 2 = 3 and the max-x/max-y corner 4 + 8 = 12. The points must
    // arrive in this same order, since only their index selects the mask.
    static const int64_t masks[8] = {3, 2, 6, 4, 12, 8, 9, 1};
    for (size_t i = 0; i < points.size() && i < 8; ++i)
        if (inSquare(point, points[i], half))
            return masks[i];
    if (pointInRect(point, rect.adjusted(-half, -half, half, half)))
        return kTPDFResizeHandleBody;
    return kTPDFResizeHandleNone;
}
