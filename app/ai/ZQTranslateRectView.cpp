/*
 * Paints one path, built from the widget's bounds and its holes, in a single colour. A resize sets
 * the layer's frame and rebuilds the path; painting then only reads that state.
 */
#include "ai/ZQTranslateRectView.h"

#include <QPainter>
#include <QResizeEvent>

ZQTranslateRectView::ZQTranslateRectView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    updateMask();
}

ZQTranslateRectView::ZQTranslateRectView(const QRect& frame, QWidget* parent) : ZQTranslateRectView(parent)
{
    setGeometry(frame);
}

void ZQTranslateRectView::updateMask()
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(rect()));
    for (const QRectF& hole : holeRect)
        path.addRoundedRect(hole, kHoleCornerRadius, kHoleCornerRadius);
    // The bounds cover a point once and a hole covers it again, so the count of two is even and
    // the hole stays clear. Where two holes overlap the count is three, and that part is filled.
    m_overlay.mask = path;
    update();
}

void ZQTranslateRectView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_overlay.frame = QRectF(rect());
    updateMask();
}

void ZQTranslateRectView::paintEvent(QPaintEvent*)
{
    if (m_overlay.frame.isEmpty() || m_overlay.backgroundColor.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(m_overlay.frame);
    painter.fillPath(m_overlay.mask, m_overlay.backgroundColor);
}
