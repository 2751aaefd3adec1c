/*
 * Rebuilds a name table with fewer records: each record is checked against the table's length,
 * then the wanted ones are picked and their strings packed behind the new records.
 */
#include "fonttables/NameTable.h"

#include "fonttables/SFNT.h"

#include <array>

std::vector<uint8_t> PrunedNameTable(const uint8_t* name, size_t length)
{
    if (!name || length < 6)
        return {};
    const uint16_t count = SFNT::uchar2touint16(name + 2);
    const uint16_t storage = SFNT::uchar2touint16(name + 4);
    if (6 + 12 * size_t(count) > length || storage > length)
        return {};
    using Record = std::array<uint16_t, 6>;  // platform, encoding, language, name, length, offset
    std::vector<Record> records;
    for (size_t i = 0; i < count; ++i) {
        Record r;
        for (size_t k = 0; k < 6; ++k)
            r[k] = SFNT::uchar2touint16(name + 6 + 12 * i + 2 * k);
        // One string past the end rejects the whole table, even if its record would not have been
        // kept.
        if (size_t(storage) + r[5] + r[4] > length)
            return {};
        records.push_back(r);
    }
    auto pick = [&](bool anyLanguage) {
        std::vector<Record> kept;
        for (const Record& r : records)
            if (r[3] <= 6 && (anyLanguage || r[0] == 0 || (r[0] == 3 && r[2] == 0x409)))
                kept.push_back(r);
        return kept;
    };
    std::vector<Record> kept = pick(false);
    if (kept.empty())
        kept = pick(true);
    std::vector<uint8_t> strings;
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(0));
    WriteByte(out, uint16_t(kept.size()));
    WriteByte(out, uint16_t(6 + 12 * kept.size()));
    for (Record r : kept) {
        const uint8_t* text = name + storage + r[5];
        // Offsets count from the start of the new string area, so strings of 10 and 4 bytes get 0
        // and 10. The text pointer above needs the old offset, so it must be taken first.
        r[5] = uint16_t(strings.size());
        strings.insert(strings.end(), text, text + r[4]);
        for (uint16_t v : r)
            WriteByte(out, v);
    }
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}
