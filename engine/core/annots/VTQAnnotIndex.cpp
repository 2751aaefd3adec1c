/*
 * Finds an annotation's place in a page's /Annots by object number; an entry stored directly has
 * number 0 and cannot match.
 */
#include "core/annots/VTQAnnotIndex.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace vtq::annots {

int annotIndex(fz_context* ctx, pdf_obj* pageDict, int objectNumber)
{
    pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
    const int n = pdf_array_len(ctx, annots);
    // A number of 0 or less skips the loop.
    for (int i = 0; i < n && objectNumber > 0; ++i) {
        pdf_obj* entry = pdf_array_get(ctx, annots, i);
        if (pdf_is_dict(ctx, entry) && pdf_to_num(ctx, entry) == objectNumber)
            return i;
    }
    return -1;
}

}  // namespace vtq::annots
