#include "fonttables/PostTable.h"

void PostTable::Parse(TagStream* s) {
    s->seek(0);
    data = s->bytes(s->size());
}

void PostTable::Generate(std::vector<uint8_t>& b) { b.insert(b.end(), data.begin(), data.end()); }

void PostTable::prune_post_subset() {
    // A table shorter than its header is not extended with bytes that were never read.
    if (data.size() >= 2) {
        data[0] = 0x00;
        data[1] = 0x03;
    }
    if (data.size() > 32) data.resize(32);
}
