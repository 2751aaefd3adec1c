/*
 * Holds the lookup tables between object kinds and their names, and replaces Wingdings letters
 * with Unicode symbols. The reverse name table is derived from object_map, so a new kind is
 * entered once. The tables are filled during static initialisation, and the functions below only
 * read them.
 */
#include "conversion/base/object_kinds.h"

#include <algorithm>

#include "conversion/utils/string_utils.h"

namespace nimbra::base {

const std::map<ObjectType, std::string> object_map = {
    {kParagraph, "paragraph"},
    {kFigure, "figure"},
    {kStandardTable, "standard_table"},
    {kUnstandardTable, "unstandard_table"},
    {kCatalogue, "catalogue"},
    {kOrderedList, "ordered_list"},
    {kTitle, "title"},
    {kUnorderedList, "unordered_list"},
    {kFormula, "formula"},
    {kHeader, "header"},
    {kFooter, "footer"},
    {kPageNumber, "page_number"},
    {kFigureTitle, "figure_title"},
    {kFigureCaption, "figure_caption"},
    {kTableTitle, "table_title"},
    {kTableCaption, "table_caption"},
    {kReference, "reference"},
    {kCode, "code"},
    {kAlgorithm, "algorithm"},
    {kFat, "fat"},
    {kUnknown, "unknow"},
};

// emplace keeps the first entry, so if two kinds shared a name, the one with the lower enum value
// would win the reverse lookup.
static std::map<std::string, ObjectType> inverted(const std::map<ObjectType, std::string>& map)
{
    std::map<std::string, ObjectType> result;
    for (const auto& [type, name] : map)
        result.emplace(name, type);
    return result;
}

// Must stay below object_map: globals of one source file are initialised from top to bottom, and
// this one reads the other.
const std::map<std::string, ObjectType> robject_map = inverted(object_map);

// These are the kinds of is_paragraph_kind plus kTitle. A title's content is a ListObject, so a
// true is_text_kind does not promise a non-null get_text().
const std::vector<ObjectType> text_types = {
    kParagraph, kTitle, kFigureTitle, kFigureCaption, kTableTitle,
    kTableCaption, kPageNumber, kFormula, kCode, kAlgorithm,
};

static std::unordered_map<char, std::string> wingdings_letters()
{
    // The position is the letter's distance from 'A', so upper[9], 0x263A, belongs to 'J'.
    // Inserting or dropping an entry shifts all letters after it.
    static const char32_t upper[26] = {
        0x270C, 0x1F44C, 0x1F44D, 0x1F44E, 0x261C, 0x261E, 0x261D, 0x261F, 0x1F590,
        0x263A, 0x1F610, 0x2639, 0x1F4A3, 0x2620, 0x1F3F3, 0x1F3F1, 0x2708, 0x263C,
        0x1F4A7, 0x2744, 0x1F546, 0x271E, 0x1F548, 0x2720, 0x2721, 0x262A,
    };
    static const char32_t lower[26] = {
        0x264B, 0x264C, 0x264D, 0x264E, 0x264F, 0x2650, 0x2651, 0x2652, 0x2653,
        0x1F670, 0x1F675, 0x25CF, 0x1F53E, 0x25A0, 0x25A1, 0x1F790, 0x2751, 0x2752,
        0x2B27, 0x29EB, 0x25C6, 0x2756, 0x2B25, 0x2327, 0x2BB9, 0x2318,
    };
    std::unordered_map<char, std::string> map;
    map.max_load_factor(1.0f);
    for (int i = 0; i < 26; ++i) {
        map.emplace(char('A' + i), nimbra::utils::StringUtils::wide_to_utf8(std::wstring(1, wchar_t(upper[i]))));
        map.emplace(char('a' + i), nimbra::utils::StringUtils::wide_to_utf8(std::wstring(1, wchar_t(lower[i]))));
    }
    return map;
}

const std::unordered_map<char, std::string> kWingdingsAlphaMapping = wingdings_letters();

const std::string& object_type_name(ObjectType type)
{
    return object_map.at(type);
}

ObjectType object_type_from_name(const std::string& name)
{
    return robject_map.at(name);
}

bool is_text_kind(ObjectType type)
{
    return std::find(text_types.begin(), text_types.end(), type) != text_types.end();
}

// Works byte by byte. The keys are ASCII letters, so digits, spaces and the bytes of multi-byte
// UTF-8 characters pass through unchanged: "A1" becomes the symbol for 'A' followed by "1". The
// reserved size is only a starting point, since a symbol takes several bytes.
std::string translate_wingdings(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        auto found = kWingdingsAlphaMapping.find(c);
        if (found != kWingdingsAlphaMapping.end())
            result += found->second;
        else
            result += c;
    }
    return result;
}

}  // namespace nimbra::base
