#pragma once

#include "annotations/defaults/CAnnotationType.h"

#include <QColor>

// The opacity defaults of the markup and pen tools and the markup colour defaults, read and
// written for the tools, the markup class and the launch. One shared instance.
class TPDFAnnotationConfig {
public:
    static TPDFAnnotationConfig& shared();

    // Highlight (8), underline (9), strike-out (11) and pen (14) read their stored opacity (1 when
    // unset, a stored 0 as it is); every other kind, squiggly among them, reads 1.
    double defaultOpacity(CAnnotationType type) const;
    // Kinds 8, 9, 10, 11 and 14 store the opacity and synchronise; other kinds are ignored.
    void updateDefaultOpacity(double opacity, CAnnotationType type) const;
    // Kinds 8 to 11 store the colour (hex with alpha) and synchronise; other kinds are ignored.
    void updateDefaultColor(const QColor& color, CAnnotationType type) const;
};
