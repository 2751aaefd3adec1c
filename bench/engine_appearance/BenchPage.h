#pragma once

// The document of the appearance benchmarks: one 600 by 800 page whose /Annots are annotation
// dictionaries written as PDF text; and the median of the rounds.
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <string>

namespace bench {

inline pdf_obj* parsed(fz_context* ctx, pdf_document* doc, const std::string& text)
{
    fz_stream* stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    pdf_lexbuf buffer;
    pdf_lexbuf_init(ctx, &buffer, PDF_LEXBUF_SMALL);
    pdf_obj* obj = nullptr;
    fz_try(ctx) {
        obj = pdf_parse_stm_obj(ctx, doc, stream, &buffer);
    }
    fz_always(ctx) {
        pdf_lexbuf_fin(ctx, &buffer);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return obj;
}

// A new document of one page carrying `count` annotations, annotation i written by body(i).
inline bool makeAnnotatedPage(VTQPDFDocument& doc, int count, const std::function<std::string(int)>& body)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc.CreateNewDocument())
        return false;
    pdf_document* pdf = doc.GetDocument();
    volatile bool ok = true;
    fz_try(ctx) {
        pdf_obj* page = pdf_add_page(ctx, pdf, fz_make_rect(0, 0, 600, 800), 0, nullptr, nullptr);
        pdf_insert_page(ctx, pdf, -1, page);
        pdf_obj* annots = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), count);
        for (int i = 0; i < count; ++i)
            pdf_array_push_drop(ctx, annots, pdf_add_object_drop(ctx, pdf, parsed(ctx, pdf, body(i))));
        pdf_drop_obj(ctx, page);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

// The annotation dictionaries of the document's first page, borrowed.
inline std::vector<pdf_obj*> firstPageAnnotations(pdf_document* doc)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, 0), PDF_NAME(Annots));
    std::vector<pdf_obj*> dicts;
    for (int i = 0; i < pdf_array_len(ctx, annots); ++i)
        dicts.push_back(pdf_array_get(ctx, annots, i));
    return dicts;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
