#include "core/appearance/VTQPDFCopyDictExporter.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace {

// Shared by both exporters: copies the entries of `source` except the skipped keys.
bool copyEntries(fz_context* ctx, VTQPDFCopyDictOrganizer& organizer, pdf_obj* source, pdf_obj* destination,
                 bool skipTypeAndParent)
{
    if (!ctx || !pdf_is_dict(ctx, source) || !pdf_is_dict(ctx, destination))
        return false;
    int sourceNum = VTQPDFCopyDictOrganizer::ObjectNumber(ctx, source);
    int destinationNum = VTQPDFCopyDictOrganizer::ObjectNumber(ctx, destination);
    // Copied objects that refer back to the source now refer to the destination.
    if (sourceNum > 0 && destinationNum > 0)
        organizer.MapSource(sourceNum, destinationNum);
    int n = pdf_dict_len(ctx, source);
    for (int i = 0; i < n; ++i) {
        pdf_obj* key = pdf_dict_get_key(ctx, source, i);
        if (skipTypeAndParent && (pdf_name_eq(ctx, key, PDF_NAME(Type)) || pdf_name_eq(ctx, key, PDF_NAME(Parent))))
            continue;
        pdf_obj* value = pdf_dict_get_val(ctx, source, i);
        bool failed = false;
        pdf_obj* volatile copy = nullptr;
        if (pdf_name_eq(ctx, key, PDF_NAME(Parent)) && pdf_is_indirect(ctx, value)) {
            // A page's parent in its own document stays; into another it is left for the page tree to set.
            if (organizer.destination() == organizer.source())
                copy = pdf_keep_obj(ctx, value);
        } else {
            copy = organizer.CopyValue(value, &failed);
        }
        if (failed || !copy) {
            pdf_drop_obj(ctx, copy);
            continue;
        }
        volatile bool ok = true;
        fz_try(ctx) {
            pdf_dict_put(ctx, destination, key, copy);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, copy);
        }
        fz_catch(ctx) {
            ok = false;
        }
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

bool VTQPDFCopyDictExporter::CopyPageDict(pdf_obj* source, pdf_obj* destination)
{
    return copyEntries(m_ctx, *this, source, destination, false);
}

bool vtqCopyFormEntries(fz_context* ctx, VTQPDFCopyDictOrganizer& organizer, pdf_obj* source, pdf_obj* destination)
{
    return copyEntries(ctx, organizer, source, destination, true);
}
