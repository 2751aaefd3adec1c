#pragma once

#include "fonttables/DefaultTable.h"

// The PostScript table, kept as bytes; a subset keeps only its version 3.0 header, without
// glyph names. Until then the table is written from the font's bytes, which the font object
// borrows for its life: its glyph names can be most of a large font's size.
class PostTable : public DefaultTable {
public:
    explicit PostTable(std::string tableTag) : DefaultTable(std::move(tableTag)) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    void prune_post_subset() override;
    PostTable* AsPostTable() override { return this; }

    // The table's bytes: the source's, or the header a subset keeps.
    std::vector<uint8_t> bytes() const;

private:
    const uint8_t* m_source = nullptr;
    size_t m_sourceSize = 0;
    bool m_pruned = false;
    std::vector<uint8_t> m_header;
};
