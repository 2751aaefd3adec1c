// The design-system text field and stepper: token names, the state that hover, focus and the end
// of editing give, the look each state paints, and editing passed on with the wrapper as the field.

#include "tools/ZQColorText.h"
#include "widgets/ZQDesignTextFields.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using S = ZQDesignTokenState;

// Checks the token names both wrappers ask for in each listed state. An empty name means that the
// control has no token for that state: the stepper has none for the two error states, and neither
// control has one for the selected state.
TEST(ZQDesignTextFieldsTest, TokenNamesByStateAndSize)
{
    // Made without a parent, so the test has to own and delete both wrappers.
    std::unique_ptr<ZQDesignTextField> field(ZQDesignBaseView::create<ZQDesignTextField>());
    std::unique_ptr<ZQDesignStepperView> stepper(ZQDesignBaseView::create<ZQDesignStepperView>());
    const struct {
        S state;
        const char *medium, *small, *stepperBackground, *stepperText;
    } cases[] = {
        {S::normal, "input.m.bg.norm", "input.s.bg.norm", "stepper.bg.norm", "stepper.mac-text.def"},
        {S::hov, "input.m.bg.hov", "input.s.bg.hov", "stepper.bg.hov", "stepper.mac-text.def"},
        {S::disabled, "input.m.bg.dis", "input.s.bg.dis", "stepper.bg.dis", "stepper.mac-text.dis"},
        {S::focus, "input.m.bg.focus", "input.s.bg.focus", "stepper.bg.focus", "stepper.mac-text.def"},
        {S::errordef, "input.m.bg.error-def", "input.s.bg.error-def", "", ""},
        {S::errorfocus, "input.m.bg.error-focus", "input.s.bg.error-focus", "", ""},
        {S::sel, "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        field->designSize = ZQDesignSize::size1;
        EXPECT_EQ(field->backgroundToken(c.state), c.medium);
        // Only size1 uses the "m" names; size0 and size2 share the "s" names.
        for (ZQDesignSize other : {ZQDesignSize::size0, ZQDesignSize::size2}) {
            field->designSize = other;
            EXPECT_EQ(field->backgroundToken(c.state), c.small);
        }
        // The field has no text token in these states. The stepper has two: one for disabled, and
        // one shared by normal, hover and focus.
        EXPECT_EQ(field->textToken(c.state), "");
        EXPECT_EQ(stepper->backgroundToken(c.state), c.stepperBackground);
        EXPECT_EQ(stepper->textToken(c.state), c.stepperText);
    }
}

// Hover moves normal, hover and none between normal and hover; every other state keeps it.
TEST(ZQDesignTextFieldsTest, HoverChangesOnlyNormalHoverAndNone)
{
    // Leaving from none gives normal and not none, and a move within the control changes nothing.
    const struct {
        S from;
        ZQHoverAction action;
        S to;
    } cases[] = {
        {S::normal, ZQHoverAction::enter, S::hov},  {S::hov, ZQHoverAction::exit, S::normal},
        {S::none, ZQHoverAction::enter, S::hov},    {S::none, ZQHoverAction::exit, S::normal},
        {S::normal, ZQHoverAction::move, S::normal}, {S::focus, ZQHoverAction::enter, S::focus},
        {S::focus, ZQHoverAction::exit, S::focus},  {S::disabled, ZQHoverAction::enter, S::disabled},
        {S::errordef, ZQHoverAction::enter, S::errordef},
    };
    for (const auto& c : cases) {
        // State times ten plus action puts both into one number, so a failure names its row.
        SCOPED_TRACE(int(c.from) * 10 + int(c.action));
        std::unique_ptr<ZQDesignTextField> field(ZQDesignBaseView::create<ZQDesignTextField>());
        std::unique_ptr<ZQDesignStepperView> stepper(ZQDesignBaseView::create<ZQDesignStepperView>());
        EXPECT_EQ(field->state, S::normal) << "made in the normal state";
        // The start is written straight into the wrappers, so states that hover could not lead to
        // can be tried too.
        field->state = c.from;
        stepper->state = c.from;
        // The action is raised on the inner control, as a real hover would be, while the state
        // that has to change is the wrapper's.
        field->textField()->hoverAction(field->textField(), c.action);
        stepper->stepperView()->hoverAction(stepper->stepperView(), c.action);
        EXPECT_EQ(field->state, c.to);
        EXPECT_EQ(stepper->state, c.to);
    }
}

// The wrapper's own border colour is used in the one case with tokens on. With tokens off the
// state picks a fixed colour: hover and focus share one, normal and the error state the other.
// Fill, width and radius come from the wrapper either way.
TEST(ZQDesignTextFieldsTest, FixedBorderColoursWithoutTokens)
{
    std::unique_ptr<ZQDesignTextField> field(ZQDesignBaseView::create<ZQDesignTextField>());
    field->fillColor = Qt::white;
    field->borderWidth = 2;
    field->borderRadius = 6;
    field->borderColor = Qt::red;
    for (auto [state, useToken, border] : {std::tuple{S::normal, true, QColor(Qt::red)},
                                           std::tuple{S::normal, false, ZQColorText::zq_color("DFE1E5")},
                                           std::tuple{S::hov, false, ZQColorText::zq_color("68ACF8")},
                                           std::tuple{S::focus, false, ZQColorText::zq_color("68ACF8")},
                                           std::tuple{S::errordef, false, ZQColorText::zq_color("DFE1E5")}}) {
        SCOPED_TRACE(int(state) * 2 + useToken);
        field->useToken = useToken;
        field->applyBackgroundToken(state);
        EXPECT_EQ(field->appliedLook(), (ZQLayerLook{Qt::white, 2, border, 6}));
    }
}

// The stepper's dividers go, its look and text colour follow the wrapper's values, and the look
// reaches the screen.
TEST(ZQDesignTextFieldsTest, TheStepperLosesItsDividersAndPaintsItsLook)
{
    QWidget window;
    window.resize(200, 60);
    // The window is the parent here and deletes the stepper, so no smart pointer may own it as
    // well.
    auto* stepper = ZQDesignBaseView::create<ZQDesignStepperView>(&window);
    EXPECT_EQ(stepper->stepperView()->horizontalDividerHeight, 0);
    EXPECT_EQ(stepper->stepperView()->verticalDividerWidth, 0);
    EXPECT_EQ(stepper->stepperView()->horizontalDividerColor().alpha(), 0);
    // Fill, border and text get clearly different colours, so a sampled pixel tells which of them
    // was painted there.
    stepper->fillColor = QColor(10, 200, 30);
    stepper->borderColor = QColor(200, 0, 0);
    stepper->borderWidth = 3;
    stepper->borderRadius = 0;
    stepper->textColor = QColor(0, 0, 255);
    stepper->height = 32;
    stepper->setGeometry(0, 0, 120, 40);
    // Comes after the assignments above because this call is what carries them to the inner
    // stepper.
    stepper->applyBackgroundToken(S::normal);
    window.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so the geometry is
    // checked only after this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The top is (40 - 32) / 2 = 4, which the pixel checks below add to their rows.
    EXPECT_EQ(stepper->stepperView()->geometry(), QRect(0, 4, 120, 32)) << "centred at the wrapper's height";
    EXPECT_EQ(stepper->stepperView()->textField()->palette().color(QPalette::Text), QColor(0, 0, 255));
    const QImage shown = stepper->grab().toImage();
    // Column 1 lies within the 3-point left border. The next sample, 4 rows below the stepper's
    // top, is just past the top border and so in the fill.
    EXPECT_EQ(QColor(shown.pixel(1, 4 + 16)), QColor(200, 0, 0)) << "border";
    EXPECT_EQ(QColor(shown.pixel(40, 4 + 4)), QColor(10, 200, 30)) << "fill";
    stepper->height = 0;
    // The width changes by one because resizing to the same size would send no event and the new
    // height would not be laid out.
    stepper->resize(121, 40);
    EXPECT_EQ(stepper->stepperView()->height(), 0) << "a height left at 0 lays the stepper out flat";
}

// Writes down the delegate calls in the order they come. It also keeps the widget passed at the
// beginning of editing, to show that the delegate is given the wrapper and not the inner field.
struct Recorder : ZQTextFieldDelegate {
    QStringList calls;
    QWidget* field = nullptr;
    void textFieldDidBeginEditing(QWidget* f) override { field = f; calls << "begin"; }
    void textFieldDidChange(QWidget*) override { calls << "change"; }
    void textFieldDidEndEditing(QWidget*) override { calls << "end"; }
    void textFieldDidBecomeFirstResponder(QWidget*) override { calls << "focus"; }
};

// Focus puts the wrapper in the focus state, where hover does nothing; the end of editing
// brings it back to normal with the pointer still over it.
TEST(ZQDesignTextFieldsTest, FocusAndTheEndOfEditingSetTheStateAndReachTheDelegate)
{
    QWidget window;
    window.resize(300, 100);
    auto* field = ZQDesignBaseView::create<ZQDesignTextField>(&window);
    field->height = 32;
    field->setGeometry(0, 0, 200, 40);
    // Somewhere else for the focus to go, which is what ends editing in the field.
    auto* other = new QLineEdit(&window);
    other->setGeometry(0, 60, 100, 24);
    window.show();
    // Focus events reach only the active window, so the test stops here if activation fails.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Starting with the focus elsewhere makes the field's later gain of it a real change.
    other->setFocus();
    auto recorder = std::make_shared<Recorder>();
    // Attached only after the set-up, so the record holds nothing from showing the window.
    field->delegate = recorder;
    field->textField()->hoverAction(field->textField(), ZQHoverAction::enter);
    EXPECT_EQ(field->state, S::hov);
    field->textField()->becomeFirstResponder();
    EXPECT_EQ(field->state, S::focus);
    field->textField()->hoverAction(field->textField(), ZQHoverAction::exit);
    EXPECT_EQ(field->state, S::focus);
    // One typed letter makes this round an edit and accounts for "change". The round at the end
    // types nothing and must still return to normal.
    QTest::keyClicks(field->textField()->textField(), "a");
    other->setFocus();
    EXPECT_EQ(field->state, S::normal);
    EXPECT_EQ(recorder->calls, QStringList({"focus", "begin", "change", "end"}));
    EXPECT_EQ(recorder->field, field);
    field->textField()->becomeFirstResponder();
    other->setFocus();
    EXPECT_EQ(field->state, S::normal) << "the keys given up without an edit";
}

}  // namespace
