#include "FontChecks.h"

#include "fonttables/Font_OTF.h"
#include "fonttables/SFNT.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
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
        bool smaller = false;    // a real font shrinks; the small fixtures need not
    };
    const std::vector<Case> cases = {
        {"DejaVu Sans, accents and repeats", dejaVuSans(), "Héllo wörld, È é ß Ω – “quoted”", 4, true},
        {"DejaVu Sans, one character", dejaVuSans(), "x", 0, true},
        {"DejaVu Sans, a character beyond the basic plane", dejaVuSans(), "a\xF0\x9D\x90\x80", 0, true},
        {"composites whose parts the text lacks", fixture("composites.ttf"), "\xC3\x81\xE1\xBA\xA0", 3},
        {"composites with their parts", fixture("composites.ttf"), "AB \xC3\x81", 1},
        {"several subtable formats", fixture("cmap_formats.ttf"), "EDA", 0},
        {"hinted and kerned", fixture("kern_opentype_hdmx.ttf"), "AV", 0},
        {"glyphs past the long metrics", fixture("metrics.ttf"), "Y\xC3\x81", 2},
        {"glyphs past the long metrics only", fixture("metrics.ttf"), "YX", 0},
        {"CFF outlines", interRegular(), "H\xC3\xA9llo w\xC3\xB6rld \xE2\x80\x93 fi", 0, true},
        {"CFF subrs, a hint mask and a fixed-point number", fixture("cff_plain.otf"), "DCBA", 0},
        {"a seac accent without its parts", fixture("cff_plain.otf"), "\xC3\x81", 2},
        {"a seac accent with its parts", fixture("cff_plain.otf"), "A\xC2\xB4\xC3\x81", 0},
        {"CID-keyed, FDSelect format 3", fixture("cff_cid_fds3.otf"), "EDBA\xC3\xA9", 0},
        {"CID-keyed, FDSelect format 0", fixture("cff_cid_fds0.otf"), "CEA\xC3\xA9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes source = readFont(c.font);
        ASSERT_FALSE(source.empty());
        const Bytes out = crop(c.text, source);
        if (c.smaller) {
            EXPECT_LT(out.size(), source.size());
        }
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

TEST(FontCropTest, PerGlyphTablesFollowTheNewGlyphs) {
    // Y (source 6, past numberOfHMetrics 5) and Á (source 2, a composite of A 1 and acute 4):
    // new glyphs .notdef, Y, Á, then the parts A and acute, which lie below the long metrics.
    const Bytes source = readFont(fixture("metrics.ttf"));
    const Bytes out = crop("\xC3\x81Y", source);
    const std::vector<uint32_t> sourceGlyph = {0, 6, 2, 1, 4};
    ASSERT_TRUE(cropMatchesSource(source, out, {0x59, 0xC1}, 2));

    const Bytes hhea = tableOf(out, "hhea"), hmtx = tableOf(out, "hmtx");
    const Bytes sourceHmtx = tableOf(source, "hmtx");
    const uint16_t longMetrics = SFNT::uchar2touint16(hhea.data() + 34);
    EXPECT_EQ(longMetrics, 5u);  // through acute, the last glyph below the source's long metrics
    EXPECT_EQ(hmtx.size(), 4u * longMetrics + 2u * (5 - longMetrics));
    // Advances: glyph 0 none, Y the source's last long advance, the others their own.
    const std::vector<uint16_t> advances = {0, 400, 620, 610, 400};
    for (size_t g = 0; g < longMetrics; ++g) EXPECT_EQ(SFNT::uchar2touint16(hmtx.data() + 4 * g), advances[g]) << g;

    const Bytes vhea = tableOf(out, "vhea"), vmtx = tableOf(out, "vmtx");
    const uint16_t longVertical = SFNT::uchar2touint16(vhea.data() + 34);
    ASSERT_GE(longVertical, 1u);
    EXPECT_EQ(vmtx.size(), 4u * longVertical + 2u * (5 - longVertical));
    const Bytes sourceVmtx = tableOf(source, "vmtx");
    const uint16_t sourceLongVertical = SFNT::uchar2touint16(tableOf(source, "vhea").data() + 34);
    for (size_t g = 1; g < 5; ++g) {
        const uint32_t s = sourceGlyph[g];
        const size_t from = s < sourceLongVertical ? 4 * s + 2 : 4 * sourceLongVertical + 2 * (s - sourceLongVertical);
        const size_t to = g < longVertical ? 4 * g + 2 : 4 * longVertical + 2 * (g - longVertical);
        EXPECT_EQ(SFNT::uchar2touint16(vmtx.data() + to), SFNT::uchar2touint16(sourceVmtx.data() + from)) << g;
    }

    // hdmx and LTSH have an entry for every new glyph, the parts included, from its source glyph.
    const Bytes hdmx = tableOf(out, "hdmx"), sourceHdmx = tableOf(source, "hdmx");
    const uint32_t recordSize = uchar4touint32(hdmx.data() + 4), sourceRecordSize = uchar4touint32(sourceHdmx.data() + 4);
    EXPECT_EQ(recordSize, 8u);  // 2 + 5 rounded up to four
    ASSERT_EQ(hdmx.size(), 8 + 2 * recordSize);
    for (int r = 0; r < 2; ++r)
        for (size_t g = 0; g < 5; ++g)
            EXPECT_EQ(hdmx[8 + r * recordSize + 2 + g], sourceHdmx[8 + r * sourceRecordSize + 2 + sourceGlyph[g]]);
    const Bytes ltsh = tableOf(out, "LTSH"), sourceLtsh = tableOf(source, "LTSH");
    ASSERT_EQ(ltsh.size(), 4u + 5);
    EXPECT_EQ(SFNT::uchar2touint16(ltsh.data() + 2), 5u);
    for (size_t g = 0; g < 5; ++g) EXPECT_EQ(ltsh[4 + g], sourceLtsh[4 + sourceGlyph[g]]);

    // Names are not carried over; the signature no longer applies.
    const Bytes post = tableOf(out, "post");
    ASSERT_EQ(post.size(), 32u);
    EXPECT_EQ(uchar4touint32(post.data()), 0x00030000u);
    EXPECT_FALSE(tableOf(source, "DSIG").empty());
    EXPECT_TRUE(tableOf(out, "DSIG").empty());
    EXPECT_EQ(SFNT::uchar2touint16(tableOf(out, "maxp").data() + 4), 5u);
    EXPECT_TRUE(wellFormed(out));
    EXPECT_TRUE(ttxDecompiles(out));
}

TEST(FontCropTest, AShortLocaThatWouldOverflowBecomesLong) {
    // Ten characters share one outline of about 16 KB: written once per character, the outlines
    // reach past what short offsets hold.
    const Bytes source = readFont(fixture("shared_big.ttf"));
    ASSERT_EQ(SFNT::uchar2touint16(tableOf(source, "head").data() + 50), 0u);
    const std::string text = "ABCDEFGHIJ";
    const Bytes out = crop(text, source);
    EXPECT_GT(tableOf(out, "glyf").size(), 0x20000u);
    EXPECT_EQ(SFNT::uchar2touint16(tableOf(out, "head").data() + 50), 1u);
    EXPECT_EQ(tableOf(out, "loca").size(), 4u * 12);
    EXPECT_TRUE(cropMatchesSource(source, out, codesOf(text)));
    EXPECT_TRUE(wellFormed(out));
    EXPECT_TRUE(ttxDecompiles(out));
    // Below the limit the short form stays.
    const Bytes small = crop("AB", source);
    EXPECT_EQ(SFNT::uchar2touint16(tableOf(small, "head").data() + 50), 0u);
    EXPECT_EQ(tableOf(small, "loca").size(), 2u * 4);
    EXPECT_TRUE(cropMatchesSource(source, small, codesOf("AB")));
}

// What FreeType draws for a glyph at a pixel size: the strike's bitmap when there is one.
struct Drawn {
    bool bitmap = false;
    int left = 0, top = 0;
    unsigned rows = 0, width = 0;
    std::vector<uint8_t> pixels;
    long advance = 0;
    bool operator==(const Drawn&) const = default;
};

std::vector<Drawn> drawAll(const Bytes& font, unsigned ppem) {
    std::vector<Drawn> out;
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    if (!FT_New_Memory_Face(library, font.data(), FT_Long(font.size()), 0, &face)) {
        FT_Set_Pixel_Sizes(face, 0, ppem);
        for (FT_Long g = 0; g < face->num_glyphs; ++g) {
            Drawn d;
            if (!FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_DEFAULT)) {
                FT_GlyphSlot slot = face->glyph;
                d.bitmap = slot->format == FT_GLYPH_FORMAT_BITMAP;
                if (d.bitmap) {
                    d.left = slot->bitmap_left;
                    d.top = slot->bitmap_top;
                    d.rows = slot->bitmap.rows;
                    d.width = slot->bitmap.width;
                    for (unsigned r = 0; r < d.rows; ++r)
                        d.pixels.insert(d.pixels.end(), slot->bitmap.buffer + r * slot->bitmap.pitch,
                                        slot->bitmap.buffer + r * slot->bitmap.pitch + std::abs(slot->bitmap.pitch));
                    d.advance = slot->metrics.horiAdvance;
                }
            }
            out.push_back(d);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

TEST(FontCropTest, BitmapStrikesFollowTheNewGlyphs) {
    // B C D F G are source glyphs 2 3 4 6 7 and become 1 to 5. Strike 12 holds bitmaps of 1-4
    // and 6; strike 16 of 1, 2, 4, 5, 6 and a composite bitmap for 7, which is dropped.
    const Bytes source = readFont(fixture("bitmaps.ttf"));
    const Bytes out = crop("GFDCB", source);
    ASSERT_TRUE(cropMatchesSource(source, out, codesOf("BCDFG")));
    const std::vector<uint32_t> sourceGlyph = {0, 2, 3, 4, 6, 7};
    struct Case {
        unsigned ppem;
        std::vector<bool> bitmap;  // by new glyph
    };
    for (const Case& c : std::vector<Case>{{12, {false, true, true, true, true, false}},
                                            {16, {false, true, false, true, true, false}}}) {
        SCOPED_TRACE(c.ppem);
        const std::vector<Drawn> before = drawAll(source, c.ppem), after = drawAll(out, c.ppem);
        ASSERT_EQ(after.size(), sourceGlyph.size());
        for (size_t g = 1; g < after.size(); ++g) {
            EXPECT_EQ(after[g].bitmap, c.bitmap[g]) << g;
            if (c.bitmap[g]) {
                EXPECT_TRUE(after[g] == before[sourceGlyph[g]]) << g;
            }
        }
    }
    EXPECT_TRUE(ttxDecompiles(out));
    EXPECT_TRUE(wellFormed(out));
}

// fontTools' reading of the crop's CFF table, as XML.
std::string cffAsXml(const Bytes& font) {
    orlo::test::FixtureFolder folder;
    folder.writeFile("font.otf", std::string(font.begin(), font.end()));
    const orlo::test::ToolResult result =
        orlo::test::runTool({"ttx", "-q", "-t", "CFF ", "-o", "-", folder.file("font.otf").string()});
    return result.exitCode == 0 ? result.output : std::string();
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(FontCropTest, CidKeyedFontsKeepTheFontDictsTheirGlyphsUse) {
    // A, D and e-acute (CIDs 1, 5 and 4) lie in Font DICTs 0, 2 and 0; .notdef in 0.
    struct Case {
        const char* font;
        const char* fdSelect;
    };
    for (const Case& c : std::vector<Case>{{"cff_cid_fds3.otf", "format=\"3\""}, {"cff_cid_fds0.otf", "format=\"0\""}}) {
        SCOPED_TRACE(c.font);
        const Bytes source = readFont(fixture(c.font));
        const Bytes out = crop("AD\xC3\xA9", source);
        ASSERT_TRUE(cropMatchesSource(source, out, {0x41, 0x44, 0xE9}));
        const std::string xml = cffAsXml(out);
        ASSERT_FALSE(xml.empty());
        EXPECT_NE(xml.find(std::string("<FDSelect ") + c.fdSelect), std::string::npos);
        EXPECT_EQ(occurrences(xml, "<FontDict index="), 2u);
        // Each new glyph is its own CID.
        for (const char* name : {"cid00001", "cid00002", "cid00003"}) EXPECT_NE(xml.find(name), std::string::npos) << name;
        EXPECT_EQ(xml.find("cid00004"), std::string::npos);
        EXPECT_EQ(xml.find("<Encoding"), std::string::npos);
    }
}

// The global subrs of the crop, as fontTools lists them.
std::string globalSubrs(const std::string& xml) {
    const size_t from = xml.find("<GlobalSubrs>"), to = xml.find("</GlobalSubrs>");
    return from == std::string::npos || to == std::string::npos ? std::string() : xml.substr(from, to - from);
}

TEST(FontCropTest, OnlyTheSubrsTheGlyphsReachStayRenumbered) {
    // A calls local subr 0; global subr 0 calls local subr 1 (B calls it); global subr 1 calls
    // global subr 0 (D calls it). The subrs reached stay, each INDEX renumbered from its start.
    const Bytes source = readFont(fixture("cff_plain.otf"));
    struct Case {
        std::string text;
        size_t globals;
        size_t locals;
        std::vector<const char*> calls;  // in the Global Subr INDEX
    };
    const std::vector<Case> cases = {
        {"B", 1, 1, {"-107 callsubr"}},
        {"D", 2, 1, {"-107 callsubr", "-107 callgsubr"}},
        {"AC", 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Bytes out = crop(c.text, source);
        ASSERT_TRUE(cropMatchesSource(source, out, codesOf(c.text)));
        EXPECT_TRUE(otsSanitizes(out));
        const std::string xml = cffAsXml(out);
        const std::string globals = globalSubrs(xml);
        EXPECT_EQ(occurrences(globals, "<CharString index="), c.globals);
        for (const char* call : c.calls) EXPECT_NE(globals.find(call), std::string::npos) << call;
        const size_t from = xml.find("<Subrs>");
        ASSERT_NE(from, std::string::npos);
        EXPECT_EQ(occurrences(xml.substr(from, xml.find("</Subrs>") - from), "<CharString index="), c.locals);
    }
    // CID-keyed: the global subr calls the local subr of each caller's own Font DICT.
    const Bytes cid = readFont(fixture("cff_cid_fds3.otf"));
    const Bytes out = crop("B\xC3\xA9", cid);
    EXPECT_TRUE(cropMatchesSource(cid, out, codesOf("B\xC3\xA9")));
    EXPECT_EQ(occurrences(globalSubrs(cffAsXml(out)), "<CharString index="), 1u);
}

TEST(FontCropTest, FontsWithOnePrivateDictKeepTheirGlyphNames) {
    const Bytes source = readFont(fixture("cff_plain.otf"));
    const Bytes out = crop("DB", source);
    ASSERT_TRUE(cropMatchesSource(source, out, {0x42, 0x44}));
    const std::string xml = cffAsXml(out);
    for (const char* name : {"name=\".notdef\"", "name=\"B\"", "name=\"D\""}) EXPECT_NE(xml.find(name), std::string::npos) << name;
    EXPECT_EQ(xml.find("name=\"A\""), std::string::npos);
    // The Encoding is dropped: the font has the default one.
    EXPECT_NE(xml.find("<Encoding name=\"StandardEncoding\"/>"), std::string::npos);
}

// The subtable of the crop's character map for a platform and encoding; empty without one.
Bytes subtableOf(const Bytes& font, uint16_t platform, uint16_t encoding) {
    const Bytes cmap = tableOf(font, "cmap");
    for (size_t r = 0; r < SFNT::uchar2touint16(cmap.data() + 2); ++r) {
        const uint8_t* record = cmap.data() + 4 + 8 * r;
        if (SFNT::uchar2touint16(record) != platform || SFNT::uchar2touint16(record + 2) != encoding) continue;
        const uint32_t at = uchar4touint32(record + 4);
        const uint16_t format = SFNT::uchar2touint16(cmap.data() + at);
        const uint32_t length = format == 12 ? uchar4touint32(cmap.data() + at + 4) : SFNT::uchar2touint16(cmap.data() + at + 2);
        return Bytes(cmap.begin() + at, cmap.begin() + at + length);
    }
    return {};
}

TEST(FontCropTest, CharacterMapSubtablesMapTheTextToTheNewGlyphs) {
    // Records (0,3) and (3,1) format 4, (1,0) format 0, (1,1) format 6, (3,10) format 12.
    const Bytes source = readFont(fixture("cmap_formats.ttf"));
    struct Case {
        std::string text;
        Bytes format4;   // the whole subtable
        Bytes format12;
    };
    const std::vector<Case> cases = {
        {"BA", u16s({4, 32, 0, 4, 4, 1, 0, 0x42, 0xFFFF, 0, 0x41, 0xFFFF, 0xFFC0, 1, 0, 0}),
         cat({u16s({12, 0}), u32(28), u32(0), u32(1), u32(0x41), u32(0x42), u32(1)})},
        {"AC", u16s({4, 40, 0, 6, 4, 1, 2, 0x41, 0x43, 0xFFFF, 0, 0x41, 0x43, 0xFFFF, 0xFFC0, 0xFFBF, 1, 0, 0, 0}),
         cat({u16s({12, 0}), u32(40), u32(0), u32(2), u32(0x41), u32(0x41), u32(1), u32(0x43), u32(0x43), u32(2)})},
        {"", u16s({4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0}), cat({u16s({12, 0}), u32(16), u32(0), u32(0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Bytes out = crop(c.text, source);
        EXPECT_EQ(subtableOf(out, 0, 3), c.format4);
        EXPECT_EQ(subtableOf(out, 3, 1), c.format4);
        EXPECT_EQ(subtableOf(out, 3, 10), c.format12);
        // Format 0 by Mac Roman code (the same for ASCII); the Japanese Mac record goes.
        const Bytes format0 = subtableOf(out, 1, 0);
        ASSERT_EQ(format0.size(), 262u);
        for (size_t k = 0; k < c.text.size(); ++k)
            EXPECT_EQ(format0[6 + uint8_t(codesOf(c.text)[k])], k + 1);
        EXPECT_TRUE(subtableOf(out, 1, 1).empty());
        EXPECT_TRUE(ttxDecompiles(out));
    }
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
    Bytes tableOutside = dejaVu;
    tableOutside[12 + 8] = 0x7F;  // the first table's offset reaches far past the end
    const Bytes truncated(dejaVu.begin(), dejaVu.begin() + dejaVu.size() / 2);
    // A CFF table cut short in its directory record, and one whose glyph calls a subr that
    // does not exist.
    const Bytes plain = readFont(fixture("cff_plain.otf"));
    Bytes shortCff = plain;
    Bytes badSubr = plain;
    for (size_t t = 0; t < SFNT::uchar2touint16(plain.data() + 4); ++t) {
        const size_t record = 12 + 16 * t;
        if (std::memcmp(&plain[record], "CFF ", 4) != 0) continue;
        shortCff[record + 14] = 0;
        shortCff[record + 15] = 40;
        const uint32_t at = uchar4touint32(&plain[record + 8]), length = uchar4touint32(&plain[record + 12]);
        // Glyph A's call of local subr 0 (operand -107, byte 32) becomes a call of subr 100.
        for (uint32_t i = at; i + 1 < at + length; ++i)
            if (badSubr[i] == 32 && badSubr[i + 1] == 10) badSubr[i] = 239;
    }
    Bytes noCmap = readFont(fixture("composites.ttf"));
    for (size_t record = 12; record < 12 + 16 * size_t(SFNT::uchar2touint16(noCmap.data() + 4)); record += 16)
        if (std::memcmp(&noCmap[record], "cmap", 4) == 0) std::memcpy(&noCmap[record], "cmaq", 4);
    struct Case {
        const char* name;
        Bytes font;
    };
    const std::vector<Case> cases = {
        {"a table outside the program", tableOutside},
        {"a truncated program", truncated},
        {"no sfnt at all", Bytes(64, 0x20)},
        {"a CFF table cut short", shortCff},
        {"a call of a subr that is not there", badSubr},
        {"no character map", noCmap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crop("AHello", c.font), c.font);
    }
}

}  // namespace

// A one-page PDF that shows glyphs `gids` of `font` (an OpenType CFF program, CID-keyed) at
// fixed places, rendered by pdftoppm; empty when that failed.
std::string renderedGlyphs(const Bytes& font, const std::vector<uint32_t>& gids) {
    std::string codes;
    char hex[8];
    for (uint32_t g : gids) {
        std::snprintf(hex, sizeof hex, "%04X", unsigned(g));
        codes += hex;
    }
    const std::string content = "BT /F1 20 Tf 10 60 Td <" + codes + "> Tj ET";
    orlo::test::FixtureFolder folder;
    folder.writeFile("glyphs.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type0 /BaseFont /Glyphs /Encoding /Identity-H /DescendantFonts [6 0 R] >>",
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Glyphs /DW 700 /FontDescriptor 7 0 R "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>",
        "<< /Type /FontDescriptor /FontName /Glyphs /Flags 4 /FontBBox [-200 -300 1200 1000] /ItalicAngle 0 "
        "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile3 8 0 R >>",
        "<< /Subtype /OpenType /Length " + std::to_string(font.size()) + " >>\nstream\n" +
            std::string(font.begin(), font.end()) + "\nendstream",
    }));
    const auto r = orlo::test::runTool({"pdftoppm", "-r", "72", "-gray", folder.file("glyphs.pdf").string(),
                                        folder.file("page").string()});
    if (r.exitCode != 0) return {};
    std::ifstream in(folder.file("page-1.pgm"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The local subrs of each Font DICT of a CFF program, as fontTools lists them: -1 for one
// without Subrs.
std::vector<int> localSubrCounts(const std::string& xml) {
    std::vector<int> counts;
    for (size_t at = xml.find("<FontDict index="); at != std::string::npos;) {
        const size_t next = xml.find("<FontDict index=", at + 1);
        const std::string dict = xml.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const size_t from = dict.find("<Subrs>");
        counts.push_back(from == std::string::npos
                             ? -1
                             : int(occurrences(dict.substr(from, dict.find("</Subrs>") - from), "<CharString index=")));
        at = next;
    }
    return counts;
}

TEST(FontCropTest, CidKeyedFontsKeepOnlyTheLocalSubrsOfEachFontDictThatItsGlyphsReach) {
    // cff_cid_fds3: .notdef, A and e-acute in Font DICT 0, C in 1, B in 2; A and C call a local
    // subr, B and e-acute a global subr that calls the local subr of the glyph's own Font DICT.
    // A Font DICT whose glyph reaches a local subr through a global one keeps its numbering. The
    // real face's global subrs call local ones, and all its Subr INDEXes start above 1240 subrs.
    orlo::test::FixtureFolder folder;
    const auto face = folder.file("cid-face.otf");
    const auto made = orlo::test::runTool({"/usr/bin/python3", fixture("make_cid_from_face.py").string(),
                                           "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
                                           face.string(), "1100"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const Bytes small = readFont(fixture("cff_cid_fds3.otf"));
    const Bytes big = readFont(face);
    struct Case {
        const char* name;
        const Bytes* font;
        std::string text;
        std::vector<int> subrs;  // per kept Font DICT, empty: not checked
    } cases[] = {
        {"local call", &small, "A", {1}},
        {"no call in Font DICT 0", &small, "C", {-1, 1}},
        {"local call through a global subr", &small, "B", {-1, 2}},
        {"both kinds", &small, "AB\xC3\xA9", {2, 2}},
        {"a word of a real face", &big, "Hello, World! 0123 \xC3\xA9", {}},
        {"one letter of it", &big, "B", {}},
    };
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes out = crop(c.text, *c.font);
        const std::vector<uint32_t> codes = codesOf(c.text);
        ASSERT_TRUE(cropMatchesSource(*c.font, out, codes));
        EXPECT_TRUE(otsSanitizes(out));
        EXPECT_TRUE(ttxDecompiles(out));
        const std::string xml = cffAsXml(out);
        const std::vector<int> counts = localSubrCounts(xml);
        if (!c.subrs.empty()) {
            EXPECT_EQ(counts, c.subrs);
        }
        // Drawn by poppler, the crop's glyphs (1 and on, by ascending code) look like the source's.
        FT_Face source = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, c.font->data(), FT_Long(c.font->size()), 0, &source), 0);
        std::set<uint32_t> sorted(codes.begin(), codes.end());
        std::vector<uint32_t> sourceGlyphs, cropGlyphs;
        for (uint32_t code : sorted) {
            sourceGlyphs.push_back(FT_Get_Char_Index(source, code));
            cropGlyphs.push_back(uint32_t(cropGlyphs.size() + 1));
        }
        FT_Done_Face(source);
        const std::string before = renderedGlyphs(*c.font, sourceGlyphs);
        ASSERT_FALSE(before.empty());
        EXPECT_TRUE(before == renderedGlyphs(out, cropGlyphs));
    }
    FT_Done_FreeType(library);
}
