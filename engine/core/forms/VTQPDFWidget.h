#pragma once

#include "core/annots/VTQPDFAnnotation.h"
#include "core/navigation/VTQPDFAction.h"

// The kind of form field a widget belongs to; the kit stores and compares these numbers.
enum vtq_widget_type : int {
    VTQ_WIDGET_PUSHBUTTON = 0,
    VTQ_WIDGET_CHECKBOX = 1,
    VTQ_WIDGET_RADIOBUTTON = 2,
    VTQ_WIDGET_TEXTFIELD = 3,
    VTQ_WIDGET_COMBOBOX = 4,
    VTQ_WIDGET_LISTBOX = 5,
    VTQ_WIDGET_SIGNATURE = 6,
    VTQ_WIDGET_UNKNOWN = 255,
};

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
