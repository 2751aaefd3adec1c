/*
 * Passes most number conversions on to the engine and writes scientific notation with
 * std::to_chars, which ignores the locale. CNumbersScope swaps the calling thread's locale on
 * construction and puts it back on destruction, so both must run on the same thread.
 */
#include "conversion/utils/number_text.h"

#include <algorithm>
#include <charconv>

#include "core/content/VTQNumberText.h"

// The engine's number writer and reader, which the conversion links, behind the conversion's names.
namespace nimbra::utils {

std::string fixed_text(double value, int decimals) { return vtq::fixedText(value, decimals); }

std::string general_text(double value, int significant) { return vtq::generalText(value, significant); }

std::string scientific_text(double value, int decimals)
{
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, std::clamp(decimals, 0, 60));
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

double read_number(std::string_view text, std::size_t* used) { return vtq::readNumber(text, used); }

std::optional<double> parse_number(std::string_view text) { return vtq::parseNumber(text); }

CNumbersScope::CNumbersScope()
{
    // The thread's present locale with only its numbers replaced.
    const locale_t present = duplocale(uselocale(static_cast<locale_t>(0)));
    if (present)
        numbers_ = newlocale(LC_NUMERIC_MASK, "C", present);
    // On success newlocale takes over the copy; on failure the copy is still ours to free, and the
    // scope then changes nothing.
    if (!numbers_) {
        if (present)
            freelocale(present);
        return;
    }
    previous_ = uselocale(numbers_);
}

CNumbersScope::~CNumbersScope()
{
    if (!numbers_)
        return;
    // The old locale goes back first, because a locale still in use must not be freed.
    uselocale(previous_);
    freelocale(numbers_);
}

}  // namespace nimbra::utils
