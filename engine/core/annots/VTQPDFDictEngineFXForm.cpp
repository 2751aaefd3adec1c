// Form entries of the dictionary engine: a widget's appearance characteristics (/MK), border
// style and button action; the field's place in the interactive form (/Fields, /CO) and on its
// page (tab order); its scripts (/AA); and the entries of signature fields.

#include "core/annots/VTQPDFDictEngineFX.h"
#include "core/annots/VTQFieldChain.h"

#include "core/appearance/VTQGenerateAP.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/forms/VTQFieldObjects.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <cstring>

using namespace vtq::fields;

namespace {

// Releases one reference. The callers use it on a new object once an array or dictionary holds it,
// so the object then lives as long as its container.
void dropObject(pdf_obj* obj)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] { pdf_drop_obj(ctx, obj); });
}

// Gives the colour stored under key and returns 1 when the entry is an array of exactly three
// numbers. Anything else, including a one-number gray or four-number CMYK array, yields black and
// 0, so callers must look at the result to tell a stored black from no RGB colour.
int colorOf(pdf_obj* mk, const char* key, float* r, float* g, float* b)
{
    if (!r || !g || !b)
        return 0;
    pdf_obj* array = entry(mk, key);
    if (isArray(array) && arrayLength(array) == 3) {
        fz_context* ctx = vtq::ctx();
        float c[3] = {0, 0, 0};
        vtq::guarded(ctx, [&] {
            for (int i = 0; i < 3; ++i)
                c[i] = pdf_array_get_real(ctx, array, i);
        });
        *r = c[0];
        *g = c[1];
        *b = c[2];
        return 1;
    }
    *r = *g = *b = 0;
    return 0;
}

int putColor(pdf_obj* mk, const char* key, float r, float g, float b)
{
    fz_context* ctx = vtq::ctx();
    return mk && vtq::guarded(ctx, [&] {
        pdf_obj* array = pdf_new_array(ctx, pdf_get_bound_document(ctx, mk), 3);
        // The dictionary takes over the array before the numbers go in. If a push throws, the
        // array already has an owner and does not leak, and the borrowed pointer stays good for
        // the pushes below.
        pdf_dict_puts_drop(ctx, mk, key, array);
        pdf_array_push_real(ctx, array, r);
        pdf_array_push_real(ctx, array, g);
        pdf_array_push_real(ctx, array, b);
    }) ? 1 : 0;
}

}  // namespace

// ---- appearance characteristics and actions ----

const char* VTQPDFDictEngineFX::GetButtonTitle()
{
    if (!context())
        return nullptr;
    pdf_obj* mk = entry(m_dict, "MK");
    if (!isDict(mk))
        return nullptr;
    return keepText(bytesOf(entry(mk, "CA")));
}

int VTQPDFDictEngineFX::SetButtonTitle(const char* bytes)
{
    if (!context() || !bytes)
        return 0;
    // The bytes go into /CA as they stand, while the UTF-16 setter goes through setText; a missing
    // /MK is made on the way.
    return setBytes(ensureDict(m_dict, "MK"), "CA", bytes) ? 1 : 0;
}

int VTQPDFDictEngineFX::GetButtonTitleUTF16LE(unsigned short* buffer, int capacity)
{
    if (!context())
        return 0;
    pdf_obj* mk = entry(m_dict, "MK");
    if (!isDict(mk))
        return 0;
    // The capacity counts UTF-16 units and the room counts bytes, so a capacity of 10 gives 20. A
    // null buffer or a capacity of zero or less gives no room.
    const unsigned long room = capacity > 0 && buffer ? static_cast<unsigned long>(capacity) * 2 : 0;
    return static_cast<int>(vtq::nav::copyUTF16LE(vtq::nav::utf16FromUTF8(textOf(entry(mk, "CA"))), buffer, room));
}

int VTQPDFDictEngineFX::SetButtonTitleUTF16LE(unsigned short* text, int count)
{
    if (!context() || count < 0)
        return 0;
    // A null text or a count of 0 stores an empty caption instead of failing; only a negative
    // count is refused.
    std::string utf8 = text && count > 0 ? vtq::nav::utf8FromUTF16(text, static_cast<size_t>(count)) : std::string();
    return setText(ensureDict(m_dict, "MK"), "CA", utf8) ? 1 : 0;
}

std::u16string VTQPDFDictEngineFX::GetButtonTitleWideString()
{
    if (!context())
        return {};
    return vtq::nav::utf16FromUTF8(textOf(entry(entry(m_dict, "MK"), "CA")));
}

// Check style and button title are one entry, /CA in /MK, so setting either replaces the other.
const char* VTQPDFDictEngineFX::GetCheckStyle() { return GetButtonTitle(); }
int VTQPDFDictEngineFX::SetCheckStyle(const char* bytes) { return SetButtonTitle(bytes); }

int VTQPDFDictEngineFX::GetWidgetBgRGBColor(float* r, float* g, float* b)
{
    if (!context() || !r || !g || !b)
        return 0;
    return colorOf(entry(m_dict, "MK"), "BG", r, g, b);
}

int VTQPDFDictEngineFX::SetWidgetBgRGBColor(float r, float g, float b)
{
    return context() ? putColor(ensureDict(m_dict, "MK"), "BG", r, g, b) : 0;
}

// Unlike the setter, this creates no /MK: without that dictionary there is nothing to clear and
// the result is 0.
int VTQPDFDictEngineFX::ClearWidgetBgRGBColor()
{
    pdf_obj* mk = context() ? entry(m_dict, "MK") : nullptr;
    return isDict(mk) && removeEntry(mk, "BG") ? 1 : 0;
}

int VTQPDFDictEngineFX::GetWidgetBorderRGBColor(float* r, float* g, float* b)
{
    if (!context() || !r || !g || !b)
        return 0;
    return colorOf(entry(m_dict, "MK"), "BC", r, g, b);
}

int VTQPDFDictEngineFX::SetWidgetBorderRGBColor(float r, float g, float b)
{
    return context() ? putColor(ensureDict(m_dict, "MK"), "BC", r, g, b) : 0;
}

int VTQPDFDictEngineFX::ClearWidgetBorderRGBColor()
{
    pdf_obj* mk = context() ? entry(m_dict, "MK") : nullptr;
    return isDict(mk) && removeEntry(mk, "BC") ? 1 : 0;
}

const char* VTQPDFDictEngineFX::GetWidgetBorderStyle()
{
    if (!context())
        return nullptr;
    pdf_obj* bs = entry(m_dict, "BS");
    if (!isDict(bs))
        return nullptr;
    return keepText(bytesOf(entry(bs, "S")));
}

int VTQPDFDictEngineFX::SetWidgetBorderStyle(const char* name)
{
    if (!context() || !name)
        return 0;
    return setName(ensureDict(m_dict, "BS"), "S", name) ? 1 : 0;
}

// Looks at /A first and falls back to the mouse-up action, /U in /AA, only when /A is no
// dictionary. With neither, the caller gets the empty action, never a null.
VTQPDFAction VTQPDFDictEngineFX::GetFormAction()
{
    if (!context())
        return VTQPDFAction::Empty();
    pdf_obj* a = entry(m_dict, "A");
    if (isDict(a))
        return VTQPDFAction(a);
    pdf_obj* u = entry(entry(m_dict, "AA"), "U");
    return isDict(u) ? VTQPDFAction(u) : VTQPDFAction::Empty();
}

int VTQPDFDictEngineFX::SetFormAction(VTQPDFAction action)
{
    if (!context() || !action.IsValid())
        return 0;
    // The action must belong to this document before its dictionary is stored here, so a failed
    // binding leaves the widget as it was.
    if (m_doc && !action.BindToDocument(m_doc))
        return 0;
    if (!setEntry(m_dict, "A", action.GetDict()))
        return 0;
    // With /A in place, an old mouse-up action in /AA would be a second action for the same click.
    // The whole /AA goes, along with any scripts setScript put there, so set the scripts after the
    // action.
    removeEntry(m_dict, "AA");
    return 1;
}

// Removes both places GetFormAction reads, and returns 1 even if neither was there.
int VTQPDFDictEngineFX::DeleteFormAction()
{
    if (!context())
        return 0;
    removeEntry(m_dict, "A");
    removeEntry(m_dict, "AA");
    return 1;
}

// ---- registration and calculation order ----

namespace {

// Text is filled and stroked in black and set in Helvetica at 14 points.
constexpr char kDefaultFormDA[] = "0 0 0 rg /Helvetica 14 Tf 0 0 0 RG";

// Compares object numbers, since the arrays hold references. Only the array's direct items are
// looked at, not the kids below them.
bool listed(pdf_obj* array, int number)
{
    for (int i = 0, n = arrayLength(array); i < n; ++i) {
        pdf_obj* item = arrayItem(array, i);
        if (isDict(item) && objectNumber(item) == number)
            return true;
    }
    return false;
}

}  // namespace

// Prepares the form dictionary for fields by filling in only what is missing: default appearance,
// font resources and field list. Existing values stay, so repeated calls do no harm.
int VTQPDFDictEngineFX::AddFields()
{
    pdf_obj* form = acroForm(m_doc, true);
    if (!form)
        return 0;
    if (bytesOf(entry(form, "DA")).empty())
        setBytes(form, "DA", kDefaultFormDA);
    pdf_obj* dr = ensureDict(form, "DR");
    if (!isDict(entry(dr, "Font")))
        ensureDict(dr, "Font");
    if (!entry(form, "Fields"))
        ensureArray(form, "Fields");
    return 1;
}

namespace {

// Adds the widget to the form array under key, creating that array if needed. The widget must be
// an indirect object, because the array refers to it by number. A result of 0 covers both a
// failure and a widget that is already listed.
int appendOnce(pdf_obj* dict, pdf_document* doc, const char* key)
{
    if (!dict || !doc || !isIndirect(dict) || !nameIs(entry(dict, "Subtype"), "Widget"))
        return 0;
    pdf_obj* form = acroForm(doc, true);
    if (!form)
        return 0;
    pdf_obj* array = entry(form, key);
    if (!isArray(array)) {
        pdf_obj* fresh = newIndirectArray(doc);
        if (!fresh)
            return 0;
        setEntry(form, key, fresh);
        dropObject(fresh);
        // Read back from the form, which now owns the array; our own reference has just been
        // dropped.
        array = entry(form, key);
    }
    const int number = objectNumber(dict);
    if (listed(array, number))
        return 0;
    pdf_obj* ref = reference(doc, number);
    const bool ok = arrayPush(array, ref);
    dropObject(ref);
    return ok ? 1 : 0;
}

}  // namespace

int VTQPDFDictEngineFX::AddToFieldsNormal() { return context() ? appendOnce(m_dict, m_doc, "Fields") : 0; }
int VTQPDFDictEngineFX::AddToCO() { return context() ? appendOnce(m_dict, m_doc, "CO") : 0; }

// Returns 1 whenever the form has a /CO, even if this widget was not in it, and 0 when there is no
// such array. The form is not created for the purpose.
int VTQPDFDictEngineFX::RemoveFromCO()
{
    if (!context() || !m_doc || !isIndirect(m_dict) || !nameIs(entry(m_dict, "Subtype"), "Widget"))
        return 0;
    pdf_obj* co = entry(acroForm(m_doc, false), "CO");
    if (!co)
        return 0;
    const int number = objectNumber(m_dict);
    for (int i = 0, n = arrayLength(co); i < n; ++i)
        if (objectNumber(arrayItem(co, i)) == number) {
            // The loop ends here because the deletion shifts later items down and makes n too
            // large. appendOnce lists a widget once, so one deletion is enough.
            arrayDelete(co, i);
            break;
        }
    return 1;
}

// Puts the widget in the form in one of three ways. If the field of the same name already has
// kids, it joins that group. If that field stands alone, a new parent is made over the two.
// Otherwise the widget is listed in /Fields by itself.
int VTQPDFDictEngineFX::AddToAcroFormFields_RadioBtn()
{
    if (!m_doc)
        return 0;
    pdf_obj* form = acroForm(m_doc, true);
    if (!form)
        return 0;
    pdf_obj* fields = entry(form, "Fields");
    if (!isArray(fields))
        fields = ensureArray(form, "Fields");
    if (!context() || !isIndirect(m_dict))
        return 0;
    // A member of a group is in the form through its group: joining that again would list it
    // twice among the group's buttons.
    if (listed(entry(parentDict(m_dict), "Kids"), objectNumber(m_dict)))
        return 1;

    // Everything the field has or inherits is read before any change. The steps below remove these
    // entries or give the widget another parent, after which the same lookups would give other
    // answers.
    pdf_obj* ffObj = inherited(m_dict, "Ff");
    const bool hasFlags = isNumber(ffObj);
    const int flags = hasFlags ? intOf(ffObj) : 0;
    pdf_obj* vObj = inherited(m_dict, "V");
    const std::string value = isString(vObj) || isName(vObj) ? textOf(vObj) : std::string();
    const std::string da = textOf(inherited(m_dict, "DA"));
    const std::string type = bytesOf(inherited(m_dict, "FT"));
    pdf_obj* tObj = inherited(m_dict, "T");
    const std::string nameText = textOf(tObj);
    const std::string nameBytes = bytesOf(tObj);
    const int self = objectNumber(m_dict);
    // Each member brings its own on state as its name in the group.
    const std::string member = [&] {
        const std::string state = onState(m_dict);
        return state.empty() ? std::string("Off") : state;
    }();

    // Finds fields of the same name: first is the earliest whose name bytes are equal, last the
    // latest index that matches by bytes or by decoded text. With names A, B, A and a new A, first
    // is item 0 and last is 2. A match by decoded text alone sets last but not first, and then no
    // group is formed.
    pdf_obj* first = nullptr;
    int last = -1;
    for (int i = 0, n = arrayLength(fields); i < n; ++i) {
        pdf_obj* field = arrayItem(fields, i);
        if (!isDict(field) || objectNumber(field) == self)
            continue;
        pdf_obj* t = entry(field, "T");
        if (!t)
            continue;
        if (bytesOf(t) == nameBytes || textOf(t) == nameText) {
            last = i;
            if (!first && bytesOf(t) == nameBytes)
                first = field;
        }
    }
    if (listed(fields, self))
        return 1;

    if (first && isArray(entry(first, "Kids"))) {
        pdf_obj* group = first;
        pdf_obj* ref = reference(m_doc, self);
        arrayPush(entry(group, "Kids"), ref);
        dropObject(ref);
        // The parent link must come before the /Opt lookup below, which finds the group's array
        // through it once the widget's own entry is gone.
        setEntry(m_dict, "Parent", group);
        // Its own /Opt would hide the group's, where its member name goes.
        for (const char* key : {"Ff", "V", "DA", "FT", "T", "Opt"})
            removeEntry(m_dict, key);
        pdf_obj* opt = inherited(m_dict, "Opt");
        // The name goes at the end of /Opt just as the widget went at the end of /Kids.
        // DeleteObjFromAcroForm relies on the two arrays matching by index.
        if (isArray(opt))
            arrayPushText(opt, member);
        // The newcomer joins off unless the group has no value yet.
        const std::string groupValue = textOf(entry(group, "V"));
        // With group value 1 and a newcomer showing 2, the newcomer is turned Off. With the group
        // at Off or without a value, 2 becomes the group's value.
        if (!groupValue.empty() && groupValue != "Off")
            setName(m_dict, "AS", "Off");
        else if (bytesOf(entry(m_dict, "AS")) != "Off" && !bytesOf(entry(m_dict, "AS")).empty())
            setName(group, "V", bytesOf(entry(m_dict, "AS")).c_str());
        settleRadioGroup(group);
        return 1;
    }
    if (first && last >= 0) {
        pdf_obj* existing = arrayItem(fields, last);
        // Tested before anything is changed, so a field without a type leaves the existing one
        // untouched.
        if (!GetFieldType())
            return 0;
        pdf_obj* parent = newIndirectDict(m_doc);
        if (!parent)
            return 0;
        // The existing field's member name and value are read before the loop below strips its
        // entries.
        std::string existingName = GetGroupMemberName(existing);
        if (existingName == "Off")
            existingName = onState(existing).empty() ? "Off" : onState(existing);
        pdf_obj* opt = ensureArray(parent, "Opt");
        arrayPushText(opt, existingName);
        arrayPushText(opt, member);
        const std::string existingValue = textOf(entry(existing, "V"));
        // These entries belong to the field as a whole and move to the parent. Without a /T of
        // their own, the two become plain widgets of that field rather than fields named beneath
        // it.
        for (pdf_obj* dict : {existing, m_dict})
            for (const char* key : {"Ff", "V", "DA", "FT", "T", "Opt"})
                removeEntry(dict, key);
        // Flags, default appearance, name and type come from the newcomer's values saved above,
        // not from the existing field.
        if (hasFlags)
            setInt(parent, "Ff", flags);
        if (!da.empty())
            setText(parent, "DA", da);
        if (!nameText.empty())
            setText(parent, "T", nameText);
        if (!type.empty())
            setName(parent, "FT", type.c_str());
        // One value for the group: the existing field's when it was on, else the newcomer's.
        std::string groupValue = existingValue != "Off" ? existingValue : std::string();
        if (groupValue.empty() && value != "Off")
            groupValue = value;
        if (!groupValue.empty())
            setName(parent, "V", groupValue.c_str());
        setEntry(existing, "Parent", parent);
        setEntry(m_dict, "Parent", parent);
        pdf_obj* kids = ensureArray(parent, "Kids");
        // The existing field goes first and the newcomer second, the same order as their names in
        // /Opt.
        arrayPush(kids, existing);
        pdf_obj* ref = reference(m_doc, self);
        arrayPush(kids, ref);
        dropObject(ref);
        // The index from the scan still holds, as /Fields has not changed since. The existing
        // field is already in /Kids, so taking it off the list does not lose it.
        arrayDelete(fields, last);
        arrayPush(fields, parent);
        // Runs last, when the parent has its value and both kids.
        settleRadioGroup(parent);
        dropObject(parent);
        return 1;
    }

    pdf_obj* ref = reference(m_doc, self);
    arrayPush(fields, ref);
    dropObject(ref);
    if (!GetFieldType())
        return 0;
    pdf_obj* parent = parentDict(m_dict);
    // A widget with a parent takes its options from there, one without from itself.
    pdf_obj* oldOpt = entry(entry(m_dict, "Parent") ? parent : m_dict, "Opt");
    const vtq_widget_type kind = GetwigetType();
    if (isArray(oldOpt)) {
        // The options are copied out as strings first, because writing the new /Opt can replace
        // the very array they are read from. An option is a single text or an array of texts: (a)
        // becomes one string, and [(1) (One)] becomes two.
        std::vector<std::vector<std::string>> items;
        for (int i = 0, n = arrayLength(oldOpt); i < n; ++i) {
            pdf_obj* item = arrayItem(oldOpt, i);
            std::vector<std::string> texts;
            if (isArray(item))
                for (int j = 0, m = arrayLength(item); j < m; ++j)
                    texts.push_back(textOf(arrayItem(item, j)));
            else
                texts.push_back(textOf(item));
            items.push_back(texts);
        }
        fz_context* ctx = vtq::ctx();
        pdf_obj* fresh = nullptr;
        vtq::guarded(ctx, [&] { fresh = pdf_dict_put_array(ctx, m_dict, PDF_NAME(Opt), 1); });
        // Choice fields get their options back, single texts as strings and the rest as arrays. A
        // check box or radio button keeps only its own member name, and other kinds are left with
        // an empty array.
        if (kind == VTQ_WIDGET_COMBOBOX || kind == VTQ_WIDGET_LISTBOX) {
            for (const auto& texts : items) {
                if (texts.size() == 1) {
                    arrayPushText(fresh, texts[0]);
                    continue;
                }
                pdf_obj* pair = nullptr;
                vtq::guarded(ctx, [&] { pair = pdf_array_push_array(ctx, fresh, 2); });
                for (const std::string& t : texts)
                    arrayPushText(pair, t);
            }
        } else if (kind == VTQ_WIDGET_CHECKBOX || kind == VTQ_WIDGET_RADIOBUTTON) {
            arrayPushText(fresh, member);
        }
    }
    // Inherited values are written into the widget itself, so that it carries them as a field of
    // its own. A /V that is a name is not copied here, only a text string.
    if (hasFlags)
        setInt(m_dict, "Ff", flags);
    if (isString(vObj) && !value.empty())
        setText(m_dict, "V", value);
    if (!da.empty())
        setText(m_dict, "DA", da);
    if (!type.empty())
        setName(m_dict, "FT", type.c_str());
    return 1;
}

// Takes one object out of /Fields or out of the kids one level down, and stops at the first match.
// An entry numbered keepNumber is passed over together with its kids.
void VTQPDFDictEngineFX::DeleteObjFromAcroForm(int removeNumber, int keepNumber)
{
    if (!context() || !m_doc)
        return;
    pdf_obj* fields = entry(acroForm(m_doc, false), "Fields");
    if (!isArray(fields))
        return;
    for (int i = 0, n = arrayLength(fields); i < n; ++i) {
        pdf_obj* field = arrayItem(fields, i);
        if (!isDict(field))
            continue;
        const int number = objectNumber(field);
        if (number == keepNumber)
            continue;
        if (number == removeNumber) {
            arrayDelete(fields, i);
            return;
        }
        pdf_obj* kids = entry(field, "Kids");
        for (int j = 0, m = arrayLength(kids); j < m; ++j) {
            pdf_obj* kid = arrayItem(kids, j);
            if (!isDict(kid) || objectNumber(kid) == keepNumber)
                continue;
            if (objectNumber(kid) == removeNumber) {
                arrayDelete(kids, j);
                pdf_obj* opt = entry(field, "Opt");
                // Keeps /Opt in step with /Kids: removing kid 6 from [5 6 7] with names [a b c]
                // leaves [5 7] and [a c]. The bound covers an /Opt shorter than /Kids.
                if (isArray(opt) && j < arrayLength(opt))
                    arrayDelete(opt, j);
                return;
            }
        }
    }
}

// Compares decoded names of the top-level fields only; a name further down the tree is not found.
int VTQPDFDictEngineFX::IsExistFieldName(std::string utf8)
{
    if (!m_doc)
        return 0;
    pdf_obj* fields = entry(acroForm(m_doc, false), "Fields");
    if (!isArray(fields))
        return 0;
    for (int i = 0, n = arrayLength(fields); i < n; ++i) {
        pdf_obj* field = arrayItem(fields, i);
        if (isDict(field) && textOf(entry(field, "T")) == utf8)
            return 1;
    }
    return 0;
}

// Gives the widget's place among the widgets in its page's /Annots, counting from 1. With a link,
// widget 12 and widget 15 on the page, widget 15 gets 2. The result is -1 when the page or the
// widget cannot be found there.
int VTQPDFDictEngineFX::GetTabIndex()
{
    if (!m_doc || !context())
        return -1;
    pdf_obj* annots = entry(entry(m_dict, "P"), "Annots");
    if (!isArray(annots))
        return -1;
    const int self = objectNumber(m_dict);
    int count = 0;
    for (int i = 0, n = arrayLength(annots); i < n; ++i) {
        pdf_obj* annot = arrayItem(annots, i);
        // Both entries must be present, so a widget without /Type is not counted.
        if (!nameIs(entry(annot, "Subtype"), "Widget") || !nameIs(entry(annot, "Type"), "Annot"))
            continue;
        ++count;
        if (objectNumber(annot) == self)
            return count;
    }
    return -1;
}

// ---- field scripts ----

namespace {

// Stores the script as a JavaScript action under key in /AA. An action already there is reused:
// its /S and /JS are overwritten and other entries stay.
int setScript(pdf_obj* dict, const char* key, const char* script)
{
    if (!dict || !isIndirect(dict) || !script)
        return 0;
    pdf_obj* aa = ensureDict(dict, "AA");
    pdf_obj* action = ensureDict(aa, key);
    if (!action)
        return 0;
    return setName(action, "S", "JavaScript") && setBytes(action, "JS", script) ? 1 : 0;
}

// Returns 1 once /AA exists, whether or not it held the key, and leaves /AA in place even when it
// ends up empty.
int removeScript(pdf_obj* dict, const char* key)
{
    if (!dict || !isIndirect(dict))
        return 0;
    pdf_obj* aa = entry(dict, "AA");
    if (!isDict(aa))
        return 0;
    removeEntry(aa, key);
    return 1;
}

}  // namespace

// The letters are the PDF trigger events of a field: C recalculates its value, F formats it for
// display, K handles keystrokes and V checks a changed value.
const char* VTQPDFDictEngineFX::GetFormCaculate() { return scriptText("C"); }
const char* VTQPDFDictEngineFX::GetFormFormat() { return scriptText("F"); }
const char* VTQPDFDictEngineFX::GetFormK() { return scriptText("K"); }
const char* VTQPDFDictEngineFX::GetFormV() { return scriptText("V"); }
int VTQPDFDictEngineFX::SetFormCaculate(const char* script) { return context() ? setScript(m_dict, "C", script) : 0; }
int VTQPDFDictEngineFX::SetFormFormat(const char* script) { return context() ? setScript(m_dict, "F", script) : 0; }
int VTQPDFDictEngineFX::SetFormK(const char* script) { return context() ? setScript(m_dict, "K", script) : 0; }
int VTQPDFDictEngineFX::SetFormV(const char* script) { return context() ? setScript(m_dict, "V", script) : 0; }
int VTQPDFDictEngineFX::RemoveFormCaculate() { return context() ? removeScript(m_dict, "C") : 0; }
int VTQPDFDictEngineFX::RemoveFormFormat() { return context() ? removeScript(m_dict, "F") : 0; }
int VTQPDFDictEngineFX::RemoveFormK() { return context() ? removeScript(m_dict, "K") : 0; }
int VTQPDFDictEngineFX::RemoveFormV() { return context() ? removeScript(m_dict, "V") : 0; }

// Reads the script from the widget's own /AA, without looking at parents. A missing script gives
// an empty string, while a /JS that is neither string nor stream gives null, so callers must be
// ready for both.
const char* VTQPDFDictEngineFX::scriptText(const char* key)
{
    if (!context() || !isIndirect(m_dict))
        return "";
    pdf_obj* js = entry(entry(entry(m_dict, "AA"), key), "JS");
    if (!js)
        return "";
    if (isString(js)) {
        fz_context* ctx = vtq::ctx();
        // MuPDF reports errors with longjmp; volatile keeps the empty default dependable if the
        // read is cut short. On success the pointer leads into the string object itself and is
        // good only while that object lives.
        const char* volatile bytes = "";
        vtq::guarded(ctx, [&] { bytes = pdf_to_str_buf(ctx, js); });
        return bytes;
    }
    if (isStream(js))
        return keepText(textOf(js));
    return nullptr;
}

// ---- signature fields ----

int VTQPDFDictEngineFX::IsSigned()
{
    if (!context())
        return 0;
    // A widget of a field with kids has its value in the field above it.
    pdf_obj* v = inherited(m_dict, "V");
    // Only the presence of a signature dictionary is tested, not its validity. A value without
    // /Type counts as unsigned.
    return isDict(v) && bytesOf(entry(v, "Type")) == "Sig" ? 1 : 0;
}

int VTQPDFDictEngineFX::ResetSignature()
{
    if (!context())
        return 0;
    // The value goes from the field that holds it, the widget's own or the one above it.
    pdf_obj* holder = m_dict;
    // Climbs to the nearest field with a /V. The depth limit ends the climb if parents form a
    // loop, and since it can also stop at a field without a value, the entry is tested again
    // below.
    for (int depth = 0; holder && depth < vtq::annots::kMaxFieldDepth && !entry(holder, "V"); ++depth)
        holder = parentDict(holder);
    if (holder && entry(holder, "V"))
        removeEntry(holder, "V");
    // The appearance is taken from this widget, whichever field held the value. The result is 1
    // even if nothing was signed.
    removeEntry(m_dict, "AP");
    return 1;
}

int VTQPDFDictEngineFX::SetSignFlags(int flags)
{
    if (!m_doc)
        return 0;
    pdf_obj* form = acroForm(m_doc, false);
    if (!form) {
        fz_context* ctx = vtq::ctx();
        pdf_obj* root = nullptr;
        vtq::guarded(ctx, [&] { root = pdf_dict_get(ctx, pdf_trailer(ctx, m_doc), PDF_NAME(Root)); });
        if (!isDict(root))
            return 0;
        // With no form yet, an empty one is made directly in the document catalog to hold the
        // flags.
        form = ensureDict(root, "AcroForm");
    }
    // The flags replace the old ones and are not merged, so a caller adding a bit must pass the
    // earlier bits too.
    return setInt(form, "SigFlags", flags) ? 1 : 0;
}

int VTQPDFDictEngineFX::SetSignValue(const char* text)
{
    if (!context() || !text)
        return 0;
    // The value is made on the widget itself, even where IsSigned would find one in a parent. If
    // /Contents cannot be stored, /Type is not written.
    pdf_obj* v = ensureDict(m_dict, "V");
    return setBytes(v, "Contents", text) && setName(v, "Type", "Sig") ? 1 : 0;
}

// Recognises the nesting SetSignAP builds: the normal appearance draws FRM, and FRM has the layers
// n0 to n3. The status text layer n4 is not required.
int VTQPDFDictEngineFX::IsSignAP()
{
    if (!context())
        return 0;
    pdf_obj* n = entry(entry(m_dict, "AP"), "N");
    if (!isStream(n))
        return 0;
    pdf_obj* frm = entry(entry(entry(n, "Resources"), "XObject"), "FRM");
    if (!isStream(frm))
        return 0;
    pdf_obj* layers = entry(entry(frm, "Resources"), "XObject");
    for (const char* key : {"n0", "n1", "n2", "n3"})
        if (!entry(layers, key))
            return 0;
    return 1;
}

namespace {

// Draws one shape twice, first in black and then 26 units left and up in yellow with a gray
// outline, so the black reads as a shadow. The 0.1 scale brings the path into the 100-unit box:
// its top at 924 lands at 92.4.
constexpr const char* kUnknownMark =
    "% DSUnknown\nq\n1 G\n1 g\n0.1 0 0 0.1 9 0 cm\n0 J 0 j 4 M []0 d\n1 i\n0 g\n313 292 m\n"
    "313 404 325 453 432 529 c\n478 561 504 597 504 645 c\n504 736 440 760 391 760 c\n"
    "286 760 271 681 265 626 c\n265 625 l\n100 625 l\n100 828 253 898 381 898 c\n"
    "451 898 679 878 679 650 c\n679 555 628 499 538 435 c\n488 399 467 376 467 292 c\n313 292 l\nh\n"
    "308 214 170 -164 re\nf\n0.44 G\n1.2 w\n1 1 0.4 rg\n287 318 m\n287 430 299 479 406 555 c\n"
    "451 587 478 623 478 671 c\n478 762 414 786 365 786 c\n260 786 245 707 239 652 c\n239 651 l\n"
    "74 651 l\n74 854 227 924 355 924 c\n425 924 653 904 653 676 c\n653 581 602 525 512 461 c\n"
    "462 425 441 402 441 318 c\n287 318 l\nh\n282 240 170 -164 re\nB\nQ\n";

// Makes the dictionary a form 100 units square with no transformation. FRM and its layers share
// this box, which is what the scale in SetSignAP counts on. These calls can throw, so it must run
// inside a guarded block.
void setFormEntries(fz_context* ctx, pdf_obj* dict)
{
    pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_make_rect(0, 0, 100, 100));
    pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
    pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
    pdf_dict_put_int(ctx, dict, PDF_NAME(FormType), 1);
    pdf_dict_put_matrix(ctx, dict, PDF_NAME(Matrix), fz_identity);
}

}  // namespace

// Builds the layered signature appearance: /N draws FRM, and FRM draws n0 to n4 in order, so the
// status text comes out on top.
int VTQPDFDictEngineFX::SetSignAP()
{
    fz_context* ctx = context();
    if (!ctx || !m_doc)
        return 0;
    _VTQ_RECT r{};
    GetRect(&r);
    const float width = r.right - r.left;
    const float height = r.top - r.bottom;
    // Fits the 100-unit square into the widget and centres it along the longer side. A widget 200
    // by 50 gets scale 0.5 and e = 75, so the drawing covers 75 to 125 across and the full height.
    // One 50 by 200 gets f = 75 instead.
    const float scale = std::fmin(width / 100, height / 100);
    const float e = width >= height ? (width - height) * 0.5f : 0;
    const float f = width >= height ? 0 : (height - width) * 0.5f;
    const std::string nContent = "q " + VTQFormatNumber(scale) + " 0 0 " + VTQFormatNumber(scale) + " " +
                                 VTQFormatNumber(e) + " " + VTQFormatNumber(f) + " cm /FRM Do Q\n";
    static const char kFrm[] =
        "q 1 0 0 1 0 0 cm /n0 Do Q\nq 0.81 0 0 0.81 24.5 4.5 cm /n1 Do Q\nq 1 0 0 1 0 0 cm /n2 Do Q\n"
        "q 0.81 0 0 0.81 24.5 4.5 cm /n3 Do Q\nq 1 0 0 1 0 0 cm /n4 Do Q\n";
    static const char* const kLayers[5] = {
        "% DSBlank", kUnknownMark, "BT\nET\n", "% DSBlank",
        "BT\n1 0 0 1 2 75.34 Tm\n/F1 9 Tf\n(Signature Not Verified)Tj\nET\n"};
    static const char* const kLayerNames[5] = {"n0", "n1", "n2", "n3", "n4"};

    const bool ok = vtq::guarded(ctx, [&] {
        pdf_obj* ap = pdf_dict_get(ctx, m_dict, PDF_NAME(AP));
        if (!pdf_is_dict(ctx, ap))
            ap = pdf_dict_put_dict(ctx, m_dict, PDF_NAME(AP), 1);
        pdf_obj* n = pdf_dict_get(ctx, ap, PDF_NAME(N));
        // An existing stream is kept with its own box, and only its content and resources are
        // changed.
        if (!pdf_is_stream(ctx, n)) {
            // A new appearance gets what a form needs to be drawn: its box and kind.
            pdf_obj* dict = pdf_new_dict(ctx, m_doc, 4);
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
            pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_make_rect(0, 0, std::fabs(width), std::fabs(height)));
            pdf_dict_put_drop(ctx, ap, PDF_NAME(N), newStreamObject(ctx, m_doc, nullptr, 0, dict));
            pdf_drop_obj(ctx, dict);
            n = pdf_dict_get(ctx, ap, PDF_NAME(N));
        }
        pdf_obj* resources = pdf_dict_get(ctx, n, PDF_NAME(Resources));
        if (!pdf_is_dict(ctx, resources))
            resources = pdf_dict_put_dict(ctx, n, PDF_NAME(Resources), 1);
        pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
        if (!pdf_is_dict(ctx, xobjects))
            xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);

        fz_buffer* buffer = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(nContent.data()), nContent.size());
        // The inner try frees the buffer if the update throws; the rethrow then passes the error
        // to guarded, which makes the method return 0.
        fz_try(ctx) {
            pdf_update_stream(ctx, m_doc, n, buffer, 0);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, buffer);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        // The new content is stored uncompressed, so a /Filter left from the old content would
        // make readers decode plain text.
        pdf_dict_del(ctx, n, PDF_NAME(Filter));

        pdf_obj* frmDict = pdf_new_dict(ctx, m_doc, 6);
        setFormEntries(ctx, frmDict);
        // Replaces any FRM from an earlier call, so calling this again does not pile up layers.
        pdf_dict_puts_drop(ctx, xobjects, "FRM", newStreamObject(ctx, m_doc, kFrm, std::strlen(kFrm), frmDict));
        pdf_drop_obj(ctx, frmDict);
        pdf_obj* frm = pdf_dict_gets(ctx, xobjects, "FRM");
        pdf_obj* frmResources = pdf_dict_put_dict(ctx, frm, PDF_NAME(Resources), 1);
        pdf_obj* layers = pdf_dict_put_dict(ctx, frmResources, PDF_NAME(XObject), 5);
        for (int i = 0; i < 5; ++i) {
            pdf_obj* layerDict = pdf_new_dict(ctx, m_doc, 6);
            setFormEntries(ctx, layerDict);
            // The resources go into the dictionary before the layer's stream is made from it.
            if (i == 4) {
                // The status text names /F1: give the layer that font.
                pdf_obj* res = pdf_dict_put_dict(ctx, layerDict, PDF_NAME(Resources), 1);
                pdf_obj* fonts = pdf_dict_put_dict(ctx, res, PDF_NAME(Font), 1);
                pdf_obj* font = pdf_dict_puts_dict(ctx, fonts, "F1", 4);
                pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
                pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
                // Helvetica is one of the standard PDF fonts, so no font file has to be embedded.
                pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), "Helvetica");
                pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
            }
            pdf_dict_puts_drop(ctx, layers, kLayerNames[i],
                               newStreamObject(ctx, m_doc, kLayers[i], std::strlen(kLayers[i]), layerDict));
            pdf_drop_obj(ctx, layerDict);
        }
    });
    return ok ? 1 : 0;
}
