/*
 * Finds objects of a page that cannot be seen: text painted with nothing visible, text outside its
 * clip, and objects lying wholly under something opaque drawn later. get_covered_objs walks the
 * top-level objects in list order, which stands for paint order, and process_covered tests each
 * candidate cover against the objects before it. A path is cut into contours, rid of frame-like
 * pairs, mapped to page space and then tested contour by contour; an image covers by its box. The
 * resulting set holds plain pointers into the page's object list, so it must not be used after
 * those objects are gone.
 */
#include "conversion/input/covered_chars.h"

#include "conversion/input/pdf_manager.h"

#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <algorithm>
#include <cmath>

namespace nimbra::base {

namespace {

// Pages with more top-level objects keep all their text: the test grows with the square of them.
constexpr size_t kMaxObjects = 9999;
constexpr float kInvisibleAlpha = 0.01f;
constexpr float kMinCoverSize = 1.0f;
// Two nested contours count as the two edges of a thin frame when the smaller has more than this
// share of the larger one's area.
constexpr double kRingAreaRatio = 0.7;

struct Box {
    float left, bottom, right, top;
};

Box boxOf(const VTQPageObject& object)
{
    return {object.bounds.x0, object.bounds.y0, object.bounds.x1, object.bounds.y1};
}

// Render modes are those of PDF text: 0 fills, 1 strokes, 2 does both, 3 paints nothing. Just the
// alpha of the paint a mode uses counts, so mode 2 with fill alpha 0 and stroke alpha 1 stays
// visible.
bool invisibleText(const VTQTextObject& text)
{
    int mode = text.textState.render;
    float fill = text.graphState.fillAlpha, stroke = text.graphState.strokeAlpha;
    return mode == 3 || (mode == 0 && fill < kInvisibleAlpha) || (mode == 1 && stroke < kInvisibleAlpha) ||
           (mode == 2 && fill < kInvisibleAlpha && stroke < kInvisibleAlpha);
}

// Images cover when nothing of them is transparent: no mask of any kind, painted at full
// opacity with the normal blend.
bool imageMayCover(const VTQImageObject& image)
{
    if (!image.image || image.image->mask || image.image->imagemask || image.graphState.softMask)
        return false;
    return image.graphState.fillAlpha == 1.0f && image.graphState.blendMode == "Normal";
}

// Flattens the path into points still in the path's own coordinates. A rectangle becomes a contour
// of its own with four corners.
std::vector<PathPoint> pathPoints(const VTQPath& path)
{
    std::vector<PathPoint> out;
    for (const VTQPathSegment& s : path.segments) {
        switch (s.op) {
        case VTQPathMoveTo:
            out.push_back({s.p[0].x, s.p[0].y, true});
            break;
        case VTQPathLineTo:
            out.push_back({s.p[0].x, s.p[0].y, false});
            break;
        case VTQPathCurveTo:
            for (int i = 0; i < 3; ++i)
                out.push_back({s.p[i].x, s.p[i].y, false});
            break;
        case VTQPathRect: {
            float x = s.p[0].x, y = s.p[0].y, w = s.p[1].x, h = s.p[1].y;
            out.push_back({x, y, true});
            out.push_back({x + w, y, false});
            out.push_back({x + w, y + h, false});
            out.push_back({x, y + h, false});
            break;
        }
        // Nothing to add: the polygon tests join the last point to the first themselves.
        case VTQPathClose:
            break;
        }
    }
    return out;
}

Point mapPoint(const fz_matrix& m, const Point& p)
{
    return {p.x * m.a + p.y * m.c + m.e, p.x * m.b + p.y * m.d + m.f};
}

// True when clip box and text box share no area; boxes that merely touch share none. Text that is
// partly inside its clip is kept.
bool clippedAway(const VTQTextObject& text)
{
    if (!text.clip)
        return false;
    const auto& clip = text.clip->box;
    float left = std::max(clip.x0, text.bounds.x0), right = std::min(clip.x1, text.bounds.x1);
    float bottom = std::max(clip.y0, text.bounds.y0), top = std::min(clip.y1, text.bounds.y1);
    return left >= right || bottom >= top;
}

// Adds to the set what this object hides among the first index entries of the page list. Objects
// inside a form are passed the form's own index, so they hide what was painted before the form,
// not their siblings.
void process_covered(const VTQPageObjectList& page, size_t index, const VTQPageObject& object,
                     std::unordered_set<const VTQPageObject*>& covered, int depth)
{
    if (object.type() == VTQPageObjectText) {
        if (clippedAway(static_cast<const VTQTextObject&>(object)))
            covered.insert(&object);
        return;
    }
    Box box = boxOf(object);
    // A cover must have bounds, full fill alpha, no clip and at least one point in each direction.
    // A form is held to this too: if it fails, its contents are not visited.
    if (!object.hasBounds() || object.graphState.fillAlpha != 1.0f || object.clip || box.right - box.left < kMinCoverSize ||
        box.top - box.bottom < kMinCoverSize)
        return;
    if (object.type() == VTQPageObjectPath && static_cast<const VTQPathObject&>(object).fillMode == 0)
        return;
    if (object.type() == VTQPageObjectForm) {
        if (depth >= kMaxFormDepth)
            return;
        // The form's objects are in page space already: they cover as they stand.
        for (const auto& inner : static_cast<const VTQFormObject&>(object).objects)
            process_covered(page, index, *inner, covered, depth + 1);
        return;
    }
    if (object.type() == VTQPageObjectPath) {
        const auto& path = static_cast<const VTQPathObject&>(object);
        // Frames are dropped before mapping; an invertible matrix scales both areas alike, so the
        // area ratio is the same in either space.
        std::vector<Polygon> polygons = group_points(pathPoints(path.path));
        RemoveContainedPolygons(polygons);
        for (Polygon& polygon : polygons)
            for (Point& p : polygon)
                p = mapPoint(path.matrix, p);
        for (size_t e = 0; e < index; ++e) {
            if (!page[e]->hasBounds())
                continue;
            Box b = boxOf(*page[e]);
            // The corners go round the box in order, so neighbours in the array are the ends of
            // one side, as isPolygonContainRectangle needs.
            Point corners[4] = {{b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}};
            // One contour has to hold the whole box. A box hidden by two contours together is not
            // covered.
            for (const Polygon& polygon : polygons)
                if (polygon.size() >= 3 && isPolygonContainRectangle(polygon, corners)) {
                    covered.insert(page[e].get());
                    break;
                }
        }
        return;
    }
    for (size_t e = 0; e < index; ++e) {
        if (!page[e]->hasBounds())
            continue;
        // Box against box, with equal edges allowed: an object exactly as large as the image over
        // it is covered.
        Box b = boxOf(*page[e]);
        if (box.left <= b.left && box.bottom <= b.bottom && box.right >= b.right && box.top >= b.top)
            covered.insert(page[e].get());
    }
}

}  // namespace

// Twice the signed area of the triangle a, b, c: positive when c lies left of the line from a to
// b, zero when the three are in line.
float cross(const Point& a, const Point& b, const Point& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Touching counts as meeting. The box test comes first because segments in one line give zero for
// every product: (0,0)-(1,0) and (2,0)-(3,0) would otherwise pass as meeting.
bool isSegmentsIntersect(const Point& a1, const Point& a2, const Point& b1, const Point& b2)
{
    if (std::max(a1.x, a2.x) < std::min(b1.x, b2.x) || std::max(b1.x, b2.x) < std::min(a1.x, a2.x) ||
        std::max(a1.y, a2.y) < std::min(b1.y, b2.y) || std::max(b1.y, b2.y) < std::min(a1.y, a2.y))
        return false;
    return cross(b1, b2, a1) * cross(b1, b2, a2) <= 0 && cross(a1, a2, b1) * cross(a1, a2, b2) <= 0;
}

// Even-odd test with a ray to the right; a point equal to a vertex is inside at once. For the
// square 0 to 10 and the point (5,5), just the right side at x = 10 flips the flag, so the result
// is inside.
bool isPointInPolygon(const Point& p, const Polygon& polygon)
{
    size_t n = polygon.size();
    if (n == 0)
        return false;
    bool inside = false;
    for (size_t k = 0; k < n; ++k) {
        const Point& v = polygon[k];
        if (v.x == p.x && v.y == p.y)
            return true;
        const Point& u = polygon[(k + n - 1) % n];
        // Half-open in y, so a vertex shared by two sides is not counted twice, and a level side
        // is skipped before the division by its zero height.
        if ((p.y < v.y) != (p.y < u.y)) {
            float x = u.x + (p.y - u.y) * (v.x - u.x) / (v.y - u.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

bool isPolygonContainRectangle(const Polygon& polygon, const Point corners[4])
{
    size_t n = polygon.size();
    if (n == 0)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!isPointInPolygon(corners[i], polygon))
            return false;
    // Corners alone are not enough: a box across the notch of a U has all four inside while its
    // sides cross the outline. As touching counts as crossing, a box that meets the outline is not
    // contained.
    for (int i = 0; i < 4; ++i)
        for (size_t k = 1; k <= n; ++k)
            if (isSegmentsIntersect(corners[i], corners[(i + 1) % 4], polygon[k - 1], polygon[k % n]))
                return false;
    return true;
}

// Counts crossings to the right like isPointInPolygon, but has no vertex shortcut and takes a
// point lying on the crossed side as a crossing.
bool IsPointInPolygon(const Point& p, const Polygon& polygon)
{
    size_t n = polygon.size();
    if (n == 0)
        return false;
    int crossings = 0;
    for (size_t k = 0; k < n; ++k) {
        const Point& a = polygon[k];
        const Point& b = polygon[(k + 1) % n];
        if ((a.y <= p.y && b.y > p.y) || (b.y <= p.y && a.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x <= x)
                ++crossings;
        }
    }
    return crossings % 2 == 1;
}

// Tests the points of inner, not its sides. An empty inner passes, which is why the caller turns
// an empty b away first.
bool IsPolygonContained(const Polygon& outer, const Polygon& inner)
{
    return std::all_of(inner.begin(), inner.end(), [&](const Point& p) { return IsPointInPolygon(p, outer); });
}

// The shoelace sum, with its sign dropped so the direction of the contour does not matter.
// Products are taken in double to keep precision at large coordinates.
double CalculatePolygonArea(const Polygon& polygon)
{
    size_t n = polygon.size();
    double sum = 0;
    for (size_t k = 0; k < n; ++k) {
        const Point& a = polygon[k];
        const Point& b = polygon[(k + 1) % n];
        sum += (double)a.x * b.y - (double)b.x * a.y;
    }
    return std::fabs(sum) / 2;
}

// Works whichever of the two is the outer one. A 9 by 9 square in a 10 by 10 one gives 81 / 100 =
// 0.81 and is a frame; an 8 by 8 one gives 0.64 and is not.
bool CheckPolygonContainmentAndAreaRatio(const Polygon& a, const Polygon& b)
{
    if (b.empty())
        return false;
    double areaA = CalculatePolygonArea(a), areaB = CalculatePolygonArea(b);
    if (IsPolygonContained(a, b))
        return areaA > 0 && areaB / areaA > kRingAreaRatio;
    if (IsPolygonContained(b, a))
        return areaB > 0 && areaA / areaB > kRingAreaRatio;
    return false;
}

// Removes both contours of a frame, since the space inside it is not painted and would hide
// nothing. A contour is paired once, with the first later match, and the rest keep their order.
void RemoveContainedPolygons(std::vector<Polygon>& polygons)
{
    std::vector<bool> removed(polygons.size(), false);
    for (size_t i = 0; i < polygons.size(); ++i) {
        if (removed[i])
            continue;
        for (size_t j = i + 1; j < polygons.size(); ++j) {
            if (!removed[j] && CheckPolygonContainmentAndAreaRatio(polygons[i], polygons[j])) {
                removed[i] = removed[j] = true;
                break;
            }
        }
    }
    std::vector<Polygon> kept;
    for (size_t i = 0; i < polygons.size(); ++i)
        if (!removed[i])
            kept.push_back(std::move(polygons[i]));
    polygons = std::move(kept);
}

// Starts a new polygon at each move; points before the first move are dropped. A move with nothing
// after it leaves a polygon of one point, which process_covered passes over as having fewer than
// three.
std::vector<Polygon> group_points(const std::vector<PathPoint>& points)
{
    std::vector<Polygon> out;
    Polygon current;
    bool started = false;
    for (const PathPoint& p : points) {
        if (p.move) {
            if (!current.empty())
                out.push_back(std::move(current));
            current = {{p.x, p.y}};
            started = true;
        } else if (started) {
            current.push_back({p.x, p.y});
        }
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

std::unordered_set<const VTQPageObject*> get_covered_objs(VTQPDFPage* page)
{
    std::unordered_set<const VTQPageObject*> covered;
    if (!page)
        return covered;
    const VTQPageObjectList& objects = page->GetObjects();
    // Past the limit the set is empty, so invisible text is not reported either.
    if (objects.size() > kMaxObjects)
        return covered;
    for (size_t i = 0; i < objects.size(); ++i) {
        const VTQPageObject& object = *objects[i];
        if (object.type() == VTQPageObjectText && invisibleText(static_cast<const VTQTextObject&>(object))) {
            covered.insert(&object);
            continue;
        }
        // A top-level image with any transparency hides nothing, but it can still be hidden by a
        // later object.
        if (object.type() == VTQPageObjectImage && !imageMayCover(static_cast<const VTQImageObject&>(object)))
            continue;
        process_covered(objects, i, object, covered, 0);
    }
    return covered;
}

}  // namespace nimbra::base
