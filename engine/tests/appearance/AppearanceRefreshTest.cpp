/*
 * Checks that annotations get, keep, move and lose their appearance streams as their kind demands.
 * The tests build pages with AppearanceFixture, call VTQPDFAnnotation or VTQPDFAPEngineFX, and
 * then read the resulting stream text, /BBox or pixels back through the fixture instead of
 * trusting the return value alone. Extra objects are numbered after the annotations, so the
 * references in /AP depend on how many annotations a test lists.
 */
#include "AppearanceFixture.h"
#include "../page/PageFixtures.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

using namespace orlo::test;

TEST(AppearanceRefresh, DispatchesByKindAndReturnsTheGeneratorsResult)
{
    // Thirteen annotations take objects 4 to 16, which makes the three streams 17, 18 and 19. The
    // boxes of 17 and 18 differ from the rectangles on purpose, so that a corrected box can be
    // told from an old one.
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /AP << /N 17 0 R >> >>",
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [0 0 100] /C [0 0 0] >>",  // no usable /L
        "<< /Type /Annot /Subtype /Highlight /Rect [0 0 100 20] /QuadPoints [0 20 100 20 0 0 100 0] /C [1 1 0]"
        " /AP << /N 18 0 R >> >>",
        "<< /Type /Annot /Subtype /Underline /Rect [0 0 100 20] /QuadPoints [0 20 100 20 0 0 100 0] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /StrikeOut /Rect [0 0 100 20] /QuadPoints [0 20 100 20 0 0 100 0] >>",
        "<< /Type /Annot /Subtype /Squiggly /Rect [0 0 100 20] /QuadPoints [0 20 100 20 0 0 100 0] >>",
        "<< /Type /Annot /Subtype /Ink /Rect [0 0 100 100] /InkList [[10 10 50 50 90 10]] /C [1 0 0]"
        " /BS << /W 3 >> >>",
        "<< /Type /Annot /Subtype /Caret /Rect [0 0 10 10] /AP << /N 19 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /Circle /Rect [0 0 50 50] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 50 50] /Vertices [0 0 50 0 25 50] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 50 50] /Vertices [0 0 50 0] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /C [0 0 1] >>",
    }, {
        streamObject("/BBox [0 0 1 1]", "0 0 m"),
        streamObject("/BBox [5 5 6 6]", "0 0 m"),
        streamObject("/BBox [0 0 10 10]", "0 0 1 rg 0 0 10 10 re f"),
    });
    ASSERT_TRUE(f.doc);
    fz_context* ctx = vtq::ctx();
    const struct {
        int index;
        // 0 is expected twice: for the line, whose /L has three numbers instead of four, and for
        // the caret, which has no generator.
        int result;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 1}, {9, 1}, {10, 1}, {11, 1},
                 {12, 1}};
    for (const auto& c : cases) {
        VTQPDFAnnotation annotation(f.page.get(), c.index);
        EXPECT_EQ(annotation.UpdateAp(1), c.result) << c.index;
    }
    // The note's box is first aligned with its rectangle; the writer keeps it.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{10, 10, 30, 30}));
    // The first 17 characters are a translation to the rectangle's lower left corner, 10 10.
    EXPECT_EQ(f.content(0).substr(0, 17), "1 0 0 1 10 10 cm\n");
    // Text markups are drawn from their quadrilaterals in their own colours.
    EXPECT_NE(f.content(2).find("1 1 0 rg\n0 20 m 100 20 l 100 0 l 0 0 l h f\n"), std::string::npos) << f.content(2);
    // Multiply darkens what lies below instead of covering it, so highlighted text stays readable.
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_getp(ctx, f.appearance(2), "Resources/ExtGState/GS/BM")), "Multiply");
    EXPECT_NE(f.content(3).find("0 0 1 RG\n1.25 w 0 0.625 m 100 0.625 l S\n"), std::string::npos) << f.content(3);
    // The strike runs at half the height, 10 of 20.
    EXPECT_NE(f.content(4).find("0 10 m 100 10 l S\n"), std::string::npos) << f.content(4);
    EXPECT_NE(f.content(5).find(" l S\n"), std::string::npos);
    // Ink as the page view draws it: curves through the midpoints about each point, round ends.
    EXPECT_EQ(f.content(6), "/GS gs 1 J 1 j 1 0 0 RG\n3 w\n10 10 m 10 10 16.6667 16.6667 30 30 c "
                            "43.3333 43.3333 56.6667 43.3333 70 30 c 90 10 l S\n");
    // Drawn in page space, they keep the rectangle as their box so that nothing is scaled.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(6), "BBox"), (std::vector<float>{0, 0, 100, 100}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(2), "BBox"), (std::vector<float>{0, 0, 100, 20}));
    // A kind without a generator keeps what it had, box included.
    EXPECT_EQ(f.content(7), "0 0 1 rg 0 0 10 10 re f");
    // The failed line had no appearance before, and no half-made one is left behind.
    EXPECT_EQ(f.appearance(1), nullptr);
    f.save("refreshed.pdf");
}

TEST(AppearanceRefresh, RotationBoxesAndRemoval)
{
    const struct {
        const char* matrix;
        // Counterclockwise quarter turns: [0 1 -1 0] carries the x axis onto the y axis and counts
        // as 1. Scale does not matter, while 45 degrees and a matrix of zeros count as 0.
        int turns;
    } rotations[] = {
        {"", 0},
        {"/Matrix [0 1 -1 0 0 0]", 1},
        {"/Matrix [-1 0 0 -1 0 0]", 2},
        {"/Matrix [0 -1 1 0 0 0]", 3},
        {"/Matrix [0 2 -2 0 0 0]", 1},  // a scaled quarter turn
        {"/Matrix [0.707107 0.707107 -0.707107 0.707107 0 0]", 0},
        {"/Matrix [0 0 0 0 0 0]", 0},
    };
    for (const auto& r : rotations) {
        // With a single annotation, the stream is object 5.
        AppearanceFixture f({"<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /AP << /N 5 0 R >> >>"},
                            {streamObject(std::string("/BBox [0 0 100 50] ") + r.matrix, "")});
        ASSERT_TRUE(f.doc);
        VTQPDFAnnotation annotation(f.page.get(), 0);
        EXPECT_EQ(annotation.GetAPRotation(), r.turns) << r.matrix;
    }
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /AP << /N 6 0 R /R 7 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>",
    }, {
        streamObject("/BBox [0 0 100 50]", ""),
        streamObject("", ""),
    });
    ASSERT_TRUE(f.doc);
    VTQPDFAnnotation first(f.page.get(), 0), second(f.page.get(), 1);
    EXPECT_EQ(first.HasAp(), 1);
    EXPECT_EQ(first.RemoveBBox(10, -5), 1);
    // The call shifts the box and keeps its size: [0 0 100 50] moved by 10 and -5 becomes [10 -5
    // 110 45].
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{10, -5, 110, 45}));
    EXPECT_EQ(second.HasAp(), 0);
    // Removing an appearance that is not there still reports success.
    EXPECT_EQ(second.RemoveAp(), 1);
    EXPECT_EQ(second.GetAPRotation(), 0);
    EXPECT_EQ(first.RemoveAp(), 1);
    EXPECT_EQ(first.HasAp(), 0);
}

TEST(AppearanceRefresh, SignatureAppearanceDrawsTheFieldsAppearance)
{
    AppearanceFixture f({"<< /Type /Annot /Subtype /Widget /FT /Sig /Rect [20 20 40 30] /F 4 /AP << /N 5 0 R >> >>"},
                        {streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 10]",
                                      "1 0 0 rg 0 0 20 5 re f 0 0 1 rg 0 5 20 5 re f")});
    ASSERT_TRUE(f.doc);
    VTQPDFAnnotation widget(f.page.get(), 0);
    // The rectangle is 20 by 10, and the scale of 2 passed below makes it 40 by 20 pixels.
    TestBitmap bitmap(40, 20);
    // A missing bitmap is refused with 0.
    EXPECT_EQ(widget.GetSignatureAppearance(nullptr, 2, 0, false, VTQPDFAnnotation::VTQ_SIGN_STATE_VALID), 0);
    ASSERT_EQ(widget.GetSignatureAppearance(bitmap.bitmap, 2, 0, false, VTQPDFAnnotation::VTQ_SIGN_STATE_VALID), 1);
    EXPECT_EQ(bitmap.rgb(20, 2), 0x0000FFu);   // the upper half, rows running downward
    // Row 17 lies 8.5 units below the top, at height 1.5, in the red lower half; row 2 is at
    // height 9, in the blue one.
    EXPECT_EQ(bitmap.rgb(20, 17), 0xFF0000u);
}

// CreateAPForm makes sure that a widget has a form to write into: it adds one where none exists
// and leaves existing content alone, so calling it on a drawn widget loses nothing.
TEST(AppearanceRefresh, AFormForAWidgetsWriter)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [10 20 110 40] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [0 0 10 10] /AP << /N 6 0 R >> >>",
    }, {streamObject("/BBox [0 0 10 10]", "0 g 0 0 5 5 re f")});
    ASSERT_TRUE(f.doc);
    VTQPDFAnnotation bare(f.page.get(), 0), drawn(f.page.get(), 1);
    EXPECT_EQ(bare.HasAp(), 0);
    EXPECT_TRUE(VTQPDFAPEngineFX::CreateAPForm(&bare));
    EXPECT_EQ(bare.HasAp(), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{10, 20, 110, 40}));  // its Rect
    EXPECT_TRUE(VTQPDFAPEngineFX::CreateAPForm(&drawn));
    EXPECT_EQ(f.content(1), "0 g 0 0 5 5 re f");  // an existing form stays
    EXPECT_FALSE(VTQPDFAPEngineFX::CreateAPForm(nullptr));
    // Saving also puts the newly made form through the qpdf check.
    f.save("forms.pdf");
}
