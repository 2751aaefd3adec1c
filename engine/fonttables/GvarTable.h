#pragma once

#include "fonttables/DefaultTable.h"

#include <unordered_map>

// Glyph variations of a variable TrueType font: each glyph's variation data kept as bytes by
// name; the shared tuples are copied unchanged so the tuple indices inside the blocks stay valid.
class GvarTable : public DefaultTable {
public:
    explicit GvarTable(std::string tableTag) : DefaultTable(std::move(tableTag), {"fvar", "glyf"}) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    void subset_glyphs(std::vector<std::string>& glyphs) override;
    GvarTable* AsGvarTable() override { return this; }

    uint16_t majorVersion = 0, minorVersion = 0, axisCount = 0, sharedTupleCount = 0;
    uint32_t sharedTuplesOffset = 0;
    uint16_t glyphCount = 0, flags = 0;
    uint32_t glyphVariationDataArrayOffset = 0;
    std::vector<uint8_t> sharedTuples;
    std::unordered_map<std::string, std::vector<uint8_t>> variations;
};
