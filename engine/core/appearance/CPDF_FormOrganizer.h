#pragma once

#include "core/appearance/VTQPDFCopyDictOrganizer.h"

// The organiser used for form XObject dictionaries; the rules are those of the page-dictionary
// organiser.
class CPDF_FormOrganizer : public VTQPDFCopyDictOrganizer {
public:
    using VTQPDFCopyDictOrganizer::VTQPDFCopyDictOrganizer;
};
