/*
 * Builds the font in one growing buffer. The constructor sets aside zeroed room for the header and
 * directory, SetEntry appends padded tables behind it and records their place and checksum, and
 * close fills the room and patches head. Tables must be added before close, since the directory
 * and the overall checksum are made there.
 */
#include "fonttables/SFNTWriter.h"

#include <algorithm>

SFNTWriter::SFNTWriter(uint16_t tables, uint32_t version) : sfntVersion(version), numTables(tables) {
    if (numTables > 0) {
        // Finds the largest power of two not above numTables. Ten tables give k = 3, so
        // searchRange is 128, entrySelector 3 and rangeShift 160 - 128 = 32.
        uint16_t k = 0;
        while ((2u << k) <= numTables) ++k;
        searchRange = uint16_t(16u << k);
        entrySelector = k;
        rangeShift = uint16_t(numTables * 16u - searchRange);
    }
    m_nextOffset = 12 + 16 * uint32_t(numTables);
    m_data.assign(m_nextOffset, 0);
}

void SFNTWriter::SetEntry(std::string tag, std::vector<uint8_t> bytes) { SetEntry(tag, bytes.data(), bytes.size()); }

void SFNTWriter::SetEntry(const std::string& tag, const uint8_t* bytes, size_t size) {
    DirectoryEntry entry;
    entry.tag = tag;
    if (tag == "head" && size >= 12) {
        uint32_t sum = SFNT::calcChecksum(bytes, size);
        // The checksum of head counts its adjustment field, bytes 8 to 11, as zero, so whatever
        // value came in is subtracted again.
        sum -= uint32_t(uchar4toint32(bytes + 8));
        entry.checkSum = sum;
    } else {
        entry.checkSum = SFNT::calcChecksum(bytes, size);
    }
    entry.offset = m_nextOffset;
    entry.length = uint32_t(size);
    m_data.insert(m_data.end(), bytes, bytes + size);
    // Padding goes to the next multiple of four, so 13 bytes take up 16, while the entry keeps the
    // true length 13.
    m_nextOffset += uint32_t((size + 3) & ~size_t(3));
    m_data.resize(m_nextOffset, 0);
    m_directory[tag] = entry;
}

uint32_t SFNTWriter::writeMasterChecksum(const std::vector<uint8_t>& header) const {
    uint32_t sum = SFNT::calcChecksum(header);
    for (const auto& [tag, entry] : m_directory) sum += entry.checkSum;
    return 0xB1B0AFBAu - sum;
}

void SFNTWriter::close() {
    std::vector<uint8_t> header;
    WriteByte(header, sfntVersion);
    WriteByte(header, numTables);
    WriteByte(header, searchRange);
    WriteByte(header, entrySelector);
    WriteByte(header, rangeShift);
    // Only as many records as were reserved: a writer given more tables than it was built for
    // keeps the directory inside its room rather than overwriting table data.
    size_t written = 0;
    for (const auto& [tag, entry] : m_directory) {
        if (written++ == numTables) break;
        std::vector<uint8_t> record = entry.GetLocalData();
        header.insert(header.end(), record.begin(), record.end());
    }
    // The adjustment depends on the finished header and records, so it is computed only after the
    // last record is in.
    auto head = m_directory.find("head");
    if (head != m_directory.end() && head->second.length >= 12) {
        std::vector<uint8_t> adjustment;
        WriteByte(adjustment, writeMasterChecksum(header));
        std::copy(adjustment.begin(), adjustment.end(), m_data.begin() + head->second.offset + 8);
    }
    std::copy(header.begin(), header.end(), m_data.begin());
}
