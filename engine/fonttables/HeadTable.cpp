/*
 * Reads and writes the header as one fixed run of 54 bytes, from the stream's current position.
 * Parse and Generate must name the fields in the same order, and the declared type of each field
 * decides how many bytes it takes, so changing a type shifts everything after it.
 */
#include "fonttables/HeadTable.h"

void HeadTable::Parse(TagStream* s) {
    majorVersion = s->u16();
    minorVersion = s->u16();
    fontRevisionHigh = s->u16();
    fontRevisionLow = s->u16();
    checkSumAdjustment = s->u32();
    magicNumber = s->u32();
    flags = s->u16();
    unitsPerEm = s->u16();
    created = s->u64();
    modified = s->u64();
    xMin = s->s16();
    yMin = s->s16();
    xMax = s->s16();
    yMax = s->s16();
    macStyle = s->u16();
    lowestRecPPEM = s->u16();
    fontDirectionHint = s->s16();
    indexToLocFormat = s->s16();
    glyphDataFormat = s->s16();
}

void HeadTable::Generate(std::vector<uint8_t>& b) {
    WriteByte(b, majorVersion);
    WriteByte(b, minorVersion);
    WriteByte(b, fontRevisionHigh);
    WriteByte(b, fontRevisionLow);
    // Written as held. The value depends on the bytes of the whole font file, so it can't be
    // worked out here.
    WriteByte(b, checkSumAdjustment);
    WriteByte(b, magicNumber);
    WriteByte(b, flags);
    WriteByte(b, unitsPerEm);
    WriteByte(b, created);
    WriteByte(b, modified);
    WriteByte(b, xMin);
    WriteByte(b, yMin);
    WriteByte(b, xMax);
    WriteByte(b, yMax);
    WriteByte(b, macStyle);
    WriteByte(b, lowestRecPPEM);
    WriteByte(b, fontDirectionHint);
    WriteByte(b, indexToLocFormat);
    WriteByte(b, glyphDataFormat);
}
