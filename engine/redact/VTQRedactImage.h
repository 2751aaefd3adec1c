#pragma once

// Overwriting the pixels of an image under a redaction area, so that the covered picture is gone
// from the file and not only painted over.

#include "core/pageobjects/VTQPageObject.h"

#include <vector>

// What a mark's overlay appearance draws: a content stream in page coordinates.
struct VTQRedactOverlay {
    pdf_document* doc = nullptr;
    pdf_obj* stream = nullptr;
};

// A copy of `image`, drawn by `matrix`, with every pixel whose cell meets one of the rectangles
// (page space) set to `rgb` (0 to 1) and its soft mask (at the mask's own resolution) opaque
// there; a stencil mask stays one, its covered bits painting nothing. With an overlay, what it
// draws over those pixels is painted into them as the page shows it; a grey picture whose
// painted colours are not grey becomes RGB. Colours blended with a soft mask's "Matte" decode
// straight, so the copy is written straight and without it. A photograph stored as a grey or
// RGB JPEG is encoded again as a JPEG at the quality the source was made with; any other picture
// losslessly, Flate with a predictor. Null when the image cannot be decoded or would decode to
// more than the optimiser's cap. The caller owns the result.
fz_image* VTQRedactCoverImage(fz_image* image, fz_matrix matrix, const std::vector<fz_rect>& rects, const float rgb[3],
                              const VTQRedactOverlay& overlay = {});

// Puts `image` (taken over) in place of the object's picture; it is written as a new image.
void VTQRedactReplaceImage(VTQImageObject& object, fz_image* image);
