/*
 * Tests whether a character map reports a code as covered, first on hand-built subtables and then
 * through whole font programs. The small builders return one subtable per format, cmapTable puts
 * them behind a record header, and sfnt wraps the result into a font. Font_Cmap is given the table
 * bytes again at each query, after Read has accepted them. Font_OTF is read once and then asked
 * with a size that limits how far it may look. The last checks need the installed DejaVu Sans.
 */
#include "FontChecks.h"

#include "fonttables/Font_Cmap.h"
#include "fonttables/Font_OTF.h"

#include <gtest/gtest.h>

using namespace fontcheck;

namespace {

// A 'cmap' table of the given (platform, encoding, subtable) records, subtables laid out in order.
Bytes cmapTable(const std::vector<std::pair<std::pair<int, int>, Bytes>>& records) {
    Bytes header = u16s({0, int(records.size())});
    Bytes body;
    // Subtables start after the 4-byte header and 8 bytes per record, so with three records the
    // first lies at 4 + 24 = 28.
    uint32_t at = uint32_t(4 + 8 * records.size());
    for (const auto& [ids, sub] : records) {
        // The offset is taken before the subtable joins body, so it points at that subtable's
        // start. Swapping this with the next line would make it point at the end.
        header = cat({header, u16s({ids.first, ids.second}), u32(at + uint32_t(body.size()))});
        body = cat({body, sub});
    }
    return cat({header, body});
}

// 262 bytes are the 6-byte header and 256 glyph ids, all of them 0 here.
Bytes format0() { return cat({u16s({0, 262, 0}), Bytes(256, 0)}); }
// Segments 0x41-0x5A and the closing 0xFFFF segment, all mapping by delta.
Bytes format4() { return u16s({4, 32, 0, 4, 4, 1, 0, 0x5A, 0xFFFF, 0, 0x41, 0xFFFF, 0, 1, 0, 0}); }
// 0x5F codes from 0x20 on end at 0x20 + 0x5F - 1 = 0x7E.
Bytes format6() { return cat({u16s({6, 10 + 2 * 0x5F, 0, 0x20, 0x5F}), Bytes(2 * 0x5F, 0)}); }
Bytes format10() { return cat({u16s({10, 0}), u32(24), u32(0), u32(0x3000), u32(2), u16s({5, 6})}); }
Bytes format12() { return cat({u16s({12, 0}), u32(28), u32(0), u32(1), u32(0x400), u32(0x4FF), u32(1)}); }
// Format 14 describes variation sequences, not single characters; this one has no selector records
// and is just its 10-byte header.
Bytes format14() { return cat({u16s({14}), u32(10), u32(0)}); }

TEST(FontCmapCoverageTest, RangesOfEveryFormatCover) {
    // The probes sit on both sides of a range's edges, such as 0x5A and 0x5B, so that an error of
    // one code shows.
    struct Case {
        const char* name;
        Bytes subtable;
        std::vector<unsigned short> covered;
        std::vector<unsigned short> notCovered;
    };
    const std::vector<Case> cases = {
        {"format 0 covers below 256 whatever its glyphs", format0(), {0x20, 0xFF}, {0x100}},
        {"format 4 by segment, the closing segment counts", format4(), {0x41, 0x5A, 0xFFFF}, {0x40, 0x5B, 0x100}},
        {"format 6 from firstCode for entryCount codes", format6(), {0x20, 0x7E}, {0x1F, 0x7F}},
        {"format 10 from startCharCode for numChars codes", format10(), {0x3000, 0x3001}, {0x2FFF, 0x3002}},
        {"format 12 by group", format12(), {0x400, 0x4FF}, {0x3FF, 0x500}},
        {"format 14 covers nothing", format14(), {}, {0x20, 0x41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes table = cmapTable({{{3, 1}, c.subtable}});
        Font_Cmap cmap;
        ASSERT_TRUE(cmap.Read(table.data(), table.size()));
        for (unsigned short code : c.covered) EXPECT_TRUE(cmap.ContainUnicode(table.data(), table.size(), code)) << code;
        for (unsigned short code : c.notCovered) EXPECT_FALSE(cmap.ContainUnicode(table.data(), table.size(), code)) << code;
    }
}

TEST(FontCmapCoverageTest, AnyRecordMayCoverAndBrokenOnesArePassedOver) {
    // A record pointing past the table and a format 4 claiming more segments than it holds come
    // first; the format 12 after them still answers.
    Bytes table = cmapTable({{{0, 3}, u16s({4, 32, 0, 400})}, {{3, 10}, format12()}, {{3, 1}, format6()}});
    // Puts a new first record, platform 1 and encoding 5, with the offset 0x4000, while the whole
    // table is only 272 bytes long.
    table.insert(table.begin() + 4, {0, 1, 0, 5, 0, 0, 0x40, 0});
    table[3] = 4;  // four records now; the inserted one points far outside
    // Offsets count from the table's start, and the inserted 8 bytes moved the three subtables.
    // Adding to the lowest byte is enough: 28, 36 and 64 become 36, 44 and 72, without a carry.
    for (size_t r = 1; r < 4; ++r) table[4 + 8 * r + 7] += 8;
    Font_Cmap cmap;
    ASSERT_TRUE(cmap.Read(table.data(), table.size()));
    // 0x450 lies only in the format 12 group and 0x30 only in the format 6 range, so both later
    // records must be consulted. 0x141 lies in neither.
    EXPECT_TRUE(cmap.ContainUnicode(table.data(), table.size(), 0x450));
    EXPECT_TRUE(cmap.ContainUnicode(table.data(), table.size(), 0x30));
    EXPECT_FALSE(cmap.ContainUnicode(table.data(), table.size(), 0x41 + 0x100));

    // A table without records is valid and covers nothing, while a header that announces three
    // records and then ends is refused by Read.
    const Bytes empty = u16s({0, 0});
    ASSERT_TRUE(cmap.Read(empty.data(), empty.size()));
    EXPECT_FALSE(cmap.ContainUnicode(empty.data(), empty.size(), 0x20));
    const Bytes shortHeader = u16s({0, 3});
    EXPECT_FALSE(cmap.Read(shortHeader.data(), shortHeader.size()));
}

TEST(FontCmapCoverageTest, AProgramAnswersFromItsOwnCharacterMap) {
    const Bytes font = sfnt({{"cmap", cmapTable({{{3, 1}, format4()}})}, {"head", Bytes(54, 0)}});
    Font_OTF otf;
    ASSERT_TRUE(otf.Read_otf(font.data(), font.size()));
    EXPECT_TRUE(otf.Get_CmapContainUnicode(0x42, unsigned(font.size())));
    EXPECT_FALSE(otf.Get_CmapContainUnicode(0x30, unsigned(font.size())));
    // A size that ends before the table leaves nothing to read.
    unsigned index = 0;
    ASSERT_TRUE(otf.Found_Table(index, "cmap"));
    // The size given ends one byte before the table starts, so even 0x42, found above with the
    // full size, must be reported as not covered.
    EXPECT_FALSE(otf.Get_CmapContainUnicode(0x42, otf.tables()[index].offset - 1));

    const Bytes noCmap = sfnt({{"head", Bytes(54, 0)}});
    Font_OTF other;
    other.Read_otf(noCmap.data(), noCmap.size());
    EXPECT_FALSE(other.Get_CmapContainUnicode(0x42, unsigned(noCmap.size())));
    EXPECT_FALSE(other.Found_Table(index, "cmap"));
    // A failed search leaves index at the table count, one past the last valid position, so it
    // must not be used to index tables().
    EXPECT_EQ(index, other.tables().size());

    const Bytes dejaVu = readFont(dejaVuSans());
    Font_OTF real;
    ASSERT_TRUE(real.Read_otf(dejaVu.data(), dejaVu.size()));
    // é and Ω are in DejaVu Sans; 0x4E00, a CJK ideograph, is not.
    EXPECT_TRUE(real.Get_CmapContainUnicode(0xE9, unsigned(dejaVu.size())));
    EXPECT_TRUE(real.Get_CmapContainUnicode(0x3A9, unsigned(dejaVu.size())));
    EXPECT_FALSE(real.Get_CmapContainUnicode(0x4E00, unsigned(dejaVu.size())));
}

}  // namespace
