#pragma once

#include <locale.h>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace orlo::test {

// A number for a fixture (a content stream, a script, an XML attribute) as std::to_string and
// "%f" write it in the C locale, six decimals and a point, whatever locale the test runs under.
inline std::string decimalText(double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

// The number at the start of `text` (tool output, a fixture) as strtod reads it in the C locale:
// white space, a sign, digits around a point; 0 when there is none. `end` gets what follows it.
inline double readDecimal(const char* text, const char** end = nullptr)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    double value = 0;
    const auto result = std::from_chars(p, p + std::strlen(p), value);
    const bool read = result.ec == std::errc() && *p != '-';
    if (end)
        *end = read ? result.ptr : text;
    return read ? (negative ? -value : value) : 0;
}

// snprintf and sscanf as the C locale has them, for fixtures and for reading tool output: the
// calling thread uses the C locale for the one call.
inline locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}
__attribute__((format(printf, 3, 4))) inline int cSnprintf(char* buffer, std::size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const locale_t before = uselocale(cLocale());
    const int written = std::vsnprintf(buffer, size, format, arguments);
    uselocale(before);
    va_end(arguments);
    return written;
}
__attribute__((format(scanf, 2, 3))) inline int cSscanf(const char* text, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const locale_t before = uselocale(cLocale());
    const int read = std::vsscanf(text, format, arguments);
    uselocale(before);
    va_end(arguments);
    return read;
}

}  // namespace orlo::test
