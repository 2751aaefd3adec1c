/*
 * Shows floating panels that fade in and out on timed tasks, and an image tool tip built on them.
 * Each showing or hiding first calls the virtual stopAnimation(), which withdraws what is still
 * pending, so a new request replaces the old one. A task id of 0 means that nothing is pending.
 * The tool tip adds one more task, the wait before showing: a request stores the context and
 * point, and showDelayed() later fetches the image, places the panel and shows it through the base
 * class.
 */
#include "ZQAnimatedBorderlessWindow.h"

#include "platform/SettingsStore.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

// --- the clock ----------------------------------------------------------------------------------

namespace {

class SystemClock : public ZQPanelClock {
public:
    int schedule(int milliseconds, std::function<void()> task) override
    {
        // Ids start at 1, which leaves 0 free for "no task"; cancelling 0 or an id already run
        // finds no timer and does nothing.
        const int id = ++m_next;
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [this, id, task] {
            // The entry goes before the task runs, so the task may schedule or cancel freely. The
            // timer is still emitting its signal here, hence deleteLater() in cancel() and not a
            // direct delete.
            cancel(id);
            task();
        });
        m_timers.insert(id, timer);
        timer->start(milliseconds);
        return id;
    }
    void cancel(int id) override
    {
        if (QTimer* timer = m_timers.take(id))
            timer->deleteLater();
    }

private:
    int m_next = 0;
    QHash<int, QTimer*> m_timers;
};

int milliseconds(double seconds)
{
    return static_cast<int>(std::lround(seconds * 1000));
}

}  // namespace

std::shared_ptr<ZQPanelClock> ZQPanelClock::system()
{
    static const std::shared_ptr<ZQPanelClock> clock = std::make_shared<SystemClock>();
    return clock;
}

// --- the fading panel ---------------------------------------------------------------------------

ZQAnimatedBorderlessWindow::ZQAnimatedBorderlessWindow(const QRect& contentRect, std::shared_ptr<ZQPanelClock> clock)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint |
                           Qt::NoDropShadowWindowHint),
      m_clock(clock ? std::move(clock) : ZQPanelClock::system())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    if (contentRect.isValid())
        setGeometry(contentRect);
    setAlphaValue(defaultAlphaValue);
}

ZQAnimatedBorderlessWindow::~ZQAnimatedBorderlessWindow()
{
    // Both tasks hold a bare pointer to the panel and must not run once it is destroyed.
    m_clock->cancel(m_fadeOutTask);
    m_clock->cancel(m_removeTask);
}

bool ZQAnimatedBorderlessWindow::animationsDisabled()
{
    return orlo::SettingsStore::standard().value(QStringLiteral("SKDisableAnimations")).toBool();
}

void ZQAnimatedBorderlessWindow::setBackgroundImage(const std::optional<QImage>& image)
{
    if (!image && !m_image)
        return;
    m_image = image;
    update();
}

void ZQAnimatedBorderlessWindow::paintEvent(QPaintEvent*)
{
    if (!m_image)
        return;
    // Scaled down proportionally to fit, never up.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // An image of 400 by 200 in a panel of 200 by 200 is drawn at 200 by 100, with 50 free above
    // and below.
    QSizeF size = m_image->deviceIndependentSize();
    if (size.width() > width() || size.height() > height())
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), *m_image);
}

void ZQAnimatedBorderlessWindow::setAlphaValue(double alpha)
{
    m_alpha = alpha;
    setWindowOpacity(alpha);
}

void ZQAnimatedBorderlessWindow::stopAnimation()
{
    // The opacity stays where the fade had got to and the panel stays visible; the caller decides
    // what comes next.
    m_clock->cancel(m_fadeOutTask);
    m_clock->cancel(m_removeTask);
    m_fadeOutTask = m_removeTask = 0;
    if (m_animation)
        m_animation->stop();
    // An animation stopped midway does not emit finished(), so the flag is cleared by hand.
    m_fading = false;
}

void ZQAnimatedBorderlessWindow::animateAlpha(double to, double seconds)
{
    if (!m_animation) {
        m_animation = std::make_unique<QVariantAnimation>();
        connect(m_animation.get(), &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setAlphaValue(value.toDouble()); });
        connect(m_animation.get(), &QVariantAnimation::finished, this, [this] { m_fading = false; });
    }
    m_animation->stop();
    // The fade starts from the present opacity, so one that interrupts another goes on without a
    // jump. It takes its full duration however short the way.
    m_animation->setStartValue(m_alpha);
    m_animation->setEndValue(to);
    m_animation->setDuration(milliseconds(seconds));
    m_fading = true;
    m_animation->start();
}

void ZQAnimatedBorderlessWindow::scheduleAutoHide()
{
    // An interval of 0 or less leaves the panel up until it is told to go. The time counts from
    // the start of the showing and includes the fade in.
    if (autoHideTimeInterval > 0)
        m_fadeOutTask = m_clock->schedule(milliseconds(autoHideTimeInterval), [this] {
            m_fadeOutTask = 0;
            fadeOut();
        });
}

void ZQAnimatedBorderlessWindow::orderFrontPlain()
{
    show();
    raise();
}

void ZQAnimatedBorderlessWindow::fadeIn()
{
    stopAnimation();
    // A hidden panel must be at 0 before show(), or it would flash at its old opacity. A visible
    // one keeps what it has and fades on from there.
    if (!isVisible())
        setAlphaValue(0);
    orderFrontPlain();
    if (animationsDisabled())
        setAlphaValue(defaultAlphaValue);
    else
        animateAlpha(defaultAlphaValue, FADE_IN_DURATION);
    scheduleAutoHide();
}

void ZQAnimatedBorderlessWindow::orderFront()
{
    stopAnimation();
    setAlphaValue(defaultAlphaValue);
    orderFrontPlain();
    scheduleAutoHide();
}

void ZQAnimatedBorderlessWindow::orderOut()
{
    stopAnimation();
    // Hiding comes before the opacity is restored; the other way round, a faded panel would flash
    // up again.
    hide();
    // The next showing starts from the right opacity.
    setAlphaValue(defaultAlphaValue);
}

void ZQAnimatedBorderlessWindow::fadeOut()
{
    stopAnimation();
    setAlphaValue(defaultAlphaValue);
    if (animationsDisabled()) {
        orderOut();
        return;
    }
    animateAlpha(0, FADE_OUT_DURATION);
    // The removal runs on the panel's clock, 1000 ms after the start, and not on the animation's
    // end. It goes through the virtual orderOut(), so a subclass can clear its own state too.
    m_removeTask = m_clock->schedule(milliseconds(FADE_OUT_DURATION), [this] {
        m_removeTask = 0;
        remove();
    });
}

// --- the image tool tip -------------------------------------------------------------------------

ZQImageToolTipWindow::ZQImageToolTipWindow(std::shared_ptr<ZQPanelClock> clock)
    : ZQAnimatedBorderlessWindow(QRect(), std::move(clock))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setWindowFlag(Qt::WindowTransparentForInput);
    setWindowFlag(Qt::NoDropShadowWindowHint, false);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    // The base class reads these two fields and not the constants, so redefining the constants
    // alone would change nothing.
    defaultAlphaValue = ALPHA_VALUE;
    autoHideTimeInterval = AUTO_HIDE_TIME_INTERVAL;
    setAlphaValue(defaultAlphaValue);
    screenFrameAt = [](const QPointF& at) {
        QScreen* screen = QGuiApplication::screenAt(at.toPoint());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect();
    };
    cursorPosition = [] { return QPointF(QCursor::pos()); };
    // Gone when the user turns to another application.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && isVisible())
            orderOut();
    });
}

ZQImageToolTipWindow& ZQImageToolTipWindow::shared()
{
    // Made at the first call and never deleted, so its destructor does not run after the
    // application object has gone.
    static ZQImageToolTipWindow* window = new ZQImageToolTipWindow;
    return *window;
}

void ZQImageToolTipWindow::stopAnimation()
{
    // The base class's fades and orderings call this override, so each of them also withdraws a
    // showing that is still waiting.
    ZQAnimatedBorderlessWindow::stopAnimation();
    clock().cancel(m_showTask);
    m_showTask = 0;
}

void ZQImageToolTipWindow::fadeOut()
{
    // With the context forgotten, the same item can ask for its tip again; otherwise it would
    // count as already shown.
    context.reset();
    point = QPointF();
    ZQAnimatedBorderlessWindow::fadeOut();
}

void ZQImageToolTipWindow::orderOut()
{
    point = QPointF();
    ZQAnimatedBorderlessWindow::orderOut();
}

void ZQImageToolTipWindow::showForImageContext(const std::shared_ptr<ZQImageToolTipContext>& next, const QPointF& at)
{
    // Contexts are compared by pointer. A null one after a real one is a change too: showDelayed()
    // then finds no image and fades the tip out.
    if (next == context)
        return;
    point = at;
    scheduleShow();
    context = next;
}

void ZQImageToolTipWindow::newShowForImageContext(const std::shared_ptr<ZQImageToolTipContext>& next, const QPointF& at)
{
    // Unlike showForImageContext(), this takes the new point even for the same context. A waiting
    // tip will appear there, but one already up does not move.
    point = at;
    if (next == context)
        return;
    scheduleShow();
    context = next;
}

void ZQImageToolTipWindow::scheduleShow()
{
    // The pending fade, removal and showing go; the tip itself stays where it is.
    stopAnimation();
    const double delay = isVisible() ? ALT_SHOW_DELAY : DEFAULT_SHOW_DELAY;
    m_showTask = clock().schedule(static_cast<int>(std::lround(delay * 1000)), [this] {
        m_showTask = 0;
        showDelayed();
    });
}

QRect ZQImageToolTipWindow::frameFor(const QSize& imageSize, const QPointF& at, const QRect& screen)
{
    const int w = imageSize.width();
    const int h = imageSize.height();
    // On a screen of 1920 by 1080 at (0, 0), an image of 200 by 100 for the point (1800, 1000)
    // gets x = 1920 − 200 = 1720. Below, it would end at 1018 + 100 = 1118, past 1080, so y
    // becomes 1000 − 18 − 100 = 882.
    const int x = static_cast<int>(std::min<double>(at.x(), screen.x() + screen.width() - w));
    int y = static_cast<int>(at.y() + WINDOW_OFFSET);
    if (y + h > screen.y() + screen.height())
        y = static_cast<int>(at.y() - WINDOW_OFFSET - h);
    return QRect(x, y, w, h);
}

void ZQImageToolTipWindow::showDelayed()
{
    const QPointF at = point.isNull() ? cursorPosition() : point;
    const QRect screen = screenFrameAt(at);
    const std::optional<QImage> image = context ? context->toolTipImage() : std::nullopt;
    if (!image || image->isNull()) {
        context.reset();
        point = QPointF();
        fadeOut();
        return;
    }
    setBackgroundImage(image);
    setGeometry(frameFor(image->deviceIndependentSize().toSize(), at, screen));
    // A tip above 0.9 swaps its picture at once, at full strength. One caught lower in a fade, say
    // at 0.5, fades in from there, and a hidden one from 0.
    if (isVisible() && alphaValue() > CRITICAL_ALPHA_VALUE)
        orderFront();
    else
        fadeIn();
}
