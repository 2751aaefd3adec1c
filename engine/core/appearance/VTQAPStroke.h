#pragma once

#include "core/appearance/VTQAPEntries.h"

class VTQAPContent;

// The colours and opacity that lines and polylines are stroked with.
struct VTQAPStroke {
    float color[3] = {0, 0, 0};
    float fill[3] = {0, 0, 0};
    bool hasFill = false;
    float opacity = 1;
    bool hasOpacity = false;
    float alpha = 1;  // the opacity clamped into [0, 1]

    // False when the annotation has no stroke colour.
    bool read(const VTQAPEntries& entries);
    // The appearance with its "FXE1" state of both opacities; null when there is none.
    pdf_obj* startAppearance(pdf_document* doc, pdf_obj* dict) const;
    // "q", the stroke colour, the fill colour when there is one, and the width.
    void open(VTQAPContent& out, float width) const;
};
