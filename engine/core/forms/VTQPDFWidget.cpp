#include "core/forms/VTQPDFWidget.h"

#include "core/annots/VTQFieldChain.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

VTQPDFWidget::VTQPDFWidget(VTQPDFDocument* document) : VTQPDFAnnotation(document, VTQ_ANNOTATION_WIDGET)
{
}

VTQPDFWidget::VTQPDFWidget(VTQPDFPage* page, int index) : VTQPDFAnnotation(page, index)
{
    if (IsValid())
        m_widgetType = static_cast<vtq_widget_type>(VTQPDFAnnotation::GetWidgetType());
}

VTQPDFWidget::~VTQPDFWidget() = default;

namespace {

using vtq::annots::kMaxFieldDepth;

pdf_obj* acroForm(fz_context* ctx, pdf_document* doc)
{
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    if (!pdf_is_dict(ctx, form)) {
        form = pdf_add_new_dict(ctx, doc, 4);
        pdf_dict_put_drop(ctx, root, PDF_NAME(AcroForm), form);
    }
    return form;
}

// The top-level field a widget belongs to: the last dictionary of its /Parent chain.
pdf_obj* topField(fz_context* ctx, pdf_obj* widget)
{
    int seen[kMaxFieldDepth];
    pdf_obj* field = widget;
    for (int depth = 0; depth < kMaxFieldDepth; ++depth) {
        seen[depth] = pdf_to_num(ctx, field);
        pdf_obj* parent = pdf_dict_get(ctx, field, PDF_NAME(Parent));
        if (!pdf_is_dict(ctx, parent) || !pdf_is_indirect(ctx, parent))
            return field;
        for (int i = 0; i <= depth; ++i)
            if (seen[i] == pdf_to_num(ctx, parent))
                return field;
        field = parent;
    }
    return field;
}

}  // namespace

int VTQPDFWidget::AddToPage(VTQPDFPage* page)
{
    if (!VTQPDFAnnotation::AddToPage(page))
        return 0;
    LoadPopup();
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page->GetPDFDocument();
    return vtq::guarded(ctx, [&] {
        pdf_obj* form = acroForm(ctx, doc);
        const char* da = pdf_dict_get_text_string(ctx, form, PDF_NAME(DA));
        if (!da || !*da)
            pdf_dict_put_text_string(ctx, form, PDF_NAME(DA), "0 0 0 rg /Helvetica 14 Tf 0 0 0 RG");
        pdf_obj* dr = pdf_dict_get(ctx, form, PDF_NAME(DR));
        if (!pdf_is_dict(ctx, dr))
            dr = pdf_dict_put_dict(ctx, form, PDF_NAME(DR), 1);
        if (!pdf_is_dict(ctx, pdf_dict_get(ctx, dr, PDF_NAME(Font))))
            pdf_dict_put_dict(ctx, dr, PDF_NAME(Font), 1);
        if (!pdf_is_array(ctx, pdf_dict_get(ctx, form, PDF_NAME(Fields))))
            pdf_dict_put_array(ctx, form, PDF_NAME(Fields), 1);
    }) ? 1 : 0;
}

int VTQPDFWidget::AddToAcroFormFields()
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* widget = GetDict();
    if (!ctx || !widget || !GetDocument() || !GetDocument()->GetDocument())
        return 0;
    pdf_document* doc = GetDocument()->GetDocument();
    volatile int added = 0;
    vtq::guarded(ctx, [&] {
        if (!pdf_is_indirect(ctx, widget) || !pdf_name_eq(ctx, pdf_dict_get(ctx, widget, PDF_NAME(Subtype)), PDF_NAME(Widget)))
            return;
        pdf_obj* field = topField(ctx, widget);
        const int number = pdf_to_num(ctx, field);
        pdf_obj* form = acroForm(ctx, doc);
        pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
        if (!pdf_is_array(ctx, fields)) {
            fields = pdf_add_new_array(ctx, doc, 1);
            pdf_dict_put_drop(ctx, form, PDF_NAME(Fields), fields);
        }
        for (int i = 0; i < pdf_array_len(ctx, fields); ++i)
            if (pdf_to_num(ctx, pdf_array_get(ctx, fields, i)) == number)
                return;
        pdf_array_push_drop(ctx, fields, pdf_new_indirect(ctx, doc, number, 0));
        added = 1;
    });
    return added;
}

VTQPDFAction VTQPDFWidget::GetButtonAction() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !GetDict())
        return VTQPDFAction::Empty();
    pdf_obj* volatile action = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* entry = pdf_dict_get(ctx, GetDict(), PDF_NAME(A));
        if (pdf_is_dict(ctx, entry))
            action = entry;
    });
    return action ? VTQPDFAction(action) : VTQPDFAction::Empty();
}
