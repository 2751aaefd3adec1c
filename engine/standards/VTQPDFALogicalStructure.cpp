/*
 * Gives the catalog the two entries of a tagged PDF, MarkInfo and StructTreeRoot, changing the
 * document in place. The MuPDF work runs in one guarded block, which is not entered without a
 * context or a document.
 */
#include "standards/VTQPDFALogicalStructure.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/pdf.h>

void VTQPDFALogicalStructure::GenerateLogicalStructure()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Root));
        if (!pdf_is_dict(ctx, catalog))
            return;
        SetPDFMark(catalog);
        SetStructTreeRoot(catalog);
    });
}

void VTQPDFALogicalStructure::SetPDFMark(pdf_obj* catalog)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* mark = pdf_dict_gets(ctx, catalog, "MarkInfo");
    // The mere presence of Suspects, even when false, leads to a new dictionary that holds Marked
    // alone; other entries of the old one are not carried over.
    if (pdf_is_dict(ctx, mark) && pdf_to_bool(ctx, pdf_dict_gets(ctx, mark, "Marked")) &&
        !pdf_dict_gets(ctx, mark, "Suspects"))
        return;  // already what is asked for: one run per page leaves one dictionary
    pdf_obj* fresh = pdf_add_new_dict(ctx, m_document, 1);
    pdf_dict_puts_drop(ctx, fresh, "Marked", PDF_TRUE);
    pdf_dict_puts_drop(ctx, catalog, "MarkInfo", fresh);
}

void VTQPDFALogicalStructure::SetStructTreeRoot(pdf_obj* catalog)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* root = pdf_dict_gets(ctx, catalog, "StructTreeRoot");
    if (!pdf_is_dict(ctx, root)) {
        root = pdf_add_new_dict(ctx, m_document, 1);
        pdf_dict_put_name(ctx, root, PDF_NAME(Type), "StructTreeRoot");
        pdf_dict_puts_drop(ctx, catalog, "StructTreeRoot", root);
        return;
    }
    // A tree without K has no elements whose types a role map could translate, so it is left as
    // found.
    if (pdf_dict_get(ctx, root, PDF_NAME(K)) && !pdf_is_dict(ctx, pdf_dict_gets(ctx, root, "RoleMap")))
        pdf_dict_puts_drop(ctx, root, "RoleMap", pdf_new_dict(ctx, m_document, 0));
}
