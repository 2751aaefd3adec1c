#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

// A text field. Its value, alignment and flags are read from the file on each call, so a form
// reset made elsewhere shows at once.
class TPDFTextWidgetAnnotation : public TPDFWidgetAnnotation {
public:
    // A new text field in Helvetica 14, black, listed in the form.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    // The copy's value, alignment and flags are written anew from the source's.
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    // The field's value; empty for none.
    QString stringValue() const;
    // Checked against the field's format: a refused value changes nothing. An empty text clears
    // the field. A written value marks the document changed and rebuilds the appearance.
    void setStringValue(const QString& value);
    // "stringValue" besides the common keys, so that an undo can put a value back.
    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;
    // 0 left, 1 right, 2 centre; 3 for a quadding the file gives that is none of those.
    int64_t alignment() const;
    // Alignments other than 0 to 2 change nothing.
    void setAlignment(int64_t alignment);
    bool isMultiline() const;
    void setIsMultiline(bool multiline);
    // The field holds a date (the engine's own mark).
    bool isDate() const;
    void setIsDate(bool date);
    // The field holds a password: what is typed is not shown.
    bool isPassword() const;
    // The characters (code points) the value may hold, from the field's /MaxLen or its parent's;
    // 0 for no limit. A longer value is stored cut to it.
    int maximumLength() const;
    // The value a reset puts back; empty for none. Null is written empty.
    QString defaultValue() const;
    void setDefaultValue(const QString& value);
    // The text may scroll past the field's box.
    bool isScrollFlag() const;
    void setIsScrollFlag(bool scroll);
    // Back to the default value (the field's /DV), or empty without one; the appearance follows.
    void reset() override;

    // The frame, then the value: one line centred in height unless multi-line, turned with the
    // widget's appearance or, kept upright, its page.
    void drawWithBox(int64_t box, QPainter* context) override;
};
