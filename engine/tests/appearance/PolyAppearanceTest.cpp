/*
 * Checks the appearances of polygons and polylines, from outlines, dashes, line endings and bounds
 * to the area, length and angle labels drawn with them. In the annotation tests an engine updates
 * one annotation by index, and the test then reads the rewritten stream, rectangle and resources;
 * one of them renders the saved file to check what exact text cannot show. The last two tests need
 * no document: they call the label functions directly with tables of inputs and results, covering
 * how a measured value is written and where it sits on its segment.
 */
#include "AppearanceFixture.h"

#include "core/appearance/VTQAPText.h"
#include "core/document/VTQEngineContext.h"
#include "core/measures/MeasureInfo.h"

#include <mupdf/pdf.h>

#include <cmath>

using namespace orlo::test;

TEST(PolygonAppearance, StraightOutlineMatchesTheWorkedText)
{
    // In order: a plain outline, a filled one with an odd dash array, a cloudy one, one with only
    // two vertices and one without a colour. The last two must be refused.
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 100 50] /Vertices [0 0 100 0 50 50] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 100 50] /Vertices [0 0 100 0 50 50] /C [0 0 1]"
        " /IC [0 1 0] /BS << /W 1 /S /D /D [3 2 1] >> >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 100 50] /Vertices [0 0 100 0 50 50] /C [0 0 1]"
        " /BS << /W 1 /S /D /D [3 2] >> /BE << /S /C /I 1 >> >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 100 50] /Vertices [0 0 100 0] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 100 50] /Vertices [0 0 100 0 50 50] >>",
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdatePolygonAP(0), 1);
    // The path ends in a lower-case s, which closes the triangle before stroking it, so the first
    // vertex is not repeated.
    const std::vector<std::string> expected = {"q", " 0 g /GS gs 0 0 1 RG", "1 w", "/FXE1 gs",
                                               "0 0 m 100 0 l 50 50 l s ", "Q", "1 0 0 1 0 0 cm"};
    EXPECT_EQ(linesOf(f.content(0)), expected);
    // The update also rewrites the annotation's Rect: the vertices' bounds grown by the line width
    // of 1 on each side.
    EXPECT_EQ(AppearanceFixture::numbers(f.annot(0), "Rect"), (std::vector<float>{-1, -1, 101, 51}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{-1, -1, 101, 51}));
    // The state named in the content exists.
    fz_context* ctx = vtq::ctx();
    EXPECT_TRUE(pdf_is_dict(ctx, pdf_dict_getp(ctx, f.appearance(0), "Resources/ExtGState/GS")));

    // A fill without /ca keeps its opacity; an odd dash array writes no dash.
    ASSERT_EQ(f.engine(1).UpdatePolygonAP(0), 1);
    // The width is followed directly by the state, which leaves no room for a dash line between
    // them. The b operator closes, fills and strokes.
    EXPECT_NE(f.content(1).find("0 1 0 rg\n1 w\n/FXE1 gs\n0 0 m 100 0 l 50 50 l b \nQ\n"), std::string::npos);
    EXPECT_NEAR(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/FXE1/ca"), 1, 1e-6);
    // A cloudy outline closes the ring and grows the bounds by the width and ten times the intensity.
    ASSERT_EQ(f.engine(2).UpdatePolygonAP(0), 1);
    EXPECT_NE(f.content(2).find("[ 3 2 ] 0 d\n"), std::string::npos);
    EXPECT_NE(f.content(2).find(" c\nS \nQ\n"), std::string::npos) << f.content(2);
    // The growth is 1 + 10 * 1 = 11 on each side, so 0 to 100 becomes -11 to 111 and 0 to 50
    // becomes -11 to 61.
    EXPECT_EQ(AppearanceFixture::numbers(f.annot(2), "Rect"), (std::vector<float>{-11, -11, 111, 61}));
    // Two vertices enclose no area, and the update returns 0.
    EXPECT_EQ(f.engine(3).UpdatePolygonAP(0), 0);
    EXPECT_EQ(f.engine(4).UpdatePolygonAP(0), 0);
    f.save("polygons.pdf");
}

TEST(PolygonAppearance, AreaTextTurnsWithTheRotation)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 200 100] /Vertices [0 0 200 0 200 100 0 100] /C [0 0 1]"
        " /MeasurementTypes 1 /Contents (A = 12.50 sq cm) /FillOpacity 0.5 /DA (/Helvetica 10 Tf 1 0 0 rg) >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 200 100] /Vertices [0 0 200 0 200 100 0 100] /C [0 0 1]"
        " /Contents (not measured) >>",
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdatePolygonAP(1), 1);
    const std::string text = f.content(0);
    // This matrix is a quarter turn about the centre of the shape: (x, y) goes to (150 - y, x -
    // 50), so (100, 50) stays where it is. The text colour comes from /DA.
    EXPECT_NE(text.find("\n0 1 -1 0 150 -50 cm\n/Tx BMC\nq\n1 0 0 rg\n/FXE2 gs\nBT\n"), std::string::npos) << text;
    // The label has a state of its own, FXE2, which carries the annotation's /FillOpacity.
    EXPECT_NEAR(AppearanceFixture::number(f.appearance(0), "Resources/ExtGState/FXE2/ca"), 0.5, 1e-6);
    ASSERT_EQ(f.engine(1).UpdatePolygonAP(0), 1);
    // Contents alone draw no label; this annotation has no /MeasurementTypes.
    EXPECT_EQ(f.content(1).find("/Tx BMC"), std::string::npos);
    f.save("area.pdf");
}

TEST(PolylineAppearance, SegmentsEndingsLabelsAndAngle)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [0 0 100 0] /C [0 0 0] >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [0 0 100 0 100 100] /C [0 0 0]"
        " /LE [/None /ClosedArrow] /BS << /W 1 /S /D /D [3] >> >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [0 0 100 0] /C [0 0 0] /MeasurementTypes 2 >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [0 0 10 0 10 10] /C [0 0 0]"
        " /Measure << /X [<< /U (in) /C 0.0138889 /D 10 >>] >> /MeasurementTypes 16 /Contents (90 deg) >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [0 0] /C [0 0 0] >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [0 0 100 0] >>",
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdatePolyLineAP(0), 1);
    // A segment is written as two halves that stop and restart where a label would go. Without a
    // label the gap is empty, and both halves meet at the middle, 50.
    const std::vector<std::string> expected = {"q", "0 0 0 RG", "1 w", "/FXE1 gs", "0 0 m", "50 0 l", "50 0 m",
                                               "100 0 l", "S", "Q"};
    EXPECT_EQ(linesOf(f.content(0)), expected);
    // The old Rect plays no part: the vertices span 0 to 100 by 0 to 0, and the bounds grow by 7
    // on each side at width 1.
    EXPECT_EQ(AppearanceFixture::numbers(f.annot(0), "Rect"), (std::vector<float>{-7, -7, 107, 7}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{-7, -7, 107, 7}));

    // The closed arrow sits on the last vertex, in the last segment's frame; a one-value dash is dropped.
    ASSERT_EQ(f.engine(1).UpdatePolyLineAP(0), 1);
    const std::string chain = f.content(1);
    EXPECT_EQ(chain.find(" d\n"), std::string::npos);
    // In this frame x runs on from the first segment: the matrix sends (100, 0) to (100, 0) and
    // the tip (200, 0) to the last vertex, (100, 100). The arrow is 3 wide at its base and 2.598
    // long, an equilateral triangle.
    EXPECT_NE(chain.find("0 1 -1 0 100 -100 cm\n197.402 1.5 m\n200 0 l\n197.402 -1.5 l\nh\nB\nQ\n"),
              std::string::npos) << chain;
    // The second segment goes on from (100, 0) without a new move, which keeps the corner joined;
    // only the label gap at (100, 50) breaks the path.
    EXPECT_NE(chain.find("0 0 m\n50 0 l\n50 0 m\n100 0 l\n100 50 l\n100 50 m\n100 100 l\nS\nQ\n"),
              std::string::npos) << chain;

    // Length labels without a measure dictionary use the start format: 100 points are 3.53 cm.
    ASSERT_EQ(f.engine(2).UpdatePolyLineAP(0), 1);
    // 100 points are 100 / 72 inches, times 2.54 gives 3.5278 cm. The annotation has no Contents,
    // so the number comes from the vertices.
    EXPECT_NE(f.content(2).find("(3.53 cm) Tj"), std::string::npos) << f.content(2);

    ASSERT_EQ(f.engine(3).UpdatePolyLineAP(0), 1);
    // A quarter circle of radius 5 round the middle vertex (10, 0), half the length of the
    // segments. The control points lie 0.5523 * 5 = 2.76142 along the tangents, hence 10 - 2.76142
    // = 7.23858.
    EXPECT_NE(f.content(3).find("5 0 m\n5 2.76142 7.23858 5 10 5 c\nS\n"), std::string::npos) << f.content(3);

    EXPECT_EQ(f.engine(4).UpdatePolyLineAP(0), 0);
    EXPECT_EQ(f.content(4), "");
    EXPECT_EQ(f.engine(5).UpdatePolyLineAP(0), 0);
    // A polyline without /C is refused before any appearance is attached to it.
    EXPECT_EQ(f.appearance(5), nullptr);
    f.save("polylines.pdf");
}

TEST(PolylineAppearance, PopplerDrawsArrowTipEndingFillAndAngleArc)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [50 150 250 150] /C [0 0 0] /IC [1 0 0]"
        " /LE [/None /ClosedArrow] /BS << /W 4 >> /F 4 >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [50 100 250 100] /C [0 0 0] /IC [1 0 0]"
        " /LE [/None /Square] /BS << /W 4 >> /F 4 >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [50 50 250 50 250 250] /C [0 0 1] /F 4"
        " /Measure << >> /MeasurementTypes 16 >>",
    });
    ASSERT_TRUE(f.doc);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(f.engine(i).UpdatePolyLineAP(0), 1) << i;
    const PpmImage image = f.render(f.save("drawn.pdf"), 72);
    auto at = [&](int x, int y) { return pageColor(image, x, y); };
    // The arrow's tip reaches the last vertex and nothing is drawn past its mitred point.
    EXPECT_TRUE(darkNear(image, 249, 150));
    // The line ends at x 250, so this looks 8 points past the last vertex.
    EXPECT_EQ(at(258, 150), 0xFFFFFFu);
    // The square ending is filled with the fill colour between its border and the line.
    bool red = false;
    // The line is 4 wide and covers y 98 to 102, so row 103 runs just above it. One pure red pixel
    // is enough, since those next to an edge may be blended.
    for (int x = 246; x <= 254; ++x)
        red = red || at(x, 103) == 0xFF0000u;
    EXPECT_TRUE(red);
    // The angle arc runs at radius 20 round the middle vertex.
    EXPECT_TRUE(darkNear(image, 236, 64));
    // About 11.7 points from the vertex, inside the arc and clear of both segments: the arc is
    // stroked, not filled.
    EXPECT_EQ(at(240, 56), 0xFFFFFFu);
}

TEST(MeasurementLabel, NumberFormatsOfTheLabel)
{
    const struct {
        const char* display;
        // For "D" a power of ten that sets the decimals, 100 giving two; 0 and 1 both give whole
        // numbers, and 16 gives an empty label without even the unit. For "F" it is the
        // denominator, and the fraction is not reduced: 2.75 gives 12/16. "R" and "T" ignore it,
        // rounding and cutting off the value.
        int precision;
        const char* thousands;
        const char* decimal;
        double value;
        // The whole label is compared, unit included. An unknown display such as "X" or "DD" loses
        // the number but keeps " cm".
        const char* label;
    } cases[] = {
        {"D", 100, "", ".", 3.52778, "3.53 cm"},
        {"D", 1000, ",", ".", 12345.6789, "12,345.679 cm"},
        {"D", 10, "", ".", 0.96, "1.0 cm"},
        {"D", 100, "", ".", 0.0996, "0.10 cm"},
        {"D", 100, "", ".", 0.004, "0.00 cm"},
        {"D", 1, "", ".", 2.5, "3 cm"},
        {"D", 0, "", ".", 2.5, "3 cm"},
        {"D", 16, "", ".", 2.5, ""},
        {"F", 16, "", ".", 2.75, "2 12/16 cm"},
        {"F", 16, "", ".", 3, "3 cm"},
        {"F", 16, "", ".", 3.01, "3 0/16 cm"},
        {"R", 100, "", ".", 2.5, "3 cm"},
        {"T", 100, "", ".", 2.99, "2 cm"},
        {"X", 100, "", ".", 2.99, " cm"},
        {"DD", 100, "", ".", 2.99, " cm"},
        {"D", 100, ".", ",", 1234567.891, "1.234.567,89 cm"},
    };
    for (const auto& c : cases) {
        // A new record for each case, so that fields not set here, such as the unit, keep their
        // starting values.
        MeasureInfo info;
        info.display = c.display;
        info.precision = c.precision;
        info.thousandSymbol = c.thousands;
        info.decimalSymbol = c.decimal;
        EXPECT_EQ(vtq::measure::labelText(info, c.value), c.label) << c.display << " " << c.value;
    }
    MeasureInfo before;
    // "P" puts the unit before the number. The suffix follows the unit, so the space has to move
    // there from the prefix to separate the two.
    before.unitPosition = "P";
    before.unitPrefix = "";
    before.unitSuffix = " ";
    EXPECT_EQ(vtq::measure::labelText(before, 3.52778), "cm 3.53");
}

TEST(MeasurementLabel, PlacedInTheMiddleOfTheSegment)
{
    const struct {
        _VTQ_POINT p1, p2;
        // Distances along the segment from p1, between which the line is left open. A 20-wide
        // label on a 100-long segment gives 50 - 10 = 40 and 50 + 10 = 60. On the 10-long segment
        // it does not fit: both are 5, the line stays whole and the label moves above it, from y 1
        // to 11.
        float gapStart, gapEnd;
        // Given in the label's own frame, before the matrix. For the segment running right to
        // left, 140 to 160 shifted by -100 lands on 40 to 60, and the text stays upright instead
        // of turning with the line.
        fz_rect rect;
        fz_matrix matrix;
    } cases[] = {
        {{0, 0}, {100, 0}, 40, 60, {40, -5, 60, 5}, {1, 0, 0, 1, 0, 0}},
        {{0, 0}, {10, 0}, 5, 5, {-5, 1, 15, 11}, {1, 0, 0, 1, 0, 0}},
        {{100, 0}, {0, 0}, 40, 60, {140, -5, 160, 5}, {1, 0, 0, 1, -100, 0}},
    };
    for (const auto& c : cases) {
        fz_matrix m;
        float gapStart, gapEnd;
        fz_rect rect;
        PlaceInMiddle(c.p1, c.p2, 2, {20, 10}, m, gapStart, gapEnd, rect);
        EXPECT_FLOAT_EQ(gapStart, c.gapStart);
        EXPECT_FLOAT_EQ(gapEnd, c.gapEnd);
        EXPECT_FLOAT_EQ(rect.x0, c.rect.x0);
        EXPECT_FLOAT_EQ(rect.y0, c.rect.y0);
        EXPECT_FLOAT_EQ(rect.x1, c.rect.x1);
        EXPECT_FLOAT_EQ(rect.y1, c.rect.y1);
        // Compared with an absolute tolerance, because a rotation can leave a tiny remainder where
        // 0 is expected, and EXPECT_FLOAT_EQ would reject that.
        const float got[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
        const float want[6] = {c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.e, c.matrix.f};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-4) << i;
    }
}
