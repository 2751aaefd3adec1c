#pragma once

#include "core/annots/VTQPDFDictEngine.h"
#include "core/appearance/VTQAPStream.h"

typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;

// The TrueType font file embedded (Identity-H) and entered in the interactive form's default
// resources under `fontName`; an entry of that name is returned as it is. The font dictionary
// (kept), null when an argument is missing or the file cannot be loaded.
pdf_obj* AddFreeTextFont(pdf_document* document, const char* fontPath, const char* fontName);

// Grows a callout's /Rect to hold its knee and the ending at its first /CL point, and its /RD so
// that the text box stays where it was. Nothing without an ending, a width or a /CL of 4 or 6.
void expandFreetextCalloutRect(pdf_document* doc, pdf_obj* annotation, VTQ_LINETYPE ending, float width);

// The prefix, then the ending drawn at (x1, y1) for a line coming from (x0, y0), inside the
// prefix's q; `insetX`/`insetY` say where the line must stop (the closed arrow's tip).
VTQAPContent drawFreetextTailType(const VTQAPContent& prefix, float x0, float y0, float x1, float y1,
                                  VTQ_LINETYPE ending, float width, float& insetX, float& insetY, float& extent);
