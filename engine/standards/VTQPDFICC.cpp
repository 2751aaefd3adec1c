#include "standards/VTQPDFICC.h"

#include <cstdio>
#include <cstring>

namespace {

// The signature at `offset`, or none when the data is too short for the header.
bool signatureAt(const unsigned char* data, size_t len, size_t offset, char out[4])
{
    if (!data || len < 11 || len < offset + 4)
        return false;
    std::memcpy(out, data + offset, 4);
    return true;
}

}  // namespace

uint8_t VTQPDFICC::SetICCType(const unsigned char* data, size_t len) const
{
    char sig[4];
    if (!signatureAt(data, len, 16, sig))
        return kUnknownSpace;
    static const char* const kSpaces[] = {"XYZ ", "Lab ", "Luv ", "YCbr", "Yxy ", "RGB ",
                                          "GRAY", "HSV ", "HLS ", "CMYK", "CMY "};
    for (size_t i = 0; i < sizeof kSpaces / sizeof kSpaces[0]; ++i) {
        if (std::memcmp(sig, kSpaces[i], 4) == 0)
            return uint8_t(i);
    }
    if (std::memcmp(sig + 1, "CLR", 3) == 0) {
        if (sig[0] >= '2' && sig[0] <= '9')
            return uint8_t(11 + (sig[0] - '2'));
        if (sig[0] >= 'A' && sig[0] <= 'F')
            return uint8_t(19 + (sig[0] - 'A'));
    }
    return kUnknownSpace;
}

uint8_t VTQPDFICC::SetProfileClasses(const unsigned char* data, size_t len) const
{
    char sig[4];
    if (!signatureAt(data, len, 12, sig))
        return kUnknownClass;
    static const char* const kClasses[] = {"scnr", "mntr", "prtr", "link", "spac", "abst", "nmcl"};
    for (size_t i = 0; i < sizeof kClasses / sizeof kClasses[0]; ++i) {
        if (std::memcmp(sig, kClasses[i], 4) == 0)
            return uint8_t(i);
    }
    return kUnknownClass;
}

void VTQPDFICC::ParseICC(const unsigned char* data, size_t len)
{
    m_header.fill(0);
    if (data)
        std::memcpy(m_header.data(), data, len < 127 ? len : 127);
    m_colorSpace = SetICCType(data, len);
    m_profileClass = SetProfileClasses(data, len);
}

void VTQPDFICC::ReadICC() const
{
    struct Field {
        const char* label;
        size_t first, count;
    };
    static const Field kFields[] = {
        {"ProfileSize : ", 0, 4},        {"CMMType : ", 4, 4},           {"VerSion : ", 8, 4},
        {"DeviceClassFiles : ", 12, 4},  {"DataColorSpace : ", 16, 4},   {"PCSField : ", 20, 4},
        {"DataTimeField : ", 24, 12},    {"Signature : ", 36, 4},        {"Platform : ", 40, 4},
        {"Falgs : ", 44, 4},             {"Manufacturer : ", 48, 4},     {"Model : ", 52, 4},
        {"Attributes : ", 56, 8},        {"RenderIntent : ", 64, 4},     {"Illuminant : ", 68, 12},
        {"Creator : ", 80, 4},           {"IDField : ", 84, 16},         {"SpectralPCSField : ", 100, 4},
        {"SpectralPCSRange : ", 104, 6}, {"BiSpectralPCSRange : ", 110, 6}, {"MCS : ", 116, 4},
        {"none : ", 120, 4},             {"DevieceSubClass : ", 124, 4},
    };
    for (const Field& f : kFields) {
        std::fputs(f.label, stdout);
        for (size_t i = f.first; i < f.first + f.count; ++i) {
            const unsigned char c = m_header[i];
            std::fputc(c >= 0x20 && c < 0x7F ? c : '.', stdout);
        }
        std::fputc('\n', stdout);
    }
}
