/*
 * Holds the header fields as plain public values, so that other tables can read or adjust them
 * between Parse and Generate.
 */
#pragma once

#include "fonttables/DefaultTable.h"

// The font header, every field kept; 'loca' sets indexToLocFormat before it is written.
class HeadTable : public DefaultTable {
public:
    explicit HeadTable(std::string tableTag) : DefaultTable(std::move(tableTag), {"maxp", "loca", "CFF "}) {}
    void Parse(TagStream* stream) override;
    void Generate(std::vector<uint8_t>& bytes) override;
    HeadTable* AsHeadTable() override { return this; }

    uint16_t majorVersion = 0, minorVersion = 0;
    uint16_t fontRevisionHigh = 0, fontRevisionLow = 0;
    // The checksum adjustment starts at byte 8 of the written table, after four 16-bit fields.
    uint32_t checkSumAdjustment = 0, magicNumber = 0;
    uint16_t flags = 0, unitsPerEm = 0;
    uint64_t created = 0, modified = 0;
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t macStyle = 0, lowestRecPPEM = 0;
    // An indexToLocFormat of 0 means 'loca' holds halved 16-bit offsets, and 1 means 32-bit ones.
    int16_t fontDirectionHint = 0, indexToLocFormat = 0, glyphDataFormat = 0;
};
