/*
 * Reads and writes the glyph count, followed by the limits unless the version is 0.5.
 */
#include "fonttables/MaxpTable.h"

#include "fonttables/VTQ_Font_OTF.h"

void MaxpTable::Parse(TagStream* s) {
    version = s->u32();
    numGlyphs = s->u16();
    if (version == kVersion05) return;
    for (uint16_t& limit : limits) limit = s->u16();
}

void MaxpTable::Generate(std::vector<uint8_t>& b) {
    // Taken from the font at writing time; the count read stands only when no font is set.
    if (font) numGlyphs = uint16_t(font->glyphCount());
    if (version != kVersion05) version = 0x00010000;
    WriteByte(b, version);
    WriteByte(b, numGlyphs);
    if (version == kVersion05) return;
    for (uint16_t limit : limits) WriteByte(b, limit);
}
