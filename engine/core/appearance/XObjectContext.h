#pragma once

#include "core/pageobjects/VTQPageObject.h"

#include <memory>
#include <set>
#include <string>

class VTQPDFCTImageData;
class VTQPDFCopyDictOrganizer;
class VTQPDFPage;

// A form XObject made for a document: the handle owns a reference to the stream, which itself
// belongs to the document.
struct XObjectContext {
    pdf_document* document = nullptr;
    pdf_obj* stream = nullptr;  // kept; null when the XObject could not be made
};
typedef XObjectContext* FPDF_XOBJECT;

// Page `sourcePage` of `source` as a form XObject of `destination`, bound to the optional-content
// group with object number `group`; null when a document or the page is missing.
FPDF_XOBJECT VTQFPDF_NewXObjectFromPage(pdf_document* destination, pdf_document* source, int sourcePage, int group);
// The same through the caller's organizer, so that what several pages share (fonts, forms,
// pictures) is copied into the destination once for all of them.
FPDF_XOBJECT VTQFPDF_NewXObjectFromPage(VTQPDFCopyDictOrganizer& organizer, int sourcePage, int group);
// An image file (JPEG) as a form XObject that draws it; the handle's stream is null when the
// image cannot be read. `pageSize` is the size of the page the XObject is meant for.
FPDF_XOBJECT VTQFPDF_NewXObjectFromImage(pdf_document* document, const char* imagePath, const char* smaskPath,
                                         int group, fz_point pageSize);
// A new form XObject of w by h that draws the image XObject stretched over it, bound to the
// optional-content group `group` when it is positive; kept, null on failure.
pdf_obj* NewImageForm(pdf_document* document, pdf_obj* imageStream, float w, float h, int group);
// The form XObject stream for an image record, or null.
pdf_obj* CreateImageXobject(VTQPDFCTImageData& image, pdf_document* document, int group, fz_point pageSize);
// A form object that shows the XObject with `matrix`, marked with the XObject's optional
// content; null for a handle without stream. The caller puts it into a page's object list.
std::unique_ptr<VTQFormObject> VTQFPDF_NewFormObjectFromXObject(FPDF_XOBJECT xobject, int group, fz_matrix matrix);
void VTQFPDF_CloseXObject(FPDF_XOBJECT xobject);
// Copies the objects of `sourcePage` marked with one of the groups onto `destinationPage` and
// regenerates its content; true when at least one object matched.
bool layer2Page(const std::set<int>& groups, VTQPDFPage* sourcePage, VTQPDFPage* destinationPage);
// Enters `object` (an indirect object) in `resources` under "VTQ_" + prefix + the first free number.
std::string RealizeResource(pdf_document* document, pdf_obj* object, pdf_obj* resources, const std::string& prefix);
