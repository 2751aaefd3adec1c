#include "core/render/AnnotList.h"

#include "core/document/VTQEngineContext.h"
#include "core/render/VTQRenderSupport.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool subtypeIs(fz_context* ctx, pdf_obj* dict, const char* name)
{
    pdf_obj* subtype = pdf_dict_get(ctx, dict, PDF_NAME(Subtype));
    return pdf_is_name(ctx, subtype) && std::strcmp(pdf_to_name(ctx, subtype), name) == 0;
}

bool takesPopup(fz_context* ctx, pdf_obj* dict)
{
    static const char* const kinds[] = {"Text", "Line", "Square", "Circle", "Polygon", "PolyLine", "Highlight",
                                        "Underline", "Squiggly", "StrikeOut", "Stamp", "Caret", "Ink",
                                        "FileAttachment"};
    for (const char* kind : kinds)
        if (subtypeIs(ctx, dict, kind))
            return true;
    return false;
}

}  // namespace

AnnotList::AnnotList(pdf_document* doc, pdf_obj* page) : m_ctx(vtq::ctx()), m_doc(doc)
{
    if (!m_ctx || !doc || !page)
        return;
    fz_try(m_ctx) {
        build(page);
    }
    fz_catch(m_ctx) {
        // What was listed before the error is drawn.
    }
}

AnnotList::~AnnotList()
{
    if (!m_ctx)
        return;
    // Read annotations first, then the pop-ups they referred to.
    for (size_t i = 0; i < m_readCount && i < m_annots.size(); ++i)
        pdf_drop_obj(m_ctx, m_annots[i].dict);
    for (size_t i = m_readCount; i < m_annots.size(); ++i)
        pdf_drop_obj(m_ctx, m_annots[i].dict);
}

pdf_obj* AnnotList::GetPopup(size_t index) const
{
    if (index >= m_readCount || m_annots[index].popup < 0)
        return nullptr;
    return m_annots[(size_t)m_annots[index].popup].dict;
}

void AnnotList::build(pdf_obj* page)
{
    fz_context* ctx = m_ctx;
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    if (!pdf_is_array(ctx, annots))
        return;
    pdf_obj* acroForm = pdf_dict_getp(ctx, pdf_trailer(ctx, m_doc), "Root/AcroForm");
    bool needAppearances = pdf_to_bool(ctx, pdf_dict_gets(ctx, acroForm, "NeedAppearances"));
    int n = pdf_array_len(ctx, annots);
    for (int i = 0; i < n; ++i) {
        pdf_obj* item = pdf_array_get(ctx, annots, i);
        if (!pdf_is_dict(ctx, item) || subtypeIs(ctx, item, "Popup"))
            continue;
        if (!pdf_is_indirect(ctx, item)) {
            // Annotations are addressed by object from here on, so a direct one becomes indirect.
            pdf_obj* ref = pdf_add_object(ctx, m_doc, item);
            pdf_array_put_drop(ctx, annots, i, ref);
            item = pdf_array_get(ctx, annots, i);
        }
        Entry entry;
        entry.dict = pdf_keep_obj(ctx, pdf_resolve_indirect(ctx, item));
        m_annots.push_back(entry);
        if (needAppearances && subtypeIs(ctx, entry.dict, "Widget") && !pdf_dict_get(ctx, entry.dict, PDF_NAME(AP))) {
            pdf_obj* ft = pdf_dict_get_inheritable(ctx, entry.dict, PDF_NAME(FT));
            int ff = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, entry.dict, PDF_NAME(Ff)));
            pdf_obj* parent = pdf_dict_get(ctx, entry.dict, PDF_NAME(Parent));
            if (pdf_name_eq(ctx, ft, PDF_NAME(Btn)) && !(ff & 0x10000) && !pdf_dict_get(ctx, entry.dict, PDF_NAME(AS))) {
                pdf_obj* state = pdf_dict_get(ctx, parent, PDF_NAME(AS));
                // An appearance state is a name wherever readers look it up.
                if (pdf_is_name(ctx, state))
                    pdf_dict_put(ctx, entry.dict, PDF_NAME(AS), state);
                else if (pdf_is_string(ctx, state))
                    pdf_dict_put_name(ctx, entry.dict, PDF_NAME(AS), pdf_to_str_buf(ctx, state));
            }
        }
    }
    m_readCount = m_annots.size();
    fz_rect media = pdf_dict_get_rect(ctx, page, PDF_NAME(MediaBox));
    if (fz_is_empty_rect(media))
        media = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
    float pageWidth = media.x1 - media.x0;
    for (size_t i = 0; i < m_readCount; ++i)
        addPopup(i, pageWidth);
}

void AnnotList::addPopup(size_t index, float pageWidth)
{
    fz_context* ctx = m_ctx;
    pdf_obj* annot = m_annots[index].dict;
    if (!takesPopup(ctx, annot))
        return;
    const char* contents = pdf_dict_get_text_string(ctx, annot, PDF_NAME(Contents));
    if (!contents || !*contents)
        return;
    pdf_obj* popup = pdf_new_dict(ctx, m_doc, 6);
    fz_try(ctx) {
        pdf_dict_put(ctx, popup, PDF_NAME(Type), PDF_NAME(Annot));
        pdf_dict_put(ctx, popup, PDF_NAME(Subtype), PDF_NAME(Popup));
        pdf_obj* t = pdf_dict_get(ctx, annot, PDF_NAME(T));
        if (pdf_is_string(ctx, t))
            pdf_dict_put_string(ctx, popup, PDF_NAME(T), pdf_to_str_buf(ctx, t), pdf_to_str_len(ctx, t));
        pdf_dict_put_text_string(ctx, popup, PDF_NAME(Contents), contents);
        fz_rect r = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
        float x, y;
        if (r.x0 + 200 > pageWidth && r.y0 - 200 < 0) {
            x = r.x1 - 200;
            y = r.y1;
        } else {
            x = std::min(r.x0, pageWidth - 200);
            y = std::max(r.y0 - 200, 0.0f);
        }
        pdf_dict_put_rect(ctx, popup, PDF_NAME(Rect), fz_make_rect(x, y, x + 200, y + 200));
        pdf_dict_put_int(ctx, popup, PDF_NAME(F), 0);
        Entry entry;
        entry.dict = popup;
        m_annots[index].popup = (int)m_annots.size();
        m_annots.push_back(entry);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, popup);
    }
}

void AnnotList::DisplayPass(fz_device* device, bool printing, fz_matrix matrix, bool widgetPass,
                            const OCTest* oc, const fz_irect* clip)
{
    fz_context* ctx = m_ctx;
    if (!ctx || !device)
        return;
    const char* usage = printing ? "Print" : "View";
    for (const Entry& entry : m_annots) {
        pdf_obj* annot = entry.dict;
        fz_try(ctx) {
            bool isWidget = subtypeIs(ctx, annot, "Widget");
            int flags = pdf_dict_get_int(ctx, annot, PDF_NAME(F));
            pdf_obj* ocObj = pdf_dict_get(ctx, annot, PDF_NAME(OC));
            bool skip = isWidget != widgetPass || (flags & kHidden) ||
                        (printing ? !(flags & kPrint) : (flags & kNoView) != 0) ||
                        (m_skipReplies && pdf_dict_get(ctx, annot, PDF_NAME(IRT)));
            if (!skip && ocObj)
                skip = oc ? !(*oc)(ocObj) : pdf_is_ocg_hidden(ctx, m_doc, nullptr, usage, ocObj);
            pdf_obj* ap = skip ? nullptr : vtq::render::normalAppearance(ctx, annot);
            if (ap && clip) {
                fz_rect r = fz_transform_rect(pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect)), matrix);
                fz_irect box = fz_intersect_irect(fz_round_rect(r), *clip);
                if (box.x1 <= box.x0 || box.y1 <= box.y0)
                    ap = nullptr;
            }
            if (ap) {
                fz_matrix m = fz_concat(vtq::render::appearanceMatrix(ctx, annot, ap), matrix);
                vtq::render::runStream(ctx, m_doc, device, m, usage, pdf_xobject_resources(ctx, ap), ap);
            }
        }
        fz_catch(ctx) {
            // One broken appearance does not stop the others.
        }
    }
}

void AnnotList::DisplayAnnots(fz_device* device, bool printing, fz_matrix matrix, bool showWidgets,
                              const OCTest* oc)
{
    DisplayPass(device, printing, matrix, false, oc, nullptr);
    if (showWidgets)
        DisplayPass(device, printing, matrix, true, oc, nullptr);
}

void AnnotList::DisplayAnnots(fz_device* device, bool printing, fz_matrix matrix, uint32_t passes,
                              const OCTest* oc, const fz_irect* clip)
{
    if (passes & 1)
        DisplayPass(device, printing, matrix, false, oc, clip);
    if (passes & 2)
        DisplayPass(device, printing, matrix, true, oc, clip);
}
