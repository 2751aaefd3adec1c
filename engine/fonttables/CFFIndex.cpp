#include "fonttables/CFFIndex.h"

#include "fonttables/CFFDict.h"
#include "fonttables/CFFGlyphTables.h"
#include "fonttables/CFFStandardTables.h"
#include "fonttables/T2CharString.h"

namespace {

// Big-endian offsets of Size bytes each, one per entry of out; Size a constant, so that the
// bytes of each are read without a loop. True when they never decrease.
template <int Size>
bool readOffsetsOf(const uint8_t* p, std::vector<uint32_t>& out) {
    bool ascending = true;
    uint32_t previous = 0;
    for (uint32_t& offset : out) {
        uint32_t v = 0;
        for (int b = 0; b < Size; ++b) v = (v << 8) | p[b];
        offset = v;
        ascending &= v >= previous;
        previous = v;
        p += Size;
    }
    return ascending;
}

bool readOffsets(const uint8_t* p, uint8_t offSize, std::vector<uint32_t>& out) {
    switch (offSize) {
    case 1: return readOffsetsOf<1>(p, out);
    case 2: return readOffsetsOf<2>(p, out);
    case 3: return readOffsetsOf<3>(p, out);
    default: return readOffsetsOf<4>(p, out);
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
    m_offsets.resize(size_t(count) + 1);
    const bool ascending = readOffsets(stream->data() + start + 3, offSize, m_offsets);
    stream->seek(start + 3 + uint64_t(count + 1) * offSize);
    m_dataBase = stream->tell() - 1;
    const bool fits = m_offsets[0] == 1 && ascending;
    if (!fits || m_dataBase + m_offsets[count] > stream->size()) {
        m_valid = false;
        m_offsets.clear();
        stream->seek(stream->size() + 1);
        return;
    }
    m_count = count;
    stream->seek(m_dataBase + m_offsets[count]);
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
    m_offsets.clear();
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
