#pragma once

#include "edit/VTQPDFEditCharPlace.h"

#include <cstdint>
#include <vector>

class VTQTextObject;

// A stretch of one line's characters that share a style and one page text object.
struct VTQPDFEditTextRun {
    int32_t first_char = 0;
    int32_t last_char = -1;
    int32_t style_index = 0;
    float ascent = 0;
    float descent = 0;
    float width = 0;
    _VTQ_POINT origin;
    VTQPDFEditCharPlace place;
    VTQTextObject* text_object = nullptr;  // the page object it stands for, not owned
    int32_t drawn = -1;                    // where the page drew it among its text; -1 for new text
    std::vector<float> positions;
    int16_t rotation = 0;
    VTQEditMatrix matrix;
    float font_size = 0;

    VTQPDFEditCharPlace GetBeginCharPlace() const;
    VTQPDFEditCharPlace GetEndCharPlace() const;
    VTQPDFEditCharPlace GetPrevCharPlace(VTQPDFEditCharPlace place) const;
    VTQPDFEditCharPlace GetNextCharPlace(VTQPDFEditCharPlace place) const;
};
