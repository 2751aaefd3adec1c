/*
 * Subsets fixture fonts and DejaVu Sans through VTQ_Font_OTF and checks each written program
 * against the font it came from. Most tests go through subsetFont, which runs one request on a
 * fresh font object and hands back the bytes, glyph order and code points for the fontcheck
 * helpers to compare with the source. A request names either code points or, with an empty code
 * list, glyph ids. The remaining tests drive the font object directly, to write twice, to write
 * without subsetting, or to feed it a directory with a renamed table.
 */
#include "FontChecks.h"

#include "fonttables/VTQ_Font_OTF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace fontcheck;

namespace {

// Holds its contents by value, so a result stays usable after the font object that produced it is
// gone.
struct SubsetResult {
    std::vector<uint8_t> bytes;
    std::vector<std::string> order;
    std::set<uint32_t> unicodes;
};

SubsetResult subsetFont(const std::vector<uint8_t>& source, const std::vector<uint32_t>& unicodes,
                        const std::vector<uint32_t>& glyphIds = {}) {
    VTQ_Font_OTF font(source.data(), source.size());
    // Has to come before the getters: they report the state of the object, and without this call
    // GetFontData writes the unsubset font.
    font.FontSubset(unicodes, glyphIds);
    SubsetResult result;
    result.bytes = font.GetFontData();
    result.order = font.GetGlyphOrder();
    result.unicodes = font.GetUnicodes();
    return result;
}

// The first 200 code points DejaVu Sans maps: ASCII, Latin-1 and the start of Latin Extended-A.
std::vector<uint32_t> twoHundredCharacters() {
    std::vector<uint32_t> codes;
    for (uint32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
    // Bounded by the size of the list, not by a code point. The first loop adds 95 codes, so this
    // one adds 105, from 0xA0 up to 0x108; the control codes 0x7F to 0x9F are left out.
    for (uint32_t c = 0xA0; codes.size() < 200; ++c) codes.push_back(c);
    return codes;
}

::testing::AssertionResult covers(const std::set<uint32_t>& unicodes, const std::vector<uint32_t>& requested,
                                  const std::set<uint32_t>& sourceCodes) {
    // A requested code that the source never mapped is skipped, so a test may ask for more than
    // the font has. Extra codes in the subset are not reported either; the check is only that
    // nothing available was lost.
    for (uint32_t c : requested)
        if (sourceCodes.count(c) && !unicodes.count(c))
            return ::testing::AssertionFailure() << "U+" << std::hex << c << " missing from GetUnicodes";
    return ::testing::AssertionSuccess();
}

struct SubsetCase {
    const char* font;
    std::vector<uint32_t> unicodes;
    std::vector<std::string> expectedOrder;  // empty: not checked
};

class FixtureSubset : public ::testing::TestWithParam<SubsetCase> {};

}  // namespace

TEST_P(FixtureSubset, KeepsOutlinesAdvancesAndCoverage) {
    const SubsetCase& c = GetParam();
    std::vector<uint8_t> source = readFont(fixture(c.font));
    ASSERT_FALSE(source.empty());
    VTQ_Font_OTF original(source.data(), source.size());
    // Read from a second font object that is never subset, so the request is measured against the
    // source's own character map.
    std::set<uint32_t> sourceCodes = original.GetUnicodes();
    SubsetResult subset = subsetFont(source, c.unicodes);
    if (!c.expectedOrder.empty()) {
        EXPECT_EQ(subset.order, c.expectedOrder);
    }
    EXPECT_TRUE(subsetMatchesSource(source, subset.bytes, subset.order, c.unicodes));
    EXPECT_TRUE(covers(subset.unicodes, c.unicodes, sourceCodes));
    // In a finished sfnt file the big-endian 32-bit words sum to this constant, because
    // checkSumAdjustment in 'head' is set to the constant minus the sum taken with that field at
    // zero. A table altered after that step would shift the sum.
    EXPECT_EQ(wholeFileChecksum(subset.bytes), 0xB1B0AFBAu);
    EXPECT_TRUE(ttxDecompiles(subset.bytes));
    // Strictly smaller, so a font passed through whole fails even when its glyphs and coverage are
    // right.
    EXPECT_LT(subset.bytes.size(), source.size());
}

// Rows with an empty order still get the other checks. In the first row one code yields six
// glyphs: .notdef, the glyph asked for, its two parts, and the two parts of uni00c1. In the second
// row 0xC1 is asked for before 0x42 but comes out last, so the glyph order does not follow the
// order of the request.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureSubset,
    ::testing::Values(
        // Aacutedot is Aacute (itself A and acute) and dotaccent: both levels come along.
        SubsetCase{"composites.ttf", {0x1EA0}, {".notdef", "glyph00003", "uni0041", "uni00b4", "uni00c1", "uni1ea0"}},
        SubsetCase{"composites.ttf", {0xC1, 0x42}, {".notdef", "uni0041", "uni0042", "uni00b4", "uni00c1"}},
        // Reached only above U+FFFF: the format 12 subtable carries it.
        SubsetCase{"composites.ttf", {0x1D400, 0x43}, {}},
        SubsetCase{"kern_opentype_hdmx.ttf", {0x41, 0x42, 0x20}, {}},
        SubsetCase{"kern_apple.ttf", {0x41, 0x43, 0x20}, {}},
        SubsetCase{"variable.ttf", {0xC1, 0x43}, {}},
        SubsetCase{"cmap_formats.ttf", {0x41, 0x44, 0x45}, {}}));

TEST(FontSubset, WritingAgainGivesTheSameBytes) {
    for (const char* name : {"composites.ttf", "kern_opentype_hdmx.ttf", "variable.ttf"}) {
        std::vector<uint8_t> source = readFont(fixture(name));
        VTQ_Font_OTF font(source.data(), source.size());
        font.FontSubset({0x41, 0xC1}, {});
        std::vector<uint8_t> first = font.GetFontData();
        // The second write starts from an object that has already been written once, so state left
        // behind by the first, such as a filled-in checksum, would show as a difference.
        EXPECT_EQ(font.GetFontData(), first) << name;
    }
}

TEST(FontSubset, DejaVuSansToTwoHundredCharacters) {
    std::vector<uint8_t> source = readFont(dejaVuSans());
    ASSERT_FALSE(source.empty());
    std::vector<uint32_t> codes = twoHundredCharacters();
    VTQ_Font_OTF original(source.data(), source.size());
    std::set<uint32_t> sourceCodes = original.GetUnicodes();
    SubsetResult subset = subsetFont(source, codes);
    EXPECT_TRUE(subsetMatchesSource(source, subset.bytes, subset.order, codes));
    EXPECT_TRUE(covers(subset.unicodes, codes, sourceCodes));
    EXPECT_EQ(wholeFileChecksum(subset.bytes), 0xB1B0AFBAu);
    EXPECT_TRUE(ttxDecompiles(subset.bytes));
    // Much tighter than the plain "smaller" asked of the fixtures, so a large table carried over
    // uncut can show up here.
    EXPECT_LT(subset.bytes.size(), source.size() / 4);
    // Composites bring their components, so the subset holds more glyphs than characters.
    EXPECT_GT(subset.order.size(), 200u);
}

TEST(FontSubset, GlyphIdModeKeepsIdsAndEmptiesUnrequested) {
    std::vector<uint8_t> source = readFont(fixture("composites.ttf"));
    // Glyphs 6 and 7 of the fixture have no composite parts and are named after their code
    // points; glyph 9 is 'space'. Requesting ids by their generated names only works for glyphs
    // without a Unicode name, so ask for ids whose names the font gives as "glyphNNNNN".
    VTQ_Font_OTF probe(source.data(), source.size());
    std::vector<std::string> order = probe.GetGlyphOrder();
    // Guards the request below: if glyph 3 had a name made from a code point, the ids would take
    // the path tested at the end, where every glyph stays.
    ASSERT_EQ(order[3], "glyph00003");  // dotaccent has no code point
    SubsetResult subset = subsetFont(source, {}, {3});
    // The highest requested id sets the length: id 3 keeps slots 0 to 3, so glyphs 1 and 2 hold
    // their places although nobody asked for them.
    ASSERT_EQ(subset.order.size(), 4u);
    EXPECT_EQ(subset.order, std::vector<std::string>(order.begin(), order.begin() + 4));
    EXPECT_TRUE(subsetMatchesSource(source, subset.bytes, subset.order, {}, true));
    EXPECT_EQ(wholeFileChecksum(subset.bytes), 0xB1B0AFBAu);
    EXPECT_TRUE(ttxDecompiles(subset.bytes));

    // An id whose generated name the font does not use keeps every glyph in place.
    SubsetResult all = subsetFont(source, {}, {3, 6});
    // Glyph 6 is named after its code point, so the result is the full order and not the seven
    // entries that ids up to 6 would otherwise give.
    EXPECT_EQ(all.order, order);
    EXPECT_TRUE(subsetMatchesSource(source, all.bytes, all.order, {}, true));
}

TEST(FontSubset, TwoThreadsGiveTheBytesOfOneAtATime) {
    std::vector<uint8_t> dejaVu = readFont(dejaVuSans());
    std::vector<uint8_t> hdmx = readFont(fixture("kern_opentype_hdmx.ttf"));
    std::vector<uint32_t> codes = twoHundredCharacters();
    std::vector<uint32_t> fixtureCodes = {0x41, 0x42, 0x20};
    // Both reference results are made before any thread starts, so they cannot be affected by
    // concurrent use.
    std::vector<uint8_t> alone1 = subsetFont(dejaVu, codes).bytes;
    std::vector<uint8_t> alone2 = subsetFont(hdmx, fixtureCodes).bytes;
    for (int round = 0; round < 4; ++round) {
        // The threads share the source bytes and code lists as read-only input, and each writes
        // only its own vector. Both are joined before the vectors are read.
        std::vector<uint8_t> together1, together2;
        std::thread a([&] { together1 = subsetFont(dejaVu, codes).bytes; });
        std::thread b([&] {
            // Repeats the small font to give it more chance to overlap with the single DejaVu Sans
            // run. Only the last of the twenty results is compared.
            for (int i = 0; i < 20; ++i) together2 = subsetFont(hdmx, fixtureCodes).bytes;
        });
        a.join();
        b.join();
        EXPECT_EQ(together1, alone1);
        EXPECT_EQ(together2, alone2);
    }
}

TEST(FontSubset, WithoutSubsetTablesPassThroughAndDroppedTagsGo) {
    std::vector<uint8_t> source = readFont(dejaVuSans());
    VTQ_Font_OTF font(source.data(), source.size());
    std::vector<uint8_t> out = font.GetFontData();
    SFNTReader in(source.data(), source.size()), written(out.data(), out.size());
    for (const std::string& tag : in.GetKeys()) {
        const DirectoryEntry* a = in.entry(tag);
        const DirectoryEntry* b = written.entry(tag);
        if (dropTable().count(tag)) {
            EXPECT_EQ(b, nullptr) << tag;
            continue;
        }
        // Must be fatal, since the comparison below dereferences b. The four-iterator std::equal
        // there also fails on unequal lengths, so length needs no check of its own.
        ASSERT_NE(b, nullptr) << tag;
        if (tag == "head") continue;  // checkSumAdjustment is new
        EXPECT_TRUE(std::equal(source.begin() + a->offset, source.begin() + a->offset + a->length,
                               out.begin() + b->offset, out.begin() + b->offset + b->length))
            << tag;
    }
    EXPECT_EQ(wholeFileChecksum(out), 0xB1B0AFBAu);
}

TEST(FontSubset, PostScriptOutlinesComeBackUnchanged) {
    // A CFF-flavoured program: 'CFF ' is passed through, so nothing else may shrink.
    std::vector<uint8_t> source = readFont(fixture("composites.ttf"));
    SFNTReader reader(source.data(), source.size());
    // Directory records start at byte 12 and take 16 bytes each, tag first. Only the four tag
    // bytes change in this copy, so the record's offset and length still describe the old 'loca'
    // data.
    std::vector<uint8_t> renamed = source;
    // Rename 'loca' to 'CFF ' in the directory: a font that carries PostScript outlines.
    for (size_t i = 12; i + 16 <= 12 + 16 * size_t(reader.numTables); i += 16)
        if (std::string(renamed.begin() + long(i), renamed.begin() + long(i) + 4) == "loca")
            std::copy_n("CFF ", 4, renamed.begin() + long(i));
    VTQ_Font_OTF font(renamed.data(), renamed.size());
    std::set<uint32_t> before = font.GetUnicodes();
    font.FontSubset({0x41}, {});
    std::vector<uint8_t> out = font.GetFontData();
    // Asking for a single letter removed no code point, so the request had no effect on coverage.
    EXPECT_EQ(font.GetUnicodes(), before);
    SFNTReader written(out.data(), out.size());
    // reader was built on the bytes before the rename and knows no 'CFF ' table, so that length is
    // looked up under 'loca'.
    for (const char* tag : {"hmtx", "maxp", "glyf", "CFF "})
        EXPECT_EQ(written.entry(tag)->length, reader.entry(tag == std::string("CFF ") ? "loca" : tag)->length) << tag;
}
