// The eraser: its circle and segment geometry as tables, and drags over ink strokes on a page.
#include "PageViewTestSupport.h"

#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"

#include <gtest/gtest.h>

using namespace pageviewtest;
using LV = TPDFListView;
using Strokes = QList<QList<QPointF>>;

namespace {

void expectNear(const QPointF& got, const QPointF& want)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-6);
    EXPECT_NEAR(got.y(), want.y(), 1e-6);
}

void expectStrokes(const Strokes& got, const Strokes& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype s = 0; s < got.size(); ++s) {
        ASSERT_EQ(got[s].size(), want[s].size()) << "stroke " << s;
        for (qsizetype i = 0; i < got[s].size(); ++i)
            expectNear(got[s][i], want[s][i]);
    }
}

struct InkPage {
    ShownView shown;
    PagePointer pointer{shown.view, shown.page()};
    std::shared_ptr<TPDFInkAnnotation> ink;

    explicit InkPage(const Strokes& strokes)
    {
        ink = annotest::make<TPDFInkAnnotation>(shown.document, {50, 50, 200, 200});
        EXPECT_TRUE(ink);
        ink->setPaths(strokes);
        shown.view.setToolMode(4);
        shown.view.setAnnotationType(16);
        drain();
        shown.view.undoManager().removeAllActions();
    }
    bool onPage()
    {
        const auto& list = shown.page()->annotations().value();
        return std::find(list.begin(), list.end(), ink) != list.end();
    }
};

}  // namespace

TEST(EraserGeometry, DistanceFromPointToSegment)
{
    struct Case {
        QPointF p, a, b;
        double distance;
    } cases[] = {
        {{50, 10}, {0, 0}, {100, 0}, 10},    // over the middle
        {{-3, 4}, {0, 0}, {100, 0}, 5},      // before the start: to a
        {{103, -4}, {0, 0}, {100, 0}, 5},    // past the end: to b
        {{3, 4}, {0, 0}, {0, 0}, 5},         // a segment of no length: to a
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LV::distanceFromPoint(c.p, c.a, c.b), c.distance, 1e-9) << c.p.x() << "," << c.p.y();
}

TEST(EraserGeometry, SegmentCrossesCircle)
{
    struct Case {
        QPointF a, b;
        std::vector<QPointF> crossings;
    } cases[] = {
        {{0, 0}, {100, 0}, {{40, 0}, {60, 0}}},      // through
        {{100, 0}, {0, 0}, {{60, 0}, {40, 0}}},      // the other way: nearest to a first
        {{0, 0}, {50, 0}, {{40, 0}}},                // ends inside
        {{55, 0}, {100, 0}, {{60, 0}}},              // starts inside
        {{0, 10}, {100, 10}, {{50, 10}}},            // touches
        {{0, 20}, {100, 20}, {}},                    // passes by
        {{0, 0}, {30, 0}, {}},                       // stops short
        {{50, 0}, {50, 0}, {}},                      // no length
        {{50, -100}, {50, 100}, {{50, -10}, {50, 10}}},  // upright, downward y
    };
    const QPointF centre(50, 0);
    for (const auto& c : cases) {
        const auto got = LV::preciseIntersectionsBetweenLineFrom(c.a, c.b, centre, 10);
        ASSERT_EQ(got.size(), c.crossings.size()) << c.a.x() << "," << c.a.y() << " to " << c.b.x() << "," << c.b.y();
        for (size_t i = 0; i < got.size(); ++i)
            expectNear(got[i], c.crossings[i]);
    }
    EXPECT_TRUE(LV::isPointInEraser({60, 0}, centre, 10)) << "the edge counts as inside";
    EXPECT_FALSE(LV::isPointInEraser({60.001, 0}, centre, 10));
    EXPECT_TRUE(LV::isPointBetween({50, 0.00000001}, {0, 0}, {100, 0}));
    EXPECT_FALSE(LV::isPointBetween({50, 0.1}, {0, 0}, {100, 0}));
    EXPECT_FALSE(LV::isPointBetween({100.1, 0}, {0, 0}, {100, 0}));
}

TEST(EraserGeometry, StrokesCutByTheCircle)
{
    struct Case {
        const char* name;
        Strokes strokes;
        QPointF centre;
        bool changed;
        Strokes kept;
    } cases[] = {
        {"crossed in the middle", {{{0, 0}, {100, 0}}}, {50, 0}, true, {{{0, 0}, {40, 0}}, {{60, 0}, {100, 0}}}},
        {"all inside", {{{45, 0}, {50, 2}, {55, 0}}}, {50, 0}, true, {}},
        // The stroke enters and leaves several points later: nothing joins entry to exit.
        {"in and out", {{{0, 0}, {45, 0}, {50, 3}, {55, 0}, {100, 0}}}, {50, 0}, true,
         {{{0, 0}, {40, 0}}, {{60, 0}, {100, 0}}}},
        {"ends on the edge", {{{0, 0}, {40, 0}}}, {50, 0}, true, {{{0, 0}, {40, 0}}}},
        {"out of reach", {{{0, 30}, {100, 30}}}, {50, 0}, false, {{{0, 30}, {100, 30}}}},
        // 12.9 from the centre is looked at closely (no crossing); 13.1 is not looked at.
        {"near but outside", {{{0, 12.9}, {100, 12.9}}}, {50, 0}, false, {{{0, 12.9}, {100, 12.9}}}},
        {"single points dropped", {{{5, 5}}, {{0, 30}, {10, 30}}}, {50, 0}, false, {{{0, 30}, {10, 30}}}},
        {"one of two strokes", {{{0, 0}, {100, 0}}, {{0, 50}, {100, 50}}}, {0, 0}, true,
         {{{10, 0}, {100, 0}}, {{0, 50}, {100, 50}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool changed = !c.changed;
        const Strokes kept = LV::strokesErasedBy(c.strokes, c.centre, 10, &changed);
        EXPECT_EQ(changed, c.changed);
        expectStrokes(kept, c.kept);
    }
}

// A drag across a straight stroke cuts it in two; one Undo puts the whole stroke back.
TEST(PageEraser, DragCutsAStrokeWithOneUndoStep)
{
    annotest::clearKeys({"CEraserkNoteLineWidth"});
    InkPage page({{{60, 150}, {240, 150}}});
    page.pointer.drag({150, 200}, {150, 100});
    drain();
    ASSERT_TRUE(page.onPage());
    const Strokes cut = page.ink->paths().value();
    ASSERT_EQ(cut.size(), 2);
    expectNear(cut[0].back(), {140, 150});
    expectNear(cut[1].front(), {160, 150});

    ASSERT_TRUE(page.shown.view.undoManager().undo());
    expectStrokes(page.ink->paths().value(), {{{60, 150}, {240, 150}}});
    EXPECT_FALSE(page.shown.view.undoManager().canUndo());
    ASSERT_TRUE(page.shown.view.undoManager().redo());
    EXPECT_EQ(page.ink->paths()->size(), 2);
}

// The eraser's width comes from its setting; an annotation that loses every stroke goes, and
// Undo brings it back.
TEST(PageEraser, EmptiedInkGoesAndComesBack)
{
    annotest::clearKeys({"CEraserkNoteLineWidth"});
    annotest::store().setValue("CEraserkNoteLineWidth", 30.0);
    InkPage page({{{140, 150}, {150, 160}, {160, 150}}});
    page.pointer.drag({150, 180}, {150, 150});
    drain();
    EXPECT_FALSE(page.onPage());
    ASSERT_TRUE(page.shown.view.undoManager().undo());
    EXPECT_TRUE(page.onPage());
    annotest::clearKeys({"CEraserkNoteLineWidth"});
}

// Only ink is cut: other annotations under the circle stay, and a press alone erases nothing.
TEST(PageEraser, PressAloneAndOtherKindsStay)
{
    InkPage page({{{60, 150}, {240, 150}}});
    const auto square = annotest::make<TPDFSquareAnnotation>(page.shown.document, {140, 140, 20, 20});
    ASSERT_TRUE(square);
    page.pointer.press({150, 150});
    page.pointer.release({150, 150});
    drain();
    EXPECT_EQ(page.ink->paths()->size(), 1);
    page.pointer.drag({150, 200}, {150, 100});
    drain();
    EXPECT_EQ(page.shown.page()->annotations()->size(), 2u);
}

// The pen: a stroke dragged past the page's edge is held on the page; the stored stroke starts
// at the first dragged point, not at the press; a press alone makes nothing.
TEST(PagePen, StrokeStaysOnThePage)
{
    ShownView shown;
    TPDFListView& view = shown.view;
    PagePointer pointer{view, shown.page()};
    view.setToolMode(4);
    view.setContinueAddAnnotation(false);
    view.setAnnotationType(14);
    pointer.press({150, 150});
    pointer.release({150, 150});
    drain();
    EXPECT_TRUE(shown.page()->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>()).empty());

    view.setAnnotationType(14);
    pointer.drag({150, 150}, {450, 550});
    drain();
    const auto annotations = shown.page()->annotations().value();
    ASSERT_EQ(annotations.size(), 1u);
    const auto ink = std::dynamic_pointer_cast<TPDFInkAnnotation>(annotations.front());
    ASSERT_TRUE(ink);
    const Strokes strokes = ink->paths().value();
    ASSERT_EQ(strokes.size(), 1);
    ASSERT_EQ(strokes[0].size(), 4) << "one point a dragged move";
    EXPECT_NE(strokes[0].front(), QPointF(150, 150)) << "the press point is not stored";
    for (const QPointF& p : strokes[0]) {
        EXPECT_GE(p.x(), 0);
        EXPECT_LE(p.x(), 300.0001);
        EXPECT_GE(p.y(), 0);
        EXPECT_LE(p.y(), 400.0001);
    }
    EXPECT_NEAR(strokes[0].back().x(), 300, 1e-6);
    EXPECT_NEAR(strokes[0].back().y(), 400, 1e-6);
    EXPECT_EQ(view.annotationType(), 0) << "the pen goes back unless it keeps adding";
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_TRUE(shown.page()->annotations()->empty());
}
