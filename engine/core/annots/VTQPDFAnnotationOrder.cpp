// The order of annotations on a page: the order of its /Annots, which is the drawing order.

#include "core/page/VTQPDFPage.h"

#include "core/annots/VTQAnnotIndex.h"
#include "core/annots/VTQPDFAnnotation.h"
#include "core/annots/VTQReplyIndex.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <climits>

namespace {

int indexOf(fz_context* ctx, pdf_obj* pageDict, const VTQPDFAnnotation* annotation)
{
    if (!ctx || !pageDict || !annotation || !annotation->HasContext())
        return -1;
    const int number = pdf_to_num(ctx, annotation->GetDict());
    volatile int found = -1;
    vtq::guarded(ctx, [&] { found = vtq::annots::annotIndex(ctx, pageDict, number); });
    return found;
}

// Moves the annotation to `index` of the shortened /Annots; beyond its end means the end.
int moveTo(VTQPDFPage& page, VTQPDFAnnotation* annotation, int index)
{
    fz_context* ctx = vtq::ctx();
    const int from = indexOf(ctx, page.GetPageDict(), annotation);
    if (from < 0 || !page.GetPDFDocument() || index < 0)
        return 0;
    pdf_document* doc = page.GetPDFDocument();
    const int number = pdf_to_num(ctx, annotation->GetDict());
    const bool moved = vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Annots));
        pdf_array_delete(ctx, annots, from);
        const int at = index < pdf_array_len(ctx, annots) ? index : pdf_array_len(ctx, annots);
        pdf_array_insert_drop(ctx, annots, pdf_new_indirect(ctx, doc, number, 0), at);
    });
    vtq::annots::annotationListsChanged();
    return moved ? 1 : 0;
}

}  // namespace

int VTQPDFPage::GetAnnotIndex(VTQPDFAnnotation* annotation)
{
    return indexOf(vtq::ctx(), GetPageDict(), annotation);
}

int VTQPDFPage::SetAnnotTop(VTQPDFAnnotation* annotation) { return moveTo(*this, annotation, INT_MAX); }

int VTQPDFPage::MoveAnnotIndex(VTQPDFAnnotation* annotation, int index) { return moveTo(*this, annotation, index); }
