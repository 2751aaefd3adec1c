/*
 * Checks how annotations are moved, dragged and turned, first on the bare geometry helpers and
 * then on annotations read from small PDFs. A turned stamp holds three things that must stay in
 * step: its upright source rectangle, its angle, and the turned corners and side midpoints, whose
 * extent gives its bounds. Moves and drags change the rectangle and the points but keep the angle.
 * A drag names its handle by its place in the order of sortPointsToFormRectangleAnnotation, so the
 * sorting tests underpin the dragging ones.
 */
#include "AnnotationTestSupport.h"
#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFAnnotationGeometry.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kittest;
using orlo::test::FixtureFolder;

namespace {

constexpr const char* kStampPage = "/MediaBox[0 0 612 792]/Annots[100 0 R]";

// A stamp at (0, 0, 100, 50) on a page of its own, turned to `degrees`.
struct StampFixture {
    // The initialisers run in the order the members are declared: the folder must exist before the
    // PDF is written into it, and the document must be open before the stamp is taken from its
    // first page. Reordering the fields breaks this.
    explicit StampFixture(int64_t degrees = 0)
        : document(TPDFDocument::createWithURL(qpath(pagesFile(
              folder, "in.pdf", {kStampPage}, {"<</Type/Annot/Subtype/Stamp/Name/Approved/Rect[0 0 100 50]>>"}))))
        , stamp(document->pageAtIndex(0)->annotations()->at(0))
    {
        // At 0 no turn is made, so an upright fixture holds just what reading the file gave it.
        if (degrees)
            stamp->updateAnnotationRotation(degrees);
    }
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFAnnotation> stamp;
};

}  // namespace

// In the scaling case the factors 3 and 2 give 2 and the mean is (2, 1), so (0, 0) goes to (2 - 2
// * 2, 1 - 2 * 1) = (-2, -1).
TEST(AnnotationMoving, PointHelpers)
{
    EXPECT_EQ(annotationIntegralPoint(QPointF(10.5, -3.5)), QPointF(11, -4));  // halves away from 0
    EXPECT_EQ(annotationIntegralPoint(QPointF(10.4, -3.6)), QPointF(10, -4));
    EXPECT_EQ(annotationAddPoints(QPointF(1, 2), QPointF(3, -5)), QPointF(4, -3));
    EXPECT_EQ(annotationCentroidOfPolygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}}), QPointF(2, 1));
    // The smaller factor, about the mean, in the input's order.
    EXPECT_EQ(annotationScaleUniformly({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 3, 2, 7),
              (std::vector<QPointF>{{-2, -1}, {6, -1}, {6, 3}, {-2, 3}}));
}

TEST(AnnotationMoving, RotationCodesReduceTheAngleFirst)
{
    // Whole turns come off first: 450 - 360 = 90 gives 1, and -90 + 360 = 270 gives 3. Angles that
    // are no quarter turn, such as 45 and 135, give 0 instead of the code of a neighbour.
    const std::pair<int64_t, int> cases[] = {{0, 0},   {90, 1},  {180, 2}, {270, 3}, {45, 0},
                                             {450, 1}, {-90, 3}, {-180, 2}, {720, 0}, {135, 0}};
    for (const auto& [degrees, code] : cases) {
        SCOPED_TRACE(degrees);
        EXPECT_EQ(TPDFAnnotation::rotationCode(degrees), code);
    }
}

TEST(AnnotationMoving, TheHandleLeftOfTheCentreIsLastAtEveryQuarterTurn)
{
    for (const int degrees : {0, 90, 180, 270}) {
        SCOPED_TRACE(degrees);
        const auto sorted = sortPointsToFormRectangleAnnotation(
            computeRotatedRectVerticesWithMidpointsAnnotation(QRectF(0, 0, 100, 50), degrees, true));
        const QPointF c = annotationCentroidOfPolygon(sorted);
        // Straight left of the centre: the last handle, never the first.
        EXPECT_LT(sorted[7].x(), c.x());
        EXPECT_NEAR(sorted[7].y(), c.y(), 1e-6);
        EXPECT_GT(std::abs(sorted[0].y() - c.y()), 1e-6);
        for (size_t i = 1; i < sorted.size(); ++i) {
            const double before = std::atan2(sorted[i - 1].y() - c.y(), sorted[i - 1].x() - c.x());
            const double after = std::atan2(sorted[i].y() - c.y(), sorted[i].x() - c.x());
            // The last step is let off because the left handle lies on the cut of atan2, where a
            // rounding error in y flips its angle from about pi to about -pi.
            EXPECT_TRUE(before < after || i == 7) << i;
        }
    }
}

TEST(AnnotationMoving, AHandleAHairBelowTheCutStaysLast)
{
    // What turning leaves of a left midpoint: a rounding error below the centre's level.
    const std::vector<QPointF> points{{-10, -5}, {10, -5}, {10, 5}, {-10, 5}, {0, -5}, {10, 0}, {0, 5}, {-10, -1e-10}};
    // The centre's y is -1e-10 / 8, so the left midpoint lies just below it and its plain atan2 is
    // close to -pi. Sorted by that alone it would come first and shift the index of every other
    // handle.
    const auto sorted = sortPointsToFormRectangleAnnotation(points);
    EXPECT_EQ(sorted.back(), QPointF(-10, -1e-10));
    EXPECT_EQ(sorted.front(), QPointF(-10, -5));
}

TEST(AnnotationMoving, TurningOnlyRecordsTheAngleOfOtherKinds)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(
        folder, "in.pdf", {"/MediaBox[0 0 612 792]/Annots[100 0 R 101 0 R]"},
        {"<</Type/Annot/Subtype/Square/Rect[10 10 110 60]>>", "<</Type/Annot/Subtype/Link/Rect[200 200 300 220]>>"})));
    auto page = document->pageAtIndex(0);
    auto square = page->annotations()->at(0);
    auto link = page->annotations()->at(1);
    square->updateAnnotationRotation(90);
    link->updateAnnotationRotation(90);
    expectRect(square->bounds(), QRectF(10, 10, 100, 50), "square");
    // The square has an angle now but no turned points, which is why its bounds stay as they were.
    EXPECT_FALSE(square->saveRectRotationPoints());
    expectRect(link->bounds(), QRectF(200, 200, 100, 20), "link");
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto annots = annotationsInFile(out);
    ASSERT_EQ(annots.size(), 2u);
    EXPECT_EQ(annots[0].dict.value("/Rotate").toInt(), 90);
    EXPECT_FALSE(annots[1].dict.contains("/Rotate"));
    // A link keeps its angle as a text string under a key of its own; mid(2) drops the "u:" that
    // qpdf puts before text.
    EXPECT_EQ(annots[1].dict.value("/TPDFLinkAnnotationRotationKey").toString().mid(2), "90");
}

TEST(AnnotationMoving, AMoveRoundsEveryPointToWholePoints)
{
    StampFixture f(90);
    f.stamp->moveAnnotationWithActivePage(nullptr, QPointF(10.4, -3.6));
    // Turned about (50, 25), the stamp first covers (25, -25, 50, 100). The move takes its corner
    // to (35.4, -28.6), which rounds to (35, -29).
    expectRect(f.stamp->bounds(), QRectF(35, -29, 50, 100), "bounds");
    expectRect(f.stamp->saveSourceRect(), QRectF(10, -4, 100, 50), "source");
    EXPECT_EQ(f.stamp->annotationRotation(), 90);
    for (const QPointF& p : *f.stamp->saveRectRotationPoints()) {
        EXPECT_EQ(p.x(), std::round(p.x()));
        EXPECT_EQ(p.y(), std::round(p.y()));
    }
}

TEST(AnnotationMoving, DraggingScalesUniformlyAboutTheCentre)
{
    struct Case {
        const char* name;
        QPointF point;
        // Counts the sorted handles: upright, 0 is the corner at (0, 0), 3 the right midpoint and
        // 4 the corner at (100, 50).
        int64_t index;
        QRectF bounds;
    };
    // Factors compare distances from the centre (50, 25). Handle 4 starts (50, 25) away and is
    // dropped (100, 75) away, giving 2 and 3, so 2 is used. On the centre the factor is 0 and the
    // stamp shrinks to a point.
    const Case cases[] = {
        {"right midpoint twice as far", {150, 25}, 3, {-50, -25, 200, 100}},
        {"corner: the smaller factor", {150, 100}, 4, {-50, -25, 200, 100}},  // x doubles, y triples
        {"onto the centre", {50, 25}, 0, {50, 25, 0, 0}},
        {"no handle", {500, 500}, -1, {0, 0, 100, 50}},
        {"past the last handle", {500, 500}, 8, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StampFixture f;
        f.stamp->dragAnnotationWithCurrentPagePoint(c.point, c.index);
        expectRect(f.stamp->bounds(), c.bounds, "bounds");
        expectRect(f.stamp->saveSourceRect(), c.bounds, "source");
    }
}

TEST(AnnotationMoving, EveryHandleDragsAtEveryQuarterTurn)
{
    for (const int degrees : {0, 90, 180, 270}) {
        for (int64_t index = 0; index < 8; ++index) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, handle " << index);
            StampFixture f(degrees);
            const QRectF before = f.stamp->bounds();
            // At 0 degrees the stamp was never turned, so this also needs the points to be there
            // straight after reading.
            const auto sorted = sortPointsToFormRectangleAnnotation(*f.stamp->saveRectRotationPoints());
            const QPointF c = annotationCentroidOfPolygon(sorted);
            // The handle itself, as sorted: twice as far from the centre doubles the stamp.
            f.stamp->dragAnnotationWithCurrentPagePoint(c + (sorted[size_t(index)] - c) * 2, index);
            expectRect(f.stamp->bounds(),
                       QRectF(before.center() - QPointF(before.width(), before.height()), before.size() * 2), "bounds");
            // The source stays upright and shares the centre, so it comes out the same at all four
            // angles, while the bounds at 90 and 270 swap width and height.
            expectRect(f.stamp->saveSourceRect(), QRectF(-50, -25, 200, 100), "source");
            EXPECT_EQ(f.stamp->annotationRotation(), degrees);
        }
    }
}

TEST(AnnotationMoving, ATurnedStampKeepsItsStateThroughSaving)
{
    StampFixture f(90);
    f.stamp->moveAnnotationWithActivePage(nullptr, QPointF(100, 100));
    const auto out = f.folder.file("out.pdf");
    ASSERT_TRUE(f.document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto annots = annotationsInFile(out);
    ASSERT_EQ(annots.size(), 1u);
    EXPECT_EQ(annots[0].dict.value("/Rotate").toInt(), 90);
    // The file stores edges, not sizes: the source moved by (100, 100) ends at 200 and 150.
    // /Vertices holds the four turned corners without the midpoints; the first is (0, 0) turned to
    // (75, -25), then moved to (175, 75).
    EXPECT_EQ(annots[0].dict.value("/SRect").toArray(), QJsonArray({100, 100, 200, 150}));
    EXPECT_EQ(annots[0].dict.value("/Vertices").toArray(), QJsonArray({175, 75, 175, 175, 125, 175, 125, 75}));
    EXPECT_EQ(annots[0].dict.value("/Rect").toArray(), QJsonArray({125, 75, 175, 175}));

    auto reopened = TPDFDocument::createWithURL(qpath(out));
    const auto again = reopened->pageAtIndex(0)->annotations()->at(0);
    EXPECT_EQ(again->annotationRotation(), 90);
    expectRect(again->saveSourceRect(), QRectF(100, 100, 100, 50), "source");
    expectRect(again->bounds(), QRectF(125, 75, 50, 100), "bounds");
}
