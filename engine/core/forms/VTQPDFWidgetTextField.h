#pragma once

#include "core/forms/VTQPDFWidget.h"

// A text field. A rich-text field (flag 0x2000000 when it was read) keeps its value in /RV.
class VTQPDFWidgetTextField : public VTQPDFWidget {
public:
    explicit VTQPDFWidgetTextField(VTQPDFDocument* document);
    VTQPDFWidgetTextField(VTQPDFPage* page, int index);
    // A plain-text copy named "TEXTFIELD" and the count of text fields.
    VTQPDFWidgetTextField(const VTQPDFWidgetTextField& source);

    int GetText(unsigned short* buffer, int capacity) const;
    // Checks the value against the field's format and range, reports a refusal to the form host
    // and stores nothing then; otherwise stores it and answers the form's recalculation.
    int SetText(unsigned short* text, int count);
    int GetDefaultValue(unsigned short* buffer, int capacity) const;
    void SetDefaultValue(unsigned short* text, int count);
    int IsMultiLine() const;
    void SetIsMultiLine(int on);
    int IsPassword() const;
    int GetScrollFlag() const;
    int SetScrollFlag(int on);
    int SetMaxLength(int length);
    void RemoveMaxLength();
    int GetMaxLength() const;
    // The characters (code points) the value may hold, the field's own limit or its parent's;
    // 0 for no limit. A longer text given to SetText is cut to it.
    int GetFieldMaxLength() const;
    // 1 for a date field (the engine's private mark).
    int GetTextFieldSpe() const;
    int SetTextFieldSpe(int date);
    std::string GetFontName() const;
    float GetFontSize() const;
    int GetFontRGBColor(double* r, double* g, double* b) const;
    int SetFontName(char* name);
    int SetFontSize(double size);
    int SetFontRGBColor(double r, double g, double b);
    // The quadding /Q of the value: left, centred or right.
    int SetJustification(VTQ_ALIGNMENT alignment) { return SetFreetextAlignment(alignment); }
    VTQ_ALIGNMENT GetJustification() const { return GetFreetextAlignment(); }
    int ResetForm() override;
    int IsRichText() const { return m_rich; }

private:
    VTQ_FREETEXT_DA da() const;
    int m_rich = 0;
};
