#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/layers/LayerSupport.h"
#include "core/page/VTQPDFPage.h"
#include "core/appearance/XObjectContext.h"
#include "core/render/VTQLayerRender.h"

#include <algorithm>
#include <map>
#include <set>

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
            page = pdf_add_page(ctx, target, fz_make_rect(b.left, b.bottom, b.right, b.top),
                                source.GetRotation() * 90, resources, empty);
            pdf_insert_page(ctx, target, -1, page);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, empty);
            pdf_drop_obj(ctx, resources);
        }
        fz_catch(ctx) {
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
// Each page of the new document gets the objects by the engine's object copy; the groups they
// are marked with come along and are listed as the new document's optional content.
VTQPDFDocument* exportGroups(VTQPDFDocument* source, const std::vector<pdf_obj*>& groups, int onlyPage)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !source || !source->GetDocument() || groups.empty())
        return nullptr;
    std::vector<int> numbers;
    for (pdf_obj* group : groups) {
        int num = 0;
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
    int pagesWithObjects = 0;
    bool failed = false;
    int count = source->GetPageCount();
    std::map<int, int> copiedGroups;  // source group number -> its copy in the new document
    for (int i = 0; i < count && !failed; ++i) {
        if (onlyPage >= 0 && i != onlyPage)
            continue;
        VTQPDFPage page(source, i);
        page.ParseContent();
        pdf_obj* newPage = addMatchingPage(ctx, target, page);
        if (!newPage) {
            failed = true;
            break;
        }
        pdf_drop_obj(ctx, newPage);
        int index = result->GetPageCount() - 1;
        bool copied = false;
        {
            VTQPDFPage copy(result.get(), index);
            copied = layer2Page(std::set<int>(numbers.begin(), numbers.end()), &page, &copy);
        }
        if (!copied)
            continue;
        ++pagesWithObjects;
        // The copies keep their marks in order: pair them with the originals to learn where
        // each group went.
        VTQPDFPage reread(result.get(), index);
        reread.ParseContent();
        size_t k = 0;
        for (const auto& object : page.GetObjects()) {
            bool matched = false;
            for (const auto& mark : object->marks)
                matched = matched || std::find(numbers.begin(), numbers.end(),
                                               objectNumber(ctx, source->GetDocument(), mark.properties)) != numbers.end();
            if (!matched)
                continue;
            if (k >= reread.GetObjects().size())
                break;
            const auto& copyMarks = reread.GetObjects()[k++]->marks;
            for (size_t m = 0; m < object->marks.size() && m < copyMarks.size(); ++m) {
                int from = objectNumber(ctx, source->GetDocument(), object->marks[m].properties);
                int to = objectNumber(ctx, target, copyMarks[m].properties);
                if (from > 0 && to > 0)
                    copiedGroups.emplace(from, to);
            }
        }
    }
    if (!failed && pagesWithObjects > 0) {
        std::vector<int> listed;
        for (int num : numbers)
            if (copiedGroups.count(num))
                listed.push_back(copiedGroups[num]);
        VTQListLayerGroups(target, listed);
    }
    if (failed || pagesWithObjects == 0)
        return nullptr;
    return result.release();
}

}  // namespace vtq::layers

VTQPDFDocument* VTQPDFDocument::ExportLayer(std::vector<pdf_obj*>& groups)
{
    return vtq::layers::exportGroups(this, groups, -1);
}
