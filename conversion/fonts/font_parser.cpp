#include "conversion/fonts/font_parser.h"

#include "conversion/input/pdf_manager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cctype>
#include <cstring>
#include <string_view>

namespace nimbra::base::font {

namespace {

constexpr int kFamilyKind = 0;
constexpr int kSerifStyle = 1;
constexpr int kProportion = 3;
constexpr int kLetterform = 7;
constexpr uint8_t kLatinText = 2;
constexpr uint8_t kCove = 2;
constexpr uint8_t kThinSerif = 7;  // the slab of a typewriter face
constexpr uint8_t kNormalSans = 11;
constexpr uint8_t kModern = 3;
constexpr uint8_t kEvenWidth = 4;
constexpr uint8_t kMonospaced = 9;
constexpr uint8_t kNormalContact = 2;
constexpr uint8_t kObliqueContact = 9;
constexpr int kSansSerifClass = 10;

// Name parts that mark a sans-serif face among programs that carry no classification (Type 1,
// bare CFF, and the TrueType programs of old Macs, which have no OS/2 table): the words foundries
// use, the sans-serif system faces of Macs and Windows whose names do not say so, and the sans
// prefixes of Computer Modern and the TeX fonts made from it.
bool named_sans(std::string name)
{
    for (char& c : name)
        c = (char)std::tolower((unsigned char)c);
    for (std::string_view part : {"sans", "sanl", "helvet", "arial", "gothic", "grotesk", "optima", "lucidagrande",
                                  "geneva", "verdana", "tahoma", "trebuchet"})
        if (name.find(part) != std::string::npos)
            return true;
    std::string_view bare = name;
    if (size_t plus = bare.find('+'); plus != std::string_view::npos)
        bare.remove_prefix(plus + 1);
    return bare.starts_with("cmss") || bare.starts_with("lmss") || bare.starts_with("sfss");
}

// True when two letters of very different widths have the same advance: a fixed-pitch face whose
// program does not say so.
bool same_advances(FT_Face face)
{
    FT_UInt narrow = FT_Get_Char_Index(face, 'i'), wide = FT_Get_Char_Index(face, 'm');
    if (narrow == 0 || wide == 0 || FT_Load_Glyph(face, narrow, FT_LOAD_NO_SCALE) != 0)
        return false;
    FT_Pos i = face->glyph->advance.x;
    if (FT_Load_Glyph(face, wide, FT_LOAD_NO_SCALE) != 0)
        return false;
    return i > 0 && i == face->glyph->advance.x;
}

}  // namespace

FontParser::FontParser(const uint8_t* data, uint32_t size)
{
    FT_Library library = nimbra::base::PDFManager::get_ft_library();
    if (!data || size == 0 || !library)
        return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data, (FT_Long)size, 0, &face) != 0)
        return;
    if (const char* name = FT_Get_Postscript_Name(face))
        postscript_name = name;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        std::memcpy(panose, os2->panose, sizeof panose);
        unicode_range[0] = (uint32_t)os2->ulUnicodeRange1;
        unicode_range[1] = (uint32_t)os2->ulUnicodeRange2;
        unicode_range[2] = (uint32_t)os2->ulUnicodeRange3;
        unicode_range[3] = (uint32_t)os2->ulUnicodeRange4;
        code_page_range[0] = (uint32_t)os2->ulCodePageRange1;
        code_page_range[1] = (uint32_t)os2->ulCodePageRange2;
        bold = (os2->fsSelection & (1u << 5)) != 0;
        italic = (os2->fsSelection & 1u) != 0;
        if (panose[kSerifStyle] == 0 && ((uint16_t)os2->sFamilyClass >> 8) == kSansSerifClass)
            panose[kSerifStyle] = kNormalSans;
    } else {
        // A Type 1 or CFF program has no PANOSE: the digits that tell a text face's kind come from
        // what the program does say (its fixed pitch, italic angle and weight, as FreeType reads
        // them) and its name, so that replacement compares a serif with serifs and a typewriter
        // face with typewriter faces instead of falling back on widths alone.
        bool fixed = FT_IS_FIXED_WIDTH(face) || same_advances(face);
        bool sans = named_sans(postscript_name) || (face->family_name && named_sans(face->family_name));
        bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        panose[kFamilyKind] = kLatinText;
        panose[kSerifStyle] = sans ? kNormalSans : fixed ? kThinSerif : kCove;
        panose[kProportion] = fixed ? kMonospaced : sans ? kEvenWidth : kModern;
        panose[kLetterform] = italic ? kObliqueContact : kNormalContact;
    }
    initialized = true;
    FT_Done_Face(face);
}

FontParser::~FontParser() = default;

void FontParser::apply_to_fontinfo(FontInfo& info) const
{
    info.bold = bold;
    info.italic = italic;
    std::memcpy(info.panose, panose, sizeof panose);
    std::memcpy(info.unicode_range, unicode_range, sizeof unicode_range);
    std::memcpy(info.code_page_range, code_page_range, sizeof code_page_range);
}

}  // namespace nimbra::base::font
