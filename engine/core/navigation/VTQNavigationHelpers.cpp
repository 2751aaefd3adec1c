/*
 * Converts PDF objects to text and destinations, and builds new objects from them. When read, the
 * bytes of a string go through decodeTextString to UTF-16 and then to UTF-8; when written,
 * newTextString picks the encoding so that decodeTextString gets the same text back. A destination
 * is first reduced to its array by resolveDestination, and destinationPageIndex then turns that
 * array into a page index. The functions without a context parameter that call MuPDF do so through
 * guarded, and a failure there shows as an empty, null or -1 result rather than as an error.
 */
#include "core/navigation/VTQNavigationHelpers.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace vtq::nav {

pdf_obj* catalog(fz_context* ctx, pdf_document* doc)
{
    if (!doc)
        return nullptr;
    // The result is borrowed from the document and must not be dropped. It may still be an
    // indirect reference, since pdf_is_dict looks through one.
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    return pdf_is_dict(ctx, root) ? root : nullptr;
}

int objectNumber(fz_context* ctx, pdf_obj* obj)
{
    // Zero can stand for "not a reference" because PDF reserves object number 0 for the head of
    // the free list.
    return pdf_is_indirect(ctx, obj) ? pdf_to_num(ctx, obj) : 0;
}

int clampedInt(fz_context* ctx, pdf_obj* obj)
{
    if (pdf_is_int(ctx, obj)) {
        // Reading 64 bits first lets the limits be tested before narrowing: 3000000000 becomes
        // INT_MAX instead of wrapping to a negative number.
        const int64_t v = pdf_to_int64(ctx, obj);
        return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    }
    if (pdf_is_real(ctx, obj)) {
        const double v = pdf_to_real(ctx, obj);
        // NaN compares false with both limits and would reach the cast, where converting it to int
        // is undefined.
        if (std::isnan(v))
            return 0;
        // The cast drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
        return v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
    }
    return 0;
}

std::string textOf(pdf_obj* obj)
{
    std::string text;
    // These variables are set inside fz_try and read after it. Being volatile, they keep their
    // values if a MuPDF error leaves the body by a long jump.
    char* volatile owned = nullptr;
    // A string's bytes stay with the object; they are decoded after the error scope.
    const char* volatile bytes = nullptr;
    volatile size_t length = 0;
    guarded([&](fz_context* ctx) {
        if (pdf_is_string(ctx, obj)) {
            bytes = pdf_to_str_buf(ctx, obj);
            length = pdf_to_str_len(ctx, obj);
        } else if (pdf_is_name(ctx, obj)) {
            const char* name = pdf_to_name(ctx, obj);
            owned = pdf_new_utf8_from_pdf_string(ctx, name, std::strlen(name));
        } else if (pdf_is_stream(ctx, obj)) {
            owned = pdf_new_utf8_from_pdf_stream_obj(ctx, obj);
        }
    });
    if (bytes) {
        const std::u16string decoded = decodeTextString(bytes, length);
        text = utf8FromUTF16(reinterpret_cast<const unsigned short*>(decoded.data()), decoded.size());
        // Text ends at its first zero character, as readers of text strings take it.
        text.resize(strnlen(text.c_str(), text.size()));
    }
    if (owned) {
        text = owned;
        // MuPDF allocated this buffer, so it has to go back through MuPDF's own allocator.
        fz_free(vtq::ctx(), owned);
    }
    return text;
}

std::string bytesOf(pdf_obj* obj)
{
    std::string bytes;
    guarded([&](fz_context* ctx) {
        if (pdf_is_string(ctx, obj)) {
            const char* s = pdf_to_str_buf(ctx, obj);
            // The search for a zero byte is bounded by the stored length. Nothing is decoded here,
            // so a UTF-16 string comes back as raw bytes, mark included.
            bytes.assign(s, strnlen(s, pdf_to_str_len(ctx, obj)));
        } else if (pdf_is_name(ctx, obj)) {
            bytes = pdf_to_name(ctx, obj);
        }
    });
    return bytes;
}

std::u16string utf16FromUTF8(const std::string& utf8)
{
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        uint32_t code = 0;
        int extra = 0;
        // The high bits of the lead byte tell how many continuation bytes follow, and each of
        // those adds six bits. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        if (lead < 0x80)
            code = lead;
        else if ((lead & 0xE0) == 0xC0)
            code = lead & 0x1F, extra = 1;
        else if ((lead & 0xF0) == 0xE0)
            code = lead & 0x0F, extra = 2;
        else if ((lead & 0xF8) == 0xF0)
            code = lead & 0x07, extra = 3;
        else {
            ++i;  // a stray continuation or invalid lead byte carries no character
            continue;
        }
        ++i;
        int k = 0;
        for (; k < extra && i < n && (s[i] & 0xC0) == 0x80; ++k, ++i)
            code = (code << 6) | (s[i] & 0x3F);
        // A broken sequence is dropped, and i already stands on the byte that broke it, which is
        // then read as a new lead. E2 82 41 therefore gives just "A".
        if (k != extra || code > 0x10FFFF)
            continue;
        // Codes above the 16-bit range become a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // which splits into D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string utf8FromUTF16(const unsigned short* units, size_t count)
{
    std::string out;
    if (!units)
        return out;
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = units[i];
        // The check on i + 1 keeps a high surrogate at the very end from reading past the buffer;
        // it is then handled as a lone one.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        // The length follows from the size of the code, one to four bytes. 0x20AC falls in the
        // three-byte range and gives E2 82 AC.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string decodeTextString(const char* bytes, size_t length)
{
    std::u16string out;
    if (!bytes)
        return out;
    // As plain char, bytes from 0x80 up could be negative, which would break both the mark tests
    // and the table index below.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        // The loop starts after the mark and takes whole pairs, so an odd last byte is ignored.
        for (size_t i = 2; i + 1 < length; i += 2)
            out.push_back(static_cast<char16_t>((b[i] << 8) | b[i + 1]));
    } else if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        for (size_t i = 2; i + 1 < length; i += 2)
            out.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
    } else if (length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        out = utf16FromUTF8(std::string(bytes + 3, length - 3));
    } else {
        out.reserve(length);
        for (size_t i = 0; i < length; ++i)
            out.push_back(static_cast<char16_t>(fz_unicode_from_pdf_doc_encoding[b[i]]));
    }
    return out;
}

namespace {

// Unicode to PDFDocEncoding; -1 where a character has no code there.
const std::array<int16_t, 0x10000>& pdfDocCodes()
{
    // Built once, on the first call, with an entry for every 16-bit value, so any char16_t is a
    // valid index.
    static const std::array<int16_t, 0x10000> table = [] {
        std::array<int16_t, 0x10000> t;
        t.fill(-1);
        for (int code = 0; code < 256; ++code) {
            const unsigned short u = fz_unicode_from_pdf_doc_encoding[code];
            // Codes that map to zero or to U+FFFD have no character and are left out, except code
            // 0 itself. If two codes share a character, the lower one is kept.
            if ((u != 0 || code == 0) && u != 0xFFFD && t[u] < 0)
                t[u] = static_cast<int16_t>(code);
        }
        return t;
    }();
    return table;
}

}  // namespace

pdf_obj* newTextString(const std::u16string& text)
{
    const auto& codes = pdfDocCodes();
    std::string bytes;
    bool fits = true;
    for (char16_t c : text) {
        // Surrogates have no code in the table, so a character beyond the 16-bit range always
        // forces UTF-16.
        const int code = codes[c];
        if (code < 0) {
            fits = false;
            break;
        }
        bytes.push_back(static_cast<char>(code));
    }
    // Text that would start like a byte-order mark cannot be stored as PDFDocEncoding.
    if (fits && bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
        static_cast<unsigned char>(bytes[1]) == 0xFF)
        fits = false;
    // The same holds for the UTF-8 mark: a text starting with "ï»¿" would be stored as EF BB BF,
    // and decodeTextString would take those bytes for a mark and strip them.
    if (fits && bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        fits = false;
    if (!fits) {
        // assign discards the bytes gathered so far, and the whole text is encoded again, high
        // byte first: U+4E2D becomes 4E 2D.
        bytes.assign("\xFE\xFF");
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c >> 8));
            bytes.push_back(static_cast<char>(c & 0xFF));
        }
    }
    pdf_obj* string = nullptr;
    guarded([&](fz_context* ctx) { string = pdf_new_string(ctx, bytes.data(), bytes.size()); });
    return string;
}

unsigned long copyUTF16LE(const std::u16string& text, void* buffer, unsigned long lengthInBytes)
{
    // The terminator is counted, so "AB" needs 6 bytes. A caller can pass a null buffer to learn
    // the size; a buffer that is too short stays untouched.
    const unsigned long needed = static_cast<unsigned long>(text.size() + 1) * 2;
    if (buffer && lengthInBytes >= needed) {
        auto* out = static_cast<unsigned char*>(buffer);
        for (size_t i = 0; i < text.size(); ++i) {
            // Writing single bytes fixes the order whatever the host's own is, and lets the buffer
            // have any alignment.
            out[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
            out[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
        }
        out[2 * text.size()] = 0;
        out[2 * text.size() + 1] = 0;
    }
    return needed;
}

namespace {

bool sameKey(fz_context* ctx, pdf_obj* key, const char* bytes, size_t length)
{
    // Lengths are compared before the bytes, and memcmp is used because a string key may contain
    // zero bytes. The kind of key doesn't matter: a name matches a string with equal bytes.
    if (pdf_is_string(ctx, key))
        return pdf_to_str_len(ctx, key) == length && std::memcmp(pdf_to_str_buf(ctx, key), bytes, length) == 0;
    if (pdf_is_name(ctx, key)) {
        const char* name = pdf_to_name(ctx, key);
        return std::strlen(name) == length && std::memcmp(name, bytes, length) == 0;
    }
    return false;
}

// A name tree lookup over /Names and /Kids. `seen` holds every node met, so shared or cyclic
// kids are read once; the depth is bounded. Only MuPDF calls and the set: it runs inside fz_try.
pdf_obj* lookupNameTree(fz_context* ctx, pdf_obj* node, const char* key, size_t length, int depth,
                        std::unordered_set<pdf_obj*>* seen)
{
    pdf_obj* dict = pdf_resolve_indirect(ctx, node);
    // The resolved dictionary goes into the set, so different references to one node count as the
    // same node.
    if (!pdf_is_dict(ctx, dict) || depth > kMaxNameTreeDepth || !seen->insert(dict).second)
        return nullptr;
    pdf_obj* names = pdf_dict_get(ctx, dict, PDF_NAME(Names));
    const int n = pdf_array_len(ctx, names);
    // Keys and values alternate, and a last key without a value is skipped. The linear scan
    // doesn't rely on the keys being sorted.
    for (int i = 0; i + 1 < n; i += 2) {
        if (sameKey(ctx, pdf_array_get(ctx, names, i), key, length))
            return pdf_array_get(ctx, names, i + 1);
    }
    pdf_obj* kids = pdf_dict_get(ctx, dict, PDF_NAME(Kids));
    const int k = pdf_array_len(ctx, kids);
    // Kids are searched in order without consulting their /Limits, so wrong limits can't hide a
    // key; the price is that a miss visits the whole tree.
    for (int i = 0; i < k; ++i) {
        if (pdf_obj* found = lookupNameTree(ctx, pdf_array_get(ctx, kids, i), key, length, depth + 1, seen))
            return found;
    }
    return nullptr;
}

pdf_obj* arrayOfDestinationValue(fz_context* ctx, pdf_obj* value)
{
    // Just one level is unwrapped: a /D that is itself a dictionary, name or string gives null.
    if (pdf_is_dict(ctx, value))
        value = pdf_dict_get(ctx, value, PDF_NAME(D));
    return pdf_is_array(ctx, value) ? value : nullptr;
}

}  // namespace

pdf_obj* resolveDestination(pdf_document* doc, pdf_obj* dest)
{
    // The set lives outside the guarded body because a long jump out of the body would skip its
    // destructor.
    std::unordered_set<pdf_obj*> seen;
    pdf_obj* found = nullptr;
    guarded([&](fz_context* ctx) {
        if (pdf_is_array(ctx, dest)) {
            found = dest;
            return;
        }
        if (!doc || !(pdf_is_string(ctx, dest) || pdf_is_name(ctx, dest)))
            return;
        const bool isName = pdf_is_name(ctx, dest);
        const char* key = isName ? pdf_to_name(ctx, dest) : pdf_to_str_buf(ctx, dest);
        const size_t length = isName ? std::strlen(key) : pdf_to_str_len(ctx, dest);
        pdf_obj* root = catalog(ctx, doc);
        if (pdf_obj* tree = pdf_dict_getp(ctx, root, "Names/Dests"))
            found = arrayOfDestinationValue(ctx, lookupNameTree(ctx, tree, key, length, 0, &seen));
        // The older dictionary is also tried when the tree has the key but its value leads to no
        // array.
        if (found)
            return;
        pdf_obj* dests = pdf_dict_get(ctx, root, PDF_NAME(Dests));
        const int n = pdf_dict_len(ctx, dests);
        // Keys are compared through sameKey, as in the tree, so a string destination can match the
        // name keys of this dictionary.
        for (int i = 0; i < n; ++i) {
            if (sameKey(ctx, pdf_dict_get_key(ctx, dests, i), key, length)) {
                found = arrayOfDestinationValue(ctx, pdf_dict_get_val(ctx, dests, i));
                return;
            }
        }
    });
    // The array is borrowed from dest or the document. A caller that keeps it longer should hold
    // it in an ObjectRef.
    return found;
}

int destinationPageIndex(pdf_document* doc, pdf_obj* dest)
{
    int index = -1;
    guarded([&](fz_context* ctx) {
        if (!doc || !pdf_is_array(ctx, dest))
            return;
        pdf_obj* page = pdf_array_get(ctx, dest, 0);
        // A number is used as the index itself, without a look at the page count; newPageReference
        // does check the range.
        if (pdf_is_number(ctx, page))
            index = clampedInt(ctx, page);
        else if (pdf_is_indirect(ctx, page) && pdf_is_dict(ctx, page))
            index = pdf_lookup_page_number(ctx, doc, page);
    });
    return index;
}

pdf_obj* newPageReference(pdf_document* doc, int index)
{
    pdf_obj* ref = nullptr;
    guarded([&](fz_context* ctx) {
        if (!doc || index < 0 || index >= pdf_count_pages(ctx, doc))
            return;
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, index);
        // The lookup only lends the reference, so it is kept for the caller. ObjectRef::adopt
        // suits the result, whereas the ObjectRef constructor would add a second reference. A page
        // that is not an indirect object gives null.
        if (pdf_is_indirect(ctx, page))
            ref = pdf_keep_obj(ctx, page);
    });
    return ref;
}

}  // namespace vtq::nav
