/*
 * Turns the font facts the engine reports for a text object into style flags and a font key, and
 * recognises text that draws instead of spelling. The style and picture-glyph tests both start
 * from those facts and give their plain negative answer when the facts are not valid; the dot test
 * looks at the glyphs alone. Nothing is kept between calls, so they can come in any order.
 */
#include "conversion/input/pdf_text_style.h"

#include "conversion/fonts/pdf_font.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/string_utils.h"

#include "core/fonts/VTQTextFontFacts.h"
#include "core/pageobjects/VTQPageObject.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace nimbra::base {

namespace {

// Compares the last two characters only, so tail must have two: "Name.b" matches ".B".
bool ends_with_no_case(const std::string& name, const char* tail)
{
    if (name.size() < 2)
        return false;
    return std::tolower((unsigned char)name[name.size() - 2]) == std::tolower((unsigned char)tail[0]) &&
           std::tolower((unsigned char)name[name.size() - 1]) == std::tolower((unsigned char)tail[1]);
}

// The font key: a standard or look-alike name becomes its system font name (losing its subset
// tag), then letters only, lower case.
std::string normalized(const std::string& base)
{
    using nimbra::base::font::PDFFontManager;
    // The standard-name lookup goes first because it needs the name as written, before digits and
    // punctuation are stripped.
    return nimbra::utils::StringUtils::str_to_u8str(
        PDFFontManager::normalized_font_name(PDFFontManager::get_base14_font_name(base)));
}

}  // namespace

TextObjectStyle text_object_style(const VTQTextObject& object)
{
    TextObjectStyle style;
    VTQTextFontFacts facts = VTQGetTextFontFacts(object, false);
    // The default style has has_font false, which tells the caller that the names are unset.
    if (!facts.valid)
        return style;
    style.has_font = true;
    style.base_name = facts.baseName;
    style.normalized_name = normalized(facts.baseName);
    const std::string& name = facts.baseName;
    style.italic = facts.italic || name.find("Italic") != std::string::npos ||
                   name.find("italic") != std::string::npos || ends_with_no_case(name, ".I");
    style.bold = facts.bold || nimbra::utils::NIMAlgorithm::isBoldFont(name) || object.textState.render == 2 ||
                 ends_with_no_case(name, ".B");
    return style;
}

bool is_picture_font(const std::string& base_name)
{
    const size_t plus = base_name.find('+');
    // A subset tag is six characters and a plus: "ABCDEF+LINE10" becomes "LINE10". With the plus
    // elsewhere the name is compared whole.
    const std::string name = plus == 6 ? base_name.substr(7) : base_name;
    for (const char* font : {"LINE10", "LINEW10", "LCIRCLE10", "LCIRCLEW10"})
        if (name.size() == std::strlen(font) &&
            std::equal(name.begin(), name.end(), font, [](char a, char b) { return std::toupper((unsigned char)a) == b; }))
            return true;
    return false;
}

bool draws_plot_dots(const VTQTextObject& object)
{
    constexpr float kLargestDot = 6;
    if (object.chars.empty())
        return false;
    for (const VTQTextGlyph& glyph : object.chars)
        if (glyph.unicode.size() != 1 || glyph.unicode[0] != '.' || !(fz_matrix_expansion(glyph.trm) <= kLargestDot))
            return false;
    return true;
}

bool draws_picture_glyphs(const VTQTextObject& object)
{
    const VTQTextFontFacts facts = VTQGetTextFontFacts(object, false);
    return facts.valid && is_picture_font(facts.baseName);
}

}  // namespace nimbra::base
