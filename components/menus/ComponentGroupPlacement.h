#pragma once

#include "ComponentMenuitemProperty.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where pop-up lists go, in global desktop coordinates (y down). Pure functions.
namespace GroupPlacement {

// The list's top-left corner before the screen edges are considered: under the anchor (its
// left edges aligned) or above it.
QPointF originForAnchor(const QRectF& anchor, bool below, qreal height);
// A list whose bottom-left corner sits at `point`, a point of the window whose top-left
// corner is at `windowOrigin` (global), or a global point when there is no window.
QPointF originForPoint(const QPointF& point, const std::optional<QPointF>& windowOrigin, qreal height);
// The final frame: the list is widened to its widest entry, then moved left by the right
// edge (keeping a 10 margin), up by the bottom edge and down by the top edge, so that it
// stays inside the visible area whenever it fits.
QRectF listFrame(const QPointF& origin, const QSizeF& size, qreal widestEntry, const QRectF& area);
// A sub-list beside its row: right of it with their tops level, left of it when it would run
// past the right edge of the area; kept inside the area vertically.
QRectF subListFrame(const QRectF& row, const QSizeF& size, qreal widestEntry, const QRectF& area);

// Widest entry of a list, after resolving every entry's style.
qreal widestEntry(const MenuItems& items);
// The size of a sub-list of these entries: at least 160 wide, 8 plus the height of every row.
QSizeF subListSize(const MenuItems& items);

}  // namespace GroupPlacement
