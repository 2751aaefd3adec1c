/*
 * Adds the drop-down flags and the checked value setter to the shared choice field code. A new
 * value passes the field's format check, then its value check, then is written, and last the
 * form's calculation runs; a failure stops the chain at that step.
 */
#include "core/forms/VTQPDFWidgetComboBox.h"

VTQPDFWidgetComboBox::VTQPDFWidgetComboBox(VTQPDFDocument* document) : VTQPDFWidgetItems(document)
{
    m_widgetType = VTQ_WIDGET_COMBOBOX;
    SetFieldType("Ch");
    // Bit 18 of /Ff, Combo: without it a "Ch" field is a list box.
    SetFieldFlag(0x20000);
}

VTQPDFWidgetComboBox::VTQPDFWidgetComboBox(VTQPDFPage* page, int index) : VTQPDFWidgetItems(page, index)
{
    // Bit 19, Edit: the user may type a value that is not among the options.
    m_editable = (GetFieldFlag() & 0x40000) ? 1 : 0;
}

VTQPDFWidgetComboBox::VTQPDFWidgetComboBox(const VTQPDFWidgetComboBox& source)
    : VTQPDFWidgetItems(source), m_editable(source.m_editable)
{
    m_widgetType = VTQ_WIDGET_COMBOBOX;
    SetFieldType("Ch");
    nameCopy("DROPDOWN", VTQ_WIDGET_COMBOBOX);
    SetFieldFlag(0x20000);
}

int VTQPDFWidgetComboBox::SetEditFlag(int on)
{
    if (!GetDictEngine()->SetEditFlag(on))
        return 0;
    m_editable = on ? 1 : 0;
    return 1;
}

int VTQPDFWidgetComboBox::GetCommitFlag() const { return GetDictEngine()->GetCommitFlag(); }
int VTQPDFWidgetComboBox::SetCommitFlag(int on) { return GetDictEngine()->SetCommitFlag(on); }

int VTQPDFWidgetComboBox::SetComboBoxValueUTF8(std::string utf8)
{
    int code = 0;
    std::string message;
    // The second check is skipped when the first fails, so code and message belong to the check
    // that refused the value.
    if (!ValidateFormFormat(utf8.data(), &code, &message) || !ValidateFormValue(utf8.data(), &code, &message)) {
        reportFormMessage(code, message);
        return 0;
    }
    if (!GetDictEngine()->SetComboBoxValueUTF8(utf8))
        return 0;
    return calculateForm();
}

std::string VTQPDFWidgetComboBox::GetComboBoxValueUTF8() const { return GetDictEngine()->GetComboBoxValueUTF8(); }
