/*
 * Switches a radio button on and off through the dictionary engine, which holds the real state.
 * The member m_checked is a cached copy, filled when the widget is read from a page and renewed by
 * SetChecked and ResetForm. IsChecked asks the engine instead, so the two can differ after
 * SetGroupChecked or after a change made through another member.
 */
#include "core/forms/VTQPDFWidgetRadioButton.h"

VTQPDFWidgetRadioButton::VTQPDFWidgetRadioButton(VTQPDFDocument* document) : VTQPDFWidget(document)
{
    m_widgetType = VTQ_WIDGET_RADIOBUTTON;
    SetFieldType("Btn");
    // This is bit 16 of the field flags, the Radio flag: a Btn field without it would not count as
    // a radio button.
    SetFieldFlag(0x8000);
}

VTQPDFWidgetRadioButton::VTQPDFWidgetRadioButton(VTQPDFPage* page, int index) : VTQPDFWidget(page, index)
{
    m_widgetType = VTQ_WIDGET_RADIOBUTTON;
    m_checked = GetDictEngine()->GetIsChecked();
}

VTQPDFWidgetRadioButton::VTQPDFWidgetRadioButton(const VTQPDFWidgetRadioButton& source)
    : VTQPDFWidget(source), m_checked(source.m_checked)
{
    m_widgetType = VTQ_WIDGET_RADIOBUTTON;
}

int VTQPDFWidgetRadioButton::IsChecked() const { return GetDictEngine()->GetIsChecked(); }

int VTQPDFWidgetRadioButton::SetChecked(int on)
{
    const int done = GetDictEngine()->GetSelcetSameNameFlag() ? GetDictEngine()->SetGroupChecked(on)
                                                               : GetDictEngine()->SetChecked(on);
    if (!done)
        return 0;
    // Reached only after the engine accepted the change, so a refused one leaves the cached state
    // as it was.
    m_checked = on;
    return 1;
}

int VTQPDFWidgetRadioButton::SetGroupChecked(int on) { return GetDictEngine()->SetGroupChecked(on) ? 1 : 0; }
int VTQPDFWidgetRadioButton::SetGroupName(const char* utf8) { return GetDictEngine()->SetGroupName(utf8); }
std::string VTQPDFWidgetRadioButton::GetGroupMemberName() const { return GetDictEngine()->GetGroupMemberName(); }
int VTQPDFWidgetRadioButton::SetGroupMemberName(const char* utf8)
{
    return GetDictEngine()->SetGroupMemberName(utf8) ? 1 : 0;
}
int VTQPDFWidgetRadioButton::GetSelcetSameNameFlag() const { return GetDictEngine()->GetSelcetSameNameFlag(); }
int VTQPDFWidgetRadioButton::SetSelcetSameNameFlag(int on) { return GetDictEngine()->SetSelcetSameNameFlag(on); }
int VTQPDFWidgetRadioButton::AddToPage(VTQPDFPage* page) { return VTQPDFWidget::AddToPage(page); }

int VTQPDFWidgetRadioButton::ResetForm()
{
    // Read from the file, not the cache: turning on the group's default member has turned the
    // others off already, and turning one of them off again would clear the group's choice.
    const int wanted = GetDictEngine()->GetDefaultChecked();
    // With a default of 0 and a member that a sibling has already turned off, 0 equals 0: only a
    // stale cached 1 is corrected and the group is not touched.
    if (wanted == IsChecked()) {
        m_checked = wanted;
        return 1;
    }
    return SetChecked(wanted);
}
