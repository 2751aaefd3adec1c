/*
 * Hands out glyph names from one of three states: a list given whole, a blank order, or a named
 * order that works its names out from code points. Single lookups in the named order go through
 * makeName and are remembered one by one, while all() builds the complete list in one pass and
 * switches later lookups to it. Both routes must therefore number the alternates of a code point
 * alike.
 */
#include "fonttables/GlyphNames.h"

#include "fonttables/VTQ_Font_OTF.h"

#include <algorithm>

GlyphNames::GlyphNames(std::vector<std::string> names) : m_count(names.size()), m_names(std::move(names)) {}

GlyphNames GlyphNames::blank(size_t count) {
    GlyphNames names;
    names.m_count = count;
    names.m_blank = true;
    return names;
}

GlyphNames GlyphNames::named(std::vector<uint32_t> codeOf, std::vector<std::pair<uint32_t, uint32_t>> namedCodes) {
    GlyphNames names;
    names.m_count = codeOf.size();
    names.m_lazy = true;
    names.m_codeOf = std::move(codeOf);
    names.m_namedCodes = std::move(namedCodes);
    return names;
}

std::string GlyphNames::makeName(size_t id) const {
    if (id == 0) return ".notdef";
    const uint32_t code = m_codeOf[id];
    if (code == kNoCodePoint) return VTQ_Font_OTF::TemporaryGlyphName(uint32_t(id));
    // The glyphs of one code point lie together in the ascending list, by id.
    auto first = std::lower_bound(m_namedCodes.begin(), m_namedCodes.end(), std::make_pair(code, uint32_t(0)));
    // The pair of this code and id is itself in the list, so its distance from the first pair of
    // the code is the alternate number. With pairs (65, 3), (65, 9), (66, 4), glyph 9 is at
    // distance 1 and gets ".alt1", while glyphs 3 and 4 get plain names.
    auto self = std::lower_bound(first, m_namedCodes.end(), std::make_pair(code, uint32_t(id)));
    std::string name = VTQ_Font_OTF::MakeGlyphName(code);
    if (self != first) name += ".alt" + std::to_string(self - first);
    return name;
}

const std::string& GlyphNames::operator[](size_t id) const {
    static const std::string none;
    if (m_blank) return none;
    if (!m_lazy) return m_names[id];
    auto made = m_madeNames.find(id);
    if (made == m_madeNames.end()) made = m_madeNames.emplace(id, makeName(id)).first;
    return made->second;
}

const std::vector<std::string>& GlyphNames::all() const {
    if (m_blank) {
        if (m_names.size() != m_count) m_names.assign(m_count, std::string());
        return m_names;
    }
    if (m_lazy) {
        m_names.assign(m_count, std::string());
        // In code point order, counting the alternates of each code point on the way.
        size_t used = 0;
        for (size_t k = 0; k < m_namedCodes.size(); ++k) {
            const auto [code, id] = m_namedCodes[k];
            used = k > 0 && m_namedCodes[k - 1].first == code ? used + 1 : 0;
            // Skipped only after counting, so a glyph 0 in the list still takes a place in its
            // run, as it does in makeName.
            if (id == 0) continue;
            m_names[id] = VTQ_Font_OTF::MakeGlyphName(code);
            if (used) m_names[id] += ".alt" + std::to_string(used);
        }
        m_names[0] = ".notdef";
        for (size_t id = 1; id < m_count; ++id)
            if (m_codeOf[id] == kNoCodePoint) m_names[id] = VTQ_Font_OTF::TemporaryGlyphName(uint32_t(id));
        // Names handed out before stay where they are: whoever holds one may still read it.
        m_lazy = false;
    }
    return m_names;
}
