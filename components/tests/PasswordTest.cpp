/*
 * Checks the password field, which holds a masked and a plain line edit over one text record and
 * shows one of them at a time. ShownPassword builds the field in an active window, lets a callback
 * adjust the record first, and attaches a recorder as the delegate. The recorder writes each call
 * as a string, with the text at that moment for edits and ends, so one list shows order and
 * content together. The tests type, switch, hover and move the focus, then compare the record, the
 * visible editor and that list.
 */
#include "InputTestSupport.h"

#include "inputs/ComponentPasswordView.h"

using namespace theme;

namespace {

class Password : public ::testing::Test {
protected:
    void SetUp() override { files.load(inputTheme()); }
    ThemeFixture files;
};

struct PasswordRecorder : QObject, ComponentPasswordViewDelegate {
    QStringList calls;
    // The reply to each command. False lets the field carry on with its own handling, such as
    // ending the entry on Return; true stops the key there.
    bool answerCommands = false;
    void componentPasswordViewDidEndEditing(ComponentPasswordView* v) override { calls << "end:" + v->properties()->text; }
    void componentPasswordViewDidChanged(ComponentPasswordView* v) override { calls << "changed:" + v->properties()->text; }
    bool componentPasswordViewDoCommandBy(ComponentPasswordView*, QLineEdit*, TextEditingCommand) override
    {
        calls << "command";
        return answerCommands;
    }
};

struct ShownPassword {
    // Declared first, because the view's initialiser needs the host window as its parent.
    ActiveWindow host;
    ComponentPasswordView* view = new ComponentPasswordView(&host.window);
    std::shared_ptr<ComponentPasswordProperty> record = ComponentPasswordProperty::makeDefault();
    PasswordRecorder recorder;

    explicit ShownPassword(const std::function<void(ComponentPasswordProperty&)>& setUp = {})
    {
        // The callback runs before the record reaches the view, so the view is set up once from
        // finished values.
        if (setUp)
            setUp(*record);
        view->setGeometry(10, 10, 240, 40);
        view->setProperties(record);
        // Attached after the record is applied, so the call list starts with what the test itself
        // does.
        view->delegate = &recorder;
        view->show();
        drainEvents();
    }
    // Reads the picture from the switch's own record, which keeps the comparison independent of
    // drawing and scaling.
    QImage buttonImage() const { return *view->showPWButton->properties()->propertyInfo->leftIcon_nor; }
};

// The name must exist in the library, as the result is dereferenced directly.
QImage library(const char* name) { return *ComponentLibrary::shared()->image(name); }

TEST_F(Password, LayoutAndTheSwitchPicture)
{
    ShownPassword plain;
    EXPECT_EQ(plain.view->inputFieldLeftConst, 8);
    EXPECT_TRUE(plain.view->secureField->isVisibleTo(plain.view));
    EXPECT_FALSE(plain.view->inputField->isVisibleTo(plain.view));
    EXPECT_EQ(plain.buttonImage(), library("input_HidePassword"));
    EXPECT_EQ(plain.view->secureField->echoMode(), QLineEdit::Password);
    const ComponentButtonProperty& button = *plain.view->showPWButton->properties();
    EXPECT_EQ(button.type, componentButtonType::textGrayLow);
    EXPECT_EQ(button.size, ComponentSize::xxxs);
    EXPECT_TRUE(button.onlyIcon);
    EXPECT_TRUE(button.keepPressState);

    // An icon moves the start of the text from 8 to 32. The geometry is checked too, because the
    // constant alone does not prove that the editor moved.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    ShownPassword withIcon([&](ComponentPasswordProperty& p) { p.leftIcon = icon; });
    EXPECT_EQ(withIcon.view->inputFieldLeftConst, 32);
    EXPECT_TRUE(withIcon.view->leftIconImage->isVisibleTo(withIcon.view));
    EXPECT_EQ(withIcon.view->secureField->geometry().left(), 32);
}

TEST_F(Password, SwitchKeepsTextFocusAndCaretAfterAnEmoji)
{
    ShownPassword s;
    s.view->secureField->setFocus();
    // Three emoji held together by two joiners: one visible character, but 3 * 2 + 2 = 8 UTF-16
    // units. With "pw" in front, the caret must stand at 10, since the line edit counts units and
    // not visible characters.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QTest::keyClicks(s.view->secureField, "pw");
    commit(s.view->secureField, family);
    EXPECT_EQ(s.record->text, "pw" + family);
    EXPECT_EQ(s.recorder.calls.last(), "changed:pw" + family);
    click(s.view->showPWButton->contendButton);
    EXPECT_TRUE(s.record->showPassword);
    EXPECT_TRUE(s.view->inputField->isVisibleTo(s.view));
    EXPECT_FALSE(s.view->secureField->isVisibleTo(s.view));
    EXPECT_EQ(s.view->inputField->text(), "pw" + family);
    EXPECT_TRUE(s.view->inputField->hasFocus());
    EXPECT_EQ(s.view->inputField->cursorPosition(), int(("pw" + family).size()));
    // With a selection left over, the next key would replace the whole password instead of being
    // added at its end.
    EXPECT_FALSE(s.view->inputField->hasSelectedText());
    // Focus passes from one editor to the other during the switch, and the record must come out of
    // that still pressed.
    EXPECT_EQ(s.record->state, ComponentState::pressed);
    EXPECT_EQ(s.buttonImage(), library("input_showPassword"));

    QTest::keyClicks(s.view->inputField, "!");
    click(s.view->showPWButton->contendButton);
    EXPECT_FALSE(s.record->showPassword);
    EXPECT_EQ(s.view->secureField->text(), "pw" + family + "!");
    EXPECT_TRUE(s.view->secureField->hasFocus());
    EXPECT_EQ(s.record->text, "pw" + family + "!");
}

TEST_F(Password, DisabledSwitchesWithoutFocus)
{
    ShownPassword s([](ComponentPasswordProperty& p) {
        p.isDisabled = true;
        p.text = "secret";
    });
    EXPECT_FALSE(s.view->secureField->isEnabled());
    EXPECT_FALSE(s.view->inputField->isEnabled());
    EXPECT_TRUE(s.view->showPWButton->properties()->isDisabled);
    // Called directly, because the switch is disabled here. The editors still trade places and
    // keep the text, but neither takes the focus.
    s.view->butotnAction_showPW();
    EXPECT_TRUE(s.view->inputField->isVisibleTo(s.view));
    EXPECT_EQ(s.view->inputField->text(), "secret");
    EXPECT_FALSE(s.view->inputField->hasFocus());
    EXPECT_FALSE(s.view->secureField->hasFocus());
    EXPECT_EQ(s.buttonImage(), library("input_showPassword"));
    hover(s.view);
    EXPECT_EQ(s.record->state, ComponentState::normal);
}

TEST_F(Password, AllowedCharactersAndOneReportPerChange)
{
    // The string serves as a set of allowed characters, not as a pattern.
    ShownPassword s([](ComponentPasswordProperty& p) { p.regexString = "0123456789"; });
    s.view->secureField->setFocus();
    QTest::keyClicks(s.view->secureField, "12");
    s.view->secureField->setCursorPosition(1);
    // Typing the letter between 1 and 2 leaves the text at "12" and the caret at 1, not at the
    // end. The refused key still counts as a change, which gives the third report, "changed:12".
    QTest::keyClick(s.view->secureField, Qt::Key_A);
    EXPECT_EQ(s.view->secureField->text(), "12");
    EXPECT_EQ(s.view->secureField->cursorPosition(), 1);
    EXPECT_EQ(s.record->text, "12");
    EXPECT_EQ(s.recorder.calls, (QStringList{"changed:1", "changed:12", "changed:12"}));
    EXPECT_EQ(ComponentPasswordView::filterString("4 a2", "0123456789"), "42");
}

TEST_F(Password, LooksByStateFlagsAndFocus)
{
    struct Case {
        bool disabled, error;
        ComponentState state;
        const char* fill;
        const char* border;
    } cases[] = {
        {false, false, ComponentState::normal, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
        {false, false, ComponentState::hover, "comp-field/colorFill-hov", "comp-field/colorBorder-hov"},
        {false, false, ComponentState::pressed, "comp-field/colorFill-active", "comp-field/colorBorder-active"},
        {false, true, ComponentState::hover, "comp-field/colorFill-error-hov", "comp-field/colorBorder-error"},
        {true, false, ComponentState::hover, "comp-field/colorFill-dis", "comp-field/colorBorder-dis"},
        {true, true, ComponentState::normal, "comp-field/colorFill-dis", "comp-field/colorBorder-error"},
    };
    // The disabled flag decides the fill even when error is set as well, while error decides the
    // border even when disabled. The state shows in the border only when neither flag is set.
    for (const Case& c : cases) {
        ShownPassword s([&](ComponentPasswordProperty& p) {
            p.isDisabled = c.disabled;
            p.isError = c.error;
            p.state = c.state;
        });
        const QImage image = rendered(s.view);
        // At half the height of 20, x = 0 falls on the border and x = 4 on the fill, left of the
        // text that starts at 8.
        EXPECT_EQ(image.pixelColor(4, 20), keyColor(c.fill)) << c.fill;
        EXPECT_EQ(image.pixelColor(0, 20), keyColor(c.border)) << c.border;
    }

    ShownPassword s;
    s.view->secureField->setFocus();
    EXPECT_EQ(s.record->state, ComponentState::pressed);
    // While the editor has the focus, entering, leaving and releasing must all leave the state
    // pressed.
    hover(s.view);
    unhover(s.view);
    release(s.view, QPoint(4, 4));
    EXPECT_EQ(s.record->state, ComponentState::pressed);
    // Losing the focus is what ends the entry: the state returns to normal and one "end:" arrives,
    // with empty text as nothing was typed.
    s.view->secureField->clearFocus();
    EXPECT_EQ(s.record->state, ComponentState::normal);
    EXPECT_EQ(s.recorder.calls, QStringList{"end:"});
    hover(s.view);
    EXPECT_EQ(s.record->state, ComponentState::hover);
    release(s.view, QPoint(4, 4));  // the pointer is still inside
    EXPECT_EQ(s.record->state, ComponentState::normal);
}

TEST_F(Password, CommandsGoToTheDelegateFirst)
{
    ShownPassword s;
    s.view->secureField->setFocus();
    // The delegate is asked first and answers false, so the field goes on to end the entry.
    QTest::keyClick(s.view->secureField, Qt::Key_Return);
    EXPECT_EQ(s.recorder.calls, (QStringList{"command", "end:"}));
    s.recorder.calls.clear();
    s.recorder.answerCommands = true;
    s.view->butotnAction_showPW();
    // Cleared again, so that reports caused by the switch do not mix with those of the two keys
    // below.
    s.recorder.calls.clear();
    QTest::keyClick(s.view->inputField, Qt::Key_Return);
    QTest::keyClick(s.view->inputField, Qt::Key_Tab);
    // With the answer true, Return no longer ends the entry and Tab no longer moves the focus;
    // each key leaves just its question.
    EXPECT_EQ(s.recorder.calls, (QStringList{"command", "command"}));
    EXPECT_TRUE(s.view->inputField->hasFocus());
}

}  // namespace
