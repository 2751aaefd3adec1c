#pragma once

#include "fonttables/DefaultTable.h"

#include <memory_resource>
#include <unordered_map>

class MetricHeaderTable;

// Per-glyph metrics by name: advance (uint16) and side bearing (int16). 'hmtx' reads its
// counts from 'maxp' and 'hhea', 'vmtx' from 'maxp' and 'vhea'; generating writes the count of
// long metrics back into the header table.
class MetricsTable : public DefaultTable {
public:
    MetricsTable(std::string tableTag, std::string headerTag) : DefaultTable(std::move(tableTag)), m_headerTag(std::move(headerTag)) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    void subset_glyphs(std::vector<std::string>& glyphs) override;

    struct Metric {
        uint16_t advance = 0;
        int16_t sideBearing = 0;
    };
private:
    // The map's entries come from one pool, released with the table: a font names thousands of
    // glyphs and a subset drops most of them again.
    std::pmr::monotonic_buffer_resource m_pool;

public:
    std::pmr::unordered_map<std::string, Metric> metrics{&m_pool};
    uint16_t numberOfLongMetrics = 0;
    uint16_t numberOfExtraSideBearings = 0;

private:
    MetricHeaderTable* header();
    std::string m_headerTag;
};

class HmtxTable : public MetricsTable {
public:
    explicit HmtxTable(std::string tableTag) : MetricsTable(std::move(tableTag), "hhea") {}
    HmtxTable* AsHmtxTable() override { return this; }
};

class VmtxTable : public MetricsTable {
public:
    explicit VmtxTable(std::string tableTag) : MetricsTable(std::move(tableTag), "vhea") {}
    VmtxTable* AsVmtxTable() override { return this; }
};
