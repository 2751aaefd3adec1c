#pragma once

#include "fonttables/SFNT.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <vector>

class Index;
class TopDictIndex;
class IndexedStrings;
class GlobalSubrsIndex;

struct CFFHeader {
    uint8_t major = 1;
    uint8_t minor = 0;
    uint8_t hdrSize = 4;
    uint8_t offSize = 4;
};

// Reads the four header bytes in field order.
TagStream& operator>>(TagStream& stream, CFFHeader& header);

// One CFF font program as objects. Everything reached from it reads from the stream given to
// Parse, which the caller keeps alive while the objects are used. A copy shares the INDEX
// objects of the one it was copied from.
class VTQ_Font_CFF {
public:
    // Reads the program at the stream's position 0 on. Afterwards valid() tells whether it could
    // be read whole: every offset, count and SID inside the data.
    void Parse(TagStream* stream);
    // Writes the program; false when it could not be written consistently (the bytes are then
    // not to be used).
    bool Generate(std::vector<uint8_t>& bytes);
    bool valid() const { return m_valid; }

    CFFHeader header;
    std::shared_ptr<Index> nameIndex;
    std::shared_ptr<TopDictIndex> topDictIndex;
    std::shared_ptr<IndexedStrings> strings;
    std::shared_ptr<GlobalSubrsIndex> globalSubrs;
    // The layout passes the last Generate measured.
    int lastPasses = 0;

private:
    bool m_valid = false;
};
