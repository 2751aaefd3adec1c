#include "fonttables/CmapTable.h"

#include "fonttables/CmapSubtableFormats.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

CodeToNameMap::CodeToNameMap(std::initializer_list<value_type> entries) : CodeToNameMap(std::vector<value_type>(entries)) {}

CodeToNameMap::CodeToNameMap(std::vector<value_type> entries) : m_entries(std::move(entries)) {
    if (std::is_sorted(m_entries.begin(), m_entries.end(),
                       [](const value_type& a, const value_type& b) { return a.first <= b.first; }))
        return;
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const value_type& a, const value_type& b) { return a.first < b.first; });
    // Of equal codes the last one given stays.
    std::vector<value_type> unique;
    unique.reserve(m_entries.size());
    for (value_type& entry : m_entries) {
        if (!unique.empty() && unique.back().first == entry.first)
            unique.back() = std::move(entry);
        else
            unique.push_back(std::move(entry));
    }
    m_entries.swap(unique);
}

std::vector<CodeToNameMap::value_type>& CodeToNameMap::named() const {
    if (m_byId) {
        m_entries.clear();
        m_entries.reserve(m_ids.size());
        for (const auto& [code, id] : m_ids) m_entries.emplace_back(code, nameOfId(id));
        m_ids = {};
        m_names.reset();
        m_byId = false;
    }
    return m_entries;
}

void CodeToNameMap::clear() {
    m_entries.clear();
    m_ids.clear();
    m_names.reset();
    m_byId = false;
}

void CodeToNameMap::swap(CodeToNameMap& other) {
    m_entries.swap(other.m_entries);
    m_ids.swap(other.m_ids);
    std::swap(m_byId, other.m_byId);
    m_names.swap(other.m_names);
}

void CodeToNameMap::assignIds(std::vector<std::pair<uint32_t, uint32_t>> codeIds) {
    clear();
    m_ids = std::move(codeIds);
    m_byId = true;
}

bool CodeToNameMap::sameIds(const std::vector<std::pair<uint32_t, uint32_t>>& a,
                            const std::vector<std::pair<uint32_t, uint32_t>>& b) {
    // Compared as bytes: a pair of two 32-bit values has no padding.
    static_assert(sizeof(std::pair<uint32_t, uint32_t>) == 8);
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * 8) == 0);
}

void CodeToNameMap::nameFrom(std::shared_ptr<const GlyphNames> names) {
    if (m_byId) m_names = std::move(names);
}

const std::string& CodeToNameMap::nameOfId(uint32_t id) const {
    static const std::string none;
    return m_names && id < m_names->size() ? (*m_names)[id] : none;
}

std::vector<std::pair<uint32_t, uint32_t>> CodeToNameMap::currentGlyphs(VTQ_Font_OTF* font) const {
    std::vector<std::pair<uint32_t, uint32_t>> glyphs;
    glyphs.reserve(size());
    if (m_byId && font && m_names.get() == &font->namedOrder()) {
        // Named from the font's named order: its ids tell the positions without the names.
        const std::vector<int>& positions = font->namedIdPositions();
        for (const auto& [code, id] : m_ids) glyphs.emplace_back(code, id < positions.size() ? uint32_t(positions[id]) : 0);
        return glyphs;
    }
    const std::unordered_map<std::string, int>& reverse = getReverseGlyphMap(font);
    auto glyphOf = [&](const std::string& name) {
        auto it = reverse.find(name);
        return it == reverse.end() ? 0u : uint32_t(it->second);
    };
    if (m_byId)
        for (const auto& [code, id] : m_ids) glyphs.emplace_back(code, glyphOf(nameOfId(id)));
    else
        for (const auto& [code, name] : m_entries) glyphs.emplace_back(code, glyphOf(name));
    return glyphs;
}

const uint32_t* CodeToNameMap::idOf(uint32_t code) const {
    if (!m_byId) return nullptr;
    auto it = std::lower_bound(m_ids.begin(), m_ids.end(), code,
                               [](const std::pair<uint32_t, uint32_t>& entry, uint32_t c) { return entry.first < c; });
    return it != m_ids.end() && it->first == code ? &it->second : nullptr;
}

const std::string* CodeToNameMap::nameOf(uint32_t code) const {
    if (m_byId) {
        const uint32_t* id = idOf(code);
        return id ? &nameOfId(*id) : nullptr;
    }
    auto it = find(code);
    return it == end() ? nullptr : &it->second;
}

CodeToNameMap::const_iterator CodeToNameMap::find(uint32_t code) const {
    std::vector<value_type>& entries = named();
    auto it = std::lower_bound(entries.begin(), entries.end(), code,
                               [](const value_type& entry, uint32_t c) { return entry.first < c; });
    return it != entries.end() && it->first == code ? it : entries.end();
}

const std::string& CodeToNameMap::at(uint32_t code) const {
    auto it = find(code);
    if (it == end()) throw std::out_of_range("no such code");
    return it->second;
}

std::string& CodeToNameMap::operator[](uint32_t code) {
    named();
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), code,
                               [](const value_type& entry, uint32_t c) { return entry.first < c; });
    if (it == m_entries.end() || it->first != code) it = m_entries.insert(it, value_type(code, std::string()));
    return it->second;
}

CodeToNameMap make_cmap(VTQ_Font_OTF* font, const std::vector<uint32_t>& codes, const std::vector<uint32_t>& glyphIds) {
    size_t n = codes.size() < glyphIds.size() ? codes.size() : glyphIds.size();
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    pairs.reserve(n);
    for (size_t i = 0; i < n; ++i) pairs.emplace_back(codes[i], glyphIds[i]);
    return make_cmap(font, std::move(pairs));
}

CodeToNameMap make_cmap(VTQ_Font_OTF* font, std::vector<std::pair<uint32_t, uint32_t>> pairs) {
    if (!font) return {};
    const GlyphNames& order = font->glyphNames();
    const uint32_t glyphCount = uint32_t(std::min<size_t>(order.size(), UINT32_MAX));
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const auto& entry) { return entry.second == 0 || entry.second >= glyphCount; }),
                pairs.end());
    // Ascending by code; of a code given twice the last one stays (as CodeToNameMap keeps it).
    if (!std::is_sorted(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first <= b.first; })) {
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<uint32_t, uint32_t>> unique;
        unique.reserve(pairs.size());
        for (const auto& entry : pairs) {
            if (!unique.empty() && unique.back().first == entry.first)
                unique.back() = entry;
            else
                unique.push_back(entry);
        }
        pairs.swap(unique);
    }
    if (font->namingGlyphs()) {
        CodeToNameMap byId;
        byId.assignIds(std::move(pairs));
        return byId;
    }
    std::vector<CodeToNameMap::value_type> entries;
    entries.reserve(pairs.size());
    for (const auto& [code, glyph] : pairs) entries.emplace_back(code, order[glyph]);
    return CodeToNameMap(std::move(entries));
}

const std::unordered_map<std::string, int>& getReverseGlyphMap(VTQ_Font_OTF* font) {
    static const std::unordered_map<std::string, int> none;
    return font ? font->lastGlyphPositions() : none;
}

std::shared_ptr<CmapSubtable> CmapSubtable::newSubtable(uint16_t format, uint16_t platformID, uint16_t encodingID) {
    switch (format) {
    case 0: return std::make_shared<cmap_format_0>(platformID, encodingID);
    case 4: return std::make_shared<cmap_format_4>(platformID, encodingID);
    case 6: return std::make_shared<cmap_format_6>(platformID, encodingID);
    case 12: return std::make_shared<cmap_format_12>(platformID, encodingID);
    default: return nullptr;
    }
}

bool CmapSubtable::IsUnicode() const {
    return platformID == 0 || (platformID == 3 && (encodingID == 0 || encodingID == 1 || encodingID == 10));
}

void CmapSubtable::ParseHeader() {
    stream->seek(offset);
    format = stream->u16();
    length = stream->u16();
    language = stream->u16();
}

void CmapTable::Parse(TagStream* s) {
    subtables.clear();
    size_t budget = CmapSubtable::kMaxCodesRead;
    std::map<uint32_t, std::shared_ptr<CmapSubtable>> readAt;
    s->seek(0);
    version = s->u16();
    numTables = s->u16();
    for (uint32_t i = 0; i < numTables; ++i) {
        s->seek(4 + 8 * i);
        uint16_t platformID = s->u16();
        uint16_t encodingID = s->u16();
        uint32_t offset = s->u32();
        s->seek(offset);
        uint16_t format = s->u16();
        uint32_t length;
        if (format == 8 || format == 10 || format == 12 || format == 13) {
            s->seek(uint64_t(offset) + 4);
            length = s->u32();
        } else if (format == 14) {
            s->seek(uint64_t(offset) + 2);
            length = s->u32();
        } else {
            s->seek(uint64_t(offset) + 2);
            length = s->u16();
        }
        if (length == 0) break;
        // Records often share one subtable (Unicode's platform and Windows' on the same
        // bytes): read whole once, it is copied for the others, as reading it again gives.
        auto same = readAt.find(offset);
        if (same != readAt.end() && same->second->format == format && same->second->codesRead < same->second->codeLimit &&
            same->second->codesRead <= budget) {
            std::shared_ptr<CmapSubtable> copy = same->second->clone();
            copy->platformID = platformID;
            copy->encodingID = encodingID;
            copy->codeLimit = budget;
            subtables.push_back(copy);
            budget -= std::min(budget, copy->codesRead);
            if (budget == 0) break;
            continue;
        }
        std::shared_ptr<CmapSubtable> subtable = CmapSubtable::newSubtable(format, platformID, encodingID);
        if (!subtable) continue;
        subtable->offset = offset;
        subtable->stream = s;
        subtable->font = font;
        subtable->codeLimit = budget;
        subtables.push_back(subtable);
        subtable->Parse();
        subtable->stream = nullptr;
        readAt[offset] = subtable;
        budget -= std::min(budget, subtable->codesRead);
        if (budget == 0) break;
    }
}

void CmapTable::Generate(std::vector<uint8_t>& bytes) {
    bytes.clear();
    numTables = uint16_t(subtables.size());
    WriteByte(bytes, version);
    WriteByte(bytes, numTables);
    std::vector<uint8_t> data;
    uint32_t base = 4 + 8 * uint32_t(numTables);
    for (const auto& subtable : subtables) {
        std::vector<uint8_t> one;
        subtable->Generate(one);
        WriteByte(bytes, subtable->platformID);
        WriteByte(bytes, subtable->encodingID);
        WriteByte(bytes, uint32_t(base + data.size()));
        data.insert(data.end(), one.begin(), one.end());
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
}

void CmapTable::prune_pre_subset() {
    std::vector<std::shared_ptr<CmapSubtable>> kept;
    for (const auto& subtable : subtables)
        if (subtable->format != 0) kept.push_back(subtable);
    subtables.swap(kept);
    numTables = uint16_t(subtables.size());
}

void CmapTable::closure_glyphs(std::vector<std::string>& glyphs, std::set<uint32_t> codes) {
    // The names the codes map to, each once and in name order; gathered as pointers into the
    // maps, which stay as they are meanwhile.
    // Entries that take their names from the named order, whose names are all different, are
    // told apart by id: a glyph that several subtables map is sorted once.
    std::vector<const std::string*> names;
    const GlyphNames* named = font ? &font->namedOrder() : nullptr;
    std::vector<uint8_t> seen;
    for (const auto& subtable : subtables) {
        if (!subtable->IsUnicode()) continue;
        const CodeToNameMap& map = subtable->codeToName;
        if (map.holdsIds() && map.names() == named) {
            seen.resize(named->size(), 0);
            for (uint32_t code : codes) {
                const uint32_t* id = map.idOf(code);
                if (!id) continue;
                if (*id >= seen.size()) {
                    names.push_back(&map.nameOfId(*id));
                } else if (!seen[*id]) {
                    seen[*id] = 1;
                    names.push_back(&map.nameOfId(*id));
                }
            }
            continue;
        }
        for (uint32_t code : codes)
            if (const std::string* name = map.nameOf(code)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    names.erase(std::unique(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a == *b; }),
                names.end());
    glyphs.reserve(glyphs.size() + names.size());
    for (const std::string* name : names) glyphs.push_back(*name);
}

void CmapTable::subset_glyphs(std::vector<std::string>& glyphs) {
    // The kept names as a set, made only for a map that does not take its names from the
    // named order.
    std::unordered_set<std::string> keep;
    bool keepMade = false;
    auto keeps = [&](const std::string& name) {
        if (!keepMade) {
            keep.insert(glyphs.begin(), glyphs.end());
            keepMade = true;
        }
        return keep.count(name) > 0;
    };
    // The glyphs kept, by id in the named order (whose names are all different): entries that
    // take their names from it are kept by id, and only those kept are ever named.
    const GlyphNames* named = font ? &font->namedOrder() : nullptr;
    std::vector<uint8_t> keepId(named ? named->size() : 0, 0);
    for (const std::string& name : glyphs) {
        int id = font ? font->namedIndex(name) : -1;
        if (id >= 0) keepId[size_t(id)] = true;
    }
    // Records often share one subtable, read for each: of entries equal to an earlier
    // subtable's the same ones stay. Compared with the first few only, so that hostile tables of
    // many records cost no more than filtering each.
    constexpr size_t kCompared = 4;
    std::vector<int> sameAs(subtables.size(), -1);
    std::vector<size_t> compared;
    for (size_t i = 0; i < subtables.size(); ++i) {
        const CodeToNameMap& map = subtables[i]->codeToName;
        if (!map.holdsIds() || map.names() != named) continue;
        for (size_t j : compared)
            if (CodeToNameMap::sameIds(subtables[j]->codeToName.ids(), map.ids())) {
                sameAs[i] = int(j);
                break;
            }
        if (sameAs[i] < 0 && compared.size() < kCompared) compared.push_back(i);
    }
    std::vector<std::shared_ptr<CmapSubtable>> kept;
    for (size_t i = 0; i < subtables.size(); ++i) {
        const auto& subtable = subtables[i];
        CodeToNameMap& map = subtable->codeToName;
        if (sameAs[i] >= 0) {
            map.replaceIds(subtables[size_t(sameAs[i])]->codeToName.ids());
        } else if (map.holdsIds() && map.names() == named) {
            map.keepIds([&](uint32_t id) { return id < keepId.size() ? keepId[id] != 0 : keeps(map.nameOfId(id)); });
        } else if (map.holdsIds()) {
            map.keepIds([&](uint32_t id) { return keeps(map.nameOfId(id)); });
        } else {
            std::vector<CodeToNameMap::value_type> entries;
            for (auto& entry : map)
                if (keeps(entry.second)) entries.push_back(std::move(entry));
            map = CodeToNameMap(std::move(entries));
        }
        if (!map.empty()) kept.push_back(subtable);
    }
    subtables.swap(kept);
    numTables = uint16_t(subtables.size());
}

std::map<std::string, uint32_t> CmapTable::buildReversed() const {
    std::map<std::string, uint32_t> reversed;
    for (const auto& subtable : subtables) {
        if (!subtable->IsUnicode()) continue;
        for (const auto& [code, name] : subtable->codeToName) {
            auto [it, inserted] = reversed.emplace(name, code);
            if (!inserted && code < it->second) it->second = code;
        }
    }
    return reversed;
}

std::set<uint32_t> CmapTable::GetUnicodes() const {
    // Each subtable's codes ascend: merged into one list and put into the set in order, which
    // builds it in linear time.
    std::vector<uint32_t> codes;
    for (const auto& subtable : subtables) {
        if (!subtable->IsUnicode()) continue;
        const size_t from = codes.size();
        subtable->codeToName.forEachCode([&](uint32_t code) { codes.push_back(code); });
        std::inplace_merge(codes.begin(), codes.begin() + long(from), codes.end());
    }
    return std::set<uint32_t>(codes.begin(), codes.end());
}
