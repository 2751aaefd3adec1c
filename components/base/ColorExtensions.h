#pragma once

#include <QColor>
#include <QString>

#include <array>

// Colour conversions used by the colour pickers and the application.
namespace ColorExtensions {

// "#RRGGBB" (alpha from the argument) or "#RRGGBBAA"; text that is no hex number reads as 0.
QColor w_initWithHex(const QString& hex, float alpha);
QString colorToHexString(const QColor& color, bool alpha);
QColor randomColor();

// Colour spaces a colour can be converted into.
enum class ColorSpace { sRGB, deviceGray };
// Red, green, blue and alpha of the colour in that space; four zeros when it cannot be
// converted (an RGB result is not to be had in a grey space).
std::array<qreal, 4> getRGBAComponents(const QColor& color, ColorSpace space);
qreal getRedComponent(const QColor& color, ColorSpace space);
qreal getGreenComponent(const QColor& color, ColorSpace space);
qreal getBlueComponent(const QColor& color, ColorSpace space);
qreal getAlphaComponent(const QColor& color, ColorSpace space);

}  // namespace ColorExtensions
