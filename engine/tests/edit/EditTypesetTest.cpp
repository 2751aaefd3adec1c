// Line breaking, placement, alignment and rearrangement of paragraphs. Every character of the
// fixture font is 5 units wide, 8 up and 2 down at 10 points.
#include "EditFixtures.h"

#include "edit/VTQPDFEditArrange.h"

#include <gtest/gtest.h>

namespace {

using P = VTQPDFEditCharPlace;

std::vector<std::string> lineTexts(const VTQPDFEditTextSection& s)
{
    std::vector<std::string> out;
    for (const VTQPDFEditTextLine& line : s.lines) {
        std::u16string text;
        for (int32_t c = line.first_char; c <= line.last_char; ++c)
            text.push_back((char16_t)s.chars[(size_t)c].unicode);
        out.push_back(utf8(text));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(EditTypesetTest, BreaksWhereThePredicatesAllow)
{
    struct Case {
        std::u16string text;
        float width;
        Lines lines;
    } cases[] = {
        {u"ab cd-ef 12 34", 100, {"ab cd-ef 12 34"}},
        {u"ab cd-ef 12 34", 50, {"ab cd-ef ", "12 34"}},
        {u"ab cd-ef 12 34", 30, {"ab ", "cd-ef ", "12 34"}},
        {u"\u4E2D\u6587\uFF0C\u5B57\u7B26", 100, {"\u4E2D\u6587\uFF0C\u5B57\u7B26"}},
        {u"\u4E2D\u6587\u5B57\u7B26\u6D4B\u8BD5", 20, {"\u4E2D\u6587\u5B57\u7B26", "\u6D4B\u8BD5"}},
        {u"\u4E2D\u6587\uFF0C\u5B57\u7B26", 10, {"\u4E2D", "\u6587\uFF0C", "\u5B57\u7B26"}},  // never before a comma
        {u"abcdefghij", 30, {"abcdef", "ghij"}},     // a word longer than the line breaks at the limit
        {u"abc", 3, {"a", "b", "c"}},                // a character wider than the line still has one
        {u"ab ( cd", 30, {"ab ", "( cd"}},           // an opening bracket stays with its word
        {u"12.5 $30", 20, {"12.5", " $30"}},
    };
    for (const Case& c : cases) {
        EditFixture fx;
        auto block = fx.block({c.text}, {0, 0, c.width, 200});
        EXPECT_EQ(lineTexts(*block->GetSeciont(0)), c.lines) << utf8(c.text) << " at " << c.width;
    }
}

// Two lines of a paragraph joined by the space the analysis adds (not written, as wide as a
// space inside a line): words that meet inside a line stay a space apart, and at the end of a
// line the space takes no room, so the line keeps its width and its alignment.
TEST(EditTypesetTest, AJoiningSpaceKeepsWordsApartAndHangsAtALineEnd)
{
    struct Case {
        float width;
        VTQPDFEditTextSection::AlignType align;
        Lines lines;
        float lineStart;  // the first line's
        float cOrigin;    // "c" after the joining space
    } cases[] = {
        {100, VTQPDFEditTextSection::AlignLeft, {"ab cd"}, 0, 15},
        {10, VTQPDFEditTextSection::AlignLeft, {"ab ", "cd"}, 0, 0},
        {20, VTQPDFEditTextSection::AlignRight, {"ab ", "cd"}, 10, 10},
    };
    for (const Case& c : cases) {
        EditFixture fx;
        auto block = fx.block({u"ab cd"}, {0, 0, c.width, 200});
        VTQTextChar& joining = block->GetSeciont(0)->chars[2];
        joining.char_code = -1;
        joining.width = 0;
        joining.word_space = 5;
        block->SetBlockAligning(c.align);
        fx.arrange(*block);
        const VTQPDFEditTextSection& s = *block->GetSeciont(0);
        ASSERT_EQ(lineTexts(s), c.lines) << "at " << c.width;
        EXPECT_NEAR(s.lines[0].origin.x, c.lineStart, 0.01) << "at " << c.width;
        EXPECT_NEAR(s.chars[3].origin.x, c.cOrigin, 0.01) << "at " << c.width;
    }
}

TEST(EditTypesetTest, AlignmentsPutLineStartsInPlace)
{
    struct Case {
        VTQPDFEditTextSection::AlignType align;
        float starts[2];
        float charThree;  // the origin of "b" after the space on the first line
    } cases[] = {
        {VTQPDFEditTextSection::AlignLeft, {10, 10}, 25},
        {VTQPDFEditTextSection::AlignRight, {20, 25}, 35},
        {VTQPDFEditTextSection::AlignCenter, {15, 17.5f}, 30},
        {VTQPDFEditTextSection::AlignJustify, {10, 10}, 35},
        {VTQPDFEditTextSection::AlignDistribute, {10, 10}, 31},
    };
    for (const Case& c : cases) {
        EditFixture fx;
        auto block = fx.block({u"aa bb cc dd"}, {10, 0, 50, 200});
        block->SetBlockAligning(c.align);
        fx.arrange(*block);
        const VTQPDFEditTextSection& s = *block->GetSeciont(0);
        ASSERT_EQ(lineTexts(s), (Lines{"aa bb ", "cc dd"}));
        for (int l = 0; l < 2; ++l) {
            float start = c.align == VTQPDFEditTextSection::AlignJustify || c.align == VTQPDFEditTextSection::AlignDistribute
                              ? s.chars[(size_t)s.lines[(size_t)l].first_char].origin.x
                              : s.lines[(size_t)l].origin.x;
            EXPECT_NEAR(start, c.starts[l], 0.01) << "alignment " << c.align << " line " << l;
        }
        EXPECT_NEAR(s.chars[3].origin.x, c.charThree, 0.01) << "alignment " << c.align;
    }
}

TEST(EditTypesetTest, JustifyAndDistributeEdgeLines)
{
    EditFixture fx;
    // The last line of a justified paragraph stays; a line without division points keeps its
    // place but takes the full width.
    auto block = fx.block({u"abcdefgh ij"}, {0, 0, 50, 200});
    block->SetBlockAligning(VTQPDFEditTextSection::AlignJustify);
    fx.arrange(*block);
    const VTQPDFEditTextSection& s = *block->GetSeciont(0);
    ASSERT_EQ(lineTexts(s), (Lines{"abcdefgh ", "ij"}));
    EXPECT_NEAR(s.chars[9].origin.x, 0, 0.01);
    EXPECT_NEAR(s.lines[0].width, 50, 0.01);
    EXPECT_NEAR(s.chars[8].origin.x, 40, 0.01);

    // A one-character line is left in place under distribution.
    auto one = fx.block({u"x"}, {0, 0, 50, 200});
    one->SetBlockAligning(VTQPDFEditTextSection::AlignDistribute);
    fx.arrange(*one);
    EXPECT_NEAR(one->GetSeciont(0)->chars[0].origin.x, 0, 0.01);
}

TEST(EditTypesetTest, GuessedAlignment)
{
    struct Case {
        float starts[2];
        float widths[2];
        int lines;
        VTQPDFEditTextSection::AlignType expected;
    } cases[] = {
        {{20, 0}, {80, 100}, 2, VTQPDFEditTextSection::AlignLeft},     // indented first line
        {{30, 0}, {70, 0}, 1, VTQPDFEditTextSection::AlignRight},      // ends on the right edge
        {{20, 10.004f}, {60, 80}, 2, VTQPDFEditTextSection::AlignCenter},
        {{0, 0}, {100, 0}, 1, VTQPDFEditTextSection::AlignLeft},       // spans the frame
        {{30, 20}, {10, 10}, 2, VTQPDFEditTextSection::AlignLeft},     // nothing in common
    };
    for (const Case& c : cases) {
        VTQPDFEditTextSection s;
        for (int l = 0; l < c.lines; ++l) {
            VTQPDFEditTextLine line;
            line.origin.x = c.starts[l];
            line.width = c.widths[l];
            s.lines.push_back(line);
        }
        EXPECT_EQ(s.LoadAlignType({0, 0, 100, 50}), c.expected) << c.starts[0] << "," << c.widths[0];
    }
}

TEST(EditTypesetTest, JustifyingPutsExtraSpaceAtDivisionPoints)
{
    EditFixture fx;
    VTQPDFEditTextSection s(fx.sheet, 0, 0);
    s.chars = fx.chars(u"ab cd", 0);
    VTQPDFEditTextLine line;
    line.first_char = 0;
    line.last_char = 4;
    line.width = 25;
    for (int i = 0; i < 5; ++i)
        s.chars[(size_t)i].origin.x = 5.0f * (float)i;
    VTQPDFEditTextRun run;
    run.first_char = 0;
    run.last_char = 4;
    run.width = 25;
    run.ascent = 8;
    run.descent = -2;
    line.runs = {run};
    s.lines = {line, line};  // the second copy plays the last line, which justification leaves
    s.lines[1].first_char = s.lines[1].last_char = -1;
    s.lines[1].runs.clear();
    EXPECT_EQ(s.DivisionPoints(s.lines[0]), (std::vector<int32_t>{3}));
    s.align_type = VTQPDFEditTextSection::AlignJustify;
    s.MoveToAlignType({0, 0, 35, 50});
    const float expected[] = {0, 5, 10, 25, 30};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(s.chars[(size_t)i].origin.x, expected[i], 0.01) << i;
}

TEST(EditTypesetTest, LinesFollowAtLeadingAndScriptsSitOnTheirLine)
{
    EditFixture fx;
    auto block = fx.block({u"aaa bbbb cccc"}, {0, 0, 25, 200});
    VTQPDFEditTextSection& s = *block->GetSeciont(0);
    s.line_leading = 2.0f;
    s.indentation = 5;
    s.chars[10].script = 1;  // the second "c", on the third line
    fx.arrange(*block);
    ASSERT_EQ(lineTexts(s), (Lines{"aaa ", "bbbb ", "cccc"}));
    // Baselines at 200 - 8, then 20 further each bottom to bottom.
    EXPECT_NEAR(s.lines[0].origin.y, 192, 0.01);
    EXPECT_NEAR(s.lines[1].origin.y, 172, 0.01);
    EXPECT_NEAR(s.lines[2].origin.y, 152, 0.01);
    EXPECT_NEAR(s.chars[0].origin.x, 5, 0.01);   // the first line is indented
    EXPECT_NEAR(s.chars[4].origin.x, 0, 0.01);   // the others are not
    // The raised character's top meets its line's top.
    EXPECT_NEAR(s.chars[10].origin.y + s.chars[10].ascent, s.lines[2].origin.y + s.lines[2].ascent, 0.01);
    // Its own run begins there.
    ASSERT_EQ(s.lines[2].runs.size(), 3u);
    EXPECT_EQ(s.lines[2].runs[1].first_char, 10);
    EXPECT_EQ(s.lines[2].runs[1].last_char, 10);
}

TEST(EditTypesetTest, AllScriptedLineGetsTallerMetrics)
{
    EditFixture fx;
    auto block = fx.block({u"ab"}, {0, 0, 100, 100});
    VTQPDFEditTextSection& s = *block->GetSeciont(0);
    for (VTQTextChar& ch : s.chars)
        ch.script = -1;
    fx.arrange(*block);
    EXPECT_NEAR(s.lines[0].ascent, 8 / 0.66f, 0.001);
    EXPECT_NEAR(s.lines[0].descent, -2 / 0.66f, 0.001);
}

TEST(EditTypesetTest, RotatedSectionsAlignInTheirOwnSpace)
{
    EditFixture fx;
    VTQPDFEditTextSection s(fx.sheet, 0, 0);
    s.chars = fx.chars(u"ab cd", 0);
    // A quarter turn about the frame's lower-left corner: the line runs up the page.
    s.rotation = 90;
    s.direction = {0, 1, -1, 0, 0, 0};
    VTQPDFEditArrange_CharProvider provider(fx.sheet);
    VTQPDFEditTypeset typeset;
    typeset.originX = 0;
    typeset.originY = 10;
    typeset.rightEdge = 100;
    typeset.section = &s;
    typeset.SetProvider(&provider);
    typeset.Typeset();
    ASSERT_EQ(s.lines.size(), 1u);
    const _VTQ_POINT start = s.lines[0].origin;
    EXPECT_NEAR(start.x, -2, 0.01);  // the baseline, 2 above the bottom, turned
    EXPECT_NEAR(start.y, 0, 0.01);
    // Laid out from the left edge, left alignment has nothing to move.
    s.align_type = VTQPDFEditTextSection::AlignLeft;
    s.MoveToAlignType({0, 0, 100, 100});
    EXPECT_NEAR(s.lines[0].origin.x, start.x, 0.01);
    EXPECT_NEAR(s.lines[0].origin.y, start.y, 0.01);
    // Right alignment moves it along its own direction: up the page.
    s.align_type = VTQPDFEditTextSection::AlignRight;
    const _VTQ_POINT first = s.chars[0].origin;
    s.MoveToAlignType({0, 0, 100, 100});
    EXPECT_NEAR(s.chars[0].origin.y - first.y, 100 - 25, 0.01);
    EXPECT_NEAR(s.chars[0].origin.x, first.x, 0.01);
}

TEST(EditArrangeTest, FollowingSectionsMoveByTheGrowth)
{
    EditFixture fx;
    auto block = fx.block({u"a", u"b", u"c", u"d", u"e"}, {0, 0, 50, 300});
    std::vector<_VTQ_RECT> before;
    for (int32_t s = 0; s < 5; ++s)
        before.push_back(block->GetSeciont(s)->frame);
    block->InsertText({2, 0, 0, 0}, u" ccccccccc", kCharsetANSI, nullptr);
    VTQPDFEditArrange arrange(fx.data.get(), block.get());
    arrange.pageRight = 600;
    arrange.fixedWidth = true;
    arrange.RearrangeSections({{2, 0, 0, -1}, {2, 0, 0, 0}}, false, false);
    ASSERT_EQ(block->GetSeciont(2)->lines.size(), 2u);
    const float growth = 10;
    for (int32_t s = 0; s < 5; ++s) {
        const _VTQ_RECT& now = block->GetSeciont(s)->frame;
        float shift = s > 2 ? -growth : 0;
        if (s == 2)
            continue;
        EXPECT_NEAR(now.top, before[(size_t)s].top + shift, 0.01) << "section " << s;
        EXPECT_NEAR(now.bottom, before[(size_t)s].bottom + shift, 0.01) << "section " << s;
    }
    EXPECT_TRUE(block->GetSeciont(3)->modified);
    EXPECT_NEAR(block->GetContentRect().bottom, before[4].bottom - growth, 0.01);
}

// Paragraphs as the analysis leaves them: frames measured on the page, taller than
// typesetting makes them, and overlapping where the page's leading is tight.
TEST(EditArrangeTest, AnEditThatKeepsTheLinesMovesNothingBelow)
{
    struct Case {
        const char* name;
        float taller;    // how much higher the first paragraph's frame reaches
        float overlap;   // how far the second paragraph's frame reaches into the first's
        std::u16string typed;
        bool moreLines;
    } cases[] = {
        {"measured frames", 2, 0, u"x", false},
        {"overlapping frames", 0, 1.5f, u"x", false},
        {"both", 2.5f, 0.5f, u"x", false},
        {"more lines", 2, 0.5f, u" aaaaaaaaaaaaaaa", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditFixture fx;
        auto block = fx.block({u"aaaa aaaa aaaa", u"bb bb bb bb"}, {0, 0, 50, 300});
        VTQPDFEditTextSection& first = *block->GetSeciont(0);
        VTQPDFEditTextSection& second = *block->GetSeciont(1);
        ASSERT_EQ(first.lines.size(), 2u);
        first.frame.top += c.taller;
        second.SetDeviation(0, c.overlap);
        second.modified = false;
        first.after_leading = first.frame.bottom - second.frame.top;
        const _VTQ_RECT secondBefore = second.frame;
        const float firstBaseline = first.lines.front().origin.y;

        block->InsertText({0, 0, 0, 0}, c.typed, kCharsetANSI, nullptr);
        VTQPDFEditArrange arrange(fx.data.get(), block.get());
        arrange.pageRight = 600;
        arrange.fixedWidth = true;
        arrange.RearrangeSections({{0, 0, 0, -1}, {0, 0, 0, 0}}, false, false);

        // Lines follow each other 10 apart: the paragraph below moves by 10 for each line more.
        EXPECT_EQ(first.lines.size() > 2, c.moreLines);
        const float shift = -10.0f * (float)(first.lines.size() - 2);
        EXPECT_NEAR(first.lines.front().origin.y, firstBaseline, 0.01);
        EXPECT_NEAR(second.frame.top, secondBefore.top + shift, 0.01);
        EXPECT_NEAR(second.frame.bottom, secondBefore.bottom + shift, 0.01);
        EXPECT_EQ(second.modified, c.moreLines);
    }
}

TEST(EditArrangeTest, OneLineBlocksGrowToThePageEdge)
{
    EditFixture fx;
    auto block = fx.block({u"a"}, {0, 0, 20, 100});
    block->InsertText({0, 0, 0, 0}, std::u16string(40, u'x'), kCharsetANSI, nullptr);
    VTQPDFEditArrange arrange(fx.data.get(), block.get());
    arrange.pageRight = 100;
    arrange.pageMargin = 5;
    arrange.RearrangeAll();
    const VTQPDFEditTextSection& s = *block->GetSeciont(0);
    ASSERT_GE(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].last_char, 18);  // 19 characters reach 95
    EXPECT_NEAR(block->GetFrame().right, 95, 0.01);
}

TEST(EditArrangeTest, EmptyBlocksNegativeLeadingAndFit)
{
    EditFixture fx;
    VTQPDFEditTextBlock empty(fx.sheet);
    VTQPDFEditArrange none(fx.data.get(), &empty);
    _VTQ_RECT r = none.RearrangeAll();
    EXPECT_EQ(r.left + r.right + r.top + r.bottom, 0);

    // A negative after leading is an overlap the page had: it stays in effect.
    auto block = fx.block({u"aaaa", u"bb"}, {0, 0, 100, 100});
    block->GetSeciont(0)->after_leading = -4;
    fx.arrange(*block);
    EXPECT_EQ(block->GetSeciont(0)->after_leading, -4);
    EXPECT_NEAR(block->GetSeciont(1)->frame.top, block->GetSeciont(0)->frame.bottom + 4, 0.01);
    EXPECT_NEAR(block->GetFrame().right, 100, 0.01);  // narrower content keeps the frame

    VTQPDFEditArrange fit(fx.data.get(), block.get());
    fit.fixedWidth = true;
    fit.RearrangeSections({block->GetBeginCharPlace(), block->GetEndCharPlace()}, false, true);
    EXPECT_NEAR(block->GetFrame().right, 20, 0.01);

    // An empty section is one line high.
    auto gap = fx.block({u"a", u"", u"b"}, {0, 0, 100, 100});
    EXPECT_NEAR(VTQEditRect::height(gap->GetSeciont(1)->frame), 10, 0.01);
    EXPECT_NEAR(gap->GetSeciont(2)->frame.top, 80, 0.01);
}

}  // namespace
