#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"
#include "core/pageobjects/VTQPageObject.h"

#include <string>

class VTQPDFPage;
struct FS_MATRIX;

// Annotations of a page by their place in its /Annots, read as stored, for readers of a page's
// content (the conversion library) that take them one by one.

// The annotation's /Subtype name; empty when there is no such annotation.
std::string VTQAnnotationSubtype(VTQPDFPage* page, int index);
bool VTQAnnotationRect(VTQPDFPage* page, int index, _VTQ_RECT* rect);
// A text entry (/Contents, /DA, /RC ...) as UTF-8, looked up through the /Parent chain as a
// field's attributes are when `inherited`; empty when missing. A stream (an /RC may be one) gives
// its decoded bytes.
std::string VTQAnnotationEntryText(VTQPDFPage* page, int index, const char* key, bool inherited);
// The page objects of the annotation's normal appearance when it is one stream (not a dictionary
// of states), in the appearance's own space. False when there is none.
bool VTQAnnotationAppearanceObjects(VTQPDFPage* page, int index, VTQPageObjectList& out);

enum VTQAppearanceMode : int { VTQAppearanceNormal = 0, VTQAppearanceRollover = 1, VTQAppearanceDown = 2 };
// Draws the annotation's appearance in `mode` (the normal one for any other value; a dictionary
// of states gives the one /AS names) over the bitmap, with `matrix` taking page space to bitmap
// pixels. FPDF_REVERSE_BYTE_ORDER and FPDF_GRAYSCALE are honoured; FPDF_PRINTING decides optional
// content for printing. False when there is no such annotation, page or document; true otherwise,
// also when the annotation has no such appearance.
bool VTQRenderAnnotationAppearance(FPDF_BITMAP bitmap, VTQPDFPage* page, int index, int mode,
                                   const FS_MATRIX& matrix, int flags);
