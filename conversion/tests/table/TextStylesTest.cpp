// Span styles from fills, strokes and links, and underline and strike-through strokes from the
// horizontal rules of a page's paths.

#include "../paths/PathFixtures.h"
#include "TableShapes.h"

#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_table_utils.h"

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

using nimbra::base::Color;
using nimbra::base::Fill;
using nimbra::base::Hyperlink;
using nimbra::base::PathGroup;
using nimbra::base::Stroke;
using nimbra::utils::NIMAlgorithm;

// "aaa bbb ccc" as one span at x 100, 5 units a character, 10 high.
TextLine oneSpanLine()
{
    TextLine line;
    line.spans.push_back(textSpan("aaa bbb ccc", 100, 100));
    line.rect = line.spans.front().rect;
    return line;
}

// Every call builds a new line, which the parser changes in place, so no style carries over from
// one call to the next. The line is always element 0 of the result.
std::vector<TextLine> styled(std::vector<Fill> fills, std::vector<Stroke> strokes = {},
                             std::vector<Hyperlink> links = {})
{
    std::vector<TextLine> lines{oneSpanLine()};
    NIMAlgorithm::parse_shapes_to_text_style(lines, fills, strokes, links);
    return lines;
}

TEST(TextStylesTest, AFillHighlightsOnlyTheCoveredPiece)
{
    const Color yellow{255, 255, 0, 255};
    // The middle word: characters 4 to 6 span x 120 to 135.
    std::vector<TextLine> lines = styled({Fill{{119, 98, 136, 112}, nimbra::base::kHighlight, yellow}});
    ASSERT_EQ(lines[0].spans.size(), 3u);
    // The fill also reaches 1 unit into the spaces on both sides (115 to 120 and 135 to 140). That
    // is too little to take them in, so they stay with the outer pieces.
    EXPECT_EQ(spansText(lines[0]), "aaa |bbb| ccc");
    EXPECT_EQ(lines[0].spans[1].text, "bbb");
    EXPECT_FALSE(lines[0].spans[0].style.highlight);
    EXPECT_TRUE(lines[0].spans[1].style.highlight);
    EXPECT_EQ(lines[0].spans[1].style.highlight_color, yellow);
    EXPECT_FALSE(lines[0].spans[2].style.highlight);

    // The span covers x 100 to 155 and y 100 to 110. A fill from x 154 reaches 1 of the last
    // character's 5 units, and one from y 107 covers 3 of the 10 units of height; neither splits
    // nor styles the span.
    struct Case {
        const char* what;
        Rect fill;
        size_t spans;
        bool highlighted;
    } cases[] = {
        {"covering the whole span: styled in place", {90, 90, 200, 120}, 1, true},
        {"one unit into the span's edge: left alone", {154, 90, 200, 120}, 1, false},
        {"the lower third: no piece", {90, 107, 200, 120}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TextLine> out = styled({Fill{c.fill, nimbra::base::kHighlight, yellow}});
        // An assertion that stops the test, as the next line reads the first span.
        ASSERT_EQ(out[0].spans.size(), c.spans);
        EXPECT_EQ(out[0].spans[0].style.highlight, c.highlighted);
    }
}

TEST(TextStylesTest, StrokesByKindAndLinksByTarget)
{
    const Color red{255, 0, 0, 255};
    // Larger than the span on all sides, so nothing is split and spans[0] is still the whole text.
    const Rect all{90, 90, 200, 120};
    const auto strokeOf = [&](nimbra::base::ShapeType kind) {
        Stroke s;
        s.rect = all;
        s.kind = kind;
        s.color = red;
        return s;
    };
    // Copied by value, because the vector that styled returns is gone at the end of the statement.
    const TextSpan underlined = styled({}, {strokeOf(nimbra::base::kUnderline)})[0].spans[0];
    EXPECT_TRUE(underlined.style.underline);
    EXPECT_EQ(underlined.style.underline_color, red);
    EXPECT_TRUE(styled({}, {strokeOf(nimbra::base::kStrikeout)})[0].spans[0].style.strikeout);
    EXPECT_TRUE(styled({}, {strokeOf(nimbra::base::kSquiggly)})[0].spans[0].style.squiggly);
    // A plain line or square passed in as a stroke sets none of the three flags, even over the
    // whole span. Only the kind decides here, since the rectangle is the same for all four
    // strokes.
    const TextSpan line = styled({}, {strokeOf(nimbra::base::kLineOrSquare)})[0].spans[0];
    EXPECT_FALSE(line.style.underline || line.style.strikeout || line.style.squiggly);

    // A link with a uri sets is_link and link; one with a destination page sets is_internal_link
    // and link_target instead. The two sets of fields are checked against each other both ways.
    Hyperlink web;
    web.rect = all;
    web.uri = "https://example.org/";
    const TextSpan linked = styled({}, {}, {web})[0].spans[0];
    EXPECT_TRUE(linked.style.is_link);
    EXPECT_EQ(linked.style.link, "https://example.org/");
    EXPECT_FALSE(linked.style.is_internal_link);
    EXPECT_TRUE(linked.style.link_target.empty());

    Hyperlink internal;
    internal.rect = all;
    internal.dest_page = 2;
    internal.dest_x = 72;
    internal.dest_y = 700;
    const TextSpan jump = styled({}, {}, {internal})[0].spans[0];
    EXPECT_TRUE(jump.style.is_internal_link);
    EXPECT_FALSE(jump.style.is_link);
    // The name is made of the page, x and y of the destination, in that order, so whatever writes
    // the bookmark itself has to form the same name.
    EXPECT_EQ(jump.style.link_target, "_bookmark_2_72_700");
}

// Six significant digits are kept, as a stream does by default: 1234567 has seven and turns into
// 1.23457e+06, while 999999 still fits. The fractions 72.5 and 0.125 are exact in binary, so no
// rounding blurs the comparison.
TEST(TextStylesTest, LinkNamesWriteFloatsAsAStreamDoes)
{
    struct Case {
        int page;
        float x, y;
        const char* name;
    } cases[] = {
        {0, 0, 0, "_bookmark_0_0_0"},
        {2, 72, 700, "_bookmark_2_72_700"},
        {1, 72.5f, 0.125f, "_bookmark_1_72.5_0.125"},
        {3, 1234567, 999999, "_bookmark_3_1.23457e+06_999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nimbra::utils::internal_link_name(c.page, c.x, c.y), c.name);
}

TEST(TextStylesTest, NoShapesLeavesTheLineAlone)
{
    std::vector<TextLine> lines(1);
    // Set from right to left on purpose: with no shapes given, the spans are not sorted by x and
    // the line's empty rectangle is not worked out from them.
    lines[0].spans = {textSpan("b", 50, 0), textSpan("a", 10, 0)};
    NIMAlgorithm::parse_shapes_to_text_style(lines, {}, {}, {});
    EXPECT_EQ(spansText(lines[0]), "b|a");
    EXPECT_TRUE(lines[0].rect.is_zero());
}

TEST(TextStylesTest, RulesUnderAndThroughALineBecomeStrokes)
{
    // A line 12 high from x 100 to 200, top 100, bottom 112.
    TextLine line;
    line.rect = {100, 100, 200, 112};
    // The share of a rule under the line does not decide alone: 8 of 10 units is accepted, but 90
    // of 100 is not. The last three cases keep the rule of the first and change only its
    // neighbour, so the vertical path by itself makes the difference between a box's edge and an
    // underline.
    struct Case {
        const char* what;
        PathObject path;
        int kind;  // -1: no stroke
        PathObject side = {};  // another path of the rule's group
    } cases[] = {
        {"100 long, 1 below, 96 under the line", piece(104, 113, 204, 113), nimbra::base::kUnderline},
        {"100 long, 90 under the line", piece(110, 113, 210, 113), -1},
        {"10 long, 8 under the line", piece(192, 113, 202, 113), nimbra::base::kUnderline},
        {"2 thick through the middle", piece(100, 106, 200, 106, 2), nimbra::base::kStrikeout},
        {"5 thick through the middle", piece(100, 106, 200, 106, 5), -1},
        {"3 below the bottom, tolerance 2", piece(100, 115.5f, 200, 115.5f, 1), -1},
        {"vertical", piece(150, 90, 150, 120), -1},
        {"a box's top edge, a side going down from its end", piece(104, 113, 204, 113), -1, piece(104, 113, 104, 140)},
        {"a side that stops above it", piece(104, 113, 204, 113), nimbra::base::kUnderline, piece(104, 80, 104, 99)},
        {"a vertical away from its ends", piece(104, 113, 204, 113), nimbra::base::kUnderline, piece(150, 113, 150, 140)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PathGroup group;
        group.paths = {c.path};
        // Any kind other than kSegment is taken to mean that the case gave no side, which relies
        // on a default PathObject having another kind.
        if (c.side.kind == nimbra::base::kSegment)
            group.paths.push_back(c.side);
        std::vector<Stroke> strokes(1);  // one already there, never touched
        // The result is expected to be empty whether or not the rule matches; a match shows only
        // as a stroke added at the end of the vector.
        EXPECT_TRUE(NIMAlgorithm::match_path_stroke({line}, strokes, {group}, 2).empty());
        ASSERT_EQ(strokes.size(), c.kind < 0 ? 1u : 2u);
        if (c.kind < 0)
            continue;
        // The stroke at index 0 was there before, so the new one is at 1.
        const Stroke& s = strokes[1];
        EXPECT_EQ(s.kind, c.kind);
        // The stroke takes its left edge from the rule but its height from the line. In the first
        // case it starts at x 104 and runs from y 100 to 112, though the rule itself lies at 113.
        EXPECT_FLOAT_EQ(s.rect.x0, c.path.rect.x0);
        EXPECT_FLOAT_EQ(s.rect.y0, 100);
        EXPECT_FLOAT_EQ(s.rect.y1, 112);
        // Start and end are expected to run from left to right.
        EXPECT_LT(s.start.x, s.end.x);
    }
}

}  // namespace
}  // namespace orlo::test
