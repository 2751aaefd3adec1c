/*
 * Shows, fades and hides the overlay with one opacity effect and two single-shot timers.
 * orderFront shows it at the default opacity and may start the fade timer; its timeout runs
 * fadeOut, which animates the opacity to zero and starts the removal timer for the same length,
 * ending in a hide. These steps cancel whatever is pending first, so an old fade cannot hide an
 * overlay that was just shown again.
 */
#include "pdfview/TPDFListViewAnimatedBorderlessWindow.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

// Negative times count as 0, and the rest round to the nearest millisecond: 1.5 gives 1500.
int milliseconds(double seconds)
{
    return int(std::lround(std::max(0.0, seconds) * 1000));
}

}  // namespace

TPDFListViewAnimatedBorderlessWindow::TPDFListViewAnimatedBorderlessWindow(QWidget* parent, const QRect& contentRect)
    : QWidget(parent)
{
    setGeometry(contentRect);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(m_defaultAlphaValue);
    setGraphicsEffect(m_opacity);
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setSingleShot(true);
    connect(m_fadeTimer, &QTimer::timeout, this, &TPDFListViewAnimatedBorderlessWindow::fadeOut);
    m_removeTimer = new QTimer(this);
    m_removeTimer->setSingleShot(true);
    connect(m_removeTimer, &QTimer::timeout, this, &TPDFListViewAnimatedBorderlessWindow::remove);
    hide();
}

TPDFListViewAnimatedBorderlessWindow::~TPDFListViewAnimatedBorderlessWindow()
{
    cancelPending();
}

double TPDFListViewAnimatedBorderlessWindow::alphaValue() const
{
    return m_opacity->opacity();
}

bool TPDFListViewAnimatedBorderlessWindow::isFading() const
{
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void TPDFListViewAnimatedBorderlessWindow::setAlphaValue(double alpha)
{
    m_opacity->setOpacity(alpha);
}

void TPDFListViewAnimatedBorderlessWindow::cancelPending()
{
    m_fadeTimer->stop();
    m_removeTimer->stop();
    if (m_fade) {
        m_fade->stop();
        // Stopping does not delete the animation, so it is deleted here, and the QPointer m_fade
        // then reads null.
        delete m_fade;
    }
}

void TPDFListViewAnimatedBorderlessWindow::orderFront()
{
    cancelPending();
    setAlphaValue(m_defaultAlphaValue);
    show();
    raise();
    if (m_autoHideTimeInterval > 0)
        m_fadeTimer->start(milliseconds(m_autoHideTimeInterval));
}

void TPDFListViewAnimatedBorderlessWindow::orderOut()
{
    cancelPending();
    hide();
    // Reset after hiding, so a half-faded picture does not flash up at full strength.
    setAlphaValue(m_defaultAlphaValue);
}

void TPDFListViewAnimatedBorderlessWindow::fadeOut()
{
    cancelPending();
    setAlphaValue(m_defaultAlphaValue);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(milliseconds(m_fadeOutDuration));
    m_fade->setStartValue(m_defaultAlphaValue);
    m_fade->setEndValue(0.0);
    m_fade->start();
    m_removeTimer->start(milliseconds(m_fadeOutDuration));
}
