/*
 * Copies PDF objects by walking them recursively: copyValue sends references to copyIndirect and
 * other values to copyDirect, which calls copyValue again for the items of dictionaries and
 * arrays. The state they share is m_objectMap, from source to destination object numbers. It lasts
 * as long as the organizer, so several calls on one organizer share their copies, and MapSource
 * has to come before the copying that should see its pair. Failure travels up as a flag or a zero
 * number: a dictionary loses the one entry, an array fails as a whole.
 */
#include "core/appearance/VTQPDFCopyDictOrganizer.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <strings.h>

namespace {

// The limit on recursion. Following a reference adds one, and so does entering a nested dictionary
// or array. Past 200 that branch fails instead of using up the stack, as a long chain of objects
// linked by Next could.
constexpr int kMaxDepth = 200;

bool typeIs(fz_context* ctx, pdf_obj* dict, const char* type)
{
    // Compared without regard to case, so /page counts as /Page. A Type that is missing or not a
    // name matches nothing.
    pdf_obj* t = pdf_dict_get(ctx, dict, PDF_NAME(Type));
    return pdf_is_name(ctx, t) && strcasecmp(pdf_to_name(ctx, t), type) == 0;
}

}  // namespace

int VTQPDFCopyDictOrganizer::ObjectNumber(fz_context* ctx, pdf_obj* object)
{
    if (!ctx || !object)
        return 0;
    if (pdf_is_indirect(ctx, object))
        return pdf_to_num(ctx, object);
    // An object taken out of the cross-reference table is its own parent.
    return pdf_obj_parent_num(ctx, object);
}

VTQPDFCopyDictOrganizer::VTQPDFCopyDictOrganizer(pdf_document* destination, pdf_document* source)
    : m_ctx(vtq::ctx()), m_destination(destination), m_source(source)
{
}

VTQPDFCopyDictOrganizer::~VTQPDFCopyDictOrganizer() = default;

pdf_obj* VTQPDFCopyDictOrganizer::copyValue(pdf_obj* value, int depth, bool* failed)
{
    // Null without the failed flag means that there was nothing to copy: an array then gets a null
    // item in that place, a dictionary leaves the entry out.
    if (!value)
        return nullptr;
    if (pdf_is_indirect(m_ctx, value)) {
        int n = copyIndirect(value, depth + 1);
        if (n <= 0) {
            *failed = true;
            return nullptr;
        }
        pdf_obj* volatile ref = nullptr;
        fz_try(m_ctx) {
            ref = pdf_new_indirect(m_ctx, m_destination, n, 0);
        }
        fz_catch(m_ctx) {
            *failed = true;
        }
        return ref;
    }
    return copyDirect(value, depth + 1, failed);
}

pdf_obj* VTQPDFCopyDictOrganizer::copyDirect(pdf_obj* value, int depth, bool* failed)
{
    fz_context* ctx = m_ctx;
    if (depth > kMaxDepth) {
        *failed = true;
        return nullptr;
    }
    pdf_obj* volatile result = nullptr;
    fz_try(ctx) {
        if (pdf_is_dict(ctx, value)) {
            result = pdf_new_dict(ctx, m_destination, pdf_dict_len(ctx, value));
            int n = pdf_dict_len(ctx, value);
            for (int i = 0; i < n; ++i) {
                pdf_obj* key = pdf_dict_get_key(ctx, value, i);
                pdf_obj* item = pdf_dict_get_val(ctx, value, i);
                bool linkKey = pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(Prev)) ||
                               pdf_name_eq(ctx, key, PDF_NAME(First));
                if (linkKey && pdf_is_indirect(ctx, item)) {
                    // Links up and along a tree are not followed: within one document they stay,
                    // into another they are kept only when their target was copied anyway.
                    auto it = m_objectMap.find((uint32_t)pdf_to_num(ctx, item));
                    // For a link to source object 7: when the map holds 7 → 31 the copy refers to
                    // 31; without a pair it refers to 7 within one document, and the key is left
                    // out in another. What counts is the map at the moment this key is reached.
                    int target = it != m_objectMap.end() ? (int)it->second : 0;
                    if (target == 0 && m_source == m_destination)
                        target = pdf_to_num(ctx, item);
                    if (target > 0)
                        pdf_dict_put_drop(ctx, result, key, pdf_new_indirect(ctx, m_destination, target, 0));
                    continue;
                }
                bool itemFailed = false;
                pdf_obj* copy = copyValue(item, depth, &itemFailed);
                if (!itemFailed && copy)
                    pdf_dict_put_drop(ctx, result, key, copy);
                else
                    pdf_drop_obj(ctx, copy);
            }
        } else if (pdf_is_array(ctx, value)) {
            result = pdf_new_array(ctx, m_destination, pdf_array_len(ctx, value));
            int n = pdf_array_len(ctx, value);
            for (int i = 0; i < n; ++i) {
                bool itemFailed = false;
                pdf_obj* copy = copyValue(pdf_array_get(ctx, value, i), depth, &itemFailed);
                // One item that fails takes the whole array with it, since leaving it out would
                // shift the positions of the items after it. The loop is left with break, because
                // a return inside fz_try would skip MuPDF's unwinding of its error stack.
                if (itemFailed) {
                    pdf_drop_obj(ctx, copy);
                    pdf_drop_obj(ctx, result);
                    result = nullptr;
                    *failed = true;
                    break;
                }
                pdf_array_push_drop(ctx, result, copy ? copy : PDF_NULL);
            }
        } else {
            result = pdf_deep_copy_obj(ctx, value);
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, result);
        result = nullptr;
        *failed = true;
    }
    return result;
}

int VTQPDFCopyDictOrganizer::copyIndirect(pdf_obj* reference, int depth)
{
    fz_context* ctx = m_ctx;
    if (!ctx || !reference || !m_destination || !m_source || depth > kMaxDepth)
        return 0;
    const uint32_t sourceNum = (uint32_t)pdf_to_num(ctx, reference);
    // Looked up before the tests for page types below, so a page entered with MapSource is found
    // here: CopyPageDict enters its page first, and references back to that page then reach the
    // new one.
    auto found = m_objectMap.find(sourceNum);
    if (found != m_objectMap.end() && found->second != 0)
        return (int)found->second;

    pdf_obj* object = pdf_resolve_indirect(ctx, reference);
    if (!object)
        return 0;
    if (pdf_is_dict(ctx, object)) {
        if (typeIs(ctx, object, "Pages")) {
            pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, m_destination), "Root/Pages");
            return pdf_is_indirect(ctx, root) ? pdf_to_num(ctx, root) : 0;
        }
        if (typeIs(ctx, object, "Page"))
            return 0;
    }

    volatile int newNum = 0;
    fz_try(ctx) {
        newNum = pdf_create_object(ctx, m_destination);
    }
    fz_catch(ctx) {
        return 0;
    }
    // Mapped before the copy is made, so that cycles through this object end here.
    m_objectMap[sourceNum] = (uint32_t)newNum;
    bool failed = false;
    pdf_obj* copy = copyDirect(object, depth, &failed);
    volatile bool ok = !failed && copy;
    fz_buffer* volatile raw = nullptr;
    pdf_obj* volatile ref = nullptr;
    fz_try(ctx) {
        // After a failure the number just created is still given a value, the null object.
        pdf_update_object(ctx, m_destination, newNum, ok ? copy : PDF_NULL);
        if (ok && pdf_is_stream(ctx, reference)) {
            // The bytes are taken still encoded, and the final 1 tells pdf_update_stream so. The
            // Filter entry copied with the dictionary therefore still describes them.
            raw = pdf_load_raw_stream(ctx, reference);
            ref = pdf_new_indirect(ctx, m_destination, newNum, 0);
            pdf_update_stream(ctx, m_destination, ref, raw, 1);
        }
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, raw);
        pdf_drop_obj(ctx, ref);
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok) {
        // Without this, later references to the source object would be sent to the failed copy
        // instead of trying again.
        m_objectMap.erase(sourceNum);
        return 0;
    }
    return newNum;
}

int VTQPDFCopyDictOrganizer::GetNewObjId(pdf_obj* reference)
{
    if (!m_ctx || !reference || !pdf_is_indirect(m_ctx, reference))
        return 0;
    return copyIndirect(reference, 0);
}

bool VTQPDFCopyDictOrganizer::UpdateReference(pdf_obj* object)
{
    fz_context* ctx = m_ctx;
    if (!ctx || !object)
        return false;
    // The values are rebuilt from the source's objects: a copy made with the key rules replaces
    // each entry, so the object ends up referring only to destination objects.
    if (pdf_is_indirect(ctx, object))
        return GetNewObjId(object) > 0;
    bool failed = false;
    pdf_obj* copy = copyDirect(object, 0, &failed);
    // The object has not been touched yet, so a failed copy leaves it as it was. Below it is
    // emptied first, so that entries the copy lacks do not survive.
    if (failed || !copy) {
        pdf_drop_obj(ctx, copy);
        return false;
    }
    volatile bool ok = true;
    fz_try(ctx) {
        if (pdf_is_dict(ctx, object)) {
            while (pdf_dict_len(ctx, object) > 0)
                pdf_dict_del(ctx, object, pdf_dict_get_key(ctx, object, 0));
            for (int i = 0; i < pdf_dict_len(ctx, copy); ++i)
                pdf_dict_put(ctx, object, pdf_dict_get_key(ctx, copy, i), pdf_dict_get_val(ctx, copy, i));
        } else if (pdf_is_array(ctx, object)) {
            while (pdf_array_len(ctx, object) > 0)
                pdf_array_delete(ctx, object, 0);
            for (int i = 0; i < pdf_array_len(ctx, copy); ++i)
                pdf_array_push(ctx, object, pdf_array_get(ctx, copy, i));
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

pdf_obj* VTQPDFCopyDictOrganizer::CopyObject(pdf_obj* object)
{
    if (!m_ctx || !object)
        return nullptr;
    bool failed = false;
    pdf_obj* copy = copyValue(object, 0, &failed);
    if (failed) {
        pdf_drop_obj(m_ctx, copy);
        return nullptr;
    }
    return copy;
}
