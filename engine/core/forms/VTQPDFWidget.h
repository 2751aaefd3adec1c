#pragma once

#include "core/annots/VTQPDFAnnotation.h"
#include "core/navigation/VTQPDFAction.h"

// The engine object for one form-field widget annotation, the base of the typed widgets that
// VTQPDFAnnotation::LoadAnnotation chooses between.
class VTQPDFWidget : public VTQPDFAnnotation {
public:
    // A new widget annotation of the document, on no page yet; its kind is unknown (255).
    explicit VTQPDFWidget(VTQPDFDocument* document);
    // The widget at `index` of the page's /Annots, its kind read from the field (/FT and /Ff
    // through the field's parents).
    VTQPDFWidget(VTQPDFPage* page, int index);
    ~VTQPDFWidget() override;

    vtq_widget_type GetWidgetType() const { return m_widgetType; }

    // Also loads the widget's pop-up and makes sure the document has a form to hold the field:
    // /AcroForm with a default appearance, default resources and a field list.
    int AddToPage(VTQPDFPage* page) override;
    // Lists the widget's field in the form's /Fields: the top of its /Parent chain, which is
    // the widget itself for a field with one widget. 1 when it was added, 0 when it was listed
    // already or cannot be.
    virtual int AddToAcroFormFields();
    // The widget's own action (/A); an empty action when it has none.
    VTQPDFAction GetButtonAction() const;

protected:
    vtq_widget_type m_widgetType = VTQ_WIDGET_UNKNOWN;
};
