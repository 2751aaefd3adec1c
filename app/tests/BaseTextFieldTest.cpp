// The base text field's presenter, display formats and key handling, and the stepper field:
// stepping within its range, typed values clamped, the disabled look.

#include "widgets/ZQBaseTextField.h"
#include "widgets/ZQHoverViews.h"

#include "ControlsTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A model with just its limits set; the other settings keep their defaults, so a test changes what
// it is about.
ZQBaseTextFieldModel range(int64_t min, int64_t max)
{
    ZQBaseTextFieldModel model;
    model.minValue = min;
    model.maxValue = max;
    return model;
}

// The presenter works here without a field: update() cleans the text and leaves the result in the
// model.
TEST(ZQBaseTextFieldPresenterTest, NormalisesAndClampsTypedText)
{
    struct Case {
        const char* name;
        ZQBaseTextFieldModel model;
        QString typed;
        QString value;
    };
    ZQBaseTextFieldModel percent = range(0, 100);
    percent.specialChart = "%";
    ZQBaseTextFieldModel nullable = range(1, 100);
    nullable.isCanNull = true;
    ZQBaseTextFieldModel free;
    free.onlyNumber = false;
    free.specialChart = "%";
    // Text is read as a whole number first and clamped second. "12.5" is not whole and reads as 0,
    // which a range of 1 to 100 lifts to 1 and the full range leaves at 0. Twenty nines do not fit
    // in 64 bits and also read as 0, not as the maximum.
    const Case cases[] = {
        {"too large", range(1, 100), "250", "100"},
        {"too small", range(1, 100), "-7", "1"},
        {"in range with sign", range(1, 100), "+42", "42"},
        {"fraction reads as 0 before clamping", range(1, 100), "12.5", "1"},
        {"fraction in the full range", ZQBaseTextFieldModel{}, "12.5", "0"},
        {"empty not allowed", range(1, 100), "", "1"},
        {"empty allowed", nullable, "", ""},
        {"suffix removed", percent, "50%", "50"},
        {"beyond 64 bits", ZQBaseTextFieldModel{}, "99999999999999999999", "0"},
        {"smallest 64-bit", ZQBaseTextFieldModel{}, "-9223372036854775808", "-9223372036854775808"},
        {"free text keeps all but the suffix", free, "a%b", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQBaseTextFieldPresenter presenter;
        presenter.model = c.model;
        presenter.update(c.typed);
        EXPECT_EQ(presenter.model.value, c.value);
    }
}

TEST(ZQBaseTextFieldPresenterTest, DisplayTextFollowsTheInputType)
{
    using T = ZQBaseTextFieldInputType;
    struct Case {
        T type;
        QString value, shown;
    };
    // A tie goes to the even digit: 2.5 shows 2, 3.5 shows 4, and 1.25, which binary holds
    // exactly, shows 1.2. Text that is no number is shown unchanged.
    const Case cases[] = {
        {T::none, "2.5", "2.5"}, {T::int_, "2.5", "2"},    {T::int_, "3.5", "4"},
        {T::float_, "1.25", "1.2"}, {T::float_2, "7", "7.00"}, {T::percent, "40", "40%"},
        {T::int_, "abc", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQBaseTextFieldDisplayText(c.type, c.value), c.shown) << c.value.toStdString();
}

struct FieldWindow : controls_test::FieldWindow<ZQBaseTextField> {
    FieldWindow() : controls_test::FieldWindow<ZQBaseTextField>(QSize(120, 30)) {}
};

// The field takes Return for itself, and takes Delete just when there is nothing to delete. With
// text present, the key must still reach normal editing.
TEST(ZQBaseTextFieldTest, ReturnAndDeleteAreHandledByTheField)
{
    QStringList ended, deleted;  // outlive the window, whose closing ends the edit
    FieldWindow w;
    ZQBaseTextFieldModel model;
    // Number checking is off, so that the letters typed below are accepted.
    model.onlyNumber = false;
    w.field->presenter.bind(w.field, model);
    w.field->textDidEndEditing = [&ended](const QString& text) { ended << text; };
    w.field->textDeleteAction = [&deleted](const QString& text) { deleted << text; };
    w.field->textField()->setFocus();
    QTest::keyClick(w.field->textField(), Qt::Key_Backspace);
    EXPECT_EQ(deleted, QStringList({""})) << "Delete in an empty field";
    QTest::keyClicks(w.field->textField(), "ab");
    QTest::keyClick(w.field->textField(), Qt::Key_Backspace);
    EXPECT_EQ(deleted.size(), 1) << "with text, Delete deletes";
    EXPECT_EQ(w.field->textField()->text(), "a");
    QTest::keyClick(w.field->textField(), Qt::Key_Return);
    EXPECT_EQ(ended, QStringList({"a"})) << "Return reported once";
    EXPECT_EQ(w.field->textField()->text(), "a") << "no line break typed";
}

// The check is made per keystroke: 4 is taken, x is refused, and 2 then follows the 4. The model
// keeps up with the accepted text, so it also ends at "42".
TEST(ZQBaseTextFieldTest, RefusedKeystrokesNeverReachTheText)
{
    FieldWindow w;
    w.field->presenter.bind(w.field, range(0, 1000));
    w.field->textField()->setFocus();
    w.field->textField()->clear();
    QTest::keyClicks(w.field->textField(), "4x2");
    EXPECT_EQ(w.field->textField()->text(), "42");
    EXPECT_EQ(w.field->model().value, "42");
}

// Setting the string changes what is displayed, suffix included, while the model keeps its old
// value.
TEST(ZQBaseTextFieldTest, StringValueShowsTheSuffix)
{
    ZQBaseTextField field;
    ZQBaseTextFieldModel model;
    model.specialChart = "%";
    field.setModel(model);
    field.setStringValue("30");
    EXPECT_EQ(field.textField()->text(), "30%");
    EXPECT_EQ(field.model().value, "") << "the model is not changed";
}

TEST(ZQTextFieldStepperViewTest, StepsWithinItsRangeAndReportsEachStep)
{
    ZQTextFieldStepperView stepper;
    stepper.setMinValue(1);
    stepper.setMaxValue(100);
    QStringList reported;
    stepper.valueDidChange = [&reported](ZQTextFieldStepperView*, const QString& text) { reported << text; };
    // update() reports as well, which is why "99" heads the list. The first step gives 100; the
    // second would give 101, is held at 100 and is still reported.
    stepper.presenter.update("99");
    stepper.upButtonAction();
    stepper.upButtonAction();
    EXPECT_EQ(stepper.stringValue(), "100");
    EXPECT_EQ(reported, QStringList({"99", "100", "100"})) << "still reported at the top";
    stepper.presenter.update("1");
    stepper.downButtonAction();
    EXPECT_EQ(stepper.stringValue(), "1");
    EXPECT_EQ(stepper.inputTextField()->textField()->text(), "1");
}

// A step needs a whole number to start from, so "2.5" is left alone. At the largest 64-bit value
// adding 1 would overflow, so that value is kept too.
TEST(ZQTextFieldStepperViewTest, ValueThatIsNoWholeNumberIsKept)
{
    ZQTextFieldStepperView stepper;
    ZQBaseTextFieldModel model = stepper.model();
    model.value = "2.5";
    stepper.setModel(model);
    stepper.upButtonAction();
    EXPECT_EQ(stepper.stringValue(), "2.5");
    model.value = "9223372036854775807";
    stepper.setModel(model);
    stepper.upButtonAction();
    EXPECT_EQ(stepper.stringValue(), "9223372036854775807") << "no wrap past the 64-bit end";
}

TEST(ZQTextFieldStepperViewTest, TypedValueIsClampedWhenEditingEnds)
{
    QStringList reported;  // outlives the window, whose closing ends the edit
    QWidget window;
    auto* stepper = new ZQTextFieldStepperView(&window);
    auto* other = new QLineEdit(&window);
    stepper->setGeometry(0, 0, 140, 32);
    other->setGeometry(0, 50, 100, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus moves between widgets in an active window, and the second round ends the edit by
    // moving it. The extra line edit gives the focus somewhere to go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    stepper->setMinValue(1);
    stepper->setMaxValue(100);
    stepper->valueDidChange = [&reported](ZQTextFieldStepperView*, const QString& text) { reported << text; };
    QLineEdit* line = stepper->inputTextField()->textField();
    for (bool byReturn : {true, false}) {
        SCOPED_TRACE(byReturn ? "Return" : "leaving the field");
        reported.clear();
        line->setFocus();
        // With the old text selected, typing replaces it. In the second round the field still
        // holds "100" from the first.
        line->selectAll();
        QTest::keyClicks(line, "250");
        // 2 and 25 are within 100, but 250 is not, so the 0 is refused.
        EXPECT_EQ(line->text(), "25") << "the formatter refuses the keystroke past the maximum";
        line->setText("250");  // as text that bypasses the keystroke check arrives
        if (byReturn)
            QTest::keyClick(line, Qt::Key_Return);
        else
            other->setFocus();
        ASSERT_FALSE(reported.isEmpty());
        // Earlier reports may come from the typing, so the test looks at the last one. The ASSERT
        // above matters because last() needs a list that is not empty.
        EXPECT_EQ(reported.last(), "100");
        EXPECT_EQ(stepper->stringValue(), "100");
    }
}

// Disabling the stepper has to reach its parts: the field and both buttons go to half opacity, the
// inner line edit stops taking input, and the model records the state.
TEST(ZQTextFieldStepperViewTest, DisablingDimsFieldAndButtons)
{
    ZQTextFieldStepperView stepper;
    stepper.setIsEnabled(false);
    for (QWidget* view : {static_cast<QWidget*>(stepper.inputTextField()), static_cast<QWidget*>(stepper.downButton()),
                          static_cast<QWidget*>(stepper.upButton())}) {
        EXPECT_DOUBLE_EQ(ZQViewAlpha(view), 0.5);
    }
    EXPECT_FALSE(stepper.upButton()->isEnabled());
    EXPECT_FALSE(stepper.inputTextField()->textField()->isEnabled());
    EXPECT_EQ(stepper.model().isEnabled, false);
}

}  // namespace
