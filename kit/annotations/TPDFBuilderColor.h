#pragma once

#include <QColor>

#include <optional>

// A colour as the engine's builders take it: components and alpha, or none and -1.
struct BuilderColor {
    explicit BuilderColor(const std::optional<QColor>& color)
    {
        if (!color)
            return;
        const QColor rgb = color->toRgb();
        components[0] = float(rgb.redF());
        components[1] = float(rgb.greenF());
        components[2] = float(rgb.blueF());
        alpha = float(rgb.alphaF());
        given = true;
    }
    float* values() { return given ? components : nullptr; }

    float components[3] = {0, 0, 0};
    float alpha = -1.0f;
    bool given = false;
};
