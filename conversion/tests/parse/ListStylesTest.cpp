// Readers of single list markers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/reconstruction/pdf_list_styles.h"
#include "conversion/utils/string_utils.h"
#include "parse/ParseShapes.h"

namespace {

using namespace nimbra::reconstruction;
using nimbra::base::ListObject;
using nimbra::base::TextLine;
using nimbra::base::TextSpan;

// Checks the functions that recognise, read and strip a marker, from a bare string up to a whole
// line. The helper builds a line whose characters come from the wide text and whose span holds the
// same text in UTF-8, so both forms agree. Styles are compared as plain numbers, and 14 is the
// answer for text that is no marker.
TextLine line_of(const std::wstring& text)
{
    TextSpan span = parse_shapes::glyph_span(text, 100, 0, 5, 10);
    span.text = nimbra::utils::StringUtils::wide_to_utf8(text);
    return parse_shapes::line_of({span});
}

// An empty result means the text is not a dotted number. A single number, a closing dot, a segment
// of 0 or of 1000 and a seventh segment all lead to it, while a closing parenthesis or words after
// the number do not.
TEST(ListStyles, DottedSegments)
{
    struct Case {
        std::string text;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"1.2", {1, 2}},       {" 1 . 2 . 3", {1, 2, 3}},   {"1.2.", {}},        {"1", {}},
        {"1.2)", {1, 2}},      {"1.2 Intro", {1, 2}},       {"１．２", {1, 2}},  {"1000.1", {}},
        {"0.1", {}},           {"1.2.3.4.5.6", {1, 2, 3, 4, 5, 6}}, {"1.2.3.4.5.6.7", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDottedSegments(c.text), c.numbers) << c.text;
}

// Each marker is read as UTF-8 and as wide text, and the two differ only for full-width
// parentheses, which the narrow reader answers with 14. A lone i is taken as a Roman numeral
// before a letter, and iiii is refused because it is not a well-formed one.
TEST(ListStyles, MarkerStyles)
{
    struct Case {
        std::string marker;
        int narrow;
        int wide;
    };
    const Case cases[] = {
        {"12.", 7, 7},  {"3)", 8, 8},   {"三、", 9, 9}, {"B.", 10, 10}, {"(二)", 11, 11}, {"（二）", 14, 11},
        {"c)", 12, 12}, {"iv.", 13, 13}, {"i.", 13, 13}, {"mcmxc.", 13, 13}, {"b.", 16, 16}, {"(4)", 17, 17},
        {"（4）", 14, 17}, {"4", 14, 14}, {"ab.", 14, 14}, {"iiii.", 14, 14}, {"", 14, 14},
        {std::string(40, '1') + ".", 14, 14},  // longer than any marker
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list_style_match(c.marker), c.narrow) << c.marker;
        EXPECT_EQ(list_style_match(nimbra::utils::StringUtils::utf8_to_wide(c.marker)), c.wide) << c.marker;
    }
}

TEST(ListStyles, MarkerAtLineStart)
{
    struct Case {
        std::wstring text;
        int style;
    };
    const Case cases[] = {
        {L"ii. Scope", 13}, {L"十二、总则", 9}, {L"Section 1. Scope", 14}, {L"1) Scope", 8}, {L"Plain text", 14},
    };
    for (const auto& c : cases) EXPECT_EQ(get_list_feature_str_style(line_of(c.text), 0), c.style);
}

// The line is changed in place, and the space after the marker goes with it. A result of 0 means
// nothing was removed.
TEST(ListStyles, RemoveMarker)
{
    TextLine line = line_of(L"3. Text");
    const float edge = remove_list_feature_str(ListObject::kDecimalDot, line);
    EXPECT_EQ(line.get_wtext(), L"Text");
    EXPECT_GT(edge, 0);

    TextLine untouched = line_of(L"No marker");
    EXPECT_FLOAT_EQ(remove_list_feature_str(ListObject::kDecimalParen, untouched), 0);
    EXPECT_FLOAT_EQ(remove_list_feature_str(ListObject::kNoStyle, untouched), 0);
    EXPECT_EQ(untouched.get_wtext(), L"No marker");
}

// Digits are read up to the first other character. No digits give 0, and a number too large for
// the type stops at its maximum instead of wrapping round.
TEST(ListStyles, OrderIndex)
{
    EXPECT_EQ(get_order_index("12abc"), 12);
    EXPECT_EQ(get_order_index("abc"), 0);
    EXPECT_EQ(get_order_index("99999999999999999999"), INT32_MAX);
}

}  // namespace
