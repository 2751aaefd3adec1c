#pragma once

#include "annotations/TPDFAnnotation.h"

// A text markup: highlight, strikeout, underline or squiggly.
class TPDFMarkupAnnotation : public TPDFAnnotation {
public:
    // 0 Highlight, 1 StrikeOut, 2 Underline, 3 Squiggly; -1 when unbound.
    int64_t markupType() const;
};
