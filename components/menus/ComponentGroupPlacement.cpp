#include "ComponentGroupPlacement.h"

#include "theme/ComponentLibrary.h"

namespace GroupPlacement {

namespace {
constexpr qreal kRightMargin = 10;
constexpr qreal kSubListMinimumWidth = 160;

qreal keptInside(qreal start, qreal length, qreal areaStart, qreal areaEnd)
{
    if (start + length > areaEnd)
        start = areaEnd - length;
    return qMax(start, areaStart);
}
}  // namespace

QPointF originForAnchor(const QRectF& anchor, bool below, qreal height)
{
    return below ? QPointF(anchor.left(), anchor.bottom()) : QPointF(anchor.left(), anchor.top() - height);
}

QPointF originForPoint(const QPointF& point, const std::optional<QPointF>& windowOrigin, qreal height)
{
    const QPointF global = point + windowOrigin.value_or(QPointF());
    return QPointF(global.x(), global.y() - height);
}

QRectF listFrame(const QPointF& origin, const QSizeF& size, qreal widestEntry, const QRectF& area)
{
    const qreal width = qMax(size.width(), widestEntry);
    qreal x = origin.x();
    if (x + width > area.right())
        x = area.right() - width - kRightMargin;
    x = qMax(x, area.left());
    const qreal y = keptInside(origin.y(), size.height(), area.top(), area.bottom());
    return QRectF(x, y, width, size.height());
}

QRectF subListFrame(const QRectF& row, const QSizeF& size, qreal widestEntry, const QRectF& area)
{
    const qreal width = qMax(size.width(), widestEntry);
    qreal x = row.right();
    if (x + width > area.right())
        x = row.left() - width;
    x = qMax(x, area.left());
    const qreal y = keptInside(row.top(), size.height(), area.top(), area.bottom());
    return QRectF(x, y, width, size.height());
}

qreal widestEntry(const MenuItems& items)
{
    qreal widest = 0;
    for (const auto& entry : items) {
        ComponentLibrary::shared()->configMenuItemComponent(*entry);
        widest = qMax(widest, entry->propertyInfo->viewWidth);
    }
    return widest;
}

QSizeF subListSize(const MenuItems& items) { return menuListSize(items, kSubListMinimumWidth); }

}  // namespace GroupPlacement
