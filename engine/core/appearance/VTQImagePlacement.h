#pragma once

#include "core/page/VTQPDFTypes.h"

#include <mupdf/fitz.h>

#include <cstdint>

enum VTQScaleType : int32_t;

// How an image of `width` by `height` pixels lies in the box for a scale type (0 stretched, 1
// fitted and centred, 2 fitted in the far corner, 3 fitted in the near corner, 4 natural size
// centred, 5 covering and centred, 6 natural size shrunk to fit, 7 natural size at the upper left;
// any other unit size) turned by `rotation` quarter turns: the matrix that maps the image's unit
// square there.
fz_matrix GenerateImageTransform(VTQScaleType scale, const _VTQ_RECT* box, int width, int height, int rotation);
