#include "fonttables/Font_OTF.h"

#include "fonttables/SFNT.h"

#include <cstring>

unsigned Font_TableDirectory::Get_DirectoryData(const unsigned char* data) {
    sfntVersion = uchar4touint32(data);
    numTables = SFNT::uchar2touint16(data + 4);
    searchRange = SFNT::uchar2touint16(data + 6);
    entrySelector = SFNT::uchar2touint16(data + 8);
    rangeShift = SFNT::uchar2touint16(data + 10);
    return 12;
}

bool Font_OTF::Read_otf(const unsigned char* data, size_t size) {
    m_data = data;
    m_size = data ? size : 0;
    m_tables.clear();
    m_directory = Font_TableDirectory();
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
        if (uint64_t(table.offset) + table.length > m_size) inside = false;
        m_tables.push_back(table);
    }
    return inside;
}

bool Font_OTF::Found_Table(unsigned& index, const char* tag) const {
    for (index = 0; index < m_tables.size(); ++index)
        if (std::memcmp(m_tables[index].tag, tag, 4) == 0) return true;
    return false;
}

bool Font_OTF::Get_CmapContainUnicode(unsigned short code, unsigned int dataSize) const {
    unsigned index = 0;
    if (!m_data || !Found_Table(index, "cmap")) return false;
    const Font_table& cmap = m_tables[index];
    const size_t size = dataSize < m_size ? dataSize : m_size;
    if (cmap.offset >= size) return false;
    const size_t length = size - cmap.offset < cmap.length ? size - cmap.offset : cmap.length;
    Font_Cmap model;
    return model.Read(m_data + cmap.offset, length) && model.ContainUnicode(m_data + cmap.offset, length, code);
}
