/*
 * Checks the page model on its own, without a document: rectangles, styles, defaults, content per
 * object kind, kind names and scaling. A PageObject creates the content that suits its type and
 * hands it out through typed getters, which return null for other kinds. Scaling starts at an
 * object and passes down to its content, and several tests pin which fields it leaves alone. Most
 * expected values are exact in binary, so floats are compared directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "conversion/base/object_kinds.h"
#include "conversion/base/path_object.h"
#include "conversion/base/result_type.h"
#include "conversion/utils/string_utils.h"

using namespace nimbra::base;

namespace {

// An unforced union skips an invalid rectangle, and an invalid or zero start is replaced by a
// valid one. Force lets the invalid one in: against zero it is taken as it is, otherwise the
// corners are merged. {10, 10, 20, 20} with {30, 30, 25, 40} gives x1 = max(20, 25) = 25 and y1 =
// max(20, 40) = 40, while x0 and y0 stay 10.
TEST(RectTest, UnionRect)
{
    const Rect zero{};
    const Rect valid{10, 10, 20, 20};
    const Rect invalid{30, 30, 25, 40};  // right before left
    struct Case {
        const char* name;
        Rect start;
        Rect other;
        bool force;
        Rect expected;
    } cases[] = {
        {"zero takes a valid one", zero, valid, false, valid},
        {"valid ignores an invalid one", valid, invalid, false, valid},
        {"invalid start takes a valid one", invalid, valid, false, valid},
        {"two valid grow", valid, Rect{15, 5, 40, 18}, false, Rect{10, 5, 40, 20}},
        {"forced invalid replaces zero", zero, invalid, true, invalid},
        {"forced invalid is merged by min and max", valid, invalid, true, Rect{10, 10, 25, 40}},
    };
    for (const auto& c : cases) {
        Rect r = c.start;
        r.union_rect(c.other, c.force);
        EXPECT_EQ(r.x0, c.expected.x0) << c.name;
        EXPECT_EQ(r.y0, c.expected.y0) << c.name;
        EXPECT_EQ(r.x1, c.expected.x1) << c.name;
        EXPECT_EQ(r.y1, c.expected.y1) << c.name;
    }
}

TEST(RectTest, Validity)
{
    // Comparisons with NaN are false, so a check written only as a search for bad values would let
    // it through. The other rows allow an origin down to -1 but not -1.5, and demand a real
    // height.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(is_valid_rect(Rect{0, 0, 1, 1}));
    EXPECT_TRUE(is_valid_rect(Rect{-1, -1, 1, 1}));
    EXPECT_FALSE(is_valid_rect(Rect{-1.5f, 0, 1, 1}));
    EXPECT_FALSE(is_valid_rect(Rect{0, -2, 1, 1}));
    EXPECT_FALSE(is_valid_rect(Rect{}));
    EXPECT_FALSE(is_valid_rect(Rect{nan, 0, 1, 1}));
    EXPECT_FALSE(is_valid_rect(Rect{0, 5, 1, 5}));
}

TEST(StyleTest, EqualityIgnoresWhatWritersDoNotCompare)
{
    Style base;
    // Changes one field on a fresh copy of base, so that each line below tests that field alone.
    const auto changed = [&](auto change) {
        Style other = base;
        change(other);
        return other;
    };
    // Styles that differ only in one of these six fields count as the same, so code that relies on
    // == to join text can lose such a difference.
    EXPECT_EQ(base, changed([](Style& s) { s.soft_hyphen = true; }));
    EXPECT_EQ(base, changed([](Style& s) { s.char_scale = 50; }));
    EXPECT_EQ(base, changed([](Style& s) { s.char_spacing = 2; }));
    EXPECT_EQ(base, changed([](Style& s) { s.line_spacing = 3; }));
    EXPECT_EQ(base, changed([](Style& s) { s.alt_font_name = "Other"; }));
    EXPECT_EQ(base, changed([](Style& s) { s.source_font_name = "ocr_font"; }));
    EXPECT_FALSE(base == changed([](Style& s) { s.squiggly_color.a = 10; }));
    EXPECT_FALSE(base == changed([](Style& s) { s.no_merge = true; }));
    EXPECT_FALSE(base == changed([](Style& s) { s.font_name = "Arial"; }));
    // Font sizes are compared as plain floats, so a style with a NaN size isn't even equal to
    // itself and can't be found again by comparison.
    Style nan_size;
    nan_size.font_size = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(nan_size == nan_size);
}

TEST(PageModelTest, Defaults)
{
    const TextSpan span;
    // -1 marks an index or metric that hasn't been set, because 0 would be a valid one.
    EXPECT_EQ(span.source_index, -1);
    EXPECT_EQ(span.char_count, 0);
    EXPECT_EQ(span.orientation, kHorizontal);
    EXPECT_EQ(span.style.font_size, 12.0f);
    EXPECT_EQ(span.style.char_scale, 100);
    EXPECT_EQ(span.style.line_spacing, 1.0f);
    // Default colours are opaque black, not transparent. The parentheses around the Color keep the
    // macro from splitting its commas into separate arguments.
    for (const Color& c : {span.style.font_color, span.style.highlight_color, span.style.underline_color,
                           span.style.strikeout_color, span.style.squiggly_color})
        EXPECT_EQ(c, (Color{0, 0, 0, 255}));
    EXPECT_EQ(span.metric, -1);

    const PathObject path;
    EXPECT_EQ(path.kind, kOtherPath);
    EXPECT_TRUE(path.commands.empty());
    EXPECT_FALSE(path.stroke_enabled);
    EXPECT_FALSE(path.fill_enabled);
    EXPECT_EQ(path.stroke_color, (Color{0, 0, 0, 255}));
    EXPECT_EQ(path.stroke_width, 0);

    const BorderInfo border;
    EXPECT_EQ(border.style, kBorderNone);
    // The largest float stands for no distance yet, so a measured one is smaller and wins a
    // less-than comparison.
    EXPECT_EQ(border.distance, std::numeric_limits<float>::max());

    const Section section;
    EXPECT_TRUE(section.single_column);
    EXPECT_TRUE(section.first_pass);
    EXPECT_EQ(section.column_count, 1);
}

// A kind has at most one typed content. Headers, footers, unknown objects and a number without a
// kind of its own, such as 25, still get a plain content that only get_content returns; kFat gets
// none, so its callers must test for null.
TEST(PageObjectTest, ContentByKind)
{
    struct Case {
        ObjectType type;
        bool text, image, table, list, reference, catalogue, content;
    } cases[] = {
        {kParagraph, true, false, false, false, false, false, true},
        {kFormula, true, false, false, false, false, false, true},
        {kAlgorithm, true, false, false, false, false, false, true},
        {kFigure, false, true, false, false, false, false, true},
        {kStandardTable, false, false, true, false, false, false, true},
        {kUnstandardTable, false, false, true, false, false, false, true},
        {kTitle, false, false, false, true, false, false, true},
        {kOrderedList, false, false, false, true, false, false, true},
        {kReference, false, false, false, false, true, false, true},
        {kCatalogue, false, false, false, false, false, true, true},
        {kHeader, false, false, false, false, false, false, true},
        {kFooter, false, false, false, false, false, false, true},
        {kUnknown, false, false, false, false, false, false, true},
        {ObjectType(25), false, false, false, false, false, false, true},
        {kFat, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const PageObject object(c.type, Rect{1, 2, 3, 4}, 0.5f, 7);
        EXPECT_EQ(object.get_text() != nullptr, c.text) << c.type;
        EXPECT_EQ(object.get_image() != nullptr, c.image) << c.type;
        EXPECT_EQ(object.get_table() != nullptr, c.table) << c.type;
        EXPECT_EQ(object.get_list() != nullptr, c.list) << c.type;
        EXPECT_EQ(object.get_reference() != nullptr, c.reference) << c.type;
        EXPECT_EQ(object.get_catalogue() != nullptr, c.catalogue) << c.type;
        // This has to be an assertion that stops the test, since the content is dereferenced
        // below.
        ASSERT_EQ(object.get_content() != nullptr, c.content) << c.type;
        EXPECT_EQ(object.alignment, kAlignNone);
        EXPECT_EQ(object.bookmark_point.x, -1);
        if (c.content) {
            // The constructor passes its index and rectangle on to the content, so both exist
            // twice and can drift apart later.
            EXPECT_EQ(object.get_content()->index, 7);
            EXPECT_EQ(object.get_content()->position.x1, 3);
        }
    }
    // The text inside a table doesn't take over the table's index 3; it keeps the unset -1.
    const PageObject table(kStandardTable, Rect{}, 1, 3);
    EXPECT_EQ(table.get_table()->text.index, -1);
}

TEST(PageObjectTest, MovingTransfersContent)
{
    PageObject a(kParagraph, Rect{0, 0, 10, 10}, 1, 1);
    a.get_text()->text = "first";
    PageObject b(kFigure, Rect{0, 0, 5, 5}, 1, 2);
    // The figure content b held gives way to the paragraph's, and a is left without content, so
    // its getters must be tested before further use.
    b = std::move(a);
    EXPECT_EQ(b.type, kParagraph);
    ASSERT_NE(b.get_text(), nullptr);
    EXPECT_EQ(b.get_text()->text, "first");
    EXPECT_EQ(a.get_content(), nullptr);

    // Moving an object onto itself must keep its content. An assignment that emptied its source
    // after taking over would leave b with nothing here.
    PageObject& self = b;
    b = std::move(self);
    ASSERT_NE(b.get_text(), nullptr);
    EXPECT_EQ(b.get_text()->text, "first");

    PageObject c(std::move(b));
    EXPECT_EQ(c.get_text()->text, "first");
    EXPECT_EQ(b.get_content(), nullptr);
}

// The type is a public field, and changing it doesn't rebuild the content. The object still holds
// an image, so get_text returns null instead of treating the image as text.
TEST(PageObjectTest, ChangedKindNeverMisreadsContent)
{
    PageObject object(kFigure, Rect{}, 1, 0);
    object.type = kParagraph;
    EXPECT_EQ(object.get_text(), nullptr);
}

TEST(ObjectKindsTest, NamesBothWays)
{
    // Equal sizes plus a successful lookup of each name prove that the two maps are exact
    // inverses. Lookups need the exact name and throw for anything else, so a new kind has to be
    // entered in both maps.
    ASSERT_EQ(object_map.size(), 21u);
    ASSERT_EQ(robject_map.size(), 21u);
    for (const auto& [type, name] : object_map)
        EXPECT_EQ(robject_map.at(name), type);
    EXPECT_EQ(object_type_name(kUnknown), "unknow");
    EXPECT_EQ(object_type_from_name("unstandard_table"), kUnstandardTable);
    EXPECT_THROW(object_type_from_name("unknown"), std::out_of_range);
    EXPECT_THROW(object_type_from_name("table"), std::out_of_range);
    EXPECT_THROW(object_type_name(ObjectType(21)), std::out_of_range);
    EXPECT_EQ(text_types.size(), 10u);
    EXPECT_TRUE(is_text_kind(kTitle));
    EXPECT_FALSE(is_text_kind(kFigure));
}

TEST(ObjectKindsTest, WingdingsLetters)
{
    using nimbra::utils::StringUtils;
    ASSERT_EQ(kWingdingsAlphaMapping.size(), 52u);
    EXPECT_LE(kWingdingsAlphaMapping.max_load_factor(), 1.0f);
    EXPECT_EQ(StringUtils::utf8_to_wide(translate_wingdings("lnl")), L"\u25CF\u25A0\u25CF");
    // Characters without a mapping pass through, here the digit 1.
    EXPECT_EQ(StringUtils::utf8_to_wide(translate_wingdings("1a")), L"1\u264B");
    // This code point doesn't fit in 16 bits, so the one-character string relies on a 32-bit
    // wchar_t.
    EXPECT_EQ(StringUtils::utf8_to_wide(translate_wingdings("B")), std::wstring(1, wchar_t(0x1F44C)));
    EXPECT_EQ(StringUtils::utf8_to_wide(translate_wingdings("i")), L"\u2653");
    // A lone 0xE9 byte is not valid UTF-8 and must come back unchanged rather than be dropped or
    // replaced.
    EXPECT_EQ(translate_wingdings("9.,\xE9"), "9.,\xE9");
}

TEST(PageScaleTest, ParagraphScalesLengthsOnly)
{
    PageObject object(kParagraph, Rect{10, 20, 30, 40}, 1, 0);
    TextObject& text = *object.get_text();
    text.first_line_indent = 4;
    text.hanging_indent = 6;
    text.line_spacing = 14;
    text.tab_stops = {10, 10.5f, 20};
    ImageSpan image;
    image.rect = Rect{1, 1, 2, 2};
    text.images.push_back(image);
    TextLine line;
    line.rect = Rect{10, 20, 30, 40};
    line.tab_stops = {8};
    TextSpan span;
    span.rect = Rect{10, 20, 30, 40};
    span.style.char_scale = 90;
    span.chars.push_back(Char{.origin = {10, 30}, .box = {10, 20, 12, 40}});
    line.spans.push_back(span);
    text.lines.push_back(line);

    // At 0.5 the positions, first-line indent, line spacing, tab stops, font size and character
    // boxes are halved. The hanging indent, the image rectangle, the character origin and
    // char_scale, a percentage, keep their values.
    object.scale(0.5f);
    EXPECT_EQ(object.position.x1, 15);
    EXPECT_EQ(text.position.y1, 20);
    EXPECT_EQ(text.first_line_indent, 2);
    EXPECT_EQ(text.hanging_indent, 6);
    EXPECT_EQ(text.line_spacing, 7);
    // The elements of a std::set can't be changed in place, so scaling has to build a new set: 10,
    // 10.5 and 20 become 5, 5.25 and 10.
    EXPECT_EQ(text.tab_stops, (std::set<float>{5, 5.25f, 10}));
    EXPECT_EQ(text.images[0].rect.x1, 2);
    const TextSpan& s = text.lines[0].spans[0];
    EXPECT_EQ(s.style.font_size, 6);
    EXPECT_EQ(s.style.char_scale, 90);
    EXPECT_EQ(s.chars[0].box.x1, 6);
    EXPECT_EQ(s.chars[0].origin.x, 10);
    EXPECT_EQ(text.lines[0].tab_stops[0], 4);
}

TEST(PageScaleTest, KindsWithoutContentScaleTheirOwnPositionOnly)
{
    // For these kinds the object's rectangle doubles from 20 to 40 while the content's copy stays
    // at 20, so after scaling the two no longer agree. A figure does pass the factor on to its
    // image, except for the left indent.
    for (ObjectType type : {kHeader, kFooter, kUnknown}) {
        PageObject object(type, Rect{10, 10, 20, 20}, 1, 0);
        object.scale(2);
        EXPECT_EQ(object.position.x1, 40);
        EXPECT_EQ(object.get_content()->position.x1, 20);
    }
    PageObject figure(kFigure, Rect{10, 10, 20, 20}, 1, 0);
    figure.get_image()->left_indent = 3;
    figure.scale(2);
    EXPECT_EQ(figure.get_image()->position.x1, 40);
    EXPECT_EQ(figure.get_image()->left_indent, 3);
}

TEST(PageScaleTest, TablesAndListsTruncateIntegers)
{
    PageObject table(kStandardTable, Rect{0, 0, 100, 100}, 1, 0);
    TableObject& t = *table.get_table();
    // Row heights and column widths are integers and are cut toward zero: 7.5 becomes 7, -7.5
    // becomes -7 and not -8, and 3.5 becomes 3. Repeated scaling therefore loses size.
    t.height_of_rows = {15, -15};
    t.width_of_cols = {7};
    t.angle = 0.3f;
    t.fills.push_back(Fill{Rect{1, 1, 5, 5}, kHighlight, Color{}});
    // Only the cell's rectangle is a length; the row and column numbers beside it must survive
    // scaling.
    t.table_cells.push_back({CellPosition{1, 2, 1, 1}, Rect{0, 0, 50, 50}});
    t.cell_texts.push_back({TextObject(kParagraph, Rect{0, 0, 50, 10}, 1, 0)});
    table.scale(0.5f);
    EXPECT_EQ(t.height_of_rows, (std::vector<int32_t>{7, -7}));
    EXPECT_EQ(t.width_of_cols, (std::vector<int32_t>{3}));
    EXPECT_EQ(t.table_cells[0].second.x1, 25);
    EXPECT_EQ(t.table_cells[0].first.end_row, 2);
    EXPECT_EQ(t.cell_texts[0][0].position.x1, 25);
    EXPECT_EQ(t.fills[0].rect.x1, 5);
    EXPECT_EQ(t.angle, 0.3f);

    PageObject list(kOrderedList, Rect{0, 0, 10, 10}, 1, 0);
    ListObject& l = *list.get_list();
    // Only the first level is scaled, to size 5 and indent 7 (from 7.5). The values checked on the
    // other two levels stay as they were.
    l.numbering.levels.resize(3);
    for (auto& level : l.numbering.levels) {
        level.font_size = 10;
        level.left_indent = 15;
    }
    list.scale(0.5f);
    EXPECT_EQ(l.numbering.levels[0].font_size, 5);
    EXPECT_EQ(l.numbering.levels[0].left_indent, 7);
    EXPECT_EQ(l.numbering.levels[1].font_size, 10);
    EXPECT_EQ(l.numbering.levels[2].left_indent, 15);

    // A list without numbering levels must scale too, so the first level can't be touched without
    // checking that it exists.
    PageObject empty_list(kUnorderedList, Rect{0, 0, 10, 10}, 1, 0);
    empty_list.scale(3);
    EXPECT_EQ(empty_list.get_list()->position.x1, 30);
}

TEST(PageScaleTest, FactorOneKeepsEverything)
{
    FatObject fat;
    fat.rect = Rect{0.1f, 0.2f, 0.3f, 0.4f};
    fat.objects.emplace_back(kStandardTable, Rect{1, 1, 3, 3}, 1, 0);
    // 16777215 is 2^24 - 1. A float holds every integer up to 2^24 exactly, so this height
    // survives the way through a float factor.
    fat.objects.back().get_table()->height_of_rows = {16777215};
    fat.scale(1);
    EXPECT_EQ(fat.rect.x1, 0.3f);
    EXPECT_EQ(fat.objects[0].get_table()->height_of_rows[0], 16777215);
}

}  // namespace
