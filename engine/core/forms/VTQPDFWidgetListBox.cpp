/*
 * Gives a new or copied widget its list box type, and a new one its choice field type, leaving
 * options and selection to the base class; the multiple-selection flag goes straight through to
 * the dictionary engine.
 */
#include "core/forms/VTQPDFWidgetListBox.h"

VTQPDFWidgetListBox::VTQPDFWidgetListBox(VTQPDFDocument* document) : VTQPDFWidgetItems(document)
{
    m_widgetType = VTQ_WIDGET_LISTBOX;
    SetFieldType("Ch");
}

VTQPDFWidgetListBox::VTQPDFWidgetListBox(const VTQPDFWidgetListBox& source) : VTQPDFWidgetItems(source)
{
    m_widgetType = VTQ_WIDGET_LISTBOX;
    nameCopy("LISTBOX", VTQ_WIDGET_LISTBOX);
}

int VTQPDFWidgetListBox::GetMultiSelcetFlag() const { return GetDictEngine()->GetMultiSelcetFlag(); }
int VTQPDFWidgetListBox::SetMultiSelcetFlag(int on) { return GetDictEngine()->SetMultiSelcetFlag(on); }
