#pragma once

#include "core/forms/VTQPDFWidgetItems.h"

// A choice field shown as a drop-down list.
class VTQPDFWidgetComboBox : public VTQPDFWidgetItems {
public:
    explicit VTQPDFWidgetComboBox(VTQPDFDocument* document);
    VTQPDFWidgetComboBox(VTQPDFPage* page, int index);
    // A copy named "DROPDOWN" and the count of combo boxes, with the combo flag only.
    VTQPDFWidgetComboBox(const VTQPDFWidgetComboBox& source);
    int IsEditable() const { return m_editable; }
    int SetEditFlag(int on);
    int GetCommitFlag() const;
    int SetCommitFlag(int on);
    // Checked against the field's format and range as a text field's value is.
    int SetComboBoxValueUTF8(std::string utf8);
    std::string GetComboBoxValueUTF8() const;

private:
    int m_editable = 0;
};
