/*
 * Holds the conversions and lookups that the layer tree and its nodes build on: UTF-8 to and from
 * wide text, get-or-create access to dictionary entries, and object numbers as the identity of
 * groups. The MuPDF helpers catch no errors, so they have to run inside the caller's fz_try. The
 * objects they return are borrowed from their container and must not be dropped.
 */
#include "core/layers/LayerSupport.h"

namespace vtq::layers {

std::wstring fromUtf8(const char* utf8)
{
    std::wstring out;
    if (!utf8)
        return out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        unsigned int c = *s++;
        // The lead byte tells how many bytes follow. For C3 A9, C3 gives one extra byte and leaves
        // 3; (3 << 6) | 0x29 is 0xE9, the letter é.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        // The terminating zero is not a continuation byte, so a sequence cut short cannot carry
        // the loop past the end.
        for (int i = 0; i < extra && (*s & 0xC0) == 0x80; ++i)
            c = (c << 6) | (*s++ & 0x3F);
        out.push_back((wchar_t)c);
    }
    return out;
}

std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t w : text) {
        unsigned int c = (unsigned int)w;
        // Surrogate code points have no valid UTF-8 form, so each becomes U+FFFD, written as EF BF
        // BD.
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out.push_back((char)c);
        } else if (c < 0x800) {
            out.push_back((char)(0xC0 | (c >> 6)));
            out.push_back((char)(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // For example U+20AC splits into 2, 02 and 2C (hex) and becomes E2 82 AC.
            out.push_back((char)(0xE0 | (c >> 12)));
            out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (c & 0x3F)));
        } else {
            out.push_back((char)(0xF0 | ((c >> 18) & 0x07)));
            out.push_back((char)(0x80 | ((c >> 12) & 0x3F)));
            out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

int findByNumber(fz_context* ctx, pdf_obj* array, int num)
{
    // Direct objects have number 0; without this check a direct group would match any direct
    // entry.
    if (num <= 0)
        return -1;
    int n = pdf_array_len(ctx, array);
    for (int i = 0; i < n; ++i)
        if (pdf_to_num(ctx, pdf_array_get(ctx, array, i)) == num)
            return i;
    return -1;
}

pdf_obj* ensureDict(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    pdf_obj* value = pdf_dict_get(ctx, dict, key);
    // True for a reference to a dictionary too. An entry of another type is replaced by the new
    // dictionary.
    if (pdf_is_dict(ctx, value))
        return value;
    return pdf_dict_put_dict(ctx, dict, key, 4);
}

pdf_obj* ensureArray(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    pdf_obj* value = pdf_dict_get(ctx, dict, key);
    if (pdf_is_array(ctx, value))
        return value;
    return pdf_dict_put_array(ctx, dict, key, 4);
}

bool isGroup(fz_context* ctx, pdf_obj* obj)
{
    if (!pdf_is_dict(ctx, obj))
        return false;
    pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
    // Accepts membership dictionaries (OCMD) as well as plain groups.
    return pdf_name_eq(ctx, type, PDF_NAME(OCG)) || pdf_name_eq(ctx, type, PDF_NAME(OCMD));
}

}  // namespace vtq::layers

namespace vtq::layers {
int objectNumber(fz_context* ctx, pdf_document* doc, pdf_obj* obj)
{
    if (!obj)
        return 0;
    if (pdf_is_indirect(ctx, obj))
        return pdf_to_num(ctx, obj);
    // A dictionary nested in an object reports that same object as its parent, so the parent
    // number alone does not prove identity. Loading the parent and comparing pointers tells the
    // object itself from something inside it.
    int parent = pdf_obj_parent_num(ctx, obj);
    if (parent <= 0 || !doc || parent >= pdf_xref_len(ctx, doc))
        return 0;
    pdf_obj* loaded = pdf_load_object(ctx, doc, parent);
    bool same = loaded == obj;
    // pdf_load_object returns a counted reference, which has to be released here.
    pdf_drop_obj(ctx, loaded);
    return same ? parent : 0;
}
}  // namespace vtq::layers
