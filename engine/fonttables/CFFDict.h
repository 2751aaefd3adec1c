#pragma once

#include "fonttables/CFFStandardTables.h"
#include "fonttables/SFNT.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The DICTs of a CFF font program: decoded into operator names and value texts, and read for
// the structures they point to. Offsets and sizes are checked against the CFF data; a DICT
// that does not fit, or names a SID the string table lacks, reports itself not valid.

class IndexedStrings;
class GlobalSubrsIndex;
class SubrsIndex;
class FDArrayIndex;
class FDSelect;
class CharSet;
class CharStrings;
class TopDict;
class FontDict;
class PrivateDict;

using CFFDictValues = std::map<std::string, std::vector<std::string>>;

class DictDecompiler {
public:
    static constexpr size_t kMaxOperands = 48;

    DictDecompiler(std::shared_ptr<IndexedStrings> strings, const CFFOperatorDict& operators)
        : strings(std::move(strings)), m_operators(&operators) {}
    virtual ~DictDecompiler() = default;

    void Parse(std::vector<uint8_t> bytes);
    std::string read_operator(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos);
    std::string handle_operator(std::vector<std::string> row);
    std::string handle_arg(const std::string& kind, const std::string& defaultText);
    std::string arg_number();
    std::string arg_SID();
    std::string arg_array();
    std::string arg_delta();

    static std::string read_byte(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos);
    static std::string read_smallInt1(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos);
    static std::string read_smallInt2(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos);
    static std::string read_shortInt(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos);
    static std::string read_longInt(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos);
    // The nibbles from pos as text; pos ends after the byte holding the end nibble.
    static std::string read_realNumber(uint32_t b0, std::vector<uint8_t> bytes, int32_t& pos);

    // False when the bytes ended inside an operand, an operator named a SID the table lacks,
    // or the operands overflowed the stack.
    bool valid() const { return m_valid; }

    CFFDictValues dict;
    std::shared_ptr<IndexedStrings> strings;

protected:
    const CFFOperatorDict* m_operators;
    std::deque<std::string> m_stack;
    bool m_valid = true;
};

class TopDictDecompiler : public DictDecompiler {
public:
    explicit TopDictDecompiler(std::shared_ptr<IndexedStrings> strings)
        : DictDecompiler(std::move(strings), topDictOperatorDict()) {}
};

class PrivateDictDecompiler : public DictDecompiler {
public:
    explicit PrivateDictDecompiler(std::shared_ptr<IndexedStrings> strings)
        : DictDecompiler(std::move(strings), privateDictOperatorDict()) {}
};

// A decimal value text as an integer; false for anything but an optional sign and digits.
bool cffInteger(const std::string& text, int64_t& value);

class BaseDict {
public:
    BaseDict(std::shared_ptr<IndexedStrings> strings, TagStream* stream, uint32_t position,
             std::shared_ptr<GlobalSubrsIndex> globalSubrs)
        : stream(stream), strings(std::move(strings)), globalSubrs(std::move(globalSubrs)), position(position) {}
    virtual ~BaseDict() = default;

    virtual void Parse(std::vector<uint8_t> bytes) = 0;
    virtual CFFDictValues GetDict() const = 0;
    virtual TopDict* AsTopDict() { return nullptr; }
    virtual FontDict* AsFontDict() { return nullptr; }
    virtual PrivateDict* AsPrivateDict() { return nullptr; }
    bool valid() const { return m_valid; }

    TagStream* stream;
    std::shared_ptr<IndexedStrings> strings;
    std::shared_ptr<GlobalSubrsIndex> globalSubrs;
    uint32_t position;

protected:
    // The integer value k of a key; false (and the DICT not valid) when it is not one.
    bool intValue(const CFFDictValues& values, const std::string& key, size_t k, int64_t& out);
    // Reads the Private DICT of the given values (size and offset); null when there is none.
    std::shared_ptr<PrivateDict> readPrivate(const std::vector<std::string>& values);
    // Decodes DICT bytes with a decoder of the given kind; the DICT is not valid when they are not.
    template <class Decoder>
    std::shared_ptr<Decoder> decode(std::vector<uint8_t> bytes) {
        auto decoder = std::make_shared<Decoder>(strings);
        decoder->Parse(std::move(bytes));
        if (!decoder->valid()) m_valid = false;
        return decoder;
    }
    static CFFDictValues valuesOf(const DictDecompiler* decoder) { return decoder ? decoder->dict : CFFDictValues(); }
    bool m_valid = true;
};

class TopDict : public BaseDict {
public:
    using BaseDict::BaseDict;
    void Parse(std::vector<uint8_t> bytes) override;
    void PostParse();
    CFFDictValues GetDict() const override;
    TopDict* AsTopDict() override { return this; }

    std::shared_ptr<FDArrayIndex> FDArray;
    std::shared_ptr<FDSelect> fdSelect;
    std::shared_ptr<CharSet> charset;
    std::shared_ptr<CharStrings> charStrings;
    std::shared_ptr<PrivateDict> privateDict;
    std::vector<std::string> encodingNames;
    bool cid = false;
    std::shared_ptr<TopDictDecompiler> decompiler;
    uint32_t glyphCount = 0;
};

class FontDict : public BaseDict {
public:
    using BaseDict::BaseDict;
    void Parse(std::vector<uint8_t> bytes) override;
    void PostParse();
    CFFDictValues GetDict() const override;
    FontDict* AsFontDict() override { return this; }

    std::shared_ptr<PrivateDict> privateDict;
    std::shared_ptr<TopDictDecompiler> decompiler;
};

class PrivateDict : public BaseDict {
public:
    using BaseDict::BaseDict;
    void Parse(std::vector<uint8_t> bytes) override;
    void PostParse();
    CFFDictValues GetDict() const override;
    PrivateDict* AsPrivateDict() override { return this; }

    std::shared_ptr<SubrsIndex> subrs;
    std::shared_ptr<PrivateDictDecompiler> decompiler;
};
