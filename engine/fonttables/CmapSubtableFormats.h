#pragma once

#include "fonttables/CmapTable.h"

#include <map>
#include <memory>
#include <utility>

// The character map subtable formats that are read and written: 0 (byte encoding), 4 (segment
// mapping to deltas), 6 (trimmed table) and 12 (segmented coverage). Generate rebuilds the
// whole subtable from the mapping alone, in this library's own layout.

class cmap_format_0 : public CmapSubtable {
public:
    cmap_format_0(uint16_t platformID, uint16_t encodingID) : CmapSubtable(0, platformID, encodingID) {}
    cmap_format_0* Ascmap_format_0() override { return this; }
    std::shared_ptr<CmapSubtable> clone() const override { return std::make_shared<cmap_format_0>(*this); }
    void Parse() override;
    void Generate(std::vector<uint8_t>& bytes) override;
};

class cmap_format_4 : public CmapSubtable {
public:
    cmap_format_4(uint16_t platformID, uint16_t encodingID) : CmapSubtable(4, platformID, encodingID) {}
    cmap_format_4* Ascmap_format_4() override { return this; }
    std::shared_ptr<CmapSubtable> clone() const override { return std::make_shared<cmap_format_4>(*this); }
    void Parse() override;
    void Generate(std::vector<uint8_t>& bytes) override;
};

class cmap_format_6 : public CmapSubtable {
public:
    cmap_format_6(uint16_t platformID, uint16_t encodingID) : CmapSubtable(6, platformID, encodingID) {}
    cmap_format_6* Ascmap_format_6() override { return this; }
    std::shared_ptr<CmapSubtable> clone() const override { return std::make_shared<cmap_format_6>(*this); }
    void Parse() override;
    void Generate(std::vector<uint8_t>& bytes) override;
};

class cmap_format_12 : public CmapSubtable {
public:
    cmap_format_12(uint16_t platformID, uint16_t encodingID) : CmapSubtable(12, platformID, encodingID) {}
    cmap_format_12* Ascmap_format_12() override { return this; }
    std::shared_ptr<CmapSubtable> clone() const override { return std::make_shared<cmap_format_12>(*this); }
    void ParseHeader() override;
    void Parse() override;
    void Generate(std::vector<uint8_t>& bytes) override;

    static std::vector<uint32_t> ComputeGIDs(uint32_t startGlyphID, uint32_t count);
    static bool IsInSameRun(uint32_t glyphID, uint32_t lastGlyphID, uint32_t charCode, uint32_t lastCharCode);

    uint16_t reserved = 0;
    uint32_t nGroups = 0;
};

// Divides one run of consecutive codes into segments whose glyphs run on (idDelta alone) and
// segments stored through glyphIdArray: the extra segment starts and every segment's end.
std::pair<std::vector<int>, std::vector<int>> splitRange(int startCode, int endCode,
                                                         const std::map<int, int>& codeToGlyph);
