#pragma once

#include "core/optimize/VTQImageCodecs.h"

#include <string>

// A lossless JBIG2 coding of a 1-bit bitmap as PDF embeds it (no file header, no global
// segments): a page information segment and one immediate generic region, arithmetic coded
// with template 0 and the nominal adaptive pixels. False for a bitmap that is not 1-bit.
bool Jbig2EncodeGeneric(const VTQRasterImage& bitmap, std::string& out);
