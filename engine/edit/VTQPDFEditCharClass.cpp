/*
 * Sorts UTF-16 code units into classes and decides from two neighbours whether text may be divided
 * between them. Codes below 128 are looked up in a bit table built at compile time, higher ones
 * are compared with fixed ranges. NeedDivision runs the class tests in a set order and the first
 * that applies decides, which matters because classes overlap. Surrogates belong to no class, so a
 * surrogate pair is never divided.
 */
#include "edit/VTQPDFEditCharClass.h"

#include <array>

namespace VTQPDFEditCharClass {

namespace {

// Single bits, because a character can have several classes: '(' is kOpen and kPunct, 0x0C, and
// '-' is kPunct and kConnective, 0x28.
enum : uint8_t { kLatin = 0x01, kDigit = 0x02, kOpen = 0x04, kPunct = 0x08, kDollar = 0x10, kConnective = 0x20 };

constexpr std::array<uint8_t, 128> makeTable()
{
    std::array<uint8_t, 128> t{};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] |= kLatin;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] |= kLatin;
    for (int c = '0'; c <= '9'; ++c)
        t[c] |= kDigit;
    for (int c : {0x01, 0x02, 0x03, 0x04, 0x21, 0x22, 0x27, 0x28, 0x29, 0x2C, 0x2D, 0x2E, 0x2F, 0x3A, 0x3B, 0x3F, 0x5B, 0x5D, 0x7B, 0x7D})
        t[c] |= kPunct;
    for (int c : {0x01, 0x03, 0x28, 0x5B, 0x7B})
        t[c] |= kOpen;
    for (int c : {0x06, 0x27, 0x2C, 0x2D, 0x2E, 0x2F})
        t[c] |= kConnective;
    t[0x24] |= kDollar;
    return t;
}

constexpr std::array<uint8_t, 128> kAscii = makeTable();

bool in(uint16_t c, uint16_t lo, uint16_t hi)
{
    return c >= lo && c <= hi;
}

bool ascii(uint16_t c, uint8_t bit)
{
    // The bound is tested before the table is indexed. Codes from 128 up give false, so IsDigit
    // and IsConnective accept ASCII only.
    return c < 128 && (kAscii[c] & bit) != 0;
}

}  // namespace

bool IsLatin(uint16_t c)
{
    if (c < 128)
        return ascii(c, kLatin);
    return in(c, 0x00C0, 0x00FF) || in(c, 0x0100, 0x024F) || in(c, 0x1E00, 0x1EFF) || in(c, 0x2C60, 0x2C7F) ||
           in(c, 0xA720, 0xA7FF) || in(c, 0xFF21, 0xFF3A) || in(c, 0xFF41, 0xFF5A);
}

bool IsDigit(uint16_t c)
{
    return ascii(c, kDigit);
}

bool IsPunctuation(uint16_t c)
{
    if (c < 128)
        return ascii(c, kPunct);
    if (in(c, 0x0080, 0x0094) || c == 0x0096 || c == 0x00B4 || c == 0x00B8)
        return true;
    if (in(c, 0x2010, 0x2013) || in(c, 0x2018, 0x201F) || in(c, 0x2032, 0x2037) || in(c, 0x203C, 0x203E) || c == 0x2044)
        return true;
    if (in(c, 0x3001, 0x3003) || c == 0x3005 || in(c, 0x3009, 0x3011) || in(c, 0x3014, 0x301B) || in(c, 0x301D, 0x301F))
        return true;
    if (in(c, 0xFE50, 0xFE5E) || c == 0xFE63)
        return true;
    switch (c) {
    case 0xFF01: case 0xFF02: case 0xFF07: case 0xFF08: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF0F:
    case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF3B: case 0xFF3D: case 0xFF40: case 0xFF5B: case 0xFF5C:
    case 0xFF5D: case 0xFF9E: case 0xFF9F:
        return true;
    default:
        return in(c, 0xFF61, 0xFF65);
    }
}

// Whatever passes here also passes IsPunctuation, and NeedDivision treats it like other
// punctuation.
bool IsOpenPunctuation(uint16_t c)
{
    if (c < 128)
        return ascii(c, kOpen);
    switch (c) {
    case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014: case 0x3016: case 0x3018: case 0x301A:
    case 0xFF08: case 0xFF3B: case 0xFF5B: case 0xFF62:
        return true;
    default:
        return false;
    }
}

bool IsConnective(uint16_t c)
{
    return ascii(c, kConnective);
}

bool IsPrefixSymbol(uint16_t c)
{
    if (c < 128)
        return ascii(c, kDollar);
    return c == 0x0080 || in(c, 0x00A2, 0x00A5) || in(c, 0x20A0, 0x20CF) || c == 0x2116 || c == 0xFE69 || c == 0xFF04 ||
           c == 0xFFE0 || c == 0xFFE1 || c == 0xFFE5 || c == 0xFFE6;
}

bool IsCJK(uint16_t c)
{
    // This block is mostly punctuation and symbols, so only its ideograph-like marks and numerals
    // count; U+3000 is a space, not CJK.
    if (in(c, 0x3000, 0x303F))
        return c == 0x3005 || c == 0x3006 || in(c, 0x3021, 0x3029) || in(c, 0x3031, 0x3035);
    return in(c, 0x1100, 0x11FF) || in(c, 0x2E80, 0x2FFF) || in(c, 0x3040, 0x9FBF) || in(c, 0xAC00, 0xD7AF) ||
           in(c, 0xF900, 0xFAFF) || in(c, 0xFE30, 0xFE4F) || in(c, 0xFF66, 0xFF9D);
}

bool IsNarrowSpace(uint16_t c)
{
    return c == 0x0020 || c == 0x3000;
}

bool IsSpace(uint16_t c)
{
    return c == 0x0009 || c == 0x0020 || c == 0x00A0 || c == 0x1680 || in(c, 0x2000, 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool NeedDivision(uint16_t prev, uint16_t cur, bool wideSpaces)
{
    // The flag matters for a tab, for example: between a tab and 'b' the wide set allows a
    // division, the narrow one does not.
    auto space = [wideSpaces](uint16_t c) { return wideSpaces ? IsSpace(c) : IsNarrowSpace(c); };
    // Keeps words, numbers and mixtures such as "A4" whole.
    if ((IsLatin(prev) || IsDigit(prev)) && (IsLatin(cur) || IsDigit(cur)))
        return false;
    // Spaces and punctuation stay with what precedes them. U+3005 is both punctuation and CJK, and
    // testing punctuation first keeps it off the start of a line.
    if (space(cur) || IsPunctuation(cur))
        return false;
    // Has to precede the punctuation test below: '.' is in both classes, and "3.5" would otherwise
    // divide before the 5.
    if (IsConnective(prev) || IsConnective(cur))
        return false;
    if (space(prev) || IsPunctuation(prev))
        return true;
    // Holds "$5" together, while the next test allows a division before the '$'.
    if (IsPrefixSymbol(prev))
        return false;
    if (IsPrefixSymbol(cur) || IsCJK(cur))
        return true;
    // An ideograph may be followed by a division even before Latin text; pairs that no test
    // matched stay together.
    return IsCJK(prev);
}

}  // namespace VTQPDFEditCharClass
