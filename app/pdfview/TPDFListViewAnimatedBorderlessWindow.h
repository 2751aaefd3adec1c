#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

// A see-through overlay the page view lays over itself for short-lived pictures (the loupe, the
// live stroke of free-hand drawing). It is a child widget: the pointer passes through it, it
// never takes the focus, and it fades with an opacity effect, so no compositor is needed. It can
// hide itself a while after it is shown.
class TPDFListViewAnimatedBorderlessWindow : public QWidget {
    Q_OBJECT
public:
    // The rectangle in the parent's coordinates; hidden until ordered to the front.
    TPDFListViewAnimatedBorderlessWindow(QWidget* parent, const QRect& contentRect);
    ~TPDFListViewAnimatedBorderlessWindow() override;

    // The opacity it shows with whenever it is ordered in or out (1 as made).
    double defaultAlphaValue() const { return m_defaultAlphaValue; }
    void setDefaultAlphaValue(double alpha) { m_defaultAlphaValue = alpha; }
    // Above 0: seconds after showing until it starts to fade (0 as made: it stays).
    double autoHideTimeInterval() const { return m_autoHideTimeInterval; }
    void setAutoHideTimeInterval(double seconds) { m_autoHideTimeInterval = seconds; }
    // Seconds of the fade, after which it hides itself (1 as made).
    double fadeOutDuration() const { return m_fadeOutDuration; }
    void setFadeOutDuration(double seconds) { m_fadeOutDuration = seconds; }

    // Every ordering and the fade first cancel the pending fade and removal.
    void orderFront();
    void orderFrontRegardless() { orderFront(); }
    void orderOut();
    void remove() { orderOut(); }
    void fadeOut();

    double alphaValue() const;
    bool canBecomeKeyWindow() const { return false; }
    bool canBecomeMainWindow() const { return false; }
    bool isFading() const;

private:
    void cancelPending();
    void setAlphaValue(double alpha);

    double m_defaultAlphaValue = 1.0;
    double m_autoHideTimeInterval = 0;
    double m_fadeOutDuration = 1.0;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPointer<QPropertyAnimation> m_fade;
    QTimer* m_fadeTimer = nullptr;
    QTimer* m_removeTimer = nullptr;
};
