#include "shape/ShapeDetect.h"

#include "shape/ShapeClassify.h"
#include "shape/ShapeGeometry.h"
#include "shape/ShapeTrace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kDegrees = 180 / kShapePi;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool samePoint(ShapePoint a, ShapePoint b)
{
    return a.x == b.x && a.y == b.y;
}

double windowCost(const ShapePoint* points, int32_t i, const std::vector<int32_t>& window, double theta)
{
    double cost = 0;
    if (theta == 90) {
        for (int32_t q : window)
            cost += double(std::fabs(points[i].x - points[q].x));
        return cost;
    }
    const double t = std::tan(theta * kShapePi / 180);
    for (int32_t q : window) {
        const float dx = points[i].x - points[q].x, dy = points[i].y - points[q].y;
        cost += std::fabs(dx * t - dy) / std::sqrt(t * t + 1);
    }
    return cost;
}

// The distance pass over merged corner candidates: a candidate stays when it lies at least
// `minDistance` from the candidate before it in the list; the first and last always stay.
std::vector<int32_t> keepDistantCandidates(const ShapePoint* points, const std::vector<int32_t>& c, int32_t minDistance)
{
    const int32_t m = int32_t(c.size());
    std::vector<int32_t> kept{c[0]};
    for (int32_t s = 0; s + 1 < m; ++s) {
        const float d = float(shapeDistance(points[c[size_t(s)]], points[c[size_t(s + 1)]]));
        if (d >= float(minDistance) && s < m - 2)
            kept.push_back(c[size_t(s + 1)]);
    }
    kept.push_back(c[size_t(m - 1)]);
    return kept;
}

// The turning angle between two segments, with the dot product truncated to a whole number.
double turningAngle(float ux, float uy, float wx, float wy)
{
    const double lu = std::sqrt(double(ux * ux + uy * uy)), lw = std::sqrt(double(wx * wx + wy * wy));
    const float product = float(lu) * float(lw);
    if (product == 0)
        return 0;
    const float d = std::trunc(ux * wx + uy * wy);
    return std::acos(double(d / product)) * kDegrees;
}

}  // namespace

double DisTwoPoint(ShapePoint a, ShapePoint b)
{
    return shapeDistance(a, b);
}

double LineAngle(const ShapePoint* points, int32_t i, int32_t n)
{
    std::vector<int32_t> window;
    auto addRange = [&](int32_t from, int32_t to) {
        for (int32_t k = std::max(from, 0); k <= std::min(to, n - 1); ++k)
            window.push_back(k);
    };
    if (i >= 2 && i < n - 2) {
        addRange(i - 2, i + 2);
    } else {
        if (i == 0)
            addRange(0, 2);
        if (i == 1)
            addRange(0, 3);
        if (i == n - 1 || i == n - 2)
            addRange(i - 2, n - 1);
    }
    double best = 0, bestCost = 2147483647;
    for (double theta = 0; theta < 180; theta += double(7.2f)) {
        const double cost = windowCost(points, i, window, theta);
        if (cost < bestCost) {
            bestCost = cost;
            best = theta;
        }
    }
    const double coarse = best;
    for (double theta = coarse - double(3.6f); theta <= coarse + double(3.6f); theta += 0.2) {
        const double cost = windowCost(points, i, window, theta);
        if (cost < bestCost) {
            bestCost = cost;
            best = theta;
        }
    }
    return best;
}

int32_t SaveLineAngle(const ShapePoint* points, int32_t n, double* angles)
{
    for (int32_t i = 0; i < n; ++i)
        angles[i] = LineAngle(points, i, n);
    return 0;
}

ShapeCurvatureMeans PtCurvature(const ShapePoint* points, int32_t n, double* curvature)
{
    if (n < 2) {
        for (int32_t i = 0; i < n; ++i)
            curvature[i] = 0;
        return {kNaN, kNaN};
    }
    std::vector<double> a(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        a[size_t(i)] = LineAngle(points, i, n);
    const double first = shapeDistance(points[0], points[1]);
    curvature[0] = first == 0 ? 0 : (a[1] - a[0]) / first;
    for (int32_t i = 1; i + 1 < n; ++i) {
        if (samePoint(points[i], points[i - 1])) {
            curvature[i] = 0;
            continue;
        }
        double d = shapeDistance(points[i - 1], points[i + 1]);
        if (d == 0)
            d = 1;
        curvature[i] = (a[size_t(i + 1)] - a[size_t(i - 1)]) / d;
    }
    if (samePoint(points[n - 1], points[n - 2]))
        curvature[n - 1] = 0;
    else
        curvature[n - 1] = (a[size_t(n - 1)] - a[size_t(n - 2)]) / shapeDistance(points[n - 1], points[n - 2]);
    double positive = 0, negative = 0;
    int positives = 0, negatives = 0;
    for (int32_t i = 2; i <= n - 4; ++i) {
        if (samePoint(points[i], points[i - 1]))
            continue;
        if (curvature[i] >= 0)
            positive += curvature[i], ++positives;
        if (curvature[i] <= 0)
            negative += curvature[i], ++negatives;
    }
    return {positives ? float(positive / positives) : kNaN, negatives ? float(negative / negatives) : kNaN};
}

double Velocity(const ShapePoint* points, int32_t n, double* speed)
{
    if (n < 1)
        return 0;
    speed[0] = 1000;
    double sum = 0;
    for (int32_t i = 1; i + 1 < n; ++i) {
        if (samePoint(points[i], points[i - 1]))
            continue;
        speed[i] = shapeDistance(points[i], points[i - 1]);
        sum += speed[i];
    }
    if (n > 1 && !samePoint(points[n - 1], points[n - 2]))
        speed[n - 1] = 1000;
    return sum / n;
}

int32_t FindInflexionPoint(float factor, float divisor, const ShapePoint* points, int32_t n, std::vector<int32_t>& indices)
{
    indices.clear();
    if (n < 1)
        return 0;
    std::vector<double> curvature(size_t(n), 0.0), speed(size_t(n), 0.0);
    const ShapeCurvatureMeans means = PtCurvature(points, n, curvature.data());
    const double average = Velocity(points, n, speed.data());
    const float high = means.positive * factor, low = means.negative * factor;
    // A zero divisor leaves every speed under the limit, or none when the mean speed is 0.
    double limit;
    if (divisor != 0)
        limit = average / divisor;
    else
        limit = average > 0 ? std::numeric_limits<double>::infinity()
                            : (average < 0 ? -std::numeric_limits<double>::infinity() : double(kNaN));
    indices.push_back(0);
    for (int32_t i = 4; i <= n - 5; ++i)
        if ((curvature[size_t(i)] > high || curvature[size_t(i)] < low) && speed[size_t(i)] < limit)
            indices.push_back(i);
    indices.push_back(n - 1);
    return 0;
}

int32_t FindInflexionByDif(const ShapePoint* points, int32_t n, std::vector<int32_t>& indices)
{
    indices.clear();
    for (int32_t i = 1; i + 1 < n; ++i) {
        const float ux = points[i].x - points[i - 1].x, uy = points[i].y - points[i - 1].y;
        const float wx = points[i + 1].x - points[i].x, wy = points[i + 1].y - points[i].y;
        const double lu = std::sqrt(double(ux * ux + uy * uy)), lw = std::sqrt(double(wx * wx + wy * wy));
        if (lu * lw == 0)
            continue;
        if (float(turningAngle(ux, uy, wx, wy)) > 15)
            indices.push_back(i);
    }
    return int32_t(indices.size());
}

int32_t DavInflexion(const std::vector<int32_t>& a, const std::vector<int32_t>& b, std::vector<int32_t>& output)
{
    output.clear();
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] < b[j]) {
            output.push_back(a[i++]);
        } else if (b[j] < a[i]) {
            output.push_back(b[j++]);
        } else {
            output.push_back(a[i++]);
            ++j;
        }
    }
    output.insert(output.end(), a.begin() + std::ptrdiff_t(i), a.end());
    output.insert(output.end(), b.begin() + std::ptrdiff_t(j), b.end());
    return int32_t(output.size());
}

int32_t OptimizedInflexion(const ShapePoint* points, const std::vector<int32_t>& c, std::vector<int32_t>& output,
                           int32_t minDistance, float minAngle)
{
    output.clear();
    const int32_t m = int32_t(c.size());
    if (m == 0)
        return 0;
    const std::vector<int32_t> kept = keepDistantCandidates(points, c, minDistance);
    output.push_back(kept[0]);
    const size_t t = kept.size() - 1;
    for (size_t j = 1; j < t; ++j) {
        const ShapePoint p = points[kept[j - 1]], q = points[kept[j]], r = points[kept[j + 1]];
        const double angle = turningAngle(q.x - p.x, q.y - p.y, r.x - q.x, r.y - q.y);
        if (angle > double(minAngle))
            output.push_back(kept[j]);
    }
    if (!samePoint(points[kept[t - 1]], points[c[size_t(m - 1)]]))
        output.push_back(c[size_t(m - 1)]);
    return int32_t(output.size());
}

ShapeResult RecogniseCurveFoldLine(const ShapePoint* p, int32_t n)
{
    ShapeResult r;
    if (n < 1)
        return r;
    const double chord = DisTwoPoint(p[0], p[n - 1]);
    std::vector<int32_t> a, b, merged, corners;
    FindInflexionPoint(1, 0, p, n, a);
    FindInflexionByDif(p, n, b);
    DavInflexion(a, b, merged);
    const int32_t k = OptimizedInflexion(p, merged, corners, 15, 15.0f);
    shapeTrace("fold line: %d curvature, %d turning, %d merged, %d corners", int(a.size()), int(b.size()),
               int(merged.size()), int(k));
    if (k <= 1)
        return r;
    if (k == 2) {
        r.type = kShapeLine;
        r.output.line = {p[0], p[n - 1]};
        return r;
    }
    ShapePoint* vertices = new ShapePoint[size_t(k)];
    for (int32_t j = 0; j + 1 < k; ++j)
        vertices[j] = p[corners[size_t(j)]];
    const bool closes = n >= 31 && float(chord) < 35 && k >= 4;
    vertices[k - 1] = closes ? p[0] : p[n - 1];
    r.type = kShapeFoldLine;
    r.output.fold = {vertices, k};
    return r;
}

int32_t RecogniseArrow(const ShapeSavedPoints* history, int32_t k, int32_t join)
{
    if (k < 1)
        return 1;
    const ShapeSavedPoints& current = history[k];
    const ShapeSavedPoints& before = history[k - 1];
    std::vector<ShapePoint> joined;
    joined.reserve(size_t(current.count + before.count));
    auto append = [&](const ShapeSavedPoints& s, bool reversed) {
        for (int32_t i = 0; i < s.count; ++i)
            joined.push_back(s.points[reversed ? s.count - 1 - i : i]);
    };
    switch (join) {
    case 0:
        append(current, true), append(before, false);
        break;
    case 1:
        append(current, false), append(before, false);
        break;
    case 2:
        append(before, false), append(current, false);
        break;
    default:
        append(before, false), append(current, true);
        break;
    }
    const int32_t n = int32_t(joined.size());
    if (n < 1)
        return 1;
    const double length = CountLength_P(joined.data(), n);
    const ShapeRect box = ExternalRec_P(joined.data(), n);
    const float w = float(shapeDistance(box.corners[0], box.corners[1]));
    const float h = float(shapeDistance(box.corners[1], box.corners[2]));
    const float ratio = std::max(w / h, h / w);
    const double compactness = length * length / double(w * h);
    const float ratioFloor = length < 150 ? 1.0f : (length <= 250 ? 1.7f : 2.0f);
    const double compactnessFloor = length < 150 ? 10 : 15;
    shapeTrace("arrow join %d: length %.1f ratio %.2f compactness %.2f", int(join), length, double(ratio), compactness);
    return compactness > compactnessFloor && ratio > ratioFloor && ratio < 35 ? 0 : 1;
}

float IntersectionTwoLineFab(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d)
{
    const float ux = b.x - a.x, uy = b.y - a.y, vx = d.x - c.x, vy = d.y - c.y;
    const float lengths = float(disTwoPt(a, b)) * float(disTwoPt(c, d));
    if (lengths == 0)
        return kNaN;
    const float cosine = std::fabs((ux * vx + uy * vy) / lengths);
    return float(double(std::acos(cosine)) * kDegrees);
}

ShapeFourPoints OutputArrow_1(double length, ShapePoint tail, ShapePoint tip)
{
    const double along = (length - 20) / length;
    const ShapePoint m{float(tail.x + along * double(tip.x - tail.x)), float(tail.y + along * double(tip.y - tail.y))};
    ShapePoint c1, c2;
    if (tail.x != tip.x) {
        const float k = (tail.y - tip.y) / (tail.x - tip.x);
        const float d = 20 / std::sqrt(k * k + 1);
        c1 = {float(m.x + double(d) * double(k)), m.y - d};
        c2 = {float(m.x - double(d) * double(k)), m.y + d};
    } else {
        const float s = tail.y > tip.y ? 19.999998f : -19.999998f;
        c1 = {tail.x - 19.999998f, tip.y + s};
        c2 = {tail.x + 19.999998f, tip.y + s};
    }
    return {{tail, tip, {(m.x + c1.x) / 2, (m.y + c1.y) / 2}, {(m.x + c2.x) / 2, (m.y + c2.y) / 2}}};
}

double DisPtToLine(ShapePoint p0, ShapePoint p1, double k)
{
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    return std::fabs(dx * k - dy) / std::sqrt(k * k + 1);
}

int32_t CombinePoint(int32_t, const int32_t* indices, int32_t count, int32_t* output)
{
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i)
        if (i + 1 == count || indices[i + 1] - indices[i] != 1)
            output[written++] = indices[i];
    return written;
}

ShapePoint TwoEquationIntersection(ShapePoint line1, ShapePoint line2)
{
    // Each line is (b, k) of y = b + k x.
    const float b1 = line1.x, k1 = line1.y, b2 = line2.x, k2 = line2.y;
    return {(b1 - b2) / (k2 - k1), (b1 * k2 - k1 * b2) / (k2 - k1)};
}

float intersectionAngle(ShapePoint a, ShapePoint b)
{
    if (a.x == b.x)
        return 90;
    return float(std::atan(double(a.y - b.y) / double(a.x - b.x)) * kDegrees);
}

float IntersectionTwoLine(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d)
{
    const float ux = b.x - a.x, uy = b.y - a.y, vx = d.x - c.x, vy = d.y - c.y;
    const float lengths = float(disTwoPt(a, b)) * float(disTwoPt(c, d));
    if (lengths == 0)
        return kNaN;
    return float(double(std::acos((ux * vx + uy * vy) / lengths)) * kDegrees);
}

namespace {

float segmentDirection(ShapePoint from, ShapePoint to)
{
    if (from.x == to.x)
        return 90;
    return float(std::atan(double(to.y - from.y) / double(to.x - from.x)) * kDegrees);
}

// The direction-change pass over a kept corner list.
void keepDirectionChanges(const ShapePoint* points, const std::vector<int32_t>& kept, std::vector<int32_t>& output,
                          float minAngle)
{
    output.clear();
    if (kept.empty())
        return;
    output.push_back(kept.front());
    for (size_t j = 1; j + 1 < kept.size(); ++j) {
        const float before = segmentDirection(points[kept[j - 1]], points[kept[j]]);
        const float after = segmentDirection(points[kept[j]], points[kept[j + 1]]);
        if (std::fabs(after - before) >= minAngle)
            output.push_back(kept[j]);
    }
}

}  // namespace

int32_t ptCharater(float factor, float divisor, const ShapePoint* points, int32_t n, std::vector<ShapePoint>& output)
{
    output.clear();
    std::vector<int32_t> indices;
    FindInflexionPoint(factor, divisor, points, n, indices);
    if (n > 0) {
        std::vector<double> curvature(static_cast<size_t>(n), 0.0), speed(static_cast<size_t>(n), 0.0);
        PtCurvature(points, n, curvature.data());
        Velocity(points, n, speed.data());
        for (int32_t i = 0; i < n; ++i)
            shapeTrace("point %d: curvature %.4f speed %.2f", int(i), curvature[size_t(i)], speed[size_t(i)]);
    }
    for (int32_t i : indices)
        output.push_back(points[i]);
    return int32_t(output.size());
}

int32_t OptimizedInflexion_1(const ShapePoint* points, const std::vector<int32_t>& indices, std::vector<int32_t>& output)
{
    keepDirectionChanges(points, indices, output, 10);
    if (indices.size() > 1)
        output.push_back(indices.back());
    return int32_t(output.size());
}

int32_t OptimizedInflexion_2(const ShapePoint* points, const std::vector<int32_t>& c, std::vector<int32_t>& output,
                             int32_t minDistance, float minAngle)
{
    output.clear();
    const int32_t m = int32_t(c.size());
    if (m == 0)
        return 0;
    const std::vector<int32_t> kept = keepDistantCandidates(points, c, minDistance);
    keepDirectionChanges(points, kept, output, minAngle);
    if (!samePoint(points[output.back()], points[c[size_t(m - 1)]]))
        output.push_back(c[size_t(m - 1)]);
    return int32_t(output.size());
}

void ChaPtTangentDif(const ShapePoint* points, int32_t n, int32_t from, int32_t to, int32_t* output, float limit)
{
    for (int32_t i = std::max(from + 1, 1); i < to && i + 1 < n; ++i) {
        double change = std::fabs(LineAngle(points, i + 1, n) - LineAngle(points, i - 1, n));
        change = std::fmod(change, 180.0);
        const float ux = points[i].x - points[i - 1].x, uy = points[i].y - points[i - 1].y;
        const float wx = points[i + 1].x - points[i].x, wy = points[i + 1].y - points[i].y;
        // Segments going on the same way turn little: the corner's angle is near 180.
        const double angle = ux * wx + uy * wy >= 0 ? 180 - change : change;
        output[i] = angle < double(limit) ? 1 : 0;
    }
}

void DetectInflexionSecond(const ShapePoint* points, int32_t n, int32_t count, const int32_t* indices)
{
    std::vector<int32_t> marks(static_cast<size_t>(std::max(n, 0)), 0);
    for (int32_t k = 0; k + 1 < count; ++k)
        ChaPtTangentDif(points, n, indices[k], indices[k + 1], marks.data(), 165);
}

ShapePoint FittingLine(const ShapePoint* points, int32_t i, int32_t j)
{
    float sx = 0, sy = 0, sxx = 0, sxy = 0;
    const int32_t count = j - i + 1;
    if (count < 1)
        return {0, 0};
    for (int32_t t = i; t <= j; ++t) {
        sx += points[t].x, sy += points[t].y;
        sxx += points[t].x * points[t].x, sxy += points[t].x * points[t].y;
    }
    const float denominator = float(count) * sxx - sx * sx;
    const float k = denominator != 0 ? (float(count) * sxy - sx * sy) / denominator : 0;
    const float b = (sy - k * sx) / float(count);
    float residual = 0;
    for (int32_t t = i; t <= j; ++t) {
        const float e = points[t].y - (b + k * points[t].x);
        residual += e * e;
    }
    shapeTrace("fitted line (%.1f, %.1f) to (%.1f, %.1f), residual %.2f", double(points[i].x),
               double(b + k * points[i].x), double(points[j].x), double(b + k * points[j].x), double(residual));
    return {b, k};
}

float CountAngle(const ShapeSavedPoints* history, int32_t k, const ShapeResult& line)
{
    if (k < 1 || history[k - 1].count < 1)
        return kNaN;
    const ShapeSavedPoints& before = history[k - 1];
    const float chord = intersectionAngle(before.points[0], before.points[before.count - 1]);
    const float other = intersectionAngle(line.output.line.start, line.output.line.end);
    float d = std::fabs(chord - other);
    if (d > 90)
        d = 180 - d;
    return d;
}

ShapeNearestVertex NearestInflexion(ShapePoint a, ShapePoint b, const ShapePoint* v, int32_t count)
{
    double d1 = INFINITY, d2 = INFINITY;
    int32_t i1 = 0, i2 = 0;
    for (int32_t i = 1; i + 1 < count; ++i) {
        const double da = DisTwoPoint(v[i], a), db = DisTwoPoint(v[i], b);
        if (da < d1)
            d1 = da, i1 = i;
        if (db < d2)
            d2 = db, i2 = i;
    }
    return d2 > d1 ? ShapeNearestVertex{float(i1), 0} : ShapeNearestVertex{float(i2), 1};
}

void OutputArrow(ShapePoint* output, int32_t parts, double length, ShapePoint tail, ShapePoint tip)
{
    output[0] = tail;
    output[1] = tip;
    if (parts < 1)
        parts = 1;
    const double along = double(parts - 1) / parts;
    const ShapePoint base{float(tail.x + along * double(tip.x - tail.x)), float(tail.y + along * double(tip.y - tail.y))};
    double ox, oy;
    if (tail.x != tip.x) {
        const double k = double(tail.y - tip.y) / double(tail.x - tip.x);
        const double s = length / (2 * parts * std::sqrt(3 * (k * k + 1)));
        ox = s * k, oy = -s;
    } else {
        ox = length / (2 * parts * std::sqrt(3.0)), oy = 0;
    }
    output[2] = {float(base.x + ox), float(base.y + oy)};
    output[3] = {float(base.x - ox), float(base.y - oy)};
}
