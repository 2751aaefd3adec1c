#pragma once

#include "edit/VTQPDFEditTextSection.h"

#include <cstdint>

// The kit's alignments 0 left, 1 right, 2 centre, 3 justified and the engine's 2, 3, 5, 4.
namespace TPDFEditTextAlignment {

// Any other kit value (natural among them) is left.
inline int32_t toEngine(int64_t kit)
{
    switch (kit) {
    case 1:
        return VTQPDFEditTextSection::AlignRight;
    case 2:
        return VTQPDFEditTextSection::AlignCenter;
    case 3:
        return VTQPDFEditTextSection::AlignJustify;
    default:
        return VTQPDFEditTextSection::AlignLeft;
    }
}

// Any other engine value (-1 for paragraphs aligned differently among them) reads as left.
inline int64_t fromEngine(int32_t engine)
{
    switch (engine) {
    case VTQPDFEditTextSection::AlignRight:
        return 1;
    case VTQPDFEditTextSection::AlignCenter:
        return 2;
    case VTQPDFEditTextSection::AlignJustify:
        return 3;
    default:
        return 0;
    }
}

}  // namespace TPDFEditTextAlignment
