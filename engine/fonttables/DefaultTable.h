#pragma once

#include "fonttables/SFNT.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class VTQ_Font_OTF;
class CFFTable;
class CmapTable;
class MaxpTable;
class HmtxTable;
class VmtxTable;
class HheaTable;
class VheaTable;
class GlyfTable;
class LocaTable;
class HeadTable;
class GvarTable;
class PostTable;
class HdmxTable;
class KernTable;

// Base of every table object of the font table library: parsing, generating, and the hooks the
// subsetter calls. Tables key per-glyph data by glyph name and turn names back into ids against
// the font's glyph order current when they generate.
class DefaultTable {
public:
    explicit DefaultTable(std::string tableTag, std::vector<std::string> deps = {})
        : dependencies(std::move(deps)), tag(std::move(tableTag)) {}
    virtual ~DefaultTable() = default;

    virtual void Parse(TagStream* stream) = 0;
    virtual void Generate(std::vector<uint8_t>& bytes) = 0;
    virtual void prune_pre_subset() {}
    virtual void closure_glyphs(std::vector<std::string>& /*glyphs*/, std::set<uint32_t> /*codes*/) {}
    virtual void subset_glyphs(std::vector<std::string>& /*glyphs*/) {}
    virtual void prune_post_subset() {}

    virtual CFFTable* AsCFFTable() { return nullptr; }
    virtual CmapTable* AsCmapTable() { return nullptr; }
    virtual MaxpTable* AsMaxpTable() { return nullptr; }
    virtual HmtxTable* AsHmtxTable() { return nullptr; }
    virtual VmtxTable* AsVmtxTable() { return nullptr; }
    virtual HheaTable* AsHheaTable() { return nullptr; }
    virtual VheaTable* AsVheaTable() { return nullptr; }
    virtual GlyfTable* AsGlyfTable() { return nullptr; }
    virtual LocaTable* AsLocaTable() { return nullptr; }
    virtual HeadTable* AsHeadTable() { return nullptr; }
    virtual GvarTable* AsGvarTable() { return nullptr; }
    virtual PostTable* AsPostTable() { return nullptr; }
    virtual HdmxTable* AsHdmxTable() { return nullptr; }
    virtual KernTable* AsKernTable() { return nullptr; }
    virtual DefaultTable* AsEBDTTable() { return nullptr; }
    virtual DefaultTable* AsEBLCTable() { return nullptr; }

    std::vector<std::string> dependencies;
    std::string tag;
    // The font that owns this table, for the tables that need it; not owned.
    VTQ_Font_OTF* font = nullptr;
};
