#include "redact/VTQRedactFunctions.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQPDFDoredact.h"

namespace {

template <typename Apply>
int applyAndWrite(VTQPDFPage* page, Apply&& apply)
{
    if (!page || !page->IsValid())
        return 0;
    VTQPDFDoredact redact(page);
    if (!apply(redact))
        return 0;
    VTQPDFPageContentGenerator generator(page);
    generator.DirtyAllObject();
    if (!generator.GenerateContent())
        return 0;
    // What the marks removed must not reach a saved file.
    redact.DropDetached();
    return 1;
}

}  // namespace

int VTQPDFRedactApplicationOne(VTQPDFPage* page, pdf_obj* annot)
{
    return applyAndWrite(page, [&](VTQPDFDoredact& r) { return r.ApplicationARedact(annot); });
}

int VTQPDFRedactApplication(VTQPDFPage* page)
{
    return applyAndWrite(page, [&](VTQPDFDoredact& r) { return r.RemovePageRedact(); });
}

int VTQPDFRedactErasureFromRect(VTQPDFPage* page, fz_rect rect)
{
    return applyAndWrite(page, [&](VTQPDFDoredact& r) { return r.ErasureInfo({rect}); });
}

int VTQPDFRedactErasureOne(VTQPDFPage* page, pdf_obj* annot)
{
    return applyAndWrite(page, [&](VTQPDFDoredact& r) { return r.ErasureInfo(annot); });
}
