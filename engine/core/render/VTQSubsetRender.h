#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"

#include <vector>

class VTQPDFPage;
class VTQPageObject;

// A caller's placement matrix, applied after the page's display matrix.
struct FS_MATRIX {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Rendering a page while leaving chosen top-level page objects out (`exclude` with a list), or
// drawing only the objects before an object (`fromObject` false) or from it on (true). Objects
// are the page's own (VTQPDFPage::GetObjects); objects of other pages or inside forms change
// nothing. With FPDF_ANNOT the page's annotations other than widgets are drawn over the result,
// never filtered. Each draws over what the bitmap holds and does nothing for a null page or
// bitmap.
void FPDF_RenderPage_GetBitmap(FPDF_BITMAP bitmap, VTQPDFPage* page, int startX, int startY, int sizeX,
                               int sizeY, int rotate, int flags, std::vector<VTQPageObject*> objects, bool exclude);
void FPDF_RenderPage_GetBitmap(FPDF_BITMAP bitmap, VTQPDFPage* page, int startX, int startY, int sizeX,
                               int sizeY, int rotate, int flags, VTQPageObject* object, bool fromObject);
// Honours FPDF_REVERSE_BYTE_ORDER, unlike the others. Without a clip nothing is drawn.
void FPDF_RenderPage_GetBitmap(FPDF_BITMAP bitmap, VTQPDFPage* page, const FS_MATRIX* matrix,
                               const FS_RECTF* clip, int flags, std::vector<VTQPageObject*> objects, bool exclude);
void FPDF_RenderPage_GetBitmapWithMatrix(FPDF_BITMAP bitmap, VTQPDFPage* page, const FS_MATRIX* matrix,
                                         const FS_RECTF* clip, int flags, std::vector<VTQPageObject*> objects,
                                         bool exclude);
void FPDF_RenderPage_GetBitmapWithMatrix(FPDF_BITMAP bitmap, VTQPDFPage* page, const FS_MATRIX* matrix,
                                         const FS_RECTF* clip, int flags, VTQPageObject* object, bool fromObject);

// The content editor's entry points. A null `bitmap` gets a new ARGB bitmap of the area drawn
// (owned by the caller); an area with no size, or one too large to allocate, draws nothing.
void RenderWithPageObjects(VTQPDFPage* page, std::vector<VTQPageObject*> objects, FPDF_BITMAP& bitmap,
                           int startX, int startY, int sizeX, int sizeY, int rotate, int flags, bool exclude);
void RenderWithPageObjectsMatrix(VTQPDFPage* page, std::vector<VTQPageObject*> objects, FPDF_BITMAP& bitmap,
                                 const FS_MATRIX* matrix, const FS_RECTF* clip, int flags, bool exclude);
void RenderWithPageObjects(VTQPDFPage* page, std::vector<VTQPageObject*> objects, FPDF_BITMAP& bitmap,
                           bool exclude);
void RenderWithobj(VTQPDFPage* page, VTQPageObject* object, FPDF_BITMAP& bitmap, bool fromObject);
