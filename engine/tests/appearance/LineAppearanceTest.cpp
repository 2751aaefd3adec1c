/*
 * Tests how line annotations are drawn: the shapes at the ends, the line with its leaders and
 * ticks, and the caption. The ending functions are called directly, to measure a shape or write
 * its path; the other tests go through UpdateLineAP, which reads the annotation's keys, writes the
 * appearance and updates entries such as Rect and CP. Content is compared as exact text, so a
 * change of number format or operator order fails as well. Captions are also located by poppler in
 * a saved copy.
 */
#include "AppearanceFixture.h"

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQLineEndings.h"
#include "core/document/VTQEngineContext.h"
#include "support/NumberText.h"

#include <mupdf/pdf.h>

#include <cmath>

using namespace orlo::test;

TEST(LineEndings, PathsAndExtentsOfEveryShape)
{
    // All values are for a line width of 1. The extent reaches to the outer edge of the stroke:
    // type 4 is a circle of radius 1.5 plus half the width, so 2, and type 3 a square whose outer
    // corner (2, 2) is 2.82843 away. The inset is how much of the line the shape replaces, and is
    // zero here except for type 2.
    const struct {
        int type;
        float extent, inset;
    } extents[] = {
        {1, 1.93301f, 0}, {2, 2.36603f, 3.09808f}, {3, 2.82843f, 0}, {4, 2, 0},          {5, 2.82843f, 0},
        {6, 1.5f, 0},     {7, 3.04138f, 0},        {8, 3.89822f, 0}, {9, 3, 0},
    };
    for (const auto& e : extents) {
        float extent = 0, inset = 0;
        // With a null content the shape is measured and nothing is drawn.
        EXPECT_TRUE(drawLineHead(e.type, nullptr, 0, 0, 1, extent, inset)) << e.type;
        EXPECT_NEAR(extent, e.extent, 1e-5) << e.type;
        EXPECT_NEAR(inset, e.inset, 1e-5) << e.type;
    }
    // Outside 1 to 9 nothing is written and the outputs keep their values.
    for (int type : {0, -1, 10}) {
        VTQAPContent out;
        // Starting values other than 0 show whether a refused type writes to the outputs.
        float extent = 7, inset = 8;
        EXPECT_FALSE(drawLineTail(type, &out, 0, 0, 1, extent, inset));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(extent, 7);
        EXPECT_EQ(inset, 8);
    }
    // Arrow sides are 3 long at 30 degrees, which gives 3 * cos 30 = 2.59808 and 3 * sin 30 = 1.5.
    // A head opens towards positive x and a tail is its mirror image, so the type 7 head equals
    // the type 1 tail. Shapes with an inside end in B, fill and stroke; open ones end in S.
    const struct {
        int type;
        bool head;
        const char* text;
    } paths[] = {
        {1, true, "2.59808 1.5 m\n0 0 l\n2.59808 -1.5 l\nS\n"},
        {1, false, "-2.59808 1.5 m\n0 0 l\n-2.59808 -1.5 l\nS\n"},
        {7, true, "-2.59808 1.5 m\n0 0 l\n-2.59808 -1.5 l\nS\n"},
        {2, true, "2.59808 1.5 m\n0 0 l\n2.59808 -1.5 l\nh\nB\n"},
        {3, true, "-1.5 -1.5 3 3 re\nB\n"},
        {5, false, "-2.12132 0 m\n0 2.12132 l\n2.12132 0 l\n0 -2.12132 l\nh\nB\n"},
        {6, true, "0 1.5 m\n0 -1.5 l\nS\n"},
        {9, false, "1.5 2.59808 m\n-1.5 -2.59808 l\nS\n"},
        {4, true, "-1.5 0 m\n-1.5 0.827873 -0.827873 1.5 0 1.5 c\n0.827873 1.5 1.5 0.827873 1.5 0 c\n"
                  "1.5 -0.827873 0.827873 -1.5 0 -1.5 c\n-0.827873 -1.5 -1.5 -0.827873 -1.5 0 c\nB\n"},
    };
    for (const auto& p : paths) {
        VTQAPContent out;
        float extent = 0, inset = 0;
        if (p.head)
            drawLineHead(p.type, &out, 0, 0, 1, extent, inset);
        else
            drawLineTail(p.type, &out, 0, 0, 1, extent, inset);
        EXPECT_EQ(out.str(), p.text) << p.type << " " << p.head;
    }
}

TEST(LineAppearance, PlainLineMatchesTheWorkedText)
{
    AppearanceFixture f({"<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [10 20 110 20] /C [1 0 0]"
                         " /BS << /W 2 >> >>"});
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateLineAP(0), 1);
    // The line is drawn as two halves that meet at its middle, (10 + 110) / 2 = 60. The second q
    // and Q block sets up the state for endings and stays empty, as this line has none.
    const std::vector<std::string> expected = {"q", "1 0 0 RG", "2 w", "/FXE1 gs", "1 0 0 1 0 0 cm", "10 20 m",
                                               "60 20 l", "60 20 m", "110 20 l", "S", "Q",
                                               "q", "1 0 0 RG", "2 w", "/FXE1 gs", "Q"};
    EXPECT_EQ(linesOf(f.content(0)), expected);
    // The Rect of 0 0 1 1 is replaced by one worked out from L, here 6 larger on each side: 10 - 6
    // = 4, 110 + 6 = 116 and 20 - 6 = 14.
    EXPECT_EQ(AppearanceFixture::numbers(f.annot(0), "Rect"), (std::vector<float>{4, 14, 116, 26}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{4, 14, 116, 26}));
    f.save("line.pdf");
}

TEST(LineAppearance, EndingsLeadersDashAndFailures)
{
    AppearanceFixture f({
        // Closed arrows at both ends: the line stops at the arrows' bases.
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [0 0 100 0] /C [0 0 0] /LE [/ClosedArrow /OpenArrow] >>",
        // A short measuring line with leaders: the arrows turn outward, the leaders carry the dash.
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [0 0 4 0] /C [0 0 0] /LE [/OpenArrow /ClosedArrow]"
        " /LL 10 /Measure << >> /BS << /W 1 /S /D /D [3 2] >> >>",
        // A measuring line without leader lengths gets end ticks.
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [0 0 100 0] /C [0 0 0] /Measure << >> >>",
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [0 0 100] /C [0 0 0] >>",
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [0 0 100 0] /C [0 0] >>",
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateLineAP(0), 1);
    const std::string arrows = f.content(0);
    // The line starts at the closed arrow's inset of 3.09808 and stops at 99, short of the open
    // arrow's end at 100.
    EXPECT_NE(arrows.find("3.09808 0 m\n50 0 l\n50 0 m\n99 0 l\nS\n"), std::string::npos) << arrows;
    // The tip is moved in by half the line width, to 0.5, which puts the base at 0.5 + 2.59808 =
    // 3.09808, just where the line begins.
    EXPECT_NE(arrows.find("3.09808 1.5 m\n0.5 0 l\n3.09808 -1.5 l\nh\nB\nQ\n"), std::string::npos) << arrows;

    ASSERT_EQ(f.engine(1).UpdateLineAP(0), 1);
    const std::string leaders = f.content(1);
    // The leader length of 10 lifts the line to y 10. On a line only 4 long the start arrow lies
    // outside it, with its tip at -0.5 and its sides reaching back to -3.09808.
    EXPECT_NE(leaders.find("-3.09808 11.5 m\n-0.5 10 l\n-3.09808 8.5 l\nS\n"), std::string::npos) << leaders;
    // Each leader runs from the lifted line down to the point given in L, at x 0 and x 4.
    EXPECT_NE(leaders.find("[ 3 2 ] 0 d\n/FXE1 gs\n1 0 0 1 0 0 cm\n0 10 m\n0 0 l\nS\nQ\n"), std::string::npos)
        << leaders;
    EXPECT_NE(leaders.find("4 10 m\n4 0 l\nS\nQ\n"), std::string::npos);

    ASSERT_EQ(f.engine(2).UpdateLineAP(0), 1);
    const std::string ticks = f.content(2);
    EXPECT_NE(ticks.find("0 -10 m\n0 10 l\nS\nQ\n"), std::string::npos) << ticks;
    EXPECT_NE(ticks.find("100 -10 m\n100 10 l\nS\nQ\n"), std::string::npos) << ticks;
    // The ticks reach 10 up and down and the box 6 further; sideways it ends 6.5 past the line's
    // ends.
    EXPECT_EQ(AppearanceFixture::numbers(f.annot(2), "Rect"), (std::vector<float>{-6.5, -16, 106.5, 16}));

    // Three numbers in L, or two in C, are refused. The first of these is also checked to have no
    // appearance at all.
    EXPECT_EQ(f.engine(3).UpdateLineAP(0), 0);
    EXPECT_EQ(f.engine(4).UpdateLineAP(0), 0);
    EXPECT_EQ(f.appearance(3), nullptr);
    f.save("endings.pdf");
}

TEST(LineAppearance, CaptionsInlineOnTopAndTurned)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [20 150 280 150] /C [0 0 1] /Cap true /CP /Inline"
        " /Contents (Inline caption) /DA (/Helvetica 12 Tf 0 0 0 rg) /F 4 >>",
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [120 60 20 60] /C [0 0 1] /Cap true /CP /Inline"
        " /Contents (A caption far wider than the line) /DA (/Helvetica 12 Tf 0 0 0 rg) /F 4 >>",
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [20 250 280 250] /C [0 0 1] /Cap true"
        " /Contents (No position) /F 4 >>",
    });
    ASSERT_TRUE(f.doc);
    fz_context* ctx = vtq::ctx();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(f.engine(i).UpdateLineAP(0), 1) << i;
    // The inline caption leaves a gap in the line and keeps its position.
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_gets(ctx, f.annot(0), "CP")), "Inline");
    EXPECT_NE(f.content(0).find("/Tx BMC\nq\n0 0 0 rg\nBT\n"), std::string::npos);
    // The wide caption cannot sit inline: it goes on top, turned for the leftward line.
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_gets(ctx, f.annot(1), "CP")), "Top");
    EXPECT_NE(f.content(1).find("\n-1 0 0 -1 "), std::string::npos) << f.content(1);
    // The line is written as if it ran to the right from its start, so its middle is 120 + 100 / 2
    // = 170. The half turn about the start brings that to x 70, the real middle.
    EXPECT_NE(f.content(1).find("170 60 l\n170 60 m\n"), std::string::npos);
    // Cap without CP: no caption, the line keeps its middle split.
    EXPECT_EQ(f.content(2).find("/Tx BMC"), std::string::npos);
    const auto file = f.save("captions.pdf");

    // poppler finds the captions where they were placed.
    ToolResult text = runTool({"pdftotext", "-bbox", file.string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.output;
    // Finds the word's text and then searches back for the element that opens before it. The check
    // inside is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    auto wordBox = [&](const std::string& word) {
        const size_t at = text.output.find(">" + word + "<");
        EXPECT_NE(at, std::string::npos) << word << "\n" << text.output;
        const size_t open = text.output.rfind("<word", at);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        orlo::test::cSscanf(text.output.c_str() + open, "<word xMin=\"%f\" yMin=\"%f\" xMax=\"%f\" yMax=\"%f\"", &x0, &y0,
                    &x1, &y1);
        // poppler counts y down from the top of the 300 high page, so its yMin becomes the upper
        // edge here: 145 turns into 155.
        return fz_make_rect(x0, 300 - y1, x1, 300 - y0);  // page space, y up
    };
    // The line's middle is (150, 150). As the first word of a centred caption, this one ends left
    // of 150, and the line's height passes through it.
    const fz_rect inlineWord = wordBox("Inline");
    EXPECT_GT(inlineWord.x0, 100);
    EXPECT_LT(inlineWord.x1, 150);
    EXPECT_LT(inlineWord.y0, 150);
    EXPECT_GT(inlineWord.y1, 150);
    // "Top" is above the line in its own direction: under it on the page for a leftward line.
    const fz_rect topWord = wordBox("wider");
    // The line lies at y 60; the extra 0.5 allows for a word box that just touches it.
    EXPECT_LT(topWord.y1, 60.5);
    EXPECT_GT(topWord.y0, 40);
}
