// Form widgets: created, styled, filled, copied and reset, checked in the saved form as qpdf
// reads it; and the widgets' own drawing.
#include "AnnotationTestSupport.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFAnnotationPainting.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "page/TPDFPage.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>

using namespace kittest;
using orlo::test::FixtureFolder;

namespace {

// The form's fields as qpdf reads them, by full name.
std::map<QString, QJsonObject> formFields(const std::filesystem::path& file)
{
    // qpdf limits its output to the form. If the tool fails or prints no JSON, each step of the
    // parsing yields an empty object, so the map is empty and callers notice by the missing names.
    const auto result = orlo::test::runTool({"qpdf", "--json=2", "--json-key=acroform", file.string()});
    std::map<QString, QJsonObject> fields;
    const QJsonObject form =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object().value("acroform").toObject();
    // Fields with the same full name share one entry, the later replacing the earlier.
    for (const auto& field : form.value("fields").toArray())
        fields[field.toObject().value("fullname").toString()] = field.toObject();
    return fields;
}

// Returns the type it was given, so callers keep access to the setters of the concrete widget. The
// widget joins the page first and gets its bounds after that.
template <class T>
std::shared_ptr<T> placed(BlankDocument& file, std::shared_ptr<T> widget, const QRectF& bounds)
{
    file.page->addAnnotation(widget);
    widget->setBounds(bounds);
    return widget;
}

// Takes off the two characters qpdf puts before a string. A missing key gives an empty string too,
// so compare with "" only where the two need not be told apart.
QString entry(const QJsonObject& dict, const char* key) { return dict.value(key).toString().mid(2); }

}  // namespace

// Builds one widget of each kind through the setters, saves once, and then checks the result from
// two sides: the form as qpdf lists it, for types, flags and values, and the widgets' own
// dictionaries, for colours, caption, action and options.
TEST(AnnotationWidget, EveryKindIsCreatedPlacedAndSaved)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto push = std::make_shared<TPDFButtonWidgetAnnotation>();
    // The number picks the kind of button: 0 is a push button, 1 a radio button and 2 a check box.
    ASSERT_TRUE(push->initWithDocument(file.document, 0));
    placed(file, push, QRectF(50, 700, 100, 30));
    push->setFieldName("go");
    push->setCaption("Go");
    push->setToolTips("Press to go");
    // Half transparent on purpose: the file has room for three colour numbers only, and the check
    // below expects plain 1, 0, 0.
    push->setBorderColor(QColor(255, 0, 0, 128));
    push->setBackgroundColor(QColor(255, 255, 0));
    push->setAction(std::make_shared<TPDFURLAction>(QString("https://example.org/")));

    auto check = std::make_shared<TPDFButtonWidgetAnnotation>();
    ASSERT_TRUE(check->initWithDocument(file.document, 2));
    placed(file, check, QRectF(50, 650, 20, 20));
    check->setFieldName("agree");
    check->setState(1);

    std::vector<std::shared_ptr<TPDFButtonWidgetAnnotation>> radios;
    for (int i = 0; i < 2; ++i) {
        auto radio = std::make_shared<TPDFButtonWidgetAnnotation>();
        ASSERT_TRUE(radio->initWithDocument(file.document, 1));
        // Both buttons get the same name, which makes them one group. Here the name is set before
        // the button joins the page, unlike with the other widgets.
        radio->setFieldName("size");
        placed(file, radio, QRectF(50 + 30 * i, 600, 20, 20));
        radios.push_back(radio);
    }

    auto text = std::make_shared<TPDFTextWidgetAnnotation>();
    ASSERT_TRUE(text->initWithDocument(file.document));
    placed(file, text, QRectF(50, 550, 200, 24));
    text->setFieldName("name");
    text->setStringValue("Ada");
    // Centre in the kit's numbering; the form check below expects it as quadding 1.
    text->setAlignment(2);
    // No font was set, so 14 points and black are what a new text field starts with.
    EXPECT_EQ(text->font().pointSizeF(), 14);
    EXPECT_EQ(text->fontColor(), QColor(0, 0, 0));

    auto list = std::make_shared<TPDFChoiceWidgetAnnotation>();
    // True makes a list box and false, further down, a combo box.
    ASSERT_TRUE(list->initWithDocument(file.document, true));
    placed(file, list, QRectF(50, 450, 100, 60));
    list->setFieldName("fruit");
    list->setChoices({"apple", "pear", "plum"});
    // Indexes count from 0, so this selects "pear", and the saved value below must be that text.
    list->setSelectItemAtIndex(1);

    auto combo = std::make_shared<TPDFChoiceWidgetAnnotation>();
    ASSERT_TRUE(combo->initWithDocument(file.document, false));
    placed(file, combo, QRectF(50, 400, 100, 24));
    combo->setFieldName("colour");
    // Each option has an export value first and the shown text second. The saved value of a
    // selection is the export value: "g" and not "Green".
    combo->setItems(std::vector<std::shared_ptr<TPDFChoiceWidgetItem>>{
        std::make_shared<TPDFChoiceWidgetItem>(TPDFChoiceWidgetItem{QString("r"), QString("Red")}),
        std::make_shared<TPDFChoiceWidgetItem>(TPDFChoiceWidgetItem{QString("g"), QString("Green")})});
    combo->setSelectItemAtIndex(1);

    for (const auto& w : std::vector<std::shared_ptr<TPDFWidgetAnnotation>>{push, check, radios[0], text, list, combo})
        w->updateAppearanceStream();
    // Lowered after all the setup, so that only the radio button's new state can raise it again.
    file.document->setIsNewModified(false);
    radios[1]->setState(1);
    // Filling in a form asks for a save.
    EXPECT_TRUE(file.document->isNewModified());

    const auto annots = file.save();
    // Reads the file that save() has just written.
    const auto fields = formFields(file.folder.file("out.pdf"));

    const struct {
        const char* name;
        const char* type;
        // Bits that must be set in the field flags: 0x10000 marks a push button, 0x8000 a radio
        // button and 0x20000 a combo box. Zero asks for nothing, so such rows do not check the
        // flags.
        int flagsSet;
        std::function<void(const QJsonObject&)> check;
    } cases[] = {
        {"go", "/Btn", 0x10000,
         [](const QJsonObject& f) { EXPECT_EQ(f.value("alternativename").toString(), "Press to go"); }},
        {"agree", "/Btn", 0, [](const QJsonObject& f) {
             // A checked box has the name of its on state as value. The test only asks that it is
             // not /Off, so that name may change.
             EXPECT_TRUE(f.value("ischeckbox").toBool());
             EXPECT_NE(f.value("value").toString(), "/Off");
         }},
        {"size", "/Btn", 0x8000, [](const QJsonObject& f) { EXPECT_TRUE(f.value("isradiobutton").toBool()); }},
        {"name", "/Tx", 0, [](const QJsonObject& f) {
             EXPECT_EQ(f.value("value").toString(), "u:Ada");
             EXPECT_EQ(f.value("quadding").toInt(), 1);
         }},
        {"fruit", "/Ch", 0, [](const QJsonObject& f) {
             EXPECT_EQ(f.value("value").toString(), "u:pear");
         }},
        {"colour", "/Ch", 0x20000, [](const QJsonObject& f) {
             EXPECT_EQ(f.value("value").toString(), "u:g");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fatal, because at() on the next line throws for an unknown name.
        ASSERT_TRUE(fields.count(c.name)) << "not in the form";
        const QJsonObject& f = fields.at(c.name);
        EXPECT_EQ(f.value("fieldtype").toString(), c.type);
        EXPECT_EQ(f.value("fieldflags").toInt() & c.flagsSet, c.flagsSet);
        c.check(f);
    }
    // Push button entries of its own dictionary.
    const auto button = std::find_if(annots.begin(), annots.end(), [](const FileAnnotation& a) {
        // Looks at the raw /T string, so the prefix for a text value is part of the comparison.
        return a.dict.value("/T").toString() == "u:go";
    });
    ASSERT_NE(button, annots.end());
    const QJsonObject mk = button->dict.value("/MK").toObject();
    // Three numbers mean RGB; the alpha given to the setter has left no trace.
    EXPECT_EQ(numbersOf(mk.value("/BC")), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(numbersOf(mk.value("/BG")), (std::vector<double>{1, 1, 0}));
    EXPECT_EQ(entry(mk, "/CA"), "Go");
    EXPECT_TRUE(button->dict.contains("/DA"));
    EXPECT_EQ(button->dict.value("/A").toObject().value("/S").toString(), "/URI");
    // Options as (export value, shown text) pairs.
    const auto optionsOf = [&](const char* name) {
        // Goes through the widgets of the page and returns the options of the first with that
        // name, or an empty array, which the size checks then report.
        for (const auto& a : annots)
            if (a.dict.value("/T").toString() == QString("u:") + name)
                return a.dict.value("/Opt").toArray();
        return QJsonArray();
    };
    EXPECT_EQ(optionsOf("fruit").size(), 3);
    const QJsonArray colours = optionsOf("colour");
    ASSERT_EQ(colours.size(), 2);
    EXPECT_EQ(colours.at(1).toArray().at(0).toString(), "u:g");
    EXPECT_EQ(colours.at(1).toArray().at(1).toString(), "u:Green");
}

// Three raw fields: one with every style entry, one with almost none, and one of an unknown field
// type. They show what the getters make of present, missing and odd entries.
TEST(AnnotationWidget, WrappedWidgetsReadTheirStyleAndField)
{
    BlankDocument file({
        "/Subtype/Widget/FT/Tx/T(plain)/Rect[10 10 110 30]/DA(/Helv 9 Tf 0 0 1 rg)/MK<</BC[0 1 0]/BG[1]>>"
        "/TU(Your name)/Ff 1/Q 1/V(hi)/DV(default)",
        "/Subtype/Widget/FT/Tx/T(unknown)/Rect[10 40 110 60]",
        "/Subtype/Widget/FT/Xx/T(odd)/Rect[10 70 110 90]",
    });
    ASSERT_TRUE(file.page);
    auto text = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(file.page->annotations()->at(0));
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->fontSize(), 9);
    EXPECT_EQ(text->fontColor(), QColor(0, 0, 255));
    EXPECT_EQ(text->borderColor(), QColor(0, 255, 0));
    // A colour with one number is a grey level, and 1 is white.
    EXPECT_EQ(text->backgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(text->toolTips(), "Your name");
    // Bit 1 of /Ff, the field's own flags.
    EXPECT_TRUE(text->isReadOnly());
    // /Q 1 is centred, which the kit numbers 2.
    EXPECT_EQ(text->alignment(), 2);
    EXPECT_EQ(text->widgetType(), "TextField");
    EXPECT_EQ(text->defaultValue(), "default");
    // Read-only is the field's flag: clearing it leaves the annotation's flags as they are.
    text->setReadOnly(false);
    // The file is checked for the same bit after the save below.
    EXPECT_FALSE(text->isReadOnly());
    // A near-transparent colour clears the border; a half-transparent one is kept opaque.
    text->setBorderColor(QColor::fromRgbF(1, 0, 0, 0.005));
    EXPECT_FALSE(text->borderColor());
    text->setBorderColor(QColor::fromRgbF(1, 0, 0, 0.5));
    EXPECT_EQ(text->borderColor(), QColor(255, 0, 0));
    // Font setters keep what they do not change.
    text->setFontColor(QColor(255, 0, 0));
    text->setFontSize(11);
    // Size and colour share the /DA string, so setting the size must carry the colour over.
    EXPECT_EQ(text->fontColor(), QColor(255, 0, 0));
    text->setToolTips(QString());
    EXPECT_EQ(text->toolTips(), "");

    auto bare = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(file.page->annotations()->at(1));
    ASSERT_TRUE(bare);
    // A missing tool tip or default value reads as an empty string.
    EXPECT_EQ(bare->toolTips(), "");
    EXPECT_EQ(bare->defaultValue(), "");
    // An unknown field type still gives a widget, but its type name is empty.
    auto odd = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(file.page->annotations()->at(2));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->widgetType(), "");

    const auto saved = file.save();
    const QJsonObject& dict = saved.at(0).dict;
    // Both font changes must end up in the one /DA string, next to each other.
    EXPECT_TRUE(entry(dict, "/DA").contains("11 Tf")) << entry(dict, "/DA").toStdString();
    EXPECT_TRUE(entry(dict, "/DA").contains("1 0 0 rg")) << entry(dict, "/DA").toStdString();
    EXPECT_EQ(dict.value("/Ff").toInt() & 1, 0);
    EXPECT_EQ(entry(dict, "/TU"), "");
}

TEST(AnnotationWidget, ResetPutsBackTheDefaultValue)
{
    // The three widgets are objects 100 to 102 and the extra empty stream is 103. It serves as the
    // appearance of both states, since only the state names matter here.
    BlankDocument file({
        "/Subtype/Widget/FT/Tx/T(withDefault)/Rect[10 10 110 30]/V(typed)/DV(default)",
        "/Subtype/Widget/FT/Tx/T(withoutDefault)/Rect[10 40 110 60]/V(typed)",
        "/Subtype/Widget/FT/Btn/T(box)/Rect[10 70 30 90]/V/Yes/AS/Yes/AP<</N<</Yes 103 0 R/Off 103 0 R>>>>"},
        "", {"<</Length 0>>stream\nendstream"});
    ASSERT_TRUE(file.page);
    auto list = *file.page->annotations();
    auto withDefault = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(list.at(0));
    auto withoutDefault = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(list.at(1));
    auto box = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(list.at(2));
    ASSERT_TRUE(withDefault && withoutDefault && box);
    withDefault->reset();
    withoutDefault->reset();
    // Read before the reset, to show that the box was on and that the 0 below is a change.
    EXPECT_EQ(box->state(), 1);
    box->reset();
    EXPECT_EQ(withDefault->stringValue(), "default");
    // Without a default value the reset empties the field.
    EXPECT_EQ(withoutDefault->stringValue(), "");
    EXPECT_EQ(box->state(), 0);
    const auto saved = file.save();
    EXPECT_EQ(saved.at(0).dict.value("/V").toString(), "u:default");
    // The value is removed from the field and not saved as an empty string.
    EXPECT_FALSE(saved.at(1).dict.contains("/V"));
}

TEST(AnnotationWidget, ACopiedCheckBoxIsNamedAfterTheCount)
{
    // With two widgets, the extra stream shared by their states is object 102.
    BlankDocument file({
        "/Subtype/Widget/FT/Btn/T(first)/Rect[10 10 30 30]/V/Yes/AS/Yes/AP<</N<</Yes 102 0 R/Off 102 0 R>>>>",
        "/Subtype/Widget/FT/Btn/T(second)/Rect[40 10 60 30]/AS/Off/AP<</N<</Yes 102 0 R/Off 102 0 R>>>>"},
        "", {"<</Length 0>>stream\nendstream"});
    ASSERT_TRUE(file.page);
    // The fixture lists its fields in the form.
    auto first = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(file.page->annotations()->at(0));
    ASSERT_TRUE(first);
    // Being on the page does not make a widget part of the form, so each is registered by hand.
    // The name given to the copy depends on how many there are.
    for (const auto& a : *file.page->annotations())
        if (auto w = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(a))
            w->addToAcroFormFields();
    // Set on the original just before copying, so that the copy has to take over a style from the
    // object and not only what the fixture held.
    first->setBorderColor(QColor(0, 0, 255));
    auto copy = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(first->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->controlType(), 2);
    // Two boxes exist, so the copy is the third. A copy with the old name would belong to the same
    // field as the original.
    EXPECT_EQ(copy->fieldName(), "CHECKBOX3");
    EXPECT_EQ(copy->state(), 1);
    EXPECT_EQ(copy->borderColor(), QColor(0, 0, 255));
    // Added and saved to show that the copy reaches the form under its new name while the original
    // keeps its own.
    file.page->addAnnotation(copy);
    file.save();
    const auto fields = formFields(file.folder.file("out.pdf"));
    EXPECT_TRUE(fields.count("CHECKBOX3"));
    EXPECT_TRUE(fields.count("first"));
}

TEST(AnnotationWidget, ButtonKindsAnswerOnlyForThemselves)
{
    // The field flags decide the kind: 32768 is a radio button, 65536 a push button, and neither
    // means a check box. The four widgets are objects 100 to 103, so the shared stream is 104.
    BlankDocument file({
        "/Subtype/Widget/FT/Btn/T(box)/Rect[10 10 30 30]/AS/Off/MK<</CA(8)>>/AP<</N<</On 104 0 R/Off 104 0 R>>>>",
        "/Subtype/Widget/FT/Btn/Ff 32768/T(radio)/Rect[40 10 60 30]/AS/Off/AP<</N<</A 104 0 R/Off 104 0 R>>>>",
        "/Subtype/Widget/FT/Btn/Ff 65536/T(push)/Rect[70 10 90 30]/A<</S/Named/N/NextPage>>",
        "/Subtype/Widget/FT/Btn/Ff 65536/T(idle)/Rect[70 40 90 60]"},
        "", {"<</Length 0>>stream\nendstream"});
    ASSERT_TRUE(file.page);
    auto list = *file.page->annotations();
    ASSERT_EQ(list.size(), 4u);
    auto box = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(list[0]);
    auto radio = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(list[1]);
    auto push = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(list[2]);
    auto idle = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(list[3]);
    ASSERT_TRUE(box && radio && push && idle);
    EXPECT_EQ(box->controlType(), 2);
    EXPECT_EQ(radio->controlType(), 1);
    // Style 2 is the cross, which the fixture asks for with the caption 8.
    EXPECT_EQ(box->widgetCheckStyle(), 2);
    // A push button has no check style, and -1 says so.
    EXPECT_EQ(push->widgetCheckStyle(), -1);
    // The check box does have a /CA entry, but that chooses its mark; a caption is reported for
    // push buttons alone. The idle push button has none because its dictionary holds no /MK.
    EXPECT_FALSE(box->caption());
    EXPECT_FALSE(idle->caption());
    // Export values belong to check boxes here: a radio button reports an empty one and refuses to
    // take one.
    EXPECT_EQ(radio->exportValue(), "");
    EXPECT_FALSE(radio->setExportValue(QString("x")));
    EXPECT_TRUE(box->setExportValue(QString("On")));
    EXPECT_EQ(box->exportValue(), "On");
    // The name of the on state, taken from the appearance: the entry beside Off is A, although the
    // button is off now.
    EXPECT_EQ(radio->buttonWidgetStateString(), "A");
    box->setIsTick(0);
    EXPECT_FALSE(box->isTick());
    // Any number but 0 is meant to count as ticked; 5 stands for those other than 1.
    box->setIsTick(5);
    EXPECT_TRUE(box->isTick());
    EXPECT_EQ(box->onStateValue(), box->fieldName());
    // A push button keeps its action; one without stays listed.
    ASSERT_TRUE(push->action());
    // For a push button the mouse-up action is its ordinary action.
    EXPECT_EQ(push->mouseUpAction(), push->action());
    const auto before = push->action();
    // A null action is ignored and does not remove the one that is there.
    push->setMouseUpAction(nullptr);
    EXPECT_EQ(push->action(), before);
    EXPECT_FALSE(idle->action());
}

TEST(AnnotationWidget, ChoiceOptionsAndSelections)
{
    // 2097152 is the flag for several selections. 393216 is 131072 + 262144, a combo box whose
    // text can be edited.
    BlankDocument file({
        "/Subtype/Widget/FT/Ch/Ff 2097152/T(list)/Rect[10 10 110 80]/Opt[(a)(b)(c)(d)(e)]/V[(b)(d)]/I[1 3]",
        "/Subtype/Widget/FT/Ch/Ff 393216/T(combo)/Rect[10 100 110 120]/Opt[[(x)(Ex)][(y)(Why)]]/V(free)",
    });
    ASSERT_TRUE(file.page);
    auto list = std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(file.page->annotations()->at(0));
    auto combo = std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(file.page->annotations()->at(1));
    ASSERT_TRUE(list && combo);
    EXPECT_TRUE(list->isListChoice());
    EXPECT_FALSE(combo->isListChoice());
    // Counted from 0: (b) and (d) are the second and fourth of five options.
    EXPECT_EQ(list->selectItemAtIndexs(), (std::set<int64_t>{1, 3}));
    EXPECT_TRUE(list->multiSelcetFlag());
    EXPECT_FALSE(list->isEditable());
    // Only a combo box can be edited, so a list refuses the flag.
    EXPECT_FALSE(list->setIsEditable(true));
    EXPECT_TRUE(combo->isEditable());
    // The value "free" matches no option, and the selected index then reads as 0. So 0 does not
    // prove that the first option was chosen.
    EXPECT_EQ(combo->selectItemAtIndex(), 0);
    // Three options replace five, in the order given.
    list->setChoices({"one", "two", "three"});
    ASSERT_TRUE(list->items());
    ASSERT_EQ(list->items()->size(), 3u);
    EXPECT_EQ(list->choices(), (std::vector<QString>{"one", "two", "three"}));
    const int64_t index = list->selectItemAtIndex();
    // With three options the valid indexes are 0 to 2. Both -1 and 3 lie just outside and must
    // leave the selection as it was.
    list->setSelectItemAtIndex(-1);
    list->setSelectItemAtIndex(3);
    EXPECT_EQ(list->selectItemAtIndex(), index);
    EXPECT_TRUE(list->setSelectItemAtIndexs({0, 2}));
    EXPECT_EQ(list->selectItemAtIndexs(), (std::set<int64_t>{0, 2}));
    EXPECT_TRUE(combo->setDavBoxValueUTF("typed"));
    // Typed text goes into the editable combo box and is refused by the list.
    EXPECT_FALSE(list->setDavBoxValueUTF("typed"));
    const auto saved = file.save();
    // The two surplus options of the old list must be gone from the file as well.
    EXPECT_EQ(saved.at(0).dict.value("/Opt").toArray().size(), 3);
    EXPECT_EQ(saved.at(1).dict.value("/V").toString(), "u:typed");
}

namespace {

// The first widget of a page of these dictionaries drawn by itself.
struct DrawnWidget {
    // Keeps the document alive as long as the widget; being declared first, it is destroyed last.
    std::unique_ptr<BlankDocument> file;
    std::shared_ptr<TPDFWidgetAnnotation> widget;
    Canvas canvas;
    // Wraps, prepares and draws in one go, so a test only has to look at the canvas afterwards.
    // The optional function runs just before the drawing, for state that the dictionary cannot
    // give. If there is no widget, nothing is drawn, so tests assert the widget first.
    explicit DrawnWidget(const std::string& dict, std::function<void(TPDFWidgetAnnotation&)> prepare = {})
        : file(std::make_unique<BlankDocument>(std::vector<std::string>{"/Subtype/Widget" + dict}))
    {
        if (file->page)
            widget = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(file->page->annotations()->at(0));
        if (!widget)
            return;
        // Makes the widget draw itself from its entries and not from a stored appearance.
        widget->setIsDrawAppearanceStream(false);
        if (prepare)
            prepare(*widget);
        drawChecked(*widget, canvas);
    }
    // Returns the whole picture, so that two drawings can be compared pixel by pixel.
    QImage image()
    {
        canvas.at(QPointF(1, 1));
        return canvas.image;
    }
};

const QColor kBlue(0, 0, 255), kWhite(Qt::white), kBlack(Qt::black);

}  // namespace

TEST(AnnotationWidgetDrawing, CheckMarksByStyle)
{
    // Both kinds have the same rectangle and colour, so two drawings can differ only in their
    // frame and mark.
    const std::string box = "/FT/Btn/T(b)/Rect[100 100 140 140]/V/Yes/AS/Yes/DA(/Helv 12 Tf 0 0 1 rg)";
    const std::string radio = "/FT/Btn/Ff 32768/T(r)/Rect[100 100 140 140]/V/Yes/AS/Yes/DA(/Helv 12 Tf 0 0 1 rg)";
    // The tick and the dot serve as the reference pictures: the styles below are compared with
    // these and not with fixed shapes.
    DrawnWidget tick(box + "/MK<</CA(4)>>");
    DrawnWidget dot(radio + "/MK<</CA(l)>>");
    ASSERT_TRUE(tick.widget && dot.widget);
    const struct {
        const char* name;
        std::string dict;
        QImage same;  // drawn as this one
        // True where the picture must not equal the reference. That alone would also hold for an
        // empty button, so the loop asks for blue ink as well.
        bool differs;
    } cases[] = {
        {"a star check box shows the tick", box + "/MK<</CA(H)>>", tick.image(), false},
        {"a square check box shows the tick", box + "/MK<</CA(n)>>", tick.image(), false},
        {"a cross check box is no tick", box + "/MK<</CA(8)>>", tick.image(), true},
        {"a circle check box shows the dot", box + "/MK<</CA(l)>>", dot.image(), false},
        {"a diamond radio button keeps the dot", radio + "/MK<</CA(u)>>", dot.image(), false},
        {"a cross radio button is no dot", radio + "/MK<</CA(8)>>", dot.image(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnWidget drawn(c.dict);
        ASSERT_TRUE(drawn.widget);
        EXPECT_FALSE(drawn.canvas.inkBounds(kBlue).isEmpty()) << "no mark in the check colour";
        EXPECT_EQ(drawn.image() != c.same, c.differs);
    }
    // Off: the frame only.
    DrawnWidget off(box + "/AS/Off/V/Off/MK<</CA(4)>>");
    // The dictionary text now holds /AS and /V twice; the case relies on the later ones, Off,
    // being read.
    ASSERT_TRUE(off.widget);
    EXPECT_TRUE(off.canvas.inkBounds(kBlue).isEmpty());
}

TEST(AnnotationWidgetDrawing, TheDotTakesTheLargerSide)
{
    // Inner rectangle 38 × 18: a dot of 0.6 × 38, taller than the button.
    DrawnWidget radio("/FT/Btn/Ff 32768/T(r)/Rect[100 100 140 120]/BS<</W 2>>/V/Yes/AS/Yes/DA(/Helv 12 Tf 0 0 1 rg)"
                      "/MK<</CA(l)>>");
    // The button is 40 by 20 and the border of 2 takes 1 from each side, leaving 38 by 18.
    ASSERT_TRUE(radio.widget);
    const QRectF ink = radio.canvas.inkBounds(kBlue);
    // 0.6 × 38 = 22.8 in both directions. Taken from the shorter side it would be only 10.8. The
    // dot therefore reaches about 1.4 beyond the button above and below.
    EXPECT_NEAR(ink.width(), 22.8, 0.8);
    EXPECT_NEAR(ink.height(), 22.8, 0.8);
    // The centre of the button, (100 + 140) / 2 and (100 + 120) / 2.
    EXPECT_NEAR(ink.center().x(), 120, 0.5);
    EXPECT_NEAR(ink.center().y(), 110, 0.5);
}

TEST(AnnotationWidgetDrawing, FrameBackgroundAndHidden)
{
    const QColor red(255, 0, 0), yellow(255, 255, 0);
    const struct {
        const char* name;
        std::string dict;
        // In the first row red is expected at x = 100.5 and the fill already at 103, so less than
        // 3 points of the line are visible although /W is 4. In the second, the middle of the left
        // side is red while the corner at (101, 101) stays white, which a rectangular frame would
        // have coloured.
        std::vector<std::pair<QPointF, QColor>> probes;
    } cases[] = {
        {"border and fill", "/FT/Tx/T(t)/Rect[100 100 200 140]/BS<</W 4>>/MK<</BC[1 0 0]/BG[1 1 0]>>",
         {{{100.5, 120}, red}, {{103, 120}, yellow}, {{150, 120}, yellow}, {{97, 120}, kWhite}}},
        {"a radio button's frame is an ellipse", "/FT/Btn/Ff 32768/T(r)/Rect[100 100 140 140]/BS<</W 2>>/MK<</BC[1 0 0]>>",
         {{{100.5, 120}, red}, {{101, 101}, kWhite}}},
        {"no colours: nothing", "/FT/Tx/T(t)/Rect[100 100 200 140]/BS<</W 4>>", {{{100.5, 120}, kWhite}, {{150, 120}, kWhite}}},
        {"hidden: nothing", "/FT/Tx/T(t)/F 2/Rect[100 100 200 140]/MK<</BC[1 0 0]/BG[1 1 0]>>",
         {{{100.5, 120}, kWhite}, {{150, 120}, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnWidget drawn(c.dict);
        ASSERT_TRUE(drawn.widget);
        for (const auto& [at, colour] : c.probes)
            EXPECT_TRUE(near(drawn.canvas.at(at), colour)) << at.x() << "," << at.y() << ": " << describe(drawn.canvas.at(at));
    }
}

TEST(AnnotationWidgetDrawing, ListRowsStopAtTheBottomAndComboShowsItsArrow)
{
    // The colour behind a selected row; no other part of the list uses it, so finding it means
    // that the row was drawn.
    const QColor highlight = QColor::fromRgbF(0, 0.2f, 113.0f / 255);
    // Two and a half rows high, whatever the installed font's line height.
    const double row =
        TPDFAnnotationPainting::wrappedTextHeight("one", TPDFAnnotation::platformFont("Helvetica", 12), 100);
    // With rows of 14 points, for example, the box goes up to int(100 + 35) = 135. The rows then
    // cover 121 to 135 and 107 to 121, and the third would reach down to 93, below the box.
    // Cutting to a whole number takes off less than a point.
    const std::string list = "/FT/Ch/T(l)/Rect[100 100 200 " + std::to_string(int(100 + 2.5 * row)) +
                             "]/BS<</W 0>>/DA(/Helvetica 12 Tf 0 g)/Opt[(one)(two)(three)]";
    const struct {
        const char* name;
        int64_t selected;
        bool highlighted;
    } cases[] = {
        {"the second row is drawn", 1, true},
        // The third row would end below the bottom.
        {"the third row is cut", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs after wrapping and before drawing. The selection cannot come from the dictionary
        // text, which holds no value.
        DrawnWidget drawn(list, [&](TPDFWidgetAnnotation& w) {
            auto* choice = dynamic_cast<TPDFChoiceWidgetAnnotation*>(&w);
            ASSERT_TRUE(choice);
            // Held by the object: the drawing shows the index it holds.
            choice->reloadData();
            choice->setSelectItemAtIndex(c.selected);
        });
        ASSERT_TRUE(drawn.widget);
        // Selecting the cut row must leave no highlight at all, not even a partial one.
        EXPECT_EQ(!drawn.canvas.inkBounds(highlight, 20).isEmpty(), c.highlighted);
        // The first row's text sits at the top.
        const QRectF ink = drawn.canvas.inkBounds(kBlack, 200);
        ASSERT_FALSE(ink.isEmpty());
        // The first row lies between 1.5 and 2.5 row heights above the lower edge, so its text
        // must rise above 2.
        EXPECT_GT(ink.bottom(), 100 + 2 * row);
    }

    DrawnWidget combo("/FT/Ch/Ff 131072/T(c)/Rect[100 100 200 124]/BS<</W 0>>/DA(/Helv 12 Tf 0 g)");
    // The combo box has neither options nor a value, so the arrow is the only black ink.
    ASSERT_TRUE(combo.widget);
    // Arrow 6 wide, 5.16 high, its right edge 5 points inside the right edge, pointing down.
    const QRectF arrow = combo.canvas.inkBounds(kBlack, 200);
    // 200 - 5 = 195, so the arrow covers x from 189 to 195. Being centred on y = 112, it covers
    // about 109.4 to 114.6.
    EXPECT_NEAR(arrow.right(), 195, 0.6);
    EXPECT_NEAR(arrow.width(), 6, 0.8);
    EXPECT_NEAR(arrow.height(), 5.16, 0.8);
    EXPECT_TRUE(near(combo.canvas.at(QPointF(192, 113.5)), kBlack, 200));
    // Close to the lower left corner of the arrow's extent. A triangle pointing down has already
    // narrowed towards x = 192 there, while one pointing up would be black at this point.
    EXPECT_TRUE(near(combo.canvas.at(QPointF(189.5, 110.2)), kWhite, 200));
}

TEST(AnnotationWidgetDrawing, TextFieldsKeptUprightTurnWithTheirPage)
{
    // Shared by the whole process, so the setting is remembered and put back after the loop.
    TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    const bool noRotate = config.enableAnnotationNoRotate();
    const struct {
        const char* name;
        bool setting;
        bool vertical;
    } cases[] = {
        {"setting off: unturned on a turned page", false, false},
        {"setting on: turned with the page", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The annotation's own flag is on in both rows, so the outcome depends on this setting
        // alone.
        config.setEnableAnnotationNoRotate(c.setting);
        // The rectangle is square, so its shape does not favour either direction of the text. The
        // flag 4096 makes the field one of several lines.
        BlankDocument file({"/Subtype/Widget/FT/Tx/Ff 4096/T(t)/Rect[100 100 160 160]/DA(/Helv 12 Tf 0 g)/V(WWW)"},
                           "/Rotate 90");
        ASSERT_TRUE(file.page);
        auto field = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(file.page->annotations()->at(0));
        ASSERT_TRUE(field);
        // The field has to draw its own text, since the turning under test happens there.
        field->setIsDrawAppearanceStream(false);
        field->setIsNoRotate(true);
        // Without an appearance of its own (whose turn would count first), the page's turn does.
        field->removeAppearanceStream();
        Canvas canvas;
        drawChecked(*field, canvas);
        const QRectF ink = canvas.inkBounds(kBlack, 200);
        ASSERT_FALSE(ink.isEmpty());
        // Three wide capitals on one line are clearly wider than high, so ink higher than wide
        // means that the line was turned by a quarter.
        EXPECT_EQ(ink.height() > ink.width(), c.vertical) << ink.width() << " x " << ink.height();
    }
    config.setEnableAnnotationNoRotate(noRotate);
}

// The same value in the same rectangle, once as a field of one line and once with the flag for
// several lines. Only the height at which the text sits may tell them apart.
TEST(AnnotationWidgetDrawing, TextFieldLinesTheirValue)
{
    const struct {
        const char* name;
        std::string dict;
        // True expects the ink around the middle of the box, y = 120, and false expects it close
        // to the top edge at 140.
        bool centredBand;
    } cases[] = {
        {"one line in the middle", "/FT/Tx/T(t)/Rect[100 100 200 140]/DA(/Helv 12 Tf 0 g)/V(Hi)", true},
        {"several lines from the top", "/FT/Tx/Ff 4096/T(t)/Rect[100 100 200 140]/DA(/Helv 12 Tf 0 g)/V(Hi)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnWidget drawn(c.dict);
        ASSERT_TRUE(drawn.widget);
        const QRectF ink = drawn.canvas.inkBounds(kBlack, 200);
        ASSERT_FALSE(ink.isEmpty());
        if (c.centredBand) {
            // The larger y is the upper edge of the ink. Both limits keep well away from the edges
            // at 100 and 140 and leave room for fonts of different heights.
            EXPECT_LT(ink.bottom(), 130);
            EXPECT_GT(ink.top(), 108);
        } else {
            // Within 8 points of the top edge, which text in the middle of the box would not
            // reach.
            EXPECT_GT(ink.bottom(), 132);
        }
    }
}
