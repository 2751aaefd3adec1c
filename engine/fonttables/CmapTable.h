#pragma once

#include "fonttables/DefaultTable.h"

#include <map>
#include <memory>
#include <unordered_map>

class cmap_format_0;
class cmap_format_4;
class cmap_format_6;
class cmap_format_12;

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

    static std::shared_ptr<CmapSubtable> newSubtable(uint16_t format, uint16_t platformID, uint16_t encodingID);
    bool IsUnicode() const;

    uint16_t format;
    uint16_t platformID;
    uint16_t encodingID;
    uint32_t length = 0;
    uint32_t language = 0;
    uint32_t offset = 0;
    std::map<uint32_t, std::string> codeToName;
    TagStream* stream = nullptr;  // only while parsing
    VTQ_Font_OTF* font = nullptr;
};

// Codes and glyph ids as parallel lists to a code-to-name map; glyph 0 and ids outside the
// glyph order give no entry.
std::map<uint32_t, std::string> make_cmap(VTQ_Font_OTF* font, const std::vector<uint32_t>& codes,
                                          const std::vector<uint32_t>& glyphIds);
// Glyph name to its last position in the font's current glyph order.
std::unordered_map<std::string, int> getReverseGlyphMap(VTQ_Font_OTF* font);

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
