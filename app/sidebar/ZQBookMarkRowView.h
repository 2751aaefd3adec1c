#pragma once

#include "search/ZQTableViews.h"

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

// A list row whose selection is a plain fill in a colour the owner sets; without one it draws the
// list's usual selection, and with the selection highlight off none.
class ZQBookMarkRowView : public ZQTableRowView {
public:
    std::optional<QColor> selectionColor;
    bool selectionHighlightNone = false;
    // `bounds` is the row's, `dirty` the part to draw.
    void drawSelectionInRect(QPainter& painter, const QRectF& bounds, const QRectF& dirty) const;
};
