// Bullet lists built from a region's lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/reconstruction/pdf_bullet_lists.h"
#include "parse/ParseShapes.h"

namespace {

using namespace nimbra::base;
using namespace nimbra::reconstruction;
using nimbra::utils::ConvertSettings;
using nimbra::utils::MatchResult;

// Characters are 6 points wide, so later positions can be counted: a one-character bullet at 72
// ends at 78.
TextSpan span_of(const std::u32string& text, float x0, float y, const std::string& font = "Times")
{
    TextSpan s = parse_shapes::glyph_span(text, x0, y, 6, 10);
    s.style.font_name = font;
    return s;
}

using parse_shapes::line_of;

// Two bullets at 72 with their text at 90, and between them a line without a bullet that starts at
// the text position. Only the bullet spans take the given font.
ListObject bullet_region(const std::string& font = "Times")
{
    ListObject list(kUnorderedList, {72, 100, 400, 150}, 1, 0);
    list.text.lines = {line_of({span_of(U"\u2022", 72, 100, font), span_of(U"First item", 90, 100)}),
                       line_of({span_of(U"continued", 90, 114)}),
                       line_of({span_of(U"\u2022", 72, 128, font), span_of(U"Second", 90, 128)})};
    list.text.position = {72, 100, 400, 138};
    return list;
}

// Format and level text are filled in even for a failed match, so matched is the only difference
// between the two kinds.
MatchResult bullet_match(bool matched)
{
    MatchResult m;
    m.matched = matched;
    m.fmt = kNumFmtBullet;
    m.level_text = "\u2022";
    return m;
}

TEST(BulletLists, SymbolListItemsLevelAndGaps)
{
    ListObject list = bullet_region("Symbol");
    PDFTextParser parser{ConvertSettings{}};
    float y = 90;
    // Copied by value: building the list empties the spans of this line, so a reference into them
    // would dangle.
    const Char bullet = list.text.lines[0].spans[0].chars[0];
    ASSERT_TRUE(BuildSymbolBulletList(list, bullet, parser, Rect{70, 0, 500, 1000}, y, kConvertWord));
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].lines.size(), 2u);  // the continuation joins the item above
    ASSERT_EQ(list.marker_gaps.size(), 2u);
    // The gap runs from the bullet's right edge, 72 + 6 = 78, to the text at 90.
    EXPECT_FLOAT_EQ(list.marker_gaps[0], 90 - 78);
    ASSERT_EQ(list.numbering.levels.size(), 1u);
    EXPECT_EQ(list.numbering.levels[0].num_fmt, kNumFmtBullet);
    EXPECT_EQ(list.numbering.levels[0].level_text, "\u2022");
    // The level gets a different font from the bullet's own, which is kept separately in
    // bullet_font.
    EXPECT_EQ(list.numbering.levels[0].ascii_font, "Arial");
    EXPECT_EQ(list.bullet_font, "Symbol");
    // The numbers match the layout: the text at 90 is 20 points from the column edge at 70 and 18
    // from the bullet at 72.
    EXPECT_EQ(list.numbering.levels[0].left_indent, 20);
    EXPECT_EQ(list.numbering.levels[0].hanging, 18);
    EXPECT_TRUE(list.text.lines[0].spans.empty());
    EXPECT_EQ(FirstNonSpaceChar(list.items[1].lines[0]), U'S');

    ListObject refused = bullet_region();
    // A default character is no usable bullet. The refusal must leave the region's spans in place.
    EXPECT_FALSE(BuildSymbolBulletList(refused, Char{}, parser, Rect{70, 0, 500, 1000}, y, kConvertWord));
    EXPECT_EQ(refused.text.lines[0].spans.size(), 2u);
}

TEST(BulletLists, MatchedListNeedsTheBulletTwice)
{
    PDFTextParser parser{ConvertSettings{}};
    float y = 90;
    ListObject once = bullet_region();
    // One match result per line, in line order. The middle line is the continuation, so the third
    // entry decides whether the bullet is seen once or twice.
    EXPECT_FALSE(BuildMatchedBulletList(once, {bullet_match(true), bullet_match(false), bullet_match(false)}, parser,
                                        Rect{70, 0, 500, 1000}, y, kConvertWord));
    EXPECT_TRUE(once.items.empty());

    ListObject twice = bullet_region();
    ASSERT_TRUE(BuildMatchedBulletList(twice, {bullet_match(true), bullet_match(false), bullet_match(true)}, parser,
                                       Rect{70, 0, 500, 1000}, y, kConvertWord));
    EXPECT_EQ(twice.items.size(), 2u);
    EXPECT_EQ(twice.marker_gaps.size(), 2u);
}

TEST(BulletLists, BulletRemoval)
{
    // Both spaces in the bullet's span go with it; the space in the next span stays.
    TextObject item;
    // The first span has four characters, of which the bullet and two spaces go. The second has
    // five and keeps them all, its leading space included.
    item.lines = {line_of({span_of(U"x\u2022  ", 72, 0), span_of(U" Item", 102, 0)})};
    std::vector<float> gaps;
    RemoveBulletAndWhitespace(item, U'\u2022', gaps);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(item.lines[0].spans[0].chars.size(), 1u);  // the character before the bullet is kept
    EXPECT_EQ(item.lines[0].spans[1].chars.size(), 5u);

    TextObject no_bullet;
    no_bullet.lines = {line_of({span_of(U"Item", 72, 0)})};
    // A line without the bullet keeps its characters and has zero as the last recorded gap.
    RemoveBulletAndWhitespace(no_bullet, U'\u2022', gaps);
    EXPECT_FLOAT_EQ(gaps.back(), 0);
    EXPECT_EQ(no_bullet.lines[0].spans[0].chars.size(), 4u);
}

TEST(BulletLists, Helpers)
{
    // One past the last Unicode code point, 0x10FFFF, gives an empty string. The others need
    // three, one and four bytes.
    EXPECT_EQ(unicode_to_utf8(0x110000), "");
    EXPECT_EQ(unicode_to_utf8(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(unicode_to_utf8(0x41), "A");
    EXPECT_EQ(unicode_to_utf8(0x1F600), "\xF0\x9F\x98\x80");

    const TextLine line = line_of({span_of(U" \u3000a", 72, 0), span_of(U"\tb", 100, 0)});
    EXPECT_EQ(FirstNonSpaceChar(line), U'a');
    // The ideographic space and the tab are both skipped. The tab takes 100 to 106, so the second
    // visible character starts at 106.
    EXPECT_FLOAT_EQ(SecondNonSpaceLeft(line, -1), 106);
    // With a single visible character the second argument comes back as the fallback.
    EXPECT_FLOAT_EQ(SecondNonSpaceLeft(line_of({span_of(U"a", 72, 0)}), -1), -1);

    struct Case {
        float second_offset;
        float left;
        bool found;
    };
    // The bullets may differ a little in position: 2.5 points passes and 3.5 does not. The first
    // one at 72 may also be 4 points from the given left edge, but not 6.
    for (const auto& c : {Case{2.5f, 68, true}, Case{2.5f, 66, false}, Case{3.5f, 68, false}}) {
        TextObject text;
        text.lines = {line_of({span_of(U"\u25AA a", 72, 0)}), line_of({span_of(U"\u25AA b", 72 + c.second_offset, 14)})};
        const Char bullet = get_unorder_list_feature_str(text, c.left);
        EXPECT_EQ(bullet.unicode == 0x25AA, c.found) << c.second_offset << " " << c.left;
    }
}

}  // namespace
