/*
 * The constructor parses the header and table directory once, and the lookups then answer from the
 * resulting map. Streams and entry pointers refer to the caller's buffer and to this reader, so
 * both must outlive them.
 */
#include "fonttables/SFNTReader.h"

SFNTReader::SFNTReader(const uint8_t* data, size_t length) : m_data(data), m_size(data ? length : 0) {
    TagStream header(m_data, m_size);
    sfntVersion = header.u32();
    numTables = header.u16();
    searchRange = header.u16();
    entrySelector = header.u16();
    rangeShift = header.u16();
    size_t pos = 12;
    // A truncated directory ends the loop early, while numTables keeps the count the header
    // claims.
    for (uint32_t i = 0; i < numTables && pos + 16 <= m_size; ++i) {
        DirectoryEntry entry;
        entry.ParseTable(m_data, pos);
        // The sum is taken in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32
        // bits and pass.
        if (uint64_t(entry.offset) + entry.length > m_size) {
            // A table outside the font program is absent; an earlier record of the tag goes too,
            // as a later record replaces it.
            m_directory.erase(entry.tag);
            continue;
        }
        m_directory[entry.tag] = entry;
    }
}

std::vector<std::string> SFNTReader::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_directory.size());
    for (const auto& [tag, entry] : m_directory) keys.push_back(tag);
    return keys;
}

const DirectoryEntry* SFNTReader::entry(const std::string& tag) const {
    auto it = m_directory.find(tag);
    return it == m_directory.end() ? nullptr : &it->second;
}

TagStream SFNTReader::stream(const std::string& tag) const {
    const DirectoryEntry* e = entry(tag);
    if (!e) return TagStream();
    return TagStream(m_data + e->offset, e->length);
}
