#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

#include <memory>

class TPDFAction;
class TPDFDocument;

// A push button, check box or radio button.
class TPDFButtonWidgetAnnotation : public TPDFWidgetAnnotation {
public:
    // 0 push button, 1 radio button, 2 check box; -1 when unbound.
    int64_t controlType() const;
    // 1 on, 0 off (check boxes and radio buttons).
    int64_t state() const;
    void setState(int64_t state);
    // A radio button's on-state name; empty for other kinds.
    QString buttonWidgetStateString() const;
    // Radio buttons of the field with the same on-state name turn on and off together.
    bool selcetSameNameFlag() const;
    void reset() override;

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
