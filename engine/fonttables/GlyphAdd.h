#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A TrueType subset that gains glyphs from the complete face it was cut from: the face's glyphs
// for the characters asked for, with the components their composites draw, are appended after
// the subset's own, whose ids, outlines and metrics stay as they were, so text already drawn
// with the subset draws the same.
struct GlyphAddResult {
    std::vector<uint8_t> program;  // empty when the glyphs cannot be added
    // Each character asked for, with its advance in font units, and the id its glyph now has.
    std::vector<std::pair<uint32_t, uint32_t>> advances;
    std::vector<uint32_t> glyphs;
    uint32_t unitsPerEm = 0;
};

// `subsetCharacters` are the subset's (character, glyph) pairs, which the new character map keeps;
// `wanted` the (character, glyph) pairs of the face to add. Fails (an empty program) when either
// program is not TrueType or cannot be read whole, their units per em differ, or a wanted glyph
// is not in the face. Glyph instructions are kept only when both carry the same hinting
// programs. Tables that number glyphs and are not rebuilt here (layout, kerning, device metrics)
// are left out; 'post' keeps no glyph names.
//
// `sameGlyphs` are (subset glyph, face glyph) pairs that must be one glyph: when any differs in
// advance, side bearing, box or outline, the subset was not cut from this face and nothing is
// added (an empty program).
GlyphAddResult AddGlyphsFromFace(const uint8_t* subset, size_t subsetSize, const uint8_t* face, size_t faceSize,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& subsetCharacters,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& wanted,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& sameGlyphs = {});
