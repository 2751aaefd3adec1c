/*
 * Keeps a shape as a list of elements and turns it into what Qt needs for painting, measuring and
 * exporting. The drawing methods convert the list to a QPainterPath on each call, so they follow
 * the elements as they are at that moment. The two shadow effects draw a displaced shape outside
 * the clip and let only its shadow land in view. The free functions at the end convert to and from
 * the Core Graphics-shaped form and clean up coordinates that are not finite.
 */
#include "tools/extensions/ZQBezierPath.h"

#include "tools/images/ZQDrawnImages.h"

#include <QPainter>

#include <cmath>

// Adds a closed subpath of five elements after whatever the path already holds; nothing is
// cleared.
void ZQBezierPath::appendRect(const QRectF& rect)
{
    moveTo(rect.topLeft());
    lineTo(rect.topRight());
    lineTo(rect.bottomRight());
    lineTo(rect.bottomLeft());
    closePath();
}

void ZQBezierPath::setDashPattern(const QVariantList& pattern)
{
    m_dash.clear();
    for (const QVariant& length : pattern) {
        bool ok = false;
        const double value = length.toDouble(&ok);
        // A string counts as 0 even when it would parse: the number 4 gives 4, the text "4" gives
        // 0. A bad entry keeps its place in the list, so the dashes and gaps after it do not swap
        // roles.
        m_dash.append(ok && length.typeId() != QMetaType::QString ? value : 0);
    }
}

QPainterPath ZQBezierPath::toPainterPath() const
{
    QPainterPath path;
    for (const Element& e : m_elements) {
        switch (e.type) {
        case ElementType::moveTo: path.moveTo(e.points[0]); break;
        case ElementType::lineTo: path.lineTo(e.points[0]); break;
        case ElementType::curveTo: path.cubicTo(e.points[0], e.points[1], e.points[2]); break;
        case ElementType::closePath: path.closeSubpath(); break;
        }
    }
    return path;
}

QRectF ZQBezierPath::bounds() const
{
    // Tells whether the box has been started. The first point sets all four edges, so the initial
    // zeros never pull the box towards the origin.
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Element& e : m_elements) {
        // Only the slots that the element type fills are read. The others hold (0, 0) and would
        // stretch the box.
        const int count = e.type == ElementType::curveTo ? 3 : e.type == ElementType::closePath ? 0 : 1;
        for (int i = 0; i < count; ++i) {
            const QPointF& p = e.points[size_t(i)];
            if (!any) {
                minX = maxX = p.x();
                minY = maxY = p.y();
                any = true;
            }
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    return any ? QRectF(minX, minY, maxX - minX, maxY - minY) : QRectF();
}

QPointF ZQBezierPath::associatedPointForElementAtIndex(qsizetype index) const
{
    // The index is not checked, so it must be at least 0 and below elementCount().
    const Element& e = m_elements[size_t(index)];
    switch (e.type) {
    case ElementType::curveTo: return e.points[2];
    case ElementType::closePath: return QPointF(0, 0);
    default: return e.points[0];
    }
}

QRectF ZQBezierPath::nonEmptyBounds() const
{
    const QRectF box = bounds();
    // A shape with area needs no padding. A level line from (10, 20) to (50, 20) has bounds 40
    // wide and 0 high, so it goes on to the end of the method and gets a rectangle at (9.9, 19.9)
    // of 40.2 by 0.2.
    if (box.width() > 0 && box.height() > 0)
        return box;
    if (m_elements.empty())
        return box;
    // NaN stands for "not set yet", so the first end point is taken as it is.
    double minX = NAN, minY = NAN, maxX = NAN, maxY = NAN;
    for (qsizetype i = 0; i < elementCount(); ++i) {
        const QPointF p = associatedPointForElementAtIndex(i);
        minX = std::isnan(minX) ? p.x() : std::min(minX, p.x());
        maxX = std::isnan(maxX) ? p.x() : std::max(maxX, p.x());
        minY = std::isnan(minY) ? p.y() : std::min(minY, p.y());
        maxY = std::isnan(maxY) ? p.y() : std::max(maxY, p.y());
    }
    return QRectF(minX - 0.1, minY - 0.1, maxX - minX + 0.2, maxY - minY + 0.2);
}

QStringList ZQBezierPath::getAllSignCirclePoint() const
{
    auto text = [](const QPointF& p) { return QStringLiteral("{%1, %2}").arg(p.x()).arg(p.y()); };
    QStringList points;
    // The end of the element before, which a curve needs as its start because elements store no
    // start point of their own.
    QPointF current(0, 0);
    for (const Element& e : m_elements) {
        switch (e.type) {
        case ElementType::moveTo:
        case ElementType::lineTo:
            current = e.points[0];
            points << text(current);
            break;
        case ElementType::curveTo: {
            // Flattened into straight segments, one point each.
            const QPointF p0 = current;
            constexpr int kSteps = 16;
            // Starts at 1 because the curve's start was already written by the element before it.
            // The last step has t = 1 and u = 0, which leaves exactly the end point.
            for (int step = 1; step <= kSteps; ++step) {
                const double t = double(step) / kSteps, u = 1 - t;
                // The cubic Bézier formula. With a start of (0, 0), controls (0, 8) and (8, 8) and
                // an end of (8, 0), step 8 has t = 0.5 and gives (4, 6).
                const QPointF p = u * u * u * p0 + 3 * u * u * t * e.points[0] + 3 * u * t * t * e.points[1] +
                                  t * t * t * e.points[2];
                points << text(p);
            }
            current = e.points[2];
            break;
        }
        case ElementType::closePath:
            // A close-path that comes before any point has nothing to repeat and gives the origin.
            points << text(points.isEmpty() ? QPointF(0, 0) : current);
            break;
        }
    }
    return points;
}

void ZQBezierPath::fill(QPainter& painter, const QColor& color) const
{
    zqFillPath(painter, toPainterPath(), color);
}

void ZQBezierPath::stroke(QPainter& painter, const QColor& color) const
{
    QPen pen(color, m_lineWidth);
    // Qt measures dashes in pen widths, so each length is divided by the line width: 6 at a width
    // of 2 becomes 3. A width of 0 would divide by zero, so such a line is drawn solid.
    if (!m_dash.isEmpty() && m_lineWidth > 0) {
        QList<qreal> dashes;
        for (double length : m_dash)
            dashes << length / m_lineWidth;
        pen.setDashPattern(dashes);
    }
    zqStrokePath(painter, toPainterPath(), pen);
}

void ZQBezierPath::fillWithInnerShadow(QPainter& painter, const ZQShadow& shadow) const
{
    ZQShadow::save(painter);
    const QRectF box = bounds();
    const double dx = shadow.offset.x(), dy = shadow.offset.y(), r = shadow.blurRadius;
    // Grown by the offset and blur on each side so that the frame's outer edge stays clear of the
    // shape. An offset of (2, -3) with a blur of 4 adds 6 left and right and 7 above and below.
    const QRectF border = box.adjusted(-(std::abs(dx) + r), -(std::abs(dy) + r), std::abs(dx) + r, std::abs(dy) + r);
    // A frame round the shape moved a whole height away: only its shadow falls inside the clip.
    QPainterPath frame;
    // With the odd-even rule the shape becomes a hole in the rectangle, so the shadow is cast
    // inwards from the shape's edge.
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(border);
    frame.addPath(toPainterPath());
    frame.translate(0, -border.height());
    painter.setClipPath(toPainterPath(), Qt::IntersectClip);
    // The shadow's offset takes back the upward move. With a border 100 high and a dy of 2, the
    // frame sits 100 higher and its shadow falls 102 lower, a net shift of 2.
    zqDrawShadow(painter, ZQShadow{shadow.color, r, QPointF(dx, dy + border.height())},
                 [&](QPainter& p) { p.fillPath(frame, Qt::black); });
    ZQShadow::restore(painter);
}

void ZQBezierPath::drawBlurWithColor(QPainter& painter, const QColor& color, double radius) const
{
    // The blur's reach on each side; its height is also how far the solid copy is moved. A shape
    // 40 high with a radius of 5 moves up by 50, so it ends 10 above the shape's top while the
    // clip starts 5 above it. Only the shadow shows.
    const QRectF shadowBounds = bounds().adjusted(-radius, -radius, radius, radius);
    QPainterPath moved = toPainterPath();
    moved.translate(0, -shadowBounds.height());
    ZQShadow::save(painter);
    painter.setClipRect(shadowBounds, Qt::IntersectClip);
    zqDrawShadow(painter, ZQShadow{color, radius, QPointF(0, shadowBounds.height())},
                 [&](QPainter& p) { p.fillPath(moved, Qt::black); });
    ZQShadow::restore(painter);
}

void ZQBezierPath::strokeInsideWithinRect(QPainter& painter, const QColor& color, const QRectF& rect) const
{
    painter.save();
    painter.setClipPath(toPainterPath(), Qt::IntersectClip);
    if (rect.width() > 0 && rect.height() > 0)
        painter.setClipRect(rect, Qt::IntersectClip);
    // A stroke is centred on its outline and the clip hides the outer half, so the pen is twice as
    // wide: a line width of 3 draws 6 and leaves 3 visible.
    painter.strokePath(toPainterPath(), QPen(color, 2 * m_lineWidth));
    painter.restore();
}

ZQBezierPath bezierPathWithCGPath(const ZQCGPath& path)
{
    ZQBezierPath result;
    // Both follow the pen as the elements go by. A quadratic curve reads `current` as its start,
    // and closing a subpath takes the pen back to where that subpath began.
    QPointF current(0, 0), subpathStart(0, 0);
    for (const ZQCGPathElement& e : path) {
        switch (e.type) {
        case ZQCGPathElement::moveToPoint:
            result.moveTo(e.points[0]);
            current = subpathStart = e.points[0];
            break;
        case ZQCGPathElement::addLineToPoint:
            result.lineTo(e.points[0]);
            current = e.points[0];
            break;
        case ZQCGPathElement::addQuadCurveToPoint: {
            const QPointF control = (current + 2 * e.points[0]) / 3;
            result.curveTo(e.points[1], control, control);
            current = e.points[1];
            break;
        }
        case ZQCGPathElement::addCurveToPoint:
            // Core Graphics order puts the end point last, while curveTo takes it first.
            result.curveTo(e.points[2], e.points[0], e.points[1]);
            current = e.points[2];
            break;
        case ZQCGPathElement::closeSubpath:
            result.closePath();
            current = subpathStart;
            break;
        }
    }
    return result;
}

// Quadratic elements never come out of this direction, so a path converted both ways returns with
// cubic curves in their place. Line width and dashes are not carried over.
ZQCGPath zqCGPath(const ZQBezierPath& path)
{
    ZQCGPath result;
    for (const ZQBezierPath::Element& e : path.elements()) {
        switch (e.type) {
        case ZQBezierPath::ElementType::moveTo: result.push_back({ZQCGPathElement::moveToPoint, {e.points[0]}}); break;
        case ZQBezierPath::ElementType::lineTo: result.push_back({ZQCGPathElement::addLineToPoint, {e.points[0]}}); break;
        case ZQBezierPath::ElementType::curveTo:
            result.push_back({ZQCGPathElement::addCurveToPoint, {e.points[0], e.points[1], e.points[2]}});
            break;
        case ZQBezierPath::ElementType::closePath: result.push_back({ZQCGPathElement::closeSubpath, {}}); break;
        }
    }
    return result;
}

QPointF finiteOrZero(const QPointF& point)
{
    // Each component is judged on its own, so (NaN, 5) becomes (0, 5).
    return QPointF(std::isfinite(point.x()) ? point.x() : 0, std::isfinite(point.y()) ? point.y() : 0);
}

QSizeF finiteOrZero(const QSizeF& size)
{
    return QSizeF(std::isfinite(size.width()) ? size.width() : 0, std::isfinite(size.height()) ? size.height() : 0);
}
