// The custom stepper: stepping and wrapping at its ends, "%.f" display, typed values clamped.

#include "widgets/ZQCustomStepperView.h"

#include <QTest>

#include <gtest/gtest.h>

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
