/*
 * Checks where annotations can be hit and grabbed, how their selection frames and handles are
 * painted, and how freehand strokes are built and measured. Hit tests go through the extension
 * chosen for the annotation and return a code, while the painting tests render into a small image
 * and probe its pixels. Grabbing a vertex also writes the vertex's index to a shared configuration
 * object, which the fixture therefore resets around each test together with the application
 * appearance. Points are in page units with y pointing up, and handle sizes are in view points, so
 * they shrink on the page as the scale grows.
 */
#include "AnnotationTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFCircleAnnotationExtension.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/extensions/TPDFPolygonAnnotationExtension.h"
#include "preferences/TPDFListViewConfig.h"
#include "preferences/UserDefaults.h"
#include "theme/Appearance.h"

#include <QPainterPath>

#include <gtest/gtest.h>

using annotest::make;
using annotest::PageImage;
using Ext = TPDFAnnotationExtension;

namespace {

// Holds a reference to the shared configuration, so assigning a fresh object resets the one
// instance in place, for the code under test as well. Doing it before and after keeps a grabbed
// index or mode from passing between tests.
class KindGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = annotest::documentWithPage();
        config = TPDFListViewConfig();
    }
    void TearDown() override
    {
        config = TPDFListViewConfig();
        // An empty value removes the forced light or dark setting that the vertex test applies.
        ComponentAppearance::setApplicationAppearance(std::nullopt);
    }
    std::shared_ptr<TPDFDocument> document;
    TPDFListViewConfig& config = TPDFListViewConfig::defaultManager();
};

// Paints only the selection highlight, not the annotation itself. The selection comes by value, so
// the unit width can be set here without changing the caller's copy.
PageImage draw(const TPDFAnnotation& annotation, double scale, TPDFSelectionContext selection, bool hover)
{
    // The length of one view point in page units, 0.5 at scale 2. It has to match the scale of the
    // image for handles and lines to keep their size on screen.
    selection.unitWidth = 1 / scale;
    return annotest::painted(220, 160, scale, [&](QPainter& painter) {
        // Without smoothing, pixels keep the pen's exact colour, which the tests comparing with
        // at() rely on.
        painter.setRenderHint(QPainter::Antialiasing, false);
        Ext::extensionFor(annotation).drawSelectionHighlightForView(annotation, selection, &painter, hover);
    });
}

// The count of active annotations picks the look: 1 gives the solid frame or handles, 0 with hover
// a dashed frame. The tool number matters for links.
TPDFSelectionContext active(int64_t count, int64_t tool = 0)
{
    TPDFSelectionContext selection;
    selection.activeCount = count;
    selection.annotationType = tool;
    return selection;
}

// How many points along the segment, sampled every half unit, have the colour.
int litAlong(const PageImage& image, QPointF from, QPointF to, const QColor& color = QColor(48, 145, 255))
{
    int lit = 0;
    // Any segment is cut into 200 steps, so the thresholds in the tests count out of 201 samples.
    // An edge of 80 units is thus sampled every 0.4 units.
    const QPointF step = (to - from) / 200;
    for (int i = 0; i <= 200; ++i)
        lit += image.near(from + step * i, color, 30) ? 1 : 0;
    return lit;
}

// Builds a markup of type 0 and puts it on the page, since the frames and hits here come from its
// quad points. Four points make one line, in the order upper left, upper right, lower left, lower
// right.
std::shared_ptr<TPDFMarkupAnnotation> highlight(const std::shared_ptr<TPDFDocument>& document, const QList<QPointF>& quads)
{
    auto markup = std::make_shared<TPDFMarkupAnnotation>();
    markup->initWithDocument(document, 0);
    markup->setQuadrilateralPoints(quads);
    document->pageAtIndex(0)->addAnnotation(markup);
    return markup;
}

// Two lines of a highlight: (20..120, 100..112) and (20..80, 80..92).
const QList<QPointF> kTwoLines = {{20, 112}, {120, 112}, {20, 100}, {120, 100}, {20, 92}, {80, 92}, {20, 80}, {80, 80}};

}  // namespace

// --- hits and handle codes ---

TEST_F(KindGeometryTest, MarkupLinesAndTheirHits)
{
    // Seven points give one line: the trailing three are ignored.
    auto seven = highlight(document, kTwoLines.mid(0, 7));
    // The first four points span 20 to 120 across and 100 to 112 up, hence a rectangle 100 wide
    // and 12 high.
    EXPECT_EQ(TPDFMarkupAnnotationExtension::lineRects(*seven), (std::vector<QRectF>{QRectF(20, 100, 100, 12)}));

    auto two = highlight(document, kTwoLines);
    const Ext& ext = Ext::extensionFor(*two);
    struct Hit {
        QPointF p;
        bool hit;
    };
    // Lower and left edges belong to a line, upper and right ones do not, so x = 20 hits and x =
    // 120 misses.
    const Hit hits[] = {
        {{50, 105}, true},   // first line
        {{30, 85}, true},    // second line
        {{100, 85}, false},  // inside the bounds, beside the short second line
        {{50, 95}, false},   // between the lines
        {{20, 100}, true},   // a min edge
        {{120, 105}, false}, // a max edge
    };
    for (const Hit& h : hits)
        EXPECT_EQ(ext.hitTest(*two, h.p), h.hit) << h.p.x() << "," << h.p.y();
    // The same point hit above, so only the hidden state can make it miss now.
    two->setShouldDisplay(false);
    EXPECT_FALSE(ext.hitTest(*two, {50, 105}));
}

TEST_F(KindGeometryTest, EllipsesAreHitInsideTheirOutline)
{
    auto ellipse = make<TPDFCircleAnnotation>(document, {0, 0, 100, 40});
    // The points below are worked out for exactly these bounds, so the test stops if they were
    // altered on creation.
    ASSERT_EQ(ellipse->bounds(), QRectF(0, 0, 100, 40));
    const Ext& ext = Ext::extensionFor(*ellipse);
    EXPECT_TRUE(ext.hitTest(*ellipse, {50, 20}));
    // With half axes 50 and 20 around (50, 20), this point gives 0.81 + 0.5625 = 1.37, above 1 and
    // so outside. The point (1, 20) below gives 0.96 and is inside.
    EXPECT_FALSE(ext.hitTest(*ellipse, {95, 35}));  // inside the bounds, outside the ellipse
    EXPECT_TRUE(ext.hitTest(*ellipse, {1, 20}));
    // Half the line width, 1, comes off each side and leaves an ellipse 100 wide. The largest
    // rectangle inside it starts (1 - 1/√2) · 50, about 14.64, further in, so the left edge is
    // near 15.64.
    EXPECT_NEAR(TPDFCircleAnnotationExtension::enclosedTextRect({0, 0, 102, 50}, 2).left(), 1 + (2 - std::sqrt(2.0)) * 25, 1e-9);
    EXPECT_TRUE(TPDFCircleAnnotationExtension::enclosedTextRect({0, 0, 2, 50}, 3).isNull());
}

// The codes are 1 for the start, 4 for the end, 16 for the line itself, 32 for the leader handle
// and 0 for a miss.
TEST_F(KindGeometryTest, LineHandles)
{
    auto line = make<TPDFLineAnnotation>(document, {0, 0, 10, 10});
    const Ext& ext = Ext::extensionFor(*line);
    line->setStartPoint({100, 100});
    line->setEndPoint({103, 100});
    // At scale 1 the squares are 8 wide: on a 3-unit line they overlap, and the end wins.
    EXPECT_EQ(ext.resizeHandleForPoint(*line, {101.5, 100}, 1), 4);
    // The start square covers 96 to 104 and the end square 99 to 107, so x = 97 lies in the start
    // square alone.
    EXPECT_EQ(ext.resizeHandleForPoint(*line, {97, 100}, 1), 1);
    line->setEndPoint({200, 100});
    struct Case {
        QPointF p;
        double scale;
        int64_t code;
    };
    // The end square is centred on (200, 100) and reaches from 196 up to, but not including, 204.
    // Just outside it the line itself still answers with 16 when it is close enough; 10 units away
    // it no longer does. At scale 4 the square shrinks to 199 to 201, so x = 197 is plain line.
    const Case cases[] = {
        {{200, 100}, 1, 4}, {{196, 96}, 1, 4}, {{204, 96}, 1, 16},  // the max edges are outside the handle
        {{204, 110}, 1, 0},
        {{100, 100}, 1, 1}, {{150, 100}, 1, 16}, {{150, 100.5}, 1, 16}, {{150, 300}, 1, 0},
        {{197, 100}, 4, 16},  // 2 units wide at four times the zoom
    };
    for (const Case& c : cases)
        EXPECT_EQ(ext.resizeHandleForPoint(*line, c.p, c.scale), c.code) << c.p.x() << "," << c.p.y();

    // A distance measurement's leader handle sits at the middle of the leader line and is tried
    // after both ends.
    TPDFLineAnnotationExtension::updateMeasureInfo(*line);
    ASSERT_TRUE(line->isMeasure());
    // This point gave 16 before the measurement was added. With no leader length yet, the leader
    // handle lies right on the middle of the line.
    EXPECT_EQ(ext.resizeHandleForPoint(*line, {150, 100}, 1), 32);
    // A duplicate is changed and then handed back through the setter, rather than editing the
    // annotation's current info in place.
    auto info = std::static_pointer_cast<TPDFDistanceMeasureInfo>(line->measureInfo()->duplicate());
    info->leadLength = 20;
    line->setMeasureInfo(info);
    // The middle of the line, (150, 100), moves 20 along the normal (0, 1) to (150, 120).
    EXPECT_EQ(TPDFLineAnnotationExtension::leaderHandlePosition(*line), QPointF(150, 120));
    EXPECT_EQ(ext.resizeHandleForPoint(*line, {150, 120}, 1), 32);
    // Two equal points have no direction, so the normal is zero instead of the result of a
    // division by zero length.
    EXPECT_EQ(TPDFLineAnnotationExtension::calculateNormalVectorWithStartPoint({0, 0}, {0, 0}), QPointF(0, 0));
    EXPECT_EQ(TPDFLineAnnotationExtension::calculateNormalVectorWithStartPoint({0, 0}, {10, 0}), QPointF(0, 1));
}

TEST_F(KindGeometryTest, PolygonAndPolylineVertices)
{
    auto polygon = make<TPDFPolygonAnnotation>(document, {10, 10, 100, 100});
    // Four corners of a square plus a fifth vertex in its centre, to tell corner handles from
    // vertex handles.
    polygon->setSavePoints(QList<QPointF>{{10, 10}, {110, 10}, {110, 110}, {10, 110}, {60, 60}});
    const Ext& ext = Ext::extensionFor(*polygon);
    // No vertex has index 7, so the value shows whether a call wrote the index.
    config.polygonSelectIndex = 7;
    config.isSquareFromPolygon = true;
    struct Case {
        QPointF p;
        int64_t code;
    };
    // Corner codes add up from sides: left 1, bottom 2, right 4 and top 8. So (10, 10) gives 1 + 2
    // = 3 and (110, 110) gives 4 + 8 = 12. The fifth vertex gives 0, while an interior point away
    // from it gives 16.
    const Case rectangleMode[] = {{{10, 10}, 3}, {{110, 10}, 6}, {{110, 110}, 12}, {{10, 110}, 9}, {{60, 60}, 0},
                                  {{40, 40}, 16}, {{300, 300}, 0}};
    for (const Case& c : rectangleMode)
        EXPECT_EQ(ext.resizeHandleForPoint(*polygon, c.p, 1), c.code) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(config.polygonSelectIndex, 7) << "rectangle mode keeps the grabbed index";
    // Outside rectangle mode each vertex is a handle of its own: the code is always 1, and the
    // configuration tells which one was grabbed. Here (111, 111) is within 4 of vertex 2.
    config.isSquareFromPolygon = false;
    EXPECT_EQ(ext.resizeHandleForPoint(*polygon, {111, 111}, 1), 1);
    EXPECT_EQ(config.polygonSelectIndex, 2);
    // Two vertices at one place: the earlier one is grabbed.
    polygon->setSavePoints(QList<QPointF>{{10, 10}, {50, 50}, {50, 50}});
    EXPECT_EQ(ext.resizeHandleForPoint(*polygon, {50, 50}, 1), 1);
    EXPECT_EQ(config.polygonSelectIndex, 1);

    // A polyline is hit along its segments, within half its width but at least 4.
    auto polyline = make<TPDFPolylineAnnotation>(document, {0, 0, 200, 100});
    polyline->setSavePoints(QList<QPointF>{{0, 0}, {100, 0}, {100, 100}});
    const Ext& lineExt = Ext::extensionFor(*polyline);
    struct Tolerance {
        double width;
        QPointF p;
        bool hit;
    };
    // Width 2 would allow only 1, so the minimum of 4 applies: 3.9 hits and 4.1 misses. Width 12
    // allows 6, so 5.9 hits and 6.1 misses.
    const Tolerance tolerances[] = {
        {2, {50, 3.9}, true}, {2, {50, 4.1}, false}, {12, {50, 5.9}, true}, {12, {50, 6.1}, false},
        {2, {103, 1}, true},                  // just past the segment's end, inside the grown box
        {2, {50, 50}, false},                 // on the closing edge, which is not tested
        {2, {100, 50}, true},
    };
    for (const Tolerance& t : tolerances) {
        polyline->setBorderWidth(t.width);
        EXPECT_EQ(lineExt.hitTest(*polyline, t.p), t.hit) << t.width << " " << t.p.x() << "," << t.p.y();
    }
    polyline->setBorderWidth(2);
    EXPECT_EQ(lineExt.resizeHandleForPoint(*polyline, {100, 100}, 1), 1);
    // Polylines keep the grabbed index in a field of their own, separate from the polygon's.
    EXPECT_EQ(config.polylineSelectIndex, 2);
    EXPECT_EQ(lineExt.resizeHandleForPoint(*polyline, {50, 1}, 1), 16);
    // One vertex makes no segment, so there is nothing for the hit test to measure against.
    polyline->setSavePoints(QList<QPointF>{{30, 30}});
    EXPECT_FALSE(lineExt.hitTest(*polyline, {30, 30}));
    EXPECT_EQ(lineExt.resizeHandleForPoint(*polyline, {30, 30}, 1), 1) << "a lone vertex can still be grabbed";
}

// The frame lies 5 units outside the bounds, from 45 to 75. Corners and edge middles, where other
// kinds would offer handles, must all answer 16, which means move.
TEST_F(KindGeometryTest, NotesAreOnlyMoved)
{
    auto note = make<TPDFTextAnnotation>(document, {50, 50, 20, 20});
    const Ext& ext = Ext::extensionFor(*note);
    EXPECT_FALSE(ext.isResizable(*note));
    EXPECT_TRUE(ext.isMovable(*note));
    for (const QPointF& p : {QPointF(45, 45), QPointF(75, 75), QPointF(60, 45), QPointF(60, 60), QPointF(47, 73)})
        EXPECT_EQ(ext.resizeHandleForPoint(*note, p, 1), 16) << p.x() << "," << p.y();
    EXPECT_EQ(ext.resizeHandleForPoint(*note, {200, 200}, 1), 0);
}

// --- frames as drawn ---

TEST_F(KindGeometryTest, MarkupFramesAreRoundedPerLine)
{
    auto two = highlight(document, kTwoLines);
    const QColor frame(48, 145, 255);
    PageImage solid = draw(*two, 2, active(1), false);
    // The probes run from 30 to 110, clear of the rounded corners at 20 and 120. A solid edge
    // should light nearly all 201 samples.
    EXPECT_GT(litAlong(solid, {30, 112}, {110, 112}), 190) << "the first line's upper edge";
    EXPECT_GT(litAlong(solid, {30, 80}, {70, 80}), 190) << "the second line's lower edge";
    EXPECT_TRUE(solid.blank({100, 92})) << "no frame round the bounds";
    // The higher scale gives finer pixels, so the small gap that rounding leaves at the corner
    // becomes visible.
    EXPECT_TRUE(draw(*two, 4, active(1), false).blank({20, 112})) << "the corners are rounded";
    EXPECT_FALSE(solid.near({50, 105}, frame, 30));
    PageImage hovered = draw(*two, 2, active(0), true);
    // Equal dashes and gaps light about half of the 201 samples. The limits 60 and 150 leave room
    // for the colour tolerance and for where the pattern starts.
    const int dashed = litAlong(hovered, {30, 112}, {110, 112});
    EXPECT_GT(dashed, 60);
    EXPECT_LT(dashed, 150) << "dashed [4, 4] on hover";
    // Three points do not complete a quad, so the path stays empty.
    EXPECT_TRUE(TPDFMarkupAnnotationExtension::roundedQuadPath({{0, 0}, {1, 1}, {2, 2}}, 2).isEmpty());
}

TEST_F(KindGeometryTest, NoteFramesInTheirOwnColour)
{
    auto note = make<TPDFTextAnnotation>(document, {50, 50, 20, 20});
    // Notes are framed in this colour instead of the blue used for the other kinds.
    const QColor own(82, 102, 204);
    PageImage solid = draw(*note, 2, active(1), false);
    EXPECT_TRUE(solid.near({52, 45}, own, 20));
    // x = 60 is the middle of the lower edge, which runs from 45 to 75. The solid frame is left
    // open there and at the corners.
    EXPECT_TRUE(solid.blank({60, 45})) << "the gap where a handle would be";
    EXPECT_TRUE(solid.blank({45, 45})) << "no handles";
    PageImage hovered = draw(*note, 2, active(0), true);
    // The edge is only 30 long, so samples are 0.15 apart and several fall on each pixel. The wide
    // limits only separate a dashed edge from a solid or a missing one.
    EXPECT_GT(litAlong(hovered, {45, 45}, {75, 45}, own), 40);
    EXPECT_LT(litAlong(hovered, {45, 45}, {75, 45}, own), 170);
}

// The drawn squares lie beyond the line's ends, whereas the squares used for grabbing are centred
// on the ends.
TEST_F(KindGeometryTest, LineHandlesSitOutsideTheEnds)
{
    auto line = make<TPDFLineAnnotation>(document, {0, 0, 10, 10});
    line->setStartPoint({50, 60});
    line->setEndPoint({150, 60});
    const QColor handle(0, 51, 204);
    for (const double scale : {1.0, 2.0}) {
        // Offsets are counted in view points, so the same probes hold at both scales: 3 view
        // points are 3 units at scale 1 and 1.5 at scale 2.
        const double w = 1 / scale;
        PageImage image = draw(*line, scale, active(1), false);
        EXPECT_EQ(image.at({50 - 3 * w, 60}), handle) << scale;
        EXPECT_EQ(image.at({150 + 3 * w, 60}), handle) << scale;
        // Together with the next probe this places the outer edge of the square between 6.5 and
        // 7.5 view points beyond the end.
        EXPECT_EQ(image.at({150 + 6.5 * w, 60}), handle) << "8 view points wide";
        EXPECT_NE(image.at({150 + 7.5 * w, 60}), handle);
        EXPECT_NE(image.at({100, 60}), handle) << "no leader handle without a measurement";
    }
    // Two or more active: the dashed frame alone.
    PageImage many = draw(*line, 1, active(2), false);
    // With one active annotation, x = 47 lies inside the start handle, so its absence here shows
    // that the handles are dropped.
    EXPECT_NE(many.at({47, 60}), handle);
}

TEST_F(KindGeometryTest, VertexSquaresAndTheOpenSide)
{
    auto polygon = make<TPDFPolygonAnnotation>(document, {20, 20, 100, 100});
    polygon->setColor(QColor(255, 0, 0));
    // With two vertices the polygon has a single segment and no area, and that segment is drawn
    // dashed in the annotation's own colour.
    polygon->setSavePoints(QList<QPointF>{{20, 20}, {120, 120}});
    for (const bool dark : {false, true}) {
        ComponentAppearance::setApplicationAppearance(dark);
        // The handle colour follows the appearance, so it is worked out anew in each round.
        const QColor handle = dark ? QColor(40, 84, 213) : QColor(0, 51, 204);
        PageImage image = draw(*polygon, 1, active(1), false);
        // The squares are centred on the vertices and reach 4 to each side. The probes keep off
        // the diagonal, where the red segment runs.
        EXPECT_EQ(image.at({17, 23}), handle);
        EXPECT_EQ(image.at({123, 117}), handle);
        EXPECT_NE(image.at({125, 117}), handle) << "8 view points wide";
        // Sampling starts at 30 and stops at 110, clear of the handle squares around both ends.
        const int red = litAlong(image, {30, 30}, {110, 110}, QColor(255, 0, 0));
        EXPECT_GT(red, 40);
        EXPECT_LT(red, 170) << "the segment of two vertices is dashed";
        // The frame-only case shows the segment too.
        PageImage frameOnly = draw(*polygon, 1, active(0), false);
        EXPECT_GT(litAlong(frameOnly, {30, 30}, {110, 110}, QColor(255, 0, 0)), 40);
    }
    // From three vertices on, the highlight no longer draws the segment, so no sample is red.
    polygon->setSavePoints(QList<QPointF>{{20, 20}, {120, 120}, {120, 20}});
    EXPECT_EQ(litAlong(draw(*polygon, 1, active(1), false), {30, 30}, {110, 110}, QColor(255, 0, 0)), 0);
}

// The selection's tool number must be 2 for the frame to appear. With 0 or 14 the same active link
// is left bare.
TEST_F(KindGeometryTest, LinksAreFramedOnlyUnderTheLinkTool)
{
    auto link = make<TPDFLinkAnnotation>(document, {20, 20, 100, 50});
    const QColor frame(48, 145, 255), handle(0, 51, 204);
    EXPECT_TRUE(draw(*link, 1, active(1, 0), false).blank({15, 15}));
    EXPECT_TRUE(draw(*link, 1, active(1, 14), false).blank({15, 15}));
    PageImage linkTool = draw(*link, 1, active(1, 2), false);
    // The frame lies 5 units outside the bounds, so its lower left handle is at (15, 15) and its
    // lower edge runs along y = 15.
    EXPECT_EQ(linkTool.at({15, 15}), handle);
    EXPECT_TRUE(linkTool.near({40, 15}, frame, 20));
}

// --- freehand ---

namespace {

// Flattens a path into its raw elements. A curve takes three of them, the first control point, the
// second and the end point, which explains the sizes and indexes used in the test.
std::vector<QPainterPath::Element> elements(const QPainterPath& path)
{
    std::vector<QPainterPath::Element> list;
    for (int i = 0; i < path.elementCount(); ++i)
        list.push_back(path.elementAt(i));
    return list;
}

// Feeds the samples one at a time to a path that starts empty, as they would arrive while drawing.
// Each addPoint call changes the path in place.
QPainterPath stroke(const std::vector<QPointF>& samples)
{
    QPainterPath path;
    for (const QPointF& p : samples)
        TPDFInkAnnotationExtension::addPoint(p, path);
    return path;
}

void expectNear(const QPointF& actual, const QPointF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

}  // namespace

TEST_F(KindGeometryTest, FreehandStrokesAreSmoothedAsTheyArrive)
{
    using E = QPainterPath::ElementType;
    // The first two samples: a move and a line.
    const auto start = elements(stroke({{0, 0}, {10, 0}}));
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[1].type, E::LineToElement);

    // The third sample rebuilds the line as a curve and appends one: equal spacing on a line
    // puts both handles at B a sixth of |P − A| away.
    const auto third = elements(stroke({{0, 0}, {10, 0}, {20, 0}}));
    // One move and two curves of three elements each make 7.
    ASSERT_EQ(third.size(), 7u);
    EXPECT_EQ(third[0].type, E::MoveToElement);
    EXPECT_EQ(third[1].type, E::CurveToElement);
    expectNear(third[1], {0, 0}, "first handle at A");
    // From A to P is 20, and a sixth of that is about 3.33, so the handles sit at 6.67 and 13.33
    // on either side of B.
    expectNear(third[2], {10 - 20.0 / 6, 0}, "incoming handle at B");
    expectNear(third[3], {10, 0}, "B");
    expectNear(third[4], {10 + 20.0 / 6, 0}, "outgoing handle at B");
    expectNear(third[5], {20, 0}, "the last handle on P");
    expectNear(third[6], {20, 0}, "P");

    // The fourth sample moves only the previous curve's second handle.
    const auto fourth = elements(stroke({{0, 0}, {10, 0}, {20, 0}, {30, 10}}));
    // One move and three curves make 10. Elements 4 to 6 are the second curve and 7 to 9 the new
    // one.
    ASSERT_EQ(fourth.size(), 10u);
    const QPointF d = QPointF(30, 10) - QPointF(10, 0);
    // With d = (20, 10), s0 is 200 and s1 is 300, so k is 1/1500. The handles become (17.33,
    // -1.33) and (24, 2): the longer side gets the longer handle. Equal weights would give the
    // sixth used above.
    const double s0 = std::abs(QPointF::dotProduct(QPointF(10, 0), d)), s1 = std::abs(QPointF::dotProduct(QPointF(10, 10), d));
    const double k = 1 / (3 * (s0 + s1));
    expectNear(fourth[5], QPointF(20, 0) - d * (s0 * k), "C1 replaces the handle on P");
    expectNear(fourth[7], QPointF(20, 0) + d * (s1 * k), "C2 starts the new curve");
    expectNear(fourth[4], third[4], "the earlier handle stays");

    // A sample equal to A: no chord, both handles at B.
    const auto back = elements(stroke({{0, 0}, {10, 0}, {0, 0}}));
    // Here d is zero and so is the sum of the weights. Dividing by it would give unusable points,
    // so both handles stay on B.
    ASSERT_EQ(back.size(), 7u);
    expectNear(back[2], {10, 0}, "C1 = B");
    expectNear(back[4], {10, 0}, "C2 = B");

    // A line continued by a curve: the straight element stays a line.
    QPainterPath mixed;
    // The path is set up by hand because addPoint would turn its own first line into a curve. With
    // two lines already there, the new sample only adds a curve of three elements, which gives 6.
    mixed.moveTo(0, 0);
    mixed.lineTo(10, 0);
    mixed.lineTo(20, 0);
    TPDFInkAnnotationExtension::addPoint({30, 0}, mixed);
    const auto kept = elements(mixed);
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept[2].type, E::LineToElement);
    EXPECT_EQ(kept[3].type, E::CurveToElement);
    expectNear(kept[3], {20 + 20.0 / 6, 0}, "C2");
}

TEST_F(KindGeometryTest, PathsImageSizes)
{
    // The image size depends on the stored line width, so it is fixed first. This fixture does not
    // clear the store, hence the removals at the end.
    annotest::store().setValue("SKInkNoteLineWidth", 2.0);
    struct Case {
        QList<QList<QPointF>> paths;
        QSize size;
    };
    // Fewer than three points in total add 10 on every side, and this line width adds 8 to both
    // dimensions. Two points spanning 10 by 20 give 30 by 40 and then 38 by 48. Three points with
    // the same span give 18 by 28. A single point gives 28 by 28.
    const Case cases[] = {
        {{{{5, 5}, {15, 25}}}, {38, 48}},                 // two points: the box grows by 10
        {{{{0, 0}, {10, 0}}, {{10, 20}}}, {18, 28}},      // three points over two lists
        {{{{0, 0}}}, {28, 28}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPDFInkAnnotationExtension::pathsImage(c.paths).size(), c.size);
    // No paths at all, or only an empty one, means there is no box to draw in, so the image is
    // null.
    EXPECT_TRUE(TPDFInkAnnotationExtension::pathsImage({}).isNull());
    EXPECT_TRUE(TPDFInkAnnotationExtension::pathsImage({{}}).isNull());
    // The stroke in the pen's colour runs through the moved points: (5, 5) lands at (14, 14), y up.
    setUserDefaultsColor(QColor(0, 0, 255), "SKInkNoteColor");
    const QImage image = TPDFInkAnnotationExtension::pathsImage({{{5, 5}, {15, 25}}});
    // Image rows count from the top, so height 14 from the bottom is row 48 - 15 = 33. Row 14 in
    // the same column lies off the stroke and must stay transparent.
    EXPECT_EQ(image.pixelColor(14, image.height() - 15).blue(), 255);
    EXPECT_EQ(image.pixelColor(14, 14).alpha(), 0);
    annotest::store().remove("SKInkNoteLineWidth");
    annotest::store().remove("SKInkNoteColor");
}

TEST_F(KindGeometryTest, InkDisplayRectangles)
{
    auto ink = make<TPDFInkAnnotation>(document, {100, 100, 50, 50});
    ink->setPaths({{{100, 100}, {150, 150}}});
    auto* ext = static_cast<const TPDFInkAnnotationExtension*>(&Ext::extensionFor(*ink));
    const QRectF bounds = ink->bounds();
    // Taken beforehand so that the comparison below can show whether asking for the rectangle
    // altered the drawing.
    const auto before = ink->bezierPaths();
    const QRectF r = TPDFInkAnnotationExtension::displayRectForBounds(*ink, bounds, 0.5);
    EXPECT_EQ(ink->bezierPaths(), before) << "its own bounds scale nothing";
    // At scale 0.5 the result must leave at least 5 units around the bounds on every side.
    EXPECT_TRUE(r.contains(bounds.adjusted(-5, -5, 5, 5)));
    // Bounds without width give a null rectangle instead of one grown from nothing.
    EXPECT_TRUE(TPDFInkAnnotationExtension::displayRectForBounds(*ink, {0, 0, 0, 10}, 1).isNull());
    EXPECT_TRUE(ext->displayRect(*ink).contains(bounds));
}
