#pragma once

#include "annotations/TPDFAnnotation.h"

// A freehand drawing.
class TPDFInkAnnotation : public TPDFAnnotation {
public:
    // The ink kind stored with the annotation; 1 marks a drawn signature.
    int64_t inkType() const { return m_inkType; }

protected:
    int64_t m_inkType = 0;
};
