#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"
#include "core/render/VTQSubsetRender.h"

#include <mupdf/fitz.h>

class VTQPDFPage;
class VTQPageObject;

// The flat functions over one page object of a page: each checks the object's kind, does what
// the block of that kind does, and answers false (0 for an angle, NaNs for a matrix or
// rectangle) for an object of another kind. Rectangles given as FS_RECTF are left, top, right,
// bottom in page space.

bool ZPDFImageTrans(VTQPDFPage* page, VTQPageObject* object, float dx, float dy);
bool ZPDFImageScale(VTQPDFPage* page, VTQPageObject* object, float sx, float sy);
// Clockwise by the degrees.
bool ZPDFImageRotate(VTQPDFPage* page, VTQPageObject* object, float degrees);
bool ZPDFImageMirrorLR(VTQPDFPage* page, VTQPageObject* object);
bool ZPDFImageMirrorBT(VTQPDFPage* page, VTQPageObject* object);
bool ZPDFCutImageWithRect(VTQPDFPage* page, VTQPageObject* object, const FS_RECTF& rect);
// Mirrors as seen through a display matrix P (the image matrix only; its clip stays).
bool ZPDFImageMirrorLRWithPage(VTQPDFPage* page, VTQPageObject* object, const FS_MATRIX& display);
bool ZPDFImageMirrorBTWithPage(VTQPDFPage* page, VTQPageObject* object, const FS_MATRIX& display);
// The image matrix followed by P, and the box of the unit square under it.
FS_MATRIX ZPDFGetImageMatrix(VTQPDFPage* page, VTQPageObject* object, const FS_MATRIX& display);
FS_RECTF ZPDFGetImageRect(VTQPDFPage* page, VTQPageObject* object, const FS_MATRIX& display);
// The image's soft mask (or stencil) written as a grey PNG; false when it has none.
bool ZPDFGetSMaskImage(VTQPDFPage* page, VTQPageObject* object, const char* path);
// Gives an image object new pixels (its own new stream: other users of the old one keep it);
// its placement, clip and state stay.
void ZPDFInsertBitmap(VTQPDFPage* page, VTQPageObject* object, FPDF_BITMAP bitmap);
void ZPDFUpdateImageFromBitmap(VTQPDFPage* page, VTQPageObject* object, FPDF_BITMAP bitmap, FPDF_BITMAP mask);
void ZPDFUpdateImageFromPath(VTQPDFPage* page, VTQPageObject* object, const char* path, const char* maskPath);
// A copy of an image object over the same placement and clip, on top of the page.
VTQPageObject* ZPDFCloneImageObj(VTQPDFPage* page, VTQPageObject* object);
// Marks the object for writing; false for none.
bool ZPDFImageGet(VTQPageObject* object);
bool ZPDFSetImageMatrix(VTQPDFPage* page, VTQPageObject* object, const FS_MATRIX& matrix);
FS_MATRIX ZPDFGetImageMatrix(VTQPDFPage* page, VTQPageObject* object);
FS_RECTF ZPDFGetImageRect(VTQPDFPage* page, VTQPageObject* object);
// Whole degrees, clockwise positive.
double ZPDFGetImageAngle(VTQPDFPage* page, VTQPageObject* object);

bool ZPDFPathTrans(VTQPDFPage* page, VTQPageObject* object, float dx, float dy);
bool ZPDFPathScale(VTQPDFPage* page, VTQPageObject* object, float sx, float sy);
// Counter-clockwise by the degrees.
bool ZPDFPathRotate(VTQPDFPage* page, VTQPageObject* object, float degrees);
bool ZPDFPathMirrorLR(VTQPDFPage* page, VTQPageObject* object);
bool ZPDFPathMirrorBT(VTQPDFPage* page, VTQPageObject* object);
double ZPDFGetPathAngle(VTQPDFPage* page, VTQPageObject* object);
bool ZPDFCutPathWithRect(VTQPDFPage* page, VTQPageObject* object, const FS_RECTF& rect);

bool ZPDFShadingTrans(VTQPDFPage* page, VTQPageObject* object, float dx, float dy);
bool ZPDFShadingScale(VTQPDFPage* page, VTQPageObject* object, float sx, float sy);
bool ZPDFShadingRotate(VTQPDFPage* page, VTQPageObject* object, float degrees);
bool ZPDFShadingMirrorLR(VTQPDFPage* page, VTQPageObject* object);
bool ZPDFShadingMirrorBT(VTQPDFPage* page, VTQPageObject* object);
double ZPDFGetShadingAngle(VTQPDFPage* page, VTQPageObject* object);
bool ZPDFCutShadingWithRect(VTQPDFPage* page, VTQPageObject* object, const FS_RECTF& rect);

// Takes any object off the page (out of its form too) and destroys it; false for none.
bool ZPDFPathDelete(VTQPDFPage* page, VTQPageObject* object);
// The object at an index of the page's own list; null past the end.
VTQPageObject* ZPDFGetImageFromIndex(VTQPDFPage* page, int index);
// The turn of the page's /Rotate as a matrix.
FS_MATRIX Get_PageRotation(VTQPDFPage* page);

// Matrix and rectangle helpers.
fz_matrix GetMatrixFromRect(const fz_rect& rect);
fz_matrix Get_Inverse_Matrix(const fz_matrix& matrix);
FS_RECTF GetRectFromMatrix(const FS_MATRIX& matrix);
fz_rect change_rect(const FS_RECTF& rect);
fz_rect Get_newrect(const FS_RECTF& a, const fz_rect& b);
// Whether q lies inside or on the (convex) quadrilateral p1-p2-p3-p4.
bool PointInBox(fz_point p1, fz_point p2, fz_point p3, fz_point p4, fz_point q);
float CrossLine(fz_point p1, fz_point p2, fz_point p3);
