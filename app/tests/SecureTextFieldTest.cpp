// The password field: line breaks removed from what reaches it, the right view by mode and
// editing state, Return handed to the enter action once, clearing, and the centred cell. The
// masked field: one mask per character as the user sees it, and nothing on the clipboard.

#include "widgets/ZQSecureTextField.h"
#include "widgets/ZQSecureTextFiled.h"

#include "ControlsTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QStyle>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Adds the two focus moves the tests need: into the field through its own entry point, and to the
// other widget of the window, which is what ends an edit.
struct FieldWindow : controls_test::FieldWindow<ZQSecureTextFiled> {
    FieldWindow() : controls_test::FieldWindow<ZQSecureTextFiled>(QSize(240, 32)) {}
    void focusField() { field->becomeFirstResponder(); }
    void focusElsewhere() { other->setFocus(Qt::OtherFocusReason); }
};

TEST(ZQSecureTextFiledTest, PastedLineBreaksAreRemoved)
{
    FieldWindow w;
    QStringList reported;
    w.field->valueDidChange = [&reported](ZQSecureTextFiled*, const QString& text) { reported << text; };
    w.focusField();
    // The text holds a lone line feed as well as a carriage return with a line feed, and goes in
    // through the inner field, as a paste would.
    w.field->activeField()->insert("pass\nwo\r\nrd");
    // QLineEdit itself may keep line breaks out; either way none reaches the field or its owner.
    EXPECT_FALSE(w.field->stringValue().contains('\n'));
    EXPECT_FALSE(w.field->stringValue().contains('\r'));
    // Stops the test here if nothing was reported, because last() must not be called on an empty
    // list.
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), w.field->stringValue());
    EXPECT_EQ(w.field->activeField(), w.field->secureTextField());
    EXPECT_EQ(w.field->secureTextField()->echoMode(), QLineEdit::Password);
}

TEST(ZQSecureTextFiledTest, RightViewFollowsModeAndEditing)
{
    struct Case {
        ZQSecureTextFiledViewMode mode;
        bool enabled;
        // For a disabled field the first value is simply the state at the start, since such a
        // field never takes the focus in this test.
        bool whileFocused, afterEditing;
    };
    using M = ZQSecureTextFiledViewMode;
    const Case cases[] = {
        {M::whileEditing, true, true, false}, {M::unlessEditing, true, false, true},
        {M::never, true, false, false},       {M::always, true, true, true},
        {M::always, false, true, true},       {M::whileEditing, false, false, false},
        {M::unlessEditing, false, false, false},
    };
    for (const Case& c : cases) {
        // Packs both settings into one number for the failure message: the tens give the mode and
        // the last digit says whether the field is enabled.
        SCOPED_TRACE(int(c.mode) * 10 + c.enabled);
        // Each case gets a window of its own, so neither the focus nor an edit from the previous
        // case carries over.
        FieldWindow w;
        auto* clear = new QWidget;
        clear->resize(20, 20);
        w.field->setRightViewMode(c.mode);
        w.field->setFieldEnabled(c.enabled);
        // The view is set last on purpose: it has to appear or stay hidden according to a mode and
        // an enabled state that were chosen before it existed.
        w.field->setRightView(clear);
        if (c.enabled) {
            w.focusField();
            EXPECT_EQ(clear->isVisibleTo(w.field), c.whileFocused);
        } else {
            // Being disabled is not the same as not being edited: only the mode always shows the
            // view, and unlessEditing hides it too.
            EXPECT_EQ(clear->isVisibleTo(w.field), c.whileFocused);
        }
        w.focusElsewhere();
        EXPECT_EQ(clear->isVisibleTo(w.field), c.afterEditing);
    }
}

TEST(ZQSecureTextFiledTest, SameRightViewTwiceStaysAndNarrowsTheFields)
{
    FieldWindow w;
    auto* clear = new QWidget;
    clear->resize(20, 20);
    const int wide = w.field->secureTextField()->width();
    w.field->setRightView(clear);
    // Setting the same view again must neither drop it nor take its room a second time: the width
    // shrinks by 20 + 5 = 25, not by 50.
    w.field->setRightView(clear);
    EXPECT_EQ(clear->parent(), w.field);
    EXPECT_EQ(w.field->rightView(), clear);
    EXPECT_EQ(w.field->secureTextField()->x(), 12);
    EXPECT_EQ(w.field->secureTextField()->width(), wide - 25) << "room for the view and a gap of 5";
}

TEST(ZQSecureTextFiledTest, ReturnGoesToTheEnterActionOnce)
{
    FieldWindow w;
    w.focusField();
    int enters = 0;
    // No enter action is set yet, and calling an empty std::function throws, so Return has to pass
    // without effect here.
    QTest::keyClick(w.field->activeField(), Qt::Key_Return);
    EXPECT_EQ(enters, 0);
    w.field->enterAction = [&enters] { ++enters; };
    QTest::keyClick(w.field->activeField(), Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(w.field->stringValue().contains('\n'));
}

TEST(ZQSecureTextFiledTest, ClearReportsEmptyTextAndEndOfEditingReportsText)
{
    std::optional<QString> ended;  // outlives the window, whose closing ends the edit
    FieldWindow w;
    int changes = 0;
    w.field->valueDidChange = [&changes](ZQSecureTextFiled*, const QString& text) {
        // This check fits clear() only. The handler is therefore removed before "secret" is typed,
        // which would report text that is not empty.
        EXPECT_TRUE(text.isEmpty());
        ++changes;
    };
    w.field->clear();
    EXPECT_EQ(changes, 1);
    w.field->didEndEditHandler = [&ended](const std::optional<QString>& text) { ended = text; };
    w.focusField();
    w.field->valueDidChange = nullptr;
    QTest::keyClicks(w.field->activeField(), "secret");
    w.focusElsewhere();
    EXPECT_EQ(ended, QString("secret"));
}

TEST(ZQVerticallyCenteredCellTest, FrameIsInsetAroundTheAscender)
{
    using ZQVerticallyCenteredSecureTextFieldCell::adjustedFrameToVerticallyCenterText;
    // The frame moves by half its height less the ascender: 30 / 2 - 10 = 5 at the top, and 30 - 2
    // * 5 = 20 remain.
    EXPECT_EQ(adjustedFrameToVerticallyCenterText(QRectF(0, 0, 100, 30), 10.0), QRectF(0, 5, 100, 20));
    // A low frame gives a negative inset, 10 / 2 - 10 = -5, so the result grows beyond the frame
    // instead of being cut to it.
    EXPECT_EQ(adjustedFrameToVerticallyCenterText(QRectF(0, 0, 100, 10), 10.0), QRectF(0, -5, 100, 20));
    // Without an ascender there is nothing to centre by, and the frame comes back unchanged.
    EXPECT_EQ(adjustedFrameToVerticallyCenterText(QRectF(0, 0, 100, 30), std::nullopt), QRectF(0, 0, 100, 30));
}

struct MaskedWindow : controls_test::FieldWindow<ZQSecureTextField> {
    MaskedWindow() : controls_test::FieldWindow<ZQSecureTextField>(QSize(240, 32)) {}
    QString masks(int count) const
    {
        // The mask character depends on the style, so the field's own style is asked instead of
        // assuming a bullet.
        return QString(count, QChar(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field)));
    }
};

// As a keyboard or an input method hands a text over in one key press.
void typeText(QWidget* widget, const QString& text)
{
    // keyClicks sends one UTF-16 unit per key press and would split an emoji in two, so the whole
    // text travels in a single event here.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

TEST(ZQSecureTextFieldTest, OneMaskPerCharacterTheUserSees)
{
    MaskedWindow w;
    const struct {
        const char* name;
        QString text;
        // Counts what the user sees, not UTF-16 units: the accent case has six units but four
        // masks, and the thumb with its skin tone has four units but one mask.
        int masks;
    } cases[] = {
        {"three letters", QStringLiteral("abc"), 3},
        {"combining accents and a composed one", QStringLiteral("e\u0301to\u0308\u00e9"), 4},
        {"an emoji", QStringLiteral("a😀"), 2},
        {"an emoji with a skin tone", QStringLiteral("👍🏽"), 1},
        {"a flag", QStringLiteral("🇯🇵"), 1},
        {"a family joined by zero-width joiners", QStringLiteral("👨‍👩‍👧"), 1},
        {"nothing", QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.field->setStringValue(c.text);
        EXPECT_EQ(w.field->displayText(), w.masks(c.masks));
        EXPECT_EQ(w.field->stringValue(), c.text);
        if (!c.text.isEmpty()) {
            // Looks for the first UTF-16 unit of the text, so even half of an emoji left in the
            // line would be noticed.
            EXPECT_FALSE(w.field->text().contains(c.text.left(1))) << "the line holds stand-ins only";
        }
    }
}

TEST(ZQSecureTextFieldTest, TypingDeletingAndPastingChangeTheRealText)
{
    struct Case {
        const char* name;
        QString start;
        // The caret moves over masks, so position 1 in the text of an emoji and a "c" lies behind
        // the whole emoji, although that takes two units.
        int caret;  // in characters; -1 selects everything
        std::function<void(QLineEdit*)> edit;
        QString result;
        int masks;
    };
    const auto keys = [](const char* text) { return [text](QLineEdit* field) { QTest::keyClicks(field, text); }; };
    const auto text = [](const QString& typed) { return [typed](QLineEdit* field) { typeText(field, typed); }; };
    const auto key = [](Qt::Key pressed) { return [pressed](QLineEdit* field) { QTest::keyClick(field, pressed); }; };
    // The combining mark is the case where text and masks part ways: "te" grows to three units,
    // but the accent joins the "e" and two masks remain.
    const QList<Case> cases = {
        {"typed at the end", "ab", 2, keys("c"), "abc", 3},
        {"typed between characters", QStringLiteral("😀c"), 1, keys("b"), QStringLiteral("😀bc"), 3},
        {"a combining mark joins the letter before it", "te", 2, text(QStringLiteral("\u0301")), QStringLiteral("te\u0301"), 2},
        {"an emoji typed at once", "a", 1, text(QStringLiteral("😀")), QStringLiteral("a😀"), 2},
        {"backspace takes the whole character", QStringLiteral("ae\u0301"), 2, key(Qt::Key_Backspace), "a", 1},
        {"delete takes the whole emoji", QStringLiteral("👍🏽b"), 0, key(Qt::Key_Delete), "b", 1},
        {"typing over a selection", QStringLiteral("a😀c"), -1, keys("x"), "x", 1},
        {"pasted between characters", "ab", 1,
         [](QLineEdit* field) {
             // Three characters are pasted between two, so five masks are expected, although the
             // emoji makes the text six units long.
             QGuiApplication::clipboard()->setText(QStringLiteral("1😀2"));
             field->paste();
         },
         QStringLiteral("a1😀2b"), 5},
    };
    MaskedWindow w;
    w.field->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One field serves all the cases, so the start text has to replace whatever the previous
        // case left before the caret is placed.
        w.field->setStringValue(c.start);
        if (c.caret < 0)
            w.field->selectAll();
        else
            w.field->setCursorPosition(c.caret);
        c.edit(w.field);
        EXPECT_EQ(w.field->stringValue(), c.result);
        EXPECT_EQ(w.field->displayText(), w.masks(c.masks));
    }
}

TEST(ZQSecureTextFieldTest, CopyAndCutPutNothingOnTheClipboard)
{
    MaskedWindow w;
    w.field->setFocus();
    w.field->setStringValue(QStringLiteral("SECRET"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text is put there first, so that a clipboard emptied by the copy would fail as well
    // as one holding the password.
    clipboard->setText(QStringLiteral("before"));
    w.field->selectAll();
    QTest::keySequence(w.field, QKeySequence::Copy);
    // The key and the method are two ways into copying, and both have to leave the clipboard
    // alone.
    w.field->copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
    // Cut removes the selection, as a password line does, and takes nothing along.
    w.field->setCursorPosition(4);
    // From position 4 the selection runs back over two characters, the "CR" of "SECRET", so the
    // cut leaves "SEET" and four masks.
    w.field->cursorBackward(true, 2);
    QTest::keySequence(w.field, QKeySequence::Cut);
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
    EXPECT_EQ(w.field->stringValue(), QStringLiteral("SEET"));
    EXPECT_EQ(w.field->displayText(), w.masks(4));
}

}  // namespace
