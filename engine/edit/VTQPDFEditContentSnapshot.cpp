/*
 * Copies a page's decoded content into memory and later writes it back. The constructor joins the
 * page's streams and marks the snapshot valid only once the whole read succeeds; Restore requires
 * that mark and leaves the saved bytes alone, so it can run repeatedly.
 */
#include "edit/VTQPDFEditContentSnapshot.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/pdf.h>

namespace {

void appendStream(fz_context* ctx, pdf_obj* stream, std::string& bytes)
{
    // A missing Contents entry adds nothing, so a blank page still gives a valid, empty snapshot.
    if (!pdf_is_stream(ctx, stream))
        return;
    fz_buffer* buffer = pdf_load_stream(ctx, stream);
    fz_try(ctx) {
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, buffer, &data);
        bytes.append(reinterpret_cast<const char*>(data), length);
        // Content streams may be split between tokens: the break keeps "q" and "BT" from joining
        // as "qBT".
        bytes += '\n';
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

}  // namespace

VTQPDFEditContentSnapshot::VTQPDFEditContentSnapshot(VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->IsValid() || !page->GetPageDict())
        return;
    // Filled apart from m_bytes, so a read failing halfway leaves no partial content behind.
    std::string bytes;
    const bool ok = vtq::guarded(ctx, [&] {
        pdf_obj* contents = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Contents));
        if (pdf_is_array(ctx, contents)) {
            for (int i = 0; i < pdf_array_len(ctx, contents); ++i)
                appendStream(ctx, pdf_array_get(ctx, contents, i), bytes);
        } else {
            appendStream(ctx, contents, bytes);
        }
    });
    if (!ok)
        return;
    m_bytes = std::move(bytes);
    m_valid = true;
}

bool VTQPDFEditContentSnapshot::Restore(VTQPDFPage* page) const
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page ? page->GetPDFDocument() : nullptr;
    if (!m_valid || !ctx || !doc || !page->GetPageDict())
        return false;
    return vtq::guarded(ctx, [&] {
        fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(m_bytes.data()),
                                                           m_bytes.size());
        fz_try(ctx) {
            // Contents now points to a new object; the old streams stay unmodified for any other
            // page sharing them.
            pdf_dict_put_drop(ctx, page->GetPageDict(), PDF_NAME(Contents), pdf_add_stream(ctx, doc, buffer, nullptr, 0));
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, buffer);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
}
