/*
 * Runs a tab drag from values recorded at the press: each mouse move or timer tick works out the
 * new place from them, and a release or cancel commits the result. startDrag chooses between
 * moving the whole window and dragging the tab, and continueDrag sends each step to moveWindow,
 * stepWithinStrip or stepTornOut. Once m_draggingWithinTabStrip turns false, it stays false for
 * the rest of that drag. The source, dragged and target controllers are weak references, since
 * windows can close during a drag. endDrag reads them to commit, so finishDrag, which clears them,
 * has to come last.
 */
#include "tabstrip/HBTabStripDragController.h"

#include "tabs/HBBrowser.h"
#include "tabstrip/HBTabController.h"
#include "tabstrip/HBTabStripController.h"
#include "tabstrip/HBTabStripView.h"
#include "tabstrip/HBTabView.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Gives null for a null view. The step from a Qt::Tool window to its parent's window is taken
// once, not repeated up a chain.
QWidget* hostWindow(const QWidget* view)
{
    QWidget* window = view ? view->window() : nullptr;
    // A press in a panel drags the panel's parent window.
    if (window && window->windowType() == Qt::Tool && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

}  // namespace

HBTabStripDragController::HBTabStripDragController(HBTabStripController* strip)
    : m_tabStrip(strip), m_stepTimer(new QTimer(this))
{
    // Each step stops this timer, and stepTornOut starts it again only while the glide is
    // unfinished, so the ticks end by themselves.
    m_stepTimer->setSingleShot(true);
    // Integer division: 1000 / 30 gives 33 ms between glide steps.
    m_stepTimer->setInterval(1000 / kStepsPerSecond);
    // A tick replays the last mouse position, so the torn-out window keeps gliding while the mouse
    // rests.
    connect(m_stepTimer, &QTimer::timeout, this, [this] { continueDrag(m_lastMouse); });
}

HBTabStripDragController::~HBTabStripDragController()
{
    cancelScheduledStep();
    stopWatchingEvents();
}

QWidget* HBTabStripDragController::dragWindow() const
{
    return m_dragWindow;
}

double HBTabStripDragController::now() const
{
    // In seconds with a fraction, the unit of kTearDuration; a clock set through setClock must use
    // the same unit.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

double HBTabStripDragController::leftLimit() const
{
    return HBTabStripController::defaultIndentForControls() + HBTabController::homeTabWidth();
}

// A closing tab is refused, and so is a home tab unless notFirstHome() holds. After that the
// window's controller has the last word; a view in a window without one counts as draggable.
bool HBTabStripDragController::tabCanBeDragged(const HBTabView* view) const
{
    if (!view || view->isClosing())
        return false;
    const HBTabController* tab = view->controller();
    if (tab && tab->isHome() && !tab->notFirstHome())
        return false;
    if (const HBTabWindowDragOperations* source = HBTabWindowDragOperations::controllerOfWindow(view->window()))
        return source->isTabDraggable(view);
    return true;
}

// Forgets the participants without closing or moving anything. The recorded positions and the mode
// flags stay, so the state getters can still be read after the drag.
void HBTabStripDragController::resetDragControllers()
{
    m_draggedTab = nullptr;
    m_draggedController = nullptr;
    m_dragWindow = nullptr;
    m_dragOverlay = nullptr;
    m_sourceController = nullptr;
    m_sourceWindow = nullptr;
    m_targetController = nullptr;
}

// startDrag leaves m_dragging false for a view without a controller, and then no filter is
// installed. The filter sits on the application because the tab may end up in another window
// during the drag.
void HBTabStripDragController::maybeStartDrag(QMouseEvent* event, HBTabView* view)
{
    startDrag(view, event->globalPosition());
    if (!m_dragging || m_watching)
        return;
    qApp->installEventFilter(this);
    m_watching = true;
}

void HBTabStripDragController::startDrag(HBTabView* view, const QPointF& globalMouse)
{
    // A tick left from an earlier drag would otherwise step the new one with the old mouse
    // position.
    cancelScheduledStep();
    resetDragControllers();
    m_dragging = false;
    m_systemMoveTried = false;
    if (!view || !view->controller())
        return;
    // The window to move can be the parent of a panel, while the controller below is looked up for
    // the view's own window.
    m_sourceWindow = hostWindow(view);
    m_sourceWindowFrame = m_sourceWindow ? m_sourceWindow->geometry() : QRect();
    m_sourceController = HBTabWindowDragOperations::controllerOfWindow(view->window());
    // The tab's frame at the press. Steps in the strip offset this frame rather than the previous
    // one, so errors don't add up, and cancelDrag uses it to put the tab back.
    m_sourceTabFrame = m_tabStrip ? m_tabStrip->stripFrame(view->geometry()) : QRectF(view->geometry());
    m_draggedTab = view->controller();
    m_tabWasDragged = false;
    m_tearTime = 0;
    m_draggingWithinTabStrip = true;
    m_chromeIsVisible = false;

    const int tabs = m_sourceController ? m_sourceController->numberOfTabs() : 0;
    // With two tabs, or one tab and another window to drop into, the tab itself is dragged if its
    // controller allows it. A single tab with nowhere to go moves the whole window, and so does a
    // tab without a source controller.
    const bool hasTargets = !dropTargetsForController(m_sourceController).isEmpty();
    if ((tabs > 1 || hasTargets) && tabCanBeDragged(view))
        m_moveWindowOnDrag = !(m_sourceController && m_sourceController->tabDraggingAllowed());
    else
        m_moveWindowOnDrag = true;
    // A lone tab has no neighbours to be reordered with, so it starts outside the strip and the
    // first step tears it out at once.
    if (!m_moveWindowOnDrag)
        m_draggingWithinTabStrip = tabs > 1;
    m_dragOrigin = globalMouse;
    m_lastMouse = globalMouse;
    m_dragging = true;
}

// Entry point for both mouse moves and timer ticks. The pending tick is stopped first, so a move
// replaces it instead of adding a second step.
void HBTabStripDragController::continueDrag(const QPointF& globalMouse)
{
    cancelScheduledStep();
    m_lastMouse = globalMouse;
    // A step that lost its tab (closed under the drag) has nothing to move.
    if (!m_dragging || !m_draggedTab)
        return;
    if (m_moveWindowOnDrag) {
        moveWindow(globalMouse);
        return;
    }
    // Set by the first step, however small; endDrag uses it to tell a drag from a plain click.
    m_tabWasDragged = true;
    if (m_draggingWithinTabStrip) {
        // This can clear m_draggingWithinTabStrip. The same mouse position then goes on to
        // stepTornOut, so the window appears without waiting for another move.
        stepWithinStrip(globalMouse);
        if (m_draggingWithinTabStrip)
            return;
    }
    stepTornOut(globalMouse);
}

void HBTabStripDragController::moveWindow(const QPointF& globalMouse)
{
    if (!m_sourceController || !m_sourceController->windowMovementAllowed() || !m_sourceWindow)
        return;
    // The window manager moves the window where it can; elsewhere the window follows here.
    if (!m_systemMoveTried) {
        // Set before the attempt, so startSystemMove is tried at most once per drag and a refusal
        // leaves the manual move below in use.
        m_systemMoveTried = true;
        QWindow* handle = m_sourceWindow->windowHandle();
        if (handle && QGuiApplication::platformName() != QLatin1String("offscreen") && handle->startSystemMove()) {
            // The window manager has the pointer from here on, so this drag ends at once instead
            // of waiting for a release.
            finishDrag();
            return;
        }
    }
    // Measured from the press, not from the last step: with a press at (500, 20), a window at
    // (100, 0) and the mouse now at (530, 25), the window goes to (130, 5).
    const QPointF place = globalMouse - m_dragOrigin + QPointF(m_sourceWindowFrame.topLeft());
    m_sourceWindow->move(place.toPoint());
}

void HBTabStripDragController::stepWithinStrip(const QPointF& globalMouse)
{
    HBTabView* view = m_draggedTab->tabView();
    if (!m_sourceController || !view)
        return;
    QRectF frame = m_sourceTabFrame;
    // Only x follows the mouse; within the strip the tab keeps its height.
    frame.translate(globalMouse.x() - m_dragOrigin.x(), 0);
    // Never over the home tab; the limit is in window coordinates.
    const double stripInWindow = m_sourceController->tabStripView()->mapTo(m_sourceController->window(), QPoint()).x();
    // At the limit the placeholder stays where the last accepted step put it, and the tear check
    // below waits for a later step.
    if (frame.x() + stripInWindow + HBTabController::dropOffset() <= leftLimit())
        return;
    m_sourceController->insertPlaceholderForTab(view, frame);
    // Counts both up and down: 36 pixels away still keeps the tab in the strip, 37 tears it out.
    const bool pastTearDistance = std::abs(globalMouse.y() - m_dragOrigin.y()) > kTearDistance;
    if (m_sourceController->tabTearingAllowed() &&
        (pastTearDistance || !m_sourceController->isTabFullyVisible(view))) {
        m_draggingWithinTabStrip = false;
        // Moves the origin to the tear point in x only, so the new window starts in line with the
        // source window. With a press at (300, 10) and a tear at (340, 50), the offset becomes (0,
        // 40) instead of (40, 40).
        m_dragOrigin.setX(globalMouse.x());
    }
}

// Moves the tab into a new window and prepares that window to follow the mouse. If the detach
// gives nothing, m_draggedController stays null and the next step tries again.
void HBTabStripDragController::tearOutIntoWindow()
{
    HBTabView* view = m_draggedTab ? m_draggedTab->tabView() : nullptr;
    if (!m_sourceController || !view)
        return;
    m_sourceController->removePlaceholder();
    HBTabWindowDragOperations* dragged = m_sourceController->detachTabToNewWindow(view);
    if (!dragged)
        return;
    m_draggedController = dragged;
    m_dragWindow = dragged->window();
    // The tab was the last one in its window, so the new window also becomes the source.
    // cancelDrag compares the two to see whether there is still a strip to return to.
    if (!m_sourceController->hasLiveTabs()) {
        m_sourceController = dragged;
        m_sourceWindow = m_dragWindow;
    }
    // Frameless and above the other windows while it follows the pointer.
    m_dragWindowFlags = m_dragWindow->windowFlags();
    // The original flags are kept for endDrag. Qt hides a window when its flags change, so show()
    // has to come after this.
    m_dragWindow->setWindowFlags(m_dragWindowFlags | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Starts invisible, so the window doesn't flash at the source window's corner;
    // setWindowBackgroundVisibility raises the opacity when no strip is under the pointer.
    m_dragWindow->setWindowOpacity(0);
    m_dragWindow->move(m_sourceWindowFrame.topLeft());
    m_dragWindow->show();
    m_dragWindow->raise();
    m_dragWindow->activateWindow();
    dragged->showOverlay();
    m_dragOverlay = dragged->overlayWindow();
    dragged->setShowsNewTabButton(false);
    // The detached tab is looked up again through the new window, falling back to the old
    // controller if that window has no active view.
    m_draggedTab = dragged->activeTabView() ? dragged->activeTabView()->controller() : m_draggedTab.data();
    // The glide starts now from the source window's corner and is blended towards the mouse in
    // stepTornOut.
    m_tearTime = now();
    m_tearOrigin = QPointF(m_sourceWindowFrame.topLeft());
}

// One step outside the source strip: find the strip under the pointer, tear the tab out if that
// hasn't happened yet, move the drag window, then update the placeholder and the opacity. The
// target is settled first because both the position and the opacity depend on it.
void HBTabStripDragController::stepTornOut(const QPointF& globalMouse)
{
    // The window under the pointer, and its strip when the pointer is over it.
    HBTabWindowDragOperations* target = nullptr;
    const QPoint mouse = globalMouse.toPoint();
    // Once a drag window exists, it is the one left out of the search, which makes the source
    // window a possible target again.
    for (HBTabWindowDragOperations* candidate : dropTargetsForController(m_draggedController ? m_draggedController
                                                                                            : m_sourceController)) {
        QWidget* window = candidate->window();
        if (!window->frameGeometry().contains(mouse))
            continue;
        window->raise();
        HBTabStripView* strip = candidate->tabStripView();
        const QRect stripOnScreen(strip->mapToGlobal(QPoint(0, 0)), strip->size());
        if (stripOnScreen.contains(mouse))
            target = candidate;
        // The first listed window under the pointer ends the search even if its strip is missed,
        // so a later window's strip isn't picked in its place.
        break;
    }
    // The old target must lose its placeholder before it is replaced, as nothing refers to it
    // afterwards.
    if (target != m_targetController) {
        if (m_targetController)
            m_targetController->removePlaceholder();
        m_targetController = target;
        if (!target && m_dragWindow) {
            // Over a strip the window's y was held at the target's top. Restarting the glide from
            // its current place lets it drift back to the pointer instead of jumping.
            m_tearTime = now();
            m_tearOrigin = QPointF(m_dragWindow->pos());
        }
    }
    if (!m_draggedController)
        tearOutIntoWindow();
    if (!m_draggedController || !m_sourceController)
        return;

    // The square root makes the glide fast at first and slow at the end: a quarter of
    // kTearDuration gives sqrt(0.25) = 0.5, already half the way. The max keeps a clock that steps
    // back from giving sqrt a negative number.
    const double progress = std::clamp(std::sqrt(std::max(0.0, now() - m_tearTime) / kTearDuration), 0.0, 1.0);
    QPointF place = globalMouse - m_dragOrigin + QPointF(m_sourceWindowFrame.topLeft());
    if (progress < 1) {
        m_stepTimer->start();
        place = progress * place + (1 - progress) * m_tearOrigin;
    }
    // Over a strip the window lines up with the target window's top and follows the mouse only
    // sideways.
    if (m_targetController)
        place.setY(m_targetController->window()->geometry().top());
    m_dragWindow->move(place.toPoint());

    if (m_targetController) {
        QWidget* targetWindow = m_targetController->window();
        if (targetWindow != QApplication::activeWindow())
            targetWindow->raise();
        if (HBTabView* active = m_draggedController->activeTabView()) {
            HBTabStripView* strip = m_targetController->tabStripView();
            const QPoint local = strip->mapFromGlobal(active->mapToGlobal(QPoint(0, 0)));
            // The tab's place on screen is turned into the target strip's own coordinates, as the
            // placeholder belongs to that strip and not to the drag window.
            const QRectF frame = m_targetController->tabStripController()->stripFrame(QRect(local, active->size()));
            if (frame.x() > leftLimit())
                m_targetController->insertPlaceholderForTab(active, frame);
        }
    } else {
        m_dragWindow->raise();
        m_dragWindow->activateWindow();
    }
    setWindowBackgroundVisibility(!m_targetController);
}

void HBTabStripDragController::setWindowBackgroundVisibility(bool visible)
{
    // Acts only on a change; otherwise each step would activate a window again.
    if (visible == m_chromeIsVisible)
        return;
    if (m_dragOverlay)
        m_dragOverlay->setWindowOpacity(1);
    // Over a strip the drag window goes fully transparent while the overlay stays opaque;
    // elsewhere the window is shown at half opacity.
    if (m_dragWindow)
        m_dragWindow->setWindowOpacity(visible ? kAlphaOverNoStrip : 0);
    if (!visible && m_targetController)
        m_targetController->window()->activateWindow();
    else if (m_dragWindow)
        m_dragWindow->activateWindow();
    m_chromeIsVisible = visible;
}

// Doesn't undo anything itself: it sets the state so that endDrag, acting as for a normal release,
// gives the cancelled result.
void HBTabStripDragController::cancelDrag()
{
    if (!m_dragging)
        return;
    if (m_draggingWithinTabStrip) {
        // endDrag then skips the reorder and only removes the placeholder.
        m_tabWasDragged = false;
    } else {
        if (m_targetController)
            m_targetController->removePlaceholder();
        HBTabView* view = m_draggedController ? m_draggedController->activeTabView()
                                              : (m_draggedTab ? m_draggedTab->tabView() : nullptr);
        if (m_sourceController && m_sourceController != m_draggedController && m_sourceController->numberOfTabs() > 1 &&
            view) {
            // Makes the source strip the drop target with the placeholder at the tab's frame from
            // the press, so endDrag moves the tab back there.
            m_targetController = m_sourceController;
            m_sourceController->insertPlaceholderForTab(view, m_sourceTabFrame);
        } else {
            // Without a target, endDrag leaves the tab in its torn-out window.
            m_targetController = nullptr;
        }
    }
    endDrag();
}

// Commits the drag in one of three ways: the torn-out tab joins the target strip, its window stays
// as a normal window, or the tab is reordered in its own strip. A moved window needs no commit.
void HBTabStripDragController::endDrag()
{
    cancelScheduledStep();
    stopWatchingEvents();
    if (!m_dragging)
        return;
    if (!m_moveWindowOnDrag && !m_sourceController) {
        // The window the tab came from went away under the drag.
        finishDrag();
        return;
    }
    if (!m_moveWindowOnDrag) {
        if (m_draggedController)
            m_draggedController->setShowsNewTabButton(true);
        if (!m_draggingWithinTabStrip && m_draggedController) {
            // Takes away the frameless and on-top flags. This hides the window again, so the
            // branch that keeps it has to call show().
            if (m_dragWindow)
                m_dragWindow->setWindowFlags(m_dragWindowFlags);
            if (m_targetController && m_targetController != m_draggedController) {
                // The drag window empties into the target and closes.
                HBTabWindowDragOperations* target = m_targetController;
                target->moveTabView(m_draggedController->activeTabView(), m_draggedController);
                target->window()->update();
                target->showWindow();
                m_draggedController->removeOverlay();
                // The drag window closes only when no live tab is left in it.
                if (!m_draggedController->hasLiveTabs())
                    m_draggedController->close();
            } else {
                m_draggedController->removeOverlay();
                if (m_dragWindow) {
                    m_dragWindow->setWindowOpacity(1);
                    m_dragWindow->show();
                    m_dragWindow->raise();
                    m_dragWindow->activateWindow();
                }
                m_draggedController->removePlaceholder();
                m_draggedController->browser()->addHomeTabContentsWithDrag();
            }
        } else if (m_draggingWithinTabStrip && m_tabWasDragged) {
            // A source with no tabs left has nothing to put back.
            HBTabView* view = m_draggedTab ? m_draggedTab->tabView() : nullptr;
            // Null in place of a source controller, unlike the drop above: the tab is already in
            // this strip.
            if (m_sourceController->numberOfTabs() > 0 && view)
                m_sourceController->moveTabView(view, nullptr);
        }
        m_sourceController->removePlaceholder();
        m_chromeIsVisible = true;
    }
    finishDrag();
}

void HBTabStripDragController::finishDrag()
{
    cancelScheduledStep();
    stopWatchingEvents();
    m_dragging = false;
    resetDragControllers();
}

void HBTabStripDragController::cancelScheduledStep()
{
    m_stepTimer->stop();
}

// qApp is tested because the destructor also calls this, possibly after the application object is
// gone.
void HBTabStripDragController::stopWatchingEvents()
{
    if (m_watching && qApp)
        qApp->removeEventFilter(this);
    m_watching = false;
}

QList<HBTabWindowDragOperations*>
HBTabStripDragController::dropTargetsForController(const HBTabWindowDragOperations* controller) const
{
    QList<HBTabWindowDragOperations*> targets;
    const QWidget* own = controller ? controller->window() : nullptr;
    QWidget* active = QApplication::activeWindow();
    QWidgetList windows = QApplication::topLevelWidgets();
    // stepTornOut takes the first window under the pointer, so the active window is moved to the
    // front to win where windows overlap.
    if (active && windows.removeOne(active))
        windows.prepend(active);
    for (QWidget* window : windows) {
        if (window == own || !window->isVisible() || window->isMinimized())
            continue;
        HBTabWindowDragOperations* candidate = HBTabWindowDragOperations::controllerOfWindow(window);
        // The lookup may answer with a controller whose own window is a different one; only a
        // controller's own window counts as a target.
        if (candidate && candidate->window() == window && candidate->canReceiveFrom(controller) &&
            !targets.contains(candidate))
            targets.append(candidate);
    }
    return targets;
}

bool HBTabStripDragController::eventFilter(QObject* watched, QEvent* event)
{
    // Window events only: each input event passes once through its window.
    if (!m_dragging || !watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            continueDrag(mouse->globalPosition());
        // Moves during a tab drag are swallowed. Window moves pass through, unless this step ended
        // the drag, which is why m_dragging is read after continueDrag.
        return !m_moveWindowOnDrag || !m_dragging;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Stops the filter before the queued endDrag, so no move after the release can shift the
        // result.
        stopWatchingEvents();
        // In this mode the release can close the tab in HBTabView::mouseUpLeft, so no drop is
        // committed.
        if (m_draggedTab && m_draggedTab->inRapidClosureMode()) {
            m_dragging = false;
            return false;
        }
        // The tab view takes the release first (it selects the tab), then the drag ends.
        QTimer::singleShot(0, this, [this] { endDrag(); });
        return false;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancelDrag();
            return true;
        }
        return false;
    default:
        return false;
    }
}
