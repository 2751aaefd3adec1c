/*
 * Slides a window's floating bar in and out, steered by the mouse near the top of the content
 * view. Mouse crossings do not move the bar directly: they take or release a visibility lock on
 * the window controller, which also keeps the shown fraction. Requests to show or hide come in
 * through the two ensureOverlay methods, at once or by timer, and end in changeOverlayToFraction.
 * A slide turns mouse tracking off, and its normal end turns it back on and looks again at where
 * the mouse is. One object serves one stay in presentation mode, since leaving drops the window
 * controller.
 */
#include "browser/HBPresentationModeController.h"

#include "browser/HBBrowserWindowController.h"
#include "platform/NotificationCenter.h"

#include <QCursor>
#include <QEasingCurve>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

// The start is the fraction shown at construction, so a slide that replaces a half-finished one
// continues from where the bar stands.
DropdownAnimation::DropdownAnimation(double fraction, double fullDurationSeconds,
                                     HBPresentationModeController* controller)
    : QVariantAnimation(controller), m_controller(controller), m_startFraction(controller->floatingBarShownFraction()),
      m_endFraction(fraction)
{
    setStartValue(0.0);
    setEndValue(1.0);
    setEasingCurve(QEasingCurve::OutQuad);
    // Time scales with distance: with a full slide of 0.12 seconds, going from 0.25 to 0 takes 30
    // ms.
    setDuration(int(std::lround(std::fabs(m_startFraction - m_endFraction) * fullDurationSeconds * 1000)));
}

void DropdownAnimation::setCurrentProgress(double progress)
{
    if (m_controller)
        m_controller->changeFloatingBarShownFraction(m_startFraction + (m_endFraction - m_startFraction) * progress);
}

void DropdownAnimation::updateCurrentValue(const QVariant& value)
{
    // Qt also updates the value when key values or the easing curve are set on a stopped
    // animation. Without this test the constructor would already push a fraction to the window
    // before start().
    if (state() != QAbstractAnimation::Stopped || value.toDouble() >= 1.0)
        setCurrentProgress(value.toDouble());
}

HBPresentationModeController::HBPresentationModeController(HBBrowserWindowController* browserController)
    : m_browserController(browserController)
{
    m_showTimer.setSingleShot(true);
    m_hideTimer.setSingleShot(true);
    m_exitCheck.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, [this] { changeOverlayToFraction(1, true); });
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { changeOverlayToFraction(0, true); });
    connect(&m_exitCheck, &QTimer::timeout, this, &HBPresentationModeController::checkMouseExit);
    orlo::NotificationCenter::defaultCenter().post(WillEnterFullscreenNotification);
}

HBPresentationModeController::~HBPresentationModeController()
{
    if (m_contentView)
        m_contentView->removeEventFilter(this);
}

double HBPresentationModeController::floatingBarShownFraction() const
{
    return m_browserController ? m_browserController->floatingBarShownFraction() : 0;
}

void HBPresentationModeController::changeFloatingBarShownFraction(double fraction)
{
    if (m_browserController)
        m_browserController->setFloatingBarShownFraction(fraction);
}

// Needs a controller that is not yet in presentation mode. The entering flag is up just during the
// fraction change, so that an overlayFrameChanged call arriving from it can take the lock at once
// if the mouse is already in the zone.
void HBPresentationModeController::enterPresentationModeForContentView(QWidget* contentView, bool showDropdown)
{
    Q_ASSERT(!m_inPresentationMode);
    m_enteringPresentationMode = true;
    m_inPresentationMode = true;
    m_contentView = contentView;
    changeFloatingBarShownFraction(showDropdown ? 1 : 0);
    m_enteringPresentationMode = false;
}

void HBPresentationModeController::exitPresentationMode()
{
    Q_ASSERT(m_inPresentationMode);
    // Posted before the flag is cleared, so observers called now still find inPresentationMode()
    // true.
    orlo::NotificationCenter::defaultCenter().post(WillLeaveFullscreenNotification);
    m_inPresentationMode = false;
    cleanup();
}

void HBPresentationModeController::cleanup()
{
    m_exitCheck.stop();
    m_showTimer.stop();
    m_hideTimer.stop();
    if (m_currentAnimation) {
        m_currentAnimation->stop();
        m_currentAnimation->deleteLater();
        m_currentAnimation = nullptr;
    }
    // Has to come before m_contentView is cleared, as the event filter is removed through that
    // pointer.
    removeTrackingArea();
    m_contentView = nullptr;
    if (m_browserController)
        m_browserController->releaseBarVisibilityForOwner(this, false, false);
    // From here on fraction changes go nowhere and the shown fraction reads as 0, so entering
    // again takes a new controller.
    m_browserController = nullptr;
}

void HBPresentationModeController::overlayFrameChanged(const QRectF& frame)
{
    if (!m_inPresentationMode)
        return;
    // y-up in the content view.
    const double top = m_contentView ? m_contentView->height() : 0;
    // The zone reaches from the bar's lower edge to the top of the view, and is at least 4 high so
    // a hidden bar can still be called back. With a view 600 high, a bar at y 540 gives 540 to
    // 601; a hidden bar at y 600 gives 596 to 601.
    const double bottom = std::min(frame.y(), top - 4);
    const QRectF zone(frame.x(), bottom, frame.width(), top - bottom + 1);
    m_trackingAreaBounds = zone;
    // During a slide just the bounds are kept up to date; animationDidEnd installs the tracking.
    if (m_currentAnimation)
        return;
    if (m_enteringPresentationMode && mouseInsideTrackingRect() && m_browserController)
        m_browserController->lockBarVisibilityForOwner(this, false, false);
    setupTrackingArea();
}

void HBPresentationModeController::setupTrackingArea()
{
    if (!m_contentView)
        return;
    if (!m_hasTrackingArea) {
        m_contentView->installEventFilter(this);
        // Without mouse tracking Qt reports moves only while a button is held.
        m_contentView->setMouseTracking(true);
        m_hasTrackingArea = true;
        // Start from the mouse's real place, so that the first move counts as a crossing only if
        // it is one.
        m_mouseInZone = mouseInsideTrackingRect();
    }
}

void HBPresentationModeController::removeTrackingArea()
{
    if (m_hasTrackingArea && m_contentView)
        m_contentView->removeEventFilter(this);
    m_hasTrackingArea = false;
}

bool HBPresentationModeController::mouseInsideTrackingRect() const
{
    if (!m_contentView)
        return false;
    const QPoint local = m_contentView->mapFromGlobal(QCursor::pos());
    const QPointF up(local.x(), m_contentView->height() - local.y());
    return m_trackingAreaBounds.contains(up);
}

bool HBPresentationModeController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_contentView && event->type() == QEvent::MouseMove && m_hasTrackingArea)
        mouseMovedTo(static_cast<QMouseEvent*>(event)->position().toPoint());
    // A mouse that leaves the view through its top edge sends no move outside the zone, so the
    // exit is reported from here.
    if (watched == m_contentView && event->type() == QEvent::Leave && m_hasTrackingArea && m_mouseInZone) {
        m_mouseInZone = false;
        mouseExited();
    }
    // The filter only watches; the view still gets its events.
    return false;
}

void HBPresentationModeController::mouseMovedTo(const QPoint& point)
{
    if (!m_contentView)
        return;
    const bool inside = m_trackingAreaBounds.contains(QPointF(point.x(), m_contentView->height() - point.y()));
    // Only a change of side counts, so moves within the zone do not ask for the lock again.
    if (inside == m_mouseInZone)
        return;
    m_mouseInZone = inside;
    if (inside)
        mouseEntered();
    else
        mouseExited();
}

void HBPresentationModeController::mouseEntered()
{
    // Crossings during a slide are ignored; animationDidEnd checks the position afterwards.
    if (!m_inPresentationMode || m_currentAnimation)
        return;
    m_exitCheck.stop();
    if (m_browserController)
        m_browserController->lockBarVisibilityForOwner(this, true, true);
}

void HBPresentationModeController::mouseExited()
{
    if (!m_inPresentationMode || m_currentAnimation)
        return;
    checkMouseExit();
}

void HBPresentationModeController::checkMouseExit()
{
    // A spurious exit: check again until the mouse is really outside.
    if (mouseInsideTrackingRect()) {
        // The single-shot timer calls this method again after 100 ms, and the lock is kept until a
        // check finds the mouse outside or mouseEntered stops the checks.
        m_exitCheck.start(kExitCheckMs);
        return;
    }
    if (m_browserController)
        m_browserController->releaseBarVisibilityForOwner(this, true, true);
}

// A delay is only valid together with animation. A delayed request cancels a pending hide but
// leaves a running show timer alone: requests at 0 and 200 ms still show the bar at 300 ms.
void HBPresentationModeController::ensureOverlayShownWithAnimation(bool animate, bool delay)
{
    if (!m_inPresentationMode)
        return;
    Q_ASSERT(!delay || animate);
    if (animate && delay) {
        m_hideTimer.stop();
        if (!m_showTimer.isActive())
            m_showTimer.start(kShowDelayMs);
        return;
    }
    m_showTimer.stop();
    m_hideTimer.stop();
    changeOverlayToFraction(1, animate);
}

// Mirrors the show method with a 200 ms delay. A delayed show request arriving within that time
// stops the hide timer, so a brief exit does not move the bar.
void HBPresentationModeController::ensureOverlayHiddenWithAnimation(bool animate, bool delay)
{
    if (!m_inPresentationMode)
        return;
    Q_ASSERT(!delay || animate);
    if (animate && delay) {
        m_showTimer.stop();
        if (!m_hideTimer.isActive())
            m_hideTimer.start(kHideDelayMs);
        return;
    }
    m_showTimer.stop();
    m_hideTimer.stop();
    changeOverlayToFraction(0, animate);
}

// Leaves the bar at whatever fraction it has reached. Tracking goes with the animation and comes
// back with the next overlayFrameChanged or finished slide.
void HBPresentationModeController::cancelAnimationAndTimers()
{
    m_showTimer.stop();
    m_hideTimer.stop();
    if (m_currentAnimation) {
        m_currentAnimation->stop();
        animationDidStop();
    }
}

void HBPresentationModeController::changeOverlayToFraction(double fraction, bool animate)
{
    if (!animate) {
        // The animation must be gone before the fraction changes, because overlayFrameChanged
        // installs no tracking while one is current.
        if (m_currentAnimation) {
            m_currentAnimation->stop();
            animationDidStop();
        }
        changeFloatingBarShownFraction(fraction);
        return;
    }
    if (m_currentAnimation) {
        // Already on the way there; restarting would begin the easing afresh.
        if (m_currentAnimation->endFraction() == fraction)
            return;
        m_currentAnimation->stop();
        animationDidStop();
    }
    if (floatingBarShownFraction() == fraction)
        return;
    auto* animation = new DropdownAnimation(fraction, kSlideSeconds, this);
    m_currentAnimation = animation;
    removeTrackingArea();
    connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
        // A replaced animation must not end the one that took its place.
        if (m_currentAnimation == animation)
            animationDidEnd();
    });
    animation->start();
}

void HBPresentationModeController::animationDidStop()
{
    // Deleted later because this can run inside the animation's own finished signal.
    if (m_currentAnimation)
        m_currentAnimation->deleteLater();
    m_currentAnimation = nullptr;
    removeTrackingArea();
}

void HBPresentationModeController::animationDidEnd()
{
    animationDidStop();
    setupTrackingArea();
    // The mouse may have left during the slide, when no exit was reported, so a lock still held
    // for it is let go here.
    if (!mouseInsideTrackingRect() && m_browserController)
        m_browserController->releaseBarVisibilityForOwner(this, true, true);
}
