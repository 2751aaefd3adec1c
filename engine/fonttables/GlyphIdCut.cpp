#include "fonttables/GlyphIdCut.h"

#include "fonttables/Font_Cmap.h"
#include "fonttables/Font_OTF.h"
#include "fonttables/NameTable.h"
#include "fonttables/SFNTReader.h"
#include "fonttables/SFNTWriter.h"

#include <algorithm>
#include <string>

std::vector<uint8_t> CutKeepingGlyphIds(const uint8_t* program, size_t size, const std::set<uint32_t>& glyphs,
                                        const std::vector<std::pair<uint32_t, uint32_t>>& characters)
{
    if (!program || size < 12)
        return {};
    SFNTReader reader(program, size);
    const DirectoryEntry* head = reader.entry("head");
    const DirectoryEntry* maxp = reader.entry("maxp");
    const DirectoryEntry* hhea = reader.entry("hhea");
    const DirectoryEntry* hmtx = reader.entry("hmtx");
    const DirectoryEntry* loca = reader.entry("loca");
    const DirectoryEntry* glyf = reader.entry("glyf");
    if (!head || !maxp || !hhea || !hmtx || !loca || !glyf || head->length < 54 || maxp->length < 6 || hhea->length < 36)
        return {};
    const uint8_t* headBytes = program + head->offset;
    const uint8_t* locaBytes = program + loca->offset;
    const uint8_t* glyfBytes = program + glyf->offset;
    const uint32_t sourceGlyphs = SFNT::uchar2touint16(program + maxp->offset + 4);
    const bool shortLoca = SFNT::uchar2touint16(headBytes + 50) == 0;
    if (sourceGlyphs == 0 || uint64_t(sourceGlyphs + 1) * (shortLoca ? 2 : 4) > loca->length)
        return {};
    auto offsetOf = [&](uint32_t g) -> uint32_t {
        return shortLoca ? 2u * SFNT::uchar2touint16(locaBytes + 2 * g) : SFNT::uchar4touint32(locaBytes + 4 * g);
    };

    // The kept glyphs with the components their composites draw, each checked to lie in 'glyf'.
    std::vector<bool> kept(sourceGlyphs, false);
    std::vector<uint32_t> pending{0};
    for (uint32_t g : glyphs)
        if (g < sourceGlyphs)
            pending.push_back(g);
    uint32_t last = 0;
    while (!pending.empty()) {
        const uint32_t g = pending.back();
        pending.pop_back();
        if (kept[g])
            continue;
        kept[g] = true;
        last = std::max(last, g);
        const uint32_t start = offsetOf(g), end = offsetOf(g + 1);
        if (end < start || end > glyf->length)
            return {};
        if (end - start >= 10 && int16_t(SFNT::uchar2touint16(glyfBytes + start)) == -1) {
            std::vector<uint32_t> positions;
            std::vector<uint16_t> components;
            if (!Get_GompositeGraph(glyfBytes + start, end - start, positions, components))
                return {};
            for (uint16_t c : components) {
                if (c >= sourceGlyphs)
                    return {};
                pending.push_back(c);
            }
        }
    }
    const uint32_t numGlyphs = last + 1;

    // Outlines of the kept glyphs, long offsets; the places between them stay empty.
    std::vector<uint8_t> newGlyf;
    std::vector<uint8_t> newLoca;
    newLoca.reserve(4 * size_t(numGlyphs + 1));
    for (uint32_t g = 0; g < numGlyphs; ++g) {
        WriteByte(newLoca, uint32_t(newGlyf.size()));
        if (!kept[g])
            continue;
        newGlyf.insert(newGlyf.end(), glyfBytes + offsetOf(g), glyfBytes + offsetOf(g + 1));
        newGlyf.resize((newGlyf.size() + 3) & ~size_t(3), 0);
    }
    WriteByte(newLoca, uint32_t(newGlyf.size()));

    // Metrics: the source's records of the glyphs up to the last kept one, as they lie.
    const uint8_t* hheaBytes = program + hhea->offset;
    const uint32_t longMetrics = std::min<uint32_t>(SFNT::uchar2touint16(hheaBytes + 34), sourceGlyphs);
    if (longMetrics == 0)
        return {};
    const uint32_t newLong = std::min(longMetrics, numGlyphs);
    const size_t metricsSize = 4 * size_t(newLong) + 2 * size_t(numGlyphs - newLong);
    const size_t sourceMetricsSize = 4 * size_t(longMetrics) + 2 * size_t(numGlyphs - newLong);
    if (sourceMetricsSize > hmtx->length)
        return {};
    std::vector<uint8_t> newHmtx(program + hmtx->offset, program + hmtx->offset + 4 * size_t(newLong));
    const uint8_t* bearings = program + hmtx->offset + 4 * size_t(longMetrics);
    newHmtx.insert(newHmtx.end(), bearings, bearings + 2 * size_t(numGlyphs - newLong));
    newHmtx.resize(metricsSize, 0);
    std::vector<uint8_t> newHhea(hheaBytes, hheaBytes + hhea->length);
    SetByte(newHhea, 34, uint16_t(newLong));

    std::vector<uint8_t> newMaxp(program + maxp->offset, program + maxp->offset + maxp->length);
    SetByte(newMaxp, 4, uint16_t(numGlyphs));
    std::vector<uint8_t> newHead(headBytes, headBytes + head->length);
    SetByte(newHead, 50, uint16_t(1));
    SetByte(newHead, 8, uint32_t(0));

    std::vector<std::pair<uint32_t, uint32_t>> mapped;
    for (const auto& [character, glyph] : characters)
        if (glyph < numGlyphs && kept[glyph] && glyph != 0)
            mapped.emplace_back(character, glyph);
    return WriteTrueTypeProgram(program, size, std::move(mapped),
                                {{"glyf", std::move(newGlyf)}, {"head", std::move(newHead)}, {"hhea", std::move(newHhea)},
                                 {"hmtx", std::move(newHmtx)}, {"loca", std::move(newLoca)}, {"maxp", std::move(newMaxp)}});
}

std::vector<uint8_t> WriteTrueTypeProgram(const uint8_t* source, size_t size,
                                          std::vector<std::pair<uint32_t, uint32_t>> characters,
                                          std::vector<std::pair<std::string, std::vector<uint8_t>>> tables)
{
    SFNTReader reader(source, size);
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     characters.end());
    tables.emplace_back("cmap", Cmap_UnicodeTable(characters));
    if (const DirectoryEntry* post = reader.entry("post"); post && post->length >= 32) {
        std::vector<uint8_t> newPost(source + post->offset, source + post->offset + 32);
        SetByte(newPost, 0, uint32_t(0x00030000));
        tables.emplace_back("post", std::move(newPost));
    }
    for (const char* tag : {"OS/2", "name", "cvt ", "fpgm", "prep", "gasp"}) {
        const DirectoryEntry* e = reader.entry(tag);
        if (!e)
            continue;
        std::vector<uint8_t> bytes = tag == std::string("name") ? PrunedNameTable(source + e->offset, e->length)
                                                                : std::vector<uint8_t>();
        if (bytes.empty())
            bytes.assign(source + e->offset, source + e->offset + e->length);
        tables.emplace_back(tag, std::move(bytes));
    }
    std::sort(tables.begin(), tables.end());
    SFNTWriter writer(uint16_t(tables.size()), 0x00010000);
    for (auto& [tag, bytes] : tables)
        writer.SetEntry(tag, std::move(bytes));
    writer.close();
    return writer.TakeFontData();
}
