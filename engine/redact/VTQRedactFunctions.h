#pragma once

// The redaction calls of the engine's annotation and page objects: each applies, then writes
// the page's content again. 1 on success; 0 when something under the marks could not be removed,
// the page then being left as it was.

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

class VTQPDFPage;

int VTQPDFRedactApplicationOne(VTQPDFPage* page, pdf_obj* annot);
int VTQPDFRedactApplication(VTQPDFPage* page);
// Erases what lies under the areas of a redaction annotation, and the annotation, leaving no mark.
int VTQPDFRedactErasureOne(VTQPDFPage* page, pdf_obj* annot);
// Erases what lies under `rect` (page space) without leaving a mark.
int VTQPDFRedactErasureFromRect(VTQPDFPage* page, fz_rect rect);
