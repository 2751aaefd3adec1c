/*
 * Reads a font's character map, finds the source glyph of each wanted character and writes a
 * smaller map that points at new glyph numbers. The encoding records are the shared state: Read
 * fills them, Update_Cmap_subtables looks the characters up through lookUp and then swaps in the
 * kept records with one rebuilt subtable each, and Write lays those out, so the calls go in that
 * order. New glyphs are numbered by position, character k of the list becoming glyph k + 1. The
 * format functions turn lists of code and glyph pairs into bytes, and Cmap_UnicodeTable uses two
 * of them to build a table without any source.
 */
#include "fonttables/Font_Cmap.h"

#include "fonttables/SFNT.h"

#include <algorithm>

// Clears the old records first, so a failed read leaves none behind. Only the header and the
// record array are checked here; a record's offset may still point past the end, and each method
// that follows one tests it against length itself.
bool Font_Cmap::Read(const unsigned char* cmapData, size_t length) {
    records.clear();
    subtables.clear();
    if (!cmapData || length < 4) return false;
    version = SFNT::uchar2touint16(cmapData);
    numTables = SFNT::uchar2touint16(cmapData + 2);
    // The header takes 4 bytes and each record 8, so 3 records need 28 bytes.
    if (4 + 8 * size_t(numTables) > length) return false;
    for (unsigned i = 0; i < numTables; ++i) {
        const unsigned char* p = cmapData + 4 + 8 * i;
        records.push_back({SFNT::uchar2touint16(p), SFNT::uchar2touint16(p + 2), uchar4touint32(p + 4)});
    }
    return true;
}

// Tests the ranges of each record's subtable, whatever its platform, and stops at the first that
// covers code. The records must come from a Read of the same bytes, as their offsets are applied
// to cmapData.
bool Font_Cmap::ContainUnicode(const unsigned char* cmapData, size_t length, unsigned short code) const {
    for (const Cmap_EncodingRecord& record : records) {
        // Two bytes are needed to read the format. The sum is made in 64 bits so that a large
        // offset cannot wrap round and pass.
        if (uint64_t(record.offset) + 2 > length) continue;
        const unsigned char* sub = cmapData + record.offset;
        const size_t room = length - record.offset;
        switch (SFNT::uchar2touint16(sub)) {
        case 0:
            // Format 0 has an entry for each of the codes 0 to 255, so the code alone decides.
            if (code < 256) return true;
            break;
        case 4: {
            if (room < 14) break;
            const size_t segCount = SFNT::uchar2touint16(sub + 6) / 2;
            // Only the end and start codes are read here, hence 4 bytes a segment; lookUp also
            // reads the deltas and range offsets and asks for 8.
            if (16 + 4 * segCount > room) break;
            for (size_t j = 0; j < segCount; ++j) {
                const uint16_t end = SFNT::uchar2touint16(sub + 14 + 2 * j);
                // The start codes follow the end codes and a 2-byte pad: with 3 segments the ends
                // lie at 14 to 19 and the starts from 22.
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
                // Held in 64 bits because the sum of two 32-bit fields, first code and count, may
                // pass 32 bits.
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

namespace {

// The characters of Mac Roman codes 128 to 255.
constexpr uint16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7,
    0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5,
    0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9,
    0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248,
    0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7,
    0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD,
    0x02DB, 0x02C7};

// The Mac Roman code of a character, or -1.
int macRomanCode(uint32_t c) {
    // ASCII is the same in both sets. Above it the table is searched by character, and the index
    // found gives the code: U+00E9 stands at index 14, so it gives 142.
    if (c < 128) return int(c);
    for (int i = 0; i < 128; ++i)
        if (kMacRomanHigh[i] == c) return 128 + i;
    return -1;
}

// Platform 0 counts with any encoding; of platform 3 the basic plane (1), the full range (10) and
// the symbol encoding (0) count. Symbol subtables are thus looked up with the plain code point,
// with no shift of the code.
bool isUnicodeRecord(const Cmap_EncodingRecord& r) {
    return r.platformID == 0 || (r.platformID == 3 && (r.encodingID == 1 || r.encodingID == 10 || r.encodingID == 0));
}
bool isMacRomanRecord(const Cmap_EncodingRecord& r) { return r.platformID == 1 && r.encodingID == 0; }

// The glyph that the subtable of room bytes at sub maps code to; 0 for none or when the
// lookup would leave the subtable.
uint32_t lookUp(const unsigned char* sub, size_t room, uint32_t code) {
    if (room < 2) return 0;
    switch (SFNT::uchar2touint16(sub)) {
    case 0:
        // A 6-byte header and 256 one-byte glyph ids make the 262 bytes.
        return room >= 262 && code < 256 ? sub[6 + code] : 0;
    case 4: {
        if (room < 14) return 0;
        const size_t segCount = SFNT::uchar2touint16(sub + 6) / 2;
        if (16 + 8 * segCount > room || code > 0xFFFF) return 0;
        for (size_t j = 0; j < segCount; ++j) {
            const uint16_t end = SFNT::uchar2touint16(sub + 14 + 2 * j);
            // Relies on ascending end codes: the first segment that ends at or after code is the
            // one that can hold it, so a start beyond code means a gap and the search ends.
            if (code > end) continue;
            const uint16_t start = SFNT::uchar2touint16(sub + 16 + 2 * segCount + 2 * j);
            if (code < start) return 0;
            const uint16_t delta = SFNT::uchar2touint16(sub + 16 + 4 * segCount + 2 * j);
            const size_t rangeAt = 16 + 6 * segCount + 2 * j;
            const uint16_t rangeOffset = SFNT::uchar2touint16(sub + rangeAt);
            // The sum is cut to 16 bits, which lets a delta count downwards: code 0x41 with delta
            // 0xFFC2 gives 0x10003, so glyph 3.
            if (rangeOffset == 0) return uint16_t(code + delta);
            // A range offset counts from the place where it is itself stored. With 2 segments the
            // first is stored at 28; an offset of 4 leads to 32, just behind the arrays, and the
            // fourth code of the segment reads at 38.
            const size_t at = rangeAt + rangeOffset + 2 * size_t(code - start);
            if (at + 2 > room) return 0;
            const uint16_t glyph = SFNT::uchar2touint16(sub + at);
            // An entry of 0 means no glyph and must not have the delta added, or it would turn
            // into a real glyph id.
            return glyph ? uint16_t(glyph + delta) : 0;
        }
        return 0;
    }
    case 6: {
        if (room < 10) return 0;
        const uint32_t first = SFNT::uchar2touint16(sub + 6);
        const uint32_t count = SFNT::uchar2touint16(sub + 8);
        // The last test checks the entry itself, not the declared count, so a cut-off array still
        // serves the codes whose entries are present.
        if (code < first || code >= first + count || 10 + 2 * size_t(code - first) + 2 > room) return 0;
        return SFNT::uchar2touint16(sub + 10 + 2 * (code - first));
    }
    case 12: {
        if (room < 16) return 0;
        const uint64_t numGroups = uchar4touint32(sub + 12);
        if (16 + 12 * numGroups > room) return 0;
        for (uint64_t g = 0; g < numGroups; ++g) {
            const unsigned char* group = sub + 16 + 12 * g;
            const uint32_t start = uchar4touint32(group);
            // A group gives the glyph of its first code and the rest count on from there: a group
            // 0x41 to 0x5A starting at glyph 10 maps 0x43 to 12.
            if (start <= code && code <= uchar4touint32(group + 4)) return uchar4touint32(group + 8) + (code - start);
        }
        return 0;
    }
    default:
        return 0;
    }
}

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;  // code, new glyph; ascending codes

// The table has a fixed size with one byte per glyph id. Codes or glyphs above 255 do not fit and
// are left out, so such a code reads as glyph 0.
std::vector<uint8_t> format0(const Pairs& pairs, uint16_t language) {
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(0));
    WriteByte(out, uint16_t(262));
    WriteByte(out, uint16_t(language));
    out.resize(262, 0);
    for (const auto& [code, glyph] : pairs)
        if (code < 256 && glyph < 256) out[6 + code] = uint8_t(glyph);
    return out;
}

// Runs of consecutive codes that map to consecutive glyphs.
struct Run {
    // Both ends are inclusive and glyph belongs to first, so a code c in the run maps to glyph +
    // (c - first).
    uint32_t first, last, glyph;
};
// Takes codes under below only, and may stop at the first one past it because the pairs ascend.
// The pairs (0x41, 1), (0x42, 2), (0x44, 3) give two runs: 0x41 to 0x42 from glyph 1, and 0x44 at
// glyph 3.
std::vector<Run> runsOf(const Pairs& pairs, uint32_t below) {
    std::vector<Run> runs;
    for (const auto& [code, glyph] : pairs) {
        if (code >= below) break;
        if (!runs.empty() && code == runs.back().last + 1 && glyph == runs.back().glyph + (code - runs.back().first))
            runs.back().last = code;
        else
            runs.push_back({code, code, glyph});
    }
    return runs;
}

std::vector<uint8_t> format4(const Pairs& pairs, uint16_t language) {
    std::vector<Run> runs = runsOf(pairs, 0xFFFF);  // 0xFFFF belongs to the closing segment
    runs.push_back({0xFFFF, 0xFFFF, 0});            // maps to glyph 0 by delta 1
    const uint32_t segCount = uint32_t(runs.size());
    // The search fields need the largest power of two not above segCount and its logarithm. Two
    // runs and the closing segment make 3 segments, so power is 2 and selector 1, and the fields
    // written are 6, 4, 1 and 2.
    uint32_t power = 1, selector = 0;
    while (power * 2 <= segCount) {
        power *= 2;
        ++selector;
    }
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(4));
    WriteByte(out, uint16_t(uint16_t(16 + 8 * segCount)));
    WriteByte(out, uint16_t(language));
    WriteByte(out, uint16_t(2 * segCount));
    WriteByte(out, uint16_t(2 * power));
    WriteByte(out, uint16_t(selector));
    WriteByte(out, uint16_t(2 * segCount - 2 * power));
    for (const Run& r : runs) WriteByte(out, uint16_t(r.last));
    // The pad between end and start codes, which both readers above step over.
    WriteByte(out, uint16_t(0));
    for (const Run& r : runs) WriteByte(out, uint16_t(r.first));
    // The delta wraps in 16 bits: a run from 0x41 at glyph 1 stores 0xFFC0, and 0x41 + 0xFFC0 cut
    // to 16 bits is 1 again.
    for (const Run& r : runs) WriteByte(out, uint16_t(r.first == 0xFFFF ? 1 : uint16_t(r.glyph - r.first)));
    // Zero range offsets make the delta alone decide, so no glyph array follows.
    for (size_t i = 0; i < runs.size(); ++i) WriteByte(out, uint16_t(0));
    return out;
}

// Writes one entry for each code from the first to the last, so the pairs must ascend for front
// and back to be the bounds. Codes 0x41 and 0x44 give a count of 4 and 18 bytes, with 0 for the
// two codes between. Without pairs only the 10-byte header is left.
std::vector<uint8_t> format6(const Pairs& pairs, uint16_t language) {
    Pairs shown;
    for (const auto& p : pairs)
        if (p.first < 0x10000) shown.push_back(p);
    const uint32_t first = shown.empty() ? 0 : shown.front().first;
    const uint32_t count = shown.empty() ? 0 : shown.back().first - first + 1;
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(6));
    WriteByte(out, uint16_t(uint16_t(10 + 2 * count)));
    WriteByte(out, uint16_t(language));
    WriteByte(out, uint16_t(first));
    WriteByte(out, uint16_t(count));
    out.resize(10 + 2 * count, 0);
    for (const auto& [code, glyph] : shown) {
        out[10 + 2 * (code - first)] = uint8_t(glyph >> 8);
        out[11 + 2 * (code - first)] = uint8_t(glyph);
    }
    return out;
}

std::vector<uint8_t> format12(const Pairs& pairs, uint32_t language) {
    // The limit lies just past the last Unicode code point, U+10FFFF. No closing group is added,
    // unlike in format 4.
    const std::vector<Run> runs = runsOf(pairs, 0x110000);
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(12));
    WriteByte(out, uint16_t(0));
    WriteByte(out, uint32_t(uint32_t(16 + 12 * runs.size())));
    WriteByte(out, uint32_t(language));
    WriteByte(out, uint32_t(uint32_t(runs.size())));
    for (const Run& r : runs) {
        WriteByte(out, uint32_t(r.first));
        WriteByte(out, uint32_t(r.last));
        WriteByte(out, uint32_t(r.glyph));
    }
    return out;
}

}  // namespace

// Goes over the records twice: kept has to be settled from all Unicode subtables before any
// subtable can be rebuilt from it. A record that is kept gets a subtable of its own, even where
// two records share one in the source.
uint32_t Font_Cmap::Update_Cmap_subtables(const std::vector<uint32_t>& unicodes, std::vector<uint32_t>& kept,
                                          const unsigned char* cmapData, size_t length, bool& complete,
                                          uint32_t glyphCount) {
    kept.assign(unicodes.size(), 0);
    // Source glyphs from the Unicode subtables; the last subtable that maps a character decides.
    for (const Cmap_EncodingRecord& record : records) {
        // An offset at or past the end is passed over, which also keeps the subtraction for room
        // from wrapping.
        if (!isUnicodeRecord(record) || record.offset >= length) continue;
        const unsigned char* sub = cmapData + record.offset;
        const size_t room = length - record.offset;
        for (size_t k = 0; k < unicodes.size(); ++k)
            if (const uint32_t glyph = lookUp(sub, room, unicodes[k])) kept[k] = glyph;
    }
    // Callers use the kept ids as indexes into arrays sized by the glyph count, as Font_OTF does,
    // so none may reach it.
    for (uint32_t& glyph : kept)
        if (glyph >= glyphCount) glyph = 0;
    complete = true;

    // A character the source does not map keeps its place in the numbering, but no subtable
    // maps it: a reader falls back to another font rather than showing an empty glyph.
    Pairs unicodePairs;
    Pairs macPairs;
    // With three characters of which the second is unmapped, the pairs hold glyphs 1 and 3; glyph
    // 2 exists but has no code.
    for (size_t k = 0; k < unicodes.size(); ++k) {
        if (kept[k] == 0) continue;
        unicodePairs.emplace_back(unicodes[k], uint32_t(k + 1));
        const int mac = macRomanCode(unicodes[k]);
        if (mac >= 0) macPairs.emplace_back(uint32_t(mac), uint32_t(k + 1));
    }
    // Mac codes do not rise with the code points: U+00C0 is 203 while U+00C4 is 128. The format
    // functions need ascending codes, so this list is sorted again.
    std::sort(macPairs.begin(), macPairs.end());

    std::vector<Cmap_EncodingRecord> keptRecords;
    subtables.clear();
    uint32_t total = 0;
    for (const Cmap_EncodingRecord& record : records) {
        const bool mac = isMacRomanRecord(record);
        // Six bytes reach past the 16-bit language field of formats 0, 4 and 6. Format 12 has a
        // 32-bit one at byte 8 and is tested for 12 bytes in its own case.
        if ((!isUnicodeRecord(record) && !mac) || uint64_t(record.offset) + 6 > length) continue;
        const unsigned char* sub = cmapData + record.offset;
        const Pairs& pairs = mac ? macPairs : unicodePairs;
        Cmap_Subtable out;
        switch (SFNT::uchar2touint16(sub)) {
        case 0: out.bytes = format0(pairs, SFNT::uchar2touint16(sub + 4)); break;
        case 4: out.bytes = format4(pairs, SFNT::uchar2touint16(sub + 4)); break;
        case 6: out.bytes = format6(pairs, SFNT::uchar2touint16(sub + 4)); break;
        case 12:
            if (uint64_t(record.offset) + 12 > length) continue;
            out.bytes = format12(pairs, uchar4touint32(sub + 8));
            break;
        // This continue goes to the next record before either list grows, so records and subtables
        // stay matched by index.
        default: continue;
        }
        total += out.size();
        keptRecords.push_back(record);
        subtables.push_back(std::move(out));
    }
    // The kept records still carry their source offsets; Write works out the new ones and leaves
    // these as they are.
    records = std::move(keptRecords);
    numTables = uint16_t(records.size());
    return total;
}

std::vector<uint8_t> Font_Cmap::Write() const {
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(version));
    WriteByte(out, uint16_t(numTables));
    // The first subtable starts right behind the records, at 20 for two of them, and each later
    // one where the one before ends.
    uint32_t offset = 4 + 8 * uint32_t(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        WriteByte(out, uint16_t(records[i].platformID));
        WriteByte(out, uint16_t(records[i].encodingID));
        WriteByte(out, uint32_t(offset));
        offset += subtables[i].size();
    }
    for (const Cmap_Subtable& sub : subtables) out.insert(out.end(), sub.bytes.begin(), sub.bytes.end());
    return out;
}

// Takes the pairs by value so that it can sort its own copy, which the format functions and the
// test of the last character depend on.
std::vector<uint8_t> Cmap_UnicodeTable(std::vector<std::pair<uint32_t, uint32_t>> pairs) {
    std::sort(pairs.begin(), pairs.end());
    const bool beyond = !pairs.empty() && pairs.back().first > 0xFFFF;
    std::vector<std::vector<uint8_t>> subtables{format4(pairs, 0)};
    if (beyond) subtables.push_back(format12(pairs, 0));
    std::vector<uint8_t> out;
    WriteByte(out, uint16_t(0));
    WriteByte(out, uint16_t(subtables.size()));
    uint32_t offset = 4 + 8 * uint32_t(subtables.size());
    for (size_t i = 0; i < subtables.size(); ++i) {
        WriteByte(out, uint16_t(3));
        // The format 4 subtable comes first, with encoding 1, then format 12 with encoding 10, so
        // the records stand in ascending order of encoding.
        WriteByte(out, uint16_t(i == 0 ? 1 : 10));
        WriteByte(out, offset);
        offset += uint32_t(subtables[i].size());
    }
    for (const std::vector<uint8_t>& sub : subtables) out.insert(out.end(), sub.begin(), sub.end());
    return out;
}
