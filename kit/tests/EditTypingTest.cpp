// Typing into a page in content editing, as a user would: a click places the caret, then
// synthesised key and input-method events reach the page editing view; the engine's text and
// the saved file are read back.
#include "EditTypingTestSupport.h"

#include <QKeyEvent>

using namespace editingtest;

using EditTyping = EditTypingFixture;

TEST_F(EditTyping, TypedKeysAndCommittedTextReachTheEngineText)
{
    caretAtStart();
    ASSERT_TRUE(text->selectCharItem());
    type("Ab");
    EXPECT_EQ(firstText(), "AbHello world");
    EXPECT_GE(view.offered, 2);
    // An accent composed by the input method arrives whole; the preedit never does.
    commit({}, QStringLiteral("e"));
    EXPECT_EQ(firstText(), "AbHello world");
    commit(QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(firstText(), QString::fromUtf8("Ab\xC3\xA9Hello world"));
    // A NUL inside typed text would end the engine's string: it is dropped, the rest stays.
    commit(QString("x") + QChar(0) + QString("y"));
    EXPECT_EQ(firstText(), QString::fromUtf8("Ab\xC3\xA9xyHello world"));
    EXPECT_TRUE(page()->isEdited());
    EXPECT_EQ(beeps, 0);
}

TEST_F(EditTyping, LineBreakSplitsTheParagraphAndTabIsASpace)
{
    caretAtStart();
    type("ab");
    key(Qt::Key_Tab, Qt::NoModifier, "\t");
    key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(firstText(), "ab \r\nHello world");
    commit("x\ny");
    EXPECT_EQ(firstText(), "ab \r\nx\r\nyHello world");
}

TEST_F(EditTyping, BackspaceAndForwardDelete)
{
    caretAtEnd();
    key(Qt::Key_Backspace);
    EXPECT_EQ(firstText(), "Hello worl");
    caretAtStart();
    key(Qt::Key_Delete);
    EXPECT_EQ(firstText(), "ello worl");
    // Backspace at the very start deletes nothing but still counts as an edit.
    caretAtStart();
    recorder->operations = 0;
    key(Qt::Key_Backspace);
    EXPECT_EQ(firstText(), "ello worl");
    EXPECT_EQ(recorder->operations, 1);
    // Delete at the end has nothing to take.
    caretAtEnd();
    beeps = 0;
    key(Qt::Key_Delete);
    EXPECT_EQ(firstText(), "ello worl");
    EXPECT_EQ(beeps, 1);
}

TEST_F(EditTyping, TypingOverARangeIsTwoUndoSteps)
{
    caretAtStart();
    selectRight(3);
    ASSERT_TRUE(text->selectCharRange());
    EXPECT_EQ(selected(), "Hel");
    type("J");
    EXPECT_EQ(firstText(), "Jlo world");
    EXPECT_FALSE(text->selectCharRange());
    undo();
    EXPECT_EQ(firstText(), "lo world");
    undo();
    EXPECT_EQ(firstText(), "Hello world");
}

TEST_F(EditTyping, ArrowsMoveTheCaretAndDropTheRange)
{
    caretAtStart();
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    type("_");
    EXPECT_EQ(firstText(), "He_llo world");
    key(Qt::Key_Left);
    type("<");
    EXPECT_EQ(firstText(), "He<_llo world");
    // A range shown beside the caret: Left goes one before its begin, Right one after its end.
    const auto rangeFromCaret = [&](int count) {
        VTQPDFEditCharPlace from = text->selectCharItem()->place, to = from;
        VTQPDFEditArea* engineArea = area(0)->editArea();
        onEngine([&] {
            for (int i = 0; i < count; ++i)
                to = engineArea->AsTextArea()->GetNextCharPlace(to).place;
        });
        text->setSelectCharRange(VTQPDFEditCharRange(from, to));
    };
    rangeFromCaret(2);  // "_l"
    ASSERT_EQ(selected(), "_l");
    key(Qt::Key_Right);
    EXPECT_FALSE(text->selectCharRange());
    type("|");
    EXPECT_EQ(firstText(), "He<_ll|o world");
    rangeFromCaret(1);
    key(Qt::Key_Left);
    EXPECT_FALSE(text->selectCharRange());
    type("!");
    EXPECT_EQ(firstText(), "He<_ll!|o world");
    // Shift+Right selects and drops the caret: a plain arrow then has no caret to move from.
    selectRight(2);
    ASSERT_EQ(selected(), "|o");
    beeps = 0;
    key(Qt::Key_Right);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(text->selectCharRange());
}

TEST_F(EditTyping, UpAndDownMoveByLineAndArrowsWithoutCaretBeep)
{
    caretAtStart();
    key(Qt::Key_Return, Qt::NoModifier, "\r");  // two paragraphs in the block
    key(Qt::Key_Up);
    type("^");
    EXPECT_EQ(firstText(), "^\r\nHello world");
    key(Qt::Key_Down);
    ASSERT_TRUE(text->selectCharItem());
    EXPECT_EQ(text->selectCharItem()->place.section_index, 1);

    text->clearSelectCharItem();
    beeps = 0;
    for (int arrow : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        key(arrow);
    EXPECT_EQ(beeps, 4);
    type("z");
    EXPECT_EQ(firstText(), "^\r\nHello world") << "no caret, nothing typed";
}

TEST_F(EditTyping, SelectAllShortcutIsCtrlAWithoutShift)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool selectsAll;
    };
    const Case cases[] = {
        {Qt::ControlModifier, true},
        {Qt::ControlModifier | Qt::AltModifier, true},
        {Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::MetaModifier, false},
        {Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_A, c.modifiers, "a");
        EXPECT_EQ(TPDFEditPageTextWidget::isSelectAllShortcut(event), c.selectsAll) << int(c.modifiers);
    }
    caretAtStart();
    key(Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(1)));
    EXPECT_EQ(firstText(), "Hello world") << "no letter typed for the shortcut";
}

TEST_F(EditTyping, JumpCodesMoveOrExtend)
{
    // From a caret after "Hello" (5 characters) in "Hello world": where each code lands, and
    // what it selects when extending.
    struct Case {
        int64_t code;
        const char* typedAt;   // the text after typing "#" at the new caret
        const char* extended;  // the selection when extending from the caret
    };
    const Case cases[] = {
        {0, "#Hello world", "Hello"},  {1, "Hello world#", " world"}, {2, "#Hello world", "Hello"},
        {3, "Hello world#", " world"}, {4, "#Hello world", "Hello"},  {5, "Hello #world", " "},
        {6, "Hell#o world", "o"},      {7, "Hello #world", " "},       {42, "#Hello world", "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        caretAtStart();
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Right);
        text->jumpLoction(c.code, true);
        EXPECT_EQ(selected(), c.extended);
        EXPECT_FALSE(text->selectCharItem());
        caretAtStart();
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Right);
        text->jumpLoction(c.code, false);
        EXPECT_FALSE(text->selectCharRange());
        type("#");
        EXPECT_EQ(firstText(), c.typedAt);
        undo();
    }
}

TEST_F(EditTyping, JumpExtendsARangeFromTheEndTheCodeNames)
{
    caretAtStart();
    text->jumpLoction(7, true);
    text->jumpLoction(7, true);
    EXPECT_EQ(selected(), "He");
    // Code 6 moves the begin: back at the start the range would shrink to nothing past it.
    text->jumpLoction(1, true);
    EXPECT_EQ(selected(), "Hello world");
    text->jumpLoction(6, false);
    EXPECT_FALSE(text->selectCharRange());
    ASSERT_TRUE(text->selectCharItem());
    // Without page, area or text area the jump beeps.
    view.updateEditingAreas({});
    beeps = 0;
    text->jumpLoction(7, true);
    EXPECT_EQ(beeps, 1);
}

TEST_F(EditTyping, UpAndDownCodesAcrossParagraphs)
{
    caretAtStart();
    commit("ab\ncd");  // "ab" / "cdHello world"
    text->jumpLoction(8, true);  // line above from after "cd"
    EXPECT_EQ(selected(), "\r\ncd");
    // Down from the range's end, on the last line, lands at the end of the text.
    text->jumpLoction(9, false);
    type("#");
    EXPECT_EQ(firstText(), "ab\r\ncdHello world#");
}

TEST_F(EditTyping, HomeAndEndGoToTheEndsOfTheCaretsLineAndWithCtrlOfTheText)
{
    // In "ab" / "cdHello world", from a caret in either paragraph: End stops after the line's
    // last character, not in the paragraph after it; Shift selects up to there. With Ctrl the
    // keys go to the ends of the whole text.
    struct Case {
        const char* name;
        int moves;  // Right presses from the start of the text
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* typedAt;
        const char* extended;  // the selection of Shift with the key; none to leave out
    };
    const Case cases[] = {
        {"end of a paragraph with one after it", 1, Qt::Key_End, {}, "ab#\r\ncdHello world", nullptr},
        {"end of the last paragraph", 5, Qt::Key_End, {}, "ab\r\ncdHello world#", "Hello world"},
        {"begin of the last paragraph", 5, Qt::Key_Home, {}, "ab\r\n#cdHello world", "cd"},
        {"begin of the first paragraph", 1, Qt::Key_Home, {}, "#ab\r\ncdHello world", nullptr},
        {"end of the text from the first paragraph", 1, Qt::Key_End, Qt::ControlModifier, "ab\r\ncdHello world#",
         "b\r\ncdHello world"},
        {"begin of the text from the last paragraph", 5, Qt::Key_Home, Qt::ControlModifier, "#ab\r\ncdHello world",
         "ab\r\ncd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool extend : {false, true}) {
            if (extend && !c.extended)
                continue;
            caretAtStart();
            commit("ab\ncd");
            caretAtStart();
            for (int i = 0; i < c.moves; ++i)
                key(Qt::Key_Right);
            key(c.key, c.modifiers | (extend ? Qt::ShiftModifier : Qt::NoModifier));
            if (extend) {
                EXPECT_EQ(selected(), c.extended);
            } else {
                type("#");
                EXPECT_EQ(firstText(), c.typedAt);
            }
            bool more = true;
            while (more) {
                onEngine([&] { more = page()->editPage()->CanUndo(); });
                if (more)
                    undo();
            }
            ASSERT_EQ(firstText(), "Hello world");
        }
    }
}

TEST_F(EditTyping, BackspaceWithoutCaretBeepsAndTypingWithoutTextAreaBeeps)
{
    // Without a caret Backspace deletes the selected area, and beeps.
    view.updateEditingAreas({area(0)});
    beeps = 0;
    key(Qt::Key_Backspace);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(paragraphs().size(), 1u);
    view.updateEditingAreas({});
    type("q");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(firstText(), "Second line");
}

// A key that would push the text below the page's foot is refused: it beeps, leaves the text,
// the undo steps and the page's edited mark as they were; keys that fit still go in.
TEST_F(EditTyping, AKeyThePageHasNoRoomForChangesNothingAndBeeps)
{
    // A paragraph down at the foot margin, as deep as the head's.
    open(0, "BT /F1 16 Tf 40 66 Td (Termites build their mounds) Tj ET\n"
            "BT /F1 16 Tf 40 48 Td (of red clay.) Tj ET\n");
    const size_t count = paragraphs().size();
    caretAtEnd(1);
    ASSERT_EQ(textOf(1), "Second line");
    const int operations = recorder->operations;
    key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(textOf(1), "Second line");
    EXPECT_EQ(paragraphs().size(), count);
    EXPECT_EQ(recorder->operations, operations);
    EXPECT_FALSE(page()->isEdited());
    // A key that fits goes in; the one refused after it takes nothing from its undo step.
    type("s");
    EXPECT_EQ(textOf(1), "Second lines");
    EXPECT_TRUE(page()->isEdited());
    key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(textOf(1), "Second lines");
    text->undo();
    kittest::drainMainQueue();
    EXPECT_EQ(textOf(1), "Second line");
    bool more = true;
    onEngine([&] { more = page()->editPage()->CanUndo(); });
    EXPECT_FALSE(more);
}

TEST_F(EditTyping, EveryKeystrokeIsOneEngineCommand)
{
    caretAtStart();
    type("ab");
    key(Qt::Key_Backspace);
    EXPECT_EQ(firstText(), "aHello world");
    undo();
    EXPECT_EQ(firstText(), "abHello world");
    undo();
    EXPECT_EQ(firstText(), "aHello world");
    undo();
    EXPECT_EQ(firstText(), "Hello world");
}

// Each key in its own pass of the event loop, as a user types: a run of typing is one undo
// step until the caret is put elsewhere or another edit comes between.
TEST_F(EditTyping, ARunOfTypingIsOneUndoStep)
{
    const auto typeKeys = [&](const QString& typed) {
        for (QChar c : typed) {
            key(0, Qt::NoModifier, QString(c));
            kittest::drainMainQueue();
        }
    };
    const auto press = [&](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        key(code, modifiers);
        kittest::drainMainQueue();
    };
    struct Case {
        const char* name;
        std::function<void()> edit;  // from a caret at the start of the first paragraph
        QString edited;
        QStringList undone;  // the text after each Undo, last step first
    };
    const std::vector<Case> cases = {
        {"one run, a line break in it", [&] { typeKeys("ab"); press(Qt::Key_Return); typeKeys("c d"); },
         "ab\r\nc dHello world", {"Hello world"}},
        {"the caret moved by an arrow", [&] { typeKeys("ab"); press(Qt::Key_Right); typeKeys("cd"); },
         "abHcdello world", {"abHello world", "Hello world"}},
        {"the caret put elsewhere by a click", [&] { typeKeys("ab"); caretAtEnd(); typeKeys("yz"); },
         "abHello worldyz", {"abHello world", "Hello world"}},
        {"a Backspace between", [&] { typeKeys("ab"); press(Qt::Key_Backspace); typeKeys("cd"); },
         "acdHello world", {"aHello world", "abHello world", "Hello world"}},
        {"the other paragraph between", [&] { typeKeys("ab"); caretAtStart(1); typeKeys("x"); caretAtStart(); typeKeys("c"); },
         "cabHello world", {"abHello world", "abHello world", "Hello world"}},
        {"typed over a range", [&] { press(Qt::Key_Right, Qt::ShiftModifier); press(Qt::Key_Right, Qt::ShiftModifier);
                                     typeKeys("Jo"); },
         "Jollo world", {"Hello world"}},
        {"an undo between", [&] { typeKeys("ab"); text->undo(); kittest::drainMainQueue(); typeKeys("cd"); },
         "Hello worldcd", {"Hello world"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases.front()) {
            TPDFEditBeep::setHook(previousBeep);
            open();
        }
        caretAtStart();
        c.edit();
        ASSERT_EQ(firstText(), c.edited);
        for (const QString& undone : c.undone) {
            text->undo();
            kittest::drainMainQueue();
            EXPECT_EQ(firstText(), undone);
        }
        // Nothing older: the page is as it was. Redo brings the same steps back, run by run.
        const int before = beeps;
        text->undo();
        EXPECT_EQ(beeps, before + 1);
        for (qsizetype i = c.undone.size() - 1; i > 0; --i) {
            text->redo();
            kittest::drainMainQueue();
            EXPECT_EQ(firstText(), c.undone[i - 1]);
        }
        text->redo();
        kittest::drainMainQueue();
        EXPECT_EQ(firstText(), c.edited);
    }
}
