/*
 * Animates small icons from one shared timer. A view registers itself when shown and leaves when
 * hidden, finished or destroyed; each tick advances its delegate by one frame and schedules a
 * repaint, in which the delegate draws that frame. The film strip loops without end, while the
 * toast finishes and keeps its last picture. The timer holds plain pointers and runs only while
 * its set has a view in it.
 */
#include "tabstrip/ThrobberView.h"

#include <QPainter>
#include <QThread>

std::unique_ptr<ThrobberFilmstripDelegate> ThrobberFilmstripDelegate::create(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    // The size checks come before the remainder, so a zero height never divides. A 128 x 16 strip
    // gives 8 frames; 120 x 16 leaves a remainder of 8 and gives none.
    if (image.isNull() || width <= 0 || height <= 0 || width % height != 0)
        return nullptr;
    return std::unique_ptr<ThrobberFilmstripDelegate>(new ThrobberFilmstripDelegate(image, std::max(1, width / height)));
}

void ThrobberFilmstripDelegate::drawFrameInRect(QPainter& painter, const QRectF& rect) const
{
    const int side = m_image.height();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    // The frame number picks a square of the strip: with a height of 16, frame 3 is read from x =
    // 48.
    painter.drawImage(rect, m_image, QRectF(m_animationFrame * side, 0, side, side));
}

ThrobberToastDelegate::ThrobberToastDelegate(const QImage& before, const QImage& after)
    : m_image1(before), m_image2(after), m_image1Size(before.size()), m_image2Size(after.size())
{
}

bool ThrobberToastDelegate::animationIsComplete() const
{
    // Each frame is one pixel of travel, so two 16-pixel images take 32 frames: 16 down, then 16
    // up.
    return m_animationFrame >= m_image1Size.height() + m_image2Size.height();
}

void ThrobberToastDelegate::drawFrameInRect(QPainter& painter, const QRectF& rect) const
{
    // Worked out y-up, as the slide reads best that way, and turned into the view's y-down once.
    const double h1 = m_image1Size.height();
    const double h2 = m_image2Size.height();
    const double viewHeight = rect.height();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    // With 16-pixel images in a 16-pixel view, frame 4 puts the before image's top at 4. Frame 20
    // gives y = -12 and puts the after image's top at 12; frame 32 puts it at 0. At frame 16
    // neither is drawn, as the first has just left the view.
    if (m_animationFrame < h1) {
        const double y = -m_animationFrame;
        painter.drawImage(QPointF(0, viewHeight - y - h1), m_image1);
    } else if (m_animationFrame > h1) {
        // The cap at 0 stops the after image from rising past its resting place.
        const double y = std::min(0.0, m_animationFrame - (h1 + h2));
        painter.drawImage(QPointF(0, viewHeight - y - h2), m_image2);
    }
}

ThrobberView* ThrobberView::filmstripThrobberViewWithFrame(const QRect& frame, const QImage& image, QWidget* parent)
{
    std::unique_ptr<ThrobberFilmstripDelegate> delegate = ThrobberFilmstripDelegate::create(image);
    if (!delegate)
        return nullptr;
    return new ThrobberView(frame, std::move(delegate), parent);
}

ThrobberView* ThrobberView::toastThrobberViewWithFrame(const QRect& frame, const QImage& before, const QImage& after,
                                                       QWidget* parent)
{
    return new ThrobberView(frame, std::make_unique<ThrobberToastDelegate>(before, after), parent);
}

ThrobberView::ThrobberView(const QRect& frame, std::unique_ptr<ThrobberFrameDelegate> delegate, QWidget* parent)
    : QWidget(parent), m_delegate(std::move(delegate))
{
    setGeometry(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ThrobberView::~ThrobberView()
{
    // The timer's set does not own its views, so the pointer must be taken out before the view is
    // gone.
    ThrobberTimer::sharedThrobberTimer()->removeThrobber(this);
}

void ThrobberView::animate()
{
    m_delegate->advanceFrame();
    update();
    // Leaving the timer stops further ticks only; the update() above still paints the final frame.
    if (m_delegate->animationIsComplete())
        ThrobberTimer::sharedThrobberTimer()->removeThrobber(this);
}

void ThrobberView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_delegate->drawFrameInRect(painter, rect());
}

void ThrobberView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    checkRegistration();
}

void ThrobberView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    checkRegistration();
}

void ThrobberView::checkRegistration()
{
    ThrobberTimer* timer = ThrobberTimer::sharedThrobberTimer();
    // Testing completion as well keeps a finished toast from rejoining the timer when its tab is
    // shown again.
    if (!isVisible() || m_delegate->animationIsComplete())
        timer->removeThrobber(this);
    else
        timer->addThrobber(this);
}

ThrobberTimer* ThrobberTimer::sharedThrobberTimer()
{
    // Made on first use and kept for the life of the process.
    static ThrobberTimer* shared = new ThrobberTimer;
    return shared;
}

// The thread that first asks for the timer becomes the one that add and remove assert on.
ThrobberTimer::ThrobberTimer() : m_validThread(QThread::currentThread())
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ThrobberTimer::fire);
}

void ThrobberTimer::addThrobber(ThrobberView* view)
{
    Q_ASSERT(QThread::currentThread() == m_validThread);
    // The set ignores a view that is already in it, so repeated show events are harmless.
    m_throbbers.insert(view);
    updateTimer();
}

void ThrobberTimer::removeThrobber(ThrobberView* view)
{
    Q_ASSERT(QThread::currentThread() == m_validThread);
    m_throbbers.remove(view);
    updateTimer();
}

void ThrobberTimer::updateTimer()
{
    const bool wanted = !m_throbbers.isEmpty();
    // Returning early matters when a second view joins: starting a running QTimer again would put
    // off its next tick.
    if (m_timerRunning == wanted)
        return;
    if (wanted)
        m_timer.start();
    else
        m_timer.stop();
    m_timerRunning = wanted;
}

void ThrobberTimer::fire()
{
    // A view may leave the set while it animates.
    const QSet<ThrobberView*> throbbers = m_throbbers;
    for (ThrobberView* view : throbbers) {
        // The loop walks a copy, so the live set is asked whether the view is still registered; a
        // pointer removed earlier in this round may no longer be valid.
        if (m_throbbers.contains(view))
            view->animate();
    }
}
