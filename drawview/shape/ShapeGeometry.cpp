#include "shape/ShapeGeometry.h"

#include <cassert>
#include <cmath>
#include <limits>

int32_t shapeTrunc(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483520.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

namespace {

// 32-bit integer product. Coordinates of a few thousand units keep it exact; beyond that the
// tests would overflow, which a debug build reports.
int32_t mul32(int32_t a, int32_t b)
{
    const int64_t p = int64_t(a) * int64_t(b);
    assert(p >= std::numeric_limits<int32_t>::min() && p <= std::numeric_limits<int32_t>::max());
    return int32_t(p);
}

struct IntVec {
    int32_t x;
    int32_t y;
};

IntVec truncDiff(ShapePoint a, ShapePoint b)
{
    return {shapeTrunc(a.x - b.x), shapeTrunc(a.y - b.y)};
}

int32_t cross(IntVec u, IntVec v)
{
    return mul32(u.x, v.y) - mul32(u.y, v.x);
}

int32_t dot(IntVec u, IntVec v)
{
    return mul32(u.x, v.x) + mul32(u.y, v.y);
}

// The line through two stroke points, with integer coefficients.
struct Chord {
    int32_t A = 0, B = 0, C = 0;
    double norm = 0;
    bool valid() const { return A != 0 || B != 0; }
    double distance(ShapePoint p) const
    {
        return double(std::fabs(float(A) * p.x + float(B) * p.y + float(C))) / norm;
    }
};

Chord chordOf(ShapePoint pi, ShapePoint pj)
{
    const float dx = pi.x - pj.x;
    const float dy = pi.y - pj.y;
    Chord c;
    c.A = shapeTrunc(dy);
    c.B = shapeTrunc(-dx);
    c.C = shapeTrunc(pi.y * dx - dy * pi.x);
    c.norm = std::sqrt(double(mul32(c.A, c.A) + mul32(c.B, c.B)));
    return c;
}

// From index s, moves on while the next index is below the limit and at least as far from the
// chord: the first local maximum at or after s, across plateaus.
int climb(const ShapePoint* points, int s, int limit, const Chord& chord, double* distance)
{
    int index = s;
    double d = chord.distance(points[s]);
    while (index + 1 < limit) {
        const double next = chord.distance(points[index + 1]);
        if (!(next >= d))
            break;
        ++index;
        d = next;
    }
    *distance = d;
    return index;
}

double chordLength(ShapePoint a, ShapePoint b)
{
    return shapeDistance(a, b);
}

}  // namespace

double shapeArea3(ShapePoint a, ShapePoint b, ShapePoint c)
{
    const float sum = a.x * b.y + b.x * c.y + c.x * a.y - b.x * a.y - c.x * b.y - a.x * c.y;
    return double(std::fabs(sum) * 0.5f);
}

double shapeDistance(ShapePoint a, ShapePoint b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(double(dx) * dx + double(dy) * dy);
}

float AngleTwoLine(ShapePoint a, ShapePoint b, ShapePoint c)
{
    const float ux = a.x - b.x, uy = a.y - b.y;
    const float vx = c.x - b.x, vy = c.y - b.y;
    const float product = ux * vx + uy * vy;
    const float lu = float(std::sqrt(double(ux * ux + uy * uy)));
    const float lv = float(std::sqrt(double(vx * vx + vy * vy)));
    const float lengths = lu * lv;
    if (lengths == 0)
        return std::numeric_limits<float>::quiet_NaN();
    const float cosine = product / lengths;
    return float(std::acos(double(cosine)) * 180 / kShapePi);
}

float judgeTheta(ShapePoint a, ShapePoint b)
{
    if (b.x == a.x)
        return 90;
    const float slope = (b.y - a.y) / (b.x - a.x);
    const float degrees = std::atan(slope) * 180.0f;
    return float(degrees / kShapePi);
}

float intersectionAngle_1(ShapePoint a, ShapePoint b)
{
    if (b.x == a.x)
        return 90;
    const float slope = (b.y - a.y) / (b.x - a.x);
    return float(double(std::atan(slope)) * 180.0 / kShapePi);
}

double triangleArea_P(ShapePoint a, ShapePoint b, ShapePoint c)
{
    return shapeArea3(a, b, c);
}

double areaFourPt_P(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d)
{
    return shapeArea3(a, b, c) + shapeArea3(a, c, d);
}

ShapePoint InnerPoint_P(const ShapePoint* points, int32_t n)
{
    ShapePoint hi{0, 0};
    ShapePoint lo{32767, 32767};
    for (int32_t i = 0; i < n; ++i) {
        const ShapePoint p = points[i];
        if (p.x > hi.x || p.y > hi.y)
            hi = p;
        if (p.x < lo.x || p.y < lo.y)
            lo = p;
    }
    return {(hi.x + lo.x) / 2, (hi.y + lo.y) / 2};
}

double CountArea_P(const ShapePoint* points, int32_t n)
{
    if (n < 1)
        return 0;
    const ShapePoint c = InnerPoint_P(points, n);
    double sum = 0;
    for (int32_t i = 0; i + 1 < n; ++i)
        sum += shapeArea3(c, points[i], points[i + 1]);
    sum += shapeArea3(c, points[n - 1], points[0]);
    return sum;
}

double disPoints(const ShapePoint& a, const ShapePoint& b)
{
    return shapeDistance(a, b);
}

double heightTri(int32_t A, int32_t B, int32_t C, const ShapePoint& p)
{
    const float value = std::fabs(float(A) * p.x + float(B) * p.y + float(C));
    return double(value) / std::sqrt(double(mul32(A, A) + mul32(B, B)));
}

int32_t JudgeThreePt_P(ShapePoint a, ShapePoint b, ShapePoint c)
{
    const IntVec u = truncDiff(a, b);
    const IntVec v = truncDiff(b, c);
    if (mul32(u.x, v.y) == mul32(u.y, v.x))
        return 1;
    if (dot(u, v) == 0)
        return 2;
    return 0;
}

int32_t JudgeFourPt_P(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d)
{
    if (cross(truncDiff(a, b), truncDiff(b, c)) == 0 || cross(truncDiff(a, b), truncDiff(b, d)) == 0
        || cross(truncDiff(a, c), truncDiff(c, d)) == 0)
        return 1;
    if (cross(truncDiff(a, d), truncDiff(d, c)) == 0)
        return 0;
    if (dot(truncDiff(a, d), truncDiff(d, c)) != 0)
        return 0;
    if (cross(truncDiff(a, b), truncDiff(d, a)) == 0)
        return 0;
    return dot(truncDiff(a, b), truncDiff(d, a)) == 0 ? 2 : 0;
}

ShapeTriangle LargestTriangle(const ShapePoint* points, int32_t n)
{
    ShapeTriangle best;
    for (int i = 0; i + 1 < n; ++i) {
        int k1 = i + 1, k2 = i + 1;
        for (int j = i + 1; j < n; ++j) {
            const Chord chord = chordOf(points[i], points[j]);
            if (!chord.valid())
                continue;
            double d1 = 0, d2 = 0;
            ShapePoint p1, p2;
            if (k1 < n) {
                k1 = climb(points, k1, n, chord, &d1);
                p1 = points[k1];
            }
            if (k2 < j) {
                k2 = climb(points, k2, j, chord, &d2);
                p2 = points[k2];
            }
            const double area = std::fmax(d1, d2) * chordLength(points[i], points[j]) * 0.5;
            if (area > best.area) {
                best.area = area;
                best.corners[0] = points[i];
                best.corners[1] = points[j];
                best.corners[2] = d1 >= d2 ? p1 : p2;
            }
        }
    }
    return best;
}

ShapeQuad LargestQuadrangle(const ShapePoint* points, int32_t n)
{
    ShapeQuad best;
    if (n < 1)
        return best;
    // Before any inner climb has run, the inner corner is the stroke's first point.
    ShapePoint p1 = points[0], p2 = points[0];
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const Chord chord = chordOf(points[i], points[j]);
            if (!chord.valid())
                continue;
            double d1 = 0, d2 = 0;
            if (j + 1 < n)
                p1 = points[climb(points, j + 1, n, chord, &d1)];
            if (i + 1 < j)
                p2 = points[climb(points, i + 1, j, chord, &d2)];
            const double c = chordLength(points[i], points[j]);
            const double area = (d1 * c + d2 * c) * 0.5;
            if (area > best.area) {
                best.area = area;
                best.corners[0] = points[i];
                best.corners[1] = points[j];
                best.corners[2] = p1;
                best.corners[3] = p2;
            }
        }
    }
    return best;
}

ShapeTriangle FindMaxTriangle_P(const ShapePoint* points, int32_t n)
{
    ShapeTriangle best;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k <= n - 3; ++k) {
                const double area = shapeArea3(points[i], points[j], points[k]);
                if (area > best.area)
                    best = {{points[i], points[j], points[k]}, area};
            }
    return best;
}

ShapeQuad quadrangleMax_P(const ShapePoint* points, int32_t n)
{
    ShapeQuad best;
    if (n < 4)
        return best;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                for (int l = k + 1; l < n; ++l) {
                    const double area = shapeArea3(points[i], points[j], points[k])
                                        + shapeArea3(points[i], points[k], points[l]);
                    if (area > best.area)
                        best = {{points[i], points[j], points[k], points[l]}, area};
                }
    return best;
}

ShapeQuad recMax_P(const ShapePoint* points, int32_t n)
{
    ShapeQuad best;
    if (n < 4)
        return best;
    const int h = n / 2;
    for (int i = 0; i <= h - 2; ++i)
        for (int j = i + 1; j <= h - 1; ++j)
            for (int l = h - 1; l <= n - 2; ++l) {
                const IntVec u = truncDiff(points[i], points[j]);
                const IntVec v = truncDiff(points[j], points[l]);
                if (cross(u, v) == 0 || dot(u, v) != 0)
                    continue;
                for (int m = l + 1; m < n; ++m) {
                    if (JudgeFourPt_P(points[m], points[i], points[j], points[l]) != 2)
                        continue;
                    const double area = shapeArea3(points[i], points[j], points[l])
                                        + shapeArea3(points[i], points[l], points[m]);
                    if (area > best.area)
                        best = {{points[i], points[j], points[l], points[m]}, area};
                }
            }
    return best;
}
