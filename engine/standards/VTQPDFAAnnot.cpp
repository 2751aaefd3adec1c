/*
 * Rewrites one annotation dictionary in place and tells whether it may stay on its page. The
 * constructor resolves the flags, field type and field flags through the "Parent" chain, and
 * GeneratePDFA2B later decides from these stored values, not from the dictionary as it then
 * stands. The three public lookups share holderOf, which finds the nearest dictionary holding a
 * key. AnnotString and AnnotStringDict cut over-long texts out of stamps.
 */
#include "standards/VTQPDFAAnnot.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "standards/VTQPDFAObjectWalk.h"

#include <mupdf/pdf.h>

#include <cstring>
#include <string>
#include <unordered_set>

namespace {

// Masks for /F. The bits of value 1, 2, 32 and 256 have none here, so GeneratePDFA2B clears them.
constexpr int32_t kPrint = 4, kNoZoom = 8, kNoRotate = 16, kReadOnly = 64, kLocked = 128, kLockedContents = 512,
                  kToggleNoViewLocked = 1024, kBit2048 = 2048;
constexpr int32_t kNoToggleToOff = 0x4000, kRadio = 0x8000;
// The greatest length that stays: the tests use `>`, so 32768 bytes is the first to go.
constexpr size_t kMaxString = 32767;

bool isOneOf(const char* subtype, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (std::strcmp(subtype, name) == 0)
            return true;
    }
    return false;
}

// The dictionary of the chain from `dict` up through "Parent" that holds `key`.
pdf_obj* holderOf(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    // Object numbers already passed. A direct dictionary has number 0 and is not recorded, so for
    // those the depth limit alone ends the climb.
    std::unordered_set<int> seen;
    pdf_obj* node = dict;
    for (int depth = 0; pdf_is_dict(ctx, node) && depth <= kMaxParents; ++depth) {
        const int num = pdf_to_num(ctx, node);
        if (num > 0 && !seen.insert(num).second)
            return nullptr;
        if (pdf_dict_get(ctx, node, key))
            return node;
        node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
    }
    return nullptr;
}

// An entry that is not a number also gives 0; the returned holder tells it from a missing one. The
// holder is borrowed, not to be dropped.
pdf_obj* intLookup(pdf_obj* dict, pdf_obj* key, int32_t& value)
{
    fz_context* ctx = vtq::ctx();
    value = 0;
    pdf_obj* holder = nullptr;
    vtq::guarded(ctx, [&] {
        holder = holderOf(ctx, dict, key);
        if (holder)
            value = int32_t(pdf_dict_get_int(ctx, holder, key));
    });
    return holder;
}

// The length of an entry's text as the other reader's byte-string accessors give it: strings
// and names their bytes, numbers their decimal form; other objects have no text.
size_t textLength(fz_context* ctx, pdf_obj* obj)
{
    if (pdf_is_string(ctx, obj))
        return pdf_to_str_len(ctx, obj);
    if (pdf_is_name(ctx, obj))
        return std::strlen(pdf_to_name(ctx, obj));
    if (pdf_is_int(ctx, obj))
        return std::to_string(pdf_to_int64(ctx, obj)).size();
    // A real's decimal form is far below the limit.
    return 0;
}

}  // namespace

pdf_obj* GetF(pdf_obj* dict, int32_t& value)
{
    return intLookup(dict, PDF_NAME(F), value);
}

pdf_obj* GetFf(pdf_obj* dict, int32_t& value)
{
    return intLookup(dict, PDF_NAME(Ff), value);
}

pdf_obj* GetFT(pdf_obj* dict, pdf_obj*& value)
{
    fz_context* ctx = vtq::ctx();
    value = nullptr;
    pdf_obj* holder = nullptr;
    vtq::guarded(ctx, [&] {
        holder = holderOf(ctx, dict, PDF_NAME(FT));
        if (holder)
            value = pdf_dict_get(ctx, holder, PDF_NAME(FT));
    });
    return holder;
}

void AnnotStringDict(pdf_obj* dict)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        // Backwards, because a deletion disturbs only positions from `i` on, which are already
        // tested.
        for (int i = pdf_dict_len(ctx, dict) - 1; i >= 0; --i) {
            if (textLength(ctx, pdf_dict_get_val(ctx, dict, i)) > kMaxString)
                pdf_dict_del(ctx, dict, pdf_dict_get_key(ctx, dict, i));
        }
    });
}

void AnnotString(pdf_obj* dict)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        for (int i = pdf_dict_len(ctx, dict) - 1; i >= 0; --i) {
            pdf_obj* value = pdf_dict_get_val(ctx, dict, i);
            // At this level only strings are measured; names and numbers count inside arrays and
            // nested dictionaries, through textLength.
            if (pdf_is_string(ctx, value)) {
                if (pdf_to_str_len(ctx, value) > kMaxString)
                    pdf_dict_del(ctx, dict, pdf_dict_get_key(ctx, dict, i));
            } else if (pdf_is_array(ctx, value)) {
                for (int k = pdf_array_len(ctx, value) - 1; k >= 0; --k) {
                    if (textLength(ctx, pdf_array_get(ctx, value, k)) > kMaxString)
                        pdf_array_delete(ctx, value, k);
                }
            } else if (pdf_is_dict(ctx, value)) {
                // A stream's dictionary is the stream object itself here.
                AnnotStringDict(value);
            }
        }
    });
}

VTQPDFAAnnot::VTQPDFAAnnot(pdf_document* document, pdf_obj* annot) : m_document(document), m_annot(annot)
{
    m_flagsHolder = GetF(annot, m_flags);
    GetFT(annot, m_fieldType);
    GetFf(annot, m_fieldFlags);
}

bool VTQPDFAAnnot::GeneratePDFA2B()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !pdf_is_dict(ctx, m_annot))
        return false;
    // Starts false, so an early return or a MuPDF error refuses the annotation; volatile keeps the
    // value defined after a longjmp.
    volatile bool keep = false;
    vtq::guarded(ctx, [&] {
        const char* subtype = pdf_to_name(ctx, pdf_dict_get(ctx, m_annot, PDF_NAME(Subtype)));
        if (!*subtype || isOneOf(subtype, {"Sound", "Movie", "Screen", "3D", "RichMedia", "XFAWidget"})) {
            pdf_dict_dels(ctx, m_annot, "RichMediaContent");
            pdf_dict_dels(ctx, m_annot, "RichMediaSettings");
            return;
        }
        pdf_dict_del(ctx, m_annot, PDF_NAME(AA));
        // An action BanAction accepts survives here, but a widget loses its /A further down in any
        // case.
        if (BanAction(pdf_dict_get(ctx, m_annot, PDF_NAME(A))))
            pdf_dict_del(ctx, m_annot, PDF_NAME(A));
        // These two are kept before the flags and appearance are looked at, so their /F stays as
        // it was.
        if (isOneOf(subtype, {"Link", "Popup"})) {
            keep = true;
            return;
        }
        if (std::strcmp(subtype, "Stamp") == 0)
            AnnotString(m_annot);

        // Flags 70 (64 + 4 + 2) become 64 after the mask and 92 with the three forced bits; 0
        // becomes 28.
        const int32_t fixed = (m_flags & (kReadOnly | kLocked | kLockedContents | kToggleNoViewLocked | kBit2048)) |
                              kPrint | kNoZoom | kNoRotate;
        // Written where the flags were found; when that is a parent, its other kids inherit the
        // new value too.
        pdf_dict_put_int(ctx, m_flagsHolder ? m_flagsHolder : m_annot, PDF_NAME(F), fixed);

        const fz_rect rect = pdf_dict_get_rect(ctx, m_annot, PDF_NAME(Rect));
        if (rect.x1 - rect.x0 == 0 || rect.y1 - rect.y0 == 0)
            return;
        pdf_obj* ap = pdf_dict_get(ctx, m_annot, PDF_NAME(AP));
        if (!pdf_is_dict(ctx, ap) || !pdf_dict_get(ctx, ap, PDF_NAME(N)))
            return;
        for (int i = pdf_dict_len(ctx, ap) - 1; i >= 0; --i) {
            if (!pdf_name_eq(ctx, pdf_dict_get_key(ctx, ap, i), PDF_NAME(N)))
                pdf_dict_del(ctx, ap, pdf_dict_get_key(ctx, ap, i));
        }
        if (std::strcmp(subtype, "Widget") != 0) {
            keep = true;
            return;
        }
        pdf_dict_del(ctx, m_annot, PDF_NAME(A));
        if (!pdf_name_eq(ctx, m_fieldType, PDF_NAME(Btn))) {
            keep = true;
            return;
        }
        pdf_obj* normal = pdf_dict_get(ctx, ap, PDF_NAME(N));
        // Tested before pdf_is_dict, which is true of a stream as well. Both states share the one
        // stream, and `states` holds it before /N is replaced.
        if (pdf_is_stream(ctx, normal)) {
            // A button's normal appearance is a dictionary of its states.
            pdf_obj* states = pdf_add_new_dict(ctx, m_document, 2);
            pdf_dict_put(ctx, states, PDF_NAME(Yes), normal);
            pdf_dict_put(ctx, states, PDF_NAME(Off), normal);
            pdf_dict_put_drop(ctx, ap, PDF_NAME(N), states);
            keep = true;
        } else if (pdf_is_dict(ctx, normal)) {
            // With either bit set, a single state is refused: field flags 0x8000 need two entries,
            // field flags 0 need none.
            keep = (m_fieldFlags & (kNoToggleToOff | kRadio)) == 0 || pdf_dict_len(ctx, normal) >= 2;
        }
    });
    return keep;
}
