#include "sidebar/ZQBookMarkRowView.h"

#include <QPainter>

void ZQBookMarkRowView::drawSelectionInRect(QPainter& painter, const QRectF& bounds, const QRectF& dirty) const
{
    // With the highlight off, a row draws no selection at all.
    if (selectionHighlightNone)
        return;
    if (selectionColor)
        painter.fillRect(dirty, *selectionColor);
    else
        drawSelection(painter, bounds);
}
