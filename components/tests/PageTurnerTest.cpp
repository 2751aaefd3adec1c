/*
 * Tests the sidebar's page turner: two pairs of page buttons, a second previous/next pair, a page
 * field and the total. The page buttons change the page themselves and then report, while the
 * second pair asks its owner first and then reports whatever page the record holds. Tests load a
 * record through show(), act with keys or clicks, and compare the strings the recorder collected,
 * so the order of reports matters as much as their content. Because the field also reports when it
 * loses focus, focus and pending events are settled before each recording starts.
 */
#include "ComponentTestSupport.h"

#include "navigation/ComponentDivider.h"
#include "navigation/ComponentSidebarPageTurner.h"

#include <QLineEdit>

using namespace theme;

namespace {

struct TurnerRecorder : QObject, ComponentSidebarDelegate {
    QStringList calls;
    ComponentSidebarPageTurner* turner = nullptr;
    // 0 means that the owner leaves the page alone. Another value is written into the record from
    // inside the "previous" report, as an owner with its own history would do.
    qint64 setOnPrevious = 0;
    void componentSidebarPageTurnerDidValueChangedWithPageTurner(ComponentSidebarPageTurner* t) override
    {
        // Notes both the record's page and the field's text, so a report sent before the two agree
        // would be visible in the string.
        calls << QString("value %1 field %2").arg(t->properties()->currentIndex).arg(t->inputProperty->text);
    }
    void componentSidebarPageTurnerDidPageChangedWithButtonClickedWithPageTurner(ComponentSidebarPageTurner* t,
                                                                                 ComponentButtonProperty* button) override
    {
        // Buttons are told apart by the address of their property record, not by its content, so
        // the turner has to pass its own record and not a copy.
        calls << (button == t->previousPageProperty.get()   ? "page previous"
                  : button == t->nextPageProperty.get()     ? "page next"
                  : button == t->firstPageProperty.get()    ? "page first"
                  : button == t->lastPageProperty.get()     ? "page last"
                                                            : "page ?");
    }
    void componentSidebarPageTurnerDidPreviousButtonClickedWithPageTurner(ComponentSidebarPageTurner* t) override
    {
        calls << "previous";
        if (setOnPrevious)
            t->properties()->currentIndex = setOnPrevious;
    }
    void componentSidebarPageTurnerDidNextButtonClickedWithPageTurner(ComponentSidebarPageTurner*) override
    {
        calls << "next";
    }
};

class PageTurner : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.loadShipped();
        turner->resize(44, 400);
        turner->delegate = &recorder;
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window. A failed ASSERT in SetUp makes the test framework
        // skip the test body, so no misleading focus failures follow.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void show(qint64 current, qint64 total, bool first = true, bool last = true, bool previous = true, bool next = true)
    {
        turner->setProperties(
            std::make_shared<ComponentSidebarPageTurnerProperty>(current, total, first, last, previous, next));
        // The keyboard elsewhere: a focused page field reports when it loses the focus.
        elsewhere->setFocus();
        // Lets work queued by the new record and the focus change finish first; clearing earlier
        // would let its reports slip into the test's list.
        drainEvents();
        recorder.calls.clear();
    }

    static void clickButton(ComponentButton* button)
    {
        // The mouse events go to the inner button, as that is the widget which handles them.
        press(button->contendButton);
        release(button->contendButton);
    }

    ThemeFixture files;
    QWidget window;
    QLineEdit* elsewhere = new QLineEdit(&window);
    ComponentSidebarPageTurner* turner = new ComponentSidebarPageTurner(&window);
    TurnerRecorder recorder;
};

TEST_F(PageTurner, ShowFlagsSetTheVerticalConstants)
{
    // Constants add up from the flags. The last page button adds 36 to what lies around it. The
    // second pair adds 36 per shown button plus 8 for the divider: 12 + 36 + 36 + 8 = 92 for the
    // pair, and 36 more with the last page button gives 128. A hidden previous button leaves no
    // gap, so next then starts at 16. The divider shows as soon as one button of the pair does.
    struct Case {
        const char* label;
        bool last, previous, next;
        qreal bottom, previousTop, nextTop, dividerTop;
        bool divider;
    } cases[] = {
        {"none", false, false, false, 12, 16, 16, 8, false},
        {"last page only", true, false, false, 48, 52, 52, 44, false},
        {"previous and next", false, true, true, 92, 16, 52, 8, true},
        {"all", true, true, true, 128, 52, 88, 44, true},
        {"next only", false, false, true, 56, 16, 16, 8, true},
    };
    for (const Case& c : cases) {
        show(2, 5, c.last, c.last, c.previous, c.next);
        EXPECT_EQ(turner->nextPageBottomConst, c.bottom) << c.label;
        EXPECT_EQ(turner->previouseTopConst, c.previousTop) << c.label;
        EXPECT_EQ(turner->nextButtonTopConst, c.nextTop) << c.label;
        EXPECT_EQ(turner->dividerTopConst, c.dividerTop) << c.label;
        EXPECT_EQ(turner->sepDivider->isVisibleTo(&window), c.divider) << c.label;
        EXPECT_EQ(turner->lastPageButton->isVisibleTo(&window), c.last) << c.label;
        EXPECT_EQ(turner->previousButton->isVisibleTo(&window), c.previous) << c.label;
        EXPECT_EQ(turner->nextButton->isVisibleTo(&window), c.next) << c.label;
    }
}

TEST_F(PageTurner, PageButtonsEnableByPage)
{
    struct Case {
        qint64 current, total;
        // Back buttons are off on page 1 and forward buttons on the last page. With 0 of 0, the
        // page equals the total, so forward is off, but 0 is not page 1, so back stays on.
        bool backDisabled, forwardDisabled;
    } cases[] = {{1, 1, true, true}, {3, 5, false, false}, {5, 5, false, true}, {1, 5, true, false}, {0, 0, false, true}};
    for (const Case& c : cases) {
        show(c.current, c.total);
        EXPECT_EQ(turner->previousPageProperty->isDisabled, c.backDisabled) << c.current << "/" << c.total;
        EXPECT_EQ(turner->firstPageProperty->isDisabled, c.backDisabled);
        EXPECT_EQ(turner->nextPageProperty->isDisabled, c.forwardDisabled);
        EXPECT_EQ(turner->lastPageProperty->isDisabled, c.forwardDisabled);
        EXPECT_EQ(turner->totalCountLabel->stringValue(), QString::number(c.total));
        EXPECT_EQ(turner->formatter().maxSize, c.total);
        // The field's lower limit stays 1 even when the total, and with it the upper limit, is 0.
        EXPECT_EQ(turner->formatter().minSize, 1);
    }
}

TEST_F(PageTurner, PageButtonsTurnAndReportInOrder)
{
    show(5, 5);
    drainEvents();
    clickButton(turner->previousPageButton);
    // The new page is in the record and the field before the value is reported, and the report
    // naming the button comes last.
    EXPECT_EQ(recorder.calls, QStringList({"value 4 field 4", "page previous"}));
    EXPECT_FALSE(turner->nextPageProperty->isDisabled);
    EXPECT_FALSE(turner->lastPageProperty->isDisabled);
    drainEvents();
    clickButton(turner->firstPageButton);
    drainEvents();
    clickButton(turner->lastPageButton);
    // Skips the two entries that the first click left, which were compared above.
    EXPECT_EQ(recorder.calls.mid(2), QStringList({"value 1 field 1", "page first", "value 5 field 5", "page last"}));
}

TEST_F(PageTurner, AnUnconfirmedEntryIsAppliedBeforeTheButtonMoves)
{
    show(8, 9);
    ComponentTextField* field = turner->inputView->inputField;
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, "3");
    // The 3 was typed but not confirmed. The turner first goes to 3 and then one further, so the
    // result is 4; counting from the old page 8 would give 9. Both moves are reported.
    clickButton(turner->nextPageButton);
    EXPECT_EQ(turner->properties()->currentIndex, 4);
    EXPECT_EQ(recorder.calls, QStringList({"value 3 field 3", "value 4 field 4", "page next"}));
}

TEST_F(PageTurner, TheSecondPairLeavesThePageToTheOwner)
{
    show(3, 9);
    drainEvents();
    recorder.setOnPrevious = 7;
    clickButton(turner->previousButton);
    drainEvents();
    clickButton(turner->nextButton);
    // The value report follows the owner's callback, so it already shows the 7 set there. Next
    // changes nothing by itself: the owner sets no page, and 7 is reported again.
    EXPECT_EQ(recorder.calls, QStringList({"previous", "value 7 field 7", "next", "value 7 field 7"}));
}

TEST_F(PageTurner, TypedPagesAndEmptyEntries)
{
    show(2, 9);
    ComponentTextField* field = turner->inputView->inputField;
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, "12");
    // The total is 9, so the second digit would make 12 and is refused while typing; the field
    // keeps "1".
    EXPECT_EQ(field->text(), "1");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(turner->properties()->currentIndex, 1);
    EXPECT_EQ(recorder.calls, QStringList({"value 1 field 1"}));
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    // Return on an empty field moves nowhere and sends no report; the field's record still holds
    // the current page.
    EXPECT_EQ(recorder.calls.size(), 1);
    EXPECT_EQ(turner->inputProperty->text, "1");
}

// The field left by a click elsewhere moves the view only when it holds another page; Return
// goes to the page typed, also the one shown (its top).
TEST_F(PageTurner, LeavingTheFieldGoesOnlyToAnotherPage)
{
    // An empty list of calls means that nothing may be reported. The rows pair the same situations
    // with and without Return, since Return also reports the page already shown.
    struct Case {
        const char* label;
        const char* typed;  // none: the field as it was
        bool byReturn;
        QStringList calls;
    } cases[] = {
        {"focused and left", nullptr, false, {}},
        {"the same page typed and left", "2", false, {}},
        {"another page typed and left", "5", false, {"value 5 field 5"}},
        {"Return on the page shown", nullptr, true, {"value 2 field 2"}},
        {"Return on another page", "7", true, {"value 7 field 7"}},
    };
    for (const Case& c : cases) {
        show(2, 9);
        ComponentTextField* field = turner->inputView->inputField;
        field->setFocus();
        drainEvents();
        if (c.typed) {
            field->clear();
            QTest::keyClicks(field, c.typed);
        }
        if (c.byReturn)
            QTest::keyClick(field, Qt::Key_Return);
        // Runs after Return as well: the loss of focus must not report the same page a second
        // time.
        elsewhere->setFocus();
        drainEvents();
        EXPECT_EQ(recorder.calls, c.calls) << c.label;
        // The second word of the expected report is the page, for example "5" in "value 5 field
        // 5". Without a report, the field has to show the starting page 2.
        EXPECT_EQ(turner->inputProperty->text, c.calls.isEmpty() ? "2" : c.calls.first().section(' ', 1, 1)) << c.label;
    }
}

TEST_F(PageTurner, ToolTipsByKey)
{
    turner->previousButton->setToolTip(QString("kept"));
    // A key that is absent leaves its button's tip alone instead of clearing it, so tips can be
    // set in several steps. A button that was not given one has no value, which differs from an
    // empty text.
    turner->setTooltipDict({{"nextKey", "Forward in history"}});
    EXPECT_EQ(turner->nextButton->toolTip(), std::optional<QString>("Forward in history"));
    EXPECT_EQ(turner->previousButton->toolTip(), std::optional<QString>("kept"));
    EXPECT_FALSE(turner->nextPageButton->toolTip().has_value());
    turner->setTooltipDict({{"previousPageKey", "Previous page"}, {"lastPageKey", "Last page"}});
    EXPECT_EQ(turner->previousPageButton->toolTip(), std::optional<QString>("Previous page"));
    EXPECT_EQ(turner->lastPageButton->toolTip(), std::optional<QString>("Last page"));
    EXPECT_EQ(turner->nextButton->toolTip(), std::optional<QString>("Forward in history"));
}

TEST_F(PageTurner, RecordAndStyle)
{
    // Not passed through the library, so it holds the plain defaults to compare with.
    const ComponentSidebarPageTurnerProperty fresh(0, 1, false, false, false, false);
    ComponentSidebarPageTurnerProperty record(0, 1, false, false, false, false);
    ComponentLibrary::shared()->configSidebarPageTurnerComponent(record);
    EXPECT_EQ(rgbaText(record.propertyInfo->textColor),
              rgbaText(ComponentLibrary::shared()->getComponentColorFromKey("colorText/2")));
    EXPECT_EQ(record.propertyInfo->borderWidth, fresh.propertyInfo->borderWidth);
    // Drops the shipped theme and loads one made from an empty set. Without the colour the text
    // turns fully transparent, while the font keeps its default.
    ThemeFixture::reset();
    files.load(app({}));
    ComponentSidebarPageTurnerProperty bare(0, 1, false, false, false, false);
    ComponentLibrary::shared()->configSidebarPageTurnerComponent(bare);
    EXPECT_EQ(bare.propertyInfo->textColor.alpha(), 0);
    EXPECT_EQ(bare.propertyInfo->textFont, fresh.propertyInfo->textFont);
}

TEST_F(PageTurner, FontShrinksUntilTheTextFits)
{
    ComponentTextLabel label(&window);
    label.resize(30, 18);
    QFont font = label.labelFont();
    font.setPointSizeF(13);
    label.setLabelFont(font);
    label.setStringValue("9999999");
    // The label is 30 wide and the text needs 4 of margin, so the digits have to fit into 26; the
    // size is lowered from 13 until they do.
    ComponentSidebarPageTurner::adjustFontSize(&label);
    const qreal size = label.labelFont().pointSizeF();
    EXPECT_LT(size, 13);
    QFont fitted = label.labelFont();
    EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance("9999999") + 4, 30);
    label.setStringValue("1");
    // The first call left the smaller font on the label, so 13 is set again; a text that fits must
    // then keep it.
    label.setLabelFont(font);
    ComponentSidebarPageTurner::adjustFontSize(&label);
    EXPECT_EQ(label.labelFont().pointSizeF(), 13);
}

}  // namespace
