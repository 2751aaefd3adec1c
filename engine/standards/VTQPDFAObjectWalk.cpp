/*
 * Walks the object graph of a PDF and judges its actions for the converters, with limits that make
 * damaged or looping files come to an end. The walks keep their own stacks of borrowed object
 * pointers instead of recursing, and note object numbers so that an indirect object is entered
 * once. VTQRemoveEmbeddedFiles builds on Walk and VTQCatalog. It only cuts references, so
 * VTQDropUnreachableObjects has to run after such steps to take the orphaned objects out of the
 * file.
 */
#include "standards/VTQPDFAObjectWalk.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/pdf.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Following one of these would lead from a page up into the whole page tree, or from an annotation
// back to its page.
bool isBackLink(fz_context* ctx, pdf_obj* key)
{
    return pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(Prev)) ||
           pdf_name_eq(ctx, key, PDF_NAME(P));
}

// The action's /S when the dictionary reads as an action; empty otherwise.
std::string actionType(fz_context* ctx, pdf_obj* action)
{
    if (!pdf_is_dict(ctx, action))
        return {};
    pdf_obj* type = pdf_dict_get(ctx, action, PDF_NAME(Type));
    // The entry is optional in an action, so a missing one passes and only a different one rules
    // the dictionary out.
    if (type && !pdf_name_eq(ctx, type, PDF_NAME(Action)))
        return {};
    pdf_obj* s = pdf_dict_get(ctx, action, PDF_NAME(S));
    return pdf_is_name(ctx, s) ? pdf_to_name(ctx, s) : std::string();
}

bool isPageNavigation(fz_context* ctx, pdf_obj* action)
{
    // MuPDF gives an empty string when /N is missing or no name, so the comparison never meets
    // null and the answer is false.
    const char* name = pdf_to_name(ctx, pdf_dict_get(ctx, action, PDF_NAME(N)));
    for (const char* allowed : {"NextPage", "PrevPage", "FirstPage", "LastPage"}) {
        if (std::strcmp(name, allowed) == 0)
            return true;
    }
    return false;
}

bool inList(const std::string& type, std::initializer_list<const char*> list)
{
    for (const char* entry : list) {
        if (type == entry)
            return true;
    }
    return false;
}

}  // namespace

// Takes objects depth first from a stack, so deep nesting costs heap and not call stack. The
// pointers on it are borrowed: the visitor may delete entries of the object it is given, whose
// children are not pushed yet, but must not free what is already waiting.
void VTQPDFAObjectWalk::Walk(pdf_obj* start)
{
    std::vector<std::pair<pdf_obj*, int>> pending {{start, 0}};
    while (!pending.empty()) {
        auto [raw, depth] = pending.back();
        pending.pop_back();
        if (depth > kMaxDepth)
            continue;
        pdf_obj* object = pdf_resolve_indirect_chain(m_ctx, raw);
        const bool container = pdf_is_dict(m_ctx, object) || pdf_is_array(m_ctx, object);
        if (!container)
            continue;
        const int num = pdf_to_num(m_ctx, raw);
        // Direct objects have number 0 and are not recorded; the depth limit alone bounds them. A
        // font that ten pages refer to is entered once.
        if (num > 0 && !m_visited.insert(num).second)
            continue;
        if (pdf_is_array(m_ctx, object)) {
            // Pushed from last to first, so that the elements come off the stack in array order.
            for (int i = pdf_array_len(m_ctx, object) - 1; i >= 0; --i)
                pending.emplace_back(pdf_array_get(m_ctx, object, i), depth + 1);
            continue;
        }
        // Indirect objects go to the visitor as references, which MuPDF needs to see a stream.
        if (!m_visitor(num > 0 ? raw : object))
            continue;
        // The length is read after the visitor has run, so entries it deleted are not followed.
        for (int i = pdf_dict_len(m_ctx, object) - 1; i >= 0; --i) {
            if (!isBackLink(m_ctx, pdf_dict_get_key(m_ctx, object, i)))
                pending.emplace_back(pdf_dict_get_val(m_ctx, object, i), depth + 1);
        }
    }
}

void VTQForEachIndirectObject(pdf_document* document, const std::function<void(pdf_obj* object)>& fn)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return;
    int count = 0;
    if (!vtq::guarded(ctx, [&] { count = pdf_xref_len(ctx, document); }))
        return;
    // Number 0 heads the free list and is no object. The count was taken before the loop, so
    // objects that fn adds at the end are not visited.
    for (int num = 1; num < count; ++num) {
        // Volatile keeps the pointer across the jump of a MuPDF error, so the reference is dropped
        // even when fn fails.
        pdf_obj* volatile object = nullptr;
        vtq::guarded(ctx, [&] {
            object = pdf_load_object(ctx, document, num);
            fn(object);
        });
        pdf_drop_obj(ctx, object);
    }
}

// An allow list: a type it does not name, or the empty one of a broken action, is refused. A Named
// action passes with NextPage and fails with Print.
bool UsedAction(pdf_obj* action)
{
    fz_context* ctx = vtq::ctx();
    const std::string type = actionType(ctx, action);
    if (type == "Named")
        return isPageNavigation(ctx, action);
    return inList(type, {"GoTo", "GoToR", "GoToE", "Thread", "URI", "Hide", "SubmitForm", "SetOCGState",
                         "Rendition", "Trans", "GoTo3DView"});
}

// A ban list, and so not the opposite of UsedAction: an action with an unknown /S gets false from
// both.
bool BanAction(pdf_obj* action)
{
    fz_context* ctx = vtq::ctx();
    if (!pdf_is_dict(ctx, action))
        return false;
    const std::string type = actionType(ctx, action);
    if (type == "Named")
        return !isPageNavigation(ctx, action);
    return inList(type, {"Launch", "Sound", "Movie", "Hide", "ResetForm", "ImportData", "JavaScript",
                         "SetOCGState", "Rendition", "Trans", "GoTo3DView"});
}

void VTQForEachOutlineItem(fz_context* ctx, pdf_obj* outlines, const std::function<void(pdf_obj* item)>& fn)
{
    constexpr int kMaxDepth = 256;
    constexpr size_t kMaxItems = 1000000;
    std::unordered_set<int> seen;
    size_t count = 0;
    // (first item of a level, its depth)
    std::vector<std::pair<pdf_obj*, int>> levels {{pdf_dict_get(ctx, outlines, PDF_NAME(First)), 0}};
    while (!levels.empty()) {
        auto [item, depth] = levels.back();
        levels.pop_back();
        // A whole level is handled before the levels below it: items A and B with children a and b
        // come as A, B, b, a. /Next and /First are read after fn, so its changes to them take
        // effect.
        for (; pdf_is_dict(ctx, item) && count < kMaxItems; item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
            const int num = pdf_to_num(ctx, item);
            if (num > 0 && !seen.insert(num).second)
                break;
            ++count;
            fn(item);
            if (depth < kMaxDepth)
                levels.emplace_back(pdf_dict_get(ctx, item, PDF_NAME(First)), depth + 1);
            if (num <= 0)
                break;  // a direct item has no chain that can be told from a loop
        }
    }
}

// Marks from the trailer, then deletes what is unmarked. Back-links count as uses here, unlike in
// Walk. Both halves share one guarded call, so an error while marking ends it before anything is
// deleted.
void VTQDropUnreachableObjects(pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return;
    vtq::guarded(ctx, [&] {
        const int count = pdf_xref_len(ctx, document);
        std::vector<bool> reached(size_t(count), false);
        std::vector<pdf_obj*> pending {pdf_trailer(ctx, document)};
        while (!pending.empty()) {
            pdf_obj* object = pending.back();
            pending.pop_back();
            if (pdf_is_indirect(ctx, object)) {
                const int num = pdf_to_num(ctx, object);
                if (num <= 0 || num >= count || reached[size_t(num)])
                    continue;
                reached[size_t(num)] = true;
                object = pdf_resolve_indirect(ctx, object);
            }
            if (pdf_is_array(ctx, object)) {
                for (int i = 0, n = pdf_array_len(ctx, object); i < n; ++i)
                    pending.push_back(pdf_array_get(ctx, object, i));
            } else if (pdf_is_dict(ctx, object)) {
                for (int i = 0, n = pdf_dict_len(ctx, object); i < n; ++i)
                    pending.push_back(pdf_dict_get_val(ctx, object, i));
            }
        }
        for (int num = 1; num < count; ++num) {
            pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, document, num);
            // Type 0 is an entry never filled in and 'f' a free one; neither holds an object to
            // delete.
            if (!reached[size_t(num)] && entry->type != 0 && entry->type != 'f')
                pdf_delete_object(ctx, document, num);
        }
    });
}

void VTQForEachField(fz_context* ctx, pdf_obj* fields, const std::function<void(pdf_obj* field)>& fn)
{
    constexpr int kMaxDepth = 64;
    std::unordered_set<int> seen;
    std::vector<std::pair<pdf_obj*, int>> pending;
    for (int i = pdf_array_len(ctx, fields) - 1; i >= 0; --i)
        pending.emplace_back(pdf_array_get(ctx, fields, i), 0);
    while (!pending.empty()) {
        auto [field, depth] = pending.back();
        pending.pop_back();
        const int num = pdf_to_num(ctx, field);
        if (!pdf_is_dict(ctx, field) || (num > 0 && !seen.insert(num).second))
            continue;
        fn(field);
        pdf_obj* kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
        // A field at the depth limit is still handed over, but its kids are not.
        for (int i = pdf_array_len(ctx, kids) - 1; i >= 0 && depth < kMaxDepth; --i)
            pending.emplace_back(pdf_array_get(ctx, kids, i), depth + 1);
    }
}

pdf_obj* VTQCatalog(fz_context* ctx, pdf_document* document)
{
    return pdf_dict_get(ctx, pdf_trailer(ctx, document), PDF_NAME(Root));
}

// The callback runs outside the guarded calls and must catch its own MuPDF errors.
bool VTQForEachPage(pdf_document* document, const std::function<bool(int index, pdf_obj* page)>& fn)
{
    fz_context* ctx = vtq::ctx();
    int count = 0;
    if (!ctx || !document || !vtq::guarded(ctx, [&] { count = pdf_count_pages(ctx, document); }))
        return false;
    bool all = true;
    for (int i = 0; i < count; ++i) {
        pdf_obj* volatile page = nullptr;
        // The call stands before the old result, so a page that failed does not keep later pages
        // from their turn.
        if (vtq::guarded(ctx, [&] { page = pdf_lookup_page_obj(ctx, document, i); }) && page)
            all = fn(i, page) && all;
    }
    return all;
}

void VTQRemoveEmbeddedFiles(pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return;
    // A file specification without /Type is known by its /EF. Answering false keeps the walk out
    // of its other entries.
    VTQPDFAObjectWalk walk(ctx, [&](pdf_obj* object) {
        if (!pdf_name_eq(ctx, pdf_dict_get(ctx, object, PDF_NAME(Type)), PDF_NAME(Filespec)) &&
            !pdf_dict_get(ctx, object, PDF_NAME(EF)))
            return true;
        pdf_dict_del(ctx, object, PDF_NAME(EF));
        return false;
    });
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, document);
        walk.Walk(catalog);
        // The embedded files are gone; a name tree listing them would point at nothing.
        pdf_dict_del(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Names)), PDF_NAME(EmbeddedFiles));
    });
}
