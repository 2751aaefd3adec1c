#pragma once

#include "annotations/TPDFAnnotation.h"

// A form field's widget.
class TPDFWidgetAnnotation : public TPDFAnnotation {
public:
    // A widget without engine annotation counts as read-only.
    bool isReadOnly() const override;
};
