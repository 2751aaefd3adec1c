#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

// A text field.
class TPDFTextWidgetAnnotation : public TPDFWidgetAnnotation {
public:
    // The field's value; empty for none.
    QString stringValue() const;
    // An empty text clears the field.
    void setStringValue(const QString& value);
    bool isMultiline() const;
    // The field holds a password: what is typed is not shown.
    bool isPassword() const;
    // The text may scroll past the field's box (the field does not forbid scrolling).
    bool isScrollFlag() const;
    // The default value, or no value; the appearance follows.
    void reset() override;
};
