/*
 * Wraps single MuPDF calls on form dictionaries so that errors end here, and builds the handling
 * of button states on top of them. Lookups go through `read`, which answers a fallback on failure,
 * and changes go through `write`, which answers whether the call got through. The upper half is
 * one-step helpers; the lower half uses them to list, rename and add the appearance states of a
 * widget. settleRadioGroup is the end of that chain: it first gives members distinct states, then
 * settles the group's /V, then sets each member's /AS from it. newStreamObject stands apart, since
 * it lets errors out and needs a guard around it.
 */
#include "core/forms/VTQFieldObjects.h"

#include "core/annots/VTQFieldChain.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstring>

namespace vtq::fields {

namespace {

// Runs `fn` under the guard and gives its result, or `fallback` without a context or after an
// error. Ownership is whatever `fn` produced: borrowed for lookups, the caller's for newly made
// objects.
template <typename T, typename Fn>
T read(T fallback, Fn&& fn)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return fallback;
    // Volatile because an error leaves `fn` by longjmp, so T has to be a plain value such as a
    // pointer, an int or a bool.
    volatile T value = fallback;
    if (!vtq::guarded(ctx, [&] { value = fn(ctx); }))
        return fallback;
    return value;
}

// True means that no error was raised, not that something changed: removing a key that a
// dictionary does not have also gives true.
template <typename Fn>
bool write(Fn&& fn)
{
    fz_context* ctx = vtq::ctx();
    return ctx && vtq::guarded(ctx, [&] { fn(ctx); });
}

}  // namespace

// The value is borrowed from the dictionary and may be an unresolved reference. Looking up a key
// in null gives null, so calls can be nested, as in entry(entry(widget, "AP"), "N").
pdf_obj* entry(pdf_obj* dict, const char* key)
{
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) { return pdf_dict_gets(ctx, dict, key); });
}

pdf_obj* parentDict(pdf_obj* dict)
{
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) -> pdf_obj* {
        pdf_obj* parent = pdf_dict_get(ctx, dict, PDF_NAME(Parent));
        return pdf_is_dict(ctx, parent) ? parent : nullptr;
    });
}

pdf_obj* inherited(pdf_obj* dict, const char* key)
{
    // The name object serves only as the search key and is dropped at once; the value found
    // belongs to the dictionary that holds it.
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) {
        pdf_obj* name = pdf_new_name(ctx, key);
        pdf_obj* value = vtq::annots::inheritedFieldEntry(ctx, dict, name);
        pdf_drop_obj(ctx, name);
        return value;
    });
}

// Also true for a stream, since MuPDF resolves the reference to the stream's dictionary. Code that
// wants a plain dictionary has to test isStream as well.
bool isDict(pdf_obj* obj) { return read<bool>(false, [&](fz_context* ctx) { return pdf_is_dict(ctx, obj) != 0; }); }
bool isArray(pdf_obj* obj) { return read<bool>(false, [&](fz_context* ctx) { return pdf_is_array(ctx, obj) != 0; }); }
bool isString(pdf_obj* obj) { return read<bool>(false, [&](fz_context* ctx) { return pdf_is_string(ctx, obj) != 0; }); }
bool isName(pdf_obj* obj) { return read<bool>(false, [&](fz_context* ctx) { return pdf_is_name(ctx, obj) != 0; }); }
// Needs the reference itself: the stream belongs to the object number, so an already resolved
// dictionary answers false.
bool isStream(pdf_obj* obj) { return read<bool>(false, [&](fz_context* ctx) { return pdf_is_stream(ctx, obj) != 0; }); }
bool isNumber(pdf_obj* obj) { return read<bool>(false, [&](fz_context* ctx) { return pdf_is_number(ctx, obj) != 0; }); }
// Looks at the value as stored, unlike the type tests above, which follow a reference to its
// target.
bool isIndirect(pdf_obj* obj)
{
    return read<bool>(false, [&](fz_context* ctx) { return pdf_is_indirect(ctx, obj) != 0; });
}
// 0 for anything that is not an array, so a loop over a missing array simply does not run.
int arrayLength(pdf_obj* array) { return read<int>(0, [&](fz_context* ctx) { return pdf_array_len(ctx, array); }); }
pdf_obj* arrayItem(pdf_obj* array, int index)
{
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) { return pdf_array_get(ctx, array, index); });
}
int objectNumber(pdf_obj* obj) { return read<int>(0, [&](fz_context* ctx) { return pdf_to_num(ctx, obj); }); }
int intOf(pdf_obj* obj) { return read<int>(0, [&](fz_context* ctx) { return vtq::nav::clampedInt(ctx, obj); }); }
std::string textOf(pdf_obj* obj) { return vtq::nav::textOf(obj); }
std::string bytesOf(pdf_obj* obj) { return vtq::nav::bytesOf(obj); }
// The type is tested first because pdf_to_name gives an empty string for other kinds, which would
// match an empty `name`.
bool nameIs(pdf_obj* obj, const char* name)
{
    return read<bool>(false, [&](fz_context* ctx) {
        return pdf_is_name(ctx, obj) && std::strcmp(pdf_to_name(ctx, obj), name) == 0;
    });
}

// The dictionary takes a reference of its own; the caller still holds, and has to drop, the one it
// passed.
bool setEntry(pdf_obj* dict, const char* key, pdf_obj* kept)
{
    return write([&](fz_context* ctx) { pdf_dict_puts(ctx, dict, key, kept); });
}

pdf_obj* newTextObject(const std::string& utf8) { return vtq::nav::newTextString(vtq::nav::utf16FromUTF8(utf8)); }

bool setText(pdf_obj* dict, const char* key, const std::string& utf8)
{
    pdf_obj* value = newTextObject(utf8);
    if (!value)
        return false;
    // The _drop call gives up our reference even when storing fails, so there is nothing left to
    // release here.
    return write([&](fz_context* ctx) { pdf_dict_puts_drop(ctx, dict, key, value); });
}

// Stores the bytes without any text conversion; the length is passed along, so zero bytes survive.
bool setBytes(pdf_obj* dict, const char* key, const std::string& bytes)
{
    return write([&](fz_context* ctx) {
        pdf_dict_puts_drop(ctx, dict, key, pdf_new_string(ctx, bytes.data(), bytes.size()));
    });
}

bool setName(pdf_obj* dict, const char* key, const char* name)
{
    return write([&](fz_context* ctx) { pdf_dict_puts_drop(ctx, dict, key, pdf_new_name(ctx, name)); });
}

bool setInt(pdf_obj* dict, const char* key, int value)
{
    return write([&](fz_context* ctx) { pdf_dict_puts_drop(ctx, dict, key, pdf_new_int(ctx, value)); });
}

bool removeEntry(pdf_obj* dict, const char* key)
{
    return write([&](fz_context* ctx) { pdf_dict_dels(ctx, dict, key); });
}

pdf_obj* ensureDict(pdf_obj* dict, const char* key)
{
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) -> pdf_obj* {
        pdf_obj* value = pdf_dict_gets(ctx, dict, key);
        // A stream passes this test as well and is returned as it is.
        if (pdf_is_dict(ctx, value))
            return value;
        // Tested before anything is made, as a new dictionary could not be stored in a parent of
        // another kind.
        if (!pdf_is_dict(ctx, dict))
            return nullptr;
        value = pdf_new_dict(ctx, pdf_get_bound_document(ctx, dict), 4);
        // The parent now holds the only reference, so the returned pointer is borrowed and must
        // not be dropped. A value of another kind under the key is replaced.
        pdf_dict_puts_drop(ctx, dict, key, value);
        return value;
    });
}

pdf_obj* ensureArray(pdf_obj* dict, const char* key)
{
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) -> pdf_obj* {
        pdf_obj* value = pdf_dict_gets(ctx, dict, key);
        if (pdf_is_array(ctx, value))
            return value;
        if (!pdf_is_dict(ctx, dict))
            return nullptr;
        value = pdf_new_array(ctx, pdf_get_bound_document(ctx, dict), 4);
        pdf_dict_puts_drop(ctx, dict, key, value);
        return value;
    });
}

bool arrayPush(pdf_obj* array, pdf_obj* kept)
{
    return write([&](fz_context* ctx) { pdf_array_push(ctx, array, kept); });
}

bool arrayPushText(pdf_obj* array, const std::string& utf8)
{
    pdf_obj* value = newTextObject(utf8);
    if (!value)
        return false;
    return write([&](fz_context* ctx) { pdf_array_push_drop(ctx, array, value); });
}

// Items from `index` on move up by one; the array takes its own reference, so the caller keeps
// `kept`.
bool arrayInsert(pdf_obj* array, pdf_obj* kept, int index)
{
    return write([&](fz_context* ctx) { pdf_array_insert(ctx, array, kept, index); });
}

bool arrayDelete(pdf_obj* array, int index)
{
    return write([&](fz_context* ctx) { pdf_array_delete(ctx, array, index); });
}

// Always uses generation 0 and does not look the object up.
pdf_obj* reference(pdf_document* doc, int number)
{
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) { return pdf_new_indirect(ctx, doc, number, 0); });
}

pdf_obj* newIndirectDict(pdf_document* doc)
{
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) { return pdf_add_new_dict(ctx, doc, 4); });
}

pdf_obj* newIndirectArray(pdf_document* doc)
{
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) { return pdf_add_new_array(ctx, doc, 4); });
}

pdf_obj* newStreamObject(fz_context* ctx, pdf_document* doc, const void* data, size_t size, pdf_obj* dict)
{
    // The empty string stands in for null data so that an empty stream can be made, as addStates
    // does; null data must therefore come with size 0.
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, static_cast<const unsigned char*>(data ? data : ""), size);
    pdf_obj* volatile stream = nullptr;
    fz_try(ctx) {
        // The final 0 tells MuPDF that the bytes are not compressed. The new stream holds the
        // buffer itself, so ours is dropped whether or not this succeeds.
        stream = pdf_add_stream(ctx, doc, buffer, dict, 0);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return stream;
}

pdf_obj* acroForm(pdf_document* doc, bool create)
{
    if (!doc)
        return nullptr;
    return read<pdf_obj*>(nullptr, [&](fz_context* ctx) -> pdf_obj* {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
        // Leaves with the existing form, or with null when none may be made or there is no catalog
        // to hold one. Below this point an /AcroForm of another kind is replaced.
        if (pdf_is_dict(ctx, form) || !create || !pdf_is_dict(ctx, root))
            return pdf_is_dict(ctx, form) ? form : nullptr;
        form = pdf_add_new_dict(ctx, doc, 4);
        pdf_dict_put_drop(ctx, root, PDF_NAME(AcroForm), form);
        // Read back from the catalog, so the result is borrowed like an existing form and the
        // caller drops nothing.
        return pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    });
}

std::vector<std::string> onStates(pdf_obj* widget, bool* hasN)
{
    std::vector<std::string> states;
    pdf_obj* n = entry(entry(widget, "AP"), "N");
    // Set before the early return, so the caller can tell "no /N dictionary" from "a dictionary
    // with only Off", which both give an empty list.
    if (hasN)
        *hasN = isDict(n) && !isStream(n);
    if (!isDict(n) || isStream(n))
        return states;
    fz_context* ctx = vtq::ctx();
    const int count = read<int>(0, [&](fz_context* c) { return pdf_dict_len(c, n); });
    for (int i = 0; i < count; ++i) {
        const char* volatile key = nullptr;
        // Only the pointer is fetched under the guard. The string is built after it, where no
        // longjmp can skip its destructor.
        vtq::guarded(ctx, [&] { key = pdf_to_name(ctx, pdf_dict_get_key(ctx, n, i)); });
        if (key && *key && std::strcmp(key, "Off") != 0)
            states.emplace_back(key);
    }
    // Sorting makes the first state independent of the order of the keys: /N with On, Off and A
    // gives {"A", "On"}, so onState answers "A".
    std::sort(states.begin(), states.end());
    return states;
}

std::string onState(pdf_obj* widget)
{
    bool hasN = false;
    const std::vector<std::string> states = onStates(widget, &hasN);
    if (!hasN)
        return "Yes";
    return states.empty() ? std::string() : states.front();
}

namespace {

// Moves the normal and down appearances of `from` to `to` in a widget's /AP.
void renameState(pdf_obj* widget, const std::string& from, const std::string& to)
{
    write([&](fz_context* ctx) {
        pdf_obj* ap = pdf_dict_get(ctx, widget, PDF_NAME(AP));
        for (pdf_obj* key : {PDF_NAME(N), PDF_NAME(D)}) {
            pdf_obj* states = pdf_dict_get(ctx, ap, key);
            if (!pdf_is_dict(ctx, states) || pdf_is_stream(ctx, states))
                continue;
            pdf_obj* look = pdf_dict_gets(ctx, states, from.c_str());
            if (!look)
                continue;
            // Stored under the new key before the old one goes, so the appearance always has an
            // owner. `from` and `to` must differ, or the second step would delete what the first
            // stored; renameOnState returns early for equal names, and giveMembersOwnOnStates
            // picks a name not in use.
            pdf_dict_puts(ctx, states, to.c_str(), look);
            pdf_dict_dels(ctx, states, from.c_str());
        }
    });
}

}  // namespace

bool renameOnState(pdf_obj* widget, const std::string& to)
{
    bool hasN = false;
    const std::vector<std::string> states = onStates(widget, &hasN);
    // With several on states it would be unclear which one to rename, and without an /N dictionary
    // there is nothing to move.
    if (!hasN || states.size() != 1 || to.empty() || to == "Off")
        return false;
    const std::string from = states.front();
    if (from == to)
        return true;
    renameState(widget, from, to);
    if (bytesOf(entry(widget, "AS")) == from)
        setName(widget, "AS", to.c_str());
    // renameState reports nothing, so success is judged by reading the state again.
    return onState(widget) == to;
}

namespace {

// Gives a widget the normal-appearance state `on`, and Off when it has none, empty until its
// appearance is drawn.
void addStates(pdf_obj* widget, const std::string& on)
{
    write([&](fz_context* ctx) {
        pdf_document* doc = pdf_get_bound_document(ctx, widget);
        if (!doc)
            return;
        pdf_obj* ap = pdf_dict_get(ctx, widget, PDF_NAME(AP));
        if (!pdf_is_dict(ctx, ap))
            ap = pdf_dict_put_dict(ctx, widget, PDF_NAME(AP), 1);
        pdf_obj* n = pdf_dict_get(ctx, ap, PDF_NAME(N));
        // A single appearance stream under /N cannot hold named states and is replaced by a
        // dictionary.
        if (!pdf_is_dict(ctx, n) || pdf_is_stream(ctx, n))
            n = pdf_dict_put_dict(ctx, ap, PDF_NAME(N), 2);
        for (const char* state : {on.c_str(), "Off"}) {
            // States that are already there keep their appearance.
            if (pdf_dict_gets(ctx, n, state))
                continue;
            pdf_obj* form = pdf_new_dict(ctx, doc, 3);
            fz_try(ctx) {
                pdf_dict_put(ctx, form, PDF_NAME(Type), PDF_NAME(XObject));
                pdf_dict_put(ctx, form, PDF_NAME(Subtype), PDF_NAME(Form));
                // A zero-size box and no content: the state exists by name and draws nothing.
                pdf_dict_put_rect(ctx, form, PDF_NAME(BBox), fz_make_rect(0, 0, 0, 0));
                pdf_dict_puts_drop(ctx, n, state, newStreamObject(ctx, doc, nullptr, 0, form));
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, form);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        }
    });
}

// Every member of a radio group gets an on state of its own, so that one value turns one member
// on: a member that has none, or one an earlier member already uses, is given a new state. That
// is its export value (its place in the group's /Opt) when no other member uses it, else the
// first free of "Choice1", "Choice2", ...; its place in /Opt takes the new state too when that
// place held the shared name. Under RadiosInUnison equal states belong together and stay.
void giveMembersOwnOnStates(pdf_obj* group, pdf_obj* kids)
{
    // Bit 26 of the field flags, counted from 1, and it may be set on an ancestor of the group.
    if (intOf(inherited(group, "Ff")) & 0x2000000)
        return;
    // The first pass settles which states stay before any name is given out, so a new name cannot
    // clash with a later member. Members with states A, A, B and none leave A and B in `used` and
    // the places 1 and 3 in `pending`.
    std::vector<std::string> used;
    std::vector<int> pending;
    const int n = arrayLength(kids);
    for (int i = 0; i < n; ++i) {
        pdf_obj* kid = arrayItem(kids, i);
        if (!isDict(kid))
            continue;
        const std::string state = onState(kid);
        if (state.empty() || std::find(used.begin(), used.end(), state) != used.end())
            pending.push_back(i);
        else
            used.push_back(state);
    }
    if (pending.empty())
        return;
    pdf_obj* opt = entry(group, "Opt");
    std::string value = textOf(entry(group, "V"));
    std::vector<std::string> onKids;  // the shared states an earlier member shows on
    for (int i = 0; i < n; ++i) {
        pdf_obj* kid = arrayItem(kids, i);
        const bool isPending = std::find(pending.begin(), pending.end(), i) != pending.end();
        const std::string as = bytesOf(entry(kid, "AS"));
        // A member that keeps its state is only noted when it shows on, so that a later member
        // sharing the state can be turned off.
        if (!isPending) {
            if (!as.empty() && as != "Off")
                onKids.push_back(as);
            continue;
        }
        auto isUsed = [&](const std::string& name) {
            return std::find(used.begin(), used.end(), name) != used.end();
        };
        // Members and /Opt run in parallel, so place i in one belongs to place i in the other;
        // /Opt may be shorter or absent.
        std::string fresh = isArray(opt) && i < arrayLength(opt) ? textOf(arrayItem(opt, i)) : std::string();
        if (fresh.empty() || fresh == "Off" || isUsed(fresh)) {
            fresh = "Choice1";
            // Ends because `used` is finite: with A and Choice1 taken, the result is Choice2.
            // Adding each result to `used` below keeps later members off it.
            for (int k = 2; isUsed(fresh); ++k)
                fresh = "Choice" + std::to_string(k);
        }
        used.push_back(fresh);
        bool hasN = false;
        const std::vector<std::string> states = onStates(kid, &hasN);
        // The same answer as onState, worked out here because hasN also decides the next step:
        // renaming keeps the drawn appearances, while addStates makes empty ones.
        const std::string old = hasN ? (states.empty() ? std::string() : states.front()) : std::string("Yes");
        if (hasN && !old.empty())
            renameState(kid, old, fresh);
        else
            addStates(kid, fresh);
        // A member shown on under the shared state keeps showing on under its own, unless an
        // earlier member already is.
        if (!old.empty() && as == old) {
            const bool earlier = std::find(onKids.begin(), onKids.end(), old) != onKids.end();
            setName(kid, "AS", earlier ? "Off" : fresh.c_str());
            // /V moves along only if it was unset or named the shared state. Say the first member
            // is Off, the second shows A and /V is A: the second gets Choice1, and so does /V.
            // With `value` now Choice1, a third member that showed A no longer matches and cannot
            // take /V over.
            if (!earlier && (value.empty() || value == "Off" || value == old)) {
                setName(group, "V", fresh.c_str());
                value = fresh;
            }
        }
        if (isArray(opt) && i < arrayLength(opt)) {
            const std::string export_ = textOf(arrayItem(opt, i));
            // An export value of its own is kept, even when it could not serve as the state
            // because another member uses it.
            if (export_ == old || export_ == "Off" || export_.empty()) {
                pdf_obj* text = newTextObject(fresh);
                // Deleting and inserting at the same place replaces the item without shifting the
                // others, and the insert runs only after the delete worked. The array takes its
                // own reference, so ours is dropped afterwards; dropping null does no harm.
                if (text && arrayDelete(opt, i))
                    arrayInsert(opt, text, i);
                write([&](fz_context* ctx) { pdf_drop_obj(ctx, text); });
            }
        }
    }
}

}  // namespace

// Makes a group's members agree with one value: the members whose on state is the value stay on
// (the first of them only, unless the group has RadiosInUnison), all others go off. Without an
// on value the first member that is on keeps the group's value.
void settleRadioGroup(pdf_obj* group)
{
    pdf_obj* kids = entry(group, "Kids");
    if (!isArray(kids))
        return;
    // Has to come before /V is read, because it can rename states and rewrite /V with them.
    giveMembersOwnOnStates(group, kids);
    std::string value = textOf(entry(group, "V"));
    if (value.empty() || value == "Off") {
        value.clear();
        for (int i = 0, n = arrayLength(kids); i < n && value.empty(); ++i) {
            pdf_obj* kid = arrayItem(kids, i);
            const std::string as = bytesOf(entry(kid, "AS"));
            if (!as.empty() && as != "Off")
                value = as;
        }
        // When no member is on either, /V stays as it was and the empty `value` turns all members
        // off below.
        if (!value.empty())
            setName(group, "V", value.c_str());
    }
    const bool unison = (intOf(inherited(group, "Ff")) & 0x2000000) != 0;
    bool taken = false;
    for (int i = 0, n = arrayLength(kids); i < n; ++i) {
        pdf_obj* kid = arrayItem(kids, i);
        if (!isDict(kid))
            continue;
        // With states A and Choice1 and the value Choice1, the first member goes off and the
        // second on. A value that matches no member leaves them all off. `taken` lets only the
        // first match through unless the group is in unison.
        const bool on = !value.empty() && onState(kid) == value && (unison || !taken);
        if (on)
            taken = true;
        // A member that is off and never had an /AS is not given one.
        if (on || entry(kid, "AS"))
            setName(kid, "AS", on ? value.c_str() : "Off");
        // The value belongs to the group; one left on a member could contradict it.
        removeEntry(kid, "V");
    }
}

}  // namespace vtq::fields
