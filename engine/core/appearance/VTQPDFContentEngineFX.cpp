#include "core/appearance/VTQPDFContentEngineFX.h"

#include "core/content/VTQContentTokenizer.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace {

void removeFromStream(fz_context* ctx, pdf_obj* stream, const std::string& name)
{
    if (!pdf_is_stream(ctx, stream))
        return;
    fz_buffer* volatile data = nullptr;
    fz_try(ctx) {
        data = pdf_load_stream(ctx, stream);
    }
    fz_catch(ctx) {
        return;
    }
    unsigned char* bytes = nullptr;
    size_t length = fz_buffer_storage(ctx, data, &bytes);
    std::string_view text((const char*)bytes, length);
    std::string result = VTQContentTokenizer::removeDo(text, name);
    if (result.size() != text.size()) {
        fz_buffer* volatile updated = nullptr;
        fz_try(ctx) {
            updated = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)result.data(), result.size());
            pdf_dict_del(ctx, stream, PDF_NAME(Filter));
            pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
            pdf_update_stream(ctx, pdf_get_bound_document(ctx, stream), stream, updated, 0);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, updated);
        }
        fz_catch(ctx) {
        }
    }
    fz_drop_buffer(ctx, data);
}

}  // namespace

void VTQPDFContentEngineFX::RemoveFromPageContent(pdf_obj* page, const std::string& name)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || name.empty())
        return;
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    if (pdf_is_stream(ctx, contents)) {
        removeFromStream(ctx, contents, name);
    } else if (pdf_is_array(ctx, contents)) {
        for (int i = pdf_array_len(ctx, contents) - 1; i >= 0; --i)
            removeFromStream(ctx, pdf_array_get(ctx, contents, i), name);
    }
}
