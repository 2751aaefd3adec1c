#pragma once

// What search and text extraction make of the compatibility characters of a page's text. Pages
// typeset with ligatures hold "conﬁguration" with U+FB01, and full-width or digraph forms stand
// where a reader sees plain letters: every search, copy, conversion and redaction by search reads
// them through this one table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The letters of a ligature glyph, zero-terminated: the Latin ligatures U+FB00 to U+FB06 (ff, fi,
// fl, ffi, ffl, long s t, st) and the Armenian ones U+FB13 to U+FB17; null for any other
// character. Text extraction gives these letters in the ligature's place.
const char32_t* VTQLigatureLetters(uint32_t unicode);

// The ligature whose letters a glyph's text spells out (U+FB01 for "fi"), for a font whose
// ToUnicode gives a ligature glyph its letters; 0 when the letters are no ligature's.
uint32_t VTQLigatureOf(std::u32string_view letters);

// What a search reads in a character's place, zero-terminated: a ligature's letters (long s as
// s), the letters of a Latin digraph (Ĳ, Ǆ, Ǉ, Ǌ, Ǳ and their other cases), the ASCII character of
// a full-width form, s for the long s; null where the character stands for itself.
const char32_t* VTQSearchLetters(uint32_t unicode);

// The text with every ligature written as its letters.
std::u16string VTQWithLigatureLetters(std::u16string_view text);
// Whether the text holds a ligature at all (most pages hold none).
bool VTQHasLigature(std::u16string_view text);

// A text as a search reads it, every unit with the character of the text it came from.
struct VTQSearchText {
    std::u16string units;
    std::vector<int> charOf;     // per unit, the index of its character in the text
    std::vector<int> firstUnit;  // per character, its first unit; one more entry, units.size()
};

// Fills `out` with the text as a search reads it. Answers false, leaving `out` empty, where no
// character of the text folds: the text is then read as it stands, unit for character.
bool VTQFoldForSearch(std::u16string_view text, VTQSearchText& out);
