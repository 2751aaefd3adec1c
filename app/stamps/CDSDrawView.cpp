/*
 * Turns pointer strokes into a signature picture cut to its ink. strokeBegan and strokeMoved feed
 * points to the smoother, whose curves are gathered in m_bezierPath, and signatureImage strokes
 * that path onto a transparent image. m_isInView marks a fresh start: a press or leaving the pad
 * sets it, and the next full window of points clears it.
 */
#include "stamps/CDSDrawView.h"

#include <QKeyEvent>
#include <QPainter>

CDSDrawView::CDSDrawView(QWidget* parent) : ZQSignaturePad(parent) {}

void CDSDrawView::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class paints, since a widget takes one
        // active painter at a time.
        QPainter painter(this);
        painter.setPen(QColor(0, 0, 0, 13));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    ZQSignaturePad::paintEvent(event);
}

QPainterPath CDSDrawView::drawBezierPath() const
{
    // With a stroke radius of 2 and ink starting at x = 30 the shift is 2 - 30 = -28, so the ink
    // starts at 2 and the outer half of the pen still fits.
    const double line = 2 * strokeRadius();
    const QRectF box = m_bezierPath.boundingRect();
    return m_bezierPath.translated(line * 0.5 - box.x(), line * 0.5 - box.y());
}

void CDSDrawView::clearImage()
{
    setDrawImage(std::nullopt);
    m_bezierPath = QPainterPath();
    update();
}

std::optional<QImage> CDSDrawView::signatureImage() const
{
    if (m_bezierPath.elementCount() == 0)
        return std::nullopt;
    const double line = 2 * strokeRadius();
    const QRectF box = m_bezierPath.boundingRect();
    const QSize size(qMax(1, qRound(box.width() + line)), qMax(1, qRound(box.height() + line)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    strokeInto(painter, drawBezierPath(), drawColor(), strokeRadius());
    return image;
}

void CDSDrawView::strokeBegan(QPointF p)
{
    if (!rect().contains(p.toPoint()))
        return;
    m_isInView = true;
    m_smoother.start(p);
}

void CDSDrawView::strokeMoved(QPointF p)
{
    if (!QRectF(rect()).contains(p)) {
        m_isInView = true;
        m_smoother.shift();
        update();
        return;
    }
    const bool restarting = m_isInView;
    // Three points are waiting, so this one completes a window; the flag is cleared afterwards so
    // that the following window can draw.
    if (m_smoother.count() == 3) {
        if (const auto curve = m_smoother.add(p, !restarting))
            appendCurve(*curve);
        m_isInView = false;
        update();
        return;
    }
    m_smoother.add(p);
}

bool CDSDrawView::keyEndsTouchMode(const QKeyEvent& event) const { return event.key() == Qt::Key_Escape; }

void CDSDrawView::touchModeFinishedByKey()
{
    if (drawViewDidFinishTouchMode)
        drawViewDidFinishTouchMode(this);
}
