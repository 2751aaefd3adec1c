#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// The clock the panels' delays run on; tests put a scripted one in.
class ZQPanelClock {
public:
    virtual ~ZQPanelClock() = default;
    // Runs the task once after the delay unless cancelled; the id names it for cancel().
    virtual int schedule(int milliseconds, std::function<void()> task) = 0;
    virtual void cancel(int id) = 0;
    // Timers on the GUI thread's event loop.
    static std::shared_ptr<ZQPanelClock> system();
};

// A borderless floating panel that never takes the focus, fades in and out, can hide itself a
// while after it shows, and can show a picture as its whole content. With the setting
// "SKDisableAnimations" on, fades are immediate.
class ZQAnimatedBorderlessWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr double ALPHA_VALUE = 1.0;
    static constexpr double FADE_IN_DURATION = 0.3;
    static constexpr double FADE_OUT_DURATION = 1.0;
    static constexpr double AUTO_HIDE_TIME_INTERVAL = 0;

    explicit ZQAnimatedBorderlessWindow(const QRect& contentRect = QRect(), std::shared_ptr<ZQPanelClock> clock = nullptr);
    ~ZQAnimatedBorderlessWindow() override;

    double defaultAlphaValue = 1.0;
    double autoHideTimeInterval = 0;
    double fadeInDuration() const { return FADE_IN_DURATION; }
    double fadeOutDuration() const { return FADE_OUT_DURATION; }
    bool canBecomeKeyWindow() const { return false; }
    bool canBecomeMainWindow() const { return false; }

    std::optional<QImage> backgroundImage() const { return m_image; }
    virtual void setBackgroundImage(const std::optional<QImage>& image);

    virtual void fadeIn();
    virtual void fadeOut();
    virtual void orderFront();
    void orderFrontRegardless() { orderFront(); }
    virtual void orderOut();
    void remove() { orderOut(); }
    virtual void stopAnimation();

    // The opacity now (what a fade has reached).
    double alphaValue() const { return m_alpha; }
    bool isFading() const { return m_fading; }
    static bool animationsDisabled();

protected:
    void paintEvent(QPaintEvent* event) override;
    ZQPanelClock& clock() { return *m_clock; }
    void setAlphaValue(double alpha);
    // Orders the panel in without the auto-hide.
    void orderFrontPlain();

private:
    void animateAlpha(double to, double seconds);
    void scheduleAutoHide();

    std::shared_ptr<ZQPanelClock> m_clock;
    std::optional<QImage> m_image;
    double m_alpha = 1.0;
    bool m_fading = false;
    int m_fadeOutTask = 0;
    int m_removeTask = 0;
    std::unique_ptr<class QVariantAnimation> m_animation;
};

// Whatever can give a picture of itself for the image tool tip.
class ZQImageToolTipContext {
public:
    virtual ~ZQImageToolTipContext() = default;
    virtual std::optional<QImage> toolTipImage() const = 0;
};

// The one image tool tip: a picture of an item beside the pointer after a short delay (1.5 s,
// or 0.2 s while one is already up), hidden again after 10 s.
class ZQImageToolTipWindow : public ZQAnimatedBorderlessWindow {
    Q_OBJECT
public:
    static constexpr double WINDOW_OFFSET = 18;
    static constexpr double ALPHA_VALUE = 0.95;
    static constexpr double CRITICAL_ALPHA_VALUE = 0.9;
    static constexpr double AUTO_HIDE_TIME_INTERVAL = 10;
    static constexpr double DEFAULT_SHOW_DELAY = 1.5;
    static constexpr double ALT_SHOW_DELAY = 0.2;

    explicit ZQImageToolTipWindow(std::shared_ptr<ZQPanelClock> clock = nullptr);
    static ZQImageToolTipWindow& shared();

    std::shared_ptr<ZQImageToolTipContext> context;
    // Where to show, in screen coordinates (y down); (0, 0): at the pointer.
    QPointF point;

    void showForImageContext(const std::shared_ptr<ZQImageToolTipContext>& context, const QPointF& at);
    void newShowForImageContext(const std::shared_ptr<ZQImageToolTipContext>& context, const QPointF& at);
    void fadeOut() override;
    void orderOut() override;
    void stopAnimation() override;
    bool isShowPending() const { return m_showTask != 0; }

    // Where the tip goes for an image of that size at the point on that screen: left of the
    // screen's right edge, below the point, or above it when below would leave the screen.
    static QRect frameFor(const QSize& imageSize, const QPointF& at, const QRect& screen);

    // Tests give the screen and the pointer.
    std::function<QRect(const QPointF&)> screenFrameAt;
    std::function<QPointF()> cursorPosition;

private:
    void scheduleShow();
    void showDelayed();

    int m_showTask = 0;
};
