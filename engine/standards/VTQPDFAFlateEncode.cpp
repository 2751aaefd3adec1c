/*
 * Re-encodes LZW streams in place, one at a time or for the whole document. The overload without
 * arguments walks the pages and then the trailer, hands the streams it meets to the other overload
 * and combines their results, so one failure makes the answer false without ending the walk.
 */
#include "standards/VTQPDFAFlateEncode.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "standards/VTQPDFAObjectWalk.h"

#include <mupdf/pdf.h>

bool VTQPDFAFlateEncode::RemoveLZWEncode(pdf_obj* stream)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !pdf_is_stream(ctx, stream))
        return false;
    // True here means there is nothing to do: unfiltered streams, other filters and filter arrays
    // all leave by this line.
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Filter)), PDF_NAME(LZWDecode)))
        return true;
    // Declared outside the guarded block and volatile, so that the drops below also release them
    // after an error.
    fz_buffer* volatile decoded = nullptr;
    fz_buffer* volatile deflated = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        decoded = pdf_load_stream(ctx, stream);
        const bool metadata = pdf_name_eq(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Subtype)), PDF_NAME(XML)) &&
                              pdf_name_eq(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Type)), PDF_NAME(Metadata));
        if (metadata) {
            // Unfiltered: Filter and DecodeParms go with the old data.
            pdf_update_stream(ctx, m_document, stream, decoded, 0);
            return;
        }
        size_t length = 0;
        unsigned char* data = fz_new_deflated_data_from_buffer(ctx, &length, decoded, FZ_DEFLATE_DEFAULT);
        deflated = fz_new_buffer_from_data(ctx, data, length);
        // The final 1 says the data are already compressed, so MuPDF leaves the filter entries
        // alone; the next two lines replace the LZW ones.
        pdf_update_stream(ctx, m_document, stream, deflated, 1);
        pdf_dict_put(ctx, stream, PDF_NAME(Filter), PDF_NAME(FlateDecode));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
    });
    fz_drop_buffer(ctx, decoded);
    fz_drop_buffer(ctx, deflated);
    return ok;
}

bool VTQPDFAFlateEncode::RemoveLZWEncode()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return false;
    volatile bool all = true;
    VTQPDFAObjectWalk walk(ctx, [&](pdf_obj* object) {
        if (pdf_is_stream(ctx, object) && !RemoveLZWEncode(object))
            all = false;
        return true;
    });
    const bool ok = vtq::guarded(ctx, [&] {
        for (int i = 0, n = pdf_count_pages(ctx, m_document); i < n; ++i)
            walk.Walk(pdf_lookup_page_obj(ctx, m_document, i));
        // Streams no page uses (the catalog's metadata, outline or name-tree objects) are in the
        // file all the same, and PDF/A forbids LZW anywhere in it.
        walk.Walk(pdf_trailer(ctx, m_document));
    });
    return ok && all;
}
