#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQRedactFunctions.h"

namespace {

bool isRedactionOnPage(const VTQPDFAnnotation& annot)
{
    fz_context* ctx = vtq::ctx();
    return annot.GetDict() && annot.GetPage() && annot.GetPage()->IsValid() &&
           pdf_name_eq(ctx, pdf_dict_get(ctx, annot.GetDict(), PDF_NAME(Subtype)), PDF_NAME(Redact));
}

}  // namespace

int VTQPDFAnnotation::ApplyRedaction()
{
    return isRedactionOnPage(*this) ? VTQPDFRedactApplicationOne(GetPage(), GetDict()) : 0;
}

int VTQPDFAnnotation::EraseInfoRedaction()
{
    return isRedactionOnPage(*this) ? VTQPDFRedactErasureOne(GetPage(), GetDict()) : 0;
}
