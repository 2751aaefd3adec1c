/*
 * Tests the numeric input and its stepper by driving real widgets with key, mouse and focus
 * events. A press on an arrow goes from the stepper to its delegate, which is the number view in
 * normal use; the view changes the text in its record and reports to its own delegate. Recorders
 * store those reports as strings, so both content and order can be compared. The record is shared
 * between test and view: a test changes it and calls reloadData to have the view take it up. The
 * theme has to be loaded before widgets are built, which the fixture does.
 */
#include "InputTestSupport.h"

#include "inputs/ComponentInputNumber.h"

#include <QLocale>

using namespace theme;

namespace {

class NumberInput : public ::testing::Test {
protected:
    void SetUp() override { files.load(inputTheme()); }
    ThemeFixture files;
};

// Stands in for the number view as the stepper's delegate, so the stepper can be tested alone. One
// entry is added per report, which makes repeated presses countable.
struct StepperRecorder : QObject, ComponentStepperDelegate {
    QStringList calls;
    void componentStepperDidIncrease(ComponentStepper*) override { calls << "up"; }
    void componentStepperDidDecrease(ComponentStepper*) override { calls << "down"; }
};

// A stepper of 16 by 28 in a shown window. The view is a child of the window, so the window
// deletes it.
struct ShownStepper {
    QWidget window;
    ComponentStepper* view = new ComponentStepper(&window);
    StepperRecorder recorder;
    ShownStepper()
    {
        view->setGeometry(0, 0, 16, 28);
        view->componentDelegate = &recorder;
        window.show();
    }
    QPoint up() const { return view->upImage->geometry().center(); }
    QPoint down() const { return view->downImage->geometry().center(); }
};

TEST_F(NumberInput, StepperPressesOnceAndOnlyOnUsableArrows)
{
    ShownStepper s;
    press(s.view, s.up());
    press(s.view, s.up());  // holding does not repeat: each press is one
    release(s.view, s.up());
    EXPECT_EQ(s.recorder.calls, (QStringList{"up", "up"}));
    s.recorder.calls.clear();
    click(s.view, s.down());
    EXPECT_EQ(s.recorder.calls, QStringList{"down"});
    s.recorder.calls.clear();
    // A press has to hit the arrow image itself; being in the right half of the stepper is not
    // enough.
    click(s.view, QPoint(1, 1));  // inside the upper half, outside its arrow
    EXPECT_TRUE(s.recorder.calls.isEmpty());

    // Not yet reloaded, the down arrow still looks usable; a press restyles it and sends nothing.
    s.view->downEnable = false;
    EXPECT_EQ(s.view->downImageName(), "stepperDown_nor");
    click(s.view, s.down());
    EXPECT_TRUE(s.recorder.calls.isEmpty());
    EXPECT_EQ(s.view->downImageName(), "stepperDown_dis");
    EXPECT_EQ(s.view->downView->fillColor, keyColor("colorFill/dis"));
}

TEST_F(NumberInput, StepperHoverLooks)
{
    ShownStepper s;
    EXPECT_EQ(s.view->contendBox->fillColor, keyColor("colorFill/3-default"));
    EXPECT_EQ(s.view->sepLine->fillColor, keyColor("colorBorder/divider"));
    EXPECT_EQ(s.view->contendBox->cornerRadius, 6);
    moveTo(s.view, s.up());
    EXPECT_EQ(s.view->upImageName(), "stepperUp_hov");
    EXPECT_EQ(s.view->upView->fillColor, keyColor("colorFill/hov"));
    EXPECT_EQ(s.view->downImageName(), "stepperDown_nor");
    EXPECT_EQ(s.view->downView->fillColor, keyColor("colorFill/2"));
    // The flag is changed without a reload; the pointer move that follows is what makes the
    // stepper pick the unusable image.
    s.view->upEnable = false;
    moveTo(s.view, s.up());
    EXPECT_EQ(s.view->upImageName(), "stepperUp_dis");  // hover is ignored while unusable
    unhover(s.view);
    EXPECT_FALSE(s.view->upMouseEnter);
    EXPECT_EQ(s.view->downImageName(), "stepperDown_nor");
}

// Stores the record's text as it stands during the value report, so an entry such as "value:10"
// also proves that the record was updated before the delegate was told.
struct NumberRecorder : QObject, ComponentInputNumberDelegate {
    QStringList calls;
    void componentInputNumberDidValueChanged(ComponentInputNumber* v) override { calls << "value:" + v->properties()->text; }
    void componentInputNumberDidFinishEditing(ComponentInputNumber*) override { calls << "finish"; }
    void componentInputNumberDidIncrease(ComponentInputNumber*) override { calls << "increase"; }
    void componentInputNumberDidDecrease(ComponentInputNumber*) override { calls << "decrease"; }
};

// A number view of 120 by 32 with its record and recorder. Tests keep changing the same record
// that the view holds, then call reloadData.
struct ShownNumber {
    ActiveWindow host;
    ComponentInputNumber* view = new ComponentInputNumber(&host.window);
    std::shared_ptr<ComponentInputNumberProperty> record = ComponentInputNumberProperty::makeDefault();
    NumberRecorder recorder;

    ShownNumber(inputNumberValueType type, int min, int max, QString text = QString(), bool multi = false)
    {
        record->valueType = type;
        record->minSize = min;
        record->maxSize = max;
        record->text = std::move(text);
        record->multiState = multi;
        view->setGeometry(10, 10, 120, 32);
        view->setProperties(record);
        // Set after the properties, so reports sent while the record is first applied would not
        // reach the recorder.
        view->delegate = &recorder;
        view->show();
    }
    // Types the text into the field and ends editing by moving the focus away.
    void endEditingWith(const QString& text)
    {
        view->inputField->setFocus();
        // Selecting the old text makes the typed characters replace it instead of being added to
        // it.
        view->inputField->selectAll();
        // Typing an empty string sends no key at all, so the selected text has to be deleted with
        // Backspace.
        if (text.isEmpty())
            QTest::keyClick(view->inputField, Qt::Key_Backspace);
        else
            QTest::keyClicks(view->inputField, text);
        // Typing may send reports of its own. Clearing here leaves just those caused by the loss
        // of focus on the next line.
        recorder.calls.clear();
        view->inputField->clearFocus();
    }
    QString field() const { return view->inputField->text(); }
    bool up() const { return view->stepperView->upEnable; }
    bool down() const { return view->stepperView->downEnable; }
};

TEST_F(NumberInput, IntegerEndOfEditingClampsThenChecksStrictly)
{
    // The last field is the text before editing. With limits 1 to 10, "15" becomes 10, while "abc"
    // counts as 0 and is raised to 1. With 5 to 10, "7abc" is not replaced by a limit, yet it is
    // refused and the earlier "6" returns. With 0 to 10, "abc" stays as typed, because the 0 it
    // stands for lies within the limits. "99999999999" does not fit an int and still ends at the
    // upper limit.
    struct Case {
        int min, max;
        QString last, typed, result;
        bool error;
    } cases[] = {
        {1, 10, "5", "15", "10", false},       {1, 10, "5", "0", "1", false},
        {1, 10, "5", "", "1", false},          {1, 10, "5", "abc", "1", false},
        {5, 10, "6", "7abc", "6", false},      {0, 10, "5", "abc", "abc", false},
        {0, 10, "5", "99999999999", "10", false}, {0, 10, "5", " -3", "0", false},
        {-5, 5, "0", "-4", "-4", false},
    };
    for (const Case& c : cases) {
        ShownNumber s(inputNumberValueType::integer, c.min, c.max, c.last);
        s.endEditingWith(c.typed);
        EXPECT_EQ(s.field(), c.result) << c.typed.toStdString();
        EXPECT_EQ(s.record->text, c.result) << c.typed.toStdString();
        EXPECT_EQ(s.record->isError, c.error);
        // The value is reported before the end of editing, also when the typed text was refused
        // and the earlier one came back.
        EXPECT_EQ(s.recorder.calls, (QStringList{"value:" + c.result, "finish"})) << c.typed.toStdString();
        EXPECT_EQ(s.record->state, ComponentState::normal);
    }
}

TEST_F(NumberInput, MultipleValuesAreNotClampedButRefused)
{
    ShownNumber s(inputNumberValueType::integer, 1, 10, "4", true);
    // With several values, 15 is not pulled down to 10 as it would be for a single value; the
    // previous "4" is put back.
    s.endEditingWith("15");
    EXPECT_EQ(s.field(), "4");
    EXPECT_TRUE(s.up());
    EXPECT_TRUE(s.down());
    // Writing 15 straight into the record bypasses the check at the end of editing. Even above the
    // limit of 10, both arrows stay usable in the multiple state.
    s.record->text = "15";
    s.view->reloadData();
    EXPECT_TRUE(s.up());
    EXPECT_TRUE(s.down());
}

TEST_F(NumberInput, ArrowsFollowTheLimits)
{
    ShownNumber five(inputNumberValueType::integer, 0, 10, "5");
    EXPECT_TRUE(five.up());
    EXPECT_TRUE(five.down());
    ShownNumber nine(inputNumberValueType::integer, 0, 10, "9");
    // Calls the view's delegate method directly, as the stepper would. 9 + 1 gives 10, the upper
    // limit, so the up arrow is switched off at once, without a reload by the caller.
    nine.view->componentStepperDidIncrease(nine.view->stepperView);
    EXPECT_EQ(nine.field(), "10");
    EXPECT_FALSE(nine.up());
    EXPECT_TRUE(nine.down());
    EXPECT_EQ(nine.recorder.calls, (QStringList{"value:10", "increase"}));
    ShownNumber zero(inputNumberValueType::integer, 0, 10, "0");
    EXPECT_TRUE(zero.up());
    EXPECT_FALSE(zero.down());
    // When both limits and the value are 3, just the down arrow is switched off: the lower limit
    // takes precedence.
    ShownNumber same(inputNumberValueType::integer, 3, 3, "3");
    EXPECT_TRUE(same.up());
    EXPECT_FALSE(same.down());
    ShownNumber custom(inputNumberValueType::custom, 0, 10, "A4");
    EXPECT_TRUE(custom.up());
    EXPECT_TRUE(custom.down());
    // A custom value is not arithmetic: "A4" stays as it is, but both reports are still sent, so
    // the owner can work out the next value itself.
    custom.view->componentStepperDidIncrease(custom.view->stepperView);
    EXPECT_EQ(custom.field(), "A4");
    EXPECT_EQ(custom.recorder.calls, (QStringList{"value:A4", "increase"}));

    // A press on the shown stepper steps down.
    ShownNumber pressed(inputNumberValueType::integer, 0, 10, "4");
    // Covers the whole path from mouse to record: the stepper reports to the number view, which
    // turns 4 into 3 and reports to the recorder.
    ComponentStepper* stepper = pressed.view->stepperView;
    click(stepper, stepper->downImage->geometry().center());
    EXPECT_EQ(pressed.field(), "3");
    EXPECT_EQ(pressed.recorder.calls, (QStringList{"value:3", "decrease"}));
}

TEST_F(NumberInput, DecimalStepsInSinglePrecisionInTheUsersLocale)
{
    // A German field shows the decimal comma and reads it; a point typed there reads as well.
    const QLocale before;
    // A step is 0.1 and the result is shown with one decimal. 4.96 + 0.1 = 5.06 gives "5,1": the
    // step is not cut back to the limit of 5, but the up arrow goes off. 0.95 + 0.1 lands just
    // under 1.05 in single precision and so shows "1,0", while 1.25 + 0.1 lies just above 1.35 and
    // shows "1,4". In en_US the comma ends the number, so "1,25" is read as 1 and becomes "1.1".
    struct Case {
        const char* locale;
        QString from;
        int direction;
        QString to;
        bool upAfter;
    } cases[] = {
        {"de_DE", "4.9", +1, "5,0", false}, {"de_DE", "4,96", +1, "5,1", false}, {"de_DE", "4,95", +1, "5,0", false},
        {"de_DE", "0,95", +1, "1,0", true}, {"de_DE", "1,25", +1, "1,4", true},  {"de_DE", "0,1", -1, "0,0", true},
        {"en_US", "4.9", +1, "5.0", false}, {"en_US", "1.25", +1, "1.4", true},  {"en_US", "1,25", +1, "1.1", true},
    };
    for (const Case& c : cases) {
        // The default locale applies to QLocale objects made afterwards, so it has to be set
        // before the view is built.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        ShownNumber s(inputNumberValueType::decimal, 0, 5, c.from);
        if (c.direction > 0)
            s.view->componentStepperDidIncrease(s.view->stepperView);
        else
            s.view->componentStepperDidDecrease(s.view->stepperView);
        EXPECT_EQ(s.field(), c.to) << c.locale << " " << c.from.toStdString();
        EXPECT_EQ(s.up(), c.upAfter) << c.locale << " " << c.from.toStdString();
    }
    // The default locale belongs to the whole process and would otherwise leak into later tests.
    // The loop uses EXPECT, which does not return on failure, so this line is still reached.
    QLocale::setDefault(before);
    ShownNumber letters(inputNumberValueType::decimal, 0, 5, "1.5");
    // Letters count as 0, which lies within 0 to 5, so the text stays. An empty field, in
    // contrast, is filled with "0".
    letters.endEditingWith("abc");
    EXPECT_EQ(letters.field(), "abc");
    letters.endEditingWith("");
    EXPECT_EQ(letters.field(), "0");
    // Leading blanks are skipped, an exponent is understood and reading stops at the first
    // character that does not fit: 2.5e1 is 25. The integer reader stops at the smallest int
    // instead of wrapping round.
    EXPECT_EQ(ComponentInputNumber::decimalValue(" 2.5e1x"), 25.0f);
    EXPECT_EQ(ComponentInputNumber::integerValue("-99999999999"), std::numeric_limits<int>::min());
}

TEST_F(NumberInput, LayoutConstantsAndLooks)
{
    ShownNumber s(inputNumberValueType::integer, 0, 10);
    // With no text in the record, the placeholder is built from the two limits.
    EXPECT_EQ(s.view->inputField->placeholderText(), "0~10");
    EXPECT_TRUE(s.view->stepperView->isVisibleTo(s.view));
    EXPECT_EQ(s.view->inputFieldLeftConst, 4);
    EXPECT_EQ(s.view->inputFieldRightConst, 24);
    EXPECT_EQ(s.view->stepperHeightConst, 28);
    s.record->isShowStep = false;
    s.record->showSuffix = true;
    s.record->showPrefix = true;
    s.view->reloadData();
    EXPECT_FALSE(s.view->stepperView->isVisibleTo(s.view));
    // The right margin depends on what stands there: 24 with the stepper alone, 52 with the suffix
    // and no stepper. On the left, the prefix widens the margin from 4 to 24.
    EXPECT_EQ(s.view->inputFieldRightConst, 52);
    EXPECT_EQ(s.view->inputFieldLeftConst, 24);
    s.record->size = ComponentSize::s;
    s.view->reloadData();
    EXPECT_EQ(s.view->stepperHeightConst, 24);
    s.record->size = ComponentSize::xl;
    s.view->reloadData();
    EXPECT_EQ(s.view->stepperHeightConst, 24);  // other sizes keep what was there

    s.record->isError = true;
    s.view->reloadData();
    // The error flag alone neither shows the message nor reserves room for it. With showErrorInfo
    // also set, the box ends 18 higher to make space below.
    EXPECT_FALSE(s.view->errorTipLabel->isVisibleTo(s.view));
    EXPECT_EQ(s.view->contendBoxBottomConst, 0);
    s.record->showErrorInfo = true;
    s.view->reloadData();
    EXPECT_TRUE(s.view->errorTipLabel->isVisibleTo(s.view));
    EXPECT_EQ(s.view->contendBoxBottomConst, 18);

    // The third row shows that error and hover combine into a fill of their own, the fourth that
    // disabled wins over hover.
    struct Case {
        bool disabled, error;
        ComponentState state;
        const char* fill;
        const char* border;
    } cases[] = {
        {false, false, ComponentState::normal, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
        {false, false, ComponentState::pressed, "comp-field/colorFill-active", "comp-field/colorBorder-active"},
        {false, true, ComponentState::hover, "comp-field/colorFill-error-hov", "comp-field/colorBorder-error"},
        {true, false, ComponentState::hover, "comp-field/colorFill-dis", "comp-field/colorBorder-dis"},
    };
    for (const Case& c : cases) {
        ShownNumber n(inputNumberValueType::integer, 0, 10, "5");
        n.record->isDisabled = c.disabled;
        n.record->isError = c.error;
        n.record->state = c.state;
        n.view->reloadData();
        // Row 16 is the middle of the 32 high view, clear of the rounded corners. Column 0 lies on
        // the border; column 2 lies inside it but before the text, which starts at 4, so no glyph
        // can colour the sample.
        const QImage image = rendered(n.view);
        EXPECT_EQ(image.pixelColor(2, 16), keyColor(c.fill)) << c.fill;
        EXPECT_EQ(image.pixelColor(0, 16), keyColor(c.border)) << c.border;
        if (c.disabled) {
            EXPECT_FALSE(n.up());
            EXPECT_FALSE(n.down());
            EXPECT_TRUE(n.view->inputField->isReadOnly());
            hover(n.view);
            EXPECT_EQ(n.record->state, c.state);
        }
    }
}

TEST_F(NumberInput, FocusAndPointerStates)
{
    ShownNumber s(inputNumberValueType::integer, 0, 10, "5");
    hover(s.view);
    EXPECT_EQ(s.record->state, ComponentState::hover);
    // Focus outranks the pointer: the state goes from hover to pressed, and neither leaving with
    // the pointer nor releasing the mouse takes it back while the field has focus.
    s.view->inputField->setFocus();
    EXPECT_EQ(s.record->state, ComponentState::pressed);
    unhover(s.view);
    release(s.view, QPoint(2, 2));
    EXPECT_EQ(s.record->state, ComponentState::pressed);
    // Stepping leaves the state and the focus alone.
    s.view->componentStepperDidIncrease(s.view->stepperView);
    EXPECT_EQ(s.record->state, ComponentState::pressed);
    EXPECT_TRUE(s.view->inputField->hasFocus());
    QTest::keyClick(s.view->inputField, Qt::Key_Return);
    EXPECT_EQ(s.record->state, ComponentState::normal);
    // The first pair comes from the step from 5 to 6, the second from Return, which reports the
    // value again although it did not change in between.
    EXPECT_EQ(s.recorder.calls, (QStringList{"value:6", "increase", "value:6", "finish"}));
}

}  // namespace
