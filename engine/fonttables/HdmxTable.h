#pragma once

#include "fonttables/DefaultTable.h"

#include <map>
#include <memory>
#include <unordered_map>

// One device record's widths, by glyph id in the order the table was read with.
class GlyphNamedList {
public:
    std::vector<uint8_t> widths;
};

// Horizontal device metrics: per pixel size one advance byte per glyph, written again for the
// font's current glyph order so that the widths follow the glyphs through renumbering.
class HdmxTable : public DefaultTable {
public:
    explicit HdmxTable(std::string tableTag) : DefaultTable(std::move(tableTag)) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    void subset_glyphs(std::vector<std::string>& glyphs) override;
    HdmxTable* AsHdmxTable() override { return this; }

    uint16_t version = 0;
    uint16_t numRecords = 0;
    uint32_t recordSize = 0;
    std::map<uint8_t, std::shared_ptr<GlyphNamedList>> records;
    // Glyph name to its id in the order this table was read with. Each table keeps its own, so
    // that fonts subset at the same time on different threads never see each other's glyphs.
    std::unordered_map<std::string, int> glyphIds;
};
