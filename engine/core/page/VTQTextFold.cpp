/*
 * Spells ligatures, digraph letters and full-width characters out as the plain letters a search
 * compares. VTQSearchLetters decides for one character, and VTQFoldForSearch applies it to a whole
 * text while recording which character each unit came from. VTQLigatureOf goes the other way, from
 * letters to a ligature. Letters are handed out as pointers to static zero-terminated strings,
 * which callers must not free.
 */
#include "core/page/VTQTextFold.h"

#include <array>

namespace {

// The compatibility decompositions a reader expects a search to see through; superscripts,
// fractions, circled and other styled forms keep their own look and stay out.
struct Fold {
    char16_t unicode;
    const char32_t* letters;
};

constexpr Fold kDigraphs[] = {
    {0x0132, U"IJ"}, {0x0133, U"ij"},
    {0x017F, U"s"},  // long s
    {0x01C4, U"D\u017D"}, {0x01C5, U"D\u017E"}, {0x01C6, U"d\u017E"},
    {0x01C7, U"LJ"}, {0x01C8, U"Lj"}, {0x01C9, U"lj"},
    {0x01CA, U"NJ"}, {0x01CB, U"Nj"}, {0x01CC, U"nj"},
    {0x01F1, U"DZ"}, {0x01F2, U"Dz"}, {0x01F3, U"dz"},
};

// Both tables are indexed by code point, from U+FB00 and from U+FB13, so the order of entries must
// not change.
constexpr const char32_t* kLatinLigatures[7] = {U"ff", U"fi", U"fl", U"ffi", U"ffl", U"\u017Ft", U"st"};
constexpr const char32_t* kArmenianLigatures[5] = {U"\u0574\u0576", U"\u0574\u0565", U"\u0574\u056B",
                                                   U"\u057E\u0576", U"\u0574\u056D"};

bool isLigature(uint32_t u) { return (u >= 0xFB00 && u <= 0xFB06) || (u >= 0xFB13 && u <= 0xFB17); }

// Full-width ASCII U+FF01 to U+FF5E, each its ASCII character.
const char32_t* fullWidthLetter(uint32_t u)
{
    // Built once, on the first call. Each entry is a letter and a zero, so it reads as a string:
    // U+FF21 is entry 0x20 and holds 0x41, "A". The index is not checked, so the caller must test
    // the range first.
    static const auto kLetters = [] {
        std::array<std::array<char32_t, 2>, 0x5E> letters {};
        for (size_t k = 0; k < letters.size(); ++k)
            letters[k] = {char32_t(0x21 + k), 0};
        return letters;
    }();
    return kLetters[u - 0xFF01].data();
}

}  // namespace

const char32_t* VTQLigatureLetters(uint32_t unicode)
{
    if (unicode >= 0xFB00 && unicode <= 0xFB06)
        return kLatinLigatures[unicode - 0xFB00];
    if (unicode >= 0xFB13 && unicode <= 0xFB17)
        return kArmenianLigatures[unicode - 0xFB13];
    return nullptr;
}

uint32_t VTQLigatureOf(std::u32string_view letters)
{
    if (letters.size() < 2)
        return 0;
    // The whole string must be equal, so "ffi" passes over "ff" and stops at entry 3, giving
    // U+FB03.
    for (uint32_t k = 0; k < std::size(kLatinLigatures); ++k)
        if (letters == kLatinLigatures[k])
            return 0xFB00 + k;
    for (uint32_t k = 0; k < std::size(kArmenianLigatures); ++k)
        if (letters == kArmenianLigatures[k])
            return 0xFB13 + k;
    return 0;
}

const char32_t* VTQSearchLetters(uint32_t unicode)
{
    if (unicode < 0x0132)
        return nullptr;
    // The long s t reads as st, as the long s alone does.
    if (unicode == 0xFB05)
        return U"st";
    if (const char32_t* letters = VTQLigatureLetters(unicode))
        return letters;
    if (unicode >= 0xFF01 && unicode <= 0xFF5E)
        return fullWidthLetter(unicode);
    // Must follow the ligature and full-width tests, whose characters all lie above the last
    // digraph.
    if (unicode > 0x01F3)
        return nullptr;
    for (const Fold& fold : kDigraphs)
        if (fold.unicode == unicode)
            return fold.letters;
    return nullptr;
}

bool VTQHasLigature(std::u16string_view text)
{
    for (char16_t c : text)
        if (isLigature(c))
            return true;
    return false;
}

// Expands only the two ligature tables. Digraphs and full-width characters stay, and U+FB05 keeps
// its long s, unlike in VTQSearchLetters.
std::u16string VTQWithLigatureLetters(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size() + 8);
    for (char16_t c : text) {
        if (const char32_t* letters = VTQLigatureLetters(c)) {
            for (const char32_t* l = letters; *l; ++l)
                out.push_back(char16_t(*l));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Returns false with out left empty when no character has search letters, so the caller can use
// the text as it is. Otherwise "aﬁb" gives the units "afib", charOf 0, 1, 1, 2 and firstUnit 0, 1,
// 3, 4.
bool VTQFoldForSearch(std::u16string_view text, VTQSearchText& out)
{
    out = VTQSearchText {};
    size_t first = 0;
    while (first < text.size() && !VTQSearchLetters(text[first]))
        ++first;
    if (first == text.size())
        return false;
    out.units.reserve(text.size() + 16);
    out.charOf.reserve(text.size() + 16);
    out.firstUnit.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        out.firstUnit.push_back(int(out.units.size()));
        // Characters before first were already looked up and have no letters.
        const char32_t* letters = i >= first ? VTQSearchLetters(text[i]) : nullptr;
        if (!letters) {
            out.units.push_back(text[i]);
            out.charOf.push_back(int(i));
            continue;
        }
        for (const char32_t* l = letters; *l; ++l) {
            out.units.push_back(char16_t(*l));
            out.charOf.push_back(int(i));
        }
    }
    // One extra entry past the last character, so that firstUnit[i + 1] - 1 is the last unit of
    // character i for the final one too.
    out.firstUnit.push_back(int(out.units.size()));
    return true;
}
