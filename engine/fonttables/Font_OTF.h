#pragma once

#include "fonttables/Font_Cmap.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// The older sfnt subsetter's model of one font program: the table directory as read, and the
// tables that depend on the glyph set rebuilt for a text. Glyph numbering: new glyph 0 is empty,
// the code point at position k of the ascending Unicode list gets glyph k + 1, and glyphs that
// composites draw follow. The source bytes are borrowed and must stay unchanged until written.

// One record of the source directory.
struct Font_table {
    bool rewrite = false;  // set by the step that rebuilt the table
    char tag[4] = {0, 0, 0, 0};
    uint32_t checkSum = 0;
    uint32_t offset = 0;
    uint32_t length = 0;  // the source length, or the rebuilt table's
};

// One record of the written directory.
struct Font_TableRecord {
    char tag[4] = {0, 0, 0, 0};
    uint32_t checkSum = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};

struct Font_TableDirectory {
    uint32_t sfntVersion = 0;
    uint16_t numTables = 0;
    uint16_t searchRange = 0;
    uint16_t entrySelector = 0;
    uint16_t rangeShift = 0;
    std::vector<Font_TableRecord> entries;

    // Reads the 12-byte offset table; returns 12.
    unsigned Get_DirectoryData(const unsigned char* data);
    void write_in(std::stringstream& out) const;
};

// Big-endian writers of the subsetter, one byte at a time; the _roll forms least significant
// byte first.
void Write_16Num(std::stringstream& out, uint16_t value);
void Write_24Num(std::stringstream& out, uint32_t value);
void Write_32Num(std::stringstream& out, uint32_t value);
void Write_16Num_roll(std::stringstream& out, uint16_t value);
void Write_32Num_roll(std::stringstream& out, uint32_t value);
inline uint16_t roll_num(uint16_t value) { return uint16_t((value >> 8) | (value << 8)); }

// The component records of a composite glyph of length bytes (header included): where each
// glyphIndex field lies (from the glyph's start) and its glyph. False when a record runs past
// the glyph.
bool Get_GompositeGraph(const unsigned char* glyph, uint32_t length, std::vector<uint32_t>& positions,
                        std::vector<uint16_t>& glyphIds);

// The ascending code points of the first count characters of the UTF-8 text, each once. Bytes
// that are no UTF-8 are passed over; code points above U+FFFF keep their full value.
std::vector<uint32_t> Get_Unicode(const char* text, unsigned count);
// The number of characters of the UTF-8 text.
unsigned Get_UnicodeCount(const char* text);

class Font_OTF;
// Reads, and subsets for the first count characters of text, a program into otf without
// writing it.
void Read_Font(const unsigned char* data, unsigned size, const char* text, unsigned count, Font_OTF& otf);
// Cuts the font program down to the characters of the UTF-8 text and appends the new program to
// out. A program that cannot be cut (its directory or tables reach past size, its tables are
// inconsistent, or it has no character map or outlines of a kind not cut here: CFF2, or none)
// is appended unchanged.
void CropFontFromData(const char* text, const unsigned char* data, long size, std::stringstream& out);

class Font_OTF {
public:
    Font_OTF() = default;
    Font_OTF(const Font_OTF&) = delete;
    Font_OTF& operator=(const Font_OTF&) = delete;

    // Reads the offset table and the table records of the size bytes at data. False when the
    // directory or a table reaches past the end; the records read are kept either way.
    bool Read_otf(const unsigned char* data, size_t size);
    // The position of the record with the 4-byte tag; false (index = the record count) without.
    bool Found_Table(unsigned& index, const char* tag) const;
    // Whether the source character map covers code; only Read_otf need have run. dataSize is
    // the size of the program the model was read from.
    bool Get_CmapContainUnicode(unsigned short code, unsigned int dataSize) const;

    void SetUnicodes(std::vector<uint32_t> unicodes) { m_unicodes = std::move(unicodes); }
    // The update pass: rebuilds every table that depends on the glyph set.
    void Update();
    // Writes the directory and the tables of the program the model was read from (nothing for
    // other bytes). When the update pass found the program unfit, it goes out unchanged.
    void Write_otf(const unsigned char* data, std::stringstream& out);
    // True when the update pass cut the program; false when it left it as it was.
    bool cropped() const { return m_cropped; }

    const std::vector<Font_table>& tables() const { return m_tables; }
    const Font_TableDirectory& directory() const { return m_directory; }
    const std::vector<uint32_t>& unicodes() const { return m_unicodes; }
    // Entry k: the source glyph of new glyph k + 1.
    const std::vector<uint32_t>& keptGlyphs() const { return m_kept; }

private:
    // The table steps, in update order.
    void UPdate_maxp();
    void Get_Head();
    void Update_DSIG();
    void Update_cmap();
    void Update_composite();
    void Updata_CFF();
    void Update_hdmx();
    void Update_post();
    void Update_ltsh();
    void Update_metrics(const char* headerTag, const char* metricsTag);
    void Update_EBLC();
    void Update_EBDT();
    void Update_name();
    void Drop_GlyphTables();
    void Update_Dir();

    // The bytes of table index; they lie inside the program, as Read_otf checked.
    const unsigned char* tableData(unsigned index) const { return m_data + m_tables[index].offset; }
    // Records the rebuilt bytes of table index and sets its rewrite flag.
    void setRebuilt(unsigned index, std::vector<uint8_t> bytes);
    // The program cannot be cut; it is written unchanged.
    void refuse() { m_refused = true; }

    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    Font_TableDirectory m_directory;
    std::vector<Font_table> m_tables;
    bool m_cmapComplete = false;
    std::vector<uint32_t> m_unicodes;
    std::vector<uint32_t> m_kept;
    uint16_t m_sourceGlyphs = 0;
    int16_t m_indexToLocFormat = 0;
    std::vector<uint8_t> m_head;  // the source 'head', changed only in indexToLocFormat
    Font_Cmap m_cmap;
    std::vector<std::vector<uint8_t>> m_rebuilt;  // by table index, for the flagged records
    bool m_readOk = false;
    bool m_refused = false;
    bool m_cropped = false;
};
