#pragma once

#include "fonttables/DefaultTable.h"

// The offsets of the outlines in 'glyf', in bytes whatever the stored format; writing picks the
// short format when it can hold them and records the choice in 'head'.
class LocaTable : public DefaultTable {
public:
    explicit LocaTable(std::string tableTag) : DefaultTable(std::move(tableTag), {"glyf"}) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    LocaTable* AsLocaTable() override { return this; }

    std::vector<uint32_t> locations;
};
