/*
 * Reads and writes the entries of one PDF action dictionary through MuPDF. A getter fetches a raw
 * object inside guarded, leaves its local at a default when the entry is missing, and turns the
 * object into text or bytes afterwards. Several accessors call GetType first and act only on the
 * kinds that carry their entry, so a new action needs SetType before SetDest, SetFilePath,
 * SetURIPath or SetNamedAction. The dictionary sits behind a shared holder, so a write through one
 * handle shows in its copies, and BindToDocument can swap the dictionary for all of them at once.
 */
#include "core/navigation/VTQPDFAction.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <cstdlib>
#include <cstring>

using vtq::nav::guarded;

namespace {

// The index is the enum value: /S /URI is found at index 6, which is VTQPDFActionType_URI. Slot 0
// stands for the unknown kind and is never compared, so the order here and in the enum must change
// together, along with kLastType.
const char* const kTypeNames[] = {
    nullptr, "GoTo", "GoToR", "GoToE", "Launch", "Thread", "URI", "Sound", "Movie", "Hide", "Named",
    "SubmitForm", "ResetForm", "ImportData", "JavaScript", "SetOCGState", "Rendition", "Trans", "GoTo3DView",
};
constexpr int kLastType = 18;

}  // namespace

// The null document makes the dictionary belong to no file yet. If it cannot be created, m_holder
// stays empty and IsValid returns false.
VTQPDFAction::VTQPDFAction()
{
    pdf_obj* dict = nullptr;
    guarded([&](fz_context* ctx) {
        dict = pdf_new_dict(ctx, nullptr, 2);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Action));
    });
    if (dict)
        m_holder = std::make_shared<vtq::nav::ObjectRef>(vtq::nav::ObjectRef::adopt(dict));
}

// A null dictionary creates no holder at all, which is how Empty() gets a handle whose dict() is
// null.
VTQPDFAction::VTQPDFAction(pdf_obj* dict)
{
    if (dict)
        m_holder = std::make_shared<vtq::nav::ObjectRef>(dict);
}

// Works in two steps: a dictionary that already has a document is only compared with doc and never
// moved, while a detached one is rebuilt as a copy made for doc.
bool VTQPDFAction::BindToDocument(pdf_document* doc)
{
    pdf_obj* current = dict();
    if (!current || !doc)
        return false;
    pdf_document* bound = nullptr;
    guarded([&](fz_context* ctx) { bound = pdf_get_bound_document(ctx, current); });
    if (bound)
        return bound == doc;
    // MuPDF errors unwind with longjmp, so the pointer is volatile to keep its value readable
    // afterwards, when a half-filled copy has to be dropped.
    pdf_obj* volatile copy = nullptr;
    const bool ok = guarded([&](fz_context* ctx) {
        // The copy is shallow: keys and values are the same objects, put into a new outer
        // dictionary. The old dictionary stays alive meanwhile because the holder still refers to
        // it.
        copy = pdf_new_dict(ctx, doc, pdf_dict_len(ctx, current));
        const int n = pdf_dict_len(ctx, current);
        for (int i = 0; i < n; ++i)
            pdf_dict_put(ctx, copy, pdf_dict_get_key(ctx, current, i), pdf_dict_get_val(ctx, current, i));
    });
    if (!ok) {
        pdf_drop_obj(vtq::ctx(), copy);
        return false;
    }
    *m_holder = vtq::nav::ObjectRef::adopt(copy);
    // The assignment above replaces the ObjectRef inside the shared holder, not the holder itself.
    // Replacing m_holder would leave other copies of this handle on the old detached dictionary. A
    // raw pointer from dict() taken before this call is out of date after it.
    return true;
}

// None means the handle is empty; Unknown (0) means there is a dictionary, but its /Type is
// something other than /Action, or /S is not a name or is not in the table.
VTQPDFActionType VTQPDFAction::GetType() const
{
    if (!dict())
        return VTQPDFActionType_None;
    int type = 0;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) {
        pdf_obj* kind = pdf_dict_get(ctx, dict, PDF_NAME(Type));
        // A missing /Type is accepted; only one that is present and different rules the dictionary
        // out.
        if (kind && !pdf_name_eq(ctx, kind, PDF_NAME(Action)))
            return;
        pdf_obj* s = pdf_dict_get(ctx, dict, PDF_NAME(S));
        if (!pdf_is_name(ctx, s))
            return;
        const char* name = pdf_to_name(ctx, s);
        // The comparison is exact and case-sensitive: /S /GoToR passes index 1, since "GoTo"
        // differs, and stops at 2, while /S /goto matches nothing and leaves 0.
        for (int i = 1; i <= kLastType; ++i) {
            if (std::strcmp(name, kTypeNames[i]) == 0) {
                type = i;
                return;
            }
        }
    });
    return static_cast<VTQPDFActionType>(type);
}

bool VTQPDFAction::SetType(VTQPDFActionType type)
{
    // The bounds keep the table lookup below in range: Unknown (0) would give the null slot and
    // None (255) would read past the end. Only /S changes, so entries that belonged to the former
    // kind stay in the dictionary.
    if (!dict() || type < 1 || type > kLastType)
        return false;
    pdf_obj* dict = this->dict();
    return guarded([&](fz_context* ctx) { pdf_dict_put_name(ctx, dict, PDF_NAME(S), kTypeNames[type]); });
}

VTQPDFDestination VTQPDFAction::GetDest(VTQPDFDocument* doc) const
{
    const VTQPDFActionType type = GetType();
    if (!doc || (type != VTQPDFActionType_GoTo && type != VTQPDFActionType_GoToR && type != VTQPDFActionType_GoToE))
        return VTQPDFDestination();
    pdf_obj* d = nullptr;
    pdf_obj* dict = this->dict();
    // The value of /D is borrowed from the dictionary and handed on as stored; resolveDestination
    // turns it into what the returned handle wraps, using doc.
    guarded([&](fz_context* ctx) { d = pdf_dict_get(ctx, dict, PDF_NAME(D)); });
    return VTQPDFDestination(vtq::nav::resolveDestination(doc->GetDocument(), d));
}

// Only a GoTo action accepts a destination here, although GetDest also reads those of GoToR and
// GoToE.
bool VTQPDFAction::SetDest(VTQPDFDestination dest)
{
    if (GetType() != VTQPDFActionType_GoTo || !dest.IsValid())
        return false;
    pdf_document* doc = nullptr;
    guarded([&](fz_context* ctx) { doc = pdf_get_bound_document(ctx, dest.GetDest()); });
    // The destination's array may refer to a page object of its document, so the action must
    // belong to the same document before it stores the array. An action bound to a different
    // document is refused.
    if (doc && !BindToDocument(doc))
        return false;
    // Read only now, because BindToDocument may have put a new dictionary in the holder.
    pdf_obj* dict = this->dict();
    return guarded([&](fz_context* ctx) { pdf_dict_put(ctx, dict, PDF_NAME(D), dest.GetDest()); });
}

namespace {

// The file name a file entry holds: a string, or a dictionary's /UF, /F, then /DOS,
// /Mac or /Unix (a URL entry gives its /UF or /F only).
std::string fileNameOf(pdf_obj* fileSpec)
{
    pdf_obj* uf = nullptr;
    pdf_obj* f = nullptr;
    pdf_obj* other = nullptr;
    bool isString = false, isURL = false;
    // This block only picks out objects; textOf converts them after it has ended.
    guarded([&](fz_context* ctx) {
        if (pdf_is_string(ctx, fileSpec)) {
            isString = true;
            return;
        }
        if (!pdf_is_dict(ctx, fileSpec))
            return;
        uf = pdf_dict_get(ctx, fileSpec, PDF_NAME(UF));
        f = pdf_dict_get(ctx, fileSpec, PDF_NAME(F));
        isURL = pdf_name_eq(ctx, pdf_dict_get(ctx, fileSpec, PDF_NAME(FS)), PDF_NAME(URL));
        // The first key that holds a string wins: with a number in /DOS and a string in /Mac, the
        // /Mac value is taken.
        for (const char* key : {"DOS", "Mac", "Unix"}) {
            pdf_obj* value = pdf_dict_gets(ctx, fileSpec, key);
            if (pdf_is_string(ctx, value)) {
                other = value;
                break;
            }
        }
    });
    if (isString)
        return vtq::nav::textOf(fileSpec);
    // Each step runs only while the name is still empty, so an empty /UF beside /F (a.pdf) gives
    // "a.pdf". With /FS /URL and nothing but /DOS, the result stays empty.
    std::string name = vtq::nav::textOf(uf);
    if (name.empty())
        name = vtq::nav::textOf(f);
    if (name.empty() && !isURL)
        name = vtq::nav::textOf(other);
    return name;
}

}  // namespace

// Returns the size needed in bytes with the terminating zero, or 0 for other action kinds. The
// copy is all or nothing: for "a.pdf" the result is 6, and a buffer of 5 bytes is left untouched.
// Callers can pass a null buffer first to learn the size.
unsigned long VTQPDFAction::GetFilePath(void* buffer, unsigned long length) const
{
    const VTQPDFActionType type = GetType();
    if (type != VTQPDFActionType_Launch && type != VTQPDFActionType_GoToR)
        return 0;
    pdf_obj* dict = this->dict();
    pdf_obj* f = nullptr;
    pdf_obj* winF = nullptr;
    guarded([&](fz_context* ctx) {
        f = pdf_dict_get(ctx, dict, PDF_NAME(F));
        // The Windows-specific entry is consulted only for a Launch action without /F; a /F that
        // is present decides the result even if no name can be read from it.
        if (!f && type == VTQPDFActionType_Launch)
            winF = pdf_dict_getp(ctx, dict, "Win/F");
    });
    const std::string path = f ? fileNameOf(f) : vtq::nav::textOf(winF);
    const unsigned long needed = static_cast<unsigned long>(path.size()) + 1;
    if (buffer && length >= needed)
        std::memcpy(buffer, path.c_str(), needed);
    return needed;
}

bool VTQPDFAction::SetFilePath(const unsigned short* path, unsigned long length)
{
    const VTQPDFActionType type = GetType();
    if (type != VTQPDFActionType_Launch && type != VTQPDFActionType_GoToR)
        return false;
    // A null path is treated as having length 0, whatever length says.
    const std::string utf8 = vtq::nav::utf8FromUTF16(path, path ? length : 0);
    pdf_obj* volatile text = vtq::nav::newTextString(vtq::nav::utf16FromUTF8(utf8));
    if (!text)
        return false;
    pdf_obj* dict = this->dict();
    const bool ok = guarded([&](fz_context* ctx) {
        if (type == VTQPDFActionType_GoToR) {
            // A remote go-to names its file in /F, where GetFilePath reads it.
            pdf_dict_put(ctx, dict, PDF_NAME(F), text);
        } else {
            // The new dictionary is handed to the action before it is filled. From then on the
            // action owns it, so an error while putting /F leaks nothing. An earlier /Win is
            // replaced whole, with its other entries.
            pdf_obj* win = pdf_new_dict(ctx, pdf_get_bound_document(ctx, dict), 1);
            pdf_dict_puts_drop(ctx, dict, "Win", win);
            pdf_dict_put(ctx, win, PDF_NAME(F), text);
        }
    });
    // The put calls take their own reference, so this one is released whether or not they
    // succeeded.
    pdf_drop_obj(vtq::ctx(), text);
    return ok;
}

std::string VTQPDFAction::GetURIPath() const
{
    pdf_obj* uri = nullptr;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) { uri = pdf_dict_get(ctx, dict, PDF_NAME(URI)); });
    return vtq::nav::bytesOf(uri);
}

bool VTQPDFAction::SetURIPath(const std::string& uri)
{
    if (GetType() != VTQPDFActionType_URI)
        return false;
    pdf_obj* dict = this->dict();
    // The length is passed explicitly, so the bytes are stored as given, without a text
    // conversion.
    return guarded([&](fz_context* ctx) { pdf_dict_put_string(ctx, dict, PDF_NAME(URI), uri.data(), uri.size()); });
}

// Reads the /F string inside a /F dictionary. A /F that is itself a plain string is a file name
// here, not a URL, and gives an empty result.
std::string VTQPDFAction::GetURL() const
{
    pdf_obj* url = nullptr;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) {
        pdf_obj* fileSpec = pdf_dict_get(ctx, dict, PDF_NAME(F));
        if (pdf_is_dict(ctx, fileSpec) && pdf_is_string(ctx, pdf_dict_get(ctx, fileSpec, PDF_NAME(F))))
            url = pdf_dict_get(ctx, fileSpec, PDF_NAME(F));
    });
    return vtq::nav::bytesOf(url);
}

bool VTQPDFAction::SetURL(const std::string& url)
{
    if (!dict())
        return false;
    pdf_obj* dict = this->dict();
    return guarded([&](fz_context* ctx) {
        // An existing file dictionary is kept with its other entries and only its inner /F
        // changes. Anything else under /F, such as a plain string, is replaced by a new
        // dictionary.
        pdf_obj* fileSpec = pdf_dict_get(ctx, dict, PDF_NAME(F));
        if (!pdf_is_dict(ctx, fileSpec))
            fileSpec = pdf_dict_put_dict(ctx, dict, PDF_NAME(F), 1);
        pdf_dict_put_string(ctx, fileSpec, PDF_NAME(F), url.data(), url.size());
    });
}

bool VTQPDFAction::GetHideStatus(bool* hide) const
{
    if (!hide || !dict())
        return false;
    // Hiding is the default in PDF, so a missing or non-boolean /H reports true. The return value
    // tells only whether there was a handle and an output pointer, not whether /H exists.
    bool value = true;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) {
        pdf_obj* h = pdf_dict_get(ctx, dict, PDF_NAME(H));
        if (pdf_is_bool(ctx, h))
            value = pdf_to_bool(ctx, h);
    });
    *hide = value;
    return true;
}

bool VTQPDFAction::SetHideStatus(bool hide)
{
    if (!dict())
        return false;
    pdf_obj* dict = this->dict();
    return guarded([&](fz_context* ctx) { pdf_dict_put_bool(ctx, dict, PDF_NAME(H), hide); });
}

std::string VTQPDFAction::GetNamedAction() const
{
    pdf_obj* n = nullptr;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) { n = pdf_dict_get(ctx, dict, PDF_NAME(N)); });
    return vtq::nav::bytesOf(n);
}

bool VTQPDFAction::SetNamedAction(const std::string& name)
{
    if (GetType() != VTQPDFActionType_Named)
        return false;
    // A name stops at its first zero byte.
    const std::string bytes(name.c_str());
    pdf_obj* dict = this->dict();
    return guarded([&](fz_context* ctx) { pdf_dict_put_name(ctx, dict, PDF_NAME(N), bytes.c_str()); });
}

bool VTQPDFAction::GetFlags(unsigned int* flags) const
{
    if (!flags || !dict())
        return false;
    // Missing or non-numeric flags read as 0, and the call still returns true.
    unsigned int value = 0;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) {
        pdf_obj* f = pdf_dict_get(ctx, dict, PDF_NAME(Flags));
        // Going through 64 bits keeps all 32 flag bits: a stored -1 becomes 4294967295, and
        // 2147483648 is not clipped to the largest signed int.
        if (pdf_is_number(ctx, f))
            value = static_cast<unsigned int>(pdf_to_int64(ctx, f));
    });
    *flags = value;
    return true;
}

bool VTQPDFAction::SetFlags(unsigned int flags)
{
    if (!dict())
        return false;
    pdf_obj* dict = this->dict();
    return guarded([&](fz_context* ctx) { pdf_dict_put_int(ctx, dict, PDF_NAME(Flags), flags); });
}

int VTQPDFAction::GetJavaScript(unsigned short* buffer, int count) const
{
    if (!dict())
        return 0;
    pdf_obj* js = nullptr;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) { js = pdf_dict_get(ctx, dict, PDF_NAME(JS)); });
    const std::u16string text = vtq::nav::utf16FromUTF8(vtq::nav::textOf(js));
    // Keeps the byte count within an int: the longest text let through has 1073741822 units, which
    // with a terminator takes 2147483646 bytes.
    if (text.size() >= static_cast<size_t>(INT32_MAX / 2))
        return 0;
    // Converts units to bytes, so a count of 10 gives 20. A null buffer or a count of zero or less
    // gives no room, and the call then only reports the size.
    const unsigned long room = buffer && count > 0 ? static_cast<unsigned long>(count) * 2 : 0;
    return static_cast<int>(vtq::nav::copyUTF16LE(text, buffer, room));
}

// /Next may be one action or an array of them. Array elements are counted without looking at their
// type, so [A 5 B] counts 3, although GetSubAction(1) then gives an empty handle.
bool VTQPDFAction::GetSubActionsCount(unsigned long* count) const
{
    if (!count || !dict())
        return false;
    unsigned long value = 0;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) {
        pdf_obj* next = pdf_dict_get(ctx, dict, PDF_NAME(Next));
        if (pdf_is_dict(ctx, next))
            value = 1;
        else if (pdf_is_array(ctx, next))
            value = static_cast<unsigned long>(pdf_array_len(ctx, next));
    });
    *count = value;
    return true;
}

VTQPDFAction VTQPDFAction::GetSubAction(unsigned long index) const
{
    if (!dict())
        return VTQPDFAction();
    pdf_obj* found = nullptr;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) {
        pdf_obj* next = pdf_dict_get(ctx, dict, PDF_NAME(Next));
        pdf_obj* item = nullptr;
        // A single dictionary answers to index 0 only. The array bound is checked before the cast
        // to int, so a large index cannot turn into a negative one.
        if (pdf_is_dict(ctx, next))
            item = index == 0 ? next : nullptr;
        else if (pdf_is_array(ctx, next) && index < static_cast<unsigned long>(pdf_array_len(ctx, next)))
            item = pdf_array_get(ctx, next, static_cast<int>(index));
        if (pdf_is_dict(ctx, item))
            found = item;
    });
    return VTQPDFAction(found);
}

std::vector<_VTQ_WSTR*> VTQPDFAction::GetFields() const
{
    std::vector<_VTQ_WSTR*> records;
    // Borrowed pointers, kept alive by the /Fields array; they are collected first and converted
    // to text after the guarded block.
    std::vector<pdf_obj*> elements;
    pdf_obj* dict = this->dict();
    guarded([&](fz_context* ctx) {
        pdf_obj* fields = pdf_dict_get(ctx, dict, PDF_NAME(Fields));
        const int n = pdf_array_len(ctx, fields);
        elements.reserve(n > 0 ? static_cast<size_t>(n) : 0);
        for (int i = 0; i < n; ++i)
            elements.push_back(pdf_array_get(ctx, fields, i));
    });
    for (pdf_obj* element : elements) {
        // Strings, names and streams read as text; field dictionaries and numbers give nothing.
        const std::u16string text = vtq::nav::utf16FromUTF8(vtq::nav::textOf(element));
        // Room for the text and its two-byte zero: "ab" takes (2 + 1) * 2 = 6 bytes. An element
        // without text still yields a record, with len 2, so positions match the array unless an
        // allocation fails.
        const size_t bytes = (text.size() + 1) * 2;
        auto* record = static_cast<_VTQ_WSTR*>(std::malloc(sizeof(_VTQ_WSTR)));
        auto* buffer = static_cast<unsigned short*>(std::malloc(bytes));
        // Either allocation may have failed alone; free accepts null, so both are released and
        // only this element is skipped.
        if (!record || !buffer || bytes > INT32_MAX) {
            std::free(record);
            std::free(buffer);
            continue;
        }
        vtq::nav::copyUTF16LE(text, buffer, static_cast<unsigned long>(bytes));
        record->str = buffer;
        record->len = static_cast<int32_t>(bytes);
        records.push_back(record);
    }
    return records;
}
