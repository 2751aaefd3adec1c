#include "fonttables/GlyphIdCut.h"

#include "fonttables/Font_Cmap.h"
#include "fonttables/Font_OTF.h"
#include "fonttables/NameTable.h"
#include "fonttables/SFNTReader.h"
#include "fonttables/SFNTWriter.h"

#include <hb-subset.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// PostScript outlines kept at their glyph ids. Variations stay; layout, kerning, colour and
// bitmaps go, as a PDF reader draws glyphs by id and never shapes: kept, GSUB would also pull
// in every alternate of the kept glyphs.
std::vector<uint8_t> cutPostScriptOutlines(const uint8_t* program, size_t size, const std::set<uint32_t>& glyphs,
                                           const std::vector<std::pair<uint32_t, uint32_t>>& characters)
{
    if (size > 0x7FFFFFFFu)
        return {};
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program), unsigned(size), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    const unsigned sourceGlyphs = hb_face_get_glyph_count(face);
    hb_subset_input_t* input = sourceGlyphs ? hb_subset_input_create_or_fail() : nullptr;
    std::vector<uint8_t> cut;
    if (input) {
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
        hb_set_t* kept = hb_subset_input_glyph_set(input);
        hb_set_add(kept, 0);
        for (uint32_t g : glyphs)
            if (g < sourceGlyphs)
                hb_set_add(kept, g);
        hb_set_t* unicodes = hb_subset_input_unicode_set(input);
        for (const auto& [character, glyph] : characters)
            if (glyph != 0 && glyphs.count(glyph))
                hb_set_add(unicodes, character);
        hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "COLR", "CPAL", "SVG ", "sbix",
                                "CBDT", "CBLC", "EBDT", "EBLC", "EBSC", "DSIG", "vhea", "vmtx", "VORG"})
            hb_set_add(dropped, hb_tag_from_string(tag, 4));
        if (hb_face_t* result = hb_subset_or_fail(face, input)) {
            hb_blob_t* bytes = hb_face_reference_blob(result);
            unsigned length = 0;
            const char* data = hb_blob_get_data(bytes, &length);
            // Every glyph kept must still be there, at its id.
            const uint32_t last = glyphs.empty() ? 0 : std::min(*glyphs.rbegin(), sourceGlyphs - 1);
            if (data && length >= 12 && hb_face_get_glyph_count(result) > last)
                cut.assign(data, data + length);
            hb_blob_destroy(bytes);
            hb_face_destroy(result);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    return cut;
}

}  // namespace

std::vector<uint8_t> CutKeepingGlyphIds(const uint8_t* program, size_t size, const std::set<uint32_t>& glyphs,
                                        const std::vector<std::pair<uint32_t, uint32_t>>& characters)
{
    if (!program || size < 12)
        return {};
    if (std::memcmp(program, "OTTO", 4) == 0)
        return cutPostScriptOutlines(program, size, glyphs, characters);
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
