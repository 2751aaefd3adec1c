#pragma once

#include "core/forms/VTQPDFWidget.h"

#include <cstdint>

// The font part of a widget's /DA, cached by push buttons and choice fields.
struct vtq_widget_text_property {
    char* fontName = nullptr;  // owned (malloc'd); "Helvetica" when /DA names none
    uint16_t fontSize = 0;
    float color[4] = {0, 0, 0, 0};
    uint16_t colorComponents = 0;
};

// A new record copied from `source` (its own font name, "Helvetica" when the source has none);
// released with vtq_free_text_property.
vtq_widget_text_property* vtq_copy_text_property(const vtq_widget_text_property& source);
void vtq_free_text_property(vtq_widget_text_property* property);

// A push button.
class VTQPDFWidgetButton : public VTQPDFWidget {
public:
    explicit VTQPDFWidgetButton(VTQPDFDocument* document);
    VTQPDFWidgetButton(VTQPDFPage* page, int index);
    // A copy named "BUTTON" and the count of push buttons.
    VTQPDFWidgetButton(const VTQPDFWidgetButton& source);
    ~VTQPDFWidgetButton() override;

    VTQPDFAction GetButtonAction() const;
    int SetButtonAction(VTQPDFAction action);
    int DeleteButtonAction();
    int GetButtonTitle(unsigned short* buffer, int capacity) const;
    int SetButtonTitle(unsigned short* text, int count);
    std::string GetFontName();
    int SetFontName(char* name);
    void CopyTextProperty(const vtq_widget_text_property& property);
    const vtq_widget_text_property* GetTextProperty() const { return m_textProperty; }
    // A push button has no value: nothing changes and the answer is 0.
    int ResetForm() override;

private:
    std::string m_fontName = "Helvetica";
    vtq_widget_text_property* m_textProperty = nullptr;  // owned
};
