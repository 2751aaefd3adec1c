#include "fonttables/KernTable.h"

#include "fonttables/VTQ_Font_OTF.h"

#include <algorithm>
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
    const GlyphNames empty;
    std::shared_ptr<const GlyphNames> names = font ? font->sharedGlyphOrder() : nullptr;
    const GlyphNames& order = names ? *names : empty;
    kernPairs.clear();
    kernPairs.reserve(nPairs);
    for (uint32_t i = 0; i < nPairs && !s->failed(); ++i) {
        uint16_t left = s->u16();
        uint16_t right = s->u16();
        int16_t value = s->s16();
        if (s->failed()) break;
        // A pair naming a glyph the font does not have is left out.
        if (left >= order.size() || right >= order.size()) continue;
        kernPairs.push_back({left, right, value});
    }
    // The names are looked up by id only for the pairs that stay.
    if (!kernPairs.empty()) pairGlyphOrder = std::move(names);
}

namespace {

// Whether two pairs name the same two glyphs.
bool sameNames(const GlyphNames& names, const kern_format::Pair& a, const kern_format::Pair& b) {
    return (a.left == b.left || names[a.left] == names[b.left]) && (a.right == b.right || names[a.right] == names[b.right]);
}

// Name order of two pairs: by left name, then right name.
bool namesBefore(const GlyphNames& names, const kern_format::Pair& a, const kern_format::Pair& b) {
    if (a.left != b.left) {
        int c = names[a.left].compare(names[b.left]);
        if (c != 0) return c < 0;
    }
    if (a.right == b.right) return false;
    return names[a.right] < names[b.right];
}

}  // namespace

size_t kern_format::distinctPairs() const {
    if (kernPairs.empty() || !pairGlyphOrder) return 0;
    const GlyphNames& pairNames = *pairGlyphOrder;
    // Ids name glyphs one to one unless the glyph order repeats a name: count by ids, and by
    // names only then.
    auto byIds = [](const Pair& a, const Pair& b) { return a.left != b.left ? a.left < b.left : a.right < b.right; };
    // Pairs are most often read in id order already: counted in place then.
    const bool inOrder = std::is_sorted(kernPairs.begin(), kernPairs.end(), byIds);
    std::vector<Pair> copy;
    if (!inOrder) {
        copy = kernPairs;
        std::sort(copy.begin(), copy.end(), byIds);
    }
    const std::vector<Pair>& sorted = inOrder ? kernPairs : copy;
    bool repeated = false;
    // The order named from the character map gives every name once.
    if (!font || pairGlyphOrder.get() != &font->namedOrder()) {
        std::vector<bool> used(pairNames.size(), false);
        std::unordered_set<std::string> names;
        for (const Pair& p : sorted)
            for (uint16_t id : {p.left, p.right})
                if (!used[id]) {
                    used[id] = true;
                    if (!names.insert(pairNames[id]).second) repeated = true;
                }
    }
    if (repeated) {
        std::vector<Pair> byNames = kernPairs;
        std::sort(byNames.begin(), byNames.end(),
                  [&](const Pair& a, const Pair& b) { return namesBefore(pairNames, a, b); });
        size_t count = 0;
        for (size_t i = 0; i < byNames.size(); ++i)
            if (i == 0 || !sameNames(pairNames, byNames[i - 1], byNames[i])) ++count;
        return count;
    }
    size_t count = 0;
    for (size_t i = 0; i < sorted.size(); ++i)
        if (i == 0 || byIds(sorted[i - 1], sorted[i])) ++count;
    return count;
}

void kern_format_0::Generate(std::vector<uint8_t>& bytes) {
    uint16_t nPairs = uint16_t(distinctPairs());
    uint16_t entrySelector = 0;
    while (nPairs > 1 && (2u << entrySelector) <= nPairs) ++entrySelector;
    uint32_t searchRange = 6u << entrySelector;
    int32_t rangeShift = int32_t(6 * nPairs) - int32_t(searchRange);
    if (rangeShift < 0) rangeShift = 0;

    // Each name's last position in the current order, 0 for a name it does not hold.
    static const std::unordered_map<std::string, int> noIds;
    const std::unordered_map<std::string, int>* ids = nullptr;
    static const GlyphNames none;
    const GlyphNames& pairNames = pairGlyphOrder ? *pairGlyphOrder : none;
    std::vector<int32_t> newId(pairNames.size(), -1);
    // Read against the named order, the pairs' ids give the new ones without their names.
    const std::vector<int>* positions =
        font && pairGlyphOrder.get() == &font->namedOrder() ? &font->namedIdPositions() : nullptr;
    auto idOf = [&](uint16_t source) -> uint16_t {
        if (newId[source] < 0) {
            if (positions) {
                newId[source] = source < positions->size() ? uint16_t((*positions)[source]) : 0;
            } else {
                if (!ids) ids = font ? &font->lastGlyphPositions() : &noIds;
                auto it = ids->find(pairNames[source]);
                newId[source] = it == ids->end() ? 0 : uint16_t(it->second);
            }
        }
        return uint16_t(newId[source]);
    };
    // Written by new ids; where two pairs of names come to the same ids the one later in name
    // order stands, and of one pair of names read twice the later value.
    struct Entry {
        uint16_t left, right;
        size_t index;
    };
    // Sorted by new ids as one key each with the read position below them, which keeps pairs
    // of the same ids in the order read; only those are then put in name order.
    std::vector<uint64_t> keys;
    keys.reserve(kernPairs.size());
    for (size_t i = 0; i < kernPairs.size(); ++i)
        keys.push_back((uint64_t(idOf(kernPairs[i].left)) << 48) | (uint64_t(idOf(kernPairs[i].right)) << 32) | i);
    std::sort(keys.begin(), keys.end());
    std::vector<Entry> entries;
    entries.reserve(keys.size());
    for (uint64_t key : keys) entries.push_back({uint16_t(key >> 48), uint16_t(key >> 32), size_t(uint32_t(key))});
    for (size_t from = 0; from < entries.size();) {
        size_t to = from + 1;
        while (to < entries.size() && entries[to].left == entries[from].left && entries[to].right == entries[from].right) ++to;
        if (to - from > 1)
            std::stable_sort(entries.begin() + long(from), entries.begin() + long(to), [&](const Entry& a, const Entry& b) {
                return namesBefore(pairNames, kernPairs[a.index], kernPairs[b.index]);
            });
        from = to;
    }

    std::vector<uint8_t> body;
    WriteByte(body, nPairs);
    WriteByte(body, uint16_t(searchRange));
    WriteByte(body, entrySelector);
    WriteByte(body, uint16_t(rangeShift));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && entries[i + 1].left == entries[i].left && entries[i + 1].right == entries[i].right)
            continue;
        WriteByte(body, entries[i].left);
        WriteByte(body, entries[i].right);
        WriteByte(body, kernPairs[entries[i].index].value);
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
    std::unordered_set<std::string> keep;
    bool keepMade = false;
    // Of the named order, the kept glyphs by id: its names are found from their spelling.
    const GlyphNames* named = font ? &font->namedOrder() : nullptr;
    std::vector<int8_t> keptNamed;
    for (const auto& subtable : subtables) {
        // Whether each glyph of the order the pairs were read against stays, looked up once.
        if (subtable->kernPairs.empty() || !subtable->pairGlyphOrder) continue;
        const GlyphNames& names = *subtable->pairGlyphOrder;
        std::vector<int8_t> kept(names.size(), -1);
        if (&names == named) {
            if (keptNamed.empty()) {
                keptNamed.assign(names.size(), 0);
                for (const std::string& name : glyphs) {
                    int id = font->namedIndex(name);
                    if (id >= 0 && size_t(id) < keptNamed.size()) keptNamed[size_t(id)] = 1;
                }
            }
            kept = keptNamed;
        } else if (!keepMade) {
            keep.insert(glyphs.begin(), glyphs.end());
            keepMade = true;
        }
        auto stays = [&](uint16_t id) {
            if (kept[id] < 0) kept[id] = keep.count(names[id]) ? 1 : 0;
            return kept[id] == 1;
        };
        std::vector<kern_format::Pair>& pairs = subtable->kernPairs;
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [&](const kern_format::Pair& p) { return !(stays(p.left) && stays(p.right)); }),
                    pairs.end());
    }
}
