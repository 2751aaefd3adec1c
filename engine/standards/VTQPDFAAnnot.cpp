#include "standards/VTQPDFAAnnot.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "standards/VTQPDFAObjectWalk.h"

#include <mupdf/pdf.h>

#include <cstring>
#include <unordered_set>

namespace {

constexpr int kInvisible = 1, kHidden = 2, kPrint = 4, kNoZoom = 8, kNoRotate = 16, kNoView = 32,
              kToggleNoView = 256;

bool isOneOf(const char* subtype, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (std::strcmp(subtype, name) == 0)
            return true;
    }
    return false;
}

}  // namespace

pdf_obj* VTQPDFAAnnot::Inherited(pdf_obj* annot, pdf_obj* key)
{
    fz_context* ctx = vtq::ctx();
    std::unordered_set<int> seen;
    pdf_obj* node = annot;
    for (int depth = 0; pdf_is_dict(ctx, node) && depth <= kMaxParents; ++depth) {
        const int num = pdf_to_num(ctx, node);
        if (num > 0 && !seen.insert(num).second)
            return nullptr;
        if (pdf_obj* value = pdf_dict_get(ctx, node, key))
            return value;
        node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
    }
    return nullptr;
}

bool VTQPDFAAnnot::GeneratePDFA2B()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !pdf_is_dict(ctx, m_annot))
        return false;
    volatile bool keep = false;
    vtq::guarded(ctx, [&] {
        const char* subtype = pdf_to_name(ctx, pdf_dict_get(ctx, m_annot, PDF_NAME(Subtype)));
        if (!*subtype || isOneOf(subtype, {"Sound", "Movie", "Screen", "3D", "RichMedia", "XFAWidget"})) {
            pdf_dict_dels(ctx, m_annot, "RichMediaContent");
            pdf_dict_dels(ctx, m_annot, "RichMediaSettings");
            return;
        }
        const int flags = pdf_dict_get_int(ctx, m_annot, PDF_NAME(F));
        int fixed = (flags | kPrint) & ~(kInvisible | kHidden | kNoView | kToggleNoView);
        if (std::strcmp(subtype, "Text") == 0)
            fixed |= kNoZoom | kNoRotate;
        pdf_dict_put_int(ctx, m_annot, PDF_NAME(F), fixed);
        pdf_dict_del(ctx, m_annot, PDF_NAME(AA));
        if (BanAction(pdf_dict_get(ctx, m_annot, PDF_NAME(A))))
            pdf_dict_del(ctx, m_annot, PDF_NAME(A));
        pdf_obj* ap = pdf_dict_get(ctx, m_annot, PDF_NAME(AP));
        if (!pdf_is_dict(ctx, ap)) {
            // Links and pop-ups need no appearance; every other kind would show nothing.
            keep = isOneOf(subtype, {"Link", "Popup"});
            pdf_dict_del(ctx, m_annot, PDF_NAME(AP));
            return;
        }
        for (int i = pdf_dict_len(ctx, ap) - 1; i >= 0; --i) {
            if (!pdf_name_eq(ctx, pdf_dict_get_key(ctx, ap, i), PDF_NAME(N)))
                pdf_dict_del(ctx, ap, pdf_dict_get_key(ctx, ap, i));
        }
        pdf_obj* normal = pdf_dict_get(ctx, ap, PDF_NAME(N));
        const bool button = std::strcmp(subtype, "Widget") == 0 &&
                            pdf_name_eq(ctx, Inherited(m_annot, PDF_NAME(FT)), PDF_NAME(Btn));
        if (button && pdf_is_stream(ctx, normal)) {
            // A button's normal appearance is a dictionary of its states.
            pdf_obj* states = pdf_new_dict(ctx, m_document, 1);
            pdf_dict_put(ctx, states, PDF_NAME(Off), normal);
            pdf_dict_put_drop(ctx, ap, PDF_NAME(N), states);
            pdf_dict_put(ctx, m_annot, PDF_NAME(AS), PDF_NAME(Off));
            normal = states;
        }
        if (pdf_is_stream(ctx, normal)) {
            if (!pdf_dict_get(ctx, normal, PDF_NAME(Subtype)))
                pdf_dict_put(ctx, normal, PDF_NAME(Subtype), PDF_NAME(Form));
            keep = true;
        } else {
            keep = pdf_is_dict(ctx, normal) && pdf_dict_len(ctx, normal) > 0;
        }
    });
    return keep;
}
