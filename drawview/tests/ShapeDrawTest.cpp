/*
 * Draws recognised shapes on a real view and reads the ink back from its canvas image. Some tests
 * hand a finished shape record straight to the view, which checks the shape mask and the scale;
 * others send a hand-drawn stroke through recognition and look at what replaced it. Recognition
 * keeps a history shared by the whole process, so the surface moves on to a suitable slot before
 * it draws a stroke.
 */
#include "ShapeStrokes.h"

#include "shape/Unitily.h"
#include "view/ZQDrawView.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A canvas shown at its own size, so view points are canvas pixels.
struct ShapeSurface {
    ZQDrawView view{QSize(600, 500)};
    ShapeSurface()
    {
        view.resize(600, 500);
        view.setRenderColor(Qt::black);
        view.setRadius(6);
        view.setEnableRecogition(true);
    }

    void draw(const std::vector<ShapeVertex>& stroke)
    {
        // Each stroke starts in a slot of its own, not joined to a line drawn before it.
        do {
            // A one-point stroke takes a slot without being a line. The loop passes over slot 0
            // and the last slot, which lie at the borders of a cycle: with ten slots, a start at 8
            // goes through 9 and 0 and stops at 1.
            Unitily::recogniseWithPoints({{50, 50}});
        } while (numberInput == 0 || numberInput == kShapeHistorySlots - 1);
        std::vector<QPointF> points;
        for (const ShapeVertex& v : stroke)
            points.emplace_back(v.x, v.y);
        view.drawStroke(points);
    }

    int alpha(int x, int y) const { return qAlpha(view.canvasImage().pixel(x, y)); }
    bool blank() const
    {
        const QImage& image = view.canvasImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    return false;
        return true;
    }
    // The mean position of the inked pixels across a line: down column `at` between rows
    // `from` and `to`, or (across) along row `at` between those columns.
    double inkCentre(int at, int from, int to, bool across = false) const
    {
        // Weights the positions by alpha, which finds the centre of a soft-edged line to a
        // fraction of a pixel. Without ink the result is -1, which no position in the image can
        // give.
        double sum = 0, weight = 0;
        for (int i = from; i < to; ++i) {
            const int a = across ? alpha(i, at) : alpha(at, i);
            sum += a * double(i), weight += a;
        }
        return weight > 0 ? sum / weight : -1;
    }
};

// Needs at least four points; the index is not checked.
ShapeResult fourCorners(int32_t type, std::vector<ShapePoint> c)
{
    ShapeResult r;
    r.type = type;
    for (int i = 0; i < 4; ++i)
        r.output.quad.corners[i] = c[size_t(i)];
    return r;
}

}  // namespace

TEST(ShapeDraw, MaskLeavesOutFoldLinesAndQuadranglesByDefault)
{
    const ShapeResult quad = fourCorners(kShapeQuadrangle, {{100, 100}, {300, 120}, {280, 300}, {90, 260}});
    // Bits 0x20 and 0x40 are missing from 0x31F, so the second case has to add them.
    const int32_t defaults = 0x31F;
    struct Case {
        const char* name;
        int32_t mark;
        bool drawn;
    } cases[] = {
        {"default mark", defaults, false},
        {"with fold lines and quadrangles", defaults | 0x20 | 0x40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeSurface s;
        EXPECT_EQ(s.view.shapesMark(), defaults);
        s.view.setShapesMark(c.mark);
        ShapeResult fold;
        fold.type = kShapeFoldLine;
        // The points are allocated here because the view's freeShapeMemory releases them after the
        // drawing.
        fold.output.fold = {new ShapePoint[3]{{100, 400}, {200, 300}, {300, 400}}, 3};
        EXPECT_EQ(s.view.drawShape(fold), c.drawn);
        s.view.freeShapeMemory(fold);
        EXPECT_EQ(s.view.drawShape(quad), c.drawn);
        // The first point is the peak of the fold line. The second is the middle of the
        // quadrangle's top side, which runs from (100, 100) to (300, 120) and so passes (200,
        // 110).
        EXPECT_EQ(s.alpha(200, 300) > 0, c.drawn);
        EXPECT_EQ(s.alpha(200, 110) > 0, c.drawn);
        // A conic is refused under both marks.
        ShapeResult conic;
        conic.type = kShapeConic;
        EXPECT_FALSE(s.view.drawShape(conic));
    }
}

TEST(ShapeDraw, ACircleRecordIsDrawnAtTheRecognitionScale)
{
    ShapeSurface s;
    s.view.setRecogPointScale(2);
    ShapeResult circle;
    circle.type = kShapeCircle;
    circle.output.circle = {{100, 100}, 40};
    ASSERT_TRUE(s.view.drawShape(circle));
    // At scale 2 the circle has its centre at (200, 200) and a radius of 80, so its ink passes
    // (280, 200) and (200, 120) while the middle stays empty.
    EXPECT_GT(s.alpha(280, 200), 0);
    EXPECT_GT(s.alpha(200, 120), 0);
    EXPECT_EQ(s.alpha(200, 200), 0);
    EXPECT_EQ(s.alpha(340, 200), 0);
}

TEST(ShapeDraw, AHandDrawnRectangleIsReplacedByItsStraightenedSides)
{
    ShapeSurface s;
    s.view.setAutoMark(true);
    // Gives the undo history a starting point, so that canUndo afterwards tells whether the stroke
    // added a step.
    s.view.resetUndoManager();
    const std::vector<ShapeVertex> corners{{120, 110}, {470, 114}, {466, 360}, {118, 356}};
    s.draw(shapetest::walk(shapetest::polygon(corners), {51}));
    ASSERT_TRUE(s.view.canUndo());
    // Top and bottom sides are level: the ink sits on the same row across the width.
    const double top = s.inkCentre(200, 80, 150), bottom = s.inkCentre(200, 320, 400);
    for (int x : {160, 300, 420}) {
        EXPECT_NEAR(s.inkCentre(x, 80, 150), top, 0.05);
        EXPECT_NEAR(s.inkCentre(x, 320, 400), bottom, 0.05);
    }
    // Columns and rows change places for the upright sides: the row is fixed and the search runs
    // along x.
    const double left = s.inkCentre(200, 80, 160, true), right = s.inkCentre(200, 430, 520, true);
    for (int y : {160, 300}) {
        EXPECT_NEAR(s.inkCentre(y, 80, 160, true), left, 0.05);
        EXPECT_NEAR(s.inkCentre(y, 430, 520, true), right, 0.05);
    }
    // Each side should lie near the mean of its two drawn corners: 110 and 114 give 112 for the
    // top, 470 and 466 give 468 for the right.
    EXPECT_NEAR(top, 112, 8);
    EXPECT_NEAR(bottom, 358, 8);
    EXPECT_NEAR(left, 119, 8);
    EXPECT_NEAR(right, 468, 8);
    // Nothing of the hand-drawn stroke stays inside or outside the sides.
    EXPECT_EQ(s.alpha(300, 240), 0);
    EXPECT_EQ(s.alpha(300, 40), 0);
}

TEST(ShapeDraw, StrokesWithoutADrawableShapeLeaveNoInk)
{
    std::vector<ShapeVertex> scribble;
    // The two rates differ, so the points jump about within x 150 to 450 and y 130 to 370 without
    // following an outline.
    for (int i = 0; i < 40; ++i)
        scribble.push_back({300 + 150 * std::sin(i * 2.1), 250 + 120 * std::cos(i * 3.7)});
    struct Case {
        const char* name;
        std::vector<ShapeVertex> stroke;
    } cases[] = {
        {"four points", {{100, 100}, {200, 100}, {300, 100}, {400, 100}}},
        {"scribble", scribble},
        {"fold line", shapetest::walk({{100, 100}, {300, 110}, {120, 300}, {330, 310}}, {8})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeSurface s;
        s.view.setAutoMark(true);
        s.view.resetUndoManager();
        s.draw(c.stroke);
        EXPECT_TRUE(s.blank());
        // A stroke that leaves no ink must not leave an undo step either.
        EXPECT_FALSE(s.view.canUndo());
    }
}
