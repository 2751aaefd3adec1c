/*
 * Stores bytes in one vector and copies typed values in and out of it. Relative calls work at the
 * read or write position and advance it; indexed reads move neither position, while indexed writes
 * move the write position. The two positions are independent, so what was put can be read from the
 * start without a rewind. Splitting a string at a delimiter is also done here.
 */
#include "Common/SDKInterfaces/ByteBuffer.h"

#include <cstdio>
#include <cstring>

ByteBuffer::ByteBuffer(uint32_t) {}

// A null source leaves the buffer empty whatever the length. Otherwise the write position starts
// behind the copied bytes, so later puts append.
ByteBuffer::ByteBuffer(const uint8_t* source, uint32_t length)
{
    if (source) {
        bytes.assign(source, source + length);
        writePosition = length;
    }
}

void ByteBuffer::clear()
{
    writePosition = readPosition = 0;
    // Swapping with an empty vector gives up the storage, where clearing the vector would keep its
    // capacity. The name stays.
    std::vector<uint8_t>().swap(bytes);
}

// Bytes below n keep their values, but the next relative put overwrites them from the start.
void ByteBuffer::resize(uint32_t n)
{
    bytes.resize(n, 0);
    writePosition = readPosition = 0;
}

// The caller owns the result and must delete it. The name is not copied, and relative puts into
// the copy start at byte 0, over the copied contents.
ByteBuffer* ByteBuffer::clone() const
{
    auto* copy = new ByteBuffer(bytes.data(), size());
    copy->writePosition = 0;
    return copy;
}

bool ByteBuffer::equals(const ByteBuffer* other) const
{
    return other && bytes == other->bytes;
}

// With a nonzero key the scan ends at the first 0 byte, as in a C string: replacing 5 by 7 in 5 0
// 5 gives 7 0 5.
void ByteBuffer::replace(uint8_t key, uint8_t replacement, uint32_t start, bool firstOnly)
{
    for (uint32_t i = start; i < size(); ++i) {
        const uint8_t b = bytes[i];
        if (key != 0 && b == 0)
            return;
        if (b == key) {
            bytes[i] = replacement;
            if (firstOnly)
                return;
        }
    }
}

void ByteBuffer::getString(std::string& out) const
{
    out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

template <typename T>
T ByteBuffer::read(uint32_t index) const
{
    // Summed in 64 bits so that an index near the 32-bit limit cannot wrap past the test. A value
    // that fits only partly reads as 0: four bytes at index 4 of 6 need 8.
    if (uint64_t(index) + sizeof(T) > bytes.size())
        return T(0);
    T value;
    std::memcpy(&value, bytes.data() + index, sizeof(T));
    return value;
}

template <typename T>
T ByteBuffer::readRelative()
{
    const T value = read<T>(readPosition);
    readPosition += uint32_t(sizeof(T));
    return value;
}

uint8_t ByteBuffer::get() { return readRelative<uint8_t>(); }
uint8_t ByteBuffer::get(uint32_t index) const { return read<uint8_t>(index); }
char ByteBuffer::getChar() { return readRelative<char>(); }
char ByteBuffer::getChar(uint32_t index) const { return read<char>(index); }
uint16_t ByteBuffer::getShort() { return readRelative<uint16_t>(); }
uint16_t ByteBuffer::getShort(uint32_t index) const { return read<uint16_t>(index); }
uint32_t ByteBuffer::getInt() { return readRelative<uint32_t>(); }
uint32_t ByteBuffer::getInt(uint32_t index) const { return read<uint32_t>(index); }
uint64_t ByteBuffer::getLong() { return readRelative<uint64_t>(); }
uint64_t ByteBuffer::getLong(uint32_t index) const { return read<uint64_t>(index); }
float ByteBuffer::getFloat() { return readRelative<float>(); }
float ByteBuffer::getFloat(uint32_t index) const { return read<float>(index); }
double ByteBuffer::getDouble() { return readRelative<double>(); }
double ByteBuffer::getDouble(uint32_t index) const { return read<double>(index); }

uint8_t ByteBuffer::peek() const
{
    return read<uint8_t>(readPosition);
}

void ByteBuffer::getBytes(uint8_t* destination, uint32_t length)
{
    // Goes byte by byte so that a request crossing the end still delivers the bytes there are
    // before the zeros.
    for (uint32_t i = 0; i < length; ++i)
        destination[i] = read<uint8_t>(readPosition + i);
    readPosition += length;
}

void ByteBuffer::grow(uint64_t length)
{
    // A length above the 32-bit range is refused without a signal, so writers compare the size
    // again afterwards.
    if (length > UINT32_MAX || length <= bytes.size())
        return;
    // Doubling keeps a run of small puts from reallocating each time: capacity 8 and length 9
    // reserve 16.
    if (length > bytes.capacity())
        bytes.reserve(std::max<uint64_t>(bytes.capacity() * 2, length));
    bytes.resize(length, 0);
}

void ByteBuffer::writeRelative(const void* source, uint32_t width)
{
    const uint64_t end = uint64_t(writePosition) + width;
    grow(end);
    if (end > bytes.size())
        return;  // beyond what a buffer can hold
    std::memcpy(bytes.data() + writePosition, source, width);
    writePosition = uint32_t(end);
}

void ByteBuffer::writeAbsolute(const void* source, uint32_t width, uint32_t index)
{
    if (uint64_t(index) + width > bytes.size())
        grow(uint64_t(bytes.size()) + index + width);
    if (uint64_t(index) + width > bytes.size())
        return;
    std::memcpy(bytes.data() + index, source, width);
    // The next relative put continues behind this value, even inside earlier contents: four bytes
    // at index 8 leave the position at 12.
    writePosition = index + width;
}

void ByteBuffer::putChar(char value) { writeRelative(&value, 1); }
void ByteBuffer::putChar(char value, uint32_t index) { writeAbsolute(&value, 1, index); }
void ByteBuffer::putShort(uint16_t value) { writeRelative(&value, 2); }
void ByteBuffer::putShort(uint16_t value, uint32_t index) { writeAbsolute(&value, 2, index); }
void ByteBuffer::putInt(uint32_t value) { writeRelative(&value, 4); }
void ByteBuffer::putInt(uint32_t value, uint32_t index) { writeAbsolute(&value, 4, index); }
void ByteBuffer::putLong(uint64_t value) { writeRelative(&value, 8); }
void ByteBuffer::putLong(uint64_t value, uint32_t index) { writeAbsolute(&value, 8, index); }
void ByteBuffer::putFloat(float value) { writeRelative(&value, 4); }
void ByteBuffer::putFloat(float value, uint32_t index) { writeAbsolute(&value, 4, index); }
void ByteBuffer::putDouble(double value) { writeRelative(&value, 8); }
void ByteBuffer::putDouble(double value, uint32_t index) { writeAbsolute(&value, 8, index); }

void ByteBuffer::putBytes(const uint8_t* source, uint32_t length)
{
    if (length)
        writeRelative(source, length);
}

void ByteBuffer::putBytes(const uint8_t* source, uint32_t length, uint32_t index)
{
    // The position moves even when length is 0. A gap past the end becomes zeros: 2 bytes at index
    // 10 of a 4-byte buffer make it 12 long.
    writePosition = index;
    putBytes(source, length);
}

// No terminator or length is written, so the reader has to know where the text ends.
void ByteBuffer::putString(std::string text)
{
    putBytes(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
}

void ByteBuffer::put(const ByteBuffer* other)
{
    if (other && other != this)
        putBytes(other->bytes.data(), other->size());
    else if (other) {
        // Putting a buffer into itself needs a copy, since growing can move the storage being
        // read.
        const std::vector<uint8_t> copy = bytes;
        putBytes(copy.data(), uint32_t(copy.size()));
    }
}

void ByteBuffer::printHeader(const char* what) const
{
    std::printf("ByteBuffer %s Length: %u%s\n", name.c_str(), size(), what);
}

void ByteBuffer::printHexLine() const
{
    for (uint8_t b : bytes)
        std::printf("0x%02x ", b);
    std::printf("\n");
}

void ByteBuffer::printAsciiLine() const
{
    for (uint8_t b : bytes)
        std::printf("%c ", b);
    std::printf("\n");
}

void ByteBuffer::printInfo() const
{
    printHeader(". Info Print");
}

void ByteBuffer::printPosition() const
{
    std::printf("ByteBuffer %s Length: %u Read Pos: %u. Write Pos: %u\n", name.c_str(), size(), readPosition,
                writePosition);
}

void ByteBuffer::printHex() const
{
    printHeader(". Hex Print");
    printHexLine();
}

void ByteBuffer::printAscii() const
{
    printHeader(". ASCII Print");
    printAsciiLine();
}

void ByteBuffer::printAH() const
{
    printHeader(". ASCII & Hex Print");
    printHexLine();
    printAsciiLine();
}

namespace Pagemind {

void StringSplit(const std::string& text, const std::string& delimiter, std::vector<std::string>& out)
{
    if (text.empty())
        return;
    if (delimiter.empty()) {
        out.push_back(text);
        return;
    }
    // The added delimiter closes the last piece too, so it needs no case of its own. Text that
    // ends in a delimiter yields a final empty piece.
    std::string rest = text + delimiter;
    for (size_t p = rest.find(delimiter); p != std::string::npos; p = rest.find(delimiter)) {
        out.push_back(rest.substr(0, p));
        // Cutting a--b at -- therefore gives a and -b.
        rest = rest.substr(p + 1);
    }
}

}  // namespace Pagemind

namespace StringCodec {

char* WCToMB(const wchar_t*)
{
    return nullptr;
}

}  // namespace StringCodec
