/*
 * Builds rectangle outlines with a separate radius per corner and paints such paths. The full
 * outline starts on the bottom edge, leaves the stretch up to the left edge to the shared helper,
 * then adds the bottom-left corner and closes.
 */
#include "ComponentOutline.h"

#include <QPainter>

namespace {
// A 100 by 20 rectangle asked for radius 30 gets 10; a negative radius gives 0.
qreal clampRadius(const QRectF& r, qreal radius) { return qBound<qreal>(0, radius, qMin(r.width(), r.height()) / 2); }
}  // namespace

void appendRightAndTopEdges(QPainterPath& path, const QRectF& r, qreal topLeft, qreal topRight, qreal bottomRight)
{
    // Qt counts arc angles counter-clockwise from three o'clock, so 270 with a sweep of 90 turns
    // from the bottom edge up into the right one.
    const qreal br = clampRadius(r, bottomRight), tr = clampRadius(r, topRight), tl = clampRadius(r, topLeft);
    path.lineTo(r.right() - br, r.bottom());
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 270, 90);
    path.lineTo(r.right(), r.top() + tr);
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 0, 90);
    path.lineTo(r.left() + tl, r.top());
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 90, 90);
}

QPainterPath roundedOutline(const QRectF& r, qreal topLeft, qreal topRight, qreal bottomLeft, qreal bottomRight)
{
    const qreal bl = clampRadius(r, bottomLeft);
    QPainterPath path;
    path.moveTo(r.left() + bl, r.bottom());
    appendRightAndTopEdges(path, r, topLeft, topRight, bottomRight);
    path.lineTo(r.left(), r.bottom() - bl);
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 180, 90);
    path.closeSubpath();
    return path;
}

void strokeThenFill(QPainter& painter, const QPainterPath& path, const QColor& border, qreal lineWidth,
                    const QColor& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(border, lineWidth));
    // The stroke took the path as given, so an open side gets no border; only this copy is closed.
    QPainterPath closed = path;
    closed.closeSubpath();
    painter.fillPath(closed, fill);
    painter.restore();
}
