#include "FontChecks.h"

#include "fonttables/Font_OTF.h"
#include "fonttables/SFNT.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <sstream>

using namespace fontcheck;

namespace {

Bytes crop(const std::string& text, const Bytes& font) {
    std::stringstream out;
    CropFontFromData(text.c_str(), font.data(), long(font.size()), out);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

// Every table starts on a 4-byte boundary with a right checksum, and the file sums to the
// sfnt constant.
::testing::AssertionResult wellFormed(const Bytes& font) {
    const uint16_t numTables = SFNT::uchar2touint16(font.data() + 4);
    for (uint16_t t = 0; t < numTables; ++t) {
        const uint8_t* record = font.data() + 12 + 16 * t;
        const uint32_t offset = uchar4touint32(record + 8), length = uchar4touint32(record + 12);
        if (offset % 4) return ::testing::AssertionFailure() << std::string(record, record + 4) << " at " << offset;
        if (offset + uint64_t(length) > font.size()) return ::testing::AssertionFailure() << "table past the end";
        Bytes table(font.begin() + offset, font.begin() + offset + length);
        if (std::memcmp(record, "head", 4) == 0) std::fill(table.begin() + 8, table.begin() + 12, 0);
        if (SFNT::calcChecksum(table) != uchar4touint32(record + 4))
            return ::testing::AssertionFailure() << std::string(record, record + 4) << " checksum";
    }
    if (wholeFileChecksum(font) != 0xB1B0AFBA) return ::testing::AssertionFailure() << "whole-file checksum";
    return ::testing::AssertionSuccess();
}

std::vector<uint32_t> codesOf(const std::string& text) { return Get_Unicode(text.c_str(), Get_UnicodeCount(text.c_str())); }

TEST(FontCropTest, CroppedProgramsDrawTheCharactersOfTheText) {
    struct Case {
        const char* name;
        std::filesystem::path font;
        std::string text;
        size_t componentGlyphs;  // glyphs the text's composites add after its own
    };
    const std::vector<Case> cases = {
        {"DejaVu Sans, accents and repeats", dejaVuSans(), "Héllo wörld, È é ß Ω – “quoted”", 4},
        {"DejaVu Sans, one character", dejaVuSans(), "x", 0},
        {"DejaVu Sans, a character beyond the basic plane", dejaVuSans(), "a\xF0\x9D\x90\x80", 0},
        {"composites whose parts the text lacks", fixture("composites.ttf"), "\xC3\x81\xE1\xBA\xA0", 3},
        {"composites with their parts", fixture("composites.ttf"), "AB \xC3\x81", 1},
        {"several subtable formats", fixture("cmap_formats.ttf"), "EDA", 0},
        {"hinted and kerned", fixture("kern_opentype_hdmx.ttf"), "AV", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes source = readFont(c.font);
        ASSERT_FALSE(source.empty());
        const Bytes out = crop(c.text, source);
        EXPECT_LT(out.size(), source.size());
        EXPECT_TRUE(cropMatchesSource(source, out, codesOf(c.text), c.componentGlyphs));
        EXPECT_TRUE(wellFormed(out));
        EXPECT_TRUE(ttxDecompiles(out));
    }
}

// The glyph that a charmap of the platform and encoding maps code to; -1 without such a charmap.
long glyphThrough(const Bytes& font, int platform, int encoding, uint32_t code) {
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    long glyph = -1;
    if (!FT_New_Memory_Face(library, font.data(), FT_Long(font.size()), 0, &face)) {
        for (int i = 0; i < face->num_charmaps; ++i)
            if (face->charmaps[i]->platform_id == platform && face->charmaps[i]->encoding_id == encoding) {
                FT_Set_Charmap(face, face->charmaps[i]);
                glyph = long(FT_Get_Char_Index(face, code));
            }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyph;
}

TEST(FontCropTest, MacintoshSubtablesMapByMacRomanCodes) {
    // DejaVu Sans has a Mac Roman subtable besides its Unicode ones. Kept glyphs come from the
    // Unicode ones; the Mac subtable maps each character's Mac Roman code.
    const Bytes source = readFont(dejaVuSans());
    const std::string text = "e\xC3\xA9\xC3\x88\xE2\x80\xA0";  // e é È †
    const Bytes out = crop(text, source);
    ASSERT_TRUE(cropMatchesSource(source, out, codesOf(text), 3));
    struct Case {
        uint32_t macCode;
        long glyph;  // codes ascending: e (1), È (2), é (3), † (4)
    };
    for (const Case& c : std::vector<Case>{{'e', 1}, {0xE9, 2}, {0x8E, 3}, {0xA0, 4}, {0xC8, 0}})
        EXPECT_EQ(glyphThrough(out, 1, 0, c.macCode), c.glyph) << c.macCode;
    EXPECT_EQ(glyphThrough(out, 3, 1, 0xE9), 3);
}

TEST(FontCropTest, EmptyTextLeavesTheEmptyGlyphAlone) {
    const Bytes source = readFont(dejaVuSans());
    Font_OTF otf;
    Read_Font(source.data(), unsigned(source.size()), "", 0, otf);
    EXPECT_TRUE(otf.cropped());
    EXPECT_TRUE(otf.keptGlyphs().empty());
    const Bytes out = crop("", source);
    EXPECT_TRUE(cropMatchesSource(source, out, {}));
    EXPECT_TRUE(wellFormed(out));
}

TEST(FontCropTest, TheUnicodeListIsAscendingWithEachCodeOnce) {
    EXPECT_EQ(Get_Unicode("bca\xC3\xA9" "ab\xF0\x9F\x98\x80", 7), (std::vector<uint32_t>{'a', 'b', 'c', 0xE9, 0x1F600}));
    EXPECT_EQ(Get_Unicode("bca", 2), (std::vector<uint32_t>{'b', 'c'}));
    EXPECT_TRUE(Get_Unicode(nullptr, 0).empty());
    // Bytes that are no UTF-8 are passed over.
    EXPECT_EQ(Get_Unicode("a\xFF\xC3z", 9), (std::vector<uint32_t>{'a', 'z'}));
}

TEST(FontCropTest, ProgramsThatCannotBeCutComeBackUnchanged) {
    const Bytes dejaVu = readFont(dejaVuSans());
    const Bytes inter = readFont("/usr/share/fonts/opentype/inter/Inter-Regular.otf");
    Bytes tableOutside = dejaVu;
    tableOutside[12 + 8] = 0x7F;  // the first table's offset reaches far past the end
    const Bytes truncated(dejaVu.begin(), dejaVu.begin() + dejaVu.size() / 2);
    Bytes badComponent = readFont(fixture("composites.ttf"));
    struct Case {
        const char* name;
        Bytes font;
    };
    const std::vector<Case> cases = {
        {"a table outside the program", tableOutside},
        {"a truncated program", truncated},
        {"no sfnt at all", Bytes(64, 0x20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crop("Hello", c.font), c.font);
    }
}

}  // namespace
