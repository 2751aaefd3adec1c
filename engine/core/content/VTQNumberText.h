#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Numbers in the files the engine writes and reads (PDF, XFDF, FDF, settings XML, scripts),
// whatever the process locale: Qt sets it from the desktop, where a decimal comma would write
// "0,5" and read "0.5" as 0. The kit uses them too, and the conversion library behind names of
// its own.
namespace vtq {

// A plain decimal, never an exponent, with the fewest digits that read back as the same float:
// how numbers stand in content streams and dictionaries.
std::string numberText(double value);
// What printf's "%.*f" and "%.*g" write in the C locale.
std::string fixedText(double value, int decimals);
std::string generalText(double value, int significant = 6);

// The number at the start of `text` as strtod reads it in the C locale (white space, a sign,
// digits around a point, an exponent), 0 where there is none; `used` gets the bytes it took.
double readNumber(std::string_view text, std::size_t* used = nullptr);
// The whole of `text`, white space around it allowed, as a number; nothing when it is not one.
std::optional<double> parseNumber(std::string_view text);

}  // namespace vtq
