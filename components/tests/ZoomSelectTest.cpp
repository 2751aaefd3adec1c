/*
 * Tests the zoom selector, a value box between a reduce and an add button, with an optional list
 * of steps and an editable mode. The fixture puts the control in an active window and makes a
 * recorder its delegate, so a test can compare the callbacks as one ordered list of texts. The
 * text filters and the style lookup are tested without that window. In the interactive tests a
 * property record goes in first, then pointer or key input, and the results are read from the
 * record, the child widgets and the recorder.
 */
#include "SelectTestSupport.h"

#include "controls/ComponentButton.h"
#include "selects/ComponentSelectZoom.h"

namespace {

struct ZoomRecorder : QObject, ComponentSelectZoomDelegate {
    QStringList calls;
    ComponentSelectZoom* zoom = nullptr;
    void componentSelectZoomDidShowWithView(ComponentSelectZoom*) override { calls << "show"; }
    void componentSelectZoomDidSelectWithView(ComponentSelectZoom* z,
                                              std::shared_ptr<ComponentMenuitemProperty> e) override
    {
        // Reads the control's text during the call, so the entry shows whether the new value was
        // already stored when the delegate was told. An absent item is written as none.
        calls << "select:" + (e ? e->text : QString("none")) + ":" + z->properties()->text;
    }
    void componentSelectZoomDidReduceWithView(ComponentSelectZoom*) override { calls << "reduce"; }
    void componentSelectZoomDidAddWithView(ComponentSelectZoom*) override { calls << "add"; }
    void componentSelectZoomDidChangedWithView(ComponentSelectZoom* z) override
    {
        calls << "changed:" + z->properties()->text;
    }
    void componentSelectZoomDidEndEditingWithView(ComponentSelectZoom* z) override
    {
        calls << "end:" + z->properties()->text;
    }
};

// Leaving out the allowed set or the unit is different from passing an empty one: no set means no
// filtering, whereas an empty set lets nothing through.
std::shared_ptr<ComponentSelectZoomProperty> zoomRecord(bool editable, std::optional<QString> allowed = std::nullopt,
                                                        std::optional<QString> unit = std::nullopt)
{
    return std::make_shared<ComponentSelectZoomProperty>(ComponentState::normal, false, QString("100%"), std::nullopt,
                                                         std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                         editable, allowed, unit);
}

class Zoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.load(selectTheme());
        // The window owns the control as its child and deletes it.
        zoom = new ComponentSelectZoom(&host.window);
        zoom->setGeometry(20, 20, 140, 28);
        zoom->show();
        zoom->delegate = &recorder;
    }
    void TearDown() override
    {
        // Closes an open list and lets queued events run while the control still exists, so
        // nothing carries over into the next test.
        zoom->hideGroupView();
        drainEvents();
    }
    // Relative to the control, as the press and move helpers expect, and recomputed on use because
    // the layout can change with the record.
    QPoint valuePoint() const { return zoom->infoBox->geometry().center(); }
    ThemeFixture files;
    ActiveWindow host;
    ComponentSelectZoom* zoom = nullptr;
    ZoomRecorder recorder;
};

TEST(TextFilters, CharacterFilterKeepsWholeScalarsOfTheAllowedString)
{
    ComponentSelectZoom zoom;
    // Filtering goes by Unicode scalar, neither by visible character nor by UTF-16 unit. An
    // accented e written as two scalars loses its accent if only e is allowed, and an emoji stored
    // as a surrogate pair is kept or dropped as a unit.
    const struct {
        const char* text;
        const char* allowed;
        const char* kept;
    } cases[] = {
        {"12a5", "0123456789.%", "125"},
        {"100%", "", ""},
        {"e\u0301te\u0301", "e", "ee"},                  // a combining mark outside the set goes
        {"e\u0301", "e\u0301", "e\u0301"},              // and stays when the set holds it
        {"1\uFE0F\u20E3", "1", "1"},                    // keycap parts are scalars of their own
        {"\U0001F44D\U0001F3FD", "\U0001F44D", "\U0001F44D"},  // a skin tone outside the set goes
        {"a\U0001F600b", "ab\U0001F600", "a\U0001F600b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoom.filterString(QString::fromUtf8(c.text), QString::fromUtf8(c.allowed)),
                  QString::fromUtf8(c.kept))
            << c.text;
}

TEST(TextFilters, EmojiFilterTestsTheFirstScalarOfEachCharacter)
{
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"7#*", "7#*"},
        {"1\uFE0F\u20E3!", "1\uFE0F\u20E3!"},  // a keycap sequence stays whole
        {"a\U0001F1E9\U0001F1EAb", "ab"},      // a flag goes whole
        {"\u00A9 2026", " 2026"},
        {"hi \U0001F44B\U0001F3FD.", "hi ."},  // a face with a skin tone goes whole
        {"Zoom, 100% - ok?", "Zoom, 100% - ok?"},
        {"\u00E9t\u00E9", "\u00E9t\u00E9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComponentSelectZoom::removeEmojisFrom(QString::fromUtf8(c.text)), QString::fromUtf8(c.kept))
            << c.text;
}

TEST(ZoomStyle, ResolvesTheBoxColours)
{
    ThemeFixture files;
    files.load(selectTheme());
    auto record = zoomRecord(false);
    // Fills the style object inside the record in place, with no widget involved.
    ComponentLibrary::shared()->configSelectZoomComponent(*record);
    const SelectZoomPropertyInfo& info = *record->propertyInfo;
    EXPECT_EQ(info.cornerRadius, 4);
    EXPECT_EQ(info.color_nor.alpha(), 0);
    EXPECT_EQ(info.color_hov, keyColor("colorFill/hov-opacity"));
    EXPECT_EQ(info.color_active, keyColor("colorFill/pres-opacity"));
    EXPECT_EQ(info.textColor, keyColor("colorText/2"));
    EXPECT_EQ(info.textColor_dis, keyColor("colorText/4"));
}

TEST_F(Zoom, LooksByStateEditabilityAndDisabled)
{
    // A null fill stands for the clear colour. Pressed shows as a fill on a box that cannot be
    // edited but as a border of 1 on one that can, and a disabled box gets neither, even in hover.
    // The disabled row has to stay last, because the checks after the loop use the record it
    // leaves in the control.
    const struct {
        ComponentState state;
        bool editable;
        bool disabled;
        const char* fill;
        qreal borderWidth;
    } cases[] = {{ComponentState::normal, false, false, nullptr, 0},
                 {ComponentState::hover, false, false, "colorFill/hov-opacity", 0},
                 {ComponentState::pressed, false, false, "colorFill/pres-opacity", 0},
                 {ComponentState::pressed, true, false, nullptr, 1},
                 {ComponentState::hover, false, true, nullptr, 0}};
    for (const auto& c : cases) {
        auto record = zoomRecord(c.editable);
        record->state = c.state;
        record->isDisabled = c.disabled;
        zoom->setProperties(record);
        SCOPED_TRACE(int(c.state));
        EXPECT_EQ(zoom->infoBox->fillColor, c.fill ? keyColor(c.fill) : ComponentPropertyInfo::clearColor());
        EXPECT_EQ(zoom->infoBox->borderWidth, c.borderWidth);
        if (c.borderWidth > 0) {
            EXPECT_EQ(zoom->infoBox->borderColor, keyColor("comp-field/colorBorder-active"));
        }
        EXPECT_EQ(zoom->infoLabel->palette().color(QPalette::Text),
                  keyColor(c.disabled ? "colorText/4" : "colorText/2"));
        EXPECT_EQ(zoom->reduceButton->properties()->isDisabled, c.disabled);
        EXPECT_EQ(zoom->addButton->properties()->isDisabled, c.disabled);
    }
    // A disabled zoom select ignores the pointer over its value.
    press(zoom, valuePoint());
    moveTo(zoom, valuePoint());
    // The state is still the hover set by the last row: the press did not turn it to pressed and
    // opened no list.
    EXPECT_EQ(zoom->properties()->state, ComponentState::hover);
    EXPECT_FALSE(zoom->groupView());
}

TEST_F(Zoom, AbsentIconsKeepTheEarlierOnes)
{
    auto record = zoomRecord(false);
    record->leftIcon_nor = squareIcon(Qt::red);
    record->rightIcon_nor = squareIcon(Qt::blue);
    zoom->setProperties(record);
    // The second record has no icons. Both buttons keep the earlier ones, each in its own
    // leftIcon_nor, even where the icon came from the record's rightIcon_nor.
    zoom->setProperties(zoomRecord(false));
    EXPECT_EQ(zoom->reduceButton->properties()->propertyInfo->leftIcon_nor, squareIcon(Qt::red));
    EXPECT_EQ(zoom->addButton->properties()->propertyInfo->leftIcon_nor, squareIcon(Qt::blue));
}

TEST_F(Zoom, ButtonsReportReduceAndAdd)
{
    zoom->setProperties(zoomRecord(false));
    zoom->setTooltips("Zoom out", "Zoom in");
    EXPECT_EQ(zoom->reduceButton->toolTip(), QString("Zoom out"));
    click(zoom->reduceButton->contendButton);
    click(zoom->addButton->contendButton);
    EXPECT_EQ(recorder.calls, (QStringList{"reduce", "add"}));
    EXPECT_EQ(zoom->reduceButton->properties()->state, ComponentState::hover);
    // The control reports the clicks but does not work out a new value; changing the text is up to
    // the delegate.
    EXPECT_EQ(zoom->properties()->text, "100%");
}

TEST_F(Zoom, ValueBoxOpensTheListAndChoicesReport)
{
    auto record = zoomRecord(false);
    // The items are shared pointers, so the record's list and this one refer to the same objects
    // and selection marks can be read here. Index 3 is 200%, since the divider takes index 2.
    const MenuItems steps = {entry("50%"), entry("100%"), ComponentMenuitemProperty::divider(), entry("200%"),
                             ComponentMenuitemProperty::header("Fit")};
    record->menuItemArr = steps;
    zoom->setProperties(record);
    moveTo(zoom, valuePoint());
    EXPECT_EQ(record->state, ComponentState::hover);
    // A point inside the control but outside the value box, so the hover state belongs to the box
    // alone.
    moveTo(zoom, QPoint(2, 2));
    EXPECT_EQ(record->state, ComponentState::normal);

    press(zoom, valuePoint());
    ASSERT_TRUE(zoom->groupView());
    EXPECT_TRUE(zoom->groupView()->isShown());
    // 8, three rows, a divider and the header's row.
    EXPECT_EQ(zoom->groupView()->height(), 8 + 3 * 36 + 8 + 36);
    EXPECT_EQ(record->state, ComponentState::pressed);
    unhover(zoom);
    // While the list is shown, leaving must not reset the box to normal.
    EXPECT_EQ(record->state, ComponentState::pressed);
    // A second press while shown reports again without rebuilding.
    press(zoom, valuePoint());
    EXPECT_EQ(recorder.calls, (QStringList{"show", "show"}));

    // Calls the list's callback directly, in place of a click on a row.
    zoom->componentGroupDidSelect(zoom->groupView(), steps[3]);
    EXPECT_EQ(record->text, "200%");
    EXPECT_EQ(record->state, ComponentState::normal);
    EXPECT_EQ(recorder.calls.last(), "select:200%:200%");
    zoom->hideGroupView();
    // The selection marks are brought up to date when the list is shown again: the text is now
    // 200%, so that item is marked and 100% is not.
    zoom->showGroupView();
    EXPECT_TRUE(steps[3]->itemSelected);
    EXPECT_FALSE(steps[1]->itemSelected);

    zoom->componentGroupDidDismiss(zoom->groupView());
    EXPECT_FALSE(zoom->groupView()->isShown());
    // Two shows and one selection. Calling showGroupView() directly adds no show entry, as that
    // report comes with the press, and dismissing the list reports nothing.
    EXPECT_EQ(recorder.calls.size(), 3);
}

TEST_F(Zoom, TypingFiltersAndEditingReportsWithoutTheUnit)
{
    zoom->setProperties(zoomRecord(true, QString("0123456789.%"), QString("%")));
    zoom->infoLabel->becomeFirstResponder();
    // Starting to edit removes the unit from both the field and the record, so 100% becomes 100
    // and the user types digits alone.
    EXPECT_EQ(zoom->infoLabel->text(), "100");
    EXPECT_EQ(zoom->properties()->text, "100");
    EXPECT_EQ(zoom->properties()->state, ComponentState::pressed);
    // Selects the old value so that the first key replaces it instead of adding to it.
    zoom->infoLabel->selectAll();
    QTest::keyClicks(zoom->infoLabel, "12a5");
    EXPECT_EQ(zoom->infoLabel->text(), "125");
    QTest::keyClick(zoom->infoLabel, Qt::Key_Return);
    // The letter a is filtered out, but the keystroke still reports, which is why changed:12
    // appears twice. Return ends the edit with 125, without putting the unit back.
    EXPECT_EQ(recorder.calls, (QStringList{"changed:1", "changed:12", "changed:12", "changed:125", "end:125"}));
    EXPECT_EQ(zoom->properties()->state, ComponentState::normal);
    // Text set by the caller is shown as given, unit included.
    zoom->updatePropertyText("125%");
    EXPECT_EQ(zoom->infoLabel->text(), "125%");

    // Without an allowed set nothing is dropped; without a unit the text stays as typed.
    recorder.calls.clear();
    zoom->setProperties(zoomRecord(true));
    zoom->infoLabel->becomeFirstResponder();
    // This record names no unit, so the percent sign is ordinary text and stays when editing
    // starts.
    EXPECT_EQ(zoom->infoLabel->text(), "100%");
    zoom->infoLabel->selectAll();
    QTest::keyClicks(zoom->infoLabel, "1a");
    EXPECT_EQ(zoom->properties()->text, "1a");
}

}  // namespace
