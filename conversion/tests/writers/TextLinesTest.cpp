// Contents and index lines as the flowing writers keep them: the dots that lead an entry to its
// page references are found and taken out, whatever spans they fall in, and nothing else is.

#include <gtest/gtest.h>

#include <optional>

#include "conversion/writers/common/text_lines.h"

using namespace nimbra::base;
using nimbra::writers::split_dot_leader;

namespace orlo::test {
namespace {

// A line of the given span texts, each span 10 points per byte wide, from x = 100.
TextLine lineOf(const std::vector<std::string>& texts)
{
    TextLine line;
    float x = 100;
    for (const std::string& text : texts) {
        TextSpan span;
        span.text = text;
        span.rect = Rect{x, 100, x + 10 * float(text.size()), 110};
        x = span.rect.x1;
        line.spans.push_back(span);
    }
    line.rect = Rect{100, 100, x, 110};
    return line;
}

// The spans' texts joined by "|", a tab shown as "->".
std::string shown(const TextLine& line)
{
    std::string out;
    for (const TextSpan& span : line.spans)
        out += (out.empty() ? "" : "|") + std::string(span.tab_index > 0 ? "->" : "") + span.text;
    return out;
}

TEST(TextLinesTest, DotLeadersGiveWayToATab)
{
    const struct Case {
        std::vector<std::string> spans;
        const char* expected;  // nullptr: no leader
    } cases[] = {
        {{"6.5 mktex scripts", " . . . . . . . . ", "31"}, "6.5 mktex scripts|->31"},
        {{"fontmaps . . . . . . . . 33"}, "fontmaps|->33"},
        {{"kpathsea_find_file . . . . . . 29, 36 "}, "kpathsea_find_file|->29, 36 "},
        {{"Preface", "...........", "iv"}, "Preface|->iv"},
        {{"Knuth, Donald E. . . . . . . 1"}, "Knuth, Donald E.|->1"},  // the stop of the name stays
        {{"Overview \xE2\x80\xA6\xE2\x80\xA6 12"}, "Overview|->12"},           // ellipses
        {{"Index", " . . . . ", "45\xE2\x80\x93", "47"}, "Index|->45\xE2\x80\x93|47"},  // a range over spans
        {{". . . . . . 7"}, "->7"},                          // the dots of a wrapped entry
        {{"see section 4.2. . . 8"}, nullptr},                // three dots are an ellipsis, not a leader
        {{"The total . . . . . is more"}, nullptr},           // words, not references, after the dots
        {{"version 1.2.3.4.5"}, nullptr},
        {{"plain words 42"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spans.front());
        const auto leader = split_dot_leader(lineOf(c.spans));
        ASSERT_EQ(leader.has_value(), c.expected != nullptr) << (leader ? shown(leader->line) : "");
        if (!leader)
            continue;
        EXPECT_EQ(shown(leader->line), c.expected);
        EXPECT_GE(leader->leader_left, 100.0f);
        EXPECT_LT(leader->leader_left, leader->right);
        EXPECT_EQ(leader->right, lineOf(c.spans).rect.x1);
        EXPECT_TRUE(leader->line.line_break);
    }
}

// An entry without dots whose page number stands flush with the dotted entries' references ends
// there as they do; a line short of their edge, without a number, a number alone and a dotted
// line (which the leader split ends) do not.
TEST(TextLinesTest, EntriesFlushWithTheLeadersReferencesEnd)
{
    const struct Case {
        std::vector<std::string> spans;
        float right;  // the dotted entries' references' right edge
        bool ends;
    } cases[] = {
        {{"1 Introduction 6"}, 260, true},
        {{"1 Introduction", " 16"}, 270, true},
        {{"1 Introduction 6"}, 300, false},
        {{"1 Introduction ab"}, 270, false},
        {{"          16"}, 220, false},
        {{"Intro . . . . . 6"}, 270, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spans.front());
        EXPECT_EQ(nimbra::writers::ends_at_leader_stop(lineOf(c.spans), {150, c.right}), c.ends);
    }
}

TEST(TextLinesTest, BulletsStartTheirItems)
{
    const struct Case {
        std::vector<std::string> spans;
        bool bullet;
    } cases[] = {
        {{"\xE2\x80\xA2 Blank lines are ignored."}, true},
        {{"  ", "\xE2\x80\xA2", "Dviljk"}, true},
        {{"\xE2\x97\xA6 second level"}, true},
        {{"\xE2\x96\xB6 beamer: regular slides"}, true},  // beamer's triangle
        {{"  ", "\xE2\x96\xB6", " trans: slides"}, true},
        {{"\xE2\x96\xB7 White space"}, true},  // white, of another slide class
        {{"\xE2\x96\xB8 small"}, true},
        {{"\xE2\x96\xBA pointer"}, true},
        {{"\xE2\x96\xB6" "glued"}, false},
        {{"\xE2\x80\xA2" "bold"}, false},  // a symbol glued to a word
        {{"- a dash"}, false},
        {{"items \xE2\x80\xA2 inside"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nimbra::writers::starts_with_bullet(lineOf(c.spans)), c.bullet) << c.spans.back();
}

// A word broken at a line's end is found where the next line goes on with it in lower case, and
// only there: each writer joining the lines once left "rec- ommended" in the middle of its line.
TEST(TextLinesTest, BrokenWordsAreFoundAtTheLineEnd)
{
    const struct Case {
        std::vector<std::string> line, next;
        std::optional<size_t> kept;
    } cases[] = {
        {{"and rec-"}, {"ommended"}, 7},
        {{"and rec- "}, {"ommended"}, 7},
        {{"and rec", "-"}, {" ", "ommended"}, 0},  // the hyphen in a span of its own
        {{"Jo-"}, {"\xC3\xA9l"}, 2},
        {{"pages 1-"}, {"2"}, std::nullopt},
        {{"the R-"}, {"Forge"}, std::nullopt},
        {{"a dash --"}, {"more"}, std::nullopt},
        {{"word"}, {"next"}, std::nullopt},
        {{"-"}, {"next"}, std::nullopt},
        {{"rec-"}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nimbra::writers::broken_word_end(lineOf(c.line), lineOf(c.next)), c.kept) << c.line.front();
}

// A line of a justified text reaches its measure where its right end is within half an em of the
// middle right end of the lines that run on: a line set past the edge (a long address) moves
// that edge not, and with every line ended short the rightmost end is the edge.
TEST(TextLinesTest, LinesReachTheMeasureOfTheFullOnes)
{
    struct Line {
        float x1;
        bool ends_short;
    };
    const struct Case {
        const char* name;
        std::vector<Line> lines;
        size_t line;
        bool reaches;
    } cases[] = {
        {"an indented first line taken for short", {{300, true}, {300, false}, {300, false}, {200, false}}, 0, true},
        {"a heading run in", {{150, true}, {300, false}, {300, false}, {200, false}}, 0, false},
        {"within half an em", {{296, true}, {300, false}, {300, false}, {200, false}}, 0, true},
        {"a line past the edge beside", {{300, true}, {340, false}, {300, false}, {300, false}, {200, false}}, 0, true},
        {"the rightmost of lines all ended short", {{300, true}, {250, true}, {200, false}}, 0, true},
        {"a shorter one of them", {{300, true}, {250, true}, {200, false}}, 1, false},
    };
    for (const Case& c : cases) {
        TextObject text;
        for (const Line& l : c.lines) {
            TextLine line = lineOf({"words"});
            line.rect.x1 = line.spans.back().rect.x1 = l.x1;
            line.spans.back().style.font_size = 10;
            line.line_break = l.ends_short;
            text.lines.push_back(line);
        }
        EXPECT_EQ(nimbra::writers::reaches_measure(text, c.line), c.reaches) << c.name;
    }
}

}  // namespace
}  // namespace orlo::test
