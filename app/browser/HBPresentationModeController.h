#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QVariantAnimation>

class HBBrowserWindowController;
class HBPresentationModeController;
class QWidget;

inline const QString WillEnterFullscreenNotification = QStringLiteral("WillEnterFullscreenNotification");
inline const QString WillLeaveFullscreenNotification = QStringLiteral("WillLeaveFullscreenNotification");

// Slides the floating bar's shown fraction from where it is to a target, eased out; a full
// slide takes the full duration, a partial one proportionally less.
class DropdownAnimation : public QVariantAnimation {
    Q_OBJECT
public:
    DropdownAnimation(double fraction, double fullDurationSeconds, HBPresentationModeController* controller);
    double startFraction() const { return m_startFraction; }
    double endFraction() const { return m_endFraction; }
    void setCurrentProgress(double progress);

protected:
    void updateCurrentValue(const QVariant& value) override;

private:
    QPointer<HBPresentationModeController> m_controller;
    double m_startFraction;
    double m_endFraction;
};

// Presentation mode of one window: the floating bar (tab strip and toolbar) slides out of
// view and back in while the mouse is near the window's top.
class HBPresentationModeController : public QObject {
    Q_OBJECT
public:
    static constexpr int kShowDelayMs = 300;
    static constexpr int kHideDelayMs = 200;
    static constexpr double kSlideSeconds = 0.12;
    static constexpr int kExitCheckMs = 100;

    explicit HBPresentationModeController(HBBrowserWindowController* browserController);
    ~HBPresentationModeController() override;

    void enterPresentationModeForContentView(QWidget* contentView, bool showDropdown);
    void exitPresentationMode();
    bool inPresentationMode() const { return m_inPresentationMode; }
    // No global menu bar drops over a full-screen window on this desktop.
    double floatingBarVerticalOffset() const { return 0; }

    void overlayFrameChanged(const QRectF& frame);
    void ensureOverlayShownWithAnimation(bool animate, bool delay);
    void ensureOverlayHiddenWithAnimation(bool animate, bool delay);
    void cancelAnimationAndTimers();

    double floatingBarShownFraction() const;
    void changeFloatingBarShownFraction(double fraction);

    // The tracking zone's mouse events; the point is in content-view coordinates.
    void mouseEntered();
    void mouseExited();
    void mouseMovedTo(const QPoint& point);

    QRectF trackingAreaBounds() const { return m_trackingAreaBounds; }
    bool hasTrackingArea() const { return m_hasTrackingArea; }
    bool isShowTimerRunning() const { return m_showTimer.isActive(); }
    bool isHideTimerRunning() const { return m_hideTimer.isActive(); }
    DropdownAnimation* currentAnimation() const { return m_currentAnimation; }
    void changeOverlayToFraction(double fraction, bool animate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mouseInsideTrackingRect() const;
    void setupTrackingArea();
    void removeTrackingArea();
    void animationDidStop();
    void animationDidEnd();
    void checkMouseExit();
    void cleanup();

    QPointer<HBBrowserWindowController> m_browserController;
    QPointer<QWidget> m_contentView;
    bool m_enteringPresentationMode = false;
    bool m_inPresentationMode = false;
    bool m_hasTrackingArea = false;
    bool m_mouseInZone = false;
    QPointer<DropdownAnimation> m_currentAnimation;
    QTimer m_showTimer;
    QTimer m_hideTimer;
    QTimer m_exitCheck;
    QRectF m_trackingAreaBounds;
};
