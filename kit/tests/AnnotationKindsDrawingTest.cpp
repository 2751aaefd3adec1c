// The drawings of the kinds that draw themselves, into page-space images, against the pixels
// they must set.
#include "AnnotationTestSupport.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFSoundAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "support/NumberText.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace kittest;
using orlo::test::FixtureFolder;

namespace {

// One page of `page` entries holding the annotation dictionaries, opened; each is the first,
// second ... of the page's list.
struct AnnotatedPage {
    // The folder is declared first, so C++ destroys it last: the page and the document opened from
    // a file inside it are gone by then. Keep this order when adding members.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFPage> page;
    // Each dictionary comes without its brackets and type, which are added here. References count
    // from 100 in the order given, so the objects pagesFile writes must carry the same numbers; a
    // dictionary may name another by them, as a reply names its note with /IRT 100 0 R.
    AnnotatedPage(const std::vector<std::string>& dicts, const std::string& pageEntries = "")
    {
        std::string annots;
        for (size_t i = 0; i < dicts.size(); ++i)
            annots += std::to_string(100 + i) + " 0 R ";
        std::vector<std::string> objects;
        for (const auto& d : dicts)
            objects.push_back("<</Type/Annot" + d + ">>");
        document = TPDFDocument::createWithURL(
            qpath(pagesFile(folder, "in.pdf", {"/MediaBox[0 0 300 300]" + pageEntries + "/Annots[" + annots + "]"}, objects)));
        // A file that does not open leaves both pointers null instead of failing here, so a test
        // asserts on the page before it trusts the drawings.
        page = document ? document->pageAtIndex(0) : nullptr;
    }
    template <typename T>
    std::shared_ptr<T> at(size_t i)
    {
        // The cast gives null when the annotation is of another class than T. The page itself is
        // not checked, so at() needs a document that opened.
        return std::dynamic_pointer_cast<T>(page->annotations()->at(i));
    }
};

// A point of the page and the colour the drawing must give it.
struct Probe {
    // In page space, where y grows upwards: a smaller y is nearer the foot of the page.
    QPointF at;
    QColor colour;
};

// The annotation, drawn on a fresh canvas, gives each probe's point its colour.
void expectDrawn(TPDFAnnotation& annotation, const std::vector<Probe>& probes)
{
    // One drawing serves every probe, so the probes of a case describe a single image and their
    // order does not matter.
    Canvas canvas;
    drawChecked(annotation, canvas);
    for (const Probe& p : probes)
        EXPECT_TRUE(near(canvas.at(p.at), p.colour)) << p.at.x() << "," << p.at.y() << ": " << describe(canvas.at(p.at));
}

}  // namespace

TEST(AnnotationKindsDrawing, RectanglesPlainDashedCloudyAndFilled)
{
    // The outline is centred half its width inside the rectangle. With /W 2 on 50..150 by 50..100
    // the left stroke covers x 50 to 52, so (51, 75) is red, (49.5, 75) is untouched and (52.5,
    // 75) is already fill.
    AnnotatedPage file({
        "/Subtype/Square/Rect[50 50 150 100]/BS<</W 2>>/C[1 0 0]/IC[0 0 1]",
        "/Subtype/Square/Rect[50 50 150 100]/BS<</W 2/S/D/D[3 2]>>/C[1 0 0]",
        "/Subtype/Square/Rect[100 100 160 160]/BS<</W 1>>/C[1 0 0]/BE<</S/C/I 1>>",
        "/Subtype/Square/Rect[100 100 160 160]/BS<</W 1>>/C[1 0 0]/IC[0 1 0]/ca 0.001",
    });
    ASSERT_TRUE(file.page);
    const QColor red(255, 0, 0), blue(0, 0, 255), white(Qt::white);
    // For the dashes, the lower edge starts at x 51: on to 54, off to 56, on to 59, which puts
    // 52.5, 55 and 57.5 in the middle of each stretch. For the cloud, a width of 1 starts the edge
    // at 100.5, so the first arc is centred at 110.5 with radius 10; 255 degrees is the middle of
    // its sweep, about (107.9, 90.8), and 105 degrees is the mirrored point inside the rectangle.
    const struct {
        const char* name;
        size_t index;
        std::vector<Probe> probes;
    } cases[] = {
        // Outline (51, 51, 98, 48), fill (52, 52, 96, 46).
        {"plain and filled", 0, {{{51, 75}, red}, {{100, 99}, red}, {{100, 75}, blue}, {{52.5, 75}, blue}, {{49.5, 75}, white}}},
        // Dashes 3 on, 2 off along the lower edge from its left end.
        {"dashed", 1, {{{52.5, 51}, red}, {{55, 51}, white}, {{57.5, 51}, red}, {{100, 75}, white}}},
        // The lower edge's arcs sweep 210 to 300 degrees below it; none bulges inward.
        {"cloudy", 2,
         {{{110.5 + 10 * std::cos(M_PI * 255 / 180), 100.5 + 10 * std::sin(M_PI * 255 / 180)}, red},
          {{110.5 + 10 * std::cos(M_PI * 105 / 180), 100.5 + 10 * std::sin(M_PI * 105 / 180)}, white},
          {{130, 130}, white}}},
        {"a fill below 1% opacity is not painted", 3, {{{130, 130}, white}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto square = file.at<TPDFSquareAnnotation>(c.index);
        ASSERT_TRUE(square);
        // Checked before drawing: if an appearance stream were drawn instead, the probes would say
        // nothing about the class's own outline and fill.
        EXPECT_FALSE(square->isDrawAppearanceStream());
        expectDrawn(*square, c.probes);
    }
}

TEST(AnnotationKindsDrawing, CloudyRectangleArcsAndEdges)
{
    // The annotation only supplies the object to call; its 1 by 1 rectangle plays no part, as the
    // rectangles under test are passed in directly.
    AnnotatedPage file({"/Subtype/Square/Rect[0 0 1 1]/C[1 0 0]"});
    auto square = file.at<TPDFSquareAnnotation>(0);
    ASSERT_TRUE(square);
    // A rectangle 25 wide: lower arcs about x0 + 10 and x0 + 20, then a half circle about the corner
    // x0 + 25.
    Canvas canvas;
    // The arcs are asked for on their own, outside drawWithBox, so the test gives the painter its
    // pen first.
    canvas.painter.setPen(QPen(Qt::red, 1));
    square->drawWavySquareInContext(&canvas.painter, QRectF(100, 100, 25, 0));
    const double r = 10;
    // Angles run counter-clockwise from the right, about a centre on the edge at y 100. onArc(110,
    // 255) is about (107.4, 90.3), below the edge and therefore outside the rectangle.
    auto onArc = [&](double cx, double degrees) {
        return QPointF(cx + r * std::cos(degrees * M_PI / 180), 100 + r * std::sin(degrees * M_PI / 180));
    };
    EXPECT_TRUE(near(canvas.at(onArc(110, 255)), Qt::red));
    EXPECT_TRUE(near(canvas.at(onArc(120, 255)), Qt::red));
    EXPECT_TRUE(near(canvas.at(onArc(125, 0)), Qt::red)) << "the corner's arc runs on to 390 degrees";
    // 20 degrees is the same place as 380, ten short of the corner arc's end at 390. An arc that
    // stopped at a full turn would pass the probe at 0 and fail this one.
    EXPECT_TRUE(near(canvas.at(onArc(125, 20)), Qt::red));
    // Zero height: no right or left arcs; the upper edge's arcs (30 to 120 degrees) show above.
    EXPECT_TRUE(near(canvas.at(onArc(115, 75)), Qt::red));
    // (100, 90) is the lowest point of a circle about the left end of the edge. The first lower
    // arc begins at 210 degrees about x 110, near x 101.3, so only an arc centred on the left end
    // could colour it.
    EXPECT_TRUE(near(canvas.at(QPointF(100, 100 - r)), Qt::white)) << "no left-edge arc";

    // The opposite degenerate case, height without width. The red probe is 15 degrees below the
    // horizontal about (100, 110), roughly (109.7, 107.4); the white one is 15 degrees above it
    // about (100, 100), roughly (109.7, 102.6), where an arc running on to 30 degrees about that
    // corner would pass.
    Canvas narrow;
    narrow.painter.setPen(QPen(Qt::red, 1));
    square->drawWavySquareInContext(&narrow.painter, QRectF(100, 100, 0, 30));
    // Zero width: the side arcs only.
    EXPECT_TRUE(near(narrow.at(QPointF(100 + r * std::cos(-M_PI / 12), 110 + r * std::sin(-M_PI / 12))), Qt::red));
    EXPECT_TRUE(near(narrow.at(QPointF(100 + r * std::cos(M_PI / 12), 100 + r * std::sin(M_PI / 12))), Qt::white))
        << "no lower-edge arc";
}

TEST(AnnotationKindsDrawing, EllipsesPlainDashedCloudyAndFilled)
{
    AnnotatedPage file({
        "/Subtype/Circle/Rect[0 0 100 60]/BS<</W 2>>/C[1 0 0]/IC[0 0 1]",
        "/Subtype/Circle/Rect[0 0 100 60]/BS<</W 2>>/C[1 0 0]/IC[0 0 1]/BE<</S/C/I 1>>",
        "/Subtype/Circle/Rect[100 100 200 200]/BS<</W 2/S/D/D[4 4]>>/C[1 0 0]",
    });
    ASSERT_TRUE(file.page);
    const QColor red(255, 0, 0), blue(0, 0, 255), white(Qt::white);
    {
        SCOPED_TRACE("plain: stroked in (1, 1, 98, 58), filled in (2, 2, 96, 56)");
        // At the lowest point of the ellipse the stroke covers y 0 to 2, so 1.2 is border and 2.5
        // is fill. (3, 3) lies inside the rectangle but outside the curve, which tells an ellipse
        // from a filled box.
        expectDrawn(*file.at<TPDFCircleAnnotation>(0), {{{50, 1.2}, red}, {{50, 2.5}, blue}, {{3, 3}, white}});
    }
    {
        SCOPED_TRACE("cloudy: filled in (7, 7, 86, 46), bumps outside the ellipse");
        Canvas canvas;
        // The cloudy fill is 5 further in on each side than the plain one: (2, 2, 96, 56) becomes
        // (7, 7, 86, 46). The probe at y 7.5 is just above its lowest point.
        drawChecked(*file.at<TPDFCircleAnnotation>(1), canvas);
        EXPECT_TRUE(near(canvas.at({50, 7.5}), blue));
        EXPECT_TRUE(near(canvas.at({50, 30}), blue));
        // The first bump starts at (99, 30) and bulges outward over the next stretch.
        const QList<QPointF> pts = TPDFCircleAnnotation::calculateSegmentPointsWithRadiusX(49, 29, 50, 30, 16);
        // The radii 49 and 29 give a perimeter of about 250, and one bump per 15 makes the 16
        // segments asked for above. s is the angle from the first segment point to the second as
        // seen from the ellipse's centre.
        const double s = TPDFCircleAnnotation::calculateAngleBetweenPoint1(pts[0], pts[1], 50, 30);
        const double theta = s - M_PI / 3;
        // The bump's circle has radius 10 and passes through the first segment point at angle
        // theta, so its centre lies 10 back from that point along theta. The probe is 60 degrees
        // further round the same circle, which is the angle s again.
        const QPointF center(pts[0].x() - 10 * std::cos(theta), pts[0].y() - 10 * std::sin(theta));
        const QPointF outer(center.x() + 10 * std::cos(theta + M_PI / 3), center.y() + 10 * std::sin(theta + M_PI / 3));
        EXPECT_TRUE(near(canvas.at(outer), red)) << describe(canvas.at(outer));
    }
    {
        SCOPED_TRACE("dashed: 4 on, 4 off from the rightmost point");
        Canvas canvas;
        drawChecked(*file.at<TPDFCircleAnnotation>(2), canvas);
        // The rectangle is 100 wide and the border 2, so the stroke runs on a circle of radius 49
        // about (150, 150). There a length divided by the radius is the angle: 2 along the outline
        // is about 0.041 radians, close to (199, 152).
        const double a = 49;
        auto onEllipse = [&](double length) {
            const double t = length / a;
            return QPointF(150 + a * std::cos(t), 150 + a * std::sin(t));
        };
        // With 4 on and 4 off, the dashes cover 0 to 4, 8 to 12 and 16 to 20. Each length tried is
        // the middle of a dash or of a gap.
        int on = 0, off = 0;
        for (double l : {2.0, 10.0, 18.0})
            on += near(canvas.at(onEllipse(l)), red) ? 1 : 0;
        for (double l : {6.0, 14.0, 22.0})
            off += near(canvas.at(onEllipse(l)), white) ? 1 : 0;
        // Five of the six must agree, so a single miss passes, while a pattern shifted by half its
        // period would miss all of them.
        EXPECT_GE(on + off, 5);
    }
}

TEST(AnnotationKindsDrawing, EllipseSegmentsAndAngles)
{
    // Perimeter pi × 100 about 314.16: 20 bumps of the inset 100 × 100 circle.
    EXPECT_NEAR(TPDFCircleAnnotation::ellipsePerimeterWidth(50, 50), M_PI * 100, 1e-9);
    // 314.16 / 15 is 20.94, and the conversion cuts it to 20: a part of a bump is dropped, not
    // rounded up.
    EXPECT_EQ(int(TPDFCircleAnnotation::ellipsePerimeterWidth(50, 50) / 15), 20);
    // Zero radii give NaN, not 0. Converting NaN to an integer is undefined in C++, so a bump
    // count must not be taken from this result unchecked.
    EXPECT_TRUE(std::isnan(TPDFCircleAnnotation::ellipsePerimeterWidth(0, 0)));
    const QList<QPointF> points = TPDFCircleAnnotation::calculateSegmentPointsWithRadiusX(50, 50, 0, 0, 20);
    ASSERT_FALSE(points.isEmpty());
    // The points start at the rightmost point of the ellipse, which is also where the dash pattern
    // and the first bump are expected to begin.
    EXPECT_EQ(points.front(), QPointF(50, 0));
    EXPECT_GE(points.size(), 20);
    // A list of just 20 must come back to its starting point. With 21 or more the test leaves the
    // last point open, since the start may then be followed by a full round.
    if (points.size() < 21) {
        EXPECT_EQ(points.back(), QPointF(50, 0));
    }
    // Counts below 1 do not fail.
    EXPECT_FALSE(TPDFCircleAnnotation::calculateSegmentPointsWithRadiusX(50, 50, 0, 0, 0).isEmpty());
    EXPECT_FALSE(TPDFCircleAnnotation::calculateSegmentPointsWithRadiusX(50, 50, 0, 0, -3).isEmpty());
    // The result is the second point's angle less the first's, positive counter-clockwise.
    EXPECT_NEAR(TPDFCircleAnnotation::calculateAngleBetweenPoint1({1, 0}, {0, 1}, 0, 0), M_PI / 2, 1e-12);
    // The difference is not brought back into one turn. The points lie at about pi - 0.001 and -pi
    // + 0.001, so crossing the negative x axis yields about -6.281 instead of 0.002; a caller must
    // allow for that jump.
    EXPECT_NEAR(TPDFCircleAnnotation::calculateAngleBetweenPoint1({-1, 0.001}, {-1, -0.001}, 0, 0), -2 * M_PI, 0.01);

    // Too small for one bump: no arcs, the fill still painted.
    AnnotatedPage file({"/Subtype/Circle/Rect[100 100 104 104]/BS<</W 0>>/C[1 0 0]/IC[0 0 1]/BE<</S/C>>"});
    Canvas canvas;
    // With no border the radii are 2 and the perimeter about 12.57, less than the 15 of one bump,
    // so the count is 0. (95, 102) is where an arc bulging to the left would show.
    file.at<TPDFCircleAnnotation>(0)->drawWithBox(0, &canvas.painter);
    EXPECT_TRUE(near(canvas.at({95, 102}), Qt::white));
    // Inset by 5, nothing is left of a 4-point ellipse to fill either.
    Canvas big;
    // Radii of 3 give a perimeter of about 18.85, enough for one bump by the same division. The
    // centre must carry the fill colour.
    AnnotatedPage large({"/Subtype/Circle/Rect[100 100 106 106]/BS<</W 0>>/C[1 0 0]/IC[0 0 1]/BE<</S/C>>"});
    large.at<TPDFCircleAnnotation>(0)->drawWithBox(0, &big.painter);
    EXPECT_TRUE(near(big.at({103, 103}), Qt::blue));
}

TEST(AnnotationKindsDrawing, MarkupsWavesRadiiAndCorners)
{
    // Each quadrilateral lists upper left, upper right, lower left, lower right; the strike-out
    // and underline probes depend on that order. The last entry, index 6, is left out of the table
    // and drawn afterwards on a finer canvas.
    AnnotatedPage file({
        // A highlight over two quadrilaterals, yellow; a triangle whose upper corners coincide.
        "/Subtype/Highlight/Rect[100 100 140 120]/QuadPoints[100 120 140 120 100 100 140 100]/C[1 1 0]",
        "/Subtype/Highlight/Rect[100 100 140 120]/QuadPoints[120 120 120 120 100 100 140 100]/C[1 1 0]",
        "/Subtype/Squiggly/Rect[100.7 100 130.7 110]/QuadPoints[100.7 110 130.7 110 100.7 100 130.7 100]/C[0 0 1]",
        "/Subtype/Squiggly/Rect[100 100 106 110]/QuadPoints[100 110 106 110 100 100 106 100]/C[0 0 1]",
        "/Subtype/StrikeOut/Rect[100 100 140 130]/QuadPoints[100 120 140 130 100 100 140 110]/C[1 0 0]",
        "/Subtype/Underline/Rect[100 100 140 120]/QuadPoints[100 120 140 120 100 100 140 100]/C[1 0 0]",
        // A highlight 3 high: corner radius 1.5, not 2.
        "/Subtype/Highlight/Rect[100 100 140 103]/QuadPoints[100 103 140 103 100 100 140 100]/C[1 1 0]",
    });
    ASSERT_TRUE(file.page);
    const QColor yellow(255, 255, 0), blue(0, 0, 255), red(255, 0, 0), white(Qt::white);
    // On a wave of period 12 from x: (x + 3.5625, y + 1.40625) lies on its rising half.
    auto wave = [](double x, double y) { return QPointF(x + 3.5625, y + 1.40625); };
    struct Probe {
        QPointF at;
        QColor colour;
    };
    // Squiggly waves are 12 long and start at the left edge cut to a whole number, 100.7 to 100. A
    // width of 30 holds 2.5 of them and draws 2, leaving the place of a third at 124 white; a
    // width of 6 holds half a wave and still draws 1. The strike-out joins (100, 110) to (140,
    // 120), so at x 120 it is at 115 and not at 110.
    const struct {
        const char* name;
        size_t index;
        std::vector<Probe> probes;
    } cases[] = {
        {"highlight, rounded corners", 0, {{{120, 110}, yellow}, {{100.1, 100.1}, white}, {{101, 101}, yellow}}},
        {"coincident corners stay sharp", 1, {{{120, 119.4}, yellow}}},
        {"squiggly 30 wide: 2 waves from x 100", 2, {{wave(100, 100), blue}, {wave(112, 100), blue}, {wave(124, 100), white}}},
        {"squiggly 6 wide: 1 wave", 3, {{wave(100, 100), blue}}},
        {"strike-out from the middle of the left edge to that of the right", 4,
         {{{100.5, 110.1}, red}, {{139.5, 119.9}, red}, {{120, 115}, red}, {{120, 110}, white}}},
        {"underline along the lower edge", 5, {{{120, 100}, red}, {{120, 110}, white}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto markup = file.at<TPDFMarkupAnnotation>(c.index);
        ASSERT_TRUE(markup);
        // The file's markups have no look of their own to draw, so the pixels below come from the
        // class.
        EXPECT_FALSE(markup->isDrawAppearanceStream());
        Canvas canvas;
        drawChecked(*markup, canvas);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(canvas.at(p.at), p.colour)) << p.at.x() << "," << p.at.y() << ": " << describe(canvas.at(p.at));
    }
    // A highlight 3 high rounds its corners by 1.5, half its height, not by 2: a point the larger
    // radius would leave out is covered.
    Canvas corner(40, Qt::white, QRectF(99, 99, 4, 4));
    file.at<TPDFMarkupAnnotation>(6)->drawWithBox(0, &corner.painter);
    // With radius 1.5 the corner's centre is (101.5, 101.5), and this point is about 1.48 from it,
    // just inside. With radius 2 the centre would be (102, 102) and the distance about 2.18,
    // outside. (100.1, 100.1) is about 1.98 from the first centre, so it stays white.
    EXPECT_TRUE(near(corner.at({100.7, 100.25}), yellow)) << describe(corner.at({100.7, 100.25}));
    EXPECT_TRUE(near(corner.at({100.1, 100.1}), white));
    // Multiplied: a highlight leaves dark content beneath it dark.
    Canvas dark(4, Qt::black);
    // Multiplying yellow by black gives black, whereas painting over it would leave yellow on this
    // canvas.
    file.at<TPDFMarkupAnnotation>(0)->drawWithBox(0, &dark.painter);
    EXPECT_TRUE(near(dark.at({120, 110}), Qt::black));
}

TEST(AnnotationKindsDrawing, LinkFrameDashAndHighlight)
{
    TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    // The configuration is shared by the whole process, so both settings are kept and put back at
    // the end. The one fatal assertion comes before the first change; another one placed further
    // down could return early and leave other tests with altered settings.
    const bool highlight = config.enableLinkFieldHighlight();
    const auto highlightColor = config.enableLinkFieldHighlightColor();
    AnnotatedPage file({
        "/Subtype/Link/Rect[100 100 200 150]/Border[0 0 2]/C[0 0 1]",
        "/Subtype/Link/Rect[100 100 200 150]/BS<</W 2/S/D/D[3 2]>>/C[0 0 1]",
        "/Subtype/Link/Rect[100 100 200 150]/Border[0 0 0]/H/I/C[1 0 0]",
        "/Subtype/Link/Rect[100 100 200 150]/Border[0 0 0]",
        "/Subtype/Link/Rect[100 100 200 150]/BS<</W 0>>/C[0 0 1]",
    });
    ASSERT_TRUE(file.page);
    const QColor blue(0, 0, 255), white(Qt::white);
    // Switched off for the frame checks, which expect the middle of the link to stay white.
    config.setEnableLinkFieldHighlight(false);
    {
        SCOPED_TRACE("solid frame inside the bounds");
        // The frame is 2 wide and lies inside the rectangle: its left side covers x 100 to 102, so
        // 101 is blue and 99.5 is not touched.
        expectDrawn(*file.at<TPDFLinkAnnotation>(0), {{{101, 125}, blue}, {{99.5, 125}, white}, {{150, 125}, white}});
    }
    {
        SCOPED_TRACE("dashes 3 and 2 from the frame's start");
        // The lower side of the frame is drawn from x 101 at y 101: on to 104, off to 106, on to
        // 109. The three probes are the middles of those stretches.
        expectDrawn(*file.at<TPDFLinkAnnotation>(1), {{{102.5, 101}, blue}, {{105, 101}, white}, {{107.5, 101}, blue}});
    }
    // A border of width 0 is no border, not the thinnest line the painter draws.
    for (const int zeroWidth : {2, 3, 4}) {
        // The loop variable is an index into the list, not a width: 2 and 3 take their zero from
        // /Border, 4 from /BS. Each probe below lies 0.1 inside one of the four sides, where even
        // a hairline would show.
        SCOPED_TRACE(zeroWidth);
        expectDrawn(*file.at<TPDFLinkAnnotation>(zeroWidth),
                    {{{100.1, 125}, white}, {{150, 100.1}, white}, {{199.9, 125}, white}, {{150, 149.9}, white}});
    }
    {
        SCOPED_TRACE("the default highlight multiplied over the whole bounds");
        config.setEnableLinkFieldHighlight(true);
        // No colour set means the built-in default applies. Multiplied over white it appears as
        // itself, (245, 245, 253); multiplied over the blue frame it gives about (0, 0, 253),
        // which is why the frame probe can still ask for pure blue.
        config.setEnableLinkFieldHighlightColor(std::nullopt);
        Canvas canvas;
        drawChecked(*file.at<TPDFLinkAnnotation>(0), canvas);
        EXPECT_TRUE(near(canvas.at({150, 125}), QColor(245, 245, 253), 6)) << describe(canvas.at({150, 125}));
        EXPECT_TRUE(near(canvas.at({100.2, 125}), QColor(0, 0, 255)));
    }
    config.setEnableLinkFieldHighlight(highlight);
    config.setEnableLinkFieldHighlightColor(highlightColor);
    // Drawing the configured highlight must not alter the link's own highlighted state.
    EXPECT_FALSE(file.at<TPDFLinkAnnotation>(0)->highlighted());
}

TEST(AnnotationKindsDrawing, SoundIconInTheCentredSquare)
{
    AnnotatedPage file({"/Subtype/Sound/Rect[100 100 160 130]"});
    auto sound = file.at<TPDFSoundAnnotation>(0);
    ASSERT_TRUE(sound);
    // The square takes the shorter side, 30, and is centred in the width of 60, so it covers x 115
    // to 145. Probes at 105 and 155 fall in the empty strips beside it.
    Canvas waiting;
    drawChecked(*sound, waiting);
    // 30 × 30 in the middle of 60 × 30: nothing at the sides.
    EXPECT_TRUE(near(waiting.at({105, 115}), Qt::white));
    EXPECT_TRUE(near(waiting.at({155, 115}), Qt::white));
    EXPECT_FALSE(near(waiting.at({130, 115}), Qt::white));
    // The colour at one point of the idle icon is kept and compared with the same point after the
    // playing state is set; any difference there shows that another icon was drawn.
    const QColor recording = waiting.at({130, 120});
    sound->setIsPlaying(true);
    Canvas playing;
    drawChecked(*sound, playing);
    EXPECT_NE(playing.at({130, 120}), recording) << "the play icon while playing";
}

namespace {

// A note that finds no icon images: it draws the speech bubble.
class IconlessNote : public TPDFTextAnnotation {
public:
    QImage iconBackground(int64_t) const override { return {}; }
    QImage iconFrame(int64_t) const override { return {}; }
    // Bound to the page's annotation at `index`, beside the page's own wrap of it.
    void bindTo(const std::shared_ptr<TPDFPage>& page, int index)
    {
        VTQPDFAnnotation* engine = nullptr;
        // The engine's annotation is loaded on the task queue. The call has to wait for the task,
        // since the pointer captured by reference is used on the next line.
        CTaskQueueManager::sharedManager()->submitSyncTask(
            [&] { engine = VTQPDFAnnotation::LoadAnnotation(page->page(), index); });
        initWithAnnotation(engine);
        setPage(page);
    }
};

}  // namespace

TEST(AnnotationKindsDrawing, NoteIconsStandUprightOnTurnedPages)
{
    // The bubble's tail tip lies at (x + 6, y) of an upright 20 × 20 note: at each turn it lies
    // where the page's turn brings the icon's foot to the bottom of the screen.
    const struct {
        // The tip is 6 from the icon's left and at its foot, both as seen on screen. At 90 degrees
        // the screen's bottom is the page's right side and its left is the page's foot, giving
        // (120, 106). At 180 both are reversed: (114, 120). At 270 the bottom is the page's left
        // side and the left is its top: (100, 114). The probes lie 0.4 inside these points.
        int rotate;
        QPointF tip;
        QPointF body;
    } cases[] = {
        {0, {106, 100.4}, {110, 110}},
        {90, {119.6, 106}, {110, 110}},
        {180, {114, 119.6}, {110, 110}},
        {270, {100.4, 114}, {110, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotate);
        AnnotatedPage file({"/Subtype/Text/Rect[100 100 120 120]/C[0 0 1]"}, "/Rotate " + std::to_string(c.rotate));
        ASSERT_TRUE(file.page);
        auto wrapped = file.at<TPDFTextAnnotation>(0);
        ASSERT_TRUE(wrapped);
        EXPECT_FALSE(wrapped->isDrawAppearanceStream());
        IconlessNote note;
        note.bindTo(file.page, 0);
        Canvas canvas;
        // The bubble's body takes the brush the painter already carries, not the note's blue,
        // while its tail tip is black. Green keeps the two apart and apart from the white page.
        canvas.painter.setBrush(Qt::green);
        drawChecked(note, canvas);
        EXPECT_TRUE(near(canvas.at(c.tip), Qt::black)) << describe(canvas.at(c.tip));
        EXPECT_TRUE(near(canvas.at(c.body), Qt::green)) << describe(canvas.at(c.body));

        // The real icon, tinted with the note's colour, fills the rectangle.
        Canvas real;
        drawChecked(*wrapped, real);
        // 19 by 19 points are sampled, 361 in all. More than 40 close to blue are enough, because
        // the icon also has parts in other colours and the test does not fix its shape.
        int tinted = 0;
        for (double x = 101; x < 120; x += 1)
            for (double y = 101; y < 120; y += 1)
                tinted += near(real.at({x, y}), Qt::blue, 60) ? 1 : 0;
        EXPECT_GT(tinted, 40);
        EXPECT_TRUE(near(real.at({99, 110}), Qt::white));
    }
}

// A note's icon is a square in the upper left corner, 20 points at most, whatever the shape of
// its rectangle (pdfTeX makes a note's rectangle from the box of its text).
TEST(AnnotationKindsDrawing, NoteIconIsASquareInTheUpperLeftCorner)
{
    // The side is the least of 20, the width and the height. For 200 by 80 it is 20, hung from the
    // top at 130, so it starts at y 110; for 10 by 40 it is 10, and 90 - 10 gives y 80.
    const struct {
        const char* rect;
        QRectF icon;
        QPointF empty;  // inside the rectangle, outside the icon
    } cases[] = {
        {"50 50 250 130", {50, 110, 20, 20}, {150, 90}},
        {"50 50 60 90", {50, 80, 10, 10}, {55, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect);
        AnnotatedPage file({std::string("/Subtype/Text/C[0 0 1]/Rect[") + c.rect + "]"});
        auto note = file.at<TPDFTextAnnotation>(0);
        ASSERT_TRUE(note);
        Canvas canvas;
        drawChecked(*note, canvas);
        int tinted = 0;
        // Steps of half a point give 39 by 39 samples for a side of 20, 1521 in all, against a
        // threshold of 400; for a side of 10 it is 361 against 100. In either case a little over a
        // quarter must be tinted. top() is the lower edge here, as y grows upwards on the page.
        for (double x = c.icon.left() + 0.5; x < c.icon.right(); x += 0.5)
            for (double y = c.icon.top() + 0.5; y < c.icon.bottom(); y += 0.5)
                tinted += near(canvas.at({x, y}), Qt::blue, 60) ? 1 : 0;
        EXPECT_GT(tinted, c.icon.width() * c.icon.height());
        EXPECT_TRUE(near(canvas.at(c.empty), Qt::white)) << describe(canvas.at(c.empty));
    }
}

TEST(AnnotationKindsDrawing, NoteIconsAndReplies)
{
    // 100 is the object number the helper gives the first dictionary, so the second note is a
    // reply to the first.
    AnnotatedPage file({
        "/Subtype/Text/Rect[100 100 120 120]/Name/Circle/C[1 0 0]",
        "/Subtype/Text/Rect[150 150 170 170]/IRT 100 0 R/C[1 0 0]",
    });
    auto note = file.at<TPDFTextAnnotation>(0);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->iconType(), TPDFTextAnnotationIconComment) << "an unknown name is a comment";
    // Types 0 to 7 must each have a background image. The tinted icon is four times as wide and as
    // high as that background, in pixels.
    for (int64_t type = 0; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const QImage background = note->iconBackground(type);
        ASSERT_FALSE(background.isNull());
        const QImage icon = TPDFTextAnnotation::colorWithImage(background, note->iconFrame(type), Qt::red);
        EXPECT_EQ(icon.size(), background.size() * 4);
    }
    // A type outside the range above, here 9, falls back to the insert icon's background instead
    // of an empty image.
    EXPECT_EQ(note->iconBackground(9), note->iconBackground(TPDFTextAnnotationIconInsert));
    // Without images the tinting gives back a null image, so a caller can test the result with
    // isNull.
    EXPECT_TRUE(TPDFTextAnnotation::colorWithImage({}, {}, Qt::red).isNull());

    // A reply is reached through its note: the page does not list it, and this class never draws
    // one.
    ASSERT_EQ(file.page->annotations()->size(), 1u);
    VTQPDFAnnotation* engine = nullptr;
    // The index counts the file's own annotation array, where the reply is second, and not the
    // page's list, which leaves it out.
    CTaskQueueManager::sharedManager()->submitSyncTask(
        [&] { engine = VTQPDFAnnotation::LoadAnnotation(file.page->page(), 1); });
    TPDFTextAnnotation reply;
    reply.initWithAnnotation(engine);
    // Without this check a white canvas would prove little: it shows that the object really was
    // read as a reply before its drawing is expected to be blank.
    ASSERT_NE(reply.replyAnnotationType(), 0);
    Canvas canvas;
    reply.drawWithBox(0, &canvas.painter);
    EXPECT_TRUE(near(canvas.at({160, 160}), Qt::white));
}

TEST(AnnotationKindsDrawing, InkStrokesSmoothedThroughMidpointsAndCopied)
{
    AnnotatedPage file({
        "/Subtype/Ink/Rect[40 40 260 160]/InkList[[50 50 150 150 250 50]]/BS<</W 2>>/C[1 0 0]",
        "/Subtype/Ink/Rect[40 40 260 160]/InkList[[50 50 150 150 250 50]]/BS<</W 4>>/C[1 0 0]/CA 0.5",
        "/Subtype/Ink/Rect[140 140 160 160]/InkList[[150 150]]/BS<</W 6>>/C[1 0 0]",
    });
    ASSERT_TRUE(file.page);
    {
        SCOPED_TRACE("move to a, curve to mid(a, b) about a, curve to mid(b, c) about b, line to c");
        Canvas canvas;
        drawChecked(*file.at<TPDFInkAnnotation>(0), canvas);
        // The midpoints are (100, 100) and (200, 100). The first curve has its control point at
        // its start, so it is a straight run through (75, 75). The second is pulled towards (150,
        // 150) and halfway along is at 0.25 * 100 + 0.5 * 150 + 0.25 * 100 = 125 in height, well
        // short of the corner.
        EXPECT_TRUE(near(canvas.at({75.1, 75.1}), Qt::red));
        EXPECT_TRUE(near(canvas.at({150.1, 125.1}), Qt::red)) << "the curve's apex";
        EXPECT_TRUE(near(canvas.at({150, 148}), Qt::white)) << "the corner is cut";
        EXPECT_TRUE(near(canvas.at({249, 51.1}), Qt::red));
    }
    {
        SCOPED_TRACE("copied over what lies beneath, at the annotation's opacity");
        Canvas canvas(4, Qt::blue);
        drawChecked(*file.at<TPDFInkAnnotation>(1), canvas);
        const QColor c = canvas.at({150.1, 125.1});
        // Copying replaces the pixel, so the canvas's blue vanishes and half-transparent red is
        // left: 0.5 * 255 is about 128. Ordinary blending would have given an opaque purple.
        EXPECT_NEAR(c.alpha(), 128, 3);
        EXPECT_TRUE(near(QColor(c.red(), c.green(), c.blue()), Qt::red)) << describe(c);
    }
    {
        SCOPED_TRACE("one point draws a round dot");
        Canvas canvas;
        drawChecked(*file.at<TPDFInkAnnotation>(2), canvas);
        // A width of 6 makes a dot of radius 3. (150.1, 152) is 2 from the centre. (152.6, 152.6)
        // is about 3.68 away, outside the circle but inside a square reaching 3 each way.
        EXPECT_TRUE(near(canvas.at({150.1, 152}), Qt::red));
        EXPECT_TRUE(near(canvas.at({152.6, 152.6}), Qt::white)) << "a round cap, not a square";
    }
}

TEST(AnnotationKindsDrawing, EveryLineEndingAtWidthsTwoAndTen)
{
    // A line from (50, 150) to P = (250, 150) with the ending at P; u = (1, 0), n = (0, 1).
    struct Probe {
        // Negative values of along run back towards the start of the line, so points with across 0
        // lie on the shaft or on the ending's axis.
        double along, across;  // from P, in units of u and n
        bool painted;
    };
    // The unpainted probes lie just clear of the shape and its stroke. The 20 by 20 square runs
    // back to -20 and its stroke of 10 adds 5, so -25 is the limit and -26 must be white. For the
    // two styles that draw nothing, the second probe is on the shaft and shows that the line still
    // reaches P.
    const struct {
        const char* name;
        int style;
        double width;
        std::vector<Probe> probes;
    } cases[] = {
        {"open arrow, 6 long", 1, 2, {{-3, 3, true}, {-3, -3, true}, {-1, 0, true}, {-8, 4, false}}},
        {"open arrow, 14 long and 28 wide", 1, 10, {{-7, 7, true}, {-11, 11, true}, {-20, 14, false}}},
        {"closed arrow, filled", 2, 2, {{-2.7, 0, true}, {-4, 3.4, true}, {-6, 4, false}}},
        {"closed arrow, 4 long whatever the width", 2, 10, {{-2, 0, true}, {-12, 9, false}}},
        {"square 8 by 8", 3, 2, {{-4, 3, true}, {-7.5, -3, true}, {-9.6, 3, false}}},
        {"square 20 by 20", 3, 10, {{-10, 8, true}, {-19, -9, true}, {-26, 9, false}}},
        {"circle of radius 4", 4, 2, {{-4, 4, true}, {-4, 0, true}, {-9.5, 3, false}}},
        {"circle of radius 10", 4, 10, {{-10, 10, true}, {-1, 14, false}}},
        {"diamond", 5, 2, {{-4, 3.5, true}, {-1, 3, false}}},
        {"diamond 20 long", 5, 10, {{-10, 9, true}, {-1, 12, false}}},
        {"butt draws nothing", 6, 2, {{-2, 3, false}, {-1, 0, true}}},
        {"slash draws nothing", 9, 10, {{-2, 8, false}, {-1, 0, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The width goes into the PDF as plain decimal text; PDF numbers have no exponent form.
        const std::string w = orlo::test::decimalText(c.width);
        AnnotatedPage file({"/Subtype/Line/Rect[40 120 260 180]/L[50 150 250 150]/LE[/None/" +
                            GetEndingStyleString(VTQ_LINETYPE(c.style)) + "]/BS<</W " + w + ">>/C[1 0 0]/IC[0 0 1]"});
        auto line = file.at<TPDFLineAnnotation>(0);
        ASSERT_TRUE(line);
        // Set before drawing, so that the endings come from the class's own code and not from an
        // appearance stream.
        line->setIsDrawAppearanceStream(false);
        EXPECT_EQ(line->endLineStyle(), c.style);
        Canvas canvas;
        drawChecked(*line, canvas);
        for (const Probe& p : c.probes) {
            // An offset of (-3, 3) becomes page point (247, 153). Stroke and fill have different
            // colours, and the check below accepts either as painted.
            const QPointF at(250 + p.along, 150 + p.across);
            EXPECT_EQ(!near(canvas.at(at), Qt::white), p.painted) << p.along << "," << p.across << ": " << describe(canvas.at(at));
        }
    }
}

TEST(AnnotationKindsDrawing, LineEndingPointsAndWhereTheLineStops)
{
    AnnotatedPage file({"/Subtype/Line/Rect[0 0 100 100]/L[0 0 100 0]/BS<</W 10>>"});
    auto line = file.at<TPDFLineAnnotation>(0);
    ASSERT_TRUE(line);
    const QPointF p(100, 0), q(0, 0);
    QList<QPointF> points;
    // The result is the point where the shaft has to stop, the list the outline to draw. With a
    // width of 10 the open arrow is 14 long, so its base is at 86 with wings 14 to each side. The
    // same list is passed each time and compared whole, so every call must replace what the last
    // one left.
    EXPECT_EQ(line->openArrowPoints(points, p, q), QPointF(86, 0));
    EXPECT_EQ(points, (QList<QPointF>{{86, 14}, {100, 0}, {86, -14}}));
    EXPECT_EQ(line->closedArrowPoints(points, p, q), QPointF(96, 0));
    EXPECT_EQ(points, (QList<QPointF>{{96, 4}, {100, 0}, {96, -4}}));
    EXPECT_EQ(line->squarePoints(points, p, q), QPointF(80, 0));
    EXPECT_EQ(points, (QList<QPointF>{{80, 10}, {100, 10}, {100, -10}, {80, -10}}));
    EXPECT_EQ(line->circlePoints(points, p, q), QPointF(80, 0));
    // A circle hands back only its centre; its radius of 10 is the distance from there to either p
    // or the returned point.
    EXPECT_EQ(points, (QList<QPointF>{{90, 0}}));
    EXPECT_EQ(line->diamondPoints(points, p, q), QPointF(80, 0));
    EXPECT_EQ(points, (QList<QPointF>{{90, 10}, {100, 0}, {90, -10}, {80, 0}}));
    // Two coincident points have no direction: no ending, and the line runs to the point.
    EXPECT_EQ(line->squarePoints(points, p, p), p);
    EXPECT_TRUE(points.isEmpty());
    Canvas canvas;
    EXPECT_EQ(line->drawLineEndingWithStyle(2, p, p, &canvas.painter), p);

    // A dashed shaft stops at the base of a solid closed arrow.
    AnnotatedPage dashed({"/Subtype/Line/Rect[40 120 260 180]/L[50 150 250 150]/LE[/None/ClosedArrow]"
                          "/BS<</W 2/S/D/D[3 3]>>/C[1 0 0]/IC[1 0 0]"});
    auto shaft = dashed.at<TPDFLineAnnotation>(0);
    shaft->setIsDrawAppearanceStream(false);
    Canvas drawn;
    drawChecked(*shaft, drawn);
    // The shaft is dashed 3 on and 3 off from x 50, so 51.5 is in the first dash and 54.5 in the
    // first gap. The closed arrow is 4 long, from 246 to 250, and 248 is in its middle.
    EXPECT_TRUE(near(drawn.at({51.5, 150}), Qt::red));
    EXPECT_TRUE(near(drawn.at({54.5, 150}), Qt::white));
    EXPECT_TRUE(near(drawn.at({248, 150}), Qt::red)) << "the head is solid";
}

TEST(AnnotationKindsDrawing, APassPreparesWhatItDrawsAndNothingBeyondIt)
{
    AnnotatedPage file({"/Subtype/Square/Rect[100 100 200 200]/BS<</W 4>>/C[1 0 0]",
                        "/Subtype/Text/Rect[50 50 70 70]/Name/Note/C[1 0 0]"});
    auto square = file.at<TPDFSquareAnnotation>(0);
    ASSERT_TRUE(square);
    {
        // Prepared, then hidden in the file: a drawing within the pass shows what was read for it.
        const TPDFAnnotation::DrawingPass pass;
        // The order matters: the square is prepared while visible and hidden afterwards. Red at
        // (102, 150), the middle of its left stroke, means the drawing used the prepared values
        // and did not read the hidden flag again.
        square->prepareDrawing(pass.id());
        square->setHidden(true);
        Canvas canvas;
        square->drawWithBox(0, &canvas.painter);
        EXPECT_TRUE(near(canvas.at({102, 150}), Qt::red));
    }
    {
        // Prepared in a pass that is over: read again, and hidden.
        std::optional<TPDFAnnotation::DrawingPass> pass(std::in_place);
        square->prepareDrawing(pass->id());
        pass.reset();
        Canvas canvas;
        square->drawWithBox(0, &canvas.painter);
        EXPECT_TRUE(near(canvas.at({102, 150}), Qt::white));
    }
    // A note drawn in one colour and then another shows the second.
    auto note = file.at<TPDFTextAnnotation>(1);
    ASSERT_TRUE(note);
    // Red comes back after green, so an icon kept from an earlier colour is tested both when the
    // colour changes and when it returns.
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::red)}) {
        note->setColor(colour);
        Canvas canvas;
        note->drawWithBox(0, &canvas.painter);
        int tinted = 0;
        for (double x = 51; x < 70; x += 1)
            for (double y = 51; y < 70; y += 1)
                tinted += near(canvas.at({x, y}), colour, 60) ? 1 : 0;
        EXPECT_GT(tinted, 40) << describe(colour);
    }
}

TEST(AnnotationKindsDrawing, NoteAppearanceIsItsTintedIcon)
{
    // On a page turned by 90 degrees, page point (x, y) of the 300 × 300 page is pixel (y, x).
    AnnotatedPage file({"/Subtype/Text/Rect[100 100 120 120]/C[1 0 0]", "/Subtype/Text/Rect[150 150 170 170]/C[0 0 1]"},
                       "/Rotate 90");
    ASSERT_TRUE(file.page);
    auto note = file.at<TPDFTextAnnotation>(0);
    ASSERT_TRUE(note);
    // The file's note has the look the page gave it when it loaded; the kit's icon replaces it.
    EXPECT_TRUE(note->hasAppearanceStream());
    note->setIsNoRotate(true);
    // Cleared after the flag change above, so that the modified mark found below can only come
    // from setting the icon type.
    file.document->setIsNewModified(false);
    // Changing the type also rebuilds the appearance; the saved file is checked for both, the name
    // /NewParagraph and the red icon.
    note->setIconType(TPDFTextAnnotationIconNewParagraph);
    EXPECT_TRUE(note->hasAppearanceStream());
    EXPECT_TRUE(file.document->isNewModified());

    // Without icon images the appearance it has stays.
    IconlessNote iconless;
    iconless.bindTo(file.page, 1);
    // Both ways of updating are called on a note whose icon images are empty, and neither may
    // remove the stream it already has. The saved page shows this too: the second note must still
    // be drawn in blue.
    iconless.updateAppearanceStreamWithRect(QRectF(150, 150, 20, 20), 0, std::nullopt, QColor(0, 0, 255));
    iconless.updateAppearanceStream();
    EXPECT_TRUE(iconless.hasAppearanceStream());
    // A note bound to no engine annotation has nothing to update, and the call must simply return.
    TPDFTextAnnotation unbound;
    unbound.updateAppearanceStream();

    const auto out = file.folder.file("out.pdf");
    ASSERT_TRUE(file.document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto images = orlo::test::runTool({"pdfimages", "-list", out.string()});
    ASSERT_EQ(images.exitCode, 0) << images.output;
    // pdfimages lists a soft mask as a row of type smask, so finding one shows that an image with
    // transparency was embedded.
    EXPECT_NE(images.output.find(" smask "), std::string::npos) << images.output;
    EXPECT_EQ(annotationsInFile(out).at(0).dict.value("/Name").toString(), "/NewParagraph");
    const auto png = file.folder.file("out.png");
    // At 72 dpi one pixel is one point, so page coordinates can be used as pixel coordinates once
    // x and y are swapped for the turn.
    ASSERT_EQ(orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-o", png.string(), out.string()}).exitCode, 0);
    const QImage drawn(QString::fromStdString(png.string()));
    ASSERT_EQ(drawn.size(), QSize(300, 300));
    int tinted = 0;
    for (int x = 101; x < 120; ++x)
        for (int y = 101; y < 120; ++y)
            tinted += near(QColor(drawn.pixel(y, x)), Qt::red, 80) ? 1 : 0;
    EXPECT_GT(tinted, 40);
    EXPECT_TRUE(near(QColor(drawn.pixel(99, 110)), Qt::white));
    EXPECT_TRUE(near(QColor(drawn.pixel(160, 160)), Qt::blue)) << describe(QColor(drawn.pixel(160, 160)));
}

TEST(AnnotationKindsDrawing, InkSavedAsTheViewDrawsIt)
{
    // What the view draws at 72 dpi against what another reader draws of the saved file, and
    // against the view's drawing of the file opened again: the same strokes, but for the edge
    // pixels that rounding decides.
    const struct {
        const char* name;
        std::string ink;
    } cases[] = {
        {"a signature's zig-zag", "/Subtype/Ink/Rect[37 147 243 253]/InkList[[40 150 80 250 120 150 160 250 200 150 240 250]]"
                                  "/BS<</W 3>>/C[1 0 0]/vtqhandwriteType 1"},
        {"two strokes, one a dot", "/Subtype/Ink/Rect[45 35 255 255]/InkList[[50 50 100 120 150 40 200 110][250 250]]"
                                   "/BS<</W 5>>/C[1 0 0]"},
        {"dashed", "/Subtype/Ink/Rect[38 38 262 202]/InkList[[40 40 150 200 260 40]]/BS<</W 3/S/D/D[9 4]>>/C[1 0 0]"},
    };
    // Counts how much light is missing from white: pure red lacks 510 of 765. Red covering half a
    // pixel of white gives about (255, 128, 128), which lacks 254 and does not count, so a red
    // pixel counts when slightly more than half covered.
    auto inked = [](QColor c) { return 765 - c.red() - c.green() - c.blue() > 255; };
    // The pixels inked in one image and not the other, and the pixels inked in the first.
    auto compare = [&](const QImage& a, const QImage& b) {
        // The images must be of equal size, as the loop follows the first one's. The second count
        // is of the first image's ink alone.
        int differing = 0, ink = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const bool first = inked(a.pixelColor(x, y));
                ink += first ? 1 : 0;
                differing += first != inked(b.pixelColor(x, y)) ? 1 : 0;
            }
        return std::pair{differing, ink};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnnotatedPage file({c.ink});
        ASSERT_TRUE(file.page);
        auto ink = file.at<TPDFInkAnnotation>(0);
        ASSERT_TRUE(ink && ink->paths());
        ink->setPaths(*ink->paths());  // as the pen lays down a new drawing
        // One pixel per point, the same size as the 72 dpi drawing it is compared with.
        Canvas shown(1);
        drawChecked(*ink, shown);
        // The painter is finished before the image is read, so that no drawing is still under way
        // on it.
        shown.painter.end();

        const auto out = file.folder.file("out.pdf");
        ASSERT_TRUE(file.document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        const auto png = file.folder.file("out.png");
        ASSERT_EQ(orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-o", png.string(), out.string()}).exitCode, 0);
        const QImage saved(QString::fromStdString(png.string()));
        ASSERT_EQ(saved.size(), shown.image.size());
        const auto [differing, painted] = compare(shown.image, saved);
        // Ensures there is enough ink for a share to mean something: with 301 pixels the limit
        // below is 301 / 8, or 37.
        EXPECT_GT(painted, 300);
        // Thin strokes are mostly edge: an eighth of their pixels may fall the other way.
        EXPECT_LT(differing, painted / 8) << differing << " of " << painted << " pixels differ in the saved file";

        const auto reopened = TPDFDocument::createWithURL(qpath(out));
        ASSERT_TRUE(reopened);
        auto again = std::dynamic_pointer_cast<TPDFInkAnnotation>(reopened->pageAtIndex(0)->annotations()->at(0));
        ASSERT_TRUE(again);
        Canvas redrawn(1);
        drawChecked(*again, redrawn);
        redrawn.painter.end();
        // The same drawing code at the same scale gets no allowance, unlike the other reader. Any
        // stroke point or width changed by saving far enough to flip a pixel shows up here.
        EXPECT_EQ(compare(shown.image, redrawn.image).first, 0) << "the view draws the reopened file as before";
    }
}

TEST(AnnotationKindsDrawing, KeptDrawingsMatchDrawingEachTime)
{
    // A painter at opacity just under 1 draws directly; at full opacity the cloudy ellipse and the
    // ink are laid down from their kept images: the pixels must agree but for rounding.
    AnnotatedPage file({
        "/Subtype/Circle/Rect[40 40 160 110]/BS<</W 1.5>>/C[0 0.4 1]/IC[0.9 0.3 0.3]/BE<</S/C/I 1>>",
        "/Subtype/Circle/Rect[40 150 160 220]/BS<</W 2>>/C[0 0 0]/IC[0 1 0]/ca 0.5/BE<</S/C/I 1>>",
        "/Subtype/Ink/Rect[180 40 290 200]/InkList[[190 50 230 180 280 60][200 150]]/BS<</W 3>>/C[0.5 0 0.8]",
    });
    ASSERT_TRUE(file.page);
    const struct {
        double scale;
        QPointF shift;  // device pixels, fractions included
    } cases[] = {{1, {0, 0}}, {2, {0.3, 0.6}}, {3.5, {0.5, 0}}, {2, {7, 11}}};
    // The largest difference in any one channel of any pixel, alpha included, so a single bad
    // pixel cannot be averaged away.
    auto maxDifference = [](const QImage& a, const QImage& b) {
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            }
        return worst;
    };
    // Both rounds use the same annotations, so the second starts with images kept from the first
    // and has to notice that the bounds have changed.
    for (int round = 0; round < 2; ++round) {
        if (round == 1)  // a new rectangle is drawn anew, not from the old image
            file.at<TPDFAnnotation>(0)->setBounds(QRectF(30, 30, 140, 90));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << " scale " << c.scale << " shift " << c.shift.x());
            auto paint = [&](double opacity, QColor background) {
                // The extra 16 pixels leave room for the shift. At scale 2 with shift (7, 11) the
                // page covers 7 to 607 across and 11 to 611 down in an image of 616.
                QImage image(int(300 * c.scale) + 16, int(300 * c.scale) + 16, QImage::Format_ARGB32_Premultiplied);
                image.fill(background);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setOpacity(opacity);
                // Translating before scaling keeps the shift in device pixels, and the negative y
                // scale turns the page's upward y into the image's downward one. At scale 2 and
                // shift 11, y 300 lands on row 11 and y 0 on row 611.
                painter.translate(c.shift.x(), c.shift.y() + 300 * c.scale);
                painter.scale(c.scale, -c.scale);
                for (size_t i = 0; i < 3; ++i)
                    file.at<TPDFAnnotation>(i)->drawWithBox(0, &painter);
                painter.end();
                return image;
            };
            // On white every pixel ends up opaque; only the transparent background lets an error
            // in the kept image's alpha show.
            for (QColor background : {QColor(Qt::white), QColor(Qt::transparent)}) {
                const QImage direct = paint(0.99999, background);
                // The first drawing at full opacity may have to make the kept image, the second
                // can reuse it. They must be identical, while the direct drawing may differ by up
                // to 3 levels in a channel.
                const QImage kept = paint(1, background);
                const QImage again = paint(1, background);
                EXPECT_LE(maxDifference(direct, kept), 3);
                EXPECT_EQ(kept, again);
            }
        }
    }
}
