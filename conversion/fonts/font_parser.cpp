#include "conversion/fonts/font_parser.h"

#include "conversion/input/pdf_manager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>

namespace nimbra::base::font {

namespace {

constexpr int kProportion = 3;
constexpr int kSerifStyle = 1;
constexpr uint8_t kMonospaced = 9;
constexpr uint8_t kNormalSans = 11;
constexpr int kSansSerifClass = 10;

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
    if (FT_IS_FIXED_WIDTH(face) && panose[kProportion] == 0)
        panose[kProportion] = kMonospaced;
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
