// The custom text fields: layout as numbers, the right view by mode, Return, the input monitor's
// replacements, link ranges of the clickable field and the copy-protected text view.

#include "widgets/ZQCustomTextFields.h"

#include "ControlsTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

TEST(ZQCustomTextFieldTest, LaysOutItsFieldAndRightView)
{
    ZQCustomTextField field;
    QFont font = field.textField()->font();
    font.setPointSizeF(12);
    field.textField()->setFont(font);
    field.resize(200, 40);
    field.layoutFields();
    EXPECT_EQ(field.textField()->geometry(), QRect(8, 11, 184, 18));
    auto* accessory = new QWidget;
    accessory->resize(30, 10);
    field.setRightView(accessory);
    EXPECT_EQ(field.textField()->geometry(), QRect(8, 11, 149, 18));
    EXPECT_EQ(accessory->geometry(), QRect(170, 0, 30, 40));
}

struct Recorder : ZQTextFieldDelegate {
    QStringList calls;
    void textFieldDidBeginEditing(QWidget*) override { calls << "begin"; }
    void textFieldDidChange(QWidget*) override { calls << "change"; }
    void textFieldDidEndEditing(QWidget*) override { calls << "end"; }
    void textFieldDidBecomeFirstResponder(QWidget*) override { calls << "focus"; }
};

struct FieldWindow : controls_test::FieldWindow<ZQCustomTextField> {
    FieldWindow() : controls_test::FieldWindow<ZQCustomTextField>(QSize(200, 40)) {}
};

TEST(ZQCustomTextFieldTest, RightViewShowsByModeAndDelegateHearsEditing)
{
    using M = ZQSecureTextFiledViewMode;
    for (auto [mode, focused, after] : {std::tuple{M::whileEditing, true, false}, std::tuple{M::unlessEditing, false, true}}) {
        FieldWindow w;
        auto recorder = std::make_shared<Recorder>();
        w.field->delegate = recorder;
        w.field->rightViewMode = mode;
        auto* accessory = new QWidget;
        accessory->resize(20, 20);
        w.field->setRightView(accessory);
        w.field->becomeFirstResponder();
        EXPECT_EQ(accessory->isVisibleTo(w.field), focused);
        QTest::keyClicks(w.field->textField(), "ab");
        w.other->setFocus();
        EXPECT_EQ(accessory->isVisibleTo(w.field), after);
        EXPECT_EQ(recorder->calls, QStringList({"focus", "begin", "change", "change", "end"}));
    }
}

TEST(ZQCustomTextFieldTest, ReturnEndsEditingOnlyWhenAsked)
{
    for (bool endEdit : {false, true}) {
        FieldWindow w;
        w.field->textField()->enterKeyEndEdit = endEdit;
        w.field->becomeFirstResponder();
        QTest::keyClicks(w.field->textField(), "a");
        QTest::keyClick(w.field->textField(), Qt::Key_Return);
        EXPECT_EQ(w.field->textField()->text(), "a");
        EXPECT_EQ(w.field->textField()->hasFocus(), !endEdit);
    }
}

TEST(InputMonitorTextFieldTest, ReportsEachReplacementAndRefusesNothing)
{
    InputMonitorTextField field;
    QStringList seen;
    field.updateHandle = [&seen](const std::optional<QString>& text) { seen << text.value_or("<none>"); };
    field.insert("hello");
    field.setCursorPosition(5);
    field.insert(" world");
    field.backspace();
    EXPECT_EQ(seen, QStringList({"hello", " world", ""}));
    EXPECT_EQ(field.text(), "hello worl");
}

TEST(ClickableTextFieldTest, ClickOnALinkGivesItsWholeRange)
{
    ClickableTextField field;
    field.resize(400, 40);
    field.setHtml("Read the <a href=\"https://example.org/terms\">terms of use</a> first");
    int calls = 0;
    ClickableTextField::Range got;
    field.onLinkClicked = [&](ClickableTextField::Range range) {
        ++calls;
        got = range;
    };
    QTextCursor cursor(field.document());
    cursor.setPosition(12);
    const QRectF charRect = field.document()->documentLayout()->blockBoundingRect(cursor.block());
    const qreal lineY = charRect.center().y();
    // Find the x of character 12 through the layout of its line.
    const QTextLine line = cursor.block().layout()->lineForTextPosition(12);
    const qreal linkX = line.cursorToX(12);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(int(linkX) + 1, int(lineY)));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, (ClickableTextField::Range{9, 12}));
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(int(line.cursorToX(2)) + 1, int(lineY)));
    EXPECT_EQ(calls, 1) << "plain text reports nothing";
}

struct Forbid : CNonCopyableTextViewDelegate {
    bool refuse = true;
    bool CNonCopyableTextViewIsSupoortCopy(CNonCopyableTextView*) override { return refuse; }
};

TEST(CNonCopyableTextViewTest, DelegateCanForbidCopyCutAndPaste)
{
    using Item = CNonCopyableTextView::Item;
    CNonCopyableTextView view;
    view.setPlainText("private note");
    view.selectAll();
    EXPECT_TRUE(view.validateUserInterfaceItem(Item::copy)) << "no delegate: as usual";
    auto forbid = std::make_shared<Forbid>();
    view.textviewADelegate = forbid;
    for (Item item : {Item::copy, Item::cut, Item::paste})
        EXPECT_FALSE(view.validateUserInterfaceItem(item));
    EXPECT_TRUE(view.validateUserInterfaceItem(Item::other));
    QApplication::clipboard()->setText("outside");
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "outside");
    view.copy();
    EXPECT_NE(QApplication::clipboard()->text(), "private note");
    view.paste();
    EXPECT_EQ(view.toPlainText(), "private note");
    forbid->refuse = false;
    EXPECT_TRUE(view.validateUserInterfaceItem(Item::paste));
}

}  // namespace
