// The form-level operations of VTQPDFDocument: field regrouping, value lookups, the calculation
// order and the barcode fields of an XFA template. They work on the form's dictionaries directly.

#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFBarcodeFields.h"
#include "core/forms/VTQPDFFieldValues.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

using vtq::nav::guarded;
using vtq::nav::ObjectRef;

namespace {

// The form dictionary of the catalog, or nothing.
ObjectRef acroForm(pdf_document* doc)
{
    // The pointer is only borrowed inside the block and is wrapped after it, because a MuPDF error
    // leaves by longjmp and would skip C++ destructors.
    pdf_obj* form = nullptr;
    guarded([&](fz_context* ctx) {
        pdf_obj* f = pdf_dict_get(ctx, vtq::nav::catalog(ctx, doc), PDF_NAME(AcroForm));
        if (pdf_is_dict(ctx, f))
            form = f;
    });
    return ObjectRef(form);
}

// Empty when the key is missing or holds no array. MuPDF answers null for a lookup in a null
// dictionary, so a missing form passes through here and callers need only one test.
ObjectRef arrayEntry(pdf_obj* dict, const char* key)
{
    pdf_obj* array = nullptr;
    guarded([&](fz_context* ctx) {
        pdf_obj* a = pdf_dict_gets(ctx, dict, key);
        if (pdf_is_array(ctx, a))
            array = a;
    });
    return ObjectRef(array);
}

// Takes a snapshot that holds its own references, so a caller may change the array while using the
// result; SetCaculateOrder empties /CO and then pushes these same entries back. The elements stay
// unresolved, which keeps their object numbers readable.
std::vector<ObjectRef> elementsOf(pdf_obj* array)
{
    std::vector<ObjectRef> elements;
    int n = 0;
    guarded([&](fz_context* ctx) { n = pdf_array_len(ctx, array); });
    elements.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    for (int i = 0; i < n; ++i) {
        pdf_obj* element = nullptr;
        guarded([&](fz_context* ctx) { element = pdf_array_get(ctx, array, i); });
        elements.emplace_back(element);
    }
    return elements;
}

bool isDict(pdf_obj* obj)
{
    bool yes = false;
    guarded([&](fz_context* ctx) { yes = pdf_is_dict(ctx, obj); });
    return yes;
}

// The result is borrowed from the dictionary: it is valid only while the dictionary still holds
// that entry.
pdf_obj* entry(pdf_obj* dict, pdf_obj* key)
{
    pdf_obj* value = nullptr;
    guarded([&](fz_context* ctx) { value = pdf_dict_get(ctx, dict, key); });
    return value;
}

// Stays 0 when the read throws. Callers take only numbers above 0 as objects that another object
// can refer to.
int numberOf(pdf_obj* obj)
{
    int num = 0;
    guarded([&](fz_context* ctx) { num = vtq::nav::objectNumber(ctx, obj); });
    return num;
}

// strlen stops at the first zero byte, so the bytes "ab", zero, "cd" come back as "ab".
std::string untilZero(const std::string& text)
{
    return text.substr(0, std::strlen(text.c_str()));
}

// A field's own partial name as UTF-8, up to its first zero.
std::string partialName(pdf_obj* field)
{
    pdf_obj* t = entry(field, PDF_NAME(T));
    return untilZero(vtq::nav::textOf(t));
}

// The non-empty partial names from the top ancestor down, joined with ".".
std::string fullName(pdf_obj* field)
{
    std::string name;
    // Starts with the field's own number so that a /Parent chain leading back to it ends the walk.
    // Parents without a number are not recorded; for them the depth limit is the only bound.
    std::set<int> seen{numberOf(field)};
    ObjectRef level(field);
    for (int depth = 0; level && depth < vtq::nav::kMaxTreeDepth; ++depth) {
        const std::string part = partialName(level.get());
        // The walk goes upwards, so each part is put in front. A field "b" under a nameless parent
        // under "a" gives "b", then "b" again, then "a.b".
        if (!part.empty())
            name = name.empty() ? part : part + "." + name;
        pdf_obj* parent = entry(level.get(), PDF_NAME(Parent));
        if (!isDict(parent))
            break;
        int num = 0;
        guarded([&](fz_context* ctx) { num = vtq::nav::objectNumber(ctx, parent); });
        if (num > 0 && !seen.insert(num).second)
            break;
        level = ObjectRef(parent);
    }
    return untilZero(name);
}

// The index of the entry of `array` that refers to object `num`, or -1.
int indexOfObject(pdf_obj* array, int num)
{
    // Also stays -1 when the array cannot be read. The return below leaves only the lambda.
    int found = -1;
    guarded([&](fz_context* ctx) {
        const int n = pdf_array_len(ctx, array);
        for (int i = 0; i < n; ++i) {
            if (vtq::nav::objectNumber(ctx, pdf_array_get(ctx, array, i)) == num) {
                found = i;
                return;
            }
        }
    });
    return found;
}

// Moves the attributes that belong to the parent of a group of same-named widgets from `member`
// to `parent`; each moved key leaves the member.
void moveAttributes(fz_context* ctx, pdf_obj* member, pdf_obj* parent)
{
    // Every key is put before it is deleted: the parent takes its own reference first, while
    // deleting first could free the borrowed value. regroup calls this once per member, so for a
    // key that several members carry, the last one moved wins.
    pdf_obj* ft = pdf_dict_get(ctx, member, PDF_NAME(FT));
    if (pdf_is_name(ctx, ft) && *pdf_to_name(ctx, ft)) {
        pdf_dict_put(ctx, parent, PDF_NAME(FT), ft);
        pdf_dict_del(ctx, member, PDF_NAME(FT));
    }
    pdf_obj* t = pdf_dict_get(ctx, member, PDF_NAME(T));
    // A /T stored as a name is accepted too, but reaches the parent as a text string. An empty one
    // stays on the member and leaves the parent's name alone.
    if ((pdf_is_string(ctx, t) && pdf_to_str_len(ctx, t) > 0) || (pdf_is_name(ctx, t) && *pdf_to_name(ctx, t))) {
        if (pdf_is_string(ctx, t)) {
            pdf_dict_put(ctx, parent, PDF_NAME(T), t);
        } else if (pdf_obj* text = vtq::nav::newTextString(vtq::nav::utf16FromUTF8(pdf_to_name(ctx, t)))) {
            pdf_dict_put_drop(ctx, parent, PDF_NAME(T), text);
        }
        pdf_dict_del(ctx, member, PDF_NAME(T));
    }
    pdf_obj* da = pdf_dict_get(ctx, member, PDF_NAME(DA));
    if (pdf_is_string(ctx, da) && pdf_to_str_len(ctx, da) > 0) {
        pdf_dict_put(ctx, parent, PDF_NAME(DA), da);
        pdf_dict_del(ctx, member, PDF_NAME(DA));
    }
    pdf_obj* v = pdf_dict_get(ctx, member, PDF_NAME(V));
    // Only a name value moves, such as the state of a check box; a string value stays on its
    // member.
    if (pdf_is_name(ctx, v) && *pdf_to_name(ctx, v)) {
        pdf_dict_put(ctx, parent, PDF_NAME(V), v);
        pdf_dict_del(ctx, member, PDF_NAME(V));
    }
    pdf_obj* ff = pdf_dict_get(ctx, member, PDF_NAME(Ff));
    // A zero stays on the member, so it cannot overwrite flags that an earlier member gave the
    // parent.
    if (pdf_is_number(ctx, ff) && pdf_to_int64(ctx, ff) != 0) {
        pdf_dict_put(ctx, parent, PDF_NAME(Ff), ff);
        pdf_dict_del(ctx, member, PDF_NAME(Ff));
    }
    pdf_obj* prep = pdf_dict_gets(ctx, member, "DataPrep");
    if (pdf_is_number(ctx, prep) && pdf_to_int64(ctx, prep) != 0) {
        pdf_dict_puts(ctx, parent, "DataPrep", prep);
        pdf_dict_dels(ctx, member, "DataPrep");
    }
}

// Gathers the group's members below one parent: an entry of /Fields that a member names as its
// /Parent, or else a new field appended to /Fields.
void regroup(pdf_document* doc, pdf_obj* fields, const std::vector<int>& members)
{
    // The first member whose /Parent is itself listed in /Fields decides the parent for the whole
    // group; 0 means that none was found and a new one is made.
    int parentNum = 0;
    for (int num : members) {
        const int at = indexOfObject(fields, num);
        pdf_obj* parentRef = nullptr;
        guarded([&](fz_context* ctx) {
            pdf_obj* p = pdf_dict_get(ctx, pdf_array_get(ctx, fields, at), PDF_NAME(Parent));
            if (pdf_is_indirect(ctx, p))
                parentRef = p;
        });
        const int candidate = numberOf(parentRef);
        if (at >= 0 && candidate > 0 && indexOfObject(fields, candidate) >= 0) {
            parentNum = candidate;
            break;
        }
    }
    ObjectRef parent;
    if (parentNum > 0) {
        pdf_obj* stored = nullptr;
        const int at = indexOfObject(fields, parentNum);
        guarded([&](fz_context* ctx) { stored = pdf_array_get(ctx, fields, at); });
        parent = ObjectRef(stored);
    } else {
        pdf_obj* created = nullptr;
        // pdf_add_new_dict returns a reference that the caller owns and the push adds one for the
        // array, so the first is adopted below rather than kept again.
        guarded([&](fz_context* ctx) {
            created = pdf_add_new_dict(ctx, doc, 4);
            pdf_array_push(ctx, fields, created);
        });
        parent = ObjectRef::adopt(created);
    }
    if (!parent)
        return;

    for (int num : members) {
        // The parent can be in its own group: a field "a" and a nameless widget below it both have
        // the full name "a". Without this test it would become its own kid.
        if (num == parentNum)
            continue;
        // Looked up afresh for each member, since every delete below shifts the entries after it.
        // With 5 and 9 in one group and a new parent 12, /Fields goes from [5 7 9 12] to [7 9 12]
        // to [7 12], and the parent's /Kids becomes [5 9].
        const int at = indexOfObject(fields, num);
        if (at < 0)
            continue;
        pdf_obj* p = parent.get();
        guarded([&](fz_context* ctx) {
            // Held for the whole block because /Fields gives up its reference at the delete;
            // fz_always releases it whether or not a step throws.
            pdf_obj* member = pdf_keep_obj(ctx, pdf_array_get(ctx, fields, at));
            fz_try(ctx) {
                pdf_obj* kids = pdf_dict_get(ctx, p, PDF_NAME(Kids));
                if (!pdf_is_array(ctx, kids))
                    kids = pdf_dict_put_array(ctx, p, PDF_NAME(Kids), 1);
                // A widget listed twice among the kids would be a second field on the page.
                bool listed = false;
                const int n = pdf_array_len(ctx, kids);
                for (int i = 0; i < n && !listed; ++i)
                    listed = vtq::nav::objectNumber(ctx, pdf_array_get(ctx, kids, i)) == num;
                if (!listed)
                    pdf_array_push(ctx, kids, member);
                moveAttributes(ctx, member, p);
                pdf_dict_put(ctx, member, PDF_NAME(Parent), p);
                // Comes last so that an error in an earlier step leaves the member still listed in
                // /Fields.
                pdf_array_delete(ctx, fields, at);
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, member);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        });
    }
}

}  // namespace

// Works in two passes: the first groups the entries by full name and gives up at a nameless
// dictionary, the second regroups names that occur at least twice. The second pass follows the
// map's order, by name, not the order of /Fields.
bool VTQPDFDocument::ResetFields()
{
    const ObjectRef form = acroForm(m_document);
    const ObjectRef fields = arrayEntry(form.get(), "Fields");
    if (!fields)
        return false;

    // Full name -> object numbers in /Fields order; every name is checked before anything changes.
    std::map<std::string, std::vector<int>> groups;
    for (const ObjectRef& element : elementsOf(fields.get())) {
        if (!isDict(element.get()))
            continue;
        const std::string name = fullName(element.get());
        if (name.empty())
            return false;
        // A field held directly in /Fields cannot be referred to from a parent; it stays.
        const int num = numberOf(element.get());
        // The group is created even when the field has no object number, so such a name is still
        // printed below, with no numbers after it.
        std::vector<int>& group = groups[name];
        if (num > 0)
            group.push_back(num);
    }

    for (const auto& [name, members] : groups) {
        if (members.size() >= 2)
            regroup(m_document, fields.get(), members);
    }

    // Prints the groups as they were gathered, so a parent created by regroup does not appear
    // among the numbers.
    for (const auto& [name, members] : groups) {
        std::printf("%s\n", name.c_str());
        for (int num : members)
            std::printf("%d ", num);
        std::printf("\n");
    }
    std::fflush(stdout);
    return true;
}

namespace {

// The first top-level field whose own /T is exactly `name`.
ObjectRef topLevelField(pdf_document* doc, const char* name)
{
    const ObjectRef fields = arrayEntry(acroForm(doc).get(), "Fields");
    if (!fields || !name)
        return ObjectRef();
    // Kids are not searched and names are not split at dots: "a.b" matches only a top-level field
    // whose own /T is "a.b". Among duplicates the first in /Fields wins.
    for (const ObjectRef& element : elementsOf(fields.get())) {
        if (isDict(element.get()) && partialName(element.get()) == name)
            return element;
    }
    return ObjectRef();
}

// The value text of a field reduced to 8 bits: each UTF-16 unit keeps its low byte.
std::string valueText(pdf_obj* field)
{
    // Rich text is read from the field's own /RV alone, with no fallback. Otherwise the field's /V
    // comes first, and then the /V of its direct parent, which is where regroup puts a name value;
    // higher ancestors are not asked.
    const bool rich = isRichText(field);
    pdf_obj* value = nullptr;
    bool readable = false;
    guarded([&](fz_context* ctx) {
        if (rich) {
            value = pdf_dict_gets(ctx, field, "RV");
        } else if (pdf_dict_get(ctx, field, PDF_NAME(V))) {
            value = pdf_dict_get(ctx, field, PDF_NAME(V));
        } else {
            pdf_obj* parent = pdf_dict_get(ctx, field, PDF_NAME(Parent));
            if (pdf_is_dict(ctx, parent))
                value = pdf_dict_get(ctx, parent, PDF_NAME(V));
        }
        // Strings, names and streams read as text; numbers and arrays give none.
        readable = pdf_is_string(ctx, value) || pdf_is_name(ctx, value) || pdf_is_stream(ctx, value);
    });
    std::string text;
    if (readable) {
        // U+00E9 becomes the single byte E9, but U+0142 becomes 42, the letter "B", so text beyond
        // Latin-1 does not survive. A character outside the basic plane has two units and gives
        // two bytes.
        for (char16_t unit : vtq::nav::utf16FromUTF8(vtq::nav::textOf(value)))
            text.push_back(static_cast<char>(unit & 0xFF));
    }
    return text;
}

}  // namespace

float VTQPDFDocument::getFieldValue(char* name)
{
    const ObjectRef field = topLevelField(m_document, name);
    if (!field)
        return 0;
    // The result is narrowed to float, which holds whole numbers exactly only up to 16777216: a
    // parsed 16777217 is returned as 16777216.
    return static_cast<float>(VTQTextToDouble(getDigitalText(valueText(field.get()))));
}

// A missing field and a field without readable text both give an empty string.
std::string VTQPDFDocument::getFieldText(char* name)
{
    const ObjectRef field = topLevelField(m_document, name);
    return field ? valueText(field.get()) : std::string();
}

unsigned long VTQPDFDocument::GetWstr(const std::string& utf8, void* buffer, unsigned long count)
{
    const std::u16string text = vtq::nav::utf16FromUTF8(untilZero(utf8));
    // count is in UTF-16 units and room in bytes, so 10 becomes 20. A count above half the range
    // is capped instead, because with a 32-bit unsigned long 0x80000000 * 2 would wrap to 0.
    const unsigned long room = count > (~0ul >> 1) ? ~0ul : count * 2;
    return vtq::nav::copyUTF16LE(text, buffer, room);
}

// Rearranges what /CO already holds and never looks up other fields. With entries x, y, z and the
// names z, x, q, the result is z, x: y is dropped because it was not named, and q because it was
// not recorded. Without a /CO, an empty one is created.
bool VTQPDFDocument::SetCaculateOrder(const std::vector<std::string>& names)
{
    const ObjectRef form = acroForm(m_document);
    if (!form)
        return false;
    ObjectRef order = arrayEntry(form.get(), "CO");
    struct Entry {
        ObjectRef field;
        std::string name;
    };
    std::vector<Entry> recorded;
    if (order) {
        for (const ObjectRef& element : elementsOf(order.get())) {
            // Entries held directly or not resolving to a dictionary are not recorded, so they are
            // gone once the array is emptied.
            if (numberOf(element.get()) > 0 && isDict(element.get()))
                recorded.push_back({element, partialName(element.get())});
        }
        pdf_obj* co = order.get();
        // Deletes from the end so that the remaining indices stay valid. The fields live on
        // through the references in `recorded`.
        if (!guarded([&](fz_context* ctx) {
                for (int i = pdf_array_len(ctx, co); i-- > 0;)
                    pdf_array_delete(ctx, co, i);
            }))
            return false;
    } else {
        pdf_obj* created = nullptr;
        pdf_obj* f = form.get();
        if (!guarded([&](fz_context* ctx) {
                created = pdf_add_new_array(ctx, m_document, 4);
                pdf_dict_puts(ctx, f, "CO", created);
            })) {
            // The new array is adopted only after success, so on this path its reference has to be
            // dropped by hand.
            if (created)
                pdf_drop_obj(vtq::ctx(), created);
            return false;
        }
        order = ObjectRef::adopt(created);
    }
    pdf_obj* co = order.get();
    for (const std::string& name : names) {
        // Goes through all entries without stopping at a match, since partial names may repeat:
        // two fields "total" under different parents are both put back, in their recorded order. A
        // name given twice adds its entries twice.
        for (const Entry& e : recorded) {
            if (e.name == name)
                guarded([&](fz_context* ctx) { pdf_array_push(ctx, co, e.field.get()); });
        }
    }
    return true;
}

std::vector<std::string> VTQPDFDocument::GetCaculateOrder()
{
    std::vector<std::string> names;
    const ObjectRef order = arrayEntry(acroForm(m_document).get(), "CO");
    if (!order)
        return names;
    // An entry that is no dictionary gives an empty string instead of being skipped, so index i of
    // the result matches index i of /CO.
    for (const ObjectRef& element : elementsOf(order.get()))
        names.push_back(isDict(element.get()) ? partialName(element.get()) : std::string());
    return names;
}

// Counts the entries of /Fields as they stand, without checking that they resolve to fields. A
// missing form or a failed read counts as none.
bool VTQPDFDocument::HasFormFields()
{
    const ObjectRef fields = arrayEntry(acroForm(m_document).get(), "Fields");
    int count = 0;
    if (fields)
        guarded([&](fz_context* ctx) { count = pdf_array_len(ctx, fields.get()); });
    return count > 0;
}

std::vector<std::string> VTQPDFDocument::GetBarCodeAcroForm()
{
    std::vector<std::string> names;
    // Only the array form of /XFA is read, where packet names and streams alternate; an /XFA that
    // is a single stream gives no names.
    const ObjectRef packets = arrayEntry(acroForm(m_document).get(), "XFA");
    if (!packets)
        return names;
    bool inTemplate = false;
    for (const ObjectRef& element : elementsOf(packets.get())) {
        bool isString = false, isStream = false;
        guarded([&](fz_context* ctx) {
            isString = pdf_is_string(ctx, element.get());
            isStream = pdf_is_stream(ctx, element.get());
        });
        // A string sets the state for the streams up to the next string. In ["template" 8 0 R
        // "datasets" 9 0 R] only object 8 is read.
        if (isString)
            inTemplate = vtq::nav::textOf(element.get()) == "template";
        else if (isStream && inTemplate)
            ReadBarcodeName(element.get(), names);
    }
    return names;
}

namespace {

// The object numbers of the form's text and choice widgets: the field tree walked from /Fields,
// each object once, to a bounded depth.
std::set<int> textAndChoiceWidgets(fz_context* ctx, pdf_obj* form)
{
    std::set<int> widgets;
    std::set<int> visited;
    struct Node {
        // Borrowed pointers suffice here because the walk changes nothing in the tree.
        pdf_obj* obj;
        pdf_obj* type;  // the field type inherited from above
        int depth;
    };
    std::vector<Node> stack;
    pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
    for (int i = pdf_array_len(ctx, fields) - 1; i >= 0; --i)
        stack.push_back({pdf_array_get(ctx, fields, i), nullptr, 0});
    while (!stack.empty()) {
        const Node node = stack.back();
        stack.pop_back();
        // The number is taken from the reference before it is resolved, as the dictionary behind
        // it does not give one.
        const int num = pdf_to_num(ctx, node.obj);
        pdf_obj* dict = pdf_resolve_indirect(ctx, node.obj);
        // `visited` ends loops and repeated visits among numbered objects. Fields at depth 0 to 32
        // are looked at, and anything deeper is ignored.
        if (!pdf_is_dict(ctx, dict) || node.depth > 32 || (num > 0 && !visited.insert(num).second))
            continue;
        pdf_obj* own = pdf_dict_get(ctx, dict, PDF_NAME(FT));
        // The nearest /FT wins: a widget without its own below a /Tx field counts as text, while
        // one with its own /Btn is left out.
        pdf_obj* type = pdf_is_name(ctx, own) ? own : node.type;
        if (num > 0 && pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Widget)) &&
            (pdf_name_eq(ctx, type, PDF_NAME(Tx)) || pdf_name_eq(ctx, type, PDF_NAME(Ch))))
            widgets.insert(num);
        pdf_obj* kids = pdf_dict_get(ctx, dict, PDF_NAME(Kids));
        for (int i = pdf_array_len(ctx, kids) - 1; i >= 0; --i)
            stack.push_back({pdf_array_get(ctx, kids, i), type, node.depth + 1});
    }
    return widgets;
}

}  // namespace

// Called after a widget's appearance was written; it drops the form's request to have appearances
// rebuilt once no text or choice widget is left without a written one.
void VTQPDFDocument::FieldAppearanceWritten(int widgetNumber)
{
    const ObjectRef form = acroForm(m_document);
    if (!form || widgetNumber <= 0)
        return;
    bool asked = false;
    guarded([&](fz_context* ctx) { asked = pdf_to_bool(ctx, pdf_dict_gets(ctx, form.get(), "NeedAppearances")); });
    if (!asked)
        return;
    // A set, so writing the same widget again does not bring the count nearer to the threshold.
    m_fieldAppearancesWritten.insert(widgetNumber);
    // The tree is walked again only once as many appearances were written as it had widgets
    // when last counted, so filling a large form one field after another stays linear.
    if (m_fieldAppearancesWritten.size() < m_formWidgetsSeen)
        return;
    guarded([&](fz_context* ctx) {
        const std::set<int> widgets = textAndChoiceWidgets(ctx, form.get());
        // Stored before the check, so a walk that finds a gap still sets the next threshold. After
        // a count of 3, calls return early until three different widgets have been recorded.
        m_formWidgetsSeen = widgets.size();
        // Sizes alone would not do: the recorded numbers may include widgets that this walk does
        // not list, such as buttons. One missing number keeps the key in place.
        for (int num : widgets)
            if (!m_fieldAppearancesWritten.count(num))
                return;
        pdf_dict_dels(ctx, form.get(), "NeedAppearances");
    });
}
