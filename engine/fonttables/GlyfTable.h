#pragma once

#include "fonttables/DefaultTable.h"
#include "fonttables/GlyphNames.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class GlyfTable;

// One glyph's TrueType outline, kept as the bytes it was read with. Only composite glyphs are
// looked into, for their components; simple outlines are copied byte for byte.
class TTGlyph {
public:
    // The glyph's bytes are borrowed from the font program.
    TTGlyph(const uint8_t* bytes, uint32_t byteLength) : length(byteLength), m_bytes(bytes) {}

    void Expend(GlyfTable& table);
    // Expend once, on first use.
    void expandOnce(GlyfTable& table) {
        if (!m_expanded) Expend(table);
    }
    bool IsComposite() const { return numberOfContours == -1; }
    bool IsVarComposite() const { return numberOfContours == -2; }
    void ParseComponents(GlyfTable& table);
    std::vector<std::string> GetComponentNames() const;
    // The glyph's bytes with every component's glyphIndex set to its id in the font's current
    // glyph order (0xFFFF for a component that the order no longer holds).
    std::vector<uint8_t> GetGlyphData(GlyfTable& table) const;

    uint32_t length;
    // Set for a glyph that could not be read within its bytes and is kept empty.
    bool unreadable = false;
    int16_t numberOfContours = 0;
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::vector<std::string> componentNames;
    std::vector<uint32_t> componentIndexPositions;

private:
    // A glyph that cannot be read within its bytes is kept as an empty glyph.
    void makeEmpty();
    const uint8_t* m_bytes;
    bool m_expanded = false;
};

// The outlines of a TrueType font by glyph name. Generating renumbers composite references to
// the new glyph ids, sets the font's new glyph order, the 'loca' offsets and the 'maxp' count.
// The outlines are held by their position in the glyph order they were read against, and each
// glyph is looked into when it is first reached.
class GlyfTable : public DefaultTable {
public:
    explicit GlyfTable(std::string tableTag) : DefaultTable(std::move(tableTag), {"fvar"}) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    void closure_glyphs(std::vector<std::string>& glyphs, std::set<uint32_t> codes) override;
    void subset_glyphs(std::vector<std::string>& glyphs) override;
    GlyfTable* AsGlyfTable() override { return this; }

    // The outline of a glyph name, looked into; null for a name this table does not hold. Of a
    // name the glyph order gives twice the last outline stands.
    TTGlyph* glyph(const std::string& name, size_t positionHint = SIZE_MAX);

    // The number of outlines read, by position in glyphOrder().
    size_t outlineCount() const { return m_outlines.size(); }
    // After subset_glyphs: each listed name to its outline, or null where there is none.
    std::unordered_map<std::string, TTGlyph*> subsetGlyphs;
    bool subsetDone = false;
    // The glyph order the components were read against.
    const GlyphNames& glyphOrder() const { return m_readOrder ? *m_readOrder : m_noNames; }
    // One bit per position of the font's glyph order: clear writes that glyph empty.
    std::vector<bool> keepMask;
    // After Generate: one bit per glyph of the order written, clear where the glyph went out
    // without the outline it was read with (its keep bit clear, or unreadable), so that a table
    // holding per-point data for it leaves that data out.
    std::vector<bool> outlineWritten;

private:
    // The outline at a position, made when it is first reached.
    TTGlyph* outlineAt(size_t at);
    // The position of a name among the outlines, -1 when absent.
    int position(const std::string& name, size_t positionHint);
    // The names of the outlines read; as many as outlines when every name is given once.
    size_t distinctNames();

    // The glyph data, the outlines' offsets into it as read, and each outline once reached.
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    std::vector<uint32_t> m_locations;
    std::vector<std::unique_ptr<TTGlyph>> m_outlines;
    std::shared_ptr<const GlyphNames> m_readOrder;
    const GlyphNames m_noNames;
    uint64_t m_orderVersion = 0;
    bool m_uniqueNames = false;
    // Name to last position, built only when the font's order can no longer tell.
    std::unordered_map<std::string, int> m_positions;
    bool m_positionsBuilt = false;
};
