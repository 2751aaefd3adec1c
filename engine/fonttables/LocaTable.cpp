/*
 * Converts between the stored glyph offsets, whose width follows indexToLocFormat in 'head', and a
 * plain list of 32-bit byte offsets.
 */
#include "fonttables/LocaTable.h"

#include "fonttables/HeadTable.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <algorithm>

void LocaTable::Parse(TagStream* s) {
    DefaultTable* head = font ? font->requireTable("head") : nullptr;
    bool longFormat = head && head->AsHeadTable()->indexToLocFormat != 0;
    size_t width = longFormat ? 4 : 2;
    // Rounded up, so a cut-off last entry still counts: 5 bytes of short offsets give 3 entries,
    // the last one's missing byte read as zero.
    size_t count = (s->size() + width - 1) / width;
    locations.clear();
    locations.reserve(count);
    for (size_t i = 0; i < count; ++i) locations.push_back(longFormat ? s->u32() : uint32_t(s->u16()) * 2);
}

void LocaTable::Generate(std::vector<uint8_t>& bytes) {
    DefaultTable* headTable = font ? font->requireTable("head") : nullptr;
    HeadTable* head = headTable ? headTable->AsHeadTable() : nullptr;
    bool shortFormat = true;
    if (!locations.empty()) {
        uint32_t largest = *std::max_element(locations.begin(), locations.end());
        bool even = std::all_of(locations.begin(), locations.end(), [](uint32_t l) { return (l & 1) == 0; });
        // A short entry holds half the offset in 16 bits: 0x1FFFE, stored as 0xFFFF, is the
        // largest that fits, and an odd offset would lose its low bit.
        shortFormat = largest <= 0x1FFFF && even;
        for (uint32_t l : locations) {
            if (shortFormat)
                WriteByte(bytes, uint16_t(l / 2));
            else
                WriteByte(bytes, l);
        }
    }
    if (head) head->indexToLocFormat = shortFormat ? 0 : 1;
}
