/*
 * Walks from a widget up its /Parent links to find an inherited entry or the field that owns the
 * value; both walks stop at kMaxFieldDepth.
 */
#include "core/annots/VTQFieldChain.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace vtq::annots {

pdf_obj* inheritedFieldEntry(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    // A fixed array: this runs inside fz_try, where nothing may throw.
    int seen[kMaxFieldDepth];
    for (int depth = 0; depth < kMaxFieldDepth && pdf_is_dict(ctx, dict); ++depth) {
        // A direct dictionary counts as 0 and is never taken for a repeat; the depth limit covers
        // it.
        const int number = pdf_is_indirect(ctx, dict) ? pdf_to_num(ctx, dict) : 0;
        for (int i = 0; i < depth && number > 0; ++i)
            if (seen[i] == number)
                return nullptr;
        seen[depth] = number;
        if (pdf_obj* value = pdf_dict_get(ctx, dict, key))
            return value;
        dict = pdf_dict_get(ctx, dict, PDF_NAME(Parent));
    }
    return nullptr;
}

pdf_obj* fieldValueHolder(fz_context* ctx, pdf_obj* widget)
{
    pdf_obj* dict = widget;
    // No record of visited fields is needed: a circle without /T runs out of depth and gives the
    // widget.
    for (int depth = 0; depth < kMaxFieldDepth && pdf_is_dict(ctx, dict); ++depth) {
        if (pdf_dict_get(ctx, dict, PDF_NAME(T)))
            return dict;
        dict = pdf_dict_get(ctx, dict, PDF_NAME(Parent));
    }
    return widget;
}

}  // namespace vtq::annots
