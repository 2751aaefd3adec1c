/*
 * Checks the formulas that turn a dab's pressure, altitude and speed into its size, flow, angle,
 * count and colour: first with no control, then with controls, then with random jitter. dabWith
 * supplies the same dab at (10, 20) with radius 8 throughout. Some state outlives a call: Radian
 * remembers its last angle, and the debug tables stay on until DebugTables turns them off.
 */
#include "line/BrushDynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

LPPoint dabWith(float pressure, float altitude = 0.5f, float speed = 1)
{
    LPPoint point;
    point.position = {10, 20};
    point.radius = 8;
    point.controlParams = {pressure, altitude, speed};
    return point;
}

// Switching back in the destructor restores normal random numbers even when a test leaves early,
// so later tests are not affected.
struct DebugTables {
    DebugTables() { SetDebugModel(1); }
    ~DebugTables() { SetDebugModel(0); }
};

}  // namespace

TEST(BrushDynamicsTest, DirectionAnglesAndTheirMemory)
{
    const float pi = float(M_PI);
    EXPECT_FLOAT_EQ(Radian({0, 0}, {1, 1}), pi / 4);
    // Straight left gives -pi, where atan2 with a positive zero would give +pi.
    EXPECT_FLOAT_EQ(Radian({0, 0}, {-1, 0}), -pi);
    EXPECT_FLOAT_EQ(Radian({0, 0}, {0, 2}), pi / 2);
    // Depends on the call just before it, which left pi / 2 behind; reordering these lines changes
    // the expected value.
    EXPECT_FLOAT_EQ(Radian({3, 3}, {3, 3}), pi / 2) << "two equal positions keep the last angle";
    EXPECT_FLOAT_EQ(Radian({0, 0}, {0, -2}), -pi / 2);
}

TEST(BrushDynamicsTest, ColourConversions)
{
    struct Case {
        RgbType rgb;
        HsvType hsv;
    };
    // Pure red is expected at hue 1, not 0; hue 0 goes to grey, which has no hue of its own.
    for (const Case& c : {Case{{1, 0, 0}, {1, 1, 1}}, Case{{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}}, Case{{0, 1, 0}, {1 / 3.0f, 1, 1}}}) {
        const HsvType hsv = Rgb_to_Hsv(c.rgb);
        EXPECT_NEAR(hsv.h, c.hsv.h, 1e-5);
        EXPECT_NEAR(hsv.s, c.hsv.s, 1e-5);
        EXPECT_NEAR(hsv.v, c.hsv.v, 1e-5);
    }
    // The way back matches: hue 1 is exact red, hue 0 is red with 0.01 of green, and a negative
    // hue comes out black.
    const RgbType red = Hsv_to_Rgb({1, 1, 1});
    EXPECT_NEAR(red.r, 1, 1e-5);
    EXPECT_NEAR(red.g, 0, 1e-5);
    const RgbType nearRed = Hsv_to_Rgb({0, 1, 1});
    EXPECT_NEAR(nearRed.g, 0.01f, 1e-5);
    const RgbType none = Hsv_to_Rgb({-0.1f, 1, 1});
    EXPECT_EQ(none.r + none.g + none.b, 0);
}

TEST(BrushDynamicsTest, WithoutAControlTheBaseValuesStand)
{
    const LPControlParams none;
    const LPPoint point = dabWith(0.3f);
    EXPECT_FLOAT_EQ(ControlResponse(point, none, 1), 1);
    EXPECT_EQ(distributionCountTingleBlock(point, 5, 0, 3, none), 5u);
    EXPECT_FLOAT_EQ(roundnessTingleBlock(point, 0.4f, 0, 0, 3, none), 1);
    EXPECT_EQ(TextureIndexTingle(point, 6, false, 3, none), 0u);
    // With the flag false the result is a full turn above 0.5, which is the same direction; with
    // it true it is 0.5 + 0.25 = 0.75 and no turn is added.
    EXPECT_FLOAT_EQ(RadianTingle(point, 0.5f, 0, 0, false, 3, none), 0.5f + 2 * float(M_PI));
    EXPECT_FLOAT_EQ(RadianTingle(point, 0.5f, 0.25f, 9, true, 3, none), 0.75f);
}

TEST(BrushDynamicsTest, ControlsFollowPressureSpeedAndAltitude)
{
    const LPControlParams pressure{1, 0, 0};
    EXPECT_NEAR(ControlResponse(dabWith(1), pressure, 1), 1, 1e-5);
    EXPECT_NEAR(ControlResponse(dabWith(0), pressure, 1), 0, 1e-5);
    EXPECT_NEAR(ControlResponse(dabWith(-1), pressure, 1), 1, 1e-5) << "no pressure ignores the weight";
    const LPControlParams lighter{-1, 0, 0};
    EXPECT_NEAR(ControlResponse(dabWith(1), lighter, 1), 0, 1e-5);
    const LPControlParams speed{0, 0, 1};
    EXPECT_NEAR(ControlResponse(dabWith(1, 0.5f, 0.25f), speed, 1), 0.5f, 1e-5);
    const LPControlParams altitude{0, 0.3f, 0};
    // 0.5 + 0.3 x 1.0 = 0.8, above the 0.5 passed as the limit.
    EXPECT_NEAR(ControlResponse(dabWith(1, 1.0f), altitude, 0.5f), 0.8f, 1e-5) << "the altitude adds past the limit";
    // A point's roundness follows the control across its three spans.
    EXPECT_NEAR(roundnessTingleBlock(dabWith(0), 0.4f, 0, 0, 1, pressure), 0, 1e-5);
    EXPECT_NEAR(roundnessTingleBlock(dabWith(1), 0.4f, 0, 0, 1, pressure), 1, 1e-5);
}

TEST(BrushDynamicsTest, FlowDecaysOverTheFirstPoints)
{
    const LPControlParams none;
    // Point 5 of a decay over 10 keeps half of 0.8. From point 10 on the flow stays at 0 and does
    // not turn negative, and a decay length of 0 switches the decay off.
    EXPECT_FLOAT_EQ(flowTingleBlock(dabWith(1), 0.8f, 0, 10, 0, 1, 5, none), 0.4f);
    EXPECT_FLOAT_EQ(flowTingleBlock(dabWith(1), 0.8f, 0, 10, 0, 1, 10, none), 0);
    EXPECT_FLOAT_EQ(flowTingleBlock(dabWith(1), 0.8f, 0, 10, 0, 1, 30, none), 0);
    EXPECT_FLOAT_EQ(flowTingleBlock(dabWith(1), 0.8f, 0, 0, 0, 1, 30, none), 0.8f);
    // The function's pressure term starts at the minimum, the callable's at one minus the weight.
    const LPControlParams half{0.5f, 0, 0};
    // At zero pressure the first gives the minimum, 0.2, and the second 1 - 0.5 = 0.5.
    EXPECT_NEAR(FlowTingle(dabWith(0), 1, 0, 0, 0.2f, 1, 3, half), 0.2f, 1e-5);
    EXPECT_NEAR(flowTingleBlock(dabWith(0), 1, 0, 0, 0.2f, 1, 3, half), 0.5f, 1e-5);
}

TEST(BrushDynamicsTest, JitteredValuesStayInTheirRanges)
{
    // A fixed seed makes the 400 draws repeat from run to run, which matters for the exact set of
    // counts checked after the loop.
    srand48(169);
    const LPControlParams none;
    std::set<uint64_t> counts;
    for (int i = 0; i < 400; ++i) {
        counts.insert(distributionCountTingleBlock(dabWith(1), 1, 2, uint64_t(i), none));
        const float size = radiusTingleBlock(10, 4, 0.5f);
        // The bound of 7 lies half way from 10 down to 4, as the jitter of 0.5 allows.
        EXPECT_GE(size, 7.0f);
        EXPECT_LE(size, 10.0f);
        const LPPosition at = positionTingleBlock(dabWith(1), 2, false, i, 0, none);
        // At angle 0 the offset runs along y, at most half of distribution x radius.
        EXPECT_FLOAT_EQ(at.x, 10);
        EXPECT_LE(std::fabs(at.y - 20), 8.0f + 1e-4f);
        const float flow = flowTingleBlock(dabWith(1), 0.5f, 0.4f, 0, 0, 1, i, none);
        // A jitter of 0.4 spreads evenly about 0.5, by 0.2 to either side.
        EXPECT_GE(flow, 0.3f - 1e-5f);
        EXPECT_LT(flow, 0.7f + 1e-5f);
    }
    // A base of 1 with jitter 2 could reach -1, but the lowest count is 0; a negative value would
    // wrap to a huge unsigned one and break the match. All four counts must turn up.
    EXPECT_EQ(counts, (std::set<uint64_t>{0, 1, 2, 3}));
    EXPECT_EQ(DistributionCountTingle(dabWith(1), 9, 2, 1, none), 1u) << "the first point draws one dab";
}

TEST(BrushDynamicsTest, TheDebugTablesRepeat)
{
    DebugTables debug;
    // The index wraps at 1024, so the loop below covers the whole table.
    EXPECT_FLOAT_EQ(PreRandD(1025), PreRandD(1));
    EXPECT_FLOAT_EQ(PreRandD(1), 0.8405f);
    EXPECT_EQ(PreRandI(0), 423);
    for (int i = 0; i < 1024; ++i) {
        EXPECT_GE(PreRandD(i), 0.0011f);
        EXPECT_LE(PreRandD(i), 0.9995f);
        EXPECT_GE(PreRandI(i), 2);
        EXPECT_LE(PreRandI(i), 1023);
    }
    const LPControlParams none;
    const RgbType a = ColorTingle(dabWith(1), {1, 0, 0}, {0, 0, 1}, 1, 7, none);
    const RgbType b = ColorTingle(dabWith(1), {1, 0, 0}, {0, 0, 1}, 1, 7, none);
    EXPECT_FLOAT_EQ(a.r, b.r);
    // The table value at index 7 is the share of the first colour, red, and the rest goes to blue;
    // the same index therefore gives the same colour.
    EXPECT_FLOAT_EQ(a.r, PreRandD(7));
    EXPECT_FLOAT_EQ(a.b, 1 - PreRandD(7));
}
