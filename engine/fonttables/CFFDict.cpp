/*
 * Decodes DICT bytes into operand texts by key, then follows the offsets among them to build the
 * tables of the font. Parse collects operands on a stack until an operator takes them into the
 * dictionary; PostParse of the Top, Font and Private DICTs then reads what those values point to.
 * The reads share one stream whose position moves with each nested table, so each step seeks
 * before it reads. Bad data clears m_valid instead of throwing, and an owner also becomes invalid
 * when a table it reads here is invalid.
 */
#include "fonttables/CFFDict.h"

#include "fonttables/CFFGlyphTables.h"
#include "fonttables/CFFIndex.h"

#include <cstdlib>

namespace {

// Indexed by nibble. 13 is reserved and adds nothing; 15 ends the number and is handled before the
// lookup.
const char* const kRealNibbles[15] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "E", "E-", "", "-"};

// The leading integer of a text, as the DICT readers take offsets, SIDs and deltas.
int64_t leadingInteger(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

// Accepts only a whole decimal integer with an optional minus. Empty text, "-", "+3" and "12.5"
// fail, and value is left untouched on failure.
bool cffInteger(const std::string& text, int64_t& value) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    // Twelve digits lie far inside 64 bits, so strtoll cannot overflow and callers can add two
    // results without wrapping.
    if (i == text.size() || text.size() - i > 12) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

// One-byte operands 32 to 246 give -107 to 107, with 139 as zero.
std::string DictDecompiler::read_byte(uint32_t b0, const std::vector<uint8_t>&, int32_t&) {
    return std::to_string(int(b0) - 139);
}

// Covers 108 to 1131: the bytes 247, 0 give 108 and 250, 255 give 3 * 256 + 255 + 108 = 1131.
std::string DictDecompiler::read_smallInt1(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos) {
    const int b1 = size_t(pos) < bytes.size() ? bytes[size_t(pos)] : 0;
    ++pos;
    return std::to_string((int(b0) - 247) * 256 + b1 + 108);
}

// The negative mirror of read_smallInt1: 251, 0 give -108 and 254, 255 give -1131.
std::string DictDecompiler::read_smallInt2(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos) {
    const int b1 = size_t(pos) < bytes.size() ? bytes[size_t(pos)] : 0;
    ++pos;
    return std::to_string(-(int(b0) - 251) * 256 - b1 - 108);
}

std::string DictDecompiler::read_shortInt(uint32_t, const std::vector<uint8_t>& bytes, int32_t& pos) {
    int16_t v = 0;
    // The cast to 16 bits brings in the sign, so FF FF reads as -1. Missing bytes leave 0, though
    // Parse checks the length beforehand.
    if (size_t(pos) + 2 <= bytes.size()) v = int16_t((bytes[size_t(pos)] << 8) | bytes[size_t(pos) + 1]);
    pos += 2;
    return std::to_string(v);
}

std::string DictDecompiler::read_longInt(uint32_t, const std::vector<uint8_t>& bytes, int32_t& pos) {
    int32_t v = 0;
    if (size_t(pos) + 4 <= bytes.size()) v = uchar4toint32(bytes.data() + pos);
    pos += 4;
    return std::to_string(v);
}

// Each byte holds two nibbles, high one first: E2 A2 5F reads as "-2.25". An end nibble in the
// high half discards the low half.
std::string DictDecompiler::read_realNumber(uint32_t, std::vector<uint8_t> bytes, int32_t& pos) {
    std::string text;
    while (size_t(pos) < bytes.size()) {
        const uint8_t b = bytes[size_t(pos++)];
        const int high = b >> 4, low = b & 15;
        if (high == 15) break;
        text += kRealNibbles[high];
        if (low == 15) break;
        text += kRealNibbles[low];
    }
    return text;
}

void DictDecompiler::Parse(std::vector<uint8_t> bytes) {
    const int32_t n = int32_t(bytes.size());
    int32_t pos = 0;
    while (pos < n) {
        const uint32_t b0 = bytes[size_t(pos++)];
        std::string operand;
        // Values 22 to 27 and 31 are reserved, yet go the operator way, so their operands are
        // dropped if the table has no entry for them.
        if (b0 <= 27 || b0 == 31) {
            // 12 is the first byte of a two-byte operator, so it cannot be the last byte of the
            // DICT.
            if (b0 == 12 && pos >= n) {
                m_valid = false;
                return;
            }
            read_operator(b0, bytes, pos);
            continue;
        }
        // The operand's whole length must lie inside the DICT.
        int32_t need = b0 == 28 ? 2 : b0 == 29 ? 4 : (b0 >= 247 && b0 <= 254) ? 1 : 0;
        // A real counts as needing 0 here because its length is known only once its end nibble is
        // found; it is checked after reading.
        if (pos + need > n) {
            m_valid = false;
            return;
        }
        if (b0 == 28) {
            operand = read_shortInt(b0, bytes, pos);
        } else if (b0 == 29) {
            operand = read_longInt(b0, bytes, pos);
        } else if (b0 == 30) {
            const int32_t start = pos;
            operand = read_realNumber(b0, bytes, pos);
            // The last byte read must hold the end nibble.
            const uint8_t last = pos > start ? bytes[size_t(pos - 1)] : 0;
            // The reader stops either at an end nibble or at the end of the data, so a last byte
            // without the nibble 15 means the number was cut off.
            if (pos == start || ((last >> 4) != 15 && (last & 15) != 15)) {
                m_valid = false;
                return;
            }
            // A real made of just the end nibble has no text. Left empty, it would make handle_arg
            // put the operator's default in its place.
            if (operand.empty()) operand.push_back('0');
        } else if (b0 >= 32 && b0 <= 246) {
            operand = read_byte(b0, bytes, pos);
        } else if (b0 >= 247 && b0 <= 250) {
            operand = read_smallInt1(b0, bytes, pos);
        } else if (b0 >= 251 && b0 <= 254) {
            operand = read_smallInt2(b0, bytes, pos);
        } else {
            continue;  // 255 is reserved in a DICT
        }
        if (m_stack.size() >= kMaxOperands) {
            m_valid = false;
            return;
        }
        m_stack.push_back(std::move(operand));
    }
}

std::string DictDecompiler::read_operator(uint32_t b0, const std::vector<uint8_t>& bytes, int32_t& pos) {
    // The second part is -1 for one-byte operators, which keeps operator 7 apart from the pair 12,
    // 7.
    CFFOperatorKey key(int32_t(b0), -1);
    if (b0 == 12) key = CFFOperatorKey(12, size_t(pos) < bytes.size() ? bytes[size_t(pos++)] : 0);
    auto it = m_operators->find(key);
    if (it == m_operators->end()) {
        // An operator the table lacks is skipped together with its operands.
        m_stack.clear();
        return {};
    }
    return handle_operator(it->second);
}

// A row is the name, the kind of each operand, and the default text. The values go into dict; the
// returned string is always empty.
std::string DictDecompiler::handle_operator(std::vector<std::string> row) {
    if (row.size() < 2) return {};
    const std::string& name = row[0];
    const std::string& defaultText = row.back();
    const size_t kinds = row.size() - 2;
    std::vector<std::string> values(kinds);
    // Filled from the back because the last operand is on top of the stack: for 40 1000, values[1]
    // takes 1000 first, then values[0] takes 40.
    for (size_t k = kinds; k-- > 0;) values[k] = handle_arg(row[1 + k], defaultText);
    // An operator that occurs twice keeps its last values.
    dict[name] = std::move(values);
    return {};
}

std::string DictDecompiler::handle_arg(const std::string& kind, const std::string& defaultText) {
    std::string text;
    if (kind == "number")
        text = arg_number();
    else if (kind == "array")
        text = arg_array();
    else if (kind == "delta")
        text = arg_delta();
    else if (kind == "SID")
        text = arg_SID();
    // An empty text means the operand was missing or unusable, or its kind is unknown, and the
    // default stands in.
    return text.empty() ? defaultText : text;
}

std::string DictDecompiler::arg_number() {
    if (m_stack.empty()) return {};
    std::string text = std::move(m_stack.back());
    m_stack.pop_back();
    return text;
}

std::string DictDecompiler::arg_SID() {
    if (m_stack.empty()) return {};
    const int64_t sid = leadingInteger(m_stack.back());
    m_stack.pop_back();
    // A SID with no string behind it makes the DICT invalid, but decoding goes on with the default
    // text.
    if (sid < 0 || !strings || !strings->holds(uint64_t(sid))) {
        m_valid = false;
        return {};
    }
    return (*strings)[uint64_t(sid)];
}

// Takes the whole stack from the bottom up, so the operands keep the order they have in the file.
std::string DictDecompiler::arg_array() {
    std::string text;
    for (const std::string& operand : m_stack) {
        if (!text.empty()) text += ' ';
        text += operand;
    }
    m_stack.clear();
    return text;
}

// Turns differences into absolute values: the operands 10, 10, 15 become "10 20 35".
std::string DictDecompiler::arg_delta() {
    std::string text;
    int64_t sum = 0;
    for (const std::string& operand : m_stack) {
        // A real of twenty digits reads as the largest integer: its sum with the next has no
        // value, and the DICT is no font's.
        if (__builtin_add_overflow(sum, leadingInteger(operand), &sum)) {
            m_stack.clear();
            m_valid = false;
            return {};
        }
        if (!text.empty()) text += ' ';
        text += std::to_string(sum);
    }
    m_stack.clear();
    return text;
}

// For values that must be there: a missing key, too few operands or a non-integer marks the DICT
// invalid as well as returning false.
bool BaseDict::intValue(const CFFDictValues& values, const std::string& key, size_t k, int64_t& out) {
    auto it = values.find(key);
    if (it == values.end() || it->second.size() <= k || !cffInteger(it->second[k], out)) {
        m_valid = false;
        return false;
    }
    return true;
}

// Expects the size first and the offset second. Returns null if the range is bad, but a Private
// DICT that fails to parse is still returned, with m_valid cleared.
std::shared_ptr<PrivateDict> BaseDict::readPrivate(const std::vector<std::string>& values) {
    int64_t size = 0, offset = 0;
    if (values.size() != 2 || !cffInteger(values[0], size) || !cffInteger(values[1], offset) || size < 0 ||
        offset < 0 || uint64_t(offset) + uint64_t(size) > stream->size()) {
        m_valid = false;
        return nullptr;
    }
    auto priv = std::make_shared<PrivateDict>(strings, stream, uint32_t(offset), nullptr);
    std::vector<uint8_t> bytes(stream->data() + offset, stream->data() + offset + size);
    stream->seek(uint64_t(offset));
    // Parsing can follow the Subrs offset and move the stream, so callers must seek before they
    // read on.
    priv->Parse(std::move(bytes));
    if (!priv->valid()) m_valid = false;
    return priv;
}

void TopDict::Parse(std::vector<uint8_t> bytes) {
    decompiler = decode<TopDictDecompiler>(std::move(bytes));
    PostParse();
}

// The order matters: the glyph count comes first, then the charset, FDSelect and FDArray, which
// the CharStrings are built from, and the Encoding needs the charset's names.
void TopDict::PostParse() {
    CFFDictValues& values = decompiler->dict;
    // ROS marks a CID-keyed font. It is settled before the charset is read, which depends on it.
    cid = values.count("ROS") > 0;
    const bool hasCharStrings = values.count("CharStrings") > 0;
    int64_t charStringsAt = 0;
    if (hasCharStrings) {
        // The two extra bytes are the glyph count read just below.
        if (!intValue(values, "CharStrings", 0, charStringsAt) || charStringsAt < 0 ||
            uint64_t(charStringsAt) + 2 > stream->size()) {
            m_valid = false;
            return;
        }
        stream->seek(uint64_t(charStringsAt));
        glyphCount = stream->u16();
        // Every glyph has an offset in the CharStrings INDEX: a count its offsets cannot fit in
        // is refused before the charset and FDSelect are built for that many glyphs.
        if (glyphCount > 0) {
            const uint32_t offSize = stream->u8();
            // The 3 covers the two-byte count and the offset size byte. With 100 glyphs, two-byte
            // offsets and the INDEX at 500, the offsets end at 500 + 3 + 202 = 705.
            const uint64_t indexEnd = uint64_t(charStringsAt) + 3 + (uint64_t(glyphCount) + 1) * offSize;
            if (offSize < 1 || offSize > 4 || indexEnd > stream->size()) {
                m_valid = false;
                return;
            }
        }
        // An absent charset means ISOAdobe, the format's default.
        std::vector<std::string>& charsetValues = values["charset"];
        int64_t charsetValue = 0;
        if (!charsetValues.empty() && !cffInteger(charsetValues[0], charsetValue)) {
            m_valid = false;
            return;
        }
        charset = std::make_shared<CharSet>(stream, int(glyphCount), charsetValue, strings, cid);
        // A charset shorter than the glyph count would leave glyphs without a name or CID.
        if (!charset->valid() || charset->size() < glyphCount) m_valid = false;
    }
    if (values.count("FDSelect")) {
        int64_t at = 0;
        if (!intValue(values, "FDSelect", 0, at) || at < 0 || uint64_t(at) >= stream->size()) {
            m_valid = false;
        } else {
            stream->seek(uint64_t(at));
            // Uses the glyph count found in the CharStrings branch, so this step must stay after
            // it.
            fdSelect = std::make_shared<FDSelect>(stream, int(glyphCount));
            if (!fdSelect->valid()) m_valid = false;
        }
    }
    if (values.count("FDArray")) {
        int64_t at = 0;
        if (!intValue(values, "FDArray", 0, at) || at < 0 || uint64_t(at) >= stream->size()) {
            m_valid = false;
        } else {
            stream->seek(uint64_t(at));
            FDArray = std::make_shared<FDArrayIndex>(stream, globalSubrs);
            FDArray->strings = strings;
            if (!FDArray->valid() || FDArray->count() == 0) m_valid = false;
        }
    }
    // Every glyph of a CID-keyed font needs a Font DICT of the FDArray.
    if (fdSelect && (!FDArray || fdSelect->fdIndices.size() < glyphCount)) m_valid = false;
    // Read from bytes, no glyph's Font DICT is below 0.
    if (fdSelect && FDArray && fdSelect->highestFd >= 0 && uint32_t(fdSelect->highestFd) >= FDArray->count())
        m_valid = false;
    if (hasCharStrings) {
        // The tables read since the first visit have moved the stream, so it goes back to the
        // start of the INDEX, count included.
        stream->seek(uint64_t(charStringsAt));
        charStrings = std::make_shared<CharStrings>(stream, charset,
                                                    globalSubrs, nullptr, fdSelect, FDArray);
        if (!charStrings->index->valid()) m_valid = false;
    }
    if (auto it = values.find("Private"); it != values.end()) privateDict = readPrivate(it->second);
    if (auto it = values.find("Encoding"); it != values.end() && !it->second.empty()) {
        int64_t e = 0;
        if (!cffInteger(it->second[0], e) || e < 0 || uint64_t(e) >= stream->size()) {
            m_valid = false;
        } else if (e == 0) {
            encodingNames = StandardEncoding();
        } else if (e == 1) {
            encodingNames = ExpertEncoding();
        } else {
            stream->seek(uint64_t(e));
            // The top bit only flags supplemental codes, so 0x81 is still format 1.
            const uint8_t format = stream->u8() & 0x7F;
            // Lets names be a reference even without a charset, so the glyph names need not be
            // copied.
            static const std::vector<std::string> none;
            const std::vector<std::string>& names = charset ? charset->names() : none;
            if (format == 0) encodingNames = parseEncoding0(names, stream);
            if (format == 1) encodingNames = parseEncoding1(names, stream);
        }
    }
    // The single reads above are not checked one by one, so a read past the end is caught here.
    if (stream->failed()) m_valid = false;
}

CFFDictValues TopDict::GetDict() const { return valuesOf(decompiler.get()); }

void FontDict::Parse(std::vector<uint8_t> bytes) {
    decompiler = decode<TopDictDecompiler>(std::move(bytes));
    PostParse();
}

void FontDict::PostParse() {
    // Adds an empty entry when the key is absent, which the test below treats as no Private DICT.
    std::vector<std::string>& values = decompiler->dict["Private"];
    // A Font DICT without a Private DICT is written without one.
    if (values.empty()) return;
    privateDict = readPrivate(values);
}

CFFDictValues FontDict::GetDict() const { return valuesOf(decompiler.get()); }

void PrivateDict::Parse(std::vector<uint8_t> bytes) {
    decompiler = decode<PrivateDictDecompiler>(std::move(bytes));
    PostParse();
}

void PrivateDict::PostParse() {
    auto it = decompiler->dict.find("Subrs");
    // Local subroutines are optional, and ones already present are not read again.
    if (it == decompiler->dict.end() || it->second.empty() || subrs) return;
    int64_t offset = 0;
    // The offset counts from the start of the Private DICT: a DICT at 1000 with Subrs 40 has its
    // INDEX at 1040.
    if (!cffInteger(it->second[0], offset) || offset < 0 || uint64_t(position) + uint64_t(offset) >= stream->size()) {
        m_valid = false;
        return;
    }
    stream->seek(uint64_t(position) + uint64_t(offset));
    subrs = std::make_shared<SubrsIndex>(stream, nullptr, nullptr, nullptr, nullptr);
    if (!subrs->valid()) m_valid = false;
}

CFFDictValues PrivateDict::GetDict() const { return valuesOf(decompiler.get()); }
