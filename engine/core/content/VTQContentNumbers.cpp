#include "core/content/VTQContentNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vtq {

void appendNumber(std::string& out, double value)
{
    if (!std::isfinite(value) || std::fabs(value) < 1e-12) {
        out += '0';
        return;
    }
    // The fewest significant digits that read back as the same float, written in fixed notation.
    const float target = (float)value;
    int magnitude = (int)std::floor(std::log10(std::fabs(value)));
    char buffer[96];
    for (int digits = 1; digits <= 9; ++digits) {
        int decimals = digits - 1 - magnitude;
        if (decimals < 0)
            decimals = 0;
        if (decimals > 15)
            decimals = 15;
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        if (std::strtof(buffer, nullptr) == target || digits == 9)
            break;
    }
    // Trailing zeros of the fraction and a lone point go; "-0" becomes "0".
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (text == "-0" || text.empty())
        text = "0";
    out += text;
}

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
        out += hexDigits[c >> 4];
        out += hexDigits[c & 15];
    }
    out += '>';
}

}  // namespace vtq
