// Lists of the slide writer: one text box with a bulleted or automatically numbered paragraph
// per item where DrawingML has the numbering, the list as text where it has not.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "conversion/base/object_kinds.h"
#include "conversion/writers/docx/nimdocx/Units.h"
#include "conversion/writers/ppt/slide_writer.h"

namespace nimppt {

using namespace nimbra::base;
using nimdocx::Pt2Emu;

namespace {

// Whether the level text holds "%1" with `before` right before its first occurrence and
// `after` right after it (each only when given).
bool marker_around(const std::string& text, std::optional<std::string_view> before,
                   std::optional<std::string_view> after)
{
    const size_t at = text.find("%1");
    if (at == std::string::npos)
        return false;
    // The length test has to come first: with "%1" at 0 and a one-byte `before`, the unsigned
    // subtraction would wrap round and compare would throw.
    if (before && (at < before->size() || text.compare(at - before->size(), before->size(), *before) != 0))
        return false;
    // At most this equals the text's length, a position compare accepts: after a bare "%1" it sees
    // an empty piece, which differs from the mark.
    const size_t rest = at + 2;
    return !after || text.compare(rest, after->size(), *after) == 0;
}

// A text that passes kBothParentheses also passes kRightParenthesis, so a rule that uses both has
// to list the former first.
enum class Test { kBothParentheses, kRightParenthesis, kPeriod, kPlain };

bool holds(Test test, const std::string& text)
{
    switch (test) {
    case Test::kBothParentheses:
        return marker_around(text, "(", ")") || marker_around(text, "\xEF\xBC\x88", "\xEF\xBC\x89");
    case Test::kRightParenthesis:
        return marker_around(text, std::nullopt, ")") || marker_around(text, std::nullopt, "\xEF\xBC\x89");
    case Test::kPeriod:
        return marker_around(text, std::nullopt, ".") || marker_around(text, std::nullopt, "\xEF\xBC\x8E");
    case Test::kPlain:
        return text == "%1";
    }
    return false;
}

struct Choice {
    Test test;
    const char* scheme;
};

// The schemes of the numbering formats: the first test that holds decides, else the fallback.
struct SchemeRule {
    // No format stands in two rules; numbering_scheme stops at the first rule that has it, so a
    // second entry would have no effect.
    std::vector<LevelNumFmt> formats;
    std::vector<Choice> choices;
    const char* fallback;
};

using F = LevelNumFmt;
using T = Test;

// Built at the first call and kept until the program ends. For decimal, "%1)" gives arabicParenR
// and "No. %1" the fallback arabicPeriod; for upperRoman even a bare "%1" gives romanUcPeriod.
const std::vector<SchemeRule>& scheme_rules()
{
    static const std::vector<SchemeRule> rules = {
        {{F::decimal, F::decimalEnclosedFullstop},
         {{T::kBothParentheses, "arabicParenBoth"}, {T::kRightParenthesis, "arabicParenR"},
          {T::kPeriod, "arabicPeriod"}, {T::kPlain, "arabicPlain"}},
         "arabicPeriod"},
        {{F::decimalHalfWidth, F::decimalZero},
         {{T::kBothParentheses, "arabicParenBoth"}, {T::kRightParenthesis, "arabicParenR"},
          {T::kPeriod, "arabicPeriod"}},
         "arabicPlain"},
        {{F::decimalFullWidth, F::decimalFullWidth2},
         {{T::kBothParentheses, "arabicParenBoth"}, {T::kRightParenthesis, "arabicParenR"},
          {T::kPeriod, "arabicDbPeriod"}},
         "arabicDbPlain"},
        {{F::upperRoman}, {{T::kBothParentheses, "romanUcParenBoth"}, {T::kRightParenthesis, "romanUcParenR"}},
         "romanUcPeriod"},
        {{F::lowerRoman}, {{T::kBothParentheses, "romanLcParenBoth"}, {T::kRightParenthesis, "romanLcParenR"}},
         "romanLcPeriod"},
        {{F::upperLetter}, {{T::kBothParentheses, "alphaUcParenBoth"}, {T::kRightParenthesis, "alphaUcParenR"}},
         "alphaUcPeriod"},
        {{F::lowerLetter}, {{T::kBothParentheses, "alphaLcParenBoth"}, {T::kRightParenthesis, "alphaLcParenR"}},
         "alphaLcPeriod"},
        {{F::ideographDigital, F::taiwaneseDigital, F::chineseCounting, F::chineseCountingThousand},
         {{T::kPeriod, "ea1ChsPeriod"}},
         "ea1ChsPlain"},
        {{F::japaneseCounting, F::japaneseLegal, F::japaneseDigitalTenThousand, F::koreanDigital, F::koreanCounting,
          F::koreanLegal, F::koreanDigital2},
         {{T::kPeriod, "ea1JpnKorPeriod"}},
         "ea1JpnKorPlain"},
        {{F::decimalEnclosedCircle}, {}, "circleNumDbPlain"},
        {{F::decimalEnclosedParen}, {{T::kRightParenthesis, "arabicParenR"}}, "arabicParenBoth"},
        {{F::decimalEnclosedCircleChinese}, {}, "circleNumWdBlackPlain"},
        {{F::hindiVowels, F::hindiConsonants}, {}, "hindiAlphaPeriod"},
        {{F::hindiNumbers, F::hindiCounting}, {{T::kRightParenthesis, "hindiNumParenR"}}, "hindiNumPeriod"},
        {{F::thaiLetters}, {{T::kRightParenthesis, "thaiAlphaParenR"}}, "thaiAlphaPeriod"},
        {{F::thaiNumbers, F::thaiCounting}, {{T::kRightParenthesis, "thaiNumParenR"}}, "thaiNumPeriod"},
    };
    return rules;
}

bool equals_ignoring_case(const std::string& a, const char* b)
{
    // The equal sizes keep std::equal inside `other`, as it is given no end for the second range;
    // the casts keep tolower away from negative char values, for which it is undefined.
    const std::string_view other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool is_wingdings(const std::string& font)
{
    for (const char* name : {"Wingdings", "Wingdings 2", "Wingdings 3"})
        if (equals_ignoring_case(font, name))
            return true;
    return false;
}

// Gives the hex form a:srgbClr takes, without "#" and in capitals: "#1f4e79" becomes "1F4E79", and
// no colour at all becomes black.
std::string marker_color(const std::string& color)
{
    if (color.empty())
        return "000000";
    std::string text = color.front() == '#' ? color.substr(1) : color;
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The number format picks the rule and the level text picks the scheme within it. An empty result
// means that no rule has the format; add_list then writes the list as text, unless it is bulleted.
std::string SlideWriter::numbering_scheme(const ListLevelStyle& level)
{
    for (const SchemeRule& rule : scheme_rules()) {
        if (std::find(rule.formats.begin(), rule.formats.end(), level.num_fmt) == rule.formats.end())
            continue;
        for (const Choice& choice : rule.choices)
            if (holds(choice.test, level.level_text))
                return choice.scheme;
        return rule.fallback;
    }
    return {};
}

// Chooses among three forms: without levels each item becomes a text box of its own, with a format
// that has no scheme the list's whole text becomes one, and otherwise one box takes a paragraph
// per item.
void SlideWriter::add_list(ListObject* list)
{
    if (!list)
        return;
    if (list->numbering.levels.empty()) {
        for (TextObject& item : list->items)
            add_text(&item);
        return;
    }
    // The first level styles all the items; deeper levels are not read.
    const ListLevelStyle& level = list->numbering.levels.front();
    const std::string scheme = numbering_scheme(level);
    const bool wingdings = is_wingdings(level.ascii_font) || is_wingdings(level.east_asian_font);
    const bool bulleted = level.num_fmt == kNumFmtBullet;
    if (!bulleted && scheme.empty()) {
        add_text(&list->text);
        return;
    }
    // A number format in a Wingdings font is neither bulleted nor numbered, so its paragraphs
    // carry no marker.
    const bool numbered = !bulleted && !wingdings;

    const Rect& r = list->position;
    const double width = r.x1 - r.x0;
    pugi::xml_node tree = shape_tree();
    if (!tree)
        return;
    // Five percent wider than the list, 420 points for 400, which gives lines that come out
    // slightly wider in the viewer room before they wrap.
    pugi::xml_node body = append_text_box(tree, Pt2Emu(r.x0), Pt2Emu(r.y0), Pt2Emu(width * 1.05), Pt2Emu(r.y1 - r.y0));

    std::string font = level.east_asian_font.empty() ? level.ascii_font : level.east_asian_font;
    // The bullet written is the translated one, so the symbol font must not be named for it: there
    // the same code would show another sign.
    if (bulleted && wingdings)
        font.clear();
    std::string bullet = level.level_text.empty() ? "\xE2\x80\xA2" : level.level_text;
    if (wingdings)
        bullet = translate_wingdings(bullet);

    for (size_t k = 0; k < list->items.size(); ++k) {
        const TextObject& item = list->items[k];
        const float height = largest_line_height(item);
        pugi::xml_node paragraph = body.append_child("a:p");
        pugi::xml_node properties = paragraph.append_child("a:pPr");
        if (level.hanging > 0)
            properties.append_attribute("indent") = -Pt2Emu(level.hanging);
        properties.append_attribute("algn") = "l";
        // The larger value is cut to whole points before the factor: 14.6 gives 1400, not 1460.
        set_line_spacing(properties, item, 100L * long(std::max(height, item.line_spacing)));
        // Space before the first item and after the last is dropped, since the box itself is set
        // at the list's position.
        if (item.space_before > 0 && k > 0)
            set_spacing(properties, "a:spcBef", std::lround(item.space_before * 100));
        if (item.space_after > 0 && k + 1 < list->items.size())
            set_spacing(properties, "a:spcAft", std::lround(item.space_after * 100));
        if (bulleted || numbered) {
            // The children of a:pPr have a fixed order in DrawingML: spacing, then the marker's
            // colour, size and font, then the marker. Moving one of these blocks makes the slide
            // invalid.
            properties.append_child("a:buClr").append_child("a:srgbClr").append_attribute("val") =
                marker_color(level.color).c_str();
            // Hundredths of a point. The factor 50 treats font_size as half-points: 21 gives 1050,
            // that is 10.5 points. Without it the item's line height serves, and without that 12
            // points.
            const long size = level.font_size > 0 ? long(level.font_size * 50)
                              : height > 0        ? std::lround(height * 100)
                                                  : 1200L;
            properties.append_child("a:buSzPts").append_attribute("val") = size;
            if (!font.empty())
                properties.append_child("a:buFont").append_attribute("typeface") = font.c_str();
            if (bulleted) {
                properties.append_child("a:buChar").append_attribute("char") = bullet.c_str();
            } else {
                pugi::xml_node number = properties.append_child("a:buAutoNum");
                number.append_attribute("type") = scheme.c_str();
                // A list starts at 1 by default, so startAt is written from 2 on.
                if (level.start >= 2)
                    number.append_attribute("startAt") = level.start;
            }
        }
        for (const TextLine& line : item.lines)
            add_line_runs(paragraph, line);
    }
}

}  // namespace nimppt
