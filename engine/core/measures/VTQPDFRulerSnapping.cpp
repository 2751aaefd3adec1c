// Snapping measured points to the straight line art of a page: one process-wide snapshot of the
// page's segments, used from the engine queue only.

#include "core/measures/VTQPDFRuler.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The list is created on first use and lives until the process ends, so a filled snapshot stays in
// memory until CloseSnapShot clears it.
std::vector<std::vector<_VTQ_POINT>>& GeometryPoints()
{
    static std::vector<std::vector<_VTQ_POINT>> segments;
    return segments;
}

bool inRect(const fz_rect& r, float x, float y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

// Touching edges count as meeting. A horizontal or vertical segment has a box without height or
// width, and it still has to match here.
bool meets(const fz_rect& a, const fz_rect& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

// The line through a segment as a·x + b·y + c = 0.
void lineOf(const std::vector<_VTQ_POINT>& s, float& a, float& b, float& c)
{
    // A vertical segment has no slope, and the division below would be by zero. A segment whose
    // two ends coincide also takes this branch.
    if (s[0].x == s[1].x) {
        a = 1, b = 0, c = -s[0].x;
        return;
    }
    // For (0,0) to (4,2) the slope k is 0.5, which gives a = 0.5, b = -1, c = 0.
    const float k = (s[1].y - s[0].y) / (s[1].x - s[0].x);
    a = k, b = -1, c = s[0].y - k * s[0].x;
}

}  // namespace

bool VTQPDFRuler::GetAABBBox(std::vector<_VTQ_POINT> points, fz_rect& rect)
{
    // With any other number of points rect is left unwritten, so a caller may read it only after a
    // true result.
    if (points.size() != 2)
        return false;
    rect = {std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y), std::max(points[0].x, points[1].x),
            std::max(points[0].y, points[1].y)};
    return true;
}

void VTQPDFRuler::GetGeometry(VTQPDFDocument*, VTQPDFPage* page)
{
    if (!page)
        return;
    // Segments are appended to whatever the list already holds, and only CloseSnapShot empties it,
    // so close one page's snapshot before taking the next.
    auto& segments = GeometryPoints();
    for (const auto& object : page->GetObjects()) {
        if (!object || object->type() != VTQPageObjectPath)
            continue;
        const auto& path = static_cast<const VTQPathObject&>(*object).path;
        const fz_matrix m = object->matrix;
        fz_point previous = {0, 0};
        // Points are transformed before they are stored, so segments of objects with different
        // matrices share one coordinate space.
        auto to = [&](fz_point p) { return fz_transform_point(p, m); };
        auto line = [&](fz_point next) {
            segments.push_back({{previous.x, previous.y}, {next.x, next.y}});
            previous = next;
        };
        for (const VTQPathSegment& s : path.segments) {
            switch (s.op) {
            case VTQPathMoveTo:
                previous = to(s.p[0]);
                break;
            case VTQPathLineTo:
                line(to(s.p[0]));
                break;
            case VTQPathCurveTo:
                // A curve adds no segment, but its end becomes the current point, so that a line
                // after it starts in the right place.
                previous = to(s.p[2]);
                break;
            case VTQPathClose:
                break;
            case VTQPathRect: {
                // A rectangle is a move to its origin and lines round three of its sides; the
                // closing side adds no segment.
                const fz_point o = s.p[0], size = s.p[1];
                // Each corner is transformed by itself, which keeps rotated or skewed rectangles
                // correct. Origin (10,20) with size (30,40) gives lines through (10,20), (40,20),
                // (40,60) and (10,60), before the matrix is applied.
                previous = to(o);
                line(to({o.x + size.x, o.y}));
                line(to({o.x + size.x, o.y + size.y}));
                line(to({o.x, o.y + size.y}));
                break;
            }
            }
        }
    }
}

bool VTQPDFRuler::InitSnapShotForPage(VTQPDFDocument* document, int pageIndex, SnappingMode)
{
    if (!document)
        return true;
    VTQPDFPage page(document, pageIndex);
    if (page.IsValid()) {
        // The content has to be parsed before GetGeometry walks the page's objects. The page is
        // gone when this function returns, but the segments hold copies of the coordinates.
        page.ParseContent();
        GetGeometry(document, &page);
    }
    return true;
}

bool VTQPDFRuler::CloseSnapShot()
{
    GeometryPoints().clear();
    GeometryPoints().shrink_to_fit();
    return true;
}

bool VTQPDFRuler::SnapToNearest(_VTQ_POINT* point, SnappingMode* mode, double threshold)
{
    const auto& segments = GeometryPoints();
    if (!point || !mode || segments.empty())
        return false;
    const float px = point->x, py = point->y;
    // The square is a cheap first filter. It reaches further at its corners than the threshold
    // does, so the real distance is tested once more at the end.
    const fz_rect square = {float(px - threshold), float(py - threshold), float(px + threshold), float(py + threshold)};
    std::vector<const std::vector<_VTQ_POINT>*> candidates;
    for (const auto& s : segments) {
        fz_rect box;
        if (s.size() == 2 && GetAABBBox(s, box) && meets(box, square))
            candidates.push_back(&s);
    }
    if (candidates.empty())
        return false;
    // The wanted kinds are read now because the same variable receives the chosen kind at the end.
    const int wanted = *mode;
    _VTQ_POINT best = {-1, -1};
    double bestDistance = 10000000;
    int chosen = SNAPPING_NONE;
    auto distanceTo = [&](float x, float y) { return std::hypot(double(x) - px, double(y) - py); };
    auto offer = [&](float x, float y, int kind) {
        const double d = distanceTo(x, y);
        // The comparison is strict, so of two equally near points the one offered first stays.
        if (d < bestDistance && inRect(square, x, y)) {
            best = {x, y};
            bestDistance = d;
            chosen = kind;
        }
    };
    for (size_t i = 0; i < candidates.size(); ++i) {
        const auto& s = *candidates[i];
        float a, b, c;
        lineOf(s, a, b, c);
        fz_rect box;
        GetAABBBox(s, box);
        if (wanted & SNAPPING_NEAREST) {
            const double value = double(a) * px + double(b) * py + c;
            const double squares = double(a) * a + double(b) * b;
            const double d = std::fabs(value) / std::sqrt(squares);
            if (d < bestDistance) {
                const float fx = float(px - a * value / squares), fy = float(py - b * value / squares);
                // The foot lies on the endless line, so it must also fall in the segment's box to
                // be on the segment itself.
                if (inRect(square, fx, fy) && inRect(box, fx, fy)) {
                    best = {fx, fy};
                    bestDistance = d;
                    chosen = SNAPPING_NEAREST;
                }
            }
        }
        if (wanted & SNAPPING_MIDPOINT)
            offer((s[0].x + s[1].x) / 2, (s[0].y + s[1].y) / 2, SNAPPING_MIDPOINT);
        if (wanted & SNAPPING_ENDPOINT) {
            offer(s[0].x, s[0].y, SNAPPING_ENDPOINT);
            offer(s[1].x, s[1].y, SNAPPING_ENDPOINT);
        }
        if (wanted & SNAPPING_INTERSECTION) {
            // Starting at i + 1 tests each pair of candidates once.
            for (size_t j = i + 1; j < candidates.size(); ++j) {
                const auto& t = *candidates[j];
                float a2, b2, c2;
                lineOf(t, a2, b2, c2);
                // A zero determinant means parallel lines, which have no single crossing point.
                // Otherwise Cramer's rule solves both equations: (0.5, -1, 0) and (1, 0, -2) give
                // det = 1 and the point (2, 1).
                const double det = double(a) * b2 - double(a2) * b;
                if (det == 0)
                    continue;
                const float x = float((double(b) * c2 - double(b2) * c) / det);
                const float y = float((double(a2) * c - double(a) * c2) / det);
                fz_rect other;
                GetAABBBox(t, other);
                // The small margin absorbs float rounding, which could otherwise put a crossing
                // just outside the flat box of a horizontal or vertical segment.
                const float e = 0.00001f;
                auto strictlyIn = [&](const fz_rect& r) {
                    return x > r.x0 - e && x < r.x1 + e && y > r.y0 - e && y < r.y1 + e;
                };
                if (strictlyIn(box) && strictlyIn(other))
                    offer(x, y, SNAPPING_INTERSECTION);
            }
        }
    }
    *mode = SnappingMode(chosen);
    *point = best;
    // A point near a corner of the square can still be too far away: with a threshold of 5, an
    // offset of (4,4) is about 5.66 away and gives false.
    return bestDistance <= threshold && !(best.x == -1 && best.y == -1);
}
