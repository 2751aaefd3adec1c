/*
 * Runs a redaction or erasure on a page and carries it through to the written content, and offers
 * plain functions over VTQPDFCipherSign. The four redaction calls differ only in the
 * VTQPDFDoredact method they pass to applyAndWrite, which fixes the order: change the objects,
 * write the content, delete what was detached, ask for a full save. The remaining functions keep
 * no state of their own and work on the object the caller passes.
 */
#include "redact/VTQRedactFunctions.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQPDFDoredact.h"

namespace {

// `apply` is called once with the redactor and returns whether it changed the page; on false
// nothing is written. The same VTQPDFDoredact must live until DropDetached, because it remembers
// what was taken off the page.
template <typename Apply>
int applyAndWrite(VTQPDFPage* page, Apply&& apply)
{
    if (!page || !page->IsValid())
        return 0;
    VTQPDFDoredact redact(page);
    if (!apply(redact))
        return 0;
    // The page's streams are written whole from what the marks left, so nothing removed stays
    // behind in them; forms are written again only where the marks changed them (as copies).
    VTQPDFPageContentGenerator generator(page);
    // Has to come before GenerateContent, which is to write the page's own objects anew and not
    // just those the marks touched.
    generator.DirtyOwnObjects();
    if (!generator.GenerateContent())
        return 0;
    // What the marks removed must not reach a saved file.
    redact.DropDetached();
    // An incremental save appends to the old file and would leave the removed content readable in
    // its earlier part, so the document is told that it needs a full one.
    if (VTQPDFDocument* document = page->GetDocument())
        document->RequireFullSave();
    return 1;
}

}  // namespace

int VTQPDFRedactApplicationOne(VTQPDFPage* page, pdf_obj* annot)
{
    return applyAndWrite(page, [&](VTQPDFDoredact& r) { return r.ApplicationARedact(annot); });
}

// Also gives 0 for a page without redaction annotations, as RemovePageRedact then returns false.
int VTQPDFRedactApplication(VTQPDFPage* page)
{
    return applyAndWrite(page, [&](VTQPDFDoredact& r) { return r.RemovePageRedact(); });
}

// The braces make a list of one rectangle and so choose the overload of ErasureInfo that takes
// rectangles.
int VTQPDFRedactErasureFromRect(VTQPDFPage* page, fz_rect rect)
{
    return applyAndWrite(page, [&](VTQPDFDoredact& r) { return r.ErasureInfo({rect}); });
}

// Passing the annotation chooses the other overload, which takes the areas and the colour for
// covered pixels from it.
int VTQPDFRedactErasureOne(VTQPDFPage* page, pdf_obj* annot)
{
    return applyAndWrite(page, [&](VTQPDFDoredact& r) { return r.ErasureInfo(annot); });
}

VTQPDFCipherSign* VTQPDFCipherGetSign(VTQPDFPage* page, pdf_obj* annot)
{
    auto* sign = new VTQPDFCipherSign(page);
    sign->LoadRedact(annot);
    return sign;
}

// The temporary object has no annotation loaded; it serves this one call and is gone afterwards.
// No content is generated here.
void UpdatePage(VTQPDFPage* page) { VTQPDFCipherSign(page).UpdatePageObj(); }

// From here on `sign` is used without a check and must not be null.
void VTQPDFCipherSetRect(VTQPDFCipherSign* sign, fz_rect rect) { sign->SetRect(rect); }
void VTQPDFCipherResetRect(VTQPDFCipherSign* sign, fz_rect rect) { sign->ResetRect(rect); }
std::vector<fz_rect> VTQPDFCipherGetRect(VTQPDFCipherSign* sign) { return sign->GetRect(); }
void VTQPDFCipherSetFillColor(VTQPDFCipherSign* sign, int r, int g, int b) { sign->SetFillColor(r, g, b); }
// Reads the colour in spite of its name; the missing colour arguments tell it from the setter
// above.
VTQPDFCipherSign::Color VTQPDFCipherSetFillColor(VTQPDFCipherSign* sign) { return sign->GetFillColor(); }
// The sign colours, the fill colour above and the text colours below go to separate methods, so
// setting one pair through these calls does not set another.
void VTQPDFCipherSetSignFillColor(VTQPDFCipherSign* sign, int r, int g, int b) { sign->SetSignFillColor(r, g, b); }
VTQPDFCipherSign::Color VTQPDFCipherGetSignFillColor(VTQPDFCipherSign* sign) { return sign->GetSignFillColor(); }
void VTQPDFCipherSetSignStrokeColor(VTQPDFCipherSign* sign, int r, int g, int b) { sign->SetSignStrokeColor(r, g, b); }
VTQPDFCipherSign::Color VTQPDFCipherGetSignStrokeColor(VTQPDFCipherSign* sign) { return sign->GetSignStrokeColor(); }
void VTQPDFCipherSetTextFillColor(VTQPDFCipherSign* sign, int r, int g, int b) { sign->SetTextFillColor(r, g, b); }
VTQPDFCipherSign::Color VTQPDFCipherGetTextFillColor(VTQPDFCipherSign* sign) { return sign->GetTextFillColor(); }
void VTQPDFCipherSetTextStrockColor(VTQPDFCipherSign* sign, int r, int g, int b) { sign->SetTextStrokeColor(r, g, b); }
VTQPDFCipherSign::Color VTQPDFCipherGetTextStrokeColor(VTQPDFCipherSign* sign) { return sign->GetTextStrokeColor(); }
void VTQPDFCipherSetOverlayText(VTQPDFCipherSign* sign, const std::string& bytes) { sign->SetOverLayText(bytes); }
std::string VTQPDFCipherGetOverlayText(VTQPDFCipherSign* sign) { return sign->GetOverlayText(); }
void VTQPDFCipherSetFontSize(VTQPDFCipherSign* sign, float size) { sign->SetFontSize(size); }
float VTQPDFCipherGetTextFontSize(VTQPDFCipherSign* sign) { return sign->GetTextFontSize(); }
void VTQPDFCipherSetCharSpace(VTQPDFCipherSign* sign, float space) { sign->SetCharSpace(space); }
float VTQPDFCipherGetTextCharSpace(VTQPDFCipherSign* sign) { return sign->GetTextCharSpace(); }
void VTQPDFCipherSetWordSpace(VTQPDFCipherSign* sign, float space) { sign->SetWordSpace(space); }
float VTQPDFCipherGetTextWordSpace(VTQPDFCipherSign* sign) { return sign->GetTextWordSpace(); }
void VTQPDFCipherSetTextMode(VTQPDFCipherSign* sign, VTQPDFCipherSign::TextRenderingMode mode) { sign->SetTextMode(mode); }
VTQPDFCipherSign::TextRenderingMode VTQPDFCipherGetTextMode(VTQPDFCipherSign* sign) { return sign->GetTextMode(); }
// Forwards to a different switch than VTQPDFCipherSetAutoFontSize below; neither call touches the
// other one.
void VTQPDFCipherSetAutoFontSizeWithRect(VTQPDFCipherSign* sign, bool on) { sign->SetAutoFontSizeWithRect(on); }
void VTQPDFCipherSetAutoFontSize(VTQPDFCipherSign* sign, bool on) { sign->SetAutoFontSize(on); }
void VTQPDFCipherSetMultiLine(VTQPDFCipherSign* sign, bool on) { sign->SetMultiLine(on); }
// The number is handed on as it comes, with no check of its range.
void VTQPDFCipherSetAlignment(VTQPDFCipherSign* sign, int alignment) { sign->SetAlignment(alignment); }
void VTQPDFCipherSetAutoReturn(VTQPDFCipherSign* sign, bool on) { sign->SetAutoReturn(on); }
// Takes a single 16-bit unit, so a character above U+FFFF cannot be passed.
void VTQPDFCipherSetPasswordChar(VTQPDFCipherSign* sign, uint16_t c) { sign->SetPasswordChar(c); }
void VTQPDFCipherSetLimitChar(VTQPDFCipherSign* sign, int limit) { sign->SetLimitChar(limit); }
void VTQPDFCipherSetCharArray(VTQPDFCipherSign* sign, int cells) { sign->SetCharArray(cells); }
// The only function here that calls Drawredact; the setters above merely forward their values.
void VTQPDFCipherUpdateAP(VTQPDFCipherSign* sign) { sign->Drawredact(0); }
// The annotation is named by the caller and need not be the one loaded into `sign`. The object
// itself is not deleted here and remains the caller's.
void VTQPDFCipherRemoveDict(VTQPDFCipherSign* sign, pdf_obj* annot) { sign->RemoveCipherAnnot(annot); }
