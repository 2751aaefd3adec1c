#pragma once

#include "fonttables/DefaultTable.h"

#include <array>

// The glyph count and, for version 1.0, the thirteen limits, kept as read.
class MaxpTable : public DefaultTable {
public:
    explicit MaxpTable(std::string tableTag) : DefaultTable(std::move(tableTag), {"glyf"}) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    MaxpTable* AsMaxpTable() override { return this; }

    static constexpr uint32_t kVersion05 = 0x00005000;
    uint32_t version = 0;
    uint16_t numGlyphs = 0;
    std::array<uint16_t, 13> limits{};
};
