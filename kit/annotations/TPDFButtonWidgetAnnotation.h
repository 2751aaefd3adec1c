#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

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
};
