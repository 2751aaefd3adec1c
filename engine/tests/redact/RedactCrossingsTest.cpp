// Crossings of segments and cubic curves with lines and rectangle edges, against values worked
// out by hand, and the pieces of curves between two parameters.
#include "redact/VTQRedactCrossings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks each crossing routine on input whose answer has a closed form. Segment tests compare the
// returned points directly, while curve tests get back parameters, turn them into points with
// GetBezierPoint and check that these lie on the line or edge. This tolerance is for those curve
// points, in coordinate units. Parameters are held to 0.01 and segment points to 1e-4.
constexpr float kTol = 0.1f;

struct LineCase {
    const char* name;
    fz_point p0, p1;
    // The line is y = v when `horizontal` is true and x = v otherwise.
    float v;
    bool horizontal;
    bool found;
    fz_point at;
};

TEST(RedactCrossings, SegmentWithLine)
{
    // The first two rows fix the end rule: a crossing at p1 counts, one at p0 does not, so a joint
    // shared by two segments of a path is not reported by both. A segment lying along the line has
    // no crossing. For "falling across y", t = (10 - 2.5) / 10 = 0.75, which gives x = 7.5.
    const LineCase cases[] = {
        {"end on the far line", {0, 0}, {10, 0}, 10, false, true, {10, 0}},
        {"start on the line", {0, 0}, {10, 0}, 0, false, false, {}},
        {"diagonal across x", {0, 0}, {10, 20}, 4, false, true, {4, 8}},
        {"diagonal across y", {0, 0}, {10, 20}, 5, true, true, {2.5f, 5}},
        {"falling across y", {0, 10}, {10, 0}, 2.5f, true, true, {7.5f, 2.5f}},
        {"along the line", {0, 3}, {10, 3}, 3, true, false, {}},
        {"parallel to x", {5, 0}, {5, 10}, 2, false, false, {}},
        {"short of the line", {0, 0}, {4, 4}, 6, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stale point must be gone afterwards even when nothing is found, so the routine has
        // to replace the list's content rather than append to it.
        std::vector<fz_point> out{{99, 99}};
        EXPECT_EQ(Get_LineWithLine(c.p0, c.p1, c.v, out, c.horizontal), c.found);
        ASSERT_EQ(out.size(), c.found ? 1u : 0u);
        if (c.found) {
            EXPECT_NEAR(out[0].x, c.at.x, 1e-4);
            EXPECT_NEAR(out[0].y, c.at.y, 1e-4);
        }
    }
}

struct RectLineCase {
    const char* name;
    fz_point p0, p1;
    std::vector<fz_point> expected;  // nearest to p0 first
};

TEST(RedactCrossings, SegmentWithRectangle)
{
    const fz_rect r{10, 10, 20, 20};
    // A false result does not mean the segment is outside: "wholly inside" expects it too, as does
    // a line passing exactly through two corners. For "in through the bottom", y goes from 4 to 16
    // and meets 10 at t = 0.5, where x = 15.
    const RectLineCase cases[] = {
        {"through left and right", {0, 15}, {30, 15}, {{10, 15}, {20, 15}}},
        {"backwards through", {30, 15}, {0, 15}, {{20, 15}, {10, 15}}},
        {"into the top", {15, 30}, {15, 15}, {{15, 20}}},
        {"through a corner", {0, 0}, {30, 30}, {}},
        {"in through the bottom", {12, 4}, {18, 16}, {{15, 10}}},
        {"wholly inside", {12, 12}, {18, 18}, {}},
        {"passing by", {0, 25}, {30, 25}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fz_point> out;
        EXPECT_EQ(Get_LineWithRect(c.p0, c.p1, r, out), !c.expected.empty());
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].x, c.expected[i].x, 1e-4);
            EXPECT_NEAR(out[i].y, c.expected[i].y, 1e-4);
        }
    }
}

// A cubic whose y runs as a known function of t: the straight line from (0, 0) to (30, 30) drawn
// as a curve has B(t) = (30t, 30t); the arch (0,0) (0,40) (40,40) (40,0) has
// x(t) = 120t^2 - 80t^3 and y(t) = 120t(1 - t).
struct Cubic {
    fz_point p0, c1, c2, p3;
};
constexpr Cubic kStraight{{0, 0}, {10, 10}, {20, 20}, {30, 30}};
constexpr Cubic kArch{{0, 0}, {0, 40}, {40, 40}, {40, 0}};

// With end points at y = 0 and both controls at 40, the Bernstein sum is 120t(1 - t)^2 + 120t^2(1
// - t), which reduces to this.
float archY(float t) { return 120 * t * (1 - t); }
float archX(float t) { return 120 * t * t - 80 * t * t * t; }

// The t in [0, 0.5] with archY(t) = y, and its mirror 1 - t.
float archRoot(float y) { return (1 - std::sqrt(1 - y / 30)) / 2; }

struct CurveLineCase {
    const char* name;
    Cubic c;
    float v;
    bool horizontal;
    std::vector<float> expected;  // crossing parameters
};

TEST(RedactCrossings, CurveWithLine)
{
    // The arch's middle is x(0.5) = 30 - 10 = 20, a single place that is expected twice in the
    // result, so callers must cope with repeated parameters. For y = 20, archRoot gives about
    // 0.211 and its mirror 0.789, in ascending order.
    const CurveLineCase cases[] = {
        {"straight curve across x", kStraight, 12, false, {0.4f}},
        {"arch across y twice", kArch, 20, true, {archRoot(20), 1 - archRoot(20)}},
        {"arch across its middle x", kArch, 20, false, {0.5f, 0.5f}},
        {"arch above its top", kArch, 31, true, {}},
        {"beyond the control points", kStraight, 40, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> out;
        EXPECT_EQ(Get_BezierWithLine(c.c.p0, c.c.c1, c.c.c2, c.c.p3, c.v, out, c.horizontal), !c.expected.empty());
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            const fz_point at = GetBezierPoint(c.c.p0, c.c.c1, c.c.c2, c.c.p3, out[i]);
            // This is the tighter check: where the curve moves 30 units per unit of t, an error of
            // 0.01 in t already shifts the point by 0.3.
            EXPECT_NEAR(c.horizontal ? at.y : at.x, c.v, kTol);
            EXPECT_NEAR(out[i], c.expected[i], 0.01);
        }
    }
}

TEST(RedactCrossings, CurveTangentToLineIsReported)
{
    // The arch's top touches y = 30 at t = 0.5 without crossing; the search reports the contact.
    std::vector<float> out;
    EXPECT_TRUE(Get_BezierWithLine(kArch.p0, kArch.c1, kArch.c2, kArch.p3, 30, out, true));
    // The number of contacts is left open, and y is tested instead of t because the curve is flat
    // here: any t within about 0.029 of 0.5 still lies within 0.1 of the top.
    for (float t : out)
        EXPECT_NEAR(archY(t), 30, kTol);
}

TEST(RedactCrossings, CurveWithRectangle)
{
    // The arch enters by the left side at y 25.7, leaves and re-enters by the top y = 28 and
    // leaves by the right side.
    const fz_rect r{10, 0, 30, 28};
    std::vector<float> out;
    ASSERT_TRUE(Get_BezierWithRect(kArch.p0, kArch.c1, kArch.c2, kArch.p3, r, out));
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
    for (float t : out) {
        const fz_point at = GetBezierPoint(kArch.p0, kArch.c1, kArch.c2, kArch.p3, t);
        const bool onSide = std::fabs(at.x - r.x0) < kTol || std::fabs(at.x - r.x1) < kTol;
        // The line y = 28 extends past the rectangle, so x must be bounded too. The sides need no
        // such bound, since x only grows along the arch and meets each side line once, below the
        // top edge.
        const bool onTop = std::fabs(at.y - r.y1) < kTol && at.x >= r.x0 - kTol && at.x <= r.x1 + kTol;
        EXPECT_TRUE(onSide || onTop) << "t " << t << " at " << at.x << "," << at.y;
    }
    // Every true crossing is found: x = 10, y = 25 (twice), x = 30.
    auto near = [&](float want) {
        // Matches any entry, so repeated parameters do no harm. The wanted values, about 0.326,
        // 0.371, 0.629 and 0.674, are far enough apart that one entry cannot satisfy two of them.
        return std::any_of(out.begin(), out.end(), [&](float t) { return std::fabs(t - want) < 0.01f; });
    };
    const float tTop = archRoot(28);
    EXPECT_TRUE(near(tTop));
    EXPECT_TRUE(near(1 - tTop));
    const auto xRoot = [](float x) {  // archX is increasing on [0, 1]
        float lo = 0, hi = 1;
        // Bisection keeps archX(lo) below x, starting from archX(0) = 0 and archX(1) = 40; 60
        // halvings exhaust the precision of a float.
        for (int i = 0; i < 60; ++i) {
            const float m = (lo + hi) / 2;
            (archX(m) < x ? lo : hi) = m;
        }
        return lo;
    };
    EXPECT_TRUE(near(xRoot(10)));
    EXPECT_TRUE(near(xRoot(30)));

    std::vector<float> none;
    // The arch reaches no further than x = 40, so a rectangle starting at 50 is missed entirely.
    EXPECT_FALSE(Get_BezierWithRect(kArch.p0, kArch.c1, kArch.c2, kArch.p3, fz_rect{50, 0, 60, 10}, none));
    EXPECT_TRUE(none.empty());
}

TEST(RedactCrossings, PieceOfCurveFollowsTheCurve)
{
    fz_point q0, q1, q2, q3;
    // The full range 0 to 1 must give back the original control points.
    GetNew_Bezier(kArch.p0, kArch.c1, kArch.c2, kArch.p3, 0, 1, q0, q1, q2, q3);
    for (auto [got, want] : {std::pair{q0, kArch.p0}, {q1, kArch.c1}, {q2, kArch.c2}, {q3, kArch.p3}}) {
        EXPECT_NEAR(got.x, want.x, 1e-3);
        EXPECT_NEAR(got.y, want.y, 1e-3);
    }
    GetNew_Bezier(kArch.p0, kArch.c1, kArch.c2, kArch.p3, 0.2f, 0.7f, q0, q1, q2, q3);
    // Parameter s on the piece stands for 0.2 + 0.5s on the whole, so 0.5 maps to 0.45. Two cubics
    // that agree at four parameters are the same curve, so five samples cover the entire piece.
    for (float s : {0.f, 0.25f, 0.5f, 0.9f, 1.f}) {
        const fz_point piece = GetBezierPoint(q0, q1, q2, q3, s);
        const fz_point whole = GetBezierPoint(kArch.p0, kArch.c1, kArch.c2, kArch.p3, 0.2f + 0.5f * s);
        EXPECT_NEAR(piece.x, whole.x, 1e-3);
        EXPECT_NEAR(piece.y, whole.y, 1e-3);
    }
}

TEST(RedactCrossings, CurveAppendedToPointList)
{
    VTQRedactPoints list;
    BezierToPoints(list, {0, 0}, {1, 1}, {2, 2}, {3, 3}, false);
    BezierToPoints(list, {3, 3}, {4, 4}, {5, 5}, {6, 6}, true);
    // The first call adds a Move and three Bezier points; the second, with its flag true,
    // continues from (3, 3) and adds only three more, 4 + 3 = 7.
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].kind, VTQRedactPointKind::Move);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_EQ(list[i].kind, VTQRedactPointKind::Bezier);
    EXPECT_EQ(list[6].p.x, 6);
}

}  // namespace
