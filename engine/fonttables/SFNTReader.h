#pragma once

#include "fonttables/SFNT.h"

#include <map>
#include <string>
#include <vector>

// The header and table directory of a font program held in memory. The bytes are borrowed, not
// copied. A directory record that reaches outside the buffer is left out of the directory, so
// the table is absent rather than read out of bounds.
class SFNTReader {
public:
    SFNTReader(const uint8_t* data, size_t length);

    std::vector<std::string> GetKeys() const;
    const DirectoryEntry* entry(const std::string& tag) const;
    const std::map<std::string, DirectoryEntry>& directory() const { return m_directory; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    // The table's bytes as a bounded stream; an empty stream for an absent tag.
    TagStream stream(const std::string& tag) const;

    uint32_t sfntVersion = 0;
    uint16_t numTables = 0;
    uint16_t searchRange = 0;
    uint16_t entrySelector = 0;
    uint16_t rangeShift = 0;

private:
    const uint8_t* m_data;
    size_t m_size;
    std::map<std::string, DirectoryEntry> m_directory;
};
