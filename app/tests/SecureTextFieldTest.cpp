// The password field: line breaks removed from what reaches it, the right view by mode and
// editing state, Return handed to the enter action once, clearing, and the centred cell.

#include "widgets/ZQSecureTextFiled.h"

#include "ControlsTestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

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
    w.field->activeField()->insert("pass\nwo\r\nrd");
    // QLineEdit itself may keep line breaks out; either way none reaches the field or its owner.
    EXPECT_FALSE(w.field->stringValue().contains('\n'));
    EXPECT_FALSE(w.field->stringValue().contains('\r'));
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
        SCOPED_TRACE(int(c.mode) * 10 + c.enabled);
        FieldWindow w;
        auto* clear = new QWidget;
        clear->resize(20, 20);
        w.field->setRightViewMode(c.mode);
        w.field->setFieldEnabled(c.enabled);
        w.field->setRightView(clear);
        if (c.enabled) {
            w.focusField();
            EXPECT_EQ(clear->isVisibleTo(w.field), c.whileFocused);
        } else {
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
    EXPECT_EQ(adjustedFrameToVerticallyCenterText(QRectF(0, 0, 100, 30), 10.0), QRectF(0, 5, 100, 20));
    EXPECT_EQ(adjustedFrameToVerticallyCenterText(QRectF(0, 0, 100, 10), 10.0), QRectF(0, -5, 100, 20));
    EXPECT_EQ(adjustedFrameToVerticallyCenterText(QRectF(0, 0, 100, 30), std::nullopt), QRectF(0, 0, 100, 30));
}

}  // namespace
