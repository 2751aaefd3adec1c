/*
 * Keeps a push button's state in two places: the action, title and /DA font belong to the widget
 * and are reached through the base class and its dictionary engine, while m_textProperty is a heap
 * record this object owns. Nothing here carries a change from one to the other, so SetFontName
 * leaves the record as it was. A record made by the copy function goes back through
 * vtq_free_text_property.
 */
#include "core/forms/VTQPDFWidgetButton.h"

#include <cstdlib>
#include <cstring>

namespace {

// Null and "" both become "Helvetica"; strdup allocates with malloc, which is why the name is
// released with free and not delete.
char* copyName(const char* name) { return strdup(name && *name ? name : "Helvetica"); }

}  // namespace

vtq_widget_text_property* vtq_copy_text_property(const vtq_widget_text_property& source)
{
    // The memberwise copy shares the source's name pointer until the next line replaces it;
    // otherwise both records would free the same string.
    auto* copy = new vtq_widget_text_property(source);
    copy->fontName = copyName(source.fontName);
    return copy;
}

void vtq_free_text_property(vtq_widget_text_property* property)
{
    if (!property)
        return;
    std::free(property->fontName);
    delete property;
}

VTQPDFWidgetButton::VTQPDFWidgetButton(VTQPDFDocument* document)
    : VTQPDFWidget(document), m_textProperty(new vtq_widget_text_property)
{
    m_widgetType = VTQ_WIDGET_PUSHBUTTON;
    SetFieldType("Btn");
    // Bit 17 of /Ff, the flag that tells a push button from the other "Btn" fields.
    SetFieldFlag(0x10000);
}

VTQPDFWidgetButton::VTQPDFWidgetButton(VTQPDFPage* page, int index)
    : VTQPDFWidget(page, index), m_textProperty(new vtq_widget_text_property)
{
}

VTQPDFWidgetButton::VTQPDFWidgetButton(const VTQPDFWidgetButton& source)
    : VTQPDFWidget(source),
      m_textProperty(source.m_textProperty ? vtq_copy_text_property(*source.m_textProperty) : new vtq_widget_text_property)
{
    nameCopy("BUTTON", VTQ_WIDGET_PUSHBUTTON);
}

VTQPDFWidgetButton::~VTQPDFWidgetButton() { vtq_free_text_property(m_textProperty); }

VTQPDFAction VTQPDFWidgetButton::GetButtonAction() const { return GetDictEngine()->GetFormAction(); }
int VTQPDFWidgetButton::SetButtonAction(VTQPDFAction action) { return GetDictEngine()->SetFormAction(action); }
int VTQPDFWidgetButton::DeleteButtonAction() { return GetDictEngine()->DeleteFormAction(); }
int VTQPDFWidgetButton::GetButtonTitle(unsigned short* buffer, int capacity) const
{
    return GetDictEngine()->GetButtonTitleUTF16LE(buffer, capacity);
}
int VTQPDFWidgetButton::SetButtonTitle(unsigned short* text, int count)
{
    return GetDictEngine()->SetButtonTitleUTF16LE(text, count);
}

std::string VTQPDFWidgetButton::GetFontName()
{
    VTQ_FREETEXT_DA da;
    if (!GetFreetextDa(&da))
        return "Helvetica";
    m_fontName = da.fontName;
    return m_fontName;
}

int VTQPDFWidgetButton::SetFontName(char* name)
{
    m_fontName = name ? name : "";
    VTQ_FREETEXT_DA da;
    if (!GetFreetextDa(&da)) {
        da = VTQ_FREETEXT_DA{};
        da.colorComponents = 1;  // black, automatic size
    }
    da.fontName = m_fontName;
    return SetFreetextDa(da);
}

void VTQPDFWidgetButton::CopyTextProperty(const vtq_widget_text_property& property)
{
    vtq_free_text_property(m_textProperty);
    m_textProperty = vtq_copy_text_property(property);
}

int VTQPDFWidgetButton::ResetForm() { return 0; }
