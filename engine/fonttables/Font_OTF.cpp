/*
 * Cuts an sfnt font program down to the glyphs a text needs and writes it anew. Read_otf loads the
 * table directory, Update rebuilds table after table and Write_otf puts the result together;
 * CropFontFromData runs the whole path. The steps share m_kept, a list of source glyph ids whose
 * entry k becomes new glyph k + 1: the character map step fills it, the outline step may append to
 * it, and later steps order their tables by it. A refused step ends Update before m_cropped is
 * set, and Write_otf then copies the source. The source bytes are not copied, so they must outlive
 * the object's use.
 */
#include "fonttables/Font_OTF.h"

#include "fonttables/Font_CFF.h"
#include "fonttables/NameTable.h"
#include "fonttables/SFNT.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

// Reads the fixed 12-byte header without a length check; Read_otf makes sure of the size first.
// Returns the bytes taken, which is where the table records begin.
unsigned Font_TableDirectory::Get_DirectoryData(const unsigned char* data) {
    sfntVersion = uchar4touint32(data);
    numTables = SFNT::uchar2touint16(data + 4);
    searchRange = SFNT::uchar2touint16(data + 6);
    entrySelector = SFNT::uchar2touint16(data + 8);
    rangeShift = SFNT::uchar2touint16(data + 10);
    return 12;
}

// Returns false both for a cut-off directory and for a table that reaches past the end. In the
// second case all records are still collected, so Get_CmapContainUnicode can query a program whose
// other tables are incomplete, while Update refuses it through m_readOk.
bool Font_OTF::Read_otf(const unsigned char* data, size_t size) {
    m_data = data;
    m_size = data ? size : 0;
    m_tables.clear();
    m_directory = Font_TableDirectory();
    m_readOk = false;
    if (m_size < 12) return false;
    m_directory.Get_DirectoryData(data);
    bool inside = true;
    for (unsigned i = 0; i < m_directory.numTables; ++i) {
        const size_t at = 12 + 16 * size_t(i);
        if (at + 16 > m_size) return false;
        Font_table table;
        std::memcpy(table.tag, data + at, 4);
        table.checkSum = uchar4touint32(data + at + 4);
        table.offset = uchar4touint32(data + at + 8);
        table.length = uchar4touint32(data + at + 12);
        // Added in 64 bits, as offset and length together may pass 32 bits.
        if (uint64_t(table.offset) + table.length > m_size) inside = false;
        m_tables.push_back(table);
    }
    m_readOk = inside;
    return inside;
}

// The position comes back through index. When nothing is found, index equals the number of tables
// and must not be used.
bool Font_OTF::Found_Table(unsigned& index, const char* tag) const {
    for (index = 0; index < m_tables.size(); ++index)
        if (std::memcmp(m_tables[index].tag, tag, 4) == 0) return true;
    return false;
}

bool Font_OTF::Get_CmapContainUnicode(unsigned short code, unsigned int dataSize) const {
    unsigned index = 0;
    if (!m_data || !Found_Table(index, "cmap")) return false;
    const Font_table& cmap = m_tables[index];
    // The smaller of the two sizes bounds the read, so a caller can limit the query to the part of
    // the data it has. The table's length is then cut to what lies within that bound.
    const size_t size = dataSize < m_size ? dataSize : m_size;
    if (cmap.offset >= size) return false;
    const size_t length = size - cmap.offset < cmap.length ? size - cmap.offset : cmap.length;
    Font_Cmap model;
    return model.Read(m_data + cmap.offset, length) && model.ContainUnicode(m_data + cmap.offset, length, code);
}

namespace {

constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kHaveScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHaveXYScale = 0x0040;
constexpr uint16_t kHaveTwoByTwo = 0x0080;

}  // namespace

// Walks the component records of a composite glyph, appending each component's glyph id and the
// byte position of that id within the outline, so that the caller can overwrite it later. False
// when a record runs past length; each pass moves on by at least 6 bytes, so the walk ends.
bool Get_GompositeGraph(const unsigned char* glyph, uint32_t length, std::vector<uint32_t>& positions,
                        std::vector<uint16_t>& glyphIds) {
    // Skips the contour count and the bounding box, five 16-bit values.
    size_t at = 10;
    for (;;) {
        if (at + 4 > length) return false;
        const uint16_t flags = SFNT::uchar2touint16(glyph + at);
        positions.push_back(uint32_t(at + 2));
        glyphIds.push_back(SFNT::uchar2touint16(glyph + at + 2));
        // Flags and glyph id take 4 bytes, the two arguments 4 as words or 2 as bytes, and the
        // scale, if any, follows. Word arguments with an x and y scale make a record of 12 bytes.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
        if (at > length) return false;
        if (!(flags & kMoreComponents)) return true;
    }
}

void Write_16Num(std::stringstream& out, uint16_t value) {
    out.put(char(value >> 8));
    out.put(char(value));
}
void Write_24Num(std::stringstream& out, uint32_t value) {
    out.put(char(value >> 16));
    out.put(char(value >> 8));
    out.put(char(value));
}
void Write_32Num(std::stringstream& out, uint32_t value) {
    Write_16Num(out, uint16_t(value >> 16));
    Write_16Num(out, uint16_t(value));
}
void Write_16Num_roll(std::stringstream& out, uint16_t value) { Write_16Num(out, roll_num(value)); }
// The low half goes out first, the opposite order to Write_32Num.
void Write_32Num_roll(std::stringstream& out, uint32_t value) {
    Write_16Num_roll(out, uint16_t(value));
    Write_16Num_roll(out, uint16_t(value >> 16));
}

// The entry count is written from numTables, not from the list, so Update_Dir has to have set
// both.
void Font_TableDirectory::write_in(std::stringstream& out) const {
    Write_32Num(out, sfntVersion);
    Write_16Num(out, numTables);
    Write_16Num(out, searchRange);
    Write_16Num(out, entrySelector);
    Write_16Num(out, rangeShift);
    for (const Font_TableRecord& e : entries) {
        out.write(e.tag, 4);
        Write_32Num(out, e.checkSum);
        Write_32Num(out, e.offset);
        Write_32Num(out, e.length);
    }
}

// Decodes UTF-8; a byte that starts no valid sequence is passed over.
static std::vector<uint32_t> decodeUtf8(const char* text) {
    std::vector<uint32_t> out;
    if (!text) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char b = *p;
        // The lead byte tells how many bytes follow; -1 marks a stray continuation byte or an
        // impossible lead, which is skipped alone.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            ++p;
            continue;
        }
        uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        int i = 1;
        // Each continuation byte adds 6 bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC. The
        // closing zero byte is no continuation byte, so a sequence cut short never reads past the
        // end of the text.
        for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i) c = (c << 6) | (p[i] & 0x3F);
        if (i <= extra) {
            // Goes on at the byte that broke the sequence, as it may start a character: in E2 82
            // 41 the first two are dropped and the 41 is still read.
            p += i;
            continue;
        }
        p += extra + 1;
        // The least value for each length. A smaller one is an overlong form, such as C0 80 for
        // zero, and is dropped like surrogates and values past U+10FFFF.
        static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
        out.push_back(c);
    }
    return out;
}

unsigned Get_UnicodeCount(const char* text) { return unsigned(decodeUtf8(text).size()); }

// The cut to count comes before sorting, so it keeps the first characters in text order. The
// result is ascending and free of duplicates, as the character map step needs: "BAB" gives 0x41
// and 0x42, which become glyphs 1 and 2.
std::vector<uint32_t> Get_Unicode(const char* text, unsigned count) {
    std::vector<uint32_t> codes = decodeUtf8(text);
    if (count < codes.size()) codes.resize(count);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// The result of Read_otf is not tested here because Update checks m_readOk itself and refuses.
void Read_Font(const unsigned char* data, unsigned size, const char* text, unsigned count, Font_OTF& otf) {
    otf.SetUnicodes(Get_Unicode(text, count));
    otf.Read_otf(data, size);
    otf.Update();
}

// Writes nothing for missing data or a size of zero or less. The count passed on is that of the
// whole text, so no character is cut off.
void CropFontFromData(const char* text, const unsigned char* data, long size, std::stringstream& out) {
    if (!data || size <= 0) return;
    Font_OTF otf;
    Read_Font(data, unsigned(size), text, Get_UnicodeCount(text), otf);
    otf.Write_otf(data, out);
}

// Stores new bytes for a table and marks it as rewritten; empty bytes mean that the table is
// dropped. The length in m_tables changes here, so a step must take the source length before it
// calls this.
void Font_OTF::setRebuilt(unsigned index, std::vector<uint8_t> bytes) {
    m_rebuilt.resize(m_tables.size());
    m_tables[index].rewrite = true;
    // Taken before the move below, which leaves bytes without its contents.
    m_tables[index].length = uint32_t(bytes.size());
    m_rebuilt[index] = std::move(bytes);
}

// The order of the steps matters. The glyph count from maxp bounds the ids of the character map,
// head gives the loca format, and the character map fills m_kept before the outline step extends
// it. Tables with a value for each glyph come after that, when the list is final.
void Font_OTF::Update() {
    m_refused = m_refused || m_tables.empty() || !m_readOk;
    unsigned index = 0;
    const bool cff = Found_Table(index, "CFF ");
    const bool trueType = Found_Table(index, "glyf") && Found_Table(index, "loca");
    // Exactly one kind of outlines, and a character map to find the text's glyphs by.
    if (cff == trueType || Found_Table(index, "CFF2") || !Found_Table(index, "cmap")) refuse();
    // One more than the characters, for glyph 0; the count must fit the 16-bit field of maxp.
    if (m_unicodes.size() + 1 > 0xFFFF) refuse();
    if (m_refused) return;

    UPdate_maxp();
    Get_Head();
    if (m_refused) return;
    Update_DSIG();
    Update_cmap();
    if (cff)
        Updata_CFF();
    else
        Update_composite();
    if (m_refused) return;
    Update_hdmx();
    Update_post();
    Update_ltsh();
    Update_EBLC();
    Update_EBDT();
    Update_metrics("hhea", "hmtx");
    Update_metrics("vhea", "vmtx");
    Update_name();
    if (m_refused) return;
    const uint32_t numGlyphs = uint32_t(m_kept.size() + 1);
    if (numGlyphs > 0xFFFF) {
        refuse();
        return;
    }
    // The copy of maxp made at the start gets its glyph count only now, as components or accent
    // parts may have been added since.
    if (Found_Table(index, "maxp")) SetByte(m_rebuilt[index], 4, uint16_t(numGlyphs));
    // Stored this late because the outline step may still change the loca format in m_head.
    if (Found_Table(index, "head")) setRebuilt(index, m_head);
    Drop_GlyphTables();
    Update_Dir();
    // Reached only when no step has refused; Write_otf looks at this flag to choose between the
    // new tables and the source bytes.
    m_cropped = true;
}

// Takes the source's glyph count, which the later steps use as the bound for glyph ids, and stores
// a copy of the table for Update to patch. A font without glyphs is refused.
void Font_OTF::UPdate_maxp() {
    unsigned index = 0;
    if (!Found_Table(index, "maxp") || m_tables[index].length < 6) return refuse();
    const unsigned char* maxp = tableData(index);
    m_sourceGlyphs = SFNT::uchar2touint16(maxp + 4);
    if (m_sourceGlyphs == 0) return refuse();
    setRebuilt(index, std::vector<uint8_t>(maxp, maxp + m_tables[index].length));
}

void Font_OTF::Get_Head() {
    unsigned index = 0;
    // 54 bytes is the full size of the table, so the loca format at byte 50 lies within it.
    if (!Found_Table(index, "head") || m_tables[index].length < 54) return refuse();
    const unsigned char* head = tableData(index);
    m_head.assign(head, head + m_tables[index].length);
    m_indexToLocFormat = int16_t(SFNT::uchar2touint16(head + 50));
}

void Font_OTF::Update_DSIG() {
    // The signature no longer matches the cut program; the writer leaves the table out.
    unsigned index = 0;
    if (Found_Table(index, "DSIG")) setRebuilt(index, {});
}

// Fills m_kept with one source glyph per character, 0 where there is none. Passing m_sourceGlyphs
// keeps the ids below the glyph count, which lets the later steps index by them unchecked.
void Font_OTF::Update_cmap() {
    unsigned index = 0;
    if (!Found_Table(index, "cmap")) return;
    const unsigned char* cmap = tableData(index);
    const size_t length = m_tables[index].length;
    if (!m_cmap.Read(cmap, length)) return refuse();
    m_cmap.Update_Cmap_subtables(m_unicodes, m_kept, cmap, length, m_cmapComplete, m_sourceGlyphs);
    setRebuilt(index, m_cmap.Write());
}

// Rebuilds glyf and loca. If the only kept glyph is 36, a composite of 7 and 9, the list grows to
// 36, 7, 9 with new ids 1, 2, 3, and the copy of 36 has its references rewritten to 2 and 3.
void Font_OTF::Update_composite() {
    unsigned locaIndex = 0, glyfIndex = 0;
    if (!Found_Table(locaIndex, "loca") || !Found_Table(glyfIndex, "glyf")) return refuse();
    const unsigned char* loca = tableData(locaIndex);
    const unsigned char* glyf = tableData(glyfIndex);
    const uint32_t glyfLength = m_tables[glyfIndex].length;
    const bool shortLoca = m_indexToLocFormat == 0;
    // loca has one entry more than there are glyphs, since a glyph ends where the next begins;
    // this check covers the read at g + 1 below.
    if (uint64_t(m_sourceGlyphs + 1) * (shortLoca ? 2 : 4) > m_tables[locaIndex].length) return refuse();
    auto locaAt = [&](uint32_t g) -> uint32_t {
        // Short entries count words, so they are doubled to bytes.
        return shortLoca ? 2u * SFNT::uchar2touint16(loca + 2 * g) : uchar4touint32(loca + 4 * g);
    };

    struct Outline {
        uint32_t offset = 0, length = 0;
        std::vector<uint32_t> positions;
        std::vector<uint16_t> components;
    };
    // The first position of each source glyph in the kept list (the new id minus one).
    std::vector<int32_t> firstPosition(m_sourceGlyphs, -1);
    // Two characters may share a source glyph. Each gets its own copy of the outline, and
    // composites refer to the first.
    for (size_t k = 0; k < m_kept.size(); ++k)
        if (firstPosition[m_kept[k]] < 0) firstPosition[m_kept[k]] = int32_t(k);

    std::vector<Outline> outlines;
    // Components of kept composites join the list, and are parsed in turn when reached.
    for (size_t k = 0; k < m_kept.size(); ++k) {
        // Copied out by value, because push_back below may move the list's storage.
        const uint32_t g = m_kept[k];
        Outline outline;
        const uint32_t start = locaAt(g), end = locaAt(g + 1);
        if (end < start || end > glyfLength) return refuse();
        outline.offset = start;
        outline.length = end - start;
        // A contour count of -1 marks a composite. An empty outline, as a space has, is kept with
        // no bytes, while 1 to 9 bytes cannot hold the 10-byte glyph header and are refused.
        if (outline.length >= 10 && int16_t(SFNT::uchar2touint16(glyf + start)) == -1) {
            if (!Get_GompositeGraph(glyf + start, outline.length, outline.positions, outline.components)) return refuse();
            for (uint16_t c : outline.components) {
                if (c >= m_sourceGlyphs) return refuse();
                // Adding a component only once also ends the walk for composites that refer to
                // each other.
                if (firstPosition[c] < 0) {
                    firstPosition[c] = int32_t(m_kept.size());
                    m_kept.push_back(c);
                }
            }
        } else if (outline.length > 0 && outline.length < 10) {
            return refuse();
        }
        // outlines[k] has to belong to m_kept[k], so an entry is added for empty outlines too.
        outlines.push_back(std::move(outline));
        if (m_kept.size() + 1 > 0xFFFF) return refuse();
    }

    // New glyph 0 has no outline; glyph k + 1 is kept entry k, composites pointing at new ids.
    std::vector<uint8_t> newGlyf;
    // The two zeros are the start and end of glyph 0; each outline then adds its end. With n kept
    // glyphs this makes n + 2 offsets, one more than the new glyph count.
    std::vector<uint32_t> offsets{0, 0};
    for (const Outline& outline : outlines) {
        const size_t at = newGlyf.size();
        newGlyf.insert(newGlyf.end(), glyf + outline.offset, glyf + outline.offset + outline.length);
        // The outline is copied first and then patched in place: positions count from the
        // outline's start, hence the added at.
        for (size_t c = 0; c < outline.components.size(); ++c)
            SetByte(newGlyf, at + outline.positions[c], uint16_t(uint32_t(firstPosition[outline.components[c]] + 1)));
        // Short offsets count words: an odd outline is padded.
        if (newGlyf.size() % 2) newGlyf.push_back(0);
        offsets.push_back(uint32_t(newGlyf.size()));
    }
    // A short table that would overflow becomes a long one.
    const bool writeShort = shortLoca && newGlyf.size() / 2 <= 0xFFFF;
    std::vector<uint8_t> newLoca;
    for (uint32_t offset : offsets) {
        if (writeShort)
            WriteByte(newLoca, uint16_t(offset / 2));
        else
            WriteByte(newLoca, uint32_t(offset));
    }
    if (!writeShort) {
        m_indexToLocFormat = 1;
        // The format field in head has to agree with the loca written below, or readers would take
        // its entries at the wrong width.
        SetByte(m_head, 50, uint16_t(1));
    }
    setRebuilt(glyfIndex, std::move(newGlyf));
    setRebuilt(locaIndex, std::move(newLoca));
}

void Font_OTF::Updata_CFF() {
    unsigned index = 0;
    if (!Found_Table(index, "CFF ")) return;
    Font_CFF font;
    if (!font.Read_Font_CFF(tableData(index), m_tables[index].length, m_sourceGlyphs)) return refuse();
    // The parts that seac accents are drawn from must be in the new font, found by their names.
    std::vector<uint32_t> parts;
    // The parts go behind the text's glyphs, so the numbers already written into the character map
    // stay valid. The search avoids adding a glyph that is already kept.
    if (!font.Get_SeacGlyphs(m_kept, parts)) return refuse();
    for (uint32_t g : parts)
        if (std::find(m_kept.begin(), m_kept.end(), g) == m_kept.end()) m_kept.push_back(g);
    if (m_kept.size() + 1 > 0xFFFF || !font.Update_Font_CFF(m_kept)) return refuse();
    setRebuilt(index, font.bytes());
}

// Cuts each device record down to the kept glyphs. The two leading bytes of a record, pixel size
// and maximum width, are carried over as they are.
void Font_OTF::Update_hdmx() {
    unsigned index = 0;
    if (!Found_Table(index, "hdmx")) return;
    const unsigned char* hdmx = tableData(index);
    const uint32_t length = m_tables[index].length;
    if (length < 8) return refuse();
    const uint16_t numRecords = SFNT::uchar2touint16(hdmx + 2);
    const uint32_t recordSize = uchar4touint32(hdmx + 4);
    // Each record must hold a width for each source glyph, so that reading at 2 + g stays inside
    // it for any kept id.
    if (recordSize < 2u + m_sourceGlyphs || 8 + uint64_t(numRecords) * recordSize > length) return refuse();
    const uint32_t numGlyphs = uint32_t(m_kept.size() + 1);
    // Rounded up to a multiple of 4: 7 glyphs need 9 bytes and get 12, the rest filled with zeros.
    const uint32_t newSize = (2 + numGlyphs + 3) & ~3u;
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(SFNT::uchar2touint16(hdmx)));
    WriteByte(out, uint16_t(numRecords));
    WriteByte(out, uint32_t(newSize));
    for (uint16_t r = 0; r < numRecords; ++r) {
        const unsigned char* record = hdmx + 8 + size_t(r) * recordSize;
        const size_t at = out.size();
        out.push_back(record[0]);
        out.push_back(record[1]);
        out.push_back(record[2]);  // glyph 0 keeps the source's width
        for (uint32_t g : m_kept) out.push_back(record[2 + g]);
        out.resize(at + newSize, 0);
    }
    setRebuilt(index, std::move(out));
}

void Font_OTF::Update_post() {
    unsigned index = 0;
    if (!Found_Table(index, "post")) return;
    if (m_tables[index].length < 32) return refuse();
    // Glyph names are not carried over, so the table is the header of a program without them.
    const unsigned char* post = tableData(index);
    std::vector<uint8_t> out(post, post + 32);
    // Version 3.0 is the form of the table that holds no glyph names.
    SetByte(out, 0, uint32_t(0x00030000));
    setRebuilt(index, std::move(out));
}

// The table has one byte per glyph behind a 4-byte header, so source glyph g is read at 4 + g.
void Font_OTF::Update_ltsh() {
    unsigned index = 0;
    if (!Found_Table(index, "LTSH")) return;
    const unsigned char* ltsh = tableData(index);
    if (m_tables[index].length < 4u + m_sourceGlyphs) return refuse();
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(SFNT::uchar2touint16(ltsh)));
    WriteByte(out, uint16_t(uint32_t(m_kept.size() + 1)));
    out.push_back(ltsh[4]);
    for (uint32_t g : m_kept) out.push_back(ltsh[4 + g]);
    setRebuilt(index, std::move(out));
}

// Serves both the horizontal and the vertical pair of tables. Having neither is fine, but one
// without the other is refused.
void Font_OTF::Update_metrics(const char* headerTag, const char* metricsTag) {
    unsigned headerIndex = 0, metricsIndex = 0;
    const bool hasHeader = Found_Table(headerIndex, headerTag);
    const bool hasMetrics = Found_Table(metricsIndex, metricsTag);
    if (!hasHeader && !hasMetrics) return;
    if (!hasHeader || !hasMetrics || m_tables[headerIndex].length < 36) return refuse();
    const unsigned char* header = tableData(headerIndex);
    const unsigned char* metrics = tableData(metricsIndex);
    const uint32_t metricsLength = m_tables[metricsIndex].length;
    const uint32_t longCount = SFNT::uchar2touint16(header + 34);
    // At least one long record is needed, because glyphs past them take the advance of the last
    // one.
    if (longCount == 0 || longCount > m_sourceGlyphs || 4ull * longCount > metricsLength) return refuse();
    auto bearingOf = [&](uint32_t g) -> uint16_t {
        // Past the long records there are only 2-byte bearings: with 3 long records glyph 5 is
        // read at 12 + 4 = 16. A bearing missing from the table counts as 0.
        const uint64_t at = g < longCount ? 4ull * g + 2 : 4ull * longCount + 2ull * (g - longCount);
        return at + 2 <= metricsLength ? SFNT::uchar2touint16(metrics + at) : 0;
    };
    auto advanceOf = [&](uint32_t g) -> uint16_t {
        return SFNT::uchar2touint16(metrics + 4 * (g < longCount ? g : longCount - 1));
    };
    // Long records run to the last kept glyph below the source's count, and one more when
    // glyphs follow it: those all take the source's last advance.
    size_t lastBelow = 0;
    for (size_t k = 0; k < m_kept.size(); ++k)
        if (m_kept[k] < longCount) lastBelow = k + 1;
    const size_t newGlyphs = m_kept.size() + 1;
    // With 100 long records in the source and kept glyphs 4, 7, 120 and 130, lastBelow is 2 and
    // newLong is 4. New glyph 3 carries the source's last advance and glyph 4 inherits it, so it
    // needs a bearing only.
    const size_t newLong = lastBelow + 1 < newGlyphs ? lastBelow + 2 : newGlyphs;
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(0));  // new glyph 0: no advance, no bearing
    WriteByte(out, uint16_t(0));
    for (size_t k = 0; k + 1 < newGlyphs; ++k) {
        // Glyph 0 already took the first long record, so entry k is long while k + 1 is below
        // newLong.
        if (k + 1 < newLong) WriteByte(out, uint16_t(advanceOf(m_kept[k])));
        WriteByte(out, uint16_t(bearingOf(m_kept[k])));
    }
    std::vector<uint8_t> newHeader(header, header + 36);
    SetByte(newHeader, 34, uint16_t(uint32_t(newLong)));
    setRebuilt(headerIndex, std::move(newHeader));
    setRebuilt(metricsIndex, std::move(out));
}

void Font_OTF::Update_name() {
    unsigned index = 0;
    if (!Found_Table(index, "name")) return;
    std::vector<uint8_t> pruned = PrunedNameTable(tableData(index), m_tables[index].length);
    // An empty result must not be stored, since setRebuilt would take it as a dropped table; the
    // source's table stays unmarked instead.
    if (!pruned.empty()) setRebuilt(index, std::move(pruned));
}

void Font_OTF::Drop_GlyphTables() {
    // What no step rebuilt and still numbers the source's glyphs (layout, kerning, colour and
    // variation tables) is left out: the cut program is drawn through its character codes and
    // never shaped again. Without 'gvar' the variation tables describe nothing and go too.
    static const std::set<std::string> variations = {"fvar", "avar", "STAT", "MVAR", "cvar"};
    // Has to run after the rebuilding steps, as a clear rewrite flag is what shows that none of
    // them handled the table.
    for (unsigned i = 0; i < m_tables.size(); ++i) {
        const std::string tag(m_tables[i].tag, 4);
        if (!m_tables[i].rewrite && (!glyphFreeTable(tag) || variations.count(tag))) setRebuilt(i, {});
    }
}

// Lays out the new directory in the order of m_tables. The checksums are not known yet; Write_otf
// fills them in once the bytes are in place.
void Font_OTF::Update_Dir() {
    m_directory.entries.clear();
    uint32_t offset = 0;
    for (const Font_table& table : m_tables) {
        // A rebuilt table without bytes (the signature) is left out of the directory.
        if (table.rewrite && table.length == 0) continue;
        Font_TableRecord record;
        std::memcpy(record.tag, table.tag, 4);
        record.length = table.length;
        record.offset = offset;  // relative until the directory size is known
        // Each table starts on a multiple of 4 while its recorded length stays exact: 5 bytes
        // advance the offset by 8.
        offset += (table.length + 3) & ~3u;
        m_directory.entries.push_back(record);
    }
    const uint16_t numTables = uint16_t(m_directory.entries.size());
    // The search fields come from the largest power of two not above the table count. For 10
    // tables power is 8 and selector 3, giving a search range of 128 and a range shift of 32.
    uint16_t power = 1, selector = 0;
    while (power * 2 <= numTables) {
        power = uint16_t(power * 2);
        ++selector;
    }
    m_directory.numTables = numTables;
    m_directory.searchRange = uint16_t(16 * power);
    m_directory.entrySelector = selector;
    m_directory.rangeShift = uint16_t(16 * numTables - 16 * power);
    // For 10 tables the directory takes 12 + 160 = 172 bytes, and the tables begin there.
    for (Font_TableRecord& record : m_directory.entries) record.offset += 12 + 16 * uint32_t(numTables);
}

void Font_OTF::Write_otf(const unsigned char* data, std::stringstream& out) {
    // Only the program the model was read from can be written: its size is the one known.
    if (!data || data != m_data) return;
    if (!m_cropped) {
        out.write(reinterpret_cast<const char*>(data), std::streamsize(m_size));
        return;
    }
    // The tables in directory order, each padded to four bytes.
    std::vector<uint8_t> body;
    // Counts only the tables written. The skip below has to match the one in Update_Dir, or
    // records and bytes would no longer belong together.
    size_t entry = 0;
    size_t headAt = SIZE_MAX;
    for (size_t i = 0; i < m_tables.size(); ++i) {
        const Font_table& table = m_tables[i];
        if (table.rewrite && table.length == 0) continue;
        Font_TableRecord& record = m_directory.entries[entry++];
        const size_t at = body.size();
        if (table.rewrite)
            body.insert(body.end(), m_rebuilt[i].begin(), m_rebuilt[i].end());
        else
            body.insert(body.end(), data + table.offset, data + table.offset + table.length);
        if (std::memcmp(table.tag, "head", 4) == 0 && table.length >= 12) {
            headAt = at;
            SetByte(body, at + 8, uint32_t(0));  // checkSumAdjustment counts as zero in the sums
        }
        // The same rounding as in Update_Dir, so the bytes land at the offsets recorded there.
        body.resize((body.size() + 3) & ~size_t(3), 0);
        record.checkSum = SFNT::calcChecksum(body.data() + at, record.length);
    }
    std::stringstream directory;
    // Written out only now that the checksums are filled in, as the sum over the whole program
    // below covers the directory too.
    m_directory.write_in(directory);
    const std::string head = directory.str();
    if (headAt != SIZE_MAX) {
        const uint32_t sum = SFNT::calcChecksum(reinterpret_cast<const uint8_t*>(head.data()), head.size()) +
                             SFNT::calcChecksum(body.data(), body.size());
        // Makes the whole program sum to the fixed value that the sfnt format asks for. The field
        // was zero while summing, so the difference can be put straight in, wrapping in 32 bits.
        SetByte(body, headAt + 8, uint32_t(0xB1B0AFBAu - sum));
    }
    out.write(head.data(), std::streamsize(head.size()));
    out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
}
