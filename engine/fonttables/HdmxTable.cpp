/*
 * Keeps device widths right while glyphs are renumbered, by leaving the width lists as they were
 * read and going through names. Parse notes which id each name had, subsetting only removes names
 * from that map, and Generate walks the current order and fetches each width at the old id. The
 * old ids must stay untouched between reading and writing, because they index the lists.
 */
#include "fonttables/HdmxTable.h"

#include "fonttables/MaxpTable.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <algorithm>
#include <unordered_set>

void HdmxTable::Parse(TagStream* s) {
    if (!font) return;
    DefaultTable* maxp = font->requireTable("maxp");
    uint16_t numGlyphs = maxp ? maxp->AsMaxpTable()->numGlyphs : 0;
    const std::vector<std::string>& order = font->glyphOrder();
    s->seek(0);
    version = s->u16();
    numRecords = s->u16();
    recordSize = s->u32();
    for (size_t i = 0; i < order.size(); ++i) glyphIds[order[i]] = int(i);
    records.clear();
    for (uint32_t r = 0; r < numRecords; ++r) {
        uint8_t pixelSize = s->u8();
        s->u8();  // maxWidth, recomputed when written
        auto list = std::make_shared<GlyphNamedList>();
        list->widths = s->bytes(numGlyphs);
        // Past the end every record reads as pixel size 0 with zero widths: one such record
        // stands for them all.
        list->widths.resize(numGlyphs, 0);
        // A second record of the same pixel size replaces the first.
        records[pixelSize] = list;
        if (s->failed()) break;
        // Records may be padded. With 5 glyphs and a record size of 8, the size byte, the maximum
        // and 5 widths make 7, so one byte is skipped to reach the next record.
        if (recordSize > uint32_t(numGlyphs) + 2) s->skip(recordSize - numGlyphs - 2);
    }
}

void HdmxTable::subset_glyphs(std::vector<std::string>& glyphs) {
    std::unordered_set<std::string> keep(glyphs.begin(), glyphs.end());
    for (auto it = glyphIds.begin(); it != glyphIds.end();) {
        if (keep.count(it->first))
            ++it;
        else
            it = glyphIds.erase(it);
    }
}

void HdmxTable::Generate(std::vector<uint8_t>& bytes) {
    if (!font) return;
    version = 0;
    DefaultTable* maxp = font->requireTable("maxp");
    uint32_t numGlyphs = maxp ? maxp->AsMaxpTable()->numGlyphs : 0;
    const std::vector<std::string>& order = font->glyphOrder();
    // Rounded up to a multiple of four: 5 glyphs need 7 bytes and get 8, with one byte of padding,
    // while 6 glyphs fill 8 exactly.
    recordSize = (numGlyphs + 2 + 3) & ~3u;
    // A glyph order longer than the glyph count still gets one width per name.
    size_t padding = recordSize >= numGlyphs + 2 ? recordSize - numGlyphs - 2 : 0;
    numRecords = uint16_t(records.size());
    WriteByte(bytes, version);
    WriteByte(bytes, numRecords);
    WriteByte(bytes, recordSize);
    // The map is ordered by its key, so records come out by ascending pixel size.
    for (const auto& [pixelSize, list] : records) {
        bytes.push_back(pixelSize);
        const std::vector<uint8_t>& widths = list->widths;
        bytes.push_back(widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end()));
        for (const std::string& name : order) {
            auto it = glyphIds.find(name);
            // A name without an old id takes the width of glyph 0.
            size_t at = it == glyphIds.end() ? 0 : size_t(it->second);
            bytes.push_back(at < widths.size() ? widths[at] : 0);
        }
        bytes.insert(bytes.end(), padding, 0);
    }
}
