#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

// A font's glyph names by glyph id. Either a list given whole, or the order named from the
// character map, whose names are made only when first asked: a subset looks at a few hundred
// of a font's thousands of names. Reading a name may fill it in, so one object is read by one
// thread at a time, as the font that holds it is.
class GlyphNames {
public:
    GlyphNames() = default;
    explicit GlyphNames(std::vector<std::string> names);
    // count names, all empty: the order while the character map is read to name the glyphs.
    static GlyphNames blank(size_t count);
    // The order named from the character map over codeOf.size() glyphs: ".notdef" for glyph 0,
    // "glyph" and the id (five digits at least) for a glyph without a code point (codeOf[id] ==
    // kNoCodePoint); the others after their code point, of the glyphs sharing one the first by id
    // with the plain name and the later ones with ".alt1", ".alt2", ... namedCodes lists the
    // (code point, id) pairs of the glyphs with a code point, ascending.
    static GlyphNames named(std::vector<uint32_t> codeOf, std::vector<std::pair<uint32_t, uint32_t>> namedCodes);

    static constexpr uint32_t kNoCodePoint = 0xFFFFFFFFu;

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const std::string& operator[](size_t id) const;
    const std::string& back() const { return (*this)[m_count - 1]; }
    // Every name, made first where not yet made.
    const std::vector<std::string>& all() const;
    std::vector<std::string>::const_iterator begin() const { return all().begin(); }
    std::vector<std::string>::const_iterator end() const { return all().end(); }
    // Of the named order, the code point a glyph is named after, or kNoCodePoint.
    uint32_t codeOf(size_t id) const { return id < m_codeOf.size() ? m_codeOf[id] : kNoCodePoint; }
    // Of the named order, the (code point, id) pairs it names after code points; else empty.
    const std::vector<std::pair<uint32_t, uint32_t>>& namedCodes() const { return m_namedCodes; }

private:
    std::string makeName(size_t id) const;

    size_t m_count = 0;
    bool m_blank = false;
    mutable bool m_lazy = false;
    // Every name: given whole, or made by all().
    mutable std::vector<std::string> m_names;
    // Of the named order until all(): each name made so far by id, kept where it does not move
    // (a font names tens of thousands of glyphs and a subset looks at a few hundred).
    mutable std::unordered_map<size_t, std::string> m_madeNames;
    std::vector<uint32_t> m_codeOf;
    std::vector<std::pair<uint32_t, uint32_t>> m_namedCodes;
};
