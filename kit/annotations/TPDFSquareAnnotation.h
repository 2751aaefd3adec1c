#pragma once

#include "annotations/TPDFAnnotation.h"

// A rectangle.
class TPDFSquareAnnotation : public TPDFAnnotation {
public:
    std::optional<TPDFBorderEffect> borderEffect() const { return readBorderEffect(); }
    // An intensity of 3 or more is written as 0, any type but 1 as no effect.
    bool setBorderEffect(const TPDFBorderEffect& effect) { return writeBorderEffect(effect); }
};
