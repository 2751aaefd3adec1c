/*
 * Converts text between UTF-8, wide strings and UTF-16, escapes XML symbols and collects a span's
 * characters. The UTF-8 readers share one checking decoder, and most results are built by one
 * encoder that checks nothing, so its callers vet code points first. The conversions differ mainly
 * in how they meet bad input: some throw, some drop it, some return an empty string, and some put
 * a substitute in its place. No state is kept between calls.
 */
#include "conversion/utils/string_utils.h"

#include <stdexcept>

#include "conversion/base/result_type.h"

namespace nimbra::utils {

namespace {

// The lead byte carries the length and the top bits, and each later byte six more bits: U+20AC
// becomes E2 82 AC.
void append_utf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Surrogates, D800 to DFFF, mean something only as UTF-16 pairs and are no characters by
// themselves.
bool is_scalar(uint32_t cp)
{
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// Decodes one well-formed UTF-8 sequence at `pos`; false for a bad, incomplete or overlong one,
// a surrogate or a value above U+10FFFF.
bool decode_utf8(const std::string& text, size_t& pos, uint32_t& cp)
{
    // The caller guarantees that `pos` lies inside the text. It moves only on success, so after a
    // failure the caller must stop or step on itself; `cp` may then hold a partial value.
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byte(pos);
    int extra;
    // The smallest value that needs this many bytes. It exposes overlong forms: C0 80 decodes to
    // 0, below 0x80, and is refused.
    uint32_t min;
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, cp = lead & 0x07;
    } else {
        // A stray continuation byte, or a lead of F8 and above.
        return false;
    }
    // The last byte of the sequence must exist: three bytes starting at 4 need a text of at least
    // 7.
    if (pos + extra >= text.size())
        return false;
    for (int i = 1; i <= extra; ++i) {
        const uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80)
            return false;
        // For C3 A9 the lead leaves 3, and 3 shifted by six with 29 hex added gives E9, "é".
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || !is_scalar(cp))
        return false;
    pos += extra + 1;
    return true;
}

}  // namespace

std::string StringUtils::str_to_u8str(const std::string& bytes)
{
    const std::string text = bytes.substr(0, bytes.find('\0'));
    bool valid = true;
    // One malformed sequence is enough for the whole text to be read as ISO 8859-1; the two
    // readings are never mixed.
    for (size_t pos = 0; pos < text.size() && valid;) {
        uint32_t cp;
        valid = decode_utf8(text, pos, cp);
    }
    if (valid)
        return text;
    std::string result;
    result.reserve(text.size() * 2);
    // Each byte is its own code point, so E9 becomes C3 A9, and two bytes per character is the
    // most needed. The cast keeps a negative char from turning into a huge code point.
    for (char c : text)
        append_utf8(result, uint8_t(c));
    return result;
}

// The full qualification reaches the free function above; the bare name would find this member and
// recurse without end.
void StringUtils::append_utf8(std::string& out, uint32_t cp)
{
    ::nimbra::utils::append_utf8(out, cp);
}

std::string StringUtils::wide_to_utf8(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t c : text) {
        const uint32_t cp = uint32_t(c);
        if (!is_scalar(cp))
            throw std::range_error("wide_to_utf8: not a Unicode scalar value");
        append_utf8(result, cp);
    }
    return result;
}

// A NUL is decoded like any other character here and does not end the text.
std::wstring StringUtils::utf8_to_wide(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        uint32_t cp;
        if (!decode_utf8(text, pos, cp))
            throw std::range_error("utf8_to_wide: malformed UTF-8");
        result += wchar_t(cp);
    }
    return result;
}

std::wstring StringUtils::utf8_to_wide_lossy(const std::string& text)
{
    const std::string bytes = text.substr(0, text.find('\0'));
    std::wstring result;
    result.reserve(bytes.size());
    for (size_t pos = 0; pos < bytes.size();) {
        uint32_t cp;
        // A failed decode leaves `pos` in place, so just one byte is dropped and the next is tried
        // as a lead: E2 41 yields "A".
        if (decode_utf8(bytes, pos, cp))
            result += wchar_t(cp);
        else
            ++pos;
    }
    return result;
}

std::string StringUtils::wstr_to_str(const wchar_t* text)
{
    if (!text)
        return {};
    std::string result;
    for (const wchar_t* p = text; *p; ++p) {
        const uint32_t cp = uint32_t(*p);
        // One bad unit discards what was converted before it as well.
        if (!is_scalar(cp))
            return {};
        append_utf8(result, cp);
    }
    return result;
}

std::string StringUtils::utf16_to_utf8(const uint16_t* units, int32_t count)
{
    std::string result;
    if (!units || count <= 0)
        return result;
    // Three bytes per unit is the worst case, as a surrogate pair spends two units on four bytes.
    result.reserve(size_t(count) * 3);
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= count) {
                result += '?';
                continue;
            }
            const uint16_t low = units[++i];
            // Each half supplies ten bits: D83D DE00 gives 10000 + F400 + 200 hex, which is
            // U+1F600.
            if (low >= 0xDC00 && low <= 0xDFFF)
                append_utf8(result, 0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(low) - 0xDC00));
            else
                result += '?';
            continue;
        }
        // Everything else, a lone low surrogate included, is written as it stands.
        if (u < 0x80) {
            result += char(u);
        } else if (u < 0x800) {
            result += char(0xC0 | (u >> 6));
            result += char(0x80 | (u & 0x3F));
        } else {
            result += char(0xE0 | (u >> 12));
            result += char(0x80 | ((u >> 6) & 0x3F));
            result += char(0x80 | (u & 0x3F));
        }
    }
    return result;
}

// A single pass, so the inserted entities are not escaped again, but an "&amp;" already in the
// input becomes "&amp;amp;".
std::string StringUtils::escape_xml_symbols(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"': result += "&quot;"; break;
        case '\'': result += "&apos;"; break;
        case '&': result += "&amp;"; break;
        default: result += c;
        }
    }
    return result;
}

std::wstring StringUtils::get_span_wstring(const nimbra::base::TextSpan& span)
{
    std::wstring result;
    result.reserve(span.chars.size());
    for (const auto& c : span.chars) {
        // A zero code ends the text, even if more characters follow.
        if (c.unicode == 0)
            break;
        result += wchar_t(c.unicode);
    }
    return result;
}

}  // namespace nimbra::utils
