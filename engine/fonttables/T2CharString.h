#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One Type 2 charstring (a glyph outline or a subroutine), carried as the bytes it was read as,
// and an interpreter that walks it with the subroutines it calls. The interpreter is bounded:
// subroutine nesting and the operand stack keep the Type 2 limits, and no read leaves the bytes.

class GlobalSubrsIndex;
class SubrsIndex;
class PrivateDict;
class SimpleT2Decompiler;

class T2CharString {
public:
    T2CharString(std::vector<uint8_t> bytecode, const std::shared_ptr<PrivateDict>& privateDict,
                 const std::shared_ptr<GlobalSubrsIndex>& globalSubrs);
    T2CharString(const T2CharString&) = default;
    virtual ~T2CharString() = default;

    virtual void Parse() {}
    virtual std::vector<uint8_t> Generate() const { return bytecode; }

    // The next token at pos: its text and whether it is an operator; the empty text at the end.
    // An operator without a name reads as "unknown".
    std::pair<std::string, bool> GetToken(int32_t& pos) const;
    std::string read_operator(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos) const;
    std::string read_fixed1616(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos) const;
    // Up to n bytes at pos (fewer at the end of the bytecode); pos advances past them.
    std::vector<uint8_t> getBates(int32_t& pos, int32_t n) const;
    static std::vector<uint8_t> encodeIntT2(int32_t value);
    static std::vector<uint8_t> encodeFixed(double value);
    void buildT2OperatorDict();
    void draw() {}

    // The interpreter over this charstring's local and global subrs, made on first use.
    std::shared_ptr<SimpleT2Decompiler> interpreter();
    std::shared_ptr<PrivateDict> privateDictionary() const { return privateDict.lock(); }
    std::shared_ptr<GlobalSubrsIndex> globalSubrIndex() const { return globalSubrs.lock(); }

    std::weak_ptr<GlobalSubrsIndex> globalSubrs;
    std::weak_ptr<PrivateDict> privateDict;
    std::shared_ptr<SimpleT2Decompiler> decompiler;
    std::vector<uint8_t> bytecode;
    std::vector<std::string> program;
    std::map<std::string, std::pair<int32_t, int32_t>> nameMap;
};

class T1CharString : public T2CharString {
public:
    using T2CharString::T2CharString;
    void Parse() override {}
    std::vector<uint8_t> Generate() const override { return bytecode; }
    static std::vector<uint8_t> encodeIntT1(int32_t value);
    std::shared_ptr<void> extra;
};

class SimpleT2Decompiler {
public:
    static constexpr int kMaxSubrNesting = 10;
    static constexpr size_t kMaxStack = 48;

    SimpleT2Decompiler(std::shared_ptr<SubrsIndex> localSubrs, std::shared_ptr<GlobalSubrsIndex> globalSubrs);
    virtual ~SimpleT2Decompiler() = default;

    // Interprets the charstring and stores its program in it. False when it is malformed: a subr
    // outside its INDEX, nesting or stack past the limits, a mask past the end.
    bool execute(T2CharString& charString);
    void op_callsubr(int32_t& pos);
    void op_callgsubr(int32_t& pos);
    void op_vstem(int32_t& pos);
    std::string op_hintmask(int32_t& pos);
    virtual void op_endchar(int32_t& /*pos*/) {}
    std::vector<std::string> popall();
    static int32_t CalcSubrBias(uint32_t count);

    int32_t hintCount() const { return m_hintCount; }
    int32_t hintMaskBytes() const { return m_hintMaskBytes; }
    bool failed() const { return m_failed; }

protected:
    void callSubr(GlobalSubrsIndex* index, int32_t bias);

    std::shared_ptr<GlobalSubrsIndex> m_globalSubrs;
    std::shared_ptr<SubrsIndex> m_localSubrs;
    int32_t m_localBias = 0;
    int32_t m_globalBias = 0;
    std::deque<T2CharString> m_callingStack;
    std::deque<std::string> m_operandStack;
    int32_t m_hintCount = 0;
    int32_t m_hintMaskBytes = 0;
    bool m_failed = false;
    bool m_ended = false;
};

class T2WidthExtractor : public SimpleT2Decompiler {
public:
    T2WidthExtractor(std::shared_ptr<SubrsIndex> localSubrs, std::shared_ptr<GlobalSubrsIndex> globalSubrs,
                     int32_t nominalWidthX, int32_t defaultWidthX)
        : SimpleT2Decompiler(std::move(localSubrs), std::move(globalSubrs)),
          m_nominalWidthX(nominalWidthX), m_defaultWidthX(defaultWidthX) {}

private:
    [[maybe_unused]] int32_t m_nominalWidthX;
    [[maybe_unused]] int32_t m_defaultWidthX;
};

// Walks a glyph for the accented-character form of endchar (adx ady bchar achar): the base and
// accent character codes it names, in Standard Encoding.
class _ClosureGlyphsT2Decompiler : public SimpleT2Decompiler {
public:
    _ClosureGlyphsT2Decompiler(std::set<std::string> glyphs, std::shared_ptr<SubrsIndex> localSubrs,
                               std::shared_ptr<GlobalSubrsIndex> globalSubrs)
        : SimpleT2Decompiler(std::move(localSubrs), std::move(globalSubrs)), m_glyphs(std::move(glyphs)) {}
    void op_endchar(int32_t& pos) override;

    // The codes of the base and accent characters, when the glyph ends in that form.
    std::vector<int32_t> components;

private:
    std::set<std::string> m_glyphs;
};
