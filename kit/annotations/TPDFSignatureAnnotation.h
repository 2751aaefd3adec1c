#pragma once

#include "annotations/TPDFAnnotation.h"

// A hand-signature stamp.
class TPDFSignatureAnnotation : public TPDFAnnotation {
public:
    QString type() const override { return {}; }
};
