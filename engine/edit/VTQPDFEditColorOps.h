#pragma once

#include <sstream>

// The colour operator for a gray, RGB or CMYK colour, appended to content being built: the
// components each followed by a space, then g/rg/k (fill) or G/RG/K (stroke) and a line break.
// Any other number of components appends nothing.
void GenerateColorApStream(std::ostringstream& out, const float* components, int count, bool& fill);
// The value rounded to six decimal places, halves away from zero.
float GetRoundFloatSix(float value);
