/*
 * Draws the caret in a see-through child widget; the setters only store, so a change of position,
 * colour or visibility shows after redraw is called.
 */
#include "editing/view/TPDFCurorLayer.h"

#include <QPainter>
#include <QPen>

#include <cmath>

TPDFCurorLayer::TPDFCurorLayer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

QRect TPDFCurorLayer::caretRect() const
{
    const QPointF high(std::round(m_highPoint.x()), std::round(m_highPoint.y()));
    const QPointF low(std::round(m_lowPoint.x()), std::round(m_lowPoint.y()));
    // Leaves room for the 2-pixel pen: ends (10.4, 5) and (10.4, 20) round to x 10 and give
    // QRect(9, 4, 2, 17).
    return QRectF(high, low).normalized().adjusted(-1, -1, 1, 1).toAlignedRect();
}

void TPDFCurorLayer::redraw()
{
    // The old rectangle is included so that a moved caret leaves no trace.
    update(m_drawnRect.united(caretRect()));
    m_drawnRect = caretRect();
}

void TPDFCurorLayer::drawInContext(QPainter* painter) const
{
    if (!m_isCursorVisible)
        return;
    const QPointF high(std::round(m_highPoint.x()), std::round(m_highPoint.y()));
    const QPointF low(std::round(m_lowPoint.x()), std::round(m_lowPoint.y()));
    painter->setPen(QPen(m_cursorColor, 2));
    painter->drawLine(high, low);
}

void TPDFCurorLayer::paintEvent(QPaintEvent*)
{
    // Counts hidden phases too.
    ++m_paintCount;
    QPainter painter(this);
    drawInContext(&painter);
}
