// The dictionary engine's construction, the helpers its entry groups share, and the common
// annotation entries (subtype, rectangle, flags, contents, dates, author, names, colours and
// opacities) with the widget kind.

#include "core/annots/VTQPDFDictEngineFX.h"

#include "core/annots/VTQFieldChain.h"
#include "core/forms/VTQFieldObjects.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>

namespace {

const char kEmpty[] = "";

pdf_obj* lookup(fz_context* ctx, pdf_obj* dict, pdf_obj* key) { return pdf_dict_get(ctx, dict, key); }
pdf_obj* lookup(fz_context* ctx, pdf_obj* dict, const char* key) { return pdf_dict_gets(ctx, dict, key); }
void store(fz_context* ctx, pdf_obj* dict, pdf_obj* key, pdf_obj* value) { pdf_dict_put_drop(ctx, dict, key, value); }
void store(fz_context* ctx, pdf_obj* dict, const char* key, pdf_obj* value) { pdf_dict_puts_drop(ctx, dict, key, value); }
void storeKept(fz_context* ctx, pdf_obj* dict, pdf_obj* key, pdf_obj* value) { pdf_dict_put(ctx, dict, key, value); }
void storeKept(fz_context* ctx, pdf_obj* dict, const char* key, pdf_obj* value) { pdf_dict_puts(ctx, dict, key, value); }
void erase(fz_context* ctx, pdf_obj* dict, pdf_obj* key) { pdf_dict_del(ctx, dict, key); }
void erase(fz_context* ctx, pdf_obj* dict, const char* key) { pdf_dict_dels(ctx, dict, key); }

}  // namespace

VTQPDFDictEngineFX::VTQPDFDictEngineFX(pdf_obj* dict, pdf_document* doc)
    : m_doc(doc)
{
    fz_context* ctx = vtq::ctx();
    if (ctx && dict)
        m_dict = pdf_keep_obj(ctx, dict);
}

VTQPDFDictEngineFX::~VTQPDFDictEngineFX()
{
    if (m_dict)
        if (fz_context* ctx = vtq::ctx())
            pdf_drop_obj(ctx, m_dict);
}

fz_context* VTQPDFDictEngineFX::context() const
{
    return m_dict ? vtq::ctx() : nullptr;
}

// ---- helpers ----

template <typename Key>
const char* VTQPDFDictEngineFX::rawText(Key key)
{
    fz_context* ctx = context();
    if (!ctx)
        return nullptr;
    const char* volatile text = kEmpty;
    vtq::guarded(ctx, [&] {
        pdf_obj* value = lookup(ctx, m_dict, key);
        if (pdf_is_string(ctx, value))
            text = pdf_to_str_buf(ctx, value);
        else if (pdf_is_name(ctx, value))
            text = pdf_to_name(ctx, value);
    });
    return text;
}

template <typename Key>
std::u16string VTQPDFDictEngineFX::decodedText(Key key, bool* present)
{
    if (present)
        *present = false;
    fz_context* ctx = context();
    if (!ctx)
        return {};
    const char* volatile bytes = nullptr;
    volatile size_t length = 0;
    if (!vtq::guarded(ctx, [&] {
            pdf_obj* value = lookup(ctx, m_dict, key);
            if (pdf_is_string(ctx, value)) {
                bytes = pdf_to_str_buf(ctx, value);
                length = pdf_to_str_len(ctx, value);
            } else if (pdf_is_name(ctx, value)) {
                bytes = pdf_to_name(ctx, value);
                length = std::strlen(pdf_to_name(ctx, value));
            }
        }) ||
        !bytes)
        return {};
    if (present)
        *present = true;
    return vtq::nav::decodeTextString(bytes, length);
}

template <typename Key>
std::string VTQPDFDictEngineFX::decodedUTF8(Key key, bool* present)
{
    const std::u16string text = decodedText(key, present);
    std::string utf8 = vtq::nav::utf8FromUTF16(reinterpret_cast<const unsigned short*>(text.data()), text.size());
    utf8.resize(strnlen(utf8.c_str(), utf8.size()));
    return utf8;
}

const char* VTQPDFDictEngineFX::keepText(std::string text)
{
    m_text = std::move(text);
    return m_text.c_str();
}

template <typename Key>
int VTQPDFDictEngineFX::putText(Key key, const std::u16string& text)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    pdf_obj* value = vtq::nav::newTextString(text);
    if (!value)
        return 0;
    return vtq::guarded(ctx, [&] { store(ctx, m_dict, key, value); }) ? 1 : 0;
}

template <typename Key>
int VTQPDFDictEngineFX::putRawString(Key key, const char* bytes, size_t length)
{
    fz_context* ctx = context();
    if (!ctx || !bytes)
        return 0;
    return vtq::guarded(ctx, [&] { store(ctx, m_dict, key, pdf_new_string(ctx, bytes, length)); }) ? 1 : 0;
}

template <typename Key>
int VTQPDFDictEngineFX::putName(Key key, const char* name)
{
    fz_context* ctx = context();
    if (!ctx || !name)
        return 0;
    return vtq::guarded(ctx, [&] { store(ctx, m_dict, key, pdf_new_name(ctx, name)); }) ? 1 : 0;
}

template <typename Key>
int VTQPDFDictEngineFX::putInt(Key key, int value)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] { store(ctx, m_dict, key, pdf_new_int(ctx, value)); }) ? 1 : 0;
}

template <typename Key>
int VTQPDFDictEngineFX::putReal(Key key, float value)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] { store(ctx, m_dict, key, pdf_new_real(ctx, value)); }) ? 1 : 0;
}

template <typename Key>
int VTQPDFDictEngineFX::putBool(Key key, bool value)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] { storeKept(ctx, m_dict, key, value ? PDF_TRUE : PDF_FALSE); }) ? 1 : 0;
}

template <typename Key>
int VTQPDFDictEngineFX::removeKey(Key key)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] { erase(ctx, m_dict, key); }) ? 1 : 0;
}

template <typename Key>
int VTQPDFDictEngineFX::getNumber(Key key, float* value)
{
    fz_context* ctx = context();
    if (!ctx || !value)
        return 0;
    volatile int found = 0;
    volatile float read = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* entry = lookup(ctx, m_dict, key);
        if (pdf_is_number(ctx, entry)) {
            read = pdf_to_real(ctx, entry);
            found = 1;
        }
    });
    if (found)
        *value = read;
    return found;
}

template <typename Key>
int VTQPDFDictEngineFX::getColor(Key key, float* r, float* g, float* b)
{
    fz_context* ctx = context();
    if (!ctx || !r || !g || !b)
        return 0;
    float rgb[3] = {0, 0, 0};
    volatile int found = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* array = lookup(ctx, m_dict, key);
        if (!pdf_is_array(ctx, array) || pdf_array_len(ctx, array) != 3)
            return;
        for (int i = 0; i < 3; ++i)
            rgb[i] = pdf_array_get_real(ctx, array, i);
        found = 1;
    });
    if (!found)
        rgb[0] = rgb[1] = rgb[2] = 0;
    *r = rgb[0];
    *g = rgb[1];
    *b = rgb[2];
    return found;
}

template <typename Key>
int VTQPDFDictEngineFX::setColor(Key key, float r, float g, float b)
{
    const float rgb[3] = {r, g, b};
    return putNumbers(key, rgb, 3, true);
}

template <typename Key>
int VTQPDFDictEngineFX::putNumbers(Key key, const float* values, size_t count, bool refill)
{
    fz_context* ctx = context();
    if (!ctx || (count > 0 && !values) || count > (size_t(1) << 26))
        return 0;
    return vtq::guarded(ctx, [&] {
        pdf_obj* array = refill ? lookup(ctx, m_dict, key) : nullptr;
        if (pdf_is_array(ctx, array)) {
            // The same array stays in place: whoever refers to it sees the new values.
            array = pdf_resolve_indirect(ctx, array);
            for (int i = pdf_array_len(ctx, array) - 1; i >= 0; --i)
                pdf_array_delete(ctx, array, i);
        } else {
            array = pdf_new_array(ctx, m_doc, static_cast<int>(count));
            store(ctx, m_dict, key, array);
        }
        for (size_t i = 0; i < count; ++i)
            pdf_array_push_real(ctx, array, values[i]);
    }) ? 1 : 0;
}

template <typename Key>
int VTQPDFDictEngineFX::getRectEntry(Key key, _VTQ_RECT* rect)
{
    fz_context* ctx = context();
    if (!ctx || !rect)
        return 0;
    float v[4] = {0, 0, 0, 0};
    vtq::guarded(ctx, [&] {
        pdf_obj* array = lookup(ctx, m_dict, key);
        if (pdf_array_len(ctx, array) != 4)
            return;
        for (int i = 0; i < 4; ++i)
            v[i] = pdf_array_get_real(ctx, array, i);
    });
    rect->left = v[0];
    rect->bottom = v[1];
    rect->right = v[2];
    rect->top = v[3];
    return 1;
}

template <typename Key>
int VTQPDFDictEngineFX::getUTF16LE(Key key, unsigned short* buffer, int capacity)
{
    if (!context())
        return 0;
    const std::u16string text = decodedText(key, nullptr);
    const unsigned long room = capacity > 0 ? static_cast<unsigned long>(capacity) * 2 : 0;
    return static_cast<int>(vtq::nav::copyUTF16LE(text, buffer, room));
}

template <typename Key>
int VTQPDFDictEngineFX::setUTF16LE(Key key, const unsigned short* text, int count)
{
    if (!context() || count < 0 || (count > 0 && !text))
        return 0;
    const std::u16string units(reinterpret_cast<const char16_t*>(text), reinterpret_cast<const char16_t*>(text) + count);
    return putText(key, units);
}

pdf_obj* VTQPDFDictEngineFX::addStream(fz_context* ctx, const void* data, size_t size, pdf_obj* dict)
{
    return vtq::fields::newStreamObject(ctx, m_doc, data, size, dict);
}

// ---- common entries ----

const char* VTQPDFDictEngineFX::GetSubtype() { return rawText(PDF_NAME(Subtype)); }

int VTQPDFDictEngineFX::GetRect(_VTQ_RECT* rect) { return getRectEntry(PDF_NAME(Rect), rect); }

int VTQPDFDictEngineFX::SetRect(_VTQ_RECT* rect)
{
    if (!rect)
        return 0;
    const float v[4] = {rect->left, rect->bottom, rect->right, rect->top};
    return putNumbers(PDF_NAME(Rect), v, 4, true);
}

int VTQPDFDictEngineFX::GetFlag(int* flags)
{
    fz_context* ctx = context();
    if (!ctx || !flags)
        return 0;
    volatile int value = 0;
    if (!vtq::guarded(ctx, [&] { value = vtq::nav::clampedInt(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(F))); }))
        return 0;
    *flags = value;
    return 1;
}

int VTQPDFDictEngineFX::SetFlag(int flags) { return putInt(PDF_NAME(F), flags); }

const char* VTQPDFDictEngineFX::GetContents() { return rawText(PDF_NAME(Contents)); }

int VTQPDFDictEngineFX::SetContents(const char* utf8)
{
    return putText(PDF_NAME(Contents), vtq::nav::utf16FromUTF8(utf8 ? utf8 : ""));
}

int VTQPDFDictEngineFX::GetContentsUTF16LE(unsigned short* buffer, int capacity)
{
    return getUTF16LE(PDF_NAME(Contents), buffer, capacity);
}

int VTQPDFDictEngineFX::SetContentsUTF16LE(unsigned short* text, int count)
{
    return setUTF16LE(PDF_NAME(Contents), text, count);
}

int VTQPDFDictEngineFX::GetRGBColor(float* r, float* g, float* b) { return getColor(PDF_NAME(C), r, g, b); }
int VTQPDFDictEngineFX::SetRGBColor(float r, float g, float b) { return setColor(PDF_NAME(C), r, g, b); }
int VTQPDFDictEngineFX::ClearRGBColor() { return removeKey(PDF_NAME(C)); }

int VTQPDFDictEngineFX::SetCreationDate(const char* date)
{
    return date ? putRawString(PDF_NAME(CreationDate), date, std::strlen(date)) : 0;
}

const char* VTQPDFDictEngineFX::GetCreationDate() { return rawText(PDF_NAME(CreationDate)); }

int VTQPDFDictEngineFX::SetRecentlyModifyDate(const char* date)
{
    return date ? putRawString(PDF_NAME(M), date, std::strlen(date)) : 0;
}

const char* VTQPDFDictEngineFX::GetRecentlyModifyDate() { return rawText(PDF_NAME(M)); }

int VTQPDFDictEngineFX::SetTitle(const char* utf8)
{
    return utf8 ? putText(PDF_NAME(T), vtq::nav::utf16FromUTF8(utf8)) : 0;
}

const char* VTQPDFDictEngineFX::GetTitle() { return rawText(PDF_NAME(T)); }

int VTQPDFDictEngineFX::SetTitleUTF16LE(unsigned short* text, int count) { return setUTF16LE(PDF_NAME(T), text, count); }

int VTQPDFDictEngineFX::GetTitleUTF16LE(unsigned short* buffer, int capacity)
{
    return getUTF16LE(PDF_NAME(T), buffer, capacity);
}

int VTQPDFDictEngineFX::SetName(const char* name)
{
    return name ? putRawString("NM", name, std::strlen(name)) : 0;
}

const char* VTQPDFDictEngineFX::GetName() { return rawText("NM"); }

int VTQPDFDictEngineFX::SetIconName(const char* name) { return putName(PDF_NAME(Name), name); }

const char* VTQPDFDictEngineFX::GetIconName() { return rawText(PDF_NAME(Name)); }

int VTQPDFDictEngineFX::SetTransparency(float opacity) { return putReal(PDF_NAME(CA), opacity); }
int VTQPDFDictEngineFX::GetTransparency(float* opacity) { return getNumber(PDF_NAME(CA), opacity); }

int VTQPDFDictEngineFX::SetFilledRGBColor(float r, float g, float b) { return setColor(PDF_NAME(IC), r, g, b); }
int VTQPDFDictEngineFX::GetFilledRGBColor(float* r, float* g, float* b) { return getColor(PDF_NAME(IC), r, g, b); }
int VTQPDFDictEngineFX::ClearFilledRGBColor() { return removeKey(PDF_NAME(IC)); }

int VTQPDFDictEngineFX::SetFilledTransparency(float opacity) { return putReal(PDF_NAME(ca), opacity); }
int VTQPDFDictEngineFX::GetFilledTransparency(float* opacity) { return getNumber(PDF_NAME(ca), opacity); }
int VTQPDFDictEngineFX::ClearFilledTransparency() { return removeKey(PDF_NAME(ca)); }

vtq_widget_type VTQPDFDictEngineFX::WidgetType(const char* fieldType, int flags)
{
    if (!fieldType)
        return VTQ_WIDGET_UNKNOWN;
    if (std::strcmp(fieldType, "Btn") == 0)
        return (flags & 0x8000) ? VTQ_WIDGET_RADIOBUTTON : (flags & 0x10000) ? VTQ_WIDGET_PUSHBUTTON : VTQ_WIDGET_CHECKBOX;
    if (std::strcmp(fieldType, "Tx") == 0)
        return VTQ_WIDGET_TEXTFIELD;
    if (std::strcmp(fieldType, "Ch") == 0)
        return (flags & 0x20000) ? VTQ_WIDGET_COMBOBOX : VTQ_WIDGET_LISTBOX;
    if (std::strcmp(fieldType, "Sig") == 0)
        return VTQ_WIDGET_SIGNATURE;
    return VTQ_WIDGET_UNKNOWN;
}

vtq_widget_type VTQPDFDictEngineFX::GetwigetType()
{
    fz_context* ctx = context();
    if (!ctx)
        return VTQ_WIDGET_UNKNOWN;
    // Field type and flags are inherited through /Parent.
    const char* volatile type = nullptr;
    volatile int flags = 0;
    if (!vtq::guarded(ctx, [&] {
            pdf_obj* ft = vtq::annots::inheritedFieldEntry(ctx, m_dict, PDF_NAME(FT));
            if (pdf_is_name(ctx, ft))
                type = pdf_to_name(ctx, ft);
            flags = vtq::nav::clampedInt(ctx, vtq::annots::inheritedFieldEntry(ctx, m_dict, PDF_NAME(Ff)));
        }))
        return VTQ_WIDGET_UNKNOWN;
    return WidgetType(type, flags);
}

// The helpers for both kinds of key.
template const char* VTQPDFDictEngineFX::rawText<pdf_obj*>(pdf_obj* key);
template const char* VTQPDFDictEngineFX::rawText<const char*>(const char* key);
template std::u16string VTQPDFDictEngineFX::decodedText<pdf_obj*>(pdf_obj* key, bool* present);
template std::u16string VTQPDFDictEngineFX::decodedText<const char*>(const char* key, bool* present);
template std::string VTQPDFDictEngineFX::decodedUTF8<pdf_obj*>(pdf_obj* key, bool* present);
template std::string VTQPDFDictEngineFX::decodedUTF8<const char*>(const char* key, bool* present);
template int VTQPDFDictEngineFX::putText<pdf_obj*>(pdf_obj* key, const std::u16string& text);
template int VTQPDFDictEngineFX::putText<const char*>(const char* key, const std::u16string& text);
template int VTQPDFDictEngineFX::putRawString<pdf_obj*>(pdf_obj* key, const char* bytes, size_t length);
template int VTQPDFDictEngineFX::putRawString<const char*>(const char* key, const char* bytes, size_t length);
template int VTQPDFDictEngineFX::putName<pdf_obj*>(pdf_obj* key, const char* name);
template int VTQPDFDictEngineFX::putName<const char*>(const char* key, const char* name);
template int VTQPDFDictEngineFX::putInt<pdf_obj*>(pdf_obj* key, int value);
template int VTQPDFDictEngineFX::putInt<const char*>(const char* key, int value);
template int VTQPDFDictEngineFX::putReal<pdf_obj*>(pdf_obj* key, float value);
template int VTQPDFDictEngineFX::putReal<const char*>(const char* key, float value);
template int VTQPDFDictEngineFX::putBool<pdf_obj*>(pdf_obj* key, bool value);
template int VTQPDFDictEngineFX::putBool<const char*>(const char* key, bool value);
template int VTQPDFDictEngineFX::removeKey<pdf_obj*>(pdf_obj* key);
template int VTQPDFDictEngineFX::removeKey<const char*>(const char* key);
template int VTQPDFDictEngineFX::getNumber<pdf_obj*>(pdf_obj* key, float* value);
template int VTQPDFDictEngineFX::getNumber<const char*>(const char* key, float* value);
template int VTQPDFDictEngineFX::getColor<pdf_obj*>(pdf_obj* key, float* r, float* g, float* b);
template int VTQPDFDictEngineFX::getColor<const char*>(const char* key, float* r, float* g, float* b);
template int VTQPDFDictEngineFX::setColor<pdf_obj*>(pdf_obj* key, float r, float g, float b);
template int VTQPDFDictEngineFX::setColor<const char*>(const char* key, float r, float g, float b);
template int VTQPDFDictEngineFX::putNumbers<pdf_obj*>(pdf_obj* key, const float* values, size_t count, bool refill);
template int VTQPDFDictEngineFX::putNumbers<const char*>(const char* key, const float* values, size_t count, bool refill);
template int VTQPDFDictEngineFX::getRectEntry<pdf_obj*>(pdf_obj* key, _VTQ_RECT* rect);
template int VTQPDFDictEngineFX::getRectEntry<const char*>(const char* key, _VTQ_RECT* rect);
template int VTQPDFDictEngineFX::getUTF16LE<pdf_obj*>(pdf_obj* key, unsigned short* buffer, int capacity);
template int VTQPDFDictEngineFX::getUTF16LE<const char*>(const char* key, unsigned short* buffer, int capacity);
template int VTQPDFDictEngineFX::setUTF16LE<pdf_obj*>(pdf_obj* key, const unsigned short* text, int count);
template int VTQPDFDictEngineFX::setUTF16LE<const char*>(const char* key, const unsigned short* text, int count);
