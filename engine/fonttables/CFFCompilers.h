/*
 * Declares a tree of compilers that mirrors the structure of a CFF font. INDEX compilers hold DICT
 * compilers, and DICT compilers own the compilers of the tables they point to. Ownership runs
 * downwards through shared pointers, while each child reaches its parent through a raw pointer.
 * Positions travel the other way: a child's SetPos stores its place as an operand of the parent
 * DICT, which can change that DICT's own length, so sizes and positions depend on each other.
 */
#pragma once

#include "fonttables/CFFDict.h"
#include "fonttables/CFFStandardTables.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The compilers that turn a CFF font program held as objects back into bytes: number
// encoding, DICT compilers, INDEX compilers and the charset, Encoding and FDSelect compilers.
// The writer (CFFWriter) lays their output out and fills in the offsets through SetPos.

class BaseDict;
class IndexedStrings;
class Index;
class TopDictIndex;
class FDArrayIndex;
class GlobalSubrsIndex;
class SubrsIndex;
class CharStrings;
class CharSet;
class FDSelect;
class T2CharString;
class VTQ_Font_CFF;
class IndexCompiler;
class FDArrayIndexCompiler;
class SubrsCompiler;
class CharStringsCompiler;
class CharSetCompiler;
class EncodingCompiler;
class FDSelectCompiler;
class TopDictCompiler;
class FontDictCompiler;
class PrivateDictCompiler;

// Integer DICT operands in their shortest form; reals from their decimal text; offset sizes.
std::vector<uint8_t> encodeIntCFF(int32_t value);
std::vector<uint8_t> encodeFloatCFF(std::string text);
// A CFF offset takes one to four bytes: 255 still fits in one, 256 needs two.
uint8_t CalcOffSize(uint32_t value);

class DictCompiler {
public:
    // The owner and the operator table are not owned here, so both must outlive the compiler.
    DictCompiler(std::shared_ptr<BaseDict> dictionary, std::shared_ptr<IndexedStrings> strings, IndexCompiler* owner,
                 const CFFOperatorTable& table);
    virtual ~DictCompiler() = default;

    std::vector<uint8_t> Generate();
    // Compiles the whole DICT at each call and caches nothing, so the result follows the latest
    // values. Shortest-form integers make this matter: an offset that moves from 107 to 108 grows
    // from one byte to two.
    uint32_t GetDataLength() { return uint32_t(Generate().size()); }
    virtual void PrevGenerate() {}
    // These casts give null unless the object is of the asked kind, so a caller can test a DICT's
    // kind without RTTI.
    virtual TopDictCompiler* AsTopDictCompiler() { return nullptr; }
    virtual FontDictCompiler* AsFontDictCompiler() { return nullptr; }
    virtual PrivateDictCompiler* AsPrivateDictCompiler() { return nullptr; }

    std::vector<uint8_t> arg_SID(const std::string& text);
    std::vector<uint8_t> arg_number(const std::string& text);
    std::vector<uint8_t> arg_array(const std::string& text);
    std::vector<uint8_t> arg_delta(const std::string& text);

    // Stores an offset value of a key (the owned compilers' SetPos).
    void setOffset(const std::string& key, std::vector<uint32_t> values);

    // Operand texts by key. Offsets are stored here too, so they must be set before the final
    // Generate.
    CFFDictValues values;
    std::shared_ptr<BaseDict> dictionary;
    std::shared_ptr<IndexedStrings> strings;
    IndexCompiler* owner;

protected:
    const CFFOperatorDict* m_operators;
    // Shared by every compiler of the same kind of DICT, read only.
    const std::map<std::string, std::vector<std::string>>* m_nameMap;
    const std::vector<std::string>* m_keyOrder;
};

// The children keep a raw pointer to this object, so it has to stay at one address for as long as
// they are used; a copy would share children that still point at the first one.
class TopDictCompiler : public DictCompiler {
public:
    TopDictCompiler(std::shared_ptr<BaseDict> dictionary, std::shared_ptr<IndexedStrings> strings, IndexCompiler* owner);
    void PrevGenerate() override;
    TopDictCompiler* AsTopDictCompiler() override { return this; }

    std::shared_ptr<FDSelectCompiler> fdSelect;
    std::shared_ptr<FDArrayIndexCompiler> fdArray;
    std::shared_ptr<CharSetCompiler> charset;
    std::shared_ptr<CharStringsCompiler> charStrings;
    // In a CID-keyed font the Private DICTs hang from the Font DICTs instead.
    std::shared_ptr<PrivateDictCompiler> privateDict;
    std::shared_ptr<EncodingCompiler> encoding;
};

class FontDictCompiler : public DictCompiler {
public:
    FontDictCompiler(std::shared_ptr<BaseDict> dictionary, std::shared_ptr<IndexedStrings> strings,
                     FDArrayIndexCompiler* owner);
    void PrevGenerate() override;
    FontDictCompiler* AsFontDictCompiler() override { return this; }

    std::shared_ptr<PrivateDictCompiler> privateDict;
};

class PrivateDictCompiler : public DictCompiler {
public:
    PrivateDictCompiler(std::shared_ptr<BaseDict> dictionary, std::shared_ptr<IndexedStrings> strings,
                        DictCompiler* owner);
    void PrevGenerate() override;
    PrivateDictCompiler* AsPrivateDictCompiler() override { return this; }
    // Both ends are needed because the Private operator takes a size and then an offset: a DICT
    // from 1000 to 1040 has the operands 40 and 1000.
    void SetPos(uint32_t start, uint32_t end);

    // Typed as the base class because a Private DICT can belong to a Top DICT or to a Font DICT.
    DictCompiler* ownerDict;
    std::shared_ptr<SubrsCompiler> subrs;
    // The Subrs operand counts from the start of the Private DICT, not of the font, so this start
    // must be known first: with 1000 here, Subrs at 1040 has the offset 40.
    uint32_t privateStart = 0;
};

class IndexCompiler {
public:
    IndexCompiler(std::shared_ptr<Index> source, std::shared_ptr<IndexedStrings> strings,
                  std::shared_ptr<VTQ_Font_CFF> font);
    virtual ~IndexCompiler() = default;

    // Offsets in a CFF INDEX start at 1 and number one more than the items: items of 3 and 5 bytes
    // have the offsets 1, 4 and 9.
    virtual std::vector<uint32_t> GetOffsets();
    // An INDEX without items is just its two-byte count, with no offset size and no offsets.
    virtual uint32_t GetDataLength();
    virtual class TopDictIndexCompiler* AsTopDictIndexCompiler() { return nullptr; }
    virtual FDArrayIndexCompiler* AsFDArrayIndexCompiler() { return nullptr; }
    virtual class IndexedStringsCompiler* AsIndexedStringsCompiler() { return nullptr; }
    // The number of items the written INDEX holds.
    virtual uint32_t itemCount() const;
    // The first name of the source Name INDEX (the name-index flag set).
    std::vector<uint8_t> firstName() const;

    bool isNameIndex = false;
    // Fits INDEXes of DICTs only; the subroutine and charstring compilers count their items from
    // m_lengths.
    std::vector<std::shared_ptr<DictCompiler>> items;
    std::shared_ptr<IndexedStrings> strings;
    std::shared_ptr<Index> source;
    std::shared_ptr<VTQ_Font_CFF> font;
};

class IndexedStringsCompiler : public IndexCompiler {
public:
    explicit IndexedStringsCompiler(std::shared_ptr<IndexedStrings> strings);
    std::vector<uint32_t> GetOffsets() override;
    IndexedStringsCompiler* AsIndexedStringsCompiler() override { return this; }
    uint32_t itemCount() const override;
};

class TopDictIndexCompiler : public IndexCompiler {
public:
    TopDictIndexCompiler(std::shared_ptr<TopDictIndex> source, std::shared_ptr<IndexedStrings> strings,
                         std::shared_ptr<VTQ_Font_CFF> font);
    std::vector<std::shared_ptr<DictCompiler>> GetItems();
    TopDictIndexCompiler* AsTopDictIndexCompiler() override { return this; }

    std::shared_ptr<TopDictIndex> topDictIndex;
};

class FDArrayIndexCompiler : public IndexCompiler {
public:
    FDArrayIndexCompiler(std::shared_ptr<FDArrayIndex> source, std::shared_ptr<IndexedStrings> strings,
                         TopDictCompiler* owner);
    std::vector<std::shared_ptr<DictCompiler>> GetItems();
    FDArrayIndexCompiler* AsFDArrayIndexCompiler() override { return this; }
    void SetPos(uint32_t start, uint32_t end);

    std::shared_ptr<FDArrayIndex> fdArrayIndex;
    TopDictCompiler* ownerDict;
};

class GlobalSubrsCompiler : public IndexCompiler {
public:
    GlobalSubrsCompiler(std::shared_ptr<GlobalSubrsIndex> source, std::shared_ptr<IndexedStrings> strings,
                        std::shared_ptr<VTQ_Font_CFF> font);
    std::vector<uint32_t> GetOffsets() override;
    uint32_t GetDataLength() override;
    virtual std::vector<std::shared_ptr<T2CharString>> GetItems();

    uint32_t itemCount() const override { return uint32_t(m_lengths.size()); }
    // Appends the items' bytes.
    void appendData(std::vector<uint8_t>& out) const;

    std::vector<std::shared_ptr<T2CharString>> charStringItems;
    std::shared_ptr<GlobalSubrsIndex> globalSubrsIndex;

protected:
    // For derived compilers that keep a typed source of their own: the base gets a null source and
    // a null font.
    GlobalSubrsCompiler(std::shared_ptr<IndexedStrings> strings) : IndexCompiler(nullptr, std::move(strings), nullptr) {}
    // Takes the items of an INDEX: the data's bytes as they stand while nothing replaced them
    // (charstrings are written as read), else the charstrings GetItems gives.
    void takeItems(GlobalSubrsIndex* source);

    // One length per item. itemCount reads its size, so the count is right only after the items
    // have been taken.
    std::vector<uint32_t> m_lengths;
    // Borrowed bytes, not a copy, so the font data must stay alive until appendData has run.
    const uint8_t* m_sourceData = nullptr;
};

class SubrsCompiler : public GlobalSubrsCompiler {
public:
    SubrsCompiler(std::shared_ptr<SubrsIndex> source, std::shared_ptr<IndexedStrings> strings,
                  PrivateDictCompiler* owner);
    std::vector<std::shared_ptr<T2CharString>> GetItems() override;
    void SetPos(uint32_t start, uint32_t end);

    // A Private DICT and not a Top DICT, since local subroutines are placed relative to it.
    PrivateDictCompiler* ownerDict;
    std::shared_ptr<SubrsIndex> subrsIndex;
};

class CharStringsCompiler : public GlobalSubrsCompiler {
public:
    CharStringsCompiler(std::shared_ptr<CharStrings> source, std::shared_ptr<IndexedStrings> strings,
                        TopDictCompiler* owner);
    std::vector<std::shared_ptr<T2CharString>> GetItems() override;
    void SetPos(uint32_t start, uint32_t end);

    TopDictCompiler* ownerDict;
    std::shared_ptr<CharStrings> charStrings;
};

class CharSetCompiler {
public:
    CharSetCompiler(std::shared_ptr<IndexedStrings> strings, std::shared_ptr<CharSet> charset, TopDictCompiler* owner);
    void packCharset0(std::vector<uint8_t>& out) const;
    // Packs runs of consecutive identifiers as a first value and the number that follow: 5, 6, 7,
    // 9 become (5, 2) and (9, 0). Long runs make this shorter than two bytes for each glyph.
    void packCharset1(std::vector<uint8_t>& out) const;
    void SetPos(uint32_t start, uint32_t end);
    // Returns the stored bytes without packing again, so it is cheap to call repeatedly.
    const std::vector<uint8_t>& Generate() const { return bytes; }

    std::shared_ptr<IndexedStrings> strings;
    std::shared_ptr<CharSet> charset;
    TopDictCompiler* ownerDict;
    std::vector<uint8_t> bytes;
    bool cid = false;

private:
    std::vector<uint16_t> m_ids;  // identifier of glyphs 1 to n - 1
};

class EncodingCompiler {
public:
    EncodingCompiler(std::vector<std::string> encodingNames, std::shared_ptr<IndexedStrings> strings,
                     std::vector<std::string> glyphNames, TopDictCompiler* owner);
    void packEncoding0(std::vector<uint8_t>& out) const;
    void packEncoding1(std::vector<uint8_t>& out) const;
    void SetPos(uint32_t start, uint32_t end);
    const std::vector<uint8_t>& Generate() const { return bytes; }

    TopDictCompiler* ownerDict;
    std::shared_ptr<IndexedStrings> strings;
    std::vector<std::string> encodingNames;
    std::vector<std::string> glyphNames;
    std::vector<uint8_t> bytes;

private:
    // Held as int so that -1 stays distinct from the codes 0 to 255.
    std::vector<int> m_codes;  // code of glyphs 1 to n - 1, -1 when unencoded
};

class FDSelectCompiler {
public:
    FDSelectCompiler(std::shared_ptr<FDSelect> fdSelect, std::shared_ptr<IndexedStrings> strings,
                     TopDictCompiler* owner);
    // Format 3 stores ranges closed by the glyph count: three glyphs with the Font DICTs 0, 0, 1
    // give (0, 0), (2, 1) and the end mark 3.
    void packFDSelect3();
    void SetPos(uint32_t start, uint32_t end);
    // Returns a copy, unlike the charset and Encoding compilers, which return a reference.
    std::vector<uint8_t> Generate() const { return bytes; }

    std::shared_ptr<FDSelect> fdSelect;
    TopDictCompiler* ownerDict;
    std::shared_ptr<IndexedStrings> strings;
    std::vector<uint8_t> bytes;
};
