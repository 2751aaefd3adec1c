#pragma once

#include "edit/VTQPDFEditCharPlace.h"

#include <cstdint>

// One character of an edited paragraph.
struct VTQTextChar {
    int32_t char_code = 0;      // glyph code in its font; -1 without a glyph
    uint32_t unicode = 0;       // 0 when the text has none
    uint8_t char_flag = 0;      // carried; 0 for every character typing or analysis makes
    float width = 0;            // advance, page units
    int32_t style_index = 0;    // index in the style sheet; -1 without a style
    float ascent = 0;
    float descent = 0;
    _VTQ_POINT origin;
    _VTQ_RECT char_box;
    float char_space = 0;
    float character_spacing = 0;  // the user's extra spacing, after characters of positive width
    float word_space = 0;         // added after a space
    int32_t script = 0;           // 0 normal, 1 raised, -1 lowered
    float rise = 0;               // the page's shift of it off its line's baseline (TeX's logo), page units; 0 none
    float kerning_before = 0;     // the TJ adjustment the page wrote before it, thousandths; 0 none
};
