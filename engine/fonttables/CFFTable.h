#pragma once

#include "fonttables/DefaultTable.h"
#include "fonttables/VTQ_Font_CFF.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The 'CFF ' table of a font with PostScript outlines. Subsetting keeps the charstrings of the
// kept glyphs byte for byte, and every subr, Private DICT and Font DICT of the source; the
// written charset, CharStrings and FDSelect follow the font object's glyph order, the order
// 'hmtx' and 'cmap' are written in. A glyph built with endchar's accented-character form keeps
// its base and accent glyphs. Data that cannot be read, or a program that cannot be written
// consistently, leaves the font as it is (see valid()).
class CFFTable : public DefaultTable {
public:
    explicit CFFTable(std::string tag) : DefaultTable(std::move(tag)) {}

    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    void prune_pre_subset() override {}
    void closure_glyphs(std::vector<std::string>& glyphs, std::set<uint32_t> codes) override;
    void subset_glyphs(std::vector<std::string>& glyphs) override;
    void prune_post_subset() override {}
    CFFTable* AsCFFTable() override { return this; }

    // The first font's CharStrings glyph names.
    std::vector<std::string> GetGlyphOrder() const;
    // False when the CFF data could not be read whole, or the subset could not be written.
    bool valid() const { return m_valid; }
    // Writes the subset program once and keeps it; false when it could not be written
    // consistently.
    bool compile();

    VTQ_Font_CFF cff;

private:
    // The source glyph of a name of the font's glyph order before subsetting.
    int sourceGlyph(const std::string& name) const;

    TagStream m_stream;
    bool m_valid = false;
    bool m_compiled = false;
    std::vector<uint8_t> m_bytes;
    std::unordered_map<std::string, uint32_t> m_sourceIds;
};
