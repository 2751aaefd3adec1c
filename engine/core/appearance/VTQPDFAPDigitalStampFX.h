#pragma once

#include <string>

typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;

// A round seal: up to three lines of text (along the top, across the middle between two rules,
// along the bottom) in a circle; a single line is set as a column of characters. Drawn in a
// 100 by 100 design square scaled to the appearance's box.
struct VTQPDFAPDigitalStampFX {
    std::string first;
    std::string second;
    std::string third;
    std::string fontName;  // Helvetica when empty
    float red = 0, green = 0, blue = 0;
    float opacity = 1;  // not a number or 0.999 and above: opaque

    // Writes the annotation's normal appearance; false without lines or appearance.
    bool GenerateApStream(pdf_document* doc, pdf_obj* annot, int rotation) const;
};
