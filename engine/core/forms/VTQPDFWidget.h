#pragma once

#include "core/annots/VTQPDFAnnotation.h"
#include "core/navigation/VTQPDFAction.h"

// The engine's handle on one widget annotation: an annotation that also belongs to the
// document's interactive form.
class VTQPDFWidget : public VTQPDFAnnotation {
public:
    // The widget at `index` of the page's /Annots; empty when there is none.
    VTQPDFWidget(VTQPDFPage* page, int index) : VTQPDFAnnotation(page, index) {}
    // A new widget dictionary of the document, on no page and in no form yet.
    explicit VTQPDFWidget(VTQPDFDocument* document) : VTQPDFAnnotation(document, VTQ_ANNOTATION_WIDGET) {}

    // Also loads the widget's pop-up and makes sure the document has a form to hold the field:
    // /AcroForm with a default appearance, default resources and a field list.
    int AddToPage(VTQPDFPage* page) override;
    // Lists the widget's field in the form's /Fields: the top of its /Parent chain, which is
    // the widget itself for a field with one widget. 1 when it was added, 0 when it was listed
    // already or cannot be.
    virtual int AddToAcroFormFields();
    // The widget's own action (/A); an empty action when it has none.
    VTQPDFAction GetButtonAction() const;
};
