// The rectangle arithmetic of the mouse on editing areas, as tables of the worked examples:
// handle tests, unions and clamps, guides, the move and resize of one area, the resize of a
// multiple selection, the crop drags and the drawn block; flat and zero-size areas stay finite.
#include "editing/view/TPDFEditGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace TPDFEditGeometry;

namespace {

::testing::AssertionResult sameRect(const QRectF& got, const QRectF& want, double tolerance = 1e-6)
{
    // A NaN coordinate fails here, since every comparison with NaN is false, so a result that is
    // not finite never passes as close.
    const bool close = std::fabs(got.x() - want.x()) <= tolerance && std::fabs(got.y() - want.y()) <= tolerance &&
                       std::fabs(got.width() - want.width()) <= tolerance &&
                       std::fabs(got.height() - want.height()) <= tolerance;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x() << ", " << got.y() << ", " << got.width() << ", "
                                         << got.height() << "), want (" << want.x() << ", " << want.y() << ", "
                                         << want.width() << ", " << want.height() << ")";
}

// Handles are sums of edge bits: 1 left, 2 bottom, 4 right, 8 top, so the corner at (300, 100)
// answers 6 = 4 + 2. The inside answers 16, the frame band 32 and a miss 0. Page y grows upwards,
// which makes y = 100 the bottom edge.
TEST(EditGeometry, HandleTestOnAPictureAndATextRectangle)
{
    const QRectF b(100, 100, 200, 100);
    struct Case {
        QPointF point;
        bool text;
        double zoom;
        TPDFEditResizeHandle want;
    };
    // The corner squares of a picture shrink as the zoom grows. At zoom 0.5 half a square is 40,
    // so (262, 138), which is 38 from the corner both ways, still hits. On the text rectangle
    // (304, 150) lies in the square in the middle of the right edge, while (304, 104) is outside
    // it and meets only the band.
    const std::vector<Case> cases = {
        {{300, 100}, false, 1, 6},   {{310, 100}, false, 1, 0},  {{200, 200}, false, 1, 8},
        {{96, 150}, false, 1, 1},    {{150, 96}, false, 1, 32},  {{200, 150}, false, 1, 16},
        {{300, 100}, true, 1, 32},   {{304, 150}, true, 1, 4},   {{304, 104}, true, 1, 32},
        // A text rectangle never answers a corner; its squares are 10 wide at every zoom.
        {{300, 199}, true, 0.25, 32},
        // At zoom 4 a corner square is 10 wide: 6 units from the corner is outside it.
        {{296, 106}, false, 4, 32}, {{296, 104}, false, 4, 6},
        // At zoom 0.5 it is 80 wide, but only the part within 5 of b can be hit.
        {{262, 138}, false, 0.5, 6}, {{304, 96}, false, 0.5, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resizeHandleForPoint(c.point, b, c.zoom, c.text, 5, 1), c.want)
            << c.point.x() << ", " << c.point.y() << " text " << c.text << " zoom " << c.zoom;
}

TEST(EditGeometry, AnAreaGrownByTheMarginIsInsideOrOnItsFrameBand)
{
    // Growing by 5 gives (95, 95, 60, 60), whose top edge is at 155. The band reaches 5 further,
    // to 160, so y = 159 hits and y = 161 misses.
    const QRectF area(100, 100, 50, 50);
    const QRectF b = grown(area, 5);
    EXPECT_EQ(resizeHandleForPoint({125, 140}, b, 1, true, 5, 1), 16u);
    EXPECT_EQ(resizeHandleForPoint({110, 159}, b, 1, true, 5, 1), 32u);
    EXPECT_EQ(resizeHandleForPoint({110, 161}, b, 1, true, 5, 1), 0u);
    // Unless a handle square takes the point.
    EXPECT_EQ(resizeHandleForPoint({125, 159}, b, 1, true, 5, 1), 8u);
}

TEST(EditGeometry, UnionsClampsAndGuides)
{
    // Despite its name the function returns the union: both rectangles span 0 to 25 on each axis.
    EXPECT_TRUE(sameRect(intersectionAndSetRect({0, 0, 10, 10}, {20, 20, 5, 5}), {0, 0, 25, 25}));
    // A NaN origin must not spread into the result: x comes from the other rectangle, while y and
    // height are still the ordinary union.
    EXPECT_TRUE(sameRect(intersectionAndSetRect({NAN, 0, 10, 10}, {20, 20, 5, 5}), {20, 0, 10, 25}));
    EXPECT_TRUE(sameRect(CEditIntersectionRect({0, 0, 10, 10}, {5, 5, 10, 10}), {5, 5, 5, 5}));
    // Rectangles that do not meet give a zero size, not a negative one, at the nearest point of
    // the second rectangle. Here that is its corner (5, 5); in the next line x = 20 is pulled back
    // to its right edge, 15, while y still overlaps from 5 to 10.
    EXPECT_TRUE(sameRect(CEditIntersectionRect({0, 0, 1, 1}, {5, 5, 10, 10}), {5, 5, 0, 0}));
    EXPECT_TRUE(sameRect(CEditIntersectionRect({20, 0, 10, 10}, {5, 5, 10, 10}), {15, 5, 0, 5}));

    const QRectF page(0, 0, 600, 800);
    // Points come in pairs, the two ends of one guide across the page: the rectangle's bottom at
    // 20, top at 20 + 40 = 60, left at 10 and right at 10 + 30 = 40. The comparison covers the
    // order too.
    const std::vector<QPointF> move = {{0, 20}, {600, 20}, {0, 60}, {600, 60}, {10, 0}, {10, 800}, {40, 0}, {40, 800}};
    EXPECT_EQ(dragHoverPointsForRect({10, 20, 30, 40}, page, 16), move);
    EXPECT_EQ(dragHoverPointsForRect({10, 20, 30, 40}, page, 32), move);
    // A resize guides only the edges it drags: handle 4 the right one at x = 40, and 9 = 1 + 8 the
    // left at x = 10 and the top at y = 60.
    EXPECT_EQ(dragHoverPointsForRect({10, 20, 30, 40}, page, 4), (std::vector<QPointF>{{40, 0}, {40, 800}}));
    EXPECT_EQ(dragHoverPointsForRect({10, 20, 30, 40}, page, 9),
              (std::vector<QPointF>{{10, 0}, {10, 800}, {0, 60}, {600, 60}}));
}

TEST(EditGeometry, EngineRectanglesAreOrderedAndNeverNotFinite)
{
    // Negative sizes run back from the origin: x spans 30 - 10 = 20 to 30 and y spans 40 - 20 = 20
    // to 40. The ASSERT must precede the dereferences below, because a refused rectangle yields no
    // value.
    const auto rect = toEngine({30, 40, -10, -20});
    ASSERT_TRUE(rect);
    EXPECT_FLOAT_EQ(rect->left, 20);
    EXPECT_FLOAT_EQ(rect->bottom, 20);
    EXPECT_FLOAT_EQ(rect->right, 30);
    EXPECT_FLOAT_EQ(rect->top, 40);
    EXPECT_FALSE(toEngine({NAN, 0, 10, 10}));
    EXPECT_FALSE(toEngine({0, 0, INFINITY, 10}));
}

// The picture of the worked examples: O = (200, 300, 80, 40), k = 0.5, m = 5, page 612 x 792.
TPDFEditResizeInput picture(TPDFEditResizeHandle handle, QPointF movement, int64_t rotation = 0,
                            QRectF original = {200, 300, 80, 40})
{
    TPDFEditResizeInput in;
    in.original = original;
    in.movement = movement;
    in.handle = handle;
    in.kind = TPDFEditAreaKind::Image;
    in.pageRotation = rotation;
    in.margin = 5;
    in.box = QRectF(0, 0, 612, 792);
    in.pageBounds = in.box;
    return in;
}

TEST(EditGeometry, MoveAndResizeOfOnePicture)
{
    struct Case {
        const char* name;
        TPDFEditResizeInput in;
        QRectF want;
    };
    // With the ratio kept, an edge drag also changes the other dimension, evenly about the middle:
    // width 90 gives height 45, and the extra 5 moves y down by 2.5 to 297.5.
    auto proportional = picture(4, {10, 0});
    proportional.proportionalScaling = true;
    auto pathCorner = picture(6, {-600, 0});
    pathCorner.kind = TPDFEditAreaKind::Path;
    // Movement y points down, against the page's y, so (0, 5) lowers the bottom edge to 295.
    // Corner 6 takes its height from the width and holds the top at 340: the right limit 612 - 5 =
    // 607 gives width 407, height 203.5 and y 136.5. A moved picture may leave the page until 15
    // units remain: x stops at 612 - 15 = 597 on one side and at 15 - 80 = -65 on the other.
    const std::vector<Case> cases = {
        {"right edge", picture(4, {10, 0}), {200, 300, 90, 40}},
        {"right edge keeping the ratio", proportional, {200, 297.5, 90, 45}},
        {"right edge to the minimum", picture(4, {-600, 0}), {200, 300, 10, 40}},
        {"bottom edge down", picture(2, {0, 5}), {200, 295, 80, 45}},
        {"corner 6", picture(6, {10, 0}), {200, 295, 90, 45}},
        {"corner 6 to the right limit", picture(6, {600, 0}), {200, 136.5, 407, 203.5}},
        {"corner 6 to the bottom limit", picture(6, {10, 0}, 0, {8, 8, 80, 40}), {8, 5, 86, 43}},
        {"corner 6 to the minimum", picture(6, {-600, 0}), {200, 335, 10, 5}},
        {"corner 6 of a path to the minimum", pathCorner, {200, 339.5, 10, 0.5}},
        {"corner 3", picture(3, {-10, 0}), {190, 290, 90, 50}},
        {"corner 9 to the top limit", picture(9, {-5, 0}, 0, {300, 760, 80, 40}), {300, 760, 54, 27}},
        {"corner 6 on a page turned by 180", picture(6, {10, 0}, 180), {200, 305, 70, 35}},
        {"move to the far limits", picture(16, {600, -600}), {597, 777, 80, 40}},
        {"move to the near limits", picture(32, {-600, 600}), {-65, -25, 80, 40}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameRect(resizeEditingArea(c.in), c.want)) << c.name;
}

TEST(EditGeometry, MoveAndResizeOfOneTextBlock)
{
    // The rotation here is that of the text; the page rotation keeps its default of 0.
    const auto text = [](TPDFEditResizeHandle handle, QPointF movement, int rotation = 0) {
        TPDFEditResizeInput in = picture(handle, movement);
        in.kind = TPDFEditAreaKind::Text;
        in.textRotation = rotation;
        return in;
    };
    struct Case {
        const char* name;
        TPDFEditResizeInput in;
        QRectF want;
    };
    // Unlike a picture, a moved text block stays whole inside the margin: x ends at 612 - 5 - 80 =
    // 527 at most and 5 at least. Only the edges along the line direction resize, left and right
    // for horizontal text, top and bottom for vertical; the other handles move the block. A left
    // edge dragged past the right stops at the minimum width 10, so x = 280 - 10 = 270.
    const std::vector<Case> cases = {
        {"move", text(16, {10, -5}), {210, 305, 80, 40}},
        {"move to the far limits", text(32, {600, -600}), {527, 747, 80, 40}},
        {"move to the near limits", text(16, {-600, 600}), {5, 5, 80, 40}},
        {"right edge near the page side", text(4, {600, 0}), {200, 300, 407, 40}},
        {"top edge of horizontal text moves", text(8, {0, -10}), {200, 310, 80, 40}},
        {"corner moves without the page rotation", text(6, {10, 10}), {210, 290, 80, 40}},
        {"left edge past the right", text(1, {100, 0}), {270, 300, 10, 40}},
        {"bottom edge of vertical text", text(2, {0, -100}, 90), {200, 330, 80, 10}},
        {"left edge of vertical text moves", text(1, {10, 0}, 270), {210, 300, 80, 40}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameRect(resizeEditingArea(c.in), c.want)) << c.name;
}

TEST(EditGeometry, FlatAndZeroSizeAreasStayFinite)
{
    // A flat picture has the ratio 0, a picture of no width the ratio 1.
    for (const QRectF original : {QRectF(200, 300, 80, 0), QRectF(200, 300, 0, 0), QRectF(200, 300, 0.0005, 40)})
        for (TPDFEditResizeHandle handle : {1, 2, 3, 4, 6, 8, 9, 12, 16})
            for (const QPointF movement : {QPointF(10, -10), QPointF(-900, 900), QPointF(900, -900)}) {
                // The large movements push each handle to its minimum and its page limits, where a
                // ratio taken from a zero width or height would do most harm.
                auto in = picture(handle, movement, 0, original);
                in.proportionalScaling = true;
                const QRectF r = resizeEditingArea(in);
                EXPECT_TRUE(isFinite(r)) << handle;
                EXPECT_GE(r.width(), 0) << handle;
            }
    // A width of 0.0005 gives the ratio 1.
    EXPECT_TRUE(sameRect(resizeEditingArea(picture(12, {10, 0}, 0, {200, 300, 0.0005, 40})), {200, 300, 10.0005, 10.0005}, 1e-4));

    // Mapping scales by the new size over the old, so a selection without width or height would
    // divide by zero. N is asserted finite first because it feeds the mapping.
    for (const QRectF O : {QRectF(100, 100, 0, 50), QRectF(100, 100, 100, 0), QRectF(100, 100, 0, 0)})
        for (TPDFEditResizeHandle handle : {1, 2, 3, 4, 6, 8, 9, 12}) {
            const QRectF N = mutResizeBounds(O, {20, -20}, handle, {0, 0, 600, 800});
            ASSERT_TRUE(isFinite(N)) << handle;
            EXPECT_TRUE(isFinite(mapIntoBounds(O, O, N, false))) << handle;
        }
}

TEST(EditGeometry, ResizeOfAMultipleSelection)
{
    const QRectF O(100, 100, 100, 50);
    // The limits are the 612 x 792 page less a margin of 5 on each side, so the right edge can
    // reach 607.
    const QRectF G(5, 5, 602, 782);
    EXPECT_TRUE(sameRect(mutResizeBounds(O, {50, 0}, 4, G), {100, 100, 150, 50}));
    // Each picture's distance from x = 100 and its width grow by 1.5.
    EXPECT_TRUE(sameRect(mapIntoBounds({120, 110, 40, 20}, O, {100, 100, 150, 50}, false), {130, 110, 60, 20}));
    // A text area keeps its height.
    EXPECT_TRUE(sameRect(mapIntoBounds({120, 110, 40, 20}, O, {100, 100, 150, 100}, true), {130, 120, 60, 20}));
    // The bottom-right corner grows 20 wider and k * 20 taller upwards, its bottom edge staying.
    EXPECT_TRUE(sameRect(mutResizeBounds(O, {20, -40}, 6, G), {100, 100, 120, 60}));
    // The left edge would pass the right one at 200, so it stops at the minimum width 10, at x =
    // 190. In the next line the width is capped at 607 - 100 = 507.
    EXPECT_TRUE(sameRect(mutResizeBounds(O, {150, 0}, 1, G), {190, 100, 10, 50}));
    EXPECT_TRUE(sameRect(mutResizeBounds(O, {500, 0}, 4, G), {100, 100, 507, 50}));
    // The move handle drags no edge, so the bounds come back unchanged.
    EXPECT_TRUE(sameRect(mutResizeBounds(O, {10, 10}, 16, G), O));
}

TEST(EditGeometry, CropDragOfAnAreaInCropMode)
{
    const QRectF C(200, 300, 80, 40), Bd(190, 290, 100, 60);
    struct Case {
        const char* name;
        TPDFEditResizeHandle handle;
        QPointF d;
        bool shift;
        QRectF want;
    };
    // Here d follows the rectangle's own axes, so a negative y lowers it. The move ends at x = 290
    // - 80 = 210 and y = 290, with its size kept. In the square from corner 6 the top stays at 340
    // and the bound at 290 leaves 50, which caps both sides. The move handle with shift only cuts
    // to the shorter side, 40.
    const std::vector<Case> cases = {
        {"left by 10", 1, {10, 0}, false, {210, 300, 70, 40}},
        {"left past the minimum", 1, {100, 0}, false, {260, 300, 20, 40}},
        {"left past the bounds", 1, {-100, 0}, false, {190, 300, 90, 40}},
        {"move", 16, {100, -100}, false, {210, 290, 80, 40}},
        {"square from corner 6", 6, {10, -5}, true, {200, 290, 50, 50}},
        {"square from the move handle", 16, {30, 30}, true, {200, 300, 40, 40}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameRect(cropDragRect(C, Bd, c.d, c.handle, c.shift, 20), c.want)) << c.name;
}

TEST(EditGeometry, CropDragOfTheFirstSelectedArea)
{
    const QRectF B(0, 0, 100, 100);
    // The moved area keeps its size and stops at x = 100 - 50 = 50.
    EXPECT_TRUE(sameRect(cropFirstSelectedRect({10, 10, 50, 50}, B, {80, 0}, 16, false), {50, 10, 50, 50}));
    // A right edge dragged past the left turns the rectangle over: 60 - 70 = -10 is clamped to 0,
    // and the old left edge at 10 becomes the right one.
    EXPECT_TRUE(sameRect(cropFirstSelectedRect({10, 10, 50, 50}, B, {-70, 0}, 4, false), {0, 10, 10, 50}));
    // Shift takes the longer side: 50 + 30 = 80 against 40 + 10 = 50, giving a square of 80.
    EXPECT_TRUE(sameRect(cropFirstSelectedRect({10, 10, 50, 40}, B, {30, 10}, 12, true), {10, 10, 80, 80}));
    EXPECT_TRUE(sameRect(cropFirstSelectedRect({10, 10, 50, 50}, B, {0, 0}, 4, false), {10, 10, 50, 50}));
}

TEST(EditGeometry, DrawnBlockFollowsThePointerAndStopsAtThePage)
{
    const QRectF page(0, 0, 612, 792);
    const QPointF F(100, 100);
    const QRectF start(100, 100, 0, 0);
    // F stays a corner of the block whichever way the pointer goes; width and height are the
    // distances from it, so they are never negative.
    EXPECT_TRUE(sameRect(addBlockRect(F, start, {130, 120}, page), {100, 100, 30, 20}));
    EXPECT_TRUE(sameRect(addBlockRect(F, start, {70, 80}, page), {70, 80, 30, 20}));
    EXPECT_TRUE(sameRect(addBlockRect(F, start, {130, 80}, page), {100, 80, 30, 20}));
    // The pointer is clamped to the page before measuring: (700, 900) becomes (612, 792), which is
    // 502 by 692 away from F.
    EXPECT_TRUE(sameRect(addBlockRect(F, start, {700, 900}, page), {100, 100, 502, 692}));
    EXPECT_TRUE(sameRect(addBlockRect(F, start, {-500, -700}, page), {0, 0, 100, 100}));
}

TEST(EditGeometry, ViewMovementTurnsWithThePage)
{
    // View y points down and page y up, so even an unturned page flips the sign of y. The results
    // for 180 and 270 are those for 0 and 90 negated, and an angle that is no quarter turn gives
    // no movement.
    EXPECT_EQ(pageMovement({3, 4}, 0), QPointF(3, -4));
    EXPECT_EQ(pageMovement({3, 4}, 90), QPointF(4, 3));
    EXPECT_EQ(pageMovement({3, 4}, 180), QPointF(-3, 4));
    EXPECT_EQ(pageMovement({3, 4}, 270), QPointF(-4, -3));
    EXPECT_EQ(pageMovement({3, 4}, 45), QPointF(0, 0));
}

}  // namespace
