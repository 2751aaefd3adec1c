/*
 * Reads the glyph tables of a CFF font from one shared stream and turns glyph names into
 * charstrings. The charset and FDSelect readers and the encoding parsers consume bytes in order,
 * so each table must be read from where the stream stands. A stored charset is kept as 16-bit ids
 * until names are needed. CharStrings takes its names from the charset, maps them to glyph indices
 * and fetches the outlines from its INDEX by those indices. Once names have been set or built,
 * they answer in place of the ids.
 */
#include "fonttables/CFFGlyphTables.h"

#include "fonttables/CFFIndex.h"
#include "fonttables/CFFStandardTables.h"
#include "fonttables/T2CharString.h"

#include <algorithm>
#include <unordered_map>

// CID 42 gives cid00042; a number of five or more digits is not padded.
std::string cidGlyphName(uint32_t cid) {
    std::string digits = std::to_string(cid);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return "cid" + digits;
}

// Glyph 0 has no stored id, so ids[k] belongs to glyph k + 1. The valid flag is cleared on trouble
// but not set to true here, so the caller must initialise it.
std::vector<uint16_t> parseCharsetIds(int glyphCount, TagStream* stream, const IndexedStrings& strings, int format,
                                      bool cid, bool& valid) {
    std::vector<uint16_t> ids;
    // Raising the count to at least 1 keeps the subtraction from wrapping for zero or negative
    // counts.
    const size_t wanted = size_t(std::max(glyphCount, 1)) - 1;
    ids.reserve(wanted);
    // One bounds check for the whole array replaces a check per id. Data that is too short takes
    // the slower branch below, which runs the stream into failure and so clears valid.
    if (format == 0 && !stream->failed() && stream->tell() + 2 * uint64_t(wanted) <= stream->size()) {
        // Every id inside the data: straight from its bytes.
        const uint8_t* p = stream->data() + stream->tell();
        for (size_t i = 0; i < wanted; ++i, p += 2) ids.push_back(uint16_t((p[0] << 8) | p[1]));
        stream->skip(2 * uint64_t(wanted));
    } else if (format == 0) {
        for (size_t i = 0; i < wanted && !stream->failed(); ++i) ids.push_back(stream->u16());
    } else {
        // A range stands for nLeft + 1 consecutive ids: first 10 with nLeft 3 gives 10, 11, 12,
        // 13, cut to 10, 11 when two glyphs remain.
        while (ids.size() < wanted && !stream->failed()) {
            const uint32_t first = stream->u16();
            const uint32_t nLeft = format == 1 ? stream->u8() : stream->u16();
            if (stream->failed()) break;
            // Ids past the glyph count are not kept; ids past 65535 do not exist.
            const uint32_t n = uint32_t(std::min<size_t>(size_t(nLeft) + 1, wanted - ids.size()));
            // First 65534 with four ids would end at 65537, and the cast below would wrap the last
            // two to 0 and 1.
            if (first + n - 1 > 0xFFFF) valid = false;
            const size_t at = ids.size();
            ids.resize(at + n);
            for (uint32_t k = 0; k < n; ++k) ids[at + k] = uint16_t(first + k);
        }
    }
    if (stream->failed()) valid = false;
    // CIDs are plain numbers, not string indices, so only SIDs are checked against the string
    // table.
    if (!cid)
        for (uint16_t sid : ids)
            if (!strings.holds(sid)) valid = false;
    return ids;
}

// The i-th listed code belongs to glyph i + 1. Code 0 is passed over but still uses up its glyph,
// and a code listed twice keeps the later name.
std::vector<std::string> parseEncoding0(const std::vector<std::string>& charset, TagStream* stream) {
    std::vector<std::string> names(256, ".notdef");
    const uint32_t nCodes = stream->u8();
    for (uint32_t i = 0; i < nCodes && !stream->failed(); ++i) {
        const uint8_t code = stream->u8();
        if (code != 0 && i + 1 < charset.size()) names[code] = charset[i + 1];
    }
    return names;
}

std::vector<std::string> parseEncoding1(const std::vector<std::string>& charset, TagStream* stream) {
    std::vector<std::string> names(256, ".notdef");
    const uint32_t nRanges = stream->u8();
    size_t glyph = 1;
    for (uint32_t r = 0; r < nRanges && !stream->failed(); ++r) {
        const uint32_t first = stream->u8();
        const uint32_t nLeft = stream->u8();
        // The glyph advances even for codes past 255, which keeps later ranges in step: first 250
        // with nLeft 10 stores six names but moves on eleven glyphs.
        for (uint32_t code = first; code <= first + nLeft; ++code, ++glyph)
            if (code < 256 && glyph < charset.size()) names[code] = charset[glyph];
    }
    return names;
}

CharSet::CharSet(TagStream* stream, int glyphCount, int64_t value, std::shared_ptr<IndexedStrings> strings, bool cid)
    : stream(stream), glyphCount(glyphCount), strings(std::move(strings)), cid(cid) {
    const size_t limit = size_t(std::max(glyphCount, 0));
    if (value >= 0 && value <= 2) {
        const std::vector<std::string>& predefined =
            value == 0 ? cffISOAdobeStrings() : value == 1 ? cffIExpertStrings() : cffExpertSubsetStrings();
        std::vector<std::string> names;
        if (cid) {
            // A CID-keyed font's identifiers are CIDs: the predefined charset's SIDs stand for them.
            names.emplace_back(".notdef");
            for (size_t i = 1; i < std::min(predefined.size(), limit); ++i)
                names.push_back(cidGlyphName(uint32_t(this->strings->getSID(predefined[i]))));
        } else {
            // A predefined charset shorter than the glyph count leaves the remaining glyphs
            // without an entry, so size() can be below glyphCount.
            names.assign(predefined.begin(), predefined.begin() + long(std::min(predefined.size(), limit)));
        }
        setNames(std::move(names));
        return;
    }
    if (value < 0 || uint64_t(value) >= stream->size()) {
        m_valid = false;
        return;
    }
    stream->seek(uint64_t(value));
    const uint8_t format = stream->u8();
    if (format > 2) {
        m_valid = false;
        return;
    }
    m_ids = parseCharsetIds(glyphCount, stream, *this->strings, format, cid, m_valid);
    // Nonzero makes size() count glyph 0, which m_ids does not hold. The early returns above leave
    // it 0, and the charset empty.
    m_count = limit;
    // Names given twice get "#1", "#2", ... so that every glyph has a name of its own; only then
    // are the names made at once.
    // Identifiers that rise throughout, as a charset of ranges gives them, repeat none.
    bool repeated = false;
    if (std::adjacent_find(m_ids.begin(), m_ids.end(), [](uint16_t a, uint16_t b) { return a >= b; }) == m_ids.end()) {
        // In a rising list only the first id can be 0. For a CID font, id 0 reads cid00000 and
        // does not clash with .notdef.
        repeated = !cid && !m_ids.empty() && m_ids.front() == 0;  // a second .notdef
    } else {
        std::vector<uint8_t> seen(0x10000, 0);
        for (uint16_t id : m_ids) {
            if (seen[id]) repeated = true;
            seen[id] = 1;
        }
        if (!cid && seen[0]) repeated = true;  // a second .notdef
    }
    if (!repeated) return;
    std::vector<std::string> named = names();
    std::unordered_map<std::string, int> counts;
    counts.reserve(named.size());
    // Three glyphs named A become A, A#1 and A#2. A candidate already taken is skipped, and each
    // new name is entered too, so that a later glyph cannot reuse it.
    for (std::string& name : named) {
        auto [it, fresh] = counts.emplace(name, 1);
        if (fresh) continue;
        int k = it->second;
        std::string candidate;
        do candidate = name + "#" + std::to_string(k++);
        while (counts.count(candidate));
        // Stored before the emplace, since an insertion that rehashes would invalidate the
        // iterator.
        it->second = k;
        counts.emplace(candidate, 1);
        name = std::move(candidate);
    }
    setNames(std::move(named));
}

std::string CharSet::nameOf(size_t g) const {
    if (m_named) return g < m_names.size() ? m_names[g] : std::string();
    if (g == 0) return ".notdef";
    if (g > m_ids.size()) return {};
    return cid ? cidGlyphName(m_ids[g - 1]) : (*strings)[m_ids[g - 1]];
}

const std::vector<std::string>& CharSet::names() const {
    if (!m_named) {
        std::vector<std::string> all;
        all.reserve(size());
        for (size_t g = 0; g < size(); ++g) all.push_back(nameOf(g));
        // The flag is set only after the list is complete, because size() and nameOf() read
        // m_names as soon as m_named is true.
        m_names = std::move(all);
        m_named = true;
    }
    return m_names;
}

void CharSet::setNames(std::vector<std::string> names) {
    m_names = std::move(names);
    m_named = true;
    m_ids.clear();
}

FDSelect::FDSelect(TagStream* stream, int glyphCount) : glyphCount(glyphCount), stream(stream) {
    format = stream->u8();
    const size_t count = size_t(std::max(glyphCount, 0));
    if (format == 0) {
        fdIndices.reserve(count);
        for (size_t g = 0; g < count; ++g) fdIndices.push_back(stream->u8());
        for (int fd : fdIndices) highestFd = std::max(highestFd, fd);
    } else if (format == 3) {
        fdIndices.assign(count, 0);
        // Glyphs first to end - 1 (those below the count) use Font DICT fd.
        auto fill = [&](uint32_t first, uint32_t end, int fd) {
            end = uint32_t(std::min<size_t>(end, count));
            // Leaving here keeps a range wholly past the glyph count out of highestFd, and an
            // inverted range out of std::fill.
            if (first >= end) return;
            std::fill(fdIndices.begin() + first, fdIndices.begin() + end, fd);
            highestFd = std::max(highestFd, fd);
        };
        const uint32_t nRanges = stream->u16();
        if (nRanges == 0) {
            m_valid = count == 0;
            return;
        }
        // A range ends where the next one starts, so each is filled one step late and the last by
        // the sentinel. Ranges (0, fd 1) and (5, fd 2) with sentinel 8 give glyphs 0 to 4 fd 1 and
        // 5 to 7 fd 2.
        uint32_t previousFirst = 0;
        int previousFd = 0;
        for (uint32_t r = 0; r < nRanges && !stream->failed(); ++r) {
            const uint32_t first = stream->u16();
            const int fd = stream->u8();
            // Ranges start at glyph 0 and rise.
            if ((r == 0 && first != 0) || (r > 0 && first <= previousFirst)) m_valid = false;
            if (r > 0) fill(previousFirst, first, previousFd);
            previousFirst = first;
            previousFd = fd;
        }
        const uint32_t sentinel = stream->u16();
        if (sentinel < count || sentinel <= previousFirst) m_valid = false;
        fill(previousFirst, sentinel, previousFd);
    } else {
        m_valid = false;
    }
    if (stream->failed()) m_valid = false;
}

CharStrings::CharStrings(TagStream* stream, std::shared_ptr<CharSet> charset,
                         std::shared_ptr<GlobalSubrsIndex> globalSubrs, std::shared_ptr<PrivateDict> privateDict,
                         std::shared_ptr<FDSelect> fdSelect, std::shared_ptr<FDArrayIndex> fdArray)
    : stream(stream), globalSubrs(std::move(globalSubrs)), privateDict(std::move(privateDict)),
      fdSelect(std::move(fdSelect)), fdArray(std::move(fdArray)), m_charset(std::move(charset)) {
    // The parameters of the same names have been moved from, hence the members. The INDEX holds
    // the Global Subrs and Private DICT weakly; the members here keep them alive.
    index = std::make_shared<SubrsIndex>(stream, this->globalSubrs, this->privateDict, this->fdSelect, this->fdArray);
}

std::string CharStrings::nameOf(size_t g) const {
    if (m_named) return g < m_names.size() ? m_names[g] : std::string();
    return m_charset ? m_charset->nameOf(g) : std::string();
}

const std::vector<std::string>& CharStrings::glyphNames() const {
    if (!m_named) {
        if (m_charset) m_names = m_charset->names();
        m_named = true;
    }
    return m_names;
}

std::unordered_map<std::string, uint32_t>& CharStrings::glyphIndex() {
    if (!m_indexed) {
        const std::vector<std::string>& names = glyphNames();
        m_glyphIndex.reserve(names.size());
        // When names repeat, the last glyph of that name wins.
        for (size_t g = 0; g < names.size(); ++g) m_glyphIndex[names[g]] = uint32_t(g);
        m_indexed = true;
    }
    return m_glyphIndex;
}

// Only names change here. The INDEX items keep their order, so they must be replaced to match if
// glyphs move.
void CharStrings::setGlyphNames(std::vector<std::string> names) {
    m_names = std::move(names);
    m_named = true;
    m_glyphIndex.clear();
    m_indexed = false;
}

// The returned pointer is owned by the INDEX cache, and is null when the mapped index is not below
// the item count.
T2CharString* CharStrings::operator[](const std::string& name) {
    auto [it, fresh] = glyphIndex().emplace(name, 0);
    (void)fresh;
    std::shared_ptr<T2CharString> charString = index->item(it->second);
    if (charString) charString->Parse();
    return charString.get();
}

// Unlike operator[], this does not call Parse on the charstring.
std::shared_ptr<T2CharString> CharStrings::find(const std::string& name) {
    auto& map = glyphIndex();
    auto it = map.find(name);
    return it == map.end() ? nullptr : index->item(it->second);
}
