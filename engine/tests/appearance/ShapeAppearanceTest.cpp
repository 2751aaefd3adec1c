/*
 * Draws square and circle annotations through the appearance engine and compares the result with
 * fixed expected text. A test builds a small PDF from dictionary strings, lets the engine of one
 * annotation update it, then reads content, box and opacity back from the stored appearance. The
 * update has to come first and return 1, since the reads look at its result. One test skips the
 * engine and asks the cloudy border class directly, and the last one samples pixels of the file as
 * poppler draws it.
 */
#include "AppearanceFixture.h"

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFCloudyBorder.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

#include <cmath>
#include <sstream>

using namespace orlo::test;

namespace {

// The smallest box around every number pair of the path lines of a content text.
fz_rect pathBounds(const std::string& content)
{
    fz_rect box = fz_empty_rect;
    for (const std::string& line : linesOf(content)) {
        // Lines such as "S" or "Q" have one character. Without this test size() - 2 would wrap
        // round to a huge unsigned value and substr would throw.
        if (line.size() < 2)
            continue;
        // The space belongs to the operator: "1 0 0 1 0 0 cm" ends in "cm", not in " m", so the
        // matrix numbers stay out of the box.
        const std::string op = line.substr(line.size() - 2);
        if (op != " m" && op != " c" && op != " l")
            continue;
        // Reading stops at the operator letter, which is no number. A curve line gives three
        // points, two of them controls, so the box can be larger than the curve itself. Leading
        // spaces are skipped by the stream.
        std::istringstream in(line);
        float x, y;
        while (in >> x >> y)
            box = fz_include_point_in_rect(box, fz_make_point(x, y));
    }
    return box;
}

}  // namespace

TEST(SquareAppearance, ContentFollowsTheEntries)
{
    // The rectangle is inset by half the border width so that the stroke stays within the box:
    // width 1 gives 0.5 0.5 99 49, width 2 gives 1 1 98 48 and width 0 the full 0 0 100 50.
    const struct {
        const char* entries;
        const char* content;
        float fillOpacity;
    } cases[] = {
        // Stroked only, the fill opacity following the stroke opacity.
        {"/C [1 0 0] /BS << /W 1 >>", "q\n1 0 0 RG 1 w\n/FXE1 gs\n1 0 0 1 0 0 cm\n0.5 0.5 99 49 re\nS\nQ", 1},
        // A fill without /ca keeps the stroke opacity: the fill stays visible.
        {"/C [1 0 0] /IC [0 1 0] /CA 0.5",
         "q\n0 1 0 rg\n1 0 0 RG 1 w\n/FXE1 gs\n1 0 0 1 0 0 cm\n0.5 0.5 99 49 re\nB\nQ", 0.5f},
        {"/C [1 0 0] /IC [0 1 0] /ca 0.25",
         "q\n0 1 0 rg\n1 0 0 RG 1 w\n/FXE1 gs\n1 0 0 1 0 0 cm\n0.5 0.5 99 49 re\nB\nQ", 0.25f},
        // A component outside 0 to 1 is no fill.
        {"/C [1 0 0] /IC [1.5 0 0]", "q\n1 0 0 RG 1 w\n/FXE1 gs\n1 0 0 1 0 0 cm\n0.5 0.5 99 49 re\nS\nQ", 1},
        // A border of width 0 writes no stroke colour and is not inset.
        {"/C [1 0 0] /BS << /S /S >>", "q\n/FXE1 gs\n1 0 0 1 0 0 cm\n0 0 100 50 re\nS\nQ", 1},
        {"/C [0 0 1] /BS << /W 2 /S /D /D [3 2] >>",
         "q\n0 0 1 RG 2 w\n[ 3 2 ] 0 d\n/FXE1 gs\n1 0 0 1 0 0 cm\n1 1 98 48 re\nS\nQ", 1},
        // A beveled border is drawn solid.
        {"/C [0 0 1] /BS << /W 2 /S /B /D [3 2] >>",
         "q\n0 0 1 RG 2 w\n/FXE1 gs\n1 0 0 1 0 0 cm\n1 1 98 48 re\nS\nQ", 1},
    };
    for (const auto& c : cases) {
        AppearanceFixture f({std::string("<< /Type /Annot /Subtype /Square /Rect [0 0 100 50] ") + c.entries + " >>"});
        ASSERT_TRUE(f.doc);
        ASSERT_EQ(f.engine(0).UpdateSquareAP(), 1) << c.entries;
        EXPECT_EQ(f.content(0), c.content) << c.entries;
        EXPECT_NEAR(AppearanceFixture::number(f.appearance(0), "Resources/ExtGState/FXE1/ca"), c.fillOpacity, 1e-6);
        // The expected stroke opacity is taken from the fill opacity: 0.5 occurs just in the row
        // with /CA 0.5, and the row with /ca 0.25 has no /CA and keeps 1. A new row that reaches
        // 0.5 through /ca alone needs a column of its own.
        EXPECT_NEAR(AppearanceFixture::number(f.appearance(0), "Resources/ExtGState/FXE1/CA"),
                    c.fillOpacity == 0.5f ? 0.5f : 1.0f, 1e-6);
        f.save("square.pdf");
    }
}

TEST(SquareAppearance, CloudyBordersGrowTheBoxByTheirIntensity)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Square /Rect [0 0 100 50] /C [1 0 0] /BE << /S /C /I 2 >> >>",
        "<< /Type /Annot /Subtype /Circle /Rect [0 0 100 50] /C [1 0 0] /BE << /S /C /I 2 >> >>",
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateSquareAP(), 1);
    ASSERT_EQ(f.engine(1).UpdateEllipseAP(0), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{-11, -11, 111, 61}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(1), "BBox"), (std::vector<float>{-20.5, -20.5, 120.5, 70.5}));
    for (int i = 0; i < 2; ++i) {
        const auto lines = linesOf(f.content(i));
        // The matrix line marks where the outline begins: the next line must be its move and the
        // one after it a curve.
        const auto cm = std::find(lines.begin(), lines.end(), "1 0 0 1 0 0 cm");
        ASSERT_NE(cm, lines.end());
        ASSERT_LT(cm + 2, lines.end());
        EXPECT_EQ(cm[1].substr(cm[1].size() - 2), " m") << i;
        EXPECT_EQ(cm[2][0], ' ') << i;
        EXPECT_EQ(cm[2].substr(cm[2].size() - 2), " c") << i;
        // The scallops reach beyond the border and stay inside the box.
        const fz_rect extent = pathBounds(f.content(i));
        EXPECT_LT(extent.x0, 0) << i;
        EXPECT_GT(extent.x1, 100) << i;
        EXPECT_GT(extent.x0, i == 0 ? -11 : -20.5) << i;
        EXPECT_LT(extent.y1, i == 0 ? 61 : 70.5) << i;
    }
    f.save("cloudy.pdf");
}

TEST(CloudyBorder, RadiiFollowTheIntensityLevel)
{
    // The numbers fit 4 times the level plus half the width for polygons and 4.75 times the level
    // plus half the width for ellipses: level 1 and width 1 give 4.5 and 5.25. Intensities 3 and
    // -1 give the values of level 2, and level 0 leaves half the width, 4 / 2 = 2.
    const struct {
        int intensity;
        float width, polygon, ellipse;
    } cases[] = {{1, 1, 4.5f, 5.25f}, {2, 1, 8.5f, 10}, {3, 1, 8.5f, 10}, {-1, 1, 8.5f, 10}, {0, 4, 2, 2}};
    for (const auto& c : cases) {
        VTQPDFCloudyBorder border({c.intensity, 'C'}, {0, 0, 100, 50}, {}, c.width, 7);
        EXPECT_FLOAT_EQ(border.getPolygonCloudRadius(), c.polygon) << c.intensity;
        EXPECT_FLOAT_EQ(border.getEllipseCloudRadius(), c.ellipse) << c.intensity;
    }
    // A thin tall ellipse is drawn as the cloudy polygon through the corners; another kind fails.
    VTQPDFCloudyBorder thin({1, 'C'}, {0, 0, 3, 100}, {}, 1.0f, 6);
    VTQCloudPath path;
    EXPECT_TRUE(thin.GetResult(path));
    EXPECT_FALSE(path.empty());
    VTQAPContent out;
    EXPECT_FALSE(VTQPDFCloudyBorder({1, 'C'}, {0, 0, 100, 100}, {{0, 0}, {10, 0}}, 1.0f, 4).GetResultStream(out));
    EXPECT_TRUE(out.empty());
}

TEST(CircleAppearance, PathFillAndMeasurementOverlay)
{
    // The second circle has the bits 4 and 8 in /MeasurementTypes (12 = 8 + 4) and gets the radius
    // line. The third has 8 alone and gets the diameter, from 0.5 25 instead of the centre.
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Circle /Rect [0 0 100 50] /C [0 0 1] /IC [1 1 0] >>",
        "<< /Type /Annot /Subtype /Circle /Rect [0 0 100 50] /C [0 0 1] /Measure << /Type /Measure >>"
        " /MeasurementTypes 12 /Contents (R = 1.76 cm) /DA (/Helv 10 Tf 1 0 0 rg) >>",
        "<< /Type /Annot /Subtype /Circle /Rect [0 0 100 50] /C [0 0 1] /Measure << >> /MeasurementTypes 8"
        " /Contents (D) >>",
        "<< /Type /Annot /Subtype /Circle /Rect [0 0 100 50] /C [0 0 1] /Measure << >> /Contents (X) >>",
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateEllipseAP(0), 1);
    const auto plain = linesOf(f.content(0));
    // Border width 1 insets the ellipse by 0.5, which leaves half axes of 49.5 and 24.5 about 50
    // 25. The controls lie 0.551915 of a half axis from the middle lines: 25 + 0.551915 * 24.5 =
    // 38.5219. The path starts at the left end and runs over the top.
    const std::vector<std::string> expected = {
        "q", "1 1 0 rg", "0 0 1 RG 1 w", "/FXE1 gs", "1 0 0 1 0 0 cm", "0.5 25 m",
        "0.5 38.5219 22.6802 49.5 50 49.5 c", "77.3198 49.5 99.5 38.5219 99.5 25 c",
        "99.5 11.4781 77.3198 0.5 50 0.5 c", "22.6802 0.5 0.5 11.4781 0.5 25 c",
        // A fill without /ca is filled: the missing fill opacity takes the stroke opacity.
        "B", "Q"};
    EXPECT_EQ(plain, expected);

    ASSERT_EQ(f.engine(1).UpdateEllipseAP(0), 1);
    const std::string radius = f.content(1);
    // The overlay stands in a q block of its own. The Q before it has dropped the stroke settings,
    // so colour, width and opacity state are set again.
    EXPECT_NE(radius.find("Q\nq\n0 0 1 RG 1 w\n/FXE1 gs\n1 0 0 1 0 0 cm\n"), std::string::npos) << radius;
    EXPECT_NE(radius.find("50 25 m\n99.5 25 l\n/Tx BMC\nq\n1 0 0 rg\nBT\n"), std::string::npos) << radius;
    EXPECT_EQ(radius.substr(radius.size() - 4), "S\nQ\n");
    ASSERT_EQ(f.engine(2).UpdateEllipseAP(0), 1);
    EXPECT_NE(f.content(2).find("0.5 25 m\n99.5 25 l\n"), std::string::npos);
    // Without a radius or diameter bit the text is centred and no line is drawn; rotation 5
    // collapses the overlay onto the centre.
    ASSERT_EQ(f.engine(3).UpdateEllipseAP(5), 1);
    EXPECT_NE(f.content(3).find("0 0 0 0 50 25 cm\n/Tx BMC"), std::string::npos) << f.content(3);
    f.save("circles.pdf");
}

TEST(ShapeAppearance, ExplicitValuesOverloads)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Square /Rect [10 10 60 40] >>",
        "<< /Type /Annot /Subtype /Circle /Rect [10 10 60 40] >>",
    });
    ASSERT_TRUE(f.doc);
    float red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
    // Without either colour the rectangle is added to the path but not painted, and no opacity
    // state is written. Width 2 insets the 20 by 10 box by 1 to 1 1 18 8, while /BBox still agrees
    // with the annotation's /Rect.
    ASSERT_EQ(f.engine(0).UpdateSquareAP({0, 0, 20, 10}, 2, nullptr, 0, nullptr, 0), 1);
    EXPECT_EQ(f.content(0), "q\n2 w\n1 0 0 1 0 0 cm\n1 1 18 8 re\nQ");
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{10, 10, 60, 40}));
    // The stroke opacity of 2 is out of range and is stored as 1; the fill opacity 0.5 is kept.
    ASSERT_EQ(f.engine(0).UpdateSquareAP({0, 0, 20, 10}, 2, red, 2, blue, 0.5f), 1);
    EXPECT_EQ(f.content(0), "q\n1 0 0 RG\n0 0 1 rg\n2 w\n/FXE1 gs\n1 0 0 1 0 0 cm\n1 1 18 8 re\nB\nQ");
    EXPECT_NEAR(AppearanceFixture::number(f.appearance(0), "Resources/ExtGState/FXE1/CA"), 1, 1e-6);
    EXPECT_NEAR(AppearanceFixture::number(f.appearance(0), "Resources/ExtGState/FXE1/ca"), 0.5, 1e-6);
    ASSERT_EQ(f.engine(1).UpdateEllipseAP({0, 0, 20, 10}, 0, nullptr, 0, blue, 1), 1);
    const std::string ellipse = f.content(1);
    EXPECT_EQ(ellipse.substr(0, 24), "q\n0 0 1 rg\n0 w\n/FXE1 gs\n");
    EXPECT_EQ(ellipse.substr(ellipse.size() - 4), "\nf\nQ");
    f.save("explicit.pdf");
}

TEST(ShapeAppearance, PopplerDrawsFillBorderAndClouds)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Square /Rect [20 20 120 120] /C [1 0 0] /IC [0 0 1] /BS << /W 4 >> /F 4 >>",
        "<< /Type /Annot /Subtype /Circle /Rect [150 20 250 120] /C [0 0.5 0] /IC [1 1 0] /BS << /W 2 >> /F 4 >>",
        "<< /Type /Annot /Subtype /Square /Rect [20 150 120 250] /C [1 0 0] /BE << /S /C /I 1 >> /F 4 >>",
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateSquareAP(), 1);
    ASSERT_EQ(f.engine(1).UpdateEllipseAP(0), 1);
    ASSERT_EQ(f.engine(2).UpdateSquareAP(), 1);
    const PpmImage image = f.render(f.save("drawn.pdf"), 72);
    auto at = [&](int x, int y) { return pageColor(image, x, y); };
    EXPECT_EQ(at(70, 70), 0x0000FFu);   // the square's fill
    EXPECT_EQ(at(200, 70), 0xFFFF00u);  // the circle's fill
    EXPECT_EQ(at(152, 121), 0xFFFFFFu); // outside the circle, in its rectangle's corner
    // The border of width 4 covers x = 20 to 24, so this point is at its inner edge and is held to
    // ranges, not to one exact colour.
    const uint32_t border = at(24, 70);
    EXPECT_GT(border >> 16, 200u);     // red border
    EXPECT_LT((border >> 8) & 0xFF, 80u);
    // The cloud's scallops darken the middle of its left side; its middle stays white.
    bool scallop = false;
    // One reddish pixel in the strip is enough, wherever the scallop lies. White also has red
    // above 200, so the green limit is what tells them apart.
    for (int x = 18; x < 36; ++x)
        scallop = scallop || ((at(x, 200) >> 16) > 200 && ((at(x, 200) >> 8) & 0xFF) < 120);
    EXPECT_TRUE(scallop);
    EXPECT_EQ(at(70, 200), 0xFFFFFFu);
}
