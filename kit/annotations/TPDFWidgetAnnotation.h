#pragma once

#include "annotations/TPDFAnnotation.h"

#include <QFont>

// A form field's widget.
class TPDFWidgetAnnotation : public TPDFAnnotation {
public:
    // A widget without engine annotation counts as read-only.
    bool isReadOnly() const override;

    // The field's full name; empty when unbound.
    QString fieldName() const;
    // The field flags word, inherited from the parent fields.
    int fieldFlags() const;
    // The field must have a value before the form is submitted.
    bool requiredFlag() const { return (fieldFlags() & 2) != 0; }
    // The text font of the default appearance (12 points when it names no size).
    QFont font() const;
    double fontSize() const;
    std::optional<QColor> fontColor() const;
    std::optional<QColor> backgroundColor() const;
    std::optional<QColor> borderColor() const;
    // The kit's alignment: 0 left, 1 right, 2 centre.
    int64_t alignment() const;
    // Each kind of field puts back its own default value.
    virtual void reset() {}
    using TPDFAnnotation::updateAppearanceStream;
    void updateAppearanceStream() override;
};
