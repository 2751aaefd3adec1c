#pragma once

#include "core/appearance/IPVT_FontMap.h"
#include "core/appearance/VTQVariableText.h"

#include <mupdf/fitz.h>

#include <string>

// The text-showing operators of laid-out appearance text, without "BT"/"ET", colour or clip
// (the caller adds them). `document` is not read. In continuous mode a line's characters in one
// font are shown as one string; with a non-zero `advance` every character is shown by itself and
// followed by a move of `advance` to the right (comb cells). A non-zero `substitute` is written
// in place of every character.
std::string DoGenerateAP(pdf_document* document, IPVT_FontMap* fontMap, const VTQVariableText& layout,
                         const fz_point& offset, bool continuous, uint16_t substitute, float advance);

// "/alias size Tf\n", or empty without alias or size.
std::string GetFontSetString(IPVT_FontMap* fontMap, int32_t fontIndex, float size);
// The bytes that show one character in the font at `fontIndex`.
std::string GetPDFWordString(IPVT_FontMap* fontMap, int32_t fontIndex, uint16_t word, uint16_t substitute);
// A PDF literal string with the characters that need it escaped.
std::string PDF_EncodeString(const std::string& bytes);
// A number for content text: up to six significant digits, never with an exponent.
std::string VTQFormatNumber(float value);
