#pragma once

#include "fonttables/DefaultTable.h"
#include "fonttables/GlyphNames.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

class cmap_format_0;
class cmap_format_4;
class cmap_format_6;
class cmap_format_12;

// A character map's code-to-name mapping, ascending by code, held in one array: a font maps
// thousands of codes in each of several subtables, read several times while glyphs are named.
// Read while the glyphs are being named, the entries hold glyph ids and take their names from
// the named order only when they are first looked at, so that the many a subset drops are never
// named.
class CodeToNameMap {
public:
    using value_type = std::pair<uint32_t, std::string>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    CodeToNameMap() = default;
    CodeToNameMap(std::initializer_list<value_type> entries);
    // Entries in any order; of a code given twice the last one stays.
    explicit CodeToNameMap(std::vector<value_type> entries);

    iterator begin() { return named().begin(); }
    iterator end() { return named().end(); }
    const_iterator begin() const { return named().begin(); }
    const_iterator end() const { return named().end(); }
    const value_type& front() const { return named().front(); }
    const value_type& back() const { return named().back(); }
    size_t size() const { return m_byId ? m_ids.size() : m_entries.size(); }
    bool empty() const { return size() == 0; }
    void clear();
    void swap(CodeToNameMap& other);

    const_iterator find(uint32_t code) const;
    size_t count(uint32_t code) const { return find(code) == end() ? 0 : 1; }
    const std::string& at(uint32_t code) const;
    std::string& operator[](uint32_t code);
    bool operator==(const CodeToNameMap& other) const { return named() == other.named(); }

    // Entries by glyph id, ascending and unique by code; their names are empty until nameFrom.
    void assignIds(std::vector<std::pair<uint32_t, uint32_t>> codeIds);
    // The names of entries held by id: the name at each id in names.
    void nameFrom(std::shared_ptr<const GlyphNames> names);
    bool holdsIds() const { return m_byId; }
    // The (code, glyph id) entries while held by id.
    const std::vector<std::pair<uint32_t, uint32_t>>& ids() const { return m_ids; }
    // Whether two lists of (code, glyph id) entries are the same.
    static bool sameIds(const std::vector<std::pair<uint32_t, uint32_t>>& a,
                        const std::vector<std::pair<uint32_t, uint32_t>>& b);
    // The order entries held by id take their names from; null before nameFrom.
    const GlyphNames* names() const { return m_names.get(); }
    // The glyph id of a code while held by id, or null.
    const uint32_t* idOf(uint32_t code) const;
    // The name an entry held by id gets.
    const std::string& nameOfId(uint32_t id) const;
    // Of entries held by id, the entries given instead, named from the same order.
    void replaceIds(std::vector<std::pair<uint32_t, uint32_t>> codeIds) {
        if (m_byId) m_ids = std::move(codeIds);
    }
    // Of entries held by id, keeps those whose id keep(id) holds.
    template <typename Keep>
    void keepIds(Keep&& keep) {
        m_ids.erase(std::remove_if(m_ids.begin(), m_ids.end(), [&](const auto& entry) { return !keep(entry.second); }),
                    m_ids.end());
    }
    // Each code with the glyph its name has in the font's current order (its last position
    // there, 0 for a name the order does not hold), ascending; entries held by id stay so.
    std::vector<std::pair<uint32_t, uint32_t>> currentGlyphs(VTQ_Font_OTF* font) const;
    // The name of a code, or null; entries held by id stay so.
    const std::string* nameOf(uint32_t code) const;
    // Calls f(code) for each code, ascending; entries held by id stay so.
    template <typename F>
    void forEachCode(F&& f) const {
        if (m_byId)
            for (const auto& entry : m_ids) f(entry.first);
        else
            for (const auto& entry : m_entries) f(entry.first);
    }

private:
    // The entries with their names, naming entries held by id first.
    std::vector<value_type>& named() const;

    mutable std::vector<value_type> m_entries;
    mutable std::vector<std::pair<uint32_t, uint32_t>> m_ids;
    mutable bool m_byId = false;
    mutable std::shared_ptr<const GlyphNames> m_names;
};

// One encoding record's character map, held by glyph name: indices become names against the
// font's glyph order when read, and names become indices against the order current when written.
class CmapSubtable {
public:
    CmapSubtable(uint16_t format, uint16_t platformID, uint16_t encodingID)
        : format(format), platformID(platformID), encodingID(encodingID) {}
    virtual ~CmapSubtable() = default;

    virtual cmap_format_4* Ascmap_format_4() { return nullptr; }
    virtual cmap_format_6* Ascmap_format_6() { return nullptr; }
    virtual cmap_format_12* Ascmap_format_12() { return nullptr; }
    virtual cmap_format_0* Ascmap_format_0() { return nullptr; }
    virtual void ParseHeader();
    virtual void Parse() = 0;
    virtual void Generate(std::vector<uint8_t>& bytes) = 0;
    // A copy of this subtable, read already, for another encoding record on the same bytes.
    virtual std::shared_ptr<CmapSubtable> clone() const = 0;

    static std::shared_ptr<CmapSubtable> newSubtable(uint16_t format, uint16_t platformID, uint16_t encodingID);
    bool IsUnicode() const;

    uint16_t format;
    uint16_t platformID;
    uint16_t encodingID;
    uint32_t length = 0;
    uint32_t language = 0;
    uint32_t offset = 0;
    CodeToNameMap codeToName;
    TagStream* stream = nullptr;  // only while parsing
    VTQ_Font_OTF* font = nullptr;
    // Hostile subtables can list the same codes many times over (overlapping format 4
    // segments, format 12 groups over the whole code space, many records on one subtable):
    // Parse reads at most codeLimit codes and tells how many it read. The codes of one table's
    // subtables together stay within kMaxCodesRead, twice what a font mapping every Unicode
    // value in two subtables needs.
    static constexpr size_t kMaxCodesRead = 4 * 0x110000;
    size_t codeLimit = kMaxCodesRead;
    size_t codesRead = 0;
};

// Codes and glyph ids as parallel lists to a code-to-name map; glyph 0 and ids outside the
// glyph order give no entry. While the font's glyphs are being named the map holds glyph ids,
// to be named once the order is known.
CodeToNameMap make_cmap(VTQ_Font_OTF* font, const std::vector<uint32_t>& codes, const std::vector<uint32_t>& glyphIds);
// The same from (code, glyph id) pairs, in the order read.
CodeToNameMap make_cmap(VTQ_Font_OTF* font, std::vector<std::pair<uint32_t, uint32_t>> codeIds);
// Glyph name to its last position in the font's current glyph order; valid until the order changes.
const std::unordered_map<std::string, int>& getReverseGlyphMap(VTQ_Font_OTF* font);

class CmapTable : public DefaultTable {
public:
    explicit CmapTable(std::string tableTag) : DefaultTable(std::move(tableTag)) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    void prune_pre_subset() override;
    void closure_glyphs(std::vector<std::string>& glyphs, std::set<uint32_t> codes) override;
    void subset_glyphs(std::vector<std::string>& glyphs) override;
    CmapTable* AsCmapTable() override { return this; }

    // Each glyph name to the smallest code point a Unicode subtable maps to it.
    std::map<std::string, uint32_t> buildReversed() const;
    std::set<uint32_t> GetUnicodes() const;

    uint16_t version = 0;
    uint16_t numTables = 0;
    std::vector<std::shared_ptr<CmapSubtable>> subtables;
};
