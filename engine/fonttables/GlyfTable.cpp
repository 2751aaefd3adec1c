#include "fonttables/GlyfTable.h"

#include "fonttables/LocaTable.h"
#include "fonttables/MaxpTable.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <unordered_set>

namespace {

constexpr uint16_t ARG_1_AND_2_ARE_WORDS = 0x0001;
constexpr uint16_t WE_HAVE_A_SCALE = 0x0008;
constexpr uint16_t MORE_COMPONENTS = 0x0020;
constexpr uint16_t WE_HAVE_AN_X_AND_Y_SCALE = 0x0040;
constexpr uint16_t WE_HAVE_A_TWO_BY_TWO = 0x0080;
constexpr uint32_t kShortLocaLimit = 0x1FFFF;

}  // namespace

void TTGlyph::makeEmpty() {
    length = 0;
    numberOfContours = 0;
    xMin = yMin = xMax = yMax = 0;
    componentNames.clear();
    componentIndexPositions.clear();
}

void TTGlyph::Expend(GlyfTable& table) {
    if (length == 0) {
        numberOfContours = 0;
        return;
    }
    TagStream s(m_bytes, length);
    numberOfContours = s.s16();
    xMin = s.s16();
    yMin = s.s16();
    xMax = s.s16();
    yMax = s.s16();
    if (numberOfContours == -1) ParseComponents(table);
}

void TTGlyph::ParseComponents(GlyfTable& table) {
    componentNames.clear();
    componentIndexPositions.clear();
    TagStream s(m_bytes, length);
    s.seek(10);
    uint32_t pos = 10;
    uint16_t flags = 0;
    do {
        flags = s.u16();
        uint32_t indexPos = pos + 2;
        uint16_t glyphIndex = s.u16();
        uint32_t arguments = (flags & ARG_1_AND_2_ARE_WORDS) ? 4 : 2;
        uint32_t transform = (flags & WE_HAVE_A_SCALE)            ? 2
                             : (flags & WE_HAVE_AN_X_AND_Y_SCALE) ? 4
                             : (flags & WE_HAVE_A_TWO_BY_TWO)     ? 8
                                                                  : 0;
        pos += 4 + arguments + transform;
        // A record that runs past the glyph's bytes or names a glyph the font does not have
        // makes the glyph unreadable.
        if (s.failed() || pos > length || glyphIndex >= table.glyphOrder.size()) {
            makeEmpty();
            return;
        }
        componentIndexPositions.push_back(indexPos);
        componentNames.push_back(table.glyphOrder[glyphIndex]);
        s.seek(pos);
    } while (flags & MORE_COMPONENTS);
}

std::vector<std::string> TTGlyph::GetComponentNames() const {
    return numberOfContours == -1 ? componentNames : std::vector<std::string>();
}

std::vector<uint8_t> TTGlyph::GetGlyphData(GlyfTable& table) const {
    std::vector<uint8_t> data(m_bytes, m_bytes + length);
    if (numberOfContours == -1 && table.font) {
        for (size_t i = 0; i < componentNames.size(); ++i) {
            int id = table.font->GetGlyphID(componentNames[i]);
            uint16_t value = uint16_t(id);
            data[componentIndexPositions[i]] = uint8_t(value >> 8);
            data[componentIndexPositions[i] + 1] = uint8_t(value);
        }
    }
    return data;
}

void GlyfTable::Parse(TagStream* s) {
    if (!font) return;
    DefaultTable* locaTable = font->requireTable("loca");
    if (!locaTable) return;
    const std::vector<uint32_t>& locations = locaTable->AsLocaTable()->locations;
    glyphOrder = font->GetGlyphOrder();
    glyphs.clear();
    glyphs.reserve(locations.size());
    for (size_t i = 0; i + 1 < locations.size(); ++i) {
        // Glyphs past the glyph order have no name and are not kept.
        if (i >= glyphOrder.size()) break;
        uint32_t start = locations[i];
        uint32_t end = locations[i + 1];
        bool inside = start <= end && end <= s->size();
        auto glyph = std::make_shared<TTGlyph>(inside ? s->data() + start : s->data(), inside ? end - start : 0);
        glyphs[glyphOrder[i]] = glyph;
        glyph->Expend(*this);
    }
}

void GlyfTable::closure_glyphs(std::vector<std::string>& list, std::set<uint32_t> /*codes*/) {
    std::set<std::string> all(list.begin(), list.end());
    std::set<std::string> decompose = all;
    while (!decompose.empty()) {
        std::set<std::string> components;
        for (const std::string& name : decompose) {
            auto it = glyphs.find(name);
            if (it == glyphs.end() || !it->second || it->second->numberOfContours != -1) continue;
            for (const std::string& component : it->second->componentNames) components.insert(component);
        }
        decompose.clear();
        for (const std::string& component : components)
            if (all.insert(component).second) decompose.insert(component);
    }
    list.assign(all.begin(), all.end());
}

void GlyfTable::subset_glyphs(std::vector<std::string>& list) {
    std::unordered_map<std::string, std::shared_ptr<TTGlyph>> kept;
    for (const std::string& name : list) {
        auto it = glyphs.find(name);
        kept[name] = it == glyphs.end() ? nullptr : it->second;
    }
    glyphs.swap(kept);
}

void GlyfTable::Generate(std::vector<uint8_t>& bytes) {
    if (!font) return;
    std::vector<std::string> order = font->GetGlyphOrder();
    std::vector<std::string> kept;
    std::vector<const TTGlyph*> outlines;  // null for a glyph written empty
    kept.reserve(order.size());
    outlines.reserve(order.size());
    for (size_t n = 0; n < order.size(); ++n) {
        auto it = glyphs.find(order[n]);
        if (it == glyphs.end()) continue;
        if (!it->second) {
            glyphs.erase(it);
            continue;
        }
        kept.push_back(order[n]);
        bool keep = n < keepMask.size() && keepMask[n];
        outlines.push_back(keep ? it->second.get() : nullptr);
    }
    // Component ids are those of the order being written, so that a name left out above
    // shifts no reference.
    font->SetGlyphOrder(kept);

    uint64_t current = 0;
    size_t odd = 0;
    for (const TTGlyph* g : outlines) {
        if (!g) continue;
        current += g->length;
        if (g->length & 1) ++odd;
    }
    bool pad = current <= kShortLocaLimit && odd > 0 && current + odd <= kShortLocaLimit;
    std::vector<uint32_t> locations;
    locations.reserve(outlines.size() + 1);
    size_t start = bytes.size();
    uint32_t offset = 0;
    for (const TTGlyph* g : outlines) {
        locations.push_back(offset);
        if (!g) continue;
        std::vector<uint8_t> data = g->GetGlyphData(*this);
        bytes.insert(bytes.end(), data.begin(), data.end());
        offset += uint32_t(data.size());
        if (pad && (data.size() & 1)) {
            bytes.push_back(0);
            ++offset;
        }
    }
    locations.push_back(offset);
    if (DefaultTable* loca = font->requireTable("loca")) loca->AsLocaTable()->locations = locations;
    if (DefaultTable* maxp = font->requireTable("maxp")) maxp->AsMaxpTable()->numGlyphs = uint16_t(glyphs.size());
    if (bytes.size() == start) bytes.push_back(0);
}
