#pragma once

#include "core/page/VTQPDFTypes.h"

#include <memory>

class VTQPathObject;

// The lettering of the standard stamps: slanted sans-serif capitals whose letters are fixed
// outlines, in units where the flat capitals stand 21.23 high on the baseline. Outer contours run
// clockwise and counters the other way, so that a non-zero fill leaves the counters open.

// Appends the outline of `character` at `origin`, scaled by `scale`, to the path; the advance
// times the scale. A space appends nothing and advances; characters without an outline (J, K, Q,
// X, Z, digits, lower case, punctuation) append nothing and return 0. The system passes stretch 1
// and the modes 0 and 1; they change nothing.
float DrawCharator(VTQPathObject* path, _VTQ_POINT origin, int character, float scale, float stretch, int mode,
                   int append);
// The first `count` characters of `text` as one path object filled by the non-zero rule in the
// DeviceRGB colour `rgb` at fill alpha `alpha`, not stroked; the letters follow each other by their
// advances. The last three arguments are not read.
std::unique_ptr<VTQPathObject> drawString(const float* rgb, float alpha, int count, _VTQ_POINT origin,
                                          const char* text, float scale, float stretch, int mode, int append);
// The advance of a character at scale 1 (0 without an outline).
float VTQStampLetterAdvance(int character);
