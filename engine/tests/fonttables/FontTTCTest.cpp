/*
 * Builds font collections in memory from real programs and checks how FontTTC splits them into
 * standalone fonts, names their type, and finds a face by offset or by character. SetUp prepares
 * five faces whose order the tests rely on: face 1 has no character map, face 3 is DejaVu Sans and
 * face 4 has CFF outlines. collection lays them out with shared tables and can report where each
 * directory lies, which lets tests damage a chosen face or work out expected offsets. Results are
 * compared with the tables the collection was made from, and FreeType confirms that the separated
 * programs open.
 */
#include "FontChecks.h"

#include "fonttables/FontTTC.h"
#include "fonttables/SFNT.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

using namespace fontcheck;

namespace {

// A font reduced to what a collection needs from it. The map iterates in tag order, and collection
// writes the directory records in that same order.
struct Face {
    uint32_t sfntVersion;
    std::map<std::string, Bytes> tables;
};

Face faceOf(const Bytes& font) { return {uchar4touint32(font.data()), tablesOf(font)}; }

// Stores the high byte first, as sfnt numbers are laid out: i = 0 shifts by 24 and i = 3 by 0. It
// overwrites in place, so the vector must already reach at + 4.
void put32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

// A collection of the faces as font tools write one: the header, every face's directory, then
// each distinct table once (faces with equal tables share them), 4-byte aligned. Version 2 adds
// a DSIG table after the last table. directoryOffsets receives where each directory lies.
Bytes collection(const std::vector<Face>& faces, int majorVersion, std::vector<uint32_t>* directoryOffsets = nullptr) {
    const uint32_t n = uint32_t(faces.size());
    // Twelve fixed bytes, one 4-byte offset per face and, in version 2, three words for the
    // signature's tag, length and offset. Five faces give 32 bytes in version 1 and 44 in version
    // 2.
    const size_t headerSize = 12 + 4 * n + (majorVersion == 2 ? 12 : 0);
    Bytes out = cat({Bytes{'t', 't', 'c', 'f'}, u16s({majorVersion, 0}), u32(n)});
    out.resize(headerSize, 0);
    std::vector<size_t> dirAt;
    // All directories are laid down first with zeroed records, because a table's offset is known
    // only once it has been placed. Their own offsets can go into the header at once.
    for (uint32_t k = 0; k < n; ++k) {
        dirAt.push_back(out.size());
        put32(out, 12 + 4 * k, uint32_t(out.size()));
        const uint16_t numTables = uint16_t(faces[k].tables.size());
        Bytes header = cat({u32(faces[k].sfntVersion), u16s({numTables, 0, 0, 0})});
        out.insert(out.end(), header.begin(), header.end());
        out.resize(out.size() + 16 * numTables, 0);
    }
    // Keyed by content and not by tag, so equal bytes are stored once whoever owns them. Faces 1
    // and 2 come from the same font, so tables they have in common get records pointing at one
    // copy.
    std::map<Bytes, uint32_t> placed;
    for (uint32_t k = 0; k < n; ++k) {
        // Records follow the 12-byte directory header and take 16 bytes each: tag, checksum,
        // offset, length.
        size_t record = dirAt[k] + 12;
        for (const auto& [tag, bytes] : faces[k].tables) {
            auto it = placed.find(bytes);
            if (it == placed.end()) {
                while (out.size() % 4) out.push_back(0);
                // The offset is taken after the padding and before the bytes are appended, so it
                // is a multiple of 4 and points at the table's first byte.
                it = placed.emplace(bytes, uint32_t(out.size())).first;
                out.insert(out.end(), bytes.begin(), bytes.end());
            }
            std::memcpy(&out[record], tag.data(), 4);
            put32(out, record + 4, SFNT::calcChecksum(bytes));
            put32(out, record + 8, it->second);
            // The true length, without the padding that may follow the table.
            put32(out, record + 12, uint32_t(bytes.size()));
            record += 16;
        }
    }
    if (majorVersion == 2) {
        while (out.size() % 4) out.push_back(0);
        // An eight-byte table: version 1, then no signatures and no flags. Its tag, length and
        // offset go right behind the face offsets, which for five faces means bytes 32, 36 and 40.
        const Bytes dsig = cat({u32(1), u16s({0, 0})});
        std::memcpy(&out[12 + 4 * n], "DSIG", 4);
        put32(out, 16 + 4 * n, uint32_t(dsig.size()));
        put32(out, 20 + 4 * n, uint32_t(out.size()));
        out.insert(out.end(), dsig.begin(), dsig.end());
    }
    if (directoryOffsets) directoryOffsets->assign(dirAt.begin(), dirAt.end());
    return out;
}

::testing::AssertionResult freeTypeOpens(const unsigned char* data, size_t size, long expectedGlyphs) {
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    // FreeType reads from the caller's memory without copying it, so data has to stay alive until
    // FT_Done_Face.
    const FT_Error error = FT_New_Memory_Face(library, data, FT_Long(size), 0, &face);
    // Read while the face is still open, since num_glyphs belongs to it; -1 marks a face that did
    // not open.
    long glyphs = error ? -1 : face->num_glyphs;
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (error) return ::testing::AssertionFailure() << "FreeType error " << error;
    if (glyphs != expectedGlyphs) return ::testing::AssertionFailure() << glyphs << " glyphs, expected " << expectedGlyphs;
    return ::testing::AssertionSuccess();
}

long glyphCount(const Bytes& font) {
    const Bytes maxp = tableOf(font, "maxp");
    // The glyph count is the 16-bit number after the 4-byte version, so a table under six bytes
    // cannot hold it and counts as 0.
    return maxp.size() >= 6 ? SFNT::uchar2touint16(maxp.data() + 4) : 0;
}

class FontTTCTest : public ::testing::Test {
protected:
    void SetUp() override {
        formats = readFont(fixture("cmap_formats.ttf"));
        composites = readFont(fixture("composites.ttf"));
        dejaVu = readFont(dejaVuSans());
        inter = readFont(interRegular());
        // faceOf reads the first bytes of each font, so an empty one must stop here. A fatal
        // failure in SetUp also keeps the test body from running.
        ASSERT_FALSE(formats.empty());
        ASSERT_FALSE(composites.empty());
        ASSERT_FALSE(dejaVu.empty());
        ASSERT_FALSE(inter.empty());
        Face noCmap = faceOf(composites);
        // Leaves a face that can still be split off and opened, but offers no characters to a
        // lookup.
        noCmap.tables.erase("cmap");
        faces = {faceOf(formats), noCmap, faceOf(composites), faceOf(dejaVu), faceOf(inter)};
        sources = {formats, {}, composites, dejaVu, inter};
    }
    Bytes formats, composites, dejaVu, inter;
    std::vector<Face> faces;
    std::vector<Bytes> sources;  // the standalone program of each face; the one without cmap has none
};

TEST_F(FontTTCTest, EveryFaceOfACollectionBecomesAStandaloneProgram) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        const Bytes ttc = collection(faces, version);
        EXPECT_EQ(FontTTC::GetFontType(ttc.data(), unsigned(ttc.size())), FontTTC::kCollection);
        FontTTC reader(ttc.data(), unsigned(ttc.size()));
        EXPECT_EQ(reader.ttcTag, "ttcf");
        ASSERT_EQ(reader.GetFontCount(), faces.size());
        EXPECT_EQ(reader.tableDirectoryOffsets.size(), faces.size());
        for (unsigned k = 0; k < faces.size(); ++k) {
            SCOPED_TRACE(k);
            const unsigned char* data = reader.GetSubFontData(k);
            ASSERT_NE(data, nullptr);
            // Copied by the size the reader reports, so a wrong size shows up in the table
            // comparison or when FreeType opens the bytes.
            const Bytes face(data, data + reader.GetSubFontSize(k));
            EXPECT_EQ(reader.GetSubFontType(k), k == 4 ? FontTTC::kOpenTypeCFF : FontTTC::kTrueType);
            EXPECT_EQ(uchar4touint32(face.data()), faces[k].sfntVersion);
            // The same tables, each on a 4-byte boundary with its stored checksum still right.
            EXPECT_EQ(tablesOf(face), faces[k].tables);
            const uint16_t numTables = SFNT::uchar2touint16(face.data() + 4);
            for (uint16_t t = 0; t < numTables; ++t) {
                const uint8_t* record = face.data() + 12 + 16 * t;
                const uint32_t offset = uchar4touint32(record + 8);
                EXPECT_EQ(offset % 4, 0u);
                // The checksum is recomputed over the record's own offset and length, so this
                // fails if either points at the wrong bytes.
                EXPECT_EQ(SFNT::calcChecksum(face.data() + offset, uchar4touint32(record + 12)), uchar4touint32(record + 4));
            }
            EXPECT_TRUE(freeTypeOpens(face.data(), face.size(), glyphCount(face)));
        }
    }
}

TEST_F(FontTTCTest, TheLastFaceOfAVersion2CollectionEndsAtItsSignature) {
    std::vector<uint32_t> dirs;
    const Bytes v1 = collection(faces, 1, &dirs);
    // The longer header moves every directory and table by 12 bytes, from 32 to 44, and the
    // signature adds bytes at the end. Equal programs show that neither change reaches the
    // separated faces.
    const Bytes v2 = collection(faces, 2);
    FontTTC one(v1.data(), unsigned(v1.size()));
    FontTTC two(v2.data(), unsigned(v2.size()));
    ASSERT_EQ(two.GetFontCount(), faces.size());
    // Faces are cut by their tables, so both give the same programs.
    for (unsigned k = 0; k < faces.size(); ++k)
        EXPECT_EQ(Bytes(one.GetSubFontData(k), one.GetSubFontData(k) + one.GetSubFontSize(k)),
                  Bytes(two.GetSubFontData(k), two.GetSubFontData(k) + two.GetSubFontSize(k)));
}

TEST_F(FontTTCTest, SingleProgramsAndRefusedBytes) {
    // A plain program is treated as a collection of one face and comes back byte for byte.
    FontTTC single(dejaVu.data(), unsigned(dejaVu.size()));
    ASSERT_EQ(single.GetFontCount(), 1u);
    EXPECT_EQ(single.GetSubFontType(0), FontTTC::kTrueType);
    EXPECT_EQ(Bytes(single.GetSubFontData(0), single.GetSubFontData(0) + single.GetSubFontSize(0)), dejaVu);
    FontTTC cff(inter.data(), unsigned(inter.size()));
    ASSERT_EQ(cff.GetFontCount(), 1u);
    EXPECT_EQ(cff.GetSubFontType(0), FontTTC::kOpenTypeCFF);
    // For a single program the tag is simply its first four bytes, so it is not limited to "ttcf".
    EXPECT_EQ(cff.ttcTag, "OTTO");

    struct Case {
        const char* name;
        Bytes bytes;
        FontTTC::FontTTCType type;
    };
    const Bytes ttc = collection(faces, 1);
    // Two kinds of refusal meet here: data under 32 bytes, and longer data with a wrong tag or an
    // unusable face count. A count of 1 << 30 would need 4 * 2^30 = 2^32 bytes of offsets, which
    // wraps to 0 in 32-bit arithmetic, so this entry also catches a size test done in 32 bits.
    const std::vector<Case> refused = {
        {"31 bytes of a TrueType program", Bytes(dejaVu.begin(), dejaVu.begin() + 31), FontTTC::kTrueType},
        {"31 bytes of a collection", Bytes(ttc.begin(), ttc.begin() + 31), FontTTC::kCollection},
        {"three bytes", Bytes{0, 1, 0}, FontTTC::kOther},
        {"another tag", cat({Bytes{'w', 'O', 'F', 'F'}, Bytes(40, 0)}), FontTTC::kOther},
        {"a collection of no faces", cat({Bytes{'t', 't', 'c', 'f'}, u16s({1, 0}), u32(0), Bytes(40, 0)}), FontTTC::kCollection},
        {"a collection claiming a billion faces", cat({Bytes{'t', 't', 'c', 'f'}, u16s({1, 0}), u32(1u << 30), Bytes(40, 0)}),
         FontTTC::kCollection},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        FontTTC reader(c.bytes.data(), unsigned(c.bytes.size()));
        EXPECT_EQ(reader.GetFontCount(), 0u);
        // The static check goes by the leading bytes alone, so it can name a type for data that
        // the reader gives no faces for, such as a 31-byte piece of a collection.
        EXPECT_EQ(FontTTC::GetFontType(c.bytes.data(), unsigned(c.bytes.size())), c.type);
        if (c.bytes.size() < 32) {
            EXPECT_TRUE(reader.ttcTag.empty());
        }
    }
    // A null pointer gives kOther whatever length comes with it.
    EXPECT_EQ(FontTTC::GetFontType(nullptr, 100), FontTTC::kOther);
}

TEST_F(FontTTCTest, FacesThatCannotBeCutOutStayCountedAsNullEntries) {
    std::vector<uint32_t> dirs;
    Bytes ttc = collection(faces, 1, &dirs);
    // Face 0 is no sfnt program; face 2's first table reaches past the end of the data.
    std::memcpy(&ttc[dirs[0]], "true", 4);
    // The first 12 skips the directory header and the second reaches the length field of the first
    // record. A length equal to the whole collection must overrun, because the table does not
    // start at byte 0.
    put32(ttc, dirs[2] + 12 + 12, uint32_t(ttc.size()));
    FontTTC reader(ttc.data(), unsigned(ttc.size()));
    ASSERT_EQ(reader.GetFontCount(), faces.size());
    for (unsigned k : {0u, 2u}) {
        EXPECT_EQ(reader.GetSubFontData(k), nullptr);
        EXPECT_EQ(reader.GetSubFontType(k), FontTTC::kCollection);
        // The size of a refused face is the distance to the next directory. Directories lie back
        // to back, so for face 0 that is 12 + 16 * its table count, and it does not mean that data
        // can be read.
        EXPECT_EQ(reader.GetSubFontSize(k), dirs[k + 1] - dirs[k]);
    }
    // Face 1 shares tables with the damaged face 2, but only the record in face 2's directory was
    // changed, so face 1 still comes out.
    EXPECT_NE(reader.GetSubFontData(1), nullptr);
    EXPECT_NE(reader.GetSubFontData(3), nullptr);
}

TEST_F(FontTTCTest, FacesByOffset) {
    std::vector<uint32_t> dirs;
    const Bytes ttc = collection(faces, 1, &dirs);
    const unsigned size = unsigned(ttc.size());
    EXPECT_EQ(FontTTC::GetSubFontOffset(ttc.data(), size), dirs);
    struct Case {
        uint32_t offset;
        uint32_t index;
    };
    // An offset selects the first directory at or after it: four bytes before dirs[1] still gives
    // 1. One byte past the last directory finds none and gives 0, so 0 can mean either the first
    // face or no match.
    const std::vector<Case> cases = {
        {dirs[0], 0}, {dirs[1], 1}, {dirs[1] - 4, 1}, {dirs[4], 4}, {dirs[4] + 1, 0}, {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FontTTC::GetFontIndexFromData(ttc.data(), size, c.offset), c.index) << c.offset;
    EXPECT_EQ(FontTTC::GetFontIndexFromData(dejaVu.data(), unsigned(dejaVu.size()), 100), 0u);
    EXPECT_TRUE(FontTTC::GetSubFontOffset(dejaVu.data(), unsigned(dejaVu.size())).empty());
}

TEST_F(FontTTCTest, FacesByCharacter) {
    const Bytes ttc = collection(faces, 2);
    struct Case {
        unsigned short code;
        bool covered;
        int face;
    };
    const std::vector<Case> cases = {
        {0x45, true, 0},     // E: the first face already maps it
        {0x1EA0, true, 2},   // the face without a character map is passed over
        {0x3A9, true, 3},    // Omega: only DejaVu Sans
        {0x4E00, false, -1}, // mapped by no face
    };
    for (const Case& c : cases) {
        // Reset for each case, so an index left by the previous lookup cannot pass for a new
        // result.
        int face = -1;
        EXPECT_EQ(FontTTC::FontTTCContainUnicode(ttc.data(), unsigned(ttc.size()), c.code, face), c.covered) << c.code;
        EXPECT_EQ(face, c.face) << c.code;
    }
    // Starting from 7 shows that a failed lookup leaves the output untouched. DejaVu Sans does map
    // 0x41, so the refusal comes from the data being a single program and not a collection.
    int face = 7;
    EXPECT_FALSE(FontTTC::FontTTCContainUnicode(dejaVu.data(), unsigned(dejaVu.size()), 0x41, face));
    EXPECT_EQ(face, 7);
}

TEST_F(FontTTCTest, NamesOfFacesComeFromFreeType) {
    // The name is FreeType's family name and style name joined by a hyphen: "DejaVu Sans" and
    // "Book" here.
    EXPECT_EQ(GettrueFontNameFromData(dejaVu.data(), unsigned(dejaVu.size())), "DejaVu Sans-Book");
    EXPECT_EQ(GettrueFontNameFromData(inter.data(), unsigned(inter.size())), "Inter-Regular");
    EXPECT_EQ(GettrueFontNameFromData(formats.data(), unsigned(formats.size())), "Fixture-Regular");
    // Long enough to hold a header but in no font format, so the empty name comes from the content
    // and not from a short length.
    const Bytes junk(200, 0x5A);
    EXPECT_EQ(GettrueFontNameFromData(junk.data(), unsigned(junk.size())), "");
    EXPECT_EQ(GettrueFontNameFromData(nullptr, 0), "");
}

}  // namespace
