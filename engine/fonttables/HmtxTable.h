#pragma once

#include "fonttables/DefaultTable.h"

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

    // The metrics by glyph name. Read against the order named from the character map, they are
    // held by glyph id and found through the font's named order; a name is only stored once a
    // subset or a new entry needs it.
    class MetricMap {
    public:
        // Metrics by id of the font's named order (whose names are all different).
        void assignByNamedId(std::vector<Metric> values, const VTQ_Font_OTF* font);
        // A stored entry: the map keyed by name.
        void emplace(const std::string& name, const Metric& metric);
        const Metric& at(const std::string& name) const;
        const Metric* find(const std::string& name) const;
        Metric& operator[](const std::string& name);
        size_t size() const { return m_font ? (m_kept.empty() ? m_byId.size() : m_keptCount) : m_byName.size(); }
        // Keeps the entries of the names only (a subset); false, keeping every entry, while
        // the map is not held by id.
        bool keepNamed(const std::vector<std::string>& names);
        void clear();
        void reserve(size_t count) { m_byName.reserve(count); }
        void swap(MetricMap& other);

    private:
        void storeByName();

        std::vector<Metric> m_byId;
        // While held by id after keepNamed: whether each id's entry stays, and how many do.
        std::vector<uint8_t> m_kept;
        size_t m_keptCount = 0;
        const VTQ_Font_OTF* m_font = nullptr;  // set while held by id
        std::unordered_map<std::string, Metric> m_byName;
    };
    MetricMap metrics;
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
