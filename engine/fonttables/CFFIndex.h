#pragma once

#include "fonttables/SFNT.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The INDEX objects of a CFF font program and its string table. An INDEX reads its count and
// offsets when it is made and produces its items when they are first asked for. Every offset
// is checked against the CFF data: an INDEX that does not fit is read as empty and reports
// itself not valid, so that the font is left as it is.

class TopDict;
class FontDict;
class PrivateDict;
class T2CharString;
class FDSelect;
class TopDictIndex;
class FDArrayIndex;
class GlobalSubrsIndex;
class IndexedStrings;

class Index {
public:
    // Reads the count and offsets at the stream's position and leaves the stream after the INDEX.
    explicit Index(TagStream* stream);
    virtual ~Index() = default;

    // Makes item i current; its bytes when they were read now, empty when it came from the cache
    // or i is not below the count.
    std::vector<uint8_t> GetObject(uint64_t i);
    virtual std::vector<uint8_t> produceItem(uint64_t i, std::vector<uint8_t> bytes, TagStream* stream,
                                             uint32_t position);
    virtual TopDictIndex* AsTopDictIndex() { return nullptr; }
    virtual GlobalSubrsIndex* AsGlobalSubrsIndex() { return nullptr; }
    virtual FDArrayIndex* AsFDArrayIndex() { return nullptr; }

    uint32_t count() const { return m_count; }
    // False when the offsets did not fit the data.
    bool valid() const { return m_valid; }
    const std::vector<uint8_t>& currentBytes() const { return m_current; }
    // Where item i starts in the CFF data and how long it is; i below the count.
    uint32_t itemPosition(uint32_t i) const { return uint32_t(m_dataBase + offsetAt(i)); }
    uint32_t itemLength(uint32_t i) const { return offsetAt(i + 1) - offsetAt(i); }
    // True while the items are those of the data (no item list has replaced them).
    bool holdsSourceItems() const { return m_sourceItems; }
    // The items' bytes, one after the other, while they are the data's.
    const uint8_t* itemData() const { return m_stream->data() + m_dataBase + 1; }

protected:
    // True when item i is in the cache (and has been made current).
    virtual bool fromCache(uint64_t /*i*/) { return false; }

    TagStream* m_stream;
    uint32_t m_count = 0;
    // Offset i of the data's INDEX (checked when it was read).
    uint32_t offsetAt(uint32_t i) const;
    const uint8_t* m_offsetData = nullptr;
    uint8_t m_offSize = 0;
    bool m_sourceItems = false;
    uint64_t m_dataBase = 0;
    bool m_valid = true;
    std::vector<uint8_t> m_current;
};

class TopDictIndex : public Index {
public:
    explicit TopDictIndex(TagStream* stream) : Index(stream) {}
    std::vector<uint8_t> produceItem(uint64_t i, std::vector<uint8_t> bytes, TagStream* stream,
                                     uint32_t position) override;
    TopDictIndex* AsTopDictIndex() override { return this; }

    std::shared_ptr<IndexedStrings> strings;
    std::shared_ptr<GlobalSubrsIndex> globalSubrs;
    std::shared_ptr<TopDict> current;

protected:
    bool fromCache(uint64_t i) override;
    std::vector<std::shared_ptr<TopDict>> m_cache;
};

class FDArrayIndex : public Index {
public:
    FDArrayIndex(TagStream* stream, std::shared_ptr<GlobalSubrsIndex> globalSubrs)
        : Index(stream), globalSubrs(std::move(globalSubrs)) {}
    std::vector<uint8_t> produceItem(uint64_t i, std::vector<uint8_t> bytes, TagStream* stream,
                                     uint32_t position) override;
    FDArrayIndex* AsFDArrayIndex() override { return this; }

    std::shared_ptr<GlobalSubrsIndex> globalSubrs;
    std::shared_ptr<IndexedStrings> strings;
    std::shared_ptr<FontDict> current;

protected:
    bool fromCache(uint64_t i) override;
    std::vector<std::shared_ptr<FontDict>> m_cache;
};

// An INDEX of charstrings: the Global Subrs, a Private DICT's local Subrs, or (as SubrsIndex
// inside CharStrings) the glyphs. References back to the Private DICT and the Global Subrs are
// weak: those objects own this INDEX or outlive it with the font.
class GlobalSubrsIndex : public Index {
public:
    GlobalSubrsIndex(TagStream* stream, const std::shared_ptr<GlobalSubrsIndex>& globalSubrs,
                     const std::shared_ptr<PrivateDict>& privateDict, std::shared_ptr<FDSelect> fdSelect,
                     std::shared_ptr<FDArrayIndex> fdArray);
    std::vector<uint8_t> produceItem(uint64_t i, std::vector<uint8_t> bytes, TagStream* stream,
                                     uint32_t position) override;
    GlobalSubrsIndex* AsGlobalSubrsIndex() override { return this; }

    // The charstring of item i, produced when needed; null when i is not below the count.
    std::shared_ptr<T2CharString> item(uint32_t i);
    // Replaces the items by the given charstrings, in order (subsetting); the count follows.
    void replaceItems(std::vector<std::shared_ptr<T2CharString>> items);

    std::weak_ptr<PrivateDict> privateDict;
    std::shared_ptr<T2CharString> current;
    std::shared_ptr<FDArrayIndex> fdArray;
    std::shared_ptr<FDSelect> fdSelect;
    std::weak_ptr<GlobalSubrsIndex> globalSubrs;

protected:
    bool fromCache(uint64_t i) override;
    std::vector<std::shared_ptr<T2CharString>> m_cache;
};

class SubrsIndex : public GlobalSubrsIndex {
public:
    using GlobalSubrsIndex::GlobalSubrsIndex;
};

// The standard strings and the font's own strings, by SID.
class IndexedStrings {
public:
    IndexedStrings() = default;
    // Reads the String INDEX at the stream's position.
    explicit IndexedStrings(TagStream* stream);

    // The string of a SID; empty for a SID beyond the table.
    std::string operator[](uint64_t sid) const;
    bool holds(uint64_t sid) const { return sid < 391 + strings.size(); }
    // The SID of a string, added to the font strings when it has none.
    int getSID(std::string s);
    void buildStringMapping();
    bool valid() const { return m_valid; }

    std::vector<std::string> strings;

private:
    std::unordered_map<std::string, int> m_mapping;
    bool m_valid = true;
};
