/*
 * Recognises list markers such as "1.", "(2)", "iv)", "①" or a bullet at the head of text lines
 * and turns them into a format, a value and a template with %1 in the number's place. Collectors
 * gather the possible readings of a line as candidates, candidateBefore ranks them and
 * finalizeMatch completes the winner. detectListNumbering works on one line; detectBatchTwoPass
 * lets neighbouring lines settle Roman against letter readings, filters, and rescues missed lines.
 * The last functions apply this to page-model lines and strip the marker. Offsets are bytes of
 * UTF-8 text.
 */
#include "conversion/utils/nim_list_utils.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "conversion/utils/string_utils.h"

namespace nimbra::utils {

using F = LevelNumFmt;

namespace {

// ---------------------------------------------------------------------------------------------
// Bytes and characters. Every read checks the text's length; the character classes are those of
// the C locale, so no byte of 0x80 or above is white space, a letter or a digit.

uint8_t byteAt(const std::string& s, size_t i)
{
    return uint8_t(s[i]);
}

// Looks at the first byte alone: 0xE3 gives 3. A stray continuation byte counts as one, so a scan
// that steps by this length always moves on.
size_t leadLength(uint8_t b)
{
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

// Length of the character that begins at p, cut short at the end of the text; 0 at or past it.
size_t charLength(const std::string& s, size_t p)
{
    if (p >= s.size())
        return 0;
    return std::min(leadLength(byteAt(s, p)), s.size() - p);
}

// Empty at or past the end. The separator tests below rely on that: an empty string is no
// separator, so a marker that ends the line has none after it.
std::string charAt(const std::string& s, size_t p)
{
    return p < s.size() ? s.substr(p, charLength(s, p)) : std::string();
}

// Space, tab, line feed, vertical tab, form feed and carriage return. This is narrower than
// blankLength, which also takes other control bytes and U+3000.
bool isWs(uint8_t b)
{
    return b == ' ' || (b >= 0x09 && b <= 0x0D);
}
bool isDigit(uint8_t b)
{
    return b >= '0' && b <= '9';
}
bool isUpper(uint8_t b)
{
    return b >= 'A' && b <= 'Z';
}
bool isLower(uint8_t b)
{
    return b >= 'a' && b <= 'z';
}
bool isAlpha(uint8_t b)
{
    return isUpper(b) || isLower(b);
}
bool isAlnum(uint8_t b)
{
    return isAlpha(b) || isDigit(b);
}
bool isWsAt(const std::string& s, size_t p)
{
    return p < s.size() && isWs(byteAt(s, p));
}
bool isDigitAt(const std::string& s, size_t p)
{
    return p < s.size() && isDigit(byteAt(s, p));
}

// The bytes of `lit` stand at p, all of them inside the text.
bool hasAt(const std::string& s, size_t p, std::string_view lit)
{
    // An empty literal matches at any position up to and including the end.
    if (lit.empty())
        return p <= s.size();
    // The first test keeps p below the size, so the subtraction that follows cannot wrap;
    // comparing the first byte early turns most positions away cheaply.
    if (p >= s.size() || s[p] != lit[0] || s.size() - p < lit.size())
        return false;
    return std::string_view(s).substr(p, lit.size()) == lit;
}

// Length of the blank at p (a byte up to 0x20, or U+3000 wholly inside the text), else 0.
size_t blankLength(const std::string& s, size_t p)
{
    if (p >= s.size())
        return 0;
    if (byteAt(s, p) <= 0x20)
        return 1;
    return hasAt(s, p, "\u3000") ? 3 : 0;
}

// Returns p unchanged when no blank stands there. The loop ends at the end of the text because
// blankLength is 0 there.
size_t skipBlanks(const std::string& s, size_t p)
{
    while (size_t n = blankLength(s, p))
        p += n;
    return p;
}

// Returns p itself when no digit stands there, so an empty run shows as an end equal to its start.
size_t digitRunEnd(const std::string& s, size_t p)
{
    while (isDigitAt(s, p))
        ++p;
    return p;
}

// A full-width digit (U+FF10 to U+FF19) wholly inside the text at p; its worth in `value`.
bool fullWidthDigitAt(const std::string& s, size_t p, int* value)
{
    if (!hasAt(s, p, "\xEF\xBC"))
        return false;
    if (p + 2 >= s.size())
        return false;
    // The ten digits differ in their third byte alone, 0x90 to 0x99: EF BC 93 is the digit 3.
    const uint8_t b = byteAt(s, p + 2);
    if (b < 0x90 || b > 0x99)
        return false;
    if (value)
        *value = b - 0x90;
    return true;
}

// Accepts the stop in both widths. Callers that step over it have to add 1 for the ASCII form and
// 3 for the full-width one.
bool isFullStopAt(const std::string& s, size_t p)
{
    return (p < s.size() && s[p] == '.') || hasAt(s, p, "．");
}

// One string per UTF-8 character, the form in which the sequence tables below are searched. A
// character cut off at the end is kept in its short form.
std::vector<std::string> splitChars(std::string_view s)
{
    std::vector<std::string> out;
    for (size_t p = 0; p < s.size();) {
        const size_t n = std::min(leadLength(uint8_t(s[p])), s.size() - p);
        out.emplace_back(s.substr(p, n));
        p += n;
    }
    return out;
}

// Both ends are included, so the size of the result is last - first + 1.
std::vector<std::string> codePointRange(uint32_t first, uint32_t last)
{
    std::vector<std::string> out;
    for (uint32_t cp = first; cp <= last; ++cp) {
        std::string c;
        StringUtils::append_utf8(c, cp);
        out.push_back(std::move(c));
    }
    return out;
}

// Changes ASCII letters only; bytes of 0x80 and above pass through, so multi-byte characters stay
// whole.
std::string toLowerAscii(std::string s)
{
    for (auto& c : s)
        if (isUpper(uint8_t(c)))
            c = char(c - 'A' + 'a');
    return s;
}

std::string toUpperAscii(std::string s)
{
    for (auto& c : s)
        if (isLower(uint8_t(c)))
            c = char(c - 'a' + 'A');
    return s;
}

bool contains(const std::vector<std::string>& table, const std::string& item)
{
    return std::find(table.begin(), table.end(), item) != table.end();
}

// ---------------------------------------------------------------------------------------------
// Word and letter sequences.

struct KanaSequences {
    // The lists ending in H are hiragana and those ending in K the same orders in katakana. A
    // character's index plus one is the number it stands for as a marker.
    std::vector<std::string> aiueoH, irohaH, aiueoK, irohaK;
};

// Built on the first call and shared afterwards; the language guarantees that a local static is
// initialised once even when threads arrive together. The accessors below work the same way.
const KanaSequences& kanaSequences()
{
    static const KanaSequences k{
        splitChars("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"),
        splitChars("いろはにほへとちりぬるをわかよたれそつねならむうのおくやまけふこえてあさきゆめみしゑひもせす"),
        splitChars("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"),
        splitChars("イロハニホヘトチリヌルヲワカヨタレソツネナラムウノオクヤマケフコエテアサキユメミシヱヒモセス"),
    };
    return k;
}

const std::vector<std::string>& ganadaSequence()
{
    static const auto s = splitChars("가나다라마바사아자차카타파하");
    return s;
}
const std::vector<std::string>& chosungSequence()
{
    static const auto s = splitChars("ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ");
    return s;
}
const std::vector<std::string>& cyrillicLowerSequence()
{
    // The 32 letters from а to я in code order. ё has its code point outside this range and is not
    // a marker.
    static const auto s = codePointRange(0x430, 0x44F);
    return s;
}
const std::vector<std::string>& cyrillicUpperSequence()
{
    static const auto s = codePointRange(0x410, 0x42F);
    return s;
}
const std::vector<std::string>& hebrewSequence()
{
    // The 22 letters without the final forms, numbered by position: כ is 11, not the 20 it has as
    // a Hebrew numeral.
    static const auto s = splitChars("אבגדהוזחטיכלמנסעפצקרשת");
    return s;
}
const std::vector<std::string>& circledSequence()
{
    // The circled numbers ① to ⑳, so index plus one is the number shown in the circle.
    static const auto s = codePointRange(0x2460, 0x2473);
    return s;
}
const std::vector<std::string>& parenIdeographSequence()
{
    // ㈠ to ㈩, one to ten.
    static const auto s = codePointRange(0x3220, 0x3229);
    return s;
}

// The same letters in two orders, which give different numbers: ج is the fifth letter in alpha and
// the third in abjad.
struct ArabicOrders {
    std::vector<std::string> alpha, abjad;
};
const ArabicOrders& arabicOrders()
{
    static const ArabicOrders a{splitChars("ابتثجحخدذرزسشصضطظعغفقكلمنهوي"),
                                splitChars("ابجدهوزحطيكلمنسعفصقرشتثخذضظغ")};
    return a;
}

// Lower-case English words and their values, one to twenty. Callers have to fold the case before a
// lookup.
struct NumberWords {
    std::unordered_map<std::string, int> card, ord;
};
const NumberWords& numberWords()
{
    static const NumberWords w = [] {
        NumberWords words;
        const char* card[] = {"one",     "two",     "three",     "four",     "five",    "six",      "seven",
                              "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen", "fourteen",
                              "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
        const char* ord[] = {"first",     "second",     "third",      "fourth",      "fifth",
                             "sixth",     "seventh",    "eighth",     "ninth",       "tenth",
                             "eleventh",  "twelfth",    "thirteenth", "fourteenth",  "fifteenth",
                             "sixteenth", "seventeenth", "eighteenth", "nineteenth", "twentieth"};
        for (int i = 0; i < 20; ++i) {
            words.card.emplace(card[i], i + 1);
            words.ord.emplace(ord[i], i + 1);
        }
        return words;
    }();
    return w;
}

// The position counts from 1, because 0 means "no value" in the parsers of this code.
int findSequencePosition(const std::string& token, const std::vector<std::string>& seq)
{
    for (size_t i = 0; i < seq.size(); ++i)
        if (seq[i] == token)
            return int(i + 1);
    return 0;
}

// Ordinal words are looked up just when ordinalFirst is set, cardinal words in both cases:
// "second" gives 2 with the flag and 0 without it, "two" gives 2 either way.
int parseNumberWord(const std::string& token, bool ordinalFirst)
{
    const auto& words = numberWords();
    const std::string lower = toLowerAscii(token);
    if (ordinalFirst) {
        if (auto it = words.ord.find(lower); it != words.ord.end())
            return it->second;
    }
    if (auto it = words.card.find(lower); it != words.card.end())
        return it->second;
    return 0;
}

// Both cases count alike: "c" and "C" are 3. A token of more than one letter has no value.
int parseLatinLetter(const std::string& token)
{
    if (token.size() != 1 || !isAlpha(byteAt(token, 0)))
        return 0;
    const uint8_t b = byteAt(token, 0);
    return (isUpper(b) ? b - 'A' : b - 'a') + 1;
}

int parseArabicLetter(const std::string& token, bool abjad)
{
    const auto& orders = arabicOrders();
    return findSequencePosition(token, abjad ? orders.abjad : orders.alpha);
}

// Takes the letter's number from its code: E0 B8 81 is 1 and E0 B8 AE is 46. Other characters with
// the same first two bytes, the vowels for instance, give 0.
int parseThaiLetter(const std::string& token)
{
    if (token.size() != 3 || byteAt(token, 0) != 0xE0 || byteAt(token, 1) != 0xB8)
        return 0;
    const uint8_t b = byteAt(token, 2);
    return b >= 0x81 && b <= 0xAE ? b - 0x80 : 0;
}

// ---------------------------------------------------------------------------------------------
// Token values.

int parsePlainDigits(const std::string& token)
{
    // An empty token, a foreign character and a number too large give 0, the same as the digit
    // zero itself, so a caller that has to tell them apart must look at the token.
    if (token.empty())
        return 0;
    int64_t v = 0;
    for (char c : token) {
        if (!isDigit(uint8_t(c)))
            return 0;
        v = v * 10 + (c - '0');
        // Tested after each digit: the value before the step fits an int, so the 64-bit product
        // cannot overflow however long the token is.
        if (v > INT32_MAX)
            return 0;
    }
    return int(v);
}

int parseFullWidthDigits(const std::string& token)
{
    // Each digit takes three bytes, so another length cannot be a pure run. "１２" is six bytes,
    // becomes "12" and then 12.
    if (token.empty() || token.size() % 3 != 0)
        return 0;
    std::string ascii;
    for (size_t p = 0; p < token.size(); p += 3) {
        int d = 0;
        if (!fullWidthDigitAt(token, p, &d))
            return 0;
        ascii += char('0' + d);
    }
    return parsePlainDigits(ascii);
}

int parseEnclosedDigits(const std::string& token)
{
    static const std::vector<std::string> cjk = splitChars("一二三四五六七八九");
    // Brackets and blanks are dropped and each digit, whatever its script, adds one decimal place:
    // "( 1 2 )" and "（一二）" both become "12". Numerals for ten or a hundred have no place in this
    // notation and give 0.
    std::string digits;
    for (size_t p = 0; p < token.size();) {
        const char c = token[p];
        int d = 0;
        if (c == '(' || c == ')') {
            ++p;
        } else if (hasAt(token, p, "（") || hasAt(token, p, "）")) {
            p += 3;
        } else if (size_t b = blankLength(token, p)) {
            p += b;
        } else if (fullWidthDigitAt(token, p, &d)) {
            digits += char('0' + d);
            p += 3;
        } else if (isDigit(uint8_t(c))) {
            digits += c;
            ++p;
        } else {
            // 〇 and 零 end the scan like any other character: "(一〇)" has no value.
            const int pos = findSequencePosition(charAt(token, p), cjk);
            if (pos == 0)
                return 0;
            digits += char('0' + pos);
            // The nine numerals in the table are three bytes each.
            p += 3;
        }
    }
    return parsePlainDigits(digits);
}

// Digits of one script: `prefix` followed by one byte from `zero` to `zero` + 9.
int parseScriptDigits(const std::string& token, std::string_view prefix, uint8_t zero)
{
    // Bytes per digit; a token whose length is no multiple of this has a foreign or broken
    // character in it.
    const size_t width = prefix.size() + 1;
    if (token.empty() || token.size() % width != 0)
        return 0;
    // With the prefix E0 B9 and zero at 0x90, the bytes E0 B9 91 E0 B9 92 give 1 and then 1 * 10 +
    // 2 = 12.
    int64_t v = 0;
    for (size_t p = 0; p < token.size(); p += width) {
        if (!hasAt(token, p, prefix))
            return 0;
        const uint8_t b = byteAt(token, p + prefix.size());
        if (b < zero || b > zero + 9)
            return 0;
        v = v * 10 + (b - zero);
        if (v > INT32_MAX)
            return 0;
    }
    return int(v);
}

int romanLetterValue(char c)
{
    switch (c) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
    }
}

// Takes ASCII letters and the single-character numerals, mixed if need be, first spelling the
// latter out in letters. The value is computed without checking the form; the isValid functions do
// that for the ASCII patterns.
int parseRomanValue(const std::string& token)
{
    static const char* forms[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    std::string letters;
    for (size_t p = 0; p < token.size();) {
        const uint8_t b = byteAt(token, p);
        // The characters for one to twelve end in 0xA0 to 0xAB as capitals and 0xB0 to 0xBB as
        // small letters; others with the same first two bytes have no value here.
        if (b == 0xE2 && hasAt(token, p, "\xE2\x85") && p + 2 < token.size()) {
            const uint8_t t = byteAt(token, p + 2);
            if (t >= 0xA0 && t <= 0xAB)
                letters += forms[t - 0xA0];
            else if (t >= 0xB0 && t <= 0xBB)
                letters += forms[t - 0xB0];
            else
                return 0;
            p += 3;
        } else if (isAlpha(b)) {
            letters += char(b);
            ++p;
        } else {
            return 0;
        }
    }
    letters = toUpperAscii(letters);
    int total = 0, largest = 0;
    for (size_t i = letters.size(); i-- > 0;) {
        const int v = romanLetterValue(letters[i]);
        if (v == 0)
            return 0;  // a letter that is no Roman numeral has no value
        total += v >= largest ? v : -v;
        largest = std::max(largest, v);
    }
    return total;
}

// digit and unit feed parseCjkNumeral. tradOnly lists the forms used in financial writing; one of
// them in a marker is enough to make its format ideographTraditional.
struct CjkTables {
    std::unordered_map<std::string, int> digit, unit;
    std::vector<std::string> tradOnly;
};
const CjkTables& cjkTables()
{
    static const CjkTables t = [] {
        CjkTables tables;
        const auto digits = splitChars("零〇一二三四五六七八九壹贰貳叁參肆伍陆陸柒捌玖");
        // Runs parallel to the characters above, so both lists have to change together. Variant
        // forms of one numeral share a value, as 贰 and 貳 do.
        const int values[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9};
        for (size_t i = 0; i < digits.size(); ++i)
            tables.digit.emplace(digits[i], values[i]);
        const auto units = splitChars("十拾百佰千仟");
        const int unitValues[] = {10, 10, 100, 100, 1000, 1000};
        for (size_t i = 0; i < units.size(); ++i)
            tables.unit.emplace(units[i], unitValues[i]);
        tables.tradOnly = splitChars("壹贰貳叁參肆伍陆陸柒捌玖拾佰仟");
        return tables;
    }();
    return t;
}

// A digit waits in pending until its unit comes. In 二十三, 2 waits, 十 adds 2 * 10, 3 waits and is
// added at the end: 23. A character outside both tables gives the whole token no value.
int parseCjkNumeral(const std::string& token)
{
    const auto& t = cjkTables();
    const auto chars = splitChars(token);
    int total = 0, pending = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (auto d = t.digit.find(chars[i]); d != t.digit.end()) {
            pending = d->second;
        } else if (auto u = t.unit.find(chars[i]); u != t.unit.end()) {
            // A unit that opens the token stands for one of itself: 十二 is 10 + 2. Later on, a unit
            // without a digit before it counts once as well, so 百十 is 110.
            if (i == 0)
                total = u->second;
            else
                total += (pending == 0 ? 1 : pending) * u->second;
            pending = 0;
        } else {
            return 0;
        }
    }
    return total + pending;
}

// Whole-token test of M{0,4}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3}).
bool matchesRomanForm(const std::string& t)
{
    size_t i = 0;
    const auto at = [&](char c) { return i < t.size() && t[i] == c; };
    const auto pairAt = [&](char a, char b) { return i + 1 < t.size() && t[i] == a && t[i + 1] == b; };
    // Each part takes as much as it can and never has to give a letter back, so one pass decides.
    for (int k = 0; k < 4 && at('M'); ++k)
        ++i;
    const auto group = [&](char one, char five, char ten) {
        if (pairAt(one, ten) || pairAt(one, five)) {
            i += 2;
            return;
        }
        if (at(five))
            ++i;
        for (int k = 0; k < 3 && at(one); ++k)
            ++i;
    };
    group('C', 'D', 'M');
    group('X', 'L', 'C');
    group('I', 'V', 'X');
    // Each part may be empty, so an empty text passes too; isValidUpperRoman turns that away
    // beforehand.
    return i == t.size();
}

bool isCjkNumeralChar(const std::string& c)
{
    const auto& t = cjkTables();
    return t.digit.count(c) || t.unit.count(c);
}

bool isTradOnlyChar(const std::string& c)
{
    return contains(cjkTables().tradOnly, c);
}

// ---------------------------------------------------------------------------------------------
// ASCII marker patterns, each a leftmost search that resumes where the caller says.

template <typename Pred>
bool matchRun(const std::string& s, size_t from, size_t minLength, size_t& st, size_t& en, Pred in)
{
    // Finds the first run of at least minLength bytes of the class. A shorter run is passed over
    // whole, because a start further inside it would give a shorter run still. st and en are
    // written only on success.
    for (size_t i = from; i < s.size();) {
        if (!in(byteAt(s, i))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && in(byteAt(s, j)))
            ++j;
        if (j - i >= minLength) {
            st = i, en = j;
            return true;
        }
        i = j;
    }
    return false;
}

bool isUpperRomanLetter(uint8_t b)
{
    return b == 'M' || b == 'D' || b == 'C' || b == 'L' || b == 'X' || b == 'V' || b == 'I';
}
bool isLowerRomanLetter(uint8_t b)
{
    return b == 'm' || b == 'd' || b == 'c' || b == 'l' || b == 'x' || b == 'v' || b == 'i';
}
bool isHexDigit(uint8_t b)
{
    return isDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}

// The zero need not open the digit run: "105" gives "05" from its second byte. The plain decimal
// reading starts earlier there and so ranks first.
bool matchZeroLed(const std::string& s, size_t from, size_t& st, size_t& en)
{
    for (size_t i = from; i + 1 < s.size(); ++i)
        if (s[i] == '0' && isDigit(byteAt(s, i + 1))) {
            st = i, en = digitRunEnd(s, i + 1);
            return true;
        }
    return false;
}

bool matchDigits(const std::string& s, size_t from, size_t& st, size_t& en)
{
    return matchRun(s, from, 1, st, en, isDigit);
}
bool matchUpperRoman(const std::string& s, size_t from, size_t& st, size_t& en)
{
    return matchRun(s, from, 1, st, en, isUpperRomanLetter);
}
bool matchLowerRoman(const std::string& s, size_t from, size_t& st, size_t& en)
{
    return matchRun(s, from, 1, st, en, isLowerRomanLetter);
}

// The class is a template argument, so that matchOne<isUpper> has the same signature as the other
// matchers and fits the pattern table. Letters inside words match as well; the later filters drop
// those.
template <bool (*In)(uint8_t)>
bool matchOne(const std::string& s, size_t from, size_t& st, size_t& en)
{
    for (size_t i = from; i < s.size(); ++i)
        if (In(byteAt(s, i))) {
            st = i, en = i + 1;
            return true;
        }
    return false;
}

bool matchOrdinal(const std::string& s, size_t from, size_t& st, size_t& en)
{
    size_t a = 0, b = 0;
    // Goes from one digit run to the next, as the ending has to follow the run's end directly.
    // "21st" covers four bytes, the letters included.
    for (size_t i = from; matchDigits(s, i, a, b); i = b) {
        if (hasAt(s, b, "st") || hasAt(s, b, "nd") || hasAt(s, b, "rd") || hasAt(s, b, "th")) {
            st = a, en = b + 2;
            return true;
        }
    }
    return false;
}

// The range covers both hyphens: "-12-" runs from the first to one past the second.
bool matchNumberInDash(const std::string& s, size_t from, size_t& st, size_t& en)
{
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] != '-' || !isDigitAt(s, i + 1))
            continue;
        const size_t j = digitRunEnd(s, i + 1);
        if (j < s.size() && s[j] == '-') {
            st = i, en = j + 1;
            return true;
        }
    }
    return false;
}

// End of the run of white space and digits from p.
size_t spaceDigitRunEnd(const std::string& s, size_t p)
{
    while (p < s.size() && (isWs(byteAt(s, p)) || isDigit(byteAt(s, p))))
        ++p;
    return p;
}

bool matchParenNumber(const std::string& s, size_t from, size_t& st, size_t& en)
{
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] != '(')
            continue;
        size_t k = i + 1;
        while (isWsAt(s, k))
            ++k;
        // White space may come first, but a digit has to follow it, so "( )" is no marker. From
        // there digits and white space may mix: "( 1 2 )" matches whole.
        if (!isDigitAt(s, k))
            continue;
        k = spaceDigitRunEnd(s, k);
        if (k < s.size() && s[k] == ')') {
            st = i, en = k + 1;
            return true;
        }
    }
    return false;
}

bool matchNumberParen(const std::string& s, size_t from, size_t& st, size_t& en)
{
    for (size_t i = from; i < s.size();) {
        if (!isDigit(byteAt(s, i))) {
            ++i;
            continue;
        }
        const size_t k = spaceDigitRunEnd(s, i);
        // The range takes in the number, white space after it and the closing bracket, but nothing
        // before the number.
        if (k < s.size() && s[k] == ')') {
            st = i, en = k + 1;
            return true;
        }
        i = k;  // every start inside this run ends at the same place
    }
    return false;
}

bool matchNumberStop(const std::string& s, size_t from, size_t& st, size_t& en)
{
    size_t a = 0, b = 0;
    for (size_t i = from; matchDigits(s, i, a, b); i = b) {
        // The stop is part of the range and the token; finalizeMatch cuts it off again so that it
        // becomes part of the suffix.
        if (b < s.size() && s[b] == '.') {
            st = a, en = b + 1;
            return true;
        }
    }
    return false;
}

// Needs two characters; one alone is left to the digit and letter patterns.
bool matchHex(const std::string& s, size_t from, size_t& st, size_t& en)
{
    return matchRun(s, from, 2, st, en, isHexDigit);
}

// ---------------------------------------------------------------------------------------------
// Separators and format groups shared by the filters.

bool isCommonSep(const std::string& c)
{
    // Chooses by byte length first, since each group holds characters of one length. An empty
    // string falls through to false.
    if (c.size() == 1)
        return std::string_view(".):,;-_* \t>").find(c[0]) != std::string_view::npos;
    if (c.size() == 2)
        return c == "·";
    if (c.size() != 3)
        return false;
    for (std::string_view sep : {"、", "）", "：", "．", "。", "，", "；", "—", "•"})
        if (c == sep)
            return true;
    return false;
}

// Stricter than isCommonSep: blanks, commas, hyphens and bullets do not count here.
bool isSep(const std::string& c)
{
    static const std::vector<std::string> seps = {"、", ".", "。", ":", "：", ";", "；", ")", "）"};
    return contains(seps, c);
}

// The formats whose tokens also occur in plain text. Circled numbers, ordinals and bullets are
// left out because they stand by themselves. For "(1)Text" the candidate that includes the
// brackets fails this test, as T is no separator, while the one for the bare 1 passes with the
// bracket as its separator.
bool needsDelimiter(F f)
{
    switch (f) {
    case F::decimal: case F::upperRoman: case F::lowerRoman: case F::upperLetter: case F::lowerLetter:
    case F::cardinalText: case F::ordinalText: case F::hex: case F::chicago: case F::aiueo: case F::iroha:
    case F::decimalFullWidth: case F::aiueoFullWidth: case F::irohaFullWidth: case F::decimalZero:
    case F::ganada: case F::chosung: case F::decimalEnclosedFullstop: case F::decimalEnclosedParen:
    case F::ideographTraditional: case F::chineseCounting: case F::russianLower: case F::russianUpper:
    case F::numberInDash: case F::hebrew1: case F::hebrew2: case F::arabicAlpha: case F::arabicAbjad:
    case F::hindiNumbers: case F::thaiLetters: case F::thaiNumbers:
        return true;
    default:
        return false;
    }
}

bool isRomanOrLetter(F f)
{
    return f == F::upperRoman || f == F::lowerRoman || f == F::upperLetter || f == F::lowerLetter;
}
bool isDecimalGroup(F f)
{
    return f == F::decimal || f == F::decimalZero || f == F::decimalEnclosedFullstop || f == F::decimalEnclosedParen;
}
bool isCjkNumeralFmt(F f)
{
    return f == F::ideographTraditional || f == F::chineseCounting;
}

size_t leadingWhiteSpace(const std::string& line)
{
    size_t lead = 0;
    while (isWsAt(line, lead))
        ++lead;
    return lead;
}

// Only white space and opening brackets stand between the first non-blank byte and `start`.
bool precededOnlyByOpeners(const std::string& line, size_t lead, size_t start)
{
    // Steps by one byte for ASCII openers and by three for the full-width ones. A start at or
    // before lead passes, since nothing stands between.
    for (size_t p = lead; p < start;) {
        const uint8_t b = byteAt(line, p);
        if (isWs(b) || b == '(' || b == '[' || b == '{')
            ++p;
        else if (hasAt(line, p, "（") || hasAt(line, p, "【"))
            p += 3;
        else
            return false;
    }
    return true;
}

// Without options there is no restriction.
bool formatAllowed(const NumberingOptions* options, F f)
{
    return !options || options->allow_all_formats || options->allowed_formats.count(f);
}

}  // namespace

// =============================================================================================
// Records

bool candidateBefore(const Candidate& a, const Candidate& b)
{
    // The earliest start wins, then the higher priority, then the longer range; the format's
    // number settles the rest so that the order does not depend on chance. In "1.2 Text" the
    // dotted number with 85 comes before the plain 1 with 80, though both start at 0.
    if (a.start != b.start)
        return a.start < b.start;
    if (a.priority != b.priority)
        return a.priority > b.priority;
    const size_t la = a.end - a.start, lb = b.end - b.start;
    if (la != lb)
        return la > lb;
    return uint8_t(a.fmt) < uint8_t(b.fmt);
}

// Token, value and position are left out on purpose: with templates built, "1." and "2." of one
// list compare equal.
bool ListLineProcessResult::operator==(const ListLineProcessResult& other) const
{
    return match.matched == other.match.matched && match.fmt == other.match.fmt &&
           match.level_text == other.match.level_text;
}

// =============================================================================================
// Token values

bool parseDottedDecimalSegments(const std::string& token, std::vector<int>& levels)
{
    // Emptied first, but a later refusal may leave the levels read so far, so the list is to be
    // used only after true.
    levels.clear();
    size_t p = skipBlanks(token, 0);
    if (p >= token.size())
        return false;
    // One round per level. "1. 2．3" gives 1, 2 and 3: blanks may surround the stops and both
    // widths may mix.
    for (;;) {
        int digits = 0, value = 0, d = 0;
        for (;;) {
            if (isDigitAt(token, p)) {
                value = value * 10 + (token[p] - '0');
                ++p;
            } else if (fullWidthDigitAt(token, p, &d)) {
                value = value * 10 + d;
                p += 3;
            } else {
                break;
            }
            // At most three digits per level, which turns "2024.5" away and keeps the value at 999
            // or less, far from overflow.
            if (++digits > 3)
                return false;
        }
        if (digits == 0)
            return false;
        levels.push_back(value);
        p = skipBlanks(token, p);
        // Something other than a stop ends the number; what follows is not examined.
        if (p >= token.size() || !isFullStopAt(token, p))
            break;
        p += token[p] == '.' ? 1 : 3;
        p = skipBlanks(token, p);
        // A stop needs a digit after it, so "1." and "1..2" are refused.
        if (p >= token.size() || isFullStopAt(token, p))
            return false;
    }
    // One level is a plain number and is left to the other parsers.
    return levels.size() >= 2;
}

bool isValidUpperRoman(const std::string& token)
{
    // Fifteen letters are enough for MMMDCCCLXXXVIII, 3888. The empty token has to be refused here
    // because the form test accepts it.
    if (token.empty() || token.size() > 15)
        return false;
    return matchesRomanForm(token);
}

bool isValidLowerRoman(const std::string& token)
{
    // Refuses a capital before the fold, so that mixed case such as "iV" does not pass.
    for (char c : token)
        if (!isLower(uint8_t(c)))
            return false;
    return isValidUpperRoman(toUpperAscii(token));
}

// At least one letter from A to F is needed, so "1F" passes and "12" stays a decimal number.
bool isHexMarkerToken(const std::string& token)
{
    bool allDigits = true, letter = false;
    for (char c : token) {
        const uint8_t b = uint8_t(c);
        allDigits = allDigits && isDigit(b);
        letter = letter || (isHexDigit(b) && !isDigit(b));
    }
    return !token.empty() && !allDigits && letter;
}

// Returns 0 when the token has no value in the format. The same token can have different values:
// "c" is 100 as a Roman numeral and 3 as a letter, so a change of format calls for a new value.
int parseTokenValue(LevelNumFmt fmt, const std::string& token)
{
    if (token.empty())
        return 0;
    switch (fmt) {
    case F::decimal: {
        std::vector<int> levels;
        // A dotted number counts by its last level: "1.2.3" has the value 3.
        if (parseDottedDecimalSegments(token, levels))
            return levels.back();
        return parsePlainDigits(token);
    }
    case F::upperRoman:
    case F::lowerRoman: return parseRomanValue(token);
    case F::upperLetter:
    case F::lowerLetter: return parseLatinLetter(token);
    case F::ordinal:
    case F::decimalZero:
    case F::decimalEnclosedFullstop:
    case F::numberInDash: return parsePlainDigits(token);
    case F::cardinalText: return parseNumberWord(token, false);
    case F::ordinalText:
    case F::chicago: return parseNumberWord(token, true);
    case F::aiueo: return findSequencePosition(token, kanaSequences().aiueoH);
    case F::iroha: return findSequencePosition(token, kanaSequences().irohaH);
    case F::decimalFullWidth: return parseFullWidthDigits(token);
    case F::decimalEnclosedCircle: return findSequencePosition(token, circledSequence());
    case F::aiueoFullWidth: return findSequencePosition(token, kanaSequences().aiueoK);
    case F::irohaFullWidth: return findSequencePosition(token, kanaSequences().irohaK);
    case F::ganada: return findSequencePosition(token, ganadaSequence());
    case F::chosung: return findSequencePosition(token, chosungSequence());
    case F::decimalEnclosedParen: return parseEnclosedDigits(token);
    case F::decimalEnclosedCircleChinese: return findSequencePosition(token, parenIdeographSequence());
    case F::ideographTraditional:
    case F::chineseCounting: return parseCjkNumeral(token);
    case F::russianLower: return findSequencePosition(token, cyrillicLowerSequence());
    case F::russianUpper: return findSequencePosition(token, cyrillicUpperSequence());
    case F::hebrew1:
    case F::hebrew2: return findSequencePosition(token, hebrewSequence());
    case F::arabicAlpha:
        // Arabic-Indic digits are collected under this format too. They share the byte 0xD9 with
        // some letters, but their second byte, 0xA0 to 0xA9, belongs to none of the letters in the
        // tables.
        if (byteAt(token, 0) == 0xD9 && token.size() >= 2 && byteAt(token, 1) >= 0xA0 && byteAt(token, 1) <= 0xA9)
            return parseScriptDigits(token, "\xD9", 0xA0);
        return parseArabicLetter(token, false);
    case F::arabicAbjad: return parseArabicLetter(token, true);
    case F::hindiNumbers: return parseScriptDigits(token, "\xE0\xA5", 0xA6);
    case F::thaiLetters: return parseThaiLetter(token);
    case F::thaiNumbers: return parseScriptDigits(token, "\xE0\xB9", 0x90);
    // Formats without a number end here, bullet and hex among them.
    default: return 0;
    }
}

// =============================================================================================
// Patterns and candidates

std::vector<PatternSpec> buildPatterns(const NumberingOptions* options)
{
    // Each row has the format, the matcher, the priority, an optional check of the token and the
    // pattern in words of a regular expression; the matcher does the search. Priorities decide
    // between candidates that start at the same byte: "01" is zero-led at 90 before it is decimal
    // at 80, and "i" is Roman at 69 before it is a letter at 59.
    std::vector<PatternSpec> patterns = {
        {F::decimalZero, matchZeroLed, 90, {}, "0[0-9]+"},
        {F::decimal, matchDigits, 80, {}, "[0-9]+"},
        {F::upperRoman, matchUpperRoman, 70, isValidUpperRoman, "[MDCLXVI]+"},
        {F::lowerRoman, matchLowerRoman, 69, isValidLowerRoman, "[mdclxvi]+"},
        {F::upperLetter, matchOne<isUpper>, 60, {}, "[A-Z]"},
        {F::lowerLetter, matchOne<isLower>, 59, {}, "[a-z]"},
        {F::ordinal, matchOrdinal, 65, {}, "[0-9]+(st|nd|rd|th)"},
        {F::numberInDash, matchNumberInDash, 64, {}, "-[0-9]+-"},
        {F::decimalEnclosedParen, matchParenNumber, 82, {}, "\\(\\s*[0-9]+(?:\\s+[0-9]+)*\\s*\\)"},
        {F::decimalEnclosedParen, matchNumberParen, 81, {}, "[0-9]+(?:\\s+[0-9]+)*\\s*\\)"},
        {F::decimalEnclosedFullstop, matchNumberStop, 62, {}, "[0-9]+\\."},
    };
    // Added on request only, because ordinary words such as "bed" fit the pattern.
    if (options && options->allow_hex)
        patterns.push_back({F::hex, matchHex, 55, isHexMarkerToken, "[0-9A-Fa-f]{2,}"});
    return patterns;
}

// Adds the markers that the ASCII patterns cannot see, one kind after the other. Allowed formats
// are not tested here; collectAllCandidatesRaw sweeps the list afterwards. Where digits or
// numerals follow each other, the whole run becomes one candidate.
void collectMultibyteTokens(const std::string& text, std::vector<Candidate>& out, const NumberingOptions* options)
{
    const size_t n = text.size();
    // The value -1 means "not computed yet"; storedValue fills it in when it is needed.
    const auto add = [&](F fmt, size_t start, size_t end, int priority, std::string token, bool strip = false) {
        out.push_back(Candidate{fmt, start, end, priority, std::move(token), strip, -1});
    };
    // Finds the occurrences of one needle without overlaps and asks counts about each. An empty
    // needle would be found at the same place again and again, hence the guard.
    const auto searchScan = [&](std::string_view needle, F fmt, int priority, const auto& counts) {
        if (needle.empty())
            return;
        for (size_t s = text.find(needle); s != std::string::npos; s = text.find(needle, s + needle.size()))
            if (counts(s, needle.size()))
                add(fmt, s, s + needle.size(), priority, std::string(needle));
    };
    const auto always = [](size_t, size_t) { return true; };

    // 1. Circled numbers.
    if (text.find("\xE2\x91") != std::string::npos)
        for (const auto& c : circledSequence())
            searchScan(c, F::decimalEnclosedCircle, 58, always);

    // 2. Full-width digit runs.
    for (size_t p = 0; p < n;) {
        if (!fullWidthDigitAt(text, p, nullptr)) {
            ++p;
            continue;
        }
        // The run is extended to its end before it is added, so "１２" is one number and not two.
        size_t e = p + 3;
        while (fullWidthDigitAt(text, e, nullptr))
            e += 3;
        add(F::decimalFullWidth, p, e, 57, text.substr(p, e - p));
        p = e;
    }

    // 3. Parenthesised ideographs.
    if (text.find("\xE3\x88") != std::string::npos)
        for (const auto& c : parenIdeographSequence())
            searchScan(c, F::decimalEnclosedCircleChinese, 58, always);

    // 4. Roman numeral characters; 1 for the capital class, 2 for the small one.
    const auto romanClass = [&](size_t p) -> int {
        // The length test comes first; it is also what ends the run loop at the end of the text.
        if (p + 2 >= n || byteAt(text, p) != 0xE2 || byteAt(text, p + 1) != 0x85)
            return 0;
        const uint8_t t = byteAt(text, p + 2);
        return t >= 0xA0 && t <= 0xAB ? 1 : t >= 0xB0 && t <= 0xBB ? 2 : 0;
    };
    for (size_t p = 0; p < n;) {
        const int cls = romanClass(p);
        if (!cls) {
            ++p;
            continue;
        }
        size_t e = p + 3;
        // A change between capital and small numerals ends the run and starts a new candidate.
        while (romanClass(e) == cls)
            e += 3;
        // Priority 71 puts these just above the ASCII Roman patterns.
        add(cls == 1 ? F::upperRoman : F::lowerRoman, p, e, 71, text.substr(p, e - p));
        p = e;
    }

    // 5 and 6. Numbers in full-width and in ASCII parentheses.
    const auto bracketed = [&](std::string_view open, std::string_view close) {
        // Looks for an opener, then reads blanks, digits and CJK numerals up to the first other
        // character, which has to be the closer.
        for (size_t p = 0; p < n;) {
            if (!hasAt(text, p, open) || p + open.size() >= n) {
                ++p;
                continue;
            }
            bool digit = false, cjk = false, financial = false;
            size_t k = p + open.size();
            int d = 0;
            while (k < n) {
                if (byteAt(text, k) <= 0x20) {
                    ++k;
                } else if (hasAt(text, k, "\u3000")) {
                    k += 3;
                } else if (fullWidthDigitAt(text, k, &d)) {
                    k += 3, digit = true;
                } else if (isDigit(byteAt(text, k))) {
                    ++k, digit = true;
                } else if (k + 2 >= n) {
                    // Fewer than three bytes are left, so no CJK numeral can stand here; the
                    // closer is still tested below.
                    break;
                } else {
                    const std::string c = text.substr(k, 3);
                    if (!isCjkNumeralChar(c))
                        break;
                    cjk = true;
                    financial = financial || isTradOnlyChar(c);
                    k += 3;
                }
            }
            // At least one digit is required. （一） therefore gets no candidate here but one from
            // the numeral runs in step 10.
            if (digit && hasAt(text, k, close)) {
                const F fmt = !cjk ? F::decimalEnclosedParen : financial ? F::ideographTraditional : F::chineseCounting;
                // The candidate covers the inside without the brackets; finalizeMatch finds them
                // again in the text around it.
                const size_t start = p + open.size();
                add(fmt, start, k, 82, text.substr(start, k - start));
                p = k + close.size();
            } else {
                // Moves on by one byte only, so that the inner bracket of "((1)" gets its own try.
                ++p;
            }
        }
    };
    bracketed("（", "）");
    bracketed("(", ")");

    // 7. ASCII digits before a full-width full stop.
    for (size_t p = 0; p < n;) {
        if (!isDigit(byteAt(text, p))) {
            ++p;
            continue;
        }
        // The range includes the full-width stop while the token holds the digits alone; the flag
        // makes finalizeMatch pull the end back before the stop.
        const size_t e = digitRunEnd(text, p);
        if (hasAt(text, e, "．"))
            add(F::decimalEnclosedFullstop, p, e + 3, 62, text.substr(p, e - p), true);
        p = e;
    }

    // 8 and 9. Bullets, plain and bracketed.
    std::vector<std::string_view> bullets = {"•", "●", "◦", "▪", "·", "*", "-"};
    if (options) {
        const std::string_view extra = options->extra_bullets;
        // The option's text is a plain row of characters, each of them one more bullet. The views
        // point into the options, which outlive this call.
        for (size_t p = 0; p < extra.size();) {
            const size_t len = std::min(leadLength(uint8_t(extra[p])), extra.size() - p);
            bullets.push_back(extra.substr(p, len));
            p += len;
        }
    }
    const bool atLineStart = options && options->bullets_at_line_start;
    // A bullet stands apart: white space or the text's edge on both sides, so the hyphen of
    // "well-known" is none. With atLineStart the way back to the line break or the text's start
    // has to be white space throughout, which also rules out the dash in "a - b".
    const auto bulletCounts = [&](size_t s, size_t len) {
        if (atLineStart) {
            for (size_t i = s; i > 0; --i) {
                const uint8_t b = byteAt(text, i - 1);
                if (b == '\n')
                    break;
                if (!isWs(b))
                    return false;
            }
        } else if (s > 0 && !isWs(byteAt(text, s - 1))) {
            return false;
        }
        return s + len == n || isWs(byteAt(text, s + len));
    };
    for (const auto& b : bullets)
        searchScan(b, F::bullet, 75, bulletCounts);
    if (!options || options->allow_bracketed_bullets) {
        static const std::pair<std::string_view, std::string_view> pairs[] = {
            {"(", ")"}, {"（", "）"}, {"[", "]"}, {"【", "】"}, {"{", "}"}, {"<", ">"}};
        // Notes which opening brackets occur at all, which saves the searches for bracketed
        // bullets on the many lines without any.
        bool present[std::size(pairs)];
        for (size_t k = 0; k < std::size(pairs); ++k)
            present[k] = text.find(pairs[k].first) != std::string::npos;
        std::string joined;
        for (const auto& b : bullets)
            for (size_t k = 0; k < std::size(pairs); ++k)
                if (present[k]) {
                    joined.assign(pairs[k].first).append(b).append(pairs[k].second);
                    searchScan(joined, F::bullet, 76, bulletCounts);
                }
    }

    // 10. Runs of CJK numerals.
    for (size_t p = 0; p < n;) {
        // Steps by whole characters, so that the middle bytes of one character are not mistaken
        // for the start of another.
        const size_t len = charLength(text, p);
        if (len != 3 || !isCjkNumeralChar(text.substr(p, 3))) {
            p += len;
            continue;
        }
        size_t e = p;
        bool financial = false;
        while (charLength(text, e) == 3 && isCjkNumeralChar(text.substr(e, 3))) {
            // One financial form decides for the whole run.
            financial = financial || isTradOnlyChar(text.substr(e, 3));
            e += 3;
        }
        add(financial ? F::ideographTraditional : F::chineseCounting, p, e, 56, text.substr(p, e - p));
        p = e;
    }

    // 11. Arabic-Indic digits, wherever they start.
    const auto arabicDigitAt = [&](size_t p) {
        // Needs both bytes inside the text, so it is false at the end and the run loop stops
        // there.
        return p + 1 < n && byteAt(text, p) == 0xD9 && byteAt(text, p + 1) >= 0xA0 && byteAt(text, p + 1) <= 0xA9;
    };
    for (size_t p = 0; p < n;) {
        if (!arabicDigitAt(p)) {
            ++p;
            continue;
        }
        size_t e = p + 2;
        while (arabicDigitAt(e))
            e += 2;
        add(F::arabicAlpha, p, e, 81, text.substr(p, e - p));
        p = e;
    }

    // 12. Arabic letters, two readings each.
    for (size_t p = 0; p < n;) {
        const size_t len = charLength(text, p);
        const uint8_t b = byteAt(text, p);
        if (len == 2 && (b == 0xD8 || b == 0xD9)) {
            const std::string c = text.substr(p, 2);
            if (contains(arabicOrders().alpha, c)) {
                // The abjad reading has the higher priority and wins when both formats are
                // allowed. The other is kept for callers that allow arabicAlpha alone.
                add(F::arabicAbjad, p, p + 2, 66, c);
                add(F::arabicAlpha, p, p + 2, 65, c);
            }
        }
        p += len;
    }

    // 13 and 14. Devanagari and Thai digit runs.
    const auto scriptRuns = [&](uint8_t second, uint8_t zero, F fmt) {
        // The two scripts share the first byte 0xE0 and differ in the second; the ten digits
        // follow each other in the third.
        const auto digitAt = [&](size_t p) {
            return p + 2 < n && byteAt(text, p) == 0xE0 && byteAt(text, p + 1) == second &&
                   byteAt(text, p + 2) >= zero && byteAt(text, p + 2) <= zero + 9;
        };
        for (size_t p = 0; p < n;) {
            if (!digitAt(p)) {
                ++p;
                continue;
            }
            size_t e = p + 3;
            while (digitAt(e))
                e += 3;
            add(fmt, p, e, 58, text.substr(p, e - p));
            p = e;
        }
    };
    scriptRuns(0xA5, 0xA6, F::hindiNumbers);
    scriptRuns(0xB9, 0x90, F::thaiNumbers);

    // 15. Thai consonants.
    for (size_t p = 0; p + 2 < n; ++p)
        if (byteAt(text, p) == 0xE0 && byteAt(text, p + 1) == 0xB8 && byteAt(text, p + 2) >= 0x81 &&
            byteAt(text, p + 2) <= 0xAE)
            add(F::thaiLetters, p, p + 3, 54, text.substr(p, 3));

    // 16 to 18. Hangul, Hebrew and Cyrillic letters.
    for (size_t p = 0; p < n;) {
        const size_t len = charLength(text, p);
        const uint8_t b = byteAt(text, p);
        // A quick test before the table search: the single consonants begin with 0xE3 and the
        // syllables with 0xEA to 0xED.
        if (len == 3 && (b == 0xE3 || (b >= 0xEA && b <= 0xED))) {
            const std::string c = text.substr(p, 3);
            if (contains(ganadaSequence(), c))
                add(F::ganada, p, p + 3, 53, c);
            else if (contains(chosungSequence(), c))
                add(F::chosung, p, p + 3, 52, c);
        }
        p += len;
    }
    for (size_t p = 0; p < n;) {
        const size_t len = charLength(text, p);
        // All letters of the table begin with 0xD7. Both Hebrew formats get a candidate, and
        // hebrew1 ranks first by one point.
        if (len == 2 && byteAt(text, p) == 0xD7) {
            const std::string c = text.substr(p, 2);
            if (contains(hebrewSequence(), c)) {
                add(F::hebrew1, p, p + 2, 51, c);
                add(F::hebrew2, p, p + 2, 50, c);
            }
        }
        p += len;
    }
    for (size_t p = 0; p < n;) {
        const size_t len = charLength(text, p);
        const uint8_t b = byteAt(text, p);
        // The basic Cyrillic letters lie under these two first bytes. The two tables share no
        // letter, so the equal priorities never compete.
        if (len == 2 && (b == 0xD0 || b == 0xD1)) {
            const std::string c = text.substr(p, 2);
            if (contains(cyrillicLowerSequence(), c))
                add(F::russianLower, p, p + 2, 49, c);
            else if (contains(cyrillicUpperSequence(), c))
                add(F::russianUpper, p, p + 2, 49, c);
        }
        p += len;
    }
}

void collectEnglishWordTokens(const std::string& line, std::vector<Candidate>& out)
{
    const auto& words = numberWords();
    for (size_t p = 0; p < line.size();) {
        if (!isAlpha(byteAt(line, p))) {
            ++p;
            continue;
        }
        size_t e = p;
        // Takes the whole run of letters, so the "one" inside "someone" is not found.
        while (e < line.size() && isAlpha(byteAt(line, e)))
            ++e;
        const std::string word = line.substr(p, e - p);
        // A capital is allowed in the first place only: "One" and "one" count, "ONE" does not. The
        // word has at least one letter, so begin() + 1 is a valid position.
        const bool laterUpper = std::any_of(word.begin() + 1, word.end(), [](char c) { return isUpper(uint8_t(c)); });
        if (!laterUpper) {
            const std::string lower = toLowerAscii(word);
            // A capitalised word ranks one point higher.
            const int priority = isUpper(byteAt(word, 0)) ? 62 : 61;
            if (words.card.count(lower))
                out.push_back(Candidate{F::cardinalText, p, e, priority, word, false, -1});
            else if (words.ord.count(lower))
                out.push_back(Candidate{F::ordinalText, p, e, priority, word, false, -1});
        }
        p = e;
    }
}

void skipSpaces(const std::string& line, size_t& pos)
{
    pos = skipBlanks(line, pos);
}

bool isFullWidthDigitAt(const std::string& line, size_t pos, int* value)
{
    return fullWidthDigitAt(line, pos, value);
}

// Decides by what follows the number whether it can be a heading's number: the line's end, a blank
// or closing punctuation. A letter straight after it, as in "1.2a", says no.
bool shouldConsiderDottedAtLineStart(const std::string& line, size_t start, size_t end)
{
    (void)start;
    const size_t n = line.size();
    if (end >= n)
        return true;
    const uint8_t b = byteAt(line, end);
    if (isWs(b) || hasAt(line, end, "\u3000"))
        return true;
    if (b == ')' || b == ',' || b == '.' || b == ':' || b == ';' || b == ']')
        return true;
    for (std::string_view c : {"、", "。", "，", "：", "；", "．", "）", "＝"})
        if (hasAt(line, end, c))
            return true;
    // A dash counts when no ASCII letter or digit follows it, blanks aside; "1.2–1.4" is thus read
    // as a range and refused.
    if (hasAt(line, end, "\u2013") || hasAt(line, end, "\u2014")) {
        size_t p = end + 3;
        skipSpaces(line, p);
        return p >= n || !isAlnum(byteAt(line, p));
    }
    return false;
}

// A matching beginning is enough, so the order of the units has no effect.
bool startsWithAnyUnit(const std::string& text)
{
    static const std::vector<std::string> units = {"MP", "GHz", "MHz", "kHz", "Hz", "GB", "MB", "KB",
                                                   "TB", "kg",  "mg",  "g",   "km", "cm", "mm", "m",
                                                   "mAh", "Wh", "W",   "V",   "A",  "℃",  "°C"};
    for (const auto& u : units)
        if (hasAt(text, 0, u))
            return true;
    return false;
}

namespace {

// The dotted multi-level number that opens a line, such as 1.2.3, as one decimal candidate.
void collectDottedAtLineStart(const std::string& line, const NumberingOptions* options, std::vector<Candidate>& out)
{
    const size_t n = line.size();
    const size_t s = skipBlanks(line, 0);
    if (s >= n || !(isDigit(byteAt(line, s)) || fullWidthDigitAt(line, s, nullptr)))
        return;
    // e stays behind the last digit while p runs on over stops and blanks. In "1.2. Text" p stops
    // at the T, but e is 3 and the token is "1.2".
    size_t e = s;
    for (size_t p = s; p < n;) {
        const uint8_t b = byteAt(line, p);
        if (isDigit(b)) {
            e = ++p;
        } else if (fullWidthDigitAt(line, p, nullptr)) {
            e = p += 3;
        } else if (b == '.' || isWs(b)) {
            ++p;
        } else if (hasAt(line, p, "\u3000") || hasAt(line, p, "．")) {
            p += 3;
        } else {
            break;
        }
    }
    if (e <= s)
        return;
    const std::string token = line.substr(s, e - s);
    std::vector<int> levels;
    // A single number is left to the other patterns, and more than six levels are not taken for a
    // heading.
    if (!parseDottedDecimalSegments(token, levels) || levels.size() > 6)
        return;

    // A narrow copy without blanks, made for the date test alone; the candidate keeps the token as
    // it stands in the line.
    std::string ascii;
    for (size_t p = 0; p < token.size();) {
        int d = 0;
        if (size_t b = blankLength(token, p)) {
            p += b;
        } else if (hasAt(token, p, "．")) {
            ascii += '.', p += 3;
        } else if (fullWidthDigitAt(token, p, &d)) {
            ascii += char('0' + d), p += 3;
        } else {
            ascii += token[p++];
        }
    }
    // Two digits, a stop and two digits within the ranges of a day and a month are taken for a
    // date: "31.12" is dropped, while "1.12" and "31.13" go on.
    if (ascii.size() == 5 && ascii[2] == '.' && isDigit(ascii[0]) && isDigit(ascii[1]) && isDigit(ascii[3]) &&
        isDigit(ascii[4])) {
        const int day = (ascii[0] - '0') * 10 + (ascii[1] - '0');
        const int month = (ascii[3] - '0') * 10 + (ascii[4] - '0');
        if (day >= 1 && day <= 31 && month >= 1 && month <= 12)
            return;
    }
    if (!shouldConsiderDottedAtLineStart(line, s, e))
        return;

    size_t p = e;
    // Steps over blanks and light punctuation to reach the next word for the unit test.
    skipSpaces(line, p);
    for (;;) {
        if (p < n && (line[p] == ',' || line[p] == ':' || line[p] == ';')) {
            ++p;
        } else if (hasAt(line, p, "，") || hasAt(line, p, "：")) {
            p += 3;
        } else {
            break;
        }
        skipSpaces(line, p);
    }
    // Refuses measurements such as "2.4 GHz". Twelve bytes are more than the longest unit needs,
    // so the rest of the line is not copied.
    if (p < n && startsWithAnyUnit(line.substr(p, 12)))
        return;
    if (!formatAllowed(options, F::decimal))
        return;
    // Priority 85 lies above the plain decimal reading of the first level, which starts at the
    // same byte.
    out.push_back(Candidate{F::decimal, s, e, 85, token, false, -1});
}

}  // namespace

void collectAllCandidatesRaw(const std::string& line, const NumberingOptions* options, std::vector<Candidate>& out)
{
    // The table depends on allow_hex alone, so two fixed versions are built once and shared by
    // later calls.
    static const std::vector<PatternSpec> plainPatterns = buildPatterns(nullptr);
    static const std::vector<PatternSpec> hexPatterns = [] {
        NumberingOptions hex;
        hex.allow_hex = true;
        return buildPatterns(&hex);
    }();
    for (const auto& pattern : options && options->allow_hex ? hexPatterns : plainPatterns) {
        size_t st = 0, en = 0;
        // Resumes after the last match and in any case one byte further, so the loop always ends.
        // A token that its validator refuses is skipped as a whole.
        for (size_t from = 0; from <= line.size() && pattern.match(line, from, st, en); from = std::max(en, st + 1)) {
            std::string token = line.substr(st, en - st);
            if (pattern.validator && !pattern.validator(token))
                continue;
            if (!formatAllowed(options, pattern.fmt))
                continue;
            // Marks tokens that carry more than their digits, such as the "3." of a full-stop
            // number, for trimming in finalizeMatch.
            const bool strip = pattern.fmt == F::ordinal || pattern.fmt == F::decimalEnclosedFullstop ||
                               (pattern.fmt == F::decimalEnclosedParen && token.find(')') == std::string::npos &&
                                token.find("）") == std::string::npos);
            out.push_back(Candidate{pattern.fmt, st, en, pattern.priority, std::move(token), strip, -1});
        }
    }
    collectMultibyteTokens(line, out, options);
    collectEnglishWordTokens(line, out);
    collectDottedAtLineStart(line, options, out);
    // Roman and letter readings get their value now; other candidates keep -1 until somebody asks.
    for (auto& c : out)
        if (isRomanOrLetter(c.fmt))
            c.value = parseTokenValue(c.fmt, c.token);
    // The multi-byte and word collectors add candidates without looking at the allowed formats, so
    // this sweep is what enforces them there.
    if (options && !options->allow_all_formats)
        std::erase_if(out, [&](const Candidate& c) { return !options->allowed_formats.count(c.fmt); });
}

// =============================================================================================
// Match finalisation

namespace {

// Every run of `unit` shrinks to one copy, in one pass over the text (the level text can hold a
// whole line).
void collapseDoubled(std::string& text, const std::string& unit)
{
    std::string out;
    out.reserve(text.size());
    // Tells whether the output already ends in the unit from the current run: "((%1" keeps the
    // first bracket and skips the second.
    bool afterUnit = false;
    for (size_t p = 0; p < text.size();) {
        if (hasAt(text, p, unit)) {
            if (!afterUnit)
                out += unit;
            afterUnit = true;
            p += unit.size();
        } else {
            out += text[p++];
            afterUnit = false;
        }
    }
    text = std::move(out);
}

}  // namespace

// Builds the result for the chosen candidate: it trims the token, computes the value, measures the
// delimiters after the marker and writes the template. An unmatched result can still come back,
// for a number word that turns out to be part of a compound.
MatchResult finalizeMatch(const std::string& line, Candidate cand, const NumberingOptions* options)
{
    const size_t n = line.size();
    // Brings the range into the line, with start not past end, so that the substr calls below
    // cannot throw.
    cand.start = std::min(cand.start, n);
    cand.end = std::clamp(cand.end, cand.start, n);
    // Keeps the leading digits and moves the end behind them. "3." becomes the token "3", and its
    // stop is then read again as part of the suffix.
    if (cand.strip_suffix && (cand.fmt == F::decimalEnclosedFullstop || cand.fmt == F::ordinal)) {
        size_t k = 0;
        while (k < cand.token.size() && isDigit(byteAt(cand.token, k)))
            ++k;
        cand.token.resize(k);
        cand.end = std::min(cand.start + k, n);
    }
    MatchResult r;
    r.matched = true;
    r.fmt = cand.fmt;
    r.token = cand.token;
    r.start = int(cand.start);
    r.end = int(cand.end);
    // Computed anew from the trimmed token and the final format; a value stored earlier may belong
    // to a format that the Roman pass has since changed.
    r.value = parseTokenValue(cand.fmt, cand.token);

    const std::string delimiters =
        options && !options->delimiters.empty() ? options->delimiters : std::string(".)）】】、:：．-—。,:，;；");

    // The plain mode swaps the token for %1 and keeps the rest of the line in the template: "1.
    // Text" gives "%1. Text".
    if (!options || !options->build_template) {
        r.level_text = line.substr(0, cand.start) + "%1" + line.substr(cand.end);
        size_t p = cand.end;
        while (p < n && (isWs(byteAt(line, p)) || delimiters.find(line[p]) != std::string::npos))
            ++p;
        r.rest = line.substr(p);
        r.content_start = int(p);
        return r;
    }

    // The default set is split once; a caller's own set is split on each call.
    static const std::vector<std::string> defaultDelimiterChars = splitChars(".)）】】、:：．-—。,:，;；");
    const std::vector<std::string> delimiterChars =
        options->delimiters.empty() ? defaultDelimiterChars : splitChars(options->delimiters);
    std::vector<std::string> suffixChars;
    size_t p = cand.end;
    // Collects white space and delimiters after the marker, whole characters at a time. p ends at
    // the first character of the content, which becomes content_start.
    while (p < n) {
        std::string c = charAt(line, p);
        if (!(c.size() == 1 && isWs(uint8_t(c[0]))) && !contains(delimiterChars, c))
            break;
        p += c.size();
        suffixChars.push_back(std::move(c));
    }
    const size_t lead = skipBlanks(line, 0);

    // A number word tied to a letter by a dash is a compound: "One-sided" is no item number one.
    // The match is given up when the dash is all that stands between the word and the letter.
    if (cand.start == lead && (cand.fmt == F::cardinalText || cand.fmt == F::ordinalText)) {
        size_t dash = 0;
        if (cand.end < n && line[cand.end] == '-')
            dash = 1;
        else if (hasAt(line, cand.end, "\u2011") || hasAt(line, cand.end, "\u2013") || hasAt(line, cand.end, "\u2014"))
            dash = 3;
        if (dash && p == cand.end + dash && p < n && isAlpha(byteAt(line, p)))
            return MatchResult{};
    }

    std::string suffix;
    // Writes a repeated delimiter once and the first white space as one plain space if spaces are
    // kept: two stops and two spaces become ". ".
    if (options->normalize_delimiters) {
        bool spaceAdded = false;
        std::string lastDelimiter;
        for (const auto& c : suffixChars) {
            if (c.size() == 1 && isWs(uint8_t(c[0]))) {
                if (options->keep_space && !spaceAdded) {
                    suffix += ' ';
                    spaceAdded = true;
                }
            } else if (c != lastDelimiter) {
                suffix += c;
                lastDelimiter = c;
            }
        }
    } else {
        for (const auto& c : suffixChars)
            suffix += c;
        // Without normalising, the suffix is taken as it stands and loses just its trailing blanks
        // when spaces are not kept.
        if (!options->keep_space)
            while (!suffix.empty() && uint8_t(suffix.back()) <= 0x20)
                suffix.pop_back();
    }

    r.rest = line.substr(p);
    r.content_start = int(p);
    const std::string marker = line.substr(cand.start, cand.end - cand.start);

    // A bullet has no number, so its template is the marker itself without %1.
    if (cand.fmt == F::bullet) {
        r.level_text = marker + suffix;
        return r;
    }
    std::vector<int> levels;
    // A dotted number gets one placeholder per level, "1.2.3" giving "%1.%2.%3". The stops are
    // written in ASCII and blanks between the levels vanish, so that differently spaced lines
    // share a template.
    if (cand.start == lead && parseDottedDecimalSegments(cand.token, levels)) {
        r.level_text = line.substr(0, lead) + "%1";
        for (size_t i = 2; i <= levels.size(); ++i)
            r.level_text += ".%" + std::to_string(i);
        r.level_text += suffix;
        return r;
    }
    // Formats without a bracket of their own need no more than the text before the marker, %1 and
    // the suffix.
    if (cand.fmt != F::decimalEnclosedParen && !isCjkNumeralFmt(cand.fmt)) {
        r.level_text = line.substr(0, cand.start) + "%1" + suffix;
        return r;
    }

    std::string open, close;
    // The place where the template's own text begins; it moves back when the opening bracket
    // stands before the token.
    size_t q = std::string::npos;
    if (cand.fmt == F::decimalEnclosedParen && cand.start < cand.end) {
        // The token may carry the brackets itself. One side is enough to set both, so "1)" gets
        // the same "(%1)" as "(1)".
        if (cand.token.find("（") != std::string::npos || cand.token.find("）") != std::string::npos) {
            open = "（", close = "）", q = cand.start;
        } else if (cand.token.find('(') != std::string::npos || cand.token.find(')') != std::string::npos) {
            open = "(", close = ")", q = cand.start;
        }
    }
    if (cand.start > 0) {
        // Otherwise the opener may stand before the token with white space between. For "(1)" with
        // the token "1", start is 1, the bracket is found at 0 and the template begins there.
        size_t b = cand.start;
        while (b > 0 && isWs(byteAt(line, b - 1)))
            --b;
        if (b > 0) {
            if (line[b - 1] == '(')
                open = "(", q = b - 1;
            else if (b >= 3 && hasAt(line, b - 3, "（"))
                open = "（", q = b - 3;
        }
    }
    // The same search to the right for the closer, whose width may differ from the opener's.
    size_t a = cand.end;
    while (a < n && isWs(byteAt(line, a)))
        ++a;
    if (a < n && line[a] == ')')
        close = ")";
    else if (hasAt(line, a, "）"))
        close = "）";
    // Completes a missing side in the width of the other, so a parenthesised number always shows a
    // pair. A CJK numeral needs both brackets in the text; with one alone neither is added here.
    if (cand.fmt == F::decimalEnclosedParen) {
        if (open.empty() && !close.empty())
            open = close == "）" ? "（" : "(";
        if (close.empty() && !open.empty())
            close = open == "（" ? "）" : ")";
    } else if (open.empty() || close.empty()) {
        open.clear(), close.clear();
    }
    if (q == std::string::npos)
        q = cand.start;
    r.level_text = line.substr(0, q) + open + "%1" + close + suffix;
    // A closer outside the token is found twice, once as the bracket and once in the suffix, which
    // gives "(%1))"; folding the doubles makes it "(%1)".
    for (const char* unit : {"(", "（", ")", "）"})
        collapseDoubled(r.level_text, unit);
    return r;
}

// =============================================================================================
// The per-line plausibility filter and the rescue style

void filterRequireSequencePerLineTwoPass(const std::vector<std::string>& lines, const NumberingOptions& options,
                                         std::vector<TwoPassLineCands>& cands)
{
    // The filter is optional as a whole; without require_sequence the candidates stay as they are.
    if (!options.require_sequence || lines.empty())
        return;
    for (size_t li = 0; li < lines.size() && li < cands.size(); ++li) {
        const std::string& line = lines[li];
        auto& list = cands[li].cands;
        if (list.empty())
            continue;
        const size_t n = line.size();
        const size_t lead = leadingWhiteSpace(line);
        const auto removeIf = [&](const auto& drop) {
            // Runs from the back, so that an erased element does not shift those still to be
            // tested.
            for (size_t i = list.size(); i-- > 0;)
                if (drop(list[i]))
                    list.erase(list.begin() + long(i));
        };

        // 1. Only white space and opening brackets may precede a marker.
        removeIf([&](const Candidate& c) { return !precededOnlyByOpeners(line, lead, c.start); });
        // 2. A marker of a separator-bound format is followed by a separator.
        removeIf([&](const Candidate& c) { return needsDelimiter(c.fmt) && !isCommonSep(charAt(line, c.end)); });
        // 3. Letters inside a parenthesised word that is no Roman numeral.
        if (lead < n && line[lead] == '(') {
            const size_t close = line.find(')', lead + 1);
            if (close != std::string::npos) {
                // The text between the brackets, which the two tests below judge as a whole.
                const std::string inner = line.substr(lead + 1, close - lead - 1);
                const bool letters = std::all_of(inner.begin(), inner.end(), [](char c) { return isAlpha(uint8_t(c)); });
                // Looks at the letters and not at their order, so "(mix)" counts as Roman here;
                // the validator has already judged the form.
                const bool roman = !inner.empty() && std::all_of(inner.begin(), inner.end(), [](char c) {
                    return isUpperRomanLetter(uint8_t(c)) || isLowerRomanLetter(uint8_t(c));
                });
                if (letters && !roman)
                    removeIf([&](const Candidate& c) {
                        return isRomanOrLetter(c.fmt) && c.start >= lead && c.end <= close + 1;
                    });
            }
        }
        if (list.empty())
            continue;
        // 4. Hexadecimal markers only at the line start.
        removeIf([&](const Candidate& c) { return c.fmt == F::hex && c.start > lead; });
        // 5. A CJK numeral inside the line stands in brackets or before a separator.
        removeIf([&](const Candidate& c) {
            // A numeral that opens the line is judged by the next step instead.
            if (!isCjkNumeralFmt(c.fmt) || c.start == lead)
                return false;
            // An opener at the line's head with the numeral at most four bytes behind it, or a
            // full-width opener.
            const bool opened = (lead < n && line[lead] == '(' && c.start > lead && c.start - lead < 5) ||
                                hasAt(line, lead, "（");
            if (opened) {
                // The closer has to follow within twelve bytes with nothing but white space before
                // it; then the numeral stays.
                for (size_t p = c.end; p < std::min(c.end + 12, n);) {
                    if (line[p] == ')' || hasAt(line, p, "）"))
                        return false;
                    if (charLength(line, p) == 1 && isWs(byteAt(line, p)))
                        ++p;
                    else
                        break;
                }
            }
            // Without a bracket pair, a separator has to follow, white space aside; the end of the
            // line counts as none.
            size_t p = c.end;
            while (isWsAt(line, p))
                ++p;
            return p >= n || !isSep(charAt(line, p));
        });
        // 6. What stands around the marker.
        removeIf([&](const Candidate& c) {
            if (isDecimalGroup(c.fmt)) {
                const std::string& t = c.token;
                // Four digits between 1900 and 2100 with a hyphen and a digit after them begin a
                // date such as 2024-05. The digits are checked first, so stoi cannot fail.
                if (t.size() == 4 && std::all_of(t.begin(), t.end(), [](char ch) { return isDigit(uint8_t(ch)); })) {
                    const int year = std::stoi(t);
                    if (year >= 1900 && year <= 2100 && c.end < n && line[c.end] == '-' && isDigitAt(line, c.end + 1))
                        return true;
                }
                // A stop with a digit after it means that the candidate is a piece of a longer
                // number. In "3.14 m" the unit has already ruled out the dotted reading, and here
                // the lone 3 goes as well.
                if (c.end < n && line[c.end] == '.' && isDigitAt(line, c.end + 1)) {
                    size_t p = c.end + 1;
                    // Walks over further groups of digits. A group of three or more digits or a
                    // stop without a digit after it lets the candidate stay, and so does a date
                    // sign after the first group; the number's end or a fourth group drops it.
                    for (int group = 1;; ++group) {
                        if (group > 1 && !isDigitAt(line, p))
                            break;
                        const size_t q = digitRunEnd(line, p);
                        if (q - p >= 3)
                            break;
                        if (group == 1 && (hasAt(line, q, "年") || hasAt(line, q, "月") || hasAt(line, q, "日") ||
                                           (q < n && (line[q] == '-' || line[q] == '/'))))
                            break;
                        if (group == 4 || q >= n || line[q] != '.')
                            return true;
                        p = q + 1;
                    }
                }
                if (t.find('-') != std::string::npos && t.size() >= 3) {
                    size_t m = c.end;
                    if (isWsAt(line, m))
                        while (isWsAt(line, m))
                            ++m;
                    if (m < n && line[m] != ' ' && line[m] != ')' && line[m] != '.' && line[m] != ']') {
                        const bool ok = m + 2 < n && (hasAt(line, m, "、") || hasAt(line, m, "。") ||
                                                      hasAt(line, m, "）") || hasAt(line, m, "，"));
                        if (!ok)
                            return true;
                    }
                }
                return false;
            }
            if (!isCjkNumeralFmt(c.fmt))
                return false;
            // A single numeral with an ideograph after it is likely part of a word: in "一 般" the
            // blank passes the separator test, but the next character begins with a byte from 0xE4
            // to 0xE9, the range of U+4000 to U+9FFF.
            if (options.reject_cjk_numeral_in_word && !c.token.empty() && charLength(c.token, 0) == c.token.size()) {
                size_t p = c.end;
                while (isWsAt(line, p))
                    ++p;
                if (p < n && byteAt(line, p) >= 0xE4 && byteAt(line, p) <= 0xE9)
                    return true;
            }
            // At the line start only white space or a strict separator may follow, so a hyphen or
            // comma that the earlier test let through fails here.
            if (options.require_delimiter_at_line_start && c.start == lead && c.end < n) {
                const std::string ch = charAt(line, c.end);
                if (!(ch.size() == 1 && isWs(uint8_t(ch[0]))) && !isSep(ch))
                    return true;
            }
            // Looks at what follows the closing bracket. White space, an ASCII letter or digit, a
            // separator or an ideograph is accepted; another character drops the candidate.
            // Without a closer within ten bytes, or with nothing after it, the check does not
            // apply.
            if (options.check_after_bracket && ((lead < n && line[lead] == '(') || hasAt(line, lead, "（"))) {
                size_t after = std::string::npos;
                for (size_t p = c.end; p < std::min(c.end + 10, n);) {
                    if (line[p] == ')') {
                        after = p + 1;
                        break;
                    }
                    if (hasAt(line, p, "）")) {
                        after = p + 3;
                        break;
                    }
                    if (charLength(line, p) == 1 && isWs(byteAt(line, p)))
                        ++p;
                    else
                        break;
                }
                if (after != std::string::npos && after < n) {
                    const std::string ch = charAt(line, after);
                    const uint8_t b = uint8_t(ch[0]);
                    const bool ok = (ch.size() == 1 && (isWs(b) || isAlnum(b))) || isSep(ch) || (b >= 0xE4 && b <= 0xE9);
                    if (!ok)
                        return true;
                }
            }
            return false;
        });
    }
}

// Sorts a result by its template: 1 for a number with a stop, 2 for one with a closing bracket, 3
// for a bullet and 0 for the rest, which take no part in the rescue.
int classifyRescueKind(const MatchResult& result)
{
    if (!result.matched)
        return 0;
    if (result.fmt == F::bullet)
        return 3;
    const std::string& t = result.level_text;
    const size_t s = t.size();
    const size_t p = t.find("%1");
    // Something has to follow the placeholder, so a bare "%1" has no kind.
    if (p == std::string::npos || p + 2 >= s)
        return 0;
    size_t i = 0;
    const uint8_t c = uint8_t(t[p + 2]);
    if (c == ')')
        return 2;
    if (c == '.') {
        i = p + 3;
    } else if (c == 0xEF) {
        // The full-width bracket and stop share their first byte and take three, so the template
        // must reach that far.
        if (p + 4 >= s)
            return 0;
        if (hasAt(t, p + 2, "）"))
            return 2;
        if (!hasAt(t, p + 2, "．"))
            return 0;
        i = p + 5;
    } else {
        return 0;
    }
    // A placeholder after the stop means a dotted number: "%1.%2" is no kind 1, while "%1." and
    // "%1. " are.
    return i >= s || t[i] != '%' ? 1 : 0;
}

// =============================================================================================
// Batch detection

namespace {

bool isRomanLetterByte(uint8_t b)
{
    return isUpperRomanLetter(b) || isLowerRomanLetter(b);
}

bool isSingleRomanLetter(const std::string& token)
{
    return token.size() == 1 && isRomanLetterByte(byteAt(token, 0));
}

// Measured in bytes, so a single numeral character such as Ⅰ, three bytes long, counts as a
// certain Roman numeral as well.
bool isMultiRoman(const Candidate& c)
{
    return (c.fmt == F::upperRoman || c.fmt == F::lowerRoman) && c.token.size() >= 2;
}

// Computes the value on first use and keeps it. It goes with the format of that moment;
// finalizeMatch does not rely on it.
int storedValue(Candidate& c)
{
    if (c.value == -1)
        c.value = parseTokenValue(c.fmt, c.token);
    return c.value;
}

// The first in order of collection, not of rank. Roman patterns run before letter patterns, so for
// "i." this is the Roman reading where that is allowed. The pointer holds until the line's list
// changes.
Candidate* firstLineStart(TwoPassLineCands& line)
{
    for (auto& c : line.cands)
        if (c.start == 0)
            return &c;
    return nullptr;
}

// Positions rather than a pointer, to find the ambiguous candidate again in its line.
struct AmbigRef {
    size_t line = 0;
    size_t cand = 0;
    bool lower = false;
};

struct Tuning {
    int window, evidence, lookahead, tolerance, maxSingle;
};

Tuning tuningOf(const NumberingOptions& o)
{
    // Bounds the options so that the searches stay short and the tolerance is at least 1.
    // roman_lookahead feeds two limits, the evidence and the lookahead, with different ranges. A
    // maxSingle of 0 or less switches that test off.
    return {std::clamp(o.roman_window, 1, 50), std::clamp(o.roman_lookahead, 0, 50), std::clamp(o.roman_lookahead, 1, 10),
            std::clamp(o.roman_value_tolerance, 1, 50), o.max_single_letter_roman};
}

// Settles whether a single letter such as i, v or c at the line start is a Roman numeral or a
// letter, by the lines around it. The first pass turns doubtful numerals into letters, the second
// and third turn letters back where a Roman neighbour or a running count supports it, so their
// order matters.
void applyRomanDisambiguationTwoPass(std::vector<TwoPassLineCands>& lines, const NumberingOptions& options)
{
    const Tuning t = tuningOf(options);
    const size_t count = lines.size();
    std::vector<AmbigRef> refs;
    for (size_t r = 0; r < count; ++r) {
        Candidate* c = firstLineStart(lines[r]);
        if (!c || !isSingleRomanLetter(c->token))
            continue;
        const bool lower = isLower(byteAt(c->token, 0));
        // Noted only when case and format agree.
        if ((lower && (c->fmt == F::lowerLetter || c->fmt == F::lowerRoman)) ||
            (!lower && (c->fmt == F::upperRoman || c->fmt == F::upperLetter)))
            refs.push_back({r, size_t(c - lines[r].cands.data()), lower});
    }

    if (options.disambiguate_roman) {
        for (const auto& ref : refs) {
            Candidate& c = lines[ref.line].cands[ref.cand];
            const F romanFmt = ref.lower ? F::lowerRoman : F::upperRoman;
            const F letterFmt = ref.lower ? F::lowerLetter : F::upperLetter;
            const size_t r = ref.line;
            int evidence = 0;
            // Following lines give evidence: two points for a numeral of several letters, one for
            // a single Roman letter. Both limits apply, and whichever is reached first ends the
            // search.
            for (size_t k = r + 1; k < count && k <= r + size_t(t.window) && k <= r + size_t(t.evidence) + 1; ++k)
                if (Candidate* o = firstLineStart(lines[k]))
                    evidence += isMultiRoman(*o) ? 2 : isSingleRomanLetter(o->token) ? 1 : 0;
            const int v = c.fmt == romanFmt ? storedValue(c) : parseTokenValue(romanFmt, c.token);
            int previous = 0, next = 0;
            for (size_t k = r; k-- > (r > size_t(t.window) ? r - size_t(t.window) : 0);)
                if (Candidate* o = firstLineStart(lines[k]); o && isMultiRoman(*o)) {
                    previous = storedValue(*o);
                    break;
                }
            for (size_t k = r + 1; k < count && k <= r + size_t(t.window); ++k)
                if (Candidate* o = firstLineStart(lines[k]); o && isMultiRoman(*o)) {
                    next = storedValue(*o);
                    break;
                }
            bool near = true;
            if (v > 0) {
                // 9999 stands for no neighbour. It exceeds the largest tolerance of 50, so a
                // letter with no longer numeral in the window is not near and becomes a letter.
                const int d1 = previous > 0 ? std::abs(v - previous) : 9999;
                const int d2 = next > 0 ? std::abs(v - next) : 9999;
                near = std::min(d1, d2) <= t.tolerance;
            }
            const bool tooBig = t.maxSingle > 0 && v > t.maxSingle;
            // For "i." before "ii." the values 1 and 2 are close and the numeral stays; for "c."
            // before "ii." they are 100 and 2, and it becomes a letter. Only the format changes:
            // the candidate keeps its Roman priority and so still ranks above the plain letter
            // reading.
            if ((c.fmt == romanFmt && evidence == 0) || tooBig || !near)
                c.fmt = letterFmt;
        }
    }

    for (size_t r = 1; r < count; ++r) {
        Candidate* c = firstLineStart(lines[r]);
        Candidate* p = firstLineStart(lines[r - 1]);
        if (!c || !p || !isMultiRoman(*c))
            continue;
        const bool cLower = !c->token.empty() && isLower(byteAt(c->token, 0));
        const bool pLower = !p->token.empty() && isLower(byteAt(p->token, 0));
        // The pair has to agree in case, and the line above has to be a single letter.
        if (cLower != pLower || !isSingleRomanLetter(p->token))
            continue;
        // Reads the letter above in the numeral's format to see whether the two could be
        // neighbours in one list.
        const int v = parseTokenValue(c->fmt, p->token);
        if (t.maxSingle > 0 && v > t.maxSingle)
            continue;
        const int cv = storedValue(*c);
        if (cv <= 0 || std::abs(cv - v) > t.tolerance)
            continue;
        // The line above becomes Roman again, whatever the first pass made of it; this also runs
        // when disambiguate_roman is off.
        if (p->fmt == F::lowerLetter)
            p->fmt = F::lowerRoman;
        else if (p->fmt == F::upperLetter)
            p->fmt = F::upperRoman;
    }

    // The last Roman value seen, kept apart for capitals and small letters so that two nested
    // lists do not disturb each other. 0 means none yet.
    int lastUpper = 0, lastLower = 0;
    for (size_t r = 0; r < count; ++r) {
        Candidate* c = firstLineStart(lines[r]);
        if (!c)
            continue;
        if (isMultiRoman(*c)) {
            (c->fmt == F::upperRoman ? lastUpper : lastLower) = storedValue(*c);
            continue;
        }
        if (!isSingleRomanLetter(c->token))
            continue;
        const bool upper = isUpper(byteAt(c->token, 0));
        int& last = upper ? lastUpper : lastLower;
        if (last > 0) {
            const F romanFmt = upper ? F::upperRoman : F::lowerRoman;
            const int v = parseTokenValue(romanFmt, c->token);
            // Carries a list over its single letters: after "iv." the count is 4, and "v." with 5
            // follows it, so it is Roman and the count moves on.
            if (v == last + 1) {
                c->fmt = romanFmt;
                c->value = v;
                last = v;
                continue;
            }
        }
        // A numeral worth 2 within the next lines marks the start of a list; the letter is then
        // taken as its first item and the count set to 1.
        for (size_t k = r + 1; k < count && k <= r + size_t(t.lookahead); ++k) {
            Candidate* o = firstLineStart(lines[k]);
            if (!o || !isMultiRoman(*o) || storedValue(*o) != 2)
                continue;
            if (c->fmt == F::upperLetter)
                c->fmt = F::upperRoman, lastUpper = 1;
            else if (c->fmt == F::lowerLetter)
                c->fmt = F::lowerRoman, lastLower = 1;
        }
    }
}

// Drops a letter at the line start that has neither a delimiter nor a neighbour in the alphabet,
// which is how "A house" differs from an item "A". It runs after the Roman pass, since it looks at
// the letter formats that pass assigns.
void filterLoneLetterTwoPass(const std::vector<std::string>& texts, std::vector<TwoPassLineCands>& lines,
                             const NumberingOptions& options)
{
    static const std::vector<std::string> letterDelimiters = {".", ")", ":", ";", "-", "—", "、", "，", ",", "：", "。"};
    const size_t window = size_t(tuningOf(options).window);
    const size_t count = lines.size();
    const auto placeOf = [](const Candidate& c) { return toUpperAscii(c.token)[0] - 'A' + 1; };
    const auto isLoneLetter = [](const Candidate* c) {
        return c && (c->fmt == F::upperLetter || c->fmt == F::lowerLetter) && c->token.size() == 1 &&
               isAlpha(byteAt(c->token, 0));
    };
    // Marked first and erased after the loop, because each line is judged by the candidates of its
    // neighbours; erasing at once would change what later lines see.
    std::vector<size_t> marked(count, SIZE_MAX);  // per line, the index of the candidate to drop
    for (size_t i = 0; i < count; ++i) {
        Candidate* c = firstLineStart(lines[i]);
        if (!isLoneLetter(c))
            continue;
        const std::string& text = texts[i];
        // A delimiter after the letter, white space aside, keeps it without a look at other lines.
        size_t p = c->end;
        while (isWsAt(text, p))
            ++p;
        if (p < text.size() && contains(letterDelimiters, charAt(text, p)))
            continue;
        const int place = placeOf(*c);
        bool keep = false;
        // Looks back for the letter before and then ahead for the letter after, in the same case.
        // "B Results" keeps its marker if "A Methods" or "C Notes" opens a line within the window.
        for (size_t k = i; k-- > (i > window ? i - window : 0) && !keep;) {
            const Candidate* o = firstLineStart(lines[k]);
            keep = isLoneLetter(o) && o->fmt == c->fmt && placeOf(*o) == place - 1;
        }
        for (size_t k = i + 1; k < count && k <= i + window && !keep; ++k) {
            const Candidate* o = firstLineStart(lines[k]);
            keep = isLoneLetter(o) && o->fmt == c->fmt && placeOf(*o) == place + 1;
        }
        if (!keep)
            marked[i] = size_t(c - lines[i].cands.data());
    }
    for (size_t i = 0; i < count; ++i)
        if (marked[i] != SIZE_MAX)
            lines[i].cands.erase(lines[i].cands.begin() + long(marked[i]));
}

void filterAmbiguousFmtMustHaveSeparatorTwoPass(const std::vector<std::string>& texts,
                                                std::vector<TwoPassLineCands>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i)
        std::erase_if(lines[i].cands, [&](const Candidate& c) {
            // The same test as in the per-line filter, which returns at once when require_sequence
            // is off; this makes it hold in that case too.
            return needsDelimiter(c.fmt) && !isCommonSep(charAt(texts[i], c.end));
        });
}

void normalizeBracketTemplAcrossLines(const std::vector<std::string>& texts, std::vector<MatchResult>& results)
{
    // Counts which width of bracket the lines themselves use, not their templates.
    int ascii = 0, fullWidth = 0;
    std::vector<size_t> parens;
    for (size_t i = 0; i < results.size(); ++i) {
        const MatchResult& r = results[i];
        if (!r.matched || r.fmt != F::decimalEnclosedParen)
            continue;
        parens.push_back(i);
        const std::string& line = texts[i];
        // The match may begin at the bracket or just behind it, depending on which collector found
        // it, so both places are tested.
        const size_t s = size_t(std::max(r.start, 0));
        if (s < line.size() && line[s] == '(')
            ++ascii;
        else if (hasAt(line, s, "（"))
            ++fullWidth;
        else if (r.start > 0 && s - 1 < line.size() && line[s - 1] == '(')
            ++ascii;
        else if (r.start >= 3 && hasAt(line, s - 3, "（"))
            ++fullWidth;
    }
    if (ascii == 0 && fullWidth == 0)
        return;
    // One ASCII bracket is enough to make ASCII the common form; full width wins only when no
    // ASCII one was seen. "(1)" and "（2）" thus both end up as "(%1)" and can count as one list.
    const std::string from = ascii > 0 ? "（%1）" : "(%1)";
    const std::string to = ascii > 0 ? "(%1)" : "（%1）";
    for (size_t i : parens) {
        std::string& t = results[i].level_text;
        // Continues behind the inserted text, so a replacement is not examined again.
        for (size_t p = t.find(from); p != std::string::npos; p = t.find(from, p + to.size()))
            t.replace(p, from.size(), to);
    }
}

void rescueUnmatched(const std::vector<std::string>& texts, std::vector<MatchResult>& results,
                     const NumberingOptions* options)
{
    // Indexed by the kinds 1 to 3 of classifyRescueKind; slot 0 stays zero and serves as the
    // starting point for the comparison below.
    int counts[4] = {0, 0, 0, 0};
    long sums[4] = {0, 0, 0, 0};
    std::string bulletToken;
    for (const auto& r : results) {
        const int kind = classifyRescueKind(r);
        if (kind == 0)
            continue;
        ++counts[kind];
        sums[kind] += r.start;
        if (kind == 3 && bulletToken.empty() && !r.token.empty())
            bulletToken = r.token;
    }
    int dominant = 0;
    // Needs a strictly larger count, so on a tie the lower kind wins, numbers before bullets.
    for (int k = 1; k <= 3; ++k)
        if (counts[k] > counts[dominant])
            dominant = k;
    if (dominant == 0)
        return;
    // The average byte offset of the markers of that kind; a rescued line may differ from it by
    // two at most.
    const long average = sums[dominant] / counts[dominant];

    if (dominant == 3) {
        if (bulletToken.empty())
            return;
        // Takes lines that begin with the same bullet but failed the stricter test, such as
        // "•Text" without a blank behind the bullet.
        for (size_t i = 0; i < results.size(); ++i) {
            if (results[i].matched)
                continue;
            const std::string& line = texts[i];
            const size_t p = skipBlanks(line, 0);
            if (p >= line.size() || std::abs(long(p) - average) > 2 || !hasAt(line, p, bulletToken))
                continue;
            results[i] = finalizeMatch(line, Candidate{F::bullet, p, p + bulletToken.size(), 75, bulletToken, false, -1},
                                       options);
        }
        return;
    }

    // Only numbers of the dominant kind frame a gap.
    std::vector<size_t> runs;
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i].matched && classifyRescueKind(results[i]) == dominant)
            runs.push_back(i);
    for (size_t k = 0; k + 1 < runs.size(); ++k) {
        const size_t a = runs[k], b = runs[k + 1];
        const int va = results[a].value, vb = results[b].value;
        // A gap has at least one number missing and a span of 50 at most: between 3 and 6, the
        // numbers 4 and 5 are wanted.
        if (!(va + 1 < vb && vb - va <= 50))
            continue;
        std::vector<int> missing;
        for (int v = va + 1; v < vb; ++v)
            missing.push_back(v);
        for (size_t j = a + 1; j < b && !missing.empty(); ++j) {
            if (results[j].matched)
                continue;
            const std::string& line = texts[j];
            const size_t ds = skipBlanks(line, 0);
            size_t de = ds;
            std::string digits;
            int d = 0;
            // Reads digits of both widths into one ASCII number.
            for (;;) {
                if (isDigitAt(line, de))
                    digits += line[de++];
                else if (fullWidthDigitAt(line, de, &d))
                    digits += char('0' + d), de += 3;
                else
                    break;
            }
            if (digits.empty())
                continue;
            const size_t p = skipBlanks(line, de);
            if (p >= line.size())
                continue;
            int kind = 0;
            if (isFullStopAt(line, p)) {
                const size_t after = p + (line[p] == '.' ? 1 : 3);
                // A digit after the stop makes it a decimal such as "4.5", not item 4.
                if (isDigitAt(line, after) || fullWidthDigitAt(line, after, nullptr))
                    continue;
                kind = 1;
            } else if (line[p] == ')' || hasAt(line, p, "）")) {
                kind = 2;
            }
            // The line has to use the delimiter of its neighbours and about the same indent.
            if (kind != dominant || std::abs(long(ds) - average) > 2)
                continue;
            const int number = parseTokenValue(F::decimal, digits);
            if (number == 0 && digits.find_first_not_of('0') != std::string::npos)
                continue;  // too long for an int
            const auto it = std::find(missing.begin(), missing.end(), number);
            if (it == missing.end())
                continue;
            // Covers the digits alone; finalizeMatch adds the stop or the bracket from the text
            // behind them.
            const Candidate cand{kind == 1 ? F::decimal : F::decimalEnclosedParen, ds, de, kind == 1 ? 90 : 82,
                                 line.substr(ds, de - ds), false, -1};
            results[j] = finalizeMatch(line, cand, options);
            // Each missing number is given out once, so a second line with the same number stays
            // unmatched.
            missing.erase(it);
        }
    }
}

std::vector<MatchResult> finalizeTwoPassResults(const std::vector<std::string>& texts,
                                                std::vector<TwoPassLineCands>& lines, const NumberingOptions* options)
{
    // Starts with unmatched results, which is what a line without candidates keeps.
    std::vector<MatchResult> results(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        auto& cands = lines[i].cands;
        if (cands.empty())
            continue;
        // Sorts stably, so candidates equal in all points stay in the order they were collected.
        std::stable_sort(cands.begin(), cands.end(), candidateBefore);
        results[i] = finalizeMatch(texts[i], cands.front(), options);
    }
    // Rescue goes first, so that the rescued lines take part in the unifying of brackets.
    rescueUnmatched(texts, results, options);
    normalizeBracketTemplAcrossLines(texts, results);
    return results;
}

}  // namespace

std::vector<MatchResult> detectBatchTwoPass(const std::vector<std::string>& lines, const NumberingOptions* options)
{
    // Hands over to detectBatch only without two_pass, and detectListNumbering calls back here
    // only with it, so the two cannot call each other endlessly.
    if (!options || !options->two_pass)
        return detectBatch(lines, options);
    std::vector<TwoPassLineCands> cands(lines.size());
    std::vector<Candidate> scratch;
    for (size_t i = 0; i < lines.size(); ++i) {
        scratch.clear();
        collectAllCandidatesRaw(lines[i], options, scratch);
        // The per-line filter drops every candidate with text before it, and the passes before it
        // look only at candidates that open the line: dropping those at once keeps the working
        // set small without changing any result.
        const size_t lead = leadingWhiteSpace(lines[i]);
        for (auto& c : scratch)
            if (!options->require_sequence || c.start == 0 || precededOnlyByOpeners(lines[i], lead, c.start))
                cands[i].cands.push_back(std::move(c));
    }
    // The order is fixed: the letter filter needs the formats this pass settles, and it also needs
    // the neighbours' candidates that the per-line filter may remove.
    applyRomanDisambiguationTwoPass(cands, *options);
    if (options->require_sequence)
        filterLoneLetterTwoPass(lines, cands, *options);
    filterRequireSequencePerLineTwoPass(lines, *options, cands);
    filterAmbiguousFmtMustHaveSeparatorTwoPass(lines, cands);
    return finalizeTwoPassResults(lines, cands, options);
}

// Judges each line by itself; the brackets are the one thing adjusted across lines.
std::vector<MatchResult> detectBatch(const std::vector<std::string>& lines, const NumberingOptions* options)
{
    std::vector<MatchResult> results;
    results.reserve(lines.size());
    for (const auto& line : lines)
        results.push_back(detectListNumbering(line, options));
    normalizeBracketTemplAcrossLines(lines, results);
    return results;
}

MatchResult detectListNumbering(const std::string& line, const NumberingOptions* options)
{
    if (options && options->two_pass) {
        // A batch of one has no neighbours, so with disambiguate_roman set a lone "i." is read as
        // a letter.
        auto results = detectBatchTwoPass({line}, options);
        return results.empty() ? MatchResult{} : results.front();
    }
    std::vector<Candidate> cands;
    collectAllCandidatesRaw(line, options, cands);
    // No candidate means a default result, whose matched flag is false.
    if (cands.empty())
        return MatchResult{};
    std::stable_sort(cands.begin(), cands.end(), candidateBefore);
    return finalizeMatch(line, cands.front(), options);
}

// =============================================================================================
// Page-model lines

namespace {

// The number of characters that begin before byte offset `offset`.
size_t charIndexOf(const std::string& text, int offset)
{
    if (offset <= 0)
        return 0;
    size_t k = 0;
    for (size_t p = 0; p < text.size();) {
        // Adds whole characters until the offset is reached. For "①. a" and offset 5 the ends are
        // 3, 4 and 5, which gives 3 characters.
        p += charLength(text, p);
        ++k;
        if (p >= size_t(offset))
            break;
    }
    return k;
}

}  // namespace

// A span's text is preferred and its characters are the fallback. The offsets in a MatchResult
// refer to the string built here, so a match has to be made and used with the same state of the
// line.
std::string buildLineUtf8(const nimbra::base::TextLine& line)
{
    std::string text;
    for (const auto& span : line.spans) {
        if (!span.text.empty()) {
            text += span.text;
            continue;
        }
        for (const auto& c : span.chars)
            StringUtils::append_utf8(text, c.unicode);
    }
    return text;
}

float removeListPrefixWithMatcher(nimbra::base::TextLine& line, const MatchResult& match)
{
    if (!match.matched || match.content_start < 0)
        return 0;
    // The match counts bytes and the spans hold characters, so the offset is converted, and before
    // anything is erased. This takes one entry in chars for each character of the text.
    const size_t k = charIndexOf(buildLineUtf8(line), match.content_start);
    // The right edge of what is removed, the largest x1 among the erased characters; 0 when
    // nothing goes.
    float right = 0;
    size_t removed = 0;
    for (auto& span : line.spans) {
        if (removed >= k)
            break;
        if (span.chars.empty())
            continue;
        // The marker may spread over several spans; each gives up what it has until k characters
        // are gone.
        const size_t take = std::min(span.chars.size(), k - removed);
        for (size_t i = 0; i < take; ++i)
            right = std::max(right, span.chars[i].box.x1);
        span.chars.erase(span.chars.begin(), span.chars.begin() + long(take));
        removed += take;
    }
    // The texts are rebuilt from the remaining characters, since buildLineUtf8 prefers a span's
    // text and would otherwise still show the marker.
    for (auto& span : line.spans) {
        span.text.clear();
        for (const auto& c : span.chars)
            StringUtils::append_utf8(span.text, c.unicode);
        span.cleanup();
    }
    line.cleanup();
    return right;
}

// Detects with default options and removes in one step; a line without a marker stays as it is and
// gives 0.
float adaptAndRemoveListPrefix(nimbra::base::TextLine& line)
{
    const NumberingOptions defaults;
    return removeListPrefixWithMatcher(line, detectListNumbering(buildLineUtf8(line), &defaults));
}

ListLineProcessResult processListLine(nimbra::base::TextLine& line, const NumberingOptions* options, bool remove)
{
    ListLineProcessResult result;
    result.line_text = buildLineUtf8(line);
    // Null options stand for the defaults here, whereas detectListNumbering treats null as a mode
    // of its own without a template.
    const NumberingOptions defaults;
    result.match = detectListNumbering(result.line_text, options ? options : &defaults);
    if (!result.match.matched) {
        result.text = result.line_text;
        return result;
    }
    // The number of characters before the marker, used to find the span that holds its first
    // character.
    const size_t k = charIndexOf(result.line_text, result.match.start);
    size_t total = 0;
    for (const auto& span : line.spans) {
        if (span.chars.empty())
            continue;
        total += span.chars.size();
        // The first span whose running total passes k contains that character, and its style is
        // taken for the marker. This has to happen before the removal, which empties the spans.
        if (total > k) {
            result.style = span.style;
            result.has_style = true;
            break;
        }
    }
    if (remove) {
        result.marker_right = removeListPrefixWithMatcher(line, result.match);
        // Read after the removal, so it is the content without the marker; line_text still has the
        // full line.
        result.text = line.get_text();
    } else {
        result.text = result.line_text;
    }
    return result;
}

}  // namespace nimbra::utils
