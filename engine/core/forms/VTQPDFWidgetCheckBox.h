#pragma once

#include "core/forms/VTQPDFWidget.h"

typedef int VTQ_CHECKBOX_STYLE;

// A check box.
class VTQPDFWidgetCheckBox : public VTQPDFWidget {
public:
    explicit VTQPDFWidgetCheckBox(VTQPDFDocument* document);
    VTQPDFWidgetCheckBox(VTQPDFPage* page, int index);
    // A copy named "CHECKBOX" and the count of check boxes.
    VTQPDFWidgetCheckBox(const VTQPDFWidgetCheckBox& source);

    int SetChecked(int on);
    int GetCheckBoxStyle() const;
    int SetCheckBoxStyle(VTQ_CHECKBOX_STYLE style);
    int GetExportValueUTF16LE(unsigned short* buffer, int capacity) const;
    int SetExportValueUTF16LE(unsigned short* text, int count);
    std::string GetExportValueUTF8() const;
    int SetExportValueUTF8(std::string utf8);
    // The first entry of the widget's own /Opt as UTF-8; empty without one.
    std::string GetExportValue() const;
    std::string GetGroupName() const;
    // Back to the default state (checked when /DV is Yes), compared with the cached state.
    int ResetForm() override;
    int GetCachedChecked() const { return m_checked; }

private:
    int m_checked = 0;
};
