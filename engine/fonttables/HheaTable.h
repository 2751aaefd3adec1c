#pragma once

#include "fonttables/DefaultTable.h"

#include <array>

// The horizontal and vertical header tables share one layout: version, fifteen 16-bit fields
// kept as read, and the count of long metrics that the metric table sets when it generates.
class MetricHeaderTable : public DefaultTable {
public:
    using DefaultTable::DefaultTable;
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;

    uint32_t version = 0;
    std::array<uint16_t, 15> fields{};
    uint16_t numberOfMetrics = 0;
};

class HheaTable : public MetricHeaderTable {
public:
    explicit HheaTable(std::string tableTag) : MetricHeaderTable(std::move(tableTag), {"hmtx", "CFF "}) {}
    HheaTable* AsHheaTable() override { return this; }
};

class VheaTable : public MetricHeaderTable {
public:
    explicit VheaTable(std::string tableTag) : MetricHeaderTable(std::move(tableTag), {"vmtx", "glyf", "CFF "}) {}
    VheaTable* AsVheaTable() override { return this; }
};
