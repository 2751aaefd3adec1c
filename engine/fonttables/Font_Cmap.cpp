#include "fonttables/Font_Cmap.h"

#include "fonttables/SFNT.h"

bool Font_Cmap::Read(const unsigned char* cmapData, size_t length) {
    records.clear();
    subtables.clear();
    if (!cmapData || length < 4) return false;
    version = SFNT::uchar2touint16(cmapData);
    numTables = SFNT::uchar2touint16(cmapData + 2);
    if (4 + 8 * size_t(numTables) > length) return false;
    for (unsigned i = 0; i < numTables; ++i) {
        const unsigned char* p = cmapData + 4 + 8 * i;
        records.push_back({SFNT::uchar2touint16(p), SFNT::uchar2touint16(p + 2), uchar4touint32(p + 4)});
    }
    return true;
}

bool Font_Cmap::ContainUnicode(const unsigned char* cmapData, size_t length, unsigned short code) const {
    for (const Cmap_EncodingRecord& record : records) {
        if (uint64_t(record.offset) + 2 > length) continue;
        const unsigned char* sub = cmapData + record.offset;
        const size_t room = length - record.offset;
        switch (SFNT::uchar2touint16(sub)) {
        case 0:
            if (code < 256) return true;
            break;
        case 4: {
            if (room < 14) break;
            const size_t segCount = SFNT::uchar2touint16(sub + 6) / 2;
            if (16 + 4 * segCount > room) break;
            for (size_t j = 0; j < segCount; ++j) {
                const uint16_t end = SFNT::uchar2touint16(sub + 14 + 2 * j);
                const uint16_t start = SFNT::uchar2touint16(sub + 16 + 2 * segCount + 2 * j);
                if (start <= code && code <= end) return true;
            }
            break;
        }
        case 6:
            if (room >= 10) {
                const uint32_t first = SFNT::uchar2touint16(sub + 6);
                if (first <= code && code < first + SFNT::uchar2touint16(sub + 8)) return true;
            }
            break;
        case 10:
            if (room >= 20) {
                const uint64_t first = uchar4touint32(sub + 12);
                if (first <= code && code < first + uchar4touint32(sub + 16)) return true;
            }
            break;
        case 12: {
            if (room < 16) break;
            const uint64_t numGroups = uchar4touint32(sub + 12);
            if (16 + 12 * numGroups > room) break;
            for (uint64_t g = 0; g < numGroups; ++g) {
                const unsigned char* group = sub + 16 + 12 * g;
                if (uchar4touint32(group) <= code && code <= uchar4touint32(group + 4)) return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return false;
}
