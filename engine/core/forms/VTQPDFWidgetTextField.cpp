/*
 * Reads and writes a text field's value, flags and font through the dictionary engine and the
 * widget base. A new value passes the format check and then the range check before it is stored,
 * and storing it starts the form's recalculation. Whether the field is rich text is noted once,
 * when it is read from a page, and that note steers later reads, writes and resets of the value.
 * Font changes read the whole /DA record, replace one part and write it back.
 */
#include "core/forms/VTQPDFWidgetTextField.h"

#include "core/annots/VTQPrivateKeys.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <cstring>

namespace {

// Field flags of the PDF standard: bits 13, 14 and 26, counted from 1.
constexpr int kMultiline = 0x1000;
constexpr int kPassword = 0x2000;
constexpr int kRichText = 0x2000000;

}  // namespace

VTQPDFWidgetTextField::VTQPDFWidgetTextField(VTQPDFDocument* document) : VTQPDFWidget(document)
{
    m_widgetType = VTQ_WIDGET_TEXTFIELD;
    SetFieldType("Tx");
}

VTQPDFWidgetTextField::VTQPDFWidgetTextField(VTQPDFPage* page, int index) : VTQPDFWidget(page, index)
{
    // Not read again later, so a change of the flag on this object does not alter how its value is
    // handled.
    m_rich = (GetFieldFlag() & kRichText) ? 1 : 0;
}

VTQPDFWidgetTextField::VTQPDFWidgetTextField(const VTQPDFWidgetTextField& source) : VTQPDFWidget(source)
{
    // The member m_rich is not taken from the source and keeps its initial 0, so the copy treats
    // its value as plain text.
    m_widgetType = VTQ_WIDGET_TEXTFIELD;
    SetFieldType("Tx");
    nameCopy("TEXTFIELD", VTQ_WIDGET_TEXTFIELD);
}

int VTQPDFWidgetTextField::GetText(unsigned short* buffer, int capacity) const
{
    return GetDictEngine()->GetTextUTF16LE(buffer, capacity, m_rich);
}

int VTQPDFWidgetTextField::SetText(unsigned short* text, int count)
{
    // A count of 0 is valid even with a null pointer and stores an empty value.
    if (count < 0 || (count > 0 && !text))
        return 0;
    // The format and range look at the value's own text, every character whole.
    std::string value = count ? vtq::nav::utf8FromUTF16(text, static_cast<size_t>(count)) : std::string();
    // Ends the checked text at its first zero character: the units 1, 2 and 0 with a count of 3
    // are checked as "12".
    value.resize(strnlen(value.c_str(), value.size()));
    int code = 0;
    std::string message;
    // The range is looked at only if the format accepts the value, so one refusal at most is
    // reported.
    if (!ValidateFormFormat(value.data(), &code, &message) || !ValidateFormValue(value.data(), &code, &message)) {
        reportFormMessage(code, message);
        return 0;
    }
    if (!GetDictEngine()->SetTextUTF16LE(text, count, m_rich))
        return 0;
    return calculateForm();
}

int VTQPDFWidgetTextField::GetDefaultValue(unsigned short* buffer, int capacity) const
{
    return GetDictEngine()->GetDefaultValue(buffer, capacity);
}
void VTQPDFWidgetTextField::SetDefaultValue(unsigned short* text, int count) { GetDictEngine()->SetDefaultValue(text, count); }
int VTQPDFWidgetTextField::IsMultiLine() const { return (GetFieldFlag() & kMultiline) ? 1 : 0; }

void VTQPDFWidgetTextField::SetIsMultiLine(int on)
{
    const int flags = GetFieldFlag();
    const int wanted = on ? (flags | kMultiline) : (flags & ~kMultiline);
    // The flags are written only when the bit really changes, which spares the dictionary a
    // needless edit.
    if (wanted != flags)
        SetFieldFlag(wanted);
}

int VTQPDFWidgetTextField::IsPassword() const { return (GetFieldFlag() & kPassword) ? 1 : 0; }
int VTQPDFWidgetTextField::GetScrollFlag() const { return GetDictEngine()->GetScrollFlag(); }
int VTQPDFWidgetTextField::SetScrollFlag(int on) { return GetDictEngine()->SetScrollFlag(on); }
int VTQPDFWidgetTextField::SetMaxLength(int length) { return GetDictEngine()->SetMaxlen(length); }
void VTQPDFWidgetTextField::RemoveMaxLength() { GetDictEngine()->RemoveMaxlen(); }
int VTQPDFWidgetTextField::GetMaxLength() const { return GetDictEngine()->GetMaxlen(); }
int VTQPDFWidgetTextField::GetFieldMaxLength() const { return GetDictEngine()->GetFieldMaxlen(); }

int VTQPDFWidgetTextField::GetTextFieldSpe() const
{
    const char* kind = GetDictEngine()->GetTextFieldSpe();
    // Either the current or the older mark makes it a date field; no mark at all answers 0.
    return kind && (std::strcmp(kind, vtq::keys::kTextFieldDate) == 0 || std::strcmp(kind, vtq::keys::kTextFieldDateOld) == 0)
               ? 1
               : 0;
}

int VTQPDFWidgetTextField::SetTextFieldSpe(int date) { return GetDictEngine()->SetTextFieldSpe(date); }

VTQ_FREETEXT_DA VTQPDFWidgetTextField::da() const
{
    VTQ_FREETEXT_DA record;
    // The record is cleared after a failed read so that nothing half-filled is written back. The
    // setters then start from Helv with a one-component colour, while GetFontName answers
    // "Helvetica" for such a field without changing it.
    if (!GetFreetextDa(&record)) {
        record = VTQ_FREETEXT_DA{};
        record.fontName = "Helv";
        record.colorComponents = 1;
    }
    return record;
}

std::string VTQPDFWidgetTextField::GetFontName() const
{
    VTQ_FREETEXT_DA record;
    return GetFreetextDa(&record) ? record.fontName : std::string("Helvetica");
}

float VTQPDFWidgetTextField::GetFontSize() const
{
    VTQ_FREETEXT_DA record;
    return GetFreetextDa(&record) ? record.fontSize : 0;
}

int VTQPDFWidgetTextField::GetFontRGBColor(double* r, double* g, double* b) const
{
    VTQ_FREETEXT_DA record;
    const int ok = GetFreetextDa(&record);
    // The colour is written only if all three pointers are given, as zeros when there is no /DA;
    // the return value tells that case from real black.
    if (r && g && b) {
        *r = ok ? record.color[0] : 0;
        *g = ok ? record.color[1] : 0;
        *b = ok ? record.color[2] : 0;
    }
    return ok;
}

int VTQPDFWidgetTextField::SetFontName(char* name)
{
    // Starting from the present record keeps the size and colour, which share the one /DA string
    // with the font name.
    VTQ_FREETEXT_DA record = da();
    record.fontName = name ? name : "";
    return SetFreetextDa(record);
}

int VTQPDFWidgetTextField::SetFontSize(double size)
{
    VTQ_FREETEXT_DA record = da();
    record.fontSize = static_cast<float>(size);
    return SetFreetextDa(record);
}

int VTQPDFWidgetTextField::SetFontRGBColor(double r, double g, double b)
{
    VTQ_FREETEXT_DA record = da();
    record.color[0] = static_cast<float>(r);
    record.color[1] = static_cast<float>(g);
    record.color[2] = static_cast<float>(b);
    // The count must go along with the values: a record that held one grey component would
    // otherwise not be marked as RGB.
    record.colorComponents = 3;
    return SetFreetextDa(record);
}

// The rich-text note is passed on so that the reset treats the value in the same form as GetText
// and SetText do.
int VTQPDFWidgetTextField::ResetForm() { return GetDictEngine()->ResetTextField(m_rich); }
