#include "PageViewTestSupport.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::ShownView;
using LV = TPDFListView;

namespace {

template <class Kind = TPDFSquareAnnotation>
std::shared_ptr<TPDFAnnotation> at(const std::shared_ptr<TPDFDocument>& document, const QRectF& bounds,
                                   uint64_t pageIndex = 0)
{
    auto annotation = annotest::make<Kind>(document, bounds, false);
    if (annotation)
        document->pageAtIndex(pageIndex)->addAnnotation(annotation);
    return annotation;
}

std::vector<QRectF> boundsOf(const LV::AnnotationList& annotations)
{
    std::vector<QRectF> all;
    for (const auto& a : annotations)
        all.push_back(a->bounds());
    return all;
}

}  // namespace

TEST(PageViewAlignment, TypesTurnWithThePage)
{
    // Rows: the type asked; columns: the page at 0 (or any other angle), 90, 180, 270.
    const int64_t table[8][4] = {{0, 5, 2, 3}, {1, 1, 1, 1}, {2, 3, 0, 5}, {3, 0, 5, 2},
                                 {4, 4, 4, 4}, {5, 2, 3, 0}, {6, 7, 6, 7}, {7, 6, 7, 6}};
    for (int64_t type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(LV::alignmentTypeForRotation(type, 0), table[type][0]);
        EXPECT_EQ(LV::alignmentTypeForRotation(type, 45), table[type][0]);
        EXPECT_EQ(LV::alignmentTypeForRotation(type, 90.05), table[type][1]);
        EXPECT_EQ(LV::alignmentTypeForRotation(type, 90.2), table[type][0]);
        EXPECT_EQ(LV::alignmentTypeForRotation(type, -180), table[type][2]);
        EXPECT_EQ(LV::alignmentTypeForRotation(type, -90), table[type][3]);
        EXPECT_EQ(LV::alignmentTypeForRotation(type, 630), table[type][3]);
    }
    EXPECT_EQ(LV::alignmentTypeForRotation(9, 90), 9);
}

TEST(PageViewAlignment, AligningMovesOneCoordinate)
{
    ShownView shown;
    LV& view = shown.view;
    const auto d = shown.document;
    const LV::AnnotationList three = {at(d, {10, 10, 20, 30}), at(d, {50, 40, 30, 20}), at(d, {100, 5, 10, 10})};
    const std::vector<QRectF> start = boundsOf(three);
    // The union runs x 10 to 110 and y 5 to 60.
    const struct {
        const char* name;
        int64_t type;
        double rotation;
        std::vector<QRectF> expected;
    } cases[] = {
        {"left", 0, 0, {{10, 10, 20, 30}, {10, 40, 30, 20}, {10, 5, 10, 10}}},
        {"middle", 1, 0, {{10, 17.5, 20, 30}, {50, 22.5, 30, 20}, {100, 27.5, 10, 10}}},
        {"right", 2, 0, {{90, 10, 20, 30}, {80, 40, 30, 20}, {100, 5, 10, 10}}},
        {"top", 3, 0, {{10, 30, 20, 30}, {50, 40, 30, 20}, {100, 50, 10, 10}}},
        {"centre", 4, 0, {{50, 10, 20, 30}, {45, 40, 30, 20}, {55, 5, 10, 10}}},
        {"bottom", 5, 0, {{10, 5, 20, 30}, {50, 5, 30, 20}, {100, 5, 10, 10}}},
        {"left at 90 is the lowest y", 0, 90, {{10, 5, 20, 30}, {50, 5, 30, 20}, {100, 5, 10, 10}}},
        {"left at -90 is the highest y", 0, -90, {{10, 30, 20, 30}, {50, 40, 30, 20}, {100, 50, 10, 10}}},
        {"left at 180 is the right", 0, 180, {{90, 10, 20, 30}, {80, 40, 30, 20}, {100, 5, 10, 10}}},
        {"centre is never exchanged", 4, 90, {{50, 10, 20, 30}, {45, 40, 30, 20}, {55, 5, 10, 10}}},
        {"no such type", 8, 0, start},
    };
    orlo::UndoManager& undo = view.undoManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drain();
        view.changeAnnotations(three, c.type, c.rotation);
        EXPECT_EQ(boundsOf(three), c.expected);
        drain();
        // One undo restores every rectangle; redo aligns again.
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(boundsOf(three), start);
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(boundsOf(three), c.expected);
        ASSERT_TRUE(undo.undo());
    }
    // The entry point takes the rotation of the first annotation's page.
    view.changeAnnotations(three, 2);
    EXPECT_EQ(boundsOf(three)[0], QRectF(90, 10, 20, 30));
    view.changeAnnotations({}, 2);
}

TEST(PageViewAlignment, SpreadingLeavesEqualGaps)
{
    ShownView shown;
    LV& view = shown.view;
    const auto d = shown.document;
    // Widths 10, 20 and 30 over x 0 to 100, selected out of order.
    const auto first = at(d, {0, 10, 10, 10}), second = at(d, {12, 50, 20, 10}), third = at(d, {70, 90, 30, 10});
    const LV::AnnotationList selection = {second, third, first};
    view.changeAnnotations(selection, 6, 0);
    EXPECT_EQ(boundsOf(selection),
              (std::vector<QRectF>{{30, 50, 20, 10}, {70, 90, 30, 10}, {0, 10, 10, 10}}));
    drain();
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(second->bounds(), QRectF(12, 50, 20, 10));

    const struct {
        const char* name;
        LV::AnnotationList list;
        int64_t type;
        std::vector<QRectF> expected;
    } cases[] = {
        {"y: heights 10 over 10 to 100, gaps of 30",
         {third, first, second},
         7,
         {{70, 90, 30, 10}, {0, 10, 10, 10}, {12, 50, 20, 10}}},
        {"two stay put", {first, second}, 6, {{0, 10, 10, 10}, {12, 50, 20, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QRectF> spread;
        LV::applyDistributionWithRotation(c.list, c.type, 0, spread);
        EXPECT_EQ(spread, c.expected);
    }

    // Overlapping more than they leave free: a negative gap. Ties keep the selection's order.
    const auto a = at(d, {0, 200, 60, 10}), b = at(d, {0, 220, 60, 10}), e = at(d, {40, 240, 60, 10});
    std::vector<QRectF> spread;
    LV::applyDistributionWithRotation({b, a, e}, 6, 0, spread);
    // Union 0 to 100, total 180: gap -40. b first (it came first among the equal ones), then a.
    EXPECT_EQ(spread, (std::vector<QRectF>{{0, 220, 60, 10}, {20, 200, 60, 10}, {40, 240, 60, 10}}));

    // Two annotations: nothing moves, yet one undo step is there.
    drain();
    view.undoManager().removeAllActions();
    view.changeAnnotations({first, second}, 6, 0);
    drain();
    EXPECT_TRUE(view.undoManager().canUndo());
    EXPECT_EQ(second->bounds(), QRectF(12, 50, 20, 10));
}

TEST(PageViewAlignment, GuidesWhileDragging)
{
    ShownView shown;
    LV& view = shown.view;
    const auto d = shown.document;
    const auto dragged = at(d, {100, 100, 50, 40});
    const struct {
        const char* name;
        std::function<std::shared_ptr<TPDFAnnotation>()> other;
        int64_t result;
    } cases[] = {
        {"left edges 0.4 apart", [&] { return at(d, {100.4, 250, 30, 30}); }, 2},
        {"left edges 0.5 apart", [&] { return at(d, {100.5, 250, 30, 30}); }, 0},
        {"right edges", [&] { return at(d, {20, 250, 130, 30}); }, 4},
        {"bottom edges", [&] { return at(d, {200, 100.3, 30, 80}); }, 1},
        {"top edges", [&] { return at(d, {200, 20, 30, 120}); }, 3},
        {"left wins over bottom", [&] { return at(d, {100, 100, 10, 10}); }, 2},
        {"a note lines up", [&] { return at<TPDFTextAnnotation>(d, {100, 300, 20, 20}); }, 2},
        {"a form field never", [&] { return at<TPDFTextWidgetAnnotation>(d, {100, 300, 80, 20}); }, 0},
        {"a link never", [&] { return at<TPDFLinkAnnotation>(d, {100, 300, 80, 20}); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto other = c.other();
        ASSERT_TRUE(other);
        EXPECT_EQ(view.isAlignedWithOtherForms(dragged), c.result);
        view.dragAnnotationReferenceLine(dragged);
        EXPECT_EQ(view.shapeLayers().size(), c.result ? 4u : 0u);
        d->pageAtIndex(0)->removeAnnotation(other);
    }
    // The first candidate in the page's order decides.
    const auto right = at(d, {20, 250, 130, 30});
    const auto left = at(d, {100, 300, 10, 10});
    EXPECT_EQ(view.isAlignedWithOtherForms(dragged), 4);
    d->pageAtIndex(0)->removeAnnotation(right);

    // Links line up with links only.
    const auto link = at<TPDFLinkAnnotation>(d, {300 - 80, 200, 40, 40});
    const auto otherLink = at<TPDFLinkAnnotation>(d, {20, 200, 40, 40});
    EXPECT_EQ(view.isAlignedWithOtherForms(link), 1);
    const auto field = at<TPDFTextWidgetAnnotation>(d, {20, 330, 80, 20});
    const auto fieldTwo = at<TPDFTextWidgetAnnotation>(d, {20, 360, 80, 20});
    EXPECT_EQ(view.isAlignedWithOtherForms(fieldTwo), 0);

    // The guides run through the dragged annotation's edges on screen, beyond the view.
    view.dragAnnotationReferenceLine(dragged);
    ASSERT_EQ(view.shapeLayers().size(), 4u);
    const QRectF r = view.convertRectFromPage(dragged->bounds(), d->pageAtIndex(0));
    const auto layer = view.findChildren<QWidget*>();
    QPointF origin;
    for (QWidget* w : layer)
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->isVisible() && w->parentWidget() == &view)
            origin = w->geometry().topLeft();
    const auto& g = view.shapeLayers();
    EXPECT_NEAR(g[0].y1() + origin.y(), r.top(), 1e-6);
    EXPECT_NEAR(g[1].y1() + origin.y(), r.bottom(), 1e-6);
    EXPECT_NEAR(g[2].x1() + origin.x(), r.left(), 1e-6);
    EXPECT_NEAR(g[3].x1() + origin.x(), r.right(), 1e-6);
    EXPECT_NEAR(g[0].length(), 3 * view.width(), 1e-6);
    EXPECT_NEAR(g[2].length(), 3 * view.height(), 1e-6);
    // Null only removes them.
    view.dragAnnotationReferenceLine(nullptr);
    EXPECT_TRUE(view.shapeLayers().empty());
    (void)left;
    (void)otherLink;
    (void)field;
}

TEST(PageViewAlignment, GuidesUseTheDraggedAnnotationsPage)
{
    FixtureFolder folder;
    const auto file = folder.makePdfFromPages("two.pdf", {"%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 300 400\n"});
    ShownView shown(TPDFDocument::createWithURL(qs(file)));
    LV& view = shown.view;
    const auto d = shown.document;
    ASSERT_EQ(view.currentPageIndex(), 0);
    const auto dragged = at(d, {100, 100, 50, 40}, 1);
    // On the current page an annotation lines up with it; on its own page none does.
    const auto onCurrent = at(d, {100, 250, 30, 30}, 0);
    EXPECT_EQ(view.isAlignedWithOtherForms(dragged), 0);
    const auto onOwn = at(d, {100, 250, 30, 30}, 1);
    EXPECT_EQ(view.isAlignedWithOtherForms(dragged), 2);
    // The active annotation's query takes the page it is given.
    view.updateActiveAnnotationsWithoutDelegate({dragged});
    EXPECT_TRUE(view.isAlignedOtherAnnotationWithPage(shown.page(1)));
    d->pageAtIndex(1)->removeAnnotation(onOwn);
    EXPECT_FALSE(view.isAlignedOtherAnnotationWithPage(shown.page(1)));
    EXPECT_TRUE(view.isAlignedOtherAnnotationWithPage(shown.page(0)));
    (void)onCurrent;
}

TEST(PageViewAlignment, EdgeLinesAcrossThePage)
{
    const auto document = annotest::documentWithPage(300, 400);
    const auto page = document->pageAtIndex(0);
    const QRectF r(10, 20, 30, 40);
    const struct {
        int64_t mask;
        std::vector<QPointF> points;
    } cases[] = {
        {16, {{0, 20}, {300, 20}, {0, 60}, {300, 60}, {10, 0}, {10, 400}, {40, 0}, {40, 400}}},
        {3, {{10, 0}, {10, 400}, {0, 20}, {300, 20}}},
        {12, {{40, 0}, {40, 400}, {0, 60}, {300, 60}}},
        {4, {{40, 0}, {40, 400}}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(LV::dragHoverPointsForRect(r, page, c.mask), c.points);
    }
    const QImage dot = LV::dotImageWithColor(Qt::red, QSizeF(10, 10));
    EXPECT_EQ(dot.deviceIndependentSize(), QSizeF(10, 10));
    EXPECT_EQ(dot.pixelColor(dot.width() / 2, dot.height() / 2), QColor(Qt::red));
    EXPECT_EQ(dot.pixelColor(0, 0).alpha(), 0);
}
