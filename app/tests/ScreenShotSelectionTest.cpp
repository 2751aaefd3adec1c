// The rules of the screenshot selection: which part of the rectangle the pointer grabs, how a
// handle resizes it, how it moves, the dimming around it, its size text and where the edit
// panel goes.
#include "shell/ZQScreenShotEditViewController.h"
#include "shell/ZQScreenShotMaskView.h"
#include "shell/ZQScreenShotMaskViewController.h"

#include <QSpinBox>

#include <gtest/gtest.h>

using Type = ZQScreenShotRectEditViewPositionType;

namespace {
// In these tests y grows upwards, so y 100 is the bottom edge and y 200 the top one.
const QRectF kRect(100, 100, 200, 100);  // maxX 300, maxY 200
}

TEST(ScreenShotSelection, PointerGrabsTheBorderWithinFourPoints)
{
    // The cases sit on both sides of the limits. On the left edge, 4 points outside or inside
    // still grab and 5 do not; on the bottom edge, 3 points inside grab and 4 no longer do. Near a
    // corner the corner wins over its two edges, and (100, 210) is too far above one to count.
    const struct {
        QPointF point;
        Type type;
    } cases[] = {
        {{96, 150}, Type::left},        {{95, 150}, Type::none},        {{104, 150}, Type::left},
        {{100, 100}, Type::bottomLeft}, {{100, 200}, Type::topLeft},    {{300, 100}, Type::bottomRight},
        {{300, 200}, Type::topRight},   {{304, 150}, Type::right},      {{305, 150}, Type::none},
        {{200, 103}, Type::bottom},     {{200, 104}, Type::none},       {{200, 197}, Type::top},
        {{200, 150}, Type::none},       {{100, 210}, Type::none},       {{104, 104}, Type::bottomLeft},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQScreenShotMaskView::positionType(kRect, c.point), c.type) << c.point.x() << "," << c.point.y();
}

TEST(ScreenShotSelection, HandlesKeepTheOppositeEdgeAndFortyPoints)
{
    // A side handle reads one coordinate, so the other is left at 0. Top dragged to 110 would
    // leave a height of 10 and gets 40 instead; bottom dragged to 190 stops at 200 - 40 = 160, so
    // the fixed edge stays in place even at the limit.
    const struct {
        Type handle;
        QPointF point;
        QRectF result;
    } cases[] = {
        {Type::top, {0, 260}, {100, 100, 200, 160}},
        {Type::top, {0, 110}, {100, 100, 200, 40}},
        {Type::left, {50, 0}, {50, 100, 250, 100}},
        {Type::left, {400, 0}, {260, 100, 40, 100}},  // past the right edge: stops 40 before it
        {Type::bottom, {0, 80}, {100, 80, 200, 120}},
        {Type::bottom, {0, 190}, {100, 160, 200, 40}},
        {Type::right, {320, 0}, {100, 100, 220, 100}},
        {Type::topLeft, {90, 230}, {90, 100, 210, 130}},
        {Type::bottomLeft, {90, 90}, {90, 90, 210, 110}},
        {Type::topRight, {350, 250}, {100, 100, 250, 150}},
        {Type::bottomRight, {350, 90}, {100, 90, 250, 110}},
        {Type::none, {0, 0}, kRect},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQScreenShotMaskView::resizeRect(kRect, c.handle, c.point), c.result) << int(c.handle);
}

TEST(ScreenShotSelection, MovingStaysOnTheScreen)
{
    const QSizeF screen(1280, 1024);
    // The distance from the rectangle's origin to the pointer, kept during the move. A pointer at
    // (520, 310) gives (500, 300). At x 1270 the result 1250 is held to 1280 - 200 = 1080, and at
    // y 2000 it is held to 1024 - 100 = 924. The size never changes in these cases.
    const QPointF gap(20, 10);
    EXPECT_EQ(ZQScreenShotMaskView::moveRect(kRect, {520, 310}, gap, screen), QRectF(500, 300, 200, 100));
    EXPECT_EQ(ZQScreenShotMaskView::moveRect(kRect, {1270, 310}, gap, screen), QRectF(1080, 300, 200, 100));
    EXPECT_EQ(ZQScreenShotMaskView::moveRect(kRect, {5, 3}, gap, screen), QRectF(0, 0, 200, 100));
    EXPECT_EQ(ZQScreenShotMaskView::moveRect(kRect, {400, 2000}, gap, screen), QRectF(380, 924, 200, 100));
}

TEST(ScreenShotSelection, DimmingSurroundsTheRectangle)
{
    const QRectF view(0, 0, 1000, 800);
    // The order of the four frames is fixed: top, left, bottom, right. Top and bottom take the
    // full width and the sides just the rectangle's height, so no area is covered, and dimmed,
    // twice.
    const auto frames = ZQScreenShotMaskView::dimmingFrames(view, kRect);
    EXPECT_EQ(frames[0], QRectF(0, 200, 1000, 600));  // top
    EXPECT_EQ(frames[1], QRectF(0, 100, 100, 100));   // left
    EXPECT_EQ(frames[2], QRectF(0, 0, 1000, 100));    // bottom
    EXPECT_EQ(frames[3], QRectF(300, 100, 700, 100)); // right
    // A rectangle hanging below and past the view leaves no negative sizes.
    const auto hanging = ZQScreenShotMaskView::dimmingFrames(view, QRectF(900, -50, 200, 900));
    // The rectangle's top is at -50 + 900 = 850, above the view's 800, so the top frame is empty.
    // The sides begin at 0 instead of -50 but still run up to 850. The right edge, 1100, is past
    // the view, which leaves a frame of no width at x 1000.
    EXPECT_EQ(hanging[0], QRectF(0, 800, 1000, 0));
    EXPECT_EQ(hanging[1], QRectF(0, 0, 900, 850));
    EXPECT_EQ(hanging[2], QRectF(0, 0, 1000, 0));
    EXPECT_EQ(hanging[3], QRectF(1000, 0, 0, 850));
}

TEST(ScreenShotSelection, SizeTextCutsFractions)
{
    EXPECT_EQ(ZQScreenShotMaskView::sizeText(QRectF(0, 0, 320, 240.7)), QStringLiteral("320 * 240"));
}

TEST(ScreenShotSelection, PanelGoesBelowElseLeftElseInside)
{
    const QRectF screen(0, 0, 1440, 900);
    const QSizeF panel(150, 90);
    // Below means 5 points under the rectangle: 400 - 90 - 5 = 305.
    EXPECT_EQ(ZQScreenShotMaskViewController::panelOrigin(QRectF(300, 400, 200, 100), panel, screen), QPointF(300, 305));
    // Near the bottom: to its left.
    EXPECT_EQ(ZQScreenShotMaskViewController::panelOrigin(QRectF(300, 20, 200, 100), panel, screen), QPointF(145, 25));
    // Near the bottom left corner: inside.
    EXPECT_EQ(ZQScreenShotMaskViewController::panelOrigin(QRectF(50, 20, 200, 100), panel, screen), QPointF(55, 25));
    // Near the right edge: shifted to end at it.
    EXPECT_EQ(ZQScreenShotMaskViewController::panelOrigin(QRectF(1400, 400, 40, 100), panel, screen), QPointF(1290, 305));
}

TEST(ScreenShotSelection, SteppersRefuseLessThanFortyAndStopAtTheScreen)
{
    ZQScreenShotEditViewController panel;
    QList<QSizeF> sizes;
    panel.sizeCallBack = [&](double width, double height) { sizes.append(QSizeF(width, height)); };
    // Filling the fields from the mask must not report a size back, or the two would keep
    // answering each other. The fraction of 200.6 is cut.
    panel.updateSize(QRectF(100, 50, 200.6, 120));
    EXPECT_TRUE(sizes.isEmpty());
    EXPECT_EQ(panel.widthStepper()->value(), 200);
    EXPECT_EQ(panel.heightStepper()->value(), 120);
    // The offscreen screen is 800 points wide: a rectangle at x 100 may grow to 700.
    EXPECT_EQ(panel.widthStepper()->maximum(), 700);
    panel.widthStepper()->stepBy(1);
    ASSERT_EQ(sizes.size(), 1);
    // The callback passes both sizes, whichever field was changed.
    EXPECT_EQ(sizes.last(), QSizeF(201, 120));
    panel.widthStepper()->setValue(5000);
    EXPECT_EQ(panel.widthStepper()->value(), 700);
    panel.heightStepper()->setValue(10);
    EXPECT_EQ(panel.heightStepper()->value(), 40);
    // The width is still at its limit of 700 from the step before, and the height of 10 was raised
    // to 40 before it was reported.
    EXPECT_EQ(sizes.last(), QSizeF(700, 40));
}
