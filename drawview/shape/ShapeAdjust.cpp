/*
 * Makes already recognised lines, triangles, rectangles and parallelograms regular by moving some
 * of their corners. For triangles a near-right corner is looked for first, and the pairs of
 * near-equal sides come after it; the axis functions compare side directions with horizontal and
 * vertical instead. slideToRightAngle and makeIsosceles build a candidate corner and take it only
 * when it lies close enough to the drawn one. Inputs are left untouched and nothing is kept
 * between calls, so the caller must go on with the returned shape.
 */
#include "shape/ShapeAdjust.h"

#include "shape/ShapeGeometry.h"
#include "shape/ShapeTrace.h"

#include <cmath>

namespace {

// The two move limits are distances in the units of the points, while kRightWindow is in degrees.
// The one-coordinate variants pass their own limits instead of kRightMoveLimit.
constexpr float kRightMoveLimit = 30;
constexpr float kIsoMoveLimit = 20;
constexpr float kRightWindow = 15;

// Slope for the constructions: 0 for a vertical line, which is then handled as horizontal.
float slope(ShapePoint p, ShapePoint q)
{
    if (q.x == p.x)
        return 0;
    return (q.y - p.y) / (q.x - p.x);
}

bool movedWithin(ShapePoint from, ShapePoint to, float limit)
{
    // The limit itself still counts as within. A distance that is not a number compares false, so
    // the callers then keep the drawn corner.
    return float(shapeDistance(from, to)) <= limit;
}

bool nearlyHorizontal(float direction)
{
    return std::fabs(direction) < 5;
}

bool nearlyVertical(float direction)
{
    return std::fabs(std::fabs(direction) - 90) < 5;
}

// Slides `moving` along its line to `fixed` until the angle at `right` is 90 degrees.
ShapePoint slideToRightAngle(ShapePoint right, ShapePoint moving, ShapePoint fixed)
{
    // The line through `moving` and `fixed` is y = k x + b, and the new corner has to lie on it.
    const float k = slope(moving, fixed);
    const float b = fixed.y - k * fixed.x;
    ShapePoint moved;
    // With a level leg from `right` to `fixed`, the other leg must be vertical, and its slope
    // cannot be written as a number. The corner is therefore taken directly at x = right.x.
    // Example: right (0, 0), fixed (10, 0), moving (1, 10) give (0, 11.1), a move of about 1.5.
    if (right.y == fixed.y) {
        moved = {right.x, k * right.x + b};
    } else {
        // m is the slope of the perpendicular to the leg from `right` to `fixed`, and c its
        // intercept through `right`. The new corner is where this line crosses y = k x + b; equal
        // slopes never cross, and the division by m - k would fail.
        const float m = (fixed.x - right.x) / (right.y - fixed.y);
        const float c = right.y - m * right.x;
        if (m == k)
            return moving;
        moved = {(b - c) / (m - k), (b * m - c * k) / (m - k)};
    }
    return movedWithin(moving, moved, kRightMoveLimit) ? moved : moving;
}

// The index (0 = A, 1 = B, 2 = C) of the corner nearest to a right angle, -1 when none lies
// within the window or no deviation is strictly the smallest.
int rightCorner(ShapePoint a, ShapePoint b, ShapePoint c)
{
    // Deviations are in degrees and in the order A, B, C, which gives the returned index its
    // meaning.
    const float e[3] = {std::fabs(90 - AngleTwoLine(c, a, b)), std::fabs(90 - AngleTwoLine(a, b, c)),
                        std::fabs(90 - AngleTwoLine(a, c, b))};
    shapeTrace("triangle: deviations from 90: %.2f %.2f %.2f", double(e[0]), double(e[1]), double(e[2]));
    if (!(e[0] < kRightWindow || e[1] < kRightWindow || e[2] < kRightWindow))
        return -1;
    // Both comparisons are strict, so a tie for the smallest gives no corner: angles of 80, 80 and
    // 20 deviate by 10, 10 and 70 and end in -1, although two of them are inside the window.
    for (int i = 0; i < 3; ++i)
        if (e[i] < e[(i + 1) % 3] && e[i] < e[(i + 2) % 3])
            return i;
    return -1;
}

bool anyRightDeviation(ShapePoint a, ShapePoint b, ShapePoint c)
{
    // Asked after rightCorner has returned -1, this tells a tie inside the window (true) from a
    // triangle with no near-right angle (false).
    return std::fabs(90 - AngleTwoLine(c, a, b)) < kRightWindow || std::fabs(90 - AngleTwoLine(a, b, c)) < kRightWindow
           || std::fabs(90 - AngleTwoLine(a, c, b)) < kRightWindow;
}

ShapePoint foot(ShapePoint q, ShapePoint p0, float k)
{
    // Perpendicular foot of q on the line through p0 with slope k. Example: q (2, 0), p0 (0, 0)
    // and k = 1 give (1, 1).
    const float k2 = k * k;
    return {(q.x + k * (q.y - p0.y) + k2 * p0.x) / (1 + k2), (p0.y + k * (q.x - p0.x) + k2 * q.y) / (1 + k2)};
}

ShapePoint reflect(ShapePoint p, ShapePoint about)
{
    return {2 * about.x - p.x, 2 * about.y - p.y};
}

ShapeTriCorners makeIsosceles(ShapePoint a, ShapePoint b, ShapePoint c, float tolerance)
{
    const float dAB = float(shapeDistance(a, b)), dAC = float(shapeDistance(a, c)), dBC = float(shapeDistance(b, c));
    if (!(std::fabs(dAB - dAC) <= tolerance || std::fabs(dAB - dBC) <= tolerance || std::fabs(dBC - dAC) <= tolerance))
        return {a, b, c};
    // The first pair that matches decides, in the order AB/BC, BC/AC, AB/AC; if its corner would
    // move too far, no other pair is tried. The apex shared by the two sides stays, and one base
    // end is mirrored about the foot of the height. Example: A (0, 0), B (10, 20), C (24, 0) have
    // sides 22.4 and 24.4, the foot is (10, 0) and C moves to (20, 0).
    if (std::fabs(dAB - dBC) < tolerance) {
        const ShapePoint moved = reflect(a, foot(b, a, slope(a, c)));
        if (movedWithin(c, moved, kIsoMoveLimit))
            c = moved;
    } else if (std::fabs(dBC - dAC) < tolerance) {
        const ShapePoint moved = reflect(a, foot(c, a, slope(a, b)));
        if (movedWithin(b, moved, kIsoMoveLimit))
            b = moved;
    } else if (std::fabs(dAB - dAC) < tolerance) {
        const ShapePoint moved = reflect(b, foot(a, b, slope(b, c)));
        if (movedWithin(c, moved, kIsoMoveLimit))
            c = moved;
    }
    return {a, b, c};
}

// The right angle made by changing one coordinate of the moving corner; a new x that moves
// farther than the limit is dropped.
ShapeTriCorners rightByOneCoordinate(ShapePoint a, ShapePoint b, ShapePoint c, int corner, float limit)
{
    auto takeX = [limit](ShapePoint& p, float x) {
        if (std::fabs(x - p.x) <= limit)
            p.x = x;
    };
    // Each new x solves "dot product of the two legs = 0" for the moving corner. Example for
    // corner 0: a (0, 0), c (10, 2), b (1, 20) give b.x = 0 - 20 * 2 / 10 = -4. When the fixed leg
    // is vertical that would divide by zero, so the other leg is made level through y, and this
    // change is not held to the limit.
    if (corner == 0) {
        if (c.x == a.x)
            b.y = a.y;
        else
            takeX(b, a.x - (b.y - a.y) * (c.y - a.y) / (c.x - a.x));
    } else if (corner == 1) {
        if (b.x == c.x)
            a.y = b.y;
        else
            takeX(a, b.x + (b.y - a.y) * (c.y - b.y) / (c.x - b.x));
    } else {
        if (b.x == c.x)
            a.y = c.y;
        else
            takeX(a, c.x - (b.y - c.y) * (a.y - c.y) / (b.x - c.x));
    }
    return {a, b, c};
}

ShapeTriCorners isoscelesOnRadius(ShapePoint a, ShapePoint b, ShapePoint c)
{
    const float dAB = float(shapeDistance(a, b)), dAC = float(shapeDistance(a, c)), dBC = float(shapeDistance(b, c));
    if (!(std::fabs(dAB - dAC) <= 5 || std::fabs(dAB - dBC) <= 5 || std::fabs(dBC - dAC) <= 5))
        return {a, b, c};
    ShapePoint z;
    float rho;
    // m points at one of the by-value parameters, so writing through it changes the triangle
    // returned at the end.
    ShapePoint* m;
    if (std::fabs(dAB - dBC) < 5) {
        z = b, rho = dAB, m = &c;
    } else if (std::fabs(dBC - dAC) < 5) {
        z = c, rho = dAC, m = &b;
    } else if (std::fabs(dAB - dAC) < 5) {
        z = a, rho = dAB, m = &c;
    } else {
        return {a, b, c};
    }
    const float hy = std::sqrt(rho * rho + (z.x - m->x) * (z.x - m->x));
    const float hx = std::sqrt(rho * rho + (z.y - m->y) * (z.y - m->y));
    if (std::fabs(z.y + hy - m->y) <= 10)
        m->y = z.y + hy;
    else if (std::fabs(z.y - hy - m->y) <= 10)
        m->y = z.y - hy;
    else if (std::fabs(z.x + hx - m->x) <= 10)
        m->x = z.x + hx;
    else if (std::fabs(z.x - hx - m->x) <= 10)
        m->x = z.x - hx;
    return {a, b, c};
}

float sideSign(float from, float to)
{
    // Equal coordinates count as positive, so the factor is never 0 and a rebuilt side keeps its
    // length.
    return to >= from ? 1.0f : -1.0f;
}

}  // namespace

ShapeTriCorners JudgeRightAndIsoTri(ShapePoint a, ShapePoint b, ShapePoint c)
{
    // The right angle has precedence over equal sides. Each case slides one corner along its line
    // to a second corner, with the right-angled corner fixed: b along bc, a along ac, or a along
    // ab. Here, unlike in the variants, a tie between angles still goes on to makeIsosceles.
    const int corner = rightCorner(a, b, c);
    if (corner == 0)
        return {a, slideToRightAngle(a, b, c), c};
    if (corner == 1)
        return {slideToRightAngle(b, a, c), b, c};
    if (corner == 2)
        return {slideToRightAngle(c, a, b), b, c};
    return makeIsosceles(a, b, c, 15);
}

namespace {

// The variants move one coordinate for the right angle and do nothing more when no corner is
// strictly the nearest to it.
ShapeTriCorners oneCoordinateVariant(ShapePoint a, ShapePoint b, ShapePoint c, float limit,
                                     ShapeTriCorners (*isosceles)(ShapePoint, ShapePoint, ShapePoint))
{
    const int corner = rightCorner(a, b, c);
    if (corner >= 0)
        return rightByOneCoordinate(a, b, c, corner, limit);
    if (anyRightDeviation(a, b, c))
        return {a, b, c};
    return isosceles(a, b, c);
}

ShapeTriCorners isoscelesByReflection(ShapePoint a, ShapePoint b, ShapePoint c)
{
    return makeIsosceles(a, b, c, 15);
}

}  // namespace

ShapeTriCorners JudgeRightAndIsoTri_1(ShapePoint a, ShapePoint b, ShapePoint c)
{
    return oneCoordinateVariant(a, b, c, 15, isoscelesOnRadius);
}

ShapeTriCorners JudgeRightAndIsoTri_2(ShapePoint a, ShapePoint b, ShapePoint c)
{
    return oneCoordinateVariant(a, b, c, 30, isoscelesByReflection);
}

ShapeTriCorners AdjustTriangle(ShapePoint a, ShapePoint b, ShapePoint c)
{
    // All three directions are measured before anything moves, so the later tests see the drawn
    // sides, but the assignments build on corners already moved. Corner a never moves. Example: a
    // (0, 0), b (100, 4), c (3, 80) become b (100, 0) and c (0, 80).
    const float ab = judgeTheta(a, b), ac = judgeTheta(a, c), bc = judgeTheta(b, c);
    if (nearlyHorizontal(ab))
        b.y = a.y;
    else if (nearlyVertical(ab))
        b.x = a.x;
    if (nearlyHorizontal(ac))
        c.y = a.y;
    else if (nearlyVertical(ac))
        c.x = a.x;
    if (nearlyHorizontal(bc))
        c.y = b.y;
    else if (nearlyVertical(bc))
        c.x = b.x;
    return {a, b, c};
}

ShapeTwoPoints AdjustLine(ShapePoint start, ShapePoint end)
{
    // Only the end moves, and only in one coordinate, so the length may change slightly: (0, 0) to
    // (100, 5) becomes (0, 0) to (100, 0).
    const float direction = judgeTheta(start, end);
    if (nearlyHorizontal(direction))
        end.y = start.y;
    else if (nearlyVertical(direction))
        end.x = start.x;
    return {start, end};
}

ShapeRect AdjusRectangle(const ShapeRect& rect)
{
    const ShapePoint p1 = rect.corners[1], p2 = rect.corners[2], p3 = rect.corners[3];
    const float d23 = judgeTheta(p2, p3), d12 = judgeTheta(p1, p2);
    bool horizontalBase;
    // The side from corner 2 to 3 is tested first, and the side from 1 to 2 only when that one is
    // near neither axis. A rectangle with neither side near an axis is returned as it came.
    if (nearlyHorizontal(d23))
        horizontalBase = true;
    else if (nearlyVertical(d23))
        horizontalBase = false;
    else if (nearlyVertical(d12))
        horizontalBase = true;
    else if (nearlyHorizontal(d12))
        horizontalBase = false;
    else
        return rect;
    const float l12 = float(shapeDistance(p1, p2));
    const float l23 = float(shapeDistance(p2, p3));
    ShapeRect out = rect;
    if (horizontalBase) {
        // Corner 2 is the anchor. Its two sides keep their lengths and the way they point but are
        // laid along the axes, and corner 0 follows from the other two. Example: p2 (0, 0), p3
        // (100, 0), p1 (-3, 4) put corner 1 at (0, 5) and corner 0 at (100, 5).
        out.corners[3] = {p2.x + sideSign(p2.x, p3.x) * l23, p2.y};
        out.corners[1] = {p2.x, p2.y + sideSign(p2.y, p1.y) * l12};
        out.corners[0] = {out.corners[3].x, out.corners[1].y};
    } else {
        out.corners[3] = {p2.x, p2.y + sideSign(p2.y, p3.y) * l23};
        out.corners[1] = {p2.x + sideSign(p2.x, p1.x) * l12, p2.y};
        out.corners[0] = {out.corners[1].x, out.corners[3].y};
    }
    shapeTrace("rectangle adjusted to (%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f)", double(out.corners[0].x),
               double(out.corners[0].y), double(out.corners[1].x), double(out.corners[1].y), double(out.corners[2].x),
               double(out.corners[2].y), double(out.corners[3].x), double(out.corners[3].y));
    return out;
}

ShapeFourPoints AdjustParallelogram(ShapePoint p0, ShapePoint p1, ShapePoint p2, ShapePoint p3)
{
    // Only one pair of sides is levelled, that of p2-p3 if possible. p2 stays, the levelled side
    // keeps its length, and p0 is rebuilt from the side vector so that opposite sides are exactly
    // equal and parallel.
    if (nearlyHorizontal(judgeTheta(p2, p3))) {
        const float l23 = float(shapeDistance(p2, p3));
        p3 = {p2.x < p3.x ? p2.x + l23 : p2.x - l23, p2.y};
        p0 = {p1.x + (p3.x - p2.x), p1.y + (p3.y - p2.y)};
    } else if (nearlyHorizontal(judgeTheta(p1, p2))) {
        const float l12 = float(shapeDistance(p1, p2));
        p1 = {p1.x < p2.x ? p2.x - l12 : p2.x + l12, p2.y};
        p0 = {p3.x + (p1.x - p2.x), p3.y + (p1.y - p2.y)};
    }
    return {{p0, p1, p2, p3}};
}

ShapeRect AdjusRecAndPal(const ShapeRect& rect)
{
    // The corner with the smallest y stays in place; on equal y the lowest index wins.
    int pivot = 0;
    for (int i = 1; i < 4; ++i)
        if (rect.corners[i].y < rect.corners[pivot].y)
            pivot = i;
    const double degrees = rect.angle * 180 / kShapePi;
    double psi;
    if (degrees < 5)
        psi = rect.angle;
    else if (90 - degrees < 5)
        psi = 1.5707963 - rect.angle;
    else
        return rect;
    const float s = float(std::sin(psi)), c = float(std::cos(psi));
    ShapeRect out = rect;
    const ShapePoint o = rect.corners[pivot];
    for (int i = 0; i < 4; ++i) {
        if (i == pivot)
            continue;
        const float dx = rect.corners[i].x - o.x, dy = rect.corners[i].y - o.y;
        out.corners[i] = {o.x + (c * dx + s * dy), o.y + (s * dx + c * dy)};
    }
    return out;
}

ShapePoint AdjustPoints(int32_t which, ShapePoint point, float delta)
{
    // Every value of `which` other than 0 moves y.
    if (which == 0)
        point.x += delta;
    else
        point.y += delta;
    return point;
}
