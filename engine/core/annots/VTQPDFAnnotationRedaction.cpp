#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQRedactFunctions.h"

#include <memory>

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

int VTQPDFAnnotation::GetROTextColor(float* r, float* g, float* b)
{
    if (!HasContext() || !GetPage()->IsValid() || !r || !g || !b)
        return 0;
    std::unique_ptr<VTQPDFCipherSign> sign(VTQPDFCipherGetSign(GetPage(), GetDict()));
    const VTQPDFCipherSign::Color color = sign->GetROTextColor(GetDict());
    if (color.size() != 3)
        return 0;
    *r = color[0] / 255.f;
    *g = color[1] / 255.f;
    *b = color[2] / 255.f;
    return 1;
}

int VTQPDFAnnotation::UpdateRedactionAp(int rotation)
{
    if (!HasContext() || !GetPage()->IsValid())
        return 0;
    std::unique_ptr<VTQPDFCipherSign> sign(VTQPDFCipherGetSign(GetPage(), GetDict()));
    sign->Drawredact(rotation >= 0 && rotation <= 3 ? rotation : 0);
    return 1;
}
