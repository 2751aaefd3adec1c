#pragma once

#include "fonttables/DefaultTable.h"

// The PostScript table, kept as bytes; a subset keeps only its version 3.0 header, without
// glyph names.
class PostTable : public DefaultTable {
public:
    explicit PostTable(std::string tableTag) : DefaultTable(std::move(tableTag)) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    void prune_post_subset() override;
    PostTable* AsPostTable() override { return this; }

    std::vector<uint8_t> data;
};
