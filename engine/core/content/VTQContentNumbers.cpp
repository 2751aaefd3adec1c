/*
 * Appends PDF syntax for numbers, matrices, points, names and hex strings to a caller's buffer.
 * Nothing is cleared first and no separator is written around an item, so callers put their own
 * white space between operands.
 */
#include "core/content/VTQContentNumbers.h"

#include "core/content/VTQNumberText.h"

#include <cstring>

namespace vtq {

void appendNumber(std::string& out, double value) { out += numberText(value); }

void appendMatrix(std::string& out, const fz_matrix& m)
{
    const float v[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (int i = 0; i < 6; ++i) {
        if (i)
            out += ' ';
        appendNumber(out, v[i]);
    }
}

void appendPoint(std::string& out, fz_point p)
{
    appendNumber(out, p.x);
    out += ' ';
    appendNumber(out, p.y);
}

void appendName(std::string& out, const std::string& name)
{
    static const char* hexDigits = "0123456789ABCDEF";
    out += '/';
    for (unsigned char c : name) {
        // The name "A B#" comes out as /A#20B#23. Zero bytes fail the range test before strchr,
        // which would otherwise match its terminator.
        bool plain = c > 32 && c < 127 && !std::strchr("()<>[]{}/%#", c);
        if (plain) {
            out += (char)c;
        } else {
            out += '#';
            out += hexDigits[c >> 4];
            out += hexDigits[c & 15];
        }
    }
}

void appendHexString(std::string& out, const std::string& bytes)
{
    static const char* hexDigits = "0123456789ABCDEF";
    out += '<';
    for (unsigned char c : bytes) {
        // The byte is unsigned, so values above 127 still give an index of 0 to 15.
        out += hexDigits[c >> 4];
        out += hexDigits[c & 15];
    }
    out += '>';
}

}  // namespace vtq
