#pragma once

#include "fonttables/DefaultTable.h"
#include "fonttables/GlyphNames.h"

#include <map>
#include <memory>
#include <utility>

// One kerning subtable. Format 0 holds its pairs by glyph name; every other format is kept as
// the bytes it was read with.
class kern_format {
public:
    virtual ~kern_format() = default;
    virtual void Parse(TagStream* stream) = 0;
    virtual void Generate(std::vector<uint8_t>& bytes) = 0;
    static std::shared_ptr<kern_format> newKernFormat(uint8_t format);

    uint8_t format = 0;
    uint8_t coverage = 0;
    uint16_t tupleIndex = 0;
    bool appleForm = false;
    VTQ_Font_OTF* font = nullptr;

    // A pair as read: the glyph ids index pairGlyphOrder, the glyph order the pairs were read
    // against, so that the pair's names are pairGlyphOrder[left] and pairGlyphOrder[right].
    struct Pair {
        uint16_t left = 0;
        uint16_t right = 0;
        int16_t value = 0;
    };
    // The pairs in reading order; of a pair of names read twice the last value stands.
    std::vector<Pair> kernPairs;
    std::shared_ptr<const GlyphNames> pairGlyphOrder;
    // The number of distinct pairs of names.
    size_t distinctPairs() const;
};

class kern_format_0 : public kern_format {
public:
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
};

class kern_format_unknow : public kern_format {
public:
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    std::vector<uint8_t> rawData;
};

// The 'kern' table in either published form, the OpenType form (16-bit header) or the Apple
// form (32-bit header), written back in the form it was read in.
class KernTable : public DefaultTable {
public:
    explicit KernTable(std::string tableTag) : DefaultTable(std::move(tableTag)) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    void prune_pre_subset() override;
    void subset_glyphs(std::vector<std::string>& glyphs) override;
    KernTable* AsKernTable() override { return this; }

    std::vector<std::shared_ptr<kern_format>> subtables;
    bool appleForm = false;
    uint32_t version = 0;
};
