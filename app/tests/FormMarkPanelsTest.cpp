/*
 * Drives the property panel for check boxes and radio buttons through its own handlers, then reads
 * back the annotations, the stored defaults and the texts shown. The test parameter gives the
 * kind, 2 for a check box and 1 for a radio button, and the fixture builds the matching panel over
 * a freshly opened form. A test makes buttons, hands them to select(), which sets the view's
 * active annotations and reloads the panel, and calls a handler as a user's action would. Stored
 * defaults outlive a test, so they are cleared on both sides of it.
 */
#include "AppearanceTestSupport.h"
#include "FormFieldTestSupport.h"

#include "annotations/widgets/ButtonWidgetTools.h"
#include "formfields/ZQFormMarkPanel.h"
#include "document/ZQPropertyPanels.h"
#include "platform/NotificationCenter.h"
#include "preferences/UserDefaults.h"
#include "support/DefaultLocale.h"

#include <gtest/gtest.h>

namespace {

using paneltest::menuItem;

// Builds the keys for both kinds, eight properties times two, so a run for one kind also starts
// without the other's leftovers. A property whose default a test changes through the panel belongs
// in this list, or its value leaks into later tests.
QStringList buttonKeys()
{
    QStringList keys;
    for (const char* p : {"fontColor", "borderColor", "backgroundColor", "checked", "checkStyle", "lineStyle",
                          "lineWidth", "dashPattern"})
        for (int kind = 1; kind <= 2; ++kind)
            keys << ButtonWidgetTools::defaultKey(p, kind);
    return keys;
}

// Reads the select's input field, so the tests compare the displayed form: with its unit, as in
// "5.2 pt", or "-" when there is no single value.
QString shown(ComponentSelect* select)
{
    return select->inputField->text();
}

// Runs each test once for the check box panel and once for the radio button panel.
class MarkPanels : public ::testing::TestWithParam<int64_t>, public formtest::FormFixture {
protected:
    // The numbers the fields show are read in a known locale, whatever the machine's.
    const orlo::test::DefaultLocale m_english{"en_US"};
    void SetUp() override
    {
        // The defaults go first, so that nothing read while the form and the panel are built can
        // come from an earlier test.
        annotest::clearKeys(buttonKeys());
        openForm();
        const auto kind = GetParam() == 2 ? ZQRightPanelKind::formCheckBox : ZQRightPanelKind::formRadio;
        // The cast is unchecked: it relies on makePropertyPanel returning a ZQFormMarkPanel for
        // both kinds. The unique_ptr owns the panel from here on.
        panel.reset(static_cast<ZQFormMarkPanel*>(makePropertyPanel(kind)));
        panel->pdfView = &view;
    }
    void TearDown() override { annotest::clearKeys(buttonKeys()); }
    // The order matters: reloadData() shows the view's active annotations, so they must be set
    // before it runs. Call this again after changing an annotation directly, or the panel still
    // shows the earlier state.
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel->reloadData();
    }
    // Adds a button of the tested kind to the page and names it afterwards. The counter moves each
    // new one 30 along y, the first at 300 and the second at 330, so boxes 20 high do not overlap.
    std::shared_ptr<TPDFButtonWidgetAnnotation> made(const QString& name, int page = 0)
    {
        auto button = ButtonWidgetTools::initWithPDFListViewNoteWith(document, {300, 300 + 30.0 * count++, 20, 20},
                                                                     GetParam());
        document->pageAtIndex(page)->addAnnotation(button);
        button->setFieldName(name);
        return button;
    }
    std::unique_ptr<ZQFormMarkPanel> panel;
    int count = 0;
};

}  // namespace

// An empty selection keeps this panel visible, unlike the text field's. What belongs to a single
// field shows a dash, while colours and style show the kind's defaults, which are the built-in
// ones because SetUp cleared the keys.
TEST_P(MarkPanels, NothingSelectedShowsTheKindsDefaults)
{
    select({});
    EXPECT_FALSE(panel->infoContendView->isHidden());
    EXPECT_EQ(panel->nameInput->properties()->text, "-");
    EXPECT_TRUE(panel->nameInput->properties()->isDisabled);
    EXPECT_EQ(shown(panel->formFieldSelect), "-");
    EXPECT_EQ(shown(panel->lineWidthSelect), "-");
    EXPECT_TRUE(panel->linedashInfoView->isHidden());
    EXPECT_EQ(panel->defaultValueCheckbox->properties()->checkboxType, componentCheckboxType::unselected);
    EXPECT_TRUE(colorsEqual(panel->fontColorGroup->currentColor, QColor(0, 0, 0)));
    EXPECT_TRUE(colorsEqual(panel->borderColorGroup->currentColor, QColor(0, 0, 0)));
    EXPECT_TRUE(colorsEqual(panel->fillColorGroup->currentColor, QColor(255, 255, 255)));
    EXPECT_EQ(shown(panel->buttonStyleSelect), GetParam() == 1 ? "Circle" : "Check");
    // A change with nothing selected writes only the default.
    panel->componentCColorDidChooseColor(panel->fillColorGroup, QColor(0, 0, 255));
    EXPECT_EQ(ButtonWidgetTools::defaultBackgroundColor(GetParam()), QColor(0, 0, 255));
    // 3 - GetParam() is the other kind: 3 - 1 = 2 and 3 - 2 = 1. Its white fill shows that the two
    // kinds keep separate defaults.
    EXPECT_EQ(ButtonWidgetTools::defaultBackgroundColor(3 - GetParam()), QColor(255, 255, 255));
}

// Captions take the theme's caption colour, and come back in their texts with the tab titles,
// menus and the option's title on a language change.
TEST_P(MarkPanels, TextsFollowTheThemeAndTheLanguage)
{
    // A function rather than a value, because the colour behind the key differs between
    // appearances and has to be looked up again after each switch.
    const auto caption = [] { return ComponentLibrary::shared()->getComponentColorFromKey("colorText/2"); };
    using appearancetest::showAppearance;
    showAppearance(false);
    const QColor light = caption();
    EXPECT_EQ(panel->colorLabel->palette().color(QPalette::WindowText), light);
    showAppearance(true);
    // Guards the loop below: were both appearances to share one caption colour, the labels would
    // match without having been recoloured.
    EXPECT_NE(caption(), light);
    for (QLabel* label : {panel->nameLabel, panel->colorLabel, panel->buttonStyleLabel, panel->lineLabel})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), caption()) << label->text().toStdString();
    showAppearance(false);
    ComponentAppearance::setApplicationAppearance(std::nullopt);
    EXPECT_EQ(panel->nameLabel->palette().color(QPalette::WindowText), light);

    // The markers and the emptied style menu make sure that the checks after the notification pass
    // only if the panel writes its texts and items anew.
    panel->nameLabel->setText("stale");
    panel->tabProperties[0]->title = "stale";
    panel->defaultValueCheckbox->properties()->text = "stale";
    panel->generalTooltipLabel->setText("stale");
    panel->buttonStyleSelect->updateMenuItemsArr({});
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->nameLabel->text(), GetParam() == 1 ? "Group Name" : "Field Name");
    EXPECT_EQ(panel->tabProperties[0]->title, std::optional<QString>("General"));
    EXPECT_EQ(panel->defaultValueCheckbox->properties()->text, std::optional<QString>("Button is checked by default"));
    EXPECT_TRUE(panel->generalTooltipLabel->text().startsWith("Create a list of choices"));
    // Fatal on a mismatch, because last() in the next check needs a list with something in it.
    ASSERT_EQ(panel->buttonStyleSelect->menuitemPropertys.size(), 6);
    EXPECT_EQ(panel->buttonStyleSelect->menuitemPropertys.last()->text, std::optional<QString>("Star"));
}

TEST_P(MarkPanels, ChangesGoToEveryButtonOfTheKind)
{
    const auto a = made("A"), b = made("B");
    a->setFontColor(QColor(255, 0, 0));
    select({a, b, field("Name")});
    EXPECT_EQ(panel->fields.size(), 2u) << "other kinds are left alone";
    EXPECT_TRUE(colorsEqual(panel->fontColorGroup->currentColor, QColor(Qt::transparent))) << "mixed: no swatch";
    EXPECT_EQ(panel->nameInput->properties()->text, "-");

    panel->componentCColorDidChooseColor(panel->fontColorGroup, QColor(0, 128, 0));
    EXPECT_EQ(b->fontColor(), QColor(0, 128, 0));
    EXPECT_EQ(ButtonWidgetTools::defaultFontColor(GetParam()), QColor(0, 128, 0));

    struct Choice {
        const char* text;
        int64_t style;
    };
    for (const Choice& c : {Choice{"Circle", 1}, Choice{"Cross", 2}, Choice{"Diamond", 3}}) {
        select({a, b});
        // Items are matched by identifier. The result is dereferenced without a check for the end,
        // so each text in the table must be the identifier of an item in the menu.
        const auto item = *std::find_if(panel->buttonStyleSelect->menuitemPropertys.begin(),
                                        panel->buttonStyleSelect->menuitemPropertys.end(),
                                        [&](const auto& i) { return i->identifier == c.text; });
        panel->componentSelectDidSelectWithView(panel->buttonStyleSelect, item);
        EXPECT_EQ(b->widgetCheckStyle(), c.style) << c.text;
        EXPECT_EQ(ButtonWidgetTools::defaultCheckStyle(GetParam()), c.style);
    }
    // Set on the annotation, past the panel, to test the reading direction as well: style 4 shows
    // as "Square".
    a->setWidgetCheckStyle(4);
    select({a});
    EXPECT_EQ(shown(panel->buttonStyleSelect), "Square");

    select({a, b});
    // The slider gives 0.25 × 17 + 1 = 5.25. The annotation keeps that exact width while the field
    // shows one decimal, so the shown text is no source for the width.
    panel->lineWidthSlider->properties()->percent = 0.25;
    panel->componentSliderDidUpdate(panel->lineWidthSlider);
    EXPECT_DOUBLE_EQ(a->border().lineWidth, 5.25);
    EXPECT_EQ(shown(panel->lineWidthSelect), "5.2 pt");
    // Text that is no number falls back to a width of 1 rather than keeping the former 5.25.
    panel->componentSelectTextDidEndEditingRemoveUnit(panel->lineWidthSelect, "abc");
    EXPECT_EQ(b->border().lineWidth, 1);
    // Entry 3 hides a button on screen but still prints it. One half is checked on each button,
    // which also shows that both were changed.
    panel->componentSelectDidSelectWithView(panel->formFieldSelect, panel->formFieldSelect->menuitemPropertys.at(3));
    EXPECT_FALSE(a->shouldDisplay());
    EXPECT_TRUE(b->shouldPrint());
}

TEST_P(MarkPanels, CheckedByDefault)
{
    const auto a = made("A"), b = made("B");
    b->setState(1);
    select({a});
    // The handler takes the new state from the control, so the test sets it first, as a click
    // would have done.
    panel->defaultValueCheckbox->properties()->checkboxType = componentCheckboxType::selected;
    panel->multilineCheckboxClicked(panel->defaultValueCheckbox);
    EXPECT_EQ(a->state(), 1);
    EXPECT_TRUE(ButtonWidgetTools::defaultChecked(GetParam()));
    // Now a is off and b is on; a selection that disagrees shows as unselected.
    a->setState(0);
    select({a, b});
    EXPECT_EQ(panel->defaultValueCheckbox->properties()->checkboxType, componentCheckboxType::unselected);
    // Several radio buttons cannot all be on: the option is off for them.
    EXPECT_EQ(panel->defaultValueCheckbox->properties()->isDisabled, GetParam() == 1);
}

// The generator names the runs by kind; googletest needs these names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, MarkPanels, ::testing::Values(int64_t(2), int64_t(1)),
                         [](const auto& info) { return info.param == 2 ? "CheckBox" : "Radio"; });

// --- radio buttons: the group and the export value ---

class RadioPanel : public MarkPanels {};

// Radio buttons of one group share their field name, so a rename leaves both with the same name,
// while the export values must tell the buttons apart within the group.
TEST_P(RadioPanel, GroupNamesJoinAndExportValuesStayApart)
{
    // On the second page: the form's own radio button on the first already exports "Yes".
    const auto a = made("Group1", 1), b = made("Group1", 1);
    a->setButtonWidgetStateString(QString("Radio1"));
    b->setButtonWidgetStateString(QString("Radio2"));
    select({a, b});
    // Valid because this suite runs with parameter 1 alone, for which SetUp asks for the radio
    // panel.
    auto* radio = static_cast<FormsRadioController*>(panel.get());
    EXPECT_EQ(panel->nameInput->properties()->text, "Group1") << "one group: editable";
    EXPECT_FALSE(panel->nameInput->properties()->isDisabled);
    EXPECT_EQ(radio->radioChoiceInput->properties()->text, "-");

    panel->nameInput->properties()->text = "Colours";
    panel->componentInputDidEndEditing(panel->nameInput);
    EXPECT_EQ(a->fieldName(), "Colours");
    EXPECT_EQ(b->fieldName(), "Colours") << "not made unique";

    select({a, b});
    radio->radioChoiceInput->properties()->text = "Yes";
    radio->componentInputDidEndEditing(radio->radioChoiceInput);
    EXPECT_EQ(a->buttonWidgetStateString(), "Yes");
    // The typed value goes to the first button as it is, and the second gets a "#1" suffix to stay
    // distinct.
    EXPECT_EQ(b->buttonWidgetStateString(), "Yes#1");
    select({b});
    EXPECT_EQ(radio->radioChoiceInput->properties()->text, "Yes#1");
}

// Malformed encoding gives no value instead of a partly decoded one: "%zz" has no hex digits after
// the sign and "50%" ends right at it.
TEST(RadioExportValues, PercentEncodingIsRemoved)
{
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"Yes", QString("Yes")}, {"A%20B", QString("A B")}, {"%zz", std::nullopt}, {"50%", std::nullopt},
    };
    for (const auto& [raw, decoded] : cases)
        EXPECT_EQ(FormsRadioController::decodedExportValue(raw), decoded) << raw.toStdString();
}

// Parameterised tests belong to the suite they name, so the MarkPanels tests are not run again
// here.
INSTANTIATE_TEST_SUITE_P(Radio, RadioPanel, ::testing::Values(int64_t(1)));
