#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

// A signature field.
class TPDFSignatureWidgetAnnotation : public TPDFWidgetAnnotation {
public:
    // A new field of the document whose field type is a signature's, in the document's form.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
};
