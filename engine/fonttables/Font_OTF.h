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

    const std::vector<Font_table>& tables() const { return m_tables; }
    const Font_TableDirectory& directory() const { return m_directory; }

private:
    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    Font_TableDirectory m_directory;
    std::vector<Font_table> m_tables;
};
