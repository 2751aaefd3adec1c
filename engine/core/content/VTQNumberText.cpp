#include "core/content/VTQNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vtq {
namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string toText(double value, std::chars_format format, int precision)
{
    char buffer[400];  // the widest double in fixed notation with up to 60 decimals
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

// Whether a number from_chars found beyond a double's range is too large (rather than too
// small): its decimal exponent, from the digits and the written exponent, is positive.
bool tooLarge(const char* first, const char* last)
{
    long exponent = -1;
    bool leading = true;
    bool point = false;
    const char* p = first;
    for (; p < last && ((*p >= '0' && *p <= '9') || *p == '.'); ++p) {
        if (*p == '.') {
            point = true;
        } else if (leading && *p == '0') {
            if (point)
                --exponent;
        } else {
            leading = false;
            if (!point)
                ++exponent;
        }
    }
    if (p < last && (*p == 'e' || *p == 'E')) {
        long written = 0;
        std::from_chars(p + 1 + (p[1] == '+'), last, written);
        exponent += written;
    }
    return !leading && exponent > 0;
}

}  // namespace

std::string fixedText(double value, int decimals)
{
    return toText(value, std::chars_format::fixed, std::clamp(decimals, 0, 60));
}

std::string generalText(double value, int significant)
{
    return toText(value, std::chars_format::general, std::clamp(significant, 1, 17));
}

std::string numberText(double value)
{
    if (!std::isfinite(value) || std::fabs(value) < 1e-12)
        return "0";
    // The fewest significant digits that read back as the same float, written in fixed notation.
    const float target = (float)value;
    const int magnitude = (int)std::floor(std::log10(std::fabs(value)));
    std::string text;
    for (int digits = 1; digits <= 9; ++digits) {
        int decimals = digits - 1 - magnitude;
        if (decimals < 0)
            decimals = 0;
        if (decimals > 15)
            decimals = 15;
        text = fixedText(value, decimals);
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (back == target)
            break;
    }
    // Trailing zeros of the fraction and a lone point go; "-0" becomes "0".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (text == "-0" || text.empty())
        text = "0";
    return text;
}

double readNumber(std::string_view text, std::size_t* used)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    const std::size_t start = i;
    // from_chars takes a minus but not a plus.
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    double value = 0;
    const char* first = text.data() + i;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    if (result.ptr == first || (i > start && i < text.size() && text[i] == '-')) {
        if (used)
            *used = 0;
        return 0;
    }
    if (result.ec == std::errc::result_out_of_range)  // as strtod: infinity, or 0 for too small
        value = tooLarge(first, result.ptr) ? HUGE_VAL : 0;
    if (used)
        *used = std::size_t(result.ptr - text.data());
    return negative ? -value : value;
}

std::optional<double> parseNumber(std::string_view text)
{
    std::size_t used = 0;
    const double value = readNumber(text, &used);
    if (used == 0)
        return std::nullopt;
    while (used < text.size() && isSpace(text[used]))
        ++used;
    if (used != text.size())
        return std::nullopt;
    return value;
}

}  // namespace vtq
