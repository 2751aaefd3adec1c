/*
 * Computes where segments and cubic curves meet a line or a rectangle's edges, and rebuilds the
 * part of a curve between two parameters. One set of code serves both directions: across() gives
 * the coordinate that is compared with the line, along() the position on it. Segments are solved
 * directly and give points. Curves are halved until a piece is smaller than the tolerance and give
 * parameters, which GetNew_Bezier turns into control points and BezierToPoints appends to a point
 * list. The search functions clear their output first and return whether they found anything.
 */
#include "redact/VTQRedactCrossings.h"

#include <algorithm>
#include <cmath>

namespace {

// The size in path units, on each axis, below which a piece of curve counts as a point.
constexpr double kTolerance = 0.1;

// The coordinate across the searched line, and the one along it.
float across(fz_point p, bool horizontal) { return horizontal ? p.y : p.x; }
float along(fz_point p, bool horizontal) { return horizontal ? p.x : p.y; }

// Looks at the two ends only, not at the curve between them. A closed curve, with p0 equal to p3,
// would pass at once, which is why the searches start from the halves 0..0.5 and 0.5..1.
bool closeTogether(fz_point a, fz_point c)
{
    return std::fabs(double(c.x) - a.x) < kTolerance && std::fabs(double(c.y) - a.y) < kTolerance;
}

struct Curve {
    fz_point p0, c1, c2, p3;
    fz_point at(float t) const { return GetBezierPoint(p0, c1, c2, p3, t); }
};

// Bisection for the line y = v (horizontal) or x = v: pruned by the curve's points at the
// interval's thirds, so it divides only near crossings.
void searchLine(const Curve& c, float v, bool horizontal, std::vector<float>& out, float t0, float t1)
{
    const fz_point a = c.at(t0), e = c.at(t1);
    const float av = across(a, horizontal), ev = across(e, horizontal);
    if (closeTogether(a, e)) {
        // Both ends strictly on one side means no crossing. Otherwise the start of the piece
        // stands for the crossing; when the line runs through a point shared by two pieces, both
        // report it, so the list can hold near-equal parameters.
        if ((av < v && ev < v) || (av > v && ev > v))
            return;
        out.push_back(t0);
        return;
    }
    // For the piece 0..0.5 the inner samples lie at 1/6 and 1/3. The piece is dropped when these
    // and both ends are strictly on the same side of v.
    const float ta = t0 + (t1 - t0) / 3, tb = t1 - (t1 - t0) / 3;
    const float bv = across(c.at(ta), horizontal), cv = across(c.at(tb), horizontal);
    if ((v > av && v > bv && v > cv && v > ev) || (v < av && v < bv && v < cv && v < ev))
        return;
    const float m = (t0 + t1) * 0.5f;
    searchLine(c, v, horizontal, out, t0, m);
    searchLine(c, v, horizontal, out, m, t1);
}

float minOf(float a, float b, float c, float d) { return std::min(std::min(a, b), std::min(c, d)); }
float maxOf(float a, float b, float c, float d) { return std::max(std::max(a, b), std::max(c, d)); }

// Whether the control polygon can reach the edge at v across, lo..hi along.
bool edgeReachable(const Curve& c, float v, float lo, float hi, bool horizontal)
{
    // A Bezier curve stays within the hull of its control points, so a miss of their bounding box
    // rules out a crossing, while a hit proves none. Touching the edge counts as reaching it.
    const float a0 = across(c.p0, horizontal), a1 = across(c.c1, horizontal), a2 = across(c.c2, horizontal),
                a3 = across(c.p3, horizontal);
    const float l0 = along(c.p0, horizontal), l1 = along(c.c1, horizontal), l2 = along(c.c2, horizontal),
                l3 = along(c.p3, horizontal);
    if (maxOf(a0, a1, a2, a3) < v || minOf(a0, a1, a2, a3) > v)
        return false;
    return !(maxOf(l0, l1, l2, l3) < lo || minOf(l0, l1, l2, l3) > hi);
}

// Bisection for the edge at v across, spanning lo..hi along. The reach test is made once on the
// whole curve, so once the curve reaches the edge's line the search divides down to the tolerance.
void searchEdge(const Curve& c, float v, float lo, float hi, bool horizontal, std::vector<float>& out, float t0,
                float t1)
{
    const fz_point a = c.at(t0), e = c.at(t1);
    if (closeTogether(a, e)) {
        const float av = across(a, horizontal), ev = across(e, horizontal);
        const float al = along(a, horizontal), el = along(e, horizontal);
        // The piece counts when v lies between its ends and its extent along overlaps lo..hi,
        // limits included. A crossing at a corner can thus be reported for both edges that meet
        // there.
        if (v >= std::min(av, ev) && v <= std::max(av, ev) && std::max(al, el) >= lo && std::min(al, el) <= hi)
            out.push_back(t0);
        return;
    }
    const float m = (t0 + t1) * 0.5f;
    searchEdge(c, v, lo, hi, horizontal, out, t0, m);
    searchEdge(c, v, lo, hi, horizontal, out, m, t1);
}

void searchEdgeBothHalves(const Curve& c, float v, float lo, float hi, bool horizontal, std::vector<float>& out)
{
    if (!edgeReachable(c, v, lo, hi, horizontal))
        return;
    searchEdge(c, v, lo, hi, horizontal, out, 0.f, 0.5f);
    searchEdge(c, v, lo, hi, horizontal, out, 0.5f, 1.f);
}

}  // namespace

// Weights the four points with the cubic Bernstein polynomials: at t = 0.5 they are 1/8, 3/8, 3/8,
// 1/8. At t = 0 and t = 1 the result is p0 and p3.
fz_point GetBezierPoint(fz_point p0, fz_point c1, fz_point c2, fz_point p3, float t)
{
    const float u = 1 - t;
    const float b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    return {b0 * p0.x + b1 * c1.x + b2 * c2.x + b3 * p3.x, b0 * p0.y + b1 * c1.y + b2 * c2.y + b3 * p3.y};
}

bool Get_LineWithLine(fz_point p0, fz_point p1, float v, std::vector<fz_point>& out, bool horizontal)
{
    out.clear();
    const float a0 = across(p0, horizontal), a1 = across(p1, horizontal);
    // A crossing needs min < v <= max. For ends at 0 and 10, v = 10 counts and v = 0 does not, so
    // a path rising through a vertex on the line is counted once. A segment parallel to the line
    // has none, which also keeps the division below from zero.
    if (a0 == a1 || (v > a0 && v > a1) || (v <= a0 && v <= a1))
        return false;
    const float l0 = along(p0, horizontal), l1 = along(p1, horizontal);
    // The change along per unit across. From (0,0) to (10,20) with y = 5, s is 0.5 and l is 2.5,
    // giving (2.5, 5).
    const float s = (l0 - l1) / (a0 - a1);
    const float l = s * v + (l0 - a0 * s);
    out.push_back(horizontal ? fz_point{l, v} : fz_point{v, l});
    return true;
}

bool Get_BezierWithLine(fz_point p0, fz_point c1, fz_point c2, fz_point p3, float v, std::vector<float>& out,
                        bool horizontal)
{
    out.clear();
    const Curve c{p0, c1, c2, p3};
    const float a0 = across(p0, horizontal), a1 = across(c1, horizontal), a2 = across(c2, horizontal),
                a3 = across(p3, horizontal);
    // No control point beyond v on one side means the curve cannot get there, and the search is
    // spared.
    if (v > maxOf(a0, a1, a2, a3) || v < minOf(a0, a1, a2, a3))
        return false;
    searchLine(c, v, horizontal, out, 0.f, 0.5f);
    searchLine(c, v, horizontal, out, 0.5f, 1.f);
    std::sort(out.begin(), out.end());
    return !out.empty();
}

bool Get_LineWithRect(fz_point p0, fz_point p1, fz_rect rect, std::vector<fz_point>& out)
{
    out.clear();
    // Edge at v across, open span lo..hi along; the crossing must lie on the segment.
    auto tryEdge = [&](float v, float lo, float hi, bool horizontal) {
        const float a0 = across(p0, horizontal), a1 = across(p1, horizontal);
        // Unlike in Get_LineWithLine, both ends of the segment are included here.
        if (a0 == a1 || v < std::min(a0, a1) || v > std::max(a0, a1))
            return;
        const float l0 = along(p0, horizontal), l1 = along(p1, horizontal);
        const float s = (l0 - l1) / (a0 - a1);
        const float l = s * v + (l0 - a0 * s);
        // The strict comparison with lo and hi leaves the corners out, so a segment through a
        // corner gives no point there.
        if (lo < l && l < hi && l >= std::min(l0, l1) && l <= std::max(l0, l1))
            out.push_back(horizontal ? fz_point{l, v} : fz_point{v, l});
    };
    tryEdge(rect.x0, rect.y0, rect.y1, false);
    tryEdge(rect.y0, rect.x0, rect.x1, true);
    tryEdge(rect.x1, rect.y0, rect.y1, false);
    tryEdge(rect.y1, rect.x0, rect.x1, true);
    // For the rectangle 0,0,10,10 and the segment (-5,5) to (15,5) the squared distances are 25
    // and 225, so (0,5) comes before (10,5).
    std::stable_sort(out.begin(), out.end(),
                     [&](fz_point a, fz_point b) { return GetDistance(a, p0) < GetDistance(b, p0); });
    return !out.empty();
}

bool Get_BezierWithRect(fz_point p0, fz_point c1, fz_point c2, fz_point p3, fz_rect rect, std::vector<float>& out)
{
    out.clear();
    const Curve c{p0, c1, c2, p3};
    searchEdgeBothHalves(c, rect.x0, rect.y0, rect.y1, false, out);
    searchEdgeBothHalves(c, rect.x1, rect.y0, rect.y1, false, out);
    // The bottom and top edges also skip a curve wholly left of the rectangle or wholly right of it.
    const float xmin = minOf(p0.x, c1.x, c2.x, p3.x);
    if (xmin <= rect.x1 && maxOf(p0.x, c1.x, c2.x, p3.x) >= rect.x0) {
        searchEdgeBothHalves(c, rect.y0, rect.x0, rect.x1, true, out);
        searchEdgeBothHalves(c, rect.y1, rect.x0, rect.x1, true, out);
    }
    // The edges were searched one after another, so the parameters are in order only after
    // sorting.
    std::sort(out.begin(), out.end());
    return !out.empty();
}

// A piece of a cubic is itself a cubic and is fixed by four of its points: the two ends and the
// samples at its thirds, from which the controls are solved. t0 must not exceed t1, since the
// samples are placed from the smaller parameter while q0 is taken at t0.
void GetNew_Bezier(fz_point p0, fz_point c1, fz_point c2, fz_point p3, float t0, float t1, fz_point& q0,
                   fz_point& q1, fz_point& q2, fz_point& q3)
{
    q0 = GetBezierPoint(p0, c1, c2, p3, t0);
    q3 = GetBezierPoint(p0, c1, c2, p3, t1);
    const float d = std::fabs(t1 - t0) / 3;
    const fz_point b1 = GetBezierPoint(p0, c1, c2, p3, std::min(t0, t1) + d);
    const fz_point b2 = GetBezierPoint(p0, c1, c2, p3, std::max(t0, t1) - d);
    // Check with values 0, 1, 2, 3 at the ends and thirds: q1 = 3 - 3 + 1 = 1 and q2 = -1.5 + 6 -
    // 2.5 = 2, evenly spaced as on a straight line.
    q1 = {-5.f / 6 * q0.x + 3 * b1.x - 1.5f * b2.x + q3.x / 3, -5.f / 6 * q0.y + 3 * b1.y - 1.5f * b2.y + q3.y / 3};
    q2 = {q0.x / 3 - 1.5f * b1.x + 3 * b2.x - 5.f / 6 * q3.x, q0.y / 3 - 1.5f * b1.y + 3 * b2.y - 5.f / 6 * q3.y};
}

// When continuing, q0 is not stored: the last point already in the list must be the curve's start.
void BezierToPoints(VTQRedactPoints& list, fz_point q0, fz_point q1, fz_point q2, fz_point q3, bool continuing)
{
    if (!continuing)
        list.push_back({q0, VTQRedactPointKind::Move, false});
    list.push_back({q1, VTQRedactPointKind::Bezier, false});
    list.push_back({q2, VTQRedactPointKind::Bezier, false});
    list.push_back({q3, VTQRedactPointKind::Bezier, false});
}

// Leaving out the root keeps the order of distances, which is what the sort in Get_LineWithRect
// needs; the value is not a length.
float GetDistance(fz_point a, fz_point b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
