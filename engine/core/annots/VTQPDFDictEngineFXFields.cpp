// Form-field entries of the dictionary engine: names and the field tree, flags, check states,
// text values, options and selections, export values and radio groups. Field values live on the
// field (the nearest dictionary up the /Parent chain with /T), where other readers look; a radio
// group keeps one value with exactly one member on.

#include "core/annots/VTQPDFDictEngineFX.h"

#include "core/annots/VTQFieldChain.h"
#include "core/annots/VTQPrivateKeys.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/forms/VTQFieldObjects.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace vtq::fields;
using vtq::nav::copyUTF16LE;
using vtq::nav::utf16FromUTF8;
using vtq::nav::utf8FromUTF16;

namespace {

// Bits of /Ff for button fields. PDF counts flag bits from 1, so the radio bit is number 16, 1 <<
// 15 = 0x8000, and the push button bit is number 17.
constexpr int kRadioFlag = 0x8000;
constexpr int kPushButtonFlag = 0x10000;
// Bit 26 of /Ff: buttons of one group that share an on state switch together. SetChecked and
// takeMemberNameAsOnState both depend on it.
constexpr int kRadiosInUnisonFlag = 0x2000000;

// Null text or a count of zero or less gives an empty string, so the setters that pass through
// here then write an empty text instead of failing. The count is in 16-bit units, not bytes.
std::string utf8Of(const unsigned short* text, int count)
{
    if (!text || count <= 0)
        return {};
    std::string utf8 = utf8FromUTF16(text, static_cast<size_t>(count));
    // A terminator counted in by the caller must not end up in the stored value: the text stops at
    // the first NUL, and strnlen keeps the search inside the string.
    utf8.resize(strnlen(utf8.c_str(), utf8.size()));
    return utf8;
}

// Returns what copyUTF16LE reports, which callers use as a length in bytes. With no buffer the
// room is 0, and the call serves to ask for the size before allocating, as the vector form of
// GetSelectedValueUTF16LE does.
int deliver(const std::string& utf8, unsigned short* buffer, int capacity)
{
    // The capacity comes in 16-bit units and the copy wants bytes: 10 units make 20 bytes of room.
    // A null buffer or a capacity of zero or less makes no room at all.
    const unsigned long room = capacity > 0 && buffer ? static_cast<unsigned long>(capacity) * 2 : 0;
    return static_cast<int>(copyUTF16LE(utf16FromUTF8(utf8), buffer, room));
}

// The first `count` characters (code points) of UTF-8 text.
std::string firstCharacters(const std::string& utf8, size_t count)
{
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            continue;  // a continuation byte
        // The test fires on the lead byte of the character after the last one wanted, so the cut
        // never splits a sequence. For "aé" (61 C3 A9) and a count of 1, the byte C3 at index 1
        // finds one character counted and the result is "a".
        if (characters++ == count)
            return utf8.substr(0, i);
    }
    return utf8;
}

// The field whose value a widget shows.
pdf_obj* valueField(pdf_obj* widget)
{
    pdf_obj* field = widget;
    // The depth limit ends the walk when a damaged file makes the /Parent chain loop. When no
    // dictionary within reach has a /T, the widget itself is taken as its field, so callers
    // compare the result with the widget to learn whether there is a separate field.
    for (int depth = 0; depth < vtq::annots::kMaxFieldDepth && isDict(field); ++depth) {
        if (entry(field, "T"))
            return field;
        field = parentDict(field);
    }
    return widget;
}

// Reads /Ff up the field tree, because a member of a group usually carries none of its own. A
// missing or non-numeric entry counts as no flags set.
int flagsOf(pdf_obj* dict)
{
    pdf_obj* ff = inherited(dict, "Ff");
    return isNumber(ff) ? intOf(ff) : 0;
}

// Type and flags are both inherited, so this holds for a member whose /FT and /Ff sit on the
// group. After the link to the group is cut, the answer may change unless the attributes were
// carried over first.
bool isRadio(pdf_obj* dict)
{
    return nameIs(inherited(dict, "FT"), "Btn") && (flagsOf(dict) & kRadioFlag) && !(flagsOf(dict) & kPushButtonFlag);
}

// The five attributes a regrouping carries from one dictionary to another.
struct Carried {
    // Tells a missing /Ff from one that is 0: the first writes nothing in carryTo, the second
    // writes the 0.
    bool hasFlags = false;
    int flags = 0;
    std::string name, value, da, type;
};

// Takes a snapshot of the values in force for the dictionary, inherited ones included. It has to
// be read before /Parent is removed or clearField runs, since afterwards the group's entries can
// no longer be reached from here.
Carried readCarried(pdf_obj* dict)
{
    Carried c;
    pdf_obj* ff = inherited(dict, "Ff");
    c.hasFlags = isNumber(ff);
    c.flags = c.hasFlags ? intOf(ff) : 0;
    c.name = textOf(inherited(dict, "T"));
    // Just a string value is carried. The on or off state of a button is written as a name, and
    // the callers set that themselves after carryTo.
    pdf_obj* v = inherited(dict, "V");
    if (isString(v))
        c.value = textOf(v);
    pdf_obj* da = inherited(dict, "DA");
    if (isString(da))
        c.da = textOf(da);
    pdf_obj* ft = inherited(dict, "FT");
    if (isName(ft))
        c.type = bytesOf(ft);
    return c;
}

// Attributes that were empty in the snapshot are skipped, so an entry already on the target stays.
// The name is left out on purpose of the callers' order: they write /T themselves, as it may be
// the new group name and not the carried one.
void carryTo(pdf_obj* dict, const Carried& c)
{
    if (c.hasFlags)
        setInt(dict, "Ff", c.flags);
    if (!c.value.empty())
        setText(dict, "V", c.value);
    if (!c.da.empty())
        setText(dict, "DA", c.da);
    if (!c.type.empty())
        setName(dict, "FT", c.type.c_str());
}

// A field that becomes a member of a group: the group holds these for it, its /Opt too.
void clearField(pdf_obj* dict)
{
    // With these gone, an inherited lookup on the member reaches the group's entries. A leftover
    // /T would also make valueField stop at the member and miss the group's value.
    for (const char* key : {"V", "Ff", "DA", "FT", "T", "Opt"})
        removeEntry(dict, key);
}

// An appearance state already present is kept, so a button that was on is still on when its group
// is settled later.
void turnOffWhenUnset(pdf_obj* dict)
{
    if (!entry(dict, "AS"))
        setName(dict, "AS", "Off");
}

// Compares object numbers and not pointers, because the same object can be reached through
// different handles. Gives the first match, or -1, and the index found in /Kids is also used to
// address /Opt.
int indexIn(pdf_obj* array, int number)
{
    for (int i = 0, n = arrayLength(array); i < n; ++i) {
        pdf_obj* item = arrayItem(array, i);
        if (isDict(item) && objectNumber(item) == number)
            return i;
    }
    return -1;
}

// The name a new member of a radio group contributes: its own on state.
std::string ownMemberName(pdf_obj* widget)
{
    // "Off" doubles as the mark for having no name, which is why callers test a member name
    // against it before falling back to another source.
    const std::string state = onState(widget);
    return state.empty() ? std::string("Off") : state;
}

}  // namespace

// Looks at the field's own /Opt, not an inherited one. An array gives the string at the index, or
// an empty string for an item that is no string; an /Opt of another kind gives "Off"; with no /Opt
// the index is ignored and the first on state is the answer.
std::string GetOptItem(pdf_obj* field, int index)
{
    pdf_obj* opt = entry(field, "Opt");
    if (opt) {
        if (!isArray(opt))
            return "Off";
        pdf_obj* item = arrayItem(opt, index);
        return isString(item) ? textOf(item) : std::string();
    }
    const std::string state = onStates(field).empty() ? std::string() : onStates(field).front();
    return state.empty() ? std::string("Off") : state;
}

// Writes the state on the widget alone, as both /AS and /V, without looking at a parent field. It
// suits a button that is its own field. Turning on a button that has no on state changes nothing.
void setchecked(pdf_obj* widget, int on)
{
    if (!on) {
        setName(widget, "AS", "Off");
        setName(widget, "V", "Off");
        return;
    }
    const std::string state = onState(widget);
    if (state.empty())
        return;
    setName(widget, "AS", state.c_str());
    setName(widget, "V", state.c_str());
}

// Gives the zero-based position of the single bit set, so 0x8000 gives 15. Zero and values with
// several bits give -1, which must not be used as a shift count.
int checkPositionOf1(int value)
{
    const unsigned int bits = static_cast<unsigned int>(value);
    // Subtracting 1 and masking clears the lowest set bit, so something is left only when there
    // were several: 12 & 11 = 8 is refused, 8 & 7 = 0 goes on. The loop below relies on this to
    // end.
    if (bits == 0 || (bits & (bits - 1)) != 0)
        return -1;
    int position = 0;
    while (!(bits & (1u << position)))
        ++position;
    return position;
}

// ---- names and the field tree ----

int VTQPDFDictEngineFX::SetFieldName(const char* utf8)
{
    if (!context() || !m_doc)
        return 0;
    // The name goes on this dictionary itself, not on its group. Once a widget has its own /T,
    // valueField stops there and treats it as a field with a value of its own.
    return setText(m_dict, "T", utf8 ? utf8 : "") ? 1 : 0;
}

int VTQPDFDictEngineFX::SetFieldName(unsigned short* text, int count)
{
    if (!context())
        return 0;
    return setText(m_dict, "T", utf8Of(text, count)) ? 1 : 0;
}

// Writes /T on the dictionary that already holds the name, so widgets sharing that field are
// renamed together, where SetFieldName names just this one.
int VTQPDFDictEngineFX::RenameField(unsigned short* text, int count)
{
    if (!context())
        return 0;
    return setText(valueField(m_dict), "T", utf8Of(text, count)) ? 1 : 0;
}

std::string VTQPDFDictEngineFX::GetFieldName() { return GetFieldNameUTF8(); }

// Looks at this dictionary and then at its direct parent, no further up. A dictionary with neither
// a /T nor a parent gives 0.
int VTQPDFDictEngineFX::GetFieldName(unsigned short* buffer, int capacity)
{
    if (!context())
        return 0;
    pdf_obj* t = entry(m_dict, "T");
    if (!t) {
        pdf_obj* parent = parentDict(m_dict);
        if (!parent)
            return 0;
        t = entry(parent, "T");
    }
    return deliver(textOf(t), buffer, capacity);
}

std::string VTQPDFDictEngineFX::GetFieldNameUTF8()
{
    if (!context())
        return {};
    pdf_obj* t = entry(m_dict, "T");
    if (!t)
        t = entry(parentDict(m_dict), "T");
    return textOf(t);
}

int VTQPDFDictEngineFX::SetFieldNameUTF8(std::string)
{
    if (!m_doc)
        return 0;
    // The form dictionary and its /Fields array are created when absent. The result then tells
    // whether this dictionary is an indirect object, the kind a reference in /Fields can point to.
    pdf_obj* form = acroForm(m_doc, true);
    if (!form)
        return 0;
    ensureArray(form, "Fields");
    return context() && isIndirect(m_dict) ? 1 : 0;
}

// The flags go on the direct parent when there is one, so that the widgets below it share them by
// inheritance. The whole value is replaced, so a caller changing one bit has to read the flags
// first.
int VTQPDFDictEngineFX::SetFieldFlag(int flags)
{
    if (!context())
        return 0;
    pdf_obj* parent = parentDict(m_dict);
    return setInt(parent ? parent : m_dict, "Ff", flags) ? 1 : 0;
}

int VTQPDFDictEngineFX::GetFieldFlag()
{
    if (!context())
        return 0;
    pdf_obj* ff = entry(m_dict, "Ff");
    if (!ff)
        ff = entry(parentDict(m_dict), "Ff");
    return intOf(ff);
}

int VTQPDFDictEngineFX::SetFieldType(const char* type)
{
    if (!context() || !type)
        return 0;
    return setName(m_dict, "FT", type) ? 1 : 0;
}

const char* VTQPDFDictEngineFX::GetFieldType()
{
    if (!context())
        return nullptr;
    if (entry(m_dict, "FT"))
        return rawText(PDF_NAME(FT));
    pdf_obj* parent = parentDict(m_dict);
    if (!parent)
        return nullptr;
    return keepText(bytesOf(entry(parent, "FT")));
}

// Finds the widget among the top-level entries of /Fields, either as a field of its own or as a
// member of a group. "Off" means it was not found or has no name, so the lookup has to happen
// while the widget is still listed there.
std::string VTQPDFDictEngineFX::GetGroupMemberName(pdf_obj* widget)
{
    if (!m_doc || !widget)
        return "Off";
    pdf_obj* fields = entry(acroForm(m_doc, false), "Fields");
    const int count = arrayLength(fields);
    const int number = objectNumber(widget);
    for (int i = 0; i < count; ++i) {
        pdf_obj* field = arrayItem(fields, i);
        if (!isDict(field))
            continue;
        pdf_obj* kids = entry(field, "Kids");
        if (isArray(kids)) {
            // /Kids and /Opt run in parallel: a widget found at index 2 of /Kids is named by item
            // 2 of /Opt. Code that adds or removes a member has to keep the two in step.
            const int j = indexIn(kids, number);
            // A group without /Opt names its members by their own on states.
            if (j >= 0)
                return entry(field, "Opt") ? GetOptItem(field, j) : ownMemberName(widget);
        } else if (objectNumber(field) == number) {
            return GetOptItem(field, 0);
        }
    }
    return "Off";
}

// Sorts a renaming into six cases for SetGroupName. Types 1 to 3 are for a button that stands
// alone, 4 to 6 for one in a group of two or more; within each, the name is free, held by a single
// button, or held by a group. A button in a group of three asking for the name of a lone button
// has own 3 and named 1, which gives 5.
int VTQPDFDictEngineFX::GetGroupNameType(const char* utf8)
{
    if (!context() || !m_doc)
        return -1;
    pdf_obj* fields = entry(acroForm(m_doc, false), "Fields");
    if (!isArray(fields))
        return -1;
    const std::string name = utf8 ? utf8 : "";
    // A widget has no /Kids itself, so the inherited array is the one of its group. A button
    // without a group counts as 1, the same as a group of one.
    pdf_obj* kids = inherited(m_dict, "Kids");
    const int own = isArray(kids) ? arrayLength(kids) : 1;
    int named = 0;
    for (int i = 0, n = arrayLength(fields); i < n; ++i) {
        pdf_obj* field = arrayItem(fields, i);
        if (!isDict(field) || textOf(inherited(field, "T")) != name)
            continue;
        pdf_obj* fieldKids = inherited(field, "Kids");
        // When several fields carry the name, the last one decides. The button's own field is
        // counted too if it has that name.
        named = isArray(fieldKids) ? arrayLength(fieldKids) : 1;
    }
    if (own == 1)
        return named == 0 ? 1 : named == 1 ? 2 : 3;
    if (own >= 2)
        return named == 0 ? 4 : named == 1 ? 5 : 6;
    return -1;
}

int VTQPDFDictEngineFX::handleFieldWithOneKids()
{
    if (!m_doc)
        return 0;
    pdf_obj* form = acroForm(m_doc, false);
    if (!form)
        return 0;
    pdf_obj* fields = entry(form, "Fields");
    if (!isArray(fields))
        return 0;
    // The length is read once. That holds because dissolving a group replaces its entry in /Fields
    // in place and neither adds nor removes one.
    for (int i = 0, n = arrayLength(fields); i < n; ++i)
        dissolveGroupOfOne(fields, i);
    return 1;
}

// Replaces a group by its one remaining button. The button first receives what it used to inherit,
// then loses its /Parent, and last takes the group's place in /Fields.
void VTQPDFDictEngineFX::dissolveGroupOfOne(pdf_obj* fields, int i)
{
    pdf_obj* field = arrayItem(fields, i);
    pdf_obj* kids = entry(field, "Kids");
    if (!isDict(field) || !isArray(kids) || arrayLength(kids) != 1)
        return;
    pdf_obj* kid = arrayItem(kids, 0);
    // Only a radio group of one button dissolves: other fields keep their parents, which
    // hold options, scripts and defaults the widget inherits.
    if (!isDict(kid) || !isRadio(kid))
        return;
    const Carried c = readCarried(kid);
    // The name is looked up through /Fields, so this has to come before the entry there is
    // replaced. A group that gives no name leaves the button's own on state as the name.
    std::string member = GetGroupMemberName(kid);
    if (member == "Off")
        member = ownMemberName(kid);
    const std::string value = textOf(entry(field, "V"));
    carryTo(kid, c);
    // Written after carryTo, which may have stored /V as a text string: the group's value is put
    // on the button as a name, the form button states take.
    if (!value.empty())
        setName(kid, "V", value.c_str());
    pdf_obj* array = ensureArray(kid, "Opt");
    // ensureArray may return an /Opt the button already had. It is emptied so that the one name
    // ends up at index 0, where GetOptItem looks for a field standing alone.
    while (arrayLength(array) > 0)
        arrayDelete(array, 0);
    arrayPushText(array, member);
    setText(kid, "T", c.name);
    removeEntry(kid, "Parent");
    pdf_obj* ref = reference(m_doc, objectNumber(kid));
    fz_context* ctx = vtq::ctx();
    // Putting the reference in place keeps the other indexes of /Fields valid for the loop in
    // handleFieldWithOneKids. It comes last because it releases the entry through which the group
    // was reached.
    vtq::guarded(ctx, [&] { pdf_array_put(ctx, fields, i, ref); });
    // The array has taken a reference of its own, so the one made above is given back.
    vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, ref); });
}

// Takes a radio button out of its group and leaves it as a field of its own that is not listed in
// /Fields. Having no group to leave counts as success; 0 is returned just without a context or
// document.
int VTQPDFDictEngineFX::LeaveRadioGroup()
{
    if (!context() || !m_doc)
        return 0;
    pdf_obj* parent = parentDict(m_dict);
    pdf_obj* kids = entry(parent, "Kids");
    if (!parent || !isArray(kids) || !isRadio(m_dict))
        return 1;
    const int self = objectNumber(m_dict);
    const int j = indexIn(kids, self);
    if (j < 0)
        return 1;
    // Held: once out of the group's /Kids the group may be out of the form too, with nothing
    // else holding it.
    struct Held {
        fz_context* ctx;
        pdf_obj* obj;
        // Runs on each return below, the early ones included, so the reference taken here is given
        // back whichever way the method ends.
        ~Held() { vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, obj); }); }
    } heldParent{vtq::ctx(), pdf_keep_obj(vtq::ctx(), parent)};
    // Name, flags, type and the button's state are taken while /Parent still links to the group,
    // since the steps below cut that link.
    const Carried carried = readCarried(m_dict);
    const std::string mine = onState(m_dict);
    const std::string as = bytesOf(entry(m_dict, "AS"));
    arrayDelete(kids, j);
    pdf_obj* opt = entry(parent, "Opt");
    // The export name at the same index goes with the member; otherwise the members after it would
    // take on the name of their neighbour.
    if (isArray(opt) && j < arrayLength(opt))
        arrayDelete(opt, j);
    // Another member may share this button's on state, as buttons in unison do. The group's value
    // then still names a button that is there.
    bool othersShowMine = false;
    for (int i = 0, n = arrayLength(kids); i < n; ++i)
        othersShowMine = othersShowMine || (isDict(arrayItem(kids, i)) && onState(arrayItem(kids, i)) == mine);
    // If the group's value is "B", the leaving button is "B" and no remaining member shows "B",
    // the value would name a missing button, so it becomes "Off".
    if (!mine.empty() && textOf(entry(parent, "V")) == mine && !othersShowMine)
        setName(parent, "V", "Off");
    // The button stands as a field of its own, of the group's name and kind, showing what it
    // showed: put back on the page, it joins the group of that name again.
    carryTo(m_dict, carried);
    setText(m_dict, "T", carried.name);
    // Follows the appearance state noted at the start and replaces any text value that carryTo
    // wrote. An absent state counts as "Off".
    setName(m_dict, "V", !as.empty() && as != "Off" ? as.c_str() : "Off");
    removeEntry(m_dict, "Parent");

    pdf_obj* fields = entry(acroForm(m_doc, false), "Fields");
    // A group that is not a top-level entry of /Fields is left as it is. Otherwise an empty group
    // is taken out, and one with a single radio button left is dissolved into it.
    const int at = indexIn(fields, objectNumber(parent));
    if (at < 0)
        return 1;
    if (arrayLength(kids) == 0)
        arrayDelete(fields, at);
    else
        dissolveGroupOfOne(fields, at);
    return 1;
}

namespace {

bool isCheckBox(pdf_obj* dict)
{
    return nameIs(inherited(dict, "FT"), "Btn") && !(flagsOf(dict) & (kRadioFlag | kPushButtonFlag));
}

// Takes every reference to object `number` out of `array`, last first, noting each place.
void takeOut(pdf_obj* array, VTQFormPlace::Array kind, int holder, int number, VTQFormPlaces& places)
{
    // Going from the end keeps the indexes still to be visited valid after a deletion. The noted
    // place is the index at the moment of removal, which is why ReturnToForm has to undo the
    // places in reverse.
    for (int i = arrayLength(array) - 1; i >= 0; --i) {
        pdf_obj* item = arrayItem(array, i);
        if (isIndirect(item) && objectNumber(item) == number && arrayDelete(array, i))
            places.push_back({kind, holder, i, number, {}});
    }
}

}  // namespace

// Takes a widget that is not a radio button out of /Fields, the calculation order and its parent's
// /Kids, then does the same for each ancestor left empty. The removals are listed in the order
// made. The /Parent entries stay, so ReturnToForm has just the arrays to restore.
VTQFormPlaces VTQPDFDictEngineFX::LeaveForm()
{
    VTQFormPlaces places;
    // Places are recorded by object number, so a dictionary without one cannot be put back later
    // and is left in the form.
    const int self = objectNumber(m_dict);
    if (!context() || !m_doc || self <= 0 || isRadio(m_dict))
        return places;
    pdf_obj* form = acroForm(m_doc, false);
    pdf_obj* fields = entry(form, "Fields");
    pdf_obj* order = entry(form, "CO");
    takeOut(fields, VTQFormPlace::Fields, 0, self, places);
    takeOut(order, VTQFormPlace::CalculationOrder, 0, self, places);
    // Holds the object numbers already passed, so that a /Parent chain leading back to itself ends
    // the climb.
    std::vector<int> seen{self};
    pdf_obj* child = m_dict;
    for (int depth = 0; depth < vtq::annots::kMaxFieldDepth; ++depth) {
        pdf_obj* parent = parentDict(child);
        // The parent must be an indirect object, because the number noted as holder is how
        // ReturnToForm finds it again.
        const int holder = isIndirect(entry(child, "Parent")) ? objectNumber(parent) : 0;
        if (!parent || holder <= 0 || std::find(seen.begin(), seen.end(), holder) != seen.end())
            break;
        seen.push_back(holder);
        const int number = objectNumber(child);
        pdf_obj* kids = entry(parent, "Kids");
        // A check box field's /Opt holds one export value for each of its widgets.
        pdf_obj* options = depth == 0 && isCheckBox(parent) ? entry(parent, "Opt") : nullptr;
        // Options are removed along with widgets only when both arrays have the same length. With
        // two options for three widgets there is no telling which belongs to which, so /Opt is
        // left alone.
        const bool paired = isArray(options) && arrayLength(options) == arrayLength(kids);
        for (int i = arrayLength(kids) - 1; i >= 0; --i) {
            pdf_obj* item = arrayItem(kids, i);
            if (!isIndirect(item) || objectNumber(item) != number)
                continue;
            if (paired && isString(arrayItem(options, i))) {
                // The option's bytes are copied before the deletion. It is noted ahead of the
                // /Kids entry, so in reverse the widget returns first and then its option, at the
                // same index.
                places.push_back({VTQFormPlace::Options, holder, i, 0, bytesOf(arrayItem(options, i))});
                arrayDelete(options, i);
            }
            if (arrayDelete(kids, i))
                places.push_back({VTQFormPlace::Kids, holder, i, number, {}});
        }
        // A field that still has widgets stays in the form and the climb ends. Otherwise it is
        // removed too, and the next round takes it out of its own parent.
        if (arrayLength(kids) > 0)
            break;
        // A field left with no widget is no field any more.
        takeOut(fields, VTQFormPlace::Fields, 0, holder, places);
        takeOut(order, VTQFormPlace::CalculationOrder, 0, holder, places);
        child = parent;
    }
    return places;
}

// Undoes LeaveForm by going through its list backwards: if a widget left /Kids and its empty field
// then left /Fields, the field goes back first. One place that fails does not stop the rest, but
// makes the result 0. An empty list succeeds and does not create a form.
int VTQPDFDictEngineFX::ReturnToForm(const VTQFormPlaces& places)
{
    if (!context() || !m_doc)
        return 0;
    fz_context* ctx = vtq::ctx();
    pdf_obj* form = places.empty() ? nullptr : acroForm(m_doc, true);
    bool ok = true;
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        // A holder of 0 stands for the form dictionary itself, which owns /Fields and /CO; those
        // two cases do not use the holder.
        pdf_obj* holder = it->holder > 0 ? reference(m_doc, it->holder) : nullptr;
        pdf_obj* array = nullptr;
        switch (it->array) {
        case VTQFormPlace::Fields:
            array = ensureArray(form, "Fields");
            break;
        case VTQFormPlace::CalculationOrder:
            array = ensureArray(form, "CO");
            break;
        case VTQFormPlace::Kids:
            array = isDict(holder) ? ensureArray(holder, "Kids") : nullptr;
            break;
        case VTQFormPlace::Options:
            array = isDict(holder) ? ensureArray(holder, "Opt") : nullptr;
            break;
        }
        // The array may have become shorter since the removal. An index of 5 in an array that now
        // has 3 items becomes 3, which appends.
        const int at = std::clamp(it->index, 0, std::max(arrayLength(array), 0));
        pdf_obj* item = nullptr;
        if (!array) {
            ok = false;
        } else if (it->array == VTQFormPlace::Options) {
            // The option goes back as the raw bytes that were noted, without passing through a
            // text conversion that could change its encoding.
            vtq::guarded(ctx, [&] { item = pdf_new_string(ctx, it->option.data(), it->option.size()); });
        } else if (it->number > 0) {
            // An object already listed in the array is not added again, so a widget put back by
            // another route does not appear twice.
            bool listed = false;
            for (int i = 0, n = arrayLength(array); i < n && !listed; ++i)
                listed = isIndirect(arrayItem(array, i)) && objectNumber(arrayItem(array, i)) == it->number;
            if (!listed)
                item = reference(m_doc, it->number);
        }
        if (item) {
            ok = arrayInsert(array, item, at) && ok;
            vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, item); });
        }
        vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, holder); });
    }
    return ok ? 1 : 0;
}

// Moves a radio button to the group of the given name or renames it. The case is worked out first,
// then the links are changed, and at the end the affected group is settled and groups of one are
// dissolved. A widget that is no radio button is left unchanged and gives 1.
int VTQPDFDictEngineFX::SetGroupName(const char* utf8)
{
    if (!context() || !m_doc)
        return 0;
    pdf_obj* form = acroForm(m_doc, false);
    pdf_obj* fields = entry(form, "Fields");
    if (!form || !isArray(fields))
        return 0;
    const std::string name = utf8 ? utf8 : "";
    // Member name, case and inherited attributes are all read before any link changes, since they
    // depend on /Fields and /Parent as they stand now.
    std::string member = GetGroupMemberName(m_dict);
    if (member == "Off")
        member = ownMemberName(m_dict);
    const int type = GetGroupNameType(utf8);
    const Carried carried = readCarried(m_dict);
    if (GetwigetType() != VTQ_WIDGET_RADIOBUTTON)
        return 1;
    // Runs after the case was chosen without upsetting it: GetGroupNameType already counts a group
    // of one like a lone button. The parent is read further down, after this call, so it is never
    // a group just dissolved.
    handleFieldWithOneKids();
    if (type < 1 || type > 6)
        return 0;

    const int self = objectNumber(m_dict);
    pdf_obj* found = nullptr;
    for (int i = 0, n = arrayLength(fields); i < n && !found; ++i) {
        pdf_obj* field = arrayItem(fields, i);
        // The button's own entry is skipped, so a lone button asking for the name it already has
        // finds no other field here.
        if (isDict(field) && objectNumber(field) != self && textOf(inherited(field, "T")) == name)
            found = field;
    }
    // The entry of /Fields is the only holder of that reference: taking the field out of the
    // form below would free it while it is still read and written.
    struct Held {
        fz_context* ctx;
        pdf_obj* obj;
        ~Held() { vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, obj); }); }
    } heldFound{vtq::ctx(), pdf_keep_obj(vtq::ctx(), found)};
    pdf_obj* oldParent = parentDict(m_dict);
    // The reference /Parent holds may be the only one: taking the button out of its group below
    // would free it while the group is still read and written through it.
    Held heldParent{vtq::ctx(), pdf_keep_obj(vtq::ctx(), oldParent)};
    if (found && oldParent && objectNumber(found) == objectNumber(oldParent))
        return 1;  // already a member of that group
    fz_context* ctx = vtq::ctx();
    auto dropRef = [&](pdf_obj* obj) { vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, obj); }); };
    auto memberOf = [&](pdf_obj* dict) {
        std::string m = GetGroupMemberName(dict);
        // Same fallback as for this button's own name. It searches /Fields, so it has to be asked
        // before the other field is taken out of there.
        return m == "Off" ? ownMemberName(dict) : m;
    };
    // The group that gained a member, if there is one. Settling waits until the switch has
    // finished, when /Kids, /Opt and /Parent agree.
    pdf_obj* settle = nullptr;

    switch (type) {
    case 1:
        // A lone button and a free name: no group is involved and changing /T is enough.
        setText(m_dict, "T", name);
        break;
    case 2:
    case 5: {
        // The name belongs to one button, so a new field is made above both. It takes the name,
        // type and flags, and the two buttons become its members.
        pdf_obj* parent = newIndirectDict(m_doc);
        if (!parent)
            return 0;
        pdf_obj* kids = ensureArray(parent, "Kids");
        // The field that had the name comes first: a newcomer whose on state it shares is the
        // one given a new state.
        std::string other;
        // There may be no other field when the name counted was this button's own. The new group
        // then has one member, and handleFieldWithOneKids dissolves it again at the end.
        if (found) {
            other = memberOf(found);
            pdf_obj* foundRef = reference(m_doc, objectNumber(found));
            arrayPush(kids, foundRef);
            dropRef(foundRef);
            setEntry(found, "Parent", parent);
            DeleteObjFromAcroForm(objectNumber(found), objectNumber(parent));
            clearField(found);
            if (type == 2)
                turnOffWhenUnset(found);
        }
        pdf_obj* selfRef = reference(m_doc, self);
        arrayPush(kids, selfRef);
        dropRef(selfRef);
        DeleteObjFromAcroForm(self, objectNumber(parent));
        setEntry(m_dict, "Parent", parent);
        if (type == 2) {
            clearField(m_dict);
            turnOffWhenUnset(m_dict);
        }
        // The snapshot was taken before clearField emptied the button, so the attributes removed
        // from it are now written on the group, where the members inherit them.
        carryTo(parent, carried);
        setText(parent, "T", name);
        pdf_obj* opt = ensureArray(parent, "Opt");
        // Names go in the same order as the references in /Kids: the field found first, this
        // button second. With the other order each member would get the other's export name.
        if (found)
            arrayPushText(opt, other);
        arrayPushText(opt, member);
        arrayPush(fields, parent);
        settle = parent;
        dropRef(parent);
        break;
    }
    case 3:
        if (found) {
            pdf_obj* kids = inherited(found, "Kids");
            pdf_obj* selfRef = reference(m_doc, self);
            if (isArray(kids))
                arrayPush(kids, selfRef);
            setEntry(m_dict, "Parent", found);
            dropRef(selfRef);
            DeleteObjFromAcroForm(self, objectNumber(found));
            clearField(m_dict);
            turnOffWhenUnset(m_dict);
            pdf_obj* opt = entry(found, "Opt");
            // The button was appended to /Kids, so its name is appended as well. A group without
            // /Opt gets none, because its members are named by their on states.
            if (isArray(opt))
                arrayPushText(opt, member);
            settle = found;
        }
        break;
    // A button leaves its group for a name nobody has. It takes the inherited attributes along and
    // becomes an entry of /Fields itself.
    case 4: {
        if (oldParent) {
            pdf_obj* kids = entry(oldParent, "Kids");
            const int j = indexIn(kids, self);
            if (j >= 0) {
                arrayDelete(kids, j);
                pdf_obj* opt = entry(oldParent, "Opt");
                // Removed at the same index as the /Kids entry, so the names of the remaining
                // members stay with them.
                if (isArray(opt) && j < arrayLength(opt))
                    arrayDelete(opt, j);
                carryTo(m_dict, carried);
                removeEntry(m_dict, "Parent");
                pdf_obj* selfRef = reference(m_doc, self);
                arrayPush(fields, selfRef);
                dropRef(selfRef);
                // The button takes its own on state as its only member name.
                pdf_obj* own = ensureArray(m_dict, "Opt");
                while (arrayLength(own) > 0)
                    arrayDelete(own, 0);
                arrayPushText(own, member);
                if (textOf(entry(oldParent, "V")) == onState(m_dict))
                    setName(oldParent, "V", "Off");
                const std::string as = bytesOf(entry(m_dict, "AS"));
                // The button's value follows the state it shows and replaces whatever carryTo put
                // there. A button with no state becomes "Off".
                setName(m_dict, "V", as.empty() ? "Off" : as.c_str());
                settleRadioGroup(oldParent);
            }
        }
        setText(m_dict, "T", name);
        break;
    }
    case 6:
        carryTo(m_dict, carried);
        if (found && isArray(entry(found, "Kids"))) {
            pdf_obj* selfRef = reference(m_doc, self);
            arrayPush(entry(found, "Kids"), selfRef);
            dropRef(selfRef);
            setEntry(m_dict, "Parent", found);
            DeleteObjFromAcroForm(self, objectNumber(found));
            clearField(m_dict);
            pdf_obj* opt = entry(found, "Opt");
            if (isArray(opt))
                arrayPushText(opt, member);
            settle = found;
        }
        break;
    }
    if (settle)
        settleRadioGroup(settle);
    // The move may have left the old group with a single button, which then becomes a field of its
    // own again.
    handleFieldWithOneKids();
    return 1;
}

// ---- check states ----

int VTQPDFDictEngineFX::SetChecked(int on)
{
    if (!context())
        return 0;
    // The on state is the key of the button's appearance when on, and also the value the field
    // takes. Without one there is nothing to switch, which counts as done.
    const std::string mine = onState(m_dict);
    if (mine.empty())
        return 1;  // no on state to show
    pdf_obj* field = valueField(m_dict);
    pdf_obj* kids = field != m_dict ? entry(field, "Kids") : nullptr;
    // With kids "A", "A", "B", checking the first gives A, A, Off in unison and A, Off, Off
    // otherwise. Unchecking it in unison turns both "A" buttons off.
    const bool unison = (flagsOf(m_dict) & kRadiosInUnisonFlag) != 0;
    setName(m_dict, "AS", on ? mine.c_str() : "Off");
    if (field == m_dict) {
        setName(m_dict, "V", on ? mine.c_str() : "Off");
        return 1;
    }
    // A value on the widget itself would hide the field's from readers that look at the widget
    // first, so it is removed once the value belongs to a separate field.
    removeEntry(m_dict, "V");
    const std::string value = textOf(entry(field, "V"));
    if (on)
        setName(field, "V", mine.c_str());
    else if (value == mine)
        setName(field, "V", "Off");
    const int self = objectNumber(m_dict);
    for (int i = 0, n = arrayLength(kids); i < n; ++i) {
        pdf_obj* kid = arrayItem(kids, i);
        if (!isDict(kid) || objectNumber(kid) == self)
            continue;
        const bool same = unison && onState(kid) == mine;
        if (on)
            setName(kid, "AS", same ? mine.c_str() : "Off");
        else if (same)
            setName(kid, "AS", "Off");
    }
    return 1;
}

// Checking acts on this one button, as SetChecked does. Unchecking turns the whole group off,
// whichever member was on.
int VTQPDFDictEngineFX::SetGroupChecked(int on)
{
    if (!context())
        return 0;
    if (on)
        return SetChecked(1);
    pdf_obj* field = valueField(m_dict);
    pdf_obj* kids = field != m_dict ? entry(field, "Kids") : nullptr;
    // A widget without a group above it carries state and value itself, so both are written there.
    if (!isArray(kids)) {
        setchecked(m_dict, 0);
        return 1;
    }
    for (int i = 0, n = arrayLength(kids); i < n; ++i) {
        pdf_obj* kid = arrayItem(kids, i);
        if (isDict(kid))
            setName(kid, "AS", "Off");
    }
    setName(field, "V", "Off");
    return 1;
}

int VTQPDFDictEngineFX::GetIsChecked()
{
    if (!context())
        return 0;
    const std::string state = bytesOf(entry(m_dict, "AS"));
    // The button's own appearance state decides when there is one; the field's value is consulted
    // just when /AS is missing or empty.
    if (!state.empty())
        return state != "Off" ? 1 : 0;
    // Without a state of its own a button is on only when the field's value is its own on
    // state: a value naming another button of the group leaves this one off.
    const std::string value = bytesOf(entry(valueField(m_dict), "V"));
    return !value.empty() && value != "Off" && value == onState(m_dict) ? 1 : 0;
}

int VTQPDFDictEngineFX::GetDefaultChecked()
{
    if (!context())
        return 0;
    // The field's default names the on state of the button it turns on: "Yes" for most check
    // boxes, a member's own name in a radio group, whose default sits on the group's field.
    const std::string value = bytesOf(entry(valueField(m_dict), "DV"));
    return !value.empty() && value != "Off" && value == onState(m_dict) ? 1 : 0;
}

int VTQPDFDictEngineFX::GetCheckBoxStyle()
{
    if (!context())
        return 0;
    return intOf(entry(m_dict, vtq::keys::kCheckBoxStyle));
}

int VTQPDFDictEngineFX::SetCheckBoxStyle(int style) { return putInt(vtq::keys::kCheckBoxStyle, style); }

// ---- text values ----

const char* VTQPDFDictEngineFX::GetText(int rich)
{
    if (!context())
        return nullptr;
    // A nonzero argument picks /RV, the rich text counterpart of /V. Both are read from the field,
    // so each of its widgets gives the same answer.
    return keepText(bytesOf(entry(valueField(m_dict), rich ? "RV" : "V")));
}

int VTQPDFDictEngineFX::SetText(const char* bytes, int rich)
{
    if (!context() || !bytes)
        return 0;
    return setBytes(valueField(m_dict), rich ? "RV" : "V", bytes) ? 1 : 0;
}

int VTQPDFDictEngineFX::GetTextUTF16LE(unsigned short* buffer, int capacity, int rich)
{
    if (!context())
        return 0;
    pdf_obj* value = rich ? entry(valueField(m_dict), "RV") : entry(m_dict, "V");
    if (!rich && !value)
        value = inherited(m_dict, "V");
    return deliver(textOf(value), buffer, capacity);
}

int VTQPDFDictEngineFX::SetTextUTF16LE(unsigned short* text, int count, int rich)
{
    // A negative count is refused, while a count of 0 is valid and stores an empty text.
    if (!context() || count < 0)
        return 0;
    pdf_obj* field = valueField(m_dict);
    // GetTextUTF16LE looks at the widget's own /V before the field's, so an old copy left here
    // would hide the new text.
    if (field != m_dict)
        removeEntry(m_dict, rich ? "RV" : "V");
    std::string value = utf8Of(text, count);
    // A field with /MaxLen holds no more characters than that: the value stored is the one its
    // appearance shows, not a longer one other readers would show in full.
    const int maxLen = rich ? 0 : GetFieldMaxlen();
    // A limit of 0 or none means no cut. With a limit of 3, "abcde" is stored as "abc"; rich text
    // is not cut.
    if (maxLen > 0)
        value = firstCharacters(value, static_cast<size_t>(maxLen));
    return setText(field, rich ? "RV" : "V", value) ? 1 : 0;
}

int VTQPDFDictEngineFX::ResetTextField(int rich)
{
    if (!context())
        return 0;
    // Goes through SetTextUTF16LE, so a reset also removes the widget's own copy and respects
    // /MaxLen. The casts are needed for its parameter type; the text is just read there. A default
    // with no characters empties the field.
    const std::u16string dv = utf16FromUTF8(textOf(inherited(m_dict, "DV")));
    return SetTextUTF16LE(reinterpret_cast<unsigned short*>(const_cast<char16_t*>(dv.data())),
                          static_cast<int>(dv.size()), rich);
}

const char* VTQPDFDictEngineFX::GetTextFieldSpe()
{
    if (!context())
        return nullptr;
    std::string kind = bytesOf(entry(m_dict, vtq::keys::kTextFieldSpe));
    // The older key is consulted when the current one gives nothing, so fields written with either
    // are recognised.
    if (kind.empty())
        kind = bytesOf(entry(m_dict, vtq::keys::kTextFieldSpeOld));
    return keepText(kind);
}

int VTQPDFDictEngineFX::SetTextFieldSpe(int date)
{
    if (!context())
        return 0;
    // Both keys go before a new one is written. Otherwise clearing the kind would let the older
    // entry show through in GetTextFieldSpe.
    removeEntry(m_dict, vtq::keys::kTextFieldSpe);
    removeEntry(m_dict, vtq::keys::kTextFieldSpeOld);
    if (date)
        setName(m_dict, vtq::keys::kTextFieldSpe, vtq::keys::kTextFieldDate);
    return 1;
}

// ---- options and selections ----

namespace {

// The option list a widget shows: its own /Opt, else the nearest one up the field tree.
pdf_obj* optionList(pdf_obj* widget)
{
    pdf_obj* opt = inherited(widget, "Opt");
    // An /Opt that is not an array is treated as having no list, so the callers need one test for
    // null.
    return isArray(opt) ? opt : nullptr;
}

// An option is either a pair of export value and shown text or a single string that serves as
// both. In [["us", "United States"], "Other"], option 0 gives "us" for element 0 and "United
// States" for element 1, while option 1 gives "Other" for either.
pdf_obj* optionElement(pdf_obj* list, int index, int element)
{
    pdf_obj* item = arrayItem(list, index);
    if (isArray(item))
        return arrayItem(item, element);
    return item;
}

std::string exportValue(pdf_obj* list, int index) { return textOf(optionElement(list, index, 0)); }

// The list /Opt that options are added to: the one shown, else a new one on the field.
pdf_obj* writableOptions(pdf_obj* widget)
{
    pdf_obj* opt = optionList(widget);
    return opt ? opt : ensureArray(valueField(widget), "Opt");
}

// Called when the list changes, because /I holds positions: after option 1 is removed, a stored
// index of 2 would mean a different option. Value and default go too, from the field and from the
// widget.
void dropSelection(pdf_obj* widget)
{
    pdf_obj* field = valueField(widget);
    for (const char* key : {"DV", "V", "I"}) {
        removeEntry(field, key);
        if (field != widget)
            removeEntry(widget, key);
    }
}

}  // namespace

int VTQPDFDictEngineFX::GetOptionCount()
{
    if (!context())
        return 0;
    return arrayLength(optionList(m_dict)) & 0xFFFF;
}

const char* VTQPDFDictEngineFX::GetOptionText(int index, int element)
{
    if (!context())
        return nullptr;
    pdf_obj* list = optionList(m_dict);
    if (!list || index < 0 || index >= arrayLength(list))
        return nullptr;
    pdf_obj* value = optionElement(list, index, element);
    if (!value)
        return nullptr;
    return keepText(bytesOf(value));
}

int VTQPDFDictEngineFX::GetOptionTextUTF16LE(int index, int element, unsigned short* buffer, int capacity)
{
    if (!context())
        return 0;
    pdf_obj* list = optionList(m_dict);
    if (!list || index < 0 || index >= arrayLength(list))
        return 0;
    pdf_obj* value = optionElement(list, index, element);
    if (!value)
        return 0;
    return deliver(textOf(value), buffer, capacity);
}

int VTQPDFDictEngineFX::AddOptionItem(int index, const char* value, const char* text)
{
    // An index equal to the count is allowed and appends the option; a larger one would leave a
    // gap and is refused.
    if (!context() || index < 0 || index > GetOptionCount())
        return 0;
    pdf_obj* list = writableOptions(m_dict);
    if (!list || index > arrayLength(list))
        return 0;
    fz_context* ctx = vtq::ctx();
    pdf_obj* pair = nullptr;
    pdf_obj* first = newTextObject(value ? value : "");
    pdf_obj* second = newTextObject(text ? text : "");
    // The pair is declared outside the guarded block, so that a failure halfway still leaves it
    // reachable for the release below.
    const bool ok = first && second && vtq::guarded(ctx, [&] {
        pair = pdf_new_array(ctx, m_doc, 2);
        pdf_array_push(ctx, pair, first);
        pdf_array_push(ctx, pair, second);
        pdf_array_insert(ctx, list, pair, index);
    });
    // Runs on success and on failure. The arrays took references of their own when the objects
    // were pushed, and dropping a null object does nothing in MuPDF.
    vtq::guarded(ctx, [&] {
        pdf_drop_obj(ctx, pair);
        pdf_drop_obj(ctx, first);
        pdf_drop_obj(ctx, second);
    });
    if (!ok)
        return 0;
    // Done after the insertion has succeeded, so a failed call leaves the current selection as it
    // was.
    dropSelection(m_dict);
    return 1;
}

int VTQPDFDictEngineFX::AddOptionItemUTF16LE(int index, unsigned short* value, int valueCount, unsigned short* text,
                                             int textCount)
{
    const std::string v = utf8Of(value, valueCount);
    const std::string t = utf8Of(text, textCount);
    return AddOptionItem(index, v.c_str(), t.c_str());
}

int VTQPDFDictEngineFX::RemoveOptionItem(int index)
{
    if (!context() || index < 0 || index >= GetOptionCount())
        return 0;
    pdf_obj* list = optionList(m_dict);
    if (!list)
        return 0;
    dropSelection(m_dict);
    if (index < arrayLength(list))
        arrayDelete(list, index);
    return 1;
}

const char* VTQPDFDictEngineFX::GetSelectedValue()
{
    if (!context())
        return nullptr;
    pdf_obj* v = inherited(m_dict, "V");
    // A field with several values selected holds an array in /V, and this gives an empty string
    // for it.
    return keepText(isString(v) ? bytesOf(v) : std::string());
}

namespace {

// /I [indexes] and /V the values (one value as a text string, several as an array), on the field.
bool writeSelection(pdf_obj* widget, const std::vector<int>& indexes, const std::vector<std::string>& values,
                    bool asArray)
{
    pdf_obj* field = valueField(widget);
    // The selection belongs on the field. Copies on the widget would be found first by inherited
    // lookups and hide the new choice.
    if (field != widget) {
        removeEntry(widget, "V");
        removeEntry(widget, "I");
    }
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = nullptr;
    // New arrays have to be created for the document the field belongs to, and this function is
    // handed just the widget.
    vtq::guarded(ctx, [&] { doc = pdf_get_bound_document(ctx, field); });
    pdf_obj* selection = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        selection = pdf_new_array(ctx, doc, static_cast<int>(indexes.size()));
        for (int i : indexes)
            pdf_array_push_int(ctx, selection, i);
        pdf_dict_put(ctx, field, PDF_NAME(I), selection);
    });
    // The dictionary keeps the array by its own reference, so this one is dropped whether or not
    // the block completed.
    vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, selection); });
    if (!ok)
        return false;
    if (!asArray)
        return setText(field, "V", values.empty() ? std::string() : values.front());
    pdf_obj* array = ensureArray(field, "V");
    if (!isArray(array))
        return false;
    pdf_obj* fresh = nullptr;
    // A new array replaces the old one, so values from an earlier selection do not remain in front
    // of the new ones.
    vtq::guarded(ctx, [&] {
        fresh = pdf_new_array(ctx, doc, static_cast<int>(values.size()));
        pdf_dict_put(ctx, field, PDF_NAME(V), fresh);
    });
    vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, fresh); });
    // The values are added through the field's entry, since the reference held here was already
    // given up and the dictionary is now the owner.
    for (const std::string& value : values)
        arrayPushText(entry(field, "V"), value);
    return true;
}

}  // namespace

// Looks for the option whose export value has exactly these bytes; the first match wins. Its index
// goes to /I and its value to /V. With no match the selection is unchanged and the result is 0.
int VTQPDFDictEngineFX::SetSelectedValue(const char* value)
{
    if (!context() || !value)
        return 0;
    pdf_obj* list = optionList(m_dict);
    for (int i = 0, n = GetOptionCount(); i < n; ++i) {
        pdf_obj* element = optionElement(list, i, 0);
        if (element && bytesOf(element) == value)
            return writeSelection(m_dict, {i}, {textOf(element)}, false) ? 1 : 0;
    }
    return 0;
}

int VTQPDFDictEngineFX::GetSelectedValueUTF16LE(unsigned short* buffer, int capacity)
{
    if (!context())
        return 0;
    pdf_obj* v = inherited(m_dict, "V");
    // Several selected values cannot be given in one buffer, so an array counts as empty text
    // here; the overload with vectors returns them one by one.
    return deliver(isArray(v) ? std::string() : textOf(v), buffer, capacity);
}

int VTQPDFDictEngineFX::SetSelectedValueUTF16LE(unsigned short* value, int count)
{
    if (!context())
        return 0;
    pdf_obj* list = optionList(m_dict);
    if (!list)
        return 0;
    const std::string wanted = utf8Of(value, count);
    for (int f = 0, n = GetOptionCount(); f < n; ++f)
        if (optionElement(list, f, 0) && exportValue(list, f) == wanted)
            return writeSelection(m_dict, {f}, {wanted}, false) ? 1 : 0;
    return 0;
}

// Appends one buffer per selected value and does not clear the vectors passed in. The buffers come
// from calloc, so the caller has to release them with free. The lengths, also returned as the
// result, are in bytes.
std::vector<int> VTQPDFDictEngineFX::GetSelectedValueUTF16LE(std::vector<unsigned short*>& buffers,
                                                             std::vector<int>& lengths)
{
    std::vector<int> result;
    if (!context())
        return result;
    pdf_obj* v = inherited(m_dict, "V");
    std::vector<std::string> texts;
    if (isArray(v))
        for (int i = 0, n = arrayLength(v); i < n; ++i)
            texts.push_back(textOf(arrayItem(v, i)));
    else
        texts.push_back(textOf(v));
    for (const std::string& text : texts) {
        // The first call asks for the size, the second fills the buffer. The size is in bytes and
        // deliver takes 16-bit units, hence the division by 2: 12 bytes are 6 units.
        const int bytes = deliver(text, nullptr, 0);
        auto* buffer = static_cast<unsigned short*>(std::calloc(static_cast<size_t>(bytes), 1));
        // Stops before any of the three vectors is extended for this value, so they stay in step
        // with each other.
        if (!buffer)
            break;
        deliver(text, buffer, bytes / 2);
        buffers.push_back(buffer);
        lengths.push_back(bytes);
        result.push_back(bytes);
    }
    return result;
}

int VTQPDFDictEngineFX::SetSelectedValueUTF16LE(std::vector<unsigned short*>& values, std::vector<int>& counts)
{
    if (!context())
        return 0;
    pdf_obj* list = optionList(m_dict);
    if (!list)
        return 0;
    std::vector<int> indexes;
    std::vector<std::string> matched;
    const int n = GetOptionCount();
    // Stops at the shorter vector, so a value without a count is never read.
    for (size_t i = 0; i < values.size() && i < counts.size(); ++i) {
        const std::string wanted = utf8Of(values[i], counts[i]);
        // There is no break at a match: for options a, b, a, a wanted "a" gives indexes 0 and 2
        // and the value twice. If nothing matches, empty arrays are written, which clears the
        // selection.
        for (int f = 0; f < n; ++f)
            if (optionElement(list, f, 0) && exportValue(list, f) == wanted) {
                indexes.push_back(f);
                matched.push_back(wanted);
            }
    }
    return writeSelection(m_dict, indexes, matched, true) ? 1 : 0;
}

std::u16string VTQPDFDictEngineFX::GetSelectedItemWideString()
{
    if (!context())
        return {};
    const std::string value = textOf(inherited(m_dict, "V"));
    pdf_obj* list = optionList(m_dict);
    // /V holds the export value, and this returns the text shown for it: with the pair ["us",
    // "United States"] and the value "us" the result is "United States". The first match wins, and
    // a value not in the list gives an empty string.
    for (int i = 0, n = GetOptionCount(); i < n; ++i)
        if (exportValue(list, i) == value) {
            pdf_obj* item = arrayItem(list, i);
            pdf_obj* shown = isArray(item) ? arrayItem(item, 1) : item;
            return shown ? utf16FromUTF8(textOf(shown)) : std::u16string();
        }
    return {};
}

const char* VTQPDFDictEngineFX::GetDefaultValue()
{
    if (!context())
        return nullptr;
    return keepText(bytesOf(inherited(m_dict, "DV")));
}

int VTQPDFDictEngineFX::GetDefaultValueUTF16LE(unsigned short* buffer, int capacity)
{
    if (!context())
        return 0;
    return deliver(textOf(inherited(m_dict, "DV")), buffer, capacity);
}

// ---- flag bits ----

namespace {

// The masks SetFieldFlagOfOneBit accepts. Each has exactly one bit set, which keeps
// checkPositionOf1 from returning -1 for the shift there; a new entry must have one bit too.
constexpr int kKnownFlags[] = {0x1,     0x2,      0x4,      0x1000,   0x2000,   0x4000,
                               0x8000,  0x10000,  0x20000,  0x40000,  0x80000,  0x100000,
                               0x200000, 0x400000, 0x800000, 0x1000000, 0x2000000, 0x4000000};

}  // namespace

int VTQPDFDictEngineFX::GetFieldFlagOfOneBit(int mask) { return (GetFieldFlag() & mask) ? 1 : 0; }

int VTQPDFDictEngineFX::SetFieldFlagOfOneBit(int mask, int on)
{
    bool known = false;
    for (int flag : kKnownFlags)
        known = known || flag == mask;
    if (!known || !context())
        return 0;
    // For the mask 0x40000 the position is 18, and 1 << 18 is the same mask again.
    const int bit = 1 << checkPositionOf1(mask);
    // SetFieldFlag replaces the whole value, so the present flags are read first and the other
    // bits are passed on unchanged.
    const int flags = GetFieldFlag();
    return SetFieldFlag(on ? (flags | bit) : (flags & ~bit));
}

int VTQPDFDictEngineFX::GetRequiredFlag() { return GetFieldFlagOfOneBit(0x2); }

int VTQPDFDictEngineFX::SetRequiredFlag(int on)
{
    const int flags = GetFieldFlag();
    const bool is = (flags & 0x2) != 0;
    if (is == (on != 0))
        return on ? 1 : 0;
    return SetFieldFlag(on ? (flags | 0x2) : (flags & ~0x2));
}

int VTQPDFDictEngineFX::GetSelcetSameNameFlag() { return GetFieldFlagOfOneBit(kRadiosInUnisonFlag); }

// Decides how SetChecked treats members with the same on state, and whether
// takeMemberNameAsOnState may give two members one name.
int VTQPDFDictEngineFX::SetSelcetSameNameFlag(int on)
{
    if (!context())
        return 0;
    int flags = GetFieldFlag() & ~kRadiosInUnisonFlag;
    if (on)
        flags |= kRadiosInUnisonFlag;
    SetFieldFlag(flags);
    return 1;
}

int VTQPDFDictEngineFX::SetMultiSelcetFlag(int on) { return SetFieldFlagOfOneBit(0x200000, on); }
int VTQPDFDictEngineFX::GetMultiSelcetFlag() { return GetFieldFlagOfOneBit(0x200000); }
int VTQPDFDictEngineFX::SetEditFlag(int on) { return SetFieldFlagOfOneBit(0x40000, on); }
int VTQPDFDictEngineFX::GetEditFlag() { return GetFieldFlagOfOneBit(0x40000); }
int VTQPDFDictEngineFX::SetCommitFlag(int on) { return SetFieldFlagOfOneBit(0x4000000, on); }
int VTQPDFDictEngineFX::GetCommitFlag() { return GetFieldFlagOfOneBit(0x4000000); }
// The PDF flag, bit 24, forbids scrolling, so the meaning is turned round: allowing it clears the
// bit, and the getter reports 1 when the bit is clear.
int VTQPDFDictEngineFX::SetScrollFlag(int on) { return SetFieldFlagOfOneBit(0x800000, on ? 0 : 1); }
int VTQPDFDictEngineFX::GetScrollFlag() { return GetFieldFlagOfOneBit(0x800000) ? 0 : 1; }

// ---- radio groups and export values ----

int VTQPDFDictEngineFX::GetRaidoIndexOfGroup()
{
    if (!context())
        return -1;
    // The array is found on the group through inheritance. The index addresses the group's /Opt as
    // well; -1 means the widget is in no such array.
    pdf_obj* kids = inherited(m_dict, "Kids");
    if (!isArray(kids))
        return -1;
    return indexIn(kids, objectNumber(m_dict));
}

std::string VTQPDFDictEngineFX::GetGroupMemberName()
{
    if (!m_doc || !context())
        return "Off";
    return GetGroupMemberName(m_dict);
}

int VTQPDFDictEngineFX::SetGroupMemberName(const char* utf8)
{
    if (!context())
        return 0;
    pdf_obj* n = entry(entry(m_dict, "AP"), "N");
    // A normal appearance that is a stream has one look and no named states, so there is no on
    // state that could take a name.
    if (!isDict(n) || isStream(n))
        return 0;
    const std::string name = utf8 ? utf8 : "";
    pdf_obj* parent = parentDict(m_dict);
    pdf_obj* opt = entry(parent, "Opt");
    if (parent && isArray(opt)) {
        if (onStates(m_dict).empty())
            return 1;
        // The name is written at the widget's own index, and an index beyond the end of /Opt is
        // refused, so no other member's name is touched.
        const int i = GetRaidoIndexOfGroup();
        if (i < 0 || i >= arrayLength(opt))
            return 0;
        pdf_obj* value = newTextObject(name);
        fz_context* ctx = vtq::ctx();
        const bool ok = value && vtq::guarded(ctx, [&] { pdf_array_put(ctx, opt, i, value); });
        vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, value); });
        if (ok)
            takeMemberNameAsOnState(name);
        return ok ? 1 : 0;
    }
    if (parent && isArray(entry(parent, "Kids"))) {
        // A group without /Opt knows its members by their on states alone.
        takeMemberNameAsOnState(name);
        // The rename is skipped when another member already shows this name, so the state is read
        // back to learn whether it took effect.
        return onState(m_dict) == name ? 1 : 0;
    }
    pdf_obj* own = nullptr;
    fz_context* ctx = vtq::ctx();
    // A button without a group gets a new /Opt in place of any old one, so that its name is the
    // single item at index 0.
    vtq::guarded(ctx, [&] { own = pdf_dict_put_array(ctx, m_dict, PDF_NAME(Opt), 1); });
    if (!own)
        return 0;
    arrayPushText(own, name);
    // A button with no state or value yet is given "Off" for both, and existing entries are kept.
    // This comes before the rename, which looks at the value to see whether it must follow.
    turnOffWhenUnset(m_dict);
    if (!entry(m_dict, "V"))
        setName(m_dict, "V", "Off");
    takeMemberNameAsOnState(name);
    return 1;
}

void VTQPDFDictEngineFX::takeMemberNameAsOnState(const std::string& name)
{
    // The on state is the name other readers give the button's choice: with the export value as
    // its name the field's value says which button is chosen without /Opt. A name another member
    // of the group shows on already stays that member's.
    const std::string old = onState(m_dict);
    if (old.empty() || old == name)
        return;
    pdf_obj* field = valueField(m_dict);
    pdf_obj* kids = field != m_dict ? entry(field, "Kids") : nullptr;
    const bool unison = (flagsOf(m_dict) & kRadiosInUnisonFlag) != 0;
    const int self = objectNumber(m_dict);
    for (int i = 0, n = arrayLength(kids); i < n; ++i) {
        pdf_obj* kid = arrayItem(kids, i);
        // In unison two members may share a name. Otherwise they would become one choice, and the
        // field's value could no longer tell which was meant.
        if (isDict(kid) && objectNumber(kid) != self && onState(kid) == name && !unison)
            return;
    }
    // The appearance is renamed first; the value is touched only if it named the old state. In a
    // group with value "A", renaming member "A" to "Visa" makes the value "Visa", while renaming
    // "B" leaves it at "A".
    if (!renameOnState(m_dict, name) || bytesOf(entry(field, "V")) != old)
        return;
    bool othersShowOld = false;
    for (int i = 0, n = arrayLength(kids); i < n; ++i) {
        pdf_obj* kid = arrayItem(kids, i);
        othersShowOld = othersShowOld || (isDict(kid) && objectNumber(kid) != self && onState(kid) == old);
    }
    // The value follows the button it chose, unless buttons in unison still show the old state.
    if (!othersShowOld)
        setName(field, "V", name.c_str());
}

int VTQPDFDictEngineFX::GetExportValueUTF16LE(unsigned short* buffer, int capacity)
{
    if (!context())
        return 0;
    pdf_obj* opt = entry(m_dict, "Opt");
    return deliver(isArray(opt) ? textOf(arrayItem(opt, 0)) : std::string(), buffer, capacity);
}

int VTQPDFDictEngineFX::SetExportValueUTF16LE(unsigned short* text, int count)
{
    return SetExportValueUTF8(utf8Of(text, count)) && isArray(entry(m_dict, "Opt")) ? 1 : 0;
}

std::string VTQPDFDictEngineFX::GetExportValueUTF8()
{
    if (!context())
        return {};
    pdf_obj* opt = entry(m_dict, "Opt");
    // An /Opt that exists decides even when it is empty, and then gives an empty text. The on
    // state stands in only when there is no such array.
    if (isArray(opt))
        return arrayLength(opt) ? textOf(arrayItem(opt, 0)) : std::string();
    const std::vector<std::string> states = onStates(m_dict);
    return states.empty() ? std::string() : states.front();
}

int VTQPDFDictEngineFX::SetExportValueUTF8(std::string utf8)
{
    if (!context())
        return 0;
    // This is the widget's own /Opt. One inherited from a group holds the names of its members and
    // is not changed here.
    pdf_obj* opt = entry(m_dict, "Opt");
    if (!isArray(opt)) {
        fz_context* ctx = vtq::ctx();
        pdf_obj* own = nullptr;
        vtq::guarded(ctx, [&] { own = pdf_dict_put_array(ctx, m_dict, PDF_NAME(Opt), 1); });
        return own && arrayPushText(own, utf8) ? 1 : 0;
    }
    if (GetOptionCount() == 0)
        return 1;
    pdf_obj* value = newTextObject(utf8);
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        if (pdf_array_len(ctx, opt) == 0)
            pdf_array_push(ctx, opt, value);
        else
            pdf_array_put(ctx, opt, 0, value);
    });
    vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, value); });
    return 1;
}

void VTQPDFDictEngineFX::SetToolTips(unsigned short* text, int count)
{
    if (!context())
        return;
    // The tooltip is written on the direct parent when there is one, so the widgets of that field
    // share it.
    pdf_obj* parent = parentDict(m_dict);
    setText(parent ? parent : m_dict, "TU", utf8Of(text, count));
}

int VTQPDFDictEngineFX::GetToolTips(unsigned short* buffer, int capacity)
{
    if (!context())
        return 0;
    pdf_obj* tu = entry(m_dict, "TU");
    // A tooltip on the widget itself takes precedence over the one on its parent.
    if (!tu)
        tu = entry(parentDict(m_dict), "TU");
    return deliver(textOf(tu), buffer, capacity);
}

int VTQPDFDictEngineFX::GetDefaultValue(unsigned short* buffer, int capacity)
{
    if (!context())
        return 0;
    // A dictionary with a /Parent is answered from the parent's default alone, which is where
    // SetDefaultValue writes in that case; its own /DV is not consulted.
    pdf_obj* dv = entry(m_dict, "Parent") ? entry(parentDict(m_dict), "DV") : entry(m_dict, "DV");
    return deliver(textOf(dv), buffer, capacity);
}

void VTQPDFDictEngineFX::SetDefaultValue(unsigned short* text, int count)
{
    if (!context())
        return;
    pdf_obj* parent = parentDict(m_dict);
    setText(parent ? parent : m_dict, "DV", utf8Of(text, count));
}

int VTQPDFDictEngineFX::SetComboBoxValueUTF8(std::string utf8)
{
    if (!context())
        return 0;
    pdf_obj* field = valueField(m_dict);
    // A combo box may hold typed text that is in no option, so the stored index could point to a
    // different choice from the value and is removed.
    removeEntry(field, "I");
    // GetComboBoxValueUTF8 searches from the widget upwards and would find an old copy here before
    // the field's new value.
    if (field != m_dict) {
        removeEntry(m_dict, "I");
        removeEntry(m_dict, "V");
    }
    return setText(field, "V", utf8) ? 1 : 0;
}

std::string VTQPDFDictEngineFX::GetComboBoxValueUTF8()
{
    if (!context())
        return {};
    return textOf(inherited(m_dict, "V"));
}

int VTQPDFDictEngineFX::SetMaxlen(int length) { return putInt("MaxLen", length); }
// Reads the limit on this dictionary alone. GetFieldMaxlen also finds one inherited from the
// field, and that is the limit SetTextUTF16LE applies.
int VTQPDFDictEngineFX::GetMaxlen()
{
    if (!context())
        return 0;
    return intOf(entry(m_dict, "MaxLen"));
}
int VTQPDFDictEngineFX::GetFieldMaxlen()
{
    if (!context())
        return 0;
    return intOf(inherited(m_dict, "MaxLen"));
}
void VTQPDFDictEngineFX::RemoveMaxlen() { removeKey("MaxLen"); }
