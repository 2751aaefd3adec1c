#pragma once

#include "edit/VTQPDFEditCharPlace.h"

#include <cstdint>

// What the kit receives for the caret or a character at a place.
struct VTQPDFEditCharItem {
    int32_t unicode = 0;
    float width = 0;
    float ascent = 0;
    float descent = 0;
    int32_t style_index = 0;
    _VTQ_POINT origin;
    _VTQ_RECT char_box;
    VTQPDFEditCharPlace place;  // all -1 in the empty item
    _VTQ_POINT caret_bottom;
    _VTQ_POINT caret_top;
    float font_size = 0;
};
