/*
 * Runs the full analysis over small pages and checks what it makes of them: blocks, the sections
 * and lines in them, and the style, position and script of characters. Most tests compare the
 * short layout string first and go into single characters after that, as indexing a block or
 * section needs it to be there. The analysis also changes the page itself, repairing text matrices
 * and adding space objects, so some tests look at the page's objects as well as at the editing
 * data.
 */
#include "AnalysisFixtures.h"
#include "TextFixtures.h"

#include "edit/Filter_TextPage.h"
#include "edit/VTQPDFEditAnalyser.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace orlo::test;

namespace {

TEST(PageAnalysisTest, FixturesGiveTheirBlocksSectionsAndLines)
{
    FixtureFolder folder;
    for (const AnalysisFixture& fixture : analysisFixtures()) {
        SCOPED_TRACE(fixture.name);
        // The fixture names differ, so their files can share one folder.
        auto analysed = analysePage(makeAnalysisFixture(folder, fixture.name));
        EXPECT_EQ(analysed->layout(), fixture.layout);
    }
}

}  // namespace

namespace {

// Styles are kept per character, as an index into the data's list. Nothing is checked on the way,
// so the block, section and character must exist.
const VTQPDFEditTextStyle& styleOf(const AnalysedPage& page, int block, int section = 0, int ch = 0)
{
    return page.data->GetTextStyle(page.block(block)->GetSeciont(section)->chars[(size_t)ch].style_index);
}

TEST(PageAnalysisTest, SmallPagesGiveTheirParagraphs)
{
    struct Case {
        const char* name;
        std::string content;
        std::string layout;
    };
    // Each call gives a complete text object with an absolute position, so a case is a plain sum
    // of calls and its lines do not depend on one another. Parentheses in the text would need
    // escaping.
    auto courierAt = [](float x, float y, const char* text) {
        return "BT /F3 10 Tf 1 0 0 1 " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(y) + " Tm (" + text +
               ") Tj ET\n";
    };
    auto courier = [&](float y, const char* text) { return courierAt(50, y, text); };
    const Case cases[] = {
        {"list items open paragraphs", courier(700, "The list below has two items") + courier(688, "\x95 the first item goes here") +
                                           courier(676, "\x95 the second one goes there"),
         "r0:1,1,1"},
        {"a change of spacing opens a paragraph", courier(700, "one line of the text") + courier(688, "two line of the text") +
                                                      courier(676, "and the third of them") + courier(660, "then a wider gap here"),
         "r0:3,1"},
        {"a line set farther above a paragraph is one of its own",
         courier(700, "1.1 Foxes and owls go here") + courier(676, "one line of the text") + courier(664, "two line of the text") +
             courier(652, "and the third of them"),
         "r0:1 r0:3"},
        {"spaces only, invisible and nothing", "BT /F1 10 Tf 50 700 Td (   ) Tj ET BT 3 Tr /F1 10 Tf 50 600 Td (hidden) Tj ET",
         ""},
        {"a line above a footnote in a smaller face, a wide leading apart",
         courier(700, "generateFile{OT1cmr.fd}{t}") + "BT /F3 8 Tf 1 0 0 1 50 683.5 Tm (* This file has a version) Tj ET\n",
         "r0:1 r0:1"},
        {"an indented first line", courier(700, "  Extraordinary things happen") + courier(688, "Extraordinary things happen") +
                                       courier(676, "Extraordinary and so on"),
         "r0:3"},
        // Typesetters hang a T or an I a little into the margin, so that the edge looks straight.
        {"a first line hanging its first glyph into the margin, its short last line, an indented list",
         courierAt(49.7f, 700, "This package gives three tests that tell which") + courier(688, "system is in use:") +
             courierAt(75, 676, "ifwindows") + courierAt(75, 664, "iflinux"),
         "r0:2 r0:2"},
        {"a first line hanging its glyph into the margin above a longer line",
         courierAt(49.7f, 700, "This package gives three tests that tell") + courier(688, "which system is in use today, and more") +
             courier(676, "so on."),
         "r0:3"},
        {"a paragraph's short last line above a shorter indented line",
         courier(700, "Aardvarks wander over the wide dry plain") + courier(688, "and look for termites and ants while the") +
             courier(676, "the evening light fades.") + courierAt(75, 664, "iflinux"),
         "r0:3 r0:1"},
        // A hyphen that breaks a word at a line's end marks no list item.
        {"a hyphenated line in a paragraph above an indented one",
         courier(700, "Aardvarks wander over the wide dry plain") + courier(688, "and look for termites and ants in the e-") +
             courier(676, "vening.") + courierAt(62, 664, "Owls hunt over the same plain at night") +
             courier(652, "and sleep through the day in the old oak"),
         "r0:3,2"},
        // A list item's lines hang below its text; the item ends at its short last line all the same.
        {"an indented paragraph after a list item's hanging lines",
         courier(700, "The list below has one item, which runs:") + courier(688, "\x95 the one item goes here, and it runs on") +
             courierAt(62, 676, "to a second line of its own and") + courierAt(62, 664, "ends.") +
             courierAt(74, 652, "Owls hunt over the same plain by day") +
             courier(640, "and sleep through the day in the old oak"),
         "r0:1,3,2"},
    };
    FixtureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = analysePage(makeTextPdf(folder, "case.pdf", c.content));
        EXPECT_EQ(page->layout(), c.layout);
    }
}

TEST(PageAnalysisTest, TheAnalysisRepairsNegativeSizesAndRotatedScales)
{
    FixtureFolder folder;
    // Three matrices to repair or to tell apart: a half turn cancelled by a negative size, a
    // quarter turn with a scale of 2 on size 6, and a mirrored x axis, whose baseline runs to the
    // left and so counts as 180 degrees.
    auto page = analysePage(makeTextPdf(folder, "repair.pdf",
                                        "BT /F1 -12 Tf -1 0 0 -1 50 700 Tm (Turned) Tj ET\n"
                                        "BT /F1 6 Tf 0 2 -2 0 300 300 Tm (Standing) Tj ET\n"
                                        "BT /F1 12 Tf -1 0 0 1 400 100 Tm (Mirrored) Tj ET\n"));
    EXPECT_EQ(page->layout(), "r90:1 r180:1 r0:1");
    // The page's objects keep their content order, with "Turned" first, while the blocks are
    // ordered otherwise and start with "Standing". The repairs are expected in the objects
    // themselves.
    const auto& objects = page->page->GetObjects();
    auto text = [&](size_t i) { return static_cast<const VTQTextObject*>(objects[i].get()); };
    EXPECT_EQ(text(0)->textState.size, 12);
    EXPECT_EQ(text(0)->textMatrix.a, 1);
    EXPECT_EQ(text(0)->textMatrix.d, 1);
    // The scale of 2 is in the size now, the matrix a pure rotation.
    EXPECT_NEAR(text(1)->textState.size, 12, 1e-4);
    EXPECT_NEAR(text(1)->textMatrix.b, 1, 1e-5);
    EXPECT_NEAR(text(1)->textMatrix.c, -1, 1e-5);
    EXPECT_EQ(page->text(0), "Standing");
    EXPECT_NEAR(styleOf(*page, 0).font_size, 12, 1e-4);
    // The rotation is kept by the block, so the style's matrix is upright.
    EXPECT_EQ(styleOf(*page, 0).matrix_a, 1);
}

TEST(PageAnalysisTest, StylesComeFromTheObjects)
{
    FixtureFolder folder;
    // The size takes in both the text matrix and the page's: "Twice" is 10 * 2 = 20 and "Four" 10
    // * 2 * 2 = 40. "Stroked" is drawn in render mode 1, so its colour is the red of the stroke
    // and not the blue of the fill. Mode 2, fill then stroke, reads as bold, and a sheared matrix
    // as italic.
    auto page = analysePage(makeTextPdf(folder, "styles.pdf",
                                        "BT /F1 10 Tf 2 0 0 2 50 700 Tm (Twice) Tj ET\n"
                                        "q 2 0 0 2 0 0 cm BT /F1 10 Tf 2 0 0 2 25 300 Tm (Four) Tj ET Q\n"
                                        "q BT 1 0 0 RG 0 0 1 rg 1 Tr /F1 10 Tf 50 500 Td (Stroked) Tj ET Q\n"
                                        "q BT 2 Tr /F1 10 Tf 50 400 Td (Heavy) Tj ET Q\n"
                                        "BT /F1 10 Tf 1 0 0.26291 1 50 200 Tm (Slanted) Tj ET\n"
                                        "BT /F1 10 Tf 1 0 0 1 50 100 Tm (Plain) Tj ET BT /F1 10 Tf 1 0 0 1 300 100 Tm (Same) Tj ET\n"));
    // Keyed by text, as blocks need not come in content order.
    std::map<std::string, VTQPDFEditTextStyle> byText;
    std::map<std::string, int32_t> indexByText;
    for (int b = 0; b < page->blockCount(); ++b)
        for (int s = 0; s < page->block(b)->CountSections(); ++s) {
            const auto& section = *page->block(b)->GetSeciont(s);
            std::string text = utf8(section.GetAllText());
            byText[text] = page->data->GetTextStyle(section.chars[0].style_index);
            indexByText[text] = section.chars[0].style_index;
        }
    // Checked first because operator[] would quietly add a default style for a text that was not
    // found.
    ASSERT_EQ(byText.count("Twice"), 1u);
    EXPECT_NEAR(byText["Twice"].font_size, 20, 1e-4);
    EXPECT_NEAR(byText["Four"].font_size, 40, 1e-4);
    EXPECT_EQ(byText["Stroked"].color_red, 255);
    EXPECT_EQ(byText["Stroked"].color_blue, 0);
    EXPECT_TRUE(byText["Heavy"].bold);
    EXPECT_FALSE(byText["Plain"].bold);
    EXPECT_TRUE(byText["Slanted"].italic);
    // The shear has moved into the italic flag, so it must be gone from the matrix.
    EXPECT_NEAR(byText["Slanted"].matrix_b, 0, 1e-5);
    EXPECT_NEAR(byText["Slanted"].matrix_d, 1, 1e-5);
    // Equal styles are stored once, so both texts have the same index.
    EXPECT_EQ(indexByText["Plain"], indexByText["Same"]);
}

TEST(PageAnalysisTest, GapsBetweenObjectsOfALineGetSpaceObjects)
{
    struct Case {
        float gap;
        int spaces;
    };
    FixtureFolder folder;
    for (Case c : {Case {5, 1}, Case {0.5f, 0}}) {
        SCOPED_TRACE(c.gap);
        // "ab" in Helvetica at 10 points is 11.12 wide.
        std::string second = orlo::test::decimalText(50 + 11.12 + c.gap);
        auto page = analysePage(makeTextPdf(folder, "gap.pdf", "BT /F1 10 Tf 1 0 0 1 50 700 Tm (ab) Tj ET BT /F1 10 Tf 1 0 0 1 " +
                                                                   second + " 700 Tm (cd) Tj ET"));
        ASSERT_EQ(page->layout(), "r0:1");
        const VTQPDFEditTextSection& section = *page->block(0)->GetSeciont(0);
        EXPECT_EQ(utf8(section.GetAllText()), c.spaces ? "ab cd" : "abcd");
        EXPECT_EQ(section.lines[0].runs.size(), 2u + c.spaces);
        EXPECT_EQ(page->page->CountObjects(), 2 + c.spaces);
        if (c.spaces) {
            const VTQTextChar& space = section.chars[2];
            EXPECT_EQ(space.char_code, 32);
            // A Helvetica space at size 10 is 2.78 wide, so the width and word_space together have
            // to fill the 5 points.
            EXPECT_NEAR(space.width + space.word_space, c.gap, 0.05);
            // The space is the middle run of the line but the last object of the page: it is
            // appended after "ab" and "cd".
            EXPECT_EQ(section.lines[0].runs[1].text_object, page->page->GetObject(2));
        }
    }
}

TEST(PageAnalysisTest, FillingMarksBrokenWordsIndentsAndScripts)
{
    FixtureFolder folder;
    auto courier = [](float x, float y, float size, const char* text) {
        return "BT /F3 " + orlo::test::decimalText(size) + " Tf 1 0 0 1 " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(y) + " Tm (" + text +
               ") Tj ET\n";
    };
    // A paragraph whose first line starts at 62.7 over a margin of 50, then two single letters at
    // size 10, each followed by a pair at size 5 on a shifted baseline. The pairs start at 56,
    // right where the letter's 6 points end, so no space comes between.
    auto page = analysePage(makeTextPdf(folder, "fill.pdf",
                                        courier(62.7f, 700, 10, "Extraordinary things exam") +
                                            courier(50, 688, 10, "ple and so on and so forth") + courier(50, 676, 10, "Extraordinary end") +
                                            courier(50, 500, 10, "x") + courier(56, 502.5f, 5, "ab") + courier(50, 450, 10, "y") +
                                            courier(56, 448.5f, 5, "cd")));
    ASSERT_EQ(page->layout(), "r0:3 r0:1 r0:1");
    const VTQPDFEditTextSection& para = *page->block(0)->GetSeciont(0);
    EXPECT_EQ(utf8(para.GetAllText()), "Extraordinary things exam ple and so on and so forth Extraordinary end");
    // The space that joins two lines is a character of the first line and counts in its range. It
    // has a Unicode value but no code, as nothing on the page draws it.
    const VTQTextChar& joint = para.chars[(size_t)para.lines[0].last_char];
    EXPECT_EQ(joint.unicode, 32u);
    EXPECT_EQ(joint.char_code, -1);
    EXPECT_NEAR(para.indentation, 12.7, 0.01);
    const VTQPDFEditTextSection& raised = *page->block(1)->GetSeciont(0);
    ASSERT_EQ(utf8(raised.GetAllText()), "xab");
    // A baseline of 502.5 against 500 makes the small pair a superscript, 1; below, 448.5 against
    // 450 makes a subscript, -1. The full-size letter stays 0.
    EXPECT_EQ(raised.chars[0].script, 0);
    EXPECT_EQ(raised.chars[1].script, 1);
    const VTQPDFEditTextSection& lowered = *page->block(2)->GetSeciont(0);
    ASSERT_EQ(utf8(lowered.GetAllText()), "ycd");
    EXPECT_EQ(lowered.chars[0].script, 0);
    EXPECT_EQ(lowered.chars[2].script, -1);
}

TEST(PageAnalysisTest, ALineEndingInPunctuationIsKeptApartFromTheNextWord)
{
    // A paragraph of three lines in Courier, the first two 26 characters wide; the first ends in
    // the case's characters and the second starts with its word.
    struct Case {
        const char* end;
        const char* start;
        bool space;
    };
    const Case cases[] = {
        {"welcome.]", "This", true}, {"welcome)", "This", true}, {"welcome!", "This", true},
        {"welcome?", "Then", true},  {"welcome;", "this", true}, {"welcome:", "this", true},
        {"welcome,", "this", true},  {"welcome", "this", true},  {"welcome!", "(this", true},
    };
    auto escaped = [](std::string text) {
        // After an insertion the parenthesis sits at at + 1, so the search goes on from at + 2;
        // from any earlier place it would find the same one again without end.
        for (size_t at = text.find_first_of("()"); at != std::string::npos; at = text.find_first_of("()", at + 2))
            text.insert(at, "\\");
        return text;
    };
    for (const Case& c : cases) {
        // The filler makes up the 26 characters: 3 for "so ", 22 shared by the x's and the ending,
        // and a space. "welcome.]" has 9, so 13 x's go before it. An ending longer than 22 would
        // make the count wrap around.
        const std::string first = "so " + std::string(22 - std::strlen(c.end), 'x') + " " + c.end;
        std::string second = std::string(c.start) + " ";
        second += std::string(26 - second.size(), 'y');
        SCOPED_TRACE(first + "|" + second);
        FixtureFolder folder;
        const std::string content = "BT /F3 10 Tf 1 0 0 1 50 700 Tm (" + escaped(first) + ") Tj ET\n" + "BT /F3 10 Tf 1 0 0 1 50 688 Tm (" +
                                    escaped(second) + ") Tj ET\n" + "BT /F3 10 Tf 1 0 0 1 50 676 Tm (end) Tj ET\n";
        auto page = analysePage(makeTextPdf(folder, "end.pdf", content));
        ASSERT_EQ(page->layout(), "r0:3");
        // The joining space has to appear after every one of these endings, and again before the
        // short last line.
        EXPECT_EQ(utf8(page->block(0)->GetSeciont(0)->GetAllText()), first + (c.space ? " " : "") + second + " end");
    }
}

TEST(PageAnalysisTest, FormTextIsReadInPageSpace)
{
    FixtureFolder folder;
    auto page = analysePage(makeAnalysisFixture(folder, "form"));
    // Block 0 is the page's own Courier paragraph, so the form's text is block 1.
    ASSERT_EQ(page->text(1), "Inside the form");
    const VTQPDFEditTextSection& section = *page->block(1)->GetSeciont(0);
    // The form is drawn at (100, 400) scaled by 2; its text starts at (20, 20) in it.
    EXPECT_NEAR(section.chars[0].origin.x, 140, 1e-3);
    EXPECT_NEAR(section.chars[0].origin.y, 440, 1e-3);
    // Helvetica at 10 under a scale of 2 is as tall as it would be at 20.
    EXPECT_NEAR(section.lines[0].font_size, 20, 1e-4);
    // Equal only if the style's size is 20 as well: the scale has to reach the style and not just
    // the line.
    EXPECT_NEAR(section.chars[0].ascent / page->data->GetTextStyle(section.chars[0].style_index).font_size,
                section.chars[0].ascent / 20, 1e-5);
}

TEST(PageAnalysisTest, PagesWithoutEditableTextAreLeftAlone)
{
    FixtureFolder folder;
    // A filled rectangle and no text. The object count must stay 1, which shows that the analysis
    // added nothing.
    auto page = analysePage(makeTextPdf(folder, "nothing.pdf", "0 0 1 rg 10 10 50 50 re f"));
    EXPECT_EQ(page->blockCount(), 0);
    EXPECT_EQ(page->page->CountObjects(), 1);
    // Vertical writing is not edited as text.
    auto vertical = analysePage(makeCidPdf(folder, "vertical.pdf", "Identity-V", "BT /F1 12 Tf 100 200 Td <00010002> Tj ET",
                                           {{1, 0x4E00}, {2, 0x4E01}}));
    EXPECT_EQ(vertical->blockCount(), 0);
}

}  // namespace

namespace {

TEST(PageAnalysisTest, RotatedRunsChainAlongTheirBaseline)
{
    struct Case {
        const char* name;
        std::string content;
        std::string layout;
    };
    // Courier at 10 points: 6 points a glyph, so runs 12 points apart at their facing ends part.
    auto up = [](float y, const char* text) {
        // The text climbs along x 300, so y is where it starts on its baseline: "ab" from 100 ends
        // at 112.
        return "BT /F3 10 Tf 0 1 -1 0 300 " + orlo::test::decimalText(y) + " Tm (" + text + ") Tj ET\n";
    };
    auto down = [](float x, const char* text) {
        // Half turned, the text runs to the left: "ab" from 300 ends at 288, and "cd" starts at
        // 250, 38 points further on.
        return "BT /F3 10 Tf -1 0 0 -1 " + orlo::test::decimalText(x) + " 500 Tm (" + text + ") Tj ET\n";
    };
    // With "ab" ending at 112, a start at 115 leaves 3 points and one line, a start at 125 leaves
    // 13 and two blocks. The gap has to be measured in the direction of the text; across the page
    // the runs share one x.
    const Case cases[] = {
        {"a gap of 3", up(100, "ab") + up(115, "cd"), "r90:1"},
        {"a gap of 13", up(100, "ab") + up(125, "cd"), "r90:1 r90:1"},
        {"half turned on one baseline", down(300, "ab") + down(250, "cd"), "r180:1 r180:1"},
    };
    FixtureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = analysePage(makeTextPdf(folder, "rotated.pdf", c.content));
        EXPECT_EQ(page->layout(), c.layout);
    }
    auto joined = analysePage(makeTextPdf(folder, "joined.pdf", cases[0].content));
    ASSERT_EQ(joined->blockCount(), 1);
    // Both runs are in one line, and a gap of 3 puts no space run between them.
    EXPECT_EQ(joined->block(0)->GetSeciont(0)->lines[0].runs.size(), 2u);
}

TEST(PageAnalysisTest, ARotatedParagraphIsFramedInItsOwnDirection)
{
    FixtureFolder folder;
    auto page = analysePage(makeAnalysisFixture(folder, "rotated"));
    ASSERT_EQ(page->layout(), "r30:3 r90:1");
    const VTQPDFEditTextBlock& block = *page->block(0);
    const VTQPDFEditTextSection& section = *block.GetSeciont(0);
    // The bottom left corner is where the last line's baseline starts.
    EXPECT_NEAR(section.frame.left, 114, 1e-3);
    EXPECT_NEAR(section.frame.bottom, 275.752, 1e-3);
    EXPECT_NEAR(block.GetFrame().left, 114, 1e-3);
    // The direction is a unit rotation, and b is the sine of 30 degrees.
    EXPECT_NEAR(section.direction.b, 0.5, 1e-4);
    // The spacing of 14 points over the size of 12.
    EXPECT_NEAR(section.line_leading, 14.0 / 12, 0.01);
    EXPECT_EQ(page->text(0), "Along the river bank grow tall green reeds and yellow flowers");
}

}  // namespace

namespace {

TEST(PageAnalysisTest, BlocksFollowThoseTheDataHeldBefore)
{
    FixtureFolder folder;
    // Opened without analysis so that a block can be put into the data before the analyser runs,
    // with the same steps as in analysePage.
    auto page = analysePage(makeAnalysisFixture(folder, "heading"), false);
    auto earlier = std::make_shared<VTQPDFEditTextBlock>(page->data->GetSheet());
    page->data->AppendBlock(earlier);
    VTQPDFEditAnalyser analyser(page->page.get(), page->data.get());
    analyser.SetTextPage(std::make_unique<TextPage_FilterTextPage>(new Filter_TextPage(page->page.get(), false)));
    analyser.AnalayzePage();
    // The block from before, the heading and the paragraph.
    ASSERT_EQ(page->blockCount(), 3);
    EXPECT_EQ(page->block(0), earlier.get());
    // Still empty: the new text went into blocks of its own and not into the one already there.
    EXPECT_EQ(earlier->CountSections(), 0);
    EXPECT_EQ(page->text(1), "Animals of the Plain");
}

}  // namespace

namespace {

TEST(PageAnalysisTest, KernedGapsAsWideAsASpaceAreSpaces)
{
    FixtureFolder folder;
    // Courier at 10 points: a kerning of -250 opens 2.5 points, -50 half a point.
    auto page = analysePage(makeTextPdf(folder, "kerned.pdf", "BT /F3 10 Tf 50 700 Td [(Hello) -250 (wor) -50 (ld)] TJ ET"));
    ASSERT_EQ(page->layout(), "r0:1");
    const VTQPDFEditTextSection& section = *page->block(0)->GetSeciont(0);
    EXPECT_EQ(utf8(section.GetAllText()), "Hello world");
    // "Hello" takes 0 to 4, so the added space is character 5. It has no code, as a kern and not a
    // glyph made the gap, and its width is the kern's. The half point inside "world" adds no
    // character.
    const VTQTextChar& space = section.chars[5];
    EXPECT_EQ(space.char_code, -1);
    EXPECT_NEAR(space.width, 2.5, 0.01);
    // Five glyphs of 6 points and the kern of 2.5 put the "w" at 82.5; the added space must not
    // move it further.
    EXPECT_NEAR(section.chars[6].origin.x, 50 + 6 * 5 + 2.5, 0.01);
}

}  // namespace
