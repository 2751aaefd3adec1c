#include "fonttables/CFFIndex.h"

#include "fonttables/CFFDict.h"
#include "fonttables/CFFGlyphTables.h"
#include "fonttables/CFFStandardTables.h"
#include "fonttables/T2CharString.h"

namespace {

// Whether count + 1 big-endian offsets of Size bytes each start at 1, never decrease and end
// within limit; Size a constant, so that the bytes of each are read without a loop. The last
// offset goes to last.
template <int Size>
uint32_t offsetOf(const uint8_t* p) {
    uint32_t v = 0;
    for (int b = 0; b < Size; ++b) v = (v << 8) | p[b];
    return v;
}

template <int Size>
bool offsetsFitOf(const uint8_t* p, uint32_t count, uint64_t limit, uint32_t& last) {
    uint32_t previous = offsetOf<Size>(p);
    if (previous != 1) return false;
    bool falls = false;
    for (uint32_t i = 1; i <= count; ++i) {
        p += Size;
        const uint32_t v = offsetOf<Size>(p);
        falls |= v < previous;
        previous = v;
    }
    last = previous;
    return !falls && previous <= limit;
}

bool offsetsFit(const uint8_t* p, uint8_t offSize, uint32_t count, uint64_t limit, uint32_t& last) {
    switch (offSize) {
    case 1: return offsetsFitOf<1>(p, count, limit, last);
    case 2: return offsetsFitOf<2>(p, count, limit, last);
    case 3: return offsetsFitOf<3>(p, count, limit, last);
    default: return offsetsFitOf<4>(p, count, limit, last);
    }
}

}  // namespace

Index::Index(TagStream* stream) : m_stream(stream) {
    const uint64_t start = stream->tell();
    const uint32_t count = stream->u16();
    if (stream->failed()) {
        m_valid = false;
        return;
    }
    if (count == 0) return;
    const uint8_t offSize = stream->u8();
    if (offSize < 1 || offSize > 4 || start + 3 + uint64_t(count + 1) * offSize > stream->size()) {
        m_valid = false;
        stream->seek(stream->size() + 1);
        return;
    }
    // The offsets are checked here and read from the data when an item is asked for: a font's
    // CharStrings INDEX holds one for every glyph, and a subset asks for a few hundred.
    const uint8_t* offsets = stream->data() + start + 3;
    stream->seek(start + 3 + uint64_t(count + 1) * offSize);
    m_dataBase = stream->tell() - 1;
    uint32_t last = 0;
    if (!offsetsFit(offsets, offSize, count, stream->size() - m_dataBase, last)) {
        m_valid = false;
        stream->seek(stream->size() + 1);
        return;
    }
    m_offsetData = offsets;
    m_offSize = offSize;
    m_sourceItems = true;
    m_count = count;
    stream->seek(m_dataBase + last);
}

uint32_t Index::offsetAt(uint32_t i) const {
    const uint8_t* p = m_offsetData + size_t(i) * m_offSize;
    switch (m_offSize) {
    case 1: return p[0];
    case 2: return (uint32_t(p[0]) << 8) | p[1];
    case 3: return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    default: return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
}

std::vector<uint8_t> Index::GetObject(uint64_t i) {
    if (i >= m_count) return {};
    if (fromCache(i)) return {};
    const uint32_t position = itemPosition(uint32_t(i));
    const uint32_t length = itemLength(uint32_t(i));
    std::vector<uint8_t> bytes(m_stream->data() + position, m_stream->data() + position + length);
    return produceItem(i, std::move(bytes), m_stream, position);
}

std::vector<uint8_t> Index::produceItem(uint64_t, std::vector<uint8_t> bytes, TagStream*, uint32_t) {
    m_current = bytes;
    return bytes;
}

namespace {

// Makes cache entry i current when it holds an item; the cache is count entries long once used.
template <class T>
bool takeCached(std::vector<std::shared_ptr<T>>& cache, uint32_t count, uint64_t i, std::shared_ptr<T>& current) {
    if (cache.empty()) cache.resize(count);
    if (!cache[i]) return false;
    current = cache[i];
    return true;
}

// Produces a DICT item of an INDEX: parsed from its bytes, current and cached.
template <class D>
void produceDict(std::vector<std::shared_ptr<D>>& cache, uint64_t i, std::shared_ptr<D>& current, D&& made,
                 std::vector<uint8_t> bytes) {
    auto dict = std::make_shared<D>(std::move(made));
    dict->Parse(std::move(bytes));
    current = dict;
    cache[i] = dict;
}

}  // namespace

bool TopDictIndex::fromCache(uint64_t i) { return takeCached(m_cache, m_count, i, current); }

std::vector<uint8_t> TopDictIndex::produceItem(uint64_t i, std::vector<uint8_t> bytes, TagStream* stream,
                                               uint32_t position) {
    produceDict(m_cache, i, current, TopDict(strings, stream, position, globalSubrs), bytes);
    return bytes;
}

bool FDArrayIndex::fromCache(uint64_t i) { return takeCached(m_cache, m_count, i, current); }

std::vector<uint8_t> FDArrayIndex::produceItem(uint64_t i, std::vector<uint8_t> bytes, TagStream* stream,
                                               uint32_t position) {
    produceDict(m_cache, i, current, FontDict(strings, stream, position, globalSubrs), bytes);
    return bytes;
}

GlobalSubrsIndex::GlobalSubrsIndex(TagStream* stream, const std::shared_ptr<GlobalSubrsIndex>& globalSubrs,
                                   const std::shared_ptr<PrivateDict>& privateDict, std::shared_ptr<FDSelect> fdSelect,
                                   std::shared_ptr<FDArrayIndex> fdArray)
    : Index(stream), privateDict(privateDict), fdArray(std::move(fdArray)), fdSelect(std::move(fdSelect)),
      globalSubrs(globalSubrs) {}

bool GlobalSubrsIndex::fromCache(uint64_t i) { return takeCached(m_cache, m_count, i, current); }

std::vector<uint8_t> GlobalSubrsIndex::produceItem(uint64_t i, std::vector<uint8_t> bytes, TagStream*, uint32_t) {
    std::shared_ptr<PrivateDict> priv = privateDict.lock();
    if (!priv && fdArray) {
        // A CID-keyed glyph takes the Private DICT of its Font DICT. The font was checked to give
        // every glyph a Font DICT of the FDArray when it was read.
        size_t fd = 0;
        if (fdSelect) fd = i < fdSelect->fdIndices.size() ? size_t(fdSelect->fdIndices[i]) : fdArray->count();
        if (fd < fdArray->count()) {
            fdArray->GetObject(fd);
            if (fdArray->current) priv = fdArray->current->privateDict;
        }
    }
    auto charString = std::make_shared<T2CharString>(bytes, priv, globalSubrs.lock());
    current = charString;
    m_cache[i] = charString;
    return bytes;
}

std::shared_ptr<T2CharString> GlobalSubrsIndex::item(uint32_t i) {
    if (i >= m_count) return nullptr;
    GetObject(i);
    return current;
}

void GlobalSubrsIndex::replaceItems(std::vector<std::shared_ptr<T2CharString>> items) {
    m_cache = std::move(items);
    m_count = uint32_t(m_cache.size());
    // Every item is in the cache now: the source offsets no longer describe them.
    m_sourceItems = false;
    current.reset();
}

IndexedStrings::IndexedStrings(TagStream* stream) {
    Index index(stream);
    m_valid = index.valid();
    strings.reserve(index.count());
    for (uint32_t i = 0; i < index.count(); ++i) {
        const uint8_t* p = stream->data() + index.itemPosition(i);
        strings.emplace_back(reinterpret_cast<const char*>(p), index.itemLength(i));
    }
}

std::string IndexedStrings::operator[](uint64_t sid) const {
    if (sid < 391) return cffStandardStrings()[sid];
    if (sid - 391 < strings.size()) return strings[sid - 391];
    return {};
}

namespace {
const std::unordered_map<std::string, int>& standardStringMapping() {
    static const std::unordered_map<std::string, int> mapping = [] {
        std::unordered_map<std::string, int> m;
        const auto& standard = cffStandardStrings();
        for (size_t i = 0; i < standard.size(); ++i) m.emplace(standard[i], int(i));
        return m;
    }();
    return mapping;
}
}  // namespace

int IndexedStrings::getSID(std::string s) {
    if (m_mapping.empty() && !strings.empty()) buildStringMapping();
    const auto& standard = standardStringMapping();
    if (auto it = standard.find(s); it != standard.end()) return it->second;
    if (auto it = m_mapping.find(s); it != m_mapping.end()) return it->second;
    const int sid = int(391 + strings.size());
    strings.push_back(s);
    m_mapping.emplace(std::move(s), sid);
    return sid;
}

void IndexedStrings::buildStringMapping() {
    for (size_t i = 0; i < strings.size(); ++i) m_mapping[strings[i]] = int(391 + i);
}
