/*
 * Reads, subsets and writes the advance and side bearing of each glyph, with the count of long
 * records kept in a separate header table. MetricMap stores the values in one of two ways: by
 * position in the font's named order, with m_font set, or by name, with m_font null. Parse picks
 * the first if glyph names are unique; subsetting then only marks entries, and the first write of
 * an unknown name moves everything to storage by name. Generate sets the header's count, so the
 * header has to be written after it.
 */
#include "fonttables/HmtxTable.h"

#include "fonttables/HheaTable.h"
#include "fonttables/MaxpTable.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

// Null if there is no font, no such table, or a table of another type; callers handle each of
// these as a missing header.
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
    // The header may claim more long records than there are glyphs. With a claim of 300 and 200
    // glyphs, 200 long records are read and no extra side bearings.
    numberOfLongMetrics = longCount < n ? longCount : n;
    numberOfExtraSideBearings = uint16_t(n - numberOfLongMetrics);
    const GlyphNames& order = font->glyphNames();
    metrics.clear();
    // Read against the named order, every position has its own name: keep them by id.
    bool byId = font->glyphNamesUnique();
    std::vector<Metric> byIdValues;
    if (byId)
        byIdValues.reserve(std::min<size_t>(n, order.size()));
    else
        metrics.reserve(n);
    auto keep = [&](size_t i, const Metric& m) {
        // A glyph order shorter than the glyph count names only the glyphs it has.
        if (i >= order.size()) return;
        if (byId)
            byIdValues.push_back(m);
        else
            metrics.emplace(order[i], m);
    };
    // Read against the named order with every record inside the table: straight from its bytes.
    const uint64_t at = s->tell();
    const uint64_t bytes = 4ull * numberOfLongMetrics + 2ull * numberOfExtraSideBearings;
    // This check covers the whole run at once, so the loops below need none of their own. For 3
    // long records and 2 extra side bearings it asks for 3 * 4 + 2 * 2 = 16 bytes.
    if (byId && !s->failed() && at + bytes <= s->size() && order.size() >= n) {
        const uint8_t* p = s->data() + at;
        byIdValues.resize(size_t(numberOfLongMetrics) + numberOfExtraSideBearings);
        Metric* out = byIdValues.data();
        // Declared outside both loops because the extra glyphs repeat the advance of the last long
        // record, which is still in m when the second loop starts.
        Metric m;
        for (uint32_t i = 0; i < numberOfLongMetrics; ++i, p += 4) {
            m.advance = SFNT::uchar2touint16(p);
            m.sideBearing = int16_t(SFNT::uchar2touint16(p + 2));
            *out++ = m;
        }
        for (uint32_t j = 0; j < numberOfExtraSideBearings; ++j, p += 2) {
            m.sideBearing = int16_t(SFNT::uchar2touint16(p));
            *out++ = m;
        }
        // The bytes were read past the stream's back, so its position is moved on to where
        // ordinary reads would have left it.
        s->skip(bytes);
        metrics.assignByNamedId(std::move(byIdValues), font);
        return;
    }
    // Remembers the last long record for the glyphs that store only a side bearing; without long
    // records their advance is that of a default Metric.
    Metric last;
    for (uint32_t i = 0; i < numberOfLongMetrics; ++i) {
        Metric m;
        m.advance = s->u16();
        m.sideBearing = s->s16();
        last = m;
        keep(i, m);
    }
    for (uint32_t j = 0; j < numberOfExtraSideBearings; ++j) {
        Metric m;
        m.advance = last.advance;
        m.sideBearing = s->s16();
        keep(size_t(numberOfLongMetrics) + j, m);
    }
    if (byId) metrics.assignByNamedId(std::move(byIdValues), font);
}

void MetricsTable::Generate(std::vector<uint8_t>& b) {
    if (!font) return;
    const std::vector<std::string>& order = font->glyphOrder();
    if (order.empty()) return;
    std::vector<Metric> pairs;
    pairs.reserve(order.size());
    // Looking a name up this way adds a default entry if it has none, so every glyph of the order
    // gets a record.
    for (const std::string& name : order) pairs.push_back(metrics[name]);
    if (MetricHeaderTable* h = header()) {
        size_t count = pairs.size();
        // Trailing glyphs with the same advance need it stored once. Advances 500, 600, 600, 600
        // give a count of 2: two long records, then two side bearings alone.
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

// Names without metrics are passed over here and get default values when Generate asks for them.
void MetricsTable::subset_glyphs(std::vector<std::string>& glyphs) {
    // Held by id, the entries stay where they are and only those of the glyphs are kept.
    if (metrics.keepNamed(glyphs)) return;
    MetricMap kept;
    kept.reserve(glyphs.size());
    for (const std::string& name : glyphs)
        if (const Metric* m = metrics.find(name)) kept.emplace(name, *m);
    metrics.swap(kept);
}

void MetricsTable::MetricMap::assignByNamedId(std::vector<Metric> values, const VTQ_Font_OTF* font) {
    clear();
    m_byId = std::move(values);
    m_font = font;
}

// Marks the entries to keep without moving any, so ids remain valid as indices. Returns false for
// storage by name, which tells the caller to filter by copying.
bool MetricsTable::MetricMap::keepNamed(const std::vector<std::string>& names) {
    if (!m_font) return false;
    std::vector<uint8_t> kept(m_byId.size(), 0);
    size_t count = 0;
    for (const std::string& name : names) {
        const int id = m_font->namedIndex(name);
        // An entry dropped by an earlier subset can't come back, and a name listed twice is
        // counted once. If ids 1 and 4 are kept and the names now give 4, 4 and 7, only 4 stays
        // and the count is 1.
        if (id < 0 || size_t(id) >= m_byId.size() || !(m_kept.empty() || m_kept[size_t(id)]) || kept[size_t(id)]) continue;
        kept[size_t(id)] = 1;
        ++count;
    }
    m_kept.swap(kept);
    m_keptCount = count;
    return true;
}

// An empty m_kept means that no subset was made and every entry counts. The pointer reaches into
// the storage, so it is good only until the map is changed or converted.
const MetricsTable::Metric* MetricsTable::MetricMap::find(const std::string& name) const {
    if (m_font) {
        int id = m_font->namedIndex(name);
        return id >= 0 && size_t(id) < m_byId.size() && (m_kept.empty() || m_kept[size_t(id)]) ? &m_byId[size_t(id)]
                                                                                                : nullptr;
    }
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : &it->second;
}

const MetricsTable::Metric& MetricsTable::MetricMap::at(const std::string& name) const {
    const Metric* m = find(name);
    if (!m) throw std::out_of_range("no metrics for " + name);
    return *m;
}

MetricsTable::Metric& MetricsTable::MetricMap::operator[](const std::string& name) {
    // The cast is sound because this method is not const, so the entry found belongs to a map that
    // may be changed.
    if (const Metric* m = find(name)) return const_cast<Metric&>(*m);
    // A new name has no position in the named order, so the map has to be held by name before it
    // can be added. This ends references into the id storage.
    storeByName();
    return m_byName[name];
}

void MetricsTable::MetricMap::emplace(const std::string& name, const Metric& metric) {
    storeByName();
    // A name already present keeps its first metric.
    m_byName.emplace(name, metric);
}

// Turns id storage into name storage and does nothing if that is already done. Entries dropped by
// a subset are left behind.
void MetricsTable::MetricMap::storeByName() {
    if (!m_font) return;
    // Ids count in the named order, not in the font's current glyph order, which may have been
    // renumbered since.
    const GlyphNames& names = m_font->namedOrder();
    m_byName.reserve(m_byId.size());
    for (size_t i = 0; i < m_byId.size() && i < names.size(); ++i)
        if (m_kept.empty() || m_kept[i]) m_byName.emplace(names[i], m_byId[i]);
    m_byId.clear();
    m_kept.clear();
    m_keptCount = 0;
    // Cleared last, as the names came through it; from here on find looks in m_byName.
    m_font = nullptr;
}

void MetricsTable::MetricMap::clear() {
    m_byId.clear();
    m_kept.clear();
    m_keptCount = 0;
    m_font = nullptr;
    m_byName.clear();
}

// All five members go together: the marks and the font pointer have meaning only for the values
// they were set with.
void MetricsTable::MetricMap::swap(MetricMap& other) {
    m_byId.swap(other.m_byId);
    m_kept.swap(other.m_kept);
    std::swap(m_keptCount, other.m_keptCount);
    std::swap(m_font, other.m_font);
    m_byName.swap(other.m_byName);
}
