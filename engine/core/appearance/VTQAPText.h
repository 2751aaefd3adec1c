#pragma once

#include "core/appearance/VTQAPEntries.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"

#include <mupdf/fitz.h>

#include <memory>
#include <string>

class VTQAPContent;

namespace vtq::ap {

// The font of appearance labels: the /DA font and its size cut to a whole number, else
// Helvetica 9; `hasDa` tells whether /DA was read (and so whether it names a colour).
struct LabelFont {
    std::string name = "Helvetica";
    int size = 9;
    bool hasDa = false;
    VTQ_FREETEXT_DA da;
};
LabelFont labelFont(const VTQAPEntries& entries);

// A font map over the appearance's resources with the label font as its default.
std::unique_ptr<VTQRS_FontMap> labelFontMap(pdf_document* doc, pdf_obj* resources, const LabelFont& font);

// Lays `text` out centred, several lines, before any box is set: the content rectangle then has
// its top at 0 and is centred on x = 0.
void layOut(VTQPDFAPTextFX& layout, VTQRS_FontMap* map, float size, const std::string& utf8);

// The layout's text operators placed in `box` (set as its text rectangle): the lines keep their
// positions relative to the box's left and top edges.
std::string textIn(VTQPDFAPTextFX& layout, const fz_rect& box);

// "/Tx BMC q <colour> [/FXE1 gs] BT text ET Q EMC" when `text` is not empty.
void textBlock(VTQAPContent& out, const std::string& text, const LabelFont& font, const char* state);

// The matrix turned by 180 degrees about the centre of `rect`.
fz_matrix turnAbout(const fz_matrix& m, const fz_rect& rect);

}  // namespace vtq::ap

// Turns the label matrix by 180 degrees when text in `rect` would read upside down in a view
// turned by `rotation` quarter turns.
void UpdateTextMatrix(const fz_rect& rect, fz_matrix& matrix, int rotation);

// Lays `text` out in `layout` and places it in the middle of the segment p1-p2: the gap of the
// line around it (distances from p1), the label matrix, and `labelRect`, the label's rectangle in
// the segment's frame (its text rectangle is that moved right by half its width).
void SetTextInMiddle(_VTQ_POINT p1, _VTQ_POINT p2, float strokeWidth, fz_matrix& matrix, float& gapStart,
                     float& gapEnd, IPVT_FontMap* fontMap, int fontSize, VTQPDFAPTextFX& layout,
                     const std::string& utf8, fz_rect& labelRect);
// The same placement for a text already measured as `size` (width, height).
void PlaceInMiddle(_VTQ_POINT p1, _VTQ_POINT p2, float strokeWidth, fz_point size, fz_matrix& matrix,
                   float& gapStart, float& gapEnd, fz_rect& labelRect);
