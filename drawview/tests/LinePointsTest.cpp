/*
 * Feeds input points to the stroke generator and checks the dabs it returns: their spacing,
 * radius, pressure and speed. A stroke is started with one point and extended by appending calls,
 * whose first argument marks the last point; after a call the dabs of that segment can be fetched.
 * The generator works on one selected parameter record and keeps the stroke between calls, so
 * strokes cannot be interleaved. Tests that change parameters therefore select a record of their
 * own first.
 */
#include "line/LinePoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A record of its own per test, selected while the test runs.
struct GeneratorRecord {
    _LPParaObj record;
    GeneratorRecord() { lpSetParaObj(&record); }
    // Deselects the record before its storage goes away; otherwise the generator would keep a
    // pointer to a dead object.
    ~GeneratorRecord() { lpSetParaObj(nullptr); }
};

// Runs a whole stroke and gathers its dabs. The list must not be empty, since its first point
// starts the stroke; a single point would append nothing and give no dabs.
std::vector<LPPoint> strokeThrough(const std::vector<LPPosition>& points, float pressure = 1, float altitude = 1)
{
    std::vector<LPPoint> dabs;
    lpStartLineWithParams(points.front(), pressure, altitude);
    for (size_t i = 1; i < points.size(); ++i) {
        lpAppendingLineWithParams(i + 1 == points.size(), points[i], pressure, altitude);
        // Holds the dabs of the latest call, so they are copied out before the next point is
        // appended.
        const auto& made = lpLastLineSegmentPoints();
        dabs.insert(dabs.end(), made.begin(), made.end());
    }
    return dabs;
}

// Gives level points at y 10. The small tolerance keeps the last point in spite of float rounding;
// a step that does not divide the length stops short, so 200 by 7 ends at 196.
std::vector<LPPosition> horizontal(float to, float step)
{
    std::vector<LPPosition> points;
    for (float x = 0; x <= to + 1e-3f; x += step)
        points.push_back({x, 10});
    return points;
}

}  // namespace

TEST(LinePointsTest, PropertiesReadBackAndUnknownIdentifiersDoNothing)
{
    // With no record selected, reads still work and give the default values checked below.
    lpSetParaObj(nullptr);
    EXPECT_FLOAT_EQ(lpGetPropertyf(kLPRadius), 20.0f);
    EXPECT_FLOAT_EQ(lpGetPropertyf(kLPPointsDistance), 0.15f);
    EXPECT_TRUE(lpGetPropertyb(kLPSmoothEnabled));
    GeneratorRecord own;
    lpSetPropertyf(kLPRadius, 7);
    lpSetPropertyi(kLPTrackNum, 3);
    lpSetPropertyf(kLPRadiusControlPressure, 0.5f);
    EXPECT_FLOAT_EQ(own.record.radius, 7);
    EXPECT_EQ(lpGetPropertyi(kLPTrackNum), 3);
    EXPECT_FLOAT_EQ(own.record.radiusControl.pressure, 0.5f);
    // These identifiers name no property: there is no address for them, writes are ignored and
    // reads give 0.
    for (int id : {0, 4, 12, 19, 21, -1}) {
        EXPECT_EQ(lpGetPropertyPointer(id), nullptr);
        lpSetPropertyf(id, 9);
        lpSetPropertyi(id, 9);
        EXPECT_EQ(lpGetPropertyf(id), 0.0f);
        EXPECT_EQ(lpGetPropertyi(id), 0);
    }
    // A float written through the integer accessor, or a flag through the float one, is refused.
    lpSetPropertyi(kLPRadius, 99);
    lpSetPropertyf(kLPSmoothEnabled, 0.0f);
    EXPECT_FLOAT_EQ(own.record.radius, 7);
    EXPECT_TRUE(own.record.smoothEnabled);
}

TEST(LinePointsTest, TrackNumHoldsBackSegments)
{
    GeneratorRecord own;
    own.record.trackNum = 2;
    lpStartLine({0, 0});
    std::vector<unsigned> counts;
    for (int i = 1; i <= 6; ++i)
        counts.push_back(lpAppendingLine(0, {float(10 * i), 0}) > 0 ? 1 : 0);
    // Two points are held back and the third releases a segment, so points 3 and 6 make dabs.
    EXPECT_EQ(counts, (std::vector<unsigned>{0, 0, 1, 0, 0, 1}));
    // The closing flag releases the segment at once, although only one point has come since the
    // last one.
    EXPECT_GT(lpAppendingLine(1, {70, 0}), 0u);
    // A new start also begins the count afresh and drops the dabs of the stroke before it.
    lpStartLine({0, 0});
    EXPECT_EQ(lpAppendingLine(0, {5, 0}), 0u);
    EXPECT_TRUE(lpLastLineSegmentPoints().empty());
}

TEST(LinePointsTest, WithoutSpacingEachSegmentIsOneDabAtTheInputPoint)
{
    GeneratorRecord own;
    own.record.pointsDistanceEnabled = false;
    own.record.speedSencitive = 1;
    lpStartLineWithParams({0, 0}, 0.5f, 1);
    ASSERT_EQ(lpAppendingLineWithParams(0, {4, 0}, 1.0f, 0.5f), 1u);
    const LPPoint dab = lpLastLineSegmentPoints()[0];
    EXPECT_FLOAT_EQ(dab.position.x, 4);
    // Pressure is smoothed with 0.8 of the old value and 0.2 of the new: 0.8 * 0.5 + 0.2 * 1 =
    // 0.6. Altitude is taken over unsmoothed.
    EXPECT_FLOAT_EQ(dab.controlParams.pressure, 0.8f * 0.5f + 0.2f);
    EXPECT_FLOAT_EQ(dab.controlParams.altitude, 0.5f);
    EXPECT_FLOAT_EQ(dab.controlParams.speed, 1);
}

TEST(LinePointsTest, TheSpeedFactorFollowsTheMovementPerInputPoint)
{
    // Movements below 5 give 1; from 5 on the factor is 1 - movement / 50, not below 0. So 5 gives
    // 0.9, 25 gives 0.5, and 60 would give -0.2 and becomes 0.
    const std::pair<float, float> cases[] = {{4, 1}, {4.99f, 1}, {5, 0.9f}, {25, 0.5f}, {60, 0}};
    for (const auto& [movement, factor] : cases) {
        GeneratorRecord own;
        own.record.pointsDistanceEnabled = false;
        own.record.speedSencitive = 1;
        lpStartLine({0, 0});
        ASSERT_EQ(lpAppendingLine(0, {movement, 0}), 1u);
        EXPECT_NEAR(lpLastLineSegmentPoints()[0].controlParams.speed, factor, 1e-5) << movement;
    }
}

TEST(LinePointsTest, AClickIsOneDabWithTheStartPressure)
{
    GeneratorRecord own;
    own.record.endRadius = 0;
    const std::vector<LPPoint> dabs = strokeThrough({{5, 5}, {5, 5}}, 0.3f);
    ASSERT_EQ(dabs.size(), 1u);
    EXPECT_FLOAT_EQ(dabs[0].position.x, 5);
    EXPECT_FLOAT_EQ(dabs[0].controlParams.pressure, 0.3f);
}

TEST(LinePointsTest, NoPressureStaysNoPressureAndDoesNotShapeTheRadius)
{
    GeneratorRecord own;
    // Pressure is given full control of the radius, so a -1 taken for a real pressure would show
    // up in it; the expected radius is 0.6 * 20 = 12 throughout.
    own.record.radiusControl.pressure = 1;
    own.record.endRadius = 0;
    const std::vector<LPPoint> dabs = strokeThrough(horizontal(100, 10), -1);
    ASSERT_FALSE(dabs.empty());
    for (const LPPoint& dab : dabs) {
        EXPECT_EQ(dab.controlParams.pressure, -1);
        EXPECT_FLOAT_EQ(dab.radius, 0.6f * 20);
    }
}

TEST(LinePointsTest, DabsAreSpacedByTheirRadiusAlongTheStroke)
{
    struct Case {
        bool smooth;
        float spacing;
        float minSpacing;
    };
    // In the third case the step is at most 0.01 * 20 = 0.2, below the floor of 0.5, so the floor
    // sets the gap.
    for (const Case c : {Case{false, 0.15f, 0.5f}, Case{true, 0.15f, 0.5f}, Case{false, 0.01f, 0.5f}, Case{true, 1.0f, 0.5f}}) {
        GeneratorRecord own;
        own.record.smoothEnabled = c.smooth;
        own.record.pointsDistance = c.spacing;
        own.record.minPointsDistance = c.minSpacing;
        own.record.endRadius = 0;
        const std::vector<LPPosition> input = horizontal(200, 7);
        const std::vector<LPPoint> dabs = strokeThrough(input);
        ASSERT_GT(dabs.size(), 10u);
        // The first gap and the last two are left out, as the ends of a stroke need not keep the
        // regular step.
        for (size_t i = 2; i + 2 < dabs.size(); ++i) {
            const float gap = dabs[i].position.x - dabs[i - 1].position.x;
            // Within a piece the step has a floor; the first step of a piece has none.
            const float step = c.spacing * dabs[i - 1].radius;
            const float floored = std::max(c.minSpacing, step);
            // Either step is accepted, because the dabs do not tell where a new piece begins.
            EXPECT_TRUE(std::fabs(gap - floored) < 0.02f || std::fabs(gap - step) < 0.02f)
                << i << " gap " << gap << " smooth " << c.smooth << " spacing " << c.spacing;
            EXPECT_FLOAT_EQ(dabs[i].position.y, 10);
        }
        // The spacing seldom lands exactly on the last input point, so the stroke may stop up to
        // one step away from it.
        EXPECT_NEAR(dabs.back().position.x, input.back().x, std::max(c.minSpacing, c.spacing * dabs.back().radius) + 0.01f);
    }
}

TEST(LinePointsTest, TheStartTaperCapsTheRadiusUpToTheControlLength)
{
    GeneratorRecord own;
    own.record.smoothEnabled = false;
    own.record.minRadius = own.record.maxRadius = 1;  // every dab would have the full radius
    own.record.startRadius = 0.2f;
    // An end radius of 0 switches the end taper off; the radius is expected to stay 20 up to the
    // last dab.
    own.record.endRadius = 0;
    const std::vector<LPPoint> dabs = strokeThrough(horizontal(300, 10));
    bool passed = false;
    for (const LPPoint& dab : dabs) {
        // The stroke runs level from x 0, so x is also the length drawn so far. The cap rises from
        // 0.2 to 1 of the radius over 100 units: at 50 it is 20 * 0.6 = 12.
        const float u = dab.position.x;
        if (u <= 100) {
            EXPECT_LE(dab.radius, 20 * (0.2f + 0.8f * u / 100) + 1e-3f) << u;
        } else {
            passed = true;
            EXPECT_FLOAT_EQ(dab.radius, 20) << u;
        }
    }
    EXPECT_TRUE(passed);
}

TEST(LinePointsTest, TheEndTaperRunsToTheEndRadiusAlongTheLastPiece)
{
    GeneratorRecord own;
    own.record.smoothEnabled = false;
    own.record.minRadius = own.record.maxRadius = 1;
    lpStartLine({0, 0});
    lpAppendingLine(0, {50, 0});
    // The taper starts from the radius of the previous piece's last dab, so it is read before the
    // closing call replaces the dabs.
    const float before = lpLastLineSegmentPoints().back().radius;
    ASSERT_GT(lpAppendingLine(1, {100, 0}), 2u);
    const std::vector<LPPoint> last = lpLastLineSegmentPoints();
    const float from = last.front().position.x;
    for (const LPPoint& dab : last) {
        // The last piece runs from x 50 to 100. At 75, t is 0.5 and the radius lies halfway
        // between the earlier one and 0.1 * 20 = 2.
        const float t = (dab.position.x - 50) / 50;
        EXPECT_NEAR(dab.radius, before + (0.1f * 20 - before) * t, 1e-3f) << dab.position.x;
    }
    EXPECT_GE(from, 50);
    EXPECT_LT(last.back().radius, before);
}

TEST(LinePointsTest, JitterStaysWithinItsShareAndAboveTheMinimum)
{
    GeneratorRecord own;
    own.record.smoothEnabled = false;
    own.record.minRadius = 0.65f;
    own.record.maxRadius = 1;
    own.record.endRadius = 0;
    own.record.radiusTingle = 0.3f;
    // A fixed seed makes the jitter repeat from run to run.
    lpSeedRandom(169);
    const std::vector<LPPoint> dabs = strokeThrough(horizontal(200, 10));
    const float full = (0.65f + 1) / 2 * 20;
    float smallest = full, largest = 0;
    for (const LPPoint& dab : dabs) {
        // The full radius is 0.825 * 20 = 16.5. A jitter of 0.3 alone could take it to 11.55, but
        // the minimum of 0.65 * 20 = 13 holds it up.
        EXPECT_GE(dab.radius, std::max(0.7f * full, 0.65f * 20) - 1e-4f);
        EXPECT_LT(dab.radius, full);
        smallest = std::min(smallest, dab.radius);
        largest = std::max(largest, dab.radius);
    }
    EXPECT_LT(smallest + 0.5f, largest) << "the radius varies";
}

TEST(LinePointsTest, ANearlyStraightControlPointMakesAStraightPiece)
{
    EXPECT_TRUE(lp3PositionInLineWithOrder({0, 0}, {5, 0.01f}, {10, 0}));
    EXPECT_FALSE(lp3PositionInLineWithOrder({0, 0}, {5, 1}, {10, 0}));
    EXPECT_FALSE(lp3PositionInLineWithOrder({0, 0}, {15, 0}, {10, 0}));  // beyond the end
    float A, B, C;
    lpGetParaOfBezierLength({0, 0}, {5, 5}, {10, 0}, &A, &B, &C);
    const float length = lpLengthOfQuadraticBezierGivenParam(A, B, C, 1);
    // The arc of this parabola is about 11.48 long.
    EXPECT_NEAR(length, 11.478f, 0.01f);
    // The curve is symmetric, so half its length is reached at the middle, t = 0.5.
    const float half = lpGetTInBezierGivenLengthAndParam(A, B, C, length / 2, 0);
    EXPECT_NEAR(half, 0.5f, 0.002f);
}
