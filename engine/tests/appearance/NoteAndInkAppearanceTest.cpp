/*
 * Regenerates the appearances of note, ink and link annotations and compares the streams with
 * exact text, spaces and line breaks included. An annotation is addressed by its index in the
 * fixture's list: its engine writes the appearance, and content() and appearance() read it back,
 * so the update has to come first. One test also renders the note icons and looks at pixels, since
 * matching text would not show an icon leaving its box.
 */
#include "AppearanceFixture.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

// The position in this list also picks the icon's cell in the rendered grid, and the loops below
// rely on there being eight names.
const char* const kIconNames[] = {"Comment", "Key", "Help", "Check", "NewParagraph", "Paragraph", "Insert", "Note"};

}  // namespace

TEST(NoteAppearance, IconsByExactNameAtTheLowerLeftCorner)
{
    // The annotations share one rectangle, so differences between their streams come from the name
    // or the colour. The one without a name serves as the reference for the fallback drawing.
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Text /Rect [100 200 120 220] /Name /Check /C [1 0 0] >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 200 120 220] /Name /Insert >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 200 120 220] /Name /comment >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 200 120 220] /Name /Star >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 200 120 220] >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 200 120 220] /Name /Comment >>",
    });
    ASSERT_TRUE(f.doc);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(f.engine(i).UpdateNoteAP(0), 1) << i;
    // The first matrix moves the origin to the lower left corner of Rect. The fill stays yellow
    // although the annotation has a red /C.
    EXPECT_EQ(f.content(0),
              "1 0 0 1 100 200 cm\n1 0.819611 0 rg 0 G 0 i 0.59 w 4 M 1 j 0 J []0 d  1 0 0 1 7.1836 1.2061 cm 0 0 m "
              "6.691 11.152 11.31 14.196 v 10.773 15.201 9.626 16.892 8.155 17.587 c 2.293 10.706 -0.255 4.205 y "
              "-4.525 9.177 l -6.883 5.608 l h b");
    EXPECT_EQ(f.content(1), "1 0 0 1 100 200 cm\n0 G 1 0.819611 0 rg 0 i 0.59 w 4 M 0 j 0 J []0 d  1 0 0 1 8.5386 "
                            "19.8545 cm 0 0 m -8.39 -19.719 l 8.388 -19.719 l h B");
    // Other, differently cased and missing names draw the note sheet.
    const std::string sheet = f.content(4);
    // The 36 characters are the matrix line (19), the colour line (16) and the first character of
    // the next line.
    EXPECT_EQ(sheet.substr(0, 36), "1 0 0 1 100 200 cm\n1 0.819611 0 rg\n0");
    const std::string lastLine = "1 0 0 1 4.4023 5.8135 cm\n0 0 m\n9.418 0 l\nS Q";
    EXPECT_EQ(sheet.substr(sheet.size() - lastLine.size()), lastLine);
    EXPECT_EQ(f.content(2), sheet);
    EXPECT_EQ(f.content(3), sheet);
    // The background state the comment icon names is defined.
    fz_context* ctx = vtq::ctx();
    EXPECT_NE(f.content(5).find("/GS0 gs"), std::string::npos);
    EXPECT_TRUE(pdf_is_dict(ctx, pdf_dict_getp(ctx, f.appearance(5), "Resources/ExtGState/GS0")));
    f.save("notes.pdf");
}

TEST(NoteAppearance, EveryIconDrawsInsideItsBox)
{
    std::vector<std::string> annots;
    for (int i = 0; i < 8; ++i) {
        // Four columns and two rows at steps of 30 points leave 10 points between the 20-point
        // boxes. The last box ends at (120, 60), which gives the 130 by 70 page a margin of 10.
        const int x = 10 + 30 * (i % 4), y = 10 + 30 * (i / 4);
        annots.push_back("<< /Type /Annot /Subtype /Text /F 4 /Rect [" + std::to_string(x) + " " + std::to_string(y) +
                         " " + std::to_string(x + 20) + " " + std::to_string(y + 20) + "] /Name /" + kIconNames[i] +
                         " >>");
    }
    AppearanceFixture f(annots, {}, "0 0 130 70");
    ASSERT_TRUE(f.doc);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(f.engine(i).UpdateNoteAP(0), 1) << i;
    const auto file = f.save("icons.pdf");
    const PpmImage image = f.render(file, 288);  // 4 pixels a point
    for (int i = 0; i < 8; ++i) {
        const int x0 = 10 + 30 * (i % 4), y0 = 10 + 30 * (i / 4);
        int yellow = 0, outside = 0;
        for (int py = 0; py < image.height; ++py)
            for (int px = 0; px < image.width; ++px) {
                // Image rows run downwards and page coordinates upwards, so y is taken from the
                // page height: row 40 is 70 - 10 = 60 points up.
                const float x = px / 4.0f, y = 70 - py / 4.0f;
                // One point of slack round the box allows for blurred edges.
                const bool inBox = x >= x0 - 1 && x <= x0 + 21 && y >= y0 - 1 && y <= y0 + 21;
                // The ring searched for stray ink ends 4 points outside the box, short of the
                // neighbouring icon 10 points away.
                const bool nearBox = x >= x0 - 4 && x <= x0 + 24 && y >= y0 - 4 && y <= y0 + 24;
                const uint32_t c = image.at(px, py);
                // The fill 1 0.819611 0 in bytes: 0.819611 * 255 is 209, or 0xD1. Blended edge
                // pixels do not count.
                if (inBox && c == 0xFFD100u)
                    ++yellow;
                if (nearBox && !inBox && c != 0xFFFFFFu)
                    ++outside;
            }
        EXPECT_GT(yellow, 40) << kIconNames[i];  // each icon shows its yellow
        EXPECT_EQ(outside, 0) << kIconNames[i];  // and stays in its 20 by 20 box
    }
}

TEST(InkAppearance, StrokesWithColourPointerAndOpacity)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Ink /Rect [0 0 50 50] >>",
        "<< /Type /Annot /Subtype /Ink /Rect [0 0 50 50] >>",
        "<< /Type /Annot /Subtype /Ink >>",
    });
    ASSERT_TRUE(f.doc);
    float red[3] = {1, 0, 0};
    ASSERT_EQ(f.engine(0).UpdateInkAP({{{10, 10}, {20, 20}}}, 2, red, 0.5f), 1);
    // The first point is written twice, once to move there and once as a line, before the path
    // goes on.
    const std::vector<std::string> expected = {"1 0 0 RG", "2 w", "/FXE1 gs", "1 0 0 1 0 0 cm",
                                               "10 10 m 10 10 l 20 20 l S"};
    EXPECT_EQ(linesOf(f.content(0)), expected);
    fz_context* ctx = vtq::ctx();
    pdf_obj* state = pdf_dict_getp(ctx, f.appearance(0), "Resources/ExtGState/FXE1");
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, state, PDF_NAME(Type))), "ExtGState");
    EXPECT_FLOAT_EQ(pdf_dict_get_real(ctx, state, PDF_NAME(CA)), 0.5f);
    EXPECT_TRUE(pdf_is_bool(ctx, pdf_dict_gets(ctx, state, "AIS")));
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, state, PDF_NAME(BM))), "Normal");
    EXPECT_EQ(pdf_dict_get_int(ctx, state, PDF_NAME(LC)), 0);
    // Ink is only stroked, so the state sets the stroke opacity and leaves the fill opacity out.
    EXPECT_EQ(pdf_dict_get(ctx, state, PDF_NAME(ca)), nullptr);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{0, 0, 50, 50}));

    // Without opacity: no state; one point is a zero-length stroke; no colour writes none.
    ASSERT_EQ(f.engine(1).UpdateInkAP({{{5, 5}}}, 1, nullptr, -1), 1);
    // The repeated first point is what turns a single point into a complete path.
    EXPECT_EQ(f.content(1), "1 w\n1 0 0 1 0 0 cm\n5 5 m 5 5 l S\n");
    // The first form rounds its colour and separates the width with a space only.
    ASSERT_EQ(f.engine(1).UpdateInkAP({{{5, 5}, {6, 6}}}, 1.5f, 0.1234565f, 0, 1), 1);
    EXPECT_EQ(f.content(1), "0.123457 0 1 RG\n1.5 w 5 5 m 5 5 l 6 6 l S\n");
    f.save("ink.pdf");
}

TEST(LinkAppearance, FrameMatchesTheWorkedText)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Link /Rect [0 0 100 20] /C [0 0 1] /Border [0 0 1] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 100 20] /C [0 0 1] /Border [0 0 0] /IC [1 0 0] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 100 20] /C [0 0 1] /IC [1 0 0] /BS << /W 2 /S /D /D [2] >> >>",
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateLinkAP(), 1);
    // The frame is inset by half the line width so that the stroke stays within Rect: with width 1
    // it starts at 0.5 and measures 100 - 1 by 20 - 1.
    EXPECT_EQ(f.content(0), "q\n0 0 1 RG 1 w\n/FXE1 gs\n1 0 0 1 0 0 cm\n0.5 0.5 99 19 re\nS\nQ");
    // The box is one point larger than Rect on each side, while the zero-width link below keeps
    // Rect as it is.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{-1, -1, 101, 21}));
    EXPECT_NEAR(AppearanceFixture::number(f.appearance(0), "Resources/ExtGState/FXE1/CA"), 1, 1e-6);
    // A missing fill opacity takes the stroke opacity instead of hiding the fill.
    EXPECT_NEAR(AppearanceFixture::number(f.appearance(0), "Resources/ExtGState/FXE1/ca"), 1, 1e-6);
    ASSERT_EQ(f.engine(1).UpdateLinkAP(), 1);
    // A border width of 0 leaves out the fill as well, although /IC is present.
    EXPECT_EQ(f.content(1), "q\nQ");
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(1), "BBox"), (std::vector<float>{0, 0, 100, 20}));
    ASSERT_EQ(f.engine(2).UpdateLinkAP(), 1);
    // Here the width comes from /BS: 2 gives an inset of 1 and a frame of 98 by 18. With an /IC
    // the path ends in B, fill and stroke, instead of S.
    EXPECT_EQ(f.content(2), "q\n1 0 0 rg\n0 0 1 RG 2 w\n[ 2 ] 0 d\n/FXE1 gs\n1 0 0 1 0 0 cm\n1 1 98 18 re\nB\nQ");
    f.save("links.pdf");
}
