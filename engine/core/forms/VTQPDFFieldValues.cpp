/*
 * Answers two questions about form field values: whether a field's flags mark it as rich text, and
 * which number a value text ends in. The flag lookup runs inside `guarded`, while the number
 * search is plain string work whose result VTQTextToDouble can turn into a double. No state is
 * kept between calls.
 */
#include "core/forms/VTQPDFFieldValues.h"

#include "core/content/VTQNumberText.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <cstdlib>

using vtq::nav::guarded;

bool isRichText(pdf_obj* field)
{
    bool rich = false;
    guarded([&](fz_context* ctx) {
        if (!pdf_is_dict(ctx, field))
            return;
        pdf_obj* flags = pdf_dict_get(ctx, field, PDF_NAME(Ff));
        if (!flags) {
            pdf_obj* parent = pdf_dict_get(ctx, field, PDF_NAME(Parent));
            if (!pdf_is_dict(ctx, parent))
                return;
            // Only the direct parent is asked, not the whole chain; a field's own /Ff, even 0,
            // hides the parent's.
            flags = pdf_dict_get(ctx, parent, PDF_NAME(Ff));
            if (!flags)
                return;
        }
        rich = (static_cast<uint32_t>(pdf_to_int64(ctx, flags)) & (1u << 25)) != 0;
    });
    return rich;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An empty text, a lone sign and a lone point pass too, so getDigitalText hands them back
// unchanged.
bool isPlainNumber(const std::string& s)
{
    bool point = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c))
            continue;
        if ((c == '+' || c == '-') && i == 0)
            continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

std::string getDigitalText(const std::string& text)
{
    if (isPlainNumber(text))
        return text;
    // Gathered from the end towards the front, so held reversed until it is returned.
    std::string reversed;
    auto result = [&reversed] { return std::string(reversed.rbegin(), reversed.rend()); };
    bool point = false;
    for (size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if (isDigit(c)) {
            reversed.push_back(c);
        } else if (c == '+' || c == '-') {
            if (reversed.empty())
                return "0";
            reversed.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
            reversed.push_back(c);
        } else if (c == '.') {
            // A second point ends the number: "1.2.3" gathers 3, the point and 2, and gives "2.3".
            return reversed.size() >= 2 ? result() : "0";
        } else {
            // "No. 7" stops at the space holding one digit and gives "7"; "12 kg" stops at once
            // with nothing gathered and gives "0".
            if (reversed.size() >= 2)
                return result();
            if (reversed.size() == 1) {
                const char only = reversed[0];
                return only == '+' || only == '-' || only == '.' ? "0" : result();
            }
            return "0";
        }
    }
    return result();
}

// Numbers in form values always use a point, whatever the process locale.
double VTQTextToDouble(const std::string& text) { return vtq::readNumber(text); }
