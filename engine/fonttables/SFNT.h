#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Big-endian reading and writing shared by the sfnt container and every table of the font
// table library. Font programs come from files and PDFs, so every reader here is bounded by the
// bytes it was given: a read past the end yields zeros and never touches memory outside.

namespace SFNT {

// The two bytes at p as an unsigned big-endian value (first byte high).
inline uint16_t uchar2touint16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
// The four bytes at p as an unsigned big-endian value.
inline uint32_t uchar4touint32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The sfnt table checksum: the bytes padded with zeros to a multiple of four, summed as
// big-endian 32-bit words modulo 2^32.
uint32_t calcChecksum(const std::vector<uint8_t>& bytes);
uint32_t calcChecksum(const uint8_t* bytes, size_t length);

}  // namespace SFNT

// The four bytes at p as a big-endian value (first byte highest).
inline int32_t uchar4toint32(const uint8_t* p) {
    return int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}

using SFNT::uchar2touint16;
using SFNT::uchar4touint32;
// The two bytes at p as a signed big-endian value.
inline int16_t uchar2toint16(const uint8_t* p) { return int16_t(SFNT::uchar2touint16(p)); }
// The three bytes at p as an unsigned big-endian value.
inline uint32_t uchar3touint24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]); }

// Appends a value most significant byte first. Inline: every table writer calls these once or
// more for each glyph.
inline void WriteByte(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}
inline void WriteByte(std::vector<uint8_t>& out, int16_t value) { WriteByte(out, uint16_t(value)); }
inline void WriteByte(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}
inline void WriteByte(std::vector<uint8_t>& out, int32_t value) { WriteByte(out, uint32_t(value)); }
inline void WriteByte(std::vector<uint8_t>& out, uint64_t value) {
    WriteByte(out, uint32_t(value >> 32));
    WriteByte(out, uint32_t(value));
}
inline void WriteByte(std::vector<uint8_t>& out, int64_t value) { WriteByte(out, uint64_t(value)); }

// Overwrites the bytes at `at` with the value, most significant byte first.
inline void SetByte(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
}
inline void SetByte(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    SetByte(bytes, at, uint16_t(value >> 16));
    SetByte(bytes, at + 2, uint16_t(value));
}

// A bounded big-endian reader over the bytes of one table. Like a stream that has hit its end,
// once a read runs past the end every later read of the same stream yields zeros (seeking does
// not revive it); the bytes themselves are borrowed and must outlive the stream.
class TagStream {
public:
    TagStream() = default;
    TagStream(const uint8_t* data, size_t length) : m_data(data), m_size(data ? length : 0) {}

    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    uint64_t tell() const { return m_pos; }
    bool failed() const { return m_failed; }
    // True once the stream has failed or stands at its end: nothing more can be read.
    bool exhausted() const { return m_failed || m_pos >= m_size; }

    void seek(uint64_t pos) {
        if (!m_failed) m_pos = pos;
    }
    void skip(uint64_t count) { seek(m_pos + count); }

    uint8_t u8();
    uint16_t u16() {
        if (!m_failed && m_pos + 2 <= m_size) {
            uint16_t v = SFNT::uchar2touint16(m_data + m_pos);
            m_pos += 2;
            return v;
        }
        return slowU16();
    }
    int16_t s16() { return int16_t(u16()); }
    uint32_t u32() {
        if (!m_failed && m_pos + 4 <= m_size) {
            uint32_t v = uint32_t(uchar4toint32(m_data + m_pos));
            m_pos += 4;
            return v;
        }
        return slowU32();
    }
    int32_t s32() { return int32_t(u32()); }
    uint64_t u64();
    // Up to count bytes from the current position: only the bytes that are there (a short read
    // fails the stream), so a huge count never allocates more than the table holds.
    std::vector<uint8_t> bytes(uint64_t count);

private:
    uint16_t slowU16();
    uint32_t slowU32();
    // Copies count bytes into out, zeros past the end; false when the read ran short.
    bool readInto(uint8_t* out, size_t count);

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    uint64_t m_pos = 0;
    bool m_failed = false;
};

// One table record of the sfnt directory.
class DirectoryEntry {
public:
    std::string tag;  // the four tag bytes as stored
    uint32_t checkSum = 0;
    uint32_t offset = 0;
    uint32_t length = 0;

    // Appends the table's bytes to out; the reader has made sure they lie inside the font.
    void LoadData(const uint8_t* font, std::vector<uint8_t>& out) const;
    // The entry as its 16-byte table record.
    std::vector<uint8_t> GetLocalData() const;
    // Fills the entry from the 16-byte record at pos and advances pos by 16.
    void ParseTable(const uint8_t* bytes, size_t& pos);
};
