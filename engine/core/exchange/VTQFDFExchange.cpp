/*
 * Moves annotations and form fields from a PDF document into FDF text and back. An export creates
 * an FDF document, starts the arrays it needs ("Annots", "Fields" or "Widgets"), adds an entry for
 * each object it selects and serializes the result; the arrays must exist first, because the entry
 * writers give up without them. An import parses the text, finds the array and writes the entries
 * into the document. Values cross over through Copier, and one VTQFDFContext per run remembers the
 * objects already copied and the names given to unnamed annotations.
 */
#include "VTQFDFExchange.h"

#include "VTQFDFDocument.h"
#include "VTQXFDFAnnotations.h"
#include "VTQXFDFCommon.h"
#include "VTQXFDFExchange.h"
#include "VTQXFDFFields.h"
#include "VTQXFDFRecordParts.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/annots/VTQPDFDictEngineFX.h"
#include "core/annots/VTQPrivateKeys.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFWidgetSignature.h"
#include "core/forms/VTQPDFWidgetTextField.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "core/page/VTQPDFPage.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

using vtq::nav::textOf;

namespace keys = vtq::keys;

namespace {

fz_context* C() { return vtq::ctx(); }

// Values nested deeper than this are copied as null, which bounds the recursion of Copier.
constexpr int kMaxCopyDepth = 64;

// The result is borrowed and already resolved. It no longer shows the object number or whether
// there is a stream, so callers that need those use pdf_dict_gets directly.
pdf_obj* get(pdf_obj* dict, const char* key) { return pdf_resolve_indirect(C(), pdf_dict_gets(C(), dict, key)); }

// Gives an empty string for a missing value or one that is not a name, so callers can compare
// without checking the type.
std::string nameOf(pdf_obj* obj)
{
    const char* n = pdf_to_name(C(), pdf_resolve_indirect(C(), obj));
    return n ? n : "";
}

// Also true for a stream, whose object is a dictionary. Code that treats streams differently has
// to ask pdf_is_stream as well.
bool isContainer(pdf_obj* v) { return pdf_is_dict(C(), v) || pdf_is_array(C(), v); }

// A copy of `value` for `target`: with `deep`, containers and streams become new indirect
// objects; without it, references are replaced by what they lead to (streams stay streams).
struct Copier {
    // Its map of copied objects outlives a single Copier, so a font or picture used by several
    // annotations is copied once per run.
    VTQFDFContext& context;
    pdf_document* target;
    bool intoDocument;  // leaves out "Page" and "Popup"
    // Numbers of the references that direct is expanding at the moment. It holds the ancestors of
    // the current value and not all values seen.
    std::set<int> path;

    bool skipped(pdf_obj* key) const
    {
        // Both keys get their own handling on import: "Page" selects the page an entry goes to,
        // and "Popup" is built anew with a link to the new annotation.
        return intoDocument && (pdf_name_eq(C(), key, PDF_NAME(Page)) || pdf_name_eq(C(), key, PDF_NAME(Popup)));
    }

    // New reference (owned) to an indirect copy of the container or stream `source`.
    pdf_obj* indirectCopy(pdf_obj* source, int depth)
    {
        // 0 marks a direct value. It has no number by which it could be met again, so it is not
        // remembered.
        int number = pdf_is_indirect(C(), source) ? pdf_to_num(C(), source) : 0;
        if (number) {
            auto it = context.copied.find(number);
            // A second reference to the same source leads to the same copy, which keeps sharing
            // intact and ends loops.
            if (it != context.copied.end())
                return pdf_new_indirect(C(), target, it->second, 0);
        }
        pdf_obj* resolved = pdf_resolve_indirect(C(), source);
        // Asked of the source and not of the resolved value, because MuPDF finds a stream through
        // its object number.
        const bool stream = pdf_is_stream(C(), source);
        pdf_obj* fresh = pdf_is_array(C(), resolved) ? pdf_new_array(C(), target, pdf_array_len(C(), resolved))
                                                      : pdf_new_dict(C(), target, pdf_dict_len(C(), resolved));
        pdf_obj* ref = nullptr;
        // The document holds its own reference after the add, so fresh is dropped whether or not
        // the call succeeded.
        fz_try(C()) ref = pdf_add_object(C(), target, fresh);
        fz_always(C()) pdf_drop_obj(C(), fresh);
        fz_catch(C()) fz_rethrow(C());
        // Recorded before the contents are copied. If the object leads back to itself, the inner
        // call finds this entry and returns a reference; recorded later, the recursion would
        // create copy after copy until the depth limit.
        if (number)
            context.copied.emplace(number, pdf_to_num(C(), ref));
        // A value of the source that does not read (a damaged object) ends the copy: the new
        // reference goes with it.
        fz_try(C())
        {
            fill(ref, resolved, depth);
            if (stream) {
                // The bytes are taken still encoded. The final 1 given to pdf_update_stream says
                // so, and the copied filter entries stay valid.
                fz_buffer* raw = pdf_load_raw_stream(C(), source);
                fz_try(C())
                {
                    if (fz_buffer_storage(C(), raw, nullptr) > 0)
                        pdf_update_stream(C(), target, ref, raw, 1);
                    else
                        pdf_dict_put_int(C(), ref, PDF_NAME(Length), 0);
                }
                fz_always(C()) fz_drop_buffer(C(), raw);
                fz_catch(C()) fz_rethrow(C());
            }
        }
        fz_catch(C())
        {
            pdf_drop_obj(C(), ref);
            fz_rethrow(C());
        }
        return ref;
    }

    // The push and put calls that end in _drop take over the reference returned by deep, so
    // nothing is released here.
    void fill(pdf_obj* into, pdf_obj* from, int depth)
    {
        if (pdf_is_array(C(), from)) {
            for (int i = 0, n = pdf_array_len(C(), from); i < n; ++i)
                pdf_array_push_drop(C(), into, deep(pdf_array_get(C(), from, i), depth + 1));
            return;
        }
        for (int i = 0, n = pdf_dict_len(C(), from); i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(C(), from, i);
            // The length is left out because it is set again together with the stream's bytes.
            if (skipped(key) || pdf_name_eq(C(), key, PDF_NAME(Length)))
                continue;
            pdf_dict_put_drop(C(), into, key, deep(pdf_dict_get_val(C(), from, i), depth + 1));
        }
    }

    // Owned copy: containers as new indirect objects, scalars as they are. Into a document only
    // streams become objects of their own: an annotation's rectangle or colour stays in its
    // dictionary, as it would had the annotation been made there.
    pdf_obj* deep(pdf_obj* value, int depth)
    {
        // Both forms are needed below: resolved tells the type, while value still carries the
        // number for the stream test and for the map of copied objects.
        pdf_obj* resolved = pdf_resolve_indirect(C(), value);
        if (depth > kMaxCopyDepth || !resolved)
            return PDF_NULL;
        // In this mode deep and direct agree for plain containers, and both send streams on to
        // indirectCopy.
        if (intoDocument && isContainer(resolved) && !pdf_is_stream(C(), value))
            return direct(value, depth);
        if (isContainer(resolved))
            return indirectCopy(value, depth);
        // Scalars are reference counted and belong to no document, so an extra reference serves as
        // the copy.
        return pdf_keep_obj(C(), resolved);
    }

    // Owned direct copy: references replaced by what they lead to, a loop cut.
    pdf_obj* direct(pdf_obj* value, int depth)
    {
        // PDF allows a stream as an indirect object only, so it cannot be placed inline and goes
        // through deep.
        if (pdf_is_stream(C(), value))
            return deep(value, depth);
        pdf_obj* resolved = pdf_resolve_indirect(C(), value);
        if (depth > kMaxCopyDepth || !resolved)
            return PDF_NULL;
        int number = pdf_is_indirect(C(), value) ? pdf_to_num(C(), value) : 0;
        if (!isContainer(resolved))
            return pdf_keep_obj(C(), resolved);
        // The number is already being expanded further up, so this value would contain itself. It
        // becomes null.
        if (number && !path.insert(number).second)
            return PDF_NULL;
        const bool array = pdf_is_array(C(), resolved);
        pdf_obj* out = array ? pdf_new_array(C(), target, pdf_array_len(C(), resolved))
                             : pdf_new_dict(C(), target, pdf_dict_len(C(), resolved));
        // A value inside that does not read (a damaged object) ends the copy: the part made goes.
        fz_try(C())
        {
            if (array) {
                for (int i = 0, n = pdf_array_len(C(), resolved); i < n; ++i)
                    pdf_array_push_drop(C(), out, direct(pdf_array_get(C(), resolved, i), depth + 1));
            } else {
                for (int i = 0, n = pdf_dict_len(C(), resolved); i < n; ++i) {
                    pdf_obj* key = pdf_dict_get_key(C(), resolved, i);
                    if (!skipped(key))
                        pdf_dict_put_drop(C(), out, key, direct(pdf_dict_get_val(C(), resolved, i), depth + 1));
                }
            }
        }
        fz_catch(C())
        {
            pdf_drop_obj(C(), out);
            fz_rethrow(C());
        }
        // Removed again on the way out, so an object used twice side by side is expanded twice and
        // not mistaken for a loop.
        if (number)
            path.erase(number);
        return out;
    }
};

// The single gate through which values enter an entry. A key addresses a dictionary, and a null
// key appends to an array; if the parent is of the other kind, the copy is dropped unused.
void put(VTQFDFContext& context, pdf_document* target, pdf_obj* parent, const char* key, pdf_obj* value, bool deep,
         bool intoDocument)
{
    // A null value leaves a key out, but holds its place in an array (a destination's null
    // place is "keep the viewer's").
    if (!parent || (!value && (key || !pdf_is_array(C(), parent))))
        return;
    // Made per call, so the path starts empty even if an earlier copy ended in an error with
    // numbers left in it. The context carries over.
    Copier copier {context, target, intoDocument, {}};
    pdf_obj* volatile copy = nullptr;
    vtq::guarded(C(), [&] {
        copy = deep ? copier.deep(value, 0) : copier.direct(value, 0);
        if (key && pdf_is_dict(C(), parent))
            pdf_dict_puts(C(), parent, key, copy);
        else if (!key && pdf_is_array(C(), parent))
            pdf_array_push(C(), parent, copy);
    });
    // The parent holds its own reference after the put or push. When the copy failed this is null,
    // which the drop accepts.
    pdf_drop_obj(C(), copy);
}

// Copies the keys `dict` holds, in place or deep, into the FDF entry.
void copyKeys(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* dict,
              std::initializer_list<const char*> names, bool deep)
{
    // Keys that the dictionary lacks are passed over, so the entry gets no empty values.
    for (const char* key : names)
        if (pdf_obj* value = pdf_dict_gets(C(), dict, key))
            put(context, fdf.GetDocument(), entry, key, value, deep, false);
}

// Returns an owned reference, or null when the object could not be made. The caller drops it after
// linking it into a parent.
pdf_obj* newIndirectDict(pdf_document* doc, int size)
{
    pdf_obj* volatile obj = nullptr;
    vtq::guarded(C(), [&] { obj = pdf_add_new_dict(C(), doc, size); });
    return obj;
}

pdf_obj* newIndirectArray(pdf_document* doc, int size)
{
    pdf_obj* volatile obj = nullptr;
    vtq::guarded(C(), [&] { obj = pdf_add_new_array(C(), doc, size); });
    return obj;
}

void appendRef(pdf_obj* array, pdf_obj* ref)
{
    vtq::guarded(C(), [&] { pdf_array_push(C(), array, ref); });
}

void setName(pdf_obj* dict, const char* key, const char* name)
{
    vtq::guarded(C(), [&] { pdf_dict_puts_drop(C(), dict, key, pdf_new_name(C(), name)); });
}

void setInt(pdf_obj* dict, const char* key, int value)
{
    vtq::guarded(C(), [&] { pdf_dict_puts_drop(C(), dict, key, pdf_new_int(C(), value)); });
}

void setTextString(pdf_obj* dict, const char* key, const std::string& utf8)
{
    // The dictionary takes a reference of its own, so the string made here is dropped afterwards
    // in both outcomes.
    pdf_obj* text = vtq::nav::newTextString(vtq::nav::utf16FromUTF8(utf8));
    if (!text)
        return;
    vtq::guarded(C(), [&] { pdf_dict_puts(C(), dict, key, text); });
    pdf_drop_obj(C(), text);
}

void setBytes(pdf_obj* dict, const char* key, const std::string& bytes)
{
    // Stores the bytes unchanged. A reply's IRT has to match the NM of its parent byte for byte
    // when the import looks it up.
    vtq::guarded(C(), [&] { pdf_dict_puts_drop(C(), dict, key, pdf_new_string(C(), bytes.data(), bytes.size())); });
}

// ---- names ----

// "NM" of `dict`; one without gets a name for this export, the same each time it is asked.
std::string storedName(VTQFDFContext& context, pdf_obj* dict)
{
    // Returns the raw bytes of the string, not decoded text, so that they can be compared with the
    // NM that was copied.
    pdf_obj* nm = get(dict, "NM");
    if (pdf_is_string(C(), nm))
        return std::string(pdf_to_str_buf(C(), nm), pdf_to_str_len(C(), nm));
    // Keyed by the resolved object. An annotation and a reply that points to it thus arrive at the
    // same name, whichever of the two is exported first.
    auto [it, fresh] = context.given.try_emplace(pdf_resolve_indirect(C(), dict));
    if (fresh)
        it->second = context.nextName();
    return it->second;
}

// ---- writer groups ----

void pdftofdf_common_attributes(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* dict)
{
    copyKeys(context, fdf, entry, dict, {"C", "M", "F"}, false);
    // An annotation without a name gets one, as a reply in the FDF can point to its parent by name
    // alone.
    if (pdf_dict_gets(C(), dict, "NM"))
        copyKeys(context, fdf, entry, dict, {"NM"}, false);
    else
        setTextString(entry, "NM", storedName(context, dict));
    copyKeys(context, fdf, entry, dict, {"Rect", "T"}, false);
}

void pdftofdf_markup_attributes(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* dict)
{
    copyKeys(context, fdf, entry, dict, {"CreationDate", "CA", "Subj", "ca"}, false);
}

void pdftofdf_measure_attributes(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* dict)
{
    copyKeys(context, fdf, entry, dict, {keys::kMeasurementTypes, keys::kPerimeterDistances}, true);
}

void pdftofdf_textmarkup_attributes(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* dict)
{
    copyKeys(context, fdf, entry, dict, {"QuadPoints", "RT"}, false);
    // Inside the document IRT is a reference to another annotation. The FDF entry carries the
    // parent's name instead, which VTQImportAnnotaitonsToFDF turns back into a reference.
    pdf_obj* parent = get(dict, "IRT");
    if (pdf_is_dict(C(), parent))
        setBytes(entry, "IRT", storedName(context, parent));
}

void pdftofdf_borderstyle_attributes(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* dict)
{
    pdf_obj* bs = get(dict, "BS");
    pdf_obj* border = get(dict, "Border");
    pdf_obj* style = nullptr;
    // The style dictionary wins over the older Border array. Of that array the third element is
    // the line width, so [0 0 2] becomes a style with W 2.
    if (pdf_is_dict(C(), bs)) {
        style = newIndirectDict(fdf.GetDocument(), 3);
        copyKeys(context, fdf, style, bs, {"W", "D", "S"}, false);
    } else if (pdf_is_array(C(), border) && pdf_array_len(C(), border) >= 3) {
        style = newIndirectDict(fdf.GetDocument(), 1);
        put(context, fdf.GetDocument(), style, "W", pdf_array_get(C(), border, 2), false, false);
    }
    // style is null when the annotation has neither form or the dictionary could not be made, and
    // the entry then gets no BS.
    if (style)
        vtq::guarded(C(), [&] { pdf_dict_put(C(), entry, PDF_NAME(BS), style); });
    pdf_drop_obj(C(), style);
}

void pdftofdf_bordeeffect_attributes(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* dict)
{
    pdf_obj* be = get(dict, "BE");
    if (!pdf_is_dict(C(), be))
        return;
    pdf_obj* volatile effect = nullptr;
    // The dictionary returned belongs to the entry, so unlike the one in
    // pdftofdf_borderstyle_attributes it is not dropped.
    vtq::guarded(C(), [&] { effect = pdf_dict_put_dict(C(), entry, PDF_NAME(BE), 2); });
    if (effect)
        copyKeys(context, fdf, effect, be, {"I", "S"}, false);
}

void pdftofdf_freetext_attributes(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* dict)
{
    copyKeys(context, fdf, entry, dict, {"Q", "Rotate", "IT", "RD"}, false);
    // The callout line and its ending are taken along just for free text whose intent is a
    // callout.
    if (nameOf(pdf_dict_gets(C(), dict, "IT")) == "FreeTextCallout" && pdf_dict_gets(C(), dict, "CL"))
        copyKeys(context, fdf, entry, dict, {"CL", "LE"}, false);
    // The style value is wrapped: the entry gets a dictionary under the same key, with the value
    // as its S.
    if (pdf_obj* style = pdf_dict_gets(C(), dict, keys::kFreetextStyle)) {
        pdf_obj* volatile holder = nullptr;
        vtq::guarded(C(), [&] { holder = pdf_dict_puts_dict(C(), entry, keys::kFreetextStyle, 1); });
        if (holder)
            put(context, fdf.GetDocument(), holder, "S", style, false, false);
        copyKeys(context, fdf, entry, dict, {"IC", "RD"}, false);
    }
}

// [page index, the rest as they are]; the page index is what the document resolves (-1 none).
pdf_obj* pdftofdf_dest(VTQFDFContext& context, pdf_document* doc, VTQFDFDocument& fdf, pdf_obj* dest)
{
    // With the reference to the third page in front, [ref /XYZ null 700 null] becomes [2 /XYZ null
    // 700 null]. The result is owned by the caller, or null if the array could not be made.
    dest = pdf_resolve_indirect(C(), dest);
    pdf_obj* volatile out = nullptr;
    volatile int page = -1;
    pdf_obj* first = pdf_array_get(C(), dest, 0);
    // A number is taken over as the page index without a check against the page count.
    if (pdf_is_number(C(), first)) {
        page = pdf_to_int(C(), first);
    } else if (pdf_is_indirect(C(), first)) {
        vtq::guarded(C(), [&] {
            int found = pdf_lookup_page_number(C(), doc, first);
            // The index counts if the page found there has the object number of the reference.
            // Otherwise page keeps its -1.
            if (found >= 0 && found < pdf_count_pages(C(), doc) &&
                pdf_to_num(C(), pdf_lookup_page_obj(C(), doc, found)) == pdf_to_num(C(), first))
                page = found;
        });
    }
    vtq::guarded(C(), [&] {
        out = pdf_new_array(C(), fdf.GetDocument(), pdf_array_len(C(), dest));
        pdf_array_push_int(C(), out, page);
    });
    // The null key makes put append, and put keeps null places, so the coordinates stay at their
    // positions.
    for (int i = 1, n = pdf_array_len(C(), dest); out && i < n; ++i)
        put(context, fdf.GetDocument(), out, nullptr, pdf_array_get(C(), dest, i), false, false);
    return out;
}

// A named destination: a name (PDF 1.1) or a string of the document's name tree.
bool isNamedDest(pdf_obj* dest)
{
    return pdf_is_name(C(), dest) || pdf_is_string(C(), dest);
}

// A destination on the annotation itself takes precedence, and its action is then not looked at.
// Action types other than the five named below are left out of the entry.
void pdftofdf_actions(VTQFDFContext& context, pdf_document* doc, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* dict)
{
    pdf_obj* dest = get(dict, "Dest");
    if (isNamedDest(dest)) {
        put(context, fdf.GetDocument(), entry, "Dest", dest, false, false);
        return;
    }
    if (pdf_is_array(C(), dest)) {
        pdf_obj* written = pdftofdf_dest(context, doc, fdf, dest);
        vtq::guarded(C(), [&] { pdf_dict_put(C(), entry, PDF_NAME(Dest), written); });
        pdf_drop_obj(C(), written);
        return;
    }
    pdf_obj* action = get(dict, "A");
    if (!pdf_is_dict(C(), action))
        return;
    const std::string type = nameOf(pdf_dict_get(C(), action, PDF_NAME(S)));
    if (type == "URI" || type == "Named") {
        // The value is fetched again without resolving it, so that Copier sees its object number
        // and can share the copy.
        put(context, fdf.GetDocument(), entry, "A", pdf_dict_get(C(), dict, PDF_NAME(A)), true, false);
        return;
    }
    if (type != "GoTo" && type != "Launch" && type != "GoToR")
        return;
    pdf_obj* out = newIndirectDict(fdf.GetDocument(), 4);
    if (!out)
        return;
    copyKeys(context, fdf, out, action, {"S"}, false);
    if (type == "Launch" || type == "GoToR") {
        // The file is copied in place for Launch and as separate objects for GoToR.
        copyKeys(context, fdf, out, action, {"F"}, type == "GoToR");
        copyKeys(context, fdf, out, action, {"NewWindow"}, false);
    }
    // Launch has a file and no destination, so D is left aside for it. A named target is copied as
    // it is for both other types.
    pdf_obj* target = get(action, "D");
    if (type != "Launch" && isNamedDest(target)) {
        put(context, fdf.GetDocument(), out, "D", target, false, false);
    } else if (type != "Launch" && pdf_is_array(C(), target)) {
        pdf_obj* written = nullptr;
        // A GoTo target lies in this document, and its page reference must become an index. A
        // GoToR target already names a page of another file by number and is copied unchanged.
        if (type == "GoTo") {
            written = pdftofdf_dest(context, doc, fdf, target);
        } else {
            Copier copier {context, fdf.GetDocument(), false, {}};
            vtq::guarded(C(), [&] { written = copier.direct(target, 0); });
        }
        vtq::guarded(C(), [&] { pdf_dict_put(C(), out, PDF_NAME(D), written); });
        pdf_drop_obj(C(), written);
    }
    // Linked in last, when the action is complete. The entry then holds its own reference and the
    // local one is dropped.
    vtq::guarded(C(), [&] { pdf_dict_put(C(), entry, PDF_NAME(A), out); });
    pdf_drop_obj(C(), out);
}

// The FDF's array of that name, or null.
pdf_obj* fdfArray(VTQFDFDocument& fdf, const char* name)
{
    // The array is borrowed from the FDF document and stays valid while that exists.
    pdf_obj* array = pdf_dict_gets(C(), fdf.GetFDF(), name);
    return pdf_is_array(C(), array) ? array : nullptr;
}

// Has to run before entries are written. A name given here that already exists would be replaced
// by an empty array.
void startArrays(VTQFDFDocument& fdf, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        vtq::guarded(C(), [&] { pdf_dict_puts_drop(C(), fdf.GetFDF(), name, pdf_new_array(C(), fdf.GetDocument(), 8)); });
}

// The buffer comes from new[], so the caller releases it with delete[]. The length leaves out the
// closing NUL, which is added for readers that treat the text as a C string.
char* bufferOf(const std::string& text, int* length)
{
    // The text plus its NUL must fit an int. If not, null is returned and length is left
    // untouched.
    if (text.size() > static_cast<size_t>(INT_MAX) - 1)
        return nullptr;
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = 0;
    if (length)
        *length = static_cast<int>(text.size());
    return out;
}

// Accepts a real number and drops its fraction, so 2.7 gives page 2. A missing, negative or
// infinite value gives -1.
int pageIndexOf(pdf_obj* entry)
{
    pdf_obj* page = get(entry, "Page");
    if (!pdf_is_number(C(), page))
        return -1;
    double v = pdf_to_real(C(), page);
    // Checked before the cast, because converting a double that an int cannot hold is undefined
    // behaviour.
    if (!std::isfinite(v) || v < 0 || v > INT_MAX)
        return -1;
    return static_cast<int>(v);
}

}  // namespace

// Makes 32 characters from two draws each: the first chooses between digit and capital letter with
// even odds, the second picks which one. A second draw of 2^30 lies in the middle of the range and
// gives 5 of 10, "5", or 13 of 26, "N".
std::string VTQFDFContext::nextName()
{
    // Must start zeroed, since initstate_r looks at the state pointer inside. The reentrant calls
    // keep the generator local and leave the one behind random() undisturbed.
    struct random_data data {};
    char state[128] = {};
    initstate_r(seed, state, sizeof state, &data);
    std::string name(32, '0');
    for (char& c : name) {
        int32_t r1 = 0, r2 = 0;
        random_r(&data, &r1);
        random_r(&data, &r2);
        if (r1 < (1 << 30))
            c = static_cast<char>('0' + static_cast<int>(static_cast<double>(r2) * 10 / 2147483648.0));
        else
            c = static_cast<char>('A' + static_cast<int>(static_cast<double>(r2) * 26 / 2147483648.0));
    }
    int32_t next = 0;
    // One more draw seeds the next call, so the whole series of names follows from the seed the
    // context starts with.
    random_r(&data, &next);
    seed = static_cast<unsigned int>(next);
    return name;
}

void pdftofdf_add_attributes(VTQFDFContext& context, pdf_document* target, pdf_obj* parent, const char* key,
                             pdf_obj* value)
{
    // Deep copy in the direction of the FDF: containers become objects of their own and no key is
    // left out for its name.
    put(context, target, parent, key, value, true, false);
}

void fdftopdf_add_attributes(VTQFDFContext& context, pdf_document* target, pdf_obj* parent, const char* key,
                             pdf_obj* value)
{
    // Deep copy in the direction of the document: plain containers stay inside their parent, and
    // "Page" and "Popup" are left out at each level.
    put(context, target, parent, key, value, true, true);
}

// Marks the root as a catalog and stores the document's identifiers beside the entries. The ID
// array is created even if the document has none and then stays empty. The answer is 1 in all
// cases.
int VTQSetCatalog(pdf_document* document, VTQFDFDocument& fdf)
{
    pdf_obj* root = fdf.GetRoot();
    vtq::guarded(C(), [&] { pdf_dict_put(C(), root, PDF_NAME(Type), PDF_NAME(Catalog)); });
    pdf_obj* volatile ids = nullptr;
    vtq::guarded(C(), [&] { ids = pdf_dict_put_array(C(), fdf.GetFDF(), PDF_NAME(ID), 2); });
    // A document made in memory has no file trailer.
    pdf_obj* id = document && document->file ? pdf_dict_get(C(), pdf_trailer(C(), document), PDF_NAME(ID)) : nullptr;
    // Takes at most two parts, the number a PDF trailer holds, and fewer when the array is
    // shorter.
    for (int i = 0; ids && i < 2 && i < pdf_array_len(C(), id); ++i) {
        pdf_obj* part = pdf_array_get(C(), id, i);
        // The identifiers are arbitrary bytes, so they are stored as hexadecimal text.
        std::string hex = stringToHex(std::string(pdf_to_str_buf(C(), part), pdf_to_str_len(C(), part)));
        pdf_obj* text = vtq::nav::newTextString(vtq::nav::utf16FromUTF8(hex));
        if (text)
            vtq::guarded(C(), [&] { pdf_array_push(C(), ids, text); });
        pdf_drop_obj(C(), text);
    }
    return 1;
}

// Builds one entry in steps: the keys common to annotations, then those of its type, then popup,
// text and appearance. It returns without an entry when the "Annots" array has not been started or
// the type is not exported.
void vtq_pdftofdf_annotaiton(VTQFDFContext& context, VTQPDFDocument* document, VTQFDFDocument& fdf, pdf_obj* dict,
                             int page)
{
    dict = pdf_resolve_indirect(C(), dict);
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    pdf_obj* annots = fdfArray(fdf, "Annots");
    if (!doc || !annots || !pdf_is_dict(C(), dict))
        return;
    const std::string subtype = nameOf(pdf_dict_get(C(), dict, PDF_NAME(Subtype)));
    const int type = VTQAnnotationTypeFromName(subtype.c_str());
    // Placed hand signatures are markups like any other: they leave with their pictures.
    if (!xfdfExportsKind(type, VTQ_EXCHANGE_ALL))
        return;
    pdf_obj* entry = newIndirectDict(fdf.GetDocument(), 12);
    if (!entry)
        return;
    // The array receives a reference, so the keys added to entry from here on show up in it.
    appendRef(annots, entry);
    setInt(entry, "Page", page);
    setName(entry, "Subtype", subtype.c_str());
    setName(entry, "Type", "Annot");
    pdftofdf_common_attributes(context, fdf, entry, dict);
    pdftofdf_markup_attributes(context, fdf, entry, dict);
    // The last argument of copyKeys decides the shape: true turns containers into separate FDF
    // objects, false writes them inline. Streams become separate objects either way, such as the
    // file behind an attachment's FS.
    switch (type) {
    case VTQ_ANNOTATION_TEXT:
        copyKeys(context, fdf, entry, dict, {"Name", "State", "StateModel"}, false);
        copyKeys(context, fdf, entry, dict, {"DA"}, true);
        pdftofdf_measure_attributes(context, fdf, entry, dict);
        pdftofdf_textmarkup_attributes(context, fdf, entry, dict);
        break;
    case VTQ_ANNOTATION_LINK:
        pdftofdf_bordeeffect_attributes(context, fdf, entry, dict);
        copyKeys(context, fdf, entry, dict, {"H", "QuadPoints"}, true);
        pdftofdf_actions(context, doc, fdf, entry, dict);
        break;
    case VTQ_ANNOTATION_FREETEXT:
        pdftofdf_borderstyle_attributes(context, fdf, entry, dict);
        pdftofdf_freetext_attributes(context, fdf, entry, dict);
        copyKeys(context, fdf, entry, dict, {"DA"}, true);
        copyKeys(context, fdf, entry, dict, {"DS"}, false);
        break;
    case VTQ_ANNOTATION_LINE:
        copyKeys(context, fdf, entry, dict, {"L", "LE", "IC", "LL", "LLE", "Cap", "IT", "LLO", "CP", "CO"}, false);
        pdftofdf_borderstyle_attributes(context, fdf, entry, dict);
        copyKeys(context, fdf, entry, dict, {"DA"}, true);
        break;
    case VTQ_ANNOTATION_SQUARE:
    case VTQ_ANNOTATION_CIRCLE:
        pdftofdf_borderstyle_attributes(context, fdf, entry, dict);
        pdftofdf_bordeeffect_attributes(context, fdf, entry, dict);
        copyKeys(context, fdf, entry, dict, {"IC", "RD"}, false);
        copyKeys(context, fdf, entry, dict, {"DA"}, true);
        pdftofdf_measure_attributes(context, fdf, entry, dict);
        break;
    case VTQ_ANNOTATION_POLYGON:
    case VTQ_ANNOTATION_POLYLINE:
        pdftofdf_borderstyle_attributes(context, fdf, entry, dict);
        pdftofdf_bordeeffect_attributes(context, fdf, entry, dict);
        copyKeys(context, fdf, entry, dict, {"IC", "LE", "IT", "Vertices", "DA"}, true);
        pdftofdf_measure_attributes(context, fdf, entry, dict);
        break;
    case VTQ_ANNOTATION_HIGHLIGHT:
    case VTQ_ANNOTATION_UNDERLINE:
    case VTQ_ANNOTATION_SQUIGGLY:
    case VTQ_ANNOTATION_STRIKEOUT:
        pdftofdf_textmarkup_attributes(context, fdf, entry, dict);
        break;
    case VTQ_ANNOTATION_STAMP:
        copyKeys(context, fdf, entry, dict, {"Name", "Rotate", keys::kStamp, keys::kStampSignature}, false);
        break;
    case VTQ_ANNOTATION_CARET:
        copyKeys(context, fdf, entry, dict, {"Sy", "RD", "DA"}, true);
        break;
    case VTQ_ANNOTATION_INK:
        pdftofdf_borderstyle_attributes(context, fdf, entry, dict);
        // The current key for the ink type is used when the annotation has it, the older one
        // otherwise. If neither is there, copyKeys passes over it.
        copyKeys(context, fdf, entry, dict,
                 {pdf_dict_gets(C(), dict, keys::kInkType) ? keys::kInkType : keys::kInkTypeOld, "InkList"}, false);
        break;
    case VTQ_ANNOTATION_FILEATTACHMENT:
        copyKeys(context, fdf, entry, dict, {"Name"}, false);
        copyKeys(context, fdf, entry, dict, {"FS"}, true);
        break;
    case VTQ_ANNOTATION_SOUND:
        copyKeys(context, fdf, entry, dict, {"Sound"}, true);
        break;
    case VTQ_ANNOTATION_REDACT:
        copyKeys(context, fdf, entry, dict, {"QuadPoints", "IC", "OverlayText", "Repeat", "Q", "DA", "RO"}, true);
        break;
    default:
        break;
    }
    // The popup gets an entry of its own that is reached through its parent and is not listed in
    // "Annots".
    pdf_obj* popup = get(dict, "Popup");
    if (pdf_is_dict(C(), popup)) {
        pdf_obj* p = newIndirectDict(fdf.GetDocument(), 8);
        if (p) {
            pdftofdf_common_attributes(context, fdf, p, popup);
            copyKeys(context, fdf, p, popup, {"Open"}, false);
            setName(p, "Subtype", "Popup");
            setName(p, "Type", "Annot");
            // Parent and popup point at each other. The loop does no harm in writing, because
            // references are written as numbers and each object once.
            vtq::guarded(C(), [&] {
                pdf_dict_put(C(), p, PDF_NAME(Parent), entry);
                pdf_dict_put(C(), entry, PDF_NAME(Popup), p);
            });
            pdf_drop_obj(C(), p);
        }
    }
    // The rich text and the plain text both: a reader that knows only the plain text keeps it.
    if (pdf_dict_gets(C(), dict, "RC") && !textOf(pdf_dict_gets(C(), dict, "RC")).empty())
        copyKeys(context, fdf, entry, dict, {"RC"}, false);
    if (pdf_dict_gets(C(), dict, "Contents") && !textOf(pdf_dict_gets(C(), dict, "Contents")).empty())
        copyKeys(context, fdf, entry, dict, {"Contents"}, false);
    // Copied if it is a string; a value of another type stays behind.
    if (pdf_is_string(C(), get(dict, keys::kExtensionInfo)))
        copyKeys(context, fdf, entry, dict, {keys::kExtensionInfo}, false);
    // The appearance goes along, so that the import draws the annotation as it was drawn here.
    if (pdf_is_dict(C(), get(dict, "AP")))
        copyKeys(context, fdf, entry, dict, {"AP"}, true);
    pdf_drop_obj(C(), entry);
}

namespace {

// A destination from the FDF: [page reference, the rest], null when the page is not in the
// document; a remote destination keeps its page number, a named one its name.
pdf_obj* fdftopdf_dest(VTQFDFContext& context, pdf_document* doc, pdf_obj* dest, bool remote)
{
    // Goes the opposite way to pdftofdf_dest: [2 /XYZ null 700 null] gets the reference to the
    // third page in place of the 2. A value that is neither array nor name nor string gives null.
    dest = pdf_resolve_indirect(C(), dest);
    if (!pdf_is_array(C(), dest) && !isNamedDest(dest))
        return nullptr;
    pdf_obj* volatile out = nullptr;
    // A remote page number belongs to another file and a name is looked up by the reader, so both
    // are copied without conversion.
    if (remote || isNamedDest(dest)) {
        Copier copier {context, doc, true, {}};
        vtq::guarded(C(), [&] { out = copier.direct(dest, 0); });
        return out;
    }
    float first = pdf_to_real(C(), pdf_array_get(C(), dest, 0));
    // Stays 0 if the pages cannot be counted, and then every index fails the range check below.
    volatile int pages = 0;
    vtq::guarded(C(), [&] { pages = pdf_count_pages(C(), doc); });
    if (!std::isfinite(first) || first < 0 || first >= pages)
        return nullptr;
    vtq::guarded(C(), [&] {
        out = pdf_new_array(C(), doc, pdf_array_len(C(), dest));
        // The page object is borrowed, and the push adds a reference for the array.
        pdf_array_push(C(), out, pdf_lookup_page_obj(C(), doc, static_cast<int>(first)));
    });
    for (int i = 1, n = pdf_array_len(C(), dest); out && i < n; ++i)
        put(context, doc, out, nullptr, pdf_array_get(C(), dest, i), false, true);
    return out;
}

// Mirrors pdftofdf_actions on the way in, with the same precedence of a destination over an
// action. The actions it rebuilds are new objects in the document.
void fdftopdf_actions(VTQFDFContext& context, pdf_document* doc, pdf_obj* annot, pdf_obj* entry)
{
    pdf_obj* dest = get(entry, "Dest");
    if (pdf_is_array(C(), dest) || isNamedDest(dest)) {
        pdf_obj* converted = fdftopdf_dest(context, doc, dest, false);
        // If the page is not in the document there is nothing to link to, and the link is left
        // with neither destination nor action.
        if (converted)
            vtq::guarded(C(), [&] { pdf_dict_put(C(), annot, PDF_NAME(Dest), converted); });
        pdf_drop_obj(C(), converted);
        return;
    }
    pdf_obj* action = get(entry, "A");
    if (!pdf_is_dict(C(), action))
        return;
    const std::string type = nameOf(pdf_dict_get(C(), action, PDF_NAME(S)));
    if (type == "URI" || type == "Named") {
        put(context, doc, annot, "A", pdf_dict_get(C(), entry, PDF_NAME(A)), true, true);
        return;
    }
    if (type != "GoTo" && type != "Launch" && type != "GoToR")
        return;
    pdf_obj* out = newIndirectDict(doc, 4);
    if (!out)
        return;
    for (const char* key : {"S", "NewWindow"})
        if (pdf_obj* v = pdf_dict_gets(C(), action, key))
            put(context, doc, out, key, v, false, true);
    if (type != "GoTo")
        if (pdf_obj* f = pdf_dict_gets(C(), action, "F"))
            put(context, doc, out, "F", f, type == "GoToR", true);
    if (type != "Launch") {
        // Null when D is missing or its page is not there. The action is still stored, without a
        // D.
        pdf_obj* converted = fdftopdf_dest(context, doc, pdf_dict_get(C(), action, PDF_NAME(D)), type == "GoToR");
        if (converted)
            vtq::guarded(C(), [&] { pdf_dict_put(C(), out, PDF_NAME(D), converted); });
        pdf_drop_obj(C(), converted);
    }
    vtq::guarded(C(), [&] { pdf_dict_put(C(), annot, PDF_NAME(A), out); });
    pdf_drop_obj(C(), out);
}

// Gives an annotation without a stated width a border of 1: a style without W gets W 1, and an
// annotation with neither BS nor Border gets a new style. An existing Border is left alone. It
// runs before the drawing calls, which then find the width in place.
void fdftopdf_borderstyle_attributes(pdf_document* doc, pdf_obj* annot)
{
    pdf_obj* bs = get(annot, "BS");
    vtq::guarded(C(), [&] {
        if (pdf_is_dict(C(), bs)) {
            if (!pdf_dict_get(C(), bs, PDF_NAME(W)))
                pdf_dict_put_real(C(), bs, PDF_NAME(W), 1);
        } else if (!pdf_dict_get(C(), annot, PDF_NAME(Border))) {
            pdf_obj* style = pdf_add_new_dict(C(), doc, 1);
            pdf_dict_put_int(C(), style, PDF_NAME(W), 1);
            pdf_dict_put_drop(C(), annot, PDF_NAME(BS), style);
        }
    });
}

// The entry's keys into the new dictionary, by deep copy; `only` limits them when not empty.
void copyEntry(VTQFDFContext& context, pdf_document* doc, pdf_obj* into, pdf_obj* entry,
               std::initializer_list<const char*> leaveOut, std::initializer_list<const char*> only = {})
{
    // Copies the entry's top level key by key. leaveOut wins over only, so a key named in both is
    // left out.
    for (int i = 0, n = pdf_dict_len(C(), entry); i < n; ++i) {
        pdf_obj* key = pdf_dict_get_key(C(), entry, i);
        const char* name = pdf_to_name(C(), key);
        // The deep copy into a document leaves these out at every depth.
        bool left = !std::strcmp(name, "Page") || !std::strcmp(name, "Popup");
        for (const char* out : leaveOut)
            left |= !std::strcmp(name, out);
        if (only.size()) {
            bool listed = false;
            for (const char* in : only)
                listed |= !std::strcmp(name, in);
            left |= !listed;
        }
        if (!left)
            put(context, doc, into, name, pdf_dict_get_val(C(), entry, i), true, true);
    }
}

// The page dictionary of an FDF entry's "Page", or null when it has none or none is there.
pdf_obj* entryPage(pdf_document* doc, pdf_obj* entry, int* index)
{
    *index = pageIndexOf(entry);
    return xfdfPageAt(doc, *index);
}

// Popup and Widget are missing on purpose of the flow: popups come in with their parent
// annotation, and widgets travel in arrays of their own. Names are compared exactly, including
// case.
const char* const kImportedSubtypes[] = {"Line",  "Square", "Circle", "Highlight", "Underline",      "StrikeOut",
                                         "Squiggly", "Text", "FreeText", "Ink",     "Link",           "Stamp",
                                         "Caret", "Sound",  "FileAttachment",       "PolyLine",       "Polygon",
                                         "Redact"};

}  // namespace

// Returns the object number of the annotation that now stands for the entry, or 0 when none does
// because the page or the subtype does not fit. existed tells a match already in the document from
// a new annotation.
int vtq_fdftopdf_annotaiton(VTQFDFContext& context, VTQPDFDocument* document, pdf_obj* entry, bool* existed)
{
    if (existed)
        *existed = false;
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    entry = pdf_resolve_indirect(C(), entry);
    if (!doc || !pdf_is_dict(C(), entry))
        return 0;
    int pageIndex = -1;
    pdf_obj* page = entryPage(doc, entry, &pageIndex);
    if (!page)
        return 0;
    const std::string subtype = textOf(pdf_dict_get(C(), entry, PDF_NAME(Subtype)));
    bool known = false;
    for (const char* s : kImportedSubtypes)
        known |= subtype == s;
    if (!known)
        return 0;
    // Gathers what xfdfSameAnnotation compares: subtype, rectangle, name and contents. Missing
    // parts keep their empty or zero value.
    VTQExchangeIdentity identity;
    identity.subtype = subtype;
    identity.rect[0] = identity.rect[1] = identity.rect[2] = identity.rect[3] = 0;
    if (pdf_obj* rect = get(entry, "Rect"); pdf_array_len(C(), rect) >= 4) {
        float r[4];
        for (int k = 0; k < 4; ++k)
            r[k] = pdf_to_real(C(), pdf_resolve_indirect(C(), pdf_array_get(C(), rect, k)));
        // The corners may come in either order, so they are sorted: [300 400 100 200] becomes 100,
        // 200, 300, 400.
        identity.rect[0] = std::min(r[0], r[2]), identity.rect[2] = std::max(r[0], r[2]);
        identity.rect[1] = std::min(r[1], r[3]), identity.rect[3] = std::max(r[1], r[3]);
    }
    if (pdf_obj* nm = get(entry, "NM"); pdf_is_string(C(), nm))
        identity.name = xfdfText(nm);
    if (pdf_obj* contents = get(entry, "Contents"); pdf_is_string(C(), contents))
        identity.contents = xfdfText(contents);
    int existing = 0;
    // Importing the same entry again thus adds no second copy. The number found is still returned,
    // so that replies in the FDF can be attached to it.
    if (xfdfSameAnnotation(page, identity, &existing)) {
        if (existed)
            *existed = true;
        return existing;
    }
    pdf_obj* annot = xfdfNewAnnotation(doc, page, subtype.c_str());
    if (!annot)
        return 0;
    // An annotation that brings its appearance is drawn with it; one without gets a new one.
    const bool drawn = pdf_is_dict(C(), get(entry, "AP"));
    // A link's target holds a page index that must become a page reference, so A and Dest are kept
    // out of the plain copy and left to fdftopdf_actions.
    const bool link = subtype == "Link";
    if (link)
        copyEntry(context, doc, annot, entry, {"A", "Dest"});
    else
        copyEntry(context, doc, annot, entry, {});
    auto engine = std::make_shared<VTQPDFDictEngineFX>(annot, doc);
    VTQPDFAPEngineFX builder(doc, annot, engine);
    const int type = VTQAnnotationTypeFromName(subtype.c_str());
    // An annotation that brought its appearance is sent to the default case and not redrawn. Links
    // are exempt, because their target has to be converted even then.
    switch (drawn && type != VTQ_ANNOTATION_LINK ? VTQ_ANNOTATION_UNKNOWN : type) {
    case VTQ_ANNOTATION_LINE:
        fdftopdf_borderstyle_attributes(doc, annot);
        builder.UpdateLineAP(0);
        break;
    case VTQ_ANNOTATION_SQUARE:
        fdftopdf_borderstyle_attributes(doc, annot);
        builder.UpdateSquareAP();
        break;
    case VTQ_ANNOTATION_CIRCLE:
        fdftopdf_borderstyle_attributes(doc, annot);
        builder.UpdateEllipseAP(0);
        break;
    case VTQ_ANNOTATION_POLYLINE:
        fdftopdf_borderstyle_attributes(doc, annot);
        builder.UpdatePolyLineAP(0);
        break;
    case VTQ_ANNOTATION_POLYGON:
        fdftopdf_borderstyle_attributes(doc, annot);
        builder.UpdatePolygonAP(0);
        break;
    case VTQ_ANNOTATION_HIGHLIGHT:
    case VTQ_ANNOTATION_UNDERLINE:
    case VTQ_ANNOTATION_STRIKEOUT:
    case VTQ_ANNOTATION_SQUIGGLY:
        builder.UpdateMarkupAP(type);
        break;
    case VTQ_ANNOTATION_INK:
        builder.UpdateInkListAP();
        break;
    case VTQ_ANNOTATION_TEXT:
        // A reply has no note icon of its own on the page, so one is drawn only if neither IRT nor
        // RT is present.
        if (!pdf_dict_gets(C(), annot, "IRT") && !pdf_dict_gets(C(), annot, "RT"))
            builder.UpdateNoteAP(0);
        break;
    case VTQ_ANNOTATION_FREETEXT:
        builder.UpdateFreetextAPWithRichText(0);
        break;
    case VTQ_ANNOTATION_LINK:
        fdftopdf_actions(context, doc, annot, entry);
        if (!drawn)
            builder.UpdateLinkAP();
        break;
    default:
        break;
    }
    pdf_obj* popup = get(entry, "Popup");
    if (pdf_is_dict(C(), popup)) {
        pdf_obj* p = newIndirectDict(doc, 8);
        if (p) {
            // Parent leads to the entry in the FDF. It is left out of the copy, which would
            // otherwise pull in the whole annotation again, and set to the new annotation below.
            copyEntry(context, doc, p, popup, {"Parent"});
            vtq::guarded(C(), [&] {
                pdf_dict_put(C(), p, PDF_NAME(Parent), annot);
                pdf_dict_put(C(), annot, PDF_NAME(Popup), p);
                // A popup is an annotation in its own right and has to be listed on the page
                // besides being linked to its parent.
                pdf_array_push(C(), pdf_dict_get(C(), page, PDF_NAME(Annots)), p);
            });
            pdf_drop_obj(C(), p);
        }
    }
    // Read before the local reference is given up.
    int number = pdf_to_num(C(), annot);
    pdf_drop_obj(C(), annot);
    return number;
}

// The scope chooses the kinds of annotation. The result is empty on failure, and length is written
// on success alone.
std::string VTQExportAnnotaitonsToFDF(VTQPDFDocument* document, int* length, int scope)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc)
        return {};
    std::unique_ptr<VTQFDFDocument> fdf = VTQFDFDocument::CreateNewDoc();
    if (!fdf)
        return {};
    VTQFDFContext context;
    VTQSetCatalog(doc, *fdf);
    startArrays(*fdf, {"Annots"});
    xfdfForEachAnnotation(doc, [&](pdf_obj* dict, int page) {
        const char* subtype = pdf_to_name(C(), pdf_dict_get(C(), pdf_resolve_indirect(C(), dict), PDF_NAME(Subtype)));
        if (xfdfExportsKind(VTQAnnotationTypeFromName(subtype), scope))
            vtq_pdftofdf_annotaiton(context, document, *fdf, dict, page);
    });
    std::string text = fdf->WriteToString();
    // The length is reported as an int, so a longer text is given up rather than returned with a
    // wrong length.
    if (text.size() > static_cast<size_t>(INT_MAX))
        return {};
    if (length)
        *length = static_cast<int>(text.size());
    return text;
}

// Works in two passes: the first creates the annotations, the second turns the names in replies
// into references. Entries that cannot be placed are skipped, and the answer is true as long as
// the text has an "Annots" array.
bool VTQImportAnnotaitonsToFDF(VTQPDFDocument* document, const char* data, int length, int* added)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc || !data || length <= 0)
        return false;
    std::unique_ptr<VTQFDFDocument> fdf = VTQFDFDocument::ParseMemory(data, static_cast<size_t>(length));
    pdf_obj* annots = fdf ? fdfArray(*fdf, "Annots") : nullptr;
    if (!annots)
        return false;
    VTQFDFContext context;
    // Name to object number, for annotations already present as well as new ones, since a reply
    // may belong to either. If a name occurs twice, the later entry wins.
    std::map<std::string, int> byName;
    // New annotations that came with an IRT. Ones that existed before are left as they are.
    std::set<int> replies;
    for (int i = 0, n = pdf_array_len(C(), annots); i < n; ++i) {
        pdf_obj* entry = pdf_resolve_indirect(C(), pdf_array_get(C(), annots, i));
        if (!pdf_is_dict(C(), entry))
            continue;
        bool existed = false;
        int number = vtq_fdftopdf_annotaiton(context, document, entry, &existed);
        if (!number)
            continue;
        // Adds to the caller's value without resetting it, so the caller has to set it to a
        // starting number first.
        if (added && !existed)
            ++*added;
        pdf_obj* nm = get(entry, "NM");
        if (pdf_is_string(C(), nm))
            byName[std::string(pdf_to_str_buf(C(), nm), pdf_to_str_len(C(), nm))] = number;
        if (!existed && pdf_dict_gets(C(), entry, "IRT"))
            replies.insert(number);
    }
    if (replies.empty())
        return true;
    // A reply may stand before its parent in the array, so names can be resolved only when all
    // entries are in.
    xfdfForEachAnnotation(doc, [&](pdf_obj* ref, int) {
        int number = pdf_is_indirect(C(), ref) ? pdf_to_num(C(), ref) : 0;
        pdf_obj* dict = pdf_resolve_indirect(C(), ref);
        pdf_obj* irt = pdf_dict_get(C(), dict, PDF_NAME(IRT));
        // After the copy, IRT is still the parent's name as a string. A value of another type is
        // left untouched.
        if (!replies.count(number) || !pdf_is_string(C(), irt))
            return;
        auto it = byName.find(std::string(pdf_to_str_buf(C(), irt), pdf_to_str_len(C(), irt)));
        vtq::guarded(C(), [&] {
            // Without its parent a reply keeps no IRT, as a name means nothing in that place in a
            // PDF. With a parent named ABC that became object 57, the string ABC turns into the
            // reference 57 0 R.
            if (it == byName.end())
                pdf_dict_del(C(), dict, PDF_NAME(IRT));
            else
                pdf_dict_put_drop(C(), dict, PDF_NAME(IRT), pdf_new_indirect(C(), doc, it->second, 0));
        });
    });
    return true;
}

std::vector<char> ReadDataFromFile(const char* path)
{
    std::string bytes;
    // A file that cannot be read and an empty file both give an empty vector, so the caller cannot
    // tell them apart.
    if (!VTQExchangeReadFile(path, bytes))
        return {};
    return std::vector<char>(bytes.begin(), bytes.end());
}

bool WriteDataToFile(const char* path, const char* data, int length)
{
    // A negative length would become a huge value in the cast to size_t below. A length of 0 is
    // passed on.
    if (!data || length < 0)
        return false;
    return VTQExchangeWriteFile(path, data, static_cast<size_t>(length));
}

namespace {

// Bounds the walks down through Kids and up through Parent, which in a damaged file may form a
// loop.
constexpr int kMaxFieldDepth = 64;

// Copies the name and value of a field and goes down into its kids, so the entry keeps the tree of
// the form. A kid without a partial name, such as a bare widget, leaves an empty dictionary at its
// place.
void pdftofdf_field(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* entry, pdf_obj* field,
                    std::set<int>& path, int depth)
{
    field = pdf_resolve_indirect(C(), field);
    if (!pdf_dict_get(C(), field, PDF_NAME(T)) || depth > kMaxFieldDepth)
        return;
    copyKeys(context, fdf, entry, field, {"T", "RV", "V"}, true);
    pdf_obj* kids = get(field, "Kids");
    if (!pdf_is_array(C(), kids))
        return;
    pdf_obj* list = newIndirectArray(fdf.GetDocument(), pdf_array_len(C(), kids));
    if (!list)
        return;
    for (int i = 0, n = pdf_array_len(C(), kids); i < n; ++i) {
        pdf_obj* kid = pdf_array_get(C(), kids, i);
        if (!pdf_is_dict(C(), pdf_resolve_indirect(C(), kid)))
            continue;
        int number = pdf_is_indirect(C(), kid) ? pdf_to_num(C(), kid) : 0;
        // A kid already on the way down from the top is skipped, for it would contain itself.
        if (number && !path.insert(number).second)
            continue;  // a kid that is its own ancestor
        pdf_obj* volatile child = nullptr;
        // The new dictionary belongs to the list, so child is borrowed and not dropped.
        vtq::guarded(C(), [&] { child = pdf_array_push_dict(C(), list, 4); });
        if (child)
            pdftofdf_field(context, fdf, child, kid, path, depth + 1);
        // Taken off again, so that the path holds ancestors and a field reached by two separate
        // ways is written both times.
        if (number)
            path.erase(number);
    }
    vtq::guarded(C(), [&] { pdf_dict_put(C(), entry, PDF_NAME(Kids), list); });
    pdf_drop_obj(C(), list);
}

void vtq_pdftofdf_widget(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* field)
{
    pdf_obj* fields = fdfArray(fdf, "Fields");
    if (!fields)
        return;
    pdf_obj* entry = newIndirectDict(fdf.GetDocument(), 4);
    if (!entry)
        return;
    appendRef(fields, entry);
    // Starts with the field itself, so a kid that refers back to the top is caught at the first
    // level.
    std::set<int> path;
    if (pdf_is_indirect(C(), field))
        path.insert(pdf_to_num(C(), field));
    pdftofdf_field(context, fdf, entry, field, path, 0);
    pdf_drop_obj(C(), entry);
}

// The full name of a widget: partial names from the outermost named ancestor down, the walk
// stopping at the first level without one.
std::string widgetFullName(pdf_obj* dict)
{
    // Built from the inside out: a widget named "city" under a field named "address" gives
    // "address.city". A widget without a T of its own gives an empty name.
    std::string name;
    // The count ends the walk if the Parent entries lead round in a circle.
    for (int depth = 0; depth <= kMaxFieldDepth; ++depth) {
        dict = pdf_resolve_indirect(C(), dict);
        pdf_obj* t = pdf_dict_get(C(), dict, PDF_NAME(T));
        if (!pdf_is_string(C(), t))
            break;
        name = name.empty() ? textOf(t) : textOf(t) + "." + name;
        dict = pdf_dict_get(C(), dict, PDF_NAME(Parent));
    }
    return name;
}

// One end field of the FDF tree, with its full name and both forms of its value as text.
struct FormText {
    std::string name, richValue, value;
};

// Flattens the tree into its end fields: a field "a" with a kid "b" of value "x" yields "a.b" with
// "x". The names are joined with dots as in widgetFullName, so the two can be compared.
void GetFormFullName(pdf_obj* field, const std::string& prefix, std::vector<FormText>& out, int depth)
{
    field = pdf_resolve_indirect(C(), field);
    pdf_obj* t = pdf_dict_get(C(), field, PDF_NAME(T));
    if (!t || depth > kMaxFieldDepth)
        return;
    const std::string name = prefix.empty() ? textOf(t) : prefix + "." + textOf(t);
    pdf_obj* kids = get(field, "Kids");
    // Values are taken from fields without a Kids array. A value held by a field that has kids is
    // not collected.
    if (!pdf_is_array(C(), kids)) {
        out.push_back({name, textOf(pdf_dict_gets(C(), field, "RV")), textOf(pdf_dict_get(C(), field, PDF_NAME(V)))});
        return;
    }
    for (int i = 0, n = pdf_array_len(C(), kids); i < n; ++i)
        GetFormFullName(pdf_array_get(C(), kids, i), name, out, depth + 1);
}

// Describes a widget completely, with position, look and value, so that the import can create it
// anew. Annotations of other subtypes are ignored, which lets callers pass every annotation of a
// page.
void vtq_pdftofdf_custom_widget(VTQFDFContext& context, VTQFDFDocument& fdf, pdf_obj* dict, int page)
{
    dict = pdf_resolve_indirect(C(), dict);
    pdf_obj* widgets = fdfArray(fdf, "Widgets");
    if (!widgets || nameOf(pdf_dict_get(C(), dict, PDF_NAME(Subtype))) != "Widget")
        return;
    pdf_obj* entry = newIndirectDict(fdf.GetDocument(), 16);
    if (!entry)
        return;
    appendRef(widgets, entry);
    setInt(entry, "Page", page);
    setName(entry, "Subtype", "Widget");
    setName(entry, "Type", "Annot");
    // The field type may be inherited from a parent field, so it is looked up along the chain and
    // written into the entry itself.
    const std::string type = nameOf(GetAttrRecursive(dict, "FT", 0));
    if (!type.empty())
        setName(entry, "FT", type.c_str());
    pdftofdf_common_attributes(context, fdf, entry, dict);
    pdftofdf_markup_attributes(context, fdf, entry, dict);
    pdftofdf_borderstyle_attributes(context, fdf, entry, dict);
    copyKeys(context, fdf, entry, dict, {"T", "Ff"}, true);
    if (type == "Btn") {
        copyKeys(context, fdf, entry, dict, {"MK", "AP"}, true);
        copyKeys(context, fdf, entry, dict, {keys::kCheckBoxStyle}, false);
        // The appearance state says what this button shows, and it is written as the value too.
        // The stored value is used only if there is no state.
        if (pdf_obj* as = pdf_dict_get(C(), dict, PDF_NAME(AS))) {
            put(context, fdf.GetDocument(), entry, "AS", as, false, false);
            put(context, fdf.GetDocument(), entry, "V", as, false, false);
        } else {
            copyKeys(context, fdf, entry, dict, {"V"}, false);
        }
    } else if (type == "Tx") {
        copyKeys(context, fdf, entry, dict, {"MK", "DA", keys::kTextFieldSpe, "RV", "V", "Q"}, true);
        // Replaces the partial name copied above by the full one, because the entry stands alone
        // and carries no parent fields.
        setTextString(entry, "T", widgetFullName(dict));
    } else if (type == "Ch") {
        copyKeys(context, fdf, entry, dict, {"MK"}, true);
    } else if (type == "Sig") {
        copyKeys(context, fdf, entry, dict, {"MK", "RV", "V", "Q", "AP"}, true);
    }
    pdf_drop_obj(C(), entry);
}

// Whether the normal appearance's resources name an image procedure set.
bool showsImage(pdf_obj* record)
{
    // Follows the path through the normal appearance stream to its list of procedure sets. If any
    // step is missing the length is 0 and the answer is false.
    pdf_obj* procs = pdf_dict_getp(C(), record, "AP/N/Resources/ProcSet");
    for (int i = 0, n = pdf_array_len(C(), procs); i < n; ++i) {
        const std::string p = nameOf(pdf_array_get(C(), procs, i));
        if (p == "ImageB" || p == "ImageI" || p == "ImageC")
            return true;
    }
    return false;
}

// Creates one widget, or with signToAnnotation a stamp in place of a signature. Records of types
// other than text, button and signature, or without a page in this document, are passed over
// silently.
void vtq_fdftopdf_custom_widget(VTQFDFContext& context, VTQPDFDocument* document, pdf_obj* record,
                                const char* fontPath, const char* fontName, bool signToAnnotation)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    record = pdf_resolve_indirect(C(), record);
    if (!doc || !pdf_is_dict(C(), record))
        return;
    int pageIndex = -1;
    pdf_obj* page = entryPage(doc, record, &pageIndex);
    if (!page)
        return;
    const std::string type = nameOf(pdf_dict_get(C(), record, PDF_NAME(FT)));
    if (type != "Tx" && type != "Btn" && type != "Sig")
        return;
    // A signature can become a stamp if its appearance shows an image. One without an image is
    // then left out altogether.
    const bool stamp = signToAnnotation && type == "Sig";
    if (stamp && !showsImage(record))
        return;
    pdf_obj* dict = xfdfNewAnnotation(doc, page, stamp ? "Stamp" : "Widget");
    if (!dict)
        return;
    auto engine = std::make_shared<VTQPDFDictEngineFX>(dict, doc);
    if (!stamp)
        engine->AddFields();
    // A stamp takes just the listed keys, so field entries such as FT and V do not end up in it. A
    // widget takes what the record has, apart from its name.
    if (stamp)
        copyEntry(context, doc, dict, record, {}, {"Rect", "C", "IC", "F", "T", "CA", "W", "M", "AP"});
    else
        copyEntry(context, doc, dict, record, {"NM"});
    const int rotation = xfdfPageRotation(page);
    // The position of the new annotation, which is taken to be the last in the page's list. The
    // field objects below find their widget by this index, so nothing may be added to the list in
    // between.
    const int annotIndex = pdf_array_len(C(), pdf_dict_get(C(), page, PDF_NAME(Annots))) - 1;
    if (stamp) {
        vtq::guarded(C(), [&] {
            pdf_dict_put(C(), dict, PDF_NAME(Subtype), PDF_NAME(Stamp));
            pdf_obj* marks = pdf_dict_puts_dict(C(), dict, keys::kStamp, 1);
            pdf_dict_puts_drop(C(), marks, keys::kStampType, pdf_new_name(C(), keys::kStampTypeImage));
        });
    } else if (type == "Tx") {
        engine->SetFieldType("Tx");
        // Opened after the dictionary has been filled, since the drawing starts from the keys
        // copied above.
        VTQPDFPage enginePage(document, pageIndex);
        VTQPDFWidgetTextField field(&enginePage, annotIndex);
        if (pdf_dict_gets(C(), dict, keys::kTextFieldSpe))
            field.SetIsMultiLine(0);
        // The font is used only when both its path and its name are given. With one of them
        // missing, both are passed as null.
        const bool font = fontPath && fontName;
        field.UpdateFormAp(rotation, font ? fontPath : nullptr, font ? fontName : nullptr);
    } else if (type == "Btn") {
        // Nothing is drawn for a button: the export writes its appearance along, and it came in
        // with the copied keys.
        engine->SetFieldType("Btn");
    } else {
        engine->SetFieldType("Sig");
        // A signature with a picture keeps the appearance it brought. One whose appearance holds
        // no image is drawn again, and one without an appearance stays as it is.
        if (pdf_is_dict(C(), get(record, "AP")) && !showsImage(record)) {
            VTQPDFPage enginePage(document, pageIndex);
            VTQPDFWidgetSignature field(&enginePage, annotIndex);
            field.UpdateFormAp(rotation, nullptr, nullptr);
        }
    }
    pdf_drop_obj(C(), dict);
}

// False means that the input or its "Widgets" array was missing. Single records that cannot be
// placed do not change the answer.
bool importWidgetRecords(VTQPDFDocument* document, const char* data, int length, const char* fontName,
                         const char* fontPath, bool signToAnnotation)
{
    if (!document || !document->GetDocument() || !data || length <= 0)
        return false;
    std::unique_ptr<VTQFDFDocument> fdf = VTQFDFDocument::ParseMemory(data, static_cast<size_t>(length));
    pdf_obj* widgets = fdf ? fdfArray(*fdf, "Widgets") : nullptr;
    if (!widgets)
        return false;
    // One context for all records, so resources shared by several appearances are copied into the
    // document once.
    VTQFDFContext context;
    for (int i = 0, n = pdf_array_len(C(), widgets); i < n; ++i)
        vtq_fdftopdf_custom_widget(context, document, pdf_array_get(C(), widgets, i), fontPath, fontName,
                                   signToAnnotation);
    return true;
}

}  // namespace

// Writes the form as a tree of names and values, without position or look. It needs a document
// opened from a file, because the form is reached through the file's trailer. The result is
// released with delete[].
char* VTQExportWidgetsToFDF(VTQPDFDocument* document, int* length)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc || !doc->file)
        return nullptr;
    pdf_obj* catalog = pdf_dict_get(C(), pdf_trailer(C(), doc), PDF_NAME(Root));
    if (!pdf_is_dict(C(), catalog))
        return nullptr;
    std::unique_ptr<VTQFDFDocument> fdf = VTQFDFDocument::CreateNewDoc();
    if (!fdf)
        return nullptr;
    VTQFDFContext context;
    VTQSetCatalog(doc, *fdf);
    startArrays(*fdf, {"Fields"});
    pdf_obj* fields = pdf_dict_getp(C(), catalog, "AcroForm/Fields");
    // The form's own list is used when it has entries. Without one, the widgets found on the pages
    // are written as top-level fields.
    if (pdf_array_len(C(), fields) > 0) {
        for (int i = 0, n = pdf_array_len(C(), fields); i < n; ++i)
            if (pdf_is_dict(C(), pdf_resolve_indirect(C(), pdf_array_get(C(), fields, i))))
                vtq_pdftofdf_widget(context, *fdf, pdf_array_get(C(), fields, i));
    } else {
        xfdfForEachAnnotation(doc, [&](pdf_obj* dict, int) {
            if (nameOf(pdf_dict_get(C(), pdf_resolve_indirect(C(), dict), PDF_NAME(Subtype))) == "Widget")
                vtq_pdftofdf_widget(context, *fdf, dict);
        });
    }
    return bufferOf(fdf->WriteToString(), length);
}

// Fills in fields that the document already has: it matches full names, stores the values and then
// redraws. Fields unknown to the document are ignored and no widgets are created.
bool VTQImportWidgetsToFDF(VTQPDFDocument* document, const char* data, int length)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc || !data || length <= 0)
        return false;
    std::unique_ptr<VTQFDFDocument> fdf = VTQFDFDocument::ParseMemory(data, static_cast<size_t>(length));
    pdf_obj* fields = fdf ? fdfArray(*fdf, "Fields") : nullptr;
    if (!fields)
        return false;
    // The document's named widgets, in page order.
    std::vector<std::pair<std::string, pdf_obj*>> keysByName;
    // A list and not a map, because several widgets may carry the same full name and all of them
    // are to receive the value. The dictionaries are borrowed from the document.
    xfdfForEachAnnotation(doc, [&](pdf_obj* ref, int) {
        pdf_obj* dict = pdf_resolve_indirect(C(), ref);
        if (nameOf(pdf_dict_get(C(), dict, PDF_NAME(Subtype))) == "Widget" && pdf_dict_get(C(), dict, PDF_NAME(T)))
            keysByName.emplace_back(widgetFullName(dict), dict);
    });
    for (int i = 0, n = pdf_array_len(C(), fields); i < n; ++i) {
        pdf_obj* field = pdf_resolve_indirect(C(), pdf_array_get(C(), fields, i));
        if (!pdf_is_dict(C(), field))
            continue;
        std::vector<FormText> texts;
        GetFormFullName(field, "", texts, 0);
        for (const auto& [name, widget] : keysByName) {
            for (const FormText& text : texts) {
                if (text.name != name)
                    continue;
                // An empty rich text leaves the present one in place, whereas an empty plain value
                // further down overwrites the old one and so clears a text field.
                if (!text.richValue.empty())
                    setTextString(widget, "RV", text.richValue);
                // A button's value is a state name; as a text string it would show as off.
                if (nameOf(GetAttrRecursive(widget, "FT", 0)) == "Btn") {
                    // An empty value switches the button off. The name goes into both V and AS, as
                    // the first is the field's value and the second selects the appearance shown.
                    std::string state = text.value.empty() ? "Off" : text.value;
                    setName(widget, "V", state.c_str());
                    setName(widget, "AS", state.c_str());
                } else {
                    setTextString(widget, "V", text.value);
                }
            }
        }
    }
    // Every widget's appearance is drawn anew from its value.
    volatile int pages = 0;
    vtq::guarded(C(), [&] { pages = pdf_count_pages(C(), doc); });
    for (int p = 0; p < pages; ++p) {
        VTQPDFPage page(document, p);
        pdf_obj* rotate = pdf_dict_get_inheritable(C(), page.GetPageDict(), PDF_NAME(Rotate));
        // Brings the angle into 0 to 359 before counting quarter turns: -90 becomes 270 and then
        // 3, and 450 becomes 90 and then 1.
        int rotation = ((pdf_to_int(C(), rotate) % 360 + 360) % 360) / 90;
        for (int i = 0, n = page.GetAnnotCount(); i < n; ++i) {
            pdf_obj* annots = pdf_dict_get(C(), page.GetPageDict(), PDF_NAME(Annots));
            pdf_obj* dict = pdf_resolve_indirect(C(), pdf_array_get(C(), annots, i));
            if (nameOf(pdf_dict_get(C(), dict, PDF_NAME(Subtype))) != "Widget")
                continue;
            VTQPDFWidgetTextField widget(&page, i);
            widget.UpdateFormAp(rotation, nullptr, nullptr);
        }
    }
    return true;
}

// Exports full widget records for the pages' widgets, or for those that names lists; a null list
// means no restriction. The result comes from bufferOf and is released with delete[].
char* VTQExportCustomWidgetsToFDF(VTQPDFDocument* document, int* length, const std::vector<const char*>* names)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc)
        return nullptr;
    std::unique_ptr<VTQFDFDocument> fdf = VTQFDFDocument::CreateNewDoc();
    if (!fdf)
        return nullptr;
    VTQFDFContext context;
    VTQSetCatalog(doc, *fdf);
    startArrays(*fdf, {"Widgets"});
    xfdfForEachAnnotation(doc, [&](pdf_obj* dict, int page) {
        if (names && !xfdfNameListed(dict, *names))
            return;
        vtq_pdftofdf_custom_widget(context, *fdf, dict, page);
    });
    return bufferOf(fdf->WriteToString(), length);
}

bool VTQImportCustomWidgetsToFDF(VTQPDFDocument* document, const char* data, int length, const char* fontName,
                                 const char* fontPath)
{
    // The final false keeps signatures as form fields.
    return importWidgetRecords(document, data, length, fontName, fontPath, false);
}

bool VTQImportCustomWidgets_SignToAnnotaitonToFDF(VTQPDFDocument* document, const char* data, int length,
                                                  const char* fontName, const char* fontPath)
{
    // The final true turns signatures that show an image into stamps and leaves the other
    // signatures out.
    return importWidgetRecords(document, data, length, fontName, fontPath, true);
}

// Writes both arrays into one FDF text, so that VTQImportAnnotaitonsToFDF and the custom widget
// imports can each read their part of it. One context serves both, which lets widgets and
// annotations share copied objects.
char* VTQExportAllToFDF(VTQPDFDocument* document, int* length)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc)
        return nullptr;
    std::unique_ptr<VTQFDFDocument> fdf = VTQFDFDocument::CreateNewDoc();
    if (!fdf)
        return nullptr;
    VTQFDFContext context;
    VTQSetCatalog(doc, *fdf);
    startArrays(*fdf, {"Annots", "Widgets"});
    xfdfForEachAnnotation(doc, [&](pdf_obj* dict, int page) {
        // Widgets go to "Widgets" and the other subtypes to "Annots", where the entry writer still
        // sorts out the kinds that are not exported.
        if (nameOf(pdf_dict_get(C(), pdf_resolve_indirect(C(), dict), PDF_NAME(Subtype))) == "Widget")
            vtq_pdftofdf_custom_widget(context, *fdf, dict, page);
        else
            vtq_pdftofdf_annotaiton(context, document, *fdf, dict, page);
    });
    return bufferOf(fdf->WriteToString(), length);
}
