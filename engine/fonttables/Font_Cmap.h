#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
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
    // The subtable step of subsetting. Fills kept, one source glyph per code point of the
    // ascending unicodes (0 where no subtable maps it, or maps it to a glyph past glyphCount),
    // from the Unicode subtables only, and rebuilds each record's subtable of format 0, 4, 6 or
    // 12 so that it maps code point k to new glyph k + 1 (a Macintosh Roman subtable by the Mac
    // Roman code of the character) for the code points the source maps, and no others. Records
    // of other formats or encodings are dropped. Returns the rebuilt subtables' bytes in all.
    uint32_t Update_Cmap_subtables(const std::vector<uint32_t>& unicodes, std::vector<uint32_t>& kept,
                                   const unsigned char* cmapData, size_t length, bool& complete,
                                   uint32_t glyphCount = 0x10000);
    // The rebuilt table: header, the kept records with their new offsets, the subtables.
    std::vector<uint8_t> Write() const;

    // Whether a subtable's range covers code (a code in a range that maps to glyph 0 counts).
    // Records and subtables reaching past length are passed over.
    bool ContainUnicode(const unsigned char* cmapData, size_t length, unsigned short code) const;
};

// A character map table of the (character, glyph) pairs, in any order, each character once: a
// Windows Unicode subtable of format 4 for the basic plane, and beside it one of format 12 for
// all the pairs when a character lies beyond it.
std::vector<uint8_t> Cmap_UnicodeTable(std::vector<std::pair<uint32_t, uint32_t>> pairs);
