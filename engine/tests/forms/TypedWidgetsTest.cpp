#include "FormFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/forms/VTQFieldObjects.h"
#include "core/forms/VTQFormHost.h"
#include "core/forms/VTQPDFFormFormat.h"
#include "core/forms/VTQPDFWidgetButton.h"
#include "core/forms/VTQPDFWidgetCheckBox.h"
#include "core/forms/VTQPDFWidgetComboBox.h"
#include "core/forms/VTQPDFWidgetListBox.h"
#include "core/forms/VTQPDFWidgetRadioButton.h"
#include "core/forms/VTQPDFWidgetSignature.h"
#include "core/forms/VTQPDFWidgetTextField.h"

#include "support/RecordingFaces.h"

#include <mupdf/pdf.h>

#include <array>
#include <functional>
#include <memory>

using namespace orlo::test;
using namespace vtq::fields;

namespace {

using Form = EveryFieldForm;

// A form host that records what the widgets tell it.
struct RecordingHost : VTQFormHost {
    // Kept in order of arrival as code and text, so a test can check both the number of messages
    // and their wording.
    std::vector<std::pair<int, std::string>> messages;
    int calculations = 0;
    void OnFormMessage(int code, const std::string& message) override { messages.emplace_back(code, message); }
    // The comma expression counts the call and then returns 1, whatever the count.
    int CalculateForm() override { return ++calculations, 1; }
};

std::string textOfField(VTQPDFWidgetTextField& field)
{
    // The buffer starts zeroed and takes up to 128 UTF-16 units. Comparisons with exact strings
    // rely on fromUtf16 leaving out the zeros after the text.
    std::vector<unsigned short> buffer(128, 0);
    field.GetText(buffer.data(), 128);
    return fromUtf16(buffer);
}

}  // namespace

TEST(TypedWidgets, LoadedAsTheirKindWithTheirState)
{
    Form form;
    EXPECT_EQ(form.as<VTQPDFWidgetTextField>(0).GetWidgetType(), VTQ_WIDGET_TEXTFIELD);
    // The cached state is asked for right after loading, so it must have been filled from the
    // file: /Off for the box, /Red for the first radio member.
    EXPECT_EQ(form.as<VTQPDFWidgetCheckBox>(1).GetCachedChecked(), 0);
    EXPECT_EQ(form.as<VTQPDFWidgetRadioButton>(2).GetCachedChecked(), 1);
    auto& combo = form.as<VTQPDFWidgetComboBox>(5);
    ASSERT_EQ(combo.GetItemsCount(), 3);
    // The field stores the export value M, while the item found for it carries the shown text
    // Medium. The assertion guards the pointer used in the next check.
    ASSERT_TRUE(combo.GetSelectedItem());
    EXPECT_EQ(fromUtf16(std::vector<unsigned short>(combo.GetSelectedItem()->string,
                                                    combo.GetSelectedItem()->string + combo.GetSelectedItem()->stringLength)),
              "Medium");
    // Index 3 is one past the last of three options and gives null rather than a stale item.
    EXPECT_EQ(combo.GetItemByIndex(3), nullptr);
    auto& list = form.as<VTQPDFWidgetListBox>(6);
    ASSERT_TRUE(list.GetSelectedItems());
    EXPECT_EQ(list.GetSelectedItems()->count, 1);
    EXPECT_EQ(list.IsMultiSelectListBox(), 0);
    // A push button has no value to go back to, so its reset reports 0.
    EXPECT_EQ(form.as<VTQPDFWidgetButton>(7).ResetForm(), 0);
    EXPECT_EQ(form.as<VTQPDFWidgetSignature>(8).IsSignedField(), 0);

    // An index outside the three options is refused when given alone. In a list it is skipped: {2,
    // 7, 0} selects two items and keeps the order asked for, so Cherry, index 2, comes first.
    EXPECT_EQ(list.SelectItem(5), 0);
    EXPECT_EQ(list.SelectItems({2, 7, 0}), 1);
    EXPECT_EQ(list.GetSelectedItems()->count, 2);
    EXPECT_EQ(list.GetSelectedItems()->items[0]->string[0], 'C');
    // Index 3 equals the current count, so Kiwi is appended. Changing the options drops the
    // selection, yet GetSelectedItem still returns an item, with empty text, instead of null.
    auto value = utf16("K"), shown = utf16("Kiwi");
    ASSERT_EQ(list.AddOptionItem(3, value.data(), 1, shown.data(), 4), 1);
    EXPECT_EQ(list.GetItemsCount(), 4);
    EXPECT_EQ(list.GetSelectedItem()->valueLength, 0) << "emptied by the change of list";
    // The size is kept as a whole number: 10.7 is cut to 10, not rounded to 11.
    ASSERT_EQ(list.SetFontSize(10.7), 1);
    EXPECT_EQ(list.GetFontSize(), 10);
}

TEST(TypedWidgets, NewWidgetsCarryTheirFieldTypeAndFlags)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "new.pdf"));
    // hasFlags tells a missing /Ff from one that is present with value 0, since GetFieldFlag
    // answers 0 in both cases.
    struct Row {
        std::unique_ptr<VTQPDFWidget> widget;
        const char* type;
        int flags;
        bool hasFlags;
    };
    // /FT alone does not settle the kind: three of these rows are Btn and two are Ch. The flag
    // bits separate them, 0x10000 for a push button, 0x8000 for a radio button and 0x20000 for a
    // combo box; a check box and a list box are what remains when the bit is absent.
    Row rows[] = {
        {std::make_unique<VTQPDFWidgetButton>(open.doc.get()), "Btn", 0x10000, true},
        {std::make_unique<VTQPDFWidgetCheckBox>(open.doc.get()), "Btn", 0, false},
        {std::make_unique<VTQPDFWidgetRadioButton>(open.doc.get()), "Btn", 0x8000, true},
        {std::make_unique<VTQPDFWidgetTextField>(open.doc.get()), "Tx", 0, false},
        {std::make_unique<VTQPDFWidgetComboBox>(open.doc.get()), "Ch", 0x20000, true},
        {std::make_unique<VTQPDFWidgetListBox>(open.doc.get()), "Ch", 0, false},
        {std::make_unique<VTQPDFWidgetSignature>(open.doc.get()), "Sig", 0, false},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_TRUE(nameIs(entry(row.widget->GetDict(), "FT"), row.type));
        EXPECT_EQ(entry(row.widget->GetDict(), "Ff") != nullptr, row.hasFlags);
        EXPECT_EQ(row.widget->GetFieldFlag(), row.flags);
        // The order of these calls fixes the order in /Annots, which the comparison with MuPDF's
        // list relies on further down.
        EXPECT_EQ(row.widget->AddToPage(open.page.get()), 1);
        EXPECT_EQ(row.widget->AddToAcroFormFields(), 1);
    }
    // Copies are named after their kind's count; a radio button keeps its name.
    VTQPDFWidgetButton copy(static_cast<VTQPDFWidgetButton&>(*rows[0].widget));
    // One button exists already, so its copy becomes number 2; the check box and combo box copies
    // follow the same rule.
    std::vector<unsigned short> name(32, 0);
    copy.GetFieldName(name.data(), 32);
    EXPECT_EQ(fromUtf16(name), "BUTTON2");
    VTQPDFWidgetCheckBox box(static_cast<VTQPDFWidgetCheckBox&>(*rows[1].widget));
    EXPECT_EQ(box.GetDictEngine()->GetFieldNameUTF8(), "CHECKBOX2");
    VTQPDFWidgetComboBox combo(static_cast<VTQPDFWidgetComboBox&>(*rows[4].widget));
    EXPECT_EQ(combo.GetDictEngine()->GetFieldNameUTF8(), "DROPDOWN2");
    EXPECT_EQ(combo.GetFieldFlag(), 0x20000);
    // A signature copy is named differently: it takes the original's name with _copy added, so the
    // original needs a name first.
    rows[6].widget->SetFieldName("Sig1");
    VTQPDFWidgetSignature sig(static_cast<VTQPDFWidgetSignature&>(*rows[6].widget));
    EXPECT_EQ(sig.GetDictEngine()->GetFieldNameUTF8(), "Sig1_copy");
    saveAndJson(*open.doc, folder, "new-out.pdf");
    const std::vector<std::string> read = mutoolWidgets(folder.file("new-out.pdf"));
    const std::vector<std::string> kinds = {"button", "checkbox", "radiobutton", "text", "combobox", "listbox", "signature"};
    // The copies were not added to the page, so MuPDF must find exactly the seven originals.
    // Asserting the size first also keeps the indexing in the loop within bounds.
    ASSERT_EQ(read.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(read[i].substr(0, read[i].find('|')), kinds[i]) << "MuPDF reads the kind the engine made";
    const std::string acroform = qpdfAcroForm(folder.file("new-out.pdf"));
    EXPECT_NE(acroform.find("\"isradiobutton\": true"), std::string::npos);
    EXPECT_NE(acroform.find("\"fieldtype\": \"/Sig\""), std::string::npos);
}

// A form of every kind made and filled through the typed widgets alone, as the kit builds one,
// shows its values in MuPDF, qpdf and pdftotext.
TEST(TypedWidgets, AFormMadeByTheEngineShowsItsValuesInOtherReaders)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "new.pdf"));
    // Gives a widget its name, place and border before it joins the page and then the form's field
    // list. Both additions must report success, and the name in the trace says which widget
    // failed.
    auto place = [&](VTQPDFWidget& widget, const char* name, _VTQ_RECT rect) {
        widget.SetFieldName(name);
        widget.SetRect(rect);
        widget.SetWidgetBorderRGBColor(0, 0, 0);
        EXPECT_EQ(widget.AddToPage(open.page.get()), 1) << name;
        EXPECT_EQ(widget.AddToAcroFormFields(), 1) << name;
    };
    // Appends by passing the current item count as the index. Lengths are counted in UTF-16 units,
    // not bytes.
    auto addOption = [](VTQPDFWidgetItems& field, const std::string& value, const std::string& text) {
        auto v = utf16(value), t = utf16(text);
        return field.AddOptionItem(field.GetItemsCount(), v.data(), static_cast<int>(v.size()), t.data(),
                                   static_cast<int>(t.size()));
    };
    // Mixes ASCII, an accented Latin letter and two Chinese characters, so a single Latin font
    // cannot show it. It takes 11 bytes in UTF-8 but 6 units in UTF-16, and SetText is given the
    // 6.
    const std::string typed = "Zo\xC3\xAB \xE4\xB8\xAD\xE6\x96\x87";
    VTQPDFWidgetTextField text(open.doc.get());
    place(text, "name", {20, 250, 160, 270});
    text.SetFontName(const_cast<char*>("Helv"));
    text.SetFontSize(12);
    auto units = utf16(typed);
    ASSERT_EQ(text.SetText(units.data(), static_cast<int>(units.size())), 1);
    VTQPDFWidgetCheckBox box(open.doc.get());
    place(box, "agree", {20, 220, 40, 240});
    ASSERT_EQ(box.SetChecked(1), 1);
    VTQPDFWidgetComboBox combo(open.doc.get());
    place(combo, "size", {20, 160, 160, 180});
    // The last literal is split before "e L" because a hex escape takes as many hex digits as
    // follow: joined up, the e would become part of \x9F.
    for (const auto& [value, shown] : std::vector<std::pair<std::string, std::string>>{
             {"S", "Small"}, {"M", "Medium"}, {"L", "Gr\xC3\xB6\xC3\x9F" "e L"}})
        ASSERT_EQ(addOption(combo, value, shown), 1);
    // Index 2 is the third option. Its export value L is what MuPDF and qpdf should report, and
    // its longer text is what pdftotext should find on the page.
    ASSERT_EQ(combo.SelectItem(2), 1);
    VTQPDFWidgetListBox list(open.doc.get());
    place(list, "fruits", {20, 100, 160, 150});
    // The multiple-selection flag is set before two entries are selected, so that the list may
    // hold both.
    ASSERT_EQ(list.SetMultiSelcetFlag(1), 1);
    for (const char* fruit : {"Apple", "Banana", "Cherry"})
        ASSERT_EQ(addOption(list, fruit, fruit), 1);
    ASSERT_EQ(list.SelectItems({0, 2}), 1);
    VTQPDFWidgetButton button(open.doc.get());
    place(button, "go", {180, 250, 240, 270});
    auto caption = utf16("Go");
    button.SetButtonTitle(caption.data(), static_cast<int>(caption.size()));
    VTQPDFWidgetSignature signature(open.doc.get());
    place(signature, "sig1", {180, 180, 280, 230});
    // Appearances are drawn after the values are in place and before saving; pdftotext reads the
    // drawn page content, not the field values.
    for (VTQPDFWidget* widget : std::initializer_list<VTQPDFWidget*>{&text, &box, &combo, &list, &button, &signature})
        EXPECT_EQ(widget->UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);

    const auto file = folder.file("made.pdf");
    saveAndJson(*open.doc, folder, "made.pdf");
    // Lines come in the order the widgets were placed. The engine names the on state of a new
    // check box Yes, which appears here as the value and again in qpdf's output.
    const std::vector<std::string> expected = {"text|name|" + typed + "|off", "checkbox|agree|Yes|on", "combobox|size|L|off",
                                               "listbox|fruits||off", "button|go||off", "signature|sig1||off"};
    EXPECT_EQ(mutoolWidgets(file), expected) << "MuPDF shows no value for a multiple selection";
    const std::string acroform = qpdfAcroForm(file);
    // qpdf marks text strings with u: and names with a slash, so the pattern also proves that the
    // box value is a name. Cherry is searched without the value key because two selections are
    // stored as an array.
    for (const std::string& value : {"\"value\": \"u:" + typed + "\"", std::string("\"value\": \"/Yes\""),
                                     std::string("\"value\": \"u:L\""), std::string("\"u:Cherry\"")})
        EXPECT_NE(acroform.find(value), std::string::npos) << value << " in\n" << acroform;
    const std::string shown = runTool({"pdftotext", "-layout", file.string(), "-"}).output;
    for (const std::string& value : {typed, std::string("Gr\xC3\xB6\xC3\x9F" "e L"), std::string("Cherry"), std::string("Go")})
        EXPECT_NE(shown.find(value), std::string::npos) << value << " in\n" << shown;
}

TEST(TypedWidgets, StylesAndCheckColourMapAsTheTablesSay)
{
    Form form;
    VTQPDFWidget& button = form.as<VTQPDFWidget>(7);
    // The loop runs past both tables on purpose. Border styles 0 to 4 and check styles 0 to 5 come
    // back as set; the numbers after them, up to 7, read back as 0.
    for (int style = 0; style < 8; ++style) {
        button.SetWidgetBorderStyle(static_cast<vtq_border_style>(style));
        EXPECT_EQ(button.GetWidgetBorderStyle(), style <= 4 ? style : 0);
        button.SetWidgetCheckStyle(static_cast<vtq_check_style>(style));
        EXPECT_EQ(button.GetWidgetCheckStyle(), style <= 5 ? style : 0);
    }
    // A check style of two characters matches no entry of the table, and the reader falls back to
    // the check mark.
    button.GetDictEngine()->SetCheckStyle("ab");
    EXPECT_EQ(button.GetWidgetCheckStyle(), VTQ_CHECK_CHECK);
    VTQPDFWidget& text = form.as<VTQPDFWidget>(0);
    float r, g, b;
    // The colour comes from the field's /DA, "0 0 1 rg /Helv 12 Tf", so blue is 1. Setting a new
    // colour rewrites that string and must leave the font name and size as they were.
    ASSERT_EQ(text.GetWidgetCheckColor(&r, &g, &b), 1);
    EXPECT_EQ(b, 1);
    ASSERT_EQ(text.SetWidgetCheckColor(1, 0, 0), 1);
    VTQ_FREETEXT_DA da;
    ASSERT_EQ(text.GetFreetextDa(&da), 1);
    EXPECT_EQ(da.fontName, "Helv");
    EXPECT_EQ(da.fontSize, 12);
    EXPECT_EQ(da.color[0], 1);
    // The number returned is one more than the radio buttons present, three giving 4.
    EXPECT_EQ(form.as<VTQPDFWidget>(0).GetWidgetCount(VTQ_WIDGET_RADIOBUTTON), 4) << "a group of three";
}

// A radio group's default sits on the group's field and names a member's on state: resetting
// the members one by one, in either order, leaves that member on and the others off.
TEST(TypedWidgets, ARadioGroupResetsToTheMemberItsDefaultNames)
{
    // Each order gets a form of its own, so the second run does not start from the result of the
    // first. In the order 4, 3, 2 Blue is turned on first, and the resets of Green and Red that
    // follow must not clear the value they share with it.
    for (const std::array<int, 3>& order : {std::array<int, 3>{2, 3, 4}, std::array<int, 3>{4, 3, 2}}) {
        SCOPED_TRACE(order[0]);
        Form form;
        auto& red = form.as<VTQPDFWidgetRadioButton>(2);
        // The default goes on the parent dictionary, object 7, and not on the member. Red is on in
        // the file, so the resets have to move the selection.
        ASSERT_TRUE(setName(parentDict(red.GetDict()), "DV", "Blue"));
        for (const int member : order)
            EXPECT_EQ(form.as<VTQPDFWidgetRadioButton>(member).ResetForm(), 1);
        EXPECT_EQ(red.IsChecked(), 0);
        EXPECT_EQ(form.as<VTQPDFWidgetRadioButton>(3).IsChecked(), 0);
        EXPECT_EQ(form.as<VTQPDFWidgetRadioButton>(4).IsChecked(), 1);
        EXPECT_TRUE(nameIs(entry(parentDict(red.GetDict()), "V"), "Blue"));
    }
}

TEST(TypedWidgets, ChecksAndResetsFollowTheirCache)
{
    Form form;
    auto& box = form.as<VTQPDFWidgetCheckBox>(1);
    // With /DV set to the box's own on state, a reset ticks it. The second reset finds it ticked
    // already and still reports success.
    setName(box.GetDict(), "DV", "Yes");
    EXPECT_EQ(box.ResetForm(), 1);
    EXPECT_EQ(box.GetDictEngine()->GetIsChecked(), 1);
    EXPECT_EQ(box.ResetForm(), 1);
    auto& blue = form.as<VTQPDFWidgetRadioButton>(4);
    // Turning one member on must turn off the member that was on, although that is a different
    // widget object.
    ASSERT_EQ(blue.SetChecked(1), 1);
    EXPECT_EQ(form.as<VTQPDFWidgetRadioButton>(2).IsChecked(), 0) << "Red went off";
    EXPECT_EQ(blue.GetCachedChecked(), 1);
    EXPECT_EQ(blue.ResetForm(), 1) << "no /DV: off";
    EXPECT_EQ(blue.IsChecked(), 0);
    auto& sig = form.as<VTQPDFWidgetSignature>(8);
    // Resetting an unsigned signature counts as success. Once signed, the same call has to take
    // the signature away again.
    EXPECT_EQ(sig.ResetForm(), 1);
    ASSERT_EQ(sig.SignWithName(), 1);
    EXPECT_EQ(sig.GetDictEngine()->IsSigned(), 1);
    EXPECT_EQ(sig.ResetForm(), 1);
    EXPECT_EQ(sig.GetDictEngine()->IsSigned(), 0);
    // Two by two pixels at four bytes each. Null pixel data is refused with 0; the call with real
    // data has no appearance engine set by the test, so its result is left unchecked.
    std::vector<unsigned char> pixels(2 * 2 * 4, 0x80);
    EXPECT_EQ(sig.UpdateAPWithImageData(nullptr, 2, 2, VTQScaleType(6), 0), 0);
    sig.UpdateAPWithImageData(pixels.data(), 2, 2, VTQScaleType(6), 0);
}

TEST(TypedWidgets, ValuesAreCheckedByFormatAndRangeBeforeTheyAreStored)
{
    Form form;
    RecordingHost host;
    // The document is given a bare pointer to the host. The host is declared after the form and so
    // dies before it, which is why the last line of the test sets the pointer back to null.
    VTQSetFormHost(form.open.doc.get(), &host);
    auto& text = form.as<VTQPDFWidgetTextField>(0);
    text.SetFormNumberFormat(2, 0, 0, "", 0);
    // The arguments are check minimum, minimum, check maximum, maximum. Both ends are included: 1
    // and 100 are stored, 0.5 and 101 are not.
    text.SetFormValidate(1, 1, 1, 100);
    struct Row {
        const char* value;
        bool stored;
        const char* message;
    };
    // The format is checked before the range, so "12a3" reports a format error and no limit.
    // Limits are printed with six decimals.
    const Row rows[] = {
        {"12a3", false, "Format error"}, {"0.5", false, "must >=1.000000"}, {"101", false, "must <=100.000000"},
        {"100", true, ""},               {"1", true, ""},
        // A character outside Latin-1 is checked whole, not by a low byte ("-" for U+4E2D).
        {"\xE4\xB8\xAD", false, "Format error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        // Messages are cleared for each row, so the count of one below belongs to that row alone.
        host.messages.clear();
        // A refused value must leave the earlier text standing, so the text is read before the
        // attempt.
        const std::string before = textOfField(text);
        auto units = utf16(row.value);
        EXPECT_EQ(text.SetText(units.data(), static_cast<int>(units.size())), row.stored ? 1 : 0);
        EXPECT_EQ(textOfField(text), row.stored ? std::string(row.value) : before);
        if (!row.stored) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0], std::make_pair(-1, std::string(row.message)));
        }
    }
    // Of the six rows, 100 and 1 were stored, and each stored value asks for one calculation; a
    // refused value asks for none.
    EXPECT_EQ(host.calculations, 2);
    auto& combo = form.as<VTQPDFWidgetComboBox>(5);
    // Special format 0 takes five digits. The combo box accepts 12345 although it is not among its
    // options S, M and L, so the format decides here and not the list.
    combo.SetFormSpecialFormat(0);
    EXPECT_EQ(combo.SetComboBoxValueUTF8("1234"), 0);
    EXPECT_EQ(combo.SetComboBoxValueUTF8("12345"), 1);
    VTQSetFormHost(form.open.doc.get(), nullptr);
}

TEST(TypedWidgets, ScriptsAreWrittenAsViewersRunThemAndReadBack)
{
    Form form;
    VTQPDFWidget& w = form.as<VTQPDFWidget>(0);
    VTQPDFDictEngine& e = *w.GetDictEngine();
    struct Row {
        std::function<void()> write;
        const char* format;
        const char* keystroke;
    };
    // Each setter writes a format script and a keystroke script with the same arguments. A time
    // pattern with an index of its own is written by number, h:MM tt as 1, and hh:mm goes into the
    // Ex call as text. Quotes and backslashes in a symbol gain a backslash. A custom script is
    // stored verbatim in both places.
    const Row rows[] = {
        {[&] { w.SetFormNumberFormat(2, 0, 1, "$", 1); }, "AFNumber_Format(2,0,1,0,\"$\",true);",
         "AFNumber_Keystroke(2,0,1,0,\"$\",true);"},
        {[&] { w.SetFormNumberFormat(2, 0, 0, "a\"b\\", 0); }, "AFNumber_Format(2,0,0,0,\"a\\\"b\\\\\",false);",
         "AFNumber_Keystroke(2,0,0,0,\"a\\\"b\\\\\",false);"},
        {[&] { w.SetFormPercentFormat(1, 3); }, "AFPercent_Format(1,3);", "AFPercent_Keystroke(1,3);"},
        {[&] { w.SetFormTimeFormat("h:MM tt"); }, "AFTime_Format(1);", "AFTime_Keystroke(1);"},
        {[&] { w.SetFormTimeFormat("hh:mm"); }, "AFTime_FormatEx(\"hh:mm\");", "AFTime_KeystrokeEx(\"hh:mm\");"},
        {[&] { w.SetFormSpecialFormat(2); }, "AFSpecial_Format(2);", "AFSpecial_Keystroke(2);"},
        {[&] { w.SetFormCustomFormat("x();"); }, "x();", "x();"},
    };
    for (const Row& row : rows) {
        // The rows run on one widget, so each write must fully replace the scripts left by the one
        // before.
        row.write();
        EXPECT_STREQ(e.GetFormFormat(), row.format);
        EXPECT_STREQ(e.GetFormK(), row.keystroke);
    }
    w.SetFormNumberFormat(2, 0, 0, "a\"b\\", 0);
    EXPECT_EQ(w.GetFormFormat()->getMoneySymbol(), "a\"b\\") << "the reader unescapes";
    // The mask is passed with its quotes included, and the script must not gain a second pair.
    w.SetFormRandMask("\"999-9999\"");
    EXPECT_STREQ(e.GetFormK(), "AFSpecial_KeystrokeEx(\"999-9999\");");

    // Calculations: names escaped, read back whole.
    ASSERT_TRUE(w.SetConventionCaculate(ConventionCaculateType_Sum, {"price", "say \"hi\"", "back\\slash"}));
    EXPECT_STREQ(e.GetFormCaculate(), "AFSimple_Calculate(\"SUM\",new Array(\"price\",\"say \\\"hi\\\"\",\"back\\\\slash\"));");
    auto data = w.GetCaculateData();
    EXPECT_EQ(data->caculateKind, 1);
    EXPECT_EQ(data->fields, (std::vector<std::string>{"price", "say \"hi\"", "back\\slash"}));
    // With no kind and no fields there is nothing to write, and the call reports false. Number 9,
    // outside the kinds used here, is still accepted and reads back as kind 3.
    EXPECT_FALSE(w.SetConventionCaculate(ConventionCaculateType_None, {}));
    w.SetConventionCaculate(static_cast<ConventionCaculateType>(9), {"a"});
    EXPECT_EQ(w.GetCaculateData()->caculateKind, 3);
    // /CO is the form's calculation order. The field was given a calculation twice and is listed
    // once; removing the calculation takes it off the list.
    EXPECT_EQ(arrayLength(entry(acroForm(form.open.doc->GetDocument(), false), "CO")), 1);
    EXPECT_EQ(w.RemoveFormCaculate(), 1);
    EXPECT_EQ(w.GetCaculateData()->caculateKind, 0);
    EXPECT_EQ(arrayLength(entry(acroForm(form.open.doc->GetDocument(), false), "CO")), 0);

    // Ranges: plain decimals that the reader takes back.
    struct Range {
        int checkMin;
        float min;
        int checkMax;
        float max;
        const char* script;
    };
    // The flag counts as on when it is exactly 1, so 2 is written as false. Numbers must be plain
    // decimals: -0.00001 and 1000000000 appear without an exponent, because the reader refuses
    // exponents.
    const Range ranges[] = {
        {1, 0, 1, 100, "AFRange_Validate(true,0, true,100);"},
        {1, 0.5f, 0, 1000000, "AFRange_Validate(true,0.5, false,1000000);"},
        {2, -0.00001f, 1, 1e9f, "AFRange_Validate(false,-0.00001, true,1000000000);"},
    };
    for (const Range& r : ranges) {
        ASSERT_TRUE(w.SetFormValidate(r.checkMin, r.min, r.checkMax, r.max));
        EXPECT_STREQ(e.GetFormV(), r.script);
        // Starting at -1 shows that the reader really writes the flags, which can come back as 0
        // or 1.
        int cmin = -1, cmax = -1;
        float min = -1, max = -1;
        EXPECT_EQ(w.GetFormValidate(&cmin, &min, &cmax, &max), 0);
        EXPECT_EQ(cmin, r.checkMin == 1);
        EXPECT_FLOAT_EQ(min, r.min);
        EXPECT_FLOAT_EQ(max, r.max);
    }
    struct Read {
        const char* script;
        int result;
    };
    // The results are 0 for a range that was read, 1 for some other script, 2 for a range call in
    // a form the reader does not take, and 3 for no script. A comment after the call is allowed,
    // further code is not.
    const Read reads[] = {
        {"", 3},
        {"other();", 1},
        {"AFRange_Validate(true, 5 , false, 10)", 2},
        {"AFRange_Validate(true,1e+06, false,10);", 2},
        {"AFRange_Validate(true,1, false,10); // done", 0},
        {"AFRange_Validate(true,1, false,10); x()", 2},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.script);
        e.SetFormV(r.script);
        int a, c;
        float b, d;
        EXPECT_EQ(w.GetFormValidate(&a, &b, &c, &d), r.result);
    }
    // The script left by the last row above is the one saved here; pdfinfo must find it among the
    // document's scripts.
    const auto file = form.folder.file("scripts.pdf");
    saveAndJson(*form.open.doc, form.folder, "scripts.pdf");
    EXPECT_NE(runTool({"pdfinfo", "-js", file.string()}).output.find("AFRange_Validate"), std::string::npos);
}


// The range and calculation readers scan a script of a megabyte, however it is nested, in one
// pass: a quadratic scan would run past the test's time limit (the sanitizer stage included).
TEST(TypedWidgets, MegabyteScriptsAreReadBackQuickly)
{
    // Repeats the unit until the text reaches 1,048,576 characters, then adds the tail, so the
    // call's beginning stays at the front and its end, if any, at the far side.
    auto repeated = [](const std::string& head, const std::string& unit, const std::string& tail) {
        std::string s = head;
        while (s.size() < (1u << 20))
            s += unit;
        return s + tail;
    };
    // The units repeat whatever the readers look for: commas, flags, opening parentheses, quoted
    // names and whole call names. Some tails close the call and others leave it open, so both
    // outcomes are timed.
    const std::string scripts[] = {
        repeated("AFRange_Validate(true,", "1,", "true,2);"),
        repeated("AFRange_Validate(true,", ", true ", ")"),
        repeated("AFRange_Validate(true,0, true,", "(((", ")"),
        repeated("AFRange_Validate(", "true,", ""),
        repeated("AFSimple_Calculate(\"SUM\",new Array(", "\"a\",", "));"),
        repeated("AFSimple_Calculate(\"SUM\",new Array(", "((((", ""),
        repeated("", "AFSimple_Calculate(\"", ""),
    };
    Form form;
    VTQPDFWidget& w = form.as<VTQPDFWidget>(0);
    w.SetFormNumberFormat(0, 0, 0, "", 0);
    for (const std::string& script : scripts) {
        // Cut to 40 characters so that a failure does not print a megabyte.
        SCOPED_TRACE(script.substr(0, 40));
        ASSERT_EQ(w.SetFormCustomValidate(script.c_str()), 1);
        int checkMin = 0, checkMax = 0;
        float min = 0, max = 0;
        // 3 is the answer for an empty script, so anything else shows that the long one was stored
        // and looked at. Whether it counts as a valid range is left open.
        EXPECT_NE(w.GetFormValidate(&checkMin, &min, &checkMax, &max), 3);
        char value[] = "5";
        int code = 0;
        std::string message;
        // Validating a value scans the stored range script again; the verdict is ignored because
        // the time is what matters.
        w.ValidateFormValue(value, &code, &message);
        ASSERT_TRUE(w.SetSimpleFieldCaculate(script));
        // 0 is the kind of a field without a calculation, as seen after RemoveFormCaculate.
        EXPECT_NE(w.GetCaculateData()->caculateKind, 0);
    }
}

TEST(TypedWidgets, SignatureFacesGoToTheAppearanceEngine)
{
    Form form;
    auto& sig = form.as<VTQPDFWidgetSignature>(8);
    // The recorder is shared with the widget, so the test can still read its calls after handing
    // it over.
    auto faces = std::make_shared<orlo::test::RecordingFaces>();
    sig.SetAppearanceEngine(faces);
    EXPECT_EQ(sig.UpdateAPWithText("Ann", "Helvetica", 0, 0, 1, 2), 1);
    EXPECT_EQ(sig.UpdateAPWithImage("/x.jpg", nullptr, VTQScaleType(6), 1), 1);
    std::vector<unsigned char> pixels(2 * 2 * 4, 0);
    // Byte 4 is the first byte of the second pixel. The 77 turns up in the recorded bitmap line,
    // which proves that the caller's pixels arrived.
    pixels[4] = 77;
    EXPECT_EQ(sig.UpdateAPWithImageData(pixels.data(), 2, 2, VTQScaleType(6), 0), 1);
    // One stroke of two points; the record counts strokes, hence "ink 1".
    EXPECT_EQ(sig.UpdateAPWithInk({{{0, 0}, {1, 1}}}, 1, 0, 0, 0), 1);
    VTQPDFWidgetSignature::ImageData logo("/missing.jpg", "");
    VTQPDFWidgetSignature::VTQDigitalSigConfig config;
    config.contents = "Name: Ann\nDate: today";
    config.text = "Ann";
    config.isDrawLogo = 1;
    config.logo = &logo;
    EXPECT_EQ(sig.UpdateApWithDigitalSigConfig(config), 1);
    EXPECT_EQ(sig.UpdateSignApWithDigitalSigConfig(config), 1);
    // Six calls leave six entries in the order made, so a face that reached the wrong engine
    // method, or reached it twice, would show here.
    EXPECT_EQ(faces->calls, (std::vector<std::string>{"text Ann Helvetica 0 2", "image /x.jpg 6 1", "bitmap 2x2 77 masked",
                                                      "ink 1", "digital Name: Ann\nDate: today|Ann 001 images",
                                                      "sign Name: Ann\nDate: today|Ann"}));
}

TEST(TypedWidgets, FontFilesJoinTheFormResources)
{
    Form form;
    pdf_document* doc = form.open.doc->GetDocument();
    // A font file that cannot be found gives null.
    EXPECT_EQ(AddFont(doc, "/no/such/font.ttf", "F9"), nullptr);
    // The format string prints the bare path with no line end, so the output can be used as a file
    // name directly.
    const std::string path = runTool({"fc-match", "-f", "%{file}", "DejaVu Sans:style=Book"}).output;
    ASSERT_FALSE(path.empty());
    pdf_obj* font = AddFont(doc, path.c_str(), "F9");
    ASSERT_TRUE(font);
    EXPECT_TRUE(nameIs(entry(font, "Subtype"), "Type0"));
    // Adding the same name again returns the object already there. The lookup after it walks
    // /AcroForm, /DR, /Font and F9 and must end at that same object.
    EXPECT_EQ(objectNumber(AddFont(doc, path.c_str(), "F9")), objectNumber(font)) << "named once";
    EXPECT_EQ(objectNumber(entry(entry(entry(acroForm(doc, false), "DR"), "Font"), "F9")), objectNumber(font));
    auto& text = form.as<VTQPDFWidgetTextField>(0);
    // Redraws the text field with the new font. Finding Ann with pdftotext afterwards shows that
    // the glyphs still map back to characters.
    ASSERT_EQ(text.UpdateFormAp(0, path.c_str(), "F9"), 1);
    const auto file = form.folder.file("font.pdf");
    saveAndJson(*form.open.doc, form.folder, "font.pdf");
    EXPECT_NE(runTool({"pdftotext", file.string(), "-"}).output.find("Ann"), std::string::npos);
    EXPECT_EQ(form.as<VTQPDFWidget>(0).AddToFields(), 0) << "listed already";
}
