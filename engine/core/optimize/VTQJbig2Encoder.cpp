/*
 * Turns a 1-bit raster into two JBIG2 segments, page information and one generic region.
 * Jbig2EncodeGeneric walks the pixels row by row, builds a 16-bit context from neighbours coded
 * earlier and hands context and pixel to MQEncoder, which keeps an adaptive state per context and
 * gathers the output bytes. A decoder repeats the same walk, so scan order, context bit positions
 * and probability table have to agree with the standard to the bit. Finishing the coder changes
 * its registers, so it is done once, after the last pixel.
 */
#include "core/optimize/VTQJbig2Encoder.h"

#include <cstdint>
#include <vector>

namespace {

// The probability estimation table of the MQ coder: Qe, next index after an MPS, after an LPS,
// and whether an LPS switches the sense of the MPS.
struct QeEntry {
    uint32_t qe;
    uint8_t nmps;
    uint8_t nlps;
    uint8_t swtch;
};

// Entry 46 is reached from itself alone, and each context starts at entry 0, so this encoder does
// not enter it. Entry 45 stays put on an MPS and goes back to 43 on an LPS.
constexpr QeEntry kQe[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
};

// The MQ arithmetic encoder as the JBIG2 standard describes it, with its byte stuffing after
// 0xFF and the 0xFF 0xAC marker at the end.
class MQEncoder {
public:
    explicit MQEncoder(size_t contexts) : m_index(contexts, 0), m_mps(contexts, 0) {}

    void encode(size_t cx, int bit)
    {
        if (bit == m_mps[cx])
            codeMps(cx);
        else
            codeLps(cx);
    }

    std::string finish()
    {
        // SETBITS
        const uint32_t temp = m_c + m_a;
        // Fills the low bits with ones while staying inside the interval: if the OR reaches its
        // top, held in temp, 0x8000 is taken off again.
        m_c |= 0xFFFF;
        if (m_c >= temp)
            m_c -= 0x8000;
        m_c <<= m_ct;
        byteOut();
        m_c <<= m_ct;
        byteOut();
        // A last byte of 0xFF already serves as the first half of the marker, so it is not written
        // twice.
        if (current() != 0xFF)
            m_out.push_back(0xFF);
        m_out.push_back(0xAC);
        return std::string(m_out.begin(), m_out.end());
    }

private:
    uint8_t current() const { return m_out.empty() ? m_dummy : m_out.back(); }
    void setCurrent(uint8_t b)
    {
        if (m_out.empty())
            m_dummy = b;
        else
            m_out.back() = b;
    }

    void codeLps(size_t cx)
    {
        const QeEntry& e = kQe[m_index[cx]];
        // The interval splits into Qe at the bottom and A - Qe above. From A = 0x8000 in state 0,
        // Qe is 0x5601 and the rest 0x29FF; the rest is the smaller part, so the LPS takes it by
        // adding Qe to C. codeMps then has to take the lower 0x5601, or the two symbols would
        // overlap.
        m_a -= e.qe;
        if (m_a < e.qe)
            m_c += e.qe;
        else
            m_a = e.qe;
        if (e.swtch)
            m_mps[cx] = static_cast<uint8_t>(1 - m_mps[cx]);
        m_index[cx] = e.nlps;
        renorm();
    }

    void codeMps(size_t cx)
    {
        const QeEntry& e = kQe[m_index[cx]];
        m_a -= e.qe;
        if ((m_a & 0x8000) == 0) {
            if (m_a < e.qe)
                m_a = e.qe;
            else
                m_c += e.qe;
            m_index[cx] = e.nmps;
            renorm();
        } else {
            m_c += e.qe;
        }
    }

    void renorm()
    {
        // Doubles until bit 15 of A is set again: 0x29FF needs two shifts to become 0xA7FC. Each
        // shift uses up one count of m_ct, which byteOut sets afresh.
        do {
            m_a <<= 1;
            m_c <<= 1;
            if (--m_ct == 0)
                byteOut();
        } while ((m_a & 0x8000) == 0);
    }

    void byteOut()
    {
        // After 0xFF just seven new bits are taken, leaving the top bit of the byte free for a
        // carry, so a carry does not ripple back through the 0xFF.
        if (current() == 0xFF) {
            m_out.push_back(static_cast<uint8_t>(m_c >> 20));
            m_c &= 0xFFFFF;
            m_ct = 7;
        } else if (m_c < 0x8000000) {
            m_out.push_back(static_cast<uint8_t>(m_c >> 19));
            m_c &= 0x7FFFF;
            m_ct = 8;
        } else {
            // Bit 27 of C is a carry into the byte before. If that turns it into 0xFF, the
            // stuffing rule applies to the byte that follows.
            setCurrent(static_cast<uint8_t>(current() + 1));
            if (current() == 0xFF) {
                m_c &= 0x7FFFFFF;
                m_out.push_back(static_cast<uint8_t>(m_c >> 20));
                m_c &= 0xFFFFF;
                m_ct = 7;
            } else {
                m_out.push_back(static_cast<uint8_t>(m_c >> 19));
                m_c &= 0x7FFFF;
                m_ct = 8;
            }
        }
    }

    std::vector<uint8_t> m_index;
    std::vector<uint8_t> m_mps;
    std::vector<uint8_t> m_out;
    uint8_t m_dummy = 0;  // the byte before the first, which a carry may reach
    uint32_t m_a = 0x8000;
    uint32_t m_c = 0;
    int m_ct = 12;
};

void put32(std::string& s, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Segment header: number, flags (type, one-byte page association), no referred-to segments,
// page 1, data length.
std::string segmentHeader(uint32_t number, uint8_t type, uint32_t length)
{
    std::string s;
    put32(s, number);
    s += static_cast<char>(type);
    s += '\0';
    s += '\x01';
    put32(s, length);
    return s;
}

}  // namespace

bool Jbig2EncodeGeneric(const VTQRasterImage& bitmap, std::string& out)
{
    if (!bitmap.valid() || bitmap.bitsPerComponent != 1)
        return false;
    try {
        const int w = bitmap.width;
        const int h = bitmap.height;
    const size_t stride = bitmap.stride();
    // JBIG2 codes black as 1; the bitmap holds white as 1.
    auto pixel = [&](int x, int y) -> uint32_t {
        // Neighbours beyond the left, right or top edge count as white, as a decoder takes them.
        if (x < 0 || y < 0 || x >= w)
            return 0;
        return ((bitmap.pixels[y * stride + x / 8] >> (7 - x % 8)) & 1) ? 0 : 1;
    };

    MQEncoder coder(1u << 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t cx = pixel(x - 1, y);
            cx |= pixel(x - 2, y) << 1;
            cx |= pixel(x - 3, y) << 2;
            cx |= pixel(x - 4, y) << 3;
            cx |= pixel(x + 3, y - 1) << 4;  // adaptive pixel 1
            cx |= pixel(x + 2, y - 1) << 5;
            cx |= pixel(x + 1, y - 1) << 6;
            cx |= pixel(x, y - 1) << 7;
            cx |= pixel(x - 1, y - 1) << 8;
            cx |= pixel(x - 2, y - 1) << 9;
            cx |= pixel(x - 3, y - 1) << 10;  // adaptive pixel 2
            cx |= pixel(x + 2, y - 2) << 11;  // adaptive pixel 3
            cx |= pixel(x + 1, y - 2) << 12;
            cx |= pixel(x, y - 2) << 13;
            cx |= pixel(x - 1, y - 2) << 14;
            cx |= pixel(x - 2, y - 2) << 15;  // adaptive pixel 4
            coder.encode(cx, static_cast<int>(pixel(x, y)));
        }
    const std::string coded = coder.finish();

    // Page information: size, no resolution, eventually lossless, white default, not striped.
    std::string page;
    put32(page, static_cast<uint32_t>(w));
    put32(page, static_cast<uint32_t>(h));
    put32(page, 0);
    put32(page, 0);
    page += '\x01';
    page += '\0';
    page += '\0';

    // Immediate generic region: the region information, then template 0 without typical
    // prediction, the nominal adaptive pixels, then the coded data.
    std::string region;
    put32(region, static_cast<uint32_t>(w));
    put32(region, static_cast<uint32_t>(h));
    put32(region, 0);
    put32(region, 0);
    region += '\0';
    region += '\0';
    // Pairs of x and y offsets for adaptive pixels 1 to 4. They have to name the same positions as
    // context bits 4, 10, 11 and 15, or a decoder builds other contexts.
    const signed char at[8] = {3, -1, -3, -1, 2, -2, -2, -2};
    for (signed char a : at)
        region += static_cast<char>(a);
    region += coded;

        // The result is assigned in one step at the end, so an exception before it leaves the
        // caller's string as it was.
        out = segmentHeader(0, 48, static_cast<uint32_t>(page.size())) + page +
              segmentHeader(1, 38, static_cast<uint32_t>(region.size())) + region;
    } catch (...) {
        return false;
    }
    return true;
}
