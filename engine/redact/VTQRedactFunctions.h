#pragma once

// The redaction calls of the engine's annotation and page objects: each applies, then writes
// the page's content again. 1 on success; 0 when something under the marks could not be removed,
// the page then being left as it was.

#include "redact/VTQPDFCipherSign.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>
#include <vector>

class VTQPDFPage;

int VTQPDFRedactApplicationOne(VTQPDFPage* page, pdf_obj* annot);
int VTQPDFRedactApplication(VTQPDFPage* page);
// Erases what lies under the areas of a redaction annotation, and the annotation, leaving no mark.
int VTQPDFRedactErasureOne(VTQPDFPage* page, pdf_obj* annot);
// Erases what lies under `rect` (page space) without leaving a mark.
int VTQPDFRedactErasureFromRect(VTQPDFPage* page, fz_rect rect);

// The redaction annotation object and the page utility of the engine's annotation and page
// objects; each call forwards to one method of VTQPDFCipherSign and checks nothing.

// A new object over the page and the annotation (a new empty one on the page when null); the
// caller deletes it.
VTQPDFCipherSign* VTQPDFCipherGetSign(VTQPDFPage* page, pdf_obj* annot);
// Marks every object of the page, inside forms too, to be written again.
void UpdatePage(VTQPDFPage* page);

void VTQPDFCipherSetRect(VTQPDFCipherSign* sign, fz_rect rect);
void VTQPDFCipherResetRect(VTQPDFCipherSign* sign, fz_rect rect);
std::vector<fz_rect> VTQPDFCipherGetRect(VTQPDFCipherSign* sign);
void VTQPDFCipherSetFillColor(VTQPDFCipherSign* sign, int r, int g, int b);
VTQPDFCipherSign::Color VTQPDFCipherSetFillColor(VTQPDFCipherSign* sign);
void VTQPDFCipherSetSignFillColor(VTQPDFCipherSign* sign, int r, int g, int b);
VTQPDFCipherSign::Color VTQPDFCipherGetSignFillColor(VTQPDFCipherSign* sign);
void VTQPDFCipherSetSignStrokeColor(VTQPDFCipherSign* sign, int r, int g, int b);
VTQPDFCipherSign::Color VTQPDFCipherGetSignStrokeColor(VTQPDFCipherSign* sign);
void VTQPDFCipherSetTextFillColor(VTQPDFCipherSign* sign, int r, int g, int b);
VTQPDFCipherSign::Color VTQPDFCipherGetTextFillColor(VTQPDFCipherSign* sign);
void VTQPDFCipherSetTextStrockColor(VTQPDFCipherSign* sign, int r, int g, int b);
VTQPDFCipherSign::Color VTQPDFCipherGetTextStrokeColor(VTQPDFCipherSign* sign);
void VTQPDFCipherSetOverlayText(VTQPDFCipherSign* sign, const std::string& bytes);
std::string VTQPDFCipherGetOverlayText(VTQPDFCipherSign* sign);
void VTQPDFCipherSetFontSize(VTQPDFCipherSign* sign, float size);
float VTQPDFCipherGetTextFontSize(VTQPDFCipherSign* sign);
void VTQPDFCipherSetCharSpace(VTQPDFCipherSign* sign, float space);
float VTQPDFCipherGetTextCharSpace(VTQPDFCipherSign* sign);
void VTQPDFCipherSetWordSpace(VTQPDFCipherSign* sign, float space);
float VTQPDFCipherGetTextWordSpace(VTQPDFCipherSign* sign);
void VTQPDFCipherSetTextMode(VTQPDFCipherSign* sign, VTQPDFCipherSign::TextRenderingMode mode);
VTQPDFCipherSign::TextRenderingMode VTQPDFCipherGetTextMode(VTQPDFCipherSign* sign);
void VTQPDFCipherSetAutoFontSizeWithRect(VTQPDFCipherSign* sign, bool on);
void VTQPDFCipherSetAutoFontSize(VTQPDFCipherSign* sign, bool on);
void VTQPDFCipherSetMultiLine(VTQPDFCipherSign* sign, bool on);
void VTQPDFCipherSetAlignment(VTQPDFCipherSign* sign, int alignment);
void VTQPDFCipherSetAutoReturn(VTQPDFCipherSign* sign, bool on);
void VTQPDFCipherSetPasswordChar(VTQPDFCipherSign* sign, uint16_t c);
void VTQPDFCipherSetLimitChar(VTQPDFCipherSign* sign, int limit);
void VTQPDFCipherSetCharArray(VTQPDFCipherSign* sign, int cells);
// Draws as for an unrotated page, whatever the page's rotation.
void VTQPDFCipherUpdateAP(VTQPDFCipherSign* sign);
void VTQPDFCipherRemoveDict(VTQPDFCipherSign* sign, pdf_obj* annot);
