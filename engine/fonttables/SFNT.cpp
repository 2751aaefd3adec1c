/*
 * Implements the table checksum, the bounded reader that table parsers draw their values from, and
 * the reading and writing of directory records. The multi-byte reads take a fast inline path while
 * enough bytes remain and come here otherwise, where readInto fills the gap with zeros and marks
 * the stream failed. That mark is never cleared, so a parser can read a whole structure and check
 * for failure afterwards.
 */
#include "fonttables/SFNT.h"

#include <bit>
#include <cstring>

namespace SFNT {

uint32_t calcChecksum(const uint8_t* bytes, size_t length) {
    // Two words at a time: the high and low halves of each big-endian 64-bit value summed
    // apart, which adds the same words.
    uint64_t high = 0, low = 0;
    size_t i = 0;
    // Of 15 bytes, this loop takes 8, the next one 4, and the padded tail the last 3.
    for (; i + 8 <= length; i += 8) {
        uint64_t v;
        std::memcpy(&v, bytes + i, 8);
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        high += v >> 32;
        low += v & 0xFFFFFFFFu;
    }
    // Dropping the upper 32 bits gives the sum modulo 2^32, so carries gathered in the two halves
    // do no harm.
    uint32_t sum = uint32_t(high + low);
    size_t whole = length & ~size_t(3);
    for (; i < whole; i += 4)
        sum += uint32_t(uchar4toint32(bytes + i));
    if (whole < length) {
        uint8_t tail[4] = {0, 0, 0, 0};
        std::memcpy(tail, bytes + whole, length - whole);
        sum += uint32_t(uchar4toint32(tail));
    }
    return sum;
}

uint32_t calcChecksum(const std::vector<uint8_t>& bytes) { return calcChecksum(bytes.data(), bytes.size()); }

}  // namespace SFNT

bool TagStream::readInto(uint8_t* out, size_t count) {
    // Cleared before the failure check, so callers get zeros even from a stream that has already
    // failed.
    std::memset(out, 0, count);
    if (m_failed) return false;
    size_t available = m_pos < m_size ? m_size - size_t(m_pos) : 0;
    size_t n = count < available ? count : available;
    if (n) std::memcpy(out, m_data + m_pos, n);
    // A short read still moves to the end of the data: with 1 byte left, a 16-bit read returns
    // that byte as the high half and zero as the low.
    m_pos += n;
    if (n < count) m_failed = true;
    return n == count;
}

uint8_t TagStream::u8() {
    uint8_t b[1];
    readInto(b, 1);
    return b[0];
}

uint16_t TagStream::slowU16() {
    uint8_t b[2];
    readInto(b, 2);
    return SFNT::uchar2touint16(b);
}

uint32_t TagStream::slowU32() {
    uint8_t b[4];
    readInto(b, 4);
    return uint32_t(uchar4toint32(b));
}

uint64_t TagStream::u64() {
    // Read in its own statement because the order of two u32 calls within one expression is not
    // fixed.
    uint64_t high = u32();
    return (high << 32) | u32();
}

std::vector<uint8_t> TagStream::bytes(uint64_t count) {
    std::vector<uint8_t> out;
    if (m_failed) return out;
    size_t available = m_pos < m_size ? m_size - size_t(m_pos) : 0;
    size_t n = count < available ? size_t(count) : available;
    out.assign(m_data + m_pos, m_data + m_pos + n);
    m_pos += n;
    if (n < count) m_failed = true;
    return out;
}

void DirectoryEntry::LoadData(const uint8_t* font, std::vector<uint8_t>& out) const {
    out.insert(out.end(), font + offset, font + offset + length);
}

std::vector<uint8_t> DirectoryEntry::GetLocalData() const {
    std::vector<uint8_t> out;
    out.reserve(16);
    // A tag shorter than four characters is padded with spaces, so the record stays 16 bytes long.
    for (size_t i = 0; i < 4; ++i) out.push_back(i < tag.size() ? uint8_t(tag[i]) : uint8_t(' '));
    WriteByte(out, checkSum);
    WriteByte(out, offset);
    WriteByte(out, length);
    return out;
}

void DirectoryEntry::ParseTable(const uint8_t* bytes, size_t& pos) {
    tag.assign(reinterpret_cast<const char*>(bytes + pos), 4);
    checkSum = uint32_t(uchar4toint32(bytes + pos + 4));
    offset = uint32_t(uchar4toint32(bytes + pos + 8));
    length = uint32_t(uchar4toint32(bytes + pos + 12));
    pos += 16;
}
