/*
 * Checks how strokes are turned into shape records, and the geometry helpers around that. Strokes
 * are mostly built by walking along an ideal path with a seeded unsteady hand, then recognised,
 * and the record is compared with the path. Recognition keeps earlier strokes in a process-wide
 * ring of slots, with numberInput as the next one and pointsSave as the storage, and can join a
 * stroke to the line before it. Cases that should stand alone therefore take a fresh slot first,
 * while the history tests call the recogniser directly to control what comes before.
 */
#include "ShapeStrokes.h"

#include "shape/ShapeAdjust.h"
#include "shape/ShapeClassify.h"
#include "shape/ShapeDetect.h"
#include "shape/LineProcess.h"
#include "shape/ShapeGeometry.h"
#include "shape/Unitily.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using shapetest::Hand;
using shapetest::walk;

namespace {

// The history is the process's: each case starts in a slot after a stroke that was no line,
// so that it is neither joined to the case before it nor the first of a cycle, and a stroke
// after it still falls in the same cycle.
void freshSlot()
{
    // With ten slots the loop leaves numberInput between 1 and 8. From 8 it takes three strokes:
    // to 9, to 0 and then to 1.
    do {
        Unitily::recogniseWithPoints({{50, 50}});
    } while (numberInput == 0 || numberInput == kShapeHistorySlots - 1);
}

// Recognises a stroke on its own. A stroke meant to join the one before it must go to the
// recogniser directly, because the filler stroke here would come between them.
ShapeResult recognise(const std::vector<ShapeVertex>& stroke)
{
    freshSlot();
    return Unitily::recogniseWithPoints(stroke);
}

// Frees the point array, which fold lines hold on the heap, and clears the record so that the
// stale pointer cannot be used again.
void release(ShapeResult& r)
{
    if (r.type == kShapeFoldLine)
        delete[] r.output.fold.points;
    r = {};
}

double dist(ShapePoint a, ShapeVertex b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// Each expected corner is within `tolerance` of some corner of the result.
void expectCorners(const ShapePoint* got, int count, const std::vector<ShapeVertex>& want, double tolerance)
{
    // Goes through the wanted corners, so neither the starting corner nor the direction of the
    // result matters. With no corner in the result the distance stays at 1e9 and the check fails.
    for (const ShapeVertex& w : want) {
        double nearest = 1e9;
        for (int i = 0; i < count; ++i)
            nearest = std::min(nearest, dist(got[i], w));
        EXPECT_LT(nearest, tolerance) << "corner (" << w.x << ", " << w.y << ")";
    }
}

// Takes the previous corner, the corner itself and the next one, in this order.
float cornerAngle(ShapePoint a, ShapePoint b, ShapePoint c)
{
    return AngleTwoLine(a, b, c);
}

bool finite(float v)
{
    return std::isfinite(v);
}

bool resultIsFinite(const ShapeResult& r)
{
    const ShapeResult::Output& o = r.output;
    auto pts = [](const ShapePoint* p, int n) {
        for (int i = 0; i < n; ++i)
            if (!finite(p[i].x) || !finite(p[i].y))
                return false;
        return true;
    };
    // The type decides which member of the output is read; types without a case here, such as no
    // shape, pass unread.
    switch (r.type) {
    case kShapeLine:
        return pts(&o.line.start, 1) && pts(&o.line.end, 1);
    case kShapeTriangle:
        return pts(o.triangle.corners, 3);
    case kShapeRectangle:
        return pts(o.rect.corners, 4) && std::isfinite(o.rect.angle);
    case kShapeCircle:
        return pts(&o.circle.centre, 1);
    case kShapeEllipse:
        return pts(&o.ellipse.centre, 1) && finite(o.ellipse.width) && finite(o.ellipse.height)
               && std::isfinite(o.ellipse.angle);
    case kShapeFoldLine:
        return pts(o.fold.points, o.fold.count);
    case kShapeQuadrangle:
    case kShapeParallelogram:
    // Arrow corners are read through the quad member, while the history test uses output.arrow;
    // this check relies on both naming the same points.
    case kShapeArrow:
        return pts(o.quad.corners, 4);
    default:
        return true;
    }
}

// Goes round from the corner with the smallest x and y, then turns all four about the centre. A
// 200 by 200 square at (250, 250) starts at (150, 150) and goes on to (350, 150).
std::vector<ShapeVertex> rectangleCorners(ShapeVertex centre, double w, double h, double degrees)
{
    return shapetest::turned({{centre.x - w / 2, centre.y - h / 2},
                              {centre.x + w / 2, centre.y - h / 2},
                              {centre.x + w / 2, centre.y + h / 2},
                              {centre.x - w / 2, centre.y + h / 2}},
                             centre, degrees);
}

struct StrokeCase {
    std::string name;
    std::vector<ShapeVertex> path;  // the shape as meant; the hand walks along it
    Hand hand;
    // The first type is the one that the check can read; the others are accepted without a further
    // look.
    std::vector<int32_t> types;  // accepted types
    // May be empty, in which case the type and finite numbers are all that is tested.
    std::function<void(const ShapeResult&)> check;
};

// Builds the table of strokes with one small helper for each family of shapes. Seeds are part of
// the cases: another seed gives another hand and could bring a result outside the tolerances.
std::vector<StrokeCase> strokeCases()
{
    std::vector<StrokeCase> cases;
    auto line = [&](const char* name, ShapeVertex a, ShapeVertex b, unsigned seed, bool level) {
        // The check copies its points, because it runs after this function has returned and its
        // locals are gone.
        cases.push_back({name, {a, b}, {seed}, {kShapeLine}, [a, b, level](const ShapeResult& r) {
                             EXPECT_LT(dist(r.output.line.start, a), 4);
                             // A nearly level or upright line comes out exactly so.
                             const ShapePoint s = r.output.line.start, e = r.output.line.end;
                             if (level) {
                                 EXPECT_TRUE(s.y == e.y || s.x == e.x);
                             }
                             // A straightened line has moved its end sideways, so only the
                             // distance along it is compared. The nearly level line is drawn to y
                             // 208 but ends near 200, which would already break a plain distance
                             // limit of 4.
                             const double along = level && s.y == e.y ? std::fabs(e.x - b.x)
                                                  : level           ? std::fabs(e.y - b.y)
                                                                    : dist(e, b);
                             EXPECT_LT(along, 4);
                         }});
    };
    line("line nearly level", {100, 200}, {420, 208}, 1, true);
    line("line nearly upright", {300, 100}, {306, 400}, 2, true);
    line("line at 30 degrees", {100, 100}, {360, 250}, 3, false);
    line("line at 45 degrees falling", {400, 100}, {150, 350}, 4, false);
    line("short line", {200, 200}, {260, 240}, 5, false);

    auto fold = [&](const char* name, std::vector<ShapeVertex> path, unsigned seed) {
        cases.push_back({name, path, {seed}, {kShapeFoldLine}, [path](const ShapeResult& r) {
                             // A wrong count leaves just this lambda, so the comparison is skipped
                             // but the caller still releases the result.
                             ASSERT_EQ(r.output.fold.count, int(path.size()));
                             expectCorners(r.output.fold.points, r.output.fold.count, path, 12);
                         }});
    };
    fold("fold line with two corners", {{100, 100}, {300, 110}, {120, 300}, {330, 310}}, 8);
    fold("fold line with three corners", {{100, 100}, {260, 110}, {250, 260}, {410, 250}, {400, 400}}, 9);

    // The last argument adds what is special about the triangle, after the corners have been
    // matched.
    auto triangle = [&](const char* name, std::vector<ShapeVertex> corners, unsigned seed,
                        std::function<void(const ShapeResult&)> more) {
        cases.push_back({name, shapetest::polygon(corners), {seed}, {kShapeTriangle},
                         [corners, more](const ShapeResult& r) {
                             expectCorners(r.output.triangle.corners, 3, corners, 14);
                             more(r);
                         }});
    };
    triangle("right triangle", {{100, 100}, {100, 350}, {340, 350}}, 8, [](const ShapeResult& r) {
        const ShapePoint* c = r.output.triangle.corners;
        // Two sides are exactly level and upright, so the right angle is exact.
        int level = 0, upright = 0;
        // The index wraps, so the third side runs from the last corner back to the first.
        for (int i = 0; i < 3; ++i) {
            level += c[i].y == c[(i + 1) % 3].y;
            upright += c[i].x == c[(i + 1) % 3].x;
        }
        EXPECT_EQ(level, 1);
        EXPECT_EQ(upright, 1);
    });
    triangle("isosceles triangle", {{250, 80}, {390, 330}, {110, 330}}, 9, [](const ShapeResult& r) {
        const ShapePoint* c = r.output.triangle.corners;
        const double d[3] = {shapeDistance(c[0], c[1]), shapeDistance(c[1], c[2]), shapeDistance(c[2], c[0])};
        // Takes the best matching pair of sides, as the result may start at any corner. The path
        // has legs of about 286.5 and a base of 280, so a limit of 1 asks for two sides that were
        // really made equal.
        const double closest = std::min({std::fabs(d[0] - d[1]), std::fabs(d[1] - d[2]), std::fabs(d[2] - d[0])});
        EXPECT_LT(closest, 1.0);
    });
    triangle("plain triangle", {{120, 140}, {420, 90}, {230, 330}}, 10, [](const ShapeResult&) {});

    // The corners are the expected result. The extra turn is applied to the drawn path alone, so a
    // slightly tilted drawing can be compared with an upright rectangle.
    auto rectangle = [&](const char* name, std::vector<ShapeVertex> corners, unsigned seed, bool axis,
                         double drawnTurn = 0) {
        // The middle of a diagonal is the centre, whichever way the rectangle is turned.
        const ShapeVertex centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        cases.push_back({name, shapetest::polygon(shapetest::turned(corners, centre, drawnTurn)), {seed}, {kShapeRectangle},
                         [corners, axis](const ShapeResult& r) {
                             const ShapePoint* c = r.output.rect.corners;
                             // A limit of 10 leaves room for the tilted case: the corners of a 300
                             // by 160 rectangle lie 170 from its centre and move about 5.9 when it
                             // turns by 2 degrees.
                             expectCorners(c, 4, corners, 10);
                             // For corner 0 the neighbours are 3 and 1; adding 3 instead of
                             // subtracting 1 keeps the index from going negative.
                             for (int i = 0; i < 4; ++i)
                                 EXPECT_NEAR(cornerAngle(c[(i + 3) % 4], c[i], c[(i + 1) % 4]), 90, 0.01);
                             // The loop condition includes the flag, so rectangles meant to be
                             // turned skip this test.
                             for (int i = 0; axis && i < 4; ++i) {
                                 EXPECT_TRUE(c[i].x == c[(i + 1) % 4].x || c[i].y == c[(i + 1) % 4].y);
                             }
                         }});
    };
    rectangle("square", rectangleCorners({250, 250}, 200, 200, 0), 11, true);
    rectangle("rectangle", rectangleCorners({300, 250}, 320, 180, 0), 12, true);
    // Turned by less than 5 degrees, it is set upright about one corner, keeping its sides.
    rectangle("rectangle turned 2 degrees", rectangleCorners({300, 250}, 300, 160, 0), 13, true, 2);
    rectangle("square turned 30 degrees", rectangleCorners({300, 300}, 220, 220, 30), 14, false);
    rectangle("rectangle turned 60 degrees", rectangleCorners({300, 300}, 300, 150, 60), 15, false);

    // In a parallelogram both diagonals share their middle, so the sums of opposite corners agree:
    // 100 + 400 = 300 + 200 in x, and 300 + 120 on both diagonals in y. The check below uses this.
    const std::vector<ShapeVertex> slanted{{100, 300}, {300, 300}, {400, 120}, {200, 120}};
    cases.push_back({"parallelogram", shapetest::polygon(slanted), {16}, {kShapeParallelogram},
                     [slanted](const ShapeResult& r) {
                         const ShapePoint* c = r.output.quad.corners;
                         expectCorners(c, 4, slanted, 14);
                         // Opposite sides are parallel and equal.
                         EXPECT_NEAR(c[0].x + c[2].x, c[1].x + c[3].x, 0.01);
                         EXPECT_NEAR(c[0].y + c[2].y, c[1].y + c[3].y, 0.01);
                     }});
    const std::vector<ShapeVertex> kite{{100, 250}, {300, 100}, {450, 300}, {130, 400}};
    // Drawn fast: a long stroke of many points is thinned to every sixth or so, which cuts
    // its corners by tens of units.
    cases.push_back({"quadrangle", shapetest::polygon(kite), {20, 0.6, 10, 22}, {kShapeQuadrangle},
                     [kite](const ShapeResult& r) { expectCorners(r.output.quad.corners, 4, kite, 14); }});

    cases.push_back({"circle", shapetest::ellipse({300, 300}, 120, 120, 0), {18}, {kShapeCircle},
                     [](const ShapeResult& r) {
                         EXPECT_LT(dist(r.output.circle.centre, {300, 300}), 5);
                         EXPECT_NEAR(r.output.circle.radius, 120, 6);
                     }});
    cases.push_back({"small circle", shapetest::ellipse({200, 200}, 45, 45, 0, 0.15), {19}, {kShapeCircle},
                     [](const ShapeResult& r) { EXPECT_NEAR(r.output.circle.radius, 45, 4); }});
    // The path takes half axes and the result gives full ones, so 180 and 90 come back as 360 and
    // 180. The larger and smaller are compared, because it is not fixed which one is the width.
    cases.push_back({"ellipse", shapetest::ellipse({300, 250}, 180, 90, 0), {20}, {kShapeEllipse},
                     [](const ShapeResult& r) {
                         const ShapeEllipse& e = r.output.ellipse;
                         EXPECT_LT(dist(e.centre, {300, 250}), 6);
                         EXPECT_NEAR(std::max(e.width, e.height), 360, 10);
                         EXPECT_NEAR(std::min(e.width, e.height), 180, 10);
                     }});
    // The ellipse helper takes its angle in radians, unlike the turning of the rectangles above,
    // which is given in degrees.
    cases.push_back({"ellipse turned 40 degrees", shapetest::ellipse({300, 300}, 170, 80, 40 * M_PI / 180), {21},
                     {kShapeEllipse}, [](const ShapeResult& r) {
                         const ShapeEllipse& e = r.output.ellipse;
                         EXPECT_LT(dist(e.centre, {300, 300}), 8);
                         EXPECT_NEAR(std::max(e.width, e.height), 340, 14);
                         EXPECT_NEAR(std::min(e.width, e.height), 160, 14);
                     }});

    // Not shapes: nothing, or a fold line, which is not drawn unless asked for.
    std::vector<ShapeVertex> scribble;
    // A seeded engine gives the same scribble on every run with the same standard library.
    std::mt19937 rng(22);
    std::uniform_real_distribution<double> anywhere(100, 400);
    for (int i = 0; i < 14; ++i)
        scribble.push_back({anywhere(rng), anywhere(rng)});
    cases.push_back({"scribble", scribble, {22}, {kShapeNone, kShapeFoldLine}, nullptr});
    std::vector<ShapeVertex> eight;
    // Walks 201 points along a curve that crosses itself at (300, 300). The factor 0.985 stops it
    // at about 355 degrees, so the ends do not quite meet.
    for (int i = 0; i <= 200; ++i) {
        const double t = 2 * M_PI * i / 200 * 0.985;
        eight.push_back({300 + 150 * std::sin(t), 300 + 150 * std::sin(t) * std::cos(t)});
    }
    cases.push_back({"figure eight", eight, {23}, {kShapeNone, kShapeFoldLine}, nullptr});
    return cases;
}

}  // namespace

TEST(ShapeRecognition, HandDrawnStrokesBecomeTheirShapes)
{
    for (const StrokeCase& c : strokeCases()) {
        SCOPED_TRACE(c.name);
        ShapeResult r = recognise(walk(c.path, c.hand));
        // A wrong type is reported without leaving the loop body, so the result is still released
        // below.
        EXPECT_TRUE(std::find(c.types.begin(), c.types.end(), r.type) != c.types.end()) << "type " << r.type;
        EXPECT_TRUE(resultIsFinite(r));
        // The check reads the output member of the first type; run on another type it would read
        // the wrong one.
        if (c.check && r.type == c.types.front())
            c.check(r);
        release(r);
    }
}

TEST(ShapeRecognition, DegenerateStrokesGiveFiniteResults)
{
    std::vector<ShapeVertex> equal(20, ShapeVertex{120, 80});
    std::vector<ShapeVertex> outAndBack = walk({{100, 100}, {400, 300}, {100, 100}}, {31});
    // Three laps go right, left and right again between x 200 and 400 at the same height: 63
    // points that enclose no area.
    std::vector<ShapeVertex> zeroAreaLoop;
    for (int lap = 0; lap < 3; ++lap)
        for (int i = 0; i <= 20; ++i)
            zeroAreaLoop.push_back({200.0 + 10 * (lap % 2 ? 20 - i : i), 150.0});
    const std::vector<ShapeVertex> canvasBorder = walk(
        shapetest::polygon({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, 0), {32, 0.0, 40, 120});
    const std::vector<ShapeVertex> bottomEdge = walk({{0, 3000}, {4000, 3000}}, {33, 0.0, 20, 60});
    const std::vector<ShapeVertex> diagonal{{0, 0}, {4000, 3000}};
    const std::vector<ShapeVertex> corners{{4000, 3000}, {0, 0}, {4000, 0}, {0, 3000}, {4000, 3000}, {0, 0}};

    // Two points count as a line, and so do three, even when they bend as in (10, 10), (20, 12),
    // (15, 20). Where no type is listed, the result just has to be finite.
    struct Case {
        const char* name;
        std::vector<ShapeVertex> points;
        std::vector<int32_t> types;  // empty: any
    } cases[] = {
        {"no point", {}, {kShapeNone}},
        {"one point", {{10, 10}}, {kShapeNone}},
        {"two points", {{10, 10}, {200, 40}}, {kShapeLine}},
        {"three points", {{10, 10}, {20, 12}, {15, 20}}, {kShapeLine}},
        {"all points equal", equal, {kShapeNone}},
        {"collinear out and back", outAndBack, {kShapeNone, kShapeFoldLine}},
        {"zero-area loop", zeroAreaLoop, {}},
        {"canvas border", canvasBorder, {}},
        {"canvas bottom edge", bottomEdge, {kShapeLine}},
        {"canvas diagonal", diagonal, {kShapeLine}},
        {"corner to corner", corners, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSlot();
        // Read after the filler strokes, so the stroke under test is the single thing that can
        // move it.
        const int32_t slot = numberInput;
        ShapeResult r = Unitily::recogniseWithPoints(c.points);
        if (!c.types.empty()) {
            EXPECT_TRUE(std::find(c.types.begin(), c.types.end(), r.type) != c.types.end()) << "type " << r.type;
        }
        EXPECT_TRUE(resultIsFinite(r));
        // An empty stroke leaves the history as it was.
        EXPECT_EQ(numberInput, c.points.empty() ? slot : (slot + 1) % kShapeHistorySlots);
        release(r);
    }
}

// A stroke drawn right after a line turns both into an arrow if it looks like a barb at one of the
// line's ends.
TEST(ShapeRecognition, HistoryJoinsABarbToTheLineBefore)
{
    // The shaft rises by 2 over 300 units and is made level, so the tips below are expected at y
    // 300 and not 302.
    const std::vector<ShapeVertex> shaft = walk({{100, 300}, {400, 302}}, {41});
    // The barbs touch the tip at different moments: the first starts there, the second ends there,
    // and the V has it in the middle.
    struct Case {
        const char* name;
        std::vector<ShapeVertex> barb;
        ShapeVertex tip;
    } cases[] = {
        {"straight barb at the end", walk({{402, 298}, {360, 262}}, {42, 0.3}), {400, 300}},
        {"straight barb at the start", walk({{140, 262}, {103, 297}}, {43, 0.3}), {100, 300}},
        {"V at the end", walk({{365, 268}, {398, 300}, {365, 333}}, {44, 0.3}), {400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fresh slot is at most 8, so the barb that follows still falls in the same cycle as
        // the shaft.
        ShapeResult line = recognise(shaft);
        ASSERT_EQ(line.type, kShapeLine);
        // Straightened, and the saved stroke with it.
        EXPECT_EQ(line.output.line.start.y, line.output.line.end.y);
        // Calls the recogniser directly, because a filler stroke in between would break the pair.
        ShapeResult arrow = Unitily::recogniseWithPoints(c.barb);
        ASSERT_EQ(arrow.type, kShapeArrow);
        const ShapePoint* a = arrow.output.arrow.corners;
        // Corner 1 is the tip, and corners 2 and 3 are the ends of the barbs.
        EXPECT_LT(dist(a[1], c.tip), 3);
        // The barbs end 20 units back from the tip, 10 units either side of the shaft.
        for (int i = 2; i < 4; ++i) {
            EXPECT_NEAR(std::fabs(a[i].x - a[1].x), 20, 0.01);
            EXPECT_NEAR(std::fabs(a[i].y - a[1].y), 10, 0.01);
        }
        release(arrow);
    }
}

TEST(ShapeRecognition, HistoryKeepsTenSlotsAndStartsEachCycleAfresh)
{
    // Fills up the current cycle, so that the count below begins at slot 0.
    while (numberInput != 0)
        Unitily::recogniseWithPoints({{50, 50}});
    for (int i = 0; i < kShapeHistorySlots - 1; ++i)
        Unitily::recogniseWithPoints({{50, 50}, {50 + double(i), 60}});
    EXPECT_EQ(numberInput, kShapeHistorySlots - 1);
    // Nine strokes went into slots 0 to 8, and their points must still be held.
    for (int i = 0; i < kShapeHistorySlots - 1; ++i)
        EXPECT_NE(pointsSave[i].points, nullptr);
    // The tenth stroke is a line; the cycle ends with it and every slot is released.
    ShapeResult line = Unitily::recogniseWithPoints(walk({{100, 300}, {400, 302}}, {45}));
    ASSERT_EQ(line.type, kShapeLine);
    // The tenth stroke wraps the number from 9 back to 0.
    EXPECT_EQ(numberInput, 0);
    for (const ShapeSavedPoints& slot : pointsSave)
        EXPECT_EQ(slot.points, nullptr);
    // So the first stroke of the new cycle is not joined to it, nor straightened.
    ShapeResult barb = Unitily::recogniseWithPoints(walk({{402, 298}, {360, 262}}, {42, 0.3}));
    // The same barb became an arrow in the test before; here the shaft is gone from the history,
    // so it stays a line.
    EXPECT_EQ(barb.type, kShapeLine);
    release(barb);
}

TEST(ShapeGeometry, PrimitivesKeepTheirDocumentedValues)
{
    // The barbs end 20 back from the tip at (100, 0), which gives x 80, and 10 to either side.
    const ShapeFourPoints arrow = OutputArrow_1(100, {0, 0}, {100, 0});
    EXPECT_FLOAT_EQ(arrow.corners[2].x, 80);
    EXPECT_FLOAT_EQ(std::fabs(arrow.corners[2].y), 10);
    EXPECT_FLOAT_EQ(-arrow.corners[3].y, arrow.corners[2].y);

    ShapePoint head[4];
    // The second argument divides the length: 100 / 5 = 20 back from the tip, and 100 / (2 * 5 *
    // 1.732), about 5.77, to the side.
    OutputArrow(head, 5, 100, {0, 0}, {100, 0});
    EXPECT_FLOAT_EQ(head[2].x, 80);
    EXPECT_NEAR(std::fabs(head[2].y), 100 / (2 * 5 * std::sqrt(3.0)), 1e-4);
    EXPECT_NEAR(IntersectionTwoLineFab({0, 0}, {10, 10}, {5, 0}, {0, 5}), 90, 1e-3);
    // The second line runs the opposite way and still gives 0, not 180: lines are compared without
    // their direction.
    EXPECT_NEAR(IntersectionTwoLineFab({0, 0}, {10, 10}, {30, 30}, {0, 0}), 0, 1e-2);
    // Neighbouring numbers form the runs 3 to 5, 9, and 12 to 13. That makes three entries, with
    // the first and the last run reduced to their final numbers.
    const int32_t runs[] = {3, 4, 5, 9, 12, 13};
    int32_t collapsed[6];
    ASSERT_EQ(CombinePoint(0, runs, 6, collapsed), 3);
    EXPECT_EQ(collapsed[0], 5);
    EXPECT_EQ(collapsed[2], 13);
    const ShapePoint vee[] = {{0, 0}, {50, 50}, {90, 0}, {100, 10}};
    // Vertex 2 at (90, 0) is 5 away from the second point. The best distance to the first point is
    // about 51, from vertex 1, so the second point wins and nearB is 1.
    const ShapeNearestVertex nearest = NearestInflexion({0, 60}, {95, 0}, vee, 4);
    EXPECT_EQ(nearest.index, 2);
    EXPECT_EQ(nearest.nearB, 1);

    // A rise of 10 over 290 counts as level, so the end takes the y of the start. Below, 3 across
    // over 190 counts as upright, and a slope of 45 degrees is left alone.
    const ShapeTwoPoints level = AdjustLine({10, 10}, {300, 20});
    EXPECT_EQ(level.end.x, 300);
    EXPECT_EQ(level.end.y, 10);
    const ShapeTwoPoints upright = AdjustLine({10, 10}, {13, 200});
    EXPECT_EQ(upright.end.x, 10);
    const ShapeTwoPoints slanted = AdjustLine({10, 10}, {110, 110});
    EXPECT_EQ(slanted.end.y, 110);

    // The long side is sqrt(200 * 200 + 3 * 3) = 200.0225 and keeps its length. The left corners
    // therefore move to x 300 - 200.0225 = 99.98 and take their heights, 203 and 103, from the
    // right ones.
    ShapeRect rect{{{100, 100}, {100, 200}, {300, 203}, {300, 103}}, 0};
    const ShapeRect straight = AdjusRectangle(rect);
    EXPECT_FLOAT_EQ(straight.corners[3].y, 103);
    EXPECT_NEAR(straight.corners[1].x, 300 - 200.0225, 0.001);
    EXPECT_FLOAT_EQ(straight.corners[1].y, 203);
    EXPECT_NEAR(straight.corners[0].x, 99.98, 0.01);
    EXPECT_FLOAT_EQ(straight.corners[0].y, 103);

    // The first side rises by 3 over 200 and is made level by moving its second corner; the third
    // corner keeps its x.
    const ShapeTriCorners tri = AdjustTriangle({100, 100}, {300, 103}, {200, 280});
    EXPECT_EQ(tri.b.y, 100);
    EXPECT_EQ(tri.c.x, 200);

    EXPECT_EQ(JudgeThreePt_P({0, 0}, {10, 0.9f}, {20, 0}), 1);
    EXPECT_EQ(JudgeFourPt_P({0, 0}, {100, 0}, {100, 50}, {0, 50}), 2);
    const ShapePoint inner[] = {{10, 10}, {50, 5}, {110, 60}, {20, 80}};
    EXPECT_FLOAT_EQ(InnerPoint_P(inner, 4).x, 20);
    EXPECT_FLOAT_EQ(InnerPoint_P(inner, 4).y, 80);
    // Equal x values leave the slope without a finite value, and the angle is expected to be 90.
    EXPECT_FLOAT_EQ(judgeTheta({5, 10}, {5, -40}), 90);

    std::vector<ShapePoint> line(19), out;
    for (int i = 0; i < 19; ++i)
        line[size_t(i)] = {float(i), 0};
    // One point more makes the difference here: 18 points are thinned to 2, and 19 give 4.
    EXPECT_EQ(UniformSampling(line.data(), 18, out, 5), 2);
    EXPECT_EQ(UniformSampling(line.data(), 19, out, 5), 4);
    // The gaps are 15.9, 20 and 45 long and receive 0, 1 and 3 extra points, so 4 points become 8.
    const ShapePoint gaps[] = {{0, 0}, {15.9f, 0}, {35.9f, 0}, {80.9f, 0}};
    EXPECT_EQ(SubjoinPoints(gaps, 4, out), 4 + 0 + 1 + 3);
}

TEST(ShapeGeometry, ShapePointsAreDabsOneUnitApart)
{
    const ShapeVertex segment[] = {{0, 0}, {10, 0}};
    // A length of 10 gives 11 dabs at steps of 10 / 11. The last one stops a step before the end
    // point, which is why it stays below 10.
    const std::vector<LPPoint> dabs = LineProcess::processLineWithType(LineProcess::Polygon, segment, 7, 2);
    ASSERT_EQ(dabs.size(), 11u);
    EXPECT_FLOAT_EQ(dabs[1].position.x, 10.0f / 11);
    EXPECT_LT(dabs.back().position.x, 10);
    EXPECT_EQ(dabs[3].radius, 7);
    EXPECT_EQ(dabs[3].controlParams.pressure, 1);

    const ShapeVertex triangle[] = {{0, 0}, {30, 0}, {0, 40}};
    const std::vector<LPPoint> closed = LineProcess::processLineWithType(LineProcess::Polygon, triangle, 1, 3);
    // The closing side first.
    EXPECT_EQ(closed.front().position.x, 0);
    EXPECT_EQ(closed.front().position.y, 40);
    // Points are taken in pairs: 0 to 5 and 10 to 15 give 6 dabs each, 12 together. The fifth
    // point has no partner and is left out.
    const ShapeVertex five[] = {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {99, 99}};
    EXPECT_EQ(LineProcess::processLineWithType(LineProcess::Segments, five, 1, 5).size(), 12u);

    const std::vector<ShapeVertex> outline = CreateEllipses(125, 100, 100, 40, 40, 0);
    ASSERT_EQ(outline.size(), 125u);
    // The outline starts at angle 0, at centre plus half axis: 100 + 40 = 140.
    EXPECT_FLOAT_EQ(float(outline[0].x), 140);
    EXPECT_EQ(CreateArc(10, 0, 0, 40, 20, 0, 1, 0.5f).size(), 10u);
    // A width of 0 gives no dabs at all.
    EXPECT_TRUE(LineProcess::processEllipsesWithCenter({0, 0}, 0, 10, 0, 1).empty());
}

TEST(ShapeGeometry, LinearSystemsSolveWithAZeroPivot)
{
    // Regular, but its first pivot is 0: elimination without row exchange divides by it.
    double a[25] = {0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 4, 1, 0, 0, 0, 1, 5};
    // The matrix is stored by rows. Row 0 says 2 * x1 = 4, row 1 gives x0 = 1 and row 2 gives x2 =
    // 3. The last two, 4 * x3 + x4 = 9 and x3 + 5 * x4 = 11, lead to 34 / 19 and 35 / 19.
    const double b[5] = {4, 1, 9, 9, 11};
    double x[5] = {};
    ASSERT_EQ(SeekSolutionOfEquation(a, b, x), 1);
    const double want[5] = {1, 2, 3, 34.0 / 19, 35.0 / 19};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(x[i], want[i], 1e-9);
    double identity[25] = {};
    for (int i = 0; i < 5; ++i)
        identity[i * 6] = 1;
    EXPECT_EQ(Fun(5, identity), 1);
    // Two equal rows: singular, and the solution is left alone.
    a[5 * 2 + 0] = 1, a[5 * 2 + 1] = 0, a[5 * 2 + 2] = 0;
    // A marker value: it must still be there after the failed call.
    x[0] = 42;
    EXPECT_EQ(SeekSolutionOfEquation(a, b, x), 0);
    EXPECT_EQ(x[0], 42);
    // The console form, answered with a size out of range first.
    std::istringstream answers("7 2  0 1  2 0  3 8");
    std::ostringstream printed;
    double small[2] = {};
    // Size 7 is refused and asked for again, then 2 is taken. The rows 0 1 and 2 0 with the right
    // side 3 8 mean x1 = 3 and 2 * x0 = 8, so the answer is 4 3. The array must have room for the
    // size that is accepted.
    _DebugSeekSolutionOfEquation(small, answers, printed);
    EXPECT_EQ(small[0], 4);
    EXPECT_EQ(small[1], 3);
    EXPECT_NE(printed.str().find("Solution: 4 3"), std::string::npos);
    // Two points are too few for a fold line and give no shape.
    const ShapePoint few[] = {{0, 0}, {1, 1}};
    EXPECT_EQ(RecogniseCurveFoldLine_1(few, 2).type, kShapeNone);
}

TEST(ShapeRecognition, PostedShapePointsReachTheObserver)
{
    std::string name;
    std::vector<ShapeVertex> got;
    // The observer writes to locals of this test by reference, so it has to be removed before they
    // go out of scope.
    Unitily::setShapeObserver([&](const std::string& n, const std::vector<ShapeVertex>& points) {
        name = n;
        got = points;
    });
    // The floats are x and y in turn, and the count passed with them is in points: four floats
    // make two. The values are exact in binary, so they can be compared for equality after
    // conversion.
    const float pairs[] = {1.5f, 2, 30, 40.25f};
    PostShape(pairs, 2);
    Unitily::setShapeObserver({});
    EXPECT_EQ(name, "NeedDrawShapeNotification");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].x, 1.5);
    EXPECT_EQ(got[1].y, 40.25);
}
