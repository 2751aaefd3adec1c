#include "fonttables/CmapTable.h"

#include "fonttables/CmapSubtableFormats.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <unordered_set>

std::map<uint32_t, std::string> make_cmap(VTQ_Font_OTF* font, const std::vector<uint32_t>& codes,
                                          const std::vector<uint32_t>& glyphIds) {
    std::map<uint32_t, std::string> result;
    if (!font) return result;
    const std::vector<std::string>& order = font->glyphOrder();
    size_t n = codes.size() < glyphIds.size() ? codes.size() : glyphIds.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t glyph = glyphIds[i];
        if (glyph == 0 || glyph >= order.size()) continue;
        // Subtables list their codes in ascending order: append without searching.
        if (result.empty() || codes[i] > result.rbegin()->first)
            result.emplace_hint(result.end(), codes[i], order[glyph]);
        else
            result[codes[i]] = order[glyph];
    }
    return result;
}

std::unordered_map<std::string, int> getReverseGlyphMap(VTQ_Font_OTF* font) {
    std::unordered_map<std::string, int> result;
    if (!font) return result;
    const std::vector<std::string>& order = font->glyphOrder();
    result.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) result[order[i]] = int(i);
    return result;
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
        std::shared_ptr<CmapSubtable> subtable = CmapSubtable::newSubtable(format, platformID, encodingID);
        if (!subtable) continue;
        subtable->offset = offset;
        subtable->stream = s;
        subtable->font = font;
        subtables.push_back(subtable);
        subtable->Parse();
        subtable->stream = nullptr;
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
    std::set<std::string> names;
    for (const auto& subtable : subtables) {
        if (!subtable->IsUnicode()) continue;
        for (uint32_t code : codes) {
            auto it = subtable->codeToName.find(code);
            if (it != subtable->codeToName.end()) names.insert(it->second);
        }
    }
    glyphs.insert(glyphs.end(), names.begin(), names.end());
}

void CmapTable::subset_glyphs(std::vector<std::string>& glyphs) {
    std::unordered_set<std::string> keep(glyphs.begin(), glyphs.end());
    std::vector<std::shared_ptr<CmapSubtable>> kept;
    for (const auto& subtable : subtables) {
        std::map<uint32_t, std::string> mapping;
        for (auto& [code, name] : subtable->codeToName)
            if (keep.count(name)) mapping.emplace_hint(mapping.end(), code, std::move(name));
        subtable->codeToName.swap(mapping);
        if (!subtable->codeToName.empty()) kept.push_back(subtable);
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
    std::set<uint32_t> codes;
    for (const auto& subtable : subtables)
        if (subtable->IsUnicode())
            for (const auto& entry : subtable->codeToName) codes.insert(entry.first);
    return codes;
}
