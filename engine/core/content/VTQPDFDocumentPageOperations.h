#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"

#include <mupdf/fitz.h>

#include <cstdint>
#include <set>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
class VTQPDFAPImageFX;

// How an image is placed in a target rectangle; pixel size is one point per image pixel.
enum _VTQPDFDocumentImageMode : int32_t {
    VTQImageModeStretch = 0,
    VTQImageModeFit = 1,
    VTQImageModeFill = 2,
    VTQImageModeCenter = 3,
    VTQImageModeTop = 4,
    VTQImageModeBottom = 5,
    VTQImageModeLeft = 6,
    VTQImageModeRight = 7,
    VTQImageModeTopLeft = 8,
    VTQImageModeTopRight = 9,
    VTQImageModeBottomLeft = 10,
    VTQImageModeBottomRight = 11,
};

// The matrix that maps the unit square onto an image of w x h pixels placed in `target`.
fz_matrix VTQImagePlacement(_VTQPDFDocumentImageMode mode, _VTQ_RECT target, int w, int h);

// Draws the image on the page (a page dictionary), turned by `rotation` radians about its
// centre; 1 on success.
int AddImageToFPage(pdf_document* doc, pdf_obj* page, VTQPDFAPImageFX* image, _VTQ_RECT rect, float rotation,
                    _VTQPDFDocumentImageMode mode);
int AddImageToFPage(pdf_document* doc, pdf_obj* page, const char* imagePath, const char* smaskPath, _VTQ_RECT rect,
                    float rotation, _VTQPDFDocumentImageMode mode);
int AddImageToFPage(pdf_document* doc, pdf_obj* page, FPDF_BITMAP image, FPDF_BITMAP smask, _VTQ_RECT rect,
                    float rotation, _VTQPDFDocumentImageMode mode);

// Puts `pageDict` at position `index` below the page-tree node, before the page there (insert)
// or in its place. False when the position does not exist or the tree loops; the tree is then
// unchanged.
bool InsertSetPDFPage(pdf_document* doc, pdf_obj* node, int index, pdf_obj* pageDict, bool insert,
                      std::set<pdf_obj*>& visited);
// Replaces the page at `index` of the page tree by `pageDict`.
bool SetNewPage(pdf_document* doc, int index, pdf_obj* pageDict);
