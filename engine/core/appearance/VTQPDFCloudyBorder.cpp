/*
 * Builds the scalloped outline of a cloudy border as a list of points and turns that list into PDF
 * path operators. Squares and polygons follow the stored vertices, circles an ellipse fitted to
 * the rectangle; both routes get circle centres placed along them and draw part of each circle.
 * Neighbouring arcs meet where their circles cross, so they join without a new move. Scallops
 * bulge to the right of the direction of travel, which is outward for points running
 * counter-clockwise with y up. No painting operator is written, so the caller's has to follow.
 */
#include "core/appearance/VTQPDFCloudyBorder.h"

#include "core/appearance/VTQAPStream.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = std::acos(-1.0);
const double ANGLE_180_DEG = kPi;
const double ANGLE_90_DEG = kPi / 2;
const double ANGLE_34_DEG = 34 * kPi / 180;
const double ANGLE_30_DEG = 30 * kPi / 180;
const double ANGLE_22_DEG = 22 * kPi / 180;
const double ANGLE_12_DEG = 12 * kPi / 180;

constexpr int kSquare = 5, kCircle = 6, kPolygon = 7;

struct Pt {
    float x, y;
};

// A list takes precedence over the path and keeps the coordinates only; the kind is lost there.
void addPoint(std::vector<Pt>* list, VTQCloudPath* path, float x, float y, VTQPathPoint::Kind kind)
{
    if (list)
        list->push_back({x, y});
    else if (path)
        path->push_back({x, y, kind, false});
}

// One cubic Bezier for the elliptical arc from `start` to `end` about (cx, cy).
void getArcSegment(double start, double end, float cx, float cy, float rx, float ry, std::vector<Pt>* list,
                   bool move, VTQCloudPath* path)
{
    const float s0 = std::sin(float(start)), c0 = std::cos(float(start));
    const double half = float(end - start) / 2.0;
    const float sh = float(std::sin(half));
    const float p0x = cx + rx * c0, p0y = cy + ry * s0;
    // A sweep near zero has no curve to draw and would divide by zero below; only the requested
    // move remains.
    if (std::fabs(sh) < 0.0001f) {
        if (move)
            addPoint(list, path, p0x, p0y, VTQPathPoint::Move);
        return;
    }
    const float s1 = std::sin(float(end)), c1 = std::cos(float(end));
    // This equals 4/3 of the tangent of a quarter of the sweep, the usual handle length for a unit
    // circle: about 0.552 for 90 degrees. A clockwise sweep makes it negative, which turns the
    // handles round as needed.
    const float k = float((1 - std::cos(half)) * 1.333333333 / sh);
    if (move)
        addPoint(list, path, p0x, p0y, VTQPathPoint::Move);
    addPoint(list, path, cx + rx * (c0 - s0 * k), cy + ry * (s0 + c0 * k), VTQPathPoint::Bezier);
    addPoint(list, path, cx + rx * (c1 + s1 * k), cy + ry * (s1 - c1 * k), VTQPathPoint::Bezier);
    addPoint(list, path, cx + rx * c1, cy + ry * s1, VTQPathPoint::Bezier);
}

// One scallop around (cx, cy): a short hook back, then arcs round to the outgoing direction.
void addCornerCurl(double alphaPrev, double alphaNext, float r, float cx, float cy, double betaNext,
                   double betaPrev, bool first, VTQCloudPath* path)
{
    if (!path)
        return;
    // The direction back to the previous centre, turned by betaPrev, points at the crossing with
    // the previous circle, where the last arc ended.
    const double a0 = alphaPrev + ANGLE_180_DEG + betaPrev;
    const double a1 = a0 - ANGLE_22_DEG;
    getArcSegment(a0, a1, cx, cy, r, r, nullptr, first, path);
    // On a straight run at angle 0 with both betas 34 degrees, a0 is 214 and a1 192. The target is
    // -34, so the raw sweep of -226 wraps to 134 and is drawn as 90 plus 44.
    float sweep = float((alphaNext - betaNext) - a1);
    while (sweep < 0)
        sweep += float(2 * kPi);
    double angle = a1;
    // Pieces stay within a quarter turn because a single cubic follows a longer arc poorly.
    while (sweep > ANGLE_90_DEG) {
        getArcSegment(angle, angle + ANGLE_90_DEG, cx, cy, r, r, nullptr, false, path);
        angle += ANGLE_90_DEG;
        sweep -= float(ANGLE_90_DEG);
    }
    if (sweep > 0)
        getArcSegment(angle, angle + sweep, cx, cy, r, r, nullptr, false, path);
}

// Any value other than 0 and 1, negative ones included, counts as level 2.
int levelOf(int intensity) { return intensity == 0 ? 0 : intensity == 1 ? 1 : 2; }

}  // namespace

VTQPDFCloudyBorder::VTQPDFCloudyBorder(const VTQBorderEffect& effect, const _VTQ_RECT& rect,
                                       const std::vector<_VTQ_POINT>& vertices, const float& lineWidth,
                                       const int& annotationType)
    : m_effect(effect), m_rect(rect), m_vertices(vertices), m_lineWidth(lineWidth), m_type(annotationType)
{
}

int VTQPDFCloudyBorder::GetIntensity() const { return levelOf(m_effect.intensity); }

// A line width of 2 at level 1 gives 1 + 4.75 = 5.75.
float VTQPDFCloudyBorder::getEllipseCloudRadius() const { return float(m_lineWidth / 2.0 + 4.75 * GetIntensity()); }

float VTQPDFCloudyBorder::getPolygonCloudRadius() const { return float(m_lineWidth / 2.0 + 4.0 * GetIntensity()); }

bool VTQPDFCloudyBorder::GetResult(VTQCloudPath& path)
{
    // Squares are drawn from the vertices too, so their corners must be supplied there; the
    // rectangle serves the circle alone.
    if (m_type == kSquare || m_type == kPolygon)
        return createCloudyPolygon(&path);
    if (m_type == kCircle)
        return createCloudyEllipse(&path);
    return false;
}

bool VTQPDFCloudyBorder::GetResultStream(VTQAPContent& out)
{
    VTQCloudPath path;
    if (!GetResult(path))
        return false;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i)
            out << " ";
        out.point(path[i].x, path[i].y);
        bool close = path[i].close;
        switch (path[i].kind) {
        case VTQPathPoint::Move:
            out << " m\n";
            break;
        case VTQPathPoint::Line:
            out << " l\n";
            break;
        case VTQPathPoint::Bezier:
            // Three Bezier entries in a row, two handles and an end point, become one c operator,
            // and the index moves past the extra two.
            if (i + 2 < path.size() && !path[i].close && !path[i + 1].close &&
                path[i + 1].kind == VTQPathPoint::Bezier && path[i + 2].kind == VTQPathPoint::Bezier) {
                out << " ";
                out.point(path[i + 1].x, path[i + 1].y);
                out << " ";
                out.point(path[i + 2].x, path[i + 2].y);
                out << " c\n";
                i += 2;
                close = path[i].close;
            } else {
                out << " h\n";
                return true;
            }
            break;
        }
        if (close)
            out << "h\n";
    }
    return true;
}

bool VTQPDFCloudyBorder::createCloudyPolygon(VTQCloudPath* path)
{
    if (!path || m_vertices.empty())
        return false;
    // Only edges between successive vertices are walked. A closed outline therefore needs its
    // first vertex repeated at the end.
    const auto& v = m_vertices;
    const size_t n = v.size();
    const int k = GetIntensity();
    // The floor of 0.5 keeps the divisions by R and D valid when width and intensity are both
    // zero.
    const float R = float(std::max(0.5, m_lineWidth / 2.0 + 4.0 * k));
    const float c = float(std::cos(ANGLE_34_DEG));
    const float a = R * c;
    // Centres this far apart give circles that cross 34 degrees off the line joining them.
    const float D = 2 * c * R;
    auto angleOf = [&](float L, int m) {
        // With R = 5, D is about 8.29. An edge of 100 takes m = 11 scallops between its corners
        // and leaves 0.516 over, so h is 0.258 and the angle acos(4.403 / 5), about 28 degrees.
        // Beyond a ratio of 1 the circles no longer meet and 0 is used.
        const float h = (L - (m * D + 2 * a)) / 2;
        const float x = (a + h) / R;
        return std::fabs(x) > 1 ? 0.0 : std::acos(x);
    };
    const float L0 = std::hypot(v[0].x - v[n - 1].x, v[0].y - v[n - 1].y);
    double betaPrev;
    if (L0 < 0.0001f) {
        betaPrev = ANGLE_34_DEG;
    } else {
        const int m0 = int((L0 - 2 * a) / D + 0.5);
        betaPrev = m0 != 0 ? ANGLE_34_DEG : angleOf(L0, 0);
    }
    if (n < 2)
        return true;
    double previousDirection = 0;
    for (size_t j = 0; j + 1 < n; ++j) {
        const _VTQ_POINT p = v[j], q = v[j + 1];
        const float L = std::hypot(q.x - p.x, q.y - p.y);
        // Repeated vertices give no direction, and dividing by L would fail to yield a unit
        // vector.
        if (L < 0.0001f) {
            betaPrev = ANGLE_34_DEG;
            continue;
        }
        const int m = std::max(0, int((L - 2 * a) / D + 0.5));
        const double betaNext = angleOf(L, m);
        const float h = (L - (m * D + 2 * a)) / 2;
        const double alpha = std::atan2(q.y - p.y, q.x - p.x);
        const double t = alpha + ANGLE_180_DEG;
        const double alphaPrev = j == 0 ? std::atan2(p.y - v[n - 1].y, p.x - v[n - 1].x) : previousDirection;
        const float ux = (q.x - p.x) / L, uy = (q.y - p.y) / L;
        addCornerCurl(alphaPrev, alpha, R, p.x, p.y, betaNext, betaPrev, j == 0, path);
        // The whole leftover 2h goes into the gap after the starting corner; later gaps, including
        // the one before the next corner, are exactly D.
        float cx = p.x + (2 * h + D) * ux, cy = p.y + (2 * h + D) * uy;
        int remaining = 0;
        if (m >= 1) {
            // The first scallop starts at betaNext instead of 34 degrees because its gap to the
            // corner is the adjusted one.
            const double s1 = t + betaNext, s2 = s1 - ANGLE_30_DEG;
            getArcSegment(s1, s2, cx, cy, R, R, nullptr, false, path);
            getArcSegment(s2, t + ANGLE_90_DEG, cx, cy, R, R, nullptr, false, path);
            getArcSegment(t + ANGLE_90_DEG, t + ANGLE_180_DEG - ANGLE_34_DEG, cx, cy, R, R, nullptr, false, path);
            cx += D * ux, cy += D * uy;
            remaining = m - 1;
        }
        std::vector<Pt> scallop;
        // The remaining scallops of an edge are identical, so one is built about the origin and
        // shifted by D each time. Its three arcs run from 34 back to 12, on to 90 and then to 146
        // degrees, measured from t.
        getArcSegment(t + ANGLE_34_DEG, t + ANGLE_12_DEG, 0, 0, R, R, &scallop, false, nullptr);
        getArcSegment(t + ANGLE_12_DEG, t + ANGLE_90_DEG, 0, 0, R, R, &scallop, false, nullptr);
        getArcSegment(t + ANGLE_90_DEG, t + ANGLE_180_DEG - ANGLE_34_DEG, 0, 0, R, R, &scallop, false, nullptr);
        const size_t N = scallop.size();
        path->reserve(path->size() + size_t(std::max(0, remaining)) * (N + 1) + 16);
        for (int s = 0; s < remaining; ++s) {
            size_t start = 0;
            if (N % 3 == 1) {
                path->push_back({scallop[0].x + cx, scallop[0].y + cy, VTQPathPoint::Move, false});
                start = 1;
            }
            for (size_t i = start; i + 3 <= N; i += 3)
                for (size_t e = 0; e < 3; ++e)
                    path->push_back({scallop[i + e].x + cx, scallop[i + e].y + cy, VTQPathPoint::Bezier, false});
            cx += D * ux, cy += D * uy;
        }
        // With scallops in between, the last gap is the regular one. Without them both corners
        // share a single gap and so the same angle.
        betaPrev = m != 0 ? ANGLE_34_DEG : betaNext;
        previousDirection = alpha;
    }
    return true;
}

bool VTQPDFCloudyBorder::createCloudyEllipse(VTQCloudPath* path)
{
    const float x1 = m_rect.left, y1 = m_rect.bottom, x2 = m_rect.right, y2 = m_rect.top;
    const float sx = x2 - x1, sy = y2 - y1;
    const float r = getEllipseCloudRadius();
    if (sx < r / 2 && sy < r / 2)
        return false;
    // A sliver such as 3 by 40 goes to the polygon walk, which reads m_vertices, so the stored
    // vertices are replaced.
    if ((sx < 5 && sy > 20) || (sx > 20 && sy < 5)) {
        m_vertices = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
        return createCloudyPolygon(path);
    }
    // The inset can be negative: radius 5.75 gives about -0.3 and widens the ellipse, while 10.5
    // gives about 0.68 and shrinks it. A side too short for its inset collapses to a 0.2 band
    // about the middle.
    const float v = float(std::sin(ANGLE_12_DEG) * r - 1.5);
    float left, right, bottom, top;
    if (sx > 2 * v)
        left = x1 + v, right = x2 - v;
    else
        left = (x1 + x2) / 2 - 0.1f, right = (x1 + x2) / 2 + 0.1f;
    if (sy > 2 * v)
        bottom = y1 + v, top = y2 - v;
    else
        bottom = (y1 + y2) / 2 - 0.1f, top = (y1 + y2) / 2 + 0.1f;
    const float cx = (left + right) / 2, cy = (bottom + top) / 2;
    const float ex = (right - left) / 2, ey = (top - bottom) / 2;
    constexpr int kPoints = 28;
    std::vector<_VTQ_POINT> points;
    points.reserve(kPoints + 1);
    for (int i = 0; i < kPoints; ++i) {
        const float angle = float(i * 360.0 / kPoints * kPi / 180.0);
        points.push_back({cx + ex * std::cos(angle), cy + ey * std::sin(angle)});
    }
    if (std::hypot(points.back().x - points[0].x, points.back().y - points[0].y) > 0.03f)
        points.push_back(points[0]);
    m_vertices = points;
    float P = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        P += std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
    const float D = float(2 * std::cos(ANGLE_34_DEG));
    // Rounds to a whole number of scallops, then stretches the radius to fit. A perimeter of 300
    // with r = 5.75 gives 31 scallops, a spacing of 9.68 and a radius of 5.84.
    const int count = int(P / (r * D) + 0.5);
    if (count < 2)
        return false;
    float s = P / count;
    float rr = s / D;
    if (rr < 0.5f) {
        rr = 0.5f;
        s = D * 0.5f;
    } else if (rr < 3) {
        return false;
    }
    std::vector<_VTQ_POINT> centres;
    float carry = 0;
    // The tolerance of a tenth of the line width accepts a centre that falls just past the end of
    // a side.
    const double T = s - 0.1 * m_lineWidth;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const _VTQ_POINT p = points[i], q = points[i + 1];
        const float L = std::hypot(q.x - p.x, q.y - p.y);
        if (L < 0.0001f)
            continue;
        float acc = carry + L;
        // The last side always tries to place a centre, so rounding cannot lose the final one; the
        // cap on count stops a surplus.
        const bool last = i + 2 == points.size();
        if (last || acc >= T) {
            const float ux = (q.x - p.x) / L, uy = (q.y - p.y) / L;
            // carry is the distance since the last centre. With a spacing of 10 and a carry of 7,
            // a side of length 8 gets its centre at 3 and passes on 5.
            float t = s - carry;
            do {
                if (int(centres.size()) < count)
                    centres.push_back({p.x + t * ux, p.y + t * uy});
                acc -= s;
                t += s;
            } while (acc >= T);
            carry = std::max(0.0f, acc);
        } else {
            carry = acc;
        }
    }
    if (centres.empty())
        return true;
    auto angleOf = [&](float d) {
        if (d < 0.0001f)
            return ANGLE_34_DEG;
        // The sum is simply half of d, so a distance equal to the spacing gives 34 degrees again.
        const double x = ((d - s) / 2 + s / 2) / rr;
        return std::fabs(x) > 1 ? 0.0 : std::acos(x);
    };
    const size_t n = centres.size();
    const _VTQ_POINT& lastCentre = centres[n - 1];
    double alphaPrev = std::atan2(centres[0].y - lastCentre.y, centres[0].x - lastCentre.x);
    double betaPrev = angleOf(std::hypot(centres[0].x - lastCentre.x, centres[0].y - lastCentre.y));
    path->reserve(path->size() + n * 16);
    for (size_t i = 0; i < n; ++i) {
        const _VTQ_POINT& p = centres[i];
        // The index wraps, so the last curl ends at its crossing with the first circle, where the
        // outline began.
        const _VTQ_POINT& q = centres[(i + 1) % n];
        const double alphaNext = std::atan2(q.y - p.y, q.x - p.x);
        const double betaNext = angleOf(std::hypot(q.x - p.x, q.y - p.y));
        addCornerCurl(alphaPrev, alphaNext, rr, p.x, p.y, betaNext, betaPrev, i == 0, path);
        alphaPrev = alphaNext;
        betaPrev = betaNext;
    }
    return true;
}
