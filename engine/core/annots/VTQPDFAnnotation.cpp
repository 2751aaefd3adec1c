#include "core/annots/VTQPDFAnnotation.h"

#include "core/annots/VTQFieldChain.h"
#include "core/forms/VTQPDFWidgetButton.h"
#include "core/forms/VTQPDFWidgetCheckBox.h"
#include "core/forms/VTQPDFWidgetComboBox.h"
#include "core/forms/VTQPDFWidgetListBox.h"
#include "core/forms/VTQPDFWidgetRadioButton.h"
#include "core/forms/VTQPDFWidgetSignature.h"
#include "core/forms/VTQPDFWidgetTextField.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

const char* const kSubtypes[] = {
    "", "Text", "Link", "FreeText", "Line", "Square", "Circle", "Polygon", "PolyLine",
    "Highlight", "Underline", "Squiggly", "StrikeOut", "Stamp", "Caret", "Ink", "Popup",
    "FileAttachment", "Sound", "Movie", "Widget", "Screen", "PrinterMark", "TrapNet",
    "Watermark", "3D", "RichMedia", "Redact", "InterChange",
};

void putColor(fz_context* ctx, pdf_obj* dict, pdf_obj* key, float r, float g, float b)
{
    pdf_obj* array = pdf_dict_get(ctx, dict, key);
    if (pdf_is_array(ctx, array)) {
        while (pdf_array_len(ctx, array) > 0)
            pdf_array_delete(ctx, array, pdf_array_len(ctx, array) - 1);
    } else {
        array = pdf_dict_put_array(ctx, dict, key, 3);
    }
    pdf_array_push_real(ctx, array, r);
    pdf_array_push_real(ctx, array, g);
    pdf_array_push_real(ctx, array, b);
}

using vtq::annots::inheritedFieldEntry;
using vtq::annots::kMaxFieldDepth;

// Reply chains are walked recursively; deeper chains than this are left on the page.
constexpr int kMaxReplyDepth = 64;

int removeWithReplies(VTQPDFAnnotation& annot, VTQPDFPage* page, std::unordered_set<int>& seen, int depth)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict() || !annot.GetDict())
        return 0;
    volatile int number = 0;
    pdf_obj* volatile popup = nullptr;
    vtq::guarded(ctx, [&] {
        number = pdf_to_num(ctx, annot.GetDict());
        pdf_obj* entry = pdf_dict_get(ctx, annot.GetDict(), PDF_NAME(Popup));
        if (pdf_is_indirect(ctx, entry))
            popup = entry;
    });
    seen.insert(static_cast<int>(number));
    if (depth < kMaxReplyDepth) {
        for (VTQPDFAnnotation* reply : annot.GetReplies(page)) {
            if (!seen.count(pdf_to_num(ctx, reply->GetDict())))
                removeWithReplies(*reply, page, seen, depth + 1);
            delete reply;
        }
    }
    if (popup) {
        const int popupNumber = pdf_to_num(ctx, popup);
        vtq::guarded(ctx, [&] {
            pdf_obj* annots = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots));
            for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i) {
                pdf_obj* item = pdf_array_get(ctx, annots, i);
                if (pdf_is_indirect(ctx, item) && pdf_to_num(ctx, item) == popupNumber)
                    pdf_array_delete(ctx, annots, i);
            }
        });
    }
    return annot.RemoveFromPage();
}

}  // namespace

const char* VTQAnnotationSubtypeName(int type)
{
    return type >= 1 && type <= 28 ? kSubtypes[type] : "";
}

VTQ_ANNOTATION_TYPE VTQAnnotationTypeFromName(const char* name)
{
    if (!name)
        return VTQ_ANNOTATION_UNKNOWN;
    for (int i = 1; i <= 28; ++i)
        if (std::strcmp(name, kSubtypes[i]) == 0)
            return (VTQ_ANNOTATION_TYPE)i;
    return VTQ_ANNOTATION_UNKNOWN;
}

VTQPDFAnnotation::VTQPDFAnnotation(VTQPDFPage* page, int index)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict() || !page->GetPDFDocument() || index < 0)
        return;
    pdf_obj* volatile dict = nullptr;
    volatile VTQ_ANNOTATION_TYPE type = VTQ_ANNOTATION_UNKNOWN;
    fz_try(ctx) {
        pdf_obj* annots = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots));
        if (index < pdf_array_len(ctx, annots)) {
            pdf_obj* entry = pdf_array_get(ctx, annots, index);
            if (pdf_is_dict(ctx, entry)) {
                type = VTQAnnotationTypeFromName(pdf_to_name(ctx, pdf_dict_get(ctx, entry, PDF_NAME(Subtype))));
                dict = pdf_keep_obj(ctx, entry);
            }
        }
    }
    fz_catch(ctx) {
        dict = nullptr;
    }
    if (!dict)
        return;
    m_dict = dict;
    m_page = page;
    m_document = page->GetDocument();
    m_type = type;
    LoadPopup();
}

VTQPDFAnnotation::VTQPDFAnnotation(VTQPDFDocument* document, VTQ_ANNOTATION_TYPE type)
    : m_document(document), m_type(type)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !document->GetDocument())
        return;
    pdf_document* doc = document->GetDocument();
    pdf_obj* volatile dict = nullptr;
    fz_try(ctx) {
        pdf_obj* direct = pdf_new_dict(ctx, doc, 4);
        fz_try(ctx) {
            pdf_dict_put(ctx, direct, PDF_NAME(Type), PDF_NAME(Annot));
            pdf_dict_put_name(ctx, direct, PDF_NAME(Subtype), VTQAnnotationSubtypeName(type));
            pdf_dict_put_int(ctx, direct, PDF_NAME(F), 4);
            dict = pdf_add_object(ctx, doc, direct);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, direct);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
    fz_catch(ctx) {
        dict = nullptr;
    }
    m_dict = dict;
}

namespace {

// The widget class LoadAnnotation builds: from the widget's /FT, else its parent's, and its /Ff,
// else (when 0) its parent's; one level up only. -1 for an annotation that is not a widget
// of a known kind, -2 when there is no annotation dictionary at the index.
int loadedWidgetKind(fz_context* ctx, VTQPDFPage* page, int index)
{
    volatile int kind = -2;
    fz_try(ctx) {
        pdf_obj* annots = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots));
        pdf_obj* entry = index < pdf_array_len(ctx, annots) ? pdf_array_get(ctx, annots, index) : nullptr;
        if (pdf_is_dict(ctx, entry)) {
            kind = -1;
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, entry, PDF_NAME(Subtype)), PDF_NAME(Widget))) {
                pdf_obj* parent = pdf_dict_get(ctx, entry, PDF_NAME(Parent));
                const char* type = pdf_to_name(ctx, pdf_dict_get(ctx, entry, PDF_NAME(FT)));
                if (!*type && pdf_is_dict(ctx, parent))
                    type = pdf_to_name(ctx, pdf_dict_get(ctx, parent, PDF_NAME(FT)));
                int flags = pdf_dict_get_int(ctx, entry, PDF_NAME(Ff));
                if (flags == 0 && pdf_is_dict(ctx, parent))
                    flags = pdf_dict_get_int(ctx, parent, PDF_NAME(Ff));
                if (std::strcmp(type, "Btn") == 0)
                    kind = (flags & 0x8000) ? VTQ_WIDGET_RADIOBUTTON : (flags & 0x10000) ? VTQ_WIDGET_PUSHBUTTON : VTQ_WIDGET_CHECKBOX;
                else if (std::strcmp(type, "Tx") == 0)
                    kind = VTQ_WIDGET_TEXTFIELD;
                else if (std::strcmp(type, "Ch") == 0)
                    kind = (flags & 0x20000) ? VTQ_WIDGET_COMBOBOX : VTQ_WIDGET_LISTBOX;
                else if (std::strcmp(type, "Sig") == 0)
                    kind = VTQ_WIDGET_SIGNATURE;
            }
        }
    }
    fz_catch(ctx) {
        kind = -2;
    }
    return kind;
}

}  // namespace

VTQPDFAnnotation* VTQPDFAnnotation::LoadAnnotation(VTQPDFPage* page, int index)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict() || !page->GetPDFDocument() || index < 0)
        return nullptr;
    VTQPDFAnnotation* annot = nullptr;
    switch (loadedWidgetKind(ctx, page, index)) {
    case -2: return nullptr;
    case VTQ_WIDGET_PUSHBUTTON: annot = new VTQPDFWidgetButton(page, index); break;
    case VTQ_WIDGET_CHECKBOX: annot = new VTQPDFWidgetCheckBox(page, index); break;
    case VTQ_WIDGET_RADIOBUTTON: annot = new VTQPDFWidgetRadioButton(page, index); break;
    case VTQ_WIDGET_TEXTFIELD: annot = new VTQPDFWidgetTextField(page, index); break;
    case VTQ_WIDGET_COMBOBOX: annot = new VTQPDFWidgetComboBox(page, index); break;
    case VTQ_WIDGET_LISTBOX: annot = new VTQPDFWidgetListBox(page, index); break;
    case VTQ_WIDGET_SIGNATURE: annot = new VTQPDFWidgetSignature(page, index); break;
    default: annot = new VTQPDFAnnotation(page, index); break;
    }
    if (!annot->IsValid()) {
        delete annot;
        return nullptr;
    }
    return annot;
}

VTQPDFAnnotation::~VTQPDFAnnotation()
{
    delete m_popup;
    if (m_dict)
        if (fz_context* ctx = vtq::ctx())
            pdf_drop_obj(ctx, m_dict);
}

int VTQPDFAnnotation::AddToPage(VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict() || !page->GetPDFDocument() || !m_dict)
        return 0;
    pdf_document* doc = page->GetPDFDocument();
    volatile int ok = 1;
    fz_try(ctx) {
        pdf_obj* pageDict = page->GetPageDict();
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        if (!pdf_is_array(ctx, annots))
            annots = pdf_dict_put_array(ctx, pageDict, PDF_NAME(Annots), 1);
        pdf_array_push_drop(ctx, annots, pdf_new_indirect(ctx, doc, pdf_to_num(ctx, m_dict), 0));
        int pageNum = pdf_to_num(ctx, pageDict);
        if (pageNum > 0)
            pdf_dict_put_drop(ctx, m_dict, PDF_NAME(P), pdf_new_indirect(ctx, doc, pageNum, 0));
    }
    fz_catch(ctx) {
        ok = 0;
    }
    if (ok)
        m_page = page;
    return ok;
}

int VTQPDFAnnotation::RemoveFromPage()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_page || !m_dict || !m_page->GetPDFDocument())
        return 0;
    pdf_document* doc = m_page->GetPDFDocument();
    fz_try(ctx) {
        int number = pdf_to_num(ctx, m_dict);
        auto removeRefs = [&](pdf_obj* array) {
            for (int i = pdf_array_len(ctx, array) - 1; i >= 0; --i) {
                pdf_obj* item = pdf_array_get(ctx, array, i);
                if (pdf_is_indirect(ctx, item) && pdf_to_num(ctx, item) == number)
                    pdf_array_delete(ctx, array, i);
            }
        };
        removeRefs(pdf_dict_get(ctx, m_page->GetPageDict(), PDF_NAME(Annots)));
        // A widget leaves the form's field list and calculation order with its page.
        pdf_obj* form = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
        removeRefs(pdf_dict_get(ctx, form, PDF_NAME(Fields)));
        removeRefs(pdf_dict_gets(ctx, form, "CO"));
    }
    fz_catch(ctx) {
        return 0;
    }
    return 1;
}

int VTQPDFAnnotation::GetRect(_VTQ_RECT* rect) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !rect || !m_dict)
        return 0;
    *rect = {};
    fz_try(ctx) {
        pdf_obj* array = pdf_dict_get(ctx, m_dict, PDF_NAME(Rect));
        if (pdf_array_len(ctx, array) == 4) {
            rect->left = pdf_array_get_real(ctx, array, 0);
            rect->bottom = pdf_array_get_real(ctx, array, 1);
            rect->right = pdf_array_get_real(ctx, array, 2);
            rect->top = pdf_array_get_real(ctx, array, 3);
        }
    }
    fz_catch(ctx) {
        *rect = {};
    }
    return 1;
}

int VTQPDFAnnotation::SetRect(_VTQ_RECT rect)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    fz_try(ctx) {
        pdf_obj* array = pdf_dict_get(ctx, m_dict, PDF_NAME(Rect));
        if (pdf_is_array(ctx, array)) {
            while (pdf_array_len(ctx, array) > 0)
                pdf_array_delete(ctx, array, pdf_array_len(ctx, array) - 1);
        } else {
            array = pdf_dict_put_array(ctx, m_dict, PDF_NAME(Rect), 4);
        }
        pdf_array_push_real(ctx, array, rect.left);
        pdf_array_push_real(ctx, array, rect.bottom);
        pdf_array_push_real(ctx, array, rect.right);
        pdf_array_push_real(ctx, array, rect.top);
    }
    fz_catch(ctx) {
        return 0;
    }
    return 1;
}

int VTQPDFAnnotation::GetFlag(int* flags) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !flags || !m_dict)
        return 0;
    fz_try(ctx) {
        *flags = pdf_dict_get_int(ctx, m_dict, PDF_NAME(F));
    }
    fz_catch(ctx) {
        return 0;
    }
    return 1;
}

int VTQPDFAnnotation::SetFlag(int flags)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    fz_try(ctx) {
        pdf_dict_put_int(ctx, m_dict, PDF_NAME(F), flags);
    }
    fz_catch(ctx) {
        return 0;
    }
    return 1;
}

int VTQPDFAnnotation::SetBorderWidth(float width)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    fz_try(ctx) {
        pdf_obj* border = pdf_dict_get(ctx, m_dict, PDF_NAME(Border));
        if (!pdf_is_array(ctx, border))
            border = pdf_dict_put_array(ctx, m_dict, PDF_NAME(Border), 3);
        if (pdf_array_len(ctx, border) < 3) {
            while (pdf_array_len(ctx, border) > 0)
                pdf_array_delete(ctx, border, pdf_array_len(ctx, border) - 1);
            pdf_array_push_int(ctx, border, 0);
            pdf_array_push_int(ctx, border, 0);
            pdf_array_push_real(ctx, border, width);
        } else {
            pdf_array_put_drop(ctx, border, 2, pdf_new_real(ctx, width));
        }
        pdf_obj* bs = pdf_dict_get(ctx, m_dict, PDF_NAME(BS));
        if (!pdf_is_dict(ctx, bs))
            bs = pdf_dict_put_dict(ctx, m_dict, PDF_NAME(BS), 2);
        pdf_dict_put_real(ctx, bs, PDF_NAME(W), width);
    }
    fz_catch(ctx) {
        return 0;
    }
    return 1;
}

int VTQPDFAnnotation::SetRGBColor(float r, float g, float b)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    fz_try(ctx) {
        putColor(ctx, m_dict, PDF_NAME(C), r, g, b);
    }
    fz_catch(ctx) {
        return 0;
    }
    return 1;
}

int VTQPDFAnnotation::SetFilledRGBColor(float r, float g, float b)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    fz_try(ctx) {
        putColor(ctx, m_dict, PDF_NAME(IC), r, g, b);
    }
    fz_catch(ctx) {
        return 0;
    }
    return 1;
}

int VTQPDFAnnotation::setNormalAppearance(const std::string& s, float x0, float y0, float x1, float y1,
                                          pdf_obj* resources)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !m_document || !m_document->GetDocument())
        return 0;
    pdf_document* doc = m_document->GetDocument();
    fz_buffer* volatile content = nullptr;
    pdf_obj* volatile extra = nullptr;
    pdf_obj* volatile ap = nullptr;
    volatile int ok = 1;
    fz_try(ctx) {
        content = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)s.data(), s.size());
        extra = pdf_new_dict(ctx, doc, 5);
        pdf_dict_put(ctx, extra, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, extra, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_rect(ctx, extra, PDF_NAME(BBox), fz_make_rect(x0, y0, x1, y1));
        if (resources)
            pdf_dict_put(ctx, extra, PDF_NAME(Resources), resources);
        ap = pdf_add_stream(ctx, doc, content, extra, 0);
        pdf_obj* apDict = pdf_dict_put_dict(ctx, m_dict, PDF_NAME(AP), 1);
        pdf_dict_put(ctx, apDict, PDF_NAME(N), ap);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, ap);
        pdf_drop_obj(ctx, extra);
        fz_drop_buffer(ctx, content);
    }
    fz_catch(ctx) {
        ok = 0;
    }
    return ok;
}

int VTQPDFAnnotation::IsStampSignature() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int marked = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* entry = pdf_dict_gets(ctx, m_dict, "VTQ_STAMP_SIGNATURE");
        const char* text = pdf_is_name(ctx, entry) ? pdf_to_name(ctx, entry) : pdf_to_text_string(ctx, entry);
        marked = std::strcmp(text, "VTQ_STAMP_SIGNATURE") == 0;
    });
    return marked;
}

int VTQPDFAnnotation::GetWidgetType() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 255;
    volatile int type = 255;
    vtq::guarded(ctx, [&] {
        pdf_obj* ft = inheritedFieldEntry(ctx, m_dict, PDF_NAME(FT));
        const int flags = pdf_to_int(ctx, inheritedFieldEntry(ctx, m_dict, PDF_NAME(Ff)));
        if (pdf_name_eq(ctx, ft, PDF_NAME(Btn)))
            type = (flags & 32768) ? 2 : (flags & 65536) ? 0 : 1;
        else if (pdf_name_eq(ctx, ft, PDF_NAME(Tx)))
            type = 3;
        else if (pdf_name_eq(ctx, ft, PDF_NAME(Ch)))
            type = (flags & 131072) ? 4 : 5;
        else if (pdf_name_eq(ctx, ft, PDF_NAME(Sig)))
            type = 6;
    });
    return type;
}

bool VTQPDFAnnotation::IsReplyAnnot() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return false;
    volatile bool reply = false;
    vtq::guarded(ctx, [&] { reply = pdf_dict_get(ctx, m_dict, PDF_NAME(IRT)) != nullptr; });
    return reply;
}

bool VTQPDFAnnotation::hasStateModel(const char* model) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return false;
    volatile bool match = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* state = pdf_dict_gets(ctx, m_dict, "State");
        pdf_obj* stateModel = pdf_dict_gets(ctx, m_dict, "StateModel");
        const char* text = pdf_is_name(ctx, stateModel) ? pdf_to_name(ctx, stateModel) : pdf_to_text_string(ctx, stateModel);
        match = state && stateModel && std::strcmp(text, model) == 0;
    });
    return match;
}

bool VTQPDFAnnotation::IsMarkedStateAnnot() const { return hasStateModel("Marked"); }

bool VTQPDFAnnotation::IsReviewStateAnnot() const { return hasStateModel("Review"); }

std::vector<VTQPDFAnnotation*> VTQPDFAnnotation::GetReplies(VTQPDFPage* page) const
{
    std::vector<VTQPDFAnnotation*> replies;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !page || !page->GetPageDict())
        return replies;
    const int number = pdf_to_num(ctx, m_dict);
    volatile int count = 0;
    vtq::guarded(ctx, [&] { count = pdf_array_len(ctx, pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots))); });
    for (int i = 0; i < count && number > 0; ++i) {
        volatile bool isReply = false;
        vtq::guarded(ctx, [&] {
            pdf_obj* entry = pdf_array_get(ctx, pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots)), i);
            pdf_obj* irt = pdf_is_dict(ctx, entry) ? pdf_dict_get(ctx, entry, PDF_NAME(IRT)) : nullptr;
            isReply = pdf_is_dict(ctx, irt) && pdf_to_num(ctx, irt) == number;
        });
        if (isReply)
            if (VTQPDFAnnotation* reply = LoadAnnotation(page, i))
                replies.push_back(reply);
    }
    return replies;
}

int VTQPDFAnnotation::RemoveFromPageIncludeReplyAnnot(VTQPDFPage* page)
{
    if (!page)
        return 0;
    std::unordered_set<int> seen;
    return removeWithReplies(*this, page, seen, 0);
}
