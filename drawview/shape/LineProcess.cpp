/*
 * Turns shapes into closely spaced dabs and fits conics to drawn points. Lines, polygons, ellipses
 * and arcs all end in processLineWithType, which splits the outline into pieces and fills each in
 * steps below one unit; ellipses and arcs first take their vertices from CreateArc. Recognition
 * goes the other way: it samples the points into subsets, solves a 5 by 5 least-squares system for
 * each and keeps the conic with the smallest error over all points. Matrices are row-major with a
 * stride of kDim, even when a smaller n is in use.
 */
#include "shape/LineProcess.h"

#include "shape/ShapeTrace.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <utility>

namespace {

constexpr int kDim = 5;
// As a float this lies slightly above 2 pi, so the span CreateEllipses passes meets the full-turn
// test in CreateArc.
constexpr float kTwoPiF = 6.2831855f;

LPPoint dab(float x, float y, float size)
{
    LPPoint p;
    p.position = {x, y};
    p.radius = size;
    p.controlParams = {1, 1, 1};
    return p;
}

// Gives at least 1, which appendPiece needs as a divisor; a length of 10 gives 11 steps of about
// 0.91.
uint64_t pieceCount(ShapeVertex p, ShapeVertex q)
{
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    return uint64_t(std::floor(length + 1));
}

// Leaves out q, because a following piece starts there and would double the dab. An open line
// therefore ends one step short of its last vertex.
void appendPiece(std::vector<LPPoint>& out, ShapeVertex p, ShapeVertex q, float size)
{
    const uint64_t c = pieceCount(p, q);
    const float sx = float((q.x - p.x) / double(c)), sy = float((q.y - p.y) / double(c));
    for (uint64_t j = 0; j < c; ++j)
        out.push_back(dab(float(p.x + double(float(j) * sx)), float(p.y + double(float(j) * sy)), size));
}

}  // namespace

std::vector<LPPoint> LineProcess::processLineWithType(uint32_t type, const ShapeVertex* v, float size, uint64_t n)
{
    std::vector<LPPoint> out;
    if (n < 2 || !v)
        return out;
    std::vector<std::pair<ShapeVertex, ShapeVertex>> pieces;
    if (n == 2) {
        pieces.emplace_back(v[0], v[1]);
    } else if (type == Polygon || type == Polyline) {
        if (type == Polygon)
            pieces.emplace_back(v[n - 1], v[0]);
        for (uint64_t i = 0; i + 1 < n; ++i)
            pieces.emplace_back(v[i], v[i + 1]);
    } else {
        // Separate segments from the vertex pairs 0-1, 2-3 and so on; an odd last vertex is
        // ignored.
        for (uint64_t i = 0; i + 1 < n; i += 2)
            pieces.emplace_back(v[i], v[i + 1]);
    }
    uint64_t total = 0;
    for (const auto& [p, q] : pieces)
        total += pieceCount(p, q);
    out.reserve(total);
    for (const auto& [p, q] : pieces)
        appendPiece(out, p, q, size);
    return out;
}

std::vector<LPPoint> LineProcess::processEllipsesWithCenter(ShapeVertex center, float width, float height,
                                                            float radian, float size)
{
    if (!(width > 0) || !(height > 0) || !(size > 0))
        return {};
    // CreateArc uses width and height as half-axes, so the outline is roughly pi * (width +
    // height) long and n sets vertices about 2 units apart: 100 by 100 gives 314. The pieces
    // between them fill in the dabs.
    const int32_t n = int32_t(double(width + height) * std::numbers::pi / 2);
    if (n <= 0)
        return {};
    const std::vector<ShapeVertex> outline =
        CreateEllipses(n, float(center.x), float(center.y), width, height, radian);
    return processLineWithType(Polygon, outline.data(), size, outline.size());
}

std::vector<LPPoint> LineProcess::processArcWithCenter(ShapeVertex center, float width, float height, float radian,
                                                       float startAngle, float endAngle, float size)
{
    if (startAngle == endAngle || !(width > 0) || !(height > 0) || !(size > 0))
        return {};
    // The share of the ellipse's outline points that the span covers, at least one.
    float end = endAngle < startAngle ? float(double(endAngle) + 2 * std::numbers::pi) : endAngle;
    // An arc from 1.5 pi to 0.5 pi has its end moved to 2.5 pi, so the span is pi and n is half
    // the full count: 157 instead of 314 for 100 by 100.
    const double span = std::min(double(std::fabs(end - startAngle)), 2 * std::numbers::pi);
    const double full = double(width + height) * std::numbers::pi / 2;
    const int32_t n = std::max(1, int32_t(full * span / (2 * std::numbers::pi)));
    const std::vector<ShapeVertex> outline =
        CreateArc(n, float(center.x), float(center.y), width, height, radian, startAngle, endAngle);
    return processLineWithType(Polyline, outline.data(), size, outline.size());
}

// Samples n angles from s up to but not including e, so a closed outline does not repeat its first
// point. An end below the start gains one turn; a span of a full turn or more is replaced by 0 to
// 2 pi.
std::vector<ShapeVertex> CreateArc(int32_t n, float cx, float cy, float a, float b, float rotation, float s, float e)
{
    std::vector<ShapeVertex> out;
    if (e < s)
        e = float(double(e) + 2 * std::numbers::pi);
    if (double(std::fabs(e - s)) >= 2 * std::numbers::pi) {
        s = 0;
        e = kTwoPiF;
    }
    if (!(e > s) || n <= 0)
        return out;
    const float step = std::fabs(e - s) / float(n);
    const float sinT = float(std::sin(double(rotation))), cosT = float(std::cos(double(rotation)));
    out.reserve(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
        const float t = s + float(k) * step;
        const float ct = float(std::cos(double(t))), st = float(std::sin(double(t)));
        // A rotation of pi / 2 moves the point at t = 0 from (cx + a, cy) to (cx, cy - a).
        out.push_back({double(cx + a * ct * cosT + b * st * sinT), double(cy - a * ct * sinT + b * st * cosT)});
    }
    return out;
}

std::vector<ShapeVertex> CreateEllipses(int32_t n, float cx, float cy, float a, float b, float rotation)
{
    return CreateArc(n, cx, cy, a, b, rotation, 0, kTwoPiF);
}

// Determinant by expansion along the first column, removing row k and alternating the sign. For n
// = 2 this is a[0] * a[6] - a[5] * a[1], as rows stay kDim apart. n must not exceed kDim, and an n
// below 1 gives 0.
double Fun(int32_t n, const double* a)
{
    if (n < 1)
        return 0;
    if (n == 1)
        return a[0];
    double sum = 0;
    double minor[kDim * kDim] = {};
    for (int32_t k = 0; k < n; ++k) {
        int32_t row = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (i == k)
                continue;
            for (int32_t j = 1; j < n; ++j)
                minor[row * kDim + (j - 1)] = a[i * kDim + j];
            ++row;
        }
        sum += (k % 2 ? -1 : 1) * a[k * kDim] * Fun(n - 1, minor);
    }
    return sum;
}

// One step of forward substitution, to be called with i rising from 0. getmy also sums the columns
// after i, so those products must be 0.
double gety(const double* a, const double* b, const double* y, int32_t i, int32_t n)
{
    if (i == 0)
        return b[0] / a[0];
    return (b[i] - getmy(a, y, i, n)) / a[i * kDim + i];
}

// One step of back substitution: i must fall from n - 1, since getmx reads the later entries of x.
double getx(const double* a, const double* y, const double* x, int32_t i, int32_t n)
{
    return (y[i] - getmx(a, x, i, n)) / a[i * kDim + i];
}

double getmx(const double* a, const double* x, int32_t i, int32_t n)
{
    double sum = 0;
    for (int32_t j = i + 1; j < n; ++j)
        sum += a[i * kDim + j] * x[j];
    return sum;
}

double getmy(const double* a, const double* y, int32_t i, int32_t n)
{
    float sum = 0;
    for (int32_t j = 0; j < n; ++j)
        if (j != i)
            sum = float(double(sum) + a[i * kDim + j] * y[j]);
    return double(sum);
}

namespace {

// Gaussian elimination with partial pivoting over the upper-left n x n part: a zero pivot of a
// regular matrix is swapped away instead of dividing by it.
bool solveSystem(int n, const double* a, const double* b, double* x)
{
    double m[kDim][kDim] = {}, r[kDim] = {};
    for (int i = 0; i < n; ++i) {
        r[i] = b[i];
        for (int j = 0; j < n; ++j)
            m[i][j] = a[i * kDim + j];
    }
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(m[i][k]) > std::fabs(m[pivot][k]))
                pivot = i;
        if (m[pivot][k] == 0)
            return false;
        if (pivot != k) {
            std::swap(m[pivot], m[k]);
            std::swap(r[pivot], r[k]);
        }
        for (int i = k + 1; i < n; ++i) {
            const double f = m[i][k] / m[k][k];
            for (int j = k; j < n; ++j)
                m[i][j] -= f * m[k][j];
            r[i] -= f * r[k];
        }
    }
    // Filled from the last unknown upward and copied out only at the end, so x stays untouched
    // when a zero pivot makes the function return false.
    double solution[kDim] = {};
    for (int i = n - 1; i >= 0; --i) {
        double sum = r[i];
        for (int j = i + 1; j < n; ++j)
            sum -= m[i][j] * solution[j];
        solution[i] = sum / m[i][i];
    }
    std::copy(solution, solution + n, x);
    return true;
}

}  // namespace

int32_t SeekSolutionOfEquation(const double* a, const double* b, double* x)
{
    // The determinant is compared with exactly 0, so a nearly singular matrix is still solved. On
    // 0 the caller's x is unchanged.
    if (Fun(kDim, a) == 0 || !solveSystem(kDim, a, b, x))
        return 0;
    shapeTrace("conic system solved: %g %g %g %g %g", x[0], x[1], x[2], x[3], x[4]);
    return 1;
}

void _DebugSeekSolutionOfEquation(double* x, std::istream& in, std::ostream& out)
{
    int n = 0;
    while (n < 2 || n > kDim) {
        out << "Size of the system (2 to 5): " << std::flush;
        // A size out of range is asked for again, but unreadable input or the end of the stream
        // leaves at once with x unchanged.
        if (!(in >> n))
            return;
    }
    double a[kDim * kDim] = {}, b[kDim] = {};
    for (int i = 0; i < n; ++i) {
        out << "Row " << i + 1 << ": " << std::flush;
        for (int j = 0; j < n; ++j)
            if (!(in >> a[i * kDim + j]))
                return;
    }
    out << "Right-hand side: " << std::flush;
    for (int i = 0; i < n; ++i)
        if (!(in >> b[i]))
            return;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            out << a[i * kDim + j] << ' ';
        out << "| " << b[i] << '\n';
    }
    if (Fun(n, a) == 0 || !solveSystem(n, a, b, x)) {
        out << "The matrix is singular.\n";
        return;
    }
    out << "Solution:";
    for (int i = 0; i < n; ++i)
        out << ' ' << x[i];
    out << '\n';
}

// Least squares over the monomials x^2, xy, y^2, x, y with the right-hand side 1.
ShapeConic FittingCurve(const ShapePoint* points, int32_t m)
{
    double a[kDim * kDim] = {}, b[kDim] = {};
    for (int32_t i = 0; i < m; ++i) {
        const double x = points[i].x, y = points[i].y;
        const double row[kDim] = {x * x, x * y, y * y, x, y};
        for (int r = 0; r < kDim; ++r) {
            // Accumulates the normal equations; with a right-hand side of 1 for each point, b is
            // simply the sum of the rows. Fewer than five distinct points cannot determine the
            // system.
            b[r] += row[r];
            for (int c = 0; c < kDim; ++c)
                a[r * kDim + c] += row[r] * row[c];
        }
    }
    ShapeConic conic;
    double x[kDim] = {};
    if (m >= 1 && SeekSolutionOfEquation(a, b, x))
        for (int i = 0; i < kDim; ++i)
            conic.coefficients[i] = float(x[i]);
    return conic;
}

// Here groups is the number of points per subset and q the number of subsets. With n 23 and groups
// 5, q is 4 and subset 1 takes points 1, 5, 9, 13 and 17, spread along the stroke. Fewer points
// than groups gives the default conic.
ShapeConic FindCurveEqualtion(const ShapePoint* points, int32_t n, int32_t groups)
{
    ShapeConic best;
    if (groups < 1)
        return best;
    double bestResidual = 134217727;
    const int32_t q = n / groups;
    if (q < 1)
        return best;
    for (int32_t s = 0; s < q; ++s) {
        std::vector<ShapePoint> subset;
        // Dividing by 100 keeps the fourth powers in the normal equations small; the resulting
        // coefficients apply to these scaled coordinates.
        for (int32_t i = s; i < n && int32_t(subset.size()) < groups; i += q)
            subset.push_back({points[i].x / 100.0f, points[i].y / 100.0f});
        const ShapeConic fit = FittingCurve(subset.data(), int32_t(subset.size()));
        const float* c = fit.coefficients;
        double residual = 0;
        for (int32_t i = 0; i < n; ++i) {
            const float x = points[i].x / 100.0f, y = points[i].y / 100.0f;
            residual += double(std::fabs(c[0] * x * x + c[2] * y * y + c[1] * x * y + c[3] * x + c[4] * y + c[5]));
        }
        if (residual < bestResidual) {
            bestResidual = residual;
            best = fit;
        }
    }
    return best;
}

ShapeResult RecogniseCurveFoldLine_1(const ShapePoint* points, int32_t count)
{
    ShapeResult r;
    // Five points match the five unknowns, so a solvable subset yields a conic through its own
    // points and the remaining ones decide between candidates. If all three second-order
    // coefficients are 0, the result keeps its default type.
    const ShapeConic conic = FindCurveEqualtion(points, count, 5);
    if (conic.coefficients[0] != 0 || conic.coefficients[1] != 0 || conic.coefficients[2] != 0) {
        r.type = kShapeConic;
        std::copy(std::begin(conic.coefficients), std::end(conic.coefficients), r.output.conic);
    }
    return r;
}
