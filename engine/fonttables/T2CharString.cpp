/*
 * Splits charstring bytes into tokens, encodes numbers back into bytes, and interprets a
 * charstring together with its subroutines. The interpreter tracks only what it needs to find
 * token boundaries and calls: operands, the hint count and the mask size. Nested execute calls
 * share the operand stack, hint count and flags, while each has its own position and program. A
 * failure at one level sets m_failed, which stops the enclosing levels too.
 */
#include "fonttables/T2CharString.h"

#include "core/content/VTQNumberText.h"
#include "fonttables/CFFDict.h"
#include "fonttables/CFFIndex.h"
#include "fonttables/CFFStandardTables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

T2CharString::T2CharString(std::vector<uint8_t> bytes, const std::shared_ptr<PrivateDict>& privateDict,
                           const std::shared_ptr<GlobalSubrsIndex>& globalSubrs)
    : globalSubrs(globalSubrs), privateDict(privateDict), bytecode(std::move(bytes)) {}

// The weak references are locked when the interpreter is first made, and it then holds the indexes
// itself; later calls return the same object with its accumulated state.
std::shared_ptr<SimpleT2Decompiler> T2CharString::interpreter() {
    if (!decompiler) {
        std::shared_ptr<PrivateDict> priv = privateDict.lock();
        decompiler = std::make_shared<SimpleT2Decompiler>(priv ? priv->subrs : nullptr, globalSubrs.lock());
    }
    return decompiler;
}

std::string T2CharString::read_operator(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos) const {
    CFFOperatorKey key(int32_t(b0), -1);
    if (b0 == 12) {
        // A missing second byte becomes -1, and pos still moves on, so the next GetToken reports
        // the end.
        key = CFFOperatorKey(12, size_t(pos) < bytes.size() ? bytes[size_t(pos)] : -1);
        ++pos;
    }
    const CFFOperatorDict& operators = t2OperatorDict();
    auto it = operators.find(key);
    return it == operators.end() || it->second.empty() ? "unknown" : it->second[0];
}

std::string T2CharString::read_fixed1616(uint32_t, const std::vector<uint8_t>& bytes, int32_t& pos) const {
    int32_t v = 0;
    // The bytes 00 01 80 00 are 98304, which is 1.5 after division by 65536. A cut-off number
    // reads as 0, and pos still passes the end.
    if (size_t(pos) + 4 <= bytes.size()) v = uchar4toint32(bytes.data() + pos);
    pos += 4;
    return vtq::fixedText(double(v) / 65536.0, 6);
}

std::pair<std::string, bool> T2CharString::GetToken(int32_t& pos) const {
    if (pos < 0 || size_t(pos) >= bytecode.size()) return {std::string(), false};
    const uint32_t b0 = bytecode[size_t(pos++)];
    // Byte 28 lies among the operators but starts a 16-bit integer, so it is left out of their
    // range.
    if (b0 <= 27 || (b0 >= 29 && b0 <= 31)) return {read_operator(b0, bytecode, pos), true};
    if (b0 == 28) return {DictDecompiler::read_shortInt(b0, bytecode, pos), false};
    if (b0 <= 246) return {DictDecompiler::read_byte(b0, bytecode, pos), false};
    if (b0 <= 250) return {DictDecompiler::read_smallInt1(b0, bytecode, pos), false};
    if (b0 <= 254) return {DictDecompiler::read_smallInt2(b0, bytecode, pos), false};
    return {read_fixed1616(b0, bytecode, pos), false};
}

std::vector<uint8_t> T2CharString::getBates(int32_t& pos, int32_t n) const {
    std::vector<uint8_t> out;
    if (pos < 0 || n <= 0) return out;
    const size_t end = std::min(bytecode.size(), size_t(pos) + size_t(n));
    if (size_t(pos) < end) out.assign(bytecode.begin() + pos, bytecode.begin() + long(end));
    pos += n;
    return out;
}

std::vector<uint8_t> T2CharString::encodeIntT2(int32_t v) {
    // Shortest form first: 100 becomes 239, 1000 becomes 250 124, and -1000 becomes 254 124. The
    // last form holds just the low 16 bits, so the value must fit in a signed 16-bit integer.
    if (v >= -107 && v <= 107) return {uint8_t(v + 139)};
    if (v >= 108 && v <= 1131) return {uint8_t(247 + (v - 108) / 256), uint8_t((v - 108) % 256)};
    if (v >= -1131 && v <= -108) return {uint8_t(251 + (-v - 108) / 256), uint8_t((-v - 108) % 256)};
    return {28, uint8_t(uint32_t(v) >> 8), uint8_t(v)};
}

std::vector<uint8_t> T2CharString::encodeFixed(double x) {
    // Rounds to the nearest 1/65536; the scaled value must fit in 32 bits. 1.5 becomes 255 0 1 128
    // 0, while 2.0 has no fraction and takes the integer form, the single byte 141.
    const int32_t a = int32_t(std::floor(x * 65536.0 + 0.5));
    if ((a & 0xFFFF) == 0) return encodeIntT2(a / 65536);
    const uint32_t u = uint32_t(a);
    return {255, uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}

std::vector<uint8_t> T1CharString::encodeIntT1(int32_t v) {
    if (v >= -1131 && v <= 1131) return encodeIntT2(v);
    const uint32_t u = uint32_t(v);
    return {255, uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}

void T2CharString::buildT2OperatorDict() {
    for (const CFFOperatorRow& row : t2Operators()) {
        // Escaped operators have their second byte in the row's second field, which moves the name
        // to the third. The others get -1 as second byte, as in the keys read_operator looks up.
        if (row[0] == "12")
            nameMap[row[2]] = {12, std::atoi(row[1].c_str())};
        else
            nameMap[row[1]] = {std::atoi(row[0].c_str()), -1};
    }
}

SimpleT2Decompiler::SimpleT2Decompiler(std::shared_ptr<SubrsIndex> localSubrs,
                                       std::shared_ptr<GlobalSubrsIndex> globalSubrs)
    : m_globalSubrs(std::move(globalSubrs)), m_localSubrs(std::move(localSubrs)) {
    if (m_localSubrs) m_localBias = CalcSubrBias(m_localSubrs->count());
    if (m_globalSubrs) m_globalBias = CalcSubrBias(m_globalSubrs->count());
}

// Subroutine numbers are stored less this bias, so that small one-byte operands reach more of
// them; up to 1239 subroutines the operand -107 means number 0.
int32_t SimpleT2Decompiler::CalcSubrBias(uint32_t count) {
    const uint16_t n = uint16_t(count);
    return n < 1240 ? 107 : n < 33900 ? 1131 : 32768;
}

std::vector<std::string> SimpleT2Decompiler::popall() {
    std::vector<std::string> all(m_operandStack.begin(), m_operandStack.end());
    m_operandStack.clear();
    return all;
}

bool SimpleT2Decompiler::execute(T2CharString& charString) {
    // The outermost charstring counts as one level, so ten nested subroutines still run and the
    // eleventh fails.
    if (int(m_callingStack.size()) > kMaxSubrNesting) {
        m_failed = true;
        return false;
    }
    m_callingStack.push_back(charString);
    int32_t pos = 0;
    std::vector<std::string> program;
    while (!m_failed && !m_ended) {
        auto [token, isOperator] = m_callingStack.back().GetToken(pos);
        if (token.empty()) break;
        program.push_back(token);
        if (!isOperator) {
            if (m_operandStack.size() >= kMaxStack) {
                m_failed = true;
                break;
            }
            m_operandStack.push_back(std::move(token));
            continue;
        }
        if (token == "hstem" || token == "vstem" || token == "hstemhm" || token == "vstemhm") {
            op_vstem(pos);
        } else if (token == "callsubr") {
            op_callsubr(pos);
        } else if (token == "callgsubr") {
            op_callgsubr(pos);
        } else if (token == "hintmask" || token == "cntrmask") {
            // The mask bytes follow the operator directly. They must be consumed here, or the next
            // GetToken would read them as operators and numbers.
            program.push_back(op_hintmask(pos));
        } else if (token == "endchar") {
            op_endchar(pos);
            // An endchar inside a subroutine ends the callers as well, so the flag stays set until
            // the outermost execute returns.
            m_ended = true;
        } else if (token == "return") {
            break;
        } else if (token != "ignore") {
            // Other operators are not evaluated; they just use up their operands.
            m_operandStack.clear();
        }
    }
    charString.program = std::move(program);
    m_callingStack.pop_back();
    if (m_callingStack.empty()) m_ended = false;
    return !m_failed;
}

void SimpleT2Decompiler::callSubr(GlobalSubrsIndex* index, int32_t bias) {
    if (!index) return;
    if (m_operandStack.empty()) {
        m_failed = true;
        return;
    }
    int64_t number = 0;
    if (!cffInteger(m_operandStack.back(), number)) {
        m_failed = true;
        return;
    }
    m_operandStack.pop_back();
    // With 40 subroutines the bias is 107, so the operand -100 calls number 7.
    number += bias;
    std::shared_ptr<T2CharString> subr =
        number >= 0 && number < int64_t(index->count()) ? index->item(uint32_t(number)) : nullptr;
    if (!subr) {
        m_failed = true;
        return;
    }
    // The result needs no check, because the calling loop tests m_failed itself.
    execute(*subr);
}

void SimpleT2Decompiler::op_callsubr(int32_t&) { callSubr(m_localSubrs.get(), m_localBias); }

void SimpleT2Decompiler::op_callgsubr(int32_t&) { callSubr(m_globalSubrs.get(), m_globalBias); }

// Each stem takes two operands. An odd one out is the glyph width, which the division drops: five
// operands count as two stems.
void SimpleT2Decompiler::op_vstem(int32_t&) { m_hintCount += int32_t(popall().size() / 2); }

std::string SimpleT2Decompiler::op_hintmask(int32_t& pos) {
    // Operands still waiting at the first mask are vertical stems with their operator left out.
    // Nine hints in total need (9 + 7) / 8 = 2 mask bytes, and later masks reuse that size.
    if (m_hintMaskBytes == 0) {
        m_hintCount += int32_t(popall().size() / 2);
        m_hintMaskBytes = (m_hintCount + 7) / 8;
    }
    const T2CharString& current = m_callingStack.back();
    if (size_t(pos) + size_t(m_hintMaskBytes) > current.bytecode.size()) {
        m_failed = true;
        pos = int32_t(current.bytecode.size());
        return {};
    }
    std::string text;
    // The highest bit belongs to the first hint, so the byte 0xA0 gives 10100000.
    for (uint8_t b : current.getBates(pos, m_hintMaskBytes))
        for (int bit = 7; bit >= 0; --bit) text += (b >> bit) & 1 ? '1' : '0';
    return text;
}

void _ClosureGlyphsT2Decompiler::op_endchar(int32_t&) {
    // endchar with four operands (five with a width) draws a base and an accent character.
    if (m_operandStack.size() < 4) return;
    // Counting from the top of the stack keeps a leading width from shifting the two codes. Unless
    // both are integers, components stays unchanged.
    const size_t n = m_operandStack.size();
    int64_t bchar = 0, achar = 0;
    if (cffInteger(m_operandStack[n - 2], bchar) && cffInteger(m_operandStack[n - 1], achar))
        components = {int32_t(bchar), int32_t(achar)};
}
