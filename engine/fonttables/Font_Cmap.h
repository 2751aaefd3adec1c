#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The character map of the older sfnt subsetter: the encoding records of one 'cmap' table and,
// once rebuilt, one new subtable per record.
struct Cmap_EncodingRecord {
    uint16_t platformID = 0;
    uint16_t encodingID = 0;
    uint32_t offset = 0;  // from the start of the table
};

// One rebuilt subtable, exactly as written; no bytes when the record's subtable was not rebuilt.
struct Cmap_Subtable {
    std::vector<uint8_t> bytes;
    uint32_t size() const { return uint32_t(bytes.size()); }
};

class Font_Cmap {
public:
    uint16_t version = 0;
    uint16_t numTables = 0;
    std::vector<Cmap_EncodingRecord> records;
    std::vector<Cmap_Subtable> subtables;

    // Reads the header and the encoding records of the length bytes at cmapData; false when
    // they do not fit.
    bool Read(const unsigned char* cmapData, size_t length);
    // Whether a subtable's range covers code (a code in a range that maps to glyph 0 counts).
    // Records and subtables reaching past length are passed over.
    bool ContainUnicode(const unsigned char* cmapData, size_t length, unsigned short code) const;
};
