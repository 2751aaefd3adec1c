/*
 * Draws a scroll bar knob whose visibility is the opacity of one graphics effect. Scrolling and
 * values set from code meet in setFloatValue, which fades the knob in and restarts the delay
 * timer; the timer running out, or the pointer leaving, ends in fadeOut. Both directions use
 * animateTo, which keeps one fade at a time, while a pointer move skips the animation and sets
 * full opacity directly.
 */
#include "ZQToolSetScroller.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOptionSlider>

ZQToolSetScroller::ZQToolSetScroller(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(1);
    setGraphicsEffect(m_effect);
    // Without tracking, mouseMoveEvent would arrive only while a button is held.
    setMouseTracking(true);
    m_fadeOutTimer.setSingleShot(true);
    m_fadeOutTimer.setInterval(kFadeOutDelayMs);
    connect(&m_fadeOutTimer, &QTimer::timeout, this, &ZQToolSetScroller::fadeOut);
    // Scrolling moves the knob through the same path as a value set from code.
    connect(this, &QAbstractSlider::valueChanged, this, [this](int value) { setFloatValue(value); });
}

double ZQToolSetScroller::opacity() const { return m_effect->opacity(); }

void ZQToolSetScroller::animateTo(double opacity, int durationMs)
{
    // Two running fades would both write the opacity. The new one starts from the current value,
    // so a fade interrupted at 0.4 goes on from 0.4 without a jump.
    if (m_fade)
        m_fade->stop();
    auto* fade = new QPropertyAnimation(m_effect, "opacity", this);
    fade->setDuration(durationMs);
    fade->setStartValue(m_effect->opacity());
    fade->setEndValue(opacity);
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZQToolSetScroller::setFloatValue(int value)
{
    if (this->value() != value) {
        setValue(value);  // comes back here through valueChanged
        return;
    }
    animateTo(1, kFadeInMs);
    // Starting a running timer restarts it: scrolls at 0 and 1000 ms give one fade-out at 2500 ms.
    m_fadeOutTimer.start();
}

void ZQToolSetScroller::fadeOut()
{
    // leaveEvent comes here directly, so a timer still pending would start a second fade-out
    // later.
    m_fadeOutTimer.stop();
    animateTo(0, kFadeOutMs);
}

bool ZQToolSetScroller::isCompatibleWithOverlayScrollers(const QMetaObject& meta)
{
    return &meta == &ZQToolSetScroller::staticMetaObject;
}

void ZQToolSetScroller::paintEvent(QPaintEvent*)
{
    // The knob alone: no slot, no arrows.
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (knob.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.35);
    painter.setBrush(color);
    // A 12 by 60 knob becomes 8 by 56 with radius 4, which makes its ends half circles.
    const QRectF inset = QRectF(knob).adjusted(2, 2, -2, -2);
    const double radius = std::min(inset.width(), inset.height()) / 2;
    painter.drawRoundedRect(inset, radius, radius);
}

void ZQToolSetScroller::enterEvent(QEnterEvent* event)
{
    QScrollBar::enterEvent(event);
    animateTo(1, kFadeInMs);
    m_fadeOutTimer.stop();
}

void ZQToolSetScroller::leaveEvent(QEvent* event)
{
    QScrollBar::leaveEvent(event);
    fadeOut();
}

void ZQToolSetScroller::mouseMoveEvent(QMouseEvent* event)
{
    QScrollBar::mouseMoveEvent(event);
    // A fade left running would overwrite the full opacity on its next step.
    if (m_fade)
        m_fade->stop();
    m_effect->setOpacity(1);
}
