#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A TrueType program cut to some of its glyphs while every glyph keeps its id: the glyphs left
// out stay as empty places up to the last one kept, so text written with the source's glyph ids
// (the CIDs of a composite font through an identity map) draws with the cut program, and the
// program can be cut again to another set of glyphs without touching that text.
//
// Glyph 0 and the components of kept composites are kept too. The character map maps only the
// (character, glyph) pairs given whose glyph is kept. Tables that number glyphs and are not
// rebuilt here (layout, kerning, colour, bitmaps, variations) are left out; names, OS/2, the
// hinting programs and 'gasp' pass whole; 'post' keeps no glyph names. Empty for a program that
// is not TrueType or cannot be read whole (a table outside it, outlines past 'glyf').
//
// An OpenType program with PostScript outlines ('CFF ' or 'CFF2') is cut by HarfBuzz's
// subsetter in the same way: the glyphs left out become empty charstrings, the subrs no kept
// glyph calls go, and the layout tables are left out; its character map is rebuilt from the
// pairs given. A name-keyed 'CFF ' table becomes CID-keyed, each glyph's CID its id, so that it
// keeps no glyph name for the places left empty.
std::vector<uint8_t> CutKeepingGlyphIds(const uint8_t* program, size_t size, const std::set<uint32_t>& glyphs,
                                        const std::vector<std::pair<uint32_t, uint32_t>>& characters);

// The six capitals of the name of a font whose program is cut to the glyphs: they follow from
// the glyphs, so the same cut is named alike.
std::string SubsetTag(const std::set<uint32_t>& glyphs);

// A TrueType program of the rebuilt outline tables (glyf, head, hhea, hmtx, loca, maxp, in any
// order) with a character map of the (character, glyph) pairs (the lowest glyph of a character
// wins), the source's 'post' without glyph names, and its names (pruned), OS/2, hinting programs
// and 'gasp' as they are.
std::vector<uint8_t> WriteTrueTypeProgram(const uint8_t* source, size_t size,
                                          std::vector<std::pair<uint32_t, uint32_t>> characters,
                                          std::vector<std::pair<std::string, std::vector<uint8_t>>> tables);
