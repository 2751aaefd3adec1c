#pragma once

#include <QColor>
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
};
