#include "conversion/input/pdf_text_style.h"

#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/string_utils.h"

#include "core/fonts/VTQTextFontFacts.h"
#include "core/pageobjects/VTQPageObject.h"

#include <cctype>

namespace nimbra::base {

namespace {

bool ends_with_no_case(const std::string& name, const char* tail)
{
    if (name.size() < 2)
        return false;
    return std::tolower((unsigned char)name[name.size() - 2]) == std::tolower((unsigned char)tail[0]) &&
           std::tolower((unsigned char)name[name.size() - 1]) == std::tolower((unsigned char)tail[1]);
}

std::string normalized(const std::string& base)
{
    size_t plus = base.find('+');
    std::string name = plus == std::string::npos ? base : base.substr(plus + 1);
    std::string out;
    for (char c : name)
        if (std::isalpha((unsigned char)c))
            out.push_back((char)std::tolower((unsigned char)c));
    return nimbra::utils::StringUtils::str_to_u8str(out);
}

}  // namespace

TextObjectStyle text_object_style(const VTQTextObject& object)
{
    TextObjectStyle style;
    VTQTextFontFacts facts = VTQGetTextFontFacts(object, false);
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

}  // namespace nimbra::base
