/*
 * Ties form-field widgets to the document's /AcroForm and translates their styles, colours and
 * names to and from dictionary entries. Putting a widget on a page and entering its field in
 * /Fields are separate calls; the second climbs to the top field, except for radio buttons, which
 * the dictionary engine handles. Plain accessors hand over to that engine, while the border,
 * check, colour and count methods add a mapping of their own. Direct MuPDF calls run inside
 * vtq::guarded, and locals assigned there and read afterwards are volatile so that a raised error,
 * which unwinds by longjmp, leaves them defined.
 */
#include "core/forms/VTQPDFWidget.h"

#include "core/annots/VTQFieldChain.h"
#include "core/annots/VTQPDFDictEngineFX.h"
#include "core/appearance/VTQCompositeFont.h"
#include "core/appearance/VTQDocumentFaces.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQFieldObjects.h"
#include "core/forms/VTQFormHost.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdio>

using namespace vtq::fields;

VTQPDFWidget::VTQPDFWidget(VTQPDFDocument* document) : VTQPDFAnnotation(document, VTQ_ANNOTATION_WIDGET)
{
}

VTQPDFWidget::VTQPDFWidget(VTQPDFPage* page, int index) : VTQPDFAnnotation(page, index)
{
    // The base method is named explicitly because this class's own GetWidgetType only returns
    // m_widgetType, which is still unknown at this point.
    if (IsValid())
        m_widgetType = static_cast<vtq_widget_type>(VTQPDFAnnotation::GetWidgetType());
}

VTQPDFWidget::VTQPDFWidget(const VTQPDFWidget& source) : VTQPDFAnnotation(source), m_widgetType(source.m_widgetType)
{
}

VTQPDFWidget::VTQPDFWidget(const VTQPDFAnnotation& source) : VTQPDFAnnotation(source) {}

VTQPDFWidget::~VTQPDFWidget() = default;

namespace {

using vtq::annots::kMaxFieldDepth;

// The top-level field a widget belongs to: the last dictionary of its /Parent chain.
pdf_obj* topField(fz_context* ctx, pdf_obj* widget)
{
    // Object numbers already visited, so that a /Parent chain that loops ends the climb. With
    // widget 12 under 9 and 9 under 12, the first step moves to 9, the second finds 12 in the list
    // and returns 9.
    int seen[kMaxFieldDepth];
    pdf_obj* field = widget;
    for (int depth = 0; depth < kMaxFieldDepth; ++depth) {
        seen[depth] = pdf_to_num(ctx, field);
        pdf_obj* parent = pdf_dict_get(ctx, field, PDF_NAME(Parent));
        // The climb goes on only through indirect dictionaries, since /Fields refers to a field by
        // its object number. A direct or missing parent makes the current field the top.
        if (!pdf_is_dict(ctx, parent) || !pdf_is_indirect(ctx, parent))
            return field;
        for (int i = 0; i <= depth; ++i)
            if (seen[i] == pdf_to_num(ctx, parent))
                return field;
        field = parent;
    }
    // A chain longer than kMaxFieldDepth ends here, with the ancestor reached so far.
    return field;
}

// Appends a reference to object `number` unless the array already holds one. Returns 1 only when
// the push went through; a duplicate or a raised error gives 0.
int appendReference(pdf_document* doc, pdf_obj* fields, int number)
{
    fz_context* ctx = vtq::ctx();
    volatile int added = 0;
    vtq::guarded(ctx, [&] {
        for (int i = 0; i < pdf_array_len(ctx, fields); ++i)
            if (pdf_to_num(ctx, pdf_array_get(ctx, fields, i)) == number)
                return;
        // The array takes over the new reference, so there is nothing to drop afterwards.
        pdf_array_push_drop(ctx, fields, pdf_new_indirect(ctx, doc, number, 0));
        added = 1;
    });
    return added;
}

// The /Fields array of the form, made indirect when missing.
pdf_obj* fieldList(pdf_document* doc)
{
    pdf_obj* form = acroForm(doc, true);
    pdf_obj* fields = entry(form, "Fields");
    if (isArray(fields))
        return fields;
    pdf_obj* fresh = newIndirectArray(doc);
    if (!fresh)
        return nullptr;
    setEntry(form, "Fields", fresh);
    // The form entry keeps the array alive, so the local reference is released and the array is
    // read back from the form. Callers must not drop the result.
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, fresh); });
    return entry(form, "Fields");
}

}  // namespace

int VTQPDFWidget::AddToPage(VTQPDFPage* page)
{
    if (!VTQPDFAnnotation::AddToPage(page))
        return 0;
    // Reached only once the base has placed the annotation. The result returned is that of
    // AddFields, not of the placement.
    LoadPopup();
    return GetDictEngine()->AddFields();
}

int VTQPDFWidget::AddToAcroFormFields()
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* widget = GetDict();
    if (!ctx || !widget || !GetDocument() || !GetDocument()->GetDocument())
        return 0;
    if (m_widgetType == VTQ_WIDGET_RADIOBUTTON)
        return GetDictEngine()->AddToAcroFormFields_RadioBtn();
    pdf_document* doc = GetDocument()->GetDocument();
    if (!isIndirect(widget) || !nameIs(entry(widget, "Subtype"), "Widget"))
        return 0;
    // Starts as the widget itself, so if the climb raises, the widget is what gets listed.
    pdf_obj* volatile field = widget;
    vtq::guarded(ctx, [&] { field = topField(ctx, widget); });
    pdf_obj* fields = fieldList(doc);
    return fields ? appendReference(doc, fields, objectNumber(field)) : 0;
}

int VTQPDFWidget::AddToFields()
{
    pdf_obj* widget = GetDict();
    if (!widget || !isIndirect(widget) || !GetDocument() || !GetDocument()->GetDocument())
        return 0;
    pdf_document* doc = GetDocument()->GetDocument();
    // Unlike AddToAcroFormFields, this neither climbs /Parent nor treats radio buttons apart.
    pdf_obj* fields = fieldList(doc);
    return fields ? appendReference(doc, fields, objectNumber(widget)) : 0;
}

int VTQPDFWidget::ResetForm() { return 0; }

VTQPDFAction VTQPDFWidget::GetButtonAction() const
{
    pdf_obj* action = entry(GetDict(), "A");
    return isDict(action) ? VTQPDFAction(action) : VTQPDFAction::Empty();
}

// ---- forwarding ----

const char* VTQPDFWidget::GetFieldType() const { return GetDictEngine()->GetFieldType(); }
void VTQPDFWidget::SetFieldType(const char* type) { GetDictEngine()->SetFieldType(type); }
int VTQPDFWidget::GetFieldFlag() const { return GetDictEngine()->GetFieldFlag(); }
int VTQPDFWidget::SetFieldFlag(int flags) { return GetDictEngine()->SetFieldFlag(flags); }
int VTQPDFWidget::GetFieldFlagOfOneBit(int mask) const { return GetDictEngine()->GetFieldFlagOfOneBit(mask); }
int VTQPDFWidget::SetFieldFlagOfOneBit(int mask, int on) { return GetDictEngine()->SetFieldFlagOfOneBit(mask, on); }
int VTQPDFWidget::GetRequiredFlag() const { return GetDictEngine()->GetRequiredFlag(); }
int VTQPDFWidget::SetRequiredFlag(int on) { return GetDictEngine()->SetRequiredFlag(on); }
int VTQPDFWidget::GetFieldName(unsigned short* buffer, int capacity) const
{
    return GetDictEngine()->GetFieldName(buffer, capacity);
}
int VTQPDFWidget::SetFieldName(unsigned short* text, int count) { return GetDictEngine()->SetFieldName(text, count); }
int VTQPDFWidget::SetFieldName(const char* utf8) { return GetDictEngine()->SetFieldName(utf8); }
int VTQPDFWidget::RenameField(unsigned short* text, int count) { return GetDictEngine()->RenameField(text, count); }
int VTQPDFWidget::GetToolTips(unsigned short* buffer, int capacity) const
{
    return GetDictEngine()->GetToolTips(buffer, capacity);
}
void VTQPDFWidget::SetToolTips(unsigned short* text, int count) { GetDictEngine()->SetToolTips(text, count); }
int VTQPDFWidget::GetWidgetBgRGBColor(float* r, float* g, float* b) const
{
    return GetDictEngine()->GetWidgetBgRGBColor(r, g, b);
}
int VTQPDFWidget::SetWidgetBgRGBColor(float r, float g, float b) { return GetDictEngine()->SetWidgetBgRGBColor(r, g, b); }
int VTQPDFWidget::ClearWidgetBgRGBColor() { return GetDictEngine()->ClearWidgetBgRGBColor(); }
int VTQPDFWidget::GetWidgetBorderRGBColor(float* r, float* g, float* b) const
{
    return GetDictEngine()->GetWidgetBorderRGBColor(r, g, b);
}
int VTQPDFWidget::SetWidgetBorderRGBColor(float r, float g, float b)
{
    return GetDictEngine()->SetWidgetBorderRGBColor(r, g, b);
}
int VTQPDFWidget::ClearWidgetBorderRGBColor() { return GetDictEngine()->ClearWidgetBorderRGBColor(); }
int VTQPDFWidget::GetTabIndex() const { return GetDictEngine()->GetTabIndex(); }
int VTQPDFWidget::IsExistFieldName(std::string utf8) const { return GetDictEngine()->IsExistFieldName(utf8); }

// ---- border and check styles ----

namespace {

// The position of a character is its enum value, in both strings, so their order must follow the
// enums. Border style 2 is stored as B, and VTQ_CHECK_SQUARE, 4, is stored as n.
constexpr char kBorderNames[] = "SDBIU";
constexpr char kCheckCharacters[] = "4l8unH";

}  // namespace

vtq_border_style VTQPDFWidget::GetWidgetBorderStyle() const
{
    const char* name = GetDictEngine()->GetWidgetBorderStyle();
    // Only one-character names are looked up; a missing, longer or unknown name reads as solid.
    if (!name || !name[0] || name[1])
        return VTQ_BORDER_SOLID;
    for (int i = 0; i < 5; ++i)
        if (kBorderNames[i] == name[0])
            return static_cast<vtq_border_style>(i);
    return VTQ_BORDER_SOLID;
}

int VTQPDFWidget::SetWidgetBorderStyle(vtq_border_style style)
{
    // Style 0 and values out of range are both written as S, so the index never leaves
    // kBorderNames.
    const char name[2] = {style >= 1 && style <= 4 ? kBorderNames[style] : 'S', 0};
    return GetDictEngine()->SetWidgetBorderStyle(name);
}

vtq_check_style VTQPDFWidget::GetWidgetCheckStyle() const
{
    const char* mark = GetDictEngine()->GetCheckStyle();
    if (!mark || !mark[0] || mark[1])
        return VTQ_CHECK_CHECK;
    for (int i = 0; i < 6; ++i)
        if (kCheckCharacters[i] == mark[0])
            return static_cast<vtq_check_style>(i);
    return VTQ_CHECK_CHECK;
}

int VTQPDFWidget::SetWidgetCheckStyle(vtq_check_style style)
{
    // Values outside 1 to 5 are written as the check mark, the same default the getter falls back
    // on.
    const char mark[2] = {style >= 1 && style <= 5 ? kCheckCharacters[style] : '4', 0};
    return GetDictEngine()->SetCheckStyle(mark);
}

int VTQPDFWidget::GetWidgetCheckColor(float* r, float* g, float* b) const
{
    VTQ_FREETEXT_DA da;
    const int ok = GetFreetextDa(&da);
    // Without a readable /DA the outputs are set to black and the result is 0. If one pointer is
    // null, none of the three is written.
    if (r && g && b) {
        *r = ok ? da.color[0] : 0;
        *g = ok ? da.color[1] : 0;
        *b = ok ? da.color[2] : 0;
    }
    return ok && r && g && b ? 1 : 0;
}

int VTQPDFWidget::SetWidgetCheckColor(float r, float g, float b)
{
    VTQ_FREETEXT_DA da;
    // The /DA is read, changed and written back, so an existing font and size survive a change of
    // colour.
    if (!GetFreetextDa(&da) || da.fontName.empty()) {
        // A widget without /DA gets the standard font at automatic size.
        da.fontName = "Helv";
        da.fontSize = 0;
    }
    da.color[0] = r;
    da.color[1] = g;
    da.color[2] = b;
    da.colorComponents = 3;
    return SetFreetextDa(da);
}

int VTQPDFWidget::GetWidgetCount(vtq_widget_type type) const
{
    if (!GetDocument() || !GetDocument()->GetDocument())
        return 0;
    pdf_obj* fields = entry(acroForm(GetDocument()->GetDocument(), false), "Fields");
    const int n = arrayLength(fields);
    if (n == 0)
        return 1;
    // Counting starts at 1, which makes the result usable as the number of the next field. A group
    // with three kids and a single-widget field of the same kind give 1 + 3 + 1 = 5.
    int count = 1;
    for (int i = 0; i < n; ++i) {
        pdf_obj* field = arrayItem(fields, i);
        if (!isDict(field))
            continue;
        const std::string ft = bytesOf(entry(field, "FT"));
        const vtq_widget_type kind =
            VTQPDFDictEngineFX::WidgetType(ft.empty() ? nullptr : ft.c_str(), intOf(entry(field, "Ff")));
        if (kind != type)
            continue;
        // A field with /Kids counts once per entry in that array, so an empty array adds nothing;
        // a field without it is its own single widget.
        pdf_obj* kids = entry(field, "Kids");
        count += isArray(kids) ? arrayLength(kids) : 1;
    }
    return count;
}

void VTQPDFWidget::nameCopy(const char* prefix, vtq_widget_type type)
{
    char name[64];
    // With two single-widget fields of the kind listed, a prefix "Text" gives "Text3". The prefix
    // must leave room for the number in the 63 characters available.
    std::snprintf(name, sizeof name, "%s%d", prefix, GetWidgetCount(type));
    SetFieldName(name);
}

void VTQPDFWidget::reportFormMessage(int code, const std::string& message) const
{
    if (VTQFormHost* host = VTQGetFormHost(GetDocument()))
        host->OnFormMessage(code, message);
}

int VTQPDFWidget::calculateForm() const
{
    VTQFormHost* host = VTQGetFormHost(GetDocument());
    return host ? host->CalculateForm() : 1;
}

pdf_obj* AddFont(pdf_document* document, const char* path, const char* name)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !path || !name)
        return nullptr;
    // Opening the file first means an unreadable path returns before the form is created or
    // changed.
    if (FILE* file = std::fopen(path, "rb"))
        std::fclose(file);
    else
        return nullptr;
    pdf_obj* form = acroForm(document, true);
    pdf_obj* fonts = ensureDict(ensureDict(form, "DR"), "Font");
    if (!fonts)
        return nullptr;
    // The name decides: a font already registered under it is returned as it is, even when `path`
    // names another file.
    pdf_obj* existing = entry(fonts, name);
    if (isDict(existing))
        return existing;
    // A default appearance is supplied only when the form has none; an existing one is left alone.
    if (bytesOf(entry(form, "DA")).empty())
        setBytes(form, "DA", "0 0 0 rg /Helvetica 14 Tf 0 0 0 RG");
    fz_font* volatile font = nullptr;
    // A TrueType or OpenType face is one of the document's faces, embedded as the glyphs its
    // fields show; other programs (Type 1) go in whole.
    pdf_obj* volatile dict = VTQDocumentFaces::FontForFile(document, path, 0);
    const bool ok = vtq::guarded(ctx, [&] {
        if (!dict) {
            font = VTQLoadFaceAlone(ctx, path, 0);
            dict = pdf_add_cid_font(ctx, document, font);
        }
        pdf_dict_puts(ctx, fonts, name, dict);
    });
    // Runs after success and failure alike. pdf_dict_puts takes its own reference, so the local
    // one is released here; `font` is null unless the fallback loaded it, and MuPDF's drop
    // functions accept null.
    vtq::guarded(ctx, [&] {
        fz_drop_font(ctx, font);
        pdf_drop_obj(ctx, dict);
    });
    // Read back from the resources because the local reference is gone; the dictionary belongs to
    // the form and the caller must not drop it.
    return ok ? entry(fonts, name) : nullptr;
}
