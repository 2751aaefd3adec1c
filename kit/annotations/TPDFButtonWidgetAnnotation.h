#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

#include <memory>

class TPDFAction;
class TPDFDocument;

// A push button, check box or radio button.
class TPDFButtonWidgetAnnotation : public TPDFWidgetAnnotation {
public:
    // A push button also reads its action.
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;

    // The push button's action as read when bound, in the kit class of its kind; none for check
    // boxes, radio buttons and buttons without one.
    std::shared_ptr<TPDFAction> action() const { return m_action; }
    // Gives a go-to action the document its destination is looked up in.
    void reloadActionFromDocument(const std::shared_ptr<TPDFDocument>& document);

private:
    std::shared_ptr<TPDFAction> m_action;
};
