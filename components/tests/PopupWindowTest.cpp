/*
 * Opens pop-up lists on a real screen and checks where they land, which presses and keys close
 * them, and what their delegate hears. The fixture sets up an active window with an anchor button,
 * a focused text field and an Escape shortcut, so a key that slips past the list shows up in one
 * of them. Its helpers open a list, send input and let the resulting events run before a test
 * looks at the outcome. The recorder keeps calls and the lists they came from in step, which lets
 * tests check the order of reports across a list and its sub-list.
 */
#include "GroupTestSupport.h"
#include "XServerSupport.h"

#include "menus/ComponentGroupCollectionView.h"
#include "menus/ComponentGroupItem.h"
#include "menus/ComponentMenuItem.h"
#include "support/EventualValue.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace {

// A text field that counts the keys it receives.
struct CountingField : QLineEdit {
    using QLineEdit::QLineEdit;
    // Counts keys that change no text too, so an Escape reaching the field can be noticed.
    int keys = 0;
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        QLineEdit::keyPressEvent(event);
    }
};

// A window with a button that opens lists and a text field that holds the keyboard.
class Popup : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.loadShipped();
        window.setGeometry(100, 100, 600, 400);
        button->setGeometry(40, 40, 120, 32);
        field->setGeometry(40, 300, 240, 28);
        // Stands for the window's own use of Escape. The counter must stay still while an open
        // list takes the key.
        escapes = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
        QObject::connect(escapes, &QShortcut::activated, [this] { ++shortcutHits; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // The field holds the keyboard before any list opens, so tests can tell whether a list
        // took it away.
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The list was made before the theme was loaded.
        list.uiThemeChanged();
        list.groupDelegate = &recorder;
        list.resize(200, 8 + 3 * 36);
        list.updateGroupInfo(numberedEntries(3), true);
    }
    void TearDown() override
    {
        // Takes down a list left open by the test while the window and the recorder still exist,
        // then lets pending events finish.
        list.removeGroupView();
        drainEvents();
    }
    void open(ComponentGroup& group)
    {
        // The button is the anchor here, so the point is left empty. An assertion that fails in
        // this helper leaves only the helper; the calling test carries on.
        group.showWithPoint(QPointF(), button, ComponentGroupPositionType::below, &window);
        ASSERT_TRUE(group.windowVC()->window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(group.windowVC()->window()));
        QTest::qWait(50);
    }
    // The parameter hides the fixture's button of the same name inside this function.
    void pressOn(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // The press may close the list and take it out of its window: aim once.
        const QPointer<QWindow> target = widget->window()->windowHandle();
        const QPoint inWindow = widget->mapTo(widget->window(), at);
        QTest::mousePress(target, button, Qt::NoModifier, inWindow);
        // The press alone may have closed the list and destroyed its window; the guarded pointer
        // is then null and the release is skipped.
        if (target)
            QTest::mouseRelease(target, button, Qt::NoModifier, inWindow);
        drainEvents();
    }
    // A list whose second row has sub-entries, shown, with the pointer on that row.
    ComponentGroup* openWithSubList(const MenuItems& children)
    {
        // The children are set before the rows are built, so the second row is made from an entry
        // that already has them.
        parentEntry->subPropertys = children;
        list.updateGroupInfo({entry("First", "first"), parentEntry}, true);
        open(list);
        ComponentGroupItem* row = list.collectionView->itemAt(1);
        // Assertions that return cannot be used in a function with a result, so each check records
        // the failure and a separate test returns null. Callers must check for it.
        EXPECT_TRUE(row);
        if (!row)
            return nullptr;
        // Pointing at the row is enough to open the sub-list; no click is needed.
        hover(row->menuItem);
        ComponentGroup* sub = list.subGroupView();
        EXPECT_TRUE(sub && sub->subWindowVC()->window());
        if (!sub || !sub->subWindowVC()->window())
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sub->subWindowVC()->window()));
        return sub;
    }
    void escape()
    {
        // Sent to whichever window has the focus at that moment, as a real key would be, so the
        // same call tests both an open list and the bare window.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        drainEvents();
    }
    // Real key presses through the X server to whichever window holds its input focus.
    static void typeThroughX(const QString& text)
    {
        // This returns when the tool has finished, but the keys still have to come back through
        // the X server, hence the wait.
        QProcess::execute("xdotool", {"type", "--delay", "20", text});
        QTest::qWait(150);
    }

    ThemeFixture files;
    QWidget window;
    QPushButton* button = new QPushButton("Open", &window);
    CountingField* field = new CountingField(&window);
    QShortcut* escapes = nullptr;
    int shortcutHits = 0;
    GroupRecorder recorder;
    ComponentGroup list;
    std::shared_ptr<ComponentMenuitemProperty> parentEntry = entry("More", "more");
};

TEST_F(Popup, OpensExactlyUnderItsButtonOnScreen)
{
    open(list);
    // The button's lower-left corner on the desktop: 40 across and 40 + 32 = 72 down within the
    // window.
    const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
    EXPECT_EQ(list.windowVC()->window()->geometry().topLeft(), under);
    // The list must fill its window from the corner, with no offset between the two.
    EXPECT_EQ(list.mapToGlobal(QPoint(0, 0)), under);
    EXPECT_GE(list.width(), 200);
    EXPECT_EQ(recorder.calls, (QStringList{"show"}));
    // Ties the list to the main window, so the window system keeps it above that window.
    EXPECT_EQ(list.windowVC()->window()->windowHandle()->transientParent(), window.windowHandle());
    // What the screen shows there is the list's panel.
    QTest::qWait(200);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Setting this variable to a path saves the screenshot, which helps when the colour check
    // fails.
    if (qEnvironmentVariableIsSet("POPUP_GRAB"))
        screen.save(qEnvironmentVariable("POPUP_GRAB"));
    const QColor panel = ComponentLibrary::shared()->getComponentColorFromKey("colorBg/popup");
    // Two pixels below the top edge lies in the margin above the rows, so no text or hover colour
    // gets in the way. The three channel differences may add up to 6.
    const QColor seen = screen.pixelColor(under + QPoint(100, 2));
    EXPECT_LE(qAbs(seen.red() - panel.red()) + qAbs(seen.green() - panel.green()) + qAbs(seen.blue() - panel.blue()),
              6);
}

TEST_F(Popup, OpensAtPointsAndPlacesItselfAgainBelow)
{
    // A point of the window names the list's bottom-left corner.
    list.showWithPoint(QPointF(300, 250), nullptr, ComponentGroupPositionType::below, &window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.windowVC()->window()));
    const QPoint corner = window.mapToGlobal(QPoint(300, 250));
    // The bottom of a QRect is its last row of pixels, one above the real edge, so 1 is added. For
    // the desktop point (500, 600) below, the rectangle itself ends at 599.
    EXPECT_EQ(list.windowVC()->window()->geometry().bottomLeft() + QPoint(0, 1), corner);
    // Without a window the point is on the desktop.
    list.showWithPoint(QPointF(500, 600), nullptr, std::nullopt, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.windowVC()->window()));
    EXPECT_EQ(list.windowVC()->window()->geometry().bottomLeft() + QPoint(0, 1), QPoint(500, 600));
    // Shown above its anchor, placed again it goes below.
    button->move(40, 250);
    list.showWithPoint(QPointF(), button, ComponentGroupPositionType::top, &window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.windowVC()->window()));
    EXPECT_EQ(list.windowVC()->window()->geometry().bottom() + 1, button->mapToGlobal(QPoint(0, 0)).y());
    // The side asked for at opening is not kept: the second placement puts the list below the
    // button.
    list.refreshViewFrame();
    EXPECT_EQ(list.windowVC()->window()->geometry().topLeft(), button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_TRUE(list.isMonitoring());
    // Showing a list that is already open reports another show, with no dismissal in between.
    EXPECT_EQ(recorder.calls, (QStringList{"show", "show", "show"}));
}

TEST_F(Popup, StaysOnScreenAtTheRightEdge)
{
    // The window starts 180 short of the right edge and the button sits 40 inside it, which leaves
    // about 140 for a list at least 200 wide. It has to move left to fit.
    window.move(QGuiApplication::primaryScreen()->availableGeometry().right() - 180, 100);
    QTest::qWait(100);
    open(list);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(list.windowVC()->window()->geometry().right(), area.right());
}

TEST_F(Popup, OutsidePressClosesWithOneDismissal)
{
    open(list);
    // Guarded, because closing may either hide the window or destroy it, and both are accepted
    // below.
    const QPointer<QWidget> listWindow = list.windowVC()->window();
    // The panel's margin above the rows is inside the list.
    pressOn(&list, QPoint(100, 1));
    EXPECT_EQ(recorder.calls, (QStringList{"show"}));
    pressOn(&window, QPoint(400, 200));
    EXPECT_EQ(recorder.calls, (QStringList{"show", "dismiss"}));
    EXPECT_FALSE(list.isMonitoring());
    EXPECT_TRUE(!listWindow || !listWindow->isVisible());
    // With the list closed, another press outside must not produce a second dismissal.
    pressOn(&window, QPoint(420, 220));
    EXPECT_EQ(recorder.calls.count("dismiss"), 1);
}

TEST_F(Popup, MiddleAndRightPressesOutsideClose)
{
    open(list);
    pressOn(&window, QPoint(400, 200), Qt::MiddleButton);
    EXPECT_EQ(recorder.calls.count("dismiss"), 1);
    // The same list can be opened again after a dismissal, and the count then rises by exactly one
    // more.
    open(list);
    pressOn(&window, QPoint(400, 200), Qt::RightButton);
    EXPECT_EQ(recorder.calls.count("dismiss"), 2);
}

TEST_F(Popup, EscapeClosesAndReachesNothingElse)
{
    open(list);
    // Compared as a difference, so keys the field received earlier do not matter.
    const int keysBefore = field->keys;
    escape();
    EXPECT_EQ(recorder.calls, (QStringList{"show", "dismiss"}));
    EXPECT_EQ(shortcutHits, 0);
    EXPECT_EQ(field->keys, keysBefore);
    // With nothing open, the same key now reaches the shortcut. That proves the shortcut works and
    // that the list held back the first press.
    escape();
    EXPECT_EQ(shortcutHits, 1);
    EXPECT_EQ(recorder.calls.count("dismiss"), 1);
}

TEST_F(Popup, SubListClickReportsBothDismissalsThenTheSelection)
{
    auto child = entry("Child", "child");
    ComponentGroup* sub = openWithSubList({entry("Other", "other"), child});
    ASSERT_TRUE(sub);
    ComponentGroupItem* row = list.collectionView->itemAt(1);
    // The sub-list starts exactly at the right edge of the row's box, with no gap or overlap.
    EXPECT_EQ(sub->mapToGlobal(QPoint(0, 0)).x(), row->contendBox->mapToGlobal(QPoint(row->contendBox->width(), 0)).x());
    EXPECT_EQ(sub->subWindowVC()->window()->level, 101);
    ComponentGroupItem* childRow = sub->collectionView->itemAt(1);
    ASSERT_TRUE(childRow);
    QTest::mouseClick(childRow->menuItem->contendButton, Qt::LeftButton);
    drainEvents();
    // Both lists are closed before the choice is reported, the inner one first, so a handler for
    // the selection finds no list open.
    ASSERT_EQ(recorder.calls, (QStringList{"show", "dismiss", "dismiss", "select:child"}));
    EXPECT_EQ(recorder.groups[1], sub);
    EXPECT_EQ(recorder.groups[2], &list);
    EXPECT_EQ(recorder.groups[3], sub);
    // The parent owns its children, and the link back is weak, so the two entries do not keep each
    // other alive.
    EXPECT_EQ(child->superProperty.lock(), parentEntry);
    EXPECT_FALSE(list.isMonitoring());
}

TEST_F(Popup, RightPressInsideTheSubListClosesTheWholeCascade)
{
    ComponentGroup* sub = openWithSubList({entry("a"), entry("b")});
    ASSERT_TRUE(sub);
    // A left press inside the sub-list closes neither list.
    pressOn(sub, QPoint(80, 2));
    EXPECT_EQ(recorder.calls, (QStringList{"show"}));
    // A right press counts as outside even over the sub-list. It closes both lists but gives one
    // report, from the outer list; the inner one goes silently.
    pressOn(sub, QPoint(80, 2), Qt::RightButton);
    EXPECT_EQ(recorder.calls, (QStringList{"show", "dismiss"}));
    EXPECT_EQ(recorder.groups.last(), &list);
    EXPECT_FALSE(list.isMonitoring());
    EXPECT_FALSE(list.subGroupView());
}

TEST_F(Popup, MovingOntoARowWithoutSubEntriesClosesTheSubList)
{
    // Guarded, because the sub-list may be deleted as soon as the pointer moves to the other row.
    const QPointer<ComponentGroup> sub = openWithSubList({entry("a"), entry("b")});
    ASSERT_TRUE(sub);
    hover(list.collectionView->itemAt(0)->menuItem);
    EXPECT_FALSE(list.subGroupView());
    EXPECT_TRUE(!sub || !sub->isMonitoring());
}

TEST_F(Popup, ASecondListClosesTheFirstWithoutAReport)
{
    GroupRecorder otherRecorder;
    ComponentGroup other;
    // A recorder of its own keeps the two lists' reports apart, so a stray dismissal from the
    // first one can be seen.
    other.groupDelegate = &otherRecorder;
    other.resize(180, 80);
    other.updateGroupInfo(numberedEntries(2), true);
    open(list);
    const QPointer<QWidget> firstWindow = list.windowVC()->window();
    open(other);
    EXPECT_EQ(recorder.calls, (QStringList{"show"}));
    EXPECT_FALSE(list.isMonitoring());
    EXPECT_TRUE(!firstWindow || !firstWindow->isVisible());
    // Only the second list answers this Escape. The next one goes to the window's shortcut, which
    // shows that the first list was really closed and not just covered.
    escape();
    EXPECT_EQ(otherRecorder.calls, (QStringList{"show", "dismiss"}));
    EXPECT_EQ(recorder.calls, (QStringList{"show"}));
    escape();
    EXPECT_EQ(shortcutHits, 1);
    EXPECT_EQ(recorder.calls, (QStringList{"show"}));
}

TEST_F(Popup, LeavingTheApplicationClosesTheList)
{
    open(list);
    focusRootWindow();
    // The focus change arrives through the X server some time later, so both the application state
    // and the closing are polled for up to two seconds.
    ASSERT_TRUE(orlotest::becomes([] { return QGuiApplication::applicationState(); }, Qt::ApplicationInactive, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.isMonitoring(); }, 2000));
    EXPECT_EQ(recorder.calls, (QStringList{"show", "dismiss"}));
}

TEST_F(Popup, TypingStaysInTheFieldWithoutASearchRow)
{
    open(list);
    // A list without a search row opens without taking the keyboard, and the real key presses
    // below confirm it beyond what Qt believes.
    EXPECT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
    typeThroughX("abc");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_TRUE(list.isMonitoring());
}

TEST_F(Popup, ASearchRowTakesTheTyping)
{
    auto search = entry("", "find", MenuItemType::search);
    list.updateGroupInfo({search, entry("a")}, true);
    open(list);
    // Taking the focus goes through the X server, so the new window needs a moment before keys are
    // sent to it.
    QTest::qWait(150);
    EXPECT_EQ(QGuiApplication::focusWindow(), list.windowVC()->window()->windowHandle());
    typeThroughX("inv");
    EXPECT_EQ(field->text(), "");
    // Checked before it is dereferenced below; a missing record ends the test here.
    ASSERT_TRUE(search->searchProperty);
    EXPECT_EQ(search->searchProperty->text, "inv");
    EXPECT_EQ(recorder.calls.last(), "search:inv");
    // The list's own window taking the keyboard does not count as leaving the application.
    EXPECT_TRUE(list.isMonitoring());
}

}  // namespace
