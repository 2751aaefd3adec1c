/*
 * Walks a PDF's object graph with an explicit stack, and compares two such walks to free what a
 * removed feature alone used. One walk starts at the trailer, the other at the detached objects,
 * and numbers found only by the second are deleted. The caller must unlink the feature first,
 * since whatever the trailer still reaches is kept.
 */
#include "core/document/VTQObjectGraph.h"

#include "core/document/VTQGuarded.h"

#include <mupdf/pdf.h>

#include <algorithm>

namespace vtq {

std::vector<bool> ReachableObjects(fz_context* ctx, pdf_document* doc, const std::vector<pdf_obj*>& roots,
                                   const std::function<bool(int)>& enter)
{
    const int length = pdf_xref_len(ctx, doc);
    std::vector<bool> seen(static_cast<size_t>(std::max(length, 0)), false);
    // Each entry holds its own reference, taken at the push and dropped in fz_always once handled.
    std::vector<pdf_obj*> stack;
    for (pdf_obj* root : roots)
        if (root)
            stack.push_back(pdf_keep_obj(ctx, root));
    while (!stack.empty()) {
        pdf_obj* obj = stack.back();
        stack.pop_back();
        fz_try(ctx) {
            if (pdf_is_indirect(ctx, obj)) {
                const int num = pdf_to_num(ctx, obj);
                if (num > 0 && num < length && !seen[num]) {
                    // Marked before its content is pushed, so cycles end: with 3 -> 5 -> 3, the
                    // second 3 is dropped without being entered.
                    seen[num] = true;
                    if (!enter || enter(num)) {
                        pdf_obj* resolved = pdf_resolve_indirect_chain(ctx, obj);
                        if (resolved && resolved != obj)
                            stack.push_back(pdf_keep_obj(ctx, resolved));
                    }
                }
            } else if (pdf_is_dict(ctx, obj)) {
                const int n = pdf_dict_len(ctx, obj);
                for (int i = 0; i < n; ++i)
                    stack.push_back(pdf_keep_obj(ctx, pdf_dict_get_val(ctx, obj, i)));
            } else if (pdf_is_array(ctx, obj)) {
                const int n = pdf_array_len(ctx, obj);
                for (int i = 0; i < n; ++i)
                    stack.push_back(pdf_keep_obj(ctx, pdf_array_get(ctx, obj, i)));
            }
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, obj);
        }
        fz_catch(ctx) {
        }
    }
    return seen;
}

int DropDetachedObjects(fz_context* ctx, pdf_document* doc, const std::vector<pdf_obj*>& detached)
{
    if (!ctx || !doc || detached.empty())
        return 0;
    std::vector<bool> kept, theirs;
    fz_try(ctx) {
        kept = ReachableObjects(ctx, doc, {pdf_trailer(ctx, doc)});
        theirs = ReachableObjects(ctx, doc, detached);
    }
    fz_catch(ctx) {
        return 0;
    }
    int freed = 0;
    for (int num = 1; num < static_cast<int>(theirs.size()); ++num) {
        // If the detached objects reach 5 and 7 and the trailer still reaches 7, only 5 is
        // deleted.
        if (!theirs[num] || (num < static_cast<int>(kept.size()) && kept[num]))
            continue;
        // Guarded one by one, so a deletion that raises is not counted and the rest still go
        // ahead.
        if (guarded(ctx, [&] { pdf_delete_object(ctx, doc, num); }))
            ++freed;
    }
    return freed;
}

}  // namespace vtq
