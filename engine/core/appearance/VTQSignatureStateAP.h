#pragma once

#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

// The marks that tell a signature check's result over a signed field's appearance: a green tick
// (valid), a yellow question mark (unknown), a red cross (failed). Each mark is two filled and
// stroked paths, a black shadow and the coloured mark over it, in the layer's form space.
enum VTQSignatureState : int { kSignatureFailed = -1, kSignatureUnknown = 0, kSignatureValid = 1 };

// Append the mark's two path objects to a form's objects; nothing is cleared first.
void GetSigSuccessAP(VTQPageObjectList* form);
void GetSigUnknowAP(VTQPageObjectList* form);
void GetSigFailAP(VTQPageObjectList* form);

// Draws the widget's normal appearance with its validity layers showing the mark of `state`.
// The appearance is the layered signature appearance: a first form ("FRM") whose forms 1 and 3
// are the validity and failure layers and 4 the text layer. Layer 1 shows the tick (1) or the
// question mark (0), layer 3 the cross (-1); the text layer goes unless the state is unknown.
// Nothing is written to the document. False for a hidden widget or one without appearance.
bool DrawSignAppearance(pdf_document* doc, pdf_obj* annot, fz_device* device, fz_matrix userToDevice, int state);
