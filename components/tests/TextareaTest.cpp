/*
 * Drives ComponentTextarea with key, clipboard, input-method and drag events sent to its inner
 * text view, then checks the text, the property record, the counter, the colours and the delegate
 * calls. Each ShownTextarea lets a test edit the record first and then hands that record to the
 * view, so limits and flags are in force before the first event. Expected colours come from the
 * loaded theme, so the fixture has to load it before a widget is built.
 */
#include "InputTestSupport.h"

#include "inputs/ComponentTextarea.h"

#include <QClipboard>
#include <QMimeData>

using namespace theme;

namespace {

class Textarea : public ::testing::Test {
protected:
    void SetUp() override { files.load(inputTheme()); }
    ThemeFixture files;
};

// Keeps the calls in one list so a test can compare their order as well as their number. The begin
// and change entries also store the record's text at that moment, which shows whether the record
// was updated before the delegate was told.
struct TextareaRecorder : QObject, ComponentTextareaDelegate {
    QStringList calls;
    void componentTextareaDidResponderChanged(ComponentTextarea*) override { calls << "responder"; }
    void componentTextareaTextDidBeginEditing(ComponentTextarea* v) override { calls << "begin:" + v->properties()->text; }
    void componentTextareaTextDidChange(ComponentTextarea* v) override { calls << "change:" + v->properties()->text; }
    void componentTextareaTextDidEndEditing(ComponentTextarea*) override { calls << "end"; }
};

// A shown text area with its record and recorder. Members are initialised in the order they are
// declared, so host has to stay above view, which takes the host's window as its parent.
struct ShownTextarea {
    ActiveWindow host;
    ComponentTextarea* view = new ComponentTextarea(&host.window);
    std::shared_ptr<ComponentTextareaProperty> record = ComponentTextareaProperty::makeDefault();
    TextareaRecorder recorder;

    explicit ShownTextarea(const std::function<void(ComponentTextareaProperty&)>& setUp = {})
    {
        // Set before the callback runs, so a test can still replace it.
        record->placeholderString = "Add a note";
        if (setUp)
            setUp(*record);
        view->setGeometry(10, 10, 260, 120);
        view->setProperties(record);
        // Attached after setProperties, so the recorder holds nothing that the assignment itself
        // may announce.
        view->delegate = &recorder;
        view->show();
    }
    // The check makes a failed focus change show up here instead of as a puzzling state or call
    // list later in the test.
    void focus()
    {
        view->textView->setFocus();
        EXPECT_TRUE(view->textView->hasFocus());
    }
    QString text() const { return view->textView->toPlainText(); }
    QString counter() const { return view->textCountLabel->stringValue(); }
    // The first setPosition moves caret and anchor together, and the second leaves the anchor
    // behind. Equal values therefore give a plain caret. textCursor() returns a copy, so the
    // change has no effect until it is set back.
    void select(int from, int to)
    {
        QTextCursor cursor = view->textView->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view->textView->setTextCursor(cursor);
    }
    void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        view->textView->paste();
    }
};

TEST_F(Textarea, CounterAndSoftLimit)
{
    ShownTextarea none;
    EXPECT_FALSE(none.view->textCountLabel->isVisibleTo(none.view));
    EXPECT_EQ(none.view->scrollViewBottomConst, 8);
    none.focus();
    QTest::keyClicks(none.view->textView, "abc");
    EXPECT_FALSE(none.record->isError);

    // totalCount is a soft limit: it shows the counter and marks the excess but lets typing go on.
    // 10/10 is still fine, the eleventh character sets isError, and deleting it clears the flag
    // again. The counter row also raises the bottom inset from 8 to 24.
    ShownTextarea s([](ComponentTextareaProperty& p) { p.totalCount = 10; });
    EXPECT_TRUE(s.view->textCountLabel->isVisibleTo(s.view));
    EXPECT_EQ(s.view->scrollViewBottomConst, 24);
    EXPECT_EQ(s.counter(), "0/10");
    s.focus();
    QTest::keyClicks(s.view->textView, "abcdefghij");
    EXPECT_EQ(s.counter(), "10/10");
    EXPECT_FALSE(s.record->isError);
    QTest::keyClick(s.view->textView, Qt::Key_K);
    EXPECT_EQ(s.counter(), "11/10");
    EXPECT_TRUE(s.record->isError);
    EXPECT_EQ(s.view->counterColor(), keyColor("comp-field/colorText-error"));
    EXPECT_EQ(s.view->contendBox->borderColor, keyColor("comp-field/colorBorder-error"));
    QTest::keyClick(s.view->textView, Qt::Key_Backspace);
    EXPECT_FALSE(s.record->isError);
    EXPECT_EQ(s.view->counterColor(), keyColor("colorText/3"));
    // A skin-toned emoji is one character.
    commit(s.view->textView, QString::fromUtf8("\U0001F44D\U0001F3FD"));
    // Ten letters plus one emoji make 11. The emoji is two code points and four UTF-16 units, so
    // counting with QString::size() would give 14.
    EXPECT_EQ(s.counter(), "11/10");
}

TEST_F(Textarea, HardLimitRefusesOrShortensInput)
{
    struct Case {
        const char* name;
        QString before;
        int from, to;
        bool paste;
        QString input, after;
    } cases[] = {
        {"typing into a full area", "abcdefghij", 10, 10, false, "x", "abcdefghij"},
        {"pasting into a full area", "abcdefghij", 10, 10, true, "xyz", "abcdefghij"},
        {"pasting four into eight", "abcdefgh", 8, 8, true, "wxyz", "abcdefghwx"},
        {"typing over a selection", "abcdef", 2, 4, false, "X", "abXef"},
    };
    for (const Case& c : cases) {
        ShownTextarea s([&](ComponentTextareaProperty& p) {
            // The limit is picked by the case name. Typing over a selection starts full at 6 with
            // "abcdef"; replacing "cd" frees two places and X takes one, giving "abXef". The other
            // cases use 10, so "abcdefgh" has room for just "wx" of "wxyz".
            p.maxCount = QString(c.name).startsWith("typing over") ? 6 : 10;
            // Set so that the counter has text to compare; 20 lies above both hard limits.
            p.totalCount = 20;
            p.text = c.before;
        });
        s.focus();
        s.select(c.from, c.to);
        if (c.paste)
            s.paste(c.input);
        else
            QTest::keyClicks(s.view->textView, c.input);
        EXPECT_EQ(s.text(), c.after) << c.name;
        // The record and the counter follow at once, also after a shortened paste.
        EXPECT_EQ(s.record->text, c.after) << c.name;
        EXPECT_EQ(s.counter(), QString::number(c.after.size()) + "/20") << c.name;
    }
    ShownTextarea s([](ComponentTextareaProperty& p) {
        p.maxCount = 6;
        p.text = "abcdef";
    });
    s.focus();
    s.select(2, 4);
    // The selected "cd" is counted as free space: four characters remain, so two of the three
    // pasted ones fit. The caret ends behind them, at 2 + 2 = 4.
    s.paste("XYZ");
    EXPECT_EQ(s.text(), "abXYef");
    EXPECT_EQ(s.view->textView->textCursor().position(), 4);
    // An input-method commit of several characters is shortened like a paste.
    ShownTextarea composed([](ComponentTextareaProperty& p) { p.maxCount = 3; });
    composed.focus();
    // Five characters are committed at once against a limit of three, and the first three stay.
    commit(composed.view->textView, QString::fromUtf8("\u65E5\u672C\u8A9E\u3067\u3059"));
    EXPECT_EQ(composed.text(), QString::fromUtf8("\u65E5\u672C\u8A9E"));
}

TEST_F(Textarea, ForbiddenCharactersRefuseTheWholeInput)
{
    // The string works as a set of characters, not as a sequence: a lone "<" is refused although
    // "<>" never appears. One forbidden character rejects the whole input, so "a<b" leaves not
    // even "a" or "b".
    ShownTextarea s([](ComponentTextareaProperty& p) { p.invalidRegexString = "<>"; });
    s.focus();
    BeepCounter beeps;
    QTest::keyClicks(s.view->textView, "<");
    EXPECT_EQ(s.text(), "");
    EXPECT_TRUE(s.view->placeholderLabel->isVisibleTo(s.view));
    s.paste("a<b");
    EXPECT_EQ(s.text(), "");
    s.paste("ab");
    EXPECT_EQ(s.text(), "ab");
    EXPECT_FALSE(s.view->placeholderLabel->isVisibleTo(s.view));
    // A drop goes through the same question.
    for (const char* text : {"c>d", "cd"}) {
        QMimeData dropped;
        dropped.setText(text);
        // Drag events for a scrolling text widget arrive at its viewport, so they are sent there,
        // in the order a real drag has: enter, move, drop.
        QWidget* target = s.view->textView->viewport();
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }
    // "c>d" was refused and "cd" accepted. The drop point near the top left corner lies before the
    // existing "ab", hence "cdab".
    EXPECT_EQ(s.text(), "cdab") << s.text().toStdString();
    EXPECT_EQ(beeps.beeps, 0);  // refused silently
}

TEST_F(Textarea, NotificationsAndFocusStates)
{
    ShownTextarea s;
    s.focus();
    EXPECT_EQ(s.record->state, ComponentState::pressed);
    QTest::keyClicks(s.view->textView, "ab");
    s.view->textView->clearFocus();
    EXPECT_EQ(s.record->state, ComponentState::normal);
    // Gaining focus reports "responder" alone; "begin" waits for the first edit and comes once,
    // ahead of that edit's "change". It already carries "a", so the record is updated first. On
    // losing focus, "responder" precedes "end".
    EXPECT_EQ(s.recorder.calls,
              (QStringList{"responder", "begin:a", "change:a", "change:ab", "responder", "end"}))
        << s.recorder.calls.join("|").toStdString();

    // Disabled wins over error in fill, border and counter colour. Hover and focus leave the state
    // normal, though the focus change is still reported.
    ShownTextarea disabled([](ComponentTextareaProperty& p) {
        p.isDisabled = true;
        p.isError = true;
        p.text = "Signed";
    });
    EXPECT_TRUE(disabled.view->textView->isReadOnly());
    EXPECT_EQ(disabled.view->contendBox->fillColor, keyColor("comp-field/colorFill-dis"));
    EXPECT_EQ(disabled.view->contendBox->borderColor, keyColor("comp-field/colorBorder-dis"));
    EXPECT_EQ(disabled.view->counterColor(), keyColor("colorText/4"));
    hover(disabled.view);
    disabled.view->textView->setFocus();
    EXPECT_EQ(disabled.record->state, ComponentState::normal);
    EXPECT_EQ(disabled.recorder.calls, QStringList{"responder"});

    // Not editable is weaker than disabled: the text is locked, but hover and focus still change
    // the colours.
    ShownTextarea readOnly([](ComponentTextareaProperty& p) {
        p.editable = false;
        p.text = "Fixed";
    });
    EXPECT_TRUE(readOnly.view->textView->isReadOnly());
    EXPECT_FALSE(readOnly.view->placeholderLabel->isVisibleTo(readOnly.view));
    hover(readOnly.view);
    EXPECT_EQ(readOnly.record->state, ComponentState::hover);
    EXPECT_EQ(readOnly.view->contendBox->fillColor, keyColor("comp-field/colorFill-hov"));
    readOnly.view->textView->setFocus();
    EXPECT_EQ(readOnly.view->contendBox->borderColor, keyColor("comp-field/colorBorder-active"));
    QTest::keyClicks(readOnly.view->textView, "x");
    EXPECT_EQ(readOnly.text(), "Fixed");
}

TEST_F(Textarea, FillAndBorderDrawnByStateAndFlags)
{
    // An error replaces the border but keeps the fill of the state, while disabled overrides both
    // the pressed state and the error. The states are written into the record directly, without
    // mouse or focus events.
    struct Case {
        ComponentState state;
        bool disabled, error;
        const char* fill;
        const char* border;
    } cases[] = {
        {ComponentState::normal, false, false, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
        {ComponentState::hover, false, false, "comp-field/colorFill-hov", "comp-field/colorBorder-hov"},
        {ComponentState::pressed, false, false, "comp-field/colorFill-active", "comp-field/colorBorder-active"},
        {ComponentState::hover, false, true, "comp-field/colorFill-hov", "comp-field/colorBorder-error"},
        {ComponentState::pressed, true, true, "comp-field/colorFill-dis", "comp-field/colorBorder-dis"},
    };
    for (const Case& c : cases) {
        ShownTextarea s([&](ComponentTextareaProperty& p) {
            p.state = c.state;
            p.isDisabled = c.disabled;
            p.isError = c.error;
        });
        const QImage image = rendered(s.view);
        // Samples for the 260 by 120 geometry, kept away from the corners: x 4 lies inside the
        // left border, x 0 on it, and y 119 is the bottom row.
        EXPECT_EQ(image.pixelColor(4, 60), keyColor(c.fill)) << c.fill;
        EXPECT_EQ(image.pixelColor(0, 60), keyColor(c.border)) << c.border;
        EXPECT_EQ(image.pixelColor(130, 119), keyColor(c.border)) << c.border;
    }
}

TEST_F(Textarea, AssignedTextShowsItsCountAtOnce)
{
    ShownTextarea s([](ComponentTextareaProperty& p) {
        p.totalCount = 200;
        p.text = QString::fromUtf8("caf\u0065\u0301");
    });
    EXPECT_FALSE(s.view->placeholderLabel->isVisibleTo(s.view));
    // The e and its combining accent count as one character, so five code units give 4.
    EXPECT_EQ(s.counter(), "4/200");
    EXPECT_EQ(s.view->placeholderLabel->text(), "Add a note");
}

}  // namespace
