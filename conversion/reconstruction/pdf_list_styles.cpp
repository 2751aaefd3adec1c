/*
 * Recognises list numbering at the start of a text with hand-written scans. Single markers go
 * through match_marker, which tries the styles in a fixed order; get_list_feature_str_style cuts
 * candidate markers out of a line and hands them over through list_style_match. The style it
 * returns tells remove_list_feature_str which delimiter to erase up to. Multi-level numbers such
 * as 1.2.3 take a separate path, ParseDottedSegments, and get_order_index reads a plain leading
 * number. Of these, only the removal changes its input.
 */
#include "conversion/reconstruction/pdf_list_styles.h"

#include <climits>
#include <cmath>

#include "conversion/utils/pdf_utils.h"
#include "conversion/utils/string_utils.h"

namespace nimbra::reconstruction {

using base::ListObject;

namespace {

constexpr size_t kMaxMarkerBytes = 32;
// Membership alone is tested, not the order of the numerals, so 十 and 十二 both pass.
const std::wstring kChineseNumerals = L"一二三四五六七八九十";

bool is_ascii_digit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool all_of_range(const std::wstring& s, size_t from, size_t to, bool (*pred)(wchar_t))
{
    // An empty range counts as no match, so a delimiter with nothing in front of it is not a
    // marker.
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i) {
        if (!pred(s[i])) return false;
    }
    return true;
}

bool is_chinese_numeral(wchar_t c)
{
    return kChineseNumerals.find(c) != std::wstring::npos;
}

bool is_open_bracket(wchar_t c, bool wide)
{
    return c == L'(' || (wide && c == L'\uFF08');
}

bool is_close_bracket(wchar_t c, bool wide)
{
    return c == L')' || (wide && c == L'\uFF09');
}

// m{0,4}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3}) followed by a full stop, non-empty.
bool is_roman_dot(const std::wstring& s)
{
    if (s.size() < 2 || s.back() != L'.' || std::wstring(L"mdclxvi").find(s.front()) == std::wstring::npos) return false;
    const std::wstring body = s.substr(0, s.size() - 1);
    // One digit group: the nine-times and four-times pairs, or an optional five and up to three ones.
    auto group = [](const std::wstring& text, size_t pos, wchar_t one, wchar_t five, wchar_t ten,
                    std::vector<size_t>& ends) {
        const std::wstring nine{one, ten}, four{one, five};
        // Collects each position where this digit could end, not just the longest. `pos` may equal
        // the text size: compare then sees an empty tail, and the zero-length end is still added
        // below, which makes the digit optional.
        if (text.compare(pos, 2, nine) == 0) ends.push_back(pos + 2);
        if (text.compare(pos, 2, four) == 0) ends.push_back(pos + 2);
        // The second start counts only when the five is present. For units in vii, start 0 adds
        // end 0 (no digit) and start 1 adds ends 1, 2 and 3.
        for (size_t start : {pos, pos + 1}) {
            if (start == pos + 1 && (pos >= text.size() || text[pos] != five)) continue;
            size_t end = start;
            ends.push_back(end);
            while (end < text.size() && end - start < 3 && text[end] == one) ends.push_back(++end);
        }
    };
    std::vector<size_t> after_m;
    for (size_t k = 0; k <= 4 && k <= body.size(); ++k) {
        if (k > 0 && body[k - 1] != L'm') break;
        after_m.push_back(k);
    }
    // Tries the combinations of ends until one uses up the whole body. For xiv, thousands and
    // hundreds end at 0, tens can end at 0 or 1, and units from 1 match iv and end at 3, the
    // body's size. iiii fails because units take at most three ones.
    for (size_t a : after_m) {
        std::vector<size_t> hundreds;
        group(body, a, L'c', L'd', L'm', hundreds);
        for (size_t b : hundreds) {
            std::vector<size_t> tens;
            group(body, b, L'x', L'l', L'c', tens);
            for (size_t c : tens) {
                std::vector<size_t> units;
                group(body, c, L'i', L'v', L'x', units);
                for (size_t d : units) {
                    if (d == body.size()) return true;
                }
            }
        }
    }
    return false;
}

NumberingType match_marker(const std::wstring& s, bool wide)
{
    const size_t n = s.size();
    if (n >= 2 && all_of_range(s, 0, n - 1, is_ascii_digit)) {
        if (s.back() == L'.') return ListObject::kDecimalDot;
        if (s.back() == L')') return ListObject::kDecimalParen;
    }
    if (n >= 2 && s.back() == L'\u3001' && all_of_range(s, 0, n - 1, is_chinese_numeral)) {
        return ListObject::kChineseComma;
    }
    if (n == 2 && s[0] >= L'A' && s[0] <= L'Z' && s[1] == L'.') return ListObject::kUpperLetterDot;
    if (n >= 3 && is_open_bracket(s.front(), wide) && is_close_bracket(s.back(), wide) &&
        all_of_range(s, 1, n - 1, is_chinese_numeral)) {
        return ListObject::kChineseInParens;
    }
    if (n == 2 && s[0] >= L'a' && s[0] <= L'z' && s[1] == L')') return ListObject::kLowerLetterParen;
    // Has to come before the single-letter test below: i., v. and c. are both roman numerals and
    // letters and are reported as roman, while a. and b. fall through to kLowerLetterDot.
    if (is_roman_dot(s)) return ListObject::kLowerRomanDot;
    if (n == 2 && s[0] >= L'a' && s[0] <= L'z' && s[1] == L'.') return ListObject::kLowerLetterDot;
    if (n >= 3 && is_open_bracket(s.front(), wide) && is_close_bracket(s.back(), wide) &&
        all_of_range(s, 1, n - 1, is_ascii_digit)) {
        return ListObject::kDecimalInParens;
    }
    return ListObject::kNoStyle;
}

bool is_dotted_space(const std::string& t, size_t i, size_t& width)
{
    // Tabs, line ends and other control characters count as spaces too. The cast keeps UTF-8 lead
    // bytes, negative where char is signed, from passing this test.
    if (static_cast<unsigned char>(t[i]) <= 0x20) {
        width = 1;
        return true;
    }
    if (t.compare(i, 3, "\xE3\x80\x80") == 0) {
        width = 3;
        return true;
    }
    return false;
}

void skip_spaces(const std::string& t, size_t& i)
{
    size_t width = 0;
    while (i < t.size() && is_dotted_space(t, i, width)) i += width;
}

}  // namespace

// Reads numbers separated by full stops, with spaces allowed around the stops, and ends at the
// first other character after a number. 1.2 Scope gives {1, 2}, while 1.2. Scope gives nothing,
// because a stop must be followed by another number.
std::vector<int> ParseDottedSegments(const std::string& text)
{
    std::vector<int> numbers;
    size_t i = 0;
    skip_spaces(text, i);
    while (true) {
        int value = 0, digits = 0;
        while (i < text.size()) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                ++i;
            } else if (text.compare(i, 2, "\xEF\xBC") == 0 && i + 2 < text.size() &&
                       static_cast<unsigned char>(text[i + 2]) >= 0x90 && static_cast<unsigned char>(text[i + 2]) <= 0x99) {
                // Full-width digits are EF BC 90 to EF BC 99 in UTF-8, so the third byte minus
                // 0x90 is the value: 0x93 gives 3.
                value = value * 10 + (static_cast<unsigned char>(text[i + 2]) - 0x90);
                i += 3;
            } else {
                break;
            }
            // A fourth digit rejects the whole text, so 2024.5 is not taken for a numbering, and
            // `value` stays far from int overflow.
            if (++digits > 3) return {};
        }
        if (digits == 0 || value == 0) return {};
        numbers.push_back(value);
        skip_spaces(text, i);
        if (i >= text.size()) break;
        if (text[i] == '.') {
            ++i;
        } else if (text.compare(i, 3, "\xEF\xBC\x8E") == 0) {
            i += 3;
        } else {
            break;
        }
        skip_spaces(text, i);
        if (i >= text.size()) return {};
    }
    return numbers.size() >= 2 && numbers.size() <= 6 ? numbers : std::vector<int>{};
}

NumberingType list_style_match(const std::string& marker)
{
    if (marker.size() > kMaxMarkerBytes) return ListObject::kNoStyle;
    return match_marker(utils::StringUtils::utf8_to_wide_lossy(marker), false);
}

NumberingType list_style_match(const std::wstring& marker)
{
    // The limit is measured in UTF-8 bytes here too, so both forms of a marker are cut off at the
    // same length.
    if (utils::StringUtils::wide_to_utf8(marker).size() > kMaxMarkerBytes) return ListObject::kNoStyle;
    return match_marker(marker, true);
}

NumberingType get_list_feature_str_style(const base::TextLine& line, float)
{
    const std::string text = line.get_text();
    const std::wstring wtext = line.get_wtext();
    const size_t dot = text.find('.');
    // `dot` is a byte offset in UTF-8, whereas the delimiters below are found by wide character.
    // Only the first full stop is tried, so 1.2 Scope reads as 1. and gives kDecimalDot;
    // ParseDottedSegments is what sees both levels.
    if (dot != std::string::npos && dot < 6) {
        const NumberingType style = list_style_match(text.substr(0, dot + 1));
        if (style != ListObject::kNoStyle) return style;
    }
    for (wchar_t delimiter : {L')', L'\uFF09', L'\u3001'}) {
        const size_t at = wtext.find(delimiter);
        if (at == std::wstring::npos || at >= 6) continue;
        const NumberingType style = list_style_match(wtext.substr(0, at + 1));
        if (style != ListObject::kNoStyle || delimiter == L'\u3001') return style;
    }
    return ListObject::kNoStyle;
}

// Erases from the front through the first delimiter that fits `type`, wherever it stands. Pass the
// style get_list_feature_str_style gave for this same line, or ordinary text before a later
// delimiter goes with it.
float remove_list_feature_str(NumberingType type, base::TextLine& line)
{
    std::vector<wchar_t> delimiters;
    switch (type) {
    case ListObject::kDecimalDot:
    case ListObject::kUpperLetterDot:
    case ListObject::kLowerRomanDot:
    case ListObject::kLowerLetterDot:
        delimiters = {L'.'};
        break;
    case ListObject::kDecimalParen:
    case ListObject::kChineseInParens:
    case ListObject::kLowerLetterParen:
    case ListObject::kDecimalInParens:
        delimiters = {L')', L'\uFF09'};
        break;
    case ListObject::kChineseComma:
        delimiters = {L'\u3001'};
        break;
    default:
        return 0;
    }
    const std::wstring wtext = line.get_wtext();
    wchar_t delimiter = 0;
    for (wchar_t d : delimiters) {
        if (wtext.find(d) != std::wstring::npos) {
            delimiter = d;
            break;
        }
    }
    if (delimiter == 0) return 0;

    float result = 0;
    for (auto& span : line.spans) {
        const float left = span.chars.empty() ? 0.0f : std::trunc(span.chars.front().box.x0);
        float estimate = 0;
        const float size = span.style.font_size;
        bool found = false;
        while (!span.chars.empty()) {
            const base::Char c = span.chars.front();
            if (c.unicode == static_cast<uint32_t>(delimiter)) {
                const float e = std::trunc(estimate + size);
                // The delimiter's own right edge is the usual result. The estimate, one font size
                // per character of this span, replaces it when the box is wider than the estimate
                // plus one more font size: with size 10 and marker 1. the estimate is 20, so a box
                // 40 wide gives left + 20, and one 4 wide gives x1.
                result = e + size < c.box.x1 - c.box.x0 ? left + e : c.box.x1;
                span.chars.erase(span.chars.begin());
                while (!span.chars.empty() && span.chars.front().unicode == 0x20) span.chars.erase(span.chars.begin());
                found = true;
                break;
            }
            estimate = std::trunc(estimate + size);
            span.chars.erase(span.chars.begin());
        }
        utils::PDFUtils::set_span_text(span);
        if (found) break;
    }
    // Spans emptied on the way to the delimiter are dropped only now, since erasing them inside
    // the loop would invalidate its iterators.
    std::erase_if(line.spans, [](const base::TextSpan& s) { return s.chars.empty(); });
    return result;
}

int get_order_index(const std::string& text)
{
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Clamping at each digit keeps the next multiplication within long long, however many
        // digits follow. 12) gives 12; (3) gives 0, as the bracket stops the scan at once.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

}  // namespace nimbra::reconstruction
