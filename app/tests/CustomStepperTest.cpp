// The custom stepper: stepping and wrapping at its ends, "%.f" display, typed values clamped,
// its layout and the editing it reports.

#include "widgets/ZQCustomStepperView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

TEST(ZQCustomStepperViewTest, StepsAndWrapsAtTheEnds)
{
    struct Case {
        const char* name;
        double value;
        bool up, autorepeat;
        double result;
    };
    const Case cases[] = {
        {"up", 5, true, true, 6},       {"down", 5, false, true, 4},
        {"up wraps", 10, true, true, 1}, {"down wraps", 1, false, true, 10},
        {"up stops", 10, true, false, 10}, {"down stops", 1, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQCustomStepperView stepper;
        stepper.minValue = 1;
        stepper.maxValue = 10;
        stepper.autorepeat = c.autorepeat;
        stepper.zqValue = c.value;
        if (c.up)
            stepper._right_up_button_action();
        else
            stepper._right_down_button_action();
        EXPECT_EQ(stepper.zqValue, c.result);
        EXPECT_EQ(stepper.textField()->text(), ZQCustomStepperView::formatted(c.result));
    }
}

TEST(ZQCustomStepperViewTest, ShowsNoDecimalsWithHalvesToEven)
{
    EXPECT_EQ(ZQCustomStepperView::formatted(2.5), "2");
    EXPECT_EQ(ZQCustomStepperView::formatted(3.5), "4");
    EXPECT_EQ(ZQCustomStepperView::formatted(-0.4), "-0");
    ZQCustomStepperView stepper;
    stepper.zqValue = 1.5;
    stepper.increment = 1;
    stepper._right_up_button_action();
    EXPECT_EQ(stepper.textField()->text(), "2") << "2.5 shows as 2";
}

TEST(ZQCustomStepperViewTest, TypedValuesAreClamped)
{
    ZQCustomStepperView stepper;
    stepper.minValue = 1;
    stepper.maxValue = 100;
    for (auto [typed, value] : {std::pair{"250", 100.0}, std::pair{"0", 1.0}, std::pair{"42", 42.0}}) {
        stepper.textField()->clear();
        QTest::keyClicks(stepper.textField(), typed);
        EXPECT_EQ(stepper.zqValue, value) << typed;
        EXPECT_EQ(stepper.textField()->text(), ZQCustomStepperView::formatted(value));
    }
}

}  // namespace

namespace {

// With the limits a stepper starts with, the smallest positive double and the greatest finite one.
TEST(ZQCustomStepperViewTest, InitialLimitsWrapBelowZeroAndHoldAtTheTop)
{
    const double top = std::numeric_limits<double>::max();
    const struct {
        const char* name;
        double value, increment;
        bool up;
        double result;
        const char* shown;
    } cases[] = {
        {"down from 0 wraps to the top", 0, 1, false, top, nullptr},
        {"up from the top stays there", top, 1, true, top, nullptr},
        {"a half step is kept, shown to even", 2, 0.5, true, 2.5, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZQCustomStepperView stepper;
        stepper.zqValue = c.value;
        stepper.increment = c.increment;
        c.up ? stepper._right_up_button_action() : stepper._right_down_button_action();
        EXPECT_EQ(stepper.zqValue, c.result);
        if (c.shown) {
            EXPECT_EQ(stepper.textField()->text(), c.shown);
        }
    }
}

// The places in a 100 × 32 stepper, counted from the bottom as the arrows are, in widget rows.
TEST(ZQCustomStepperViewTest, LaysTheFieldDividersAndArrowsOut)
{
    for (const qreal dividers : {1.0, 0.0}) {
        SCOPED_TRACE(dividers);
        ZQCustomStepperView stepper;
        stepper.horizontalDividerHeight = dividers;
        stepper.verticalDividerWidth = dividers;
        QFont font = stepper.textField()->font();
        font.setPointSizeF(12);  // the field is 18 high
        stepper.textField()->setFont(font);
        stepper.resize(100, 32);
        stepper.layoutSubviews();
        const int d = int(dividers);
        EXPECT_EQ(stepper.backgroundView()->geometry(), QRect(0, 0, 100, 32));
        EXPECT_EQ(stepper.textField()->geometry(), QRect(8, 7, 100 - 20 - d - 16, 18));
        EXPECT_EQ(stepper.right_v_line()->geometry(), QRectF(79 - dividers / 2, 0, dividers, 32).toRect());
        EXPECT_EQ(stepper.right_up_button()->geometry(), QRectF(79, 32 - (32 + dividers) / 2 - 14, 20, 14).toRect());
        EXPECT_EQ(stepper.right_h_line()->geometry(), QRectF(79, (32 - dividers) / 2, 20, dividers).toRect());
        EXPECT_EQ(stepper.right_down_button()->geometry(), QRectF(79, 32 - 1.5 - 14, 20, 14).toRect());
        EXPECT_LT(stepper.right_up_button()->y(), stepper.right_down_button()->y()) << "the up arrow is above";
    }
}

struct EditingRecorder : ZQTextFieldDelegate {
    QStringList calls;
    QWidget* field = nullptr;
    bool mayBegin = true, mayEnd = true;
    bool textFieldShouldBeginEditing(QWidget* f) override { field = f; calls << "may begin"; return mayBegin; }
    void textFieldDidBeginEditing(QWidget*) override { calls << "begin"; }
    void textFieldDidChange(QWidget*) override { calls << "change"; }
    bool textFieldShouldEndEditing(QWidget*) override { calls << "may end"; return mayEnd; }
    void textFieldDidEndEditing(QWidget*) override { calls << "end"; }
    void textFieldDidBecomeFirstResponder(QWidget*) override { calls << "focus"; }
};

TEST(ZQCustomStepperViewTest, EditingIsReportedWithTheStepperAsTheField)
{
    const struct {
        const char* name;
        bool mayBegin, mayEnd;
        QStringList calls;
        bool stillFocused;
    } cases[] = {
        {"typed and left", true, true, {"focus", "may begin", "begin", "change", "may end", "end"}, false},
        {"begin refused", false, true, {"focus", "may begin", "may begin"}, false},
        {"end refused keeps the keys", true, false, {"focus", "may begin", "begin", "change", "may end"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 100);
        auto* stepper = new ZQCustomStepperView(&window);
        stepper->setGeometry(0, 0, 100, 32);
        auto* other = new QLineEdit(&window);
        other->setGeometry(0, 60, 100, 24);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();  // the window gives its first field the focus when shown
        auto recorder = std::make_shared<EditingRecorder>();
        recorder->mayBegin = c.mayBegin;
        recorder->mayEnd = c.mayEnd;
        stepper->delegate = recorder;
        stepper->textField()->setFocus();
        QTest::keyClick(stepper->textField(), '7');
        if (!c.mayBegin)
            QTest::keyClick(stepper->textField(), '8');
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_EQ(recorder->field, stepper);
        EXPECT_EQ(stepper->textField()->hasFocus(), c.stillFocused);
    }
}

}  // namespace
