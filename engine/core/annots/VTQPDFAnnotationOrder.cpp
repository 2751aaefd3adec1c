// The order of annotations on a page: the order of its /Annots, which is the drawing order.

#include "core/page/VTQPDFPage.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace {

// The first element of /Annots that is the annotation's dictionary; -1 when none.
int indexOf(fz_context* ctx, pdf_obj* pageDict, const VTQPDFAnnotation* annotation)
{
    if (!ctx || !pageDict || !annotation || !annotation->HasContext())
        return -1;
    const int number = pdf_to_num(ctx, annotation->GetDict());
    volatile int found = -1;
    vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        const int n = pdf_array_len(ctx, annots);
        for (int i = 0; i < n && number > 0; ++i) {
            pdf_obj* entry = pdf_array_get(ctx, annots, i);
            if (pdf_is_dict(ctx, entry) && pdf_to_num(ctx, entry) == number) {
                found = i;
                return;
            }
        }
    });
    return found;
}

}  // namespace

int VTQPDFPage::GetAnnotIndex(VTQPDFAnnotation* annotation)
{
    return indexOf(vtq::ctx(), GetPageDict(), annotation);
}

int VTQPDFPage::SetAnnotTop(VTQPDFAnnotation* annotation)
{
    fz_context* ctx = vtq::ctx();
    const int from = indexOf(ctx, GetPageDict(), annotation);
    if (from < 0 || !GetPDFDocument())
        return 0;
    pdf_document* doc = GetPDFDocument();
    const int number = pdf_to_num(ctx, annotation->GetDict());
    return vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, GetPageDict(), PDF_NAME(Annots));
        pdf_array_delete(ctx, annots, from);
        pdf_array_push_drop(ctx, annots, pdf_new_indirect(ctx, doc, number, 0));
    }) ? 1 : 0;
}

int VTQPDFPage::MoveAnnotIndex(VTQPDFAnnotation* annotation, int index)
{
    fz_context* ctx = vtq::ctx();
    const int from = indexOf(ctx, GetPageDict(), annotation);
    if (from < 0 || !GetPDFDocument() || index < 0)
        return 0;
    pdf_document* doc = GetPDFDocument();
    const int number = pdf_to_num(ctx, annotation->GetDict());
    return vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, GetPageDict(), PDF_NAME(Annots));
        pdf_array_delete(ctx, annots, from);
        // Beyond the end of the shortened array means the end.
        const int at = index < pdf_array_len(ctx, annots) ? index : pdf_array_len(ctx, annots);
        pdf_array_insert_drop(ctx, annots, pdf_new_indirect(ctx, doc, number, 0), at);
    }) ? 1 : 0;
}
