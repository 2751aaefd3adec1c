#pragma once

#include "core/appearance/CPDF_FormOrganizer.h"

class CPDF_FormExporter : public CPDF_FormOrganizer {
public:
    using CPDF_FormOrganizer::CPDF_FormOrganizer;
    // Copies every entry but Type and Parent of `source` into `destination`; references back to
    // `source` point at `destination`. False when either is null.
    bool CopyFormDict(pdf_obj* source, pdf_obj* destination);
};
