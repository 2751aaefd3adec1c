#pragma once

#include "fonttables/GlyphNames.h"
#include "fonttables/SFNTReader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class DefaultTable;
class SFNTWriter;

// The tags that are never written to an output font.
const std::set<std::string>& dropTable();
// Whether a table that has no table object here holds nothing that names a glyph, so that a
// subset may carry it whole. The others (GDEF, GSUB, GPOS, MATH, COLR, VORG, HVAR and the like)
// number the source's glyphs: a subset leaves them out, as it is drawn through its character
// codes and never shaped again.
bool glyphFreeTable(const std::string& tag);

// One sfnt font program in memory, read into table objects by tag, subset and compiled back.
// Used in one sequence: construct over the bytes, FontSubset, GetFontData, GetUnicodes. The
// bytes are borrowed and must stay valid for the life of the object; a directory entry outside
// them makes that table absent. No operation reports an error: callers compare GetUnicodes with
// what they asked for.
class VTQ_Font_OTF {
public:
    VTQ_Font_OTF(const uint8_t* data, size_t length);
    ~VTQ_Font_OTF();
    VTQ_Font_OTF(const VTQ_Font_OTF&) = delete;
    VTQ_Font_OTF& operator=(const VTQ_Font_OTF&) = delete;

    void ReadTable(const std::string& tag);
    void WriteTable(const std::string& tag, std::vector<uint8_t>& bytes);
    void FontSubset(std::vector<uint32_t> unicodes, std::vector<uint32_t> glyphIds);
    std::vector<uint8_t> GetFontData();
    void WriteTableData(const std::string& tag, SFNTWriter& writer);

    std::vector<std::string> GetGlyphOrder();
    // The glyph order without copying it; computed on first use like GetGlyphOrder.
    const std::vector<std::string>& glyphOrder();
    // The glyph order as names made only when looked at; computed on first use like glyphOrder.
    const GlyphNames& glyphNames();
    size_t glyphCount() { return glyphNames().size(); }
    // The current glyph order as a shared list that stays as it is when the order changes, for
    // a table that keeps the names it read against.
    std::shared_ptr<const GlyphNames> sharedGlyphOrder();
    std::vector<std::string> GetGlyphNameFromCmap();
    static std::string MakeGlyphName(uint32_t codePoint);
    // The name of a glyph without a code point: "glyph" and its id, at least five digits.
    static std::string TemporaryGlyphName(uint32_t glyphId);
    void SetGlyphOrder(std::vector<std::string> order);
    // Changes with every new glyph order, so that a table can tell whether the order it read
    // against is still the font's.
    uint64_t glyphOrderVersion() const { return m_glyphOrderVersion; }
    // True when the current glyph order is the one named from the character map, where every
    // name is given once.
    bool glyphNamesUnique() const { return m_uniqueNames; }
    // The id of a name in the order named from the character map, when that order was the
    // font's at glyphOrderVersion() == version: -1 for a name it does not hold, -2 when the
    // version is not the named order's.
    // The order named from the character map; empty before it is named.
    const GlyphNames& namedOrder() const {
        static const GlyphNames none;
        return m_namedOrder ? *m_namedOrder : none;
    }
    // The id of a name in the order named from the character map, -1 for a name it does not
    // hold or before the glyphs are named.
    int namedIndex(const std::string& name) const { return m_namedOrder ? namedGlyphID(name) : -1; }
    int namedOrderID(const std::string& name, uint64_t version) const {
        return !m_namedOrder || version != m_namedVersion ? -2 : namedGlyphID(name);
    }
    int GetGlyphID(const std::string& name);
    // Each name of the current glyph order to its last position, built once for each order.
    const std::unordered_map<std::string, int>& lastGlyphPositions();
    // By id in the named order: the last position of that glyph's name in the current order, 0
    // where the current order does not hold it; built once for each order.
    const std::vector<int>& namedIdPositions();
    std::set<uint32_t> GetUnicodes();

    // The registered table object of a tag, or null.
    DefaultTable* table(const std::string& tag) const;
    // The table object of a tag, reading it first when it is not registered; null when absent.
    DefaultTable* requireTable(const std::string& tag);
    const std::map<std::string, std::shared_ptr<DefaultTable>>& tables() const { return m_tables; }
    const SFNTReader& reader() const { return m_reader; }

    static bool isKnownTag(const std::string& tag);
    // True while the glyphs are being named from the character map.
    bool namingGlyphs() const { return m_naming; }

private:
    void unregisterTable(const std::string& tag);
    void nameGlyphsFromCmap();
    // Drops every table object and the glyph order: the font is written and asked as it was read.
    void resetToSource();

    SFNTReader m_reader;
    std::map<std::string, std::shared_ptr<DefaultTable>> m_tables;
    // Shared with the tables that keep the order they read against; replaced, never changed
    // (but for names made when first looked at).
    std::shared_ptr<const GlyphNames> m_glyphOrder;
    const GlyphNames& order() const {
        static const GlyphNames none;
        return m_glyphOrder ? *m_glyphOrder : none;
    }
    // Name to first glyph id, built on demand for the current glyph order.
    std::unordered_map<std::string, int> m_glyphIds;
    bool m_glyphIdsValid = false;
    std::unordered_map<std::string, int> m_lastPositions;
    bool m_lastPositionsValid = false;
    std::vector<int> m_namedIdPositions;
    uint64_t m_namedIdPositionsVersion = 0;
    bool m_namedIdPositionsValid = false;
    uint64_t m_glyphOrderVersion = 0;
    bool m_uniqueNames = false;
    // The named order; its code points and ids, ascending, let a name be found from its
    // spelling without a map of names.
    std::shared_ptr<const GlyphNames> m_namedOrder;
    uint64_t m_namedVersion = 0;
    int namedGlyphID(const std::string& name) const;
    // Set while the glyphs are being named from the character map.
    bool m_naming = false;
    // Set when the font could not be subset and is written as it was read.
    bool m_keepSource = false;
    // Set once the glyphs were subset: tables that number them and are not rebuilt stay out.
    bool m_subset = false;
    // The 'CFF ' table of a subset by characters as the outline cutter wrote it; empty when the
    // table object writes it.
    std::vector<uint8_t> m_cutOutlines;
    bool leftOut(const std::string& tag) const;
};
