/*
 * Converts edited text between NUL-terminated UTF-8 and UTF-16, where characters above U+FFFF take
 * two units. Neither function keeps state or reports an error, so a caller sees bad input only as
 * replacement characters in the result.
 */
#pragma once

#include <cstdint>
#include <string>

// UTF-8 and UTF-16 of edited text. Malformed UTF-8 bytes become U+FFFD; lone surrogates are
// written as U+FFFD too.
namespace VTQEditUtf {

inline std::u16string fromUtf8(const char* text)
{
    std::u16string out;
    if (!text)
        return out;
    const unsigned char* p = (const unsigned char*)text;
    while (*p) {
        uint32_t c = *p;
        // The lead byte's high bits give the number of continuation bytes; -1 marks a stray
        // continuation byte or a byte from 0xF8 up.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out += u'\uFFFD';
            ++p;
            continue;
        }
        c &= extra == 0 ? 0x7F : (0x3F >> extra);
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            // A byte that breaks the sequence is not consumed, so it is read again as a lead byte.
            // The closing NUL fails this test too, which keeps the loop inside the string.
            if ((p[0] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (*p++ & 0x3F);
        }
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
            continue;
        }
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, which gives the pair D83D DE00.
            c -= 0x10000;
            out += (char16_t)(0xD800 + (c >> 10));
            out += (char16_t)(0xDC00 + (c & 0x3FF));
        } else {
            out += (char16_t)c;
        }
    }
    return out;
}

inline std::string toUtf8(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        // The output ends at the first NUL, as the input of fromUtf8 does.
        if (c == 0)
            break;
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xF0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace VTQEditUtf
