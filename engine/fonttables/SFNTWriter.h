#pragma once

#include "fonttables/SFNT.h"

#include <map>
#include <string>
#include <vector>

// Assembles a font program from table bytes: header, sorted directory, 4-byte alignment, table
// checksums and head checkSumAdjustment. Construct, SetEntry once per table in data order,
// close, GetFontData.
class SFNTWriter {
public:
    SFNTWriter(uint16_t numTables, uint32_t sfntVersion);

    void SetEntry(std::string tag, std::vector<uint8_t> bytes);
    // The same from bytes borrowed for the call.
    void SetEntry(const std::string& tag, const uint8_t* bytes, size_t size);
    // Room for this many bytes of tables after the directory, so that SetEntry never moves them.
    void reserve(size_t tableBytes) { m_data.reserve(m_data.size() + tableBytes); }
    void close();
    uint32_t writeMasterChecksum(const std::vector<uint8_t>& header) const;
    std::vector<uint8_t> GetFontData() const { return m_data; }
    // The font program moved out of the writer, which is left empty.
    std::vector<uint8_t> TakeFontData() { return std::move(m_data); }

    uint32_t sfntVersion;
    uint16_t numTables;
    uint16_t searchRange = 16;
    uint16_t entrySelector = 0;
    uint16_t rangeShift = 0;

private:
    uint32_t m_nextOffset;
    std::map<std::string, DirectoryEntry> m_directory;
    std::vector<uint8_t> m_data;
};
