#include "fonttables/HmtxTable.h"

#include "fonttables/HheaTable.h"
#include "fonttables/MaxpTable.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <unordered_set>

MetricHeaderTable* MetricsTable::header() {
    DefaultTable* t = font ? font->requireTable(m_headerTag) : nullptr;
    return dynamic_cast<MetricHeaderTable*>(t);
}

void MetricsTable::Parse(TagStream* s) {
    if (!font) return;
    DefaultTable* maxpTable = font->requireTable("maxp");
    uint16_t n = maxpTable ? maxpTable->AsMaxpTable()->numGlyphs : 0;
    MetricHeaderTable* h = header();
    uint16_t longCount = h ? h->numberOfMetrics : 0;
    numberOfLongMetrics = longCount < n ? longCount : n;
    numberOfExtraSideBearings = uint16_t(n - numberOfLongMetrics);
    const std::vector<std::string>& order = font->glyphOrder();
    metrics.clear();
    metrics.reserve(n);
    Metric last;
    for (uint32_t i = 0; i < numberOfLongMetrics; ++i) {
        Metric m;
        m.advance = s->u16();
        m.sideBearing = s->s16();
        last = m;
        // A glyph order shorter than the glyph count names only the glyphs it has.
        if (i < order.size()) metrics.emplace(order[i], m);
    }
    for (uint32_t j = 0; j < numberOfExtraSideBearings; ++j) {
        Metric m;
        m.advance = last.advance;
        m.sideBearing = s->s16();
        size_t i = size_t(numberOfLongMetrics) + j;
        if (i < order.size()) metrics.emplace(order[i], m);
    }
}

void MetricsTable::Generate(std::vector<uint8_t>& b) {
    if (!font) return;
    const std::vector<std::string>& order = font->glyphOrder();
    if (order.empty()) return;
    std::vector<Metric> pairs;
    pairs.reserve(order.size());
    for (const std::string& name : order) pairs.push_back(metrics[name]);
    if (MetricHeaderTable* h = header()) {
        size_t count = pairs.size();
        uint16_t lastAdvance = pairs.back().advance;
        while (count >= 2 && pairs[count - 2].advance == lastAdvance) --count;
        numberOfLongMetrics = uint16_t(count);
        h->numberOfMetrics = uint16_t(count);
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (i < count) WriteByte(b, pairs[i].advance);
            WriteByte(b, pairs[i].sideBearing);
        }
    } else {
        DefaultTable* maxpTable = font->requireTable("maxp");
        numberOfLongMetrics = maxpTable ? maxpTable->AsMaxpTable()->numGlyphs : uint16_t(pairs.size());
        for (const Metric& m : pairs) {
            WriteByte(b, m.advance);
            WriteByte(b, m.sideBearing);
        }
    }
}

void MetricsTable::subset_glyphs(std::vector<std::string>& glyphs) {
    std::pmr::unordered_map<std::string, Metric> kept(metrics.get_allocator());
    kept.reserve(glyphs.size());
    for (const std::string& name : glyphs) {
        auto it = metrics.find(name);
        if (it != metrics.end()) kept.emplace(name, it->second);
    }
    metrics.swap(kept);
}
