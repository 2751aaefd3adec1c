/*
 * Works out where points and rectangles land while something on a page is dragged, resized,
 * clicked, rotated or moved by arrow keys. Page coordinates have y up, so a QRectF's top() is the
 * low edge on the page and bottom() the high one. Rectangle handles are bit masks: 1 left, 2 low,
 * 4 right, 8 high, with corners as sums such as 6 for right and low. Nothing is kept between
 * calls: results come from the arguments alone, so a caller that passes the start geometry must
 * pass the whole offset since the press. An empty optional means there is no usable result and the
 * gesture should change nothing.
 */
#include "pdfview/TPDFAnnotationGestureRules.h"

#include "annotations/drawing/TPDFListViewGeometry.h"
#include "tools/ZQLocalNumbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace TPDFAnnotationGestureRules {

namespace {

// Least width or height, in page units, that most resize rules here leave. The proportional rules
// pair it with a height of 8 * k, so both lower limits have the same proportions.
constexpr double kMinimumSide = 8;

double maxX(const QRectF& r) { return r.x() + r.width(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }
double sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Proportions of a group box or an ink drawing: half as high as wide when it has no width.
double ratioOf(double w, double h) { return w == 0 ? 0.5 : h / w; }

// The four corners of the aspect rule, with k the proportions and `topLeftMinimum` the least
// width at the top-left corner; false for a mask that is no corner.
bool resizeCorner(double& x, double& y, double& w, double& h, double dx, int64_t handle, double k,
                  double topLeftMinimum)
{
    // The old size is needed after the new one is known: a left or low handle shifts the origin by
    // the growth, which keeps the opposite edge still. Width leads and dy plays no part. With 100
    // x 50, handle 6 and dx = 20, the size becomes 120 x 60 and y drops by 10, so the high edge
    // stays put.
    const double w0 = w, h0 = h;
    double w1 = 0, h1 = 0;
    switch (handle) {
    case 6:
        w1 = std::max(kMinimumSide, w + dx);
        h1 = std::max(kMinimumSide * k, k * w1);
        y -= h1 - h0;
        break;
    case 12:
        w1 = std::max(kMinimumSide, w + dx);
        h1 = std::max(kMinimumSide * k, k * w1);
        break;
    case 9:
        w1 = std::max(topLeftMinimum, w - dx);
        h1 = std::max(kMinimumSide * k, k * w1);
        x -= w1 - w0;
        break;
    case 3:
        w1 = std::max(kMinimumSide, w - dx);
        h1 = std::max(kMinimumSide * k, k * w1);
        x -= w1 - w0;
        y -= h1 - h0;
        break;
    // A mask that is no corner leaves x, y, w and h untouched, so callers can go on to their own
    // side handling with the same variables.
    default: return false;
    }
    w = w1;
    h = h1;
    return true;
}

}  // namespace

QPointF roundedPoint(const QPointF& point) { return {std::round(point.x()), std::round(point.y())}; }

// Grows the rectangle outward to whole numbers, so it covers the input. The far edge is rounded
// rather than the width: x = 1.2 with width 2.5 ends at 3.7, which gives x = 1 and width 3.
QRectF integralRect(const QRectF& rect)
{
    const double x = std::floor(rect.x()), y = std::floor(rect.y());
    return {x, y, std::ceil(maxX(rect)) - x, std::ceil(maxY(rect)) - y};
}

bool insideDragThreshold(const QPointF& reference, const QPointF& point, double unit)
{
    // The threshold is a square of side 4 * unit centred on the reference, not a circle, so a
    // diagonal drag may travel farther than a straight one before it leaves.
    return pointInRect(point, QRectF(reference.x() - 2 * unit, reference.y() - 2 * unit, 4 * unit, 4 * unit));
}

// --- points ---

QPointF placeDraggedPoint(const QPointF& point, const QPointF& offset, const QRectF& box)
{
    // The offset is applied first, then the clamp, then the floor to whole coordinates. Floor goes
    // toward minus infinity, so 10.9 becomes 10 and -0.5 becomes -1.
    const QPointF moved = clampPointToRect(point + offset, box);
    return {std::floor(moved.x()), std::floor(moved.y())};
}

// Pulls the point onto a horizontal, vertical or 45 degree line through the anchor. Neither
// component ever grows, so the result stays within the rectangle spanned by the anchor and the
// point.
QPointF snappedPoint(const QPointF& point, const QPointF& anchor)
{
    double dx = point.x() - anchor.x(), dy = point.y() - anchor.y();
    // An axis wins when the other component is under 0.4 of it, about 22 degrees. An offset of
    // (10, 3) becomes (10, 0) because 4 > 3, while (10, 6) falls through to the diagonal.
    if (0.4 * std::abs(dy) > std::abs(dx)) {
        dx = 0;
    } else if (0.4 * std::abs(dx) > std::abs(dy)) {
        dy = 0;
    } else {
        // The shorter component sets the diagonal, so (10, -6) becomes (6, -6) with both signs
        // kept.
        const double m = std::min(std::abs(dx), std::abs(dy));
        dx = sign(dx) * m;
        dy = sign(dy) * m;
    }
    return {anchor.x() + dx, anchor.y() + dy};
}

// The distance is signed: positive when p lies to the left of the direction from a to b, with y
// up. For a = (0, 0), b = (10, 0) and p = (5, 3) it is 30 / 10 = 3, and swapping a and b gives -3.
// Coinciding ends have no direction, so they give 0 instead of a division by zero.
double distanceFromPointToLine(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (length == 0)
        return 0;
    return ((a.x() - p.x()) * (b.y() - a.y()) - (a.y() - p.y()) * (b.x() - a.x())) / length;
}

std::optional<std::pair<QPointF, QPointF>> resizedLinePoints(const QPointF& start, const QPointF& end, const QPointF& offset,
                                                             int64_t handle, bool shift, const QRectF& box)
{
    QPointF s = start, e = end;
    // An odd handle moves the start, an even one the end. The other end stays fixed and serves as
    // the anchor for the shift snap.
    if (handle & 1) {
        s = placeDraggedPoint(start, offset, box);
        if (shift)
            s = snappedPoint(s, e);
    } else {
        e = placeDraggedPoint(end, offset, box);
        if (shift)
            e = snappedPoint(e, s);
    }
    // A line whose ends coincide has no length or direction, so that step is refused.
    if (s == e)
        return std::nullopt;
    return std::make_pair(s, e);
}

// Moves the vertex at index, or appends a new one when index is at or past the count. The caller's
// list is not changed; the result is a copy.
std::optional<QList<QPointF>> resizedPolylinePoints(const QList<QPointF>& points, const QPointF& offset, int64_t index,
                                                    bool isActive, bool shift, const QRectF& box)
{
    const int64_t n = points.size();
    if (n == 0 || index < 0)
        return std::nullopt;
    // A new vertex has no position of its own yet, so it starts from the last point. With three
    // points and index 3, the offset is added to points[2] and the result becomes points[3].
    QPointF p = placeDraggedPoint(points[index < n ? index : n - 1], offset, box);
    // The snap anchor is the vertex before the moved one, so the first vertex is never snapped.
    // The min keeps the anchor at the last point when index lies beyond the count.
    if (!isActive && shift && index >= 1)
        p = snappedPoint(p, points[std::min(index, n) - 1]);
    QList<QPointF> moved = points;
    if (index < n)
        moved[index] = p;
    else
        moved.append(p);
    // The list holds at least one point here because an empty input returned earlier, which makes
    // all[0] valid.
    std::vector<QPointF> all(moved.begin(), moved.end());
    double x0 = all[0].x(), y0 = all[0].y(), x1 = x0, y1 = y0;
    for (const QPointF& q : all) {
        x0 = std::min(x0, q.x());
        y0 = std::min(y0, q.y());
        x1 = std::max(x1, q.x());
        y1 = std::max(y1, q.y());
    }
    // The whole outline is tested, not just the moved vertex, so a single point outside the box
    // rejects the step.
    if (x0 < box.x() || y0 < box.y() || x1 > maxX(box) || y1 > maxY(box))
        return std::nullopt;
    return moved;
}

std::optional<MeasureLineResize> resizedMeasureLine(const QPointF& start, const QPointF& end, const QPointF& leaderStart,
                                                    const QPointF& leaderEnd, const QPointF& offset, int64_t handle,
                                                    bool shift, const QRectF& box)
{
    QPointF s = start, e = end, m = (leaderStart + leaderEnd) / 2;
    // A reference picks which point the drag changes: 1 the start, 32 the middle of the leader
    // line, anything else the end. The lines below then serve all three cases, and writing to
    // moving changes s, m or e itself.
    QPointF& moving = handle == 1 ? s : (handle == 32 ? m : e);
    moving = placeDraggedPoint(moving, offset, box);
    if (shift)
        moving = snappedPoint(moving, (handle & 1) ? e : s);
    if (s == e)
        return std::nullopt;
    MeasureLineResize result{s, e, std::nullopt};
    // Dragging the leader leaves both ends in place and reports the signed distance of its middle
    // from the line, so pulling it across the line flips the sign. For the other handles
    // leadLength stays empty.
    if (handle == 32)
        result.leadLength = distanceFromPointToLine(m, s, e);
    return result;
}

// --- rectangles ---

int64_t handleForDragDirection(double dx, double dy) { return (dx >= 0 ? 4 : 1) | (dy > 0 ? 8 : 2); }

// Shift is looked at before the kind, so it gives Ink its own rule and any other kind the
// proportional one. Without shift, the four kinds listed keep their proportions and the rest
// resize freely.
ResizeRule resizeRuleFor(ResizeKind kind, bool shift)
{
    if (kind == ResizeKind::Ink && shift)
        return ResizeRule::Ink;
    if (shift)
        return ResizeRule::Aspect;
    switch (kind) {
    case ResizeKind::RadioOrCheckBox:
    case ResizeKind::SelfSignMark:
    case ResizeKind::Stamp:
    case ResizeKind::HandSignature: return ResizeRule::Aspect;
    default: return ResizeRule::Free;
    }
}

// Resizes the original by the pointer's travel, or draws a new rectangle when the original has no
// size. In the second case handle is an output too: it is rewritten from the drag direction on
// each call, so it follows the pointer across the start point.
QRectF rectangleDragRule(const QPointF& pointer, const QPointF& start, const QRectF& original, const QRectF& box,
                         int64_t& handle, bool shift)
{
    constexpr double kMinimum = 8;
    constexpr int64_t kLeft = 1, kBottom = 2, kRight = 4, kTop = 8;
    const double dx = pointer.x() - start.x(), dy = pointer.y() - start.y();
    const double left = box.left(), right = box.right(), bottom = box.top(), top = box.bottom();
    double x = original.x(), y = original.y(), w = original.width(), h = original.height();
    const bool fromPoint = original.width() == 0 && original.height() == 0;
    if (fromPoint)
        handle = (dx >= 0 ? kRight : kLeft) | (dy <= 0 ? kBottom : kTop);

    if (fromPoint && shift) {
        // The longer travel sets the side of the square, and a left or low direction puts the
        // origin one side back from the start. A drag of (30, -12) from (50, 50) gives side 30 at
        // (50, 20).
        double side = std::max(std::abs(dx), std::abs(dy));
        x = (handle & kLeft) ? start.x() - side : start.x();
        y = (handle & kBottom) ? start.y() - side : start.y();
        if (side < kMinimum) {
            // Too short a drag still yields an 8 unit square. The origin was computed from the
            // shorter side, so it has to be set again for the left and low directions.
            side = kMinimum;
            if (handle & kLeft)
                x = start.x() - kMinimum;
            if (handle & kBottom)
                y = start.y() - kMinimum;
        }
        w = h = side;
        x = std::max(x, left);
        if (x + w > right)
            w = right - x;
        y = std::max(y, bottom);
        if (y + h > top)
            h = top - y;
        return {x, y, w, h};
    }

    if (handle & kRight) {
        // The box limit is applied before the minimum, so the minimum may push past the box for a
        // moment; the cuts at the end of the function deal with that.
        w = std::max(std::min(w + dx, right - x), kMinimum);
    } else if (handle & kLeft) {
        x += dx;
        w -= dx;
        if (x < left) {
            // Taking the overshoot off the width keeps the right edge still. With x = 5, w = 20
            // and dx = -10 in a box starting at 0, x = -5 and w = 30 become x = 0 and w = 25, and
            // the edge stays at 25.
            w -= left - x;
            x = left;
        }
        if (w < kMinimum) {
            // The left edge is set back from the fixed right edge. With x = 0, w = 20 and dx = 15,
            // x = 15 and w = 5 become x = 12 and w = 8, still ending at 20.
            x = x + w - kMinimum;
            w = kMinimum;
        }
    }
    if (handle & kTop) {
        h = std::max(std::min(h + dy, top - y), kMinimum);
    } else if (handle & kBottom) {
        y += dy;
        h -= dy;
        if (y < bottom) {
            h -= bottom - y;
            y = bottom;
        }
        if (h < kMinimum) {
            y = y + h - kMinimum;
            h = kMinimum;
        }
    }

    // The box has the last word over the minimum: a width of 8 at x = 95 is cut to 5 when the box
    // ends at 100. A low-side overrun shortens the rectangle when that axis is being dragged and
    // merely shifts it otherwise.
    if (x < left) {
        if (handle & (kLeft | kRight))
            w -= left - x;
        x = left;
    }
    if (x + w > right)
        w = right - x;
    if (y < bottom) {
        if (handle & (kBottom | kTop))
            h -= bottom - y;
        y = bottom;
    }
    if (y + h > top)
        h = top - y;
    return {x, y, w, h};
}

// Moves the selection with handle 16 or reshapes it with the edge masks. Unlike the annotation
// rules there is no minimum size, and an edge dragged past its opposite turns the selection over.
// Offsets are measured from start, not from the last frame.
QRectF areaSelectionDragged(const QRectF& start, const QPointF& offset, int64_t handle, bool shift, const QRectF& box)
{
    constexpr int64_t kLeft = 1, kBottom = 2, kRight = 4, kTop = 8, kInside = 16;
    const double L = box.left(), R = box.right(), B = box.top(), T = box.bottom();
    const double dx = offset.x(), dy = offset.y();
    double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    if (handle == kInside) {
        x += dx;
        y += dy;
        if (x < L)
            x = L;
        else if (x + w > R)
            x = R - w;
        if (y < B)
            y = B;
        else if (y + h > T)
            y = T - h;
    } else if (!shift) {
        if (handle & kRight) {
            w += dx;
        } else if (handle & kLeft) {
            x += dx;
            w -= dx;
        }
        // A negative width means the edges have crossed, so the rectangle is rewritten with a
        // positive one. With x = 10, w = 20 and the right edge moved by -30, w = -10 becomes x = 0
        // and w = 10.
        if (w < 0) {
            x += w;
            w = -w;
        }
        if (handle & kTop) {
            h += dy;
        } else if (handle & kBottom) {
            y += dy;
            h -= dy;
        }
        if (h < 0) {
            y += h;
            h = -h;
        }
    } else {
        // If a mask held both bits of an axis, left would win over right and low over high, so at
        // most one edge per axis moves.
        const bool left = handle & kLeft, right = !left && (handle & kRight);
        const bool bottom = handle & kBottom, top = !bottom && (handle & kTop);
        // These sizes keep their sign: a negative one means the dragged edge has crossed the fixed
        // one, and that decides below on which side of it the square lies.
        const double w2 = left ? w - dx : right ? w + dx : w;
        const double h2 = bottom ? h - dy : top ? h + dy : h;
        // A side handle takes the square's side from its own axis, a corner handle from the longer
        // axis. Width 50 and height 25 at a corner give a side of 50.
        double side = !(left || right) ? std::abs(h2) : !(bottom || top) ? std::abs(w2) : std::max(std::abs(w2), std::abs(h2));
        // The side is cut to the room between the fixed edge and the box in the direction the
        // square grows. Both axes cut the same value, so it stays a square instead of being
        // clipped on one axis.
        if (left)
            side = std::min(side, w2 >= 0 ? x + w - L : R - (x + w));
        else
            side = std::min(side, w2 >= 0 ? R - x : x - L);
        if (bottom)
            side = std::min(side, h2 >= 0 ? y + h - B : T - (y + h));
        else
            side = std::min(side, h2 >= 0 ? T - y : y - B);
        // The room is negative when the fixed edge lies outside the box; the side then becomes 0
        // rather than turning the square over.
        side = std::max(side, 0.0);
        if (left)
            x = w2 < 0 ? x + w : x + w - side;
        else if (right && w2 < 0)
            x -= side;
        if (bottom)
            y = h2 < 0 ? y + h : y + h - side;
        else if (top && h2 < 0)
            y -= side;
        w = h = side;
    }
    return QRectF(x, y, w, h).intersected(box);
}

// Scales up by a factor that grows with the current scale: 2 becomes 2.5, 4 becomes 5.6 and 20
// becomes 40. Scales outside the three bands, including those between them such as 3.005, take the
// final 1.25.
double zoomInScale(double s)
{
    if (s >= 0.25 && s <= 3)
        return s * 1.25;
    if (s >= 3.01 && s <= 10)
        return s * 1.4;
    if (s >= 10.01 && s <= 100)
        return s * 2;
    return s * 1.25;
}

// The factor depends on the scale being left, so this need not undo a zoom in: 3 goes up to 3.75,
// which lies in the next band and comes back down to about 2.68.
double zoomOutScale(double s)
{
    if (s >= 0.25 && s <= 3)
        return s / 1.25;
    if (s >= 3.01 && s <= 10)
        return s / 1.4;
    if (s >= 10.01 && s <= 100)
        return s * 0.5;
    return s / 1.25;
}

// Turns an arrow key, as seen on the turned page, into a step in page coordinates. At 90 degrees
// the up key moves toward -x.
std::optional<QPointF> arrowStep(ArrowKey key, int64_t rotation, double amount)
{
    // Up, down, left, right as unit steps for each turn.
    static const QPointF steps[4][4] = {
        {{0, 1}, {0, -1}, {-1, 0}, {1, 0}},
        {{-1, 0}, {1, 0}, {0, -1}, {0, 1}},
        {{0, -1}, {0, 1}, {1, 0}, {-1, 0}},
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}},
    };
    // Rotation has to be exactly one of the four turns, since it indexes the table; 360 or -90
    // gives no step. The key's enum value is the column, so the enum must keep the order up, down,
    // left, right.
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
        return std::nullopt;
    return steps[rotation / 90][int(key)] * amount;
}

std::optional<QRectF> arrowMovedRect(const QRectF& bounds, ArrowKey key, int64_t rotation, double amount,
                                     const QRectF& box)
{
    const auto step = arrowStep(key, rotation, amount);
    if (!step)
        return std::nullopt;
    const QRectF moved = bounds.translated(*step);
    // Just the edge on the side of travel is tested, so a rectangle that lies partly outside the
    // box can still be stepped back in.
    const bool inside = (step->x() >= 0 || moved.left() >= box.left()) && (step->x() <= 0 || moved.right() <= box.right()) &&
                        (step->y() >= 0 || moved.top() >= box.top()) && (step->y() <= 0 || moved.bottom() <= box.bottom());
    if (inside)
        return moved;
    // A step that would cross the edge is shortened instead of refused on an upright page, if the
    // rectangle began inside. With left = 3, a box starting at 0 and a step of 10, it moves by 3.
    if (rotation != 0 || !box.contains(bounds))
        return std::nullopt;
    // Upright, up to the edge the step would cross.
    QRectF atEdge = bounds;
    if (step->x() < 0)
        atEdge.moveLeft(box.left());
    else if (step->x() > 0)
        atEdge.moveRight(box.right());
    else if (step->y() < 0)
        atEdge.moveTop(box.top());
    else
        atEdge.moveBottom(box.bottom());
    if (atEdge == bounds)
        return std::nullopt;
    return atEdge;
}

// Each key moves one edge: down and right push outward the edge that faces that way on the turned
// page, while up and left draw the same edge back in. The opposite edge stays still.
std::optional<QRectF> arrowResizedRect(const QRectF& bounds, ArrowKey key, int64_t rotation, double amount,
                                       const QRectF& box)
{
    enum Edge { Left, Right, Bottom, Top };
    struct Change {
        Edge edge;
        bool grow;
    };
    // Up, down, left, right for each turn.
    static const Change changes[4][4] = {
        {{Bottom, false}, {Bottom, true}, {Right, false}, {Right, true}},
        {{Right, false}, {Right, true}, {Top, false}, {Top, true}},
        {{Top, false}, {Top, true}, {Left, false}, {Left, true}},
        {{Left, false}, {Left, true}, {Bottom, false}, {Bottom, true}},
    };
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
        return std::nullopt;
    constexpr double kLeast = 8;
    const Change change = changes[rotation / 90][int(key)];
    // y up: a rectangle's top() is its bottom edge on the page.
    double left = bounds.left(), right = bounds.right(), bottom = bounds.top(), top = bounds.bottom();
    const double boxLeft = box.left(), boxRight = box.right(), boxBottom = box.top(), boxTop = box.bottom();
    switch (change.edge) {
    case Right:
        // Shrinking stops at 8: a width of 12 less 10 gives 8, not 2. Growing takes the full step
        // if it fits and otherwise ends at the box edge; an edge already at or past the box stays
        // where it is.
        if (!change.grow)
            right = left + std::max(right - left - amount, kLeast);
        else if (right + amount <= boxRight)
            right += amount;
        else if (right < boxRight)
            right = boxRight;
        break;
    case Left:
        if (!change.grow)
            left = right - std::max(right - left - amount, kLeast);
        else if (left - amount >= boxLeft)
            left -= amount;
        else if (left > boxLeft)
            left = boxLeft;
        break;
    case Top:
        if (!change.grow)
            top = bottom + std::max(top - bottom - amount, kLeast);
        else if (top + amount <= boxTop)
            top += amount;
        else if (top < boxTop)
            top = boxTop;
        break;
    case Bottom:
        if (!change.grow)
            bottom = top - std::max(top - bottom - amount, kLeast);
        else if (bottom - amount >= boxBottom)
            bottom -= amount;
        else if (bottom > boxBottom)
            bottom = boxBottom;
        break;
    }
    const QRectF resized(left, bottom, right - left, top - bottom);
    // Nothing changed, for example when shrinking at the least size or growing at the box edge, so
    // the caller gets no rectangle.
    if (resized == bounds)
        return std::nullopt;
    return resized;
}

// Moves the edges named by the mask independently and keeps them margin away from the box. The
// minimum size is applied after the box limit and therefore wins over it, as there is no final cut
// to the box.
QRectF freeResizedRect(const QRectF& start, double dx, double dy, int64_t handle, const QRectF& box, double margin)
{
    double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    if (handle & 4) {
        double w1 = w + dx;
        if (x + w1 + margin > maxX(box))
            w1 = maxX(box) - x - margin;
        w = std::max(kMinimumSide, w1);
    } else if (handle & 1) {
        x += dx;
        w -= dx;
        if (x - margin < box.x()) {
            // The overshoot past the margin comes off the width, so the right edge holds. With x =
            // 10, w = 50, dx = -20, box start 0 and margin 2, x = -10 and w = 70 become w = 58 and
            // x = 2, still ending at 60.
            w = x + w - box.x() - margin;
            x = box.x() + margin;
        }
        if (w < kMinimumSide) {
            x = x + w - kMinimumSide;
            w = kMinimumSide;
        }
    }
    if (handle & 8) {
        double h1 = h + dy;
        if (y + h1 + margin > maxY(box))
            h1 = maxY(box) - y - margin;
        h = std::max(kMinimumSide, h1);
    } else if (handle & 2) {
        y += dy;
        h -= dy;
        if (y - margin < box.y()) {
            h = y + h - box.y() - margin;
            y = box.y() + margin;
        }
        if (h < kMinimumSide) {
            y = y + h - kMinimumSide;
            h = kMinimumSide;
        }
    }
    return {x, y, w, h};
}

// Keeps height over width constant for corners and sides alike. No box is passed in, so holding
// the result inside one is left to the caller.
QRectF aspectResizedRect(const QRectF& start, double dx, double dy, int64_t handle)
{
    double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    const double w0 = w, h0 = h;
    // Both guards protect divisions: the width is kept above zero here, and a proportion of nearly
    // zero is replaced by 1 because the low and high handles divide by k.
    double k = h / std::max(w, double(FLT_EPSILON));
    if (std::abs(k) < FLT_EPSILON)
        k = 1;
    if (resizeCorner(x, y, w, h, dx, handle, k, kMinimumSide))
        return {x, y, w, h};
    double w1 = w, h1 = h;
    switch (handle) {
    case 1:
        x += dx;
        w1 = std::max(kMinimumSide, w - dx);
        h1 = std::max(kMinimumSide * k, k * w1);
        y -= (h1 - h0) / 2;
        break;
    // On a side handle the other dimension follows the proportion and grows equally both ways. A
    // 100 x 50 box with dx = 20 becomes 120 x 60 and y drops by 5, so the middle line stays put.
    case 4:
        w1 = std::max(kMinimumSide, w + dx);
        h1 = std::max(kMinimumSide * k, k * w1);
        y -= (h1 - h0) / 2;
        break;
    case 2:
        h1 = std::max(kMinimumSide * k, h - dy);
        w1 = std::max(kMinimumSide, h1 / k);
        y += dy;
        x -= (w1 - w0) / 2;
        break;
    // Here the height leads and the width is derived from it: 100 x 50 with dy = 10 gives 120 x
    // 60, with x moved back by 10.
    case 8:
        h1 = std::max(kMinimumSide * k, h + dy);
        w1 = std::max(kMinimumSide, h1 / k);
        x -= (w1 - w0) / 2;
        break;
    default: break;
    }
    return {x, y, w1, h1};
}

QRectF inkResizedRect(const QRectF& start, double dx, double dy, int64_t handle, const QRectF& box, double margin)
{
    double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    // Corners keep the drawing's proportions, with 5 as the least width at corner 9, and do not
    // consult the box. The sides go on to the free rule, which does.
    if (resizeCorner(x, y, w, h, dx, handle, ratioOf(w, h), 5))
        return {x, y, w, h};
    return freeResizedRect(start, dx, dy, handle, box, margin);
}

QRectF resizedRect(ResizeRule rule, const QRectF& start, double dx, double dy, int64_t handle, const QRectF& box,
                   double margin)
{
    switch (rule) {
    case ResizeRule::Aspect: return aspectResizedRect(start, dx, dy, handle);
    case ResizeRule::Ink: return inkResizedRect(start, dx, dy, handle, box, margin);
    case ResizeRule::Free: break;
    }
    return freeResizedRect(start, dx, dy, handle, box, margin);
}

// The order runs counter-clockwise with y up, starting at the low left corner.
QList<QPointF> cornersOfRect(const QRectF& r)
{
    return {QPointF(r.x(), r.y()), QPointF(maxX(r), r.y()), QPointF(maxX(r), maxY(r)), QPointF(r.x(), maxY(r))};
}

namespace {

// The corners shared by both group box rules: page-held, the top-left corner may be as narrow as 5.
bool groupCorner(double& x, double& y, double& w, double& h, double dx, int64_t handle, const QRectF& page, double margin)
{
    // The proportions are taken before w and h are overwritten below. False again means the mask
    // is no corner and nothing was changed.
    const double w0 = w, h0 = h, k = ratioOf(w, h);
    switch (handle) {
    case 6: {
        double w1 = w + dx;
        if (x + w + dx + margin > maxX(page))
            w1 = maxX(page) - x - margin;
        w = std::max(kMinimumSide, w1);
        h = std::max(kMinimumSide * k, k * w1);
        y -= h - h0;
        if (y - margin < page.y()) {
            y = page.y() + margin;
            h = h0;
        }
        return true;
    }
    case 12: {
        // The width is cut to the page first and the height follows from the cut width, so meeting
        // the right edge keeps the proportions. The height then has its own limit at the high
        // edge.
        double w1 = w + dx;
        if (x + w + dx + margin > maxX(page))
            w1 = maxX(page) - x - margin;
        double h1 = k * w1;
        if (y + h1 + margin > maxY(page))
            h1 = maxY(page) - y - margin;
        w = std::max(kMinimumSide, w1);
        h = std::max(kMinimumSide * k, h1);
        return true;
    }
    case 9: {
        double w1 = std::max(5.0, w - dx);
        x -= w1 - w0;
        if (x - margin < page.x()) {
            // The part of the width past the left margin is removed before the height is derived.
            // With x = 10, 40 x 20, dx = -20, page start 0 and margin 2, w1 = 60 and x = -10
            // become 48 and 2, the right edge stays at 50 and the height is 24.
            w1 = w1 + x - page.x() - margin;
            x = page.x() + margin;
        }
        double h1 = k * w1;
        if (y + h1 + margin > maxY(page))
            h1 = maxY(page) - y - margin;
        w = w1;
        h = std::max(kMinimumSide * k, h1);
        return true;
    }
    case 3: {
        const double w1 = std::max(kMinimumSide, w - dx);
        h = std::max(kMinimumSide * k, k * w1);
        y -= h - h0;
        if (y - margin < page.y()) {
            y = page.y() + margin;
            h = h0;
        }
        w = w1;
        x -= w1 - w0;
        if (x - margin < page.x()) {
            w = w1 + x - page.x() - margin;
            x = page.x() + margin;
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace

// Resizes a group box with corners in proportion and sides free: a side handle changes one
// dimension and leaves the other alone.
QRectF groupBoxOffsetResized(const QRectF& box, const QPointF& step, int64_t handle, const QRectF& page, double margin)
{
    double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    const double dx = step.x(), dy = step.y(), k = ratioOf(w, h);
    if (groupCorner(x, y, w, h, dx, handle, page, margin))
        return {x, y, w, h};
    switch (handle) {
    case 1: {
        double w1 = w - dx, x1 = x + dx;
        if (x1 - margin < page.x()) {
            w1 = w1 + x1 - page.x() - margin;
            x1 = page.x() + margin;
        }
        if (w1 < kMinimumSide) {
            x1 = x1 + w1 - kMinimumSide;
            w1 = kMinimumSide;
        }
        x = x1;
        w = w1;
        break;
    }
    case 4: {
        double w1 = w + dx;
        if (x + w1 + margin > maxX(page))
            w1 = maxX(page) - x - margin;
        w = std::max(kMinimumSide, w1);
        break;
    }
    case 2: {
        double h1 = h - dy, y1 = y + dy;
        if (y1 - margin < page.y()) {
            h1 = h1 + y1 - page.y() - margin;
            y1 = page.y() + margin;
        }
        if (h1 < kMinimumSide) {
            y1 = y1 + h1 - kMinimumSide;
            h1 = kMinimumSide;
        }
        y = y1;
        h = std::max(kMinimumSide * k, h1);
        break;
    }
    case 8: {
        double h1 = h + dy;
        if (y + h1 + margin > maxY(page))
            h1 = maxY(page) - y - margin;
        h = std::max(kMinimumSide * k, std::max(kMinimumSide, h1));
        break;
    }
    default: break;
    }
    return {x, y, w, h};
}

// Shares the corner handling of groupBoxOffsetResized, but a side handle scales the other
// dimension as well and centres that change. Page and margin are used for the corners alone.
QRectF groupBoxEqualScaleResized(const QRectF& box, const QPointF& step, int64_t handle, const QRectF& page, double margin)
{
    double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    const double w0 = w, h0 = h, dx = step.x(), dy = step.y(), k = ratioOf(w, h);
    if (groupCorner(x, y, w, h, dx, handle, page, margin))
        return {x, y, w, h};
    switch (handle) {
    case 1: {
        const double w1 = std::max(kMinimumSide, w - dx);
        h = std::max(kMinimumSide * k, k * w1);
        w = w1;
        x += dx;
        y -= (h - h0) / 2;
        break;
    }
    case 4:
        h = std::max(kMinimumSide * k, k * (w + dx));
        w = w + dx;
        y -= (h - h0) / 2;
        break;
    case 2:
        h = std::max(kMinimumSide * k, h - dy);
        w = std::max(kMinimumSide, h / k);
        x -= (w - w0) / 2;
        y += dy;
        break;
    case 8:
        h = std::max(kMinimumSide * k, h + dy);
        w = std::max(kMinimumSide, h / k);
        x -= (w - w0) / 2;
        break;
    default: break;
    }
    return {x, y, w, h};
}

QRectF groupBoxMoved(const QRectF& box, const QPointF& step, const QRectF& page)
{
    // Holds one axis within the page without changing the size: with a page from 0 to 100 and size
    // 30, a position of 80 becomes 70. The low edge is tested first.
    const auto hold = [](double at, double size, double low, double high) {
        if (at <= low)
            return low;
        if (high <= at + size)
            return high - size;
        return at;
    };
    return {hold(box.x() + step.x(), box.width(), page.x(), maxX(page)),
            hold(box.y() + step.y(), box.height(), page.y(), maxY(page)), box.width(), box.height()};
}

// Carries a point to the same relative place in another rectangle. From origin 10 and size 20 to
// origin 0 and size 40, 15 becomes 5 / 20 * 40 = 10. An axis without size has no relative place,
// so the point is shifted there without scaling.
QPointF mapPointBetweenRects(const QPointF& point, const QRectF& from, const QRectF& to)
{
    const auto axis = [](double v, double origin, double size, double toOrigin, double toSize) {
        return size == 0 ? toOrigin + (v - origin) : (v - origin) / size * toSize + toOrigin;
    };
    return {axis(point.x(), from.x(), from.width(), to.x(), to.width()),
            axis(point.y(), from.y(), from.height(), to.y(), to.height())};
}

QRectF mapRectBetweenRects(const QRectF& rect, const QRectF& from, const QRectF& to)
{
    // Opposite corners are mapped separately and the size is taken from their difference, so
    // position and size scale together. Where the source has no size on an axis, the rectangle
    // keeps its own length there.
    const QPointF low = mapPointBetweenRects(QPointF(rect.x(), rect.y()), from, to);
    const QPointF high = mapPointBetweenRects(QPointF(maxX(rect), maxY(rect)), from, to);
    return {low.x(), low.y(), high.x() - low.x(), high.y() - low.y()};
}

// Numbers the handles counter-clockwise with y up, from the low left corner at 0 to the left side
// at 7, so corners are even and sides odd. Any other mask gives -1, which must not be used as an
// index.
int64_t handleIndexForMask(int64_t handle)
{
    switch (handle) {
    case 3: return 0;
    case 2: return 1;
    case 6: return 2;
    case 4: return 3;
    case 12: return 4;
    case 8: return 5;
    case 9: return 6;
    case 1: return 7;
    default: return -1;
    }
}

std::optional<double> rotationAngleForPointer(const QRectF& startBounds, const QPointF& pointer, bool shift)
{
    const QPointF centre = startBounds.center();
    // The angle is measured from the line that runs from the centre straight up the page, so a
    // pointer right above the centre means 0.
    const QPointF r(0, maxY(startBounds) - centre.y());
    const QPointF v = pointer - centre;
    const double lengths = std::hypot(r.x(), r.y()) * std::hypot(v.x(), v.y());
    // With the pointer on the centre, or a rectangle without height, there is no direction to
    // measure. The negated comparison also rejects a NaN.
    if (!(lengths > DBL_EPSILON))
        return std::nullopt;
    // Rounding can take the quotient slightly past 1 or -1, where acos would return NaN.
    const double cosine = std::clamp((r.x() * v.x() + r.y() * v.y()) / lengths, -1.0, 1.0);
    double angle = std::acos(cosine) * 57.29577951308232;
    // acos gives no direction, so the cross product supplies the sign: a pointer to the right of
    // the centre gives -90, one to the left 90. Straight below gives 180.
    if (r.x() * v.y() - v.x() * r.y() < 0)
        angle = -angle;
    // Shift goes to the nearest eighth of a turn: 50 becomes 45 and 70 becomes 90.
    if (shift)
        angle = std::round(angle / 45) * 45;
    return angle;
}

QRectF movedRect(const QSizeF& size, const QPointF& point, const QPointF& boundOffset, const QRectF& box, double margin)
{
    // The origin is rounded before the rectangle is constrained, so the bounds have the last word
    // on its position.
    const QPointF origin = roundedPoint(point - boundOffset);
    return constrainRectInBounds(margin, QRectF(origin, size), box);
}

// --- click boxes ---

int64_t normalizedRotation(int64_t rotation)
{
    // The remainder of a negative number is negative in C++, so a full turn is added before the
    // second remainder: -90 becomes 270. The integer division then drops to the quarter turn
    // below, so 100 becomes 90.
    const int64_t folded = ((rotation % 360) + 360) % 360;
    return folded / 90 * 90;
}

QRectF textBoxClickRect(const QPointF& p, double s, int64_t rotation)
{
    // The box is 200 long and s + 2 thick, so s = 12 gives 14. On quarter turns the long side runs
    // along the page's y axis.
    const double line = s + 2;
    switch (normalizedRotation(rotation)) {
    case 90: return {p.x(), p.y(), line, 200};
    case 180: return {p.x() - 200, p.y() - line, 200, line};
    case 270: return {p.x(), p.y() - 200, line, 200};
    default: return {p.x(), p.y() - line, 200, line};
    }
}

QRectF clickRectForType(int64_t type, const QPointF& point, const QSizeF& size, int64_t rotation)
{
    // On a quarter turn width and height change places, so the item keeps its shape as the reader
    // sees it.
    const bool turned = normalizedRotation(rotation) % 180 != 0;
    const double w = turned ? size.height() : size.width();
    const double h = turned ? size.width() : size.height();
    // For these types the click marks the high left corner and is used unrounded; for the others
    // it marks the centre and is rounded first.
    if (type == 3 || type == 200 || type == 206 || type == 207)
        return {point.x(), point.y() - h, w, h};
    const QPointF centre = roundedPoint(point);
    return {centre.x() - w / 2, centre.y() - h / 2, w, h};
}

QRectF lineClickRect(const QPointF& point, const QSizeF& size, const QRectF& page)
{
    const QPointF centre = roundedPoint(point);
    double x = centre.x() - size.width() / 2, y = centre.y() - size.height() / 2;
    // The rectangle is shifted back from the right and high page edges with its size unchanged.
    if (x + size.width() > maxX(page))
        x = maxX(page) - size.width();
    if (y + size.height() > maxY(page))
        y = maxY(page) - size.height();
    return {x, y, size.width(), size.height()};
}

QRectF selfSignTextDragRect(const QPointF& p, double width, double lineHeight, int64_t pageRotation)
{
    // The point is the high left corner on the page in both cases; a quarter turn swaps the two
    // lengths.
    if (normalizedRotation(pageRotation) % 180 == 0)
        return {p.x(), p.y() - lineHeight, width, lineHeight};
    return {p.x(), p.y() - width, lineHeight, width};
}

// Picks the diagonal that runs from low left to high right as the reader sees the turned page,
// with the low left end first.
std::pair<QPointF, QPointF> lineEndsForRotation(const QRectF& r, int64_t rotation)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (normalizedRotation(rotation)) {
    case 90: return {QPointF(x + w, y), QPointF(x, y + h)};
    case 180: return {QPointF(x + w, y + h), QPointF(x, y)};
    case 270: return {QPointF(x, y + h), QPointF(x + w, y)};
    default: return {QPointF(x, y), QPointF(x + w, y + h)};
    }
}

QRectF selfSignBoundsForRotation(const QRectF& b, const QPointF& press, int64_t rotation)
{
    const double bx = b.x(), by = b.y(), bw = b.width(), bh = b.height();
    // The rotation is compared as given, without folding, so a value such as -90 or 450 returns
    // the bounds unchanged.
    switch (rotation) {
    // Swaps the sides around the same centre: 100 x 20 at (0, 0) becomes 20 x 100 at (40, -40),
    // and the centre stays at (50, 10).
    case 90: return {bx + (bw - bh) / 2, by + (bh - bw) / 2, bh, bw};
    case 180: return {press.x() - bw, press.y(), bw, bh};
    case 270: return {press.x() - (bw + bh) / 2, press.y() - (bw + bh) / 2, bh, bw};
    default: return b;
    }
}

std::optional<QRectF> formFieldClickRect(int64_t type, const QPointF& press, int64_t rotation)
{
    QSizeF size;
    switch (type) {
    case 100:
    // These square fields are centred on the exact press and need no turning. The others round the
    // centre and swap their sides on a quarter turn.
    case 101: return QRectF(press.x() - 10, press.y() - 10, 20, 20);
    case 102: size = {100, 20}; break;
    case 103:
    case 104:
    case 105: size = {130, 40}; break;
    case 106:
    case 209: size = {150, 20}; break;
    default: return std::nullopt;
    }
    if (normalizedRotation(rotation) % 180 != 0)
        size.transpose();
    const QPointF centre = roundedPoint(press);
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

namespace {

// The span [low, high] cut to [from, to], at least `least` long and inside it where it can be.
std::pair<double, double> spanKeptInside(double low, double high, double from, double to, double least)
{
    // Cutting can leave the span short or even reversed when the drag lies outside; the length
    // test catches both. In [0, 100] with least 8, 95 to 97 has no room to grow upward and becomes
    // 92 to 100. If the whole range is shorter than least, the result is that range.
    low = std::max(low, from);
    high = std::min(high, to);
    if (high - low >= least)
        return {low, high};
    if (low + least <= to)
        return {low, low + least};
    return {std::max(from, to - least), to};
}

// The spans [a, b] and [from, to] share more than a point.
bool spansMeet(double a, double b, double from, double to) { return std::min(a, b) < to && std::max(a, b) > from; }

}  // namespace

bool dragReachesBox(const QPointF& press, const QPointF& pointer, const QRectF& box)
{
    // Both axes must overlap for the drag to reach the box. The comparisons are strict, so
    // touching an edge does not count, and the drag may run in any direction.
    return spansMeet(press.x(), pointer.x(), box.x(), maxX(box)) && spansMeet(press.y(), pointer.y(), box.y(), maxY(box));
}

QRectF fieldKeptInBox(const QRectF& dragged, const QRectF& box, double margin)
{
    // The margin narrows the box before the spans are fitted, so the least size of 8 is sought
    // within the narrowed box.
    const auto [x0, x1] = spanKeptInside(dragged.x(), maxX(dragged), box.x() + margin, maxX(box) - margin, kMinimumSide);
    const auto [y0, y1] = spanKeptInside(dragged.y(), maxY(dragged), box.y() + margin, maxY(box) - margin, kMinimumSide);
    return {x0, y0, x1 - x0, y1 - y0};
}

// --- the rotation tip ---

QPointF calculateVisualTopRightForBounds(const QRectF& rect, double angle, int64_t pageRotation)
{
    const QPointF c = rect.center();
    const double w = rect.width(), h = rect.height();
    double gx = w / 2, gy = h / 2;
    switch (pageRotation) {
    case 270: gx = -w / 2; gy = h / 2; break;
    case 180: gx = -w / 2; gy = -h / 2; break;
    case 90: gx = w / 2; gy = -h / 2; break;
    default: break;
    }
    const double radians = angle * M_PI / 180;
    const double s = std::sin(radians), k = std::cos(radians);
    // Rotates the chosen corner's offset counter-clockwise about the centre, with y up. An offset
    // of (10, 5) at 90 degrees becomes (-5, 10).
    return {c.x() + gx * k - gy * s, c.y() + gx * s + gy * k};
}

QString angleLabelText(double angle)
{
    if (std::abs(angle) < 0.1)
        return QStringLiteral("0°");
    QString text = localNumberText(angle, 0) + QStringLiteral("°");
    // A small negative angle rounded to a whole number can read as minus zero, so the sign is
    // dropped.
    if (text == QStringLiteral("-0°"))
        text = QStringLiteral("0°");
    return text;
}

int loupeLevel(int pressLevel, bool altHeld)
{
    return pressLevel + (altHeld ? 1 : 0);
}

double loupeMagnification(bool ctrl, bool meta, bool shift)
{
    // Ctrl takes precedence over meta. Shift turns the power into its reciprocal, so ctrl with
    // shift gives 0.25 and shrinks instead of enlarging.
    const double power = ctrl ? 4.0 : (meta ? 1.5 : 2.5);
    return shift ? 1.0 / power : power;
}

QRectF loupeRect(const QPointF& pointer, int level, const QRectF& visibleContent)
{
    if (level >= 3)
        return visibleContent;
    const QSizeF size = level == 2 ? QSizeF(600, 400) : QSizeF(300, 200);
    // Rounding outward can add a unit: a pointer at x = 100.5 with width 300 spans -49.5 to 250.5
    // and becomes -50 to 251, which is 301 wide.
    return integralRect(QRectF(pointer - QPointF(size.width() / 2, size.height() / 2), size));
}

QRectF widenedSnapshotRect(const QRectF& rect, double factor, const QRectF& documentBounds)
{
    QRectF r = rect;
    if (factor <= 0)
        return r;
    // The least size in document units that shows as 60 on screen: at factor 0.5 it is 120, so a
    // width of 40, shown as 20, is widened to 120.
    const double least = 60 / factor;
    if (r.width() * factor < 60) {
        // The centre has to be read first because setLeft moves just the left edge and so shifts
        // the centre. setWidth then restores the intended size, which setLeft had altered.
        const double cx = r.center().x();
        r.setLeft(cx - least / 2);
        r.setWidth(least);
        if (r.left() < documentBounds.left())
            r.moveLeft(documentBounds.left());
        // The right edge is checked last, so in a document narrower than the widened rectangle it
        // is the right edges that line up.
        if (r.right() > documentBounds.right())
            r.moveRight(documentBounds.right());
    }
    if (r.height() * factor < 60) {
        const double cy = r.center().y();
        r.setTop(cy - least / 2);
        r.setHeight(least);
        if (r.top() < documentBounds.top())
            r.moveTop(documentBounds.top());
        if (r.bottom() > documentBounds.bottom())
            r.moveBottom(documentBounds.bottom());
    }
    return r;
}

}  // namespace TPDFAnnotationGestureRules
