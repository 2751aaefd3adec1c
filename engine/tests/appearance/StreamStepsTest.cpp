/*
 * Checks the steps that build a PDF annotation's appearance stream: writing numbers and colours,
 * making or reusing the form, turning it and setting its opacity. The first two tests write to a
 * bare VTQAPContent. The others give annotation dictionaries to an AppearanceFixture, take an
 * engine for one annotation by its index, run a step, and read the resulting dictionary back
 * through the fixture. Where two annotations are followed by extra streams, those streams are
 * objects 6, 7 and 8 in the order listed, so reordering them breaks the references in the
 * dictionaries.
 */
#include "AppearanceFixture.h"
#include "../page/PageFixtures.h"

#include "core/appearance/VTQAPStream.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

#include <cmath>

using namespace orlo::test;

TEST(AppearanceStreamSteps, NumbersArePlainDecimalsWithSixSignificantDigits)
{
    // Rounding applies to the fraction only: -2.598076 is cut to six digits, but 1234567 keeps all
    // seven. Values too small to show become a plain 0, without a minus sign for -0.0000004.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"}, {2, "2"}, {1234567, "1234567"}, {0.00001, "0"}, {-2.598076, "-2.59808"}, {99.5, "99.5"},
        {0.275957512247, "0.275958"}, {-0.0000004, "0"},
    };
    for (const auto& c : cases) {
        VTQAPContent out;
        out << c.value;
        EXPECT_EQ(out.str(), c.text) << c.value;
        // PDF number syntax has no exponent form, so text such as 1e-05 would make the content
        // stream invalid.
        EXPECT_FALSE(hasExponent(out.str()));
    }
}

TEST(AppearanceStreamSteps, ColourOperatorRoundsToSixDecimals)
{
    // The number of components picks the operator: one gives g, three rg, four K, and two match no
    // colour space, so nothing is written. Upper case is the stroking form, used when fill is
    // false.
    const struct {
        std::vector<float> components;
        bool fill;
        const char* text;
    } cases[] = {
        {{0.5f, 0.25f, 1}, true, "0.5 0.25 1 rg\n"},
        {{0.5f, 0.25f, 1}, false, "0.5 0.25 1 RG\n"},
        {{0.5f}, true, "0.5 g\n"},
        {{0, 0, 0, 1}, false, "0 0 0 1 K\n"},
        {{0.5f, 0.25f}, true, ""},
        {{0.1234565f, 0, 0}, true, "0.123457 0 0 rg\n"},
        {{-0.0000006f, 0, 0}, true, "0 0 0 rg\n"},  // -1e-06 in the plain form
    };
    for (const auto& c : cases) {
        VTQAPContent out;
        GenerateColorApStream(out, c.components.data(), int(c.components.size()), c.fill);
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST(AppearanceStreamSteps, LookupMakesAnEmptyFormOnceAndStoringDropsTheFilter)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Square /Rect [10 20 110 70] /C [1 0 0] >>",
        "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /AP << /N 6 0 R >> >>"}, {
        streamObject("/Filter /FlateDecode /DecodeParms << /Predictor 1 >> /BBox [0 0 10 10]", ""),
    });
    ASSERT_TRUE(f.doc);
    fz_context* ctx = vtq::ctx();
    EXPECT_EQ(f.appearance(0), nullptr);
    auto engine = f.engine(0);
    // The annotation has no /AP yet, so this call makes the form. Its BBox is a copy of Rect and
    // its content stays empty until an update step draws into it.
    pdf_obj* made = engine.CreateAPStream();
    ASSERT_TRUE(made);
    EXPECT_EQ(AppearanceFixture::numbers(made, "BBox"), (std::vector<float>{10, 20, 110, 70}));
    EXPECT_EQ(f.content(0), "");
    EXPECT_EQ(engine.UpdateSquareAP(), 1);
    EXPECT_EQ(pdf_to_num(ctx, f.appearance(0)), pdf_to_num(ctx, made));  // the same stream, reused

    auto second = f.engine(1);
    // The number is taken before the update, to show that the content is replaced inside object 6
    // and not in a new object.
    const int before = pdf_to_num(ctx, f.appearance(1));
    EXPECT_EQ(second.UpdateSquareAP(), 1);
    EXPECT_EQ(pdf_to_num(ctx, f.appearance(1)), before);
    // The new content is stored unfiltered. A leftover FlateDecode entry would make readers try to
    // inflate plain operators.
    EXPECT_EQ(pdf_dict_get(ctx, f.appearance(1), PDF_NAME(Filter)), nullptr);
    EXPECT_EQ(pdf_dict_get(ctx, f.appearance(1), PDF_NAME(DecodeParms)), nullptr);
    EXPECT_NE(f.content(1).find(" re\n"), std::string::npos);
    f.save("steps.pdf");
}

TEST(AppearanceStreamSteps, RotationStepTurnsAboutTheUnrotatedRectangle)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Square /Rect [0 0 100 50] /Rotate 90"
        " /Vertices [0 0 100 0 100 50 0 50] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /Square /Rect [0 0 100 50] /C [0 0 1]"
        " /AP << /N << /Matrix [2 0 0 2 0 0] /BBox [0 0 1 1] >> >> >>",
        "<< /Type /Annot /Subtype /Stamp /Rect [0 0 100 50] >>",
    });
    ASSERT_TRUE(f.doc);
    auto turned = f.engine(0);
    ASSERT_EQ(turned.UpdateSquareAP(), 1);
    const auto m = AppearanceFixture::numbers(f.appearance(0), "Matrix");
    ASSERT_EQ(m.size(), 6u);
    // A quarter turn maps (x, y) to (75 - y, x - 25). The vertices span 100 by 50 with centre (50,
    // 25), and that point maps to itself: 75 - 25 = 50 and 50 - 25 = 25.
    const float expected[6] = {0, 1, -1, 0, 75, -25};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-5) << i;

    // Rotation 0 changes nothing on a square and gives a stamp the identity.
    auto plain = f.engine(1);
    EXPECT_EQ(plain.RotateAPStream(), 0);
    auto stamp = f.engine(2);
    // This stamp starts without an /AP, so the step also has to supply the stream that carries the
    // matrix.
    EXPECT_EQ(stamp.RotateAPStream(), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(2), "Matrix"), (std::vector<float>{1, 0, 0, 1, 0, 0}));
}

TEST(AppearanceStreamSteps, StampOpacityReachesEveryGraphicsState)
{
    // State A already has a CA of 1, which must be overwritten, and state B is empty, so both
    // entries must be added. CA governs stroking and ca filling, so setting just one would leave
    // part of the stamp opaque.
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Stamp /Rect [0 0 10 10] /CA 0.4 /AP << /N 6 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>"}, {
        streamObject("/BBox [0 0 10 10] /Resources << /ExtGState << /A << /CA 1 >> /B << >> >> >>", ""),
    });
    ASSERT_TRUE(f.doc);
    EXPECT_EQ(f.engine(0).SetAlphaAPStream(), 1);
    for (const char* path : {"Resources/ExtGState/A/CA", "Resources/ExtGState/A/ca", "Resources/ExtGState/B/CA",
                             "Resources/ExtGState/B/ca"})
        EXPECT_NEAR(AppearanceFixture::number(f.appearance(0), path), 0.4, 1e-6) << path;
    EXPECT_EQ(f.engine(1).SetAlphaAPStream(), 0);
}

TEST(AppearanceStreamSteps, ImageStampsTurnAboutTheirImage)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Stamp /Rect [0 0 200 200] /Rotate 90 /Vertices [0 0 200 0 200 200 0 200]"
        " /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_IMAGE >> /AP << /N 6 0 R >> >>",
        "<< /Type /Annot /Subtype /Stamp /Rect [0 0 200 200] /Rotate 90 /Vertices [0 0 200 0 200 200 0 200]"
        " /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_IMAGE >> /AP << /N 7 0 R >> >>",
    }, {
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /XObject << /Im1 8 0 R >> >>",
                     "q 100 0 0 50 10 20 cm /Im1 Do Q"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200]", "0 0 10 10 re f"),
        streamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                     "\x80"),
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).RotateAPStream(), 1);
    // The cm operator places the unit image at (10, 20) with size 100 by 50, so the box shrinks
    // from the whole stamp to [10 20 110 70].
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{10, 20, 110, 70}));
    const auto m = AppearanceFixture::numbers(f.appearance(0), "Matrix");
    // The centre is that of the image, (60, 45): 60 + 45 = 105 and 45 - 60 = -15. Turning about
    // the centre of the vertices, (100, 100), would give 200 and 0 instead.
    const float expected[6] = {0, 1, -1, 0, 105, -15};
    ASSERT_EQ(m.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-5) << i;
    // Without an image the box and matrix stay, and the step still answers 1.
    ASSERT_EQ(f.engine(1).RotateAPStream(), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(1), "BBox"), (std::vector<float>{0, 0, 200, 200}));
    EXPECT_TRUE(AppearanceFixture::numbers(f.appearance(1), "Matrix").empty());
}
