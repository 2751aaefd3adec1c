#include "fonttables/KernTable.h"

#include "fonttables/VTQ_Font_OTF.h"

#include <unordered_map>
#include <unordered_set>

std::shared_ptr<kern_format> kern_format::newKernFormat(uint8_t format) {
    std::shared_ptr<kern_format> subtable;
    if (format == 0)
        subtable = std::make_shared<kern_format_0>();
    else
        subtable = std::make_shared<kern_format_unknow>();
    subtable->format = format;
    return subtable;
}

void kern_format_0::Parse(TagStream* s) {
    if (appleForm) {
        s->u32();
        coverage = s->u8();
        s->u8();
        tupleIndex = s->u16();
    } else {
        s->u16();
        s->u16();
        s->u8();
        coverage = s->u8();
        tupleIndex = 0;
    }
    uint16_t nPairs = s->u16();
    s->u16();
    s->u16();
    s->u16();
    const std::vector<std::string> empty;
    const std::vector<std::string>& order = font ? font->glyphOrder() : empty;
    for (uint32_t i = 0; i < nPairs && !s->failed(); ++i) {
        uint16_t left = s->u16();
        uint16_t right = s->u16();
        int16_t value = s->s16();
        if (s->failed()) break;
        // A pair naming a glyph the font does not have is left out.
        if (left >= order.size() || right >= order.size()) continue;
        kernPairs[{order[left], order[right]}] = value;
    }
}

void kern_format_0::Generate(std::vector<uint8_t>& bytes) {
    uint16_t nPairs = uint16_t(kernPairs.size());
    uint16_t entrySelector = 0;
    while (nPairs > 1 && (2u << entrySelector) <= nPairs) ++entrySelector;
    uint32_t searchRange = 6u << entrySelector;
    int32_t rangeShift = int32_t(6 * nPairs) - int32_t(searchRange);
    if (rangeShift < 0) rangeShift = 0;

    std::unordered_map<std::string, uint16_t> ids;
    if (font) {
        const std::vector<std::string>& order = font->glyphOrder();
        for (size_t i = 0; i < order.size(); ++i) ids[order[i]] = uint16_t(i);
    }
    auto idOf = [&](const std::string& name) -> uint16_t {
        auto it = ids.find(name);
        return it == ids.end() ? 0 : it->second;
    };
    std::map<std::pair<uint16_t, uint16_t>, int16_t> pairs;
    for (const auto& [names, value] : kernPairs) pairs[{idOf(names.first), idOf(names.second)}] = value;

    std::vector<uint8_t> body;
    WriteByte(body, nPairs);
    WriteByte(body, uint16_t(searchRange));
    WriteByte(body, entrySelector);
    WriteByte(body, uint16_t(rangeShift));
    for (const auto& [key, value] : pairs) {
        WriteByte(body, key.first);
        WriteByte(body, key.second);
        WriteByte(body, value);
    }
    if (appleForm) {
        WriteByte(bytes, uint32_t(8 + body.size()));
        bytes.push_back(coverage);
        bytes.push_back(format);
        WriteByte(bytes, tupleIndex);
    } else {
        WriteByte(bytes, uint16_t(0));
        WriteByte(bytes, uint16_t(6 + body.size()));
        bytes.push_back(format);
        bytes.push_back(coverage);
    }
    bytes.insert(bytes.end(), body.begin(), body.end());
}

void kern_format_unknow::Parse(TagStream* s) {
    uint64_t start = s->tell();
    uint32_t length;
    if (appleForm) {
        length = s->u32();
    } else {
        s->u16();
        length = s->u16();
    }
    s->seek(start);
    rawData = s->bytes(length);
}

void kern_format_unknow::Generate(std::vector<uint8_t>& bytes) { bytes.insert(bytes.end(), rawData.begin(), rawData.end()); }

void KernTable::Parse(TagStream* s) {
    subtables.clear();
    s->seek(0);
    version = s->u16();
    uint32_t nTables = s->u16();
    appleForm = false;
    if (s->size() >= 8 && version == 1) {
        s->seek(0);
        version = s->u32();
        nTables = s->u32();
        appleForm = true;
    }
    for (uint32_t i = 0; i < nTables; ++i) {
        // Past the table's bytes every subtable would read as an empty format 0 one, which
        // pruning removes: stop there instead of making up to 2^32 of them.
        if (s->exhausted()) break;
        uint64_t start = s->tell();
        uint8_t format;
        if (appleForm) {
            s->u32();
            s->u8();
            format = s->u8();
        } else {
            s->u16();
            s->u16();
            format = s->u8();
            s->u8();
        }
        std::shared_ptr<kern_format> subtable = kern_format::newKernFormat(format);
        subtable->appleForm = appleForm;
        subtable->font = font;
        s->seek(start);
        subtable->Parse(s);
        // A subtable that claims no bytes would be read again and again from the same place.
        if (s->tell() <= start) break;
        subtables.push_back(subtable);
    }
}

void KernTable::Generate(std::vector<uint8_t>& bytes) {
    if (appleForm) {
        WriteByte(bytes, version);
        WriteByte(bytes, uint32_t(subtables.size()));
    } else {
        WriteByte(bytes, uint16_t(version));
        WriteByte(bytes, uint16_t(subtables.size()));
    }
    for (const auto& subtable : subtables) {
        std::vector<uint8_t> one;
        subtable->Generate(one);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
}

void KernTable::prune_pre_subset() {
    std::vector<std::shared_ptr<kern_format>> kept;
    for (const auto& subtable : subtables)
        if (!subtable->kernPairs.empty()) kept.push_back(subtable);
    subtables.swap(kept);
}

void KernTable::subset_glyphs(std::vector<std::string>& glyphs) {
    std::unordered_set<std::string> keep(glyphs.begin(), glyphs.end());
    for (const auto& subtable : subtables) {
        for (auto it = subtable->kernPairs.begin(); it != subtable->kernPairs.end();) {
            if (keep.count(it->first.first) && keep.count(it->first.second))
                ++it;
            else
                it = subtable->kernPairs.erase(it);
        }
    }
}
