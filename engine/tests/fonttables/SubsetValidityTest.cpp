// Subsets of real fonts with layout tables are valid fonts: the OpenType sanitizer and fontTools
// accept what both subsetters write, and the older cutter maps no character the source lacks.
#include "FontChecks.h"

#include "fonttables/Font_OTF.h"
#include "fonttables/SFNTReader.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>
#include <sstream>

using namespace fontcheck;

namespace {

struct Source {
    const char* name;
    std::filesystem::path path;
    std::string text;
};

// Installed fonts that carry GDEF, GSUB and GPOS (DejaVu also MATH and kern), in both outline kinds.
const std::vector<Source>& sources() {
    static const std::vector<Source> list = {
        {"DejaVu Sans, ASCII", dejaVuSans(), " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"},
        {"DejaVu Sans, ligature letters", dejaVuSans(), "office flow \xC3\xA9t\xC3\xA9"},
        {"Liberation Sans, a word", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "AVATAR"},
        {"Inter, one word", interRegular(), "Hello"},
        {"Nimbus Sans, a word", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "Tabular"},
        {"Droid Sans Fallback, CJK and ASCII", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
         "\xE4\xB8\xAD\xE6\x96\x87 ABC"},
    };
    return list;
}

Bytes cut(const std::string& text, const Bytes& font) {
    std::stringstream out;
    CropFontFromData(text.c_str(), font.data(), long(font.size()), out);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

Bytes tableSubset(const std::string& text, const Bytes& font, bool byGlyphIds) {
    VTQ_Font_OTF probe(font.data(), font.size());
    const std::vector<uint32_t> codes = Get_Unicode(text.c_str(), Get_UnicodeCount(text.c_str()));
    VTQ_Font_OTF subset(font.data(), font.size());
    if (byGlyphIds) {
        // The glyphs of the text by id, as the save-time subsetter asks for them.
        std::vector<uint32_t> ids;
        FT_Library library;
        FT_Init_FreeType(&library);
        FT_Face face = nullptr;
        if (!FT_New_Memory_Face(library, font.data(), FT_Long(font.size()), 0, &face)) {
            for (uint32_t c : codes)
                if (FT_UInt g = FT_Get_Char_Index(face, c)) ids.push_back(g);
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
        subset.FontSubset({}, ids);
    } else {
        subset.FontSubset(codes, {});
    }
    return subset.GetFontData();
}

// The characters a program's character maps reach, through FreeType.
std::set<uint32_t> mappedCharacters(const Bytes& font) {
    std::set<uint32_t> out;
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    if (!FT_New_Memory_Face(library, font.data(), FT_Long(font.size()), 0, &face)) {
        FT_UInt glyph = 0;
        for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
            out.insert(uint32_t(c));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

TEST(SubsetValidity, BothSubsettersWriteFontsTheSanitizerAndFontToolsAccept) {
    enum Way { Cutter, Tables, TablesByGlyphIds };
    for (const Source& source : sources()) {
        const Bytes font = readFont(source.path);
        ASSERT_FALSE(font.empty()) << source.path;
        for (Way way : {Cutter, Tables, TablesByGlyphIds}) {
            SCOPED_TRACE(std::string(source.name) + (way == Cutter ? ", cutter" : way == Tables ? ", tables" : ", tables by glyph id"));
            const Bytes out = way == Cutter ? cut(source.text, font) : tableSubset(source.text, font, way == TablesByGlyphIds);
            ASSERT_LT(out.size(), font.size());
            EXPECT_TRUE(otsSanitizes(out));
            EXPECT_TRUE(ttxDecompiles(out));
            // The layout tables numbered the source's glyphs; the subset is drawn by its codes.
            SFNTReader reader(out.data(), out.size());
            for (const char* tag : {"GDEF", "GSUB", "GPOS", "MATH"})
                EXPECT_EQ(reader.entry(tag), nullptr) << tag;
        }
        // The subset by characters draws each glyph as the source does, whichever writer cut
        // its outlines.
        const std::vector<uint32_t> codes = Get_Unicode(source.text.c_str(), Get_UnicodeCount(source.text.c_str()));
        VTQ_Font_OTF subset(font.data(), font.size());
        subset.FontSubset(codes, {});
        const Bytes out = subset.GetFontData();
        EXPECT_TRUE(subsetMatchesSource(font, out, subset.GetGlyphOrder(), codes)) << source.name;
    }
}

TEST(SubsetValidity, TheCutterMapsOnlyWhatTheSourceMaps) {
    // Each font asked for all of printable ASCII and its text: the CJK fallback font has few of
    // those characters, and every cut program maps exactly the ones its source maps.
    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        const Bytes font = readFont(source.path);
        const std::set<uint32_t> sourceMaps = mappedCharacters(font);
        const std::string text = ascii + source.text;
        std::set<uint32_t> expected;
        for (uint32_t c : Get_Unicode(text.c_str(), Get_UnicodeCount(text.c_str())))
            if (sourceMaps.count(c)) expected.insert(c);
        const Bytes out = cut(text, font);
        EXPECT_EQ(mappedCharacters(out), expected);
        EXPECT_TRUE(otsSanitizes(out));
    }
}

}  // namespace
