#pragma once

#include "core/document/VTQFileAccess.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"

#include <mupdf/fitz.h>

#include <cstdint>
#include <memory>

struct pdf_document;
class VTQPDFPage;
class VTQImageObject;
class VTQPageObject;

// The image functions of content editing over the engine's page and image objects.

// The largest image decoded into a bitmap of its own (7680 x 4320); larger ones are drawn at a
// size divided by the reduction divisor.
constexpr int64_t kVTQImagePixelBudget = 33177600;
bool GetLimit(int64_t width, int64_t height);
int GetLimitNum(int64_t width, int64_t height);

// Bitmaps of an image object, ARGB with straight alpha, owned by the caller: as seen on the
// page (cropped, turned, mirrored, soft mask and opacity applied, at the image's resolution),
// a thumbnail of that clamped to a size, and the whole image without its crop. Null without an
// image.
FPDF_BITMAP ZPDFGetImageObjectBitmap(VTQPDFPage* page, VTQImageObject* object);
FPDF_BITMAP ZPDFGetImageObjectThumbBitmap(VTQPDFPage* page, VTQImageObject* object, float maxWidth, float maxHeight);
FPDF_BITMAP ZPDFGetImageObjectOriginalBitmap(VTQPDFPage* page, VTQImageObject* object);
// The object drawn alone over a half-transparent white, cut to its visible box.
FPDF_BITMAP GetTransformImage(VTQPDFPage* page, VTQImageObject* object);
// The same bitmaps written as PNG files; false without an image or when the file cannot be written.
bool ZPDFGetImage(VTQPDFPage* page, VTQImageObject* object, const char* path);
bool ZPDFGetThumbImage(VTQPDFPage* page, VTQImageObject* object, const char* path, float maxWidth, float maxHeight);
bool ZPDFGetOriginalImage(VTQPDFPage* page, VTQImageObject* object, const char* path);
bool VTQWriteBitmapToPng(FPDF_BITMAP bitmap, const char* path);

// New images placed upright in a rectangle and appended on top of the page; null when the
// source gives no image. Files are JPEG (kept as they are) or PNG; a mask (8-bit bitmap or a
// grey image file) becomes the image's soft mask, as does a PNG's or bitmap's own alpha.
VTQImageObject* ZPDFCreateImageFromBitmap(VTQPDFPage* page, FPDF_BITMAP bitmap, FPDF_BITMAP mask, const _VTQ_RECT& rect);
VTQImageObject* ZPDFCreateImageFromPath(VTQPDFPage* page, const char* path, const char* maskPath, const _VTQ_RECT& rect);
VTQImageObject* ZPDFCreateImageFromFile(VTQPDFPage* page, FPDF_FILEACCESS* access, const _VTQ_RECT& rect);

// A new image object for the page, not on it yet and without a picture (it takes the page's
// resources); null without a page or when the page has no document. GetNewCPDFpobj makes the
// same without asking for the document.
std::unique_ptr<VTQImageObject> ZPDFCreateImageObjWithPage(VTQPDFPage* page);
std::unique_ptr<VTQImageObject> GetNewCPDFpobj(VTQPDFPage* page);

// The pictures new image objects get, one reference for the caller; null when the source gives
// none or one without a width or height. From a bitmap, with an 8-bit mask as its soft mask;
// from a JPEG (kept as it is) or PNG file, with a grey mask file; from JPEG or PNG data read
// whole through a file access (more than 3 bytes starting FF D8 are JPEG; other data is read as
// PNG first and then as JPEG).
fz_image* GetImageFromBitmap(pdf_document* document, FPDF_BITMAP bitmap, FPDF_BITMAP mask);
fz_image* GetImageFromPath(pdf_document* document, const char* path, const char* maskPath);
fz_image* GetImageFromFile(pdf_document* document, FPDF_FILEACCESS* access);

// A new image object over the pixels of a bitmap with the given page-space matrix, on top of
// the page (the cuts of an image use it).
VTQImageObject* ZPDFInsertBitmapImage(VTQPDFPage* page, FPDF_BITMAP bitmap, const fz_matrix& matrix);
// As ZPDFInsertBitmapImage, with an 8-bit mask as the image's soft mask.
VTQImageObject* ZPDFInsertsMaskImage(VTQPDFPage* page, FPDF_BITMAP bitmap, const fz_matrix& matrix, FPDF_BITMAP mask);
// A JPEG file stored as it is (its own DCT stream, never decoded and encoded again), on top of
// the page at the unit square of the origin until its matrix is set; null for any other file.
VTQImageObject* ZPDFInsertJpegImage(VTQPDFPage* page, const char* path);

// A copy of a bitmap with rows of its own; null for none.
FPDF_BITMAP CopyBitmap(FPDF_BITMAP bitmap);
// A whole file in a buffer from malloc that the caller frees; null and a length of 0 when it
// cannot be opened or read, or is larger than an image may be.
unsigned char* Read_Filew(const char* path, unsigned long* length);

// A file access over a block of memory that outlives it.
class PDFiumMemBufferFileRead {
public:
    PDFiumMemBufferFileRead(const unsigned char* data, unsigned long length);
    FPDF_FILEACCESS* access() { return &m_access; }

private:
    static int getBlock(void* param, unsigned long position, unsigned char* buffer, unsigned long size);
    FPDF_FILEACCESS m_access;
    const unsigned char* m_data;
};
