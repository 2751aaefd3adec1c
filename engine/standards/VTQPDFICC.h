#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Reads the fixed header of an ICC profile: the data colour space and the profile class as small
// codes. The profile itself is not validated.
class VTQPDFICC {
public:
    enum : uint8_t { kXYZ = 0, kLab = 1, kRGB = 5, kGray = 6, kCMYK = 9, kUnknownSpace = 25 };
    enum : uint8_t { kInput = 0, kDisplay = 1, kOutput = 2, kUnknownClass = 7 };

    // 0 XYZ, 1 Lab, 2 Luv, 3 YCbCr, 4 Yxy, 5 RGB, 6 grey, 7 HSV, 8 HLS, 9 CMYK, 10 CMY,
    // 11 to 24 two to fifteen colours, 25 not recognised.
    uint8_t SetICCType(const unsigned char* data, size_t len) const;
    // 0 input, 1 display, 2 output, 3 device link, 4 colour space, 5 abstract, 6 named colour,
    // 7 not recognised.
    uint8_t SetProfileClasses(const unsigned char* data, size_t len) const;
    void ParseICC(const unsigned char* data, size_t len);
    // The stored header on standard output, for diagnosis.
    void ReadICC() const;

    uint8_t ColorSpace() const { return m_colorSpace; }
    uint8_t ProfileClass() const { return m_profileClass; }

private:
    uint8_t m_colorSpace = kUnknownSpace;
    uint8_t m_profileClass = kUnknownClass;
    std::array<unsigned char, 128> m_header {};
};
