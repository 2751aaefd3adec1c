/*
 * Drives a ComponentInput as its owner and its user would, by record flags, pointer, focus, keys,
 * paste and input method text, and checks geometry, painted pixels, the record and the delegate's
 * calls. ShownInput resolves a record and shows the view in an active window; InputRecorder logs
 * the calls in one list, so their order can be compared. The view reads and writes the shared
 * record, so a test that changes it from outside has to cause a reload, a refresh or a theme
 * change before looking at the view. The theme is loaded in SetUp because resolving a record
 * depends on it.
 */
#include "InputTestSupport.h"

#include "inputs/ComponentInput.h"

#include <QClipboard>

using namespace theme;

namespace {

// Loads the theme before each test body, hence before any ShownInput resolves its record.
class TextInput : public ::testing::Test {
protected:
    void SetUp() override { files.load(inputTheme()); }
    ThemeFixture files;
};

// All callbacks append to one list, which lets a test compare the order between different kinds of
// call and notice extra ones.
struct InputRecorder : QObject, ComponentInputDelegate {
    QStringList calls;
    // False leaves a command to the field's own handling; true claims it for the delegate.
    bool answerCommands = false;
    QList<TextEditingCommand> commands;
    void componentInputDidResponderChanged(ComponentInput*) override { calls << "responder"; }
    void componentInputDidEndEditing(ComponentInput*) override { calls << "end"; }
    // Logs the text of the record and not that of the field, so a match also shows that the record
    // was updated before the delegate was told.
    void componentInputDidChanged(ComponentInput* input) override { calls << "changed:" + input->properties()->text; }
    void componentInputDidLeftIconClicked(ComponentInput*) override { calls << "leftIcon"; }
    void componentInputDidCoverButtonClicked(ComponentInput*) override { calls << "cover"; }
    void componentInputEnterButtonClicked(ComponentInput*) override { calls << "enter"; }
    bool componentInputDoCommandBy(ComponentInput*, ComponentTextField*, TextEditingCommand command) override
    {
        calls << "command";
        commands << command;
        return answerCommands;
    }
};

// A text input in an active window, 240 by the height of its record.
struct ShownInput {
    ActiveWindow host;
    // Owned by its Qt parent, the host's window, and therefore not deleted here.
    ComponentInput* view = new ComponentInput(&host.window);
    std::shared_ptr<ComponentInputProperty> record = ComponentInputProperty::makeDefault();
    InputRecorder recorder;

    // The callback edits the record before it is resolved, so flags that affect the height, such
    // as an error with its tip, are taken into account.
    explicit ShownInput(const std::function<void(ComponentInputProperty&)>& setUp = {})
    {
        if (setUp)
            setUp(*record);
        // Has to come before setGeometry, which reads the viewHeight it fills in.
        ComponentLibrary::shared()->configInputComponent(*record);
        view->setGeometry(10, 10, 240, int(record->propertyInfo->viewHeight));
        view->setProperties(record);
        // Attached after the record is set, so nothing from the first load can end up in the log.
        view->delegate = &recorder;
        view->show();
    }
    // Fails the test at once if focus is not gained, since the checks that follow would otherwise
    // fail for a misleading reason.
    void focus()
    {
        view->inputField->setFocus();
        EXPECT_TRUE(view->inputField->hasFocus());
    }
};

// Each side starts at 8, and a prefix, suffix icon or clear button adds 24. A suffix icon with a
// clear button gives 8 + 24 + 24 = 56, with the icon itself moved in to 8 + 24 = 32 to leave the
// edge to the button. A suffix text reserves its own width plus 14, but only when there is no
// clear button.
TEST_F(TextInput, InsetsForPrefixSuffixClearAndSuffixText)
{
    const QFont font = ComponentPropertyInfo().textFont;
    const qreal suffix = ComponentLibrary::sizeOfString("pt", font, 500, 0, 0).width() + 14;
    struct Case {
        bool prefix, suffixIcon, clear;
        std::optional<QString> rightText;
        qreal left, right, rightImage;
    } cases[] = {
        {false, false, false, std::nullopt, 8, 8, 8},
        {true, false, false, std::nullopt, 32, 8, 8},
        {false, true, true, std::nullopt, 8, 56, 32},
        {false, false, true, std::nullopt, 8, 32, 8},
        {false, true, false, std::nullopt, 8, 32, 8},
        {false, false, false, QString("pt"), 8, suffix, 8},
        {false, false, true, QString("pt"), 8, 32, 8},  // the suffix text shows, unreserved
    };
    for (const Case& c : cases) {
        ShownInput s([&](ComponentInputProperty& p) {
            p.showPrefix = c.prefix;
            p.showSuffix = c.suffixIcon;
            p.showClear = c.clear;
            p.rightText = c.rightText;
        });
        EXPECT_EQ(s.view->fieldLeftConst, c.left);
        // The suffix text's width may be fractional, so this one is compared with a tolerance.
        EXPECT_NEAR(s.view->fieldRightConst, c.right, 0.01);
        EXPECT_EQ(s.view->rightImgRightConst, c.rightImage);
        EXPECT_EQ(s.view->contendBoxBottomConst, 0);
        EXPECT_EQ(s.view->leftIconImg->isVisibleTo(s.view), c.prefix);
        EXPECT_EQ(s.view->rightIconImg->isVisibleTo(s.view), c.suffixIcon);
        EXPECT_EQ(s.view->placeLabel->isVisibleTo(s.view), bool(c.rightText));
        EXPECT_EQ(s.view->inputField->geometry().left(), int(c.left));
        if (c.rightText) {
            EXPECT_EQ(s.view->placeLabel->textColor(), keyColor("comp-field/color-presuffix"));
        }
    }
}

TEST_F(TextInput, ErrorTipReadOnlyCoverAndTooltip)
{
    ShownInput error([](ComponentInputProperty& p) {
        p.isError = true;
        p.errorString = "Too long";
    });
    EXPECT_TRUE(error.view->errorTipLabel->isVisibleTo(error.view));
    EXPECT_EQ(error.view->errorTipLabel->stringValue(), "Too long");
    EXPECT_EQ(error.view->errorTipLabel->textColor(), keyColor("comp-field/colorText-error"));
    // The tip begins where the 32 high box ends.
    EXPECT_EQ(error.view->errorTipLabel->geometry().top(), 32);  // the tip's room below the box

    ShownInput readOnly([](ComponentInputProperty& p) {
        p.creatable = false;
        p.text = "Letter, portrait";
        p.autoSetTooltip = true;
    });
    EXPECT_TRUE(readOnly.view->inputField->isReadOnly());
    // A read-only field is covered by a button that takes the click, so the delegate hears "cover"
    // and no focus change.
    EXPECT_TRUE(readOnly.view->fieldCoverBtn->isVisibleTo(readOnly.view));
    EXPECT_EQ(readOnly.view->toolTip(), std::optional<QString>("Letter, portrait"));
    click(readOnly.view->fieldCoverBtn);
    EXPECT_EQ(readOnly.recorder.calls, QStringList{"cover"});
    // Editable again: the cover goes, the tooltip stays.
    readOnly.record->creatable = true;
    readOnly.view->reloadData();
    EXPECT_FALSE(readOnly.view->inputField->isReadOnly());
    EXPECT_FALSE(readOnly.view->fieldCoverBtn->isVisibleTo(readOnly.view));
    EXPECT_EQ(readOnly.view->toolTip(), std::optional<QString>("Letter, portrait"));

    ShownInput emptyReadOnly([](ComponentInputProperty& p) {
        p.creatable = false;
        p.autoSetTooltip = true;
    });
    // An empty text gives no tooltip at all, which is different from an empty tooltip.
    EXPECT_FALSE(emptyReadOnly.view->toolTip());
}

// Fill and border have different priorities. For the fill, disabled comes first, then not
// creatable, which stays normal in every state, and an error counts only under the pointer. For
// the border an error beats even disabled: a disabled field with an error has the disabled fill
// inside an error border.
TEST_F(TextInput, FillAndBorderByStateAndFlags)
{
    struct Case {
        bool creatable, disabled, error;
        ComponentState state;
        const char* fill;
        const char* border;
    } cases[] = {
        {true, false, false, ComponentState::normal, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
        {true, false, false, ComponentState::hover, "comp-field/colorFill-hov", "comp-field/colorBorder-hov"},
        {true, false, false, ComponentState::pressed, "comp-field/colorFill-active", "comp-field/colorBorder-active"},
        {true, false, true, ComponentState::hover, "comp-field/colorFill-error-hov", "comp-field/colorBorder-error"},
        {true, false, true, ComponentState::normal, "comp-field/colorFill-nor", "comp-field/colorBorder-error"},
        {true, true, false, ComponentState::pressed, "comp-field/colorFill-dis", "comp-field/colorBorder-dis"},
        {true, true, true, ComponentState::hover, "comp-field/colorFill-dis", "comp-field/colorBorder-error"},
        {false, false, false, ComponentState::hover, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
        {false, false, false, ComponentState::pressed, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
    };
    for (const Case& c : cases) {
        ShownInput s([&](ComponentInputProperty& p) {
            p.creatable = c.creatable;
            p.isDisabled = c.disabled;
            p.isError = c.error;
        });
        // The state is set by hand after the view is shown, so each row is painted without real
        // pointer or focus events.
        s.record->state = c.state;
        s.view->refreshUI();
        const QImage image = rendered(s.view);
        // Half of the 32 high box, well away from the rounded corners.
        const int mid = 16;
        // Column 4 lies inside the border but before the text, which starts at 8, so the pixel is
        // pure fill. Columns 0 and 239 are the outer edges of the 240 wide view.
        EXPECT_EQ(image.pixelColor(4, mid), keyColor(c.fill)) << c.fill << " " << int(c.state);
        EXPECT_EQ(image.pixelColor(0, mid), keyColor(c.border)) << c.border << " " << int(c.state);
        EXPECT_EQ(image.pixelColor(120, 0), keyColor(c.border));
        EXPECT_EQ(image.pixelColor(239, mid), keyColor(c.border));
    }
}

TEST_F(TextInput, PointerAndFocusStates)
{
    ShownInput s;
    hover(s.view);
    EXPECT_EQ(s.record->state, ComponentState::hover);
    unhover(s.view);
    EXPECT_EQ(s.record->state, ComponentState::normal);
    s.focus();
    EXPECT_EQ(s.record->state, ComponentState::pressed);
    EXPECT_EQ(s.recorder.calls, QStringList{"responder"});
    // Leaving with the pointer would normally bring back the normal state; while the field has
    // focus it must not.
    hover(s.view);
    unhover(s.view);
    EXPECT_EQ(s.record->state, ComponentState::pressed);  // being edited
    s.view->inputField->clearFocus();
    EXPECT_EQ(s.record->state, ComponentState::normal);
    // Gaining focus reports one "responder"; losing it reports another and then "end".
    EXPECT_EQ(s.recorder.calls, (QStringList{"responder", "responder", "end"}));

    ShownInput disabled([](ComponentInputProperty& p) { p.isDisabled = true; });
    hover(disabled.view);
    EXPECT_EQ(disabled.record->state, ComponentState::normal);
    // Without a focus policy neither a click nor Tab can start editing.
    EXPECT_EQ(disabled.view->inputField->focusPolicy(), Qt::NoFocus);
}

struct FilterCase {
    const char* name;
    // Receives the view as well as the record, because removeEmojis is a member of the view while
    // the other filters are set in the record.
    std::function<void(ComponentInputProperty&, ComponentInput&)> setUp;
    QString before;
    // Both caret positions count QString's UTF-16 units, not visible characters: a flag is two
    // scalars of two units each, so it moves the caret by 4.
    int caret;
    QString typed;  // committed as an input method would
    QString after;
    int caretAfter;
    int beeps;
};

TEST_F(TextInput, FiltersKeepWhatWasTypedAndTheCaret)
{
    const QString digits = "0123456789";
    const QString flagFR = QString::fromUtf8("\U0001F1EB\U0001F1F7");
    const QString flagDE = QString::fromUtf8("\U0001F1E9\U0001F1EA");
    const QString thumbs = QString::fromUtf8("\U0001F44D\U0001F3FD");
    const QString face = QString::fromUtf8("\U0001F600");
    auto allowed = [](QString set) { return [set](ComponentInputProperty& p, ComponentInput&) { p.regexString = set; }; };
    auto forbidden = [](QString set) {
        return [set](ComponentInputProperty& p, ComponentInput&) { p.invalidRegexString = set; };
    };
    auto limit = [](int n) { return [n](ComponentInputProperty& p, ComponentInput&) { p.maxCount = n; }; };
    auto emojis = [](ComponentInputProperty&, ComponentInput& v) { v.removeEmojis = true; };
    // The limit counts visible characters. Two flags after "abc" make five and all fit, with the
    // caret at 3 + 4 + 4 = 11. A paste is cut to the room left: "abc" with a limit of 5 has two
    // places, so XYZ at 1 gives "aXYbc" and the caret lands at 3. Only the forbidden set beeps,
    // once per commit however many characters it drops.
    const FilterCase cases[] = {
        {"letter between digits", allowed(digits), "12", 1, "a", "12", 1, 0},
        {"allowed mixed paste", allowed(digits), "1234", 2, "a5b", "12534", 3, 0},
        {"slash between letters", forbidden("/"), "ab", 1, "/", "ab", 1, 1},
        {"paste with two slashes beeps once", forbidden("/"), "ab", 2, "x/y/z", "abxyz", 5, 1},
        {"paste into empty keeps the first five", limit(5), "", 0, "abcdefg", "abcde", 5, 0},
        {"typed in front of a full text is refused", limit(5), "abcde", 0, "X", "abcde", 0, 0},
        {"paste in the middle keeps the old end", limit(5), "abc", 1, "XYZ", "aXYbc", 3, 0},
        {"flags count once", limit(5), "abc", 3, flagFR + flagDE, "abc" + flagFR + flagDE, 11, 0},
        {"flags and skin tones cut whole", limit(2), "", 0, flagFR + thumbs + "x", flagFR + thumbs, 8, 0},
        {"emoji removed, keycap bases stay", emojis, "", 0, "a" + face + "1#", "a1#", 3, 0},
        {"skin-toned emoji goes whole", emojis, "x", 1, thumbs, "x", 1, 0},
    };
    for (const FilterCase& c : cases) {
        ShownInput s;
        c.setUp(*s.record, *s.view);
        s.record->text = c.before;
        // The record was changed after the view had loaded it, so the filters and the starting
        // text reach the field only through this reload.
        s.view->reloadData();
        s.focus();
        s.view->inputField->setCursorPosition(c.caret);
        // Drops the "responder" logged by taking focus.
        s.recorder.calls.clear();
        BeepCounter beeps;
        commit(s.view->inputField, c.typed);
        EXPECT_EQ(s.view->inputField->text(), c.after) << c.name;
        EXPECT_EQ(s.view->inputField->cursorPosition(), c.caretAfter) << c.name;
        EXPECT_EQ(beeps.beeps, c.beeps) << c.name;
        EXPECT_EQ(s.record->text, c.after) << c.name;
        // A refused commit is reported too, exactly once and with the text unchanged: the slash
        // case logs "changed:ab".
        EXPECT_EQ(s.recorder.calls, QStringList{"changed:" + c.after}) << c.name;
    }
}

TEST_F(TextInput, TypedKeysAndPasteGoThroughTheSameFilters)
{
    ShownInput s([](ComponentInputProperty& p) { p.maxCount = 5; });
    s.focus();
    QTest::keyClicks(s.view->inputField, "abcdefg");
    EXPECT_EQ(s.view->inputField->text(), "abcde");
    QTest::keyClick(s.view->inputField, Qt::Key_Home);
    // The text is full, so X is refused and the caret stays at 0. That is why the Delete below
    // removes the a.
    QTest::keyClick(s.view->inputField, Qt::Key_X);
    EXPECT_EQ(s.view->inputField->text(), "abcde");
    QTest::keyClick(s.view->inputField, Qt::Key_Delete);
    EXPECT_EQ(s.view->inputField->text(), "bcde");
    QGuiApplication::clipboard()->setText("XYZ");
    s.view->inputField->paste();
    // Four characters under a limit of 5 leave one place: of XYZ only the X goes in, and the caret
    // stops behind it.
    EXPECT_EQ(s.view->inputField->text(), "Xbcde");
    EXPECT_EQ(s.view->inputField->cursorPosition(), 1);
    // A text the owner set beyond the limit stays; deleting from it is allowed.
    s.record->text = "abcdefgh";
    s.view->reloadData();
    s.view->inputField->setCursorPosition(8);
    QTest::keyClick(s.view->inputField, Qt::Key_Backspace);
    EXPECT_EQ(s.view->inputField->text(), "abcdefg");
    // Seven characters are still over the limit of 5, so nothing can be added, but the text is not
    // cut down to 5 either.
    QTest::keyClick(s.view->inputField, Qt::Key_Z);
    EXPECT_EQ(s.view->inputField->text(), "abcdefg");
}

// The button shows when the field is enabled, has focus and holds text. That rule runs when the
// text is edited or the view refreshed, not after the button's own click, so the button outlasts
// the text it cleared.
TEST_F(TextInput, ClearButtonRule)
{
    ShownInput s([](ComponentInputProperty& p) {
        p.showClear = true;
        p.text = "Invoices";
    });
    EXPECT_FALSE(s.view->clearButton->isVisibleTo(s.view));  // no focus
    s.focus();
    EXPECT_TRUE(s.view->clearButton->isVisibleTo(s.view));
    s.recorder.calls.clear();
    click(s.view->clearButton);
    EXPECT_EQ(s.view->inputField->text(), "");
    EXPECT_EQ(s.record->text, "");
    EXPECT_EQ(s.recorder.calls, QStringList{"changed:"});
    EXPECT_TRUE(s.view->clearButton->isVisibleTo(s.view));  // until the next rule run
    EXPECT_TRUE(s.view->inputField->hasFocus());
    // Typing and deleting one character runs the rule again, this time on an empty text.
    QTest::keyClick(s.view->inputField, Qt::Key_A);
    QTest::keyClick(s.view->inputField, Qt::Key_Backspace);
    EXPECT_FALSE(s.view->clearButton->isVisibleTo(s.view));  // empty

    ShownInput disabled([](ComponentInputProperty& p) {
        p.showClear = true;
        p.isDisabled = true;
        p.text = "x";
    });
    // A disabled field cannot take focus, so the flag is set by hand to show that disabled wins
    // even over a field marked as being edited.
    disabled.view->inputField->isResponder = true;
    disabled.view->refreshUI();
    EXPECT_FALSE(disabled.view->clearButton->isVisibleTo(disabled.view));
    EXPECT_FALSE(disabled.view->clearButton->isEnabled());
}

TEST_F(TextInput, ReturnReportsEnterBeforeTheCommandQuestion)
{
    ShownInput s;
    s.focus();
    s.recorder.calls.clear();
    QTest::keyClick(s.view->inputField, Qt::Key_Return);
    // Unanswered, Return ends editing.
    EXPECT_EQ(s.recorder.calls, (QStringList{"enter", "command", "end"}));
    EXPECT_EQ(s.recorder.commands, QList<TextEditingCommand>{TextEditingCommand::insertNewline});

    s.recorder.calls.clear();
    // Once the delegate claims the command, "end" no longer follows. The four keys below give four
    // commands, and Return alone adds "enter" before its own.
    s.recorder.answerCommands = true;
    QTest::keyClick(s.view->inputField, Qt::Key_Return);
    QTest::keyClick(s.view->inputField, Qt::Key_Escape);
    QTest::keyClick(s.view->inputField, Qt::Key_Tab);
    QTest::keyClick(s.view->inputField, Qt::Key_Up);
    EXPECT_EQ(s.recorder.calls, (QStringList{"enter", "command", "command", "command", "command"}));
    EXPECT_TRUE(s.view->inputField->hasFocus());  // the answered Tab moved nothing
}

TEST_F(TextInput, LeftIconClickAndRightToLeftCorners)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ShownInput s([&](ComponentInputProperty& p) {
        p.showPrefix = true;
        p.leftIcon = icon;
    });
    click(s.view, s.view->leftIconImg->geometry().center());
    EXPECT_EQ(s.recorder.calls, QStringList{"leftIcon"});
    // The same row as the icon but near the right edge: a click outside the icon adds nothing to
    // the log.
    click(s.view, QPoint(230, 16));
    EXPECT_EQ(s.recorder.calls, QStringList{"leftIcon"});

    ShownInput rounded;
    InputPropertyInfo& info = *rounded.record->propertyInfo;
    // A radius of 12 leaves pixel 1, 1 outside the curve, so it stays transparent, while a square
    // corner paints it.
    info.cornerRadius_topLeft = info.cornerRadius_bottomLeft = 12;
    info.cornerRadius_topRight = info.cornerRadius_bottomRight = 0;
    rounded.view->refreshUI();
    QImage ltr = rendered(rounded.view);
    EXPECT_EQ(ltr.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(ltr.pixelColor(238, 1).alpha(), 255);
    // The radii named left belong to the leading side: from right to left the rounded corners move
    // to the right edge, top and bottom alike.
    rounded.view->setLayoutDirection(Qt::RightToLeft);
    QImage rtl = rendered(rounded.view);
    EXPECT_EQ(rtl.pixelColor(1, 1).alpha(), 255);
    EXPECT_EQ(rtl.pixelColor(238, 1).alpha(), 0);
    EXPECT_EQ(rtl.pixelColor(238, 30).alpha(), 0);
}

TEST_F(TextInput, ThemeChangeKeepsTheCallersCornerRadii)
{
    ShownInput s;
    // This reference is used again after the theme change, which must therefore refill the
    // existing info object and not replace it.
    InputPropertyInfo& info = *s.record->propertyInfo;
    info.cornerRadius_topLeft = info.cornerRadius_topRight = 0;
    info.cornerRadius_bottomLeft = info.cornerRadius_bottomRight = 0;
    s.view->uiThemeChanged();
    EXPECT_EQ(info.cornerRadius_topLeft, 0);
    EXPECT_EQ(info.cornerRadius_bottomRight, 0);
    // The general radius is written again from the theme; the four single corners are left to the
    // caller.
    EXPECT_EQ(info.cornerRadius, 4);
}

TEST_F(TextInput, FocusRequestsAreAllReportedAndTheThemeFollowsTheAppearance)
{
    ShownInput s;
    s.view->beginEditing();
    EXPECT_TRUE(s.view->inputField->hasFocus());
    EXPECT_TRUE(s.view->inputField->isResponder);
    // A request while already focused is still reported.
    EXPECT_TRUE(s.view->inputField->becomeFirstResponder());
    EXPECT_EQ(s.recorder.calls, (QStringList{"responder", "responder"}));
    EXPECT_TRUE(s.view->inputField->resignFirstResponder());
    EXPECT_FALSE(s.view->inputField->isResponder);
    EXPECT_EQ(s.record->state, ComponentState::normal);

    ComponentInput hidden;
    hidden.beginEditing();  // not in a shown window: nothing happens
    EXPECT_FALSE(hidden.inputField->isResponder);

    s.record->propertyInfo->color_nor = Qt::red;
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    // Nothing was called on the view: it observes the notification, and the color is back as soon
    // as post returns, with no events processed in between.
    EXPECT_EQ(s.record->propertyInfo->color_nor, keyColor("comp-field/colorFill-nor"));
}

TEST_F(TextInput, EmojiRuleAndAllowedFilterOnTheirOwn)
{
    // Digits, # and * can begin a keycap emoji but are plain text on their own, so they stay, as
    // does the accented letter.
    EXPECT_EQ(ComponentInput::removeEmojisFrom(QString::fromUtf8("a\U0001F600" "1#*\u00E9")), QString::fromUtf8("a1#*\u00E9"));
    EXPECT_EQ(ComponentInput::filterString("1a2 3", "0123456789"), "123");
    // A character of several scalars keeps only its allowed scalars.
    EXPECT_EQ(ComponentInput::filterString(QString::fromUtf8("e\u0301"), "e"), "e");
}

}  // namespace
