/*
 * Turns the outline table of a font into glyphs that are looked up by name, cut down to a subset
 * and written back with their composite references renumbered. Parse only takes the offsets and
 * the glyph order; an outline is made on first lookup and its header read then. closure_glyphs has
 * to run before subset_glyphs, because lookups afterwards see the subset alone. Generate gives the
 * font its new glyph order, appends the outlines and hands new offsets to loca and the glyph count
 * to maxp.
 */
#include "fonttables/GlyfTable.h"

#include "fonttables/LocaTable.h"
#include "fonttables/MaxpTable.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr uint16_t ARG_1_AND_2_ARE_WORDS = 0x0001;
constexpr uint16_t WE_HAVE_A_SCALE = 0x0008;
constexpr uint16_t MORE_COMPONENTS = 0x0020;
constexpr uint16_t WE_HAVE_AN_X_AND_Y_SCALE = 0x0040;
constexpr uint16_t WE_HAVE_A_TWO_BY_TWO = 0x0080;
// Short loca entries hold offset / 2 in 16 bits, so the highest offset they can express is 0xFFFF
// * 2 = 131070; an even total that passes this limit fits.
constexpr uint32_t kShortLocaLimit = 0x1FFFF;

}  // namespace

// With length 0 the glyph is written without bytes, and the unreadable flag makes Generate report
// it as not written in outlineWritten.
void TTGlyph::makeEmpty() {
    unreadable = true;
    length = 0;
    numberOfContours = 0;
    xMin = yMin = xMax = yMax = 0;
    componentNames.clear();
    componentIndexPositions.clear();
}

void TTGlyph::Expend(GlyfTable& table) {
    m_expanded = true;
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
    // Just the value -1 is taken as composite; for other counts the component lists stay as they
    // are.
    if (numberOfContours == -1) ParseComponents(table);
}

// Walks the component records that follow the 10-byte header. A first record with flags 0x0021 has
// its glyphIndex at 12, two 16-bit arguments and no transform, so the next record starts at 10 + 4
// + 4 = 18.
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
        // A transform is one, two or four 16-bit values; the first matching flag decides when
        // several are set.
        uint32_t transform = (flags & WE_HAVE_A_SCALE)            ? 2
                             : (flags & WE_HAVE_AN_X_AND_Y_SCALE) ? 4
                             : (flags & WE_HAVE_A_TWO_BY_TWO)     ? 8
                                                                  : 0;
        pos += 4 + arguments + transform;
        // A record that runs past the glyph's bytes or names a glyph the font does not have
        // makes the glyph unreadable.
        if (s.failed() || pos > length || glyphIndex >= table.glyphOrder().size()) {
            makeEmpty();
            return;
        }
        componentIndexPositions.push_back(indexPos);
        componentNames.push_back(table.glyphOrder()[glyphIndex]);
        // Just 4 bytes of the record have been read, so the seek skips its arguments and
        // transform.
        s.seek(pos);
    } while (flags & MORE_COMPONENTS);
}

std::vector<std::string> TTGlyph::GetComponentNames() const {
    return numberOfContours == -1 ? componentNames : std::vector<std::string>();
}

// Works on a copy, so the source bytes stay unchanged. Ids come from the font's current order,
// which is why Generate sets the new order first; id 300 is stored as the bytes 0x01, 0x2C.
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
    m_readOrder = font->sharedGlyphOrder();
    const GlyphNames& glyphOrder = *m_readOrder;
    m_orderVersion = font->glyphOrderVersion();
    m_uniqueNames = font->glyphNamesUnique();
    m_positions.clear();
    m_positionsBuilt = false;
    subsetGlyphs.clear();
    subsetDone = false;
    // Glyphs past the glyph order have no name and are not kept.
    size_t count = locations.empty() ? 0 : std::min(locations.size() - 1, glyphOrder.size());
    m_data = s->data();
    m_size = s->size();
    // One offset more than there are outlines is kept, since each outline ends where the next
    // begins: 5 offsets and 3 names give 3 outlines and 4 offsets.
    m_locations.assign(locations.begin(), locations.begin() + long(count ? count + 1 : 0));
    m_outlines.clear();
    m_outlines.resize(count);
}

// The table owns the outline, and the pointer holds until Parse clears the list. A range that is
// reversed or passes the table's end yields an empty, unreadable outline, not null, so the glyph
// keeps its place.
TTGlyph* GlyfTable::outlineAt(size_t at) {
    std::unique_ptr<TTGlyph>& outline = m_outlines[at];
    if (!outline) {
        uint32_t start = m_locations[at];
        uint32_t end = m_locations[at + 1];
        bool inside = start <= end && end <= m_size;
        outline = std::make_unique<TTGlyph>(inside ? m_data + start : m_data, inside ? end - start : 0);
        outline->unreadable = !inside;
    }
    return outline.get();
}

// Tries the hint, then the font's own lookup, where -2 means that it has no answer, and last a map
// built on first need. In the map a repeated name leads to its last position: A, B, A gives 2 for
// A.
int GlyfTable::position(const std::string& name, size_t positionHint) {
    if (m_uniqueNames) {
        if (positionHint < m_outlines.size() && glyphOrder()[positionHint] == name) return int(positionHint);
        // Read against the named order: the font finds a name's id there from its spelling.
        int id = font ? font->namedOrderID(name, m_orderVersion) : -2;
        if (id != -2) return id >= 0 && size_t(id) < m_outlines.size() ? id : -1;
    }
    if (!m_positionsBuilt) {
        m_positions.reserve(m_outlines.size());
        for (size_t i = 0; i < m_outlines.size(); ++i) m_positions[glyphOrder()[i]] = int(i);
        m_positionsBuilt = true;
    }
    auto it = m_positions.find(name);
    return it == m_positions.end() ? -1 : it->second;
}

size_t GlyfTable::distinctNames() {
    if (m_uniqueNames) return m_outlines.size();
    // Called just to have the map built; the result is not needed.
    position(std::string(), SIZE_MAX);
    return m_positions.size();
}

TTGlyph* GlyfTable::glyph(const std::string& name, size_t positionHint) {
    TTGlyph* g = nullptr;
    if (subsetDone) {
        auto it = subsetGlyphs.find(name);
        g = it == subsetGlyphs.end() ? nullptr : it->second;
    } else {
        int at = position(name, positionHint);
        g = at < 0 ? nullptr : outlineAt(size_t(at));
    }
    if (g) g->expandOnce(*this);
    return g;
}

// Adds components level by level until a round brings no new name. Since just newly added names
// are looked into, composites that refer to each other still end the loop. The list comes back
// sorted and without duplicates.
void GlyfTable::closure_glyphs(std::vector<std::string>& list, std::set<uint32_t> /*codes*/) {
    std::set<std::string> all(list.begin(), list.end());
    // The names still to look into, in name order; they point into the set, whose elements stay.
    std::vector<const std::string*> decompose;
    decompose.reserve(all.size());
    for (const std::string& name : all) decompose.push_back(&name);
    while (!decompose.empty()) {
        std::set<std::string> components;
        for (const std::string* name : decompose) {
            TTGlyph* g = glyph(*name);
            if (!g || g->numberOfContours != -1) continue;
            for (const std::string& component : g->componentNames) components.insert(component);
        }
        decompose.clear();
        for (const std::string& component : components) {
            auto [at, added] = all.insert(component);
            if (added) decompose.push_back(&*at);
        }
    }
    list.assign(all.begin(), all.end());
}

void GlyfTable::subset_glyphs(std::vector<std::string>& list) {
    std::unordered_map<std::string, TTGlyph*> kept;
    kept.reserve(list.size());
    // The lookups come before the swap because glyph() searches subsetGlyphs once subsetDone is
    // set. A name without an outline is stored as null, and Generate erases it if it meets it in
    // the glyph order.
    for (const std::string& name : list) kept[name] = glyph(name);
    subsetGlyphs.swap(kept);
    subsetDone = true;
}

void GlyfTable::Generate(std::vector<uint8_t>& bytes) {
    if (!font) return;
    std::vector<std::string> order = font->GetGlyphOrder();
    std::vector<std::string> kept;
    std::vector<const TTGlyph*> written;  // null for a glyph written empty
    kept.reserve(order.size());
    written.reserve(order.size());
    for (size_t n = 0; n < order.size(); ++n) {
        TTGlyph* g = nullptr;
        if (subsetDone) {
            auto it = subsetGlyphs.find(order[n]);
            if (it == subsetGlyphs.end()) continue;
            if (!it->second) {
                subsetGlyphs.erase(it);
                continue;
            }
            g = it->second;
            g->expandOnce(*this);
        } else {
            g = glyph(order[n], n);
            if (!g) continue;
        }
        kept.push_back(order[n]);
        // The mask is indexed by the position in the old order, not in kept. An unmasked glyph
        // keeps its id but gets no bytes, so its two offsets are equal.
        bool keep = n < keepMask.size() && keepMask[n];
        written.push_back(keep ? g : nullptr);
    }
    size_t glyphCount = subsetDone ? subsetGlyphs.size() : distinctNames();
    // Component ids are those of the order being written, so that a name left out above
    // shifts no reference.
    font->SetGlyphOrder(kept);

    uint64_t current = 0;
    size_t odd = 0;
    for (const TTGlyph* g : written) {
        if (!g) continue;
        current += g->length;
        if (g->length & 1) ++odd;
    }
    // Short offsets must be even, so odd glyphs get a zero byte if the total still fits. Lengths 5
    // and 8 give 13 + 1 = 14 and the offsets 0, 6, 14.
    bool pad = current <= kShortLocaLimit && odd > 0 && current + odd <= kShortLocaLimit;
    std::vector<uint32_t> locations;
    locations.reserve(written.size() + 1);
    size_t start = bytes.size();
    uint32_t offset = 0;
    for (const TTGlyph* g : written) {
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
    // The closing offset marks the end of the last glyph.
    locations.push_back(offset);
    outlineWritten.assign(written.size(), false);
    for (size_t k = 0; k < written.size(); ++k) outlineWritten[k] = written[k] && !written[k]->unreadable;
    if (DefaultTable* loca = font->requireTable("loca")) loca->AsLocaTable()->locations = locations;
    if (DefaultTable* maxp = font->requireTable("maxp")) maxp->AsMaxpTable()->numGlyphs = uint16_t(glyphCount);
    // Keeps the table from being empty when no glyph has bytes; the offsets don't count this byte.
    if (bytes.size() == start) bytes.push_back(0);
}
