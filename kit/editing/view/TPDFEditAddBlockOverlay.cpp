/*
 * Paints one page-space rectangle over its parent: setBlockRect stores the rectangle with its
 * transform and asks for a repaint, and paintEvent maps and fills it.
 */
#include "editing/view/TPDFEditAddBlockOverlay.h"

#include <QPainter>

TPDFEditAddBlockOverlay::TPDFEditAddBlockOverlay(QWidget* parent, const QColor& fill)
    : QWidget(parent), m_fill(fill.isValid() ? fill : QColor::fromRgbF(100 / 255.0, 149 / 255.0, 237 / 255.0, 0.4))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent)
        setGeometry(parent->rect());
    raise();
}

void TPDFEditAddBlockOverlay::setBlockRect(const QRectF& rect, const QTransform& toWidget)
{
    const QRectF before = m_toWidget.mapRect(m_rect);
    m_rect = rect;
    m_toWidget = toWidget;
    // The old and new places are joined so a shrinking block leaves no stale pixels; 2 extra
    // pixels cover the antialiased edges.
    update(before.united(m_toWidget.mapRect(m_rect)).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void TPDFEditAddBlockOverlay::paintEvent(QPaintEvent*)
{
    if (m_rect.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(m_toWidget.mapRect(m_rect), m_fill);
}
