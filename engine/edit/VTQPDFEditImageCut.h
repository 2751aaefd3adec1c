#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"

#include <mupdf/fitz.h>

#include <vector>

class VTQPDFPage;
class VTQImageObject;
class VTQFormObject;
class VTQPageObject;

// Cutting an image into new objects, beside the crop by clip of the edit areas. The pixel cuts
// replace the image object by a smaller one and destroy the old one, so they are for images no
// edit area stands for. Rectangles are page space, left, top, right, bottom.

// The pixel rectangle (x0, y0, x1, y1; y from the image's bottom edge) under a page rectangle.
void Get_CutRect(const fz_matrix& matrix, int width, int height, int rect[4], const fz_rect& pageRect);
// The image's pixels (straight ARGB) under a page rectangle; null when none.
FPDF_BITMAP Cut_image(VTQImageObject* object, const fz_rect& pageRect);
// The pixels under the rectangle as a new image on top of the page, with the cut alpha as its
// soft mask; the old object goes. A non-image is answered back unchanged; null when nothing
// is under the rectangle.
VTQPageObject* ZPDFImageCutImage(VTQPDFPage* page, VTQPageObject* object, const FS_RECTF& rect);
VTQPageObject* ZPDFImageCutImage1(VTQPDFPage* page, VTQPageObject* object, const FS_RECTF& rect);
// Moves the image into a new form XObject on top of the page whose window is the rectangle:
// the picture stays whole in the file. Null for a non-image.
VTQFormObject* ZPDFImageCutImageWithForm(VTQPDFPage* page, VTQPageObject* object, const FS_RECTF& rect);
// Gives a form made by the cut above a new window over its image.
VTQImageObject* ZPDFImageCutImageWithForm(VTQPDFPage* page, VTQFormObject* form, VTQImageObject* image, const FS_RECTF& rect);
// A new empty form XObject of the page's document and a placement of it (not yet on a page).
VTQFormObject* create_newForm(VTQPDFPage* page, int contentStream, const fz_matrix& matrix);

// The topmost image under a page point, looking into forms; `running` comes back as the
// placement of the forms around it (unchanged when none is found).
VTQImageObject* ZPDFGetImageFromPoint(VTQPDFPage* page, fz_matrix& running, float x, float y);
// The page-space matrices of every image of the page, at any depth, the page's own from the
// top down and those inside a form in its order. Every object visited is marked for writing.
void Image_GetMatrixvec(VTQPDFPage* page, std::vector<fz_matrix>& matrices);
// Whether a point lies inside or on the unit square under the matrix.
bool IsPointInMatrix(float x, float y, const fz_matrix& matrix);
