#pragma once

#include "core/content/VTQPDFPageContentGenerator.h"

// The generator for a page whose objects were copied in from other documents (compare results,
// layers taken from another page). Every resource of another document, fonts included, is
// copied into the page's document before it is named; a kerned run ends with "]TJ \n".
class VTQPDFPageContentGenerator_DiffFiles : public VTQPDFPageContentGenerator {
public:
    using VTQPDFPageContentGenerator::VTQPDFPageContentGenerator;

protected:
    const char* kernedRunEnd() const override { return "]TJ \n"; }
};
