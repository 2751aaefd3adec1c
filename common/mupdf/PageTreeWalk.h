#pragma once

// The page tree read in one walk, for the engine's page sizes (source only: each library links
// its own MuPDF). Looking pages up one index at a time walks the tree from its top for every
// page, which on a large file costs seconds.

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <vector>

namespace orlo::mupdf {

// The pages of the tree in order, in one walk, as the file's own page lookup numbers them. No
// allocation happens here (MuPDF may jump out of it): `pages` has room for `limit` pages and
// `seen` a flag per object. False when a node's /Count disagrees with what is below it, on a
// cycle, past the depth limit or past `limit` pages; the caller then looks pages up one by one.
inline bool walkPageTree(fz_context* ctx, pdf_obj* node, int depth, size_t limit, std::vector<pdf_obj*>& pages,
                  std::vector<uint8_t>& seen)
{
    constexpr int kMaxPageTreeDepth = 64;
    if (depth > kMaxPageTreeDepth)
        return false;
    const int number = pdf_is_indirect(ctx, node) ? pdf_to_num(ctx, node) : 0;
    if (number > 0) {
        if (size_t(number) >= seen.size() || seen[size_t(number)])
            return false;
        seen[size_t(number)] = 1;
    }
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    const size_t before = pages.size();
    for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
        const bool isNode = type ? pdf_name_eq(ctx, type, PDF_NAME(Pages))
                                 : (pdf_dict_get(ctx, kid, PDF_NAME(Kids)) && !pdf_dict_get(ctx, kid, PDF_NAME(MediaBox)));
        if (isNode) {
            if (!walkPageTree(ctx, kid, depth + 1, limit, pages, seen))
                return false;
        } else {
            if (pages.size() >= limit)
                return false;
            pages.push_back(kid);
        }
    }
    return int64_t(pages.size() - before) == pdf_dict_get_int(ctx, node, PDF_NAME(Count));
}

// Every page object in order, or an empty list when the tree is not plain enough to trust one
// walk (see walkPageTree) or MuPDF fails.
inline std::vector<pdf_obj*> pagesInOneWalk(fz_context* ctx, pdf_document* doc, int count)
{
    std::vector<pdf_obj*> pages;
    std::vector<uint8_t> seen;
    volatile int objects = 0;
    fz_try(ctx) {
        objects = pdf_xref_len(ctx, doc);
    }
    fz_catch(ctx) {
        return {};
    }
    if (count <= 0 || objects <= 0)
        return {};
    pages.reserve(size_t(count));
    seen.assign(size_t(objects), 0);
    volatile bool ok = false;
    fz_try(ctx) {
        ok = walkPageTree(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages"), 0, size_t(count), pages, seen);
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok || pages.size() != size_t(count))
        pages.clear();
    return pages;
}

}  // namespace orlo::mupdf
