#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <optional>

// Drop shadow and rounded background of a floating surface. Offsets are y-up, as the theme
// gives them: a negative height puts the shadow below the surface.
class ComponentShadowInfo {
public:
    std::optional<QColor> shadowColor;
    std::optional<QSizeF> shadowOffset;
    std::optional<qreal> shadowBlurRadius;
    std::optional<qreal> cornerRadius;
    std::optional<QColor> color;

    // The offset for drawing in a widget, where y grows downwards.
    QPointF screenOffset() const
    {
        const QSizeF offset = shadowOffset.value_or(QSizeF(0, 0));
        return QPointF(offset.width(), -offset.height());
    }
};
