/*
 * Counts the document's pages through MuPDF, giving 0 without a context or document and when MuPDF
 * throws.
 */
#include "core/document/VTQPDFDocument.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

int VTQPDFDocument::GetPageCount() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return 0;
    volatile int count = 0;
    fz_try(ctx) {
        count = pdf_count_pages(ctx, m_document);
    }
    fz_catch(ctx) {
        count = 0;
    }
    return count;
}
