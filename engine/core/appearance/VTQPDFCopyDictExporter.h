#pragma once

#include "core/appearance/VTQPDFCopyDictOrganizer.h"

// Copies a page or annotation dictionary with everything it refers to.
class VTQPDFCopyDictExporter : public VTQPDFCopyDictOrganizer {
public:
    using VTQPDFCopyDictOrganizer::VTQPDFCopyDictOrganizer;
    // Copies every entry of `source` into `destination` (an indirect dictionary of the
    // destination document). References back to `source` inside the copies point at
    // `destination`. False when either is null.
    bool CopyPageDict(pdf_obj* source, pdf_obj* destination);
};
