/*
 * Geometry for selecting, moving and resizing annotations: tests of points against rectangles,
 * lines and handles, rectangle arithmetic, path points and text cut to a width. The functions keep
 * no state, and the hit tests rest on pointInRect(), whose half-open edges therefore apply to all
 * of them. Rectangles are expected with sizes that aren't negative.
 */
#include "annotations/drawing/TPDFListViewGeometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {
double orElse(double value, double other) { return std::isnan(value) ? other : value; }

bool inSquare(const QPointF& point, const QPointF& centre, double half)
{
    return pointInRect(point, QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half));
}
}  // namespace

// The max edges are outside: in a rectangle from 0 to 10, 0 hits and 10 misses. QRectF::contains()
// would accept both. A rectangle without width or height contains no point.
bool pointInRect(const QPointF& point, const QRectF& rect)
{
    return point.x() >= rect.x() && point.x() < rect.x() + rect.width() && point.y() >= rect.y() &&
           point.y() < rect.y() + rect.height();
}

// std::clamp needs low ≤ high, hence no negative sizes. The result may lie on a max edge, which
// pointInRect() counts as outside.
QPointF clampPointToRect(const QPointF& point, const QRectF& rect)
{
    return {std::clamp(point.x(), rect.x(), rect.x() + rect.width()),
            std::clamp(point.y(), rect.y(), rect.y() + rect.height())};
}

QRectF constrainRectInBounds(double margin, const QRectF& rect, const QRectF& bounds)
{
    const double width = std::min(rect.width(), bounds.width());
    const double height = std::min(rect.height(), bounds.height());
    // Works on one axis with the size already cut to the bounds. In bounds from 0 to 100 with
    // margin 5, a size of 20 at 90 would end at 115 with its margin and moves to 75.
    const auto place = [margin](double at, double size, double low, double high) {
        if (at < low + margin)
            return low + margin;
        if (at + size + margin > high)
            return high - size - margin;
        return at;
    };
    return {place(rect.x(), width, bounds.x(), bounds.x() + bounds.width()),
            place(rect.y(), height, bounds.y(), bounds.y() + bounds.height()), width, height};
}

// Only NaN edges of a are replaced, by those of b. An empty rectangle still counts, unlike in
// QRectF::united(): (0, 0, 0, 0) with (10, 10, 5, 5) gives (0, 0, 15, 15).
QRectF rectUnion(const QRectF& a, const QRectF& b)
{
    const double ax = orElse(a.x(), b.x()), ay = orElse(a.y(), b.y());
    const double ax2 = orElse(a.x() + a.width(), b.x() + b.width());
    const double ay2 = orElse(a.y() + a.height(), b.y() + b.height());
    const double minX = std::min(ax, b.x()), minY = std::min(ay, b.y());
    const double maxX = std::max(ax2, b.x() + b.width()), maxY = std::max(ay2, b.y() + b.height());
    return {minX, minY, maxX - minX, maxY - minY};
}

// Clamps each edge of a into b, so the sizes never turn negative. If a spans 20 to 30 and b 0 to
// 10, both edges land on 10 and the width is 0.
QRectF rectIntersection(const QRectF& a, const QRectF& b)
{
    const double bx2 = b.x() + b.width(), by2 = b.y() + b.height();
    const double minX = std::clamp(orElse(a.x(), b.x()), b.x(), bx2);
    const double minY = std::clamp(orElse(a.y(), b.y()), b.y(), by2);
    const double maxX = std::clamp(orElse(a.x() + a.width(), bx2), b.x(), bx2);
    const double maxY = std::clamp(orElse(a.y() + a.height(), by2), b.y(), by2);
    return {minX, minY, maxX - minX, maxY - minY};
}

bool pointNearSegment(const QPointF& point, const QPointF& start, const QPointF& end, double tolerance)
{
    // The box limits the hit to the segment's ends; the test below measures the distance to the
    // endless line.
    const QRectF box(std::min(start.x(), end.x()) - tolerance, std::min(start.y(), end.y()) - tolerance,
                     std::abs(end.x() - start.x()) + 2 * tolerance, std::abs(end.y() - start.y()) + 2 * tolerance);
    if (!pointInRect(point, box))
        return false;
    const QPointF d = end - start;
    // The cross product is the distance times the segment's length, so comparing squares saves the
    // root and the division. From (0, 0) to (10, 0) with tolerance 3, the point (5, 2) gives c =
    // -20, and 9 × 100 > 400 hits.
    const double c = d.y() * (point.x() - start.x()) - d.x() * (point.y() - start.y());
    return tolerance * tolerance * (d.x() * d.x() + d.y() * d.y()) > c * c;
}

int64_t resizeHandleMaskAtPoint(const QPointF& point, double size, const QRectF& rect)
{
    const double minX = rect.x(), minY = rect.y();
    const double maxX = rect.x() + rect.width(), maxY = rect.y() + rect.height();
    const double midX = minX + rect.width() / 2, midY = minY + rect.height() / 2;
    // Tested before the grown rectangle, because the knob sits 20 beyond the max-y edge and would
    // be rejected there for smaller sizes.
    if (inSquare(point, {midX, maxY + 20}, size))
        return kTPDFResizeHandleRotation;
    if (!pointInRect(point, rect.adjusted(-size, -size, size, size)))
        return kTPDFResizeHandleNone;
    struct Handle {
        QPointF at;
        int64_t mask;
    };
    // Corners come before edge middles, so they win where the squares overlap on a small
    // rectangle.
    const Handle handles[] = {
        {{maxX, minY}, 6}, {{maxX, maxY}, 12}, {{minX, minY}, 3}, {{minX, maxY}, 9},
        {{maxX, midY}, 4}, {{midX, minY}, 2},  {{midX, maxY}, 8}, {{minX, midY}, 1},
    };
    for (const Handle& handle : handles)
        if (inSquare(point, handle.at, size))
            return handle.mask;
    return kTPDFResizeHandleBody;
}

// The index counts path elements, not segments. After a moveTo and one cubicTo, index 1 is the
// curve and gives element 3. An index out of range gives (0, 0).
QPointF associatedPDListViewPointForElementAt(const QPainterPath& path, int index)
{
    if (index < 0 || index >= path.elementCount())
        return {};
    const QPainterPath::Element element = path.elementAt(index);
    // Qt keeps a curve as its element and two data elements: the end point is the second of those.
    if (element.isCurveTo() && index + 2 < path.elementCount())
        return path.elementAt(index + 2);
    return element;
}

QString getMaxStringWithBounds(const QString& text, double width, const QFont& font)
{
    if (text.isEmpty() || width <= 0)
        return {};
    const QFontMetricsF metrics(font);
    QString cut = text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut) > width) {
        // The cut text is a prefix of the full text, so its length is a valid position in the
        // finder. Stepping back by graphemes keeps surrogate pairs and combined characters whole.
        finder.setPosition(int(cut.size()));
        const qsizetype previous = finder.toPreviousBoundary();
        cut.truncate(previous < 0 ? 0 : previous);
    }
    return cut;
}
