/*
 * Checks stamps of three kinds: standard ones chosen by /Name, text stamps with a date line, and
 * digital seals with several lines. The letter outlines are tested first on bare path objects. The
 * other tests build a document, let UpdateStampAP choose the kind from the annotation's
 * dictionary, and read content, box, matrix and opacity back. Text stamps need SetTextStamp first:
 * it writes the entries and the rectangle that the drawing then follows. Some of the saved files
 * also go through poppler to check words and colours.
 */
#include "AppearanceFixture.h"
#include "TextAppearanceSupport.h"

#include "core/annots/VTQPDFDictEngineFX.h"
#include "core/appearance/VTQAPStampParts.h"
#include "core/appearance/VTQStampLettering.h"
#include "core/appearance/VTQStandardStamps.h"
#include "core/document/VTQEngineContext.h"
#include "core/pageobjects/VTQPageObject.h"
#include "support/NumberText.h"

#include <mupdf/pdf.h>

#include <cmath>

using namespace orlo::test;

namespace {

// The /VTQKEY_VTQSTAMP entry marks the annotation as a standard stamp and /Name selects the
// template. The extra text goes in at annotation level, for entries such as /CA or /AP.
std::string standardStamp(const std::string& rect, const std::string& name, const std::string& extra = "")
{
    return "<< /Type /Annot /Subtype /Stamp /Rect [" + rect + "] /Name /" + name +
           " /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_STANDARD >> " + extra + " >>";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Rounds to the nearest of 256 steps: 0.57 becomes 145 (from 145.35). The clamp keeps a value
// outside 0 to 1 from running into the bits of the next channel.
uint32_t rgb8(const float c[3])
{
    auto v = [](float x) { return uint32_t(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
    return v(c[0]) << 16 | v(c[1]) << 8 | v(c[2]);
}

// The largest channel difference between two colours.
int colorDistance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : {16, 8, 0})
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// The signed area of a subpath's polygon through its points (curves by their end points and
// controls, enough to tell the direction of these outlines).
double signedArea(const std::vector<fz_point>& points)
{
    // Shoelace sum: positive for counter-clockwise points with y upwards, negative for clockwise
    // ones. The triangle 0 0, 1 0, 1 1 gives 0.5.
    double a = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const fz_point p = points[i], q = points[(i + 1) % points.size()];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a / 2;
}

}  // namespace

TEST(StampLettering, LettersKeepTheirTable)
{
    // One row per letter: its contours, straight lines and curves, and the pen advance at scale 1.
    // J, K, Q, X and Z have no row.
    const struct {
        char letter;
        int subpaths, lines, curves;
        float advance;
    } table[] = {
        {'A', 2, 12, 2, 16.78321f},  {'B', 3, 6, 14, 14.62842f},  {'C', 1, 2, 10, 16.01758f},
        {'D', 2, 2, 11, 18.31445f},  {'E', 1, 12, 0, 14.93946f},  {'F', 1, 11, 0, 14.82763f},
        {'G', 1, 6, 11, 17.532209f}, {'H', 1, 12, 0, 19.297895f}, {'I', 1, 4, 0, 7.71094f},
        {'L', 1, 6, 0, 12.1045f},    {'M', 1, 15, 6, 22.96484f},  {'N', 1, 10, 0, 18.76758f},
        {'O', 2, 2, 12, 18.2002f},   {'P', 2, 4, 10, 15.67724f},  {'R', 2, 8, 11, 15.81928f},
        {'S', 1, 2, 12, 14.3457f},   {'T', 1, 8, 0, 14.91211f},   {'U', 1, 6, 6, 17.26514f},
        {'V', 1, 8, 2, 16.59961f},   {'W', 1, 16, 6, 23.706583f}, {'Y', 1, 10, 2, 16.07227f},
    };
    for (const auto& row : table) {
        VTQPathObject path;
        EXPECT_FLOAT_EQ(DrawCharator(&path, {0, 0}, row.letter, 1, 1, 0, 1), row.advance) << row.letter;
        int subpaths = 0, lines = 0, curves = 0;
        std::vector<std::vector<fz_point>> contours;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const VTQPathSegment& s : path.path.segments) {
            // A curve carries three points, two controls and its end; a move or line uses the
            // first alone.
            const int n = s.op == VTQPathCurveTo ? 3 : 1;
            if (s.op == VTQPathMoveTo) {
                ++subpaths;
                contours.emplace_back();
            }
            lines += s.op == VTQPathLineTo;
            curves += s.op == VTQPathCurveTo;
            for (int i = 0; i < n; ++i) {
                // The path has to open with a move: before one, back() has no contour to add to.
                contours.back().push_back(s.p[i]);
                minX = std::min(minX, s.p[i].x), maxX = std::max(maxX, s.p[i].x);
                minY = std::min(minY, s.p[i].y), maxY = std::max(maxY, s.p[i].y);
            }
        }
        EXPECT_EQ(subpaths, row.subpaths) << row.letter;
        EXPECT_EQ(lines, row.lines) << row.letter;
        EXPECT_EQ(curves, row.curves) << row.letter;
        // B and R have points to the right of their advance (15.47998 against 14.62842 for B), so
        // they get a limit of their own.
        const float reach = row.letter == 'B' ? 15.47998f : row.letter == 'R' ? 16.07465f : row.advance;
        EXPECT_GE(minX, -0.001f) << row.letter;
        EXPECT_LE(maxX, reach + 0.001f) << row.letter;
        EXPECT_GE(minY, -0.43946f) << row.letter;
        EXPECT_LE(maxY, 21.92384f) << row.letter;
        // Outer contours clockwise (T the other way), counters counter-clockwise.
        for (size_t i = 0; i < contours.size(); ++i) {
            // Under the nonzero rule a counter stays open because it runs against the outline. B
            // has three contours: the first must be clockwise, the other two not. T has a single
            // one, and it is expected counter-clockwise.
            const bool clockwise = signedArea(contours[i]) < 0;
            EXPECT_EQ(clockwise, i == 0 && row.letter != 'T') << row.letter << " contour " << i;
        }
    }
}

TEST(StampLettering, StringsAdvanceLetterByLetter)
{
    VTQPathObject one, two;
    EXPECT_FLOAT_EQ(DrawCharator(&one, {0, 0}, 'I', 1, 1, 0, 1), 7.71094f);
    ASSERT_EQ(one.path.segments.size(), 5u);
    // The stem is centred in the advance: 3.62782 on its left, and 7.71094 - 4.08312 = 3.62782 on
    // its right.
    EXPECT_FLOAT_EQ(one.path.segments[0].p[0].x, 3.62782f);
    EXPECT_FLOAT_EQ(one.path.segments[2].p[0].x, 4.08312f);
    EXPECT_FLOAT_EQ(DrawCharator(&two, {0, 0}, 'I', 2, 1, 0, 1), 2 * 7.71094f);
    // Scale 2 doubles the height as well as the advance, so the one factor works on both axes.
    EXPECT_FLOAT_EQ(two.path.segments[0].p[0].y, 2 * 21.23f);
    for (int c : {'J', 'Z', '1', 'a', '-'}) {
        VTQPathObject none;
        EXPECT_EQ(DrawCharator(&none, {0, 0}, c, 1, 1, 0, 1), 0) << char(c);
        EXPECT_TRUE(none.path.segments.empty());
    }
    const float red[3] = {1, 0, 0};
    const auto ab = drawString(red, 0.5f, 2, {0, 0}, "AB", 1, 1, 0, 1);
    const auto spaced = drawString(red, 0.5f, 3, {0, 0}, "A B", 1, 1, 0, 1);
    // A has two contours, so the third move is where B starts. The -1 for a path with fewer moves
    // fits neither expected value.
    auto firstOfB = [](const VTQPathObject& path) {
        int moves = 0;
        for (const VTQPathSegment& s : path.path.segments)
            if (s.op == VTQPathMoveTo && ++moves == 3)
                return s.p[0].x;
        return -1.0f;
    };
    // B's outline starts at its left edge on the baseline.
    EXPECT_NEAR(firstOfB(*ab), 16.78321f, 1e-4);
    EXPECT_NEAR(firstOfB(*spaced), 24.49415f, 1e-4);
    EXPECT_EQ(ab->fillMode, 1);
    EXPECT_FALSE(ab->stroke);
    EXPECT_FLOAT_EQ(ab->graphState.fillAlpha, 0.5f);
    // An empty string still gives a path object, without segments but marked dirty, so the result
    // can be used like any other.
    const auto empty = drawString(red, 1, 0, {0, 0}, "", 1, 1, 0, 1);
    EXPECT_TRUE(empty->path.segments.empty());
    EXPECT_TRUE(empty->dirty);
}

TEST(StandardStamp, ApprovedTemplate)
{
    AppearanceFixture f({standardStamp("0 0 164 50", "Approved")});
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
    const std::string content = f.content(0);
    EXPECT_EQ(content.rfind(vtq::stamps::kPrologueWithState, 0), 0u);
    // The frame lies 3 units inside the 164 by 50 box, from 3 3 to 161 47, with corners of 8
    // units. It first clips and fills; then the stamp colour is set for stroke and fill alike,
    // because the frame is stroked and the letters are filled.
    EXPECT_TRUE(contains(content, "1 0 0 1 0 0 cm\n3 39 m\n3 43.4004 5.45508 47 11 47 c\n153 47 l\n"
                                  "158.545 47 161 43.4004 161 39 c\n161 11 l\n161 6.59961 158.545 3 153 3 c\n"
                                  "11 3 l\n5.45508 3 3 6.59961 3 11 c\n3 39 l\nh\n W\n f\n1.1 w\n"
                                  "0.25 0.42 0.13 RG\n0.25 0.42 0.13 rg\n"))
        << content;
    EXPECT_TRUE(contains(content, "h\n S\nEMC\nQ\n")) << content;
    // The lettering starts with A at the origin (15.9947, 14.34), scale 1.
    EXPECT_TRUE(contains(content, "22.60013 19.85172 m\n")) << content;
    pdf_obj* n = f.appearance(0);
    EXPECT_EQ(AppearanceFixture::numbers(n, "BBox"), (std::vector<float>{0, 0, 164, 50}));
    // The axis runs from H/4, 3H/4 to W - H/4, H/4. With W = 164 and H = 50 that is 12.5 37.5 to
    // 151.5 12.5.
    EXPECT_EQ(AppearanceFixture::numbers(n, "Resources/Pattern/P0/Shading/Coords"),
              (std::vector<float>{12.5f, 37.5f, 151.5f, 12.5f}));
    EXPECT_EQ(AppearanceFixture::numbers(n, "Resources/Pattern/P0/Shading/Function/Encode"), (std::vector<float>{1, 0}));
    EXPECT_EQ(AppearanceFixture::number(n, "Resources/ExtGState/GS0/CA"), 1);
    EXPECT_EQ(AppearanceFixture::number(n, "Resources/ExtGState/GS1/ca"), 1);
    // A second run gives the same text.
    ASSERT_EQ(f.engine(0).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
    EXPECT_EQ(f.content(0), content);
}

TEST(StandardStamp, NamesOpacityAndRotation)
{
    // Six annotations take the objects 4 to 9, so the old appearance that the second one names is
    // object 10.
    AppearanceFixture f({
        standardStamp("0 0 164 50", "approved"),
        standardStamp("0 0 164 50", "Approved", "/CA 0.5 /AP << /N 10 0 R >>"),
        standardStamp("0 0 50 164", "Approved"),
        standardStamp("0 0 164 50", "Approved"),
        standardStamp("0 0 100 30", "Witness"),
        standardStamp("0 0 23 23", "PrivateMark#3"),
    }, {"<< /Resources << /ExtGState << /Old << /CA 0.2 >> >> /Font << /F 1 0 R >> >> /BBox [0 0 1 1] /Length 0 >>\nstream\n\nendstream"});
    ASSERT_TRUE(f.doc);
    // Names are matched with their case: "approved" finds no template, the call returns 0 and no
    // content is written.
    EXPECT_EQ(f.engine(0).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 0);
    EXPECT_TRUE(f.content(0).empty());
    ASSERT_EQ(f.engine(1).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
    EXPECT_FLOAT_EQ(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/GS0/CA"), 0.5f);
    EXPECT_FLOAT_EQ(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/GS1/ca"), 0.5f);
    // The earlier stream's /ExtGState is replaced while its /Font stays. number() gives NaN for a
    // path that leads nowhere, which is how the absence of Old shows.
    EXPECT_TRUE(std::isnan(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/Old/CA")));
    EXPECT_TRUE(pdf_dict_getp(vtq::ctx(), f.appearance(1), "Resources/Font/F"));
    ASSERT_EQ(f.engine(2).UpdateStampAP(nullptr, VTQScaleType(1), 1, 0), 1);
    // The stamp keeps its own 164 by 50 box and the matrix turns it to fit the 50 by 164
    // rectangle. No offset is needed, since a PDF reader moves the turned box onto /Rect.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(2), "Matrix"), (std::vector<float>{0, 1, -1, 0, 0, 0}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(2), "BBox"), (std::vector<float>{0, 0, 164, 50}));
    // Rotation 7 is no quarter turn the engine knows and leaves the stamp upright.
    ASSERT_EQ(f.engine(3).UpdateStampAP(nullptr, VTQScaleType(1), 7, 0), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(3), "Matrix"), (std::vector<float>{1, 0, 0, 1, 0, 0}));
    ASSERT_EQ(f.engine(4).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
    EXPECT_TRUE(contains(f.content(4), "1 0 0 1 0 0 cm\n0.14902 0.26274 0.86273 0.03137 K\n1.8 15 m\n20 1.8 l\n"))
        << f.content(4);
    ASSERT_EQ(f.engine(5).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
    // The sizes fit the side of 23 units: the ring's line is 23 / 18 = 1.27778 wide and its inset
    // is 23 / 9 = 2.55556. Ring and dot share the centre 11.5 11.5.
    EXPECT_EQ(f.content(5), "q\n1 0 0 1 0 0 cm\n0 0 0 RG\n1.27778 w\n11.5 2.55556 m\n"
                            "16.4354 2.55556 20.4444 6.5646 20.4444 11.5 c\n"
                            "20.4444 16.4354 16.4354 20.4444 11.5 20.4444 c\n"
                            "6.5646 20.4444 2.55556 16.4354 2.55556 11.5 c\n"
                            "2.55556 6.5646 6.5646 2.55556 11.5 2.55556 c\n"
                            "s\n0 0 0 rg\n11.5 6.13333 m\n"
                            "14.4612 6.13333 16.8667 8.53876 16.8667 11.5 c\n"
                            "16.8667 14.4612 14.4612 16.8667 11.5 16.8667 c\n"
                            "8.53876 16.8667 6.13333 14.4612 6.13333 11.5 c\n"
                            "6.13333 8.53876 8.53876 6.13333 11.5 6.13333 c\n"
                            "f\nQ\n\n");
    f.save("stamp-options.pdf");
}

// Every standard stamp at its own size, rendered by poppler: the gradient shows its two colours
// near the ends of its axis, the frame its stamp colour.
TEST(StandardStamp, AllStampsRenderWithTheirGradients)
{
    std::vector<std::string> annots;
    std::vector<fz_rect> rects;
    // Stamps are packed in rows with gaps of 10. x is the next free left edge, and rowHeight the
    // tallest stamp of the row so far, which sets how far y moves when a row is full.
    float x = 10, y = 10, rowHeight = 0;
    for (const VTQStandardStamp& stamp : vtq::stamps::kStandardStamps) {
        if (x + stamp.width > 590) {
            x = 10;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        const fz_rect r = {x, y, x + stamp.width, y + stamp.height};
        rects.push_back(r);
        char rect[96];
        orlo::test::cSnprintf(rect, sizeof rect, "%g %g %g %g", r.x0, r.y0, r.x1, r.y1);
        annots.push_back(standardStamp(rect, stamp.name));
        x += stamp.width + 10;
        rowHeight = std::max(rowHeight, float(stamp.height));
    }
    // The same 600 is handed to pageColor and countColor below as the page height, so the two have
    // to change together.
    AppearanceFixture f(annots, {}, "0 0 600 600");
    ASSERT_TRUE(f.doc);
    for (size_t i = 0; i < annots.size(); ++i)
        ASSERT_EQ(f.engine(int(i)).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1) << i;
    const auto file = f.save("standard-stamps.pdf");
    const PpmImage image = f.render(file, 72);
    // The annotations, their rectangles and the stamp table are in one order, so one index fits
    // all three.
    for (size_t i = 0; i < annots.size(); ++i) {
        const VTQStandardStamp& stamp = vtq::stamps::kStandardStamps[i];
        const fz_rect& r = rects[i];
        const float W = float(stamp.width), H = float(stamp.height);
        if (stamp.family == VTQStampFamily::Framed || stamp.family == VTQStampFamily::Tag) {
            // Points one tenth along the axis from each end, inside the outline and off the letters.
            const fz_point a = {H / 4, 3 * H / 4}, b = {W - H / 4, H / 4};
            for (float t : {0.1f, 0.9f}) {
                // The point is shifted 2 units off the axis, up near the left end and down near
                // the right.
                const fz_point p = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) + (t < 0.5f ? 2 : -2)};
                const float dx = b.x - a.x, dy = b.y - a.y;
                // After the shift the place along the axis is no longer t, so it is found by
                // projection. For a 164 by 50 stamp t = 0.1 becomes 0.1 - 50 / 19946 = 0.0975.
                const float s = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
                float expected[3];
                for (int c = 0; c < 3; ++c)  // /Encode [1 0]: C1 at the start, C0 at the end
                    expected[c] = stamp.c1[c] + s * (stamp.c0[c] - stamp.c1[c]);
                const uint32_t got = pageColor(image, int(r.x0 + p.x), int(r.y0 + p.y), 600);
                EXPECT_LE(colorDistance(got, rgb8(expected)), 14)
                    << stamp.name << " at " << t << ": " << std::hex << got << " expected " << rgb8(expected);
            }
        }
        // The private marks and Witness are looked up by near black pixels instead of by the
        // table's colour.
        if (stamp.family != VTQStampFamily::PrivateTick && stamp.family != VTQStampFamily::PrivateCross &&
            stamp.family != VTQStampFamily::PrivateRadio && std::strcmp(stamp.name, "Witness") != 0)
            EXPECT_GT(countColor(image, rgb8(stamp.color), {r.x0, r.y0, r.x1, r.y1}, 40, 600), 20) << stamp.name;
        else
            EXPECT_GT(countColor(image, 0x000000, {r.x0, r.y0, r.x1, r.y1}, 110, 600), 5) << stamp.name;
    }
}

namespace {

// Each byte becomes one UTF-16 unit, which is right for ASCII alone.
std::u16string u16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Makes annotation `index` a text stamp through its dictionary engine, as the kit does.
void makeTextStamp(AppearanceFixture& f, int index, const std::string& text, const std::string& date, int shape,
                   int color, int rotation = 0)
{
    VTQPDFDictEngineFX engine(f.annot(index), f.doc->GetDocument());
    // The strings must live until SetTextStamp returns, since it gets bare pointers into them.
    // Lengths count UTF-16 units, and an empty text is passed as null with length 0.
    std::u16string t = u16(text), d = u16(date);
    ASSERT_EQ(engine.SetTextStamp(t.empty() ? nullptr : reinterpret_cast<unsigned short*>(t.data()), int(t.size()),
                                  d.empty() ? nullptr : reinterpret_cast<unsigned short*>(d.data()), int(d.size()),
                                  shape, color, rotation),
              1);
}

std::string stampAt(float x, float y) 
{
    char rect[64];
    orlo::test::cSnprintf(rect, sizeof rect, "%g %g %g %g", x, y, x + 100, y + 100);
    return std::string("<< /Type /Annot /Subtype /Stamp /Rect [") + rect + "] >>";
}

}  // namespace

TEST(TextStamp, NaturalSizeFollowsTheText)
{
    AppearanceFixture f({stampAt(0, 0), stampAt(0, 0), stampAt(0, 0)});
    ASSERT_TRUE(f.doc);
    makeTextStamp(f, 0, "APPROVED", "", 0, 1);
    makeTextStamp(f, 1, "", "2026-12-19 10:00", 0, 1);
    makeTextStamp(f, 2, "APPROVED", "", 1, 1, 1);
    // The stamp stands at 0 0, so the last two numbers are its width and height. The width stays
    // 100 and the height follows from the text.
    const std::vector<float> only = AppearanceFixture::numbers(f.annot(0), "Rect");
    ASSERT_EQ(only.size(), 4u);
    EXPECT_EQ(only[2], 100);
    EXPECT_GT(only[3], 10);
    EXPECT_LT(only[3], 60);
    const std::vector<float> date = AppearanceFixture::numbers(f.annot(1), "Rect");
    EXPECT_EQ(date[2], 100);
    EXPECT_LT(date[3], only[3]);  // the date is wider for its height
    // A pointed shape adds half a height; a quarter turn exchanges the sides.
    const std::vector<float> turned = AppearanceFixture::numbers(f.annot(2), "Rect");
    // After a quarter turn the long side of 100 is the height. The pointed shape is wider for its
    // height, so its short side is less than the plain stamp's.
    EXPECT_EQ(turned[3], 100);
    EXPECT_LT(turned[2], only[3]);
    EXPECT_EQ(AppearanceFixture::numbers(f.annot(0), "C"), (std::vector<float>{0.57f, 0.06f, 0.02f}));
}

TEST(TextStamp, BadgeEntries)
{
    AppearanceFixture f({stampAt(0, 0), stampAt(0, 150)});
    ASSERT_TRUE(f.doc);
    makeTextStamp(f, 0, "APPROVED", "", 0, 1);
    makeTextStamp(f, 1, "REVIEWED", "by J. Doe", 2, 7);
    // The opacity has to be in the dictionary before UpdateStampAP runs, because the drawn states
    // take their values from it.
    pdf_dict_put_real(vtq::ctx(), f.annot(1), PDF_NAME(CA), 0.5);
    ASSERT_EQ(f.engine(0).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
    ASSERT_EQ(f.engine(1).UpdateStampAP(nullptr, VTQScaleType(1), 2, 0), 1);
    const std::vector<float> rect = AppearanceFixture::numbers(f.annot(0), "Rect");
    const std::vector<float> box = AppearanceFixture::numbers(f.appearance(0), "BBox");
    ASSERT_EQ(box.size(), 4u);
    // The drawing has units of its own, so the ratio of the sides is compared with that of /Rect,
    // not the sides themselves.
    EXPECT_NEAR(box[2] / box[3], rect[2] / rect[3], 1e-3);
    const std::string content = f.content(0);
    const float H = box[3];
    char width[32];
    orlo::test::cSnprintf(width, sizeof width, "%g w\n0.57 0.06 0.02 RG\n", std::round(H / 60 * 1e5) / 1e5);
    EXPECT_TRUE(contains(content, "1 0 0 1 0 0 cm\n")) << content;
    EXPECT_TRUE(contains(content, "0.57 0.06 0.02 RG\n")) << content;
    EXPECT_TRUE(contains(content, "h\n B\nQ\n/Tx BMC\n/GS gs\nq\n")) << content;
    EXPECT_TRUE(contains(content, "0.57 0.06 0.02 rg\nBT\n")) << content;
    // The gradient's function is a list of smaller ones; this picks the first, whose C0 and C1 are
    // its end colours.
    auto exponential = [&](int i) {
        return pdf_array_get(vtq::ctx(), pdf_dict_getp(vtq::ctx(), f.appearance(i), "Resources/Pattern/P0/Shading/Function/Functions"), 0);
    };
    EXPECT_EQ(AppearanceFixture::numbers(exponential(0), "C0"),
              (std::vector<float>{1, 0.78f, 0.78f}));
    // Colour 7 is black on grey; half opacity; a half turn.
    EXPECT_TRUE(contains(f.content(1), "0 0 0 RG\n")) << f.content(1);
    EXPECT_EQ(AppearanceFixture::numbers(exponential(1), "C1"),
              (std::vector<float>{0.97f, 0.97f, 0.97f}));
    EXPECT_FLOAT_EQ(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/GS/CA"), 0.5f);
    EXPECT_FLOAT_EQ(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/GS1/ca"), 0.5f);
    // The annotation's opacity multiplies the factor built into GS0 and does not replace it: 0.5 *
    // 0.849991 = 0.4249955. GS1 holds the plain 0.5.
    EXPECT_FLOAT_EQ(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/GS0/ca"), 0.5f * 0.849991f);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(1), "Matrix"), (std::vector<float>{-1, 0, 0, -1, 0, 0}));
    f.save("badges.pdf");
}

TEST(TextStamp, EmptyTextsKeepWhatIsThere)
{
    AppearanceFixture f({stampAt(0, 0)});
    ASSERT_TRUE(f.doc);
    makeTextStamp(f, 0, "", "", 0, 1);
    // With the appearance entry removed, the call must return 0 for a stamp that has neither text
    // nor date.
    pdf_dict_del(vtq::ctx(), f.annot(0), PDF_NAME(AP));
    EXPECT_EQ(f.engine(0).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 0);
}

// Every shape in every colour set, with and without a date, drawn by poppler: the words stand in
// the stamp's rectangle in their colour.
TEST(TextStamp, ShapesAndColoursRender)
{
    // Sixteen stamps in a grid of four by four, 140 apart across and 110 apart upwards. The column
    // is the shape and the row the colour set.
    std::vector<std::string> annots;
    for (int i = 0; i < 16; ++i)
        annots.push_back(stampAt(10 + 140 * float(i % 4), 10 + 110 * float(i / 4)));
    AppearanceFixture f(annots, {}, "0 0 600 460");
    ASSERT_TRUE(f.doc);
    for (int i = 0; i < 16; ++i) {
        // Odd numbers get the date. As i % 2 follows from i % 4, shapes 1 and 3 have one and
        // shapes 0 and 2 have none.
        makeTextStamp(f, i, "PAID", i % 2 ? "2026-12-19" : "", i % 4, i / 4);
        // Placed where the grid wants it, at its natural size.
        std::vector<float> r = AppearanceFixture::numbers(f.annot(i), "Rect");
        const float x = 10 + 140 * float(i % 4), y = 10 + 110 * float(i / 4);
        pdf_obj* rect = pdf_new_rect(vtq::ctx(), f.doc->GetDocument(), {x, y, x + r[2], y + r[3]});
        // The put_drop call takes over the reference that pdf_new_rect returned, so nothing is
        // left to free here.
        pdf_dict_put_drop(vtq::ctx(), f.annot(i), PDF_NAME(Rect), rect);
        ASSERT_EQ(f.engine(i).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1) << i;
    }
    const auto file = f.save("text-stamps.pdf");
    const auto words = popplerWords(f.folder, file, 460);
    const PpmImage image = f.render(file, 72);
    for (int i = 0; i < 16; ++i) {
        const std::vector<float> r = AppearanceFixture::numbers(f.annot(i), "Rect");
        const fz_rect box = {r[0], r[1], r[2], r[3]};
        // A word belongs to a stamp when its box lies inside the rectangle, give or take one unit,
        // so the words of neighbouring stamps are left out.
        std::vector<FoundWord> mine;
        for (const FoundWord& w : words)
            if (w.box.x0 >= box.x0 - 1 && w.box.x1 <= box.x1 + 1 && w.box.y0 >= box.y0 - 1 && w.box.y1 <= box.y1 + 1)
                mine.push_back(w);
        EXPECT_EQ(joinedWords(mine), i % 2 ? "PAID 2026-12-19" : "PAID") << i;
        const auto colors = vtq::stamps::textStampColors(i / 4);
        EXPECT_GT(countColor(image, rgb8(colors.frame), box, 60, 460), 20) << i;
    }
}

namespace {

// The text lines go into the stamp's own dictionary, while extra entries such as /C and /CA go to
// the annotation.
std::string digitalStamp(const std::string& rect, const std::string& lines, const std::string& extra = "")
{
    return "<< /Type /Annot /Subtype /Stamp /Rect [" + rect +
           "] /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_DIGITAL " + lines + " >> " + extra + " >>";
}

}  // namespace

TEST(DigitalStamp, SealsAndColumns)
{
    AppearanceFixture f({
        digitalStamp("20 150 140 270",
                     "/VTQVAL_STAMP_DIGITAL_FIRST (ACME) /VTQVAL_STAMP_DIGITAL_SECOND (APPROVED) "
                     "/VTQVAL_STAMP_DIGITAL_THIRD (2026-12-19)",
                     "/C [1 0 0]"),
        digitalStamp("160 150 280 270", "/VTQVAL_STAMP_DIGITAL_SECOND (OKAY)", "/C [0 0 1] /CA 0.5"),
        digitalStamp("20 20 220 70", "/VTQVAL_STAMP_DIGITAL_FIRST (ONE) /VTQVAL_STAMP_DIGITAL_SECOND (TWO)", "/C [0 0 1]"),
        digitalStamp("230 20 290 80", ""),
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
    ASSERT_EQ(f.engine(1).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
    ASSERT_EQ(f.engine(2).UpdateStampAP(nullptr, VTQScaleType(1), 1, 0), 1);
    // Without a line of text there is nothing to draw and the call returns 0.
    EXPECT_EQ(f.engine(3).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 0);

    const std::string seal = f.content(0);
    EXPECT_EQ(pdf_dict_len(vtq::ctx(), pdf_dict_getp(vtq::ctx(), f.appearance(0), "Resources/ExtGState/FXE1")), 0);
    // The seal is drawn in a square of 100 units, scaled by 120 / 100 = 1.2. Two rules at 65 and
    // 35, equally far from the middle, part the three lines.
    EXPECT_TRUE(contains(seal, "q\n1 0 0 RG\n2 w\n/FXE1 gs\n1.2 0 0 1.2 0 0 cm\n3.30304 65 m\n96.697 65 l\n3.30304 35 m\n"
                               "96.697 35 l\n S\nQ\n"))
        << seal;
    // The circle runs from 1 to 99, so that a stroke of width 2 just fits the square.
    EXPECT_TRUE(contains(seal, "1 50 m\n1 77.0438 22.9562 99 50 99 c\n")) << seal;
    const std::string column = f.content(1);
    EXPECT_FALSE(contains(column, " S\nQ\nq\n")) << column;  // no rules
    EXPECT_FLOAT_EQ(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/FXE1/CA"), 0.5f);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(2), "BBox"), (std::vector<float>{0, 0, 50, 200}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(2), "Matrix"), (std::vector<float>{0, 1, -1, 0, 0, 0}));
    // The two axes scale apart, 50 / 100 and 200 / 100, so the circle becomes an ellipse in the
    // turned box.
    EXPECT_TRUE(contains(f.content(2), "0.5 0 0 2 0 0 cm\n")) << f.content(2);

    const auto file = f.save("seals.pdf");
    const auto words = popplerWords(f.folder, file);
    std::vector<FoundWord> first, second;
    for (const FoundWord& w : words) {
        if (w.box.x0 >= 19 && w.box.x1 <= 141 && w.box.y0 >= 149 && w.box.y1 <= 271)
            first.push_back(w);
        if (w.box.x0 >= 159 && w.box.x1 <= 281 && w.box.y0 >= 149 && w.box.y1 <= 271)
            second.push_back(w);
    }
    EXPECT_EQ(joinedWords(first), "ACME APPROVED 2026-12-19");
    // The letters of the column are found as separate words, so they are joined here without
    // spaces.
    std::string letters;
    for (const FoundWord& w : second)
        letters += w.text;
    EXPECT_EQ(letters, "OKAY");
    // The column stands on the circle's middle, one letter under the other.
    ASSERT_EQ(second.size(), 4u);
    // Page y grows upwards, so the first letter must lie wholly above the last.
    EXPECT_GT(second[0].box.y0, second[3].box.y1);
    const PpmImage image = f.render(file, 72);
    EXPECT_GT(countColor(image, 0xFF0000, {20, 150, 140, 270}), 300);
}
