/*
 * Builds small forms, changes them through the engine's widgets, saves them, and compares the
 * engine's own answers with what MuPDF, qpdf, pdftk and the pdfinfo, pdftotext and pdftoppm tools
 * find in the saved file. The outside readers see only what was written, so a test saves after its
 * changes and before it asks them. Widgets are addressed by their place in /Annots, which is also
 * the order of the lines from mutool. The radio button helpers rest on fixed object numbers and
 * positions, so a test that moves its buttons cannot use them unchanged.
 */
#include "FormFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/forms/VTQFieldObjects.h"
#include "core/forms/VTQPDFFieldState.h"
#include "core/forms/VTQPDFWidgetCheckBox.h"
#include "core/forms/VTQPDFWidgetComboBox.h"
#include "core/forms/VTQPDFWidgetListBox.h"
#include "core/forms/VTQPDFWidgetRadioButton.h"
#include "core/forms/VTQPDFWidgetTextField.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>

using namespace orlo::test;

namespace {

using Form = EveryFieldForm;

// The /AS of the radio kids 8, 9, 10 of a written file, as qpdf reads them.
std::vector<std::string> radioStates(const std::filesystem::path& file)
{
    // The result has one entry for each kid in the order 8, 9, 10, and a kid without an /AS gives
    // an empty string, so the positions still match the kids.
    std::vector<std::string> states;
    for (int number : {8, 9, 10}) {
        const std::string json = objectJson(file, number);
        const size_t at = json.find("\"/AS\": \"/");
        // The searched text is 9 characters long, so at + 9 is the first letter of the name, and
        // the name runs to the next quote: "/AS": "/Red" gives Red.
        states.push_back(at == std::string::npos ? "" : json.substr(at + 9, json.find('"', at + 9) - at - 9));
    }
    return states;
}

// Whether the centre of each radio button is painted in a pdftoppm render of the page.
std::vector<bool> radioMarks(const FixtureFolder& folder, const std::filesystem::path& file)
{
    // At 72 dots per inch one pixel is one point, so page coordinates can index the pixels
    // directly once y is turned round, as the image counts its rows from the top.
    const auto prefix = folder.file("render");
    // With -singlefile pdftoppm adds no page number to the name, so the output is the prefix plus
    // .pgm.
    runTool({"pdftoppm", "-r", "72", "-gray", "-singlefile", file.string(), prefix.string()});
    std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max = 0;
    in >> magic >> width >> height >> max;
    // One whitespace byte separates the header's last number from the pixel data. Left unread, it
    // would be taken as the first pixel and shift the whole image by one.
    in.get();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    std::vector<bool> marks;
    // The buttons stand in rectangles such as [20 190 40 210], whose centre is (30, 200). On a
    // page 300 points high that is row 300 - 200 = 100, column 30. A grey below 128 counts as
    // painted, and at() throws if the point lies outside the image.
    for (int x : {30, 60, 90})
        marks.push_back(pixels.at(static_cast<size_t>(300 - 200) * width + x) < 128);
    return marks;
}

// Clicks widget `index` of page 1 with MuPDF's own form code and answers every widget's /AS.
std::vector<std::string> statesAfterMuPDFToggles(const std::filesystem::path& file, int index)
{
    // The toggle happens in mutool's memory and the script saves nothing, so the file keeps the
    // state it was written with and the engine's open document is not touched.
    const auto script = file.parent_path() / "toggle.js";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before mutool reads it.
    std::ofstream(script) << "var doc = new PDFDocument(scriptArgs[0]);\n"
                             "doc.loadPage(0).getWidgets()[" << index << "].toggle();\n"
                             "var annots = doc.findPage(0).get('Annots');\n"
                             "for (var i = 0; i < annots.length; ++i) print('AS=' + annots.get(i).get('AS'));\n";
    std::vector<std::string> states;
    // Only lines starting with AS= are taken, which leaves out anything else the tool prints. A
    // widget without an /AS still prints a line, so the answers keep the order of /Annots.
    std::istringstream lines(runTool({"mutool", "run", script.string(), file.string()}).output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("AS=", 0) == 0)
            states.push_back(line.substr(3));
    return states;
}

}  // namespace

TEST(FieldTree, EveryFieldKindReadsAsMuPDFReadsIt)
{
    Form form;
    struct Row {
        int index;
        vtq_widget_type type;
        const char* name;
        int flags;
        const char* value;
    };
    // Widget 4, the third radio button, is left out here and looked at below. 49152 is 0xC000, the
    // flags that the radio buttons of the next test carry too. Both radio rows expect Red, because
    // the value belongs to the group and not to the button.
    const Row rows[] = {
        {0, VTQ_WIDGET_TEXTFIELD, "name", 0, "Ann"},      {1, VTQ_WIDGET_CHECKBOX, "agree", 0, "Off"},
        {2, VTQ_WIDGET_RADIOBUTTON, "color", 49152, "Red"}, {3, VTQ_WIDGET_RADIOBUTTON, "color", 49152, "Red"},
        {5, VTQ_WIDGET_COMBOBOX, "size", 131072, "M"},    {6, VTQ_WIDGET_LISTBOX, "fruits", 0, "Banana"},
        {7, VTQ_WIDGET_PUSHBUTTON, "go", 65536, ""},      {8, VTQ_WIDGET_SIGNATURE, "sig1", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VTQPDFDictEngine& e = form.engine(row.index);
        EXPECT_EQ(e.GetwigetType(), row.type);
        EXPECT_EQ(e.GetFieldNameUTF8(), row.name);
        EXPECT_EQ(e.GetFieldFlag(), row.flags);
        // The buffer starts as zeros, so the text in it ends at a zero for fromUtf16.
        std::vector<unsigned short> value(64, 0);
        e.GetTextUTF16LE(value.data(), 64, 0);
        EXPECT_EQ(fromUtf16(value), row.value);
    }
    EXPECT_STREQ(form.engine(2).GetFieldType(), "Btn") << "from the parent";
    // The index counts within the group from 0: widgets 2 to 4 are members 0 to 2. A widget that
    // is no radio button answers -1.
    EXPECT_EQ(form.engine(2).GetRaidoIndexOfGroup(), 0);
    EXPECT_EQ(form.engine(4).GetRaidoIndexOfGroup(), 2);
    EXPECT_EQ(form.engine(0).GetRaidoIndexOfGroup(), -1);
    EXPECT_EQ(form.engine(5).GetOptionCount(), 3);
    // The selected item is the text shown to the user, Medium, while the field's value above is
    // the stored M. The lambda only turns the string into the vector that fromUtf16 takes.
    EXPECT_EQ(fromUtf16([&] {
                  std::u16string s = form.engine(5).GetSelectedItemWideString();
                  return std::vector<unsigned short>(s.begin(), s.end());
              }()),
              "Medium");

    // Nothing has been changed at this point, so this also shows that saving alone keeps the
    // values.
    const auto lines = mutoolWidgets(form.save("read.pdf"));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "text|name|Ann|off");
    EXPECT_EQ(lines[2], "radiobutton|color|Red|on");
    EXPECT_EQ(lines[5], "combobox|size|M|off");
    EXPECT_EQ(lines[6], "listbox|fruits|Banana|off");
}

// A form that MuPDF made and filled reads as MuPDF reads it, and what the engine fills in then
// reads back the same in MuPDF, qpdf, pdfinfo and pdftotext.
TEST(FieldTree, AFormMadeAndFilledByMuPDFReadsAndFillsAlike)
{
    FixtureFolder folder;
    auto open = openPage(mupdfFilledForm(folder, "mupdf.pdf"));
    std::vector<std::unique_ptr<VTQPDFAnnotation>> widgets;
    // LoadAnnotation hands back an object that the caller owns, and the index is the place in
    // /Annots, which the rows below follow.
    for (int i = 0; i < 9; ++i)
        widgets.emplace_back(VTQPDFAnnotation::LoadAnnotation(open.page.get(), i));
    struct Row {
        vtq_widget_type type;
        const char* name;
        int flags;
        const char* value;
        const char* member;
        int options;
    };
    // The three radio buttons share the value Green and differ in their member name, so the one
    // whose member equals the value is on. The list box row has the value Cherry but the member
    // name Apple, so for a choice field the two are read separately.
    const Row rows[] = {
        {VTQ_WIDGET_TEXTFIELD, "name", 0, "Zo\xC3\xAB \xE4\xB8\xAD", "Off", 0},
        {VTQ_WIDGET_CHECKBOX, "agree", 0, "Yes", "Off", 0},
        {VTQ_WIDGET_RADIOBUTTON, "color", 0xC000, "Green", "Red", 0},
        {VTQ_WIDGET_RADIOBUTTON, "color", 0xC000, "Green", "Green", 0},
        {VTQ_WIDGET_RADIOBUTTON, "color", 0xC000, "Green", "Blue", 0},
        {VTQ_WIDGET_COMBOBOX, "size", 0x20000, "M", "", 3},
        {VTQ_WIDGET_LISTBOX, "fruits", 0, "Cherry", "Apple", 3},
        {VTQ_WIDGET_PUSHBUTTON, "go", 0x10000, "", "Off", 0},
        {VTQ_WIDGET_SIGNATURE, "sig1", 0, "", "Off", 0},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(rows[i].name);
        VTQPDFDictEngine& e = *widgets[i]->GetDictEngine();
        EXPECT_EQ(e.GetwigetType(), rows[i].type);
        EXPECT_EQ(e.GetFieldNameUTF8(), rows[i].name);
        EXPECT_EQ(e.GetFieldFlag(), rows[i].flags);
        std::vector<unsigned short> value(64, 0);
        e.GetTextUTF16LE(value.data(), 64, 0);
        EXPECT_EQ(fromUtf16(value), rows[i].value);
        EXPECT_EQ(e.GetGroupMemberName(), rows[i].member);
        EXPECT_EQ(e.GetOptionCount(), rows[i].options);
    }
    EXPECT_EQ(widgets[3]->GetDictEngine()->GetIsChecked(), 1);
    EXPECT_EQ(widgets[4]->GetDictEngine()->GetIsChecked(), 0);
    // A cast to a reference throws if the widget was loaded as another kind, so these casts also
    // check which class LoadAnnotation chose.
    auto& list = dynamic_cast<VTQPDFWidgetListBox&>(*widgets[6]);
    ASSERT_TRUE(list.GetSelectedItems());
    EXPECT_EQ(list.GetSelectedItems()->count, 1);

    // Filled through the typed widgets, with a calculation and a format on the way.
    auto text = utf16("\xC3\x9Cn\xC3\xAF \xE4\xB8\xAD\xE6\x96\x87");
    auto& name = dynamic_cast<VTQPDFWidgetTextField&>(*widgets[0]);
    // The text mixes accented Latin letters with Chinese ones, which no single-byte encoding can
    // hold together.
    ASSERT_EQ(name.SetText(text.data(), static_cast<int>(text.size())), 1);
    ASSERT_EQ(dynamic_cast<VTQPDFWidgetCheckBox&>(*widgets[1]).SetChecked(0), 1);
    // Blue goes on while Green is the group's value, so this one call has to switch Green off as
    // well; the readings of the saved file check both.
    ASSERT_EQ(dynamic_cast<VTQPDFWidgetRadioButton&>(*widgets[4]).SetChecked(1), 1);
    // Items count from 0, so 2 is the last of the three: it is stored as L and shown as Large.
    ASSERT_EQ(dynamic_cast<VTQPDFWidgetComboBox&>(*widgets[5]).SelectItem(2), 1);
    ASSERT_EQ(list.SelectItem(0), 1);
    auto& size = dynamic_cast<VTQPDFWidget&>(*widgets[5]);
    // A calculation also has to list its field in the form's /CO array, which the end of this test
    // looks at.
    ASSERT_TRUE(size.SetConventionCaculate(ConventionCaculateType_Maximum, {"name", "fruits"}));
    ASSERT_TRUE(size.SetFormSpecialFormat(0));
    // pdftotext reads the drawn appearance and not the value, so the widgets are drawn again once
    // the last value is set.
    for (auto& widget : widgets)
        EXPECT_EQ(dynamic_cast<VTQPDFWidget&>(*widget).UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
    const auto file = folder.file("filled.pdf");
    const std::string json = saveAndJson(*open.doc, folder, "filled.pdf");
    // A radio line repeats the group's value on all three buttons and tells them apart only by on
    // or off at its end.
    const std::vector<std::string> expected = {
        "text|name|\xC3\x9Cn\xC3\xAF \xE4\xB8\xAD\xE6\x96\x87|off", "checkbox|agree|Off|off",
        "radiobutton|color|Blue|off", "radiobutton|color|Blue|off", "radiobutton|color|Blue|on",
        "combobox|size|L|off", "listbox|fruits|Apple|off", "button|go||off", "signature|sig1||off"};
    EXPECT_EQ(mutoolWidgets(file), expected);
    const std::string acroform = qpdfAcroForm(file);
    // A Green left in any widget's appearance state would mean two buttons on in a reader that
    // goes by /AS.
    EXPECT_EQ(acroform.find("\"appearancestate\": \"/Green\""), std::string::npos) << acroform;
    EXPECT_NE(acroform.find("\"appearancestate\": \"/Blue\""), std::string::npos) << acroform;
    const std::string js = runTool({"pdfinfo", "-js", file.string()}).output;
    EXPECT_NE(js.find("AFSimple_Calculate(\"MAX\",new Array(\"name\",\"fruits\"));"), std::string::npos) << js;
    EXPECT_NE(js.find("AFSpecial_Keystroke(0);"), std::string::npos) << js;
    const std::string shown = runTool({"pdftotext", "-layout", file.string(), "-"}).output;
    for (const char* value : {"\xC3\x9Cn\xC3\xAF \xE4\xB8\xAD\xE6\x96\x87", "Large", "Go"})
        EXPECT_NE(shown.find(value), std::string::npos) << value << " in\n" << shown;
    // The calculated field is entered once and by reference: the array's only item has the object
    // number of the combo box itself.
    pdf_obj* co = vtq::fields::entry(vtq::fields::acroForm(open.doc->GetDocument(), false), "CO");
    ASSERT_EQ(vtq::fields::arrayLength(co), 1);
    EXPECT_EQ(vtq::fields::objectNumber(vtq::fields::arrayItem(co, 0)), number(*widgets[5]));
}

TEST(FieldTree, ThreeRadioButtonsToggledEachWayKeepExactlyOneOn)
{
    // Each member on in turn, forwards and back, through both check operations.
    const int orders[][3] = {{2, 3, 4}, {4, 3, 2}, {3, 2, 4}};
    // Three orders times two operations make six runs, and the counter gives the files of each run
    // their own names.
    int round = 0;
    for (const auto& order : orders) {
        for (bool group : {false, true}) {
            // A fresh form for each run, which starts with Red on, so no run profits from what the
            // one before left behind.
            Form form("radio" + std::to_string(round) + ".pdf");
            for (int index : order) {
                auto& e = form.engine(index);
                // Both operations run the same orders and must end in the same file, whether the
                // call goes to the member or to the group.
                ASSERT_EQ(group ? e.SetGroupChecked(1) : e.SetChecked(1), 1);
            }
            // Widgets 2, 3 and 4 are members 0, 1 and 2, so the order {4, 3, 2} ends with last = 0
            // and expects Red.
            const int last = order[2] - 2;
            const std::string names[] = {"Red", "Green", "Blue"};
            const auto file = form.save("radio-out" + std::to_string(round++) + ".pdf");
            const auto states = radioStates(file);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(states[k], k == last ? names[k] : "Off") << "kid " << k << " after " << order[2];
            // The choice is stored twice, as the group's /V and as the kids' /AS. Both are
            // checked, because readers differ in which of them they follow.
            const std::string group_ = objectJson(file, kRadioGroupObject);
            EXPECT_NE(group_.find("\"/V\": \"/" + names[last] + "\""), std::string::npos) << group_;
            const auto lines = mutoolWidgets(file);
            ASSERT_EQ(lines.size(), 9u);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(lines[2 + k], "radiobutton|color|" + names[last] + "|" + (k == last ? "on" : "off"));
            const std::string acroform = qpdfAcroForm(file);
            for (int k = 0; k < 3; ++k) {
                // Counting the hits, rather than looking for one, also catches a state that shows
                // up on a second widget. The search goes on one character after each hit until
                // nothing is left.
                size_t count = 0;
                for (size_t at = acroform.find("\"appearancestate\": \"/" + names[k] + "\"");
                     at != std::string::npos; at = acroform.find("\"appearancestate\": \"/" + names[k] + "\"", at + 1))
                    ++count;
                EXPECT_EQ(count, k == last ? 1u : 0u) << "qpdf's acroform view of " << names[k];
            }
            const auto marks = radioMarks(form.folder, file);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(marks[k], k == last) << "render of kid " << k;
        }
    }
}

// Radio buttons made as the kit makes them (no appearance yet, all of one name) each bring an on
// state of their own to the group, so one value turns one member on, also when another reader
// toggles them.
TEST(FieldTree, NewRadioButtonsOfOneNameKeepOneMemberOnInEveryReader)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "new.pdf"));
    std::vector<std::unique_ptr<VTQPDFWidgetRadioButton>> radios;
    std::vector<std::string> members;
    for (int i = 0; i < 3; ++i) {
        // Here the name is set before the button is registered, so it joins its group while it is
        // being added. The later tests name their buttons after that step, which takes another
        // path to the same group.
        auto radio = std::make_unique<VTQPDFWidgetRadioButton>(open.doc.get());
        radio->SetWidgetCheckStyle(VTQ_CHECK_CIRCLE);
        radio->SetWidgetBorderRGBColor(0, 0, 0);
        radio->SetChecked(0);
        radio->SetFieldName("color");
        // The centres fall on x = 30, 60 and 90 at height 200, the points that radioMarks samples.
        radio->SetRect(_VTQ_RECT{20.f + 30 * i, 190, 40.f + 30 * i, 210});
        ASSERT_EQ(radio->AddToPage(open.page.get()), 1);
        ASSERT_EQ(radio->AddToAcroFormFields(), 1);
        ASSERT_EQ(radio->UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
        radios.push_back(std::move(radio));
    }
    // The names are read after all three have joined, since joining a group can give a button
    // another on state. Each is compared with the ones gathered before it, so a duplicate fails at
    // the second button that carries it.
    for (auto& radio : radios) {
        const std::string member = radio->GetGroupMemberName();
        EXPECT_NE(member, "Off");
        EXPECT_EQ(std::count(members.begin(), members.end(), member), 0) << member << " is taken";
        members.push_back(member);
    }
    int round = 0;
    // The order moves forward, wraps round to the first, and comes back to 2, so a member that was
    // on and went off is switched on a second time.
    for (int on : {1, 2, 0, 2}) {
        SCOPED_TRACE(on);
        ASSERT_EQ(radios[on]->SetChecked(1), 1);
        const auto file = folder.file("toggled" + std::to_string(round++) + ".pdf");
        saveAndJson(*open.doc, folder, file.filename().string());
        const auto lines = mutoolWidgets(file);
        ASSERT_EQ(lines.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(lines[k], "radiobutton|color|" + members[on] + "|" + (k == on ? "on" : "off"));
        const std::string acroform = qpdfAcroForm(file);
        // Three buttons with exactly two Off states leave room for one on state, which the next
        // check then names.
        size_t off = 0;
        for (size_t at = acroform.find("\"appearancestate\": \"/Off\""); at != std::string::npos;
             at = acroform.find("\"appearancestate\": \"/Off\"", at + 1))
            ++off;
        EXPECT_EQ(off, 2u) << acroform;
        EXPECT_NE(acroform.find("\"appearancestate\": \"/" + members[on] + "\""), std::string::npos);
        const auto marks = radioMarks(folder, file);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(marks[k], k == on) << "render of member " << k;
        // The click goes to the next button round the ring: with 2 on, (2 + 1) % 3 clicks 0. It is
        // therefore a button that is off, and MuPDF must switch the current one off by itself.
        const int clicked = (on + 1) % 3;
        const auto states = statesAfterMuPDFToggles(file, clicked);
        ASSERT_EQ(states.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(states[k], k == clicked ? members[k] : std::string("Off")) << "MuPDF clicked " << clicked;
    }
}

// A copy of a member (same name, same looks) joins the group under an on state of its own.
TEST(FieldTree, ACopiedRadioButtonJoinsItsGroupUnderAnOnStateOfItsOwn)
{
    Form form;
    auto& green = dynamic_cast<VTQPDFWidgetRadioButton&>(*form.widgets[3]);
    // The copy starts with Green's own on state. Left so, choosing either button would turn both
    // on in a reader that goes by the name, so joining has to give the copy another.
    VTQPDFWidgetRadioButton copy(green);
    copy.SetRect(_VTQ_RECT{110, 190, 130, 210});
    // The page comes first and the form's fields second; the group is joined by the time both
    // calls are done, and the source must still be called Green.
    ASSERT_EQ(copy.AddToPage(form.open.page.get()), 1);
    ASSERT_EQ(copy.AddToAcroFormFields(), 1);
    EXPECT_EQ(green.GetGroupMemberName(), "Green");
    const std::string member = copy.GetGroupMemberName();
    for (const char* taken : {"Red", "Green", "Blue", "Off"})
        EXPECT_NE(member, taken);
    // The copy hangs under the existing group object, not under a second field that happens to
    // have the same name.
    EXPECT_EQ(vtq::fields::objectNumber(vtq::fields::parentDict(copy.GetDict())), kRadioGroupObject);
    ASSERT_EQ(copy.SetChecked(1), 1);
    const auto file = form.save("copied.pdf");
    const auto lines = mutoolWidgets(file);
    ASSERT_EQ(lines.size(), 10u);
    // The three old members report the copy's name as the value and are off: the value changed for
    // the group as a whole.
    for (int k : {2, 3, 4})
        EXPECT_EQ(lines[k], "radiobutton|color|" + member + "|off");
    EXPECT_EQ(lines[9], "radiobutton|color|" + member + "|on");
    // Green is widget 3 and the copy, added last, is widget 9. MuPDF decides by the names alone
    // which buttons go off.
    const auto states = statesAfterMuPDFToggles(file, 3);
    ASSERT_EQ(states.size(), 10u);
    EXPECT_EQ(states[3], "Green");
    EXPECT_EQ(states[9], "Off") << "the copy goes off when its source is clicked";
}

TEST(FieldTree, TurningTheCheckedMemberOffClearsTheGroupValue)
{
    Form form;
    ASSERT_EQ(form.engine(3).SetChecked(0), 1) << "Green is off already: the value stays";
    // Red is the member that is on, so switching Green off must not clear the group's value. Only
    // switching off the checked member does that.
    EXPECT_EQ(form.engine(2).GetIsChecked(), 1);
    ASSERT_EQ(form.engine(2).SetChecked(0), 1);
    EXPECT_EQ(form.engine(2).GetIsChecked(), 0);
    const auto file = form.save("off.pdf");
    EXPECT_EQ(radioStates(file), (std::vector<std::string>{"Off", "Off", "Off"}));
    // The group keeps a value, the name Off, rather than losing its /V entry.
    EXPECT_NE(objectJson(file, kRadioGroupObject).find("\"/V\": \"/Off\""), std::string::npos);
    // Switching off a member of a group with nothing on still reports success, and the check box
    // after it works on its own, apart from the radio group.
    ASSERT_EQ(form.engine(4).SetGroupChecked(0), 1);
    EXPECT_EQ(form.engine(1).SetChecked(1), 1);
    EXPECT_EQ(form.engine(1).GetIsChecked(), 1);
}

TEST(FieldTree, RadiosInUnisonKeepEqualOnStatesTogether)
{
    FixtureFolder folder;
    // The objects count from 5: the field is 5, its kids are 6 to 8, and 9 is one empty appearance
    // that all their states share. Only the state names matter to this test, not the looks.
    const std::string w = "/Type /Annot /Subtype /Widget /P 3 0 R /Parent 5 0 R ";
    auto ap = [](const char* on) { return std::string("/AP << /N << /") + on + " 9 0 R /Off 9 0 R >> >>"; };
    // The second flag, 0x2000000, is the PDF flag for radios in unison: kids with the same on
    // state go on and off together. Kid 1 starts on under B, while kids 0 and 2 are off and share
    // A.
    auto open = openPage(annotPdf(
        folder, "unison.pdf",
        {"<< /FT /Btn /Ff " + std::to_string(0x8000 | 0x2000000) + " /T (u) /Kids [6 0 R 7 0 R 8 0 R] >>",
         "<< " + w + ap("A") + " /AS /Off /Rect [0 0 10 10] >>", "<< " + w + ap("B") + " /AS /B /Rect [20 0 30 10] >>",
         "<< " + w + ap("A") + " /AS /Off /Rect [40 0 50 10] >>",
         streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "")},
        "6 0 R 7 0 R 8 0 R", "/AcroForm << /Fields [5 0 R] >>"));
    std::unique_ptr<VTQPDFAnnotation> first(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    ASSERT_EQ(first->GetDictEngine()->SetChecked(1), 1);
    // Switching kid 0 on selects A, so kid 2 follows and kid 1 goes off, hence i != 1. The kids
    // are loaded anew, so the answer comes from the document and not from the object that made the
    // change.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<VTQPDFAnnotation> kid(VTQPDFAnnotation::LoadAnnotation(open.page.get(), i));
        EXPECT_EQ(kid->GetDictEngine()->GetIsChecked(), i != 1) << i;
    }
}

TEST(FieldTree, NamesAreWrittenAsTextStrings)
{
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(text);
        // Each text gets a fresh form, so a name left from the round before cannot make this one
        // pass.
        Form form;
        ASSERT_EQ(form.engine(0).SetFieldName(text.c_str()), 1);
        EXPECT_EQ(form.engine(0).GetFieldNameUTF8(), text);
        std::vector<unsigned short> buffer(64, 0);
        EXPECT_GT(form.engine(0).GetFieldName(buffer.data(), 64), 2);
        EXPECT_EQ(fromUtf16(buffer), text);
        const auto file = form.save("names.pdf");
        // In its JSON, qpdf puts u: before a string it has decoded as Unicode text, so this checks
        // the encoding of /T as well as its content. Object 5 is the first field of the form.
        EXPECT_NE(objectJson(file, 5).find("\"/T\": \"u:" + text + "\""), std::string::npos) << objectJson(file, 5);
        EXPECT_EQ(mutoolWidgets(file).at(0), "text|" + text + "|Ann|off");
    }
}

TEST(FieldTree, FlagBitsFollowTheTable)
{
    Form form;
    VTQPDFDictEngine& text = form.engine(0);
    // 0x3 has two bits set and is refused. 0x8 is a single bit but is refused too, so one set bit
    // is not enough. Neither call may leave a trace in the flags.
    EXPECT_EQ(text.SetFieldFlagOfOneBit(0x3, 1), 0);
    EXPECT_EQ(text.SetFieldFlagOfOneBit(0x8, 1), 0);
    EXPECT_EQ(text.GetFieldFlag(), 0);
    EXPECT_EQ(text.SetFieldFlagOfOneBit(0x1000000, 1), 1);
    EXPECT_EQ(text.GetFieldFlag(), 0x1000000);
    // The position counts from 0, and a number without exactly one bit gives -1: 6 is binary 110,
    // two bits. The top bit makes the int negative and must still be found, at 31.
    EXPECT_EQ(checkPositionOf1(1), 0);
    EXPECT_EQ(checkPositionOf1(static_cast<int>(0x80000000u)), 31);
    EXPECT_EQ(checkPositionOf1(0), -1);
    EXPECT_EQ(checkPositionOf1(6), -1);
    // This flag is stored the other way round: scrolling is on while bit 0x800000 is clear, so
    // setting it to 0 sets the bit.
    EXPECT_EQ(text.GetScrollFlag(), 1);
    EXPECT_EQ(text.SetScrollFlag(0), 1);
    EXPECT_EQ(text.GetFieldFlag() & 0x800000, 0x800000);
    EXPECT_EQ(text.SetRequiredFlag(0), 0) << "not required: nothing written";
    EXPECT_EQ(text.SetRequiredFlag(1), 1);
    // Setting a flag that is already set reports success, whereas clearing one that is already
    // clear reports 0. A caller cannot read that 0 as an error.
    EXPECT_EQ(text.SetRequiredFlag(1), 1);
    EXPECT_EQ(text.GetRequiredFlag(), 1);

    // A kid writes its parent's flags.
    VTQPDFDictEngine& kid = form.engine(3);
    // The write through widget 3 is read through widget 2, its sibling, and the kid gets no /Ff
    // entry of its own, which would hide the parent's flags from then on.
    ASSERT_EQ(kid.SetSelcetSameNameFlag(1), 1);
    EXPECT_EQ(form.engine(2).GetSelcetSameNameFlag(), 1);
    EXPECT_EQ(vtq::fields::entry(form.widgets[3]->GetDict(), "Ff"), nullptr);
}

namespace {

// A radio button made as the kit makes one: registered in the form before it has a name, then
// drawn, then named.
std::unique_ptr<VTQPDFWidgetRadioButton> kitRadio(OpenPage& open, int i)
{
    auto radio = std::make_unique<VTQPDFWidgetRadioButton>(open.doc.get());
    radio->SetWidgetCheckStyle(VTQ_CHECK_CIRCLE);
    radio->SetWidgetBorderRGBColor(0, 0, 0);
    radio->SetChecked(0);
    // The checks here are EXPECT because an ASSERT returns without a value, which a function that
    // returns the button cannot do.
    EXPECT_EQ(radio->AddToAcroFormFields(), 1);
    radio->SetRect(_VTQ_RECT{20.f + 30 * i, 190, 40.f + 30 * i, 210});
    EXPECT_EQ(radio->AddToPage(open.page.get()), 1);
    // The appearance is drawn while the button has no name yet, so its on state exists before it
    // joins a group and may have to be renamed when it does.
    EXPECT_EQ(radio->UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
    return radio;
}

// pdftk's fields of a file, one line each: "name|value|state,state,..." with the states sorted.
std::vector<std::string> pdftkFields(const std::filesystem::path& file)
{
    // The lines are folded into one string per field as they come. The # marks where the states
    // begin; it serves only the sorting below and does not stay in the result.
    std::vector<std::string> fields;
    std::istringstream lines(runTool({"pdftk", file.string(), "dump_data_fields_utf8"}).output);
    for (std::string line; std::getline(lines, line);) {
        auto value = [&](const char* key) {
            return line.rfind(key, 0) == 0 ? line.substr(std::strlen(key)) : std::string();
        };
        // Three dashes open the record of a field. Lines before the first of them belong to no
        // field and are skipped.
        if (line == "---")
            fields.emplace_back();
        else if (fields.empty())
            continue;
        else if (line.rfind("FieldName: ", 0) == 0)
            fields.back() = value("FieldName: ") + fields.back();
        else if (line.rfind("FieldValue: ", 0) == 0)
            fields.back() += "|" + value("FieldValue: ");
        else if (line.rfind("FieldStateOption: ", 0) == 0)
            fields.back() += (fields.back().find('#') == std::string::npos ? "|#" : ",") + value("FieldStateOption: ");
    }
    // The states are sorted so that the tests need not depend on the order pdftk lists them in.
    // For example G|R3|#R3,Off,R1 becomes G|R3|Off,R1,R3. A field without states, such as a text
    // field, stays as it is.
    for (auto& field : fields) {
        const size_t at = field.find("|#");
        if (at == std::string::npos)
            continue;
        std::vector<std::string> states;
        std::istringstream list(field.substr(at + 2));
        for (std::string state; std::getline(list, state, ',');)
            states.push_back(state);
        std::sort(states.begin(), states.end());
        // This cuts behind the bar and takes the # and the unsorted states away; the bar stays as
        // the separator for what is appended next.
        field.erase(at + 1);
        for (size_t i = 0; i < states.size(); ++i)
            field += (i ? "," : "") + states[i];
    }
    return fields;
}

}  // namespace

// Named after they were registered, as the form tools name them, radio buttons of one name become
// the kids of one field, each under an on state of its own: its export value, else a new one.
TEST(FieldTree, RadioButtonsNamedAfterRegistrationJoinOneFieldWithDistinctOnStates)
{
    const struct {
        const char* name;
        std::vector<std::string> exportValues;  // empty: none given
        std::vector<std::string> states;        // the members' on states, in page order
    } cases[] = {
        {"export values", {"Radio1", "Radio2", "Radio3"}, {"Radio1", "Radio2", "Radio3"}},
        {"no export values", {}, {"Yes", "Choice1", "Choice2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto open = openPage(blankPage(folder, "blank.pdf"));
        std::vector<std::unique_ptr<VTQPDFWidgetRadioButton>> radios;
        for (int i = 0; i < 3; ++i) {
            radios.push_back(kitRadio(open, i));
            // The button is already in the form without a name, so this call moves it: the first
            // one founds the field and the next two join it.
            ASSERT_EQ(radios.back()->SetGroupName("Group1"), 1);
            if (!c.exportValues.empty()) {
                ASSERT_EQ(radios.back()->SetGroupMemberName(c.exportValues[size_t(i)].c_str()), 1);
            }
        }
        // Read only when all three are in the group. Without export values the first keeps Yes,
        // and the later two, whose Yes is taken, get Choice1 and Choice2.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radios[size_t(i)]->GetOnStateName(), c.states[size_t(i)]) << i;
        for (int chosen : {1, 0, 2}) {
            SCOPED_TRACE(chosen);
            ASSERT_EQ(radios[size_t(chosen)]->SetChecked(1), 1);
            const auto file = folder.file("chosen" + std::to_string(chosen) + ".pdf");
            saveAndJson(*open.doc, folder, file.filename().string());
            const std::string value = c.states[size_t(chosen)];
            // pdftk lists the field once, with its value and every member's state.
            const auto fields = pdftkFields(file);
            ASSERT_EQ(fields.size(), 1u) << "one field of one name";
            // The text Group1| is 7 characters long, so the search starts behind the first bar and
            // finds the second. Group1|Radio2|Off,... is cut to Group1|Radio2, the name and the
            // value without the states.
            EXPECT_EQ(fields[0].substr(0, fields[0].find('|', 7)), "Group1|" + value);
            for (const auto& s : c.states)
                EXPECT_NE(fields[0].find(s), std::string::npos) << fields[0];
            const auto lines = mutoolWidgets(file);
            ASSERT_EQ(lines.size(), 3u);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(lines[size_t(k)], "radiobutton|Group1|" + value + "|" + (k == chosen ? "on" : "off"));
            const auto marks = radioMarks(folder, file);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(marks[size_t(k)], k == chosen) << "render of member " << k;
            // MuPDF's own click on another member turns the chosen one off.
            const int clicked = (chosen + 1) % 3;
            // The click works on the saved file only, so the engine's next choice still starts
            // from the button chosen here.
            const auto states = statesAfterMuPDFToggles(file, clicked);
            ASSERT_EQ(states.size(), 3u);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(states[size_t(k)], k == clicked ? c.states[size_t(k)] : std::string("Off"));
        }
    }
}

// A member renamed to a name no field has leaves for a field of its own; renamed back it joins
// again. Taken off its page it leaves its group too, and a group left with one member gives way to
// it; put back, it joins again.
TEST(FieldTree, RadioButtonsLeaveAndJoinGroupsByNameAndWithTheirPage)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "blank.pdf"));
    std::vector<std::unique_ptr<VTQPDFWidgetRadioButton>> radios;
    for (int i = 0; i < 3; ++i) {
        radios.push_back(kitRadio(open, i));
        ASSERT_EQ(radios.back()->SetGroupName("Group1"), 1);
        ASSERT_EQ(radios.back()->SetGroupMemberName(("Radio" + std::to_string(i + 1)).c_str()), 1);
    }
    // The third button is the one that will leave, so the test sees what happens to the group's
    // value when its holder goes.
    ASSERT_EQ(radios[2]->SetChecked(1), 1);
    auto fieldsOf = [&](const std::string& name) {
        const auto file = folder.file(name);
        saveAndJson(*open.doc, folder, name);
        return pdftkFields(file);
    };

    ASSERT_EQ(radios[2]->SetGroupName("Other"), 1);
    EXPECT_EQ(fieldsOf("out.pdf"), (std::vector<std::string>{"Group1|Off|Off,Radio1,Radio2", "Other|Radio3|Off,Radio3"}))
        << "the chosen one took its choice along";
    // Coming back brings the choice along as well: the group had no member on, and Radio3 becomes
    // its value again.
    ASSERT_EQ(radios[2]->SetGroupName("Group1"), 1);
    EXPECT_EQ(fieldsOf("back.pdf"), (std::vector<std::string>{"Group1|Radio3|Off,Radio1,Radio2,Radio3"}));

    // The choice moves to the first button before the others are taken away, so its value must
    // survive both removals.
    ASSERT_EQ(radios[0]->SetChecked(1), 1);
    ASSERT_EQ(radios[1]->RemoveFromPage(), 1);
    EXPECT_EQ(fieldsOf("two.pdf"), (std::vector<std::string>{"Group1|Radio1|Off,Radio1,Radio3"}));
    ASSERT_EQ(radios[2]->RemoveFromPage(), 1);
    EXPECT_EQ(fieldsOf("one.pdf"), (std::vector<std::string>{"Group1|Radio1|Off,Radio1"}));

    // Both calls are needed to put a button back, the page and then the form's fields. Neither the
    // group name nor the member name is set again, so the buttons must have kept both.
    for (int i : {1, 2}) {
        ASSERT_EQ(radios[size_t(i)]->AddToPage(open.page.get()), 1);
        ASSERT_EQ(radios[size_t(i)]->AddToAcroFormFields(), 1);
    }
    EXPECT_EQ(fieldsOf("again.pdf"), (std::vector<std::string>{"Group1|Radio1|Off,Radio1,Radio2,Radio3"}));
    // The fields alone would not show a widget listed twice or missing on the page; this count
    // does.
    EXPECT_EQ(mutoolWidgets(folder.file("again.pdf")).size(), 3u);
}

// The state of the field tree taken before a regrouping puts it back as it was, in every reader,
// and the state taken after puts the regrouping back again.
TEST(FieldTree, AFieldTreeStateTakesARegroupingBackAndForth)
{
    // The cases differ in what becomes of the group that is left and the one that is entered: it
    // shrinks, gives way, grows, or is made new by the move.
    const struct {
        const char* name;
        std::vector<std::string> groups;  // each button's name, in page order
        int moved;
        const char* to;
    } cases[] = {
        {"out of a group of three", {"Group1", "Group1", "Group1"}, 2, "Other"},
        {"out of a group of two, which gives way", {"Group1", "Group1", "Other"}, 0, "Lone"},
        {"into a group from one of two", {"Group1", "Group1", "Other"}, 1, "Other"},
        {"a field of its own into another", {"Group1", "Group1", "Other"}, 2, "Group1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto open = openPage(blankPage(folder, "blank.pdf"));
        std::vector<std::unique_ptr<VTQPDFWidgetRadioButton>> radios;
        for (int i = 0; i < 3; ++i) {
            radios.push_back(kitRadio(open, i));
            ASSERT_EQ(radios.back()->SetGroupName(c.groups[size_t(i)].c_str()), 1);
            ASSERT_EQ(radios.back()->SetGroupMemberName(("Radio" + std::to_string(i + 1)).c_str()), 1);
        }
        // The second button is on throughout. In the third case it is also the one that moves, so
        // the value has to travel and come back with it.
        ASSERT_EQ(radios[1]->SetChecked(1), 1);
        int round = 0;
        // One list holds pdftk's fields followed by mutool's widgets, so a comparison covers the
        // tree of fields and what stands on the page together.
        auto read = [&] {
            const std::string name = "state" + std::to_string(round++) + ".pdf";
            saveAndJson(*open.doc, folder, name);
            auto lines = pdftkFields(folder.file(name));
            for (const auto& widget : mutoolWidgets(folder.file(name)))
                lines.push_back(widget);
            return lines;
        };
        VTQPDFWidgetRadioButton& moved = *radios[size_t(c.moved)];
        // The state is given both names, the group the button leaves and the one it enters,
        // because the move changes both. It must be taken before the move.
        const VTQPDFFieldState before =
            VTQPDFFieldState::CaptureFieldTree(&moved, {c.groups[size_t(c.moved)], c.to});
        ASSERT_FALSE(before.IsEmpty());
        const auto original = read();
        ASSERT_EQ(moved.SetGroupName(c.to), 1);
        // Taken after the move and before the first restore, while the regrouping is in place.
        const VTQPDFFieldState after = before.CaptureAgain(&moved);
        const auto regrouped = read();
        // Guards the checks that follow: if the move changed nothing, undo and redo would match
        // without having done anything.
        ASSERT_NE(regrouped, original);
        ASSERT_EQ(before.Restore(&moved), 1);
        EXPECT_EQ(read(), original) << "undone";
        ASSERT_EQ(after.Restore(&moved), 1);
        EXPECT_EQ(read(), regrouped) << "redone";
    }
}

// A member whose group an undo put back leaves it as any member does: its choice goes with it.
TEST(FieldTree, AMemberOfAGroupPutBackLeavesItWithItsChoice)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "blank.pdf"));
    std::vector<std::unique_ptr<VTQPDFWidgetRadioButton>> radios;
    for (int i = 0; i < 2; ++i) {
        radios.push_back(kitRadio(open, i));
        ASSERT_EQ(radios.back()->SetGroupName("Group1"), 1);
        ASSERT_EQ(radios.back()->SetGroupMemberName(("Radio" + std::to_string(i + 1)).c_str()), 1);
    }
    ASSERT_EQ(radios[0]->SetChecked(1), 1);
    // The state is taken through the second button, yet it must put back the group as a whole, the
    // first button included.
    const VTQPDFFieldState before = VTQPDFFieldState::CaptureFieldTree(radios[1].get(), {"Group1", "Other"});
    ASSERT_EQ(radios[1]->SetGroupName("Other"), 1);
    ASSERT_EQ(before.Restore(radios[1].get()), 1);
    // Now the other button leaves, the one that is on and that the restore was not called for. It
    // has to be a full member of the restored group again for its choice to go with it.
    ASSERT_EQ(radios[0]->SetGroupName("Alone"), 1);
    saveAndJson(*open.doc, folder, "left.pdf");
    // Group1 is left with one member that is off, and the value Radio1 has gone to the new field.
    EXPECT_EQ(pdftkFields(folder.file("left.pdf")),
              (std::vector<std::string>{"Group1|Off|Off,Radio2", "Alone|Radio1|Off,Radio1"}));
}

// A signed field's /V is its signature dictionary, which the signature's byte ranges and the
// catalog's /Perms name by its object number: the state of the field, and the state of its tree,
// put back that object, not a copy of it. A value kept in an object of its own that is no
// dictionary (a text) is still copied, so that an edit of that object cannot change the undo.
TEST(FieldTree, AStatePutsBackASignedFieldsSignatureDictionaryItself)
{
    FixtureFolder folder;
    // Objects 5 and 7 are the signature field and the text field; 6 and 8 are their values, kept
    // apart. Object 6 is named twice, by the field's /V and by /DocMDP, so a copy would leave the
    // two pointing at different objects.
    const auto file = annotPdf(folder, "signed.pdf",
                               {"<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /V 6 0 R /F 132 "
                                "/Rect [20 200 220 250] /P 3 0 R >>",
                                "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
                                "/ByteRange [0 10 20 10] /Contents <00> >>",
                                "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V 8 0 R /Rect [20 100 220 130] "
                                "/P 3 0 R >>",
                                "(Ann)"},
                               "5 0 R 7 0 R", "/AcroForm << /Fields [5 0 R 7 0 R] /SigFlags 3 >> /Perms << /DocMDP 6 0 R >>");
    auto open = openPage(file);
    fz_context* ctx = vtq::ctx();
    // Both ways of taking a state run through the same steps, so the rule about the signature
    // dictionary holds for one field and for the tree alike.
    const struct {
        const char* name;
        std::function<VTQPDFFieldState(const VTQPDFAnnotation*)> capture;
    } cases[] = {
        {"field state", [](const VTQPDFAnnotation* a) { return VTQPDFFieldState::Capture(a); }},
        {"field tree state", [](const VTQPDFAnnotation* a) { return VTQPDFFieldState::CaptureFieldTree(a, {"Approval"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VTQPDFAnnotation> field(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
        ASSERT_TRUE(field);
        const VTQPDFFieldState before = c.capture(field.get());
        ASSERT_FALSE(before.IsEmpty());
        // The entry is removed straight from the dictionary. Object 6 stays in the document, so
        // the restore can refer to it again.
        pdf_dict_del(ctx, field->GetDict(), PDF_NAME(V));
        ASSERT_EQ(before.Restore(field.get()), 1);
        // pdf_dict_get returns the reference without following it, so the next check can tell a
        // reference from a copy. The result is borrowed and must not be dropped.
        pdf_obj* value = pdf_dict_get(ctx, field->GetDict(), PDF_NAME(V));
        ASSERT_TRUE(pdf_is_indirect(ctx, value)) << "a copy in place of the signature dictionary";
        EXPECT_EQ(pdf_to_num(ctx, value), 6);
        // A state taken now equals the first one, so the restore left no other difference behind
        // in what a state holds.
        EXPECT_EQ(c.capture(field.get()), before);
    }

    std::unique_ptr<VTQPDFAnnotation> text(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 1));
    ASSERT_TRUE(text);
    const VTQPDFFieldState typed = VTQPDFFieldState::Capture(text.get());
    pdf_obj* edited = pdf_new_text_string(ctx, "Bob");
    // The document keeps its own reference to the new object, so ours is dropped on the next line.
    // Object 8 now reads Bob, and the field still points at it.
    pdf_update_object(ctx, open.doc->GetDocument(), 8, edited);
    pdf_drop_obj(ctx, edited);
    ASSERT_EQ(typed.Restore(text.get()), 1);
    pdf_obj* restored = pdf_dict_get(ctx, text->GetDict(), PDF_NAME(V));
    // The restored value stands in the field itself. A reference to object 8 would pass through to
    // Bob, the edit made after the state was taken.
    EXPECT_FALSE(pdf_is_indirect(ctx, restored));
    EXPECT_STREQ(pdf_to_text_string(ctx, restored), "Ann");
}
