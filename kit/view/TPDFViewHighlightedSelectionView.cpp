/*
 * Paints a filled, outlined box over its whole widget area; the selection it holds is for callers
 * to read and plays no part in the painting.
 */
#include "view/TPDFViewHighlightedSelectionView.h"

#include "text/TPDFSelection.h"

#include <QPainter>

TPDFViewHighlightedSelectionView::TPDFViewHighlightedSelectionView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPDFViewHighlightedSelectionView::setHighlightedSelection(const std::shared_ptr<TPDFSelection>& selection)
{
    m_highlightedSelection = selection ? selection->copy() : nullptr;
}

void TPDFViewHighlightedSelectionView::setColors(const QColor& fill, const QColor& border)
{
    m_fill = fill;
    m_border = border;
    update();
}

void TPDFViewHighlightedSelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel line inside the widget: at 10 by 10 it runs from
    // 0.5 to 9.5.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
