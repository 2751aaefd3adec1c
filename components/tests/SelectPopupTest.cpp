/*
 * Sends mouse and key events to a real top-level window and checks how an open list and its select
 * share them. The fixture holds one select in an active window, and each test sets the record and
 * entries before opening the list with a full click. From there the tests look at text and focus,
 * at the order of reports in the recorder, and at the closing step that stays pending between a
 * press and its release. Timing matters: a release before that step runs and one after it give
 * opposite results.
 */
#include "SelectTestSupport.h"

#include <QPointer>
#include <QWindow>

namespace {

// A select in a real window under an X server, reached by pointer and keys through the window
// system, as the user does.
class SelectPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.loadShipped();
        window.setGeometry(100, 100, 500, 360);
        select = new ComponentSelect(&window);
        select->setGeometry(40, 40, 240, 32);
        select->delegate = &recorder;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        select->hideGroupView();
        drainEvents();
    }
    void pressOn(QPoint at)
    {
        // The event goes to the top-level window, not to the select, so Qt's own routing decides
        // which widget sees it first while a list is open.
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, select->mapTo(&window, at));
        drainEvents();
    }
    void releaseOn(QPoint at)
    {
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, select->mapTo(&window, at));
        drainEvents();
    }
    void open(QPoint at)
    {
        pressOn(at);
        releaseOn(at);
        ASSERT_TRUE(select->groupView());
        // The list has a window of its own, which must be on screen before later events are sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(select->groupView()->windowVC()->window()));
        QTest::qWait(50);
        ASSERT_TRUE(select->isGroupViewShow());
    }
    ThemeFixture files;
    QWidget window;
    ComponentSelect* select = nullptr;
    SelectRecorder recorder;
};

TEST_F(SelectPopup, TypingWhileTheListIsOpenStaysInTheField)
{
    select->setProperties(selectRecord(true, QString("x")));
    select->updateMenuItemsArr(numberedEntries(3));
    select->beginEditing();
    ASSERT_TRUE(select->inputField->hasFocus());
    // Puts the cursor at the end with nothing selected, so the typed 1 and 2 append to "x" instead
    // of replacing it.
    select->inputField->end(false);
    open(arrowPoint(*select));
    QTest::keyClick(window.windowHandle(), Qt::Key_1);
    QTest::keyClick(window.windowHandle(), Qt::Key_2);
    drainEvents();
    EXPECT_EQ(select->inputField->text(), "x12");
    EXPECT_EQ(select->properties()->text, QString("x12"));
    EXPECT_TRUE(select->inputField->hasFocus());
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_TRUE(select->groupView()->isShown());
}

TEST_F(SelectPopup, AClickOnTheOpenSelectClosesItsList)
{
    select->setProperties(selectRecord());
    select->updateMenuItemsArr(numberedEntries(3));
    const QPoint middle = select->rect().center();
    open(middle);
    recorder.calls.clear();
    pressOn(middle);
    // The list sees the press first and closes itself; the select hears of the press after.
    EXPECT_EQ(recorder.calls, (QStringList{"dismiss", "down"}));
    EXPECT_TRUE(select->hasPendingClosingStep());
    releaseOn(middle);
    EXPECT_FALSE(select->isGroupViewShow());
    EXPECT_FALSE(select->groupView()->isShown());
    EXPECT_FALSE(select->hasPendingClosingStep());
    // Outlasts the delay of the closing step, to show that nothing reopens or reports again after
    // the release has already finished the closing.
    QTest::qWait(250);
    EXPECT_FALSE(select->groupView()->isShown());
    EXPECT_EQ(recorder.calls, (QStringList{"dismiss", "down", "up"}));
    EXPECT_EQ(select->properties()->state, ComponentState::normal);
}

TEST_F(SelectPopup, AReleaseAfterTheClosingStepOpensTheListAgain)
{
    select->setProperties(selectRecord());
    select->updateMenuItemsArr(numberedEntries(3));
    const QPoint middle = select->rect().center();
    open(middle);
    pressOn(middle);
    // With the button still held, this wait lets the closing step run, so the list already counts
    // as closed when the release comes and the release opens it afresh.
    QTest::qWait(200);
    EXPECT_FALSE(select->isGroupViewShow());
    releaseOn(middle);
    EXPECT_TRUE(select->isGroupViewShow());
    EXPECT_TRUE(select->groupView()->isShown());
    EXPECT_EQ(select->properties()->state, ComponentState::pressed);
}

}  // namespace
