/*
 * Exercises the text field's property panel from both sides: what it shows for one, two or no
 * selected fields, and what its handlers write to the fields, the stored defaults and the saved
 * PDF. The fixture opens a form with the fields "Name" and "City", builds the panel and connects
 * its owner password gate to scripted answers. A test selects fields, puts a value into a control,
 * calls the matching handler and reads the annotation back. The restricted variant opens a form
 * that needs its owner password, where a change waits for the prompt.
 */
#include "FormFieldTestSupport.h"

#include "formfields/FormsTextFieldController.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "document/ZQPropertyPanels.h"
#include "fonts/TPDFFont.h"
#include "platform/NotificationCenter.h"
#include "preferences/UserDefaults.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using paneltest::menuItem;

// Text fields have one set of defaults, so these ten keys carry no kind, unlike those of the
// buttons.
QStringList textKeys()
{
    QStringList keys;
    for (const char* p : {"fontName", "fontStyle", "fontSize", "fontColor", "borderColor", "backgroundColor",
                          "alignment", "lineStyle", "lineWidth", "dashPattern"})
        keys << TextWidgetTools::defaultKey(p);
    return keys;
}

QString shown(ComponentSelect* select)
{
    return select->inputField->text();
}

// The panel is rebuilt for each test, and the defaults are cleared before and after, because the
// handlers write them as a side effect of changing a field.
class TextFieldPanel : public ::testing::Test, public formtest::FormFixture {
protected:
    void SetUp() override
    {
        annotest::clearKeys(textKeys());
        openForm();
        make();
    }
    void TearDown() override { annotest::clearKeys(textKeys()); }
    // Kept apart from SetUp so that the restricted fixture can open its own document first and
    // then build the same panel.
    void make()
    {
        panel.reset(static_cast<FormsTextFieldController*>(makePropertyPanel(ZQRightPanelKind::formText)));
        panel->pdfView = &view;
        // Ties the gate's prompts to the answers a test lists, so that no prompt waits for a user.
        script(panel->ownerPasswordGate());
    }
    // Activates the fields in the view before the reload, which reads them from there. A reload is
    // also what makes a value set directly on an annotation appear in the panel.
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel->reloadData();
    }
    // Looks the field up by its name on each call, so after a rename it must be asked for under
    // the new one, as RenameAndOptions does.
    std::shared_ptr<TPDFTextWidgetAnnotation> name() { return field<TPDFTextWidgetAnnotation>("Name"); }
    std::shared_ptr<TPDFTextWidgetAnnotation> city() { return field<TPDFTextWidgetAnnotation>("City"); }
    // Stands for typing into a select and leaving it. The tests pass the bare number, "20" and not
    // "20 pt".
    void typeNumber(ComponentSelect* select, const QString& text)
    {
        panel->componentSelectTextDidEndEditingRemoveUnit(select, text);
    }

    std::unique_ptr<FormsTextFieldController> panel;
};

}  // namespace

// With no field selected the whole panel content is hidden, where the button panel shows defaults
// instead.
TEST_F(TextFieldPanel, ShowsOneFieldAndHidesWithNone)
{
    select({});
    EXPECT_TRUE(panel->infoContendView->isHidden());
    select({name()});
    EXPECT_FALSE(panel->infoContendView->isHidden());
    EXPECT_EQ(panel->nameInput->properties()->text, "Name");
    EXPECT_FALSE(panel->nameInput->properties()->isDisabled);
    EXPECT_EQ(shown(panel->formFieldSelect), "Visible");
    EXPECT_EQ(panel->defaultValueTextarea->properties()->text, "Ann");
    EXPECT_EQ(shown(panel->fontSizeSelect), "12 pt");
    EXPECT_EQ(shown(panel->lineWidthSelect), "2 pt");
    EXPECT_TRUE(panel->linedashInfoView->isHidden());
    EXPECT_TRUE(colorsEqual(panel->borderColorGroup->currentColor, QColor(255, 0, 0)));
    // The tab last chosen survives the next selection.
    panel->componentTabsDidSelected(panel->typeTabs, panel->tabProperties[1]);
    // City differs from Name in having a dashed border and several lines, so the dash row appears
    // and the multi-line option is ticked.
    select({city()});
    EXPECT_TRUE(panel->tabBoxes[0]->isHidden());
    EXPECT_FALSE(panel->tabBoxes[1]->isHidden());
    EXPECT_EQ(shown(panel->lineDashSelect), "4 pt");
    EXPECT_FALSE(panel->linedashInfoView->isHidden());
    EXPECT_EQ(panel->defaultValueCheckbox->properties()->checkboxType, componentCheckboxType::selected);
}

// Where two fields disagree, selects and the name show "-", the value box is empty and a colour
// has no swatch. The name is also disabled, although the rename handler still accepts several
// fields, as RenameAndOptions shows.
TEST_F(TextFieldPanel, TwoFieldsThatDisagreeShowDashes)
{
    select({name(), city()});
    EXPECT_EQ(panel->nameInput->properties()->text, "-");
    EXPECT_TRUE(panel->nameInput->properties()->isDisabled);
    EXPECT_EQ(shown(panel->fontSizeSelect), "-");
    EXPECT_EQ(shown(panel->lineWidthSelect), "-");
    EXPECT_EQ(panel->defaultValueTextarea->properties()->text, "");
    EXPECT_TRUE(colorsEqual(panel->borderColorGroup->currentColor, QColor(Qt::transparent))) << "no swatch";
    // Multi-line disagrees: shown unchecked, scrolling disabled.
    EXPECT_EQ(panel->defaultValueCheckbox->properties()->checkboxType, componentCheckboxType::unselected);
    EXPECT_TRUE(panel->scrollableCheckbox->properties()->isDisabled);
    // Agreeing values show: both use Helvetica.
    EXPECT_EQ(shown(panel->fontNameSelect), name()->cFont()->familyName().value_or("?"));
}

TEST_F(TextFieldPanel, ChangesGoToEverySelectedFieldAndBecomeDefaults)
{
    const ZQAnnotationList both{name(), city()};
    select(both);
    struct Case {
        const char* what;
        ComponentSelect* select;
        QString typed;
        // A function, so that the value is read after the change and not when the table is built.
        std::function<double()> read;
        double expected;
    };
    // Sizes are held to at most 288 and widths to between 1 and 18. The cases read Name and City
    // in turn, which shows that a change reaches both.
    const std::vector<Case> cases = {
        {"size above 288", panel->fontSizeSelect, "500", [&] { return name()->fontSize(); }, 288},
        {"size", panel->fontSizeSelect, "20", [&] { return city()->fontSize(); }, 20},
        {"width 0", panel->lineWidthSelect, "0", [&] { return name()->border().lineWidth; }, 1},
        {"width 30", panel->lineWidthSelect, "30", [&] { return city()->border().lineWidth; }, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(both);
        typeNumber(c.select, c.typed);
        EXPECT_EQ(c.read(), c.expected);
    }
    // The defaults hold the last value of each select after limiting: 20 from the second case, and
    // 18 rather than the typed 30 from the fourth.
    EXPECT_EQ(TextWidgetTools::defaultFontSize(), 20);
    EXPECT_EQ(TextWidgetTools::defaultLineWidth(), 18);

    // The sliders: p stands for p × 17 + 1.
    select(both);
    // 0.5 × 17 + 1 = 9.5, so half way along the slider is not half of the greatest width.
    panel->lineWidthSlider->properties()->percent = 0.5;
    panel->componentSliderDidUpdate(panel->lineWidthSlider);
    EXPECT_DOUBLE_EQ(name()->border().lineWidth, 9.5);

    // A chosen entry is taken as it is.
    panel->componentSelectDidSelectWithView(panel->fontSizeSelect, menuItem("112 pt"));
    EXPECT_EQ(city()->fontSize(), 112);

    // A family comes with its first style.
    const QString family = panel->fontNameSelect->menuitemPropertys.isEmpty()
                               ? QString("Helvetica")
                               : panel->fontNameSelect->menuitemPropertys.front()->text;
    // The family is the first the menu lists, or Helvetica if it lists none, so the test does not
    // depend on the fonts installed. The style becomes the family's first, or "Regular" when it
    // has no list.
    panel->componentSelectDidSelectWithView(panel->fontNameSelect, menuItem(family));
    EXPECT_EQ(name()->cFont()->familyName(), family);
    EXPECT_EQ(name()->cFont()->styleName(), (TPDFFont::fontNamesForFamilyName(family).isEmpty() ? QString("Regular") : TPDFFont::fontNamesForFamilyName(family).front()));
    EXPECT_EQ(TextWidgetTools::defaultFont().familyName(), family);

    // Alignment: centre is 2, right is 1.
    select(both);
    auto* group = panel->fontAlignmentGroup;
    // The handler takes the item's widget, so the centre one is found by comparing each item's
    // properties object with the panel's fontAlign_centerItem.
    for (ComponentCSelectorItem* item : group->findChildren<ComponentCSelectorItem*>())
        if (item->properties() == panel->fontAlign_centerItem)
            panel->componentCSelectorGroupDidChoose(group, item);
    EXPECT_EQ(city()->alignment(), 2);
    // The key is written out here so that a change of its spelling, which would lose values
    // already stored under it, makes the test fail.
    EXPECT_EQ(userDefaultsInt("SKAnnotationTextWidgetAlignmenKey"), 2);

    // Visibility.
    panel->componentSelectDidSelectWithView(panel->formFieldSelect,
                                            panel->formFieldSelect->menuitemPropertys.at(2));
    // Entry 2 shows the field on screen but keeps it out of print; each field checks one half.
    EXPECT_TRUE(name()->shouldDisplay());
    EXPECT_FALSE(city()->shouldPrint());
}

TEST_F(TextFieldPanel, DashRowFollowsTheStyle)
{
    const auto field = city();
    struct Case {
        TPDFBorder border;
        bool dashShown;
        QString dash;
    };
    // The first number of each border is its style. Style 1 shows the dash row, with 1 pt standing
    // in when the border has no pattern; styles 0 and 2 hide the row and leave "-" in its select.
    const Case cases[] = {
        {{1, 2, std::vector<double>{6}}, true, "6 pt"},
        {{1, 2, std::nullopt}, true, "1 pt"},
        {{0, 2, std::nullopt}, false, "-"},
        {{2, 2, std::nullopt}, false, "-"},
    };
    for (const Case& c : cases) {
        field->setBorder(c.border);
        select({field});
        EXPECT_EQ(!panel->linedashInfoView->isHidden(), c.dashShown) << c.border.style;
        EXPECT_EQ(shown(panel->lineDashSelect), c.dash) << c.border.style;
    }
}

// Fields with the same full name share one value in a PDF, so renaming two text fields to "N"
// makes the second "N#1". The callback runs once for the rename, not once per field.
TEST_F(TextFieldPanel, RenameAndOptions)
{
    int updates = 0;
    panel->updatePDFViewCallback = [&] { ++updates; };
    select({name(), city()});
    panel->nameInput->properties()->text = "N";
    panel->componentInputDidEndEditing(panel->nameInput);
    EXPECT_TRUE(field("N") && field("N#1"));
    EXPECT_EQ(updates, 1);

    const auto multi = field<TPDFTextWidgetAnnotation>("N#1");
    ASSERT_TRUE(multi && multi->isMultiline());
    // The scroll flag is switched on first, so that its clearing along with the multi-line flag
    // can be seen.
    multi->setIsScrollFlag(true);
    select({multi});
    panel->defaultValueCheckbox->properties()->checkboxType = componentCheckboxType::unselected;
    panel->multilineCheckboxClicked(panel->defaultValueCheckbox);
    EXPECT_FALSE(multi->isMultiline());
    EXPECT_FALSE(multi->isScrollFlag()) << "a single line does not scroll";
    EXPECT_TRUE(panel->scrollableCheckbox->properties()->isDisabled);

    panel->defaultValueTextarea->properties()->text = "typed";
    // The value reaches the field while typing goes on; the next test covers the handler for the
    // end of editing.
    panel->componentTextareaTextDidChange(panel->defaultValueTextarea);
    EXPECT_EQ(multi->stringValue(), "typed");
}

// A value typed in the panel is an undo step of the page view; a language change shows the
// options' titles again.
TEST_F(TextFieldPanel, TypedValueIsUndoableAndOptionsFollowTheLanguage)
{
    // The "this->" is needed: the new variable's name is already in scope in its own initialiser
    // and hides the method.
    const auto city = this->city();
    ASSERT_TRUE(city);
    const QString before = city->stringValue();
    select({city});
    QCoreApplication::processEvents();
    panel->defaultValueTextarea->properties()->text = "typed";
    panel->componentTextareaTextDidEndEditing(panel->defaultValueTextarea);
    ASSERT_EQ(city->stringValue(), "typed");
    // A single undo brings back the former value, so the edit is recorded as one step.
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(city->stringValue(), before);

    panel->defaultValueCheckbox->properties()->text = "stale";
    panel->scrollableCheckbox->properties()->text = "stale";
    panel->defaultValueLabel->setText("stale");
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->defaultValueCheckbox->properties()->text, std::optional<QString>("Multi-line"));
    EXPECT_EQ(panel->scrollableCheckbox->properties()->text, std::optional<QString>("Scrolling multi-line text"));
    EXPECT_EQ(panel->defaultValueLabel->text(), "Default Value");
}

// Reads the saved file with qpdf, independently of the panel, to show that the changes are stored
// as other programs expect them.
TEST_F(TextFieldPanel, SavedFieldsReadBackInOtherTools)
{
    select({name()});
    typeNumber(panel->fontSizeSelect, "18");
    panel->componentCColorDidChooseColor(panel->fillColorGroup, QColor(0, 255, 0));
    const QJsonObject json = savedJson();
    ASSERT_FALSE(json.isEmpty());
    // qpdf's JSON holds an array of two: a header, then the map of objects, hence index 1.
    const QJsonObject objects = json["qpdf"].toArray()[1].toObject();
    bool found = false;
    for (const auto& value : objects) {
        const QJsonObject dict = value.toObject()["value"].toObject();
        // qpdf marks text strings with the prefix "u:", so the field name is compared with it
        // included.
        if (dict["/T"].toString() != "u:Name")
            continue;
        found = true;
        EXPECT_TRUE(dict["/DA"].toString().contains("18 Tf")) << dict["/DA"].toString().toStdString();
        // The fill is stored as three numbers from 0 to 1, so pure green is 0, 1, 0.
        EXPECT_EQ(dict["/MK"].toObject()["/BG"].toArray(), (QJsonArray{0, 1, 0}));
    }
    // Without this check the loop would pass even if no object carried the field's name.
    EXPECT_TRUE(found);
    // An exit code of 0 from the check means that qpdf found neither errors nor warnings.
    const auto check = orlo::test::runTool({"qpdf", "--check", folder.file("saved.pdf").string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// --- a document that needs its owner password ---

class RestrictedTextFieldPanel : public TextFieldPanel {
protected:
    // Replaces the base SetUp instead of calling it, since that one would open the unrestricted
    // form.
    void SetUp() override
    {
        annotest::clearKeys(textKeys());
        openForm(true);
        make();
    }
};

TEST_F(RestrictedTextFieldPanel, AsksOnceThenAppliesAndCancelChangesNothing)
{
    ASSERT_FALSE(document->allowsDocumentChanges());
    select({name()});
    // An answer pairs the prompt's button with the typed password: 1 cancels and 0 confirms.
    answers = {{1, QString()}};
    typeNumber(panel->fontSizeSelect, "30");
    // The prompt is answered later than the handler returns, so the results can be read only once
    // things have settled.
    settle();
    EXPECT_EQ(promptsShown, 1);
    EXPECT_EQ(name()->fontSize(), 12) << "cancelled";

    select({name()});
    answers = {{0, "owner"}};
    typeNumber(panel->fontSizeSelect, "30");
    settle();
    EXPECT_EQ(promptsShown, 2);
    EXPECT_EQ(name()->fontSize(), 30);
    EXPECT_TRUE(view.activeAnnotations().empty()) << "the selection is emptied";

    // The successful unlock emptied the selection, so the field has to be selected again before
    // the next change can reach it.
    select({name()});
    typeNumber(panel->fontSizeSelect, "31");
    settle();
    EXPECT_EQ(promptsShown, 2) << "unlocked: no second prompt";
    EXPECT_EQ(name()->fontSize(), 31);
}
