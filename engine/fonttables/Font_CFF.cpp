/*
 * Parses a Compact Font Format table and rebuilds it around a chosen set of glyphs, renumbering
 * glyphs, subrs, strings and Font DICTs to fit. Read_Font_CFF has to succeed first: it keeps a
 * pointer to the caller's bytes, which must stay alive, and records where each INDEX lies, what
 * names each glyph and which Font DICT it uses. Get_SeacGlyphs and Update_Font_CFF both follow
 * charstrings through CharstringWalk, the first to find the parts of accented glyphs, the second
 * to learn which subrs are still called. Update_Font_CFF lays the new table out in m_out, and
 * Write_Font_CFF copies that to a stream.
 */
#include "fonttables/Font_CFF.h"

#include "fonttables/CFFStandardTables.h"
#include "fonttables/SFNT.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

// DICT operators as GetCFF_Dict numbers them: a one-byte operator is its own value, and an escaped
// one, 12 followed by x, is 1200 + x, so the bytes 12 30 give 1230.
constexpr uint16_t kCharset = 15, kEncoding = 16, kCharStrings = 17, kPrivate = 18, kSubrs = 19;
constexpr uint16_t kROS = 1230, kCIDCount = 1234, kFDArray = 1236, kFDSelect = 1237;


// Reads the INDEX at pos of the data; false when it runs past length.
bool readIndex(const unsigned char* data, uint32_t length, uint32_t pos, CFF_Index& index) {
    // The result is reset first, but a failure further down can leave some elements filled in, so
    // callers must go by the return value.
    index = CFF_Index();
    index.position = pos;
    // The sum is taken in 64 bits, so a position near the top of the 32-bit range cannot wrap
    // round and pass the check.
    if (uint64_t(pos) + 2 > length) return false;
    const uint32_t count = SFNT::uchar2touint16(data + pos);
    // An empty INDEX is its two count bytes alone, with no offSize and no offsets.
    if (count == 0) {
        index.totalSize = 2;
        return true;
    }
    if (uint64_t(pos) + 3 > length) return false;
    const uint8_t offSize = data[pos + 2];
    if (offSize < 1 || offSize > 4) return false;
    const uint64_t offsetsAt = uint64_t(pos) + 3;
    // With pos 10, count 2 and offSize 1 the offsets fill bytes 13 to 15 and dataStart is 15, so
    // offset 1 leads to byte 16, the first byte of data.
    const uint64_t dataStart = offsetsAt + uint64_t(offSize) * (count + 1) - 1;  // offsets count from 1
    // The whole offset array must lie inside the data before offsetAt reads from it.
    if (dataStart + 1 > length) return false;
    auto offsetAt = [&](uint32_t i) {
        uint32_t v = 0;
        for (uint8_t b = 0; b < offSize; ++b) v = (v << 8) | data[offsetsAt + uint64_t(i) * offSize + b];
        return v;
    };
    uint32_t previous = offsetAt(0);
    if (previous != 1) return false;
    index.elements.reserve(count);
    for (uint32_t i = 1; i <= count; ++i) {
        const uint32_t next = offsetAt(i);
        // Offsets may repeat but not fall: 1, 4, 4 gives an element of three bytes and an empty
        // one. Since dataStart + next is one past an element's end, later code can read elements
        // without checking them again.
        if (next < previous || dataStart + next > length) return false;
        index.elements.emplace_back(uint32_t(dataStart + previous), next - previous);
        previous = next;
    }
    // Here previous is the last offset, so this counts from pos to the end of the data. Continuing
    // the case above, a last offset of 6 gives 15 + 6 - 10 = 11 bytes: 2 of count, 1 of offSize, 3
    // of offsets and 5 of data.
    index.totalSize = uint32_t(dataStart + previous - pos);
    return true;
}

// Appends an INDEX of the items, offSize as small as the data allows.
void writeIndex(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& items) {
    WriteByte(out, uint16_t(uint32_t(items.size())));
    if (items.empty()) return;
    // This sums to the final offset, which is one more than the data size and is the largest value
    // to store: 254 bytes of data still fit one-byte offsets, 255 bytes need two.
    uint64_t last = 1;
    for (const auto& item : items) last += item.size();
    const uint8_t offSize = last < 0x100 ? 1 : last < 0x10000 ? 2 : last < 0x1000000 ? 3 : 4;
    out.push_back(offSize);
    uint64_t offset = 1;
    auto putOffset = [&](uint64_t v) {
        for (int b = offSize - 1; b >= 0; --b) out.push_back(uint8_t(v >> (8 * b)));
    };
    putOffset(offset);
    // Each offset written is the end of one item and the start of the next, so items of 3 and 5
    // bytes give 1, 4, 9.
    for (const auto& item : items) putOffset(offset += item.size());
    for (const auto& item : items) out.insert(out.end(), item.begin(), item.end());
}

// An integer in the fixed five-byte form, so a DICT's size does not depend on the offsets in it.
void putFixed(std::vector<uint8_t>& operands, uint32_t value) {
    // The prefix 29 announces a 32-bit big-endian integer, so 1000 becomes 29 0 0 3 232.
    operands.push_back(29);
    for (int b = 3; b >= 0; --b) operands.push_back(uint8_t(value >> (8 * b)));
}

// Undoes GetCFF_Dict. Operands are copied in the encoding they were read in, so entries nobody
// changed, reals included, come out byte for byte the same.
std::vector<uint8_t> dictBytes(const std::vector<CFF_Dict>& entries) {
    std::vector<uint8_t> out;
    for (const CFF_Dict& e : entries) {
        out.insert(out.end(), e.operands.begin(), e.operands.end());
        if (e.op >= 1200) {
            out.push_back(12);
            out.push_back(uint8_t(e.op - 1200));
        } else {
            out.push_back(uint8_t(e.op));
        }
    }
    return out;
}

// Gives the first entry with the operator, or null. The pointer is into the vector, so it holds
// only until entries are added or removed.
CFF_Dict* findEntry(std::vector<CFF_Dict>& entries, uint16_t op) {
    for (CFF_Dict& e : entries)
        if (e.op == op) return &e;
    return nullptr;
}

// Replaces the operands of the entry (appended when missing) by fixed-form values.
void setFixed(std::vector<CFF_Dict>& entries, uint16_t op, std::initializer_list<uint32_t> values) {
    CFF_Dict* e = findEntry(entries, op);
    if (!e) {
        entries.push_back({{}, op});
        // The address is taken after push_back, which may have moved the entries.
        e = &entries.back();
    }
    e->operands.clear();
    for (uint32_t v : values) putFixed(e->operands, v);
}

}  // namespace

// The SIDs below this name the standard strings; the String INDEX holds the others.
constexpr uint32_t kStandardStrings = 391;

// A subr number is the call's operand plus this bias, and the bias depends on how many subrs the
// INDEX holds. Subr 5 of 2000 is called with 5 - 1131 = -1126, but with 5 - 107 = -102 once only
// 100 remain, so cutting an INDEX means rewriting calls even to subrs that keep their place.
int Get_subr_bias(unsigned count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

// Splits a DICT into entries, collecting the encoded operands until the operator that follows
// them. Entries are appended to what the vector already holds.
bool GetCFF_Dict(const unsigned char* p, unsigned length, std::vector<CFF_Dict>& entries) {
    CFF_Dict entry;
    for (unsigned i = 0; i < length;) {
        const uint8_t b = p[i];
        if (b <= 21) {
            if (b == 12) {
                if (i + 1 >= length) return false;
                entry.op = uint16_t(1200 + p[i + 1]);
                i += 2;
            } else {
                entry.op = b;
                ++i;
            }
            entries.push_back(std::move(entry));
            entry = CFF_Dict();
            continue;
        }
        unsigned size = 0;
        if (b == 28) size = 3;
        else if (b == 29) size = 5;
        else if (b == 30) {
            // A real: nibbles up to the one that ends it.
            size = 1;
            for (;;) {
                if (i + size >= length) return false;
                const uint8_t n = p[i + size++];
                if ((n & 0x0F) == 0x0F || (n >> 4) == 0x0F) break;
            }
        } else if (b >= 32 && b <= 246) size = 1;
        else if (b >= 247 && b <= 254) size = 2;
        else return false;
        // An operand cut off by the end of the DICT is refused here, which is why Getdictnum can
        // read the bytes after a prefix without checking.
        if (i + size > length) return false;
        entry.operands.insert(entry.operands.end(), p + i, p + i + size);
        i += size;
    }
    // Operands left without an operator make the DICT invalid; an empty DICT is accepted.
    return entry.operands.empty();
}

// Decodes the operands from the start until it reaches the zero-based index, because their lengths
// vary. It relies on entries made by GetCFF_Dict or setFixed. When it returns false, value is
// untouched, so callers can preset a default.
bool Getdictnum(const CFF_Dict& entry, size_t index, int& value) {
    const std::vector<uint8_t>& o = entry.operands;
    size_t i = 0;
    for (size_t n = 0; i < o.size(); ++n) {
        // The prefix byte sets the range: 139 is 0, the bytes 247 0 are 108, 250 255 is 1131, 251
        // 0 is -108, and 28 255 56 is the 16-bit -200.
        const uint8_t b = o[i];
        int v = 0;
        size_t size = 1;
        bool real = false;
        if (b == 28) size = 3, v = int16_t((o[i + 1] << 8) | o[i + 2]);
        else if (b == 29) size = 5, v = int32_t(uchar4touint32(&o[i + 1]));
        else if (b == 30) {
            real = true;
            while (i + size < o.size() && (o[i + size] & 0x0F) != 0x0F && (o[i + size] >> 4) != 0x0F) ++size;
            ++size;
        } else if (b <= 246) v = b - 139;
        else if (b <= 250) size = 2, v = (b - 247) * 256 + o[i + 1] + 108;
        else size = 2, v = -(b - 251) * 256 - o[i + 1] - 108;
        if (n == index) {
            // A real before the wanted operand is stepped over, but one at the index itself is not
            // turned into an integer.
            if (real) return false;
            value = v;
            return true;
        }
        i += size;
    }
    return false;
}

bool Font_CFF::Read_Font_CFF(const unsigned char* data, unsigned length, unsigned numGlyphs) {
    m_data = data;
    m_length = length;
    if (!data || length < 4 || data[0] != 1) return false;
    m_headerSize = data[2];
    if (m_headerSize < 4 || m_headerSize > length) return false;
    // The Name, Top DICT, String and Global Subr INDEXes follow one another without offsets to
    // them, so each is found only at the end of the one before.
    if (!readIndex(data, length, m_headerSize, m_name)) return false;
    // Just one Top DICT is accepted, so a table holding several fonts fails here.
    if (!readIndex(data, length, m_name.position + m_name.totalSize, m_topIndex) || m_topIndex.elements.size() != 1)
        return false;
    if (!readIndex(data, length, m_topIndex.position + m_topIndex.totalSize, m_strings)) return false;
    if (!readIndex(data, length, m_strings.position + m_strings.totalSize, m_globalSubrs)) return false;
    const auto [topAt, topLength] = m_topIndex.elements[0];
    if (!GetCFF_Dict(data + topAt, topLength, m_top)) return false;

    // The ROS operator marks a CID-keyed font, whose glyphs take their Private DICTs through
    // FDArray and FDSelect instead of from the Top DICT.
    m_cid = findEntry(m_top, kROS) != nullptr;
    int charStrings = 0;
    const CFF_Dict* cs = findEntry(m_top, kCharStrings);
    if (!cs || !Getdictnum(*cs, 0, charStrings) || charStrings <= 0) return false;
    // The count must equal the caller's, since m_sids and m_fdOf are sized by numGlyphs while
    // later range checks compare glyphs with m_charStrings.
    if (!readIndex(data, length, uint32_t(charStrings), m_charStrings) || m_charStrings.elements.size() != numGlyphs)
        return false;
    if (!readCharset(numGlyphs)) return false;
    if (m_cid) {
        int fdArray = 0;
        const CFF_Dict* fd = findEntry(m_top, kFDArray);
        // FDSelect stores a Font DICT number in one byte, which is why the array's size is
        // limited.
        if (!fd || !Getdictnum(*fd, 0, fdArray) || fdArray <= 0 || !readIndex(data, length, uint32_t(fdArray), m_fdArray) ||
            m_fdArray.elements.empty() || m_fdArray.elements.size() > 255)
            return false;
        if (!readFDSelect(numGlyphs)) return false;
    } else {
        int size = 0, offset = 0;
        const CFF_Dict* priv = findEntry(m_top, kPrivate);
        // The Private operator has two operands, the size first and then the offset from the start
        // of the table.
        if (!priv || !Getdictnum(*priv, 0, size) || !Getdictnum(*priv, 1, offset) || size < 0 || offset < 0 ||
            uint64_t(offset) + uint64_t(size) > length)
            return false;
        m_privateSize = uint32_t(size);
        m_privateOffset = uint32_t(offset);
    }
    return true;
}

// Fills m_sids with one value for each glyph: SIDs, or CIDs in a CID-keyed font. Glyph 0 is not
// listed in a charset, so it keeps 0 and reading starts at glyph 1.
bool Font_CFF::readCharset(unsigned numGlyphs) {
    m_sids.assign(numGlyphs, 0);
    int offset = 0;
    const CFF_Dict* entry = findEntry(m_top, kCharset);
    // A Top DICT without the entry leaves offset at 0, which selects the predefined charset below.
    if (entry && !Getdictnum(*entry, 0, offset)) return false;
    if (offset == 0) {
        // The predefined ISOAdobe charset: glyph i is SID i.
        if (m_cid || numGlyphs > 229) return false;
        for (unsigned g = 0; g < numGlyphs; ++g) m_sids[g] = uint16_t(g);
        return true;
    }
    // Offsets 1 and 2 stand for the predefined Expert charsets, which are not supported; a real
    // charset can't begin that early, as the header is there.
    if (offset < 3 || uint32_t(offset) >= m_length) return false;
    const unsigned char* p = m_data + offset;
    const uint32_t room = m_length - uint32_t(offset);
    const uint8_t format = p[0];
    uint32_t at = 1;
    unsigned g = 1;
    if (format == 0) {
        for (; g < numGlyphs; ++g, at += 2) {
            if (at + 2 > room) return false;
            m_sids[g] = SFNT::uchar2touint16(p + at);
        }
        return true;
    }
    if (format != 1 && format != 2) return false;
    // A range is a two-byte first SID and the number of glyphs after it, in one byte for format 1
    // and two for format 2.
    const uint32_t rangeSize = format == 1 ? 3 : 4;
    while (g < numGlyphs) {
        if (at + rangeSize > room) return false;
        const uint32_t first = SFNT::uchar2touint16(p + at);
        const uint32_t left = format == 1 ? p[at + 2] : SFNT::uchar2touint16(p + at + 2);
        // A range covers left + 1 glyphs: first 34 with left 2 gives 34, 35 and 36. A last range
        // that reaches past the final glyph is cut short.
        for (uint32_t k = 0; k <= left && g < numGlyphs; ++k, ++g) m_sids[g] = uint16_t(first + k);
        at += rangeSize;
    }
    return true;
}

bool Font_CFF::readFDSelect(unsigned numGlyphs) {
    int offset = 0;
    const CFF_Dict* entry = findEntry(m_top, kFDSelect);
    if (!entry || !Getdictnum(*entry, 0, offset) || offset <= 0 || uint32_t(offset) >= m_length) return false;
    const unsigned char* p = m_data + offset;
    const uint32_t room = m_length - uint32_t(offset);
    const size_t fds = m_fdArray.elements.size();
    // The format is remembered because Update_Font_CFF writes the new FDSelect in the same one.
    m_fdSelectFormat = p[0];
    m_fdOf.assign(numGlyphs, 0);
    if (m_fdSelectFormat == 0) {
        if (1 + uint64_t(numGlyphs) > room) return false;
        for (unsigned g = 0; g < numGlyphs; ++g) m_fdOf[g] = p[1 + g];
    } else if (m_fdSelectFormat == 3) {
        if (room < 3) return false;
        const uint32_t ranges = SFNT::uchar2touint16(p + 1);
        // One format byte, a two-byte count, three bytes for each range and a two-byte sentinel:
        // two ranges take 11 bytes.
        if (5 + 3ull * ranges > room || ranges == 0) return false;
        for (uint32_t r = 0; r < ranges; ++r) {
            const uint32_t first = SFNT::uchar2touint16(p + 3 + 3 * r);
            const uint32_t next = SFNT::uchar2touint16(p + 3 + 3 * (r + 1));  // the next range or the sentinel
            // The first range must start at glyph 0 and none may start before its predecessor, so
            // the ranges leave no gap between them.
            if (next < first || (r == 0 && first != 0)) return false;
            for (uint32_t g = first; g < next && g < numGlyphs; ++g) m_fdOf[g] = p[3 + 3 * r + 2];
        }
    } else {
        return false;
    }
    // With each number checked here, m_fdArray and the tables sized after it can be indexed by
    // m_fdOf without another test.
    for (uint8_t fd : m_fdOf)
        if (fd >= fds) return false;
    return true;
}

namespace {

// Charstring numbers and the operators that matter for following one: stems and hint masks
// (whose mask bytes are data), subr calls and endchar. Each walk of a glyph records the seac
// parts it names, the global subrs it reaches and where the operand of each global call lies.
struct CharstringWalk {
    // A charstring (kind 0, by source glyph), a global subr (1) or a local one (2, of a Font DICT).
    using Unit = std::tuple<int, uint32_t, uint32_t>;
    struct Call {
        Unit unit;
        uint32_t offset, length;  // the operand's bytes in the unit
        uint32_t global;          // the subr it calls
        bool local = false;       // a local subr (of the unit's Font DICT), else a global one
        uint32_t fd = 0;          // the Font DICT of the glyph whose walk made the call
        // Calls are ordered by place alone, so a subr reached many times, even from several
        // glyphs, contributes each of its call operands once and edited rewrites it once. The fd
        // kept is that of the walk recorded first.
        bool operator<(const Call& o) const {
            return std::tie(unit, offset) < std::tie(o.unit, o.offset);
        }
    };

    CharstringWalk(const unsigned char* d, const CFF_Index* g, const CFF_Index* l, uint32_t f)
        : data(d), globals(g), locals(l), fd(f) {}
    const unsigned char* data;
    const CFF_Index* globals;
    const CFF_Index* locals;
    uint32_t fd;
    // Counted over the glyph and all the subrs it enters, so that nested calls cannot multiply the
    // work without bound.
    int steps = 0;
    std::vector<int> stack;
    int stems = 0;
    // Standard Encoding codes, not glyph numbers; -1 means the glyph is not a seac accent.
    int base = -1, accent = -1;
    // Set by endchar, which ends the glyph even inside a subr: the loops of all the callers stop
    // on it too.
    bool ended = false;
    bool computedCall = false;  // a call whose operand is no number written before it
    bool localFromGlobal = false;  // a global subr called a local one
    std::set<uint32_t> reached;
    std::set<uint32_t> reachedLocal;
    std::set<Call> calls;

    // Follows one unit and, by recursion, the subrs it calls. The stack, stem count and step count
    // are shared between the levels, since a subr may use numbers its caller pushed and its stems
    // count for later masks.
    bool run(const unsigned char* p, uint32_t size, int depth, const Unit& unit) {
        if (depth > 10) return false;
        // These belong to this unit alone. A number the caller pushed before entering lies in
        // other bytes, so it is not taken for the operand of a call made here.
        int64_t lastNumberAt = -1;
        uint32_t lastNumberLength = 0;
        for (uint32_t i = 0; i < size && !ended;) {
            if (++steps > 200000) return false;
            const uint8_t b = p[i];
            if (b >= 32 || b == 28) {
                uint32_t n = b == 28 ? 3 : b <= 246 ? 1 : b <= 254 ? 2 : 5;
                if (i + n > size) return false;
                int v = 0;
                if (b == 28) v = int16_t((p[i + 1] << 8) | p[i + 2]);
                else if (b <= 246) v = b - 139;
                else if (b <= 250) v = (b - 247) * 256 + p[i + 1] + 108;
                else if (b <= 254) v = -(b - 251) * 256 - p[i + 1] - 108;
                else v = int32_t(uchar4touint32(p + i + 1)) >> 16;  // 16.16: the integer part
                if (stack.size() >= 48) return false;
                stack.push_back(v);
                lastNumberAt = b == 255 ? -1 : int64_t(i);  // a 16.16 number is no subr number
                lastNumberLength = n;
                i += n;
                continue;
            }
            const bool afterNumber = lastNumberAt >= 0;
            const uint32_t numberAt = uint32_t(lastNumberAt);
            // Only a number directly before a call can be rewritten. In two numbers followed by
            // two calls, the first call takes the nearer number, and the second is marked as
            // computed.
            lastNumberAt = -1;
            ++i;
            switch (b) {
            case 1: case 3: case 18: case 23:  // hstem vstem hstemhm vstemhm
                // A stem takes two numbers. An odd one out is the glyph width, which the division
                // drops: five numbers make two stems.
                stems += int(stack.size() / 2);
                stack.clear();
                break;
            case 19: case 20:  // hintmask cntrmask: an implied vstem first, then the mask bytes
                stems += int(stack.size() / 2);
                stack.clear();
                // The mask has one bit for each stem so far, rounded up to bytes, so 9 stems take
                // 2. A wrong count would make mask bytes read as operators, or the reverse.
                i += uint32_t((stems + 7) / 8);
                break;
            case 10: case 29: {  // callsubr callgsubr
                const CFF_Index* subrs = b == 10 ? locals : globals;
                if (stack.empty() || !subrs) return false;
                // With 200 subrs the bias is 107, so an operand of -100 calls subr 7.
                const int64_t index = int64_t(stack.back()) + Get_subr_bias(unsigned(subrs->elements.size()));
                stack.pop_back();
                if (index < 0 || index >= int64_t(subrs->elements.size())) return false;
                (b == 29 ? reached : reachedLocal).insert(uint32_t(index));
                if (b == 10 && std::get<0>(unit) == 1) localFromGlobal = true;
                if (afterNumber)
                    calls.insert({unit, numberAt, lastNumberLength, uint32_t(index), b == 10, fd});
                else
                    computedCall = true;
                const auto [at, n] = subrs->elements[size_t(index)];
                // Local subrs are told apart by Font DICT, as each has its own numbering. Global
                // ones are shared, so their middle field is 0 and any glyph's walk names the same
                // unit.
                const Unit callee = b == 10 ? Unit{2, fd, uint32_t(index)} : Unit{1, 0, uint32_t(index)};
                if (!run(data + at, n, depth + 1, callee)) return false;
                break;
            }
            case 11:  // return
                // Ends this unit only; the caller carries on after its call, with whatever is left
                // on the stack.
                return true;
            case 14:  // endchar, with four arguments (and perhaps a width) a seac accent
                if (stack.size() >= 4) {
                    base = stack[stack.size() - 2];
                    accent = stack[stack.size() - 1];
                }
                ended = true;
                return true;
            case 12:
                // The second byte of an escaped operator must be skipped too: the 14 in 12 14
                // would otherwise be taken for endchar.
                ++i;
                stack.clear();
                break;
            default:
                stack.clear();
                break;
            }
        }
        return true;
    }
};

constexpr uint8_t kReturn = 11;

// A Type 2 integer in its shortest form.
std::vector<uint8_t> charstringNumber(int v) {
    // Chosen by size to undo the decoding in run: 5 is the byte 144, 1000 is 250 124 and -200 is
    // 251 92.
    if (v >= -107 && v <= 107) return {uint8_t(v + 139)};
    if (v >= 108 && v <= 1131) return {uint8_t(((v - 108) >> 8) + 247), uint8_t((v - 108) & 0xFF)};
    if (v <= -108 && v >= -1131) return {uint8_t(((-v - 108) >> 8) + 251), uint8_t((-v - 108) & 0xFF)};
    // Sixteen bits are enough for a subr operand: an INDEX holds at most 65535 subrs, and with a
    // bias of 32768 the operands run from -32768 to 32766.
    return {28, uint8_t(v >> 8), uint8_t(v)};
}

}  // namespace

// Appends the base and accent glyph of each seac accent, without removing duplicates or glyphs
// already listed. Update_Font_CFF does not add such parts itself, so the caller has to pass them
// in its kept list.
bool Font_CFF::Get_SeacGlyphs(const std::vector<uint32_t>& glyphs, std::vector<uint32_t>& parts) const {
    if (m_cid) return true;
    std::vector<CFF_Dict> priv;
    if (!GetCFF_Dict(m_data + m_privateOffset, m_privateSize, priv)) return false;
    CFF_Index locals;
    bool hasLocals = false;
    int subrs = 0;
    if (const CFF_Dict* e = findEntry(priv, kSubrs); e && Getdictnum(*e, 0, subrs)) {
        // The Subrs offset counts from the start of the Private DICT, not from the start of the
        // table.
        if (subrs < 0 || !readIndex(m_data, m_length, m_privateOffset + uint32_t(subrs), locals)) return false;
        hasLocals = true;
    }
    auto glyphOfCode = [&](int code) -> int {
        // A code that Standard Encoding leaves without a SID names no glyph.
        if (code < 0 || code > 255 || !cffStandardEncodingSIDs()[code]) return -1;
        for (size_t g = 0; g < m_sids.size(); ++g)
            if (m_sids[g] == cffStandardEncodingSIDs()[code]) return int(g);
        return -1;
    };
    for (uint32_t g : glyphs) {
        if (g >= m_charStrings.elements.size()) return false;
        CharstringWalk walk(m_data, &m_globalSubrs, hasLocals ? &locals : nullptr, 0);
        const auto [at, n] = m_charStrings.elements[g];
        if (!walk.run(m_data + at, n, 0, {0, 0, g})) return false;
        if (walk.base < 0 && walk.accent < 0) continue;
        const int base = glyphOfCode(walk.base), accent = glyphOfCode(walk.accent);
        // An accent whose parts the font lacks cannot be drawn whole, so the call fails; parts may
        // by then hold glyphs found earlier.
        if (base < 0 || accent < 0) return false;
        parts.push_back(uint32_t(base));
        parts.push_back(uint32_t(accent));
    }
    return true;
}

// Builds the new table from the source bytes. The members read from the font are not changed, so
// each call starts from the whole font, and m_out is replaced only once nothing can fail any more.
bool Font_CFF::Update_Font_CFF(const std::vector<uint32_t>& kept) {
    // Glyph 0 must come first in a font, so kept[i] becomes glyph i + 1.
    std::vector<uint32_t> glyphs{0};
    glyphs.insert(glyphs.end(), kept.begin(), kept.end());
    for (uint32_t g : glyphs)
        if (g >= m_charStrings.elements.size()) return false;
    const uint32_t n = uint32_t(glyphs.size());
    auto raw = [&](const CFF_Index& index) {
        return std::vector<uint8_t>(m_data + index.position, m_data + index.position + index.totalSize);
    };

    // Each Font DICT's Private DICT and its local Subrs, by source Font DICT (one without
    // Font DICTs has one).
    struct Private {
        bool read = false;
        uint32_t offset = 0, size = 0;
        bool hasLocals = false;
        CFF_Index locals;
    };
    std::vector<Private> privatesByFd(m_cid ? m_fdArray.elements.size() : 1);
    // Parses a Font DICT's Private DICT on first use and keeps the result. The pointer stays valid
    // because privatesByFd is never resized.
    auto privateOf = [&](uint32_t fd) -> const Private* {
        Private& p = privatesByFd[fd];
        if (p.read) return &p;
        if (m_cid) {
            std::vector<CFF_Dict> dict;
            int size = 0, offset = 0;
            const auto [at, length] = m_fdArray.elements[fd];
            if (!GetCFF_Dict(m_data + at, length, dict)) return nullptr;
            const CFF_Dict* priv = findEntry(dict, kPrivate);
            if (!priv || !Getdictnum(*priv, 0, size) || !Getdictnum(*priv, 1, offset) || size < 0 || offset < 0) return nullptr;
            p.offset = uint32_t(offset);
            p.size = uint32_t(size);
        } else {
            p.offset = m_privateOffset;
            p.size = m_privateSize;
        }
        std::vector<CFF_Dict> entries;
        if (uint64_t(p.offset) + p.size > m_length || !GetCFF_Dict(m_data + p.offset, p.size, entries)) return nullptr;
        int subrs = 0;
        if (const CFF_Dict* e = findEntry(entries, kSubrs); e && Getdictnum(*e, 0, subrs)) {
            if (subrs < 0 || !readIndex(m_data, m_length, p.offset + uint32_t(subrs), p.locals)) return nullptr;
            p.hasLocals = true;
        }
        // Set only after all of it was read, so a failed attempt is not mistaken for a finished
        // one.
        p.read = true;
        return &p;
    };

    // The global subrs the new glyphs reach, and where their calls' operands lie. When some
    // call's number is computed rather than written, the Global Subr INDEX stays whole.
    std::set<uint32_t> reached;
    std::map<uint32_t, std::set<uint32_t>> reachedLocal;  // by Font DICT
    std::set<uint32_t> wholeLocals;  // Font DICTs whose local Subrs stay whole
    std::set<CharstringWalk::Call> calls;
    bool computed = false;
    for (uint32_t g : glyphs) {
        const uint32_t fd = m_cid ? m_fdOf[g] : 0;
        const Private* p = privateOf(fd);
        if (!p) return false;
        CharstringWalk walk(m_data, &m_globalSubrs, p->hasLocals ? &p->locals : nullptr, fd);
        const auto [at, size] = m_charStrings.elements[g];
        if (!walk.run(m_data + at, size, 0, {0, 0, g})) return false;
        reached.insert(walk.reached.begin(), walk.reached.end());
        // This makes an entry even for a Font DICT whose glyphs reach no local subr, and the empty
        // set later tells privatePart to drop its Subrs.
        reachedLocal[fd].insert(walk.reachedLocal.begin(), walk.reachedLocal.end());
        calls.insert(walk.calls.begin(), walk.calls.end());
        computed = computed || walk.computedCall;
        // In a CID-keyed font a global subr calls the local subrs of whichever glyph called it:
        // one operand there cannot follow two Font DICTs' new numbers, so those keep theirs.
        if (m_cid && walk.localFromGlobal) wholeLocals.insert(fd);
    }
    // One computed call stops the renumbering altogether, of local subrs too, since the bytes
    // holding its number are not known and it would then reach the wrong subr.
    const bool reduce = !computed;
    // Each Font DICT's local subrs are cut to those its glyphs reach, renumbered on their own.
    auto reduceLocals = [&](uint32_t fd) { return reduce && !wholeLocals.count(fd); };
    std::map<uint32_t, int> newNumber;                     // old global subr -> its new operand
    std::map<uint32_t, std::map<uint32_t, int>> newLocal;  // by Font DICT: old local subr -> its new operand
    // Numbers follow the ascending order of the set, and the new INDEXes must be written in that
    // same order. Kept subrs 2, 7 and 40 get the operands -107, -106 and -105, as three subrs have
    // a bias of 107.
    auto renumber = [](const std::set<uint32_t>& kept, std::map<uint32_t, int>& numbers) {
        const int bias = Get_subr_bias(unsigned(kept.size()));
        int next = 0;
        for (uint32_t old : kept) numbers[old] = next++ - bias;
    };
    if (reduce) renumber(reached, newNumber);
    for (const auto& [fd, kept] : reachedLocal)
        if (reduceLocals(fd)) renumber(kept, newLocal[fd]);
    // A unit's bytes with its global calls renumbered.
    auto edited = [&](const CharstringWalk::Unit& unit, uint32_t at, uint32_t size) {
        std::vector<uint8_t> bytes(m_data + at, m_data + at + size);
        if (!reduce) return bytes;
        // The calls of a unit are neighbours in the set, so this finds the first of them and the
        // loop stops at the next unit.
        auto from = calls.lower_bound({unit, 0, 0, 0});
        std::vector<CharstringWalk::Call> mine;
        for (auto it = from; it != calls.end() && it->unit == unit; ++it)
            if (!it->local || reduceLocals(it->fd)) mine.push_back(*it);
        // Operands are replaced from the last to the first, because a new one may differ in
        // length. With calls at offsets 4 and 10, changing the one at 4 first would shift the
        // other away from 10.
        for (auto it = mine.rbegin(); it != mine.rend(); ++it) {
            const std::vector<uint8_t> number =
                charstringNumber((it->local ? newLocal[it->fd] : newNumber)[it->global]);
            bytes.erase(bytes.begin() + it->offset, bytes.begin() + it->offset + it->length);
            bytes.insert(bytes.begin() + it->offset, number.begin(), number.end());
        }
        return bytes;
    };

    std::vector<std::vector<uint8_t>> charStrings;
    for (uint32_t g : glyphs) {
        const auto [at, size] = m_charStrings.elements[g];
        charStrings.push_back(edited({0, 0, g}, at, size));
    }
    std::vector<uint8_t> charStringsIndex;
    writeIndex(charStringsIndex, charStrings);
    std::vector<uint8_t> globals;
    if (reduce) {
        std::vector<std::vector<uint8_t>> kept;
        // Walks the same set that renumber did, so each subr lands at the number its calls now
        // use.
        for (uint32_t old : reached) {
            const auto [at, size] = m_globalSubrs.elements[old];
            kept.push_back(edited({1, 0, old}, at, size));
        }
        writeIndex(globals, kept);
    } else {
        globals = raw(m_globalSubrs);
    }

    // A Private DICT with its local Subrs, whole and in their numbering, right after it.
    struct PrivatePart {
        std::vector<uint8_t> dict;
        std::vector<uint8_t> subrs;
    };
    // The local Subrs are dropped, cut down, stubbed or copied whole, depending on what is reached
    // and whether renumbering is possible. The DICT is rebuilt to match.
    auto privatePart = [&](uint32_t fd, PrivatePart& part) {
        const Private* p = privateOf(fd);
        std::vector<CFF_Dict> entries;
        if (!p || !GetCFF_Dict(m_data + p->offset, p->size, entries)) return false;
        const std::set<uint32_t>& localsKept = reachedLocal[fd];
        if (p->hasLocals && reduceLocals(fd) && localsKept.empty()) {
            // With no local subr left to call, the operator has to go, or its old offset would
            // point into unrelated bytes.
            entries.erase(std::remove_if(entries.begin(), entries.end(), [](const CFF_Dict& e) { return e.op == kSubrs; }),
                          entries.end());
        } else if (p->hasLocals) {
            if (reduceLocals(fd)) {
                std::vector<std::vector<uint8_t>> subrs;
                for (uint32_t old : localsKept)
                    subrs.push_back(edited({2, fd, old}, p->locals.elements[old].first, p->locals.elements[old].second));
                writeIndex(part.subrs, subrs);
            } else if (reduce) {
                // The numbering stays; a subr no kept glyph reaches is left a bare return.
                std::vector<std::vector<uint8_t>> subrs;
                for (uint32_t i = 0; i < p->locals.elements.size(); ++i)
                    subrs.push_back(localsKept.count(i)
                                        ? edited({2, fd, i}, p->locals.elements[i].first, p->locals.elements[i].second)
                                        : std::vector<uint8_t>{kReturn});
                writeIndex(part.subrs, subrs);
            } else {
                part.subrs = raw(p->locals);
            }
            // The Subrs start where the DICT ends, so their offset is the DICT's own size. The 0
            // gives the entry its final length before measuring: a DICT that measures 40 bytes
            // gets the offset 40 and still takes 40.
            setFixed(entries, kSubrs, {0});
            const uint32_t dictSize = uint32_t(dictBytes(entries).size());
            setFixed(entries, kSubrs, {dictSize});
        }
        part.dict = dictBytes(entries);
        return true;
    };

    std::vector<CFF_Dict> top = m_top;
    // A CID-keyed font keeps this full copy, so the SIDs in its Top and Font DICTs stay valid;
    // otherwise it is replaced further down.
    std::vector<uint8_t> strings = raw(m_strings);
    int sid = 0;
    // The Encoding's offset and glyph numbers belong to the old layout. Without the entry a reader
    // falls back to Standard Encoding.
    top.erase(std::remove_if(top.begin(), top.end(), [](const CFF_Dict& e) { return e.op == kEncoding; }), top.end());
    std::vector<uint8_t> charset;
    std::vector<uint8_t> fdSelect;
    std::vector<std::vector<CFF_Dict>> fontDicts;
    std::vector<PrivatePart> privates;
    if (m_cid) {
        // The Font DICTs the glyphs use, in order of first use.
        std::vector<int> groupOf(m_fdArray.elements.size(), -1);
        std::vector<uint8_t> newFd;
        for (uint32_t g : glyphs) {
            const uint8_t fd = m_fdOf[g];
            if (groupOf[fd] < 0) {
                groupOf[fd] = int(fontDicts.size());
                const auto [at, size] = m_fdArray.elements[fd];
                std::vector<CFF_Dict> dict;
                PrivatePart part;
                // The Font DICT still has its old Private offset here; it is set once the layout
                // is known.
                if (!GetCFF_Dict(m_data + at, size, dict) || !privatePart(fd, part)) return false;
                fontDicts.push_back(std::move(dict));
                privates.push_back(std::move(part));
            }
            newFd.push_back(uint8_t(groupOf[fd]));
        }
        // Each new glyph is its own CID.
        charset.push_back(2);
        // Format 2 with a single range: five glyphs give first 1 and left 3, that is CIDs 1 to 4.
        // With glyph 0 alone there is nothing to list.
        if (n > 1) {
            WriteByte(charset, uint16_t(1));
            WriteByte(charset, uint16_t(n - 2));
        }
        fdSelect.push_back(m_fdSelectFormat);
        if (m_fdSelectFormat == 0) {
            fdSelect.insert(fdSelect.end(), newFd.begin(), newFd.end());
        } else {
            std::vector<std::pair<uint32_t, uint8_t>> ranges;
            // A range opens where the Font DICT changes: 0, 0, 1 gives ranges starting at glyphs 0
            // and 2, and the sentinel after them is 3.
            for (uint32_t g = 0; g < n; ++g)
                if (ranges.empty() || ranges.back().second != newFd[g]) ranges.emplace_back(g, newFd[g]);
            WriteByte(fdSelect, uint16_t(uint32_t(ranges.size())));
            for (const auto& [first, fd] : ranges) {
                WriteByte(fdSelect, uint16_t(first));
                fdSelect.push_back(fd);
            }
            WriteByte(fdSelect, uint16_t(n));
        }
    } else {
        // The strings the kept glyphs' names and the Top DICT use, in their order, renumbered.
        std::set<uint32_t> used;
        for (uint32_t k = 1; k < n; ++k) used.insert(m_sids[glyphs[k]]);
        // The Top DICT operators whose operand is a SID. As the String INDEX is renumbered, one
        // missing from this list would end up naming another string.
        static constexpr uint16_t kStringOps[] = {0, 1, 2, 3, 4, 1200, 1221, 1222};
        for (uint16_t op : kStringOps)
            if (const CFF_Dict* e = findEntry(top, op); e && Getdictnum(*e, 0, sid) && sid >= 0) used.insert(uint32_t(sid));
        std::map<uint32_t, uint32_t> newSid;
        std::vector<std::vector<uint8_t>> kept;
        // Standard SIDs keep their numbers and the others close up from 391: with 5, 400 and 420
        // in use, 400 becomes 391 and 420 becomes 392.
        for (uint32_t old : used) {
            if (old < kStandardStrings) {
                newSid[old] = old;
                continue;
            }
            // SID 400 is element 9 of the String INDEX; one beyond its end makes the font
            // unusable.
            if (old - kStandardStrings >= m_strings.elements.size()) return false;
            const auto [at, size] = m_strings.elements[old - kStandardStrings];
            newSid[old] = kStandardStrings + uint32_t(kept.size());
            kept.emplace_back(m_data + at, m_data + at + size);
        }
        strings.clear();
        writeIndex(strings, kept);
        // This second pass reads each old SID just before overwriting it, so it finds the values
        // collected above.
        for (uint16_t op : kStringOps)
            if (const CFF_Dict* e = findEntry(top, op); e && Getdictnum(*e, 0, sid) && sid >= 0)
                setFixed(top, op, {newSid[uint32_t(sid)]});
        // Format 0, a SID for each glyph after glyph 0, as the kept SIDs need not be consecutive.
        charset.push_back(0);
        for (uint32_t k = 1; k < n; ++k) WriteByte(charset, uint16_t(newSid[m_sids[glyphs[k]]]));
        PrivatePart part;
        if (!privatePart(0, part)) return false;
        privates.push_back(std::move(part));
    }

    // Offsets in the fixed form: the Top DICT's size is known before they are.
    auto layoutTop = [&](uint32_t charsetAt, uint32_t fdSelectAt, uint32_t charStringsAt, uint32_t fdArrayAt,
                         uint32_t privateAt) {
        setFixed(top, kCharset, {charsetAt});
        setFixed(top, kCharStrings, {charStringsAt});
        if (m_cid) {
            setFixed(top, kFDSelect, {fdSelectAt});
            setFixed(top, kFDArray, {fdArrayAt});
            // The new CIDs run from 0 to n - 1.
            setFixed(top, kCIDCount, {n});
        } else {
            setFixed(top, kPrivate, {uint32_t(privates[0].dict.size()), privateAt});
        }
        std::vector<uint8_t> index;
        writeIndex(index, {dictBytes(top)});
        return index;
    };
    const std::vector<uint8_t> name = raw(m_name);
    // A trial run with zero offsets, made only to learn the size.
    const uint32_t topSize = uint32_t(layoutTop(0, 0, 0, 0, 0).size());
    // The sums must follow the order in which the parts are appended to m_out. After the 4 header
    // bytes, a name of 10, Top DICT of 60, strings of 20 and globals of 2 put the charset at 96.
    const uint32_t charsetAt = 4 + uint32_t(name.size()) + topSize + uint32_t(strings.size() + globals.size());
    const uint32_t fdSelectAt = charsetAt + uint32_t(charset.size());
    const uint32_t charStringsAt = fdSelectAt + uint32_t(fdSelect.size());
    const uint32_t afterCharStrings = charStringsAt + uint32_t(charStringsIndex.size());
    std::vector<uint8_t> fdArrayIndex;
    uint32_t privateAt = afterCharStrings;
    if (m_cid) {
        // The FDArray comes before the Private DICTs it points to, so it is first built with zeros
        // to learn its size and then again with the real offsets.
        for (auto& dict : fontDicts) setFixed(dict, kPrivate, {0, 0});
        std::vector<std::vector<uint8_t>> items;
        for (const auto& dict : fontDicts) items.push_back(dictBytes(dict));
        writeIndex(fdArrayIndex, items);
        privateAt = afterCharStrings + uint32_t(fdArrayIndex.size());
        uint32_t at = privateAt;
        items.clear();
        for (size_t i = 0; i < fontDicts.size(); ++i) {
            setFixed(fontDicts[i], kPrivate, {uint32_t(privates[i].dict.size()), at});
            items.push_back(dictBytes(fontDicts[i]));
            // Each Private DICT is followed by its Subrs: if the first starts at 5000 with 40
            // bytes and 300 of Subrs, the next starts at 5340.
            at += uint32_t(privates[i].dict.size() + privates[i].subrs.size());
        }
        fdArrayIndex.clear();
        writeIndex(fdArrayIndex, items);
    }
    const std::vector<uint8_t> topIndex = layoutTop(charsetAt, fdSelectAt, charStringsAt, afterCharStrings, privateAt);
    // All the offsets assume the trial size, so a different one would make them wrong.
    if (topIndex.size() != topSize) return false;

    // The header size is written as 4 whatever the source had, which the offset sums count on; any
    // extra header bytes are left out.
    m_out = {m_data[0], m_data[1], 4, m_data[3]};
    using Part = const std::vector<uint8_t>*;
    // Parts that do not apply, such as FDSelect and FDArray in a font without Font DICTs, are
    // empty and take no room here or in the offsets.
    for (Part part : std::initializer_list<Part>{&name, &topIndex, &strings, &globals, &charset, &fdSelect,
                                                 &charStringsIndex, &fdArrayIndex})
        m_out.insert(m_out.end(), part->begin(), part->end());
    // Same order as the offsets were handed out: each DICT directly before its Subrs, as its Subrs
    // offset requires.
    for (const PrivatePart& part : privates) {
        m_out.insert(m_out.end(), part.dict.begin(), part.dict.end());
        m_out.insert(m_out.end(), part.subrs.begin(), part.subrs.end());
    }
    return true;
}

// Writes what the last successful Update_Font_CFF left in m_out, so it belongs after that call.
void Font_CFF::Write_Font_CFF(std::stringstream& out) const {
    out.write(reinterpret_cast<const char*>(m_out.data()), std::streamsize(m_out.size()));
}
