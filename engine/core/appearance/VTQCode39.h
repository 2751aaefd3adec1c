#pragma once

#include <mupdf/fitz.h>

#include <string>
#include <vector>

// Code 39 as ISO/IEC 16388 publishes it: 44 characters, each nine elements (five bars, four
// spaces) of which three are wide. No check character and no quiet zone.
extern const char ALPHABET[];
extern const int CHARACTER_ENCODINGS[44];

// The nine-element pattern of a character, the first element in bit 8 and a set bit wide; -1 for
// a byte outside the alphabet.
int getEncoding(char c);
// The narrow element's width for `count` characters across `width`: width / ((count + 2) x 16)
// plus 0.03.
float calcNarrowWidth(float width, int count);
// The bars of the value between a start and a stop character ("*"): those two the full `height`,
// the data bars above a band of 12 narrow widths left for the readable text (`textBand` receives
// it). Bytes outside the alphabet are skipped.
std::vector<fz_rect> encodeCode39ToRects(const std::string& value, fz_rect& textBand, float height, float narrow,
                                         float wide, float gap);
