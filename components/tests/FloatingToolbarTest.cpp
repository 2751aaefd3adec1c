/*
 * Drives a floating toolbar on a real X server and checks where it lands in its parent, when it
 * holds its local and global monitors, and what dismisses it. The fixture places one button in the
 * window and another in the toolbar; their click counters tell who received a press, while a
 * recording delegate counts dismissals. Pointer clicks come from the xdotool program instead of
 * Qt's synthetic events, so the window has to be exposed and the application active before the
 * toolbar is shown.
 */
#include "ComponentTestSupport.h"
#include "XServerSupport.h"

#include "base/ComponentShadowInfo.h"
#include "navigation/ComponentFloatingToolbar.h"
#include "support/EventualValue.h"

#include <QProcess>
#include <QPushButton>

namespace {

struct DismissRecorder : QObject, ComponentFloatingToolbarDelegate {
    int dismissals = 0;
    void componentFloatingToolbarDidDismissWithGroup(ComponentFloatingToolbar*) override { ++dismissals; }
};

// Moves the real pointer to a point of the screen and clicks there, through the X server.
void clickOnScreen(QPoint global)
{
    // --sync holds xdotool until the pointer has moved, and execute() blocks until the program
    // ends, so the click that follows lands at the new place.
    QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
    QProcess::execute("xdotool", {"click", "1"});
    // The press arrives through the X connection, so the event loop must run before the counters
    // can be read.
    QTest::qWait(150);
}

class FloatingToolbar : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.loadShipped();
        window.setGeometry(100, 100, 500, 300);
        button->setGeometry(300, 200, 120, 32);
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        inside->setGeometry(10, 5, 60, 30);
        QObject::connect(inside, &QPushButton::clicked, [this] { ++insideClicks; });
        toolbar.resize(200, 40);
        toolbar.delegate = &recorder;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Activation arrives later than exposure. Since losing the focus dismisses the toolbar, a
        // test must not begin while the application is still inactive.
        ASSERT_TRUE(orlotest::becomes([] { return QGuiApplication::applicationState(); }, Qt::ApplicationActive, 2000));
    }

    ThemeFixture files;
    QWidget window;
    QPushButton* button = new QPushButton("Other", &window);
    // Declared after window and so destroyed before it. Once shown, the toolbar is a child of
    // window, which would otherwise delete a member object in its own destructor.
    ComponentFloatingToolbar toolbar;
    QPushButton* inside = new QPushButton("Bold", &toolbar);
    DismissRecorder recorder;
    int buttonClicks = 0, insideClicks = 0;
};

TEST_F(FloatingToolbar, ShowPlacesItOnTopWithOneMonitorOfEachKind)
{
    toolbar.showWithPoint(QPointF(40, 60), &window);
    // The second call repeats the first: the state must be that of a single show, and one remove()
    // below must clear both monitors.
    toolbar.showWithPoint(QPointF(40, 60), &window);
    EXPECT_EQ(toolbar.parentWidget(), &window);
    EXPECT_EQ(toolbar.geometry(), QRect(40, 60, 200, 40));
    EXPECT_TRUE(toolbar.hasLocalMonitor());
    EXPECT_TRUE(toolbar.hasGlobalMonitor());
    // Qt stacks later siblings above earlier ones, so the last child lies on top of the button.
    EXPECT_EQ(window.children().last(), &toolbar);
    ASSERT_TRUE(toolbar.shadowInfo());
    EXPECT_EQ(*toolbar.shadowInfo()->shadowBlurRadius, 12);
    // remove() hides without telling the delegate, whereas the mouse-down action further down
    // counts as a dismissal.
    toolbar.remove();
    EXPECT_FALSE(toolbar.isVisible());
    EXPECT_FALSE(toolbar.hasLocalMonitor() || toolbar.hasGlobalMonitor());
    EXPECT_EQ(recorder.dismissals, 0);
    toolbar.showWithPoint(QPointF(40, 60), &window);
    toolbar.leftMouseDownAction();
    EXPECT_EQ(recorder.dismissals, 1);
}

TEST_F(FloatingToolbar, ShowingWithoutAViewOnlyRestyles)
{
    toolbar.move(7, 9);
    // Without a view the toolbar gets its shadow but keeps position (7, 9) and starts no monitor.
    toolbar.showWithPoint(QPointF(40, 60), nullptr);
    EXPECT_TRUE(toolbar.shadowInfo());
    EXPECT_EQ(toolbar.pos(), QPoint(7, 9));
    EXPECT_FALSE(toolbar.hasLocalMonitor() || toolbar.hasGlobalMonitor());
}

TEST_F(FloatingToolbar, StaysOnAClickInsideAndHidesOnAClickOutside)
{
    toolbar.showWithPoint(QPointF(40, 60), &window);
    QTest::qWait(50);
    clickOnScreen(inside->mapToGlobal(inside->rect().center()));
    EXPECT_TRUE(toolbar.isVisible());
    EXPECT_EQ(insideClicks, 1);
    EXPECT_EQ(recorder.dismissals, 0);
    // The press that hides it still reaches what it hits.
    clickOnScreen(button->mapToGlobal(button->rect().center()));
    EXPECT_FALSE(toolbar.isVisible());
    EXPECT_EQ(recorder.dismissals, 1);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_FALSE(toolbar.hasLocalMonitor());
}

TEST_F(FloatingToolbar, AClickInAnotherWindowOfTheProgramHidesIt)
{
    // The other window overlaps the toolbar's place in its own coordinates: only the screen
    // position tells the press is not on the toolbar.
    QWidget other;
    other.setGeometry(700, 100, 300, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    window.activateWindow();
    QTest::qWait(100);
    toolbar.showWithPoint(QPointF(40, 60), &window);
    QTest::qWait(50);
    // Local point (60, 80) would fall inside the toolbar's rectangle, x 40 to 240 and y 60 to 100,
    // if it were read in the first window's coordinates.
    clickOnScreen(other.mapToGlobal(QPoint(60, 80)));
    EXPECT_FALSE(toolbar.isVisible());
    EXPECT_EQ(recorder.dismissals, 1);
}

TEST_F(FloatingToolbar, AnotherProgramTakingTheFocusHidesIt)
{
    toolbar.showWithPoint(QPointF(40, 60), &window);
    focusRootWindow();
    // The focus change is reported asynchronously, hence a wait with a limit instead of an
    // immediate check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toolbar.isVisible(); }, 2000));
    EXPECT_EQ(recorder.dismissals, 1);
    EXPECT_FALSE(toolbar.hasGlobalMonitor());
}

}  // namespace
