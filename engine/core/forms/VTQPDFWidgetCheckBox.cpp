/*
 * Presents a check box whose state lives in the widget's dictionary, with m_checked as a cached
 * copy read once when the widget is opened from a page. SetChecked and ResetForm write through the
 * dictionary engine first and change the cache after that succeeds, so a refused write leaves both
 * as they were. The style and export value calls pass straight through and are not cached.
 */
#include "core/forms/VTQPDFWidgetCheckBox.h"

#include "core/forms/VTQFieldObjects.h"

VTQPDFWidgetCheckBox::VTQPDFWidgetCheckBox(VTQPDFDocument* document) : VTQPDFWidget(document)
{
    m_widgetType = VTQ_WIDGET_CHECKBOX;
    SetFieldType("Btn");
}

VTQPDFWidgetCheckBox::VTQPDFWidgetCheckBox(VTQPDFPage* page, int index) : VTQPDFWidget(page, index)
{
    m_checked = GetDictEngine()->GetIsChecked();
}

VTQPDFWidgetCheckBox::VTQPDFWidgetCheckBox(const VTQPDFWidgetCheckBox& source)
    : VTQPDFWidget(source), m_checked(source.m_checked)
{
    nameCopy("CHECKBOX", VTQ_WIDGET_CHECKBOX);
}

int VTQPDFWidgetCheckBox::SetChecked(int on)
{
    const int done = GetDictEngine()->SetChecked(on);
    if (done)
        m_checked = on;
    return done;
}

int VTQPDFWidgetCheckBox::GetCheckBoxStyle() const { return GetDictEngine()->GetCheckBoxStyle(); }
int VTQPDFWidgetCheckBox::SetCheckBoxStyle(VTQ_CHECKBOX_STYLE style) { return GetDictEngine()->SetCheckBoxStyle(style); }
int VTQPDFWidgetCheckBox::GetExportValueUTF16LE(unsigned short* buffer, int capacity) const
{
    return GetDictEngine()->GetExportValueUTF16LE(buffer, capacity);
}
int VTQPDFWidgetCheckBox::SetExportValueUTF16LE(unsigned short* text, int count)
{
    return GetDictEngine()->SetExportValueUTF16LE(text, count);
}
std::string VTQPDFWidgetCheckBox::GetExportValueUTF8() const { return GetDictEngine()->GetExportValueUTF8(); }
int VTQPDFWidgetCheckBox::SetExportValueUTF8(std::string utf8) { return GetDictEngine()->SetExportValueUTF8(utf8); }

std::string VTQPDFWidgetCheckBox::GetExportValue() const
{
    // An /Opt that is present but is not an array gives an empty string too.
    pdf_obj* opt = vtq::fields::entry(GetDict(), "Opt");
    return vtq::fields::isArray(opt) ? vtq::fields::textOf(vtq::fields::arrayItem(opt, 0)) : std::string();
}

// Widgets of one field share its name, so the field name serves as the group.
std::string VTQPDFWidgetCheckBox::GetGroupName() const { return GetDictEngine()->GetFieldNameUTF8(); }

int VTQPDFWidgetCheckBox::ResetForm()
{
    const int wanted = GetDictEngine()->GetDefaultChecked();
    // Already in the default state counts as success, and the dictionary is not written.
    if (wanted == m_checked)
        return 1;
    if (!GetDictEngine()->SetChecked(wanted))
        return 0;
    m_checked = wanted;
    return 1;
}
