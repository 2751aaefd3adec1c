/*
 * Drives the pen canvas, the page turns and the pointer hiding of a page view in a presentation,
 * and checks what is left afterwards. The functions under test take the view as an argument, and
 * the tests read the results back through the view, its canvas or its transition controller. Pen
 * calls have an effect only once CreatePresentationDrawView has made the canvas. Page turns and
 * pointer hiding depend on the interaction mode of the view's window, which Presenting sets for
 * the length of a test and then takes back.
 */
#include "PageViewTestSupport.h"
#include "PresentationTestSupport.h"

#include "pdfview/SKTransitionController.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "view/ZQDrawView.h"
#include "shell/ZQWindowInteractionState.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using presentationtest::pages;

using pageviewtest::ShownView;
using pageviewtest::waitFor;

// Any alpha above zero counts, so black strokes and faint edge pixels are ink too, whatever their
// colour. An image without pixels has no ink.
bool anyInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST(PresentationPenTest, NoCanvasMeansPenModeOffAndNothingHappens)
{
    ShownView shown;
    EXPECT_FALSE(presentationDrawView(shown.view));
    // Both calls must do nothing while there is no canvas, and neither may create one as a side
    // effect, which is why presentationDrawView is asked again at the end.
    enterPresentationDrawMode(shown.view);
    changePresentationDrawModelColor(shown.view, Qt::red);
    EXPECT_FALSE(isEnterPresentationDrawMode(shown.view));
    EXPECT_FALSE(presentationDrawView(shown.view));
}

TEST(PresentationPenTest, TheCanvasIsMadeOnceHiddenWithABlackPen)
{
    ShownView shown;
    ZQDrawView* canvas = CreatePresentationDrawView(shown.view);
    ASSERT_TRUE(canvas);
    // A second call hands back the same pointer, so a view never ends up with two canvases on top
    // of each other.
    EXPECT_EQ(CreatePresentationDrawView(shown.view), canvas);
    EXPECT_TRUE(canvas->isHidden());
    EXPECT_FALSE(isEnterPresentationDrawMode(shown.view));
    EXPECT_EQ(canvas->renderColor(), QColor(Qt::black));
    EXPECT_EQ(canvas->radius(), 50.0f);
    EXPECT_TRUE(canvas->autoMark());
    EXPECT_FALSE(canvas->canUndo());
    EXPECT_EQ(canvas->geometry(), shown.view.rect());
    // It keeps covering the view as the window changes size.
    shown.view.resize(700, 450);
    EXPECT_EQ(canvas->geometry(), QRect(0, 0, 700, 450));
}

// Three ways to an empty canvas are tried in turn: entering while already in pen mode, entering
// after an exit, and resetting. Resetting wipes the strokes and stays in pen mode.
TEST(PresentationPenTest, EnteringAgainOrAfterLeavingStartsEmptyWithoutHistory)
{
    ShownView shown;
    ZQDrawView* canvas = CreatePresentationDrawView(shown.view);
    changePresentationDrawModelColor(shown.view, Qt::red);
    EXPECT_TRUE(canvas->isHidden());  // a new colour shows nothing
    enterPresentationDrawMode(shown.view);
    EXPECT_TRUE(isEnterPresentationDrawMode(shown.view));
    canvas->drawStroke({{10, 10}, {60, 60}});
    EXPECT_TRUE(anyInk(canvas->canvas()));
    EXPECT_TRUE(canvas->canUndo());
    // (35, 35) is the middle of the stroke from (10, 10) to (60, 60). Black ink would have a red
    // value of 0 there, so 255 shows that the colour chosen before entering survived the entry.
    EXPECT_EQ(canvas->canvas().pixelColor(35, 35).red(), 255);

    // Entering wipes ink and history even when pen mode is already on. A caller that wants to keep
    // the strokes has to ask isEnterPresentationDrawMode first.
    enterPresentationDrawMode(shown.view);
    EXPECT_FALSE(anyInk(canvas->canvas()));
    EXPECT_FALSE(canvas->canUndo());

    canvas->drawStroke({{10, 10}, {60, 60}});
    exitPresentationDrawMode(shown.view);
    EXPECT_FALSE(isEnterPresentationDrawMode(shown.view));
    EXPECT_TRUE(anyInk(canvas->canvas()));  // kept while hidden
    enterPresentationDrawMode(shown.view);
    EXPECT_FALSE(anyInk(canvas->canvas()));
    EXPECT_FALSE(canvas->canUndo());

    canvas->drawStroke({{10, 10}, {60, 60}});
    resetPresentationDrawMode(shown.view);
    EXPECT_TRUE(isEnterPresentationDrawMode(shown.view));
    EXPECT_FALSE(anyInk(canvas->canvas()));
}

TEST(PresentationPenTest, UndoTakesBackOneStrokeAtATime)
{
    ShownView shown;
    ZQDrawView* canvas = CreatePresentationDrawView(shown.view);
    enterPresentationDrawMode(shown.view);
    // The two strokes run 90 pixels apart at y = 10 and y = 100, so one pixel on each tells which
    // of them an undo removed.
    canvas->drawStroke({{10, 10}, {60, 10}});
    canvas->drawStroke({{10, 100}, {60, 100}});
    canvas->undo();
    EXPECT_TRUE(qAlpha(canvas->canvas().pixel(30, 10)) > 0);
    EXPECT_EQ(qAlpha(canvas->canvas().pixel(30, 100)), 0);
    canvas->undo();
    EXPECT_FALSE(anyInk(canvas->canvas()));
    EXPECT_FALSE(canvas->canUndo());
}

struct Presenting {
    ShownView shown{pages(3)};
    Presenting(bool presentation = true)
    {
        if (presentation)
            ZQWindowInteractionState::setInteractionMode(shown.view.window(), ZQInteractionMode::presentation);
    }
    // The body runs before shown is destroyed, so the window still exists when its mode goes back
    // to normal.
    ~Presenting() { ZQWindowInteractionState::setInteractionMode(shown.view.window(), ZQInteractionMode::normal); }
    // sendEvent delivers the key before it returns, so a test can check the page right after the
    // call.
    void key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&shown.view, &press);
    }
};

TEST(PresentationPagingTest, TurnsPlayTheTransitionOnlyInAPresentationWithOne)
{
    struct Case {
        const char* what;
        bool presentation;
        bool style;
        bool pageList;
        bool played;
        // An animated turn hides the pointer a while later, even when its style shows nothing.
        bool animated;
    };
    // Having a transition and showing one are separate: an empty page list still counts as a
    // transition and starts the pointer wait, but it draws no frame. A style outside a
    // presentation does neither.
    const Case cases[] = {
        {"presentation with a style", true, true, false, true, true},
        {"presentation with an empty page list", true, false, true, false, true},
        {"presentation without any transition", true, false, false, false, false},
        {"style outside a presentation", false, true, false, false, false},
    };
    for (const Case& c : cases) {
        Presenting presenting(c.presentation);
        TPDFListView& view = presenting.shown.view;
        SKTransitionController& controller = transitionController(view);
        EXPECT_EQ(&transitionController(view), &controller);
        if (c.style)
            controller.setTransitionStyle(SKTransitionController::styleForName(QString("CIDissolveTransition")));
        if (c.pageList)
            controller.setPageTransitions(QVariantList{});
        controller.setDuration(0.05);
        int frames = 0;
        controller.setFrameObserver([&](const QImage&, double) { ++frames; });
        // In a presentation the turn comes through the key handling, otherwise from a direct call.
        // Both must arrive at page index 1.
        if (c.presentation)
            presenting.key(Qt::Key_Right);
        else
            presentationGoToNextPage(view);
        EXPECT_EQ(view.currentPageIndex(), 1) << c.what;
        // Nothing waits between the turn and this check, so at least one frame has to be reported
        // before the turn returns.
        EXPECT_EQ(frames > 0, c.played) << c.what;
        EXPECT_EQ(isAutohidePending(view), c.animated) << c.what;
        presentationGoToPreviousPage(view);
        EXPECT_EQ(view.currentPageIndex(), 0) << c.what;
        // The first page has none before it.
        presentationGoToPreviousPage(view);
        EXPECT_EQ(view.currentPageIndex(), 0) << c.what;
    }
}

TEST(PresentationPagingTest, BackwardTurnsUseTheLowerPagesEntryBackward)
{
    Presenting presenting;
    TPDFListView& view = presenting.shown.view;
    SKTransitionController& controller = transitionController(view);
    // The single entry belongs to page index 0. Going back from page 1 to page 0 must therefore
    // use the entry of the lower page, not look for one at index 1.
    controller.setPageTransitions(
        QVariantList{QVariantMap{{"styleName", "CISwipeTransition"}, {"duration", 0.05}, {"shouldRestrict", false}}});
    // This move comes before the observer is set, so the frames recorded below belong to the
    // backward turn alone.
    view.goToPageIndex(1, false);
    waitFor(30);
    // Record what the effect was set to while it plays.
    std::optional<SKTransitionController::Current> seen;
    controller.setFrameObserver([&](const QImage&, double) { seen = controller.current(); });
    presenting.key(Qt::Key_Left);
    EXPECT_EQ(view.currentPageIndex(), 0);
    // Without a frame there is no value to read, so the test has to stop here before the
    // dereferences below.
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->style, SKTransitionController::styleForName(QString("CISwipeTransition")));
    EXPECT_FALSE(seen->forward);
    EXPECT_FALSE(seen->shouldRestrict);
}

TEST(PresentationPagingTest, ThePointerHidesAfterTheWaitUntilTheMouseMoves)
{
    Presenting presenting;
    TPDFListView& view = presenting.shown.view;
    // True starts the wait and false calls it off. The hiding itself is tested further down by
    // calling doAutohideDelayed directly, without waiting for the time to pass.
    doAutohide(view, true);
    EXPECT_TRUE(isAutohidePending(view));
    doAutohide(view, false);
    EXPECT_FALSE(isAutohidePending(view));
    // Outside a presentation the delayed hide does nothing.
    ZQWindowInteractionState::setInteractionMode(view.window(), ZQInteractionMode::normal);
    doAutohideDelayed(view);
    EXPECT_FALSE(isPointerHidden());
    ZQWindowInteractionState::setInteractionMode(view.window(), ZQInteractionMode::presentation);
    doAutohideDelayed(view);
    ASSERT_TRUE(isPointerHidden());
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    QTest::mouseMove(&view, QPoint(50, 50));
    // This move goes straight to the view, so the checks below do not depend on the platform
    // delivering the simulated one above.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 60), view.mapToGlobal(QPointF(60, 60)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    EXPECT_FALSE(isPointerHidden());
    // Qt keeps override cursors on a stack. A null result means that the blank cursor was taken
    // off as often as it was put on.
    EXPECT_FALSE(QApplication::overrideCursor());
}

}  // namespace
