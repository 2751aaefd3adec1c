// Candidate collection and match finalisation of list-marker recognition.

#include <gtest/gtest.h>

#include "conversion/utils/nim_list_utils.h"

namespace {

using namespace nimbra::utils;
using F = nimbra::base::LevelNumFmt;

// Reduced copy of a Candidate that can be compared and printed. The value field is left out
// because multibyte() checks it separately. Offsets are byte positions with an exclusive end: "①"
// takes three bytes, so it spans 0..3.
struct Cand {
    F fmt;
    size_t start, end;
    int priority;
    std::string token;
    bool operator==(const Cand&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Cand& c)
{
    return os << "{" << int(c.fmt) << " " << c.start << ".." << c.end << " p" << c.priority << " '" << c.token << "'}";
}

// Runs collectMultibyteTokens on an empty output vector and checks the range of each candidate
// before copying it, so the rows of the test below check start <= end <= text length along the
// way.
std::vector<Cand> multibyte(const std::string& text, const NumberingOptions* options)
{
    std::vector<Candidate> out;
    collectMultibyteTokens(text, out, options);
    std::vector<Cand> cands;
    for (const auto& c : out) {
        EXPECT_LE(c.start, c.end);
        EXPECT_LE(c.end, text.size());
        // -1 marks a value that is not worked out yet: this collector reports the token, and
        // finalizeMatch turns it into a number later, as "3" into 3 in LevelTextsAndContent.
        EXPECT_EQ(c.value, -1);
        cands.push_back({c.fmt, c.start, c.end, c.priority, c.token});
    }
    return cands;
}

// Expected lists follow collection order, not text order: in "②①②" the ① at 3..6 comes before both
// ②. One text can match twice, as "（1二）" does with the bracket match 3..7 and the bare numeral
// 4..7. A range can be wider than its token: "12．" gives token "12" but ends at 5, two digits plus
// a three-byte stop.
TEST(ListMarkerMultibyte, FamiliesAndTheirOrder)
{
    // The default extra bullets repeat •, which is then found twice: most rows go without them.
    NumberingOptions defaults;
    defaults.extra_bullets.clear();
    NumberingOptions noBrackets = defaults;
    noBrackets.allow_bracketed_bullets = false;
    NumberingOptions anywhere = defaults;
    // Lifts the line-start condition, so the • in "a • b" counts at 2..5. In "a\n  • b" it is
    // found either way, since a newline inside the text opens a new line and the spaces before the
    // bullet are skipped; two bytes plus two spaces put it at 4.
    anywhere.bullets_at_line_start = false;
    const NumberingOptions twice;
    struct Row {
        std::string text;
        const NumberingOptions* options;
        std::vector<Cand> expected;
    } rows[] = {
        {"", nullptr, {}},
        {"①", nullptr, {{F::decimalEnclosedCircle, 0, 3, 58, "①"}}},
        {"②①②", nullptr, {{F::decimalEnclosedCircle, 3, 6, 58, "①"}, {F::decimalEnclosedCircle, 0, 3, 58, "②"},
                            {F::decimalEnclosedCircle, 6, 9, 58, "②"}}},
        {"１２", nullptr, {{F::decimalFullWidth, 0, 6, 57, "１２"}}},
        {"12．", nullptr, {{F::decimalEnclosedFullstop, 0, 5, 62, "12"}}},
        {"１２．", nullptr, {{F::decimalFullWidth, 0, 6, 57, "１２"}}},
        {"ⅡⅢ", nullptr, {{F::upperRoman, 0, 6, 71, "ⅡⅢ"}}},
        {"Ⅱⅲ", nullptr, {{F::upperRoman, 0, 3, 71, "Ⅱ"}, {F::lowerRoman, 3, 6, 71, "ⅲ"}}},
        {"（１）", nullptr, {{F::decimalFullWidth, 3, 6, 57, "１"}, {F::decimalEnclosedParen, 3, 6, 82, "１"}}},
        {"( 1 )", nullptr, {{F::decimalEnclosedParen, 1, 4, 82, " 1 "}}},
        {"（一）", nullptr, {{F::chineseCounting, 3, 6, 56, "一"}}},
        {"（1二）", nullptr, {{F::chineseCounting, 3, 7, 82, "1二"}, {F::chineseCounting, 4, 7, 56, "二"}}},
        {"（1贰）", nullptr, {{F::ideographTraditional, 3, 7, 82, "1贰"}, {F::ideographTraditional, 4, 7, 56, "贰"}}},
        {"(1a)", nullptr, {}},
        {"(1", nullptr, {}},
        {"()", nullptr, {}},
        {"• x", &defaults, {{F::bullet, 0, 3, 75, "•"}}},
        {"•x", &defaults, {}},
        {"a • b", &anywhere, {{F::bullet, 2, 5, 75, "•"}}},
        {"a • b", &defaults, {}},
        {"a\n  • b", &defaults, {{F::bullet, 4, 7, 75, "•"}}},
        {"a\n  • b", &anywhere, {{F::bullet, 4, 7, 75, "•"}}},
        {"(•) x", &defaults, {{F::bullet, 0, 5, 76, "(•)"}}},
        {"(•) x", &noBrackets, {}},
        {"• x", &twice, {{F::bullet, 0, 3, 75, "•"}, {F::bullet, 0, 3, 75, "•"}}},
        {"十二", nullptr, {{F::chineseCounting, 0, 6, 56, "十二"}}},
        {"贰拾", nullptr, {{F::ideographTraditional, 0, 6, 56, "贰拾"}}},
        {"十二月", nullptr, {{F::chineseCounting, 0, 6, 56, "十二"}}},
        {"١٢", nullptr, {{F::arabicAlpha, 0, 4, 81, "١٢"}}},
        // A digit after an odd number of bytes is found as well.
        {"a١", nullptr, {{F::arabicAlpha, 1, 3, 81, "١"}}},
        {"ب", nullptr, {{F::arabicAbjad, 0, 2, 66, "ب"}, {F::arabicAlpha, 0, 2, 65, "ب"}}},
        {"א", nullptr, {{F::hebrew1, 0, 2, 51, "א"}, {F::hebrew2, 0, 2, 50, "א"}}},
        {"ก", nullptr, {{F::thaiLetters, 0, 3, 54, "ก"}}},
        {"๑๒", nullptr, {{F::thaiNumbers, 0, 6, 58, "๑๒"}}},
        {"१२", nullptr, {{F::hindiNumbers, 0, 6, 58, "१२"}}},
        {"가", nullptr, {{F::ganada, 0, 3, 53, "가"}}},
        {"ㄱ", nullptr, {{F::chosung, 0, 3, 52, "ㄱ"}}},
        {"я", nullptr, {{F::russianLower, 0, 2, 49, "я"}}},
        {"Я", nullptr, {{F::russianUpper, 0, 2, 49, "Я"}}},
        {"㈢", nullptr, {{F::decimalEnclosedCircleChinese, 0, 3, 58, "㈢"}}},
        // Cut sequences match nothing.
        {"\xE2\x91", nullptr, {}},
        {"\xEF\xBC\x88" "1", nullptr, {}},
        {"\xE0\xB8", nullptr, {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(multibyte(row.text, row.options), row.expected) << row.text;
}

// Keeps the candidates with priority 85, which the rows below use to single out the dotted number
// from whatever else the line yields. An empty result therefore means no dotted number, not a line
// without candidates.
std::vector<Cand> dotted(const std::string& line)
{
    std::vector<Candidate> out;
    collectAllCandidatesRaw(line, nullptr, out);
    std::vector<Cand> found;
    for (const auto& c : out)
        if (c.priority == 85)
            found.push_back({c.fmt, c.start, c.end, c.priority, c.token});
    return found;
}

// An accepted number may follow indentation, even the three-byte U+3000: "１．２" then runs from 3 to
// 12. Six levels are accepted and seven refused. What follows the number can also refuse it: a
// unit as in "1.2 GHz", a letter joined to it as in "1.2x", or text after a dash, though a dash
// that ends the line does no harm.
TEST(ListMarkerCandidates, DottedNumberAtLineStart)
{
    struct Row {
        std::string line;
        std::vector<Cand> expected;
    } rows[] = {
        {"1.2.3 Methods", {{F::decimal, 0, 5, 85, "1.2.3"}}},
        {"  1.2 Intro", {{F::decimal, 2, 5, 85, "1.2"}}},
        {"\u3000１．２ Intro", {{F::decimal, 3, 12, 85, "１．２"}}},
        {"12.05 Meeting", {}},
        {"1.2 GHz", {}},
        {"1.2 Analysis", {}},
        {"see 1.2 below", {}},
        {"7. Seven", {}},
        {"1.2.3.4.5.6.7 deep", {}},
        {"1.2.3.4.5.6 deep", {{F::decimal, 0, 11, 85, "1.2.3.4.5.6"}}},
        {"1.2–3 range", {}},
        {"1.2– end", {}},
        {"1.2–", {{F::decimal, 0, 3, 85, "1.2"}}},
        {"1.2x", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dotted(row.line), row.expected) << row.line;
}

TEST(ListMarkerCandidates, PatternWordAndFilterCandidates)
{
    // Raw collection keeps overlapping finds: "105" yields the zero-led "05" at offset 1 as well
    // as the whole number. The indexed checks pin down their order too.
    std::vector<Candidate> out;
    collectAllCandidatesRaw("105", nullptr, out);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0].fmt, F::decimalZero);
    EXPECT_EQ(out[0].token, "05");
    EXPECT_EQ(out[0].start, 1u);
    EXPECT_EQ(out[1].fmt, F::decimal);
    EXPECT_EQ(out[1].token, "105");

    out.clear();
    collectAllCandidatesRaw("One apple", nullptr, out);
    bool word = false;
    for (const auto& c : out) {
        if (c.fmt == F::cardinalText) {
            word = true;
            EXPECT_EQ(c.priority, 62);
            EXPECT_EQ(c.token, "One");
        }
        if (c.fmt == F::upperLetter || c.fmt == F::lowerLetter) {
            EXPECT_GT(c.value, 0);  // letter values are filled in at once
        }
    }
    EXPECT_TRUE(word);

    out.clear();
    // Case decides here: "first" scores 61 and "Second" 62, while "ONE" and "oNe" give nothing,
    // which leaves two results from four words.
    collectEnglishWordTokens("first ONE oNe Second", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].fmt, F::ordinalText);
    EXPECT_EQ(out[0].priority, 61);
    EXPECT_EQ(out[1].token, "Second");
    EXPECT_EQ(out[1].priority, 62);

    NumberingOptions onlyDecimal;
    onlyDecimal.allow_all_formats = false;
    onlyDecimal.allowed_formats = {F::decimal};
    out.clear();
    collectAllCandidatesRaw("1.2 iv One x 3", &onlyDecimal, out);
    ASSERT_FALSE(out.empty());
    for (const auto& c : out)
        EXPECT_EQ(c.fmt, F::decimal);

    EXPECT_TRUE(startsWithAnyUnit("GHz"));
    EXPECT_TRUE(startsWithAnyUnit("°C x"));
    EXPECT_FALSE(startsWithAnyUnit("H"));
    int v = -1;
    EXPECT_TRUE(isFullWidthDigitAt("a７", 1, &v));
    EXPECT_EQ(v, 7);
    // A full-width digit takes three bytes and two are left after the "a", so the answer is no
    // even though those bytes begin like one.
    EXPECT_FALSE(isFullWidthDigitAt("a\xEF\xBC", 1, &v));
}

// One call of finalizeMatch with the results expected from it. The last Candidate field is -1 in
// each row, so the number has to come from the token; a refused match is expected to have empty
// texts, content_start -1 and value 0.
struct FinalRow {
    std::string line;
    Candidate cand;
    const NumberingOptions* options;
    bool matched;
    std::string level_text;
    std::string rest;
    int content_start;
    int value;
};

TEST(ListMarkerFinalise, LevelTextsAndContent)
{
    NumberingOptions parser;
    // Ends the level text at the marker, as "%1." shows; with null options the rest of the line
    // stays in it, as in "%1. Apples".
    parser.build_template = true;
    NumberingOptions spaced = parser;
    // The space after the marker stays in the level text: "iv. . x" gives "%1. " instead of "%1.".
    // The content start is 6 in both cases, past the stray second stop.
    spaced.keep_space = true;
    // Bracket formats give the same level text whether the range covers "(2)", 0..3, or just the
    // digit, 1..2, and "2)" also becomes "(%1)". In a dotted number each part gets its placeholder
    // and the value is the last part, so "1.2.3" gives "%1.%2.%3" and 3. A hyphen joined to a
    // word, as in "One-third", refuses the match, while the spaced one in "One - two" is a
    // separator.
    const FinalRow rows[] = {
        {"3. Apples", {F::decimal, 0, 1, 80, "3", false, -1}, nullptr, true, "%1. Apples", "Apples", 3, 3},
        {"1. Apples", {F::decimalEnclosedFullstop, 0, 2, 62, "1.", true, -1}, &parser, true, "%1.", "Apples", 3, 1},
        {"(2) Pears", {F::decimalEnclosedParen, 0, 3, 82, "(2)", false, -1}, &parser, true, "(%1)", "Pears", 4, 2},
        {"(2) Pears", {F::decimalEnclosedParen, 1, 2, 82, "2", false, -1}, &parser, true, "(%1)", "Pears", 4, 2},
        {"2) Pears", {F::decimalEnclosedParen, 0, 2, 81, "2)", false, -1}, &parser, true, "(%1)", "Pears", 3, 2},
        {"（３）梨", {F::decimalEnclosedParen, 3, 6, 82, "３", false, -1}, &parser, true, "（%1）", "梨", 9, 3},
        {"(一 总则", {F::chineseCounting, 1, 4, 56, "一", false, -1}, &parser, true, "%1", "总则", 5, 1},
        {"1.2.3 Methods", {F::decimal, 0, 5, 85, "1.2.3", false, -1}, &parser, true, "%1.%2.%3", "Methods", 6, 3},
        {"1.2.3. Methods", {F::decimal, 0, 5, 85, "1.2.3", false, -1}, &parser, true, "%1.%2.%3.", "Methods", 7, 3},
        {"One-third of the cases", {F::cardinalText, 0, 3, 62, "One", false, -1}, &parser, false, "", "", -1, 0},
        {"One - two", {F::cardinalText, 0, 3, 62, "One", false, -1}, &parser, true, "%1-", "two", 6, 1},
        {"• item", {F::bullet, 0, 3, 75, "•", false, -1}, &spaced, true, "• ", "item", 4, 0},
        {"iv. . x", {F::lowerRoman, 0, 2, 69, "iv", false, -1}, &parser, true, "%1.", "x", 6, 4},
        {"iv. . x", {F::lowerRoman, 0, 2, 69, "iv", false, -1}, &spaced, true, "%1. ", "x", 6, 4},
        {"  c) x", {F::lowerLetter, 2, 3, 59, "c", false, -1}, &parser, true, "  %1)", "x", 5, 3},
        {"1st place", {F::ordinal, 0, 3, 65, "1st", true, -1}, &parser, true, "%1", "st place", 1, 1},
        {"2\u3009x", {F::decimal, 0, 1, 80, "2", false, -1}, nullptr, true, "%1\u3009x", "x", 4, 2},
    };
    for (const auto& row : rows) {
        const MatchResult r = finalizeMatch(row.line, row.cand, row.options);
        EXPECT_EQ(r.matched, row.matched) << row.line;
        EXPECT_EQ(r.level_text, row.level_text) << row.line;
        EXPECT_EQ(r.rest, row.rest) << row.line;
        EXPECT_EQ(r.content_start, row.content_start) << row.line;
        EXPECT_EQ(r.value, row.value) << row.line;
    }
}

}  // namespace
