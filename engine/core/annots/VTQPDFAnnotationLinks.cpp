#include "core/annots/VTQPDFAnnotation.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "core/navigation/VTQPDFAction.h"
#include "core/navigation/VTQPDFDestination.h"

VTQPDFDestination VTQPDFAnnotation::GetLinkDest() const
{
    if (!m_dict)
        return VTQPDFDestination();
    pdf_obj* dict = m_dict;
    pdf_obj* dest = nullptr;
    vtq::nav::guarded([&](fz_context* ctx) { dest = pdf_dict_get(ctx, dict, PDF_NAME(Dest)); });
    if (!dest)
        return VTQPDFDestination();
    pdf_document* doc = m_document ? m_document->GetDocument() : nullptr;
    if (!doc)
        vtq::nav::guarded([&](fz_context* ctx) { doc = pdf_get_bound_document(ctx, dict); });
    pdf_obj* array = vtq::nav::resolveDestination(doc, dest);
    return array ? VTQPDFDestination(array) : VTQPDFDestination();
}

VTQPDFAction VTQPDFAnnotation::GetLinkAction() const
{
    if (!m_dict)
        return VTQPDFAction::Empty();
    pdf_obj* dict = m_dict;
    pdf_obj* action = nullptr;
    vtq::nav::guarded([&](fz_context* ctx) {
        pdf_obj* a = pdf_dict_get(ctx, dict, PDF_NAME(A));
        if (pdf_is_dict(ctx, a))
            action = a;
    });
    return action ? VTQPDFAction(action) : VTQPDFAction::Empty();
}
