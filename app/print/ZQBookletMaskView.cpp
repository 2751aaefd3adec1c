/*
 * Draws a turning spinner over its parent and takes the mouse events that land on it. A timer
 * started in the constructor steps the angle on and asks for a repaint of the spinner's square;
 * paintEvent then draws the wheel anew from that angle.
 */
#include "print/ZQBookletMaskView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

ZQBookletMaskView::ZQBookletMaskView(const QSize& size, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQBookletMaskView"));
    setGeometry(0, 0, size.width(), size.height());
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // Worked out once from `size`: 400 by 300 puts the corner at (184, 134).
    m_indicator = QRect((size.width() - 32) / 2, (size.height() - 32) / 2, 32, 32);
    m_timer = new QTimer(this);
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // One step equals the gap between two spokes, so the spokes seem to stand still while the
        // shading moves round, a full turn in about 480 ms.
        m_angle = (m_angle + 30) % 360;
        update(m_indicator);
    });
    m_timer->start();
}

bool ZQBookletMaskView::isSpinning() const
{
    return m_timer->isActive();
}

void ZQBookletMaskView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Twelve spokes, the leading one darkest.
    const QPointF centre = QRectF(m_indicator).center();
    for (int spoke = 0; spoke < 12; ++spoke) {
        painter.save();
        painter.translate(centre);
        painter.rotate(m_angle + spoke * 30);
        QColor colour = palette().color(QPalette::WindowText);
        colour.setAlphaF(0.15 + 0.85 * spoke / 11.0);
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -8), QPointF(0, -14));
        painter.restore();
    }
}

void ZQBookletMaskView::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps Qt from passing the event on to the parent.
    event->accept();
}

void ZQBookletMaskView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ZQBookletMaskView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
