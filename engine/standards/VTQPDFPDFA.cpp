#include "standards/VTQPDFPDFA.h"

#include "core/analysis/VTQPDFDescern.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"

#include <mupdf/pdf.h>

bool VTQRemoveCatalogMetadata(pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return false;
    volatile bool found = false;
    const bool ok = vtq::guarded(ctx, [&] {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, document), PDF_NAME(Root));
        if (!pdf_is_dict(ctx, root))
            return;
        pdf_dict_del(ctx, root, PDF_NAME(Metadata));
        found = true;
    });
    return ok && found;
}

VTQPDFPDFA::VTQPDFPDFA(pdf_document* document) : m_document(document)
{
    VTQPDFDescernPdfa descern(document);
    const int declared = document ? descern.GetType() : 0;
    if (declared >= PDFATypeNone && declared <= PDFATypeA3b)
        m_declared = static_cast<PDFAType>(declared);
}

bool VTQPDFPDFA::GeneratePDF()
{
    return VTQRemoveCatalogMetadata(m_document);
}

bool VTQPDFPDFA::GenerateDoc(PDFAType type, const unsigned char* profile, size_t size)
{
    (void)profile;
    (void)size;
    if (type == PDFATypeNone)
        return GeneratePDF();
    // The PDF/A-1, PDF/A-2 and PDF/A-3 converters are not part of this build: no conversion
    // happened, so none is reported.
    return false;
}

bool VTQPDFE::GeneratePDF()
{
    return m_document && VTQRemoveCatalogMetadata(m_document->GetDocument());
}

bool VTQPDFE::GenerateDoc(PDFEType type, const unsigned char* profile, size_t size)
{
    (void)profile;
    (void)size;
    if (type == PDFETypeNone)
        return GeneratePDF();
    // No PDF/E converter in this build.
    return false;
}
