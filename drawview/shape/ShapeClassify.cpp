/*
 * Decides which elementary shape a stroke is, from ratios between its length, its area and the
 * figures fitted to it. The two Recognise functions fill a Measures record, starting with length
 * and area, let measureShape add the rest, and then try their rules in a fixed order in which the
 * first match wins. Triangles are regularised on the way out, and four-sided shapes pass through
 * fourSided and often on to JudgeRecAndPalle. An empty ShapeResult means that no rule matched.
 * UniformSampling, SubjoinPoints and OptimizeEndPoint work on the points themselves and judge
 * nothing.
 */
#include "shape/ShapeClassify.h"

#include "shape/ShapeAdjust.h"
#include "shape/ShapeGeometry.h"
#include "shape/ShapeTrace.h"

#include <algorithm>
#include <cmath>

namespace {

// ExternalRec_P lets only boxes with an area below this compete for the smallest.
constexpr float kMaxBoxArea = 8388607;

ShapeResult lineResult(ShapePoint start, ShapePoint end)
{
    ShapeResult r;
    r.type = kShapeLine;
    r.output.line = {start, end};
    return r;
}

struct RectExtent {
    float w, h;
    ShapePoint centre;
};

RectExtent extentOf(const ShapeRect& e)
{
    // w is the side between corners 0 and 1 and h the one between 1 and 2, so neither is
    // necessarily the longer. The centre is the middle of a diagonal.
    return {float(shapeDistance(e.corners[0], e.corners[1])), float(shapeDistance(e.corners[1], e.corners[2])),
            {(e.corners[0].x + e.corners[2].x) / 2, (e.corners[0].y + e.corners[2].y) / 2}};
}

ShapeResult rectangleResult(const ShapeRect& e)
{
    ShapeResult r;
    r.type = kShapeRectangle;
    r.output.rect = e;
    return r;
}

// The square of side (w + h) / 2 about the enclosing rectangle's centre, at its angle.
void makeSquare(const ShapeRect& e, ShapePoint out[4])
{
    const RectExtent x = extentOf(e);
    const float s = (x.w + x.h) / 2;
    const float sinPhi = float(std::sin(e.angle)), cosPhi = float(std::cos(e.angle));
    // a and b are the offsets from the centre to the corners, already turned by the angle.
    // Example: an unturned 100 x 80 box gives s = 90, a = 45, b = -45 and corners at (-45, -45),
    // (45, -45), (45, 45), (-45, 45) from the centre. The corners run the same way round as those
    // of ExternalRec_P but start at the opposite one.
    const float a = (s / 2) * (sinPhi + cosPhi);
    const float b = (s / 2) * (sinPhi - cosPhi);
    const ShapePoint m = x.centre;
    out[0] = {m.x - a, m.y + b};
    out[1] = {m.x - b, m.y - a};
    out[2] = {m.x + a, m.y - b};
    out[3] = {m.x + b, m.y + a};
}

bool allNearRight(const ShapePoint q[4], float window)
{
    for (int i = 0; i < 4; ++i) {
        // The corners must come in order around the shape, since the angle at each is taken
        // between its two neighbours.
        const float theta = AngleTwoLine(q[(i + 3) % 4], q[i], q[(i + 1) % 4]);
        if (!(std::fabs(90 - theta) < window))
            return false;
    }
    return true;
}

bool neighbourSidesNearEqual(const ShapePoint q[4])
{
    float d[4];
    for (int i = 0; i < 4; ++i)
        d[i] = float(shapeDistance(q[i], q[(i + 1) % 4]));
    for (int i = 0; i < 4; ++i)
        if (std::fabs(d[i] - d[(i + 1) % 4]) < 20)
            return true;
    return false;
}

struct Measures {
    // L is the closed length, S the area, R = L * L / S, and d the gap between the first and last
    // point. tri, quad and ext are differences from the area of T, Q and the enclosing box as
    // shares of S, and fill is Q's area over S.
    double L = 0, S = 0, R = 0, d = 0;
    ShapeRect E;
    RectExtent ex{};
    ShapeTriangle T;
    ShapeQuad Q;
    double tri = 0, quad = 0, ext = 0, fill = 0;
};

void measureShape(const ShapePoint* p, int32_t m, Measures& x)
{
    // L and S must be set before the call, and S must not be 0 because nearly everything is
    // divided by it. R does not depend on size: a square has 16, a circle 4 pi or about 12.6, and
    // an equilateral triangle about 20.8. ext is left to the caller.
    x.R = x.L * x.L / x.S;
    x.d = shapeDistance(p[0], p[m - 1]);
    x.E = ExternalRec_P(p, m);
    x.ex = extentOf(x.E);
    x.T = LargestTriangle(p, m);
    x.Q = LargestQuadrangle(p, m);
    x.tri = std::fabs(x.T.area - x.S) / x.S;
    x.quad = std::fabs(x.Q.area - x.S) / x.S;
    x.fill = x.Q.area / x.S;
    shapeTrace("classify: L %.1f S %.1f R %.2f gap %.1f box %.1f x %.1f tri %.3f quad %.3f fill %.3f", x.L, x.S,
               x.R, x.d, double(x.ex.w), double(x.ex.h), x.tri, x.quad, x.fill);
}

ShapeResult triangleResult(const ShapeTriangle& t)
{
    // The right angle or equal sides come first and the alignment to the axes second, so the
    // alignment has the last word.
    const ShapeTriCorners right = JudgeRightAndIsoTri(t.corners[0], t.corners[1], t.corners[2]);
    const ShapeTriCorners level = AdjustTriangle(right.a, right.b, right.c);
    ShapeResult r;
    r.type = kShapeTriangle;
    r.output.triangle = {{level.a, level.b, level.c}};
    return r;
}

// Rules a to e of the four-sided shapes.
ShapeResult fourSided(const Measures& x)
{
    // JudgeRecAndPalle reads consecutive corners as sides, so Q's corners 0 and 1 are placed
    // opposite each other here.
    const ShapeFourPoints around{{x.Q.corners[0], x.Q.corners[2], x.Q.corners[1], x.Q.corners[3]}};
    // The order of the tests matters. With ext 0.15 the shape is judged by its corners if quad is
    // 0.10, but taken as the enclosing rectangle if quad is 0.13.
    if (x.ext <= 0.1)
        return rectangleResult(x.E);
    if (x.quad <= 0.11)
        return JudgeRecAndPalle(around, x.E);
    if (x.ext <= 0.2)
        return rectangleResult(x.E);
    if (x.ext < 0.5)
        return JudgeRecAndPalle(around, x.E);
    return {};
}

}  // namespace

double disTwoPt(ShapePoint a, ShapePoint b)
{
    return shapeDistance(a, b);
}

double CountLength_P(const ShapePoint* points, int32_t n)
{
    if (n < 1)
        return 0;
    double sum = 0;
    for (int32_t i = 0; i + 1 < n; ++i)
        sum += shapeDistance(points[i], points[i + 1]);
    // The closing edge back to the first point is included, so a straight stroke measures twice
    // its extent.
    return sum + shapeDistance(points[n - 1], points[0]);
}

double CountArea_1(const ShapePoint* points, int32_t n)
{
    if (n < 1)
        return 0;
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const ShapePoint a = points[i], b = points[(i + 1) % n];
        // Sums the trapezoids between each edge and the x axis. The sign of the sum depends on the
        // drawing direction, hence the absolute value at the end; loops drawn in opposite
        // directions, as in a figure eight, cancel each other.
        const float product = (a.y + b.y) * (b.x - a.x);
        sum += 0.5 * double(product);
    }
    return std::fabs(sum);
}

ShapeRect ExternalRec_P(const ShapePoint* points, int32_t n)
{
    ShapeRect out;
    if (n < 1)
        return out;
    ShapePoint o = points[0];
    for (int32_t i = 1; i < n; ++i)
        if (points[i].y < o.y)
            o = points[i];
    // The box of the points turned by k degrees about the pivot; its area.
    auto box = [&](int k, ShapeRect* rect) {
        const double theta = k * kShapePi / 180;
        const double s = std::sin(theta), c = std::cos(theta);
        // Starting at 0 is correct because the pivot is one of the points and has u = v = 0.
        float umin = 0, umax = 0, vmin = 0, vmax = 0;
        for (int32_t i = 0; i < n; ++i) {
            const float dx = points[i].x - o.x, dy = points[i].y - o.y;
            const float u = float(dx * s + dy * c);
            const float v = float(dx * c - dy * s);
            umin = std::min(umin, u), umax = std::max(umax, u);
            vmin = std::min(vmin, v), vmax = std::max(vmax, v);
        }
        if (rect) {
            auto corner = [&](float u, float v) {
                // Turns box coordinates back into stroke coordinates, the inverse of the u and v
                // formulas above.
                return ShapePoint{float(o.x + u * s + v * c), float(o.y + u * c - v * s)};
            };
            *rect = {{corner(umax, vmax), corner(umax, vmin), corner(umin, vmin), corner(umin, vmax)}, theta};
        }
        return (umax - umin) * (vmax - vmin);
    };
    int bestK = -1;
    float bestArea = 0;
    // Turning by 90 degrees would only swap the sides of the box, so 0 to 89 cover all cases in
    // whole degrees. On equal areas the smallest turn wins.
    for (int k = 0; k < 90; ++k) {
        const float area = box(k, nullptr);
        if (area < kMaxBoxArea && (bestK < 0 || area < bestArea)) {
            bestK = k;
            bestArea = area;
        }
    }
    // A stroke too large for any box below the area limit keeps the unturned box.
    box(std::max(bestK, 0), &out);
    return out;
}

int32_t UniformSampling(const ShapePoint* points, int32_t n, std::vector<ShapePoint>& output, int32_t spacing)
{
    // The output is emptied before the points are read, so `points` must not lie inside it.
    output.clear();
    if (n < 1)
        return 0;
    // Spacing 20 gives a stride of 15, and anything under 10 a stride of 9. With stride 9, 20
    // points yield indices 0, 9 and 18, followed by the last point, 19.
    const int32_t stride = spacing < 10 ? 9 : spacing - 5;
    for (int32_t i = 0; i < n; i += stride)
        output.push_back(points[i]);
    if (n % stride != 0)
        output.push_back(points[n - 1]);
    return int32_t(output.size());
}

int32_t SubjoinPoints(const ShapePoint* points, int32_t n, std::vector<ShapePoint>& output)
{
    output.clear();
    if (n < 1)
        return 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const ShapePoint a = points[i], b = points[i + 1];
        output.push_back(a);
        const double gap = std::floor(shapeDistance(a, b));
        if (!(gap >= 16))
            continue;
        // Gaps beyond any canvas are not filled point by point.
        const int32_t q = int32_t(std::min(gap, 1.0e6) / 15);
        const ShapePoint step{(b.x - a.x) / float(q + 1), (b.y - a.y) / float(q + 1)};
        ShapePoint p = a;
        for (int32_t t = 1; t <= q; ++t) {
            p = {p.x + step.x, p.y + step.y};
            output.push_back(p);
        }
    }
    output.push_back(points[n - 1]);
    return int32_t(output.size());
}

int32_t OptimizeEndPoint(const ShapePoint* points, int32_t n, int32_t maxGap, int32_t tail)
{
    if (n < 1)
        return n;
    const double g0 = shapeDistance(points[0], points[n - 1]);
    if (!(double(maxGap) > g0))
        return n;
    // Looks among the last points for the one nearest to the start, so that an overshooting end
    // can be cut off. The result is a count of points to keep, and the points are not changed.
    // `tail` must be below n, or point 0 is compared with itself at distance 0.
    const int32_t s = std::max(0, n - tail);
    if (s >= n - 1)
        return n;
    double best = g0;
    int32_t index = n - 1;
    for (int32_t k = s; k <= n - 2; ++k) {
        const double d = shapeDistance(points[0], points[k]);
        if (d <= best) {
            index = k;
            best = d;
        }
    }
    return index + 1;
}

ShapeResult JudgeRecAndPalle(const ShapeFourPoints& quad, const ShapeRect& enclosing)
{
    const ShapePoint* q = quad.corners;
    if (allNearRight(q, 15)) {
        // A near-right shape takes its corners from the enclosing rectangle, not from the
        // quadrangle. A square replaces only the corners, and the angle stays.
        ShapeResult r = rectangleResult(enclosing);
        if (neighbourSidesNearEqual(q))
            makeSquare(enclosing, r.output.rect.corners);
        shapeTrace("four-sided: rectangle");
        return r;
    }
    const float d01 = float(shapeDistance(q[0], q[1])), d12 = float(shapeDistance(q[1], q[2]));
    const float d23 = float(shapeDistance(q[2], q[3])), d30 = float(shapeDistance(q[3], q[0]));
    const float a01 = judgeTheta(q[0], q[1]), a12 = judgeTheta(q[1], q[2]);
    const float a23 = judgeTheta(q[2], q[3]), a30 = judgeTheta(q[3], q[0]);
    // Three ways to qualify: one pair of opposite sides alike in both length and direction, both
    // pairs alike in length, or both pairs alike in direction.
    const bool parallelogram = (std::fabs(d01 - d23) < 5 && std::fabs(a01 - a23) < 15)
                               || (std::fabs(d12 - d30) < 5 && (std::fabs(d01 - d23) < 5 || std::fabs(a12 - a30) < 15))
                               || (std::fabs(a12 - a30) < 15 && std::fabs(a01 - a23) < 15);
    ShapeResult r;
    if (parallelogram) {
        r.type = kShapeParallelogram;
        // Corner 1 is recomputed from the other three, which makes the shape exact: (0, 0), (130,
        // 50) and (30, 50) as corners 0, 2 and 3 give (100, 0).
        r.output.quad = {{q[0], {q[0].x + q[2].x - q[3].x, q[0].y + q[2].y - q[3].y}, q[2], q[3]}};
    } else {
        r.type = kShapeQuadrangle;
        r.output.quad = quad;
    }
    shapeTrace("four-sided: %s", parallelogram ? "parallelogram" : "quadrangle");
    return r;
}

ShapeRect JudgeRectangle(const ShapeRect& quad, const ShapeRect& enclosing)
{
    if (!allNearRight(quad.corners, 20))
        return quad;
    ShapeRect out;
    out.angle = enclosing.angle;
    // The corners start one place later than in `enclosing`; a square overwrites them with the
    // order of makeSquare.
    for (int i = 0; i < 4; ++i)
        out.corners[i] = enclosing.corners[(i + 1) % 4];
    if (neighbourSidesNearEqual(quad.corners))
        makeSquare(enclosing, out.corners);
    return out;
}

ShapeResult RecogniseEleShape_P(const ShapePoint* p, int32_t n)
{
    if (n < 2)
        return {};
    if (n <= 5)
        return lineResult(p[0], p[n - 1]);
    Measures x;
    x.L = double(float(CountLength_P(p, n)));
    x.S = double(float(CountArea_1(p, n)));
    const double g = shapeDistance(p[0], p[n - 1]);
    const float lineRatio = float(x.L) * float(x.L) / float(x.S);
    // A perfectly straight stroke has L / g = 2, so 2.2 leaves a tenth for wobble. Its area of 0
    // makes lineRatio infinite, which passes the first test.
    if (lineRatio > 100 && x.L / g <= 2.2) {
        shapeTrace("classify: straight, L %.1f gap %.1f", x.L, g);
        return lineResult(p[0], p[n - 1]);
    }
    int32_t m = n;
    if (n >= 11) {
        m = OptimizeEndPoint(p, n, shapeTrunc(0.25f * float(x.L)), shapeTrunc(0.35f * float(n)));
        // Cutting the tail changes the outline, so length and area are measured again over the m
        // points kept.
        x.L = CountLength_P(p, m);
        x.S = CountArea_1(p, m);
    }
    // Must come before measureShape, which divides by S.
    if (x.S < 100 || m < 2) {
        shapeTrace("classify: area %.1f too small", x.S);
        return {};
    }
    measureShape(p, m, x);
    if (x.d > 35)
        return {};
    const float wh = x.ex.w * x.ex.h;
    x.ext = std::fabs(x.S - double(wh)) / x.S;
    // The triangle rule comes before the four-sided one, so a stroke that meets both becomes a
    // triangle. The lower bound on R lies just above the 16 of a square.
    if (x.S > 550 && x.tri < 0.25 && x.d < 25 && x.R >= 16.5 && x.R < 40)
        return triangleResult(x.T);
    if (x.S > 550 && x.quad <= 0.15 && x.R < 40 && x.d < 25)
        return fourSided(x);
    if (x.R < 11 || x.R > 22)
        return {};
    const float r = std::max(x.ex.w, x.ex.h) / std::min(x.ex.w, x.ex.h);
    ShapeResult out;
    const bool round = r <= 1.1f;
    bool circle = false;
    if (round && x.R <= 13.5) {
        // Up to 13.5, R is close enough to a circle's 12.6 to decide alone. From there to 15, fill
        // and area must agree as well, and failing them ends the search without trying the
        // ellipse.
        circle = true;
    } else if (round && x.R <= 15) {
        const float rho = (x.ex.w + x.ex.h) * 0.25f;
        circle = x.fill < 0.75 && std::fabs(x.S - kShapePi * double(rho) * double(rho)) / x.S < 0.1;
        if (!circle)
            return {};
    }
    if (circle) {
        out.type = kShapeCircle;
        out.output.circle = {x.ex.centre, shapeTrunc((x.ex.w + x.ex.h) * 0.25f)};
        shapeTrace("classify: circle of radius %d", out.output.circle.radius);
        return out;
    }
    const double e = kShapePi * double(x.ex.w) * double(x.ex.h) * 0.25;
    if (r > 1.05f && x.fill < 0.8 && x.R > 13 && (x.S - e) / e < 0.2) {
        out.type = kShapeEllipse;
        // The ellipse gets the full box sides, not half axes, while the circle above gets a
        // radius: a quarter of w + h, or 49 for a 100 x 96 box.
        out.output.ellipse = {x.ex.w, x.ex.h, x.ex.centre, x.E.angle};
        shapeTrace("classify: ellipse %.1f x %.1f", double(x.ex.w), double(x.ex.h));
    }
    return out;
}

ShapeResult MulRecogniseEleShape_P(const ShapePoint* p, int32_t n)
{
    if (n < 1)
        return {};
    Measures x;
    x.L = double(float(CountLength_P(p, n)));
    x.S = double(float(CountArea_1(p, n)));
    // This form knows only triangles and four-sided shapes. It uses all the points, ignores the
    // gap between the ends, and allows R up to 50 instead of 40.
    if (!(x.S > 550))
        return {};
    measureShape(p, n, x);
    x.R = double(float(x.L) * float(x.L) / float(x.S));
    const float wh = x.ex.w * x.ex.h;
    x.ext = double(std::fabs(float(x.S - double(wh)))) / x.S;
    if (x.tri < 0.25 && x.R >= 16.5 && x.R < 50)
        return triangleResult(x.T);
    if (x.quad <= 0.15 && x.R < 50)
        return fourSided(x);
    return {};
}
