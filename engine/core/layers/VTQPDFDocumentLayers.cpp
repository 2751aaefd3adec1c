/*
 * Exports chosen layers into a new document. ExportLayer hands the groups to exportGroups, which
 * turns them into object numbers, adds one matching page per source page, and has the render
 * helpers copy the marked objects and then the layer properties. The result is kept only if at
 * least one page received objects; otherwise the new document is discarded and null is returned.
 */
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/layers/LayerSupport.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQLayerRender.h"

#include <memory>

namespace vtq::layers {

// A page of `target` at its end with the size and turn of `source`; null on failure.
pdf_obj* addMatchingPage(fz_context* ctx, pdf_document* target, VTQPDFPage& source)
{
    _VTQ_RECT b = source.GetBounds();
    pdf_obj* volatile page = nullptr;
    fz_try(ctx) {
        pdf_obj* resources = pdf_new_dict(ctx, target, 1);
        fz_buffer* empty = fz_new_buffer(ctx, 1);
        fz_try(ctx) {
            // Creates the page object without placing it in the page tree; pdf_insert_page does
            // that, with -1 meaning the end. The rotation is stored in quarter turns, so 1 becomes
            // 90 degrees.
            page = pdf_add_page(ctx, target, fz_make_rect(b.left, b.bottom, b.right, b.top),
                                source.GetRotation() * 90, resources, empty);
            pdf_insert_page(ctx, target, -1, page);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, empty);
            pdf_drop_obj(ctx, resources);
        }
        fz_catch(ctx) {
            // Passes the error to the outer handler, which drops the page and returns null, after
            // fz_always has released the resources and the buffer.
            fz_rethrow(ctx);
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, page);
        page = nullptr;
    }
    return page;
}

// Copies the objects of the groups from the pages of `source` (all, or one) into a new document.
VTQPDFDocument* exportGroups(VTQPDFDocument* source, const std::vector<pdf_obj*>& groups, int onlyPage)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !source || !source->GetDocument() || groups.empty())
        return nullptr;
    std::vector<int> numbers;
    for (pdf_obj* group : groups) {
        int num = 0;
        // Guarded one by one, so a group that cannot be resolved is left out without stopping the
        // rest. Direct dictionaries give 0 and are left out too.
        fz_try(ctx) {
            num = objectNumber(ctx, source->GetDocument(), group);
        }
        fz_catch(ctx) {
        }
        if (num > 0)
            numbers.push_back(num);
    }
    if (numbers.empty())
        return nullptr;
    auto result = std::make_unique<VTQPDFDocument>();
    if (!result->CreateNewDocument())
        return nullptr;
    pdf_document* target = result->GetDocument();
    pdf_graft_map* volatile map = nullptr;
    int pagesWithObjects = 0;
    bool failed = false;
    fz_try(ctx) {
        // One map serves all pages and the properties. It remembers what was already copied, so a
        // shared object need not be duplicated for each page.
        map = pdf_new_graft_map(ctx, target);
    }
    fz_catch(ctx) {
        return nullptr;
    }
    int count = source->GetPageCount();
    for (int i = 0; i < count && !failed; ++i) {
        // A negative `onlyPage` means all pages.
        if (onlyPage >= 0 && i != onlyPage)
            continue;
        VTQPDFPage page(source, i);
        page.ParseContent();
        // Added before it is known whether the page has matching objects, so page positions
        // survive: with matches on page 2 of 3 alone, the result has 3 pages, two of them blank.
        pdf_obj* newPage = addMatchingPage(ctx, target, page);
        if (!newPage) {
            failed = true;
            break;
        }
        if (VTQCopyLayerObjects(page, target, newPage, numbers, map) > 0)
            ++pagesWithObjects;
        pdf_drop_obj(ctx, newPage);
    }
    if (!failed && pagesWithObjects > 0)
        VTQCopyLayerProperties(source->GetDocument(), target, numbers, map);
    // Released ahead of both exits below, so failure and success free it alike.
    pdf_drop_graft_map(ctx, map);
    if (failed || pagesWithObjects == 0)
        return nullptr;
    return result.release();
}

}  // namespace vtq::layers

// The caller owns the returned document. Null means that no group had an object number, nothing
// matched on any page, or a step failed.
VTQPDFDocument* VTQPDFDocument::ExportLayer(std::vector<pdf_obj*>& groups)
{
    return vtq::layers::exportGroups(this, groups, -1);
}
