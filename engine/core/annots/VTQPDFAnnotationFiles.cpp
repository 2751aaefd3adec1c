// The embedded file of a file-attachment annotation: read back, saved to a file, removed.

#include "core/annots/VTQPDFAnnotation.h"

#include "core/annots/VTQPDFMediaFiles.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <climits>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

// Embedded files larger than this are not read back (the size a filespec can hold).
constexpr size_t kMaxEmbeddedBytes = size_t(INT_MAX);

pdf_obj* embeddedStream(fz_context* ctx, pdf_obj* fileSpec)
{
    pdf_obj* file = pdf_dict_getp(ctx, fileSpec, "EF/F");
    return pdf_is_stream(ctx, file) ? file : nullptr;
}

// Whether a filespec (or the file it embeds) is referred to from anywhere but
// `owner`: the document's /EmbeddedFiles name tree or another page annotation's /FS.
// Runs inside the error scope: the containers come from the caller, so an error leaks nothing.
bool fileIsShared(fz_context* ctx, pdf_document* doc, pdf_obj* owner, int filespecNumber, int streamNumber,
                  std::vector<std::pair<pdf_obj*, int>>& stack, std::unordered_set<pdf_obj*>& seen)
{
    auto refersToFile = [&](pdf_obj* filespec) {
        if (!pdf_is_dict(ctx, filespec))
            return false;
        if (filespecNumber > 0 && pdf_is_indirect(ctx, filespec) && pdf_to_num(ctx, filespec) == filespecNumber)
            return true;
        pdf_obj* file = pdf_dict_getp(ctx, filespec, "EF/F");
        return streamNumber > 0 && pdf_is_indirect(ctx, file) && pdf_to_num(ctx, file) == streamNumber;
    };
    // The name tree, every node once.
    stack.push_back({pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Names/EmbeddedFiles"), 0});
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        pdf_obj* dict = pdf_resolve_indirect(ctx, node);
        if (!pdf_is_dict(ctx, dict) || depth > vtq::nav::kMaxNameTreeDepth || !seen.insert(dict).second)
            continue;
        pdf_obj* names = pdf_dict_get(ctx, dict, PDF_NAME(Names));
        for (int i = 1; i < pdf_array_len(ctx, names); i += 2)
            if (refersToFile(pdf_array_get(ctx, names, i)))
                return true;
        pdf_obj* kids = pdf_dict_get(ctx, dict, PDF_NAME(Kids));
        for (int i = 0; i < pdf_array_len(ctx, kids); ++i)
            stack.push_back({pdf_array_get(ctx, kids, i), depth + 1});
    }
    const int pages = pdf_count_pages(ctx, doc);
    const int ownerNumber = pdf_to_num(ctx, owner);
    for (int p = 0; p < pages; ++p) {
        pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, p), PDF_NAME(Annots));
        for (int i = 0; i < pdf_array_len(ctx, annots); ++i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            if (!pdf_is_dict(ctx, annot) || pdf_to_num(ctx, annot) == ownerNumber)
                continue;
            if (refersToFile(pdf_dict_get(ctx, annot, PDF_NAME(FS))))
                return true;
        }
    }
    return false;
}

}  // namespace

int VTQPDFAnnotation::GetEFile(void* buffer, unsigned long length, unsigned long* outLength) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !outLength || !HasContext())
        return 0;
    fz_stream* volatile stream = nullptr;
    fz_buffer* volatile data = nullptr;
    volatile int ok = 0;
    fz_try(ctx) {
        pdf_obj* file = embeddedStream(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(FS)));
        if (file) {
            stream = pdf_open_stream(ctx, file);
            data = fz_new_buffer(ctx, 4096);
            unsigned char chunk[64 * 1024];
            for (;;) {
                const size_t n = fz_read(ctx, stream, chunk, sizeof chunk);
                if (n == 0)
                    break;
                if (data->len + n > kMaxEmbeddedBytes)
                    fz_throw(ctx, FZ_ERROR_GENERIC, "embedded file too large");
                fz_append_data(ctx, data, chunk, n);
            }
            ok = 1;
        }
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        ok = 0;
    }
    if (ok) {
        *outLength = static_cast<unsigned long>(data->len);
        if (buffer && length >= data->len)
            memcpy(buffer, data->data, data->len);
    }
    fz_drop_buffer(ctx, data);
    return ok;
}

int VTQPDFAnnotation::SaveEFile(std::string path) const
{
    if (!m_document || !m_document->GetDocument() || path.empty())
        return 0;
    unsigned long size = 0;
    if (!GetEFile(nullptr, 0, &size))
        return 0;
    std::vector<unsigned char> bytes(size);
    unsigned long written = 0;
    if (!GetEFile(bytes.data(), size, &written) || written != size)
        return 0;
    return vtqWriteFileReplacing(path, bytes.data(), bytes.size()) ? 1 : 0;
}

int VTQPDFAnnotation::RemoveAttachment()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !m_document->GetDocument() || !HasContext())
        return 0;
    pdf_document* doc = m_document->GetDocument();
    volatile int hasSpec = 0;
    vtq::guarded(ctx, [&] { hasSpec = pdf_is_dict(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(FS))); });
    if (!hasSpec || !RemoveFromPage())
        return 0;
    volatile int result = 0;
    std::vector<std::pair<pdf_obj*, int>> stack;
    std::unordered_set<pdf_obj*> seen;
    vtq::guarded(ctx, [&] {
        pdf_obj* filespec = pdf_dict_get(ctx, m_dict, PDF_NAME(FS));
        pdf_obj* ef = pdf_dict_get(ctx, filespec, PDF_NAME(EF));
        if (!ef)
            return;
        if (!pdf_is_dict(ctx, ef)) {
            result = 1;
            return;
        }
        pdf_obj* file = pdf_dict_get(ctx, ef, PDF_NAME(F));
        if (!pdf_is_stream(ctx, file))
            return;
        result = 1;
        const int streamNumber = pdf_is_indirect(ctx, file) ? pdf_to_num(ctx, file) : 0;
        const int filespecNumber = pdf_is_indirect(ctx, filespec) ? pdf_to_num(ctx, filespec) : 0;
        // A file that the document's attachment list or another annotation shares stays.
        if (streamNumber <= 0 || fileIsShared(ctx, doc, m_dict, filespecNumber, streamNumber, stack, seen))
            return;
        pdf_delete_object(ctx, doc, streamNumber);
    });
    return result;
}
