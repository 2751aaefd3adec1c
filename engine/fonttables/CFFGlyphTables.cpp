#include "fonttables/CFFGlyphTables.h"

#include "fonttables/CFFIndex.h"
#include "fonttables/CFFStandardTables.h"
#include "fonttables/T2CharString.h"

#include <unordered_map>

std::string cidGlyphName(uint32_t cid) {
    std::string digits = std::to_string(cid);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return "cid" + digits;
}

namespace {

// The name of a glyph identifier: a CID, or a SID of the string table.
bool identifierName(uint32_t id, const IndexedStrings& strings, bool cid, std::vector<std::string>& names) {
    if (cid) {
        names.push_back(cidGlyphName(id));
        return true;
    }
    if (!strings.holds(id)) return false;
    names.push_back(strings[id]);
    return true;
}

}  // namespace

std::vector<std::string> parseCharset0(int glyphCount, TagStream* stream, const IndexedStrings& strings, bool cid,
                                       bool& valid) {
    std::vector<std::string> names;
    names.reserve(size_t(std::max(glyphCount, 1)));
    names.emplace_back(".notdef");
    for (int i = 1; i < glyphCount && valid; ++i) {
        const uint16_t id = stream->u16();
        if (stream->failed() || !identifierName(id, strings, cid, names)) valid = false;
    }
    return names;
}

std::vector<std::string> parseCharset(int glyphCount, TagStream* stream, const IndexedStrings& strings, int format,
                                      bool cid, bool& valid) {
    std::vector<std::string> names;
    names.reserve(size_t(std::max(glyphCount, 1)));
    names.emplace_back(".notdef");
    int n = 1;
    while (n < glyphCount && valid) {
        const uint32_t first = stream->u16();
        const uint32_t nLeft = format == 1 ? stream->u8() : stream->u16();
        if (stream->failed()) {
            valid = false;
            break;
        }
        // Names past the glyph count are not kept; ids past 65535 do not exist.
        for (uint32_t k = 0; k <= nLeft && n < glyphCount; ++k, ++n)
            if (first + k > 0xFFFF || !identifierName(first + k, strings, cid, names)) valid = false;
    }
    return names;
}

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
        for (uint32_t code = first; code <= first + nLeft; ++code, ++glyph)
            if (code < 256 && glyph < charset.size()) names[code] = charset[glyph];
    }
    return names;
}

CharSet::CharSet(TagStream* stream, int glyphCount, int64_t value, std::shared_ptr<IndexedStrings> strings, bool cid)
    : stream(stream), glyphCount(glyphCount), strings(std::move(strings)), cid(cid) {
    if (value >= 0 && value <= 2) {
        const std::vector<std::string>& predefined =
            value == 0 ? cffISOAdobeStrings() : value == 1 ? cffIExpertStrings() : cffExpertSubsetStrings();
        if (cid) {
            // A CID-keyed font's identifiers are CIDs: the predefined charset's SIDs stand for them.
            const size_t n = std::min<size_t>(predefined.size(), size_t(std::max(glyphCount, 0)));
            names.emplace_back(".notdef");
            for (size_t i = 1; i < n; ++i) names.push_back(cidGlyphName(uint32_t(this->strings->getSID(predefined[i]))));
        } else {
            names = predefined;
        }
    } else if (value < 0 || uint64_t(value) >= stream->size()) {
        m_valid = false;
    } else {
        stream->seek(uint64_t(value));
        const uint8_t format = stream->u8();
        if (format == 0)
            names = parseCharset0(glyphCount, stream, *this->strings, cid, m_valid);
        else if (format == 1 || format == 2)
            names = parseCharset(glyphCount, stream, *this->strings, format, cid, m_valid);
        else
            m_valid = false;
        if (stream->failed()) m_valid = false;
        // Names given twice get "#1", "#2", ... so that every glyph has a name of its own.
        std::unordered_map<std::string, int> seen;
        seen.reserve(names.size());
        for (std::string& name : names) {
            auto [it, fresh] = seen.emplace(name, 1);
            if (fresh) continue;
            int k = it->second;
            std::string candidate;
            do candidate = name + "#" + std::to_string(k++);
            while (seen.count(candidate));
            it->second = k;
            seen.emplace(candidate, 1);
            name = std::move(candidate);
        }
    }
    if (names.size() > size_t(std::max(glyphCount, 0))) names.resize(size_t(std::max(glyphCount, 0)));
}

FDSelect::FDSelect(TagStream* stream, int glyphCount) : glyphCount(glyphCount), stream(stream) {
    format = stream->u8();
    const size_t count = size_t(std::max(glyphCount, 0));
    if (format == 0) {
        fdIndices.reserve(count);
        for (size_t g = 0; g < count; ++g) fdIndices.push_back(stream->u8());
    } else if (format == 3) {
        fdIndices.assign(count, 0);
        const uint32_t nRanges = stream->u16();
        if (nRanges == 0) {
            m_valid = count == 0;
            return;
        }
        uint32_t previousFirst = 0;
        int previousFd = 0;
        for (uint32_t r = 0; r < nRanges && !stream->failed(); ++r) {
            const uint32_t first = stream->u16();
            const int fd = stream->u8();
            // Ranges start at glyph 0 and rise.
            if ((r == 0 && first != 0) || (r > 0 && first <= previousFirst)) m_valid = false;
            if (r > 0)
                for (uint32_t g = previousFirst; g < first && g < count; ++g) fdIndices[g] = previousFd;
            previousFirst = first;
            previousFd = fd;
        }
        const uint32_t sentinel = stream->u16();
        if (sentinel < count || sentinel <= previousFirst) m_valid = false;
        for (uint32_t g = previousFirst; g < sentinel && g < count; ++g) fdIndices[g] = previousFd;
    } else {
        m_valid = false;
    }
    if (stream->failed()) m_valid = false;
}

CharStrings::CharStrings(TagStream* stream, std::vector<std::string> names, std::shared_ptr<GlobalSubrsIndex> globalSubrs,
                         std::shared_ptr<PrivateDict> privateDict, std::shared_ptr<FDSelect> fdSelect,
                         std::shared_ptr<FDArrayIndex> fdArray)
    : stream(stream), globalSubrs(std::move(globalSubrs)), privateDict(std::move(privateDict)),
      fdSelect(std::move(fdSelect)), fdArray(std::move(fdArray)), glyphNames(std::move(names)) {
    index = std::make_shared<SubrsIndex>(stream, this->globalSubrs, this->privateDict, this->fdSelect, this->fdArray);
    glyphIndex.reserve(glyphNames.size());
    for (size_t g = 0; g < glyphNames.size(); ++g) glyphIndex[glyphNames[g]] = uint32_t(g);
}

T2CharString* CharStrings::operator[](const std::string& name) {
    auto [it, fresh] = glyphIndex.emplace(name, 0);
    (void)fresh;
    std::shared_ptr<T2CharString> charString = index->item(it->second);
    if (charString) charString->Parse();
    return charString.get();
}

std::shared_ptr<T2CharString> CharStrings::find(const std::string& name) {
    auto it = glyphIndex.find(name);
    return it == glyphIndex.end() ? nullptr : index->item(it->second);
}
