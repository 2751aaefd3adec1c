/*
 * Turns colour components into PDF operator text, the count alone choosing the colour space, and
 * rounds single floats.
 */
#include "edit/VTQPDFEditColorOps.h"

#include <cmath>

void GenerateColorApStream(std::ostringstream& out, const float* components, int count, bool& fill)
{
    const char* op = count == 1 ? (fill ? "g" : "G") : count == 3 ? (fill ? "rg" : "RG") : count == 4 ? (fill ? "k" : "K") : nullptr;
    if (!op || !components)
        return;
    for (int i = 0; i < count; ++i)
        out << components[i] << " ";
    out << op << "\n";
}

float GetRoundFloatSix(float value)
{
    // Worked in double, since a float times a million would lose digits.
    return (float)(std::round((double)value * 1000000.0) / 1000000.0);
}
