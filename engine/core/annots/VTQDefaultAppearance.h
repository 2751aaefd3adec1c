#pragma once

#include "core/annots/VTQPDFDictEngine.h"

#include <string>

// Default appearance strings (/DA): the font of the first "Tf", and the colour of the first of
// "G", "RG", "g", "rg", "k" found (in that order of preference). False for an empty string.
bool VTQParseDefaultAppearance(const std::string& text, VTQ_FREETEXT_DA* da);
// "r g b rg /Name size Tf": the non-stroking colour, which readers that rebuild the appearance
// draw the text in; the name #-escaped, numbers plain decimals.
std::string VTQFormatDefaultAppearance(const VTQ_FREETEXT_DA& da);
