/*
 * Exercises the editing operations on spans, lines and paragraphs built from hand-placed glyphs.
 * The helpers build upwards: glyph makes a character, span_of and line_of assemble and clean up,
 * and paragraph_of only stores its lines. Most expectations follow from glyph boxes, so the
 * coordinates in a test matter more than the letters. Operations such as merge and split_x change
 * their operands, which is why tests build new objects for separate cases.
 */
#include <gtest/gtest.h>

#include "conversion/base/result_type.h"

using namespace nimbra::base;

namespace {

// The origin is the lower left corner of the box, as y grows downwards; cleanup orders characters
// by it, so x0 also decides the reading order.
Char glyph(uint32_t unicode, float x0, float x1, float y0 = 0, float y1 = 10)
{
    Char c;
    c.unicode = unicode;
    c.box = Rect{x0, y0, x1, y1};
    c.origin = Point{x0, y1};
    return c;
}

// Cleanup runs here, so the span a test receives may hold fewer characters than were passed, in
// another order. The text is set separately and is not derived from the characters.
TextSpan span_of(std::vector<Char> chars, const std::string& text = "")
{
    TextSpan s;
    s.chars = std::move(chars);
    s.text = text;
    s.cleanup();
    return s;
}

std::u32string codes(const TextSpan& s)
{
    std::u32string out;
    for (const auto& c : s.chars)
        out += char32_t(c.unicode);
    return out;
}

// A box without width normally removes a character. Blanks are exempt, and so is a character
// marked is_assigned.
TEST(TextSpanTest, CleanupDropsBoxlessGlyphsButKeepsBlanks)
{
    Char zero_width = glyph('x', 5, 5);
    Char space = glyph(' ', 5, 5);
    Char tab = glyph(9, 5, 5);
    TextSpan s = span_of({zero_width, space, tab});
    EXPECT_EQ(codes(s), U" \t");
    EXPECT_EQ(s.char_count, 2);

    zero_width.is_assigned = true;
    EXPECT_EQ(codes(span_of({zero_width})), U"x");
}

// The letters a and b share x = 10 and must keep their given order, while c at 0 moves to the
// front. The span's rectangle then covers 0 to 15.
TEST(TextSpanTest, CleanupSortsStablyByOrigin)
{
    Char a = glyph('a', 10, 15), b = glyph('b', 10, 15), c = glyph('c', 0, 5);
    TextSpan s = span_of({a, b, c});
    EXPECT_EQ(codes(s), U"cab");
    EXPECT_EQ(s.rect.x0, 0);
    EXPECT_EQ(s.rect.x1, 15);
}

// An underscore goes when its box overlaps that of a neighbouring letter, on either side: 0 to 6
// against 5 to 9 is enough. Underscores that merely touch one another stay, as does one standing
// clear of the letter.
TEST(TextSpanTest, CleanupDropsUnderscoresOverText)
{
    struct Case {
        const char* name;
        std::vector<Char> chars;
        std::u32string expected;
    } cases[] = {
        {"underscore under the letter before", {glyph('a', 0, 6), glyph('_', 0, 6)}, U"a"},
        {"underscore before a letter it overlaps", {glyph('_', 0, 6), glyph('b', 5, 9)}, U"b"},
        {"a run of underscores over nothing", {glyph('_', 0, 5), glyph('_', 5, 10), glyph('_', 10, 15)}, U"___"},
        {"apart letters stay", {glyph('a', 0, 5), glyph('_', 6, 10)}, U"a_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codes(span_of(c.chars)), c.expected) << c.name;
}

TEST(TextSpanTest, SplitAtABand)
{
    TextSpan s = span_of({glyph('a', 0, 10), glyph('b', 10, 20), glyph('c', 20, 30)});
    s.angle = 0.5f;

    // Characters are sorted by the centre of their box: 5 lies left of the band 8 to 22, 15 inside
    // it and 25 to the right. That a and c reach into the band by 2 does not matter.
    const auto pieces = s.split(Rect{8, 0, 22, 10});
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(codes(pieces[0]), U"a");
    EXPECT_EQ(codes(pieces[1]), U"b");
    EXPECT_EQ(codes(pieces[2]), U"c");
    // The pieces get angle 0 instead of inheriting 0.5; the next case shows that a band around the
    // whole span keeps the angle.
    EXPECT_EQ(pieces[1].angle, 0);
    EXPECT_EQ(pieces[1].rect.x0, 10);

    const auto inside = s.split(Rect{-5, 0, 40, 10});
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].angle, 0.5f);

    const auto left = s.split(Rect{26, 0, 100, 10});  // every centre lies left of the band
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(codes(left[0]), U"abc");
    EXPECT_EQ(left[0].angle, 0);
}

TEST(TextSpanTest, SplitNeedsHalfTheHeight)
{
    TextSpan s = span_of({glyph('a', 0, 10, 0, 10)});
    // The glyph is 10 high, so the band must cover at least 5 of it. Starting at 5 covers exactly
    // 5 and passes; starting at 5.01 covers 4.99 and gives no pieces at all.
    EXPECT_EQ(s.split(Rect{0, 5, 10, 20}).size(), 1u);     // exactly half
    EXPECT_TRUE(s.split(Rect{0, 5.01f, 10, 20}).empty());  // a hair less
    EXPECT_TRUE(s.split(Rect{0, 20, 10, 30}).empty());     // apart
}

TEST(TextSpanTest, MergeAndAllForChar)
{
    TextSpan a = span_of({glyph('a', 0, 5)}, "a");
    TextSpan b = span_of({glyph('b', 5, 10)}, "b");
    a.merge(b);
    EXPECT_EQ(codes(a), U"ab");
    // Merging moves the characters but leaves the text alone, so the text no longer matches the
    // characters afterwards.
    EXPECT_EQ(a.text, "a");
    EXPECT_TRUE(b.chars.empty());
    EXPECT_TRUE(b.rect.is_zero());

    TextSpan empty;
    a.merge(empty);
    EXPECT_EQ(a.char_count, 2);

    // An empty span counts as not consisting of the character, although no character contradicts
    // it.
    EXPECT_FALSE(TextSpan().is_all_for_char('.'));
    EXPECT_TRUE(span_of({glyph('.', 0, 1), glyph('.', 2, 3)}).is_all_for_char('.'));
    EXPECT_FALSE(a.is_all_for_char('a'));
}

// Cleanup drops spans without characters and sorts the rest from left to right, so a test may list
// spans in any order.
TextLine line_of(std::vector<TextSpan> spans)
{
    TextLine l;
    l.spans = std::move(spans);
    l.cleanup();
    return l;
}

TEST(TextLineTest, CleanupAndText)
{
    TextSpan blank;  // no characters: dropped
    TextLine l = line_of({span_of({glyph('b', 20, 30)}, "b"), blank, span_of({glyph('a', 0, 10)}, "a")});
    ASSERT_EQ(l.spans.size(), 2u);
    EXPECT_EQ(l.get_text(), "ab");
    EXPECT_EQ(l.get_wtext(), L"ab");
    EXPECT_EQ(l.rect.x1, 30);
    EXPECT_FALSE(l.empty());
    EXPECT_TRUE(TextLine().empty());
}

TEST(TextLineTest, SplitX)
{
    // Each case needs a new line because split_x takes spans out of the one it is called on.
    const auto three = [] {
        return line_of({span_of({glyph('a', 0, 10)}), span_of({glyph('b', 20, 30)}), span_of({glyph('c', 40, 50)})});
    };
    // The moved and remaining spans add up to three in each case. For -10 to 35 the spans a and b
    // move to the output and c stays; for 15 to 60 only a moves, and b and c stay. A false result
    // leaves the line whole and the output empty.
    struct Case {
        const char* name;
        float left, right;
        bool result;
        std::vector<size_t> out_sizes;
        size_t left_in_line;
    } cases[] = {
        {"whole line", -10, 60, false, {}, 3},
        {"from the start into the line", -10, 35, true, {2}, 1},
        {"from inside to the end", 15, 60, true, {1}, 2},
        {"inside the line", 15, 35, true, {1, 1}, 1},
        {"empty range", 30, 30, false, {}, 3},
    };
    for (const auto& c : cases) {
        TextLine l = three();
        std::vector<TextLine> out;
        EXPECT_EQ(l.split_x(c.left, c.right, out), c.result) << c.name;
        ASSERT_EQ(out.size(), c.out_sizes.size()) << c.name;
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i].spans.size(), c.out_sizes[i]) << c.name;
        EXPECT_EQ(l.spans.size(), c.left_in_line) << c.name;
    }
    TextLine one = line_of({span_of({glyph('a', 0, 10)})});
    std::vector<TextLine> out;
    EXPECT_FALSE(one.split_x(2, 5, out));
}

// No cleanup runs and position is not set, so a test sees the lines exactly as given and must set
// the position itself where it wants one beforehand.
TextObject paragraph_of(std::vector<TextLine> lines)
{
    TextObject p;
    p.lines = std::move(lines);
    return p;
}

TEST(TextObjectTest, TextAndRemoval)
{
    TextObject p = paragraph_of({line_of({span_of({glyph('a', 0, 10), glyph('b', 10, 20)}, "ab")}),
                                 line_of({span_of({glyph('c', 0, 10, 20, 30)}, "c")})});
    // The line break follows each line, the last one included.
    EXPECT_EQ(p.get_text(true), "ab\nc\n");
    EXPECT_EQ(p.get_text(false), "abc");
    EXPECT_EQ(p.get_wtext(true), L"ab\nc\n");
    EXPECT_EQ(TextObject().get_text(true), "");

    // The letter b begins at x = 10, where the rectangle ends; touching the edge is not enough to
    // remove it.
    p.remove_chars_in_rect(Rect{0, 0, 10, 10});
    EXPECT_EQ(codes(p.lines[0].spans[0]), U"b");
    p.remove_chars_in_rect(Rect{0, 20, 10, 30});
    // Removing the last character of a line also drops its span, but the line itself stays, so
    // line indexes remain valid between the calls.
    EXPECT_TRUE(p.lines[1].spans.empty());
    EXPECT_EQ(p.lines.size(), 2u);
    EXPECT_FALSE(p.is_no_chars());
    p.remove_chars_in_rect(Rect{10, 0, 20, 10});
    EXPECT_TRUE(p.is_no_chars());
}

TEST(TextObjectTest, MergeParagraphs)
{
    TextObject empty;
    TextObject other = paragraph_of({line_of({span_of({glyph('a', 0, 10)})})});
    empty.merge(other, true);
    EXPECT_EQ(empty.lines.size(), 1u);
    EXPECT_TRUE(other.lines.empty());
    EXPECT_TRUE(other.position.is_zero());
    // The other paragraph never had a position, so this value comes from the rectangles of the
    // lines taken over.
    EXPECT_EQ(empty.position.x1, 10);

    TextObject by_line = paragraph_of({line_of({span_of({glyph('a', 0, 10)})})});
    by_line.position = by_line.lines[0].rect;
    TextObject same_line = paragraph_of({line_of({span_of({glyph('b', 20, 30)})}),
                                         line_of({span_of({glyph('c', 0, 10, 40, 50)})})});
    by_line.merge(same_line, true);
    ASSERT_EQ(by_line.lines.size(), 2u);
    // The first line of the other paragraph lies on the same row as a, and its span joins that
    // line. The line at y 40 to 50 overlaps no row and is added as a line of its own.
    EXPECT_EQ(by_line.lines[0].spans.size(), 2u);
    EXPECT_EQ(by_line.position.y1, 50);
}

TEST(TextObjectTest, CleanupJoinsPiecesOfOneLine)
{
    // The pieces b and a share a row, with b listed first and the gap between them adjustable; c
    // lies on a lower row and never joins them.
    const auto two_pieces = [](float gap) {
        return paragraph_of({line_of({span_of({glyph('b', 10 + gap, 20 + gap)})}),
                             line_of({span_of({glyph('a', 0, 10)})}),
                             line_of({span_of({glyph('c', 0, 10, 20, 30)})})});
    };
    TextObject near = two_pieces(0);
    near.cleanup(true);
    ASSERT_EQ(near.lines.size(), 2u);
    EXPECT_EQ(near.lines[0].spans.size(), 2u);

    // A gap of 150 is too wide to join when the argument is true. Passing false lifts that limit,
    // and a and b become one line.
    TextObject far = two_pieces(150);
    far.cleanup(true);
    EXPECT_EQ(far.lines.size(), 3u);
    TextObject far_unlimited = two_pieces(150);
    far_unlimited.cleanup(false);
    EXPECT_EQ(far_unlimited.lines.size(), 2u);

    TextObject kept_apart = two_pieces(0);
    // The no_merge style wins even without a gap and without the distance limit.
    kept_apart.lines[1].spans[0].style.no_merge = true;  // the piece sorted first
    kept_apart.cleanup(false);
    EXPECT_EQ(kept_apart.lines.size(), 3u);
}

TEST(TextObjectTest, LinesThatWouldInterleaveAreNotJoined)
{
    // A line whose brace, 40 high, takes in the height of a line set under its words: joined, the
    // two lines' letters would interleave.
    const auto glyphs = [](const std::string& text, float x, float top) {
        std::vector<Char> out;
        for (char c : text)
            out.push_back(glyph(uint32_t(c), x, x + 5, top, top + 10)), x += 5;
        return span_of(out);
    };
    const auto tall = [&glyphs] {
        return line_of({span_of({glyph('{', 94, 99, 90, 130)}), glyphs("abcdef", 100, 95)});
    };
    // The second line spans y 115 to 125, inside the brace's 90 to 130, so height alone would put
    // both on one row. Their letters both cover x 100 to 130, and that overlap keeps them apart.
    TextObject cleaned = paragraph_of({tall(), line_of({glyphs("ghijkl", 100, 115)})});
    cleaned.cleanup(true);
    EXPECT_EQ(cleaned.lines.size(), 2u);

    TextObject merged = paragraph_of({tall()});
    merged.position = merged.lines[0].rect;
    TextObject under = paragraph_of({line_of({glyphs("ghijkl", 100, 115)})});
    merged.merge(under, true);
    EXPECT_EQ(merged.lines.size(), 2u);

    // This word starts at x = 140, past the 130 where the tall line ends, so joining it mixes no
    // letters.
    TextObject beside = paragraph_of({tall(), line_of({glyphs("ghi", 140, 96)})});
    beside.cleanup(true);
    EXPECT_EQ(beside.lines.size(), 1u) << "a word on the same row still joins";
}

TEST(TextObjectTest, CleanupSetsSpacingAndPosition)
{
    TextObject p = paragraph_of({line_of({span_of({glyph('a', 0, 10)})})});
    p.lines[0].spans[0].style.line_spacing = 1.5f;
    p.cleanup(true);
    // The paragraph takes its line spacing from the style of its span.
    EXPECT_EQ(p.line_spacing, 1.5f);
    EXPECT_EQ(p.position.x1, 10);

    // A paragraph whose only line is empty loses that line, and its old position is reset rather
    // than kept.
    TextObject empty = paragraph_of({TextLine()});
    empty.position = Rect{1, 1, 2, 2};
    empty.cleanup(true);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_TRUE(empty.position.is_zero());
}

}  // namespace
