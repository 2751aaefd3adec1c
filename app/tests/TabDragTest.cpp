/*
 * Drives the tab strip's drag engine through real browser windows and checks what a drag does to
 * tab order, window position and tab ownership. Each test builds a window at a known screen place,
 * feeds the engine a start, some steps and an end or cancel in global coordinates, then compares
 * the titles left in each window. Tests that tear a tab out replace the engine's clock with one
 * they advance by hand, so glide positions can be checked exactly. Most of the geometry is read
 * from the laid-out tab views, so a layout has to be settled before a point is taken.
 */
#include "TabStripTestSupport.h"

#include "browser/HBBrowserWindow.h"
#include "tabstrip/HBTabStripDragController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using striptest::PlainWindowController;

namespace {

// A shown browser window at a fixed place with its home tab and the named document tabs.
struct DragWindow {
    // The window controller is set before any tab is added, and the strip is laid out last because
    // centre() reads the final tab geometry. Home takes index 0, so the first named document is at
    // index 1.
    DragWindow(const QPoint& place, const QStringList& documents) : browser(HBBrowser::browser())
    {
        browser->setWindowController(std::make_shared<PlainWindowController>(browser));
        controller = dynamic_cast<HBBrowserWindowController*>(browser->windowController().get());
        controller->window()->setGeometry(QRect(place, QSize(900, 500)));
        browser->addHomeTabContents();
        for (const QString& title : documents) {
            auto contents = tabtest::TestContents::make(title);
            contents->setIsHome(false);
            contents->setViewType(1);
            browser->addTabContents(contents);
        }
        controller->showWindow();
        settle();
    }
    ~DragWindow()
    {
        // The local copy holds a reference to the browser until closeWindow() has returned.
        if (const auto keep = browser)
            keep->closeWindow();
    }
    // Puts the tabs at their final places at once; with an animated layout, a point read straight
    // afterwards could belong to a tab still moving.
    void settle() const { controller->tabStripController()->layoutTabsWithoutAnimation(); }
    HBTabStripDragController* drag() const { return controller->tabStripController()->dragController(); }
    HBTabView* view(int index) const { return controller->tabStripController()->viewAtIndex(index); }
    // Gives a screen point, the form startDrag() and continueDrag() are fed here. It reflects the
    // layout at the time of the call, so take it again after tabs change places.
    QPointF centre(int index) const
    {
        HBTabView* tab = view(index);
        return QPointF(tab->mapToGlobal(tab->rect().center()));
    }
    QStringList titles() const { return titlesOf(browser.get()); }
    // Presses on the tab at the index and drags it down by `dy`; the drag runs on the clock.
    HBTabStripDragController* dragDown(int index, double dy, const std::function<double()>& clock,
                                       QPointF* start = nullptr) const
    {
        // The clock goes in before the drag starts, so every time the drag reads comes from the
        // test.
        HBTabStripDragController* engine = drag();
        engine->setClock(clock);
        const QPointF from = centre(index);
        engine->startDrag(view(index), from);
        engine->continueDrag(from + QPointF(0, dy));
        if (start)
            *start = from;
        return engine;
    }
    // Static so that it can also list a browser no DragWindow holds, such as the one made for a
    // torn-out tab. Home tabs appear as "home" whatever their title.
    static QStringList titlesOf(const HBBrowser* browser)
    {
        QStringList list;
        for (int i = 0; i < browser->tabCount(); ++i)
            list << (browser->tabContentsAtIndex(i)->isHome() ? QStringLiteral("home")
                                                              : browser->tabContentsAtIndex(i)->title());
        return list;
    }
    std::shared_ptr<HBBrowser> browser;
    // A plain pointer to the controller that the browser holds; it is usable only while the
    // browser keeps that controller.
    HBBrowserWindowController* controller;
};

// The drag engine's clock, moved by the test.
struct FakeClock {
    double seconds = 100;
    std::function<double()> function()
    {
        // The function captures this object by address, so writing to seconds changes what the
        // engine reads next. The object must stay alive and in place while the function may be
        // called.
        return [this] { return seconds; };
    }
};

TEST(TabDragTest, WhichTabsMayBeDragged)
{
    DragWindow w({100, 100}, {"a", "b", "c"});
    HBTabStripDragController* drag = w.drag();
    EXPECT_FALSE(drag->tabCanBeDragged(w.view(0))) << "the first home tab";
    EXPECT_TRUE(drag->tabCanBeDragged(w.view(1)));
    // Both flags are needed for this case: a home tab that is not the first one, unlike the tab at
    // index 0.
    w.view(2)->controller()->setNotFirstHome(true);
    w.view(2)->controller()->setIsHome(true);
    EXPECT_TRUE(drag->tabCanBeDragged(w.view(2))) << "a later home tab";
    w.controller->setTab(w.view(1), false);
    EXPECT_FALSE(drag->tabCanBeDragged(w.view(1))) << "a tab its window holds";
    w.view(3)->setClosing(true);
    EXPECT_FALSE(drag->tabCanBeDragged(w.view(3)));
    EXPECT_FALSE(drag->tabCanBeDragged(nullptr));
}

TEST(TabDragTest, DraggingWithinTheStripReordersTheTab)
{
    DragWindow w({100, 100}, {"a", "b", "c"});
    HBTabStripDragController* drag = w.drag();
    const QPointF start = w.centre(1);
    drag->startDrag(w.view(1), start);
    EXPECT_FALSE(drag->moveWindowOnDrag());
    EXPECT_TRUE(drag->draggingWithinTabStrip());
    // The right edge of the last tab: its centre plus half its width. The step below goes there
    // with only 10 pixels of vertical movement, well short of tearing the tab out.
    const QPointF past = w.centre(3) + QPointF(w.view(3)->width() / 2.0, 0);
    drag->continueDrag(QPointF(past.x(), start.y() + 10));
    EXPECT_TRUE(drag->tabWasDragged());
    EXPECT_TRUE(drag->draggingWithinTabStrip());
    drag->endDrag();
    EXPECT_EQ(w.titles(), QStringList({"home", "b", "c", "a"}));
    EXPECT_FALSE(drag->isDragging());
    EXPECT_EQ(drag->sourceController(), nullptr);
}

TEST(TabDragTest, NoStepTakesATabOverTheHomeTab)
{
    DragWindow w({100, 100}, {"a", "b"});
    HBTabStripDragController* drag = w.drag();
    const QPointF start = w.centre(2);
    drag->startDrag(w.view(2), start);
    // Far left: the step is ignored and the release leaves the home tab first.
    drag->continueDrag(QPointF(start.x() - 2000, start.y()));
    drag->endDrag();
    EXPECT_EQ(w.titles(), QStringList({"home", "a", "b"}));

    // Just right of the home tab: the tab takes the first place after it.
    drag->startDrag(w.view(2), w.centre(2));
    // Brings the dragged tab's left edge one pixel left of its neighbour's. With the neighbour at
    // 100 and the dragged tab at 200, the shift is 100 - 1 - 200 = -101 and the edge lands at 99.
    const double shift = w.view(1)->x() - 1 - w.view(2)->x();
    drag->continueDrag(QPointF(w.centre(2).x() + shift, w.centre(2).y()));
    EXPECT_TRUE(drag->draggingWithinTabStrip());
    drag->endDrag();
    EXPECT_EQ(w.titles(), QStringList({"home", "b", "a"}));
}

TEST(TabDragTest, TheTabTearsOutOnlyPastTheTearDistance)
{
    struct Case {
        double dy;
        bool tornOut;
    };
    // The limit is the same up and down: 36 pixels keeps the tab in the strip and 37 tears it out.
    for (const Case& c : {Case{36, false}, Case{-36, false}, Case{37, true}, Case{-37, true}}) {
        SCOPED_TRACE(c.dy);
        DragWindow w({100, 100}, {"a", "b"});
        FakeClock clock;
        HBTabStripDragController* drag = w.dragDown(1, c.dy, clock.function());
        EXPECT_EQ(!drag->draggingWithinTabStrip(), c.tornOut);
        // A dragged controller exists only after the tear, and the source strip loses the tab at
        // that moment, not at the release.
        EXPECT_EQ(drag->draggedController() != nullptr, c.tornOut);
        EXPECT_EQ(w.titles(), c.tornOut ? QStringList({"home", "b"}) : QStringList({"home", "a", "b"}));
        drag->cancelDrag();
        EXPECT_EQ(w.titles(), QStringList({"home", "a", "b"})) << "Escape puts the tab back where it was";
        EXPECT_FALSE(drag->isDragging());
    }
}

TEST(TabDragTest, ATornOutTabGlidesUnderThePointerAndStaysInItsWindow)
{
    DragWindow w({100, 100}, {"a", "b"});
    FakeClock clock;
    QPointF start;
    HBTabStripDragController* drag = w.dragDown(1, 200, clock.function(), &start);
    ASSERT_NE(drag->draggedController(), nullptr);
    // A guarded pointer, so the check after the release can tell a surviving window from a deleted
    // one.
    QPointer<QWidget> dragWindow = drag->dragWindow();
    ASSERT_TRUE(dragWindow);
    EXPECT_TRUE(dragWindow->isVisible());
    EXPECT_TRUE(dragWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    // At the tear the window stands where the source window stood, and glides from there.
    EXPECT_EQ(dragWindow->pos(), QPoint(100, 100));
    clock.seconds += HBTabStripDragController::kTearDuration / 4;  // progress 0.5
    drag->continueDrag(start + QPointF(40, 200));
    // Progress is eased, so a quarter of the time gives half the way. The pointer is (40, 200)
    // from the press, and half of that, (20, 100), is added to the window's starting place.
    EXPECT_EQ(dragWindow->pos(), QPoint(100 + 20, 100 + 100));
    // Now 1.25 durations have passed. Progress stops at 1, so the window takes the full pointer
    // offset of (40, 300).
    clock.seconds += HBTabStripDragController::kTearDuration;
    drag->continueDrag(start + QPointF(40, 300));
    EXPECT_EQ(dragWindow->pos(), QPoint(100 + 40, 100 + 300));

    // Taken before the release, while the engine still gives access to the dragged controller; the
    // shared pointer keeps the torn-out browser alive for the checks.
    const std::shared_ptr<HBBrowser> torn = drag->draggedController()->browser();
    drag->endDrag();
    // Released over empty screen: its own window, with a home tab before it, in the normal level.
    EXPECT_EQ(DragWindow::titlesOf(torn.get()), QStringList({"home", "a"}));
    // The added home tab takes index 0, which moves the torn-out tab to 1, and it stays the active
    // one.
    EXPECT_EQ(torn->activeTabIndex(), 1);
    EXPECT_EQ(w.titles(), QStringList({"home", "b"}));
    ASSERT_TRUE(dragWindow);
    EXPECT_TRUE(dragWindow->isVisible());
    EXPECT_FALSE(dragWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    // No DragWindow owns this browser, so the test closes its window itself.
    torn->closeWindow();
}

TEST(TabDragTest, ATabDroppedOnAnotherStripJoinsThatWindow)
{
    DragWindow source({100, 100}, {"a", "b"});
    // The source window covers 500 pixels down from 100, so a top at 700 leaves the two windows
    // apart and the drop point belongs to one strip only.
    DragWindow other({100, 700}, {"x", "y"});
    FakeClock clock;
    HBTabStripDragController* drag = source.dragDown(1, 100, clock.function());
    ASSERT_NE(drag->draggedController(), nullptr);
    clock.seconds += 1;
    // Over the other window's strip, between x and y.
    const QPointF overStrip(other.centre(1).x() + other.view(1)->width() / 2.0, other.centre(1).y());
    drag->continueDrag(overStrip);
    EXPECT_EQ(drag->targetController(), other.controller);
    QPointer<QWidget> dragWindow = drag->dragWindow();
    drag->endDrag();
    EXPECT_EQ(source.titles(), QStringList({"home", "b"}));
    // Home, x, y and the newcomer. The exact place of the newcomer is left open; only home is
    // required to stay first.
    EXPECT_EQ(other.titles().size(), 4);
    EXPECT_TRUE(other.titles().contains("a"));
    EXPECT_EQ(other.titles().first(), "home");
    // Either outcome counts as closed: the window already deleted, or still there but hidden.
    EXPECT_TRUE(!dragWindow || !dragWindow->isVisible()) << "the emptied drag window closes";
}

TEST(TabDragTest, TheHomeTabMovesTheWindow)
{
    DragWindow w({100, 100}, {"a"});
    HBTabStripDragController* drag = w.drag();
    const QPointF start = w.centre(0);
    drag->startDrag(w.view(0), start);
    EXPECT_TRUE(drag->moveWindowOnDrag());
    // The 45 pixels down would tear out a document tab; from the home tab the same movement
    // carries the whole window from (100, 100) to (130, 145).
    drag->continueDrag(start + QPointF(30, 45));
    EXPECT_EQ(w.controller->window()->pos(), QPoint(130, 145));
    drag->endDrag();
    EXPECT_EQ(w.titles(), QStringList({"home", "a"}));
}

TEST(TabDragTest, StepsAndEndsWithoutATabEndQuietly)
{
    DragWindow w({100, 100}, {"a", "b"});
    HBTabStripDragController* drag = w.drag();
    // Nothing started.
    drag->continueDrag(QPointF(500, 500));
    drag->endDrag();
    drag->cancelDrag();
    EXPECT_EQ(w.titles(), QStringList({"home", "a", "b"}));

    // The dragged tab closes under the drag.
    drag->startDrag(w.view(2), w.centre(2));
    w.browser->tabStripModel()->closeTabContentsAtIndex(2, 0);
    // Runs pending deferred deletions now, since no event loop turns here; the next step then
    // meets a drag whose closed tab's objects are really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drag->continueDrag(w.centre(1) + QPointF(-40, 0));
    drag->endDrag();
    EXPECT_EQ(w.titles(), QStringList({"home", "a"}));
    EXPECT_FALSE(drag->isDragging());
}

TEST(TabDragTest, WindowEventsRunTheDragUntilEscape)
{
    DragWindow w({100, 100}, {"a", "b"});
    HBTabStripDragController* drag = w.drag();
    // The events are sent to the native window handle, which exists only once the window has been
    // created, hence the check before use.
    QWindow* handle = w.controller->window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    const QPointF start = w.centre(1);
    // Derives the local position from the global one, so both describe the same point for
    // whichever the receiver reads.
    auto send = [&](QEvent::Type type, const QPointF& global, Qt::MouseButtons buttons) {
        const QPointF local = handle->mapFromGlobal(global);
        QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    };
    // Handed straight to the engine rather than sent through the window; only its global position
    // is filled in.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(), start, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    drag->maybeStartDrag(&press, w.view(1));
    send(QEvent::MouseMove, start + QPointF(300, 0), Qt::LeftButton);
    EXPECT_TRUE(drag->tabWasDragged());
    // The release of the key, not its press, is what cancels the drag here, and the tab returns to
    // its old place.
    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &escape);
    EXPECT_FALSE(drag->isDragging());
    EXPECT_EQ(w.titles(), QStringList({"home", "a", "b"}));
    // Later moves are no longer the drag's.
    send(QEvent::MouseMove, start + QPointF(600, 0), Qt::LeftButton);
    EXPECT_FALSE(drag->tabWasDragged());
}

}  // namespace
