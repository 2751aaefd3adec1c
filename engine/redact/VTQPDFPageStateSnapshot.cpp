/*
 * Copies a page's entries and the objects reachable from them out of a MuPDF document, and later
 * writes back those that differ. The constructor walks the object graph with its own stack,
 * filling a map of objects by number and a list of page entries; a failure on the way leaves the
 * snapshot invalid, and Restore then refuses it. Restore first puts back the numbered objects,
 * checking each with holdsSaved, and then the page's own entries. MuPDF calls run inside
 * vtq::guarded, so that a MuPDF error ends as a false result.
 */
#include "redact/VTQPDFPageStateSnapshot.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/pdf.h>

#include <cstring>

namespace {

// The index is what m_entries stores in place of a name, so the constructor and Restore must agree
// on it. The two drawing entries come first because Parts::drawing takes a prefix of this order.
pdf_obj* pageKey(int index)
{
    switch (index) {
    case 0:
        return PDF_NAME(Contents);
    case 1:
        return PDF_NAME(Resources);
    default:
        return PDF_NAME(Annots);
    }
}
constexpr int kPageKeys = 3;
constexpr int kDrawingKeys = 2;

// Tells where the walk stops. An annotation's /P leads to its page, and from there /Parent and
// /Kids lead to the whole document.
bool isPageTreeNode(fz_context* ctx, pdf_obj* dict)
{
    pdf_obj* type = pdf_dict_get(ctx, dict, PDF_NAME(Type));
    return pdf_name_eq(ctx, type, PDF_NAME(Page)) || pdf_name_eq(ctx, type, PDF_NAME(Pages));
}

// Whether object `num` of the document still is what was saved of it, under the same generation:
// its dictionary or value, and a stream's bytes as they are encoded. An object that cannot be
// read is not: it is written back.
bool holdsSaved(fz_context* ctx, pdf_document* doc, int num, pdf_obj* object, int generation, bool isStream,
                const std::string& raw)
{
    // Both are held outside the guarded body so that they can be dropped after an error thrown
    // halfway; dropping null does nothing.
    pdf_obj* now = nullptr;
    fz_buffer* bytes = nullptr;
    bool same = false;
    const bool read = vtq::guarded(ctx, [&] {
        const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
        // Type 'n' is an object with its own place in the file, 'o' one inside an object stream; a
        // freed entry fails here and gets written back. The generation is compared for 'n' alone,
        // since for 'o' that field holds the index in the object stream.
        if (!entry || (entry->type != 'n' && entry->type != 'o') || (entry->type == 'n' && entry->gen != generation))
            return;
        now = pdf_load_object(ctx, doc, num);
        // Indirect references inside the two objects are compared as references, not followed: a
        // changed child is found under its own number.
        if (pdf_objcmp(ctx, now, object) != 0 || (pdf_obj_num_is_stream(ctx, doc, num) != 0) != isStream)
            return;
        if (isStream) {
            bytes = pdf_load_raw_stream_number(ctx, doc, num);
            unsigned char* data = nullptr;
            const size_t length = fz_buffer_storage(ctx, bytes, &data);
            if (length != raw.size() || (length && std::memcmp(data, raw.data(), length) != 0))
                return;
        }
        same = true;
    });
    fz_drop_buffer(ctx, bytes);
    pdf_drop_obj(ctx, now);
    return read && same;
}

}  // namespace

VTQPDFPageStateSnapshot::VTQPDFPageStateSnapshot(VTQPDFPage* page, Parts parts)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page ? page->GetPDFDocument() : nullptr;
    if (!ctx || !doc || !page->IsValid() || !page->GetPageDict())
        return;
    pdf_obj* pageDict = page->GetPageDict();
    const bool ok = vtq::guarded(ctx, [&] {
        std::vector<pdf_obj*> stack;
        for (int i = 0; i < (parts == Parts::all ? kPageKeys : kDrawingKeys); ++i) {
            pdf_obj* value = pdf_dict_get(ctx, pageDict, pageKey(i));
            // A missing entry is recorded as null, so that Restore can delete one added later.
            // With inherited /Resources this removes the page's own copy and the inherited one
            // applies again.
            m_entries.emplace_back(i, value ? pdf_deep_copy_obj(ctx, value) : nullptr);
            // Inherited resources are walked too: a rewrite may change them in place.
            if (pdf_obj* reached = i == 1 ? pdf_dict_get_inheritable(ctx, pageDict, PDF_NAME(Resources)) : value)
                stack.push_back(reached);
        }
        const int count = pdf_xref_len(ctx, doc);
        while (!stack.empty()) {
            pdf_obj* obj = stack.back();
            stack.pop_back();
            if (pdf_is_indirect(ctx, obj)) {
                const int num = pdf_to_num(ctx, obj);
                // Skipping numbers already saved ends cycles, such as an annotation and its popup
                // naming each other.
                if (num <= 0 || num >= count || m_objects.count(num))
                    continue;
                // A stream is known by its reference, not by its dictionary.
                const bool isStream = pdf_is_stream(ctx, obj);
                obj = pdf_resolve_indirect(ctx, obj);
                if (!obj || (pdf_is_dict(ctx, obj) && isPageTreeNode(ctx, obj)))
                    continue;
                // The map entry exists before the copy is made; if copying throws, the destructor
                // finds a null object there and drops nothing.
                Saved& saved = m_objects[num];
                saved.object = pdf_deep_copy_obj(ctx, obj);
                // An object of an object stream has generation 0; its entry holds its place there.
                if (const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num); entry && entry->type == 'n')
                    saved.generation = entry->gen;
                if (isStream) {
                    saved.isStream = true;
                    // The bytes are taken without decoding, so they still match the /Filter in the
                    // saved dictionary.
                    fz_buffer* raw = pdf_load_raw_stream_number(ctx, doc, num);
                    unsigned char* data = nullptr;
                    const size_t length = fz_buffer_storage(ctx, raw, &data);
                    saved.raw.assign(reinterpret_cast<const char*>(data), length);
                    fz_drop_buffer(ctx, raw);
                }
            }
            // For a stream, obj is now its dictionary, so a form's own /Resources and what they
            // name are reached as well.
            if (pdf_is_dict(ctx, obj)) {
                for (int i = 0, n = pdf_dict_len(ctx, obj); i < n; ++i)
                    stack.push_back(pdf_dict_get_val(ctx, obj, i));
            } else if (pdf_is_array(ctx, obj)) {
                for (int i = 0, n = pdf_array_len(ctx, obj); i < n; ++i)
                    stack.push_back(pdf_array_get(ctx, obj, i));
            }
        }
    });
    m_valid = ok;
}

VTQPDFPageStateSnapshot::~VTQPDFPageStateSnapshot()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return;
    for (auto& [num, saved] : m_objects)
        pdf_drop_obj(ctx, saved.object);
    for (auto& [key, value] : m_entries)
        pdf_drop_obj(ctx, value);
}

// The snapshot hands out copies only and stays unchanged, so it can be restored more than once.
bool VTQPDFPageStateSnapshot::Restore(VTQPDFPage* page) const
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page ? page->GetPDFDocument() : nullptr;
    if (!m_valid || !ctx || !doc || !page->GetPageDict())
        return false;
    pdf_obj* pageDict = page->GetPageDict();
    return vtq::guarded(ctx, [&] {
        for (const auto& [num, saved] : m_objects) {
            if (num >= pdf_xref_len(ctx, doc) ||
                holdsSaved(ctx, doc, num, saved.object, saved.generation, saved.isStream, saved.raw))
                continue;
            // The document gets a copy of its own; otherwise later edits to the object would
            // change the snapshot too.
            pdf_obj* copy = pdf_deep_copy_obj(ctx, saved.object);
            fz_try(ctx) {
                pdf_update_object(ctx, doc, num, copy);
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, copy);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
            // MuPDF keeps the entry's generation field as it found it: one up for an object the
            // operation deleted, and for an object read from an object stream its place there.
            // Written under either, the object would be lost to the references that name it.
            if (pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num))
                entry->gen = static_cast<unsigned short>(saved.generation);
            if (!saved.isStream)
                continue;
            // The dictionary had to be written first, because pdf_update_stream sets /Length in
            // the dictionary already stored under this number.
            fz_buffer* raw = fz_new_buffer_from_copied_data(
                ctx, reinterpret_cast<const unsigned char*>(saved.raw.data()), saved.raw.size());
            pdf_obj* ref = nullptr;
            fz_var(ref);
            fz_try(ctx) {
                ref = pdf_new_indirect(ctx, doc, num, saved.generation);
                // The last argument says that the bytes are already encoded. With 0, MuPDF would
                // drop /Filter and the stream would be read as plain data.
                pdf_update_stream(ctx, doc, ref, raw, 1);
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, ref);
                fz_drop_buffer(ctx, raw);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        }
        // The page dictionary is a page tree node and so is not among the saved objects; its
        // entries are put back here one by one.
        for (const auto& [key, value] : m_entries) {
            pdf_obj* now = pdf_dict_get(ctx, pageDict, pageKey(key));
            // An entry saved with a value is skipped when it still compares equal, one saved as
            // null when the page still has none. A page that had no /Annots and gained some has
            // the key deleted.
            if (value ? now && pdf_objcmp(ctx, now, value) == 0 : !now)
                continue;
            if (value)
                pdf_dict_put_drop(ctx, pageDict, pageKey(key), pdf_deep_copy_obj(ctx, value));
            else
                pdf_dict_del(ctx, pageDict, pageKey(key));
        }
    });
}
