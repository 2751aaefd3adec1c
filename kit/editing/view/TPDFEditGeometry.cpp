/*
 * Computes page-space rectangles for hit tests, moves, resizes, crops and newly drawn blocks. A
 * handle value, such as resizeHandleForPoint returns, selects the edges that the drag functions
 * move. Area resizes first turn the view movement into page space through pageMovement, then apply
 * minimum sizes and limits; the crop functions split the work into one Axis per direction and join
 * the results in clampedInto. No state is kept between calls, so each drag result depends on the
 * starting rectangle and the movement passed in. The drag functions end with a finiteness check
 * that falls back to a given rectangle or a zero-size one.
 */
#include "editing/view/TPDFEditGeometry.h"

#include <algorithm>
#include <cmath>

namespace TPDFEditGeometry {

namespace {

// These four accept a negative width or height: x 10 with width -4 spans 6 to 10. Code that reads
// x() and width() directly does not get this ordering.
double minX(const QRectF& r) { return std::min(r.x(), r.x() + r.width()); }
double maxX(const QRectF& r) { return std::max(r.x(), r.x() + r.width()); }
double minY(const QRectF& r) { return std::min(r.y(), r.y() + r.height()); }
double maxY(const QRectF& r) { return std::max(r.y(), r.y() + r.height()); }

// v / k, or the fallback where the ratio is flat (a zero height) or the quotient not finite.
double byRatio(double v, double k, double fallback)
{
    if (std::fabs(k) < 1e-9)
        return fallback;
    const double q = v / k;
    return std::isfinite(q) ? q : fallback;
}

bool has(TPDFEditResizeHandle h, TPDFEditResizeHandle bit) { return (h & bit) != 0; }

}  // namespace

bool contains(const QRectF& r, const QPointF& p)
{
    return p.x() >= minX(r) && p.x() < maxX(r) && p.y() >= minY(r) && p.y() < maxY(r);
}

bool intersects(const QRectF& a, const QRectF& b)
{
    // The strict comparisons below would accept a line of zero width lying inside the other
    // rectangle, so flat rectangles are turned away first. Rectangles that only share an edge do
    // not intersect either.
    if (a.width() == 0 || a.height() == 0 || b.width() == 0 || b.height() == 0)
        return false;
    return minX(a) < maxX(b) && minX(b) < maxX(a) && minY(a) < maxY(b) && minY(b) < maxY(a);
}

QRectF grown(const QRectF& r, double by) { return QRectF(r.x() - by, r.y() - by, r.width() + 2 * by, r.height() + 2 * by); }

QRectF square(const QPointF& centre, double half) { return QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half); }

bool isFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Page space has y upwards, so the engine's bottom becomes y. Sides given in the wrong order yield
// a negative size here, which toEngine puts back in order.
QRectF fromEngine(const _VTQ_RECT& r) { return QRectF(r.left, r.bottom, r.right - r.left, r.top - r.bottom); }

std::optional<_VTQ_RECT> toEngine(const QRectF& r)
{
    if (!isFinite(r))
        return std::nullopt;
    return _VTQ_RECT{float(minX(r)), float(minY(r)), float(maxX(r)), float(maxY(r))};
}

TPDFEditResizeHandle resizeHandleForPoint(const QPointF& p, const QRectF& b, double s, bool isTextArea, double m,
                                          double bw)
{
    // This caps every later test on the outside: at zoom 1 a picture's corner square reaches 20
    // inwards but only 5 outwards.
    if (!contains(grown(b, 5), p))
        return 0;
    const QPointF rightMid(maxX(b), b.center().y()), bottomMid(b.center().x(), minY(b));
    const QPointF topMid(b.center().x(), maxY(b)), leftMid(minX(b), b.center().y());
    if (isTextArea) {
        // Text has no corner handles, and its squares keep a half side of 5 page units at any
        // zoom. Where the squares of a small block overlap, the first in the list wins, so right
        // comes before left.
        const std::pair<QPointF, TPDFEditResizeHandle> middles[] = {{rightMid, 4}, {bottomMid, 2}, {topMid, 8}, {leftMid, 1}};
        for (const auto& [centre, handle] : middles)
            if (contains(square(centre, 5), p))
                return handle;
    } else {
        // Dividing by the zoom keeps the square's size on screen constant: at zoom 2 the half side
        // is 10 page units. A zoom of zero or less counts as 1.
        const double a = 20 / (s > 0 ? s : 1);
        // Corners are listed before the middles, so on a small picture, where the squares overlap,
        // a corner is taken.
        const std::pair<QPointF, TPDFEditResizeHandle> handles[] = {
            {{maxX(b), minY(b)}, 6}, {{maxX(b), maxY(b)}, 12}, {{minX(b), minY(b)}, 3}, {{minX(b), maxY(b)}, 9},
            {rightMid, 4},           {bottomMid, 2},           {topMid, 8},            {leftMid, 1}};
        for (const auto& [centre, handle] : handles)
            if (contains(square(centre, a), p))
                return handle;
    }
    const QRectF outer = grown(b, isTextArea ? m + bw + 1 : m);
    const QRectF inner = grown(b, -m);
    // The size test is needed because contains puts reversed ends in order: a width of 8 shrunk by
    // a margin of 5 becomes -2 and would still hold points. An area that small has no inside and
    // is frame throughout.
    const bool innerHolds = inner.width() > 0 && inner.height() > 0 && contains(inner, p);
    if (contains(outer, p) && !innerHolds)
        return 32;
    return contains(b, p) ? 16 : 0;
}

QRectF intersectionAndSetRect(const QRectF& r, const QRectF& b)
{
    const auto pick = [](double v, double fallback) { return std::isnan(v) ? fallback : v; };
    const double rx = pick(r.x(), b.x()), ry = pick(r.y(), b.y());
    const double rw = pick(r.width(), b.width()), rh = pick(r.height(), b.height());
    // QRectF::united skips a rectangle whose width and height are both zero; here its position
    // still widens the result.
    const double x = std::min(rx, b.x()), y = std::min(ry, b.y());
    const double fx = std::max(rx + rw, b.x() + b.width()), fy = std::max(ry + rh, b.y() + b.height());
    return QRectF(x, y, fx - x, fy - y);
}

std::vector<QPointF> dragHoverPointsForRect(const QRectF& r, const QRectF& pageBounds, TPDFEditResizeHandle h)
{
    const double W = maxX(pageBounds), H = maxY(pageBounds);
    // Points come in pairs, one pair per line, and start from 0 whatever the minimum of pageBounds
    // is. Handle 6 gives four points: the vertical line at the right edge, then the horizontal one
    // at the bottom edge.
    const auto vertical = [&](double x) { return std::vector<QPointF>{{x, 0}, {x, H}}; };
    const auto horizontal = [&](double y) { return std::vector<QPointF>{{0, y}, {W, y}}; };
    std::vector<QPointF> points;
    const auto add = [&](const std::vector<QPointF>& pair) { points.insert(points.end(), pair.begin(), pair.end()); };
    if (TPDFEditHandle::isMove(h)) {
        add(horizontal(minY(r)));
        add(horizontal(maxY(r)));
        add(vertical(minX(r)));
        add(vertical(maxX(r)));
        return points;
    }
    if (has(h, 1))
        add(vertical(minX(r)));
    if (has(h, 4))
        add(vertical(maxX(r)));
    if (has(h, 2))
        add(horizontal(minY(r)));
    if (has(h, 8))
        add(horizontal(maxY(r)));
    return points;
}

QPointF pageMovement(const QPointF& d, int64_t rotation)
{
    // View y runs down and page y up, hence the sign change at 0. At 90 a drag of (10, 0) becomes
    // (0, 10): right on screen is up on the page. Any other value, such as -90 or 360, gives no
    // movement, so rotations must arrive as one of these four.
    switch (rotation) {
    case 0:
        return {d.x(), -d.y()};
    case 90:
        return {d.y(), d.x()};
    case 180:
        return {-d.x(), d.y()};
    case 270:
        return {-d.y(), -d.x()};
    default:
        return {0, 0};
    }
}

namespace {

// The two limit steps of the text move, on a moved origin.
QRectF keepTextInside(double x, double y, const QRectF& rect, double c, const QRectF& box)
{
    // The size never changes, only the origin. With a box ending at 600, margin 5 and width 100,
    // an x of 520 is pulled back to 495.
    const double w0 = rect.width(), h0 = rect.height();
    if (x + w0 + c > maxX(box))
        x = maxX(box) - w0 - c;
    else if (x < c)
        x = c;
    if (y + h0 + c > maxY(box))
        y = maxY(box) - h0 - c;
    else if (y < c)
        y = c;
    return QRectF(x, y, w0, h0);
}

}  // namespace

QRectF moveTexEditArea(const QRectF& rect, double rotation, const QPointF& d, double c, const QRectF& box)
{
    const QPointF p = pageMovement(d, int64_t(rotation));
    return keepTextInside(rect.x() + p.x(), rect.y() + p.y(), rect, c, box);
}

namespace {

QRectF resizeText(const TPDFEditResizeInput& in)
{
    const QRectF& O = in.original;
    const double x0 = O.x(), y0 = O.y(), w0 = O.width(), h0 = O.height(), X0 = x0 + w0, Y0 = y0 + h0;
    const double m = in.margin;
    const QPointF p = pageMovement(in.movement, in.pageRotation);
    // A text block is resized only along its lines: by its left and right handles when horizontal,
    // by bottom and top when vertical. The other edge handles, and the corners, move the block
    // instead.
    const bool vertical = in.textRotation == 90 || in.textRotation == 270;
    double x = x0, y = y0, w = w0, h = h0;
    const auto move = [&] { return moveTexEditArea(O, double(in.pageRotation), in.movement, m, in.box); };
    switch (in.handle) {
    case 1:
        if (vertical)
            return move();
        x = x0 + p.x();
        w = w0 - p.x();
        // The right edge X0 stays in place in each branch. From x 100 and width 200, a pull of 195
        // would leave 5, so the block becomes 10 wide at x 290.
        if (x < m) {
            x = m;
            w = X0 - m;
        } else if (X0 - x < 10) {
            w = 10;
            x = X0 - 10;
        }
        w = std::max(w, 10.0);
        return QRectF(x, y, w, h);
    case 4:
        if (vertical)
            return move();
        w = w0 + p.x();
        if (x0 + w + m > maxX(in.box))
            w = maxX(in.box) - x0 - m;
        // The minimum comes after the box limit and therefore wins over it when there is less than
        // 10 of room.
        w = std::max(w, 10.0);
        return QRectF(x, y, w, h);
    case 8:
        if (!vertical)
            return move();
        h = std::max(h0 + p.y(), 10.0);
        return QRectF(x, y, w, h);
    case 2:
        if (!vertical)
            return move();
        h = h0 - p.y();
        // The top edge Y0 is the fixed one, so y has to follow the height: from y 100 and height
        // 50, a pull up by 10 gives height 40 at y 110.
        if (h < 10) {
            h = 10;
            y = Y0 - 10;
        } else {
            y = y0 - (h - h0);
        }
        return QRectF(x, y, w, h);
    case 3:
    case 6:
    case 9:
    case 12:
        return keepTextInside(x0 + in.movement.x(), y0 - in.movement.y(), O, m, in.box);
    default:
        return move();
    }
}

// The horizontal amount a corner grows by: + on the right side of the turned page, - on the left.
double cornerAmount(TPDFEditResizeHandle h, int64_t r, double dx)
{
    int sign = 0;
    const int index = r == 0 ? 0 : r == 90 ? 1 : r == 180 ? 2 : r == 270 ? 3 : -1;
    if (index < 0)
        return 0;
    // Columns are the page rotations 0, 90, 180 and 270. Handle 6, the page's bottom right,
    // appears on the left of the view at 90, so a drag of 10 to the right gives -10 and shrinks
    // the area. Only horizontal movement counts.
    static const int table[4][4] = {
        {1, 1, -1, -1},   // 12
        {1, -1, -1, 1},   // 6
        {-1, 1, 1, -1},   // 9
        {-1, -1, 1, 1},   // 3
    };
    switch (h) {
    case 12: sign = table[0][index]; break;
    case 6: sign = table[1][index]; break;
    case 9: sign = table[2][index]; break;
    case 3: sign = table[3][index]; break;
    default: return 0;
    }
    return sign * dx;
}

QRectF resizePicture(const TPDFEditResizeInput& in)
{
    const QRectF& O = in.original;
    const double x0 = O.x(), y0 = O.y(), w0 = O.width(), h0 = O.height(), X0 = x0 + w0, Y0 = y0 + h0;
    const double m = in.margin;
    // Height per unit of width; an almost zero width would make it explode, so 1 stands in.
    const double k = std::fabs(w0) > 0.001 ? h0 / w0 : 1;
    // Paths may be as flat as 1, while images stop at 10. Where the ratio is kept, this is
    // multiplied by k.
    const double mh = in.kind == TPDFEditAreaKind::Path ? 1 : 10;
    const QPointF p = pageMovement(in.movement, in.pageRotation);
    const QRectF& G = in.pageBounds;
    const TPDFEditResizeHandle handle = in.handle;
    double x = x0, y = y0, w = w0, h = h0;
    const bool ratio = TPDFEditHandle::isCorner(handle) || (TPDFEditHandle::isEdge(handle) && in.proportionalScaling);

    if (TPDFEditHandle::isEdge(handle)) {
        switch (handle) {
        case 1:
        case 4:
            if (handle == 1) {
                w = w0 - p.x();
                if (w < 10) {
                    w = 10;
                    x = X0 - 10;
                } else {
                    x = x0 - (w - w0);
                }
            } else {
                w = std::max(w0 + p.x(), 10.0);
            }
            if (ratio) {
                h = w * k;
                // The dragged axis leads and the other grows evenly about its centre: 100 by 50
                // pulled to a width of 120 gets height 60, with y lowered by 5.
                y = y0 - (h - h0) / 2;
            }
            break;
        case 2: {
            // With the ratio kept, the least height is the one belonging to the least width: an
            // image of 100 by 50 has k 0.5 and stops at height 5, which gives back width 10.
            const double least = ratio ? mh * k : mh;
            h = h0 - p.y();
            if (h < least) {
                h = least;
                y = Y0 - least;
            } else {
                y = y0 - (h - h0);
            }
            if (ratio) {
                w = std::max(byRatio(h, k, w0), 10.0);
                x = x0 - (w - w0) / 2;
            }
            break;
        }
        case 8:
            h = std::max(h0 + p.y(), ratio ? mh * k : mh);
            if (ratio) {
                w = std::max(byRatio(h, k, w0), 10.0);
                x = x0 - (w - w0) / 2;
            }
            break;
        }
        return QRectF(x, y, w, h);
    }

    if (TPDFEditHandle::isCorner(handle)) {
        const double a = cornerAmount(handle, in.pageRotation, in.movement.x());
        switch (handle) {
        case 12:
            w = w0 + a;
            if (x0 + w + m > maxX(G))
                w = maxX(G) - x0 - m;
            h = k * w;
            // Width leads until the height hits the page, then height leads and the width is
            // worked back. With page 400 by 200, margin 5 and an area of 200 by 100 at (50, 50),
            // growing by 120 gives 320 by 160; the height is cut to 145 and the width to 290.
            if (y0 + h + m > maxY(G)) {
                h = maxY(G) - y0 - m;
                w = byRatio(h, k, w);
            }
            w = std::max(w, 10.0);
            h = std::max(h, mh * k);
            return QRectF(x0, y0, w, h);
        case 6:
            w = w0 + a;
            if (x0 + w + m > maxX(G))
                w = maxX(G) - x0 - m;
            h = k * w;
            // Here the top edge Y0 is fixed and the area grows downwards, so the room is measured
            // from Y0 to the page's lower side.
            if (y0 - (h - h0) - m < minY(G)) {
                h = Y0 - m - minY(G);
                w = byRatio(h, k, w);
            }
            w = std::max(w, 10.0);
            h = std::max(h, mh * k);
            return QRectF(x0, y0 - (h - h0), w, h);
        case 9:
            w = w0 + a;
            x = x0 - (w - w0);
            if (x - m < minX(G)) {
                x = m;
                w = X0 - m;
            } else if (X0 - x < 10) {
                w = 10;
                x = X0 - 10;
            }
            h = k * w;
            if (y0 + h + m > maxY(G)) {
                h = maxY(G) - y0 - m;
                w = byRatio(h, k, w);
                x = w > w0 ? x0 - (w - w0) : x0;
            }
            return QRectF(x, y0, w, h);
        case 3:
            w = w0 + a;
            x = x0 - (w - w0);
            if (x - m < minX(G)) {
                x = m;
                w = X0 - m;
            } else if (X0 - x < 10) {
                w = 10;
                x = X0 - 10;
            }
            h = h0 + a;
            y = y0 - (h - h0);
            if (y - m < minY(G)) {
                h = Y0 - m;
                y = y0 - (h - h0);
                x = w > w0 ? x0 - (w - w0) : x0;
            } else if (Y0 - y < mh) {
                y = Y0 - mh;
                h = mh;
            }
            return QRectF(x, y, w, h);
        }
    }

    const QRectF& B = in.box;
    x = x0 + p.x();
    // Unlike text, a picture or path may leave the box as long as a strip of the margin plus 10
    // stays in it. With a box from 0 to 600, margin 5 and width 200, x runs from -185 to 585.
    if (x + m > maxX(B) - 10)
        x = maxX(B) - 10 - m;
    else if (x < m - w0 + 10)
        x = m - w0 + 10;
    y = y0 + p.y();
    if (y + m > maxY(B) - 10)
        y = maxY(B) - 10 - m;
    else if (y < m - h0 + 10)
        y = m - h0 + 10;
    return QRectF(x, y, w0, h0);
}

}  // namespace

QRectF resizeEditingArea(const TPDFEditResizeInput& in)
{
    const QRectF r = in.kind == TPDFEditAreaKind::Text ? resizeText(in) : resizePicture(in);
    return isFinite(r) ? r : in.original;
}

QRectF mutResizeBounds(const QRectF& O, const QPointF& d, TPDFEditResizeHandle h, const QRectF& G)
{
    const double dx = d.x(), dy = d.y();
    const double k = O.width() > 0 ? O.height() / O.width() : 1;
    double x = O.x(), y = O.y(), w = O.width(), hh = O.height();
    // The low edge of a span pulled by the movement: the span never gets shorter than 10 and
    // its other edge stays.
    const auto lowEdge = [](double& at, double& size, double delta, double start, double length) {
        size -= delta;
        at += delta;
        if (size < 10) {
            size = 10;
            at = start + length - 10;
        }
    };
    const auto proportion = [&] {
        // The minimum is tested on the height, and the width follows it: for 200 by 40, k is 0.2,
        // so a width of 30 would give height 6; the result is height 10 and width 50.
        hh = w * k;
        if (hh < 10) {
            hh = 10;
            w = byRatio(10, k, w);
        }
    };
    switch (h) {
    case 6:
    case 12:
        w += dx;
        proportion();
        break;
    case 9:
    case 3:
        w -= dx;
        proportion();
        x += dx;
        break;
    case 1:
        lowEdge(x, w, dx, O.x(), O.width());
        break;
    case 2:
        lowEdge(y, hh, dy, O.y(), O.height());
        break;
    case 4:
        w = std::max(10.0, w + dx);
        break;
    case 8:
        hh = std::max(10.0, hh + dy);
        break;
    default:
        // The inside and frame handles end here too: this function only resizes, it does not move.
        return O;
    }
    // Inside the limit on each axis: the far side first, then the near one.
    const auto keepInside = [](double& at, double& size, double lo, double hi, double end) {
        if (at + size > hi)
            size = hi - at;
        if (at < lo) {
            at = lo;
            size = end - at;
        }
    };
    // The last argument is the far side before the drag. When the low edge is pulled past its
    // limit that side stays: a start of -20 with limit 5 and far side 100 becomes 5 with size 95.
    keepInside(x, w, minX(G), maxX(G), O.x() + O.width());
    keepInside(y, hh, minY(G), maxY(G), O.y() + O.height());
    const QRectF N(x, y, w, hh);
    return isFinite(N) ? N : O;
}

QRectF mapIntoBounds(const QRectF& b, const QRectF& O, const QRectF& N, bool isTextArea)
{
    // A selection without width (or height) keeps its areas' offsets on that axis.
    const double fx = O.width() > 0 ? N.width() / O.width() : 1;
    const double fy = O.height() > 0 ? N.height() / O.height() : 1;
    // Offsets are taken from O's corner, scaled, then placed at N's corner. If O starts at 100 and
    // grows from width 200 to 300 in place, an area at 150 of width 50 lands at 175 with width 75.
    // A text area's y is scaled as well, only its height is kept.
    const QRectF r = b.translated(-O.x(), -O.y());
    const double x0 = minX(r) * fx, x1 = maxX(r) * fx;
    const double y0 = minY(r) * fy, y1 = maxY(r) * fy;
    const QRectF mapped(x0 + N.x(), y0 + N.y(), x1 - x0, isTextArea ? b.height() : y1 - y0);
    return isFinite(mapped) ? mapped : b;
}

namespace {

// One axis of a rectangle: where it starts, how long it is, the limits it must keep to, and
// which of its two ends the handle holds.
struct Axis {
    double at, size, lo, hi;
    bool minEnd, maxEnd;
};

Axis horizontal(const QRectF& r, const QRectF& limit, TPDFEditResizeHandle h)
{
    // A corner handle holds one end on each axis, an edge handle one end on a single axis, and a
    // move handle none, which the helpers below take as a span to leave alone.
    return {r.x(), r.width(), minX(limit), maxX(limit), has(h, 1), has(h, 4)};
}

Axis vertical(const QRectF& r, const QRectF& limit, TPDFEditResizeHandle h)
{
    return {r.y(), r.height(), minY(limit), maxY(limit), has(h, 2), has(h, 8)};
}

// The start of the span moved by d, kept inside the limits.
double movedInside(const Axis& a, double d)
{
    const double v = a.at + d;
    if (v < a.lo)
        return a.lo;
    // A span longer than the room starts below the low limit here; the callers pass the result
    // through clampedInto, which cuts it.
    return v + a.size > a.hi ? a.hi - a.size : v;
}

// The length the handle's end gives, without any minimum.
double pulled(const Axis& a, double d) { return a.maxEnd ? a.size + d : a.minEnd ? a.size - d : a.size; }

// The end the handle holds moved by d, never shorter than least: the other end stays.
std::pair<double, double> edgeWithMinimum(const Axis& a, double d, double least)
{
    double at = a.at, size = a.size;
    if (a.minEnd) {
        at = a.at + d;
        size = a.size - d;
        if (size < least) {
            size = least;
            at = a.at + a.size - least;
        }
    }
    if (a.maxEnd)
        size = std::max(least, a.size + d);
    return {at, size};
}

// The end the handle holds moved by d; pulled across the other end the span flips over it.
std::pair<double, double> edgeFlipping(const Axis& a, double d)
{
    if (!a.minEnd && !a.maxEnd)
        return {a.at, a.size};
    double at = a.maxEnd ? a.at : a.at + d;
    double size = a.maxEnd ? a.size + d : a.size - d;
    // A negative size means the held end has crossed the fixed one: start 100, size 50, right end
    // pulled by -80 gives size -30, which turns into start 70 and size 30.
    if (size < 0) {
        at += size;
        size = -size;
    }
    return {at, size};
}

// A square's side cut to the room on this axis: from its fixed end towards the way it grows.
double squareRoom(const Axis& a, double side, double grows)
{
    // With the low end held, the high end is fixed and a positive pull grows downwards; a negative
    // one has flipped over the fixed end and grows upwards. Fixed end 100, low limit 20 and side
    // 90 give 80. With no end held, the start counts as fixed.
    if (a.minEnd) {
        const double fixed = a.at + a.size;
        if (grows >= 0 && fixed - side < a.lo)
            return fixed - a.lo;
        if (grows < 0 && fixed + side > a.hi)
            return a.hi - fixed;
        return side;
    }
    if (grows >= 0 && a.at + side > a.hi)
        return a.hi - a.at;
    if (grows < 0 && a.at - side < a.lo)
        return a.at - a.lo;
    return side;
}

// Where the square of the side starts on this axis.
double squareStart(const Axis& a, double side, double grows)
{
    // The cases must match squareRoom, which measured the room in the same direction; change the
    // two together.
    if (a.minEnd)
        return grows >= 0 ? a.at + a.size - side : a.at + a.size;
    return a.maxEnd && grows < 0 ? a.at - side : a.at;
}

QRectF clampedInto(const QRectF& r, const QRectF& limit, const QRectF& fallback)
{
    const QRectF clamped = CEditIntersectionRect(r, limit);
    return isFinite(clamped) ? clamped : fallback;
}

}  // namespace

QRectF cropDragRect(const QRectF& C, const QRectF& Bd, const QPointF& d, TPDFEditResizeHandle h, bool shift,
                    double cmin)
{
    const Axis ax = horizontal(C, Bd, h), ay = vertical(C, Bd, h);
    if (shift) {
        // The sign matters as much as the length: a right end pulled by -70 on a width of 50 gives
        // -20, a square of side 20 on the other side of the fixed left edge.
        const double D = pulled(ax, d.x()), E = pulled(ay, d.y());
        double g = std::fabs(D);
        // An edge handle takes the side from its own axis, a corner from the longer of the two
        // pulls: 40 and 60 give 60.
        if ((!ax.minEnd && !ax.maxEnd) || ((ay.minEnd || ay.maxEnd) && std::fabs(E) > std::fabs(D)))
            g = std::fabs(E);
        // Each call can only shorten the side, so after both the square fits on both axes.
        g = squareRoom(ax, g, D);
        g = squareRoom(ay, g, E);
        const double side = std::max(g, cmin);
        return clampedInto(QRectF(squareStart(ax, g, D), squareStart(ay, g, E), side, side), Bd, C);
    }
    if (TPDFEditHandle::isMove(h))
        return clampedInto(QRectF(movedInside(ax, d.x()), movedInside(ay, d.y()), C.width(), C.height()), Bd, C);
    const auto [x, w] = edgeWithMinimum(ax, d.x(), cmin);
    const auto [y, hh] = edgeWithMinimum(ay, d.y(), cmin);
    // The clamp comes after the minimum, so the area's bounds win over cmin where there is too
    // little room.
    return clampedInto(QRectF(x, y, w, hh), Bd, C);
}

QRectF cropFirstSelectedRect(const QRectF& C0, const QRectF& B, const QPointF& d, TPDFEditResizeHandle h, bool shift)
{
    const Axis ax = horizontal(C0, B, h), ay = vertical(C0, B, h);
    // Moves are settled before Shift is looked at, so here Shift has no effect on a move.
    if (TPDFEditHandle::isMove(h))
        return clampedInto(QRectF(movedInside(ax, d.x()), movedInside(ay, d.y()), C0.width(), C0.height()), B, C0);
    if (!shift) {
        const auto [x, w] = edgeFlipping(ax, d.x());
        const auto [y, hh] = edgeFlipping(ay, d.y());
        return clampedInto(QRectF(x, y, w, hh), B, C0);
    }
    const double W = pulled(ax, d.x()), V = pulled(ay, d.y());
    const bool alongX = ax.minEnd || ax.maxEnd, alongY = ay.minEnd || ay.maxEnd;
    // An axis the handle does not hold reports its unchanged size, which must not decide the side,
    // so it is left out.
    double S = !alongX ? std::fabs(V) : !alongY ? std::fabs(W) : std::max(std::fabs(W), std::fabs(V));
    S = squareRoom(ax, S, W);
    S = squareRoom(ay, S, V);
    return clampedInto(QRectF(squareStart(ax, S, W), squareStart(ay, S, V), S, S), B, C0);
}

QRectF addBlockRect(const QPointF& F, const QRectF& start, const QPointF& C, const QRectF& Pg)
{
    const double dx = C.x() - F.x(), dy = C.y() - F.y();
    double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    const double x0 = start.x(), y0 = start.y(), w0 = start.width(), h0 = start.height();
    if (dx < 0) {
        x = x0 + dx;
        w = w0 - dx;
        if (x < minX(Pg)) {
            // The right edge is kept while the left one stops at the page. If that right edge
            // itself lies left of the page, the width turns negative and is closed to zero below.
            w = x + w - minX(Pg);
            x = minX(Pg);
        }
        if (w < 0) {
            x = x + w;
            w = 0;
        }
    } else {
        w = w0 + dx;
        if (x0 + w > maxX(Pg))
            w = std::max(0.0, maxX(Pg) - x0 - 10);
    }
    // In page space a positive dy is upwards: the start's bottom stays and the height grows.
    // Otherwise the bottom follows the pointer down and the start's top stays.
    if (dy > 0) {
        h = h0 + dy;
        if (y0 + h > maxY(Pg))
            h = std::max(0.0, maxY(Pg) - y0);
    } else {
        y = y0 + dy;
        h = h0 - dy;
        if (y < minY(Pg)) {
            h = y + h - minY(Pg);
            y = minY(Pg);
        }
        if (h < 0) {
            y = y + h;
            h = 0;
        }
    }
    const QRectF r(x, y, w, h);
    return isFinite(r) ? r : QRectF(F.x(), F.y(), 0, 0);
}

}  // namespace TPDFEditGeometry

QRectF CEditIntersectionRect(const QRectF& a, const QRectF& b)
{
    const auto pick = [](double v, double fallback) { return std::isnan(v) ? fallback : v; };
    const double ax = pick(a.x(), b.x()), ay = pick(a.y(), b.y());
    const double aw = pick(a.width(), b.width()), ah = pick(a.height(), b.height());
    const double bfx = b.x() + b.width(), bfy = b.y() + b.height();
    // Both ends of a are forced into b's range, so a span beyond b collapses onto the nearer edge:
    // 120 to 150 against 0 to 100 gives start 100 and size 0. Only a's NaN values are replaced, so
    // b must be finite.
    const double ox = std::min(bfx, std::max(ax, b.x())), oy = std::min(bfy, std::max(ay, b.y()));
    const double fx = std::max(b.x(), std::min(ax + aw, bfx)), fy = std::max(b.y(), std::min(ay + ah, bfy));
    return QRectF(ox, oy, std::max(0.0, fx - ox), std::max(0.0, fy - oy));
}
