// Cutting paths by a redaction rectangle: what is filled afterwards is exactly the old fill
// minus the rectangle, and the stroke is drawn outside the rectangle only, by a new object.
#include "redact/VTQRedactPathClip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Tests path cutting against an independent model of what should remain. Small builders make a
// path, the cut runs on an object held in a page object list, and the result is turned back into
// points and measured. For fills, curves become short chords, a winding count decides whether a
// point is painted, and a grid of such points is compared before and after. For strokes, the
// length left inside the rectangle is added up. Further tests call the lower-level helpers
// directly to pin edge points, joined pieces and lists that lack a leading Move.
VTQPath pathOf(std::initializer_list<VTQPathSegment> segments)
{
    VTQPath p;
    p.segments = segments;
    return p;
}

VTQPathSegment move(float x, float y) { return {VTQPathMoveTo, {{x, y}}}; }
VTQPathSegment line(float x, float y) { return {VTQPathLineTo, {{x, y}}}; }
VTQPathSegment curve(fz_point a, fz_point b, fz_point c) { return {VTQPathCurveTo, {a, b, c}}; }
VTQPathSegment closeIt() { return {VTQPathClose, {}}; }
// The second pair is a size, not a corner: rect(10, 10, 40, 40) spans 10 to 50 on both axes.
VTQPathSegment rect(float x, float y, float w, float h) { return {VTQPathRect, {{x, y}, {w, h}}}; }

// The subpaths as closed polygons in page space, curves flattened finely.
std::vector<std::vector<fz_point>> polygons(const VTQPath& path, fz_matrix m)
{
    std::vector<std::vector<fz_point>> out;
    const VTQRedactPoints pts = VTQRedactPointsFromPath(path, m);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (pts[i].kind == VTQRedactPointKind::Move) {
            out.push_back({pts[i].p});
        } else if (out.empty()) {
            // Without a Move there is no polygon to add to, so leading points are skipped.
            continue;
        } else if (pts[i].kind == VTQRedactPointKind::Line) {
            out.back().push_back(pts[i].p);
        } else {
            // A curve starts where the previous segment ended. The point is copied because the
            // push_back calls below may reallocate the vector.
            const fz_point p0 = out.back().back();
            for (int k = 1; k <= 64; ++k)
                out.back().push_back(GetBezierPoint(p0, pts[i].p, pts[i + 1].p, pts[i + 2].p, k / 64.f));
            // A curve takes three entries, two controls and an end point; the loop's own increment
            // steps over the third.
            i += 2;
        }
    }
    return out;
}

int winding(const std::vector<std::vector<fz_point>>& polys, fz_point q)
{
    // Casts a ray from q to the right and adds 1 for each edge crossing it upwards, -1 downwards.
    // For a square from 10 to 50 and q at (20, 30), only the side at x = 50 lies to the right, so
    // the count is 1 or -1 by its direction.
    int w = 0;
    for (const auto& poly : polys)
        for (size_t i = 0; i < poly.size(); ++i) {
            // The modulo joins the last point to the first, so an open subpath is closed as
            // filling requires.
            const fz_point a = poly[i], b = poly[(i + 1) % poly.size()];
            // The half-open test counts a vertex level with q once, not twice, and leaves out
            // horizontal edges, so the division below never has a zero divisor.
            if ((a.y <= q.y) != (b.y <= q.y)) {
                const float x = a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > q.x)
                    w += b.y > a.y ? 1 : -1;
            }
        }
    return w;
}

bool filled(const VTQPathObject& o, fz_point q)
{
    const int w = winding(polygons(o.path, o.matrix), q);
    // Mode 2 is even-odd: inside both squares of the ring case, drawn in the same direction, the
    // count is 2 or -2, so the hole stays empty. Non-zero winding would fill it.
    return o.fillMode == 2 ? (w & 1) != 0 : w != 0;
}

// Samples the page on a grid (kept off the edges) and compares the fill after the cut with the
// fill before minus the rectangle.
void expectFillIsOldMinusRect(const VTQPathObject& before, const VTQPathObject& after, fz_rect r)
{
    int checked = 0;
    for (float y = -5.37f; y < 110; y += 1.71f)
        for (float x = -5.53f; x < 110; x += 1.73f) {
            const fz_point q{x, y};
            // Samples on an outline depend on how finely curves are flattened.
            const bool onOutline = std::fabs(x - r.x0) < 0.15f || std::fabs(x - r.x1) < 0.15f ||
                                   std::fabs(y - r.y0) < 0.15f || std::fabs(y - r.y1) < 0.15f ||
                                   filled(before, {x - 0.15f, y}) != filled(before, {x + 0.15f, y}) ||
                                   filled(before, {x, y - 0.15f}) != filled(before, {x, y + 0.15f});
            // Points near the rectangle's border lines are skipped along the whole length of those
            // lines, not just beside its sides. The differences in fill catch the shape's own
            // outline.
            if (onOutline)
                continue;
            const bool covered = r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1;
            const bool want = filled(before, q) && !covered;
            // A failed ASSERT returns from this helper only, so the calling test carries on with
            // its next case.
            ASSERT_EQ(filled(after, q), want) << "at " << x << "," << y;
            checked += want;
        }
    // Guards against an empty pass: at least one compared sample must be expected to stay filled.
    EXPECT_GT(checked, 0);
}

std::unique_ptr<VTQPathObject> filledObject(VTQPath path, int fillMode = 1, fz_matrix m = fz_identity)
{
    auto o = std::make_unique<VTQPathObject>();
    o->path = std::move(path);
    o->fillMode = fillMode;
    o->matrix = m;
    return o;
}

struct FillCase {
    const char* name;
    VTQPath path;
    int fillMode;
    fz_matrix matrix;
    // Given in page space, after the matrix. The scaled square covers 10 to 90 on the page, and
    // its cut of 50..120 by 20..40 is not scaled.
    fz_rect cut;
};

TEST(RedactPathClip, FillKeepsExactlyWhatLiesOutside)
{
    const FillCase cases[] = {
        {"right half of a square", pathOf({rect(10, 10, 40, 40)}), 1, fz_identity, {30, 0, 80, 80}},
        {"band through a square", pathOf({rect(10, 10, 80, 80)}), 1, fz_identity, {0, 40, 100, 60}},
        {"hole in a square", pathOf({rect(10, 10, 80, 80)}), 1, fz_identity, {40, 40, 60, 60}},
        {"corner of a triangle", pathOf({move(10, 10), line(90, 10), line(10, 90), closeIt()}), 1, fz_identity,
         {0, 0, 30, 30}},
        {"ring, even-odd", pathOf({rect(10, 10, 80, 80), rect(30, 30, 40, 40)}), 2, fz_identity, {20, 0, 50, 100}},
        {"scaled square", pathOf({rect(1, 1, 8, 8)}), 1, fz_scale(10, 10), {50, 20, 120, 40}},
        {"curved blob", pathOf({move(10, 50), curve({10, 100}, {90, 100}, {90, 50}), curve({90, 0}, {10, 0}, {10, 50})}),
         1, fz_identity, {40, 20, 70, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPageObjectList holder;
        holder.push_back(filledObject(c.path, c.fillMode, c.matrix));
        // A second object built from the same case, because the cut changes the one in the list.
        const auto before = filledObject(c.path, c.fillMode, c.matrix);
        ASSERT_TRUE(ClipPathObject(holder, static_cast<VTQPathObject*>(holder[0].get()), c.cut));
        // Without a stroke nothing is added: even the band that splits the square in two leaves
        // one object holding both parts.
        ASSERT_EQ(holder.size(), 1u);
        const auto& after = static_cast<const VTQPathObject&>(*holder[0]);
        EXPECT_TRUE(after.dirty);
        expectFillIsOldMinusRect(*before, after, c.cut);
    }
}

TEST(RedactPathClip, CutEdgeOfHalfCoveredSquareLiesOnTheRectangle)
{
    VTQPageObjectList holder;
    holder.push_back(filledObject(pathOf({rect(10, 10, 40, 40)})));
    auto* object = static_cast<VTQPathObject*>(holder[0].get());
    ASSERT_TRUE(ClipPathObject(holder, object, {30, 0, 80, 80}));
    const VTQRedactPoints pts = VTQRedactPointsFromPath(object->path, fz_identity);
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts[0].kind, VTQRedactPointKind::Move);
    for (const auto& p : pts)
        EXPECT_LE(p.p.x, 30.f);
    // Together with the upper bound above, this shows the square was cut exactly at 30, not short
    // of it. The comparison is exact, so the cut coordinate must be the rectangle's own value
    // rather than a rounded interpolation.
    EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [](const auto& p) { return p.p.x == 30.f; }));
}

TEST(RedactPathClip, PathWhollyInsideIsRemoved)
{
    VTQPageObjectList holder;
    holder.push_back(filledObject(pathOf({rect(40, 40, 10, 10)})));
    ASSERT_TRUE(ClipPathObject(holder, static_cast<VTQPathObject*>(holder[0].get()), {0, 0, 100, 100}));
    // An object with nothing left to draw is taken out of the list, and the call still reports
    // success.
    EXPECT_TRUE(holder.empty());
}

TEST(RedactPathClip, EdgePointsBelongToTheirSides)
{
    // On the left edge counts as inside, on the right edge as outside.
    EXPECT_TRUE(callleft({10, 0}, 10));
    EXPECT_FALSE(callright({20, 0}, 20));
    // The bottom and top follow the same half-open rule, so a point on the border gets one
    // definite side.
    EXPECT_TRUE(callbottom({0, 10}, 10));
    EXPECT_FALSE(calltop({0, 20}, 20));
}

// The stroke pieces of an object as segments, curves flattened.
double strokedLengthInside(const VTQPathObject& o, fz_rect r)
{
    double inside = 0;
    const VTQRedactPoints pts = VTQRedactPointsFromPath(o.path, o.matrix);
    fz_point prev{};
    for (size_t i = 0; i < pts.size(); ++i) {
        std::vector<fz_point> seg;
        if (pts[i].kind == VTQRedactPointKind::Move) {
            prev = pts[i].p;
            // A Move starts a new piece, so the gap between two pieces adds no length.
            continue;
        }
        if (pts[i].kind == VTQRedactPointKind::Line) {
            seg = {prev, pts[i].p};
        } else {
            seg.push_back(prev);
            for (int k = 1; k <= 64; ++k)
                seg.push_back(GetBezierPoint(prev, pts[i].p, pts[i + 1].p, pts[i + 2].p, k / 64.f));
            i += 2;
        }
        for (size_t k = 1; k < seg.size(); ++k) {
            const fz_point m{(seg[k - 1].x + seg[k].x) / 2, (seg[k - 1].y + seg[k].y) / 2};
            // Each segment counts whole or not at all, by its midpoint. The uncut line from (0,
            // 50) to (100, 50) has its midpoint at (50, 50) and would add 100. The 0.2 margin
            // ignores pieces that merely touch the border or stray over it through rounding.
            if (r.x0 + 0.2f < m.x && m.x < r.x1 - 0.2f && r.y0 + 0.2f < m.y && m.y < r.y1 - 0.2f)
                inside += std::hypot(seg[k].x - seg[k - 1].x, seg[k].y - seg[k - 1].y);
        }
        prev = seg.back();
    }
    return inside;
}

TEST(RedactPathClip, StrokedLineIsDrawnOutsideByANewObject)
{
    VTQPageObjectList holder;
    auto o = std::make_unique<VTQPathObject>();
    o->path = pathOf({move(0, 50), line(100, 50)});
    o->stroke = true;
    o->graphState.lineWidth = 3;
    // Line width and stream number are set so that the checks below can show the new stroke object
    // takes them over.
    o->contentStream = 2;
    holder.push_back(std::move(o));
    holder.push_back(filledObject(pathOf({rect(0, 0, 1, 1)})));  // a neighbour that stays after it
    ASSERT_TRUE(ClipPathObject(holder, static_cast<VTQPathObject*>(holder[0].get()), {40, 40, 60, 60}));
    ASSERT_EQ(holder.size(), 2u);  // the cut object fills nothing and is gone; its stroke replaces it
    const auto& line0 = static_cast<const VTQPathObject&>(*holder[0]);
    EXPECT_TRUE(line0.stroke);
    EXPECT_EQ(line0.fillMode, 0);
    EXPECT_EQ(line0.graphState.lineWidth, 3);
    EXPECT_EQ(line0.contentStream, 2);
    EXPECT_EQ(strokedLengthInside(line0, {40, 40, 60, 60}), 0);
    int moves = 0;
    for (const auto& p : VTQRedactPointsFromPath(line0.path, fz_identity))
        moves += p.kind == VTQRedactPointKind::Move;
    // One piece runs from 0 to 40 and the other from 60 to 100, each with its own Move.
    EXPECT_EQ(moves, 2);
}

TEST(RedactPathClip, FilledAndStrokedShapeKeepsFillAndGetsStrokeObject)
{
    const VTQPath blob = pathOf({move(10, 50), curve({10, 100}, {90, 100}, {90, 50}),
                                 curve({90, 0}, {10, 0}, {10, 50}), closeIt()});
    VTQPageObjectList holder;
    auto o = filledObject(blob);
    o->stroke = true;
    holder.push_back(std::move(o));
    const fz_rect cut{40, 60, 120, 120};
    ASSERT_TRUE(ClipPathObject(holder, static_cast<VTQPathObject*>(holder[0].get()), cut));
    ASSERT_EQ(holder.size(), 2u);
    const auto& fillPart = static_cast<const VTQPathObject&>(*holder[0]);
    const auto& strokePart = static_cast<const VTQPathObject&>(*holder[1]);
    // The stroke flag must go off here, or the old object would still outline its new fill, cut
    // edges included. The stroke follows at index 1, matching PDF's order of filling before
    // stroking.
    EXPECT_FALSE(fillPart.stroke);
    EXPECT_EQ(fillPart.fillMode, 1);
    EXPECT_TRUE(strokePart.stroke);
    EXPECT_EQ(strokedLengthInside(strokePart, cut), 0);
    expectFillIsOldMinusRect(*filledObject(blob), fillPart, cut);
}

TEST(RedactPathClip, ClosedStrokeThroughItsStartIsOnePiece)
{
    // The square starts outside at its lower left, runs through the rectangle on its top side and
    // closes: the stroke outside is one piece from the rectangle round to it again.
    VTQRedactPoints pts = VTQRedactPointsFromPath(pathOf({rect(10, 10, 80, 80)}), fz_identity);
    VTQRedactPoints out;
    SeparationStroke(out, pts, {40, 80, 60, 100});
    int moves = 0;
    for (const auto& p : out)
        moves += p.kind == VTQRedactPointKind::Move;
    // Cutting alone would give two pieces, one from (10, 10) to the rectangle and one from the
    // rectangle back to (10, 10). They must be joined at that corner, so the result begins at x =
    // 40 and ends at x = 60.
    EXPECT_EQ(moves, 1);
    ASSERT_FALSE(out.empty());
    EXPECT_NEAR(out.front().p.x, 40, 1e-4);
    EXPECT_NEAR(out.back().p.x, 60, 1e-4);
}

TEST(RedactPathClip, ListWithoutMoveIsEmptied)
{
    VTQRedactPoints pts{{{1, 1}, VTQRedactPointKind::Line, false}, {{2, 2}, VTQRedactPointKind::Line, false}};
    cleanpathpoint(pts);
    EXPECT_TRUE(pts.empty());
    VTQRedactPoints turned{{{1, 1}, VTQRedactPointKind::Line, false}, {{0, 0}, VTQRedactPointKind::Move, false}};
    cleanpathpoint(turned);
    // Here a Move exists but comes last; both points are kept and the list is turned so that it
    // starts with the Move.
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[0].kind, VTQRedactPointKind::Move);
}

TEST(RedactPathClip, ObjectNotInHolderIsRefused)
{
    VTQPageObjectList holder;
    auto stray = filledObject(pathOf({rect(0, 0, 10, 10)}));
    // The object must belong to the list passed in; otherwise the call returns false.
    EXPECT_FALSE(ClipPathObject(holder, stray.get(), {0, 0, 5, 5}));
}

}  // namespace
