// The embedded-bitmap steps of the older sfnt subsetter: 'EBLC' and 'EBDT' rebuilt for the new
// glyphs, in the new numbering.

#include "fonttables/Font_OTF.h"
#include "fonttables/SFNT.h"

#include <cstring>

namespace {

// One glyph's bitmap in a strike: its image format, its bytes in 'EBDT', and for images whose
// metrics lie in 'EBLC' (format 5) the constant size and metrics of its index subtable.
struct Image {
    uint16_t imageFormat = 0;
    uint32_t offset = 0, length = 0;
    uint32_t imageSize = 0;
    uint8_t metrics[8] = {};
    bool sameKind(const Image& o) const {
        return imageFormat == o.imageFormat &&
               (imageFormat != 5 || (imageSize == o.imageSize && std::memcmp(metrics, o.metrics, 8) == 0));
    }
};

// Finds glyph g's image in the strike whose IndexSubTableArray lies at arrayAt; false when the
// strike has none for it or the tables are malformed (malformed sets broken).
bool findImage(const unsigned char* eblc, uint32_t eblcLength, uint32_t ebdtLength, uint32_t arrayAt, uint32_t subtables,
               uint32_t g, Image& image, bool& broken) {
    for (uint32_t s = 0; s < subtables; ++s) {
        const uint64_t element = uint64_t(arrayAt) + 8ull * s;
        if (element + 8 > eblcLength) return broken = true, false;
        const uint32_t first = SFNT::uchar2touint16(eblc + element), last = SFNT::uchar2touint16(eblc + element + 2);
        if (g < first || g > last) continue;
        const uint64_t at = uint64_t(arrayAt) + uchar4touint32(eblc + element + 4);
        if (at + 8 > eblcLength) return broken = true, false;
        const unsigned char* sub = eblc + at;
        const uint64_t room = eblcLength - at;
        const uint16_t indexFormat = SFNT::uchar2touint16(sub);
        image = Image();
        image.imageFormat = SFNT::uchar2touint16(sub + 2);
        const uint32_t dataAt = uchar4touint32(sub + 4);
        const uint32_t i = g - first;
        uint64_t start = 0, end = 0;
        switch (indexFormat) {
        case 1:
        case 3: {
            const uint32_t width = indexFormat == 1 ? 4 : 2;
            if (8 + uint64_t(width) * (i + 2) > room) return broken = true, false;
            auto offsetAt = [&](uint32_t k) {
                return width == 4 ? uchar4touint32(sub + 8 + 4 * k) : uint32_t(SFNT::uchar2touint16(sub + 8 + 2 * k));
            };
            start = offsetAt(i);
            end = offsetAt(i + 1);
            break;
        }
        case 2:
            if (room < 20) return broken = true, false;
            image.imageSize = uchar4touint32(sub + 8);
            std::memcpy(image.metrics, sub + 12, 8);
            start = uint64_t(i) * image.imageSize;
            end = start + image.imageSize;
            break;
        case 4: {
            if (room < 12) return broken = true, false;
            const uint32_t count = uchar4touint32(sub + 8);
            if (12 + 4ull * (count + 1) > room) return broken = true, false;
            bool found = false;
            for (uint32_t k = 0; k < count && !found; ++k) {
                if (SFNT::uchar2touint16(sub + 12 + 4 * k) != g) continue;
                start = SFNT::uchar2touint16(sub + 14 + 4 * k);
                end = SFNT::uchar2touint16(sub + 18 + 4 * k);
                found = true;
            }
            if (!found) return false;
            break;
        }
        case 5: {
            if (room < 24) return broken = true, false;
            image.imageSize = uchar4touint32(sub + 8);
            std::memcpy(image.metrics, sub + 12, 8);
            const uint32_t count = uchar4touint32(sub + 20);
            if (24 + 2ull * count > room) return broken = true, false;
            bool found = false;
            for (uint32_t k = 0; k < count && !found; ++k)
                if (SFNT::uchar2touint16(sub + 24 + 2 * k) == g) {
                    start = uint64_t(k) * image.imageSize;
                    found = true;
                }
            if (!found) return false;
            end = start + image.imageSize;
            break;
        }
        default:
            return false;
        }
        if (end < start || dataAt + end > ebdtLength) return broken = true, false;
        // Composite bitmaps (formats 8 and 9) name their parts by glyph id and are dropped.
        if (image.imageFormat == 8 || image.imageFormat == 9 || end == start) return false;
        image.offset = uint32_t(dataAt + start);
        image.length = uint32_t(end - start);
        return true;
    }
    return false;
}

}  // namespace

void Font_OTF::Update_EBLC() {
    unsigned eblcIndex = 0, ebdtIndex = 0;
    const bool hasEblc = Found_Table(eblcIndex, "EBLC");
    const bool hasEbdt = Found_Table(ebdtIndex, "EBDT");
    if (!hasEblc && !hasEbdt) return;
    if (hasEblc && m_tables[eblcIndex].length < 8) return refuse();
    if (hasEbdt && m_tables[ebdtIndex].length < 4) return refuse();
    // Without the other half, a table keeps its header and no strikes.
    if (!hasEblc || !hasEbdt) {
        const unsigned index = hasEblc ? eblcIndex : ebdtIndex;
        const unsigned char* p = tableData(index);
        std::vector<uint8_t> header(p, p + 4);
        if (hasEblc) WriteByte(header, uint32_t(0));
        return setRebuilt(index, std::move(header));
    }
    const unsigned char* eblc = tableData(eblcIndex);
    const unsigned char* ebdt = tableData(ebdtIndex);
    const uint32_t eblcLength = m_tables[eblcIndex].length, ebdtLength = m_tables[ebdtIndex].length;
    const uint32_t numSizes = uchar4touint32(eblc + 4);
    if (8 + 48ull * numSizes > eblcLength) return refuse();

    std::vector<uint8_t> newEbdt(ebdt, ebdt + 4);
    std::vector<uint8_t> records;
    std::vector<uint8_t> strikesData;  // arrays and subtables of every strike
    uint32_t kept = 0;
    // New glyph 0 is empty: only the kept glyphs can have bitmaps.
    for (uint32_t s = 0; s < numSizes; ++s) {
        const unsigned char* size = eblc + 8 + 48 * s;
        const uint32_t arrayAt = uchar4touint32(size), subtables = uchar4touint32(size + 8);
        if (subtables > 0xFFFF) return refuse();
        std::vector<std::pair<uint32_t, Image>> images;  // new glyph id, its image
        for (size_t k = 0; k < m_kept.size(); ++k) {
            Image image;
            bool broken = false;
            if (findImage(eblc, eblcLength, ebdtLength, arrayAt, subtables, m_kept[k], image, broken))
                images.emplace_back(uint32_t(k + 1), image);
            if (broken) return refuse();
        }
        if (images.empty()) continue;  // a strike with nothing left goes

        // Runs of images of one kind, each an index subtable: format 5 for images whose metrics
        // are in the subtable, format 1 (with empty entries for glyphs without a bitmap) for
        // the others.
        struct Run {
            size_t from, to;  // into images, inclusive
        };
        std::vector<Run> runs;
        for (size_t i = 0; i < images.size(); ++i) {
            if (!runs.empty() && images[runs.back().to].second.sameKind(images[i].second))
                runs.back().to = i;
            else
                runs.push_back({i, i});
        }
        std::vector<uint8_t> array, bodies;
        const uint32_t arraySize = 8 * uint32_t(runs.size());
        for (const Run& run : runs) {
            const uint32_t first = images[run.from].first, last = images[run.to].first;
            WriteByte(array, uint16_t(first));
            WriteByte(array, uint16_t(last));
            WriteByte(array, uint32_t(arraySize + uint32_t(bodies.size())));
            const Image& kind = images[run.from].second;
            const bool constant = kind.imageFormat == 5;
            WriteByte(bodies, uint16_t(constant ? 5 : 1));
            WriteByte(bodies, uint16_t(kind.imageFormat));
            WriteByte(bodies, uint32_t(uint32_t(newEbdt.size())));
            const uint32_t dataStart = uint32_t(newEbdt.size());
            if (constant) {
                WriteByte(bodies, uint32_t(kind.imageSize));
                bodies.insert(bodies.end(), kind.metrics, kind.metrics + 8);
                WriteByte(bodies, uint32_t(uint32_t(run.to - run.from + 1)));
                for (size_t i = run.from; i <= run.to; ++i) {
                    WriteByte(bodies, uint16_t(images[i].first));
                    newEbdt.insert(newEbdt.end(), ebdt + images[i].second.offset,
                                   ebdt + images[i].second.offset + images[i].second.length);
                }
            } else {
                size_t i = run.from;
                for (uint32_t g = first; g <= last; ++g) {
                    WriteByte(bodies, uint32_t(uint32_t(newEbdt.size()) - dataStart));
                    if (i <= run.to && images[i].first == g) {
                        newEbdt.insert(newEbdt.end(), ebdt + images[i].second.offset,
                                       ebdt + images[i].second.offset + images[i].second.length);
                        ++i;
                    }
                }
                WriteByte(bodies, uint32_t(uint32_t(newEbdt.size()) - dataStart));
            }
            bodies.resize((bodies.size() + 3) & ~size_t(3), 0);
        }
        // The array's offset counts from the records' end until their number is known.
        std::vector<uint8_t> record(size, size + 48);
        SetByte(record, 0, uint32_t(uint32_t(strikesData.size())));
        SetByte(record, 4, uint32_t(uint32_t(array.size() + bodies.size())));
        SetByte(record, 8, uint32_t(uint32_t(runs.size())));
        SetByte(record, 40, uint16_t(images.front().first));
        SetByte(record, 42, uint16_t(images.back().first));
        records.insert(records.end(), record.begin(), record.end());
        strikesData.insert(strikesData.end(), array.begin(), array.end());
        strikesData.insert(strikesData.end(), bodies.begin(), bodies.end());
        ++kept;
    }
    std::vector<uint8_t> newEblc(eblc, eblc + 4);
    WriteByte(newEblc, uint32_t(kept));
    const uint32_t base = 8 + 48 * kept;
    for (uint32_t s = 0; s < kept; ++s) SetByte(records, 48 * s, uint32_t(uchar4touint32(&records[48 * s]) + base));
    newEblc.insert(newEblc.end(), records.begin(), records.end());
    newEblc.insert(newEblc.end(), strikesData.begin(), strikesData.end());
    setRebuilt(eblcIndex, std::move(newEblc));
    setRebuilt(ebdtIndex, std::move(newEbdt));
}

void Font_OTF::Update_EBDT() {
    // Built together with 'EBLC', whose index subtables locate its images.
}
