// Batch detection of list markers: the per-line filter, the Roman/letter disambiguation, the
// rescue step and the bracket style, by family of marker.

#include <gtest/gtest.h>

#include <random>

#include "conversion/utils/nim_list_utils.h"

namespace {

using namespace nimbra::utils;
using F = nimbra::base::LevelNumFmt;

// The options the list region parser uses.
NumberingOptions parserOptions()
{
    NumberingOptions o;
    o.build_template = true;
    return o;
}

// Raw candidates of each line, held at the line's own index: the filter takes the lines and these
// entries as a pair, so both vectors must have the same length and order.
std::vector<TwoPassLineCands> collected(const std::vector<std::string>& lines)
{
    std::vector<TwoPassLineCands> cands(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        collectAllCandidatesRaw(lines[i], nullptr, cands[i].cands);
    return cands;
}

bool hasCandidate(const TwoPassLineCands& line, F fmt, const std::string& token)
{
    for (const auto& c : line.cands)
        if (c.fmt == fmt && c.token == token)
            return true;
    return false;
}

// Small differences decide whether a candidate stays. "1.2.3 x" loses its "1" but "1.2. x" keeps
// it, the closing stop making the difference; "3.14" loses its "3" but "3.141" does not;
// "2023-05-01" is refused while "1999- plan" stays. After a bare Chinese numeral, "、" keeps the
// candidate, whereas "，" or a space drops it.
TEST(ListMarkerLineFilter, RemovesWhatTheLineShowsIsNoMarker)
{
    const NumberingOptions on;
    struct Row {
        std::string line;
        F fmt;
        std::string token;
        bool kept;
    } rows[] = {
        {"Chapter 1. Intro", F::decimal, "1", false},
        {"   (1) item", F::decimalEnclosedParen, "(1)", true},
        {"1", F::decimal, "1", false},
        {"1item", F::decimal, "1", false},
        {"1 item", F::decimal, "1", true},
        {"1) item", F::decimal, "1", true},
        {"1、item", F::decimal, "1", true},
        {"(a) item", F::lowerLetter, "a", false},
        {"(c) item", F::lowerRoman, "c", true},
        {"(iv) item", F::lowerRoman, "iv", true},
        {"2023-05-01 minutes", F::decimal, "2023", false},
        {"1999- plan", F::decimal, "1999", true},
        {"3.14 is pi", F::decimal, "3", false},
        {"1.2.3 x", F::decimal, "1", false},
        {"1.2.3.4.5 x", F::decimal, "1", false},
        {"1.2. x", F::decimal, "1", true},
        {"1.2.3. x", F::decimal, "1", true},
        {"1.2.3.4. x", F::decimal, "1", true},
        {"3.141 x", F::decimal, "3", true},
        {"1.5日", F::decimal, "1", true},
        {"(一) 总则", F::chineseCounting, "一", true},
        {"（一）总则", F::chineseCounting, "一", true},
        {"一，总则", F::chineseCounting, "一", false},
        {"一 些", F::chineseCounting, "一", false},
        {"(一)，总则", F::chineseCounting, "一", false},
        {"一、总则", F::chineseCounting, "一", true},
    };
    for (const auto& row : rows) {
        auto cands = collected({row.line});
        // Without this check before the filter, a row expecting removal would pass even if the
        // candidate had never been collected.
        ASSERT_TRUE(hasCandidate(cands[0], row.fmt, row.token)) << row.line;
        filterRequireSequencePerLineTwoPass({row.line}, on, cands);
        EXPECT_EQ(hasCandidate(cands[0], row.fmt, row.token), row.kept) << row.line;
    }

    NumberingOptions hex;
    // The option goes to the collector as well as to the filter, which collected() cannot do
    // because it passes null. The same "1F" is dropped in brackets and kept before a full stop.
    hex.allow_hex = true;
    for (const auto& [line, kept] : {std::pair{"(1F) note", false}, std::pair{"1F. note", true}}) {
        std::vector<TwoPassLineCands> cands(1);
        collectAllCandidatesRaw(line, &hex, cands[0].cands);
        ASSERT_TRUE(hasCandidate(cands[0], F::hex, "1F")) << line;
        filterRequireSequencePerLineTwoPass({line}, hex, cands);
        EXPECT_EQ(hasCandidate(cands[0], F::hex, "1F"), kept) << line;
    }

    // Off, nothing changes; a line left without candidates does not stop the next one.
    NumberingOptions off;
    off.require_sequence = false;
    auto cands = collected({"Chapter 1.", "1 item"});
    const size_t before = cands[0].cands.size();
    filterRequireSequencePerLineTwoPass({"Chapter 1.", "1 item"}, off, cands);
    EXPECT_EQ(cands[0].cands.size(), before);
    cands = collected({"xyz", "1 item"});
    filterRequireSequencePerLineTwoPass({"xyz", "1 item"}, on, cands);
    EXPECT_TRUE(cands[0].cands.empty());
    EXPECT_TRUE(hasCandidate(cands[1], F::decimal, "1"));
}

// The rows define the return codes: 0 for no usable style, 1 for a full stop after the number, 2
// for a closing parenthesis, 3 for a bullet whatever its level text. The mark has to follow %1
// directly, so "%1 ." gives 0, and so does a second number level. The last row ends in a single
// byte of a cut multibyte character and must give 0 as well.
TEST(ListMarkerRescueKind, ClassifiesByLevelText)
{
    struct Row {
        bool matched;
        F fmt;
        const char* level_text;
        int kind;
    } rows[] = {
        {false, F::bullet, "%1.", 0}, {true, F::bullet, "whatever", 3}, {true, F::decimal, "%1.", 1},
        {true, F::decimal, "%1．", 1}, {true, F::decimal, "%1.%2", 0}, {true, F::decimal, "%1.%2.", 0},
        {true, F::decimal, "%1.x", 1}, {true, F::decimal, "%1)", 2}, {true, F::decimal, "(%1)", 2},
        {true, F::decimal, "%1）", 2}, {true, F::decimal, "（%1）", 2}, {true, F::decimal, "%1", 0},
        {true, F::decimal, "%1、", 0}, {true, F::decimal, "%1 .", 0}, {true, F::decimal, "no number", 0},
        {true, F::decimal, "%1\xEF", 0},
    };
    for (const auto& row : rows) {
        MatchResult r;
        r.matched = row.matched;
        r.fmt = row.fmt;
        r.level_text = row.level_text;
        EXPECT_EQ(classifyRescueKind(r), row.kind) << row.level_text;
    }
}

// Expected result for one line. With matched false the other members are fillers that expectBatch
// does not look at.
struct Expect {
    bool matched;
    F fmt;
    int value;
    std::string level_text;
    int content_start;
};

// Runs the batch once and compares line by line. expected must hold one entry for each line,
// because it is indexed by line number and its size is not compared.
void expectBatch(const std::vector<std::string>& lines, const NumberingOptions* options,
                 const std::vector<Expect>& expected)
{
    const auto results = detectBatchTwoPass(lines, options);
    ASSERT_EQ(results.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& r = results[i];
        const auto& e = expected[i];
        EXPECT_EQ(r.matched, e.matched) << lines[i];
        if (!e.matched)
            continue;
        EXPECT_EQ(int(r.fmt), int(e.fmt)) << lines[i];
        EXPECT_EQ(r.value, e.value) << lines[i];
        EXPECT_EQ(r.level_text, e.level_text) << lines[i];
        EXPECT_EQ(r.content_start, e.content_start) << lines[i];
    }
}

// The family text is a label for failure messages. Several lines in one row form one batch, where
// neighbours can influence one another.
struct BatchRow {
    const char* family;
    std::vector<std::string> lines;
    std::vector<Expect> expected;
};

TEST(ListMarkerDetection, FamiliesOfMarkers)
{
    const NumberingOptions o = parserOptions();
    // content_start counts the bytes before the text that follows the marker: "１２．内容" gives 9 for
    // three three-byte characters, and so does "三十、总则", whose value is 3 times 10. In "3.14 is pi"
    // the single "3" is filtered out but the dotted number stays, so the line becomes a two-level
    // marker whose value is the last part, 14.
    const BatchRow rows[] = {
        {"decimal", {"1. First", "2. Second"}, {{true, F::decimal, 1, "%1.", 3}, {true, F::decimal, 2, "%1.", 3}}},
        {"dotted", {"1.2.3 Methods"}, {{true, F::decimal, 3, "%1.%2.%3", 6}}},
        {"stop then letter", {"1.a"}, {{true, F::decimal, 1, "%1.", 2}}},
        {"leading zero", {"01. Intro"}, {{true, F::decimalZero, 1, "%1.", 4}}},
        {"paren", {"(2) Pears", "3) Plums"},
         {{true, F::decimalEnclosedParen, 2, "(%1)", 4}, {true, F::decimalEnclosedParen, 3, "(%1)", 3}}},
        {"letters", {"a) one", "b) two"}, {{true, F::lowerLetter, 1, "%1)", 3}, {true, F::lowerLetter, 2, "%1)", 3}}},
        {"upper letters", {"A. Alpha", "B. Beta"},
         {{true, F::upperLetter, 1, "%1.", 3}, {true, F::upperLetter, 2, "%1.", 3}}},
        {"number words", {"First: wash", "Second: dry"},
         {{true, F::ordinalText, 1, "%1:", 7}, {true, F::ordinalText, 2, "%1:", 8}}},
        {"cardinal word", {"One. Begin"}, {{true, F::cardinalText, 1, "%1.", 5}}},
        {"ordinal digits", {"1st place"}, {{true, F::ordinal, 1, "%1", 1}}},
        {"dotted fraction", {"3.14 is pi"}, {{true, F::decimal, 14, "%1.%2", 5}}},
        {"full width", {"１２．内容"}, {{true, F::decimalFullWidth, 12, "%1．", 9}}},
        {"cjk numeral", {"三十、总则"}, {{true, F::chineseCounting, 30, "%1、", 9}}},
        {"cjk bracket", {"（二）规定"}, {{true, F::chineseCounting, 2, "（%1）", 9}}},
        {"financial", {"贰拾、条款"}, {{true, F::ideographTraditional, 20, "%1、", 9}}},
        {"circled", {"② 項目"}, {{true, F::decimalEnclosedCircle, 2, "%1", 4}}},
        {"paren ideograph", {"㈢ 项目"}, {{true, F::decimalEnclosedCircleChinese, 3, "%1", 4}}},
        {"roman chars", {"Ⅻ. end"}, {{true, F::upperRoman, 12, "%1.", 5}}},
        {"katakana", {"イ. 項目"}, {{false, F::none, 0, "", -1}}},
        {"hangul", {"나. 항목"}, {{true, F::ganada, 2, "%1.", 5}}},
        {"jamo", {"ㄷ. 항목"}, {{true, F::chosung, 3, "%1.", 5}}},
        {"cyrillic", {"б) пункт"}, {{true, F::russianLower, 2, "%1)", 4}}},
        {"hebrew", {"ב. פריט"}, {{true, F::hebrew1, 2, "%1.", 4}}},
        {"arabic letter", {"ب. بند"}, {{true, F::arabicAbjad, 2, "%1.", 4}}},
        {"arabic digits", {"١٢. بند"}, {{true, F::arabicAlpha, 12, "%1.", 6}}},
        {"thai digits", {"๓. ข้อ"}, {{true, F::thaiNumbers, 3, "%1.", 5}}},
        {"thai letter", {"ข. ข้อ"}, {{true, F::thaiLetters, 2, "%1.", 5}}},
        {"devanagari", {"३. मद"}, {{true, F::hindiNumbers, 3, "%1.", 5}}},
        {"bullet", {"• apples", "• pears"}, {{true, F::bullet, 0, "•", 4}, {true, F::bullet, 0, "•", 4}}},
        {"bracketed bullet", {"(•) apples"}, {{true, F::bullet, 0, "(•)", 6}}},
        {"dash", {"-3- page"}, {{true, F::numberInDash, 0, "%1", 4}}},
    };
    for (const auto& row : rows) {
        // The comparisons fail inside expectBatch, at source lines shared by all rows, so the
        // trace is what names the row.
        SCOPED_TRACE(row.family);
        expectBatch(row.lines, &o, row.expected);
    }
    NumberingOptions hex = o;
    hex.allow_hex = true;
    expectBatch({"1F. note"}, &hex, {{true, F::hex, 0, "%1.", 4}});
}

TEST(ListMarkerDetection, Rejections)
{
    const NumberingOptions o = parserOptions();
    // Each refused line holds something that resembles a marker. "see 3. below" has it after other
    // text, "1.2 GHz" is a measurement, and "b item" is a letter with neither punctuation nor
    // neighbours; between "a item" and "c item" it would be accepted. In the "names" batch the
    // refusal concerns the second line: "A. Smith wrote" itself is taken as letter 1.
    const BatchRow rows[] = {
        {"dates", {"2023-05-01 minutes"}, {{false, F::none, 0, "", -1}}},
        {"units", {"1.2 GHz"}, {{false, F::none, 0, "", -1}}},
        {"names", {"A. Smith wrote", "text"}, {{true, F::upperLetter, 1, "%1.", 3}, {false, F::none, 0, "", -1}}},
        {"text before", {"see 3. below"}, {{false, F::none, 0, "", -1}}},
        {"letters before", {"xa) item"}, {{false, F::none, 0, "", -1}}},
        {"decimal number", {"12.5 kg"}, {{false, F::none, 0, "", -1}}},
        {"lone letter", {"b item"}, {{false, F::none, 0, "", -1}}},
        {"word letter", {"(ab) note"}, {{false, F::none, 0, "", -1}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.family);
        expectBatch(row.lines, &o, row.expected);
    }
}

TEST(ListMarkerDetection, RomanOrLetterAcrossLines)
{
    const NumberingOptions o = parserOptions();
    // The same token gets its meaning from the lines around it. "i." is 1 when "ii." follows, but
    // 9 between "h." and "j."; "V." is 5 between "IV." and "VI.", but "v." alone is letter 22.
    // "L." before "LI." stays letter 12, whereas "I." before "II." is Roman 1. Indentation stays
    // in the level text, as in " %1.".
    const BatchRow rows[] = {
        {"roman run", {"i. one", "ii. two", "iii. three"},
         {{true, F::lowerRoman, 1, "%1.", 3}, {true, F::lowerRoman, 2, "%1.", 4}, {true, F::lowerRoman, 3, "%1.", 5}}},
        {"latin run", {"h. one", "i. two", "j. three"},
         {{true, F::lowerLetter, 8, "%1.", 3}, {true, F::lowerLetter, 9, "%1.", 3}, {true, F::lowerLetter, 10, "%1.", 3}}},
        {"letters a b c", {"a. x", "b. y", "c. z"},
         {{true, F::lowerLetter, 1, "%1.", 3}, {true, F::lowerLetter, 2, "%1.", 3}, {true, F::lowerLetter, 3, "%1.", 3}}},
        {"lone v", {"v. text"}, {{true, F::lowerLetter, 22, "%1.", 3}}},
        {"L then LI", {"L. fifty", "LI. next"}, {{true, F::upperLetter, 12, "%1.", 3}, {true, F::upperRoman, 51, "%1.", 4}}},
        {"roman continues", {"IV. four", "V. five", "VI. six"},
         {{true, F::upperRoman, 4, "%1.", 4}, {true, F::upperRoman, 5, "%1.", 3}, {true, F::upperRoman, 6, "%1.", 4}}},
        {"I before II", {"I. one", "II. two"}, {{true, F::upperRoman, 1, "%1.", 3}, {true, F::upperRoman, 2, "%1.", 4}}},
        {"lone letters with neighbours", {"a item", "b item", "c item"},
         {{true, F::lowerLetter, 1, "%1", 2}, {true, F::lowerLetter, 2, "%1", 2}, {true, F::lowerLetter, 3, "%1", 2}}},
        {"indented", {" i. one", " ii. two"}, {{true, F::lowerRoman, 1, " %1.", 4}, {true, F::lowerRoman, 2, " %1.", 5}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.family);
        expectBatch(row.lines, &o, row.expected);
    }
}

TEST(ListMarkerDetection, RescueWithThePrevailingStyle)
{
    // Only full-stop numbers are collected: "4 . Beta" yields none and is rescued as 4.
    NumberingOptions narrow = parserOptions();
    // Closes the normal path for the middle line, so a match there has to come from the rescue
    // step. The rescued line reports decimal, not the format of its neighbours, but gets the same
    // level text "%1."; its content starts at 4, after "4 . ".
    narrow.allow_all_formats = false;
    narrow.allowed_formats = {F::decimalEnclosedFullstop};
    expectBatch({"3. Alpha", "4 . Beta", "5. Gamma"}, &narrow,
                {{true, F::decimalEnclosedFullstop, 3, "%1.", 3},
                 {true, F::decimal, 4, "%1.", 4},
                 {true, F::decimalEnclosedFullstop, 5, "%1.", 3}});
    // A fraction is no missing number; nor is a number outside the gap.
    expectBatch({"3. Alpha", "4.5 Beta", "5. Gamma"}, &narrow,
                {{true, F::decimalEnclosedFullstop, 3, "%1.", 3},
                 {false, F::none, 0, "", -1},
                 {true, F::decimalEnclosedFullstop, 5, "%1.", 3}});
    // The neighbours 3 and 5 leave room for 4 alone, so a 7 in the same shape is left unmatched.
    expectBatch({"3. Alpha", "7 . Beta", "5. Gamma"}, &narrow,
                {{true, F::decimalEnclosedFullstop, 3, "%1.", 3},
                 {false, F::none, 0, "", -1},
                 {true, F::decimalEnclosedFullstop, 5, "%1.", 3}});
    // Eleven digits do not fit in a 32-bit int, so the number must be refused rather than wrap
    // into some small value that might fill the gap.
    expectBatch({"3. Alpha", "99999999999 . Beta", "5. Gamma"}, &narrow,
                {{true, F::decimalEnclosedFullstop, 3, "%1.", 3},
                 {false, F::none, 0, "", -1},
                 {true, F::decimalEnclosedFullstop, 5, "%1.", 3}});

    // Bullets: an unmatched line that starts with the batch's bullet gets it.
    NumberingOptions bullets = parserOptions();
    bullets.allow_all_formats = false;
    bullets.allowed_formats = {F::bullet};
    // The missing space keeps "•three" from the normal bullet search, as "•x" shows in the
    // candidate tests; the bullet shared by the other two lines brings it back, with content at 3
    // instead of 4.
    expectBatch({"• one", "• two", "•three"}, &bullets,
                {{true, F::bullet, 0, "•", 4}, {true, F::bullet, 0, "•", 4}, {true, F::bullet, 0, "•", 3}});
}

TEST(ListMarkerDetection, BracketStyleAcrossTheBatch)
{
    const NumberingOptions o = parserOptions();
    // Mixed brackets settle on the ASCII pair for both lines. content_start still follows each
    // line's own bytes: 4 for "(1) ", and 7 for "（2）", three bytes plus one plus three.
    expectBatch({"(1) one", "（2）two"}, &o,
                {{true, F::decimalEnclosedParen, 1, "(%1)", 4}, {true, F::decimalEnclosedParen, 2, "(%1)", 7}});
    expectBatch({"（1）one", "（2）two"}, &o,
                {{true, F::decimalEnclosedParen, 1, "（%1）", 7}, {true, F::decimalEnclosedParen, 2, "（%1）", 7}});
}

TEST(ListMarkerDetection, EntryPoints)
{
    EXPECT_TRUE(detectBatchTwoPass({}, nullptr).empty());
    const NumberingOptions o = parserOptions();
    EXPECT_TRUE(detectBatchTwoPass({}, &o).empty());

    // Without options, no filters: the whole line is the level text, and "b item" keeps its letter.
    const auto plain = detectBatchTwoPass({"b item", "3. Apples"}, nullptr);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_TRUE(plain[0].matched);
    EXPECT_EQ(plain[1].level_text, "%1. Apples");
    EXPECT_EQ(plain[1].rest, "Apples");
    const auto same = detectBatch({"b item", "3. Apples"}, nullptr);
    EXPECT_EQ(same[0].level_text, plain[0].level_text);

    const MatchResult four = detectListNumbering("iv) four", &o);
    EXPECT_EQ(four.fmt, F::lowerRoman);
    EXPECT_EQ(four.value, 4);
    const MatchResult v = detectListNumbering("v) five", &o);
    EXPECT_EQ(v.fmt, F::lowerLetter);  // a one-letter numeral with no evidence around it is a letter
    EXPECT_EQ(v.value, 22);
    EXPECT_EQ(detectListNumbering("", &o).matched, false);
}

// Random bytes, cut multibyte sequences and very long lines: one result per line, no crash.
TEST(ListMarkerDetection, SurvivesBrokenAndLongText)
{
    // A fixed seed, with plain remainders instead of library distributions, gives the same lines
    // on each run and platform, so a failure can be repeated.
    std::mt19937 rng(108);
    const std::vector<std::string> pieces = {"1", ".", "(", ")", "（", "）", "一", "十", "①", "Ⅻ", "•", " ", "i", "v",
                                             "x", "a", "-", "١", "ก", "가", "я", "א", "\u3000", "．", "１", "M", "\n"};
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i) {
        std::string line;
        const int len = int(rng() % 40);
        for (int k = 0; k < len; ++k) {
            if (rng() % 3 == 0)
                line += char(rng() % 256);
            else
                line += pieces[rng() % pieces.size()];
        }
        lines.push_back(line);
        // Dropping one to three bytes cuts the last character at different places. The second
        // condition keeps the unsigned subtraction from wrapping on short lines.
        for (size_t cut = 1; cut < 4 && cut <= line.size(); ++cut)
            lines.push_back(line.substr(0, line.size() - cut));
    }
    for (const char* s : {"（", "①", "Ⅻ", "一", "１", "ก", "\u3000"})
        for (size_t cut = 1; cut < std::string(s).size(); ++cut)
            lines.push_back(std::string(s).substr(0, cut));
    std::string longLine;
    while (longLine.size() < 100000)
        longLine += pieces[rng() % pieces.size()];
    lines.push_back(longLine);
    // The extremes: brackets that never close, a digit run far beyond any integer type, a marker
    // behind 100000 open brackets, and closing brackets after a long indent. Work that grows with
    // the square of the length would show up here as a very slow test.
    lines.push_back(std::string(100000, '('));
    lines.push_back(std::string(100000, '1'));
    lines.push_back(std::string(100000, '(') + "1) x");
    lines.push_back(std::string(50000, ' ') + std::string(50000, ')'));

    NumberingOptions o = parserOptions();
    o.allow_hex = true;
    NumberingOptions loose = parserOptions();
    loose.require_sequence = false;
    const NumberingOptions* const choices[] = {nullptr, &o, &loose};
    for (const NumberingOptions* options : choices) {
        const auto results = detectBatchTwoPass(lines, options);
        ASSERT_EQ(results.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            // Unmatched results can carry content_start -1, which the cast to size_t below would
            // turn into a huge number. For a matched line that same effect is useful: a negative
            // start fails the check.
            if (!results[i].matched)
                continue;
            EXPECT_LE(results[i].start, results[i].end);
            EXPECT_LE(size_t(results[i].content_start), lines[i].size());
        }
    }
}

// Page-model lines: one character per span entry, boxes one point wide from x = 10.
nimbra::base::TextSpan span(const std::string& text, float x, bool bold = false)
{
    nimbra::base::TextSpan s;
    s.text = text;
    s.style.bold = bold;
    std::u32string codes;
    for (size_t p = 0; p < text.size();) {
        const uint8_t b = uint8_t(text[p]);
        // The lead byte gives the sequence length. The input has to be whole UTF-8, since the
        // following n - 1 bytes are read without a check.
        const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // Strips the length bits of the lead byte: for 三, bytes E4 B8 89, the mask is 0x0F and
        // leaves 4; the two following bytes add six bits each and give U+4E09.
        uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (uint8_t(text[p + k]) & 0x3F);
        codes += char32_t(cp);
        p += n;
    }
    for (char32_t cp : codes) {
        nimbra::base::Char c;
        c.unicode = cp;
        // One point for each character makes x positions count characters, so the right edge
        // returned by a removal tells how many characters went.
        c.box = {x, 0, x + 1, 10};
        c.origin = {x, 8};
        s.chars.push_back(c);
        x += 1;
    }
    s.rect = {s.chars.empty() ? x : s.chars.front().box.x0, 0, x, 10};
    return s;
}

TEST(ListMarkerLines, PrefixRemoval)
{
    nimbra::base::TextLine line;
    line.spans = {span("1", 10, true), span(". Apples", 11)};
    line.cleanup();
    EXPECT_EQ(buildLineUtf8(line), "1. Apples");

    // No match: untouched.
    EXPECT_EQ(removeListPrefixWithMatcher(line, MatchResult{}), 0.0f);
    EXPECT_EQ(line.get_text(), "1. Apples");

    // The marker runs over two spans; the emptied span goes.
    const MatchResult m = detectListNumbering(buildLineUtf8(line), nullptr);
    ASSERT_EQ(m.content_start, 3);
    // Three characters go, "1", "." and the space, and 13 is the right edge of the last one,
    // counted from 10. The first span held just the "1" and is dropped with it.
    EXPECT_EQ(removeListPrefixWithMatcher(line, m), 13.0f);
    EXPECT_EQ(line.get_text(), "Apples");
    EXPECT_EQ(line.spans.size(), 1u);

    // Content start past the line removes the line's characters and no more; content start 0
    // removes nothing but rebuilds the span texts from their characters; boxes left of the
    // page origin give 0.
    struct Row {
        std::string text;
        float x;
        int content_start;
        float right;
        std::string left;
    } rows[] = {{"ab", 10, 50, 12, ""}, {"xy", 10, 0, 0, "xy"}, {"1. x", -20, 1, 0, ""}};
    for (const auto& row : rows) {
        nimbra::base::TextLine l;
        l.spans = {span(row.text, row.x)};
        // Made to disagree with the characters on purpose, so the expected texts cannot come from
        // what the span held before the call.
        l.spans[0].text = "stale";
        MatchResult m;
        m.matched = true;
        m.content_start = row.content_start;
        EXPECT_EQ(removeListPrefixWithMatcher(l, m), row.right) << row.text;
        EXPECT_EQ(l.get_text(), row.left) << row.text;
    }

    nimbra::base::TextLine cjk;
    cjk.spans = {span("三、内容", 10)};
    // Detects and removes in one call. The marker is six bytes but two characters, so the edge is
    // 12 and not 16: byte offsets have to be turned into character counts before the boxes are
    // read.
    EXPECT_EQ(adaptAndRemoveListPrefix(cjk), 12.0f);
    EXPECT_EQ(cjk.get_text(), "内容");
}

TEST(ListMarkerLines, ProcessListLine)
{
    nimbra::base::TextLine line;
    line.spans = {span("(3)", 10, true), span(" item", 13)};
    line.cleanup();
    const NumberingOptions o = parserOptions();

    // The last argument asks for removal. Without it the match is still reported, but the line
    // stays whole, text repeats line_text and marker_right is 0.
    const ListLineProcessResult kept = processListLine(line, &o, false);
    EXPECT_TRUE(kept.match.matched);
    EXPECT_EQ(kept.line_text, "(3) item");
    EXPECT_EQ(kept.text, kept.line_text);
    EXPECT_EQ(kept.marker_right, 0.0f);
    EXPECT_TRUE(kept.has_style);
    // The marker is bold and the text is not, so this tells the marker's style from that of the
    // rest.
    EXPECT_TRUE(kept.style.bold);
    EXPECT_EQ(line.get_text(), "(3) item");

    nimbra::base::TextLine numbered;
    numbered.spans = {span("2) ", 10, true), span("Pears", 13)};
    numbered.cleanup();
    const ListLineProcessResult removed = processListLine(numbered, &o, true);
    ASSERT_TRUE(removed.match.matched);
    EXPECT_EQ(removed.match.level_text, "(%1)");
    EXPECT_EQ(removed.text, "Pears");
    EXPECT_EQ(removed.marker_right, 13.0f);
    EXPECT_TRUE(removed.style.bold);
    EXPECT_EQ(numbered.get_text(), "Pears");

    nimbra::base::TextLine prose;
    prose.spans = {span("plain words", 10)};
    // Removal is asked for, but nothing matches, so the line must come back unchanged and without
    // a style.
    const ListLineProcessResult none = processListLine(prose, nullptr, true);
    EXPECT_FALSE(none.match.matched);
    EXPECT_EQ(none.text, "plain words");
    EXPECT_FALSE(none.has_style);
    EXPECT_EQ(prose.get_text(), "plain words");
}

}  // namespace
