/*
 * Reads and writes the 36-byte metric header: a 4-byte version, fifteen 16-bit fields and a 16-bit
 * count.
 */
#include "fonttables/HheaTable.h"

void MetricHeaderTable::Parse(TagStream* s) {
    version = s->u32();
    for (uint16_t& field : fields) field = s->u16();
    numberOfMetrics = s->u16();
}

void MetricHeaderTable::Generate(std::vector<uint8_t>& b) {
    // Emptying the buffer first keeps a repeated call from appending a second header.
    b.clear();
    WriteByte(b, version);
    for (uint16_t field : fields) WriteByte(b, field);
    WriteByte(b, numberOfMetrics);
}
