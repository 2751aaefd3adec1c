/*
 * Exercises the dictionary interface of form fields and checks each change from more than one
 * side: through the getters, in the raw PDF entries, and in saved files read by outside tools.
 * Tests build their own documents, so no state passes between them, but inside a test the steps
 * build on one another. Widgets go by index: 0 text, 1 check box, 2 to 4 the radio buttons Red,
 * Green and Blue, 5 combo box, 6 list, 7 push button, 8 signature. Their object numbers differ: 5
 * and 6, then 7 for the radio group, 8 to 10 for its buttons, and 11 to 14 for the rest.
 */
#include "FormFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/forms/VTQFieldObjects.h"
#include "core/forms/VTQPDFWidgetTextField.h"

#include <mupdf/pdf.h>

#include <cstdlib>
#include <memory>

using namespace orlo::test;
using namespace vtq::fields;

namespace {

using Form = EveryFieldForm;

// Takes the getter as a member pointer so that tool tips and default values share one reader. The
// buffer starts as zeros, so whatever the getter leaves untouched ends the text.
std::string utf16Text(int (VTQPDFDictEngine::*get)(unsigned short*, int), VTQPDFDictEngine& e)
{
    std::vector<unsigned short> buffer(256, 0);
    (e.*get)(buffer.data(), 256);
    return fromUtf16(buffer);
}

}  // namespace

TEST(FieldEntries, OptionsAndSelectionsOfChoiceFields)
{
    Form form;
    VTQPDFDictEngine& combo = form.engine(5);
    VTQPDFDictEngine& list = form.engine(6);
    // The first argument is the option, the second picks the element of its pair: 0 the export
    // value, 1 the text shown.
    EXPECT_STREQ(combo.GetOptionText(1, 1), "Medium");
    EXPECT_STREQ(list.GetOptionText(2, 1), "Cherry") << "a plain string is both elements";
    EXPECT_EQ(combo.GetOptionText(9, 0), nullptr);

    // Selection goes by export value ("M", "L"), not by the text shown ("Medium").
    EXPECT_EQ(combo.SetSelectedValue("X"), 0);
    EXPECT_STREQ(combo.GetSelectedValue(), "M") << "no match keeps the selection";
    ASSERT_EQ(combo.SetSelectedValue("L"), 1);
    EXPECT_STREQ(combo.GetSelectedValue(), "L");

    auto apple = utf16("Apple"), cherry = utf16("Cherry"), none = utf16("Kiwi");
    std::vector<unsigned short*> values = {cherry.data(), none.data(), apple.data()};
    // Counts are in UTF-16 units without a terminator: Cherry 6, Kiwi 4, Apple 5. Kiwi matches no
    // option and is dropped while the call still succeeds, and the other two keep the order given.
    std::vector<int> counts = {6, 4, 5};
    ASSERT_EQ(list.SetSelectedValueUTF16LE(values, counts), 1);
    std::vector<unsigned short*> buffers;
    std::vector<int> lengths;
    const std::vector<int> got = list.GetSelectedValueUTF16LE(buffers, lengths);
    ASSERT_EQ(got.size(), 2u);
    // Lengths come back in bytes, unlike the counts passed in: Cherry gives 12, halved to 6 units.
    // The caller owns the buffers and releases them with free.
    EXPECT_EQ(fromUtf16(std::vector<unsigned short>(buffers[0], buffers[0] + lengths[0] / 2)), "Cherry");
    EXPECT_EQ(fromUtf16(std::vector<unsigned short>(buffers[1], buffers[1] + lengths[1] / 2)), "Apple");
    for (unsigned short* b : buffers)
        std::free(b);

    EXPECT_EQ(combo.AddOptionItem(4, "X", "Extra"), 0) << "one past the end";
    // With three options, index 3 is the last place to insert and means append; 4 was refused
    // above.
    ASSERT_EQ(combo.AddOptionItem(3, "XL", "\xE4\xB8\xAD\xE6\x96\x87"), 1);
    EXPECT_EQ(combo.GetOptionCount(), 4);
    EXPECT_EQ(entry(form.widgets[5]->GetDict(), "V"), nullptr) << "no selection survives a change of the list";
    ASSERT_EQ(combo.RemoveOptionItem(0), 1);
    // Removing one option left three, numbered 0 to 2, so index 3 is out of range and the count
    // stays at 3.
    EXPECT_EQ(combo.RemoveOptionItem(3), 0);
    EXPECT_EQ(combo.GetOptionCount(), 3);

    // 中 is typed text, not the added option 中文, and the combo box takes it as its value.
    ASSERT_EQ(combo.SetComboBoxValueUTF8("\xE4\xB8\xAD"), 1);
    EXPECT_EQ(combo.GetComboBoxValueUTF8(), "\xE4\xB8\xAD");
    const auto file = form.save("choice.pdf");
    // Object 11 is the combo box. The u: prefix marks a string that reads as Unicode text in the
    // JSON.
    const std::string json = objectJson(file, 11);
    EXPECT_NE(json.find("u:\xE4\xB8\xAD\xE6\x96\x87"), std::string::npos) << json;
    EXPECT_NE(json.find("\"/V\": \"u:\xE4\xB8\xAD\""), std::string::npos) << json;
    EXPECT_EQ(mutoolWidgets(file).at(5), "combobox|size|\xE4\xB8\xAD|off");
}

TEST(FieldEntries, TextValuesLiveOnTheField)
{
    Form form;
    VTQPDFDictEngine& text = form.engine(0);
    text.RemoveMaxlen();  // the texts are longer than the fixture's /MaxLen 10
    for (const std::string& value : kTexts) {
        auto units = utf16(value);
        ASSERT_EQ(text.SetTextUTF16LE(units.data(), static_cast<int>(units.size()), 0), 1);
        // Zero-filled and larger than the texts, so the text read back ends at the first unit left
        // at zero.
        std::vector<unsigned short> back(64, 0);
        text.GetTextUTF16LE(back.data(), 64, 0);
        EXPECT_EQ(fromUtf16(back), value);
    }
    EXPECT_EQ(text.ResetTextField(0), 1);
    EXPECT_STREQ(text.GetText(0), "") << "no /DV: an empty value";
    // A limit of 0 read back below means there is none, which is how the getter reports a missing
    // /MaxLen.
    ASSERT_EQ(text.SetMaxlen(4), 1);
    EXPECT_EQ(text.GetMaxlen(), 4);
    text.RemoveMaxlen();
    EXPECT_EQ(text.GetMaxlen(), 0);
    auto tip = utf16("Your name");
    text.SetToolTips(tip.data(), static_cast<int>(tip.size()));
    EXPECT_EQ(utf16Text(&VTQPDFDictEngine::GetToolTips, text), "Your name");
    EXPECT_EQ(text.SetTextFieldSpe(1), 1);
    EXPECT_STREQ(text.GetTextFieldSpe(), "VTQVAL_TEXTFIELD_DATE");
}

TEST(FieldEntries, AValueIsStoredAsLongAsMaxLenAllows)
{
    // The limit counts characters, neither bytes nor UTF-16 units. With a limit of 2, "a😀z" keeps
    // "a😀", which is three units, since a cut after two would split the surrogate pair.
    struct Case {
        int maxLen;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {5, "Holdout 3 caf\xC3\xA9", "Holdo"},
        {5, "caf\xC3\xA9!", "caf\xC3\xA9!"},                                  // five characters, six bytes
        {2, "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB3\xA8", "\xE4\xB8\xAD\xE6\x96\x87"},  // CJK, whole characters
        {2, "a\xF0\x9F\x98\x80z", "a\xF0\x9F\x98\x80"},                      // beyond U+FFFF: one character
        {0, "Holdout 3 caf\xC3\xA9", "Holdout 3 caf\xC3\xA9"},                 // no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh form for each case, so a limit or value from the case before can't leak in.
        Form form;
        auto& field = form.as<VTQPDFWidgetTextField>(0);
        // For 0 the entry has to be removed: the fixture's own /MaxLen 10 would otherwise cut the
        // 14 characters of "Holdout 3 café" to 10.
        if (c.maxLen)
            ASSERT_EQ(field.SetMaxLength(c.maxLen), 1);
        else
            field.RemoveMaxLength();
        auto units = utf16(c.typed);
        ASSERT_EQ(field.SetText(units.data(), static_cast<int>(units.size())), 1);
        std::vector<unsigned short> back(64, 0);
        // Written through the text field class and read through the dictionary engine, so both
        // must agree on the stored value.
        form.engine(0).GetTextUTF16LE(back.data(), 64, 0);
        EXPECT_EQ(fromUtf16(back), c.stored);
        // MuPDF reads the value the file holds.
        EXPECT_EQ(mutoolWidgets(form.save("maxlen.pdf")).at(0), std::string("text|name|") + c.stored + "|off");
    }
}

TEST(FieldEntries, ARadioButtonWithoutStateIsOnOnlyForItsOwnValue)
{
    struct Case {
        const char* value;  // the group's /V
        int checked[3];     // Red, Green, Blue
    };
    // "Purple" names no button, "Off" and a missing value select none, and "Green" turns on the
    // middle one alone.
    const Case cases[] = {{"Purple", {0, 0, 0}}, {"Green", {0, 1, 0}}, {"Off", {0, 0, 0}}, {nullptr, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(no value)");
        Form form;
        fz_context* ctx = vtq::ctx();
        // The load gives a reference of our own, dropped after the edit; the change stays in the
        // document's object.
        pdf_obj* group = pdf_load_object(ctx, form.open.doc->GetDocument(), kRadioGroupObject);
        if (c.value)
            pdf_dict_put_name(ctx, group, PDF_NAME(V), c.value);
        else
            pdf_dict_del(ctx, group, PDF_NAME(V));
        pdf_drop_obj(ctx, group);
        for (int i = 0; i < 3; ++i) {
            // With /AS gone the button has nothing of its own to go by, so the answer must come
            // from the group's /V.
            pdf_dict_del(ctx, form.widgets[2 + i]->GetDict(), PDF_NAME(AS));
            EXPECT_EQ(form.engine(2 + i).GetIsChecked(), c.checked[i]) << i;
        }
        // A state of its own still says what it says.
        pdf_dict_put_name(ctx, form.widgets[4]->GetDict(), PDF_NAME(AS), "Blue");
        // Blue is on here whatever the group's /V says, "Green" included: /AS wins over the value
        // when it is present.
        EXPECT_EQ(form.engine(4).GetIsChecked(), 1);
    }
}

TEST(FieldEntries, CheckBoxStatesAndExportValues)
{
    Form form;
    VTQPDFDictEngine& box = form.engine(1);
    EXPECT_EQ(box.GetExportValueUTF8(), "Yes") << "the on state without /Opt";
    ASSERT_EQ(box.SetChecked(1), 1);
    EXPECT_EQ(box.GetIsChecked(), 1);
    // The conditional keeps a missing /AS from being read as bytes; it then compares as an empty
    // string and fails.
    EXPECT_STREQ(entry(form.widgets[1]->GetDict(), "AS") ? bytesOf(entry(form.widgets[1]->GetDict(), "AS")).c_str() : "",
                 "Yes");
    // Checking the box changes the current state, not the default one.
    EXPECT_EQ(box.GetDefaultChecked(), 0);
    // A new export value doesn't rename the on state: the saved file still reads "Yes" at the end
    // of this test.
    ASSERT_EQ(box.SetExportValueUTF8("J\xC3\xA1"), 1);
    EXPECT_EQ(box.GetExportValueUTF8(), "J\xC3\xA1");
    EXPECT_EQ(box.SetCheckBoxStyle(1), 1);
    EXPECT_EQ(box.GetCheckBoxStyle(), 1);
    EXPECT_EQ(mutoolWidgets(form.save("check.pdf")).at(1), "checkbox|agree|Yes|on");
}

TEST(FieldEntries, CharacteristicsAndActions)
{
    Form form;
    VTQPDFDictEngine& button = form.engine(7);
    EXPECT_STREQ(button.GetButtonTitle(), "Go");
    EXPECT_EQ(form.engine(0).GetButtonTitle(), nullptr) << "no /MK";
    // The check style and the button title share one entry, so setting the style replaces the
    // title "Go" with "8".
    ASSERT_EQ(button.SetCheckStyle("8"), 1);
    EXPECT_STREQ(button.GetButtonTitle(), "8");
    // Starting at 9 shows that the getter really writes zeros when there is no colour to report.
    float r = 9, g = 9, b = 9;
    EXPECT_EQ(button.GetWidgetBgRGBColor(&r, &g, &b), 0);
    EXPECT_EQ(r + g + b, 0);
    // A null output pointer is accepted and that component is skipped.
    EXPECT_EQ(button.GetWidgetBgRGBColor(&r, nullptr, &b), 0);
    // Components aren't clamped to the range 0 to 1: 2 and -1 come back as given.
    ASSERT_EQ(button.SetWidgetBorderRGBColor(2, -1, 0.5f), 1);
    EXPECT_EQ(button.GetWidgetBorderRGBColor(&r, &g, &b), 1);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(g, -1);
    EXPECT_EQ(form.engine(0).ClearWidgetBgRGBColor(), 0);
    // Returns 1 although the background read as absent above, while the text field, which has no
    // /MK, returns 0. The result therefore doesn't tell whether a colour was removed.
    EXPECT_EQ(button.ClearWidgetBgRGBColor(), 1);
    EXPECT_EQ(button.GetWidgetBorderStyle(), nullptr);
    ASSERT_EQ(button.SetWidgetBorderStyle("D"), 1);
    EXPECT_STREQ(button.GetWidgetBorderStyle(), "D");

    EXPECT_EQ(button.SetFormAction(VTQPDFAction::Empty()), 0);
    VTQPDFAction action;
    action.SetType(VTQPDFActionType_URI);
    action.SetURIPath("https://example.org/");
    // Puts a script into /AA first, so that the check below can show that setting an action clears
    // it.
    ASSERT_EQ(button.SetFormCaculate("x"), 1);
    ASSERT_EQ(button.SetFormAction(action), 1);
    EXPECT_EQ(entry(form.widgets[7]->GetDict(), "AA"), nullptr) << "no additional action survives";
    EXPECT_EQ(button.GetFormAction().GetURIPath(), "https://example.org/");
    // After deletion the getter returns an action that isn't valid, so callers test IsValid before
    // using it.
    EXPECT_EQ(button.DeleteFormAction(), 1);
    EXPECT_FALSE(button.GetFormAction().IsValid());
    form.save("actions.pdf");
}

TEST(FieldEntries, ScriptsOfTheFourEvents)
{
    Form form;
    VTQPDFDictEngine& e = form.engine(0);
    using Set = int (VTQPDFDictEngine::*)(const char*);
    using Get = const char* (VTQPDFDictEngine::*)();
    using Remove = int (VTQPDFDictEngine::*)();
    // One row per event: its key in /AA and the member functions that set, read and remove its
    // script, so a single loop covers them.
    struct Event {
        const char* key;
        Set set;
        Get get;
        Remove remove;
    };
    const Event events[] = {
        {"C", &VTQPDFDictEngine::SetFormCaculate, &VTQPDFDictEngine::GetFormCaculate, &VTQPDFDictEngine::RemoveFormCaculate},
        {"F", &VTQPDFDictEngine::SetFormFormat, &VTQPDFDictEngine::GetFormFormat, &VTQPDFDictEngine::RemoveFormFormat},
        {"K", &VTQPDFDictEngine::SetFormK, &VTQPDFDictEngine::GetFormK, &VTQPDFDictEngine::RemoveFormK},
        {"V", &VTQPDFDictEngine::SetFormV, &VTQPDFDictEngine::GetFormV, &VTQPDFDictEngine::RemoveFormV},
    };
    EXPECT_EQ(e.RemoveFormV(), 0) << "no /AA";
    for (const Event& ev : events) {
        SCOPED_TRACE(ev.key);
        // On the first round there is no /AA at all; later it exists without this key. Both read
        // as an empty string, not null.
        EXPECT_STREQ((e.*ev.get)(), "");
        const std::string script = std::string("event.rc = true; // ") + ev.key;
        ASSERT_EQ((e.*ev.set)(script.c_str()), 1);
        EXPECT_EQ((e.*ev.get)(), script);
        // Looks past the getter at the stored action, which must be a JavaScript action for other
        // readers to run it.
        pdf_obj* action = entry(entry(form.widgets[0]->GetDict(), "AA"), ev.key);
        EXPECT_TRUE(nameIs(entry(action, "S"), "JavaScript"));
    }
    const auto file = form.save("scripts.pdf");
    const std::string js = runTool({"pdfinfo", "-js", file.string()}).output;
    EXPECT_NE(js.find("event.rc = true; // K"), std::string::npos) << js;
    for (const Event& ev : events)
        EXPECT_EQ((e.*ev.remove)(), 1);
    EXPECT_STREQ(e.GetFormK(), "");

    // A script kept in a compressed stream reads as its text; another object reads as null.
    FixtureFolder folder;
    // Object 5 is the widget and 6 the stream holding the K script. The V script is the plain
    // number 5, neither a string nor a stream.
    auto open = openPage(annotPdf(folder, "stream.pdf",
                                  {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (s) /Rect [0 0 9 9] "
                                   "/AA << /K << /S /JavaScript /JS 6 0 R >> /V << /S /JavaScript /JS 5 >> >> >>",
                                   streamObject("", "AFNumber_Keystroke(2,0,0,0,\"\",true);")},
                                  "5 0 R"));
    const auto zipped = folder.file("zipped.pdf");
    // Recompressing makes the script unreadable in the raw bytes, so the getter has to decode the
    // stream to return it.
    runTool({"qpdf", "--compress-streams=y", "--recompress-flate", folder.file("stream.pdf").string(), zipped.string()});
    auto reopened = openPage(zipped);
    std::unique_ptr<VTQPDFAnnotation> w(VTQPDFAnnotation::LoadAnnotation(reopened.page.get(), 0));
    ASSERT_TRUE(w);
    EXPECT_STREQ(w->GetDictEngine()->GetFormK(), "AFNumber_Keystroke(2,0,0,0,\"\",true);");
    // Null here differs from the empty string for a missing script: the entry exists but can't be
    // read as text.
    EXPECT_EQ(w->GetDictEngine()->GetFormV(), nullptr);
}

TEST(FieldEntries, RegistrationCalculationOrderAndTabs)
{
    Form form;
    VTQPDFDictEngine& text = form.engine(0);
    EXPECT_EQ(text.AddToFieldsNormal(), 0) << "listed already";
    // The first call lists the field and returns 1; the repeat finds it there and returns 0, so no
    // duplicate arises.
    EXPECT_EQ(text.AddToCO(), 1);
    EXPECT_EQ(text.AddToCO(), 0);
    // pdf_dict_gets returns the entry without resolving it, which is what lets this see that /CO
    // is held by reference.
    EXPECT_TRUE(isIndirect(pdf_dict_gets(vtq::ctx(), form.form(), "CO")));
    // Unlike adding, removal reports success even when there was nothing to remove.
    EXPECT_EQ(form.engine(5).RemoveFromCO(), 1) << "not listed";
    EXPECT_EQ(text.RemoveFromCO(), 1);
    EXPECT_EQ(arrayLength(entry(form.form(), "CO")), 0);
    EXPECT_EQ(text.IsExistFieldName("size"), 1);
    // "Red" is the on state of a radio button, not a field name.
    EXPECT_EQ(text.IsExistFieldName("Red"), 0);
    // Tab positions count from 1: widget 0 is at 1 and widget 4 at 5.
    EXPECT_EQ(text.GetTabIndex(), 1);
    EXPECT_EQ(form.engine(4).GetTabIndex(), 5);
    // Object 11, the combo box, leaves /Fields and the others keep their order.
    form.fx(0).DeleteObjFromAcroForm(11, -1);
    EXPECT_EQ(form.fieldNumbers(), (std::vector<int>{5, 6, 7, 12, 13, 14}));
    // Given the group's number as second argument, the call leaves Green in /Kids; with -1 below
    // the same object is taken out, so three kids become two.
    form.fx(0).DeleteObjFromAcroForm(9, kRadioGroupObject);
    EXPECT_EQ(arrayLength(entry(arrayItem(entry(form.form(), "Fields"), 2), "Kids")), 3) << "the group is kept";
    form.fx(0).DeleteObjFromAcroForm(9, -1);
    EXPECT_EQ(arrayLength(entry(arrayItem(entry(form.form(), "Fields"), 2), "Kids")), 2);
    form.save("registered.pdf");

    // A document without a form gets one with its defaults.
    FixtureFolder folder;
    auto blank = openPage(blankPage(folder, "blank.pdf"));
    VTQPDFAnnotation annot(blank.doc.get(), VTQ_ANNOTATION_WIDGET);
    ASSERT_EQ(annot.GetDictEngine()->AddFields(), 1);
    pdf_obj* made = acroForm(blank.doc->GetDocument(), false);
    EXPECT_EQ(bytesOf(entry(made, "DA")), "0 0 0 rg /Helvetica 14 Tf 0 0 0 RG");
    EXPECT_TRUE(isDict(entry(entry(made, "DR"), "Font")));
    // The new form starts with this field unlisted, so the first call adds it and the second finds
    // it.
    EXPECT_EQ(annot.GetDictEngine()->AddToFieldsNormal(), 1);
    EXPECT_EQ(annot.GetDictEngine()->AddToFieldsNormal(), 0);
}

TEST(FieldEntries, RadioRegistrationFoundsAndJoinsGroupsWithOwnOnStates)
{
    FixtureFolder folder;
    auto open = openPage(everyFieldPdf(folder, "join.pdf"));
    pdf_document* doc = open.doc->GetDocument();
    // Two new stand-alone radio buttons named "pick", with on states One and Two.
    auto makeRadio = [&](const char* on) {
        auto annot = std::make_unique<VTQPDFAnnotation>(open.doc.get(), VTQ_ANNOTATION_WIDGET);
        pdf_obj* d = annot->GetDict();
        setName(d, "FT", "Btn");
        // 0x8000 is the radio flag of a button field. Without it /Btn would mean a check box.
        setInt(d, "Ff", 0x8000);
        setText(d, "T", "pick");
        pdf_obj* n = ensureDict(ensureDict(d, "AP"), "N");
        // Both states borrow object 15 as their appearance, as just the state names matter here.
        // The local reference is dropped once the entries hold theirs.
        pdf_obj* ref = reference(doc, 15);
        setEntry(n, on, ref);
        setEntry(n, "Off", ref);
        pdf_drop_obj(vtq::ctx(), ref);
        setName(d, "AS", on);
        return annot;
    };
    auto one = makeRadio("One");
    auto two = makeRadio("Two");
    ASSERT_EQ(one->GetDictEngine()->AddToAcroFormFields_RadioBtn(), 1);
    ASSERT_EQ(two->GetDictEngine()->AddToAcroFormFields_RadioBtn(), 1);
    pdf_obj* fields = entry(acroForm(doc, false), "Fields");
    // After both registrations the group is the last entry of /Fields. The pointer is borrowed
    // from the array and used again after the third button joins.
    pdf_obj* group = arrayItem(fields, arrayLength(fields) - 1);
    ASSERT_TRUE(isArray(entry(group, "Kids")));
    EXPECT_EQ(textOf(entry(group, "T")), "pick");
    pdf_obj* opt = entry(group, "Opt");
    // /Opt runs parallel to /Kids, so the names must appear in the order the buttons were
    // registered.
    ASSERT_EQ(arrayLength(opt), 2);
    EXPECT_EQ(textOf(arrayItem(opt, 0)), "One");
    EXPECT_EQ(textOf(arrayItem(opt, 1)), "Two") << "each member brings its own on state";
    EXPECT_EQ(bytesOf(entry(one->GetDict(), "AS")), "One");
    // Both buttons were made switched on. The one that joins is turned off, which leaves the
    // earlier one as the group's single choice.
    EXPECT_EQ(bytesOf(entry(two->GetDict(), "AS")), "Off") << "one member on";
    // The name moved to the group; a kid with a /T of its own would count as a separate field
    // below it.
    EXPECT_EQ(entry(two->GetDict(), "T"), nullptr);

    auto three = makeRadio("Three");
    ASSERT_EQ(three->GetDictEngine()->AddToAcroFormFields_RadioBtn(), 1);
    // The third button joins the existing group instead of founding another, and it too arrives
    // switched off.
    EXPECT_EQ(arrayLength(entry(group, "Kids")), 3);
    EXPECT_EQ(textOf(arrayItem(entry(group, "Opt"), 2)), "Three");
    EXPECT_EQ(bytesOf(entry(three->GetDict(), "AS")), "Off");
    saveAndJson(*open.doc, folder, "joined.pdf");
}

TEST(FieldEntries, RegroupingMovesRadioButtonsAndDissolvesOnlyRadioGroups)
{
    Form form;
    VTQPDFDictEngineFX& blue = form.fx(4);
    // The three results tell apart the group Blue already belongs to (6), a new name (4) and a
    // text field asking for the combo box's name (2).
    EXPECT_EQ(blue.GetGroupNameType("color"), 6);
    EXPECT_EQ(blue.GetGroupNameType("fresh"), 4);
    EXPECT_EQ(form.fx(0).GetGroupNameType("size"), 2);
    // The call returns 1 yet changes nothing, as the unchanged list of fields shows. Success here
    // doesn't mean the field was regrouped.
    EXPECT_EQ(form.engine(0).SetGroupName("size"), 1) << "a text field is left alone";
    EXPECT_EQ(form.fieldNumbers(), (std::vector<int>{5, 6, 7, 11, 12, 13, 14}));

    // Blue leaves its group for a name of its own: it stands alone, off, with its own member name.
    ASSERT_EQ(blue.SetGroupName("alone"), 1);
    // Blue, object 10, now stands in /Fields itself and is appended at the end.
    EXPECT_EQ(form.fieldNumbers(), (std::vector<int>{5, 6, 7, 11, 12, 13, 14, 10}));
    EXPECT_EQ(blue.GetFieldNameUTF8(), "alone");
    // Passes null if a /Parent is still there, so a single check covers both conditions: no
    // parent, and an /Opt of its own with one name.
    EXPECT_EQ(arrayLength(entry(form.widgets[4]->GetDict(), "Parent") ? nullptr : entry(form.widgets[4]->GetDict(), "Opt")), 1);
    EXPECT_EQ(blue.GetGroupMemberName(), "Blue");
    EXPECT_EQ(arrayLength(entry(arrayItem(entry(form.form(), "Fields"), 2), "Kids")), 2);

    // Green leaves too: the group of one dissolves into Red standing alone with the group's name.
    ASSERT_EQ(form.fx(3).SetGroupName("other"), 1);
    const std::vector<int> numbers = form.fieldNumbers();
    // Object 8 sits where group 7 was, so the order of the fields is kept when a group dissolves.
    EXPECT_EQ(numbers[2], 8) << "Red took the group's place";
    EXPECT_EQ(form.engine(2).GetFieldNameUTF8(), "color");
    EXPECT_EQ(form.engine(2).GetIsChecked(), 1);

    // Blue joins Green by name: a new group of two, one member on at most.
    ASSERT_EQ(form.engine(2).SetChecked(1), 1);
    ASSERT_EQ(form.engine(3).SetChecked(1), 1);
    ASSERT_EQ(blue.SetChecked(1), 1);
    ASSERT_EQ(blue.SetGroupName("other"), 1);
    pdf_obj* parent = parentDict(form.widgets[4]->GetDict());
    ASSERT_TRUE(parent);
    EXPECT_EQ(textOf(entry(parent, "T")), "other");
    EXPECT_EQ(arrayLength(entry(parent, "Kids")), 2);
    // The sum accepts either button as the one left on; two on would give 2 and none would give 0.
    EXPECT_EQ(form.engine(3).GetIsChecked() + blue.GetIsChecked(), 1);

    // A single-kid field of another kind keeps its parent (its options live there).
    FixtureFolder folder;
    auto open = openPage(annotPdf(
        folder, "onekid.pdf",
        {"<< /FT /Ch /Ff 131072 /T (c) /Opt [(a) (b)] /MaxLen 3 /Kids [6 0 R] >>",
         "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [0 0 50 20] >>"},
        "6 0 R", "/AcroForm << /Fields [5 0 R] >>"));
    std::unique_ptr<VTQPDFAnnotation> kid(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    auto& kfx = static_cast<VTQPDFDictEngineFX&>(*kid->GetDictEngine());
    // The call succeeds without merging the kid into its parent. The two options are still reached
    // through /Parent, which is why the parent must stay.
    EXPECT_EQ(kfx.handleFieldWithOneKids(), 1);
    EXPECT_TRUE(parentDict(kid->GetDict()));
    EXPECT_EQ(kfx.GetOptionCount(), 2);
    form.save("regrouped.pdf");
}

TEST(FieldEntries, SignatureEntriesAndBlankAppearance)
{
    Form form;
    VTQPDFDictEngine& sig = form.engine(8);
    EXPECT_EQ(sig.IsSigned(), 0);
    // Resetting a field that isn't signed counts as success.
    EXPECT_EQ(sig.ResetSignature(), 1);
    ASSERT_EQ(sig.SetSignFlags(3), 1);
    // Even a single blank as value makes the field count as signed.
    ASSERT_EQ(sig.SetSignValue(" "), 1);
    EXPECT_EQ(sig.IsSigned(), 1);
    // The flags belong to the form, not to the signature field. 3 sets both bits, signatures exist
    // and append only.
    EXPECT_EQ(intOf(entry(form.form(), "SigFlags")), 3);
    // A value alone brings no appearance; that takes the separate call below.
    EXPECT_EQ(sig.IsSignAP(), 0);
    ASSERT_EQ(sig.SetSignAP(), 1);
    EXPECT_EQ(sig.IsSignAP(), 1);
    pdf_obj* n = entry(entry(form.widgets[8]->GetDict(), "AP"), "N");
    fz_buffer* data = pdf_load_stream(vtq::ctx(), n);
    unsigned char* bytes = nullptr;
    const size_t length = fz_buffer_storage(vtq::ctx(), data, &bytes);
    // The numbers fit a 100-unit square scaled to the widget's height, 50 / 100 = 0.5, and centred
    // across its width, (100 - 50) / 2 = 25.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), length), "q 0.5 0 0 0.5 25 0 cm /FRM Do Q\n") << "100 x 50";
    fz_drop_buffer(vtq::ctx(), data);
    EXPECT_TRUE(isArray(entry(n, "BBox")));
    // The drawing is nested: the normal appearance shows FRM, which holds n4, whose own resources
    // carry the font. A missing level makes the check below fail.
    pdf_obj* n4 = entry(entry(entry(entry(entry(n, "Resources"), "XObject"), "FRM"), "Resources"), "XObject");
    EXPECT_TRUE(isDict(entry(entry(entry(entry(n4, "n4"), "Resources"), "Font"), "F1")));
    const auto file = form.save("signed.pdf");
    const std::string text = runTool({"pdftotext", file.string(), "-"}).output;
    EXPECT_NE(text.find("Signature Not Verified"), std::string::npos) << text;
    // Done after the save, so the file keeps the signed state while the open document goes back to
    // unsigned.
    EXPECT_EQ(sig.ResetSignature(), 1);
    EXPECT_EQ(sig.IsSigned(), 0);
}

TEST(FieldEntries, MemberNamesOfRadioButtons)
{
    Form form;
    EXPECT_EQ(form.engine(3).GetGroupMemberName(), "Green") << "no /Opt: the on state";
    pdf_obj* group = parentDict(form.widgets[3]->GetDict());
    // Once the group has /Opt, member names come from there by position among the kids: Green is
    // at index 1, so renaming it must leave 0 and 2 alone.
    pdf_obj* opt = ensureArray(group, "Opt");
    for (const char* name : {"Red", "Green", "Blue"})
        arrayPushText(opt, name);
    ASSERT_EQ(form.engine(3).SetGroupMemberName("Vert"), 1);
    EXPECT_EQ(textOf(arrayItem(opt, 0)), "Red");
    EXPECT_EQ(textOf(arrayItem(opt, 1)), "Vert");
    EXPECT_EQ(textOf(arrayItem(opt, 2)), "Blue");
    EXPECT_EQ(form.engine(3).GetGroupMemberName(), "Vert");
    // A text field without /AP has no on state to name, so the call is refused.
    EXPECT_EQ(form.engine(0).SetGroupMemberName("x"), 0) << "no /AP";
    // A lone button keeps its name in its own /Opt and starts off.
    VTQPDFDictEngine& box = form.engine(1);
    // Both entries are removed first, so the "Off" found below can only have been written by the
    // naming call.
    removeEntry(form.widgets[1]->GetDict(), "AS");
    removeEntry(form.widgets[1]->GetDict(), "V");
    ASSERT_EQ(box.SetGroupMemberName("\xE4\xB8\xAD"), 1);
    // The export value is read from the same /Opt, so naming the member changes it as well.
    EXPECT_EQ(box.GetExportValueUTF8(), "\xE4\xB8\xAD");
    EXPECT_EQ(bytesOf(entry(form.widgets[1]->GetDict(), "AS")), "Off");
    EXPECT_EQ(bytesOf(entry(form.widgets[1]->GetDict(), "V")), "Off");
    // Tool tips and defaults of a kid come from its field.
    auto tip = utf16("Pick one");
    form.engine(2).SetToolTips(tip.data(), static_cast<int>(tip.size()));
    // Set through Red and read through Blue: the tip is stored on the group they share, so
    // changing it for one button changes it for all three.
    EXPECT_EQ(utf16Text(&VTQPDFDictEngine::GetToolTips, form.engine(4)), "Pick one");
    auto dv = utf16("Blue");
    // 4 is the length of "Blue" in UTF-16 units. It is set through Green and read through Red, by
    // way of the same parent.
    form.engine(3).SetDefaultValue(dv.data(), 4);
    EXPECT_EQ(utf16Text(&VTQPDFDictEngine::GetDefaultValue, form.engine(2)), "Blue");
    form.save("members.pdf");
}
