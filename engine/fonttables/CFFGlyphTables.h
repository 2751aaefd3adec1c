#pragma once

#include "fonttables/SFNT.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The glyph-level structures a CFF Top DICT points to: charset, Encoding, FDSelect and the
// CharStrings INDEX. Every read is bounded by the CFF data; a structure that does not fit, or
// names a SID the string table lacks, reports itself not valid.

class IndexedStrings;
class GlobalSubrsIndex;
class SubrsIndex;
class PrivateDict;
class FDArrayIndex;
class T2CharString;

// "cid" and the CID in decimal, at least five digits.
std::string cidGlyphName(uint32_t cid);

class CharSet {
public:
    // value 0, 1, 2: the predefined charsets; above: the offset of a charset in the data.
    CharSet(TagStream* stream, int glyphCount, int64_t value, std::shared_ptr<IndexedStrings> strings, bool cid);

    bool valid() const { return m_valid; }
    // The glyph names, entry g the name of glyph g. Names are made when first asked for: a
    // subset of a large font names only the glyphs it keeps.
    size_t size() const { return m_named ? m_names.size() : m_ids.size() + (m_count ? 1 : 0); }
    std::string nameOf(size_t g) const;
    const std::vector<std::string>& names() const;
    void setNames(std::vector<std::string> names);

    TagStream* stream;
    int glyphCount;
    std::shared_ptr<IndexedStrings> strings;
    bool cid;

private:
    // The identifiers (SIDs, or CIDs) of glyphs 1 on, while the names are those read.
    std::vector<uint16_t> m_ids;
    size_t m_count = 0;
    mutable std::vector<std::string> m_names;
    mutable bool m_named = false;
    bool m_valid = true;
};

// The identifiers of a stored charset (the stream after its format byte); false in valid when
// the data ends or a SID is beyond the string table.
std::vector<uint16_t> parseCharsetIds(int glyphCount, TagStream* stream, const IndexedStrings& strings, int format,
                                      bool cid, bool& valid);
std::vector<std::string> parseEncoding0(const std::vector<std::string>& charset, TagStream* stream);
std::vector<std::string> parseEncoding1(const std::vector<std::string>& charset, TagStream* stream);

class FDSelect {
public:
    // Reads formats 0 and 3 at the stream's position.
    FDSelect(TagStream* stream, int glyphCount);

    bool valid() const { return m_valid; }

    int glyphCount;
    uint8_t format = 0;
    std::vector<int> fdIndices;
    // The highest Font DICT the glyphs were read to use, -1 for none (of a valid FDSelect).
    int highestFd = -1;
    TagStream* stream;

private:
    bool m_valid = true;
};

class CharStrings {
public:
    // Reads the CharStrings INDEX at the stream's position; the glyph names are the charset's.
    CharStrings(TagStream* stream, std::shared_ptr<CharSet> charset, std::shared_ptr<GlobalSubrsIndex> globalSubrs,
                std::shared_ptr<PrivateDict> privateDict, std::shared_ptr<FDSelect> fdSelect,
                std::shared_ptr<FDArrayIndex> fdArray);

    // The charstring of a glyph name; a name the map lacks is entered as glyph 0.
    T2CharString* operator[](const std::string& name);
    // The charstring of a name the map holds, without entering unknown names; null for those.
    std::shared_ptr<T2CharString> find(const std::string& name);

    // The glyph order, and the map from glyph name to glyph index, made when first asked for.
    size_t glyphCount() const { return m_named ? m_names.size() : m_charset ? m_charset->size() : 0; }
    std::string nameOf(size_t g) const;
    const std::vector<std::string>& glyphNames() const;
    std::unordered_map<std::string, uint32_t>& glyphIndex();
    // Replaces the glyph order; the map follows it.
    void setGlyphNames(std::vector<std::string> names);

    TagStream* stream;
    std::shared_ptr<GlobalSubrsIndex> globalSubrs;
    std::shared_ptr<SubrsIndex> index;
    std::shared_ptr<PrivateDict> privateDict;
    std::shared_ptr<FDSelect> fdSelect;
    std::shared_ptr<FDArrayIndex> fdArray;

private:
    std::shared_ptr<CharSet> m_charset;
    mutable std::vector<std::string> m_names;
    mutable bool m_named = false;
    std::unordered_map<std::string, uint32_t> m_glyphIndex;
    bool m_indexed = false;
};
