// The CFF half of the font table library: INDEXes, DICTs, charsets, Encodings, FDSelects and
// charstrings read byte for byte, their compilers and the writer, and whole fonts with PostScript
// outlines subset and checked with FreeType and ttx.

#include "FontChecks.h"

#include "fonttables/CFFCompilers.h"
#include "fonttables/CFFDict.h"
#include "fonttables/CFFGlyphTables.h"
#include "fonttables/CFFIndex.h"
#include "fonttables/CFFStandardTables.h"
#include "fonttables/CFFTable.h"
#include "fonttables/CFFWriter.h"
#include "fonttables/T2CharString.h"
#include "fonttables/VTQ_Font_CFF.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <thread>

using namespace fontcheck;

namespace {

// Takes ints so that expressions such as 139 - 15 can stand in the lists without casts; a value is
// cut to its low eight bits.
Bytes bytesOf(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(uint8_t(v));
    return out;
}

// A DICT operand in the five-byte form, so that a layout is known before offsets are filled in.
Bytes long29(int32_t v) { return bytesOf({29, int(uint32_t(v) >> 24) & 255, (v >> 16) & 255, (v >> 8) & 255, v & 255}); }

// An INDEX of the items, offSize 1 or 2.
Bytes indexOf(const std::vector<Bytes>& items) {
    // An empty INDEX is its two-byte count alone, with neither an offset size nor offsets.
    if (items.empty()) return bytesOf({0, 0});
    // Offsets in an INDEX count from 1, so the sum starts there and ends as the last offset. Items
    // of 3 and 2 bytes give the offsets 1, 4 and 6.
    size_t total = 1;
    for (const Bytes& item : items) total += item.size();
    // The last offset decides: 254 bytes of data end at offset 255 and still take one byte, 255
    // bytes end at 256 and take two.
    const int offSize = total < 256 ? 1 : 2;
    Bytes out = u16s({int(items.size())});
    out.push_back(uint8_t(offSize));
    size_t offset = 1;
    auto put = [&](size_t v) {
        if (offSize == 2) out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    };
    put(offset);
    // With the 1 already written this makes one offset more than there are items; the last one
    // marks the end of the data.
    for (const Bytes& item : items) put(offset += item.size());
    for (const Bytes& item : items) out.insert(out.end(), item.begin(), item.end());
    return out;
}

// A bare CFF program of one font with `glyphs` empty glyphs: the Top DICT holds `top` and then
// the charset (a predefined value, or the bytes given), the Encoding (likewise) and the
// CharStrings and Private offsets.
struct BareCFF {
    // Raw DICT bytes put ahead of the operators that build adds itself, so they must be whole
    // operand and operator sequences.
    Bytes top;
    int charsetValue = -1;  // 0 to 2, or -1 to use charsetBytes
    Bytes charsetBytes;
    int encodingValue = -1;  // 0 or 1, -1 for none or encodingBytes
    Bytes encodingBytes;
    int glyphs = 1;
    std::vector<std::string> strings;
    // Written last in the program. When empty, the Private operator is still there, with size 0.
    Bytes privateBytes;

    // Works in two rounds, since the offsets depend on the DICT's own length. The first round lays
    // the DICT out with five-byte zeros as placeholders, which fixes its size; the second works
    // out where the parts fall and overwrites the placeholders in place.
    Bytes build() const {
        Bytes dict = top;
        // The position of the operand's first byte, taken before the placeholder is appended, so
        // that fill can find it again.
        const size_t charsetAt = dict.size();
        if (charsetValue >= 0 || !charsetBytes.empty()) dict = cat({dict, long29(0), bytesOf({15})});
        const size_t encodingAt = dict.size();
        if (encodingValue >= 0 || !encodingBytes.empty()) dict = cat({dict, long29(0), bytesOf({16})});
        const size_t charStringsAt = dict.size();
        dict = cat({dict, long29(0), bytesOf({17})});
        const size_t privateAt = dict.size();
        // Private takes two operands, the size and then the offset, which is why the offset is
        // filled in five bytes further on.
        dict = cat({dict, long29(0), long29(0), bytesOf({18})});
        std::vector<Bytes> stringItems;
        for (const std::string& s : strings) stringItems.emplace_back(s.begin(), s.end());
        // Header (version 1.0, header size 4, offset size 4) and a Name INDEX with the one name T:
        // 4 + 6 = 10 bytes.
        const Bytes head = cat({bytesOf({1, 0, 4, 4}), indexOf({bytesOf({'T'})})});
        const Bytes stringIndex = indexOf(stringItems);
        // The closing 2 is the empty Global Subr INDEX written between the strings and the
        // charset. With three glyphs, a predefined charset and nothing else set, the DICT has 6 +
        // 6 + 11 = 23 bytes and its INDEX 28, so this is 10 + 28 + 2 + 2 = 42.
        const size_t start = head.size() + indexOf({dict}).size() + stringIndex.size() + 2;
        const size_t charsetPos = start;
        const size_t encodingPos = charsetPos + charsetBytes.size();
        const size_t charStringsPos = encodingPos + encodingBytes.size();
        // The single byte 14 is endchar: a glyph that draws nothing.
        const Bytes charStrings = indexOf(std::vector<Bytes>(size_t(glyphs), bytesOf({14})));
        const size_t privatePos = charStringsPos + charStrings.size();
        // Safe for the layout only because long29 gives five bytes for any value, so nothing
        // behind it moves.
        auto fill = [&](size_t at, int32_t v) {
            const Bytes b = long29(v);
            std::copy(b.begin(), b.end(), dict.begin() + long(at));
        };
        // A predefined charset is written as its number, 0 to 2, in the place where a stored one
        // has its offset; the number wins when both are set.
        if (charsetValue >= 0 || !charsetBytes.empty()) fill(charsetAt, charsetValue >= 0 ? charsetValue : int32_t(charsetPos));
        if (encodingValue >= 0 || !encodingBytes.empty())
            fill(encodingAt, encodingValue >= 0 ? encodingValue : int32_t(encodingPos));
        fill(charStringsAt, int32_t(charStringsPos));
        fill(privateAt, int32_t(privateBytes.size()));
        fill(privateAt + 5, int32_t(privatePos));
        // The order here has to be the one the positions above were worked out for.
        return cat({head, indexOf({dict}), stringIndex, bytesOf({0, 0}), charsetBytes, encodingBytes, charStrings,
                    privateBytes});
    }
};

// The standard strings take the SIDs 0 to 390, so s0 has SID 391, s1 has 392 and so on.
std::shared_ptr<IndexedStrings> stringsWith(int fontStrings) {
    auto strings = std::make_shared<IndexedStrings>();
    for (int i = 0; i < fontStrings; ++i) strings->strings.push_back("s" + std::to_string(i));
    return strings;
}

// Without a table of its own the call gets one with no font strings, where any SID above 390 is
// out of range. The valid flag is only written when asked for.
CFFDictValues decodeTop(const Bytes& bytes, bool* valid = nullptr, std::shared_ptr<IndexedStrings> strings = nullptr) {
    TopDictDecompiler d(strings ? strings : stringsWith(0));
    d.Parse(bytes);
    if (valid) *valid = d.valid();
    return d.dict;
}

CFFDictValues decodePrivate(const Bytes& bytes) {
    PrivateDictDecompiler d(stringsWith(0));
    d.Parse(bytes);
    return d.dict;
}

// A Top DICT compiler standing in as the owner of the small compilers.
std::shared_ptr<TopDictCompiler> ownerCompiler(bool cid) {
    auto owner = std::make_shared<TopDictCompiler>(nullptr, stringsWith(0), nullptr);
    // The ROS entry is what marks a font as CID-keyed, so setting it is enough to have the small
    // compilers treat their owner as one.
    if (cid) owner->values["ROS"] = {"Adobe", "Identity", "0"};
    return owner;
}

std::shared_ptr<CharSet> charsetOf(std::vector<std::string> names) {
    TagStream none;
    // Built as the predefined charset 0 over an empty stream, which needs no bytes; the names are
    // then replaced by the ones given.
    auto charset = std::make_shared<CharSet>(&none, int(names.size()), 0, stringsWith(0), false);
    charset->setNames(std::move(names));
    return charset;
}

std::vector<std::string> sidNames(std::initializer_list<int> sids, const IndexedStrings& strings) {
    // Glyph 0 is put in here, as a charset never lists it; the SIDs are those of glyph 1 onwards.
    std::vector<std::string> names{".notdef"};
    for (int sid : sids) names.push_back(strings[uint64_t(sid)]);
    return names;
}

}  // namespace

// ---- INDEX objects and the string table ----

struct IndexCase {
    const char* what;
    Bytes bytes;
    bool valid;
    // Also gives the expected count, so an INDEX that is not valid must report no items at all.
    std::vector<std::string> items;
    uint64_t end;  // stream position after the INDEX
};

class CFFIndexRead : public ::testing::TestWithParam<IndexCase> {};

TEST_P(CFFIndexRead, ReadsCountOffsetsAndItems) {
    const IndexCase& c = GetParam();
    TagStream stream(c.bytes.data(), c.bytes.size());
    Index index(&stream);
    EXPECT_EQ(index.valid(), c.valid);
    ASSERT_EQ(index.count(), c.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) {
        Bytes item = index.GetObject(i);
        EXPECT_EQ(std::string(item.begin(), item.end()), c.items[i]) << i;
    }
    // One index past the last item gives empty bytes and not a failure; with an empty INDEX that
    // is index 0.
    EXPECT_TRUE(index.GetObject(c.items.size()).empty());
    // The cases that are not valid carry 0 as a filler for the position, so it is only compared
    // for the others.
    if (c.valid) {
        EXPECT_EQ(stream.tell(), c.end);
    }
}

// In "two items" the INDEX ends at 2 + 1 + 3 + 5 = 11, and the 0x55 behind it must be left unread.
// "offSize 5" is consistent apart from its offset size, which may only be 1 to 4. "offsets past
// the end" claims 200 items, so 201 offsets, of which two are there.
INSTANTIATE_TEST_SUITE_P(
    Cases, CFFIndexRead,
    ::testing::Values(
        IndexCase{"empty", bytesOf({0, 0, 0x55}), true, {}, 2},
        IndexCase{"two items", bytesOf({0, 2, 1, 1, 4, 6, 'a', 'b', 'c', 'd', 'e', 0x55}), true, {"abc", "de"}, 11},
        IndexCase{"offSize 3", bytesOf({0, 1, 3, 0, 0, 1, 0, 0, 4, 'x', 'y', 'z'}), true, {"xyz"}, 12},
        IndexCase{"offSize 0", bytesOf({0, 1, 0, 1, 2, 'x'}), false, {}, 0},
        IndexCase{"offSize 5", bytesOf({0, 1, 5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 'x'}), false, {}, 0},
        IndexCase{"offsets falling", bytesOf({0, 2, 1, 1, 3, 2, 'a', 'b'}), false, {}, 0},
        IndexCase{"first offset not 1", bytesOf({0, 1, 1, 2, 3, 'a', 'b'}), false, {}, 0},
        IndexCase{"data past the end", bytesOf({0, 1, 1, 1, 9, 'a'}), false, {}, 0},
        IndexCase{"offsets past the end", bytesOf({0, 200, 1, 1, 2}), false, {}, 0},
        IndexCase{"count cut short", bytesOf({0}), false, {}, 0}),
    [](const auto& info) {
        // gtest takes only letters, digits and underscores in a parameter name, and the names must
        // differ from one another. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(CFFIndex, OffSizeThreeOffsetReadsAs261) {
    // The two offsets are 1 and 0x000105 = 261, so the item is 260 bytes long. Reading the three
    // bytes in the wrong order or dropping the middle one would give another length.
    Bytes bytes = bytesOf({0, 1, 3, 0, 0, 1, 0, 1, 5});
    bytes.resize(bytes.size() + 260, 'q');
    TagStream stream(bytes.data(), bytes.size());
    Index index(&stream);
    ASSERT_TRUE(index.valid());
    EXPECT_EQ(index.itemLength(0), 260u);
}

TEST(CFFIndex, StringTableGivesStandardAndFontStrings) {
    auto strings = stringsWith(10);
    // The ten font strings take SIDs 391 to 400, so the first new name gets 401; asking again must
    // find it and not add it a second time.
    EXPECT_EQ(strings->getSID("space"), 1);
    EXPECT_EQ(strings->getSID("newname"), 401);
    EXPECT_EQ(strings->getSID("newname"), 401);
    EXPECT_EQ((*strings)[401], "newname");
    EXPECT_EQ((*strings)[0], ".notdef");
    EXPECT_EQ((*strings)[390], "Semibold");
    EXPECT_EQ((*strings)[402], "");  // beyond the table
    // The standard strings are searched first: a font string of the same text, here at SID 402,
    // does not hide SID 388.
    strings->strings.push_back("Regular");
    EXPECT_EQ(strings->getSID("Regular"), 388);
}

TEST(CFFIndex, TopDictIsReadOnceAndCached) {
    BareCFF bare;
    bare.charsetValue = 0;
    bare.glyphs = 3;
    const Bytes cff = bare.build();
    TagStream stream(cff.data(), cff.size());
    VTQ_Font_CFF font;
    font.Parse(&stream);
    ASSERT_TRUE(font.valid());
    auto first = font.topDictIndex->current;
    // Parse has already read the DICT into current. Asking for the item gives no bytes and leaves
    // that same object in place, so changes made to it are not lost by a later call.
    EXPECT_TRUE(font.topDictIndex->GetObject(0).empty());
    EXPECT_EQ(font.topDictIndex->current, first);
}

// ---- DICT decoding ----

TEST(CFFDictDecode, OperandsAndOperators) {
    // Two font strings, so that the ROS case can name SIDs 0x0187 = 391 and 0x0188 = 392.
    auto strings = stringsWith(2);
    struct Case {
        const char* what;
        Bytes bytes;
        bool privateDict;
        std::string key;
        // The number of strings depends on the operator: an array or delta is one text joined by
        // blanks, Private gives two strings and ROS three.
        std::vector<std::string> values;
    };
    // One-byte operands are the value plus 139, so 89 is -50. Two bytes from 247 up give (250 -
    // 247) * 256 + 124 + 108 = 1000, and 251, 92 is -92 - 108 = -200. Deltas are summed while
    // reading: -15, +15, +500 and +15 become -15, 0, 500 and 515. Reals stay texts, nibble by
    // nibble, with A for the point, C for E- and E for the minus sign.
    const Case cases[] = {
        {"Private size and offset", bytesOf({0x1C, 0x01, 0x2C, 0x1C, 0x20, 0x00, 0x12}), false, "Private", {"300", "8192"}},
        {"signed short", bytesOf({0x1C, 0xFB, 0x50, 139, 139, 139, 5}), false, "FontBBox", {"-1200 0 0 0"}},
        {"array", bytesOf({89, 251, 92, 250, 124, 250, 24, 5}), false, "FontBBox",
         {"-50 -200 1000 900"}},
        {"reals", bytesOf({30, 0xA0, 0x01, 0xFF, 139, 139, 30, 0xA0, 0x01, 0xFF, 139, 139, 12, 7}), false, "FontMatrix",
         {".001 0 0 .001 0 0"}},
        {"delta", bytesOf({139 - 15, 139 + 15, 248, 136, 139 + 15, 6}), true, "BlueValues", {"-15 0 500 515"}},
        {"real .25", bytesOf({30, 0xA2, 0x5F, 12, 9}), true, "BlueScale", {".25"}},
        {"real 1E-3", bytesOf({30, 0x1C, 0x3F, 12, 9}), true, "BlueScale", {"1E-3"}},
        {"real -2.25", bytesOf({30, 0xE2, 0xA2, 0x5F, 12, 9}), true, "BlueScale", {"-2.25"}},
        {"real as read", bytesOf({30, 0xA0, 0x39, 0x62, 0x5F, 12, 9}), true, "BlueScale", {".039625"}},
        {"ROS", bytesOf({28, 0x01, 0x87, 28, 0x01, 0x88, 139, 12, 30}), false, "ROS", {"s0", "s1", "0"}},
        {"repeated keeps last", bytesOf({139 + 1, 12, 2, 139 + 2, 12, 2}), false, "ItalicAngle", {"2"}},
        {"missing operand takes the default", bytesOf({12, 3}), false, "UnderlinePosition", {"-100"}},
        {"unknown operator drops its operands", bytesOf({139 + 9, 22, 139 + 4, 5}), false, "FontBBox", {"4"}},
        {"blend stores nothing, keeps the stack", bytesOf({139 + 7, 23, 10}), true, "StdHW", {"7"}},
    };
    for (const Case& c : cases) {
        CFFDictValues dict;
        if (c.privateDict) {
            dict = decodePrivate(c.bytes);
        } else {
            bool valid = false;
            dict = decodeTop(c.bytes, &valid, strings);
            EXPECT_TRUE(valid) << c.what;
        }
        // Fatal, because the subscript on the next line would enter a missing key with an empty
        // value.
        ASSERT_TRUE(dict.count(c.key)) << c.what;
        EXPECT_EQ(dict[c.key], c.values) << c.what;
    }
    // The blend operator leaves an entry with an empty text, while its operand stays on the stack
    // for the operator after it.
    EXPECT_EQ(decodePrivate(bytesOf({139 + 7, 23, 10}))["blend"], std::vector<std::string>{""});
    // Defaults are not filled in for operators that do not occur, so no data gives an empty
    // dictionary.
    EXPECT_TRUE(decodeTop({}).empty());
}

TEST(CFFDictDecode, TruncatedOrOverflowingDataIsNotValid) {
    // In the last case the operand is well formed, 0x03E8 = 1000, and it is the lookup that fails,
    // as decodeTop supplies no font strings.
    const Bytes cases[] = {
        bytesOf({28, 0x01}),                       // short operand cut
        bytesOf({29, 0, 0, 1}),                    // long operand cut
        bytesOf({30, 0x12}),                       // real without its end nibble
        bytesOf({247}),                            // two-byte operand cut
        bytesOf({139, 12}),                        // escape byte without its operator
        bytesOf({28, 0x03, 0xE8, 0}),              // SID 1000 beyond the string table
    };
    for (const Bytes& c : cases) {
        bool valid = true;
        decodeTop(c, &valid);
        EXPECT_FALSE(valid) << int(c[0]);
    }
    // A DICT operator may have up to 48 operands. These are 49 zeros, one too many, ahead of the
    // FontBBox operator.
    Bytes tooMany(49, 139);
    tooMany.push_back(5);
    bool valid = true;
    decodeTop(tooMany, &valid);
    EXPECT_FALSE(valid);

    // Deltas whose running sum leaves 64 bits: two reals of twenty nines each read as the
    // largest integer. One such real alone still sums.
    const Bytes twentyNines = cat({bytesOf({30}), Bytes(10, 0x99), bytesOf({0xFF})});
    for (const auto& [operands, expectValid] : {std::pair{1, true}, std::pair{2, false}}) {
        Bytes blues;
        for (int k = 0; k < operands; ++k) blues = cat({blues, twentyNines});
        blues.push_back(6);
        PrivateDictDecompiler d(stringsWith(0));
        d.Parse(blues);
        EXPECT_EQ(d.valid(), expectValid) << operands;
        if (expectValid) {
            // The sum starts from 0, so the first delta comes out unchanged even at the top of the
            // range.
            EXPECT_EQ(d.dict["BlueValues"], std::vector<std::string>{std::to_string(INT64_MAX)});
        }
    }
}

// The fuzzer's program whose Private DICT holds such deltas, read whole: the sum overflowed in
// the read (the sanitizer tree's report); the program is no font to write back.
TEST(CFFDictDecode, AProgramWithDeltasPast64BitsIsNotWritten) {
    const Bytes program = readFont(fixture("cff_delta_overflow.cff"));
    // A missing fixture would also give a program that is not valid, so the file has to be known
    // to have been read before that result means anything.
    ASSERT_FALSE(program.empty());
    TagStream stream(program.data(), program.size());
    VTQ_Font_CFF cff;
    cff.Parse(&stream);
    EXPECT_FALSE(cff.valid());
    std::vector<uint8_t> out;
    // The refusal is told by the return value, so a caller has to look at it before using the
    // bytes.
    EXPECT_FALSE(cff.Generate(out));
}

// ---- number encoding ----

TEST(CFFNumberEncoding, IntegersRealsAndOffsetSizes) {
    // Both sides of each change of form: one byte for -107 to 107, two up to 1131 either way,
    // three for the rest of the signed 16-bit range, five beyond. The top of the two-byte form is
    // (250 - 247) * 256 + 255 + 108 = 1131.
    const std::pair<int32_t, Bytes> ints[] = {
        {0, bytesOf({139})},          {107, bytesOf({246})},          {-107, bytesOf({32})},
        {108, bytesOf({247, 0})},     {1131, bytesOf({250, 255})},    {1132, bytesOf({28, 4, 108})},
        {-1131, bytesOf({254, 255})}, {-1132, bytesOf({28, 251, 148})}, {32767, bytesOf({28, 127, 255})},
        {32768, bytesOf({29, 0, 0, 128, 0})}, {-32768, bytesOf({28, 128, 0})}};
    for (const auto& [v, bytes] : ints) EXPECT_EQ(encodeIntCFF(v), bytes) << v;
    // A zero ahead of the point is dropped, so 0.5 packs as the nibbles A, 5, F, and a second F
    // fills the last byte. A plus sign in the exponent is dropped too, and -0.0 becomes a plain 0.
    // The text .039625 keeps its digits exactly.
    const std::pair<const char*, Bytes> reals[] = {
        {"0.5", bytesOf({30, 0xA5, 0xFF})},    {"-2.25", bytesOf({30, 0xE2, 0xA2, 0x5F})},
        {"1E-3", bytesOf({30, 0x1C, 0x3F})},   {"2.5E+3", bytesOf({30, 0x2A, 0x5B, 0x3F})},
        {"-0.0", bytesOf({30, 0x0F})},         {".0", bytesOf({30, 0xA0, 0xFF})},
        {".039625", bytesOf({30, 0xA0, 0x39, 0x62, 0x5F})}, {"-0.25", bytesOf({30, 0xEA, 0x25, 0xFF})}};
    for (const auto& [text, bytes] : reals) EXPECT_EQ(encodeFloatCFF(text), bytes) << text;
    // The argument is the largest offset to be stored, and each pair stands on either side of a
    // byte boundary.
    const std::pair<uint32_t, int> sizes[] = {{255, 1}, {256, 2}, {65535, 2}, {65536, 3}, {16777215, 3}, {16777216, 4}};
    for (const auto& [n, size] : sizes) EXPECT_EQ(CalcOffSize(n), size) << n;
}

// ---- charset, Encoding and FDSelect ----

TEST(CFFCharset, ReadsPredefinedAndStoredCharsets) {
    auto strings = stringsWith(0);
    TagStream none;
    // Predefined charsets come from built-in tables, so the empty stream is never needed; five
    // glyphs take the first five names.
    EXPECT_EQ(CharSet(&none, 5, 0, strings, false).names(),
              (std::vector<std::string>{".notdef", "space", "exclam", "quotedbl", "numbersign"}));
    // More glyphs than the table has names: the list ends with the table and is not filled up to
    // the glyph count.
    EXPECT_EQ(CharSet(&none, 200, 1, strings, false).names().size(), 166u);
    EXPECT_EQ(CharSet(&none, 100, 2, strings, false).names().size(), 87u);
    struct Case {
        const char* what;
        Bytes bytes;
        int glyphs;
        bool cid;
        std::vector<std::string> names;
        bool valid;
    };
    // Despite its name the list has 100 entries, .notdef and the SIDs 1 to 99, to match the 100
    // glyphs of the format 1 case.
    std::vector<std::string> ninetyNine{".notdef"};
    for (int sid = 1; sid < 100; ++sid) ninetyNine.push_back((*strings)[uint64_t(sid)]);
    // SID 34 is A; repeats get a number so that names stay distinct. In format 1 the range starts
    // at SID 1 with 255 more to follow, 256 glyphs in all, and must stop at the 100 the font has.
    // The SID 1 * 256 + 200 = 456 lies beyond the 391 standard strings.
    const Case cases[] = {
        {"format 0 repeated names", bytesOf({0, 0, 34, 0, 34, 0, 34}), 4, false, {".notdef", "A", "A#1", "A#2"}, true},
        {"format 0 CIDs", bytesOf({0, 0, 1, 255, 255}), 3, true, {".notdef", "cid00001", "cid65535"}, true},
        {"format 1 cut to the glyph count", bytesOf({1, 0, 1, 255}), 100, false, ninetyNine, true},
        {"format 2", bytesOf({2, 0, 34, 0, 1}), 3, false, {".notdef", "A", "B"}, true},
        {"SID beyond the table", bytesOf({0, 1, 200}), 2, false, {".notdef"}, false},
        {"cut short", bytesOf({0, 0}), 3, false, {".notdef"}, false},
        {"unknown format", bytesOf({7, 0, 0}), 2, false, {}, false},
    };
    for (const Case& c : cases) {
        // Three bytes go in front because an offset of 0, 1 or 2 would be taken for a predefined
        // charset; 3 is the first that can point at data.
        Bytes data = cat({bytesOf({0, 0, 0}), c.bytes});
        TagStream stream(data.data(), data.size());
        CharSet charset(&stream, c.glyphs, 3, strings, c.cid);
        EXPECT_EQ(charset.valid(), c.valid) << c.what;
        // Names are compared only for a charset that is valid; what a failed read leaves behind is
        // not laid down here.
        if (c.valid) {
            EXPECT_EQ(charset.names(), c.names) << c.what;
        }
    }
}

TEST(CFFCharset, PacksTheShorterForm) {
    // Twenty font strings take the SIDs 391 to 410, so the first new name added by a compiler gets
    // 411.
    auto strings = stringsWith(20);
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool cid;
        Bytes bytes;
    };
    std::vector<std::string> run{".notdef"};
    for (int i = 0; i < 300; ++i) run.push_back("r" + std::to_string(i));
    std::vector<std::string> cids{".notdef"};
    for (uint32_t cid = 1; cid <= 500; ++cid) cids.push_back(cidGlyphName(cid));
    // Format 2: first SID 0x0187 + 20 = 411, then 0x012B = 299 more glyphs. That count does not
    // fit the single byte of format 1, which would need two ranges.
    Bytes runBytes = bytesOf({2, 0x01, 0x87 + 20, 0x01, 0x2B});
    // Format 0 takes 1 + 2 bytes a glyph, format 1 takes 1 + 3 bytes a range. SIDs 391 to 393 and
    // 400 make 9 bytes against 7, so ranges win; 1, 3 and 5 make 7 against 10, so single glyphs
    // win.
    const Case cases[] = {
        {"ranges shorter", sidNames({391, 392, 393, 400}, *strings), false, bytesOf({1, 0x01, 0x87, 2, 0x01, 0x90, 0})},
        {"single glyphs: format 0", sidNames({1, 3, 5}, *strings), false, bytesOf({0, 0, 1, 0, 3, 0, 5})},
        {"equal lengths: format 0", sidNames({1, 3}, *strings), false, bytesOf({0, 0, 1, 0, 3})},
        {"300 in a row: format 2", run, false, runBytes},
        {"CIDs 1 to 500", cids, true, bytesOf({2, 0, 1, 0x01, 0xF3})},
        {"only .notdef", {".notdef"}, false, bytesOf({0})},
    };
    for (const Case& c : cases) {
        auto owner = ownerCompiler(c.cid);
        // A fresh copy for each case, since compiling adds new names to the table; without it the
        // SIDs would depend on the cases run before.
        auto output = std::make_shared<IndexedStrings>(*strings);
        CharSetCompiler compiler(output, charsetOf(c.names), owner.get());
        EXPECT_EQ(compiler.bytes, c.bytes) << c.what;
    }
}

TEST(CFFEncoding, ReadsAndPacksFormats) {
    const std::vector<std::string> charset{".notdef", "A", "B", "C", "a"};
    {
        // The stream starts at the count, behind the format byte. Glyph 1 gets code 65 and glyph 2
        // gets code 0, which is read as not encoded, so B must not turn up at all.
        Bytes data = bytesOf({2, 65, 0});
        TagStream stream(data.data(), data.size());
        auto names = parseEncoding0(charset, &stream);
        EXPECT_EQ(names[65], "A");
        EXPECT_EQ(std::count(names.begin(), names.end(), "B"), 0);
    }
    {
        // Two ranges of a first code and the number that follow: 65 with 2 more covers A, B and C,
        // and 97 with none covers a.
        Bytes data = bytesOf({2, 65, 2, 97, 0});
        TagStream stream(data.data(), data.size());
        auto names = parseEncoding1(charset, &stream);
        EXPECT_EQ(names[65], "A");
        EXPECT_EQ(names[67], "C");
        EXPECT_EQ(names[97], "a");
    }
    struct Case {
        std::vector<int> codes;  // by glyph 1..; -1 unencoded
        Bytes format0, format1, chosen;
    };
    // Three codes in a row take 5 bytes in format 0 and 4 in format 1. With a gap, the glyph
    // without a code is written as code 0 and breaks the run, giving 5 against 8. When both take 2
    // bytes, format 1 is chosen.
    const Case cases[] = {
        {{65, 66, 67}, bytesOf({0, 3, 65, 66, 67}), bytesOf({1, 1, 65, 2}), bytesOf({1, 1, 65, 2})},
        {{65, -1, 67}, bytesOf({0, 3, 65, 0, 67}), bytesOf({1, 3, 65, 0, 0, 0, 67, 0}), bytesOf({0, 3, 65, 0, 67})},
        {{}, bytesOf({0, 0}), bytesOf({1, 0}), bytesOf({1, 0})},
    };
    for (const Case& c : cases) {
        // The encoding maps codes to glyph names, and .notdef marks a free code; a glyph that no
        // code names is the unencoded one.
        std::vector<std::string> encoding(256, ".notdef"), glyphs{".notdef"};
        for (size_t k = 0; k < c.codes.size(); ++k) {
            glyphs.push_back("g" + std::to_string(k));
            if (c.codes[k] >= 0) encoding[size_t(c.codes[k])] = glyphs.back();
        }
        auto owner = ownerCompiler(false);
        EncodingCompiler compiler(encoding, stringsWith(0), glyphs, owner.get());
        // Both forms are packed directly as well, so that the one not chosen is checked too.
        Bytes f0, f1;
        compiler.packEncoding0(f0);
        compiler.packEncoding1(f1);
        EXPECT_EQ(f0, c.format0);
        EXPECT_EQ(f1, c.format1);
        EXPECT_EQ(compiler.bytes, c.chosen);
    }
}

TEST(CFFFDSelect, ReadsFormatsZeroAndThreeAndPacksThree) {
    struct Case {
        const char* what;
        Bytes bytes;
        int glyphs;
        bool valid;
        std::vector<int> fds;
        int highest = -1;  // the highest Font DICT a glyph uses
    };
    // The first case has glyphs 0 to 2 on Font DICT 1 and 3 to 4 on 0, with the sentinel 5 as the
    // glyph count. In the third the second range begins at glyph 5 of a five-glyph font, so its
    // Font DICT 7 is used by no glyph and must not raise the highest one.
    const Case cases[] = {
        {"format 3", bytesOf({3, 0, 2, 0, 0, 1, 0, 3, 0, 0, 5}), 5, true, {1, 1, 1, 0, 0}, 1},
        {"format 0", bytesOf({0, 2, 0, 1, 1}), 4, true, {2, 0, 1, 1}, 2},
        {"format 3 range past the glyphs", bytesOf({3, 0, 2, 0, 0, 1, 0, 5, 7, 0, 6}), 5, true, {1, 1, 1, 1, 1}, 1},
        {"format 3 not from glyph 0", bytesOf({3, 0, 1, 0, 1, 0, 0, 3}), 3, false, {}},
        {"format 3 sentinel short", bytesOf({3, 0, 1, 0, 0, 0, 0, 2}), 3, false, {}},
        {"format 3 ranges falling", bytesOf({3, 0, 2, 0, 0, 0, 0, 0, 1, 0, 3}), 3, false, {}},
        {"format 0 cut short", bytesOf({0, 1}), 3, false, {}},
        {"format 4", bytesOf({4, 0, 0}), 1, false, {}},
    };
    for (const Case& c : cases) {
        TagStream stream(c.bytes.data(), c.bytes.size());
        FDSelect select(&stream, c.glyphs);
        EXPECT_EQ(select.valid(), c.valid) << c.what;
        if (c.valid) {
            EXPECT_EQ(select.fdIndices, c.fds) << c.what;
            EXPECT_EQ(select.highestFd, c.highest) << c.what;
        }
    }
    // Format 0 with the Font DICTs 0, 0, 1, 1, 0 comes out as format 3 with ranges at glyphs 0, 2
    // and 4 and the sentinel 5.
    Bytes format0 = bytesOf({0, 0, 0, 1, 1, 0});
    TagStream stream(format0.data(), format0.size());
    auto select = std::make_shared<FDSelect>(&stream, 5);
    auto owner = ownerCompiler(true);
    FDSelectCompiler compiler(select, stringsWith(0), owner.get());
    EXPECT_EQ(compiler.bytes, bytesOf({3, 0, 3, 0, 0, 0, 0, 2, 1, 0, 4, 0, 0, 5}));
}

// ---- the predefined tables against FreeType's own ----

namespace {

// Holds a FreeType library and one face for as long as the object lives. A program FreeType cannot
// open leaves face null, so callers check it before use.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    explicit FreeTypeFace(const Bytes& data) {
        FT_Init_FreeType(&library);
        // FreeType reads from the caller's memory and makes no copy, so the bytes must outlive
        // this object; a temporary must not be passed.
        FT_New_Memory_Face(library, data.data(), FT_Long(data.size()), 0, &face);
    }
    ~FreeTypeFace() {
        // The face goes first, since it belongs to the library.
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    std::string name(unsigned glyph) const {
        // Zeroed, so that a failed call gives an empty name.
        char buffer[64] = {};
        FT_Get_Glyph_Name(face, glyph, buffer, sizeof buffer);
        return buffer;
    }
};

// A format 0 charset in which glyph n has SID n. Glyph 0 is left out, as the format takes it for
// granted.
Bytes identityCharset(int glyphs) {
    Bytes bytes{0};
    for (int sid = 1; sid < glyphs; ++sid) bytes = cat({bytes, u16s({sid})});
    return bytes;
}

}  // namespace

TEST(CFFStandardTables, MatchFreeTypesNamesAndEncodings) {
    struct Case {
        const char* what;
        int charsetValue;
        int glyphs;
        const std::vector<std::string>& names;
    };
    const Case charsets[] = {{"standard strings", -1, 391, cffStandardStrings()},
                             {"ISOAdobe", 0, 229, cffISOAdobeStrings()},
                             {"Expert", 1, 166, cffIExpertStrings()},
                             {"ExpertSubset", 2, 87, cffExpertSubsetStrings()}};
    for (const Case& c : charsets) {
        BareCFF bare;
        bare.charsetValue = c.charsetValue;
        // The full list of standard strings is no predefined charset, so it is reached by way of a
        // stored one that names all 391 in turn.
        if (c.charsetValue < 0) bare.charsetBytes = identityCharset(c.glyphs);
        bare.glyphs = c.glyphs;
        const Bytes data = bare.build();
        FreeTypeFace ft(data);
        ASSERT_NE(ft.face, nullptr) << c.what;
        ASSERT_EQ(ft.face->num_glyphs, c.glyphs) << c.what;
        // Sizes are settled before the loop below indexes the names by glyph.
        ASSERT_EQ(c.names.size(), size_t(c.glyphs)) << c.what;
        for (int g = 0; g < c.glyphs; ++g) EXPECT_EQ(ft.name(unsigned(g)), c.names[size_t(g)]) << c.what << " " << g;
        // Our reading of the same program names the glyphs alike.
        TagStream stream(data.data(), data.size());
        VTQ_Font_CFF font;
        font.Parse(&stream);
        ASSERT_TRUE(font.valid()) << c.what;
        EXPECT_EQ(font.topDictIndex->current->charset->names(), c.names) << c.what;
    }
    const std::pair<int, const std::vector<std::string>*> encodings[] = {{0, &StandardEncoding()},
                                                                         {1, &ExpertEncoding()}};
    for (const auto& [value, names] : encodings) {
        BareCFF bare;
        // With all 391 standard names present, a code finds its glyph whatever standard name the
        // encoding gives it.
        bare.charsetBytes = identityCharset(391);
        bare.glyphs = 391;
        bare.encodingValue = value;
        const Bytes data = bare.build();
        FreeTypeFace ft(data);
        ASSERT_NE(ft.face, nullptr);
        // FreeType may have picked another charmap by itself, so the font's own has to be selected
        // before codes are looked up.
        ASSERT_EQ(FT_Select_Charmap(ft.face, value == 0 ? FT_ENCODING_ADOBE_STANDARD : FT_ENCODING_ADOBE_EXPERT), 0);
        for (unsigned code = 0; code < 256; ++code) {
            // FreeType's Expert table gives code 175 the Dotaccentsmall of code 172; Technical
            // Note 5176 encodes Macronsmall there.
            if (value == 1 && code == 175) continue;
            const FT_UInt glyph = FT_Get_Char_Index(ft.face, code);
            // FreeType gives glyph 0 for a code without a glyph, which matches .notdef in our
            // table.
            EXPECT_EQ(glyph ? ft.name(glyph) : std::string(".notdef"), (*names)[code]) << value << " code " << code;
        }
    }
}

// ---- Type 2 charstrings ----

TEST(T2CharStringTest, InterpreterTokensHintsAndMasks) {
    // Four operands make two stems, so hstem and hstemhm declare four in all, and the hint mask
    // takes (4 + 7) / 8 = 1 byte. That byte, 0xA0, is data: read as an operand it would throw off
    // everything after it.
    T2CharString cs(bytesOf({0x8B, 0x8B, 0x8B, 0x8B, 0x01, 0x8B, 0x8B, 0x8B, 0x8B, 0x12, 0x13, 0xA0, 0x0E}), nullptr,
                    nullptr);
    SimpleT2Decompiler interpreter(nullptr, nullptr);
    EXPECT_TRUE(interpreter.execute(cs));
    // Running the interpreter is what fills program, so the checks on it and on the hint count
    // come after execute.
    EXPECT_EQ(cs.program, (std::vector<std::string>{"0", "0", "0", "0", "hstem", "0", "0", "0", "0", "hstemhm",
                                                    "hintmask", "10100000", "endchar"}));
    EXPECT_EQ(interpreter.hintCount(), 4);
    EXPECT_EQ(interpreter.hintMaskBytes(), 1);
    EXPECT_EQ(cs.Generate(), bytesOf({0x8B, 0x8B, 0x8B, 0x8B, 0x01, 0x8B, 0x8B, 0x8B, 0x8B, 0x12, 0x13, 0xA0, 0x0E}));

    // The byte 255 starts a 16.16 number: 0x00018000 is 1.5, and the position moves on by all five
    // bytes.
    T2CharString fixed(bytesOf({255, 0, 1, 0x80, 0}), nullptr, nullptr);
    int32_t pos = 0;
    EXPECT_EQ(fixed.GetToken(pos).first, "1.500000");
    EXPECT_EQ(pos, 5);
    // A whole number takes the short integer form, 139 + 1 = 0x8C; only a fraction needs the five
    // bytes.
    EXPECT_EQ(T2CharString::encodeFixed(1.0), bytesOf({0x8C}));
    EXPECT_EQ(T2CharString::encodeFixed(0.5), bytesOf({0xFF, 0, 0, 0x80, 0}));
    // The bias added to a subr operand changes at 1240 and at 33900 subrs, so the counts stand on
    // both sides of these limits.
    const std::pair<uint32_t, int32_t> biases[] = {{1239, 107}, {1240, 1131}, {33899, 1131}, {33900, 32768}};
    for (const auto& [count, bias] : biases) EXPECT_EQ(SimpleT2Decompiler::CalcSubrBias(count), bias) << count;
}

TEST(T2CharStringTest, MalformedCharstringsStopInsideTheirBytes) {
    // A global subr INDEX of one subr that calls itself, and one that is a lone return.
    Bytes data = indexOf({bytesOf({139 - 107, 29, 11}), bytesOf({11})});
    TagStream stream(data.data(), data.size());
    auto global = std::make_shared<GlobalSubrsIndex>(&stream, nullptr, nullptr, nullptr, nullptr);
    // The INDEX can be given itself only once it exists; this is how subr 0 finds its way back to
    // itself.
    global->globalSubrs = global;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The operand 50 names subr 157 of two. The mask case declares nine stems, which need two mask
    // bytes, and has only one. The last case pushes 49 operands, one more than the stack of 48
    // holds.
    const Case cases[] = {
        {"endless recursion", bytesOf({139 - 107, 29, 14})},
        {"subr beyond its INDEX", bytesOf({139 + 50, 29, 14})},
        {"callgsubr without operand", bytesOf({29, 14})},
        {"hint mask past the end", bytesOf({139, 139, 1, 139, 139, 1, 139, 139, 1, 139, 139, 1, 139, 139, 1, 139, 139,
                                            1, 139, 139, 1, 139, 139, 1, 139, 139, 1, 19, 0xFF})},
        {"stack overflow", Bytes(49, 139)},
    };
    for (const Case& c : cases) {
        T2CharString cs(c.bytes, nullptr, global);
        SimpleT2Decompiler interpreter(nullptr, global);
        EXPECT_FALSE(interpreter.execute(cs)) << c.what;
    }
    // The same INDEX with a sound call to subr 1 must pass, so the failures above are not due to
    // the set-up.
    T2CharString good(bytesOf({139 - 106, 29, 14}), nullptr, global);
    SimpleT2Decompiler interpreter(nullptr, global);
    EXPECT_TRUE(interpreter.execute(good));
}

// ---- compilers and the writer ----

TEST(CFFDictCompiler, DefaultsAsTextsDeltasAndArrays) {
    auto strings = stringsWith(0);
    struct Case {
        const char* what;
        Bytes source;
        bool privateDict;
        Bytes written;
    };
    // Defaults are compared as texts: 0.039625 is left out as BlueScale's default, while .039625,
    // equal in value, is written back. Operands 139, 141 and 39 are 0, 2 and -100, the defaults of
    // their operators. ROS goes first wherever it stood in the source; its SIDs 391 and 392 now
    // take the two-byte form, since 256 + 27 + 108 = 391.
    const Case cases[] = {
        {"defaults left out", bytesOf({139, 12, 2, 141, 12, 6, 139 - 100, 12, 3}), false, {}},
        {"UnderlinePosition -99 kept", bytesOf({139 - 99, 12, 3}), false, bytesOf({139 - 99, 12, 3})},
        {"BlueScale as read", bytesOf({30, 0xA0, 0x39, 0x62, 0x5F, 12, 9}), true, bytesOf({30, 0xA0, 0x39, 0x62, 0x5F, 12, 9})},
        {"BlueScale default", bytesOf({30, 0x0A, 0x03, 0x96, 0x25, 0xFF, 12, 9}), true, {}},
        {"delta", bytesOf({139 - 15, 139 + 15, 248, 116, 139 + 20, 6}), true, bytesOf({139 - 15, 139 + 15, 248, 116, 139 + 20, 6})},
        {"array", bytesOf({30, 0xA0, 0x01, 0xFF, 139, 139, 30, 0xA0, 0x01, 0xFF, 139, 139, 12, 7}), false,
         bytesOf({30, 0xA0, 0x01, 0xFF, 139, 139, 30, 0xA0, 0x01, 0xFF, 139, 139, 12, 7})},
        {"ROS first", bytesOf({139 + 1, 13, 28, 0x01, 0x87, 28, 0x01, 0x88, 139, 12, 30}), false,
         bytesOf({248, 27, 248, 28, 139, 12, 30, 139 + 1, 13})},
        {"blend left out", bytesOf({139 + 1, 23}), true, {}},
    };
    for (const Case& c : cases) {
        auto source = std::make_shared<IndexedStrings>();
        source->strings = {"Adobe", "Identity"};
        // The written DICT gets its SIDs from this empty table and not from the source's, so
        // strings are numbered anew in the order they are written.
        auto output = std::make_shared<IndexedStrings>();
        Bytes written;
        if (c.privateDict) {
            TagStream none;
            auto dict = std::make_shared<PrivateDict>(source, &none, 0, nullptr);
            dict->Parse(c.source);
            written = PrivateDictCompiler(dict, output, nullptr).Generate();
        } else {
            TagStream none;
            auto dict = std::make_shared<TopDict>(source, &none, 0, nullptr);
            dict->Parse(c.source);
            written = TopDictCompiler(dict, output, nullptr).Generate();
        }
        EXPECT_EQ(written, c.written) << c.what;
    }
}

TEST(CFFDictCompiler, FontDictKeepsItsFourKeysAndNoMissingPrivate) {
    auto source = std::make_shared<IndexedStrings>();
    source->strings = {"Font-One"};
    TagStream none;
    // FontName, Weight (a standard string), UniqueID and FontMatrix, and no Private DICT.
    auto fd = std::make_shared<FontDict>(source, &none, 0, nullptr);
    // The bytes 248, 24 are SID 256 + 24 + 108 = 388, Regular, which is a standard string and
    // keeps its number in any font.
    fd->Parse(bytesOf({28, 0x01, 0x87, 12, 38, 139 + 5, 13, 248, 24, 4, 30, 0xA0, 0x01, 0xFF, 139, 139, 30, 0xA0,
                       0x01, 0xFF, 139, 139, 12, 7}));
    ASSERT_TRUE(fd->valid());
    // Without a Private operator there is no object, and code that walks the Font DICTs has to
    // allow for null.
    EXPECT_EQ(fd->privateDict, nullptr);
    auto output = std::make_shared<IndexedStrings>();
    FontDictCompiler compiler(fd, output, nullptr);
    // FontName (now SID 391), FontMatrix, Weight (Regular, SID 388); no UniqueID, no Private.
    EXPECT_EQ(compiler.Generate(), bytesOf({248, 27, 12, 38, 30, 0xA0, 0x01, 0xFF, 139, 139, 30, 0xA0, 0x01, 0xFF, 139,
                                            139, 12, 7, 248, 24, 4}));
}

TEST(CFFIndexCompiler, WritesCountsOffsetsAndData) {
    auto output = std::make_shared<IndexedStrings>();
    {
        Bytes none = bytesOf({0, 0});
        TagStream stream(none.data(), none.size());
        auto empty = std::make_shared<GlobalSubrsIndex>(&stream, nullptr, nullptr, nullptr, nullptr);
        auto compiler = std::make_shared<GlobalSubrsCompiler>(empty, output, nullptr);
        Bytes out;
        CFFWriter::WriteGlobalIndex(compiler, out);
        EXPECT_EQ(out, bytesOf({0, 0}));
        // The stated length has to agree with the bytes written, for an empty INDEX as well.
        EXPECT_EQ(compiler->GetDataLength(), 2u);
        auto strings = std::make_shared<IndexedStringsCompiler>(output);
        Bytes stringsOut;
        CFFWriter::WriteIndex(strings, stringsOut);
        EXPECT_EQ(stringsOut, bytesOf({0, 0}));
        EXPECT_EQ(strings->GetDataLength(), 2u);
    }
    {
        // Byte 11 is the return operator, so these are subrs of 10, 20 and 30 returns. Their
        // offsets are 1, 11, 31 and 61.
        Bytes data = indexOf({Bytes(10, 11), Bytes(20, 11), Bytes(30, 11)});
        TagStream stream(data.data(), data.size());
        auto subrs = std::make_shared<SubrsIndex>(&stream, nullptr, nullptr, nullptr, nullptr);
        PrivateDictCompiler owner(nullptr, output, nullptr);
        auto compiler = std::make_shared<SubrsCompiler>(subrs, output, &owner);
        Bytes out;
        // The same call writes local subrs as well as global ones.
        CFFWriter::WriteGlobalIndex(compiler, out);
        EXPECT_EQ(out, data);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 7), bytesOf({0, 3, 1, 1, 11, 31, 61}));
        EXPECT_EQ(compiler->GetDataLength(), data.size());
    }
    {
        // 255 bytes of data put the end offset at 256, the first that needs two bytes, so offSize
        // must be chosen from the end and not from the data length.
        Bytes data = indexOf({Bytes(255, 11)});
        TagStream stream(data.data(), data.size());
        auto subrs = std::make_shared<GlobalSubrsIndex>(&stream, nullptr, nullptr, nullptr, nullptr);
        auto compiler = std::make_shared<GlobalSubrsCompiler>(subrs, output, nullptr);
        EXPECT_EQ(compiler->GetOffsets().back(), 256u);
        Bytes out;
        CFFWriter::WriteGlobalIndex(compiler, out);
        EXPECT_EQ(out[2], 2);
    }
    {
        Bytes data = indexOf({bytesOf({'A', 'b', 'c'}), bytesOf({'X', 'y'})});
        TagStream stream(data.data(), data.size());
        auto names = std::make_shared<Index>(&stream);
        auto compiler = std::make_shared<IndexCompiler>(names, output, nullptr);
        // For a Name INDEX only the first name is kept: two go in, and the count comes out as 1.
        compiler->isNameIndex = true;
        Bytes out;
        CFFWriter::WriteIndex(compiler, out);
        // WriteIndex stops after the offsets here, and the caller adds the name itself;
        // GetDataLength counts it already, 2 + 1 + 2 + 3 = 8.
        const Bytes name = compiler->firstName();
        out.insert(out.end(), name.begin(), name.end());
        EXPECT_EQ(out, bytesOf({0, 1, 1, 1, 4, 'A', 'b', 'c'}));
        EXPECT_EQ(compiler->GetDataLength(), 8u);
    }
}

TEST(CFFWriter, SettlesWithTheRightOffsetSize) {
    struct Case {
        int glyphs;
        int offSize;
        int passes;
    };
    // Glyph counts that put the whole program below 256 bytes, below 64 KiB, and above.
    // A program whose offsets all fit the one-byte placeholder's form settles in two passes.
    for (const Case& c : {Case{2, 1, 2}, Case{300, 2, 3}, Case{40000, 3, 3}}) {
        BareCFF bare;
        bare.charsetBytes = Bytes{0};
        // The SIDs run through 2 to 390 and 1 and then start over, so they stay within the
        // standard strings however many glyphs there are.
        for (int g = 1; g < c.glyphs; ++g) bare.charsetBytes = cat({bare.charsetBytes, u16s({g % 390 + 1})});
        bare.glyphs = c.glyphs;
        const Bytes data = bare.build();
        TagStream stream(data.data(), data.size());
        VTQ_Font_CFF font;
        font.Parse(&stream);
        ASSERT_TRUE(font.valid()) << c.glyphs;
        Bytes out;
        ASSERT_TRUE(font.Generate(out)) << c.glyphs;
        EXPECT_EQ(font.lastPasses, c.passes) << c.glyphs;
        // Byte 3 of the header is the program's offset size.
        EXPECT_EQ(out[3], c.offSize) << c.glyphs << " glyphs, " << out.size() << " bytes";
        FreeTypeFace ft(out);
        ASSERT_NE(ft.face, nullptr);
        EXPECT_EQ(ft.face->num_glyphs, c.glyphs);
    }
}

TEST(CFFTableObject, SubsetKeepsTheListedGlyphsInOrder) {
    auto strings = stringsWith(0);
    BareCFF bare;
    bare.charsetBytes = cat({bytesOf({0}), u16s({1, 34, 35})});  // .notdef, space, A, B
    bare.glyphs = 4;
    const Bytes data = bare.build();
    TagStream stream(data.data(), data.size());
    CFFTable table("CFF ");
    table.Parse(&stream);
    ASSERT_TRUE(table.valid());
    EXPECT_EQ(table.GetGlyphOrder(), (std::vector<std::string>{".notdef", "space", "A", "B"}));
    // The source order is .notdef, space, A, B. A moves from glyph 2 to 1, and a name the font
    // does not have still takes a place, as .notdef, so later glyph numbers do not shift.
    std::vector<std::string> glyphs{".notdef", "A", "missing"};
    table.subset_glyphs(glyphs);
    auto top = table.cff.topDictIndex->current;
    EXPECT_EQ(top->charset->names(), (std::vector<std::string>{".notdef", "A", ".notdef"}));
    EXPECT_EQ(top->charStrings->glyphIndex().at("A"), 1u);
    EXPECT_EQ(top->charStrings->index->count(), 3u);
    // A name the CharStrings lack reads as glyph 0, and is entered into the map.
    EXPECT_NE((*top->charStrings)["nothere"], nullptr);
    EXPECT_EQ(top->charStrings->glyphIndex().at("nothere"), 0u);
    Bytes out;
    table.Generate(out);
    FreeTypeFace ft(out);
    ASSERT_NE(ft.face, nullptr);
    EXPECT_EQ(ft.face->num_glyphs, 3);
    EXPECT_EQ(ft.name(1), "A");
}

// ---- whole fonts ----

namespace {

std::filesystem::path urwNimbusSans() { return "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"; }

// What is left of a subset font once the font object is gone: its file bytes, its glyph order and
// its code points.
struct Subset {
    Bytes bytes;
    std::vector<std::string> order;
    std::set<uint32_t> unicodes;
};

Subset subsetOf(const Bytes& source, const std::vector<uint32_t>& unicodes, const std::vector<uint32_t>& glyphIds = {}) {
    VTQ_Font_OTF font(source.data(), source.size());
    // The results are read after this call; before it the getters tell of the whole source font.
    font.FontSubset(unicodes, glyphIds);
    Subset s;
    s.bytes = font.GetFontData();
    s.order = font.GetGlyphOrder();
    s.unicodes = font.GetUnicodes();
    return s;
}

// Every charstring and subr of a CFF program, in order: the glyphs, the global subrs, and the
// local subrs of each Private DICT.
std::vector<Bytes> charStringsOf(const Bytes& cffData) {
    TagStream stream(cffData.data(), cffData.size());
    VTQ_Font_CFF font;
    font.Parse(&stream);
    std::vector<Bytes> all;
    // A program that cannot be read gives an empty list, while a readable one gives at least its
    // separators.
    if (!font.valid()) return all;
    auto top = font.topDictIndex->current;
    auto take = [&](GlobalSubrsIndex& index) {
        for (uint32_t i = 0; i < index.count(); ++i) all.push_back(index.item(i)->Generate());
        // Without it a subr that moved from the end of one INDEX to the start of the next would go
        // unnoticed. It also counts when positions in the list are worked out.
        all.push_back({});  // a separator between INDEXes
    };
    take(*top->charStrings->index);
    take(*font.globalSubrs);
    if (top->privateDict && top->privateDict->subrs) take(*top->privateDict->subrs);
    if (top->FDArray)
        for (uint32_t f = 0; f < top->FDArray->count(); ++f) {
            // Loads the Font DICT into current, so it has to come before current is read.
            top->FDArray->GetObject(f);
            auto priv = top->FDArray->current->privateDict;
            if (priv && priv->subrs) take(*priv->subrs);
        }
    return all;
}

struct FontCase {
    const char* what;
    std::filesystem::path file;
    std::vector<uint32_t> unicodes;
};

std::vector<uint32_t> latinText() {
    std::vector<uint32_t> codes;
    for (uint32_t c : std::u32string(U"Hello, Wörld! Façade ÀÉÎÕÜ 0123 áé"))
        codes.push_back(c);
    // Sorted so that equal codes lie side by side, which unique needs; the blanks and the repeated
    // l and o are then kept once.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

class CFFFontSubset : public ::testing::TestWithParam<FontCase> {};

}  // namespace

// Compares with the source font rather than stored bytes, so it holds for any correct way of
// writing the subset.
TEST_P(CFFFontSubset, KeptGlyphsDrawAsInTheSource) {
    const FontCase& c = GetParam();
    const Bytes source = readFont(c.file);
    ASSERT_FALSE(source.empty()) << c.file;
    Subset subset = subsetOf(source, c.unicodes);
    EXPECT_LT(tableOf(subset.bytes, "CFF ").size(), tableOf(source, "CFF ").size());
    EXPECT_TRUE(subsetMatchesSource(source, subset.bytes, subset.order, c.unicodes));
    const std::set<uint32_t> sourceCodes = VTQ_Font_OTF(source.data(), source.size()).GetUnicodes();
    for (uint32_t code : c.unicodes) {
        // A code the source lacks cannot be kept, so only the ones it has are asked for.
        if (sourceCodes.count(code)) {
            EXPECT_TRUE(subset.unicodes.count(code)) << std::hex << code;
        }
    }
    // OpenType sets the adjustment in the head table so that the sum over the whole file is this
    // constant; a table changed after that step would break it.
    EXPECT_EQ(wholeFileChecksum(subset.bytes), 0xB1B0AFBAu);
    EXPECT_TRUE(ttxDecompiles(subset.bytes));
    // The subset read once more is subset again alike.
    Subset again = subsetOf(subset.bytes, c.unicodes);
    // The second subset is made from the first but compared with the original source, so a loss in
    // either round shows.
    EXPECT_TRUE(subsetMatchesSource(source, again.bytes, again.order, c.unicodes));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, CFFFontSubset,
    ::testing::Values(FontCase{"plain", fixture("cff_plain.otf"), {0x41, 0x42, 0x43, 0x44, 0xC1}},
                      FontCase{"seacOnly", fixture("cff_plain.otf"), {0xC1}},
                      FontCase{"cidFDSelect3", fixture("cff_cid_fds3.otf"), {0x42, 0x43, 0xE9}},
                      FontCase{"cidFDSelect0", fixture("cff_cid_fds0.otf"), {0x41, 0x44, 0x45}},
                      FontCase{"inter", interRegular(), latinText()},
                      FontCase{"urwNimbusSans", urwNimbusSans(), latinText()}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CFFFontSubsetDetails, SeacGlyphKeepsItsBaseAndAccent) {
    const Bytes source = readFont(fixture("cff_plain.otf"));
    Subset subset = subsetOf(source, {0xC1});
    // .notdef, Aacute, and the A and acute it is drawn from.
    EXPECT_EQ(subset.order.size(), 4u);
    FreeTypeFace ft(subset.bytes);
    ASSERT_NE(ft.face, nullptr);
    std::set<std::string> names;
    // Names are read by FreeType from the written bytes, so the set shows what is in the file and
    // not what our objects hold.
    for (long g = 0; g < ft.face->num_glyphs; ++g) names.insert(ft.name(unsigned(g)));
    EXPECT_EQ(names, (std::set<std::string>{".notdef", "A", "Aacute", "acute"}));
}

TEST(CFFFontSubsetDetails, CIDFontKeepsEveryFontDictAndItsSubrs) {
    for (const char* name : {"cff_cid_fds3.otf", "cff_cid_fds0.otf"}) {
        const Bytes source = readFont(fixture(name));
        Subset subset = subsetOf(source, {0x43});
        const Bytes cff = tableOf(subset.bytes, "CFF ");
        TagStream stream(cff.data(), cff.size());
        VTQ_Font_CFF font;
        font.Parse(&stream);
        ASSERT_TRUE(font.valid()) << name;
        auto top = font.topDictIndex->current;
        ASSERT_TRUE(top->FDArray) << name;
        // All three stay, although the two glyphs left use only Font DICTs 0 and 1; the numbers in
        // the FDSelect therefore need no change.
        EXPECT_EQ(top->FDArray->count(), 3u) << name;
        ASSERT_TRUE(top->fdSelect) << name;
        // Written as format 3 for both sources, including the one stored as format 0.
        EXPECT_EQ(top->fdSelect->format, 3) << name;
        // Glyph cid00003 uses Font DICT 1 in the source.
        EXPECT_EQ(top->fdSelect->fdIndices, (std::vector<int>{0, 1})) << name;
        EXPECT_EQ(top->charset->names(), (std::vector<std::string>{".notdef", "cid00003"})) << name;
        const std::vector<Bytes> kept = charStringsOf(cff), all = charStringsOf(tableOf(source, "CFF "));
        // Every subr of the source is written again: only the glyphs differ.
        EXPECT_EQ(std::vector<Bytes>(kept.begin() + 3, kept.end()), std::vector<Bytes>(all.begin() + 8, all.end())) << name;
    }
}

TEST(CFFFontSubsetDetails, ByGlyphIdsKeepsTheSourceOrder) {
    const Bytes source = readFont(fixture("cff_cid_fds3.otf"));
    // Glyph numbers alone choose what is kept here; no code points are given.
    Subset subset = subsetOf(source, {}, {2, 5});
    EXPECT_TRUE(subsetMatchesSource(source, subset.bytes, subset.order, {}, true));
    EXPECT_TRUE(ttxDecompiles(subset.bytes));
}

TEST(CFFRoundTrip, WithoutSubsettingEveryCharstringAndSubrComesBack) {
    for (const auto& file : {interRegular(), urwNimbusSans(), fixture("cff_plain.otf"), fixture("cff_cid_fds0.otf")}) {
        const Bytes cffData = tableOf(readFont(file), "CFF ");
        ASSERT_FALSE(cffData.empty()) << file;
        TagStream stream(cffData.data(), cffData.size());
        VTQ_Font_CFF font;
        font.Parse(&stream);
        ASSERT_TRUE(font.valid()) << file;
        Bytes out;
        ASSERT_TRUE(font.Generate(out)) << file;
        // Charstrings are compared and not whole files, as offsets and SIDs may be laid out
        // differently.
        EXPECT_EQ(charStringsOf(out), charStringsOf(cffData)) << file;
        FreeTypeFace a(cffData), b(out);
        ASSERT_NE(b.face, nullptr) << file;
        EXPECT_EQ(a.face->num_glyphs, b.face->num_glyphs) << file;
        // A sample of the names: glyphs 0, 7, 14 and so on.
        for (long g = 0; g < a.face->num_glyphs; g += 7) EXPECT_EQ(a.name(unsigned(g)), b.name(unsigned(g))) << file;
    }
}

TEST(CFFHostile, UnreadableOutlinesLeaveTheFontAsItWas) {
    const Bytes source = readFont(fixture("cff_plain.otf"));
    // Returns a copy of the directory entry, since the reader it comes from ends with the lambda.
    const auto entry = [&] {
        SFNTReader reader(source.data(), source.size());
        return *reader.entry("CFF ");
    }();
    // A CID-keyed font, and where its FDSelect lies in the file.
    const Bytes cid = readFont(fixture("cff_cid_fds3.otf"));
    // Offsets in the Top DICT count from the start of the CFF table, so the table's own offset is
    // added to get a place in the file.
    const size_t cidFDSelect = [&] {
        SFNTReader reader(cid.data(), cid.size());
        const DirectoryEntry cff = *reader.entry("CFF ");
        TagStream stream(cid.data() + cff.offset, cff.length);
        VTQ_Font_CFF program;
        program.Parse(&stream);
        program.topDictIndex->GetObject(0);
        int64_t at = 0;
        EXPECT_TRUE(cffInteger(program.topDictIndex->current->GetDict()["FDSelect"].at(0), at));
        return cff.offset + size_t(at);
    }();
    struct Case {
        const char* what;
        // Changes a copy of the font in place, so no case sees the damage done by another.
        std::function<void(Bytes&)> damage;
        const Bytes* font = nullptr;  // the plain font when null
    };
    const Case cases[] = {
        {"glyph of a Font DICT past the FDArray", [&](Bytes& f) {
             // Format 3: the format byte, the range count, the first range's glyph, its Font DICT.
             ASSERT_EQ(f[cidFDSelect], 3);
             // Byte 5 is the first range's Font DICT, behind one format byte, two of count and two
             // of first glyph. The FDArray has three entries, so 9 is past its end.
             f[cidFDSelect + 5] = 9;
         }, &cid},
        {"Top DICT INDEX without items", [&](Bytes& f) {
             // The Name INDEX starts at 4; the Top DICT INDEX count follows it.
             const size_t name = entry.offset + 4;
             // The size of a Name INDEX with one name and one-byte offsets: 2 + 1 + 2 bytes, then
             // the name, whose length is the second offset less 1. A second offset of 5 gives 9.
             const size_t nameLength = f[name + 3 + 1] + 2 + 1 + 2 - 1;
             f[name + nameLength] = 0;
             f[name + nameLength + 1] = 0;
         }},
        {"table cut in half", [&](Bytes& f) {
             // The directory gives the table half its length: what lies beyond is outside it.
             SFNTReader reader(f.data(), f.size());
             // Directory records are 16 bytes each behind a 12-byte header, and the table length
             // stands at byte 12 of a record.
             for (size_t i = 12; i + 16 <= 12 + 16 * size_t(reader.numTables); i += 16)
                 if (std::string(f.begin() + long(i), f.begin() + long(i) + 4) == "CFF ")
                     SetByte(f, i + 12, uint32_t(entry.length / 2));
         }},
        {"header version 2", [&](Bytes& f) { f[entry.offset] = 2; }},
    };
    for (const Case& c : cases) {
        Bytes damaged = c.font ? *c.font : source;
        c.damage(damaged);
        VTQ_Font_OTF font(damaged.data(), damaged.size());
        font.FontSubset({0x41, 0x42}, {});
        // The whole file comes back unchanged, damage included: no other table is cut when the
        // outlines cannot be read.
        EXPECT_EQ(font.GetFontData(), damaged) << c.what;
        // The code points must not have been reduced to the two asked for either, so they are
        // counted against a font that was never subset.
        EXPECT_EQ(font.GetUnicodes().size(), VTQ_Font_OTF(damaged.data(), damaged.size()).GetUnicodes().size()) << c.what;
    }
}

// Each thread has its own font object and its own result, and the source bytes are only read. What
// the two share is state inside the library, such as its built-in tables.
TEST(CFFConcurrency, TwoFontsSubsetAtOnce) {
    const Bytes inter = readFont(interRegular());
    const Bytes urw = readFont(urwNimbusSans());
    Subset a, b;
    std::thread first([&] { a = subsetOf(inter, latinText()); });
    std::thread second([&] { b = subsetOf(urw, latinText()); });
    // The results may be read only after both joins.
    first.join();
    second.join();
    EXPECT_TRUE(subsetMatchesSource(inter, a.bytes, a.order, latinText()));
    EXPECT_TRUE(subsetMatchesSource(urw, b.bytes, b.order, latinText()));
}
