#pragma once

#include <locale.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Numbers in the files the conversion writes and reads (DOCX, PPTX and XLSX parts, HTML, CSS,
// SVG, RTF, JSON, PDF), whatever the process locale: the application sets it from the desktop,
// where a decimal comma would write "0,5" and read "0.5" as 0.
namespace nimbra::utils {

// What printf's "%.*f", "%.*g" and "%.*e" write in the C locale.
std::string fixed_text(double value, int decimals);
std::string general_text(double value, int significant = 6);
std::string scientific_text(double value, int decimals);

// The number at the start of `text` as strtod reads it in the C locale (white space, a sign,
// digits around a point, an exponent), 0 where there is none; `used` gets the bytes it took.
double read_number(std::string_view text, std::size_t* used = nullptr);
// The whole of `text`, white space around it allowed, as a number; nothing when it is not one.
std::optional<double> parse_number(std::string_view text);

// The C locale's numbers for the calling thread while the object lives, around a library that
// writes its files with printf in the process locale (libxlsxwriter): the process and its other
// threads keep their locale.
class CNumbersScope {
public:
    CNumbersScope();
    ~CNumbersScope();
    CNumbersScope(const CNumbersScope&) = delete;
    CNumbersScope& operator=(const CNumbersScope&) = delete;

private:
    locale_t numbers_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace nimbra::utils
