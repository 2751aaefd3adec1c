/*
 * Checks the geometry behind annotation gestures: snapping, resizing, moving, boxes made by a
 * click, rotation and the loupe. Each test runs tables of named cases through functions that take
 * all they need as arguments, so cases can be added or reordered freely. On the page y grows
 * upwards: a rectangle's y is its bottom edge and a drag down has a negative y. Handles are bit
 * masks, 1 for left, 2 for bottom, 4 for right and 8 for top, with corners as sums, such as 6 for
 * bottom-right.
 */
#include "pdfview/TPDFAnnotationGestureRules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TPDFAnnotationGestureRules;

namespace {

// Compares the four parts one by one, so that a failure names both the case and the part that is
// off. The tolerance takes up floating-point noise but no real shift.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

void expectPoint(const QPointF& actual, const QPointF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

// Spans 0 to 300 and 0 to 400, whereas kCropped spans 50 to 350 and 100 to 500. A rule that took
// the width for the right edge would pass on the first and fail on the second.
const QRectF kPage(0, 0, 300, 400);
const QRectF kCropped(50, 100, 300, 400);  // a crop box whose origin is not 0

}  // namespace

TEST(GestureRulesTest, SnapAndPlacement)
{
    // The direction decides the axis: 10 by 3 is about 17 degrees and goes flat, 10 by 5 is about
    // 27 degrees and goes to the diagonal. There the smaller length counts and the signs stay, so
    // (-10, -9) gives (-9, -9).
    struct Case {
        const char* what;
        QPointF point, anchor, expected;
    } cases[] = {
        {"10 right 3 up snaps horizontal", {10, 3}, {0, 0}, {10, 0}},
        {"10 right 5 up snaps to 45 degrees", {10, 5}, {0, 0}, {5, 5}},
        {"steep goes vertical", {1, 10}, {0, 0}, {0, 10}},
        {"10, 9 takes the smaller magnitude", {10, 9}, {0, 0}, {9, 9}},
        {"down-left keeps its signs", {-10, -9}, {0, 0}, {-9, -9}},
        {"about another anchor", {17, 13}, {0, 10}, {17, 10}},
        {"on the anchor", {4, 4}, {4, 4}, {4, 4}},
    };
    for (const auto& c : cases)
        expectPoint(snappedPoint(c.point, c.anchor), c.expected, c.what);

    // 10 + 7.6 = 17.6 and 10 + 3.2 = 13.2 are both rounded down, giving 17 and 13.
    expectPoint(placeDraggedPoint({10, 10}, {7.6, 3.2}, kPage), {17, 13}, "rounded down");
    // 10 - 40 = -30 lies off the page, so x is held at 0; points may lie on the very edge.
    expectPoint(placeDraggedPoint({10, 10}, {-40, 0}, kPage), {0, 10}, "held on the left edge");
    // x is 60 - 40 = 20, held at 50; y is 120 + 500 = 620, held at the top edge, 100 + 400 = 500.
    expectPoint(placeDraggedPoint({60, 120}, {-40, 500}, kCropped), {50, 500}, "held in a crop box");
}

TEST(GestureRulesTest, LineAndMeasureLineEnds)
{
    // Handle 1 drags the start and 4 the end. The dragged end is placed first and snapped
    // afterwards: (10, 10) moves to (17, 13), and Shift then levels it with the start at y 10,
    // giving (17, 10).
    struct Case {
        const char* what;
        QPointF start, end, offset;
        int64_t handle;
        bool shift;
        std::optional<std::pair<QPointF, QPointF>> expected;
    } cases[] = {
        {"end with Shift goes horizontal", {0, 10}, {10, 10}, {7.6, 3.2}, 4, true, std::make_pair(QPointF(0, 10), QPointF(17, 10))},
        {"end without Shift", {0, 10}, {10, 10}, {7.6, 3.2}, 4, false, std::make_pair(QPointF(0, 10), QPointF(17, 13))},
        {"start moves with bit 1", {0, 10}, {10, 10}, {5, 5}, 1, false, std::make_pair(QPointF(5, 15), QPointF(10, 10))},
        {"end to 10, 9 with Shift", {0, 0}, {0, 0}, {10, 9}, 4, true, std::make_pair(QPointF(0, 0), QPointF(9, 9))},
        {"onto the other end changes nothing", {0, 10}, {10, 10}, {-10, 0}, 4, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = resizedLinePoints(c.start, c.end, c.offset, c.handle, c.shift, kPage);
        // Both sides must agree on whether there is a result before either is dereferenced. No
        // result means that the drag is refused, as when the two ends would meet.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            expectPoint(got->first, c.expected->first, c.what);
            expectPoint(got->second, c.expected->second, c.what);
        }
    }

    // The leader of a left-to-right measure: 12 above gives 12, 12 below −12.
    const auto above = resizedMeasureLine({10, 50}, {110, 50}, {10, 50}, {110, 50}, {0, 12}, 32, false, kPage);
    // Two optionals are checked before use: the line itself and its leader length, which an end
    // drag leaves empty.
    ASSERT_TRUE(above && above->leadLength);
    EXPECT_DOUBLE_EQ(*above->leadLength, 12);
    const auto below = resizedMeasureLine({10, 50}, {110, 50}, {10, 50}, {110, 50}, {0, -12}, 32, false, kPage);
    ASSERT_TRUE(below && below->leadLength);
    EXPECT_DOUBLE_EQ(*below->leadLength, -12);
    const auto end = resizedMeasureLine({10, 50}, {110, 50}, {10, 50}, {110, 50}, {5, 0}, 4, false, kPage);
    ASSERT_TRUE(end);
    // Empty rather than 0, which sets "leader not touched" apart from a leader of no length.
    EXPECT_FALSE(end->leadLength);
    expectPoint(end->end, {115, 50}, "measure end");
    // 110 - 100 = 10 puts the end on the start at x 10, and a line of no length is refused.
    EXPECT_FALSE(resizedMeasureLine({10, 50}, {110, 50}, {10, 50}, {110, 50}, {-100, 0}, 4, false, kPage))
        << "dragged back onto its start";
    EXPECT_DOUBLE_EQ(distanceFromPointToLine({0, 5}, {0, 0}, {10, 0}), 5);
}

TEST(GestureRulesTest, PolylineVertices)
{
    const QList<QPointF> points{{10, 10}, {50, 10}};
    // An index equal to the number of points adds a vertex, measured from the last one: (50, 10)
    // plus (10, 30) is (60, 40). Shift snaps a vertex being added to its predecessor, while one
    // being edited moves freely.
    struct Case {
        const char* what;
        int64_t index;
        bool active, shift;
        QPointF offset;
        std::optional<QList<QPointF>> expected;
    } cases[] = {
        {"a vertex moves", 0, true, false, {5, 5}, QList<QPointF>{{15, 15}, {50, 10}}},
        {"past the end appends from the last", 2, false, false, {10, 30}, QList<QPointF>{{10, 10}, {50, 10}, {60, 40}}},
        {"appended with Shift snaps to the previous", 2, false, true, {10, 3}, QList<QPointF>{{10, 10}, {50, 10}, {60, 10}}},
        {"an edited vertex does not snap", 1, true, true, {10, 3}, QList<QPointF>{{10, 10}, {60, 13}}},
    };
    for (const auto& c : cases) {
        const auto got = resizedPolylinePoints(points, c.offset, c.index, c.active, c.shift, kPage);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.what;
        }
    }
    EXPECT_FALSE(resizedPolylinePoints({}, {1, 1}, 0, true, false, kPage)) << "no vertices";
    // Placed points are held in the box, so the refusal is for points already outside it.
    EXPECT_FALSE(resizedPolylinePoints({{-5, 10}, {50, 10}}, {1, 1}, 1, true, false, kPage)) << "leaves the page";
}

TEST(GestureRulesTest, BoundsResizeRules)
{
    // The margin that the free rule keeps between a dragged edge and the page's edge.
    const double m = 5;
    // Left is 1 and up is 8, so a drag to the upper left is handle 9. No movement counts as right
    // and down, which is 6.
    EXPECT_EQ(handleForDragDirection(-10, 20), 9);
    EXPECT_EQ(handleForDragDirection(0, 0), 6);
    EXPECT_EQ(handleForDragDirection(3, 1), 12);
    EXPECT_EQ(handleForDragDirection(-1, -1), 3);

    // A free edge stops 5 inside the page: 250 + 200 is held at 295, leaving a width of 95. It
    // also stops 8 short of the opposite edge: a bottom dragged to 130 under a top of 120 stays at
    // 112. The aspect rule ignores the page and scales: 20 more on a width of 40 turns 40 by 20
    // into 60 by 30. An edge handle then keeps the middle of the opposite edge in place, and a
    // corner handle the opposite corner.
    struct Case {
        const char* what;
        ResizeRule rule;
        QRectF start;
        double dx, dy;
        int64_t handle;
        QRectF box, expected;
    } cases[] = {
        {"made up and left", ResizeRule::Free, {100, 100, 0, 0}, -10, 20, 9, kPage, {90, 100, 10, 20}},
        {"3 points makes the 8 least", ResizeRule::Free, {100, 100, 0, 0}, 3, -3, 6, kPage, {100, 92, 8, 8}},
        {"right edge stops inside the page", ResizeRule::Free, {200, 100, 50, 20}, 200, 0, 4, kPage, {200, 100, 95, 20}},
        {"left edge stops inside a crop box", ResizeRule::Free, {60, 150, 50, 20}, -30, 0, 1, kCropped, {55, 150, 55, 20}},
        {"bottom edge below 8 sticks", ResizeRule::Free, {10, 100, 20, 20}, 0, 30, 2, kPage, {10, 112, 20, 8}},
        {"top stops inside", ResizeRule::Free, {10, 350, 20, 20}, 0, 100, 8, kPage, {10, 350, 20, 45}},
        {"shift circle keeps the top edge", ResizeRule::Aspect, {0, 0, 0, 0}, 30, -10, 6, kPage, {0, -30, 30, 30}},
        {"radio right edge keeps the centre", ResizeRule::Aspect, {10, 10, 40, 20}, 20, 0, 4, kPage, {10, 5, 60, 30}},
        {"aspect top-right", ResizeRule::Aspect, {10, 10, 40, 20}, 20, 99, 12, kPage, {10, 10, 60, 30}},
        {"aspect top-left", ResizeRule::Aspect, {10, 10, 40, 20}, -20, 0, 9, kPage, {-10, 10, 60, 30}},
        {"aspect bottom-left", ResizeRule::Aspect, {10, 10, 40, 20}, -20, 0, 3, kPage, {-10, 0, 60, 30}},
        {"aspect left", ResizeRule::Aspect, {10, 10, 40, 20}, -20, 0, 1, kPage, {-10, 5, 60, 30}},
        {"aspect bottom", ResizeRule::Aspect, {10, 10, 40, 20}, 0, -10, 2, kPage, {0, 0, 60, 30}},
        {"aspect top", ResizeRule::Aspect, {10, 10, 40, 20}, 0, 10, 8, kPage, {0, 10, 60, 30}},
        {"aspect not held to the page", ResizeRule::Aspect, {200, 10, 40, 20}, 200, 0, 12, kPage, {200, 10, 240, 120}},
        {"ink top-left may be 5 wide", ResizeRule::Ink, {10, 10, 40, 20}, 100, 0, 9, kPage, {45, 10, 5, 4}},
        {"ink edge is free", ResizeRule::Ink, {10, 10, 40, 20}, 20, 0, 4, kPage, {10, 10, 60, 20}},
    };
    for (const auto& c : cases)
        expectRect(resizedRect(c.rule, c.start, c.dx, c.dy, c.handle, c.box, m), c.expected, c.what);

    // Shift matters for ink and for the other kinds. Radio buttons, check boxes, stamps,
    // signatures and fill-and-sign marks keep their proportions even without it.
    struct RuleCase {
        ResizeKind kind;
        bool shift;
        ResizeRule expected;
    } rules[] = {
        {ResizeKind::Ink, true, ResizeRule::Ink},        {ResizeKind::Ink, false, ResizeRule::Free},
        {ResizeKind::Other, true, ResizeRule::Aspect},   {ResizeKind::Other, false, ResizeRule::Free},
        {ResizeKind::RadioOrCheckBox, false, ResizeRule::Aspect},
        {ResizeKind::SelfSignMark, false, ResizeRule::Aspect},
        {ResizeKind::SelfSignCircleOrLine, false, ResizeRule::Free},
        {ResizeKind::Stamp, false, ResizeRule::Aspect},  {ResizeKind::HandSignature, false, ResizeRule::Aspect},
    };
    for (const auto& r : rules)
        EXPECT_EQ(resizeRuleFor(r.kind, r.shift), r.expected) << int(r.kind) << " shift " << r.shift;

    // Grows outwards to whole numbers: 1.5 to 4.6 becomes 1 to 5, and 2.2 to 6.2 becomes 2 to 7.
    expectRect(integralRect({1.5, 2.2, 3.1, 4}), {1, 2, 4, 5}, "integral");
    // The corners run counter-clockwise from the lower left, with y upwards.
    EXPECT_EQ(cornersOfRect({1, 2, 3, 4}), (QList<QPointF>{{1, 2}, {4, 2}, {4, 6}, {1, 6}}));
}

// The rule the link, redaction and zoom tools drag rectangles out by, always from a point.
TEST(GestureRulesTest, RectangleDragRule)
{
    // The press point is the fixed corner, and a side shorter than 8 is made 8 away from it. Shift
    // takes the larger side: 10 by 40 gives 40 by 40. Here the page edge itself is the limit, with
    // no margin, and it cuts last: a square of 30 begun at x 290 ends up 10 by 30.
    struct Case {
        const char* what;
        QPointF start, pointer;
        bool shift;
        QRectF box;
        QRectF expected;
        int64_t handle;
    } cases[] = {
        {"up and left", {100, 100}, {60, 130}, false, kPage, {60, 100, 40, 30}, 9},
        {"down and right", {100, 100}, {160, 40}, false, kPage, {100, 40, 60, 60}, 6},
        {"a few points down and right: 8 by 8 below the press", {100, 100}, {103, 97}, false, kPage, {100, 92, 8, 8}, 6},
        {"a few points up and left: 8 by 8 ending at the press", {100, 100}, {98, 103}, false, kPage, {92, 100, 8, 8}, 9},
        {"shift, 3 by 2: an 8 square", {100, 100}, {103, 98}, true, kPage, {100, 92, 8, 8}, 6},
        {"shift takes the larger side", {100, 100}, {130, 90}, true, kPage, {100, 70, 30, 30}, 6},
        {"shift up and left", {100, 100}, {90, 140}, true, kPage, {60, 100, 40, 40}, 9},
        {"past the right edge stops at it", {250, 100}, {400, 50}, false, kPage, {250, 50, 50, 50}, 6},
        {"past the left edge stops at it", {40, 100}, {-30, 150}, false, kPage, {0, 100, 40, 50}, 9},
        {"past the top edge stops at it", {100, 380}, {150, 450}, false, kPage, {100, 380, 50, 20}, 12},
        {"past the bottom of a crop box", {100, 130}, {160, 20}, false, kCropped, {100, 100, 60, 30}, 6},
        {"shift square cut by the page", {290, 100}, {320, 130}, true, kPage, {290, 100, 10, 30}, 12},
    };
    for (const auto& c : cases) {
        // The handle goes in and comes back changed: it starts as 6 and returns as the corner
        // under the pointer, 9 for a drag up and left.
        int64_t handle = 6;
        expectRect(rectangleDragRule(c.pointer, c.start, QRectF(c.start, QSizeF(0, 0)), c.box, handle, c.shift), c.expected,
                   c.what);
        EXPECT_EQ(handle, c.handle) << c.what;
    }
}

// An arrow key's step on a page as turned, moving and resizing the selected annotation.
TEST(GestureRulesTest, ArrowKeys)
{
    using K = ArrowKey;
    // The key is meant as the reader sees the page, the step as the page stores it: on a page
    // turned by 90, Up means 2 towards smaller x.
    struct Step {
        K key;
        int64_t rotation;
        QPointF expected;
    } steps[] = {
        {K::Up, 0, {0, 2}},    {K::Down, 0, {0, -2}},   {K::Left, 0, {-2, 0}},  {K::Right, 0, {2, 0}},
        {K::Up, 90, {-2, 0}},  {K::Right, 90, {0, 2}},  {K::Up, 180, {0, -2}},  {K::Left, 180, {2, 0}},
        {K::Up, 270, {2, 0}},  {K::Right, 270, {0, -2}},
    };
    for (const auto& c : steps) {
        const auto step = arrowStep(c.key, c.rotation, 2);
        ASSERT_TRUE(step) << c.rotation;
        expectPoint(*step, c.expected, "step");
    }
    // Turns that are no multiple of 90 have no step, so callers must expect an empty result.
    EXPECT_FALSE(arrowStep(K::Up, 45, 2));

    // On the upright page a step too long is shortened: 278 + 5 would put the right edge at 303,
    // so x becomes 280. On the turned page the same overshoot is refused. A step that would leave
    // the box where it is also gives no result.
    struct Move {
        const char* what;
        QRectF bounds;
        K key;
        int64_t rotation;
        std::optional<QRectF> expected;
    } moves[] = {
        {"right inside", {10, 10, 20, 20}, K::Right, 0, QRectF(15, 10, 20, 20)},
        {"upright, up to the right edge", {278, 10, 20, 20}, K::Right, 0, QRectF(280, 10, 20, 20)},
        {"turned, past the edge: no move", {278, 10, 20, 20}, K::Down, 90, std::nullopt},
        {"at the bottom edge: no move", {10, 0, 20, 20}, K::Down, 0, std::nullopt},
        {"turned a half, up goes down the page", {10, 50, 20, 20}, K::Up, 180, QRectF(10, 45, 20, 20)},
    };
    for (const auto& c : moves) {
        const auto moved = arrowMovedRect(c.bounds, c.key, c.rotation, 5, kPage);
        ASSERT_EQ(moved.has_value(), c.expected.has_value()) << c.what;
        if (moved)
            expectRect(*moved, *c.expected, c.what);
    }

    // Up and Down move the edge seen at the bottom, Left and Right the one seen at the right; the
    // opposite edge stays. Shrinking stops at 8: a height of 10 less 5 would be 5, so the bottom
    // goes to 60 - 8 = 52. Turned by 90, the edge seen at the right is the page's top one, so Left
    // lowers it from 70 to 65.
    struct Resize {
        const char* what;
        QRectF bounds;
        K key;
        int64_t rotation;
        std::optional<QRectF> expected;
    } resizes[] = {
        {"down grows the bottom edge", {10, 50, 20, 20}, K::Down, 0, QRectF(10, 45, 20, 25)},
        {"up shrinks it, top fixed", {10, 50, 20, 20}, K::Up, 0, QRectF(10, 55, 20, 15)},
        {"shrinking keeps 8", {10, 50, 20, 10}, K::Up, 0, QRectF(10, 52, 20, 8)},
        {"right grows up to the edge", {280, 50, 18, 20}, K::Right, 0, QRectF(280, 50, 20, 20)},
        {"right at the edge: nothing", {280, 50, 20, 20}, K::Right, 0, std::nullopt},
        {"turned: left lowers the top edge", {10, 50, 20, 20}, K::Left, 90, QRectF(10, 50, 20, 15)},
        {"turned a half: right grows the left edge", {10, 50, 20, 20}, K::Right, 180, QRectF(5, 50, 25, 20)},
        {"turned three quarters: right grows the bottom edge", {10, 50, 20, 20}, K::Right, 270, QRectF(10, 45, 20, 25)},
    };
    for (const auto& c : resizes) {
        const auto resized = arrowResizedRect(c.bounds, c.key, c.rotation, 5, kPage);
        ASSERT_EQ(resized.has_value(), c.expected.has_value()) << c.what;
        if (resized)
            expectRect(*resized, *c.expected, c.what);
    }
}

// The area selection's drag: flipping over the fixed edge, Shift's square, moves held inside
// the page; and the zoom tool's steps.
TEST(GestureRulesTest, AreaSelectionAndZoomSteps)
{
    // No least size applies here, so an edge may cross the opposite one: a right edge at 150 moved
    // by -80 lands at 70, left of 100, giving 70 to 100. With Shift the sides of 130 and 60 become
    // a square of 130 under the fixed top at 150, so y is 20. Handle 16 moves the box and keeps
    // its size, whereas a resize is cut.
    struct Case {
        const char* what;
        QRectF start;
        QPointF offset;
        int64_t handle;
        bool shift;
        QRectF expected;
    } cases[] = {
        {"new from a point", {100, 100, 0, 0}, {50, -30}, 6, false, {100, 70, 50, 30}},
        {"right edge across the left flips", {100, 100, 50, 20}, {-80, 0}, 4, false, {70, 100, 30, 20}},
        {"bottom edge across the top flips", {100, 100, 50, 20}, {0, 50}, 2, false, {100, 120, 50, 30}},
        {"shift bottom-right: a 130 square, top-left fixed", {100, 100, 100, 50}, {30, -10}, 6, true, {100, 20, 130, 130}},
        {"a move stops at the page, same size", {250, 100, 40, 40}, {50, 0}, 16, false, {260, 100, 40, 40}},
        {"a move left of the page", {10, 100, 40, 40}, {-50, 0}, 16, false, {0, 100, 40, 40}},
        {"a resize is cut to the page", {250, 100, 40, 40}, {100, 0}, 4, false, {250, 100, 50, 40}},
        {"a press on no handle changes nothing", {100, 100, 50, 20}, {10, 10}, 0, false, {100, 100, 50, 20}},
    };
    for (const auto& c : cases)
        expectRect(areaSelectionDragged(c.start, c.offset, c.handle, c.shift, kPage), c.expected, c.what);

    // The factor depends on the scale: 1.25 at 3, 1.4 at 5 and 2 at 12. Zooming out divides by the
    // same factor, so 3 gives 3.75 and 2.4.
    struct Step {
        double scale, in, out;
    } steps[] = {{3.0, 3.75, 2.4}, {3.005, 3.75625, 2.404}, {5, 7, 5 / 1.4}, {50, 100, 25}, {12, 24, 6}, {0.1, 0.125, 0.08}};
    for (const auto& c : steps) {
        EXPECT_NEAR(zoomInScale(c.scale), c.in, 1e-9) << c.scale;
        EXPECT_NEAR(zoomOutScale(c.scale), c.out, 1e-9) << c.scale;
    }
}

TEST(GestureRulesTest, GroupBox)
{
    // Resizing a group keeps this distance from the page's edges; moving one, further down, does
    // not.
    const double m = 5;
    // A corner's horizontal drag sets the scale: 40 plus 20 is 1.5 times the width, so 20 becomes
    // 30. Held at the right, the width is 295 - 200 = 95, the height 47.5, and y is 120 - 47.5 =
    // 72.5 because the top stays.
    struct Case {
        const char* what;
        bool equalScale;
        QRectF box;
        QPointF step;
        int64_t handle;
        QRectF page, expected;
    } cases[] = {
        {"bottom-right below the page keeps its height", false, {10, 10, 40, 20}, {20, 0}, 6, kPage, {10, 5, 60, 20}},
        {"bottom-right grows", false, {10, 100, 40, 20}, {20, 0}, 6, kPage, {10, 90, 60, 30}},
        {"bottom-right stops at the right", false, {200, 100, 40, 20}, {200, 0}, 6, kPage, {200, 72.5, 95, 47.5}},
        {"top-right", false, {10, 100, 40, 20}, {20, 0}, 12, kPage, {10, 100, 60, 30}},
        {"top-left narrows to 5", false, {10, 100, 40, 20}, {100, 0}, 9, kPage, {45, 100, 5, 4}},
        {"bottom-left stops at a crop box's left", false, {60, 200, 40, 20}, {-20, 0}, 3, kCropped, {55, 190, 45, 30}},
        {"left free", false, {60, 200, 40, 20}, {-20, 0}, 1, kPage, {40, 200, 60, 20}},
        {"right free held", false, {200, 200, 40, 20}, {200, 0}, 4, kPage, {200, 200, 95, 20}},
        {"bottom free", false, {60, 200, 40, 20}, {0, -10}, 2, kPage, {60, 190, 40, 30}},
        {"top free held", false, {60, 370, 40, 20}, {0, 100}, 8, kPage, {60, 370, 40, 25}},
        {"no handle", false, {60, 200, 40, 20}, {10, 10}, 0, kPage, {60, 200, 40, 20}},
        {"equal scale right", true, {60, 200, 40, 20}, {20, 0}, 4, kPage, {60, 195, 60, 30}},
        {"equal scale left", true, {60, 200, 40, 20}, {-20, 0}, 1, kPage, {40, 195, 60, 30}},
        {"equal scale bottom", true, {60, 200, 40, 20}, {0, -10}, 2, kPage, {50, 190, 60, 30}},
        {"equal scale top", true, {60, 200, 40, 20}, {0, 10}, 8, kPage, {50, 200, 60, 30}},
        {"equal scale corner as the free one", true, {10, 100, 40, 20}, {20, 0}, 12, kPage, {10, 100, 60, 30}},
    };
    for (const auto& c : cases) {
        // The two functions differ at the edges: one moves just the dragged edge, the other scales
        // both sides about the middle of the opposite edge. Their corners agree, as the last case
        // shows.
        const QRectF got = c.equalScale ? groupBoxEqualScaleResized(c.box, c.step, c.handle, c.page, m)
                                        : groupBoxOffsetResized(c.box, c.step, c.handle, c.page, m);
        expectRect(got, c.expected, c.what);
    }

    // A move keeps the size and goes right up to the edge: the top stops at 400, so y is 400 - 20
    // = 380, and in the crop box x is 350 - 40 = 310.
    struct Move {
        const char* what;
        QRectF box;
        QPointF step;
        QRectF page, expected;
    } moves[] = {
        {"inside", {10, 10, 40, 20}, {5, 5}, kPage, {15, 15, 40, 20}},
        {"stops at the left", {10, 10, 40, 20}, {-50, 0}, kPage, {0, 10, 40, 20}},
        {"stops at the top", {10, 10, 40, 20}, {0, 500}, kPage, {10, 380, 40, 20}},
        {"stops at a crop box's origin", {60, 110, 40, 20}, {-50, -50}, kCropped, {50, 100, 40, 20}},
        {"stops at a crop box's far edges", {60, 110, 40, 20}, {500, 500}, kCropped, {310, 480, 40, 20}},
    };
    for (const auto& c : moves)
        expectRect(groupBoxMoved(c.box, c.step, c.page), c.expected, c.what);

    const QRectF from(0, 0, 100, 50), to(10, 20, 200, 25);
    // The point keeps its relative place: half of the width and the full height give 10 + 100 =
    // 110 and 20 + 25 = 45.
    expectPoint(mapPointBetweenRects({50, 50}, from, to), {110, 45}, "point");
    // Position and size scale alike, by 2 across and 0.5 up: 20 by 10 becomes 40 by 5.
    expectRect(mapRectBetweenRects({10, 10, 20, 10}, from, to), {30, 25, 40, 5}, "rectangle");
}

TEST(GestureRulesTest, HandlesCursorsAndTurns)
{
    // Indices run counter-clockwise from the bottom-left corner. A mask that is no single edge or
    // corner, such as 14 with three bits, gives -1, so test for that before using the result as an
    // index.
    struct Handle {
        int64_t mask, index;
    } handles[] = {{3, 0}, {2, 1}, {6, 2}, {4, 3}, {12, 4}, {8, 5}, {9, 6}, {1, 7}, {16, -1}, {0, -1}, {64, -1}, {14, -1}};
    for (const auto& h : handles)
        EXPECT_EQ(handleIndexForMask(h.mask), h.index) << h.mask;

    const QRectF stamp(100, 100, 40, 40);  // centre (120, 120)
    // Places the pointer 30 from the stamp's centre, turned to the left of straight up: 50 degrees
    // gives about (97, 139.3).
    const auto pointerAt = [](double degreesLeftOfUp) {
        const double r = degreesLeftOfUp * M_PI / 180;
        return QPointF(120 - 30 * std::sin(r), 120 + 30 * std::cos(r));
    };
    // Turns to the left are positive. Shift goes to the nearest multiple of 45: -70 becomes -90,
    // and 22.4, just under half a step, becomes 0.
    struct Turn {
        double leftOfUp;
        bool shift;
        double expected;
    } turns[] = {{50, true, 45}, {50, false, 50}, {-30, false, -30}, {0, false, 0}, {-70, true, -90}, {22.4, true, 0}};
    for (const auto& t : turns) {
        const auto angle = rotationAngleForPointer(stamp, pointerAt(t.leftOfUp), t.shift);
        ASSERT_TRUE(angle);
        // A wider tolerance than elsewhere, since the angle has been through sine, cosine and
        // back.
        EXPECT_NEAR(*angle, t.expected, 1e-6) << t.leftOfUp;
    }
    // A pointer on the centre has no direction, so there is no angle.
    EXPECT_FALSE(rotationAngleForPointer(stamp, {120, 120}, false)) << "on the centre";
}

TEST(GestureRulesTest, MovedRectKeepsTheMargin)
{
    // The box starts at the pointer less the grip's offset, rounded to the nearest whole number:
    // 100.6 - 10 = 90.6 gives 91, where placeDraggedPoint rounds down. The margin of 5 holds at
    // the edges: 300 - 5 - 40 = 255. A box too wide is narrowed to the page's 300 and starts at
    // the margin.
    struct Case {
        const char* what;
        QSizeF size;
        QPointF point, boundOffset;
        QRectF box, expected;
    } cases[] = {
        {"rounded", {40, 20}, {100.6, 100.4}, {10, 10}, kPage, {91, 90, 40, 20}},
        {"against the right edge", {40, 20}, {299, 100}, {0, 0}, kPage, {255, 100, 40, 20}},
        {"wider than the page", {400, 20}, {2, 100}, {0, 0}, kPage, {5, 100, 300, 20}},
        {"against a crop box's origin", {40, 20}, {51, 101}, {0, 0}, kCropped, {55, 105, 40, 20}},
    };
    for (const auto& c : cases)
        expectRect(movedRect(c.size, c.point, c.boundOffset, c.box, 5), c.expected, c.what);

    // The limit applies to each axis by itself: this point is about 2.7 away along the diagonal
    // but still inside.
    EXPECT_TRUE(insideDragThreshold({100, 100}, {101.9, 98.1}, 1));
    // Exactly 2 along an axis already counts as a drag.
    EXPECT_FALSE(insideDragThreshold({100, 100}, {102, 100}, 1));
    // The last argument scales the limit: 2 × 2 = 4 page points, so 3 is still inside.
    EXPECT_TRUE(insideDragThreshold({100, 100}, {103, 100}, 2)) << "two view points at half zoom";
}

TEST(GestureRulesTest, ClickBoxesTurnWithThePage)
{
    // Upright, the box hangs from the press: 500 - 14 = 486. Quarter turns swap its sides, and -90
    // is taken as 270. A half turn extends it to the left, to x -100, so the result may lie
    // outside the page.
    struct Text {
        int64_t rotation;
        QRectF expected;
    } texts[] = {
        {0, {100, 486, 200, 14}}, {90, {100, 500, 14, 200}}, {180, {-100, 486, 200, 14}}, {270, {100, 300, 14, 200}},
        {-90, {100, 300, 14, 200}},
    };
    for (const auto& t : texts)
        expectRect(textBoxClickRect({100, 500}, 12, t.rotation), t.expected, "text box");

    // Type 6 is centred on the press and rounded: 100.4 - 50 = 50.4 gives 50, and 100.6 - 20 =
    // 80.6 gives 81. The other types listed hang from the press unrounded, at 100.6 - 40 = 60.6. A
    // quarter turn swaps width and height.
    struct Shape {
        int64_t type, rotation;
        QRectF expected;
    } shapes[] = {
        {6, 0, {50, 81, 100, 40}},  {6, 90, {80, 51, 40, 100}}, {6, 270, {80, 51, 40, 100}},
        {200, 0, {100.4, 60.6, 100, 40}}, {207, 90, {100.4, 0.6, 40, 100}}, {3, 180, {100.4, 60.6, 100, 40}},
    };
    for (const auto& s : shapes)
        expectRect(clickRectForType(s.type, {100.4, 100.6}, {100, 40}, s.rotation), s.expected, "shape");

    // Centred, the box would reach 340 and 440, so it is shifted back, not cut, to end at 300 and
    // 400.
    expectRect(lineClickRect({290, 390}, {100, 100}, kPage), {200, 300, 100, 100}, "line pulled in");
    expectRect(lineClickRect({100, 100}, {100, 100}, kPage), {50, 50, 100, 100}, "line centred");
    // With each quarter turn the start goes on to the next corner, counter-clockwise, and the end
    // is the corner opposite.
    struct Ends {
        int64_t rotation;
        QPointF start, end;
    } ends[] = {{0, {0, 0}, {10, 20}}, {90, {10, 0}, {0, 20}}, {180, {10, 20}, {0, 0}}, {270, {0, 20}, {10, 0}}};
    for (const auto& e : ends) {
        const auto [start, end] = lineEndsForRotation({0, 0, 10, 20}, e.rotation);
        expectPoint(start, e.start, "line start");
        expectPoint(end, e.end, "line end");
    }

    // For 90 the box turns about its own centre (120, 105): 120 - 5 = 115 and 105 - 20 = 85, now
    // 10 by 40. For 180 it moves left by its width, to 60.
    struct Sign {
        int64_t rotation;
        QRectF expected;
    } signs[] = {
        {90, {115, 85, 10, 40}}, {180, {60, 100, 40, 10}}, {270, {75, 75, 10, 40}}, {0, {100, 100, 40, 10}},
    };
    for (const auto& s : signs)
        expectRect(selfSignBoundsForRotation({100, 100, 40, 10}, {100, 100}, s.rotation), s.expected, "fill-and-sign");
    // A dragged-out fill-and-sign text or date keeps its width and one line, hanging from the press.
    expectRect(selfSignTextDragRect({100, 100}, 80, 14, 0), {100, 86, 80, 14}, "text line upright");
    // Turned, the line is 14 wide and runs down the page for its 80, from the press at 100 to 20.
    expectRect(selfSignTextDragRect({100, 100}, 80, 14, 90), {100, 20, 14, 80}, "text line turned");
    expectRect(selfSignTextDragRect({100, 100}, 80, 14, -180), {100, 86, 80, 14}, "text line upside down");

    // The box is centred on the press and its sides swap on a quarter turn. Type 102 is rounded,
    // 50.4 to 50 and 190.6 to 191, while type 101 keeps its half points. A type without a field
    // box, such as 6, gives no result.
    struct Field {
        int64_t type, rotation;
        QPointF press;
        std::optional<QRectF> expected;
    } fields[] = {
        {102, 0, {100.4, 200.6}, QRectF(50, 191, 100, 20)},
        {102, 90, {100.4, 200.6}, QRectF(90, 151, 20, 100)},
        {100, 0, {50, 50}, QRectF(40, 40, 20, 20)},
        {101, 90, {50.5, 50.5}, QRectF(40.5, 40.5, 20, 20)},
        {104, 0, {100, 100}, QRectF(35, 80, 130, 40)},
        {209, 0, {100, 100}, QRectF(25, 90, 150, 20)},
        {106, 270, {100, 100}, QRectF(90, 25, 20, 150)},
        {6, 0, {100, 100}, std::nullopt},
    };
    for (const auto& f : fields) {
        const auto got = formFieldClickRect(f.type, f.press, f.rotation);
        ASSERT_EQ(got.has_value(), f.expected.has_value()) << f.type;
        if (got)
            expectRect(*got, *f.expected, "field");
    }
}

// Covers drags that begin or end outside the page: first whether the drag touches the page at all,
// then where the dragged box comes to lie.
TEST(GestureRulesTest, DraggedFieldKeepsToThePage)
{
    // On the page 300 × 400.
    struct Reach {
        const char* what;
        QPointF press, pointer;
        bool reaches;
    } reaches[] = {
        {"on the page", {100, 120}, {150, 100}, true},
        {"beside it, down along it", {320, 220}, {320, 200}, false},
        {"below it, along it", {100, -30}, {140, -40}, false},
        {"beside it, level with its top, going up", {320, 390}, {310, 420}, false},
        {"beside it, to its edge only", {320, 200}, {300, 220}, false},
        {"from beside it into it", {320, 320}, {200, 300}, true},
        {"from a corner outside it", {-20, -20}, {40, 40}, true},
        {"from the page out of it", {298, 120}, {310, 100}, true},
    };
    // The drag counts as reaching the page when the rectangle between press and pointer overlaps
    // it. Sharing just the line x = 300 is not enough.
    for (const auto& r : reaches)
        EXPECT_EQ(dragReachesBox(r.press, r.pointer, kPage), r.reaches) << r.what;

    // What the resize gave, with a margin of 5.
    struct Kept {
        const char* what;
        QRectF dragged, expected;
    } kept[] = {
        {"inside stays", {100, 100, 50, 20}, {100, 100, 50, 20}},
        {"from beside it, cut at its side", {200, 300, 120, 20}, {200, 300, 95, 20}},
        {"from a corner outside it", {-20, -20, 60, 60}, {5, 5, 35, 35}},
        {"past its top", {100, 390, 20, 40}, {100, 387, 20, 8}},
        {"wholly beside it, waits at its edge", {320, 200, 8, 20}, {287, 200, 8, 20}},
        {"wholly below it, waits at its edge", {100, -40, 20, 8}, {100, 5, 20, 8}},
        {"on the page by its edge, pulled out", {298, 100, 8, 20}, {287, 100, 8, 20}},
    };
    // The box is cut to 5 inside the page, so 200 to 320 becomes 200 to 295. A side left shorter
    // than 8 is made 8, pushed inwards: of 390 to 430 only 5 remain below 395, so y becomes 387. A
    // box wholly outside waits at the nearest edge, as at 295 - 8 = 287.
    for (const auto& k : kept)
        expectRect(fieldKeptInBox(k.dragged, kPage, 5), k.expected, k.what);
}

TEST(GestureRulesTest, RotationTip)
{
    // Angles are rounded to the nearest whole degree, and a small negative one must read "0°",
    // without a minus sign.
    struct Label {
        double angle;
        const char* text;
    } labels[] = {{0, "0°"}, {0.09, "0°"}, {-0.09, "0°"}, {-0.4, "0°"}, {45.4, "45°"}, {-12.6, "-13°"}, {180, "180°"}};
    for (const auto& l : labels)
        EXPECT_EQ(angleLabelText(l.angle), QString::fromUtf8(l.text)) << l.angle;

    const QRectF r(0, 0, 40, 20);  // centre (20, 10)
    // The page's turn picks the corner that looks top-right: (40, 0) for 90. The annotation's own
    // angle then turns it counter-clockwise about the centre (20, 10): an offset of (20, 10)
    // becomes (-10, 20), hence (10, 30).
    struct Corner {
        int64_t rotation;
        double angle;
        QPointF expected;
    } corners[] = {
        {0, 0, {40, 20}},  {90, 0, {40, 0}}, {180, 0, {0, 0}}, {270, 0, {0, 20}},
        {0, 90, {10, 30}}, {90, 90, {30, 30}},
    };
    for (const auto& c : corners)
        expectPoint(calculateVisualTopRightForBounds(r, c.angle, c.rotation), c.expected, "corner");
}

TEST(GestureRulesTest, LoupeSizeAndPower)
{
    const QRectF content(0, 0, 900, 700);
    // The loupe is centred on (400, 300), so 300 by 200 starts at (250, 200). Alt raises the
    // level, giving a single click the size of a double click; above that the loupe fills the
    // content.
    struct Case {
        const char* what;
        int pressLevel;
        bool alt;
        QRectF expected;
    } cases[] = {
        {"a click and hold", 1, false, {250, 200, 300, 200}},
        {"Alt enlarges it", 1, true, {100, 100, 600, 400}},
        {"a double click and hold", 2, false, {100, 100, 600, 400}},
        {"Alt with a double click: all that is shown", 2, true, content},
    };
    for (const auto& c : cases)
        expectRect(loupeRect({400, 300}, loupeLevel(c.pressLevel, c.alt), content), c.expected, c.what);
    // 250.5 to 550.5 grows outwards to 250 to 551, which makes the width 301 and not 300.
    expectRect(loupeRect({400.5, 300.5}, 1, content), {250, 200, 301, 201}, "made integral");

    // Ctrl wins when it is held together with Meta. Shift inverts whatever power the others give:
    // 4 becomes 0.25, and the plain 2.5 becomes 0.4, which shrinks instead of enlarging.
    struct Power {
        bool ctrl, meta, shift;
        double power;
    } powers[] = {{false, false, false, 2.5}, {true, false, false, 4},     {false, true, false, 1.5},
                  {true, true, false, 4},     {true, false, true, 0.25},   {false, true, true, 1 / 1.5},
                  {false, false, true, 0.4}};
    for (const auto& c : powers)
        EXPECT_NEAR(loupeMagnification(c.ctrl, c.meta, c.shift), c.power, 1e-12) << c.ctrl << c.meta << c.shift;
}
