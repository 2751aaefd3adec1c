#include "FontChecks.h"

#include "fonttables/CFFDict.h"
#include "fonttables/CmapTable.h"
#include "fonttables/CFFIndex.h"
#include "fonttables/GlyphAdd.h"
#include "fonttables/VTQ_Font_CFF.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

// Font programs come from files and PDFs: whatever the bytes, the library ends cleanly, reads
// nothing outside them and still writes a well-formed container. The sanitizer stage runs these
// under AddressSanitizer and UndefinedBehaviorSanitizer.

using namespace fontcheck;

namespace {

// The whole road a caller takes, in both request modes.
void subsetBothWays(const Bytes& font) {
    for (bool byIds : {false, true}) {
        VTQ_Font_OTF object(font.data(), font.size());
        if (byIds)
            object.FontSubset({}, {1, 2, 3, 7});
        else
            object.FontSubset({0x20, 0x41, 0x42, 0xC1, 0x1EA0, 0x1D400}, {});
        Bytes out = object.GetFontData();
        object.GetUnicodes();
        ASSERT_GE(out.size(), 12u);
        SFNTReader written(out.data(), out.size());
        if (written.entry("head") && written.entry("head")->length >= 12) {
            EXPECT_EQ(wholeFileChecksum(out), 0xB1B0AFBAu);
        }
        // What was written can be read and subset again.
        VTQ_Font_OTF again(out.data(), out.size());
        again.FontSubset({0x41}, {});
        again.GetFontData();
    }
}

// A table of the composites fixture replaced by a hostile one.
Bytes withTable(const std::string& tag, const Bytes& bytes) {
    std::map<std::string, Bytes> tables = tablesOf(readFont(fixture("kern_opentype_hdmx.ttf")));
    tables[tag] = bytes;
    return sfnt(tables);
}

Bytes composite(std::initializer_list<int> components) {
    Bytes g = u16s({0xFFFF, 0, 0, 100, 100});
    size_t i = 0;
    for (int c : components) {
        bool more = ++i < components.size();
        g = cat({g, u16s({more ? 0x0021 : 0x0001, c, 0, 0})});
    }
    return g;
}

}  // namespace

TEST(HostileFonts, TruncatedPrograms) {
    for (const char* name : {"composites.ttf", "kern_apple.ttf", "kern_opentype_hdmx.ttf", "variable.ttf", "cmap_formats.ttf"}) {
        Bytes font = readFont(fixture(name));
        for (size_t length : {size_t(0), size_t(3), size_t(12), size_t(40), font.size() / 3, font.size() / 2,
                              font.size() - 1}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(length));
            // A copy of exactly that length, so that the sanitizer sees any read past it.
            Bytes cut(font.begin(), font.begin() + long(length));
            subsetBothWays(cut);
        }
    }
    VTQ_Font_OTF none(nullptr, 0);
    none.FontSubset({0x41}, {});
    EXPECT_EQ(none.GetFontData().size(), 12u);
    EXPECT_TRUE(none.GetUnicodes().empty());
}

TEST(HostileFonts, TablesOutsideTheProgram) {
    Bytes font = readFont(fixture("composites.ttf"));
    SFNTReader reader(font.data(), font.size());
    for (uint16_t record = 0; record < reader.numTables; ++record) {
        for (int field : {8, 12}) {  // offset, then length
            Bytes broken = font;
            size_t at = 12 + 16 * size_t(record) + size_t(field);
            broken[at] = 0x7F;
            SCOPED_TRACE("record " + std::to_string(record) + " field " + std::to_string(field));
            subsetBothWays(broken);
            SFNTReader brokenReader(broken.data(), broken.size());
            EXPECT_EQ(brokenReader.GetKeys().size(), size_t(reader.numTables) - 1);
        }
    }
}

TEST(HostileFonts, HugeCountsAndOffsets) {
    struct Case {
        const char* what;
        std::string tag;
        Bytes table;
    };
    std::vector<Case> cases = {
        {"maxp with 65535 glyphs", "maxp", cat({u32(0x00010000), u16s({0xFFFF}), Bytes(26, 0)})},
        {"maxp of two bytes", "maxp", Bytes{0, 1}},
        {"hhea with 65535 long metrics", "hhea", cat({u32(0x00010000), Bytes(30, 0), u16s({0xFFFF})})},
        {"cmap with 65535 records", "cmap", cat({u16s({0, 0xFFFF}), u16s({3, 1}), u32(12), u16s({4, 0xFFFF, 0})})},
        {"format 4 with 32767 segments", "cmap",
         cat({u16s({0, 1, 3, 1}), u32(12), u16s({4, 0xFFFF, 0, 0xFFFE, 0, 0, 0}), Bytes(64, 0xFF)})},
        {"overlapping format 4 segments over every code", "cmap", [] {
             Bytes sub = u16s({4, 0, 0, 2 * 2000, 0, 0, 0});
             for (int i = 0; i < 2000; ++i) sub = cat({sub, u16s({0xFFFE})});
             sub = cat({sub, u16s({0})});
             for (int i = 0; i < 2000; ++i) sub = cat({sub, u16s({0})});
             for (int i = 0; i < 2000; ++i) sub = cat({sub, u16s({1})});
             for (int i = 0; i < 2000; ++i) sub = cat({sub, u16s({0})});
             sub[2] = uint8_t(sub.size() >> 8);
             sub[3] = uint8_t(sub.size());
             return cat({u16s({0, 1, 3, 1}), u32(12), sub});
         }()},
        {"format 12 group over the whole code space", "cmap",
         cat({u16s({0, 1, 3, 10}), u32(12), u16s({12, 0}), u32(0xFFFF), u32(0), u32(0x0FFFFFFF), u32(0), u32(0xFFFFFFFF),
              u32(1)})},
        {"format 12 groups ending below their start and past 2^32", "cmap",
         cat({u16s({0, 1, 3, 10}), u32(12), u16s({12, 0}), u32(40), u32(0), u32(2), u32(50), u32(10), u32(1),
              u32(0xFFFFFFF0), u32(0xFFFFFFFF), u32(0xFFFFFFF8)})},
        {"format 4 glyphIdArray index outside", "cmap",
         cat({u16s({0, 1, 3, 1}), u32(12), u16s({4, 32, 0, 4, 0, 0, 0, 0x50, 0xFFFF, 0, 0x41, 0xFFFF, 0, 1, 0x7FFE, 0})})},
        {"kern in the Apple form with 2^32-1 subtables", "kern", cat({u32(0x00010000), u32(0xFFFFFFFF)})},
        {"kern subtables of length 0 in the Apple form", "kern",
         cat({u32(0x00010000), u32(0xFFFFFFFF), u32(0), Bytes{0, 2}, u16s({0})})},
        {"kern pairs past the glyphs", "kern",
         cat({u16s({0, 1, 0, 26}), Bytes{0, 1}, u16s({0xFFFF, 0, 0, 0, 0xFFF0, 0xFFF1, 5, 1, 2, 3})})},
        {"hdmx with 65535 records of 4 GiB", "hdmx", cat({u16s({0, 0xFFFF}), u32(0xFFFFFFFF), Bytes(40, 7)})},
        {"gvar with offsets outside", "gvar",
         cat({u16s({1, 0, 2, 0x7FFF}), u32(0xFFFFFF00), u16s({0xFFFF, 1}), u32(0xFFFFFFF0), u32(0), u32(0x7FFFFFFF),
              u32(4), u32(2)})},
        {"loca offsets past glyf and decreasing", "loca", u16s({0, 0x7FFF, 2, 1, 0xFFFF, 0, 0, 0, 0, 0, 0})},
        {"loca of one byte", "loca", Bytes{9}},
        {"post of three bytes", "post", Bytes{0, 2, 0}},
        {"head of one byte", "head", Bytes{1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        subsetBothWays(withTable(c.tag, c.table));
    }
}

TEST(HostileFonts, CompositeLoopsAndBadComponents) {
    // Glyph 1 uses 2, 2 uses 1, 3 uses itself, 4 names a glyph past the font, 5 is cut short.
    Bytes cut = composite({1, 2});
    cut.resize(15);
    std::vector<Bytes> glyphs = {u16s({0, 0, 0, 0, 0}), composite({2}), composite({1, 3}), composite({3}),
                                 composite({900}), cut};
    Bytes glyf, loca;
    for (const Bytes& g : glyphs) {
        WriteByte(loca, uint32_t(glyf.size()));
        glyf.insert(glyf.end(), g.begin(), g.end());
    }
    WriteByte(loca, uint32_t(glyf.size()));
    std::map<std::string, Bytes> tables = tablesOf(readFont(fixture("composites.ttf")));
    tables["glyf"] = glyf;
    tables["loca"] = loca;
    Bytes head = tables["head"];
    head[51] = 1;  // long offsets
    tables["head"] = head;
    Bytes maxp = tables["maxp"];
    maxp[5] = uint8_t(glyphs.size());
    tables["maxp"] = maxp;
    Bytes font = sfnt(tables);
    subsetBothWays(font);

    VTQ_Font_OTF object(font.data(), font.size());
    object.FontSubset({0x41}, {});  // U+0041 is glyph 1 of the fixture's cmap
    Bytes out = object.GetFontData();
    std::vector<std::string> order = object.GetGlyphOrder();
    // The loop closes over glyphs 1, 2 and 3 once each.
    EXPECT_EQ(order.size(), 4u);
    EXPECT_TRUE(ttxDecompiles(out));
}

TEST(HostileFonts, GlyphCountIsBoundByTheOutlines) {
    // maxp claims more glyphs than loca or the CharStrings hold: every table would walk them and
    // the subset write them all out. A count within the outlines stays as it is.
    struct Case {
        const char* name;
        uint16_t claimed;
        size_t glyphs;
    };
    for (const Case& c : {Case{"kern_opentype_hdmx.ttf", 0xFFFF, 10}, Case{"cff_plain.otf", 0xFFFF, 7},
                          Case{"kern_opentype_hdmx.ttf", 4, 4}, Case{"cff_plain.otf", 5, 5}}) {
        SCOPED_TRACE(std::string(c.name) + " claiming " + std::to_string(c.claimed));
        std::map<std::string, Bytes> tables = tablesOf(readFont(fixture(c.name)));
        SetByte(tables["maxp"], 4, c.claimed);
        Bytes font = sfnt(tables);
        VTQ_Font_OTF object(font.data(), font.size());
        EXPECT_EQ(object.glyphCount(), c.glyphs);
        subsetBothWays(font);
    }
}

namespace {

// Fuzz inputs of a kilobyte or so whose glyph count no outline table bounds: one whose 'loca'
// lies outside the program, one whose 'CFF ' does, one with neither but device metrics.
const std::set<std::string> kFontsWithoutReadableOutlines = {"0e2eba68629a.ttf", "5d6cf4f5d93e.ttf",
                                                             "e12d4ac99411.ttf"};

}  // namespace

TEST(HostileFonts, FuzzInputsClaimingThousandsOfGlyphs) {
    // Inputs of about a kilobyte whose maxp, hhea or CharStrings claim tens of thousands of
    // glyphs; each took seconds under the sanitizers and subset to more than a megabyte.
    ASSERT_TRUE(std::filesystem::is_directory(fixture("slow")));
    for (const auto& file : std::filesystem::directory_iterator(fixture("slow"))) {
        SCOPED_TRACE(file.path().filename().string());
        // Those whose outlines cannot be read are bound by the program's length instead (below).
        if (kFontsWithoutReadableOutlines.count(file.path().filename().string())) continue;
        const Bytes input = readFont(file.path());
        if (file.path().extension() == ".cff") {
            // A bare CFF program whose CharStrings count its INDEX cannot hold: refused before a
            // charset is built for that many glyphs.
            TagStream stream(input.data(), input.size());
            VTQ_Font_CFF cff;
            cff.Parse(&stream);
            ASSERT_TRUE(cff.topDictIndex && cff.topDictIndex->current);
            EXPECT_FALSE(cff.topDictIndex->current->valid());
            EXPECT_EQ(cff.topDictIndex->current->charset, nullptr);
        } else {
            VTQ_Font_OTF object(input.data(), input.size());
            EXPECT_LE(object.glyphCount(), 16u);
            for (bool byIds : {false, true}) {
                VTQ_Font_OTF subset(input.data(), input.size());
                if (byIds)
                    subset.FontSubset({}, {1, 3, 7});
                else
                    subset.FontSubset({0x20, 0x41, 0x42, 0xC1}, {});
                EXPECT_LE(subset.GetGlyphOrder().size(), 16u);
                EXPECT_LE(subset.GetFontData().size(), 2 * input.size());
            }
            subsetBothWays(input);
        }
    }
}

TEST(HostileFonts, GlyphCountWithoutReadableOutlinesIsBoundByTheProgram) {
    // maxp claims 59,000 to 65,525 glyphs; the format 4 character maps cover the whole code
    // space. Before, each read some 390,000 codes and wrote up to half a megabyte by glyph ids.
    for (const std::string& name : kFontsWithoutReadableOutlines) {
        SCOPED_TRACE(name);
        const Bytes input = readFont(fixture("slow") / name);
        VTQ_Font_OTF object(input.data(), input.size());
        EXPECT_LE(object.glyphCount(), input.size());
        size_t codesRead = 0;
        if (DefaultTable* cmap = object.requireTable("cmap"))
            for (const auto& subtable : cmap->AsCmapTable()->subtables) codesRead += subtable->codesRead;
        EXPECT_LE(codesRead, 4 * input.size());
        for (bool byIds : {false, true}) {
            VTQ_Font_OTF subset(input.data(), input.size());
            if (byIds)
                subset.FontSubset({}, {1, 3, 7});
            else
                subset.FontSubset({0x20, 0x41, 0x42, 0xC1}, {});
            EXPECT_LE(subset.GetFontData().size(), 6 * input.size());
        }
        subsetBothWays(input);
    }
}

TEST(HostileFonts, Format4SegmentsReadOnlyTheCodesThatReachAGlyph) {
    // One segment over 0x0000-0xFFFE for a font of four glyphs, then the closing segment. A
    // delta alone reaches glyphs 1-3 from at most three codes, which may wrap past 0xFFFF;
    // glyphIdArray only from the codes whose index lies within the subtable.
    struct Case {
        const char* what;
        uint16_t start, delta;
        std::vector<int> glyphIdArray;  // empty: by delta alone
        std::set<uint32_t> codes;
    };
    const Case cases[] = {
        {"delta within the code space", 0, 0xFFC0, {}, {0x41, 0x42, 0x43}},
        {"delta wrapping at the start", 0, 2, {}, {0x0000, 0x0001}},
        {"delta wrapping on both sides", 0, 3, {}, {0x0000, 0xFFFE}},
        {"delta past the segment's start", 0x42, 0xFFC0, {}, {0x42, 0x43}},
        {"glyphIdArray of three", 0x20, 0, {1, 0, 3}, {0x20, 0x22}},
        {"glyphIdArray with a delta", 0x20, 1, {1, 0, 3, 2}, {0x20, 0x23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool byArray = !c.glyphIdArray.empty();
        Bytes body = cat({u16s({0xFFFE, 0xFFFF, 0, c.start, 0xFFFF, c.delta, 1, byArray ? 4 : 0, 0})});
        for (int g : c.glyphIdArray) body = cat({body, u16s({g})});
        Bytes subtable = cat({u16s({4, int(14 + body.size()), 0, 4, 4, 1, 0}), body});
        Bytes cmap = cat({u16s({0, 1, 3, 1}), u32(12), subtable});
        Bytes font = sfnt({{"cmap", cmap}, {"maxp", cat({u32(0x00005000), u16s({4})})}});
        VTQ_Font_OTF object(font.data(), font.size());
        EXPECT_EQ(object.GetUnicodes(), c.codes);
        EXPECT_LE(object.table("cmap")->AsCmapTable()->subtables.at(0)->codesRead, 4u);
    }
}

// A subset gaining glyphs from its face reads neither program past its end, whichever is cut.
TEST(HostileFonts, GlyphsAddedFromTruncatedPrograms) {
    const Bytes font = readFont(fixture("composites.ttf"));
    ASSERT_FALSE(font.empty());
    const uint16_t glyphs = uchar2touint16(tableOf(font, "maxp").data() + 4);
    std::vector<std::pair<uint32_t, uint32_t>> wanted;
    for (uint32_t g = 1; g < glyphs && g <= 8; ++g)
        wanted.emplace_back(0xE000 + g, g);
    const GlyphAddResult whole = AddGlyphsFromFace(font.data(), font.size(), font.data(), font.size(), {}, wanted);
    ASSERT_FALSE(whole.program.empty());
    EXPECT_EQ(wholeFileChecksum(whole.program), 0xB1B0AFBAu);
    EXPECT_GE(uchar2touint16(tableOf(whole.program, "maxp").data() + 4), glyphs + wanted.size());
    for (size_t length : {size_t(0), size_t(12), size_t(40), font.size() / 3, font.size() / 2, font.size() - 1}) {
        SCOPED_TRACE("cut to " + std::to_string(length));
        const Bytes cut(font.begin(), font.begin() + long(length));
        AddGlyphsFromFace(cut.data(), cut.size(), font.data(), font.size(), {}, wanted);
        AddGlyphsFromFace(font.data(), font.size(), cut.data(), cut.size(), {}, wanted);
    }
}
