#include "core/appearance/VTQAPEntries.h"

#include "core/annots/VTQPDFDictEngineFX.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using vtq::guarded;

namespace {

std::string textOf(fz_context* ctx, pdf_obj* obj)
{
    if (pdf_is_name(ctx, obj))
        return pdf_to_name(ctx, obj);
    if (pdf_is_string(ctx, obj))
        return pdf_to_text_string(ctx, obj);
    return {};
}

// The integer part of a number; a real is cut towards zero.
int integerOf(fz_context* ctx, pdf_obj* obj)
{
    return pdf_is_int(ctx, obj) ? pdf_to_int(ctx, obj) : int(pdf_to_real(ctx, obj));
}

}  // namespace

VTQAPEntries::VTQAPEntries(pdf_document* document, pdf_obj* dict, std::shared_ptr<VTQPDFDictEngine> engine)
    : m_doc(document), m_dict(dict), m_engine(std::move(engine))
{
    if (!m_engine)
        m_engine = std::make_shared<VTQPDFDictEngineFX>(dict, document);
}

int VTQAPEntries::SetRect(const _VTQ_RECT* rect) const
{
    if (!rect)
        return 0;
    _VTQ_RECT copy = *rect;
    return m_engine->SetRect(&copy);
}

std::string VTQAPEntries::GetIconName() const
{
    const char* name = m_engine->GetIconName();
    return name ? name : "";
}

std::string VTQAPEntries::GetContents() const { return GetNameOrString("Contents"); }

bool VTQAPEntries::Has(const char* key) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return false;
    volatile bool has = false;
    guarded(ctx, [&] { has = pdf_dict_gets(ctx, m_dict, key) != nullptr; });
    return has;
}

int VTQAPEntries::GetInteger(const char* key, int fallback) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return fallback;
    volatile int value = fallback;
    guarded(ctx, [&] {
        pdf_obj* obj = pdf_dict_gets(ctx, m_dict, key);
        if (pdf_is_number(ctx, obj))
            value = integerOf(ctx, obj);
        else if (pdf_is_bool(ctx, obj))
            value = pdf_to_bool(ctx, obj) ? 1 : 0;
    });
    return value;
}

float VTQAPEntries::GetNumber(const char* key, float fallback) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return fallback;
    volatile float value = fallback;
    guarded(ctx, [&] {
        pdf_obj* obj = pdf_dict_gets(ctx, m_dict, key);
        if (pdf_is_number(ctx, obj))
            value = pdf_to_real(ctx, obj);
    });
    return value;
}

std::string VTQAPEntries::GetNameOrString(const char* key) const
{
    fz_context* ctx = vtq::ctx();
    std::string text;
    if (!ctx || !m_dict)
        return text;
    guarded(ctx, [&] { text = textOf(ctx, pdf_dict_gets(ctx, m_dict, key)); });
    return text;
}

void VTQAPEntries::SetName(const char* key, const char* value) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return;
    guarded(ctx, [&] { pdf_dict_puts_drop(ctx, m_dict, key, pdf_new_name(ctx, value)); });
}

pdf_obj* VTQAPEntries::GetDictEntry(const char* key) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return nullptr;
    pdf_obj* volatile found = nullptr;
    guarded(ctx, [&] {
        pdf_obj* obj = pdf_dict_gets(ctx, m_dict, key);
        if (pdf_is_dict(ctx, obj))
            found = obj;
    });
    return found;
}
