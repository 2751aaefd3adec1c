#pragma once

// A growable byte array with separate read and write positions and typed reads and writes in
// the machine's byte order. Reads past the end give 0 and still advance the read position.

#include <cstdint>
#include <string>
#include <vector>

class ByteBuffer {
public:
    explicit ByteBuffer(uint32_t size = 4096);
    ByteBuffer(const uint8_t* bytes, uint32_t length);

    void clear();
    void resize(uint32_t n);
    uint32_t size() const { return uint32_t(bytes.size()); }
    uint32_t bytesRemaining() const { return size() - readPosition; }
    ByteBuffer* clone() const;
    bool equals(const ByteBuffer* other) const;
    void replace(uint8_t key, uint8_t replacement, uint32_t start = 0, bool firstOnly = false);
    void setName(const std::string& text) { name = text; }
    std::string getName() const { return name; }
    void getString(std::string& out) const;

    uint8_t get();
    uint8_t get(uint32_t index) const;
    char getChar();
    char getChar(uint32_t index) const;
    uint16_t getShort();
    uint16_t getShort(uint32_t index) const;
    uint32_t getInt();
    uint32_t getInt(uint32_t index) const;
    uint64_t getLong();
    uint64_t getLong(uint32_t index) const;
    float getFloat();
    float getFloat(uint32_t index) const;
    double getDouble();
    double getDouble(uint32_t index) const;
    uint8_t peek() const;
    // Bytes past the end read as zeros.
    void getBytes(uint8_t* destination, uint32_t length);

    void putChar(char value);
    void putChar(char value, uint32_t index);
    void putShort(uint16_t value);
    void putShort(uint16_t value, uint32_t index);
    void putInt(uint32_t value);
    void putInt(uint32_t value, uint32_t index);
    void putLong(uint64_t value);
    void putLong(uint64_t value, uint32_t index);
    void putFloat(float value);
    void putFloat(float value, uint32_t index);
    void putDouble(double value);
    void putDouble(double value, uint32_t index);
    void putBytes(const uint8_t* source, uint32_t length);
    void putBytes(const uint8_t* source, uint32_t length, uint32_t index);
    void putString(std::string text);
    void put(const ByteBuffer* other);

    void printInfo() const;
    void printPosition() const;
    void printHex() const;
    void printAscii() const;
    void printAH() const;

private:
    template <typename T>
    T read(uint32_t index) const;
    template <typename T>
    T readRelative();
    void writeRelative(const void* source, uint32_t width);
    void writeAbsolute(const void* source, uint32_t width, uint32_t index);
    void grow(uint64_t length);
    void printHeader(const char* what) const;
    void printHexLine() const;
    void printAsciiLine() const;

    uint32_t writePosition = 0;
    uint32_t readPosition = 0;
    std::vector<uint8_t> bytes;
    std::string name;
};

namespace Pagemind {
// Appends the pieces of `text` cut at `delimiter`; the rest after a match starts one character
// past the match, so a one-character delimiter gives the text between delimiters.
void StringSplit(const std::string& text, const std::string& delimiter, std::vector<std::string>& out);
}  // namespace Pagemind

namespace StringCodec {
// Kept for the interface; it converts nothing.
char* WCToMB(const wchar_t* text);
}  // namespace StringCodec
