// Records, token values and the ASCII marker patterns of list-marker recognition.

#include <gtest/gtest.h>

#include <regex>

#include "conversion/utils/nim_list_utils.h"

namespace {

using namespace nimbra::utils;
using F = nimbra::base::LevelNumFmt;

// Pins what callers get without setting anything, and the numbers behind the formats. The hex
// switch is off by default, so buildPatterns adds its hex entry only for a caller that turns it
// on.
TEST(ListMarkerModel, DefaultsAndFormatValues)
{
    const NumberingOptions o;
    EXPECT_TRUE(o.two_pass);
    EXPECT_TRUE(o.allow_all_formats);
    EXPECT_FALSE(o.allow_hex);
    EXPECT_FALSE(o.build_template);
    EXPECT_EQ(o.extra_bullets.size(), 98u);

    // An empty result uses -1 for its three offsets, since 0 is a real offset at the start of a
    // line. Its value is 0, the same number parseTokenValue gives for a token it can't read, so
    // matched has to be tested first.
    const MatchResult none;
    EXPECT_FALSE(none.matched);
    EXPECT_EQ(int(none.fmt), 46);
    EXPECT_EQ(none.value, 0);
    EXPECT_EQ(none.start, -1);
    EXPECT_EQ(none.end, -1);
    EXPECT_EQ(none.content_start, -1);

    // These numbers are fixed on purpose: a new enumerator placed before one of these would shift
    // it and fail here. The one-byte size limits the enum to 256 values.
    EXPECT_EQ(int(F::bullet), 23);
    EXPECT_EQ(int(F::chineseCounting), 37);
    EXPECT_EQ(int(F::chineseCountingThousand), 38);
    EXPECT_EQ(int(F::thaiCounting), 58);
    EXPECT_EQ(sizeof(F), 1u);
    EXPECT_EQ(nimbra::base::kNumFmtBullet, F::bullet);
}

TEST(ListMarkerModel, CandidateOrderAndResultEquality)
{
    // The start offset is compared first: early begins at 0 and goes before late at 1, although
    // its fourth field is 10 against 90. With equal starts the longer candidate wins, so 0-3 goes
    // before 0-1. When start, end and that fourth field are all equal, the order still has to be
    // definite, and upperRoman goes before lowerLetter.
    const Candidate early{F::lowerLetter, 0, 1, 10, "a", false, -1};
    const Candidate late{F::decimal, 1, 2, 90, "1", false, -1};
    EXPECT_TRUE(candidateBefore(early, late));
    EXPECT_FALSE(candidateBefore(late, early));
    const Candidate longer{F::decimal, 0, 3, 10, "123", false, -1};
    EXPECT_TRUE(candidateBefore(longer, early));
    const Candidate lowerFmt{F::upperRoman, 0, 1, 10, "I", false, -1};
    EXPECT_TRUE(candidateBefore(lowerFmt, early));

    // Equality serves to tell whether two lines share a marker style, not whether they are
    // identical. The value (3 against 0), the text and the bold flag differ here and the results
    // stay equal; changing level_text from "%1." to "(%1)" separates them.
    ListLineProcessResult a, b;
    a.match.matched = b.match.matched = true;
    a.match.level_text = b.match.level_text = "%1.";
    a.match.value = 3;
    a.text = "x";
    b.style.bold = true;
    EXPECT_TRUE(a == b);
    b.match.level_text = "(%1)";
    EXPECT_FALSE(a == b);
}

// One expectation for parseTokenValue. A value of 0 covers both a token that doesn't fit its
// format and a true zero, so the two can't be told apart from the result.
struct ValueRow {
    F fmt;
    const char* token;
    int value;
};

TEST(ListMarkerValues, TokenValuesByFormat)
{
    // A dotted decimal yields its last segment: "1.2.3" gives 3 and "2.10" gives 10. A leading
    // blank is accepted there but not before a plain number, and a segment of four digits fails,
    // so "1000" is 1000 while "1000.1" is 0. Roman values aren't checked for form: "IIX" gives 10
    // - 1 - 1 = 8. In Chinese numbers a later digit replaces an unused one, so 一二 is 2, while
    // units add up, so 十十 is 20. Mixed digit scripts give 0.
    const ValueRow rows[] = {
        {F::decimal, "", 0}, {F::hex, "1F", 0}, {F::bullet, "•", 0},
        {F::decimal, "12", 12}, {F::decimal, "1.2.3", 3}, {F::decimal, "2.10", 10}, {F::decimal, " 1.2", 2},
        {F::decimal, "1.2)", 2}, {F::decimal, "1.", 0}, {F::decimal, "1..2", 0}, {F::decimal, " 12", 0},
        {F::decimal, "1000", 1000}, {F::decimal, "1000.1", 0}, {F::decimal, "99999999999", 0},
        {F::decimal, "１２", 0}, {F::decimal, "007", 7},
        {F::ordinal, "3", 3}, {F::ordinal, "3rd", 0}, {F::numberInDash, "-3-", 0},
        {F::decimalFullWidth, "１２", 12}, {F::decimalFullWidth, "12", 0}, {F::decimalFullWidth, "１2", 0},
        {F::decimalEnclosedParen, "(3)", 3}, {F::decimalEnclosedParen, "( 1 2 )", 12},
        {F::decimalEnclosedParen, "（３）", 3}, {F::decimalEnclosedParen, "(三)", 3},
        {F::decimalEnclosedParen, "(十)", 0}, {F::decimalEnclosedParen, "(a)", 0}, {F::decimalEnclosedParen, "()", 0},
        {F::upperRoman, "XIV", 14}, {F::lowerRoman, "xiv", 14}, {F::upperRoman, "Ⅳ", 4}, {F::lowerRoman, "ⅻ", 12},
        {F::upperRoman, "IIX", 8}, {F::upperRoman, "Ⅼ", 0}, {F::upperRoman, "X1", 0}, {F::upperRoman, "MCMXC", 1990},
        // Letters outside I V X L C D M have no Roman value instead of failing.
        {F::upperRoman, "A", 0}, {F::lowerRoman, "xz", 0},
        {F::chineseCounting, "十", 10}, {F::chineseCounting, "二十", 20}, {F::chineseCounting, "二十一", 21},
        {F::ideographTraditional, "一百零五", 105}, {F::ideographTraditional, "壹佰贰拾", 120},
        {F::chineseCounting, "一二", 2}, {F::chineseCounting, "十十", 20}, {F::chineseCounting, "〇", 0},
        {F::chineseCounting, "万", 0}, {F::chineseCounting, "三千", 3000},
        {F::thaiNumbers, "๑๒", 12}, {F::hindiNumbers, "१२", 12}, {F::thaiNumbers, "๑2", 0}, {F::hindiNumbers, "१2", 0},
        {F::arabicAlpha, "١٢", 12}, {F::arabicAlpha, "ب", 2}, {F::arabicAlpha, "ف", 20}, {F::arabicAlpha, "ي", 28},
        {F::arabicAbjad, "ج", 3}, {F::arabicAlpha, "ت", 3}, {F::arabicAbjad, "ت", 22}, {F::arabicAbjad, "ي", 10},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parseTokenValue(row.fmt, row.token), row.value) << int(row.fmt) << " '" << row.token << "'";
}

TEST(ListMarkerValues, WordAndLetterSequences)
{
    // The value is the place in the format's own sequence. The iroha order here has no ゐ, so の
    // follows う directly at 25, and the Russian one has no ё, so я is 32. The Thai values run with
    // the code points from U+0E01, which puts ฮ (U+0E2E) at 46. Latin letters and number words
    // ignore case, Russian letters don't, and number words end at twenty.
    const ValueRow rows[] = {
        {F::aiueo, "あ", 1}, {F::aiueo, "ん", 46}, {F::aiueo, "ア", 0},
        {F::iroha, "い", 1}, {F::iroha, "う", 24}, {F::iroha, "の", 25}, {F::iroha, "ゑ", 42}, {F::iroha, "す", 46},
        {F::iroha, "ゐ", 0}, {F::iroha, "ん", 0}, {F::aiueoFullWidth, "ン", 46}, {F::irohaFullWidth, "ヱ", 42},
        {F::russianLower, "а", 1}, {F::russianLower, "я", 32}, {F::russianLower, "ё", 0}, {F::russianLower, "А", 0},
        {F::russianUpper, "А", 1}, {F::russianUpper, "Я", 32},
        {F::hebrew1, "א", 1}, {F::hebrew2, "ת", 22}, {F::hebrew1, "ך", 0},
        {F::decimalEnclosedCircle, "①", 1}, {F::decimalEnclosedCircle, "⑳", 20}, {F::decimalEnclosedCircle, "㉑", 0},
        {F::decimalEnclosedCircleChinese, "㈠", 1}, {F::decimalEnclosedCircleChinese, "㈩", 10},
        {F::ganada, "가", 1}, {F::ganada, "하", 14}, {F::chosung, "ㄱ", 1}, {F::chosung, "ㅎ", 14},
        {F::irohaFullWidth, "イ.", 0}, {F::decimalEnclosedCircle, "①)", 0},
        {F::lowerLetter, "c", 3}, {F::upperLetter, "c", 3}, {F::lowerLetter, "C", 3}, {F::lowerLetter, "aa", 0},
        {F::lowerLetter, "é", 0},
        {F::cardinalText, "three", 3}, {F::cardinalText, "TWENTY", 20}, {F::ordinalText, "Twentieth", 20},
        {F::cardinalText, "Twentieth", 0}, {F::ordinalText, "Third", 3}, {F::cardinalText, "twenty-one", 0},
        {F::cardinalText, "zero", 0}, {F::ordinalText, "third.", 0}, {F::chicago, "two", 2},
        {F::thaiLetters, "ก", 1}, {F::thaiLetters, "ค", 4}, {F::thaiLetters, "ฮ", 46}, {F::thaiLetters, "กข", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parseTokenValue(row.fmt, row.token), row.value) << int(row.fmt) << " '" << row.token << "'";
}

// Success needs at least two segments of up to three digits, with blanks around the dot and
// full-width forms allowed. Text behind the last segment is ignored, as in "1.2abc", but a
// dangling dot as in "1.2." rejects the token.
TEST(ListMarkerValues, DottedDecimalSegments)
{
    struct Row {
        const char* token;
        bool ok;
        std::vector<int> levels;
    } rows[] = {
        {"1.2.3", true, {1, 2, 3}}, {"1 . 2", true, {1, 2}}, {"１．２", true, {1, 2}}, {"1.2abc", true, {1, 2}},
        {"12", false, {}}, {"1.2.", false, {}}, {"1234.1", false, {}}, {"", false, {}}, {"   ", false, {}},
        {"1..2", false, {}},
    };
    for (const auto& row : rows) {
        std::vector<int> levels;
        EXPECT_EQ(parseDottedDecimalSegments(row.token, levels), row.ok) << row.token;
        // The vector is compared only on success; what a failed call leaves in it is not part of
        // the contract.
        if (row.ok) {
            EXPECT_EQ(levels, row.levels) << row.token;
        }
    }
}

TEST(ListMarkerValues, RomanValidatorsAgreeWithTheRomanExpression)
{
    // Form is checked here, unlike in parseTokenValue, and so is case. MMMMCMXCIX (4999, 10
    // letters) is accepted, while the 16 letters of MMMMDCCCLXXXVIII (4888) are refused although
    // the expression below would fit them.
    struct Row {
        const char* token;
        bool upper, lower;
    } rows[] = {
        {"XIV", true, false}, {"IIII", false, false}, {"IL", false, false}, {"MMMMCMXCIX", true, false},
        {"MMMMDCCCLXXXVIII", false, false}, {"xiv", false, true}, {"", false, false}, {"x1", false, false},
        {"CM", true, false}, {"MCD", true, false}, {"XC", true, false}, {"IX", true, false}, {"VX", false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(isValidUpperRoman(row.token), row.upper) << row.token;
        EXPECT_EQ(isValidLowerRoman(row.token), row.lower) << row.token;
    }
    // Every numeral up to 4 letters from the seven letters: the validator is the expression.
    const std::regex roman("M{0,4}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})");
    const std::string letters = "MDCLXVI";
    // The empty string only seeds the first round and is not compared itself: every part of the
    // expression is optional, so it accepts "", which the validator refuses.
    std::vector<std::string> tokens = {""};
    for (int len = 0; len < 4; ++len) {
        // Each round appends all seven letters to every token of the round before, giving 7, 49,
        // 343 and 2401 tokens, 2800 in total.
        std::vector<std::string> next;
        for (const auto& t : tokens)
            for (char c : letters)
                next.push_back(t + c);
        for (const auto& t : next)
            EXPECT_EQ(isValidUpperRoman(t), std::regex_match(t, roman)) << t;
        tokens = std::move(next);
    }
}

TEST(ListMarkerPatterns, ListOrderAndHexValidator)
{
    const auto plain = buildPatterns(nullptr);
    ASSERT_EQ(plain.size(), 11u);
    EXPECT_EQ(plain[0].fmt, F::decimalZero);
    EXPECT_EQ(plain[0].priority, 90);
    EXPECT_EQ(plain[8].priority, 82);
    EXPECT_EQ(plain[10].fmt, F::decimalEnclosedFullstop);

    // Hex is appended behind the 11 standing patterns, so their indexes stay the same with or
    // without it. Its validator asks for a letter: "1a" and "ab" pass, while "12" and "19" are
    // left to the decimal formats.
    NumberingOptions hex;
    hex.allow_hex = true;
    const auto withHex = buildPatterns(&hex);
    ASSERT_EQ(withHex.size(), 12u);
    EXPECT_EQ(withHex.back().fmt, F::hex);
    EXPECT_EQ(withHex.back().priority, 55);
    EXPECT_TRUE(withHex.back().validator("1a"));
    EXPECT_FALSE(withHex.back().validator("12"));

    for (const char* t : {"1F", "ab"})
        EXPECT_TRUE(isHexMarkerToken(t)) << t;
    for (const char* t : {"19", "G1", ""})
        EXPECT_FALSE(isHexMarkerToken(t)) << t;
}

// Each hand-written matcher finds what a regular-expression search of its pattern finds, match
// after match, on short strings.
TEST(ListMarkerPatterns, MatchersAgreeWithTheirExpressions)
{
    const char* corpus[] = {
        "", "1", "105", "007 x", "a 0", "00", "12.5 kg", "3. Apples", "(2) Pears", "2) Pears", "( 1 2 )", "(1  2 3)",
        "( 1 a)", "(1", "1 2 3)", "a 1 2)", "1)2)", "-3-", "-1-2-", "--4--", "1st 2nd 3rd 4th", "11th", "12stx",
        "MIXED case", "xiv. item", "LI LII", "iv)", "ABC def", "1a2b FF", "0x1F", "deadBEEF", "1.2.3", "9.", "9..",
        "\t(\t7\t)", "7\v)", "(\n3\n)", "x-12-y", "A1B2", "é1", "１２", "mdcLXVI",
    };
    NumberingOptions hex;
    hex.allow_hex = true;
    for (const auto& entry : buildPatterns(&hex)) {
        const std::regex re(entry.pattern);
        // The copy into a std::string has to live through the whole pass, because sregex_iterator
        // keeps iterators into it.
        for (const std::string text : corpus) {
            std::vector<std::pair<size_t, size_t>> expected, found;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
                expected.emplace_back(size_t(it->position()), size_t(it->position() + it->length()));
            size_t st = 0, en = 0;
            // The search resumes at the end of the last match, as the regex iterator does after a
            // non-empty one. Each call gets the whole text plus an offset, not a cut-off tail, so
            // a matcher can still see the character before its starting point. A successful match
            // must end beyond from, or this loop would not finish.
            for (size_t from = 0; from <= text.size() && entry.match(text, from, st, en); from = en)
                found.emplace_back(st, en);
            EXPECT_EQ(found, expected) << entry.pattern << " on '" << text << "'";
        }
    }
}

}  // namespace
