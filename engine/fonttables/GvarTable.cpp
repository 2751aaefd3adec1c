/*
 * Carries each glyph's variation data as an opaque block from one glyph order to another. Parse
 * cuts the blocks out by the offset array and files them under glyph names, subsetting drops the
 * names not wanted, and Generate lays the blocks out again in the font's current order with fresh
 * offsets. The deltas are never decoded, so axis count and shared tuples have to be written as
 * they were read.
 */
#include "fonttables/GvarTable.h"

#include "fonttables/GlyfTable.h"
#include "fonttables/VTQ_Font_OTF.h"

void GvarTable::Parse(TagStream* s) {
    s->seek(0);
    majorVersion = s->u16();
    minorVersion = s->u16();
    axisCount = s->u16();
    sharedTupleCount = s->u16();
    sharedTuplesOffset = s->u32();
    glyphCount = s->u16();
    flags = s->u16();
    glyphVariationDataArrayOffset = s->u32();
    std::vector<uint32_t> offsets;
    offsets.reserve(size_t(glyphCount) + 1);
    // There is one offset more than there are glyphs, since block i ends where block i + 1 starts.
    // Without bit 0 of the flags an offset is stored halved in 16 bits: a stored 50 means byte
    // 100.
    for (uint32_t i = 0; i <= glyphCount; ++i) offsets.push_back((flags & 1) ? s->u32() : uint32_t(s->u16()) * 2);
    // Reads below are taken straight from the table's bytes, each bounded by them, so that one
    // bad offset costs only its own glyph.
    const uint8_t* data = s->data();
    uint64_t size = s->size();
    uint64_t tuplesSize = uint64_t(sharedTupleCount) * axisCount * 2;
    // Comparing with the space left after the offset, in 64 bits, keeps the sum from wrapping.
    // Three tuples over two axes take 3 * 2 * 2 = 12 bytes.
    if (sharedTuplesOffset <= size && tuplesSize <= size - sharedTuplesOffset)
        sharedTuples.assign(data + sharedTuplesOffset, data + sharedTuplesOffset + tuplesSize);
    variations.clear();
    if (!font) return;
    const std::vector<std::string>& order = font->glyphOrder();
    for (uint32_t i = 0; i < glyphCount && i < order.size(); ++i) {
        uint64_t start = uint64_t(glyphVariationDataArrayOffset) + offsets[i];
        uint64_t end = uint64_t(glyphVariationDataArrayOffset) + offsets[i + 1];
        // The entry is made before the range is checked, so a glyph with a bad range is still
        // present, with an empty block.
        std::vector<uint8_t>& block = variations[order[i]];
        if (start <= end && end <= size) block.assign(data + start, data + end);
    }
}

void GvarTable::subset_glyphs(std::vector<std::string>& glyphs) {
    std::unordered_map<std::string, std::vector<uint8_t>> kept;
    for (const std::string& name : glyphs) {
        auto it = variations.find(name);
        if (it != variations.end()) kept.emplace(name, it->second);
    }
    variations.swap(kept);
    glyphCount = uint16_t(variations.size());
}

void GvarTable::Generate(std::vector<uint8_t>& bytes) {
    const std::vector<std::string> empty;
    const std::vector<std::string>& order = font ? font->glyphOrder() : empty;
    // The deltas of a block move the points of the outline it was read with: a glyph that
    // 'glyf' wrote without that outline (kept only for its place) gets an empty block.
    DefaultTable* glyfTable = font ? font->table("glyf") : nullptr;
    const GlyfTable* glyf = glyfTable ? glyfTable->AsGlyfTable() : nullptr;
    // The flags are used only if they match the glyph order in length; otherwise every stored
    // block is written.
    const std::vector<bool>* outlines = glyf && glyf->outlineWritten.size() == order.size() ? &glyf->outlineWritten : nullptr;
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> data;
    for (size_t n = 0; n < order.size(); ++n) {
        offsets.push_back(uint32_t(data.size()));
        // The offset is already pushed, so a skipped glyph has the same start and end, which marks
        // it as having no data.
        if (outlines && !(*outlines)[n]) continue;
        auto it = variations.find(order[n]);
        if (it != variations.end()) data.insert(data.end(), it->second.begin(), it->second.end());
    }
    // The closing offset gives the last glyph its end.
    offsets.push_back(uint32_t(data.size()));
    bool shortOffsets = true;
    // Halved offsets need every offset even and at most 0x1FFFE, which is stored as 0xFFFF. One
    // block of odd length is enough to move the whole table to 32-bit offsets.
    for (uint32_t o : offsets)
        if ((o & 1) || o >= 0x1FFFF) shortOffsets = false;
    uint32_t offsetsSize = uint32_t(offsets.size()) * (shortOffsets ? 2 : 4);
    WriteByte(bytes, majorVersion);
    WriteByte(bytes, minorVersion);
    WriteByte(bytes, axisCount);
    WriteByte(bytes, sharedTupleCount);
    // The fixed header is 20 bytes, followed by the offsets, the shared tuples and the blocks.
    // With 10 glyphs and short offsets, 11 * 2 = 22 bytes put the tuples at 42.
    WriteByte(bytes, uint32_t(20 + offsetsSize));
    WriteByte(bytes, uint16_t(order.size()));
    WriteByte(bytes, uint16_t(shortOffsets ? 0 : 1));
    WriteByte(bytes, uint32_t(20 + offsetsSize + sharedTuples.size()));
    for (uint32_t o : offsets) {
        if (shortOffsets)
            WriteByte(bytes, uint16_t(o / 2));
        else
            WriteByte(bytes, o);
    }
    bytes.insert(bytes.end(), sharedTuples.begin(), sharedTuples.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
}
