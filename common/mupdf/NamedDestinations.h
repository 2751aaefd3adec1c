#pragma once

// Named destinations looked up in their own document (source only: each library links its own
// MuPDF). Pages copied into another document take their links' names along as bare strings, so
// a copy must look them up in the document it came from, never in the one it goes into.

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>

namespace orlo::mupdf {

// What the name or string `name` stands for among the destinations of `doc`: the catalogue's
// /Dests, then the name tree (MuPDF's own lookup reads the tree only where the catalogue has no
// /Dests). Null when neither has it. The caller's fz_try catches. Kept out of line, so that its
// own fz_try clobbers nothing of its callers.
[[gnu::noinline]] inline pdf_obj* namedDestinationValue(fz_context* ctx, pdf_document* doc, pdf_obj* name)
{
    pdf_obj* dests = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Dests");
    pdf_obj* found = pdf_is_name(ctx, name) ? pdf_dict_get(ctx, dests, name)
                                            : pdf_dict_gets(ctx, dests, pdf_to_str_buf(ctx, name));
    if (found)
        return found;
    pdf_obj* key = pdf_is_name(ctx, name) ? pdf_new_string(ctx, pdf_to_name(ctx, name), std::strlen(pdf_to_name(ctx, name)))
                                          : pdf_keep_obj(ctx, name);
    pdf_obj* volatile inTree = nullptr;
    fz_try(ctx) inTree = pdf_lookup_name(ctx, doc, PDF_NAME(Dests), key);
    fz_always(ctx) pdf_drop_obj(ctx, key);
    fz_catch(ctx) fz_rethrow(ctx);
    return inTree;
}

// The explicit destination array `dest` stands for in `doc`: a name or string through the
// document's destinations, a dictionary through its /D. Null when there is none. The caller's
// fz_try catches.
[[gnu::noinline]] inline pdf_obj* explicitDestination(fz_context* ctx, pdf_document* doc, pdf_obj* dest)
{
    pdf_obj* value = pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest) ? namedDestinationValue(ctx, doc, dest) : dest;
    if (pdf_is_dict(ctx, value))
        value = pdf_dict_get(ctx, value, PDF_NAME(D));
    return pdf_is_array(ctx, value) ? value : nullptr;
}

// The page object the explicit destination `dest` leads to in `doc`: its first element, a page
// number there (as remote destinations have them) read as that page of `doc`. Null for a number
// out of range. The caller's fz_try catches.
inline pdf_obj* destinationPage(fz_context* ctx, pdf_document* doc, pdf_obj* dest)
{
    pdf_obj* first = pdf_array_get(ctx, dest, 0);
    if (!pdf_is_int(ctx, first))
        return first;
    const int index = pdf_to_int(ctx, first);
    return index >= 0 && index < pdf_count_pages(ctx, doc) ? pdf_lookup_page_obj(ctx, doc, index) : nullptr;
}

}  // namespace orlo::mupdf
