/*
 * Builds small fonts in memory, or loads fixture fonts, runs them through the table classes and
 * compares the result with bytes worked out by hand. Most tests follow one path: wrap table bytes
 * with sfnt, construct a VTQ_Font_OTF over them, call ReadTable or FontSubset, then take
 * GetFontData and inspect the written tables with tableOf and beAt. Others drive a single table
 * object through Parse and Generate, with a NamedFont supplying the glyph order that turns ids
 * into names. Expected offsets, lengths and search fields are literals, so a change in a written
 * layout shows up as a changed number.
 */
#include "FontChecks.h"

#include "fonttables/CmapSubtableFormats.h"
#include "fonttables/CmapTable.h"
#include "fonttables/GlyfTable.h"
#include "fonttables/GvarTable.h"
#include "fonttables/HdmxTable.h"
#include "fonttables/HeadTable.h"
#include "fonttables/HheaTable.h"
#include "fonttables/HmtxTable.h"
#include "fonttables/KernTable.h"
#include "fonttables/LocaTable.h"
#include "fonttables/MaxpTable.h"
#include "fonttables/SFNTWriter.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace fontcheck;

namespace {

// The fields add up to 54 bytes, with checkSumAdjustment at bytes 8 to 11 and indexToLocFormat at
// byte 50. Tests index into those positions directly, so keep the layout when changing a value.
Bytes head(int indexToLocFormat) {
    Bytes b = cat({u16s({1, 0, 1, 0}), u32(0), u32(0x5F0F3CF5), u16s({0, 1000}), Bytes(16, 0),
                   u16s({0, 0, 1000, 1000, 0, 8, 2, indexToLocFormat, 0})});
    return b;
}

// Version 0.5 is just the version and the glyph count, 6 bytes. Version 1.0 is 32 bytes, and its
// other limits are left at zero.
Bytes maxp(int numGlyphs, bool version05 = false) {
    if (version05) return cat({u32(0x00005000), u16s({numGlyphs})});
    return cat({u32(0x00010000), u16s({numGlyphs}), Bytes(26, 0)});
}

// The metric count is the last field, at byte 34 of 36, which is where the metric tests read it
// back.
Bytes hhea(int numberOfHMetrics) { return cat({u32(0x00010000), Bytes(30, 0), u16s({numberOfHMetrics})}); }

// A glyph of the given length: an empty-contour header and filler bytes.
Bytes glyphOfLength(size_t length) {
    // The header takes 10 bytes, so a requested length below 10, such as the 7 used in the loca
    // test, cuts the header short. That suits tests where only lengths and offsets matter, not
    // outlines.
    Bytes g = u16s({0, 0, 0, 100, 100});
    g.resize(length, 0x11);
    return g;
}

// glyf and long loca over glyphs of the given lengths.
std::map<std::string, Bytes> outlineTables(const std::vector<size_t>& lengths) {
    Bytes glyf, loca;
    for (size_t length : lengths) {
        // The offset is recorded before the glyph is appended. With the one written after the
        // loop, n glyphs give n + 1 offsets, so a glyph's length is the difference of two
        // neighbours.
        WriteByte(loca, uint32_t(glyf.size()));
        Bytes g = glyphOfLength(length);
        glyf.insert(glyf.end(), g.begin(), g.end());
    }
    WriteByte(loca, uint32_t(glyf.size()));
    // The offsets above are 32-bit, so head must announce the long loca format with 1, and maxp
    // must count the same glyphs as the lengths.
    return {{"glyf", glyf}, {"loca", loca}, {"head", head(1)}, {"maxp", maxp(int(lengths.size()))}};
}

// Reads a big-endian number of the given width in bytes, at most 4. The at() call throws when a
// position lies past the end, so a table that came out too short fails the test instead of reading
// stray memory.
uint32_t beAt(const Bytes& b, size_t at, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | b.at(at + size_t(i));
    return v;
}

}  // namespace

// ---- container ----

TEST(SFNTWriter, SearchFieldsFollowTheTableCount) {
    struct Case {
        uint16_t tables, searchRange, entrySelector, rangeShift;
    };
    // For 12 tables the largest power of two that fits is 8, so searchRange is 8 * 16 = 128,
    // entrySelector is log2(8) = 3 and rangeShift is 12 * 16 - 128 = 64. Zero tables has no such
    // power and is expected to give the same fields as one table, without a negative shift.
    for (Case c : {Case{0, 16, 0, 0}, Case{1, 16, 0, 0}, Case{12, 128, 3, 64}, Case{16, 256, 4, 0}}) {
        SFNTWriter writer(c.tables, 0x00010000);
        EXPECT_EQ(writer.searchRange, c.searchRange) << c.tables;
        EXPECT_EQ(writer.entrySelector, c.entrySelector) << c.tables;
        EXPECT_EQ(writer.rangeShift, c.rangeShift) << c.tables;
    }
}

TEST(SFNTWriter, PadsSortsAndBalancesTheChecksum) {
    SFNTWriter writer(3, 0x00010000);
    writer.SetEntry("cmap", Bytes{1, 2, 3, 4, 5});
    Bytes headBytes = head(0);
    // Byte 8 is the top byte of checkSumAdjustment. The head checksum must be taken with that
    // field as zero, so the value left here must affect neither the record's checksum nor the
    // whole-file sum checked below.
    headBytes[8] = 0x12;  // a stale checkSumAdjustment
    writer.SetEntry("head", headBytes);
    writer.SetEntry("OS/2", Bytes{9, 9});
    writer.close();
    Bytes out = writer.GetFontData();
    SFNTReader reader(out.data(), out.size());
    // Tags sort by byte value, so the capitals of "OS/2" come before the lower-case "cmap"
    // although it was added last.
    EXPECT_EQ(reader.GetKeys(), (std::vector<std::string>{"OS/2", "cmap", "head"}));
    // Records are sorted; data keeps the order of the calls.
    EXPECT_EQ(std::string(out.begin() + 12, out.begin() + 16), "OS/2");
    EXPECT_EQ(reader.entry("cmap")->length, 5u);
    // The 5 bytes of cmap are padded to 8 so that head starts on a 4-byte boundary, while the
    // record above keeps the unpadded length 5.
    EXPECT_EQ(reader.entry("head")->offset, reader.entry("cmap")->offset + 8);
    EXPECT_EQ(out[reader.entry("cmap")->offset + 5], 0);
    Bytes zeroed = head(0);
    EXPECT_EQ(reader.entry("head")->checkSum, SFNT::calcChecksum(zeroed));
    // The adjustment in head is chosen so that the 32-bit sum over the complete file equals this
    // constant of the font format. It can only be computed once all other bytes are in place,
    // which is why close() comes before GetFontData().
    EXPECT_EQ(wholeFileChecksum(out), 0xB1B0AFBAu);
    // A length that is not a multiple of four is summed as if zero bytes followed, so 'a', 'b',
    // 'c' count as the single word 0x61626300.
    EXPECT_EQ(SFNT::calcChecksum(Bytes{'a', 'b', 'c'}), 0x61626300u);
}

TEST(SFNTReader, EntriesOutsideTheBufferAreAbsent) {
    Bytes font = sfnt({{"aaaa", Bytes(8, 1)}, {"bbbb", Bytes(8, 2)}});
    // Point 'bbbb' past the end.
    SFNTReader reader(font.data(), font.size());
    // The header takes 12 bytes and a record 16, so this is the start of the second record. Its
    // offset field begins 8 bytes in, and 0x7F in the top byte moves the table at least 0x7F000000
    // bytes into the file.
    size_t record = 12 + 16;
    Bytes broken = font;
    broken[record + 8] = 0x7F;
    SFNTReader brokenReader(broken.data(), broken.size());
    EXPECT_EQ(reader.GetKeys().size(), 2u);
    EXPECT_EQ(brokenReader.GetKeys(), std::vector<std::string>{"aaaa"});
    // numTables beyond the records present stops at the end of the buffer.
    Bytes header(font.begin(), font.begin() + 12 + 16);
    // The table count occupies bytes 4 and 5, so this claims 255 tables while the buffer ends
    // after a single record.
    header[5] = 0xFF;
    SFNTReader shortReader(header.data(), header.size());
    EXPECT_TRUE(shortReader.GetKeys().empty());  // its table data is gone too
}

// ---- font object ----

TEST(FontObject, GlyphNames) {
    // Code points up to 0xFFFF give "uni" and four lower-case hex digits, padded with zeros.
    // Larger ones give "u" and as many digits as needed, so 0x1F600 becomes "u1f600".
    struct Case {
        uint32_t code;
        const char* name;
    };
    for (Case c : {Case{0x41, "uni0041"}, Case{0xE9, "uni00e9"}, Case{0xFB01, "unifb01"}, Case{0x1F600, "u1f600"},
                   Case{0x1D400, "u1d400"}})
        EXPECT_EQ(VTQ_Font_OTF::MakeGlyphName(c.code), c.name);
    Bytes font = readFont(fixture("composites.ttf"));
    VTQ_Font_OTF object(font.data(), font.size());
    EXPECT_EQ(object.GetGlyphID("uni0041"), -1);  // no glyph order yet
    // This call builds the order that the look-ups below depend on; the same look-up just before
    // it found nothing.
    std::vector<std::string> order = object.GetGlyphOrder();
    EXPECT_EQ(order[0], ".notdef");
    EXPECT_EQ(object.GetGlyphID("uni0041"), 1);
    EXPECT_EQ(object.GetGlyphID("u1d400"), 8);
    // Names are built from code points, so the conventional glyph name of U+00C1 is not found even
    // though this fixture has that glyph.
    EXPECT_EQ(object.GetGlyphID("Aacute"), -1);
}

TEST(FontObject, SharedCodePointsGetAlternateNames) {
    // Two Unicode subtables map U+0041 to glyphs 1 and 2; glyph 1 is also U+0391.
    Bytes cmap = cat({u16s({0, 3}), u16s({0, 3}), u32(28), u16s({3, 1}), u32(28 + 12), u16s({3, 1}), u32(28 + 24),
                       u16s({6, 12, 0, 0x41, 1, 1}), u16s({6, 12, 0, 0x41, 1, 2}), u16s({6, 12, 0, 0x391, 1, 1})});
    Bytes font = sfnt({{"cmap", cmap}, {"maxp", maxp(3)}});
    VTQ_Font_OTF object(font.data(), font.size());
    // The cmap header and three 8-byte records take 28 bytes, and the 12-byte format 6 subtables
    // follow at 28, 40 and 52. Glyph 1 is named after the smaller of its code points, 0x41 rather
    // than 0x391. Glyph 2 wants the same name and gets the first alternate suffix.
    EXPECT_EQ(object.GetGlyphOrder(), (std::vector<std::string>{".notdef", "uni0041", "uni0041.alt1"}));
}

TEST(FontObject, EveryNameIsFoundAtItsIdAndNearMissesAreNot) {
    Bytes font = readFont(dejaVuSans());
    VTQ_Font_OTF object(font.data(), font.size());
    std::vector<std::string> order = object.GetGlyphOrder();
    ASSERT_GT(order.size(), 5000u);
    for (size_t i = 0; i < order.size(); ++i) ASSERT_EQ(object.GetGlyphID(order[i]), int(i)) << order[i];
    // These are malformed spellings, other cases or plausible names that no glyph of this font
    // bears. A look-up that parses a code point out of the name must still confirm that the glyph
    // found is really called that.
    for (const char* name : {"", "u", "uni", "uni0041.alt1", "u0041", "uni41", "UNI0041", "uni0041.", "uni0041.alt",
                             "glyph", "glyph1", "glyph99999", "uni00411", "u10ffff", ".notdef.alt1"})
        EXPECT_EQ(object.GetGlyphID(name), -1) << name;
    // After a new order is set, names are found in that one.
    object.SetGlyphOrder({".notdef", "uni0041", "uni0041"});
    // With a name listed twice, the first position wins, so the answer is 1 and not 2.
    EXPECT_EQ(object.GetGlyphID("uni0041"), 1);
    // The replaced order must not answer any more, so an old name is found only if the new order
    // happens to contain it too.
    EXPECT_EQ(object.GetGlyphID(order[5]), order[5] == "uni0041" ? 1 : -1);

    // Alternate names of one code point are told apart.
    Bytes cmap = cat({u16s({0, 3}), u16s({0, 3}), u32(28), u16s({3, 1}), u32(28 + 12), u16s({3, 1}), u32(28 + 24),
                      u16s({6, 12, 0, 0x41, 1, 1}), u16s({6, 12, 0, 0x41, 1, 2}), u16s({6, 12, 0, 0x41, 1, 3})});
    Bytes shared = sfnt({{"cmap", cmap}, {"maxp", maxp(5)}});
    VTQ_Font_OTF alternates(shared.data(), shared.size());
    EXPECT_EQ(alternates.GetGlyphOrder(),
              (std::vector<std::string>{".notdef", "uni0041", "uni0041.alt1", "uni0041.alt2", "glyph00004"}));
    // Glyphs 1 to 3 share U+0041 and are told apart by suffix in glyph order. Glyph 4 has no code
    // point and takes its name from its id, padded to five digits.
    for (int id = 0; id < 5; ++id) EXPECT_EQ(alternates.GetGlyphID(alternates.glyphOrder()[size_t(id)]), id);
    // Only the exact spelling names a glyph: no other count, padding or form of the code point.
    for (const char* name : {"uni0041.alt3", "uni0041.alt0", "uni0041.alt01", "uni0041.alt+1", "u41", "u0041.alt1",
                             "glyph4", "glyph000004", "glyph00001", "glyph00000", "glyph00005"})
        EXPECT_EQ(alternates.GetGlyphID(name), -1) << name;
    EXPECT_EQ(alternates.GetGlyphID("glyph00004"), 4);
}

TEST(FontObject, ManyUnicodeSubtablesNameGlyphsAsFewDo) {
    // Subtables before the last map U+0041 to glyphs 4, 3, 2, 1, 4, ...; the last maps U+0030
    // to glyph 4, whose smallest code point it then is.
    struct Case {
        int subtables;
        std::vector<std::string> order;
    };
    // With 2 subtables only glyph 4 is reached, by U+0041 and U+0030, so glyphs 1 to 3 keep names
    // from their ids. With 9, the first eight map U+0041 to 4, 3, 2, 1, 4, 3, 2, 1, so glyphs 1 to
    // 3 share it, while glyph 4 still prefers U+0030.
    const Case cases[] = {
        {2, {".notdef", "glyph00001", "glyph00002", "glyph00003", "uni0030", "glyph00005"}},
        {9, {".notdef", "uni0041", "uni0041.alt1", "uni0041.alt2", "uni0030", "glyph00005"}},
    };
    for (const Case& c : cases) {
        Bytes records = u16s({0, c.subtables});
        Bytes bodies;
        // Subtable bodies begin after the 4-byte header and the 8-byte records, and the offset
        // then grows by the size of each body, since the last one is 14 bytes and the others 12.
        uint32_t offset = 4 + 8 * uint32_t(c.subtables);
        for (int k = 0; k < c.subtables; ++k) {
            // The last body also maps U+0031 to glyph 0, and glyph 0 must stay ".notdef" in spite
            // of having a code point.
            Bytes body = k + 1 < c.subtables ? u16s({6, 12, 0, 0x41, 1, 4 - k % 4}) : u16s({6, 14, 0, 0x30, 2, 4, 0});
            records = cat({records, u16s({3, 1}), u32(offset)});
            offset += uint32_t(body.size());
            bodies = cat({bodies, body});
        }
        Bytes font = sfnt({{"cmap", cat({records, bodies})}, {"maxp", maxp(6)}});
        VTQ_Font_OTF object(font.data(), font.size());
        EXPECT_EQ(object.GetGlyphOrder(), c.order) << c.subtables;
        for (size_t id = 0; id < c.order.size(); ++id) EXPECT_EQ(object.GetGlyphID(c.order[id]), int(id)) << c.order[id];
    }
}

TEST(FontObject, NamesMadeWhenLookedAtAreTheNamesOfTheWholeOrder) {
    // Glyphs 1 to 3 share U+0041; glyph 4 has no code point.
    Bytes cmap = cat({u16s({0, 3}), u16s({0, 3}), u32(28), u16s({3, 1}), u32(28 + 12), u16s({3, 1}), u32(28 + 24),
                      u16s({6, 12, 0, 0x41, 1, 3}), u16s({6, 12, 0, 0x41, 1, 1}), u16s({6, 12, 0, 0x41, 1, 2})});
    const Bytes alternates = sfnt({{"cmap", cmap}, {"maxp", maxp(5)}});
    const Bytes dejaVu = readFont(dejaVuSans());
    struct Case {
        const char* what;
        // The case holds a reference, so the fonts must be named variables that outlive the loop;
        // a temporary would be gone before its use.
        const Bytes& font;
        std::vector<uint32_t> subsetTo;
    };
    for (const Case& c : {Case{"alternates", alternates, {0x41}}, Case{"DejaVu Sans", dejaVu, {0x41, 0xE9, 0x2030}}}) {
        VTQ_Font_OTF whole(c.font.data(), c.font.size());
        const std::vector<std::string> order = whole.GetGlyphOrder();
        ASSERT_GT(order.size(), 4u) << c.what;

        // Names asked one at a time, from the last id back, after a look-up by spelling.
        VTQ_Font_OTF piecemeal(c.font.data(), c.font.size());
        const GlyphNames& names = piecemeal.glyphNames();
        EXPECT_EQ(piecemeal.GetGlyphID(order[order.size() / 2]), int(order.size() / 2)) << c.what;
        // Going backwards asks for "uni0041.alt2" before the names of glyphs 1 and 2 have been
        // read through this list, so a suffix must not depend on which names were asked for
        // earlier. The loop form counts down to 0 without an unsigned index passing below it.
        for (size_t id = order.size(); id-- > 0;) ASSERT_EQ(names[id], order[id]) << c.what << " glyph " << id;
        EXPECT_EQ(piecemeal.GetGlyphOrder(), order) << c.what;

        // Names first asked after subsetting are those of the order the font was read in.
        VTQ_Font_OTF subset(c.font.data(), c.font.size());
        // The subset runs before any name has been asked for. The names made afterwards must still
        // come from the ids and the cmap of the source font, not from the smaller font.
        subset.FontSubset(c.subsetTo, {});
        const std::vector<std::string> kept = subset.GetGlyphOrder();
        EXPECT_LT(kept.size(), order.size()) << c.what;
        for (const std::string& name : kept)
            EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << c.what << " " << name;
        // namedOrder() keeps the complete source order after subsetting, with its original ids,
        // while GetGlyphOrder() gives only the kept glyphs.
        const GlyphNames& source = subset.namedOrder();
        ASSERT_EQ(source.size(), order.size()) << c.what;
        for (size_t id = order.size(); id-- > 0;) ASSERT_EQ(source[id], order[id]) << c.what << " glyph " << id;
        // A step of 97 samples the large font; in the five-glyph font it checks glyph 0 alone.
        for (size_t id = 0; id < order.size(); id += 97) EXPECT_EQ(subset.namedIndex(order[id]), int(id)) << c.what;
    }
}

TEST(FontObject, ASubsetDropsListedTagsAndTablesThatNumberTheOldGlyphs) {
    // Tables without a table object here pass a subset whole only when they name no glyph: an
    // unknown one, or a layout table, would point at glyph ids the subset no longer has.
    Bytes source = readFont(fixture("composites.ttf"));
    std::map<std::string, Bytes> tables = tablesOf(source);
    tables["DSIG"] = Bytes{0, 0, 0, 1, 0, 0, 0, 0};
    tables["zzzz"] = Bytes{1, 2, 3, 4, 5, 6, 7};
    tables["GSUB"] = Bytes{0, 1, 0, 0, 0, 10, 0, 12, 0, 14, 0, 0, 0, 0, 0, 0};
    tables["gasp"] = Bytes{0, 1, 0, 1, 0xFF, 0xFF, 0, 15};
    Bytes font = sfnt(tables);
    VTQ_Font_OTF object(font.data(), font.size());
    object.FontSubset({0x41}, {});
    Bytes out = object.GetFontData();
    SFNTReader written(out.data(), out.size());
    for (const char* tag : {"DSIG", "zzzz", "GSUB"})
        EXPECT_EQ(written.entry(tag), nullptr) << tag;
    // Exactly the three tags above are missing, so no other table of the fixture may vanish along
    // with them. The gasp table names no glyph and passes byte for byte.
    EXPECT_EQ(written.GetKeys().size(), tables.size() - 3);
    EXPECT_EQ(tableOf(out, "gasp"), tables["gasp"]);
    EXPECT_EQ(wholeFileChecksum(out), 0xB1B0AFBAu);
}

TEST(FontObject, WithoutCmapOrMaxpNothingIsSubset) {
    Bytes source = readFont(fixture("composites.ttf"));
    for (const char* missing : {"cmap", "maxp"}) {
        std::map<std::string, Bytes> tables = tablesOf(source);
        tables.erase(missing);
        Bytes font = sfnt(tables);
        VTQ_Font_OTF object(font.data(), font.size());
        object.FontSubset({0x41}, {});
        Bytes out = object.GetFontData();
        // Without a cmap there are no characters to start from, and without maxp no glyph count,
        // so the request must leave the outlines as they were.
        EXPECT_EQ(tableOf(out, "glyf"), tables["glyf"]) << missing;
        EXPECT_TRUE(object.GetUnicodes().empty() || std::string(missing) == "maxp") << missing;
    }
}

// ---- header, metric and post tables ----

TEST(MetricTables, LongMetricCountFollowsTheTrailingRun) {
    struct Case {
        std::vector<int> advances;
        int numberOfHMetrics;
    };
    // Glyphs beyond the last long metric reuse its advance. In 500, 600, 600, 600, 600 the first
    // 600 must therefore stay as a long metric and the three after it can drop theirs, which gives
    // 2. When all advances are equal, one long metric still remains.
    for (const Case& c : {Case{{500, 600, 600, 600, 600}, 2}, Case{{700, 700, 700}, 1}, Case{{400}, 1},
                          Case{{400, 500, 600}, 3}}) {
        Bytes hmtx;
        for (int a : c.advances) {
            WriteByte(hmtx, uint16_t(a));
            WriteByte(hmtx, int16_t(7));
        }
        int n = int(c.advances.size());
        Bytes font = sfnt({{"hhea", hhea(n)}, {"hmtx", hmtx}, {"maxp", maxp(n)}});
        VTQ_Font_OTF object(font.data(), font.size());
        object.ReadTable("hmtx");
        Bytes out = object.GetFontData();
        Bytes writtenHhea = tableOf(out, "hhea");
        ASSERT_EQ(writtenHhea.size(), 36u);
        // The input hhea says n, so a smaller number here shows that writing hmtx also updates the
        // count in hhea. A reader needs that count to tell the long metrics from the bare side
        // bearings.
        EXPECT_EQ(beAt(writtenHhea, 34, 2), uint32_t(c.numberOfHMetrics));
        // A long metric is 4 bytes and a bare side bearing 2, so the first case gives 4 * 2 + 2 *
        // 3 = 14 bytes.
        EXPECT_EQ(tableOf(out, "hmtx").size(), size_t(4 * c.numberOfHMetrics + 2 * (n - c.numberOfHMetrics)));
    }
}

TEST(MetricTables, ReadsWithinTheCounts) {
    // numberOfHMetrics 9 for 3 glyphs: three pairs, no extra side bearings.
    Bytes hmtx = u16s({500, 1, 600, 2, 700, 3});
    Bytes font = sfnt({{"hhea", hhea(9)}, {"hmtx", hmtx}, {"maxp", maxp(3)}});
    VTQ_Font_OTF object(font.data(), font.size());
    object.ReadTable("hmtx");
    auto* table = object.table("hmtx")->AsHmtxTable();
    // The claimed count of 9 is cut to the glyph count of 3, which leaves no glyphs for the list
    // of extra side bearings.
    EXPECT_EQ(table->numberOfLongMetrics, 3);
    EXPECT_EQ(table->numberOfExtraSideBearings, 0);
    EXPECT_EQ(table->metrics.at("glyph00002").advance, 700);
    // Zero long metrics for glyphs that exist, and a short table: nothing read outside.
    Bytes zero = sfnt({{"hhea", hhea(0)}, {"hmtx", Bytes{1}}, {"maxp", maxp(4)}});
    VTQ_Font_OTF other(zero.data(), zero.size());
    other.ReadTable("hmtx");
    // Each of the four glyphs still gets an entry, so later code can look up metrics by name even
    // when the table holds no usable data.
    EXPECT_EQ(other.table("hmtx")->AsHmtxTable()->metrics.size(), 4u);
}

TEST(MetricTables, MaxpHeadAndHheaRegenerate) {
    Bytes font = sfnt({{"maxp", maxp(3, true)}, {"head", head(0)}, {"hhea", hhea(3)}});
    VTQ_Font_OTF object(font.data(), font.size());
    object.ReadTable("maxp");
    object.ReadTable("head");
    object.ReadTable("hhea");
    // The new order has 2 glyphs against the 3 in the source. The written maxp follows the order,
    // while hhea keeps its count of 3.
    object.SetGlyphOrder({".notdef", "a"});
    Bytes out = object.GetFontData();
    EXPECT_EQ(tableOf(out, "maxp"), cat({u32(0x00005000), u16s({2})}));
    Bytes writtenHead = tableOf(out, "head");
    Bytes sourceHead = head(0);
    // The comparison starts at byte 12 because bytes 8 to 11 hold checkSumAdjustment, which
    // depends on the rest of the written file.
    EXPECT_TRUE(std::equal(writtenHead.begin() + 12, writtenHead.end(), sourceHead.begin() + 12));
    EXPECT_EQ(tableOf(out, "hhea"), hhea(3));
}

TEST(MetricTables, SubsetPostIsTheVersionThreeHeader) {
    Bytes source = readFont(dejaVuSans());
    ASSERT_EQ(beAt(tableOf(source, "post"), 0, 4), 0x00020000u);
    VTQ_Font_OTF object(source.data(), source.size());
    object.FontSubset({0x41, 0x42}, {});
    Bytes post = tableOf(object.GetFontData(), "post");
    // Version 3 carries no glyph names, so just the 32-byte header is left. Its 28 bytes after the
    // version number are those of the source.
    ASSERT_EQ(post.size(), 32u);
    EXPECT_EQ(beAt(post, 0, 4), 0x00030000u);
    Bytes sourcePost = tableOf(source, "post");
    EXPECT_TRUE(std::equal(post.begin() + 4, post.end(), sourcePost.begin() + 4));
}

// ---- glyf and loca ----

TEST(GlyfTable, OddLengthsAndTheShortLocaLimit) {
    struct Case {
        std::vector<size_t> lengths;
        bool shortLoca;
        std::vector<uint32_t> locations;  // empty: not checked
    };
    // Short offsets store half the byte position in 16 bits, so positions must be even and at most
    // 0x1FFFE. Lengths 11, 20 and 7 are evened out to 12, 20 and 8, giving 0, 12, 32, 40. In the
    // second case evening out 0xFFFF would end at 0x20000, one step too far, so the long form is
    // used and the odd length stays.
    for (const Case& c : {Case{{11, 20, 7}, true, {0, 12, 32, 40}},
                          // 0x1FFFF in all with one odd outline: no room to even it out.
                          Case{{0x10000, 0xFFFF}, false, {0, 0x10000, 0x1FFFF}},
                          // Even, but beyond what short offsets hold.
                          Case{{0x10000, 0x10000}, false, {0, 0x10000, 0x20000}},
                          Case{{0x10000, 0xFFFE}, true, {0, 0x10000, 0x1FFFE}}}) {
        Bytes font = sfnt(outlineTables(c.lengths));
        VTQ_Font_OTF object(font.data(), font.size());
        object.ReadTable("glyf");
        auto* glyf = object.table("glyf")->AsGlyfTable();
        // The mask has one flag per glyph of the source, and here keeps them all so that the
        // offsets depend on the lengths alone.
        glyf->keepMask.assign(c.lengths.size(), true);
        Bytes out = object.GetFontData();
        EXPECT_EQ(object.table("loca")->AsLocaTable()->locations, c.locations);
        EXPECT_EQ(object.table("head")->AsHeadTable()->indexToLocFormat, c.shortLoca ? 0 : 1);
        Bytes loca = tableOf(out, "loca");
        ASSERT_EQ(loca.size(), (c.shortLoca ? 2 : 4) * c.locations.size());
        for (size_t i = 0; i < c.locations.size(); ++i)
            EXPECT_EQ(beAt(loca, i * (c.shortLoca ? 2 : 4), c.shortLoca ? 2 : 4),
                      c.shortLoca ? c.locations[i] / 2 : c.locations[i]);
        // The format flag in head must agree with the loca just written, or a reader would take
        // offsets of the wrong width. The source says long, so the short cases show that it is
        // updated.
        EXPECT_EQ(beAt(tableOf(out, "head"), 50, 2), c.shortLoca ? 0u : 1u);
    }
}

TEST(GlyfTable, ClearedBitsAndEmptyKeptGlyphs) {
    Bytes font = sfnt(outlineTables({12, 14, 16}));
    VTQ_Font_OTF object(font.data(), font.size());
    object.ReadTable("glyf");
    auto* glyf = object.table("glyf")->AsGlyfTable();
    glyf->keepMask = {true, false, true};
    Bytes out = object.GetFontData();
    // The dropped glyph keeps its slot with equal start and end offsets, 12 and 12, so the ids of
    // later glyphs do not move.
    EXPECT_EQ(object.table("loca")->AsLocaTable()->locations, (std::vector<uint32_t>{0, 12, 12, 28}));
    glyf->keepMask = {false, false, false};
    out = object.GetFontData();
    // With nothing kept, glyf is written as a single zero byte rather than an empty table, while
    // all four offsets stay 0 in the short form and take 8 bytes.
    EXPECT_EQ(tableOf(out, "glyf"), Bytes{0});
    EXPECT_EQ(tableOf(out, "loca"), Bytes(8, 0));
}

TEST(GlyfTable, CompositeReferencesFollowTheNewIds) {
    Bytes source = readFont(fixture("composites.ttf"));
    VTQ_Font_OTF object(source.data(), source.size());
    // Only U+00C1 is asked for. Its outline is built from two other glyphs, so those are kept as
    // well, and all of them are numbered anew in their source order.
    object.FontSubset({0xC1}, {});
    Bytes out = object.GetFontData();
    std::vector<std::string> order = object.GetGlyphOrder();
    ASSERT_EQ(order, (std::vector<std::string>{".notdef", "uni0041", "uni00b4", "uni00c1"}));
    // The written Aacute refers to A (now 1) and acute (now 2).
    Bytes glyf = tableOf(out, "glyf");
    uint32_t at = object.table("loca")->AsLocaTable()->locations[3];
    // A contour count of -1 marks a composite glyph. Its components begin after the 10-byte
    // header, each with flags, a glyph id and then arguments.
    EXPECT_EQ(int16_t(beAt(glyf, at, 2)), -1);
    EXPECT_EQ(beAt(glyf, at + 12, 2), 1u);
    uint32_t flags = beAt(glyf, at + 10, 2);
    // Bit 0 of the flags says that the two arguments are words, 4 bytes together instead of 2. The
    // step to the second component adds just the arguments to the flags and id, so it holds for a
    // first component without a scale.
    size_t second = at + 10 + 4 + ((flags & 1) ? 4 : 2);
    EXPECT_EQ(beAt(glyf, second + 2, 2), 2u);
}

// ---- cmap ----

namespace {

// A font of n glyphs named .notdef, glyph00001, ... (no cmap to name them from).
struct NamedFont {
    explicit NamedFont(int n) : bytes(sfnt({{"maxp", maxp(n)}})), font(bytes.data(), bytes.size()) {
        order = font.GetGlyphOrder();
    }
    // Members are initialised in the order of their declaration, and font is built from the data
    // of bytes, so bytes must stay declared first.
    Bytes bytes;
    VTQ_Font_OTF font;
    std::vector<std::string> order;
};

}  // namespace

TEST(CmapFormats, Format4SegmentsAndSplitting) {
    NamedFont f(100);
    cmap_format_4 sub(3, 1);
    sub.font = &f.font;
    for (uint32_t c = 0x20; c <= 0x7E; ++c) sub.codeToName[c] = f.order[c - 0x20 + 3];
    Bytes out;
    sub.Generate(out);
    // Two segments: 14 bytes of header, four arrays of two 16-bit values and a 2-byte pad make 32.
    // The second segment is the required closing one at 0xFFFF.
    ASSERT_EQ(out.size(), 32u);
    EXPECT_EQ(beAt(out, 2, 2), 32u);
    EXPECT_EQ(beAt(out, 6, 2), 4u);   // segCountX2
    EXPECT_EQ(beAt(out, 8, 2), 4u);   // searchRange
    EXPECT_EQ(beAt(out, 10, 2), 1u);  // entrySelector
    EXPECT_EQ(beAt(out, 12, 2), 0u);  // rangeShift
    EXPECT_EQ(beAt(out, 14, 2), 0x7Eu);
    EXPECT_EQ(beAt(out, 16, 2), 0xFFFFu);
    EXPECT_EQ(beAt(out, 20, 2), 0x20u);
    // The characters run in step with the glyph ids, so a delta is enough: 3 - 0x20 = -29, stored
    // modulo 65536 as 65507. The closing segment's delta of 1 takes 0xFFFF to glyph 0.
    EXPECT_EQ(beAt(out, 24, 2), 65507u);
    EXPECT_EQ(beAt(out, 26, 2), 1u);

    std::map<int, int> glyphs = {{10, 50}, {11, 7}, {12, 90}, {13, 2}, {14, 40}};
    for (int c = 15; c <= 30; ++c) glyphs[c] = 100 + c - 15;
    auto [starts, ends] = splitRange(10, 30, glyphs);
    // The first start, 10, is left out because the caller already knows it, so there is one end
    // more than there are starts. Codes 15 to 30 run in step with glyphs 100 to 115 and earn a
    // segment of their own.
    EXPECT_EQ(starts, std::vector<int>{15});
    EXPECT_EQ(ends, (std::vector<int>{14, 30}));
    // A consecutive stretch of 6 in the middle does not pass its threshold of 8.
    std::map<int, int> middle = {{0, 9}, {1, 3}, {2, 50}, {3, 51}, {4, 52}, {5, 53}, {6, 54}, {7, 55}, {8, 1}, {9, 70}};
    auto [s2, e2] = splitRange(0, 9, middle);
    EXPECT_TRUE(s2.empty());
    EXPECT_EQ(e2, std::vector<int>{9});
}

TEST(CmapFormats, Format4RoundTripsThroughGlyphIdArray) {
    NamedFont f(60);
    cmap_format_4 sub(3, 1);
    sub.font = &f.font;
    // Glyphs 9, 3, 50 and 4 for four adjacent characters fit no single delta, so they need the
    // glyph id array. U+0100 stands apart and adds a second range.
    CodeToNameMap mapping = {{0x41, f.order[9]}, {0x42, f.order[3]}, {0x43, f.order[50]},
                                               {0x44, f.order[4]}, {0x100, f.order[5]}};
    sub.codeToName = mapping;
    Bytes out;
    sub.Generate(out);
    cmap_format_4 back(3, 1);
    TagStream stream(out.data(), out.size());
    // Stream and font must both be set before Parse(), because it reads bytes from the one and
    // turns ids into names through the other.
    back.stream = &stream;
    back.font = &f.font;
    back.Parse();
    EXPECT_EQ(back.codeToName, mapping);
}

TEST(CmapFormats, Formats0_6And12) {
    NamedFont f(20);
    cmap_format_6 six(1, 0);
    six.font = &f.font;
    six.codeToName = {{65, f.order[1]}, {66, f.order[2]}, {68, f.order[4]}};
    Bytes out;
    six.Generate(out);
    // Format 6 stores a dense range from 65 to 68, so the missing character 67 is filled with
    // glyph 0. The length is 10 + 4 * 2 = 18.
    EXPECT_EQ(out, u16s({6, 18, 0, 65, 4, 1, 2, 0, 4}));

    cmap_format_12 twelve(3, 10);
    twelve.font = &f.font;
    twelve.codeToName = {{0x10000, f.order[5]}, {0x10001, f.order[6]}, {0x10002, f.order[9]}};
    out.clear();
    twelve.Generate(out);
    // A group needs characters and glyph ids that rise together. 0x10002 would have to map to 7 to
    // join the first group but maps to 9, so it starts a second one: 16 + 2 * 12 = 40 bytes.
    EXPECT_EQ(out, cat({u16s({12, 0}), u32(40), u32(0), u32(2), u32(0x10000), u32(0x10001), u32(5), u32(0x10002),
                        u32(0x10002), u32(9)}));
    // The sum 0xFFFFFFF0 + 0x20 does not fit in 32 bits. An empty result is expected instead of
    // ids that wrap round to 0.
    EXPECT_TRUE(cmap_format_12::ComputeGIDs(0xFFFFFFF0u, 0x20).empty());

    cmap_format_0 zero(1, 0);
    zero.font = &f.font;
    zero.codeToName = {{65, f.order[3]}, {300, f.order[4]}};
    out.clear();
    zero.Generate(out);
    // Format 0 has a fixed size, 6 bytes of header and 256 one-byte glyph ids. Character 300 has
    // no slot and must be left out without changing the size.
    ASSERT_EQ(out.size(), 262u);
    EXPECT_EQ(beAt(out, 2, 2), 262u);
    EXPECT_EQ(out[6 + 65], 3);
}

TEST(CmapTable, ReadingRecordsAndWritingOffsets) {
    NamedFont f(20);
    // Record 2 points at a format 14 subtable of length 0: records from there on are not read.
    Bytes cmap = cat({u16s({0, 3}), u16s({3, 1}), u32(28), u16s({0, 5}), u32(28 + 12), u16s({1, 0}), u32(28),
                      u16s({6, 12, 0, 0x41, 1, 7}), u16s({14}), u32(0)});
    TagStream stream(cmap.data(), cmap.size());
    CmapTable table("cmap");
    table.font = &f.font;
    table.Parse(&stream);
    // The third record points at the valid subtable at 28, yet it is not read, because reading
    // ends at the broken second record and keeps what came before.
    ASSERT_EQ(table.subtables.size(), 1u);
    EXPECT_EQ(table.subtables[0]->codeToName.at(0x41), "glyph00007");

    // Three format 6 subtables of 10, 20 and 30 bytes lie at 28, 38 and 58.
    CmapTable written("cmap");
    for (int entries : {0, 5, 10}) {
        auto sub = std::make_shared<cmap_format_6>(3, 1);
        sub->font = &f.font;
        for (int i = 0; i < entries; ++i) sub->codeToName[uint32_t(0x30 + i)] = f.order[1];
        written.subtables.push_back(sub);
    }
    Bytes out;
    written.Generate(out);
    // The subtable without any entries is still written, as its bare 10-byte header, so the record
    // count stays 3.
    EXPECT_EQ(beAt(out, 2, 2), 3u);
    EXPECT_EQ(beAt(out, 8, 4), 28u);
    EXPECT_EQ(beAt(out, 16, 4), 38u);
    EXPECT_EQ(beAt(out, 24, 4), 58u);
    EXPECT_EQ(out.size(), 88u);
}

TEST(CmapTable, SharedSubtablesFormat0AndClosure) {
    Bytes source = readFont(fixture("cmap_formats.ttf"));
    VTQ_Font_OTF object(source.data(), source.size());
    object.ReadTable("cmap");
    auto* cmap = object.table("cmap")->AsCmapTable();
    ASSERT_EQ(cmap->subtables.size(), 5u);
    EXPECT_EQ(cmap->subtables[0]->codeToName, cmap->subtables[1]->codeToName);
    // Two records sharing one offset come out as two copies.
    Bytes out = object.GetFontData();
    Bytes written = tableOf(out, "cmap");
    EXPECT_NE(beAt(written, 8, 4), beAt(written, 16, 4));
    // A code mapped only by a platform 1 subtable adds nothing to the closure.
    std::vector<std::string> glyphs;
    cmap->closure_glyphs(glyphs, {0x41, 0x42});
    EXPECT_EQ(glyphs, (std::vector<std::string>{"uni0041", "uni0042"}));
    // The closure is checked first, while all five subtables are present, because pruning removes
    // one of them.
    cmap->prune_pre_subset();
    EXPECT_EQ(cmap->subtables.size(), 4u);
    std::vector<std::string> kept = {".notdef", "uni0041"};
    cmap->subset_glyphs(kept);
    EXPECT_EQ(cmap->subtables.size(), 4u);  // the format 6 one holds 0x41 too
    for (const auto& sub : cmap->subtables) EXPECT_EQ(sub->codeToName.size(), 1u);
    EXPECT_EQ(cmap->buildReversed().at("uni0041"), 0x41u);
}

TEST(CmapTable, RecordsOnOneSubtableAreReadAsSeparateOnes) {
    // Four records on one format 12 subtable mapping U+0041-U+0044 to glyphs 1-4: read once,
    // each record still has its own platform and encoding and a mapping of its own.
    NamedFont f(20);
    const std::vector<std::pair<int, int>> records = {{0, 3}, {0, 4}, {3, 1}, {3, 10}};
    Bytes cmap = u16s({0, int(records.size())});
    // The records take 4 + 4 * 8 = 36 bytes, and all of them point to that same position, where
    // the subtable is appended after the loop.
    for (const auto& [platform, encoding] : records) cmap = cat({cmap, u16s({platform, encoding}), u32(4 + 8 * 4)});
    cmap = cat({cmap, u16s({12, 0}), u32(28), u32(0), u32(1), u32(0x41), u32(0x44), u32(1)});
    TagStream stream(cmap.data(), cmap.size());
    CmapTable table("cmap");
    table.font = &f.font;
    table.Parse(&stream);
    ASSERT_EQ(table.subtables.size(), records.size());
    for (size_t k = 0; k < records.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(table.subtables[k]->platformID, records[k].first);
        EXPECT_EQ(table.subtables[k]->encodingID, records[k].second);
        EXPECT_EQ(table.subtables[k]->codeToName, table.subtables[0]->codeToName);
        EXPECT_EQ(table.subtables[k]->codeToName.size(), 4u);
    }
    // Changing one mapping must not show through the others. Reading the shared bytes once is fine
    // only as long as each record receives its own copy of the result.
    table.subtables[1]->codeToName[0x50] = f.order[5];
    EXPECT_EQ(table.subtables[0]->codeToName.count(0x50), 0u);
    EXPECT_EQ(table.subtables[2]->codeToName.count(0x50), 0u);
}

// ---- kern ----

namespace {

Bytes kernFormat0(const std::vector<std::array<int, 3>>& pairs, bool apple) {
    // The three search fields after the pair count are left at zero, so correct values in the
    // output can only come from the writer.
    Bytes body = u16s({int(pairs.size()), 0, 0, 0});
    for (const auto& p : pairs) {
        WriteByte(body, uint16_t(p[0]));
        WriteByte(body, uint16_t(p[1]));
        WriteByte(body, int16_t(p[2]));
    }
    // The Apple subtable header is 8 bytes with a 32-bit length and the coverage before the
    // format. The other form has 6 bytes with a version, a 16-bit length and the format before the
    // coverage.
    if (apple) return cat({u32(uint32_t(8 + body.size())), Bytes{1, 0}, u16s({3}), body});
    return cat({u16s({0, int(6 + body.size())}), Bytes{0, 1}, body});
}

// A kern table read from bytes and written back, after `edit`.
Bytes rewriteKern(VTQ_Font_OTF& font, const Bytes& table, const std::function<void(KernTable&)>& edit = {}) {
    TagStream stream(table.data(), table.size());
    KernTable kern("kern");
    // The font must be set before Parse() because pairs are kept by glyph name and need its glyph
    // order. Generate() turns the names back into ids through the same order.
    kern.font = &font;
    kern.Parse(&stream);
    if (edit) edit(kern);
    Bytes out;
    kern.Generate(out);
    return out;
}

}  // namespace

TEST(KernTable, BothFormsRoundTrip) {
    struct Case {
        Bytes table;
        Bytes expected;  // written without subsetting
    };
    NamedFont f(20);
    Bytes format2 = cat({u16s({0, 10}), Bytes{2, 0}, u16s({1, 2})});
    // Pairs come out sorted by left and then right glyph. Three pairs of 6 bytes give a search
    // range of 2 * 6 = 12, a selector of 1 and a shift of 18 - 12 = 6. The format 2 subtable
    // passes through unchanged.
    std::vector<Case> cases = {
        {u16s({1, 0}), u16s({1, 0})},
        {cat({u32(0x00010000), u32(1), kernFormat0({{3, 4, -20}}, true)}),
         cat({u32(0x00010000), u32(1), u32(8 + 14), Bytes{1, 0}, u16s({3, 1, 6, 0, 0, 3, 4, -20})})},
        {cat({u16s({0, 2}), format2, kernFormat0({{2, 1, 5}, {1, 3, 6}, {1, 2, 7}}, false)}),
         cat({u16s({0, 2}), format2, u16s({0, 6 + 8 + 18}), Bytes{0, 1}, u16s({3, 12, 1, 6, 1, 2, 7, 1, 3, 6, 2, 1, 5})})},
        // A pair read twice is written once, with the value read last.
        {cat({u16s({0, 1}), kernFormat0({{1, 2, 5}, {1, 1, 3}, {1, 2, 9}}, false)}),
         cat({u16s({0, 1}), u16s({0, 6 + 8 + 12}), Bytes{0, 1}, u16s({2, 12, 1, 0, 1, 1, 3, 1, 2, 9})})},
    };
    for (const Case& c : cases) EXPECT_EQ(rewriteKern(f.font, c.table), c.expected);
    // Pruning drops the format 2 subtable; pairs of dropped glyphs go, the empty subtable stays.
    Bytes out = rewriteKern(f.font, cases[2].table, [](KernTable& kern) {
        kern.prune_pre_subset();
        EXPECT_EQ(kern.subtables.size(), 1u);
        std::vector<std::string> kept = {".notdef", "glyph00005"};
        kern.subset_glyphs(kept);
    });
    // With no pairs left the subtable is its 14 bytes of headers. The search range is still 6, as
    // for one pair, and the shift is held at 0 rather than going to -6.
    EXPECT_EQ(out, cat({u16s({0, 1}), u16s({0, 14}), Bytes{0, 1}, u16s({0, 6, 0, 0})}));
}

TEST(KernTable, SearchFieldsOfTenPairs) {
    NamedFont f(20);
    std::vector<std::array<int, 3>> pairs;
    for (int i = 0; i < 10; ++i) pairs.push_back({1, i + 2, -i});
    Bytes out = rewriteKern(f.font, cat({u16s({0, 1}), kernFormat0(pairs, false)}));
    // Ten pairs make 6 + 8 + 10 * 6 = 74 bytes. The largest power of two within 10 is 8, so the
    // range is 48, the selector 3 and the shift 60 - 48 = 12.
    EXPECT_EQ(beAt(out, 6, 2), 74u);
    EXPECT_EQ(beAt(out, 10, 2), 10u);
    EXPECT_EQ(beAt(out, 12, 2), 48u);
    EXPECT_EQ(beAt(out, 14, 2), 3u);
    EXPECT_EQ(beAt(out, 16, 2), 12u);
}

TEST(KernTable, SubsetFixturesKeepTheirForm) {
    for (const char* name : {"kern_opentype_hdmx.ttf", "kern_apple.ttf"}) {
        Bytes source = readFont(fixture(name));
        VTQ_Font_OTF object(source.data(), source.size());
        object.FontSubset({0x41, 0x42}, {});
        Bytes kern = tableOf(object.GetFontData(), "kern");
        bool apple = std::string(name) == "kern_apple.ttf";
        EXPECT_EQ(beAt(kern, 0, apple ? 4 : 2), apple ? 0x00010000u : 0u) << name;
        // A-B and B-A survive; A-C and C-space do not.
        EXPECT_EQ(beAt(kern, apple ? 16 : 10, 2), 2u) << name;
    }
}

// ---- hdmx ----

TEST(HdmxTable, RecordsFollowTheGlyphs) {
    NamedFont f(10);
    Bytes table = u16s({0, 3});
    WriteByte(table, uint32_t(16));
    for (int ppem : {12, 9, 12}) {
        table.push_back(uint8_t(ppem));
        // The maximum width is given as 0 on purpose: the expected output holds 99 and 129, so the
        // writer must work it out from the widths it keeps.
        table.push_back(0);
        for (int g = 0; g < 10; ++g) table.push_back(uint8_t(ppem * 10 + g));
        table.insert(table.end(), 4, 0xEE);  // record size 16: four bytes to skip
    }
    TagStream stream(table.data(), table.size());
    HdmxTable hdmx("hdmx");
    hdmx.font = &f.font;
    // maxp is read before hdmx is parsed, and its count is lowered to 5 before writing. The
    // records carry no glyph count of their own; it has to agree with the widths held at each
    // point.
    f.font.ReadTable("maxp");
    hdmx.Parse(&stream);
    ASSERT_EQ(hdmx.records.size(), 2u);
    EXPECT_EQ(hdmx.records.at(12)->widths[0], 120);  // the later record of size 12
    std::vector<std::string> kept = {f.order[0], f.order[7], f.order[2], f.order[5], f.order[9]};
    hdmx.subset_glyphs(kept);
    f.font.SetGlyphOrder(kept);
    f.font.table("maxp")->AsMaxpTable()->numGlyphs = 5;
    Bytes out;
    hdmx.Generate(out);
    // A record is 2 + 5 = 7 bytes, padded to 8. Widths follow the order of the kept list, so old
    // glyph 7 comes second with 97, and records are sorted by size, 9 before 12.
    EXPECT_EQ(out, cat({u16s({0, 2}), u32(8), Bytes{9, 99, 90, 97, 92, 95, 99, 0}, Bytes{12, 129, 120, 127, 122, 125, 129, 0}}));
}

// ---- gvar ----

TEST(GvarTable, SubsetKeepsSharedTuplesAndBlocks) {
    Bytes source = readFont(fixture("variable.ttf"));
    Bytes sourceGvar = tableOf(source, "gvar");
    VTQ_Font_OTF object(source.data(), source.size());
    object.FontSubset({0x43, 0x42}, {});
    Bytes out = object.GetFontData();
    Bytes gvar = tableOf(out, "gvar");
    std::vector<std::string> order = object.GetGlyphOrder();
    // Characters are asked for as 0x43 and then 0x42, but glyphs keep their source order, so the
    // order of the request has no effect.
    ASSERT_EQ(order, (std::vector<std::string>{".notdef", "uni0042", "uni0043"}));
    EXPECT_EQ(beAt(gvar, 12, 2), 3u);  // glyphCount
    auto* table = object.table("gvar")->AsGvarTable();
    // Three glyphs need four offsets, of 4 bytes when bit 0 of the flags is set and of 2
    // otherwise. The shared tuples follow the 20-byte header and these offsets, and the variation
    // data follows the tuples.
    uint32_t offsetsSize = (beAt(gvar, 14, 2) & 1) ? 16 : 8;
    EXPECT_EQ(beAt(gvar, 8, 4), 20 + offsetsSize);
    EXPECT_EQ(beAt(gvar, 16, 4), 20 + offsetsSize + table->sharedTuples.size());
    // The shared tuples and the blocks are the source's bytes, in the new glyph order.
    uint32_t sourceTuples = beAt(sourceGvar, 8, 4);
    Bytes tuples(gvar.begin() + 20 + offsetsSize, gvar.begin() + 20 + offsetsSize + long(table->sharedTuples.size()));
    EXPECT_TRUE(std::equal(tuples.begin(), tuples.end(), sourceGvar.begin() + sourceTuples));
    EXPECT_EQ(table->variations.at(".notdef").size(), 0u);
    EXPECT_GT(table->variations.at("uni0042").size(), 0u);
    EXPECT_TRUE(ttxDecompiles(out));
}

TEST(GvarTable, GlyphsKeptOnlyForTheirPlaceLoseTheirDeltas) {
    // Every glyph of the fixture is named after its character, so a glyph id keeps them all in
    // place with only .notdef drawn: the others' deltas would move points they no longer have.
    Bytes source = readFont(fixture("variable.ttf"));
    VTQ_Font_OTF object(source.data(), source.size());
    object.FontSubset({}, {2});
    Bytes out = object.GetFontData();
    Bytes gvar = tableOf(out, "gvar");
    const uint32_t glyphCount = beAt(gvar, 12, 2);
    ASSERT_EQ(glyphCount, object.GetGlyphOrder().size());
    const bool longOffsets = beAt(gvar, 14, 2) & 1;
    // There is one offset more than there are glyphs. When all of them are 0, no glyph has any
    // variation data, whichever width the offsets have.
    for (uint32_t i = 0; i <= glyphCount; ++i)
        EXPECT_EQ(longOffsets ? beAt(gvar, 20 + 4 * i, 4) : beAt(gvar, 20 + 2 * i, 2), 0u) << i;
    EXPECT_TRUE(ttxDecompiles(out));
    EXPECT_TRUE(subsetMatchesSource(source, out, object.GetGlyphOrder(), {}, true));

    // The same font by its characters keeps each drawn glyph's deltas.
    VTQ_Font_OTF byCharacters(source.data(), source.size());
    byCharacters.FontSubset({0x41}, {});
    Bytes drawn = tableOf(byCharacters.GetFontData(), "gvar");
    // The field at byte 16 is where the variation data starts, so a table longer than that does
    // hold some deltas.
    EXPECT_GT(drawn.size(), beAt(drawn, 16, 4));
}

TEST(GvarTable, OffsetFormat) {
    NamedFont f(3);
    GvarTable gvar("gvar");
    gvar.font = &f.font;
    gvar.axisCount = 1;
    // Glyph 0 has no entry and counts as empty. The byte offsets are 0, 0, 4 and 10, all even, so
    // the short form can store them halved in 8 bytes.
    gvar.variations = {{f.order[1], Bytes(4, 1)}, {f.order[2], Bytes(6, 2)}};
    Bytes out;
    gvar.Generate(out);
    EXPECT_EQ(beAt(out, 14, 2), 0u);
    EXPECT_EQ(out.size(), 20 + 8 + 10u);
    EXPECT_EQ(beAt(out, 20, 2), 0u);
    EXPECT_EQ(beAt(out, 24, 2), 2u);  // offset 4, stored halved
    // A length of 3 makes the following offset odd, which cannot be halved. Unlike glyf, the block
    // is not padded here; the table switches to 4-byte offsets and stores 3 as it is.
    gvar.variations[f.order[1]] = Bytes(3, 1);
    out.clear();
    gvar.Generate(out);
    EXPECT_EQ(beAt(out, 14, 2), 1u);
    EXPECT_EQ(beAt(out, 28, 4), 3u);
}
