#pragma once

#include <QColor>
#include <QString>

#include <QByteArray>

#include <array>
#include <optional>

// Colours as hex text, the form in which the settings store keeps user-chosen colours.
// "#RRGGBB" or "#RRGGBBAA"; on input the "#" is optional and case is free, on output the "#" is
// written and the digits are upper case.
namespace ZQColorText {

// White space is trimmed at both ends, once more after a leading "#". Exactly eight characters
// carry their own alpha; any other text gives its low 24 bits as red, green and blue with the
// alpha given. Text that does not read as a hexadecimal number (or needs more than 64 bits)
// reads as 0: black with that alpha, or transparent black for eight characters.
QColor zq_color(const QString& hexString, float alpha);
// Nothing trimmed but one leading "#"; always the low 24 bits, always opaque.
QColor zq_color(const QString& hexString);
// The colour's own components, each × 255 and rounded half away from zero. An invalid colour
// gives black ("#000000", "#00000000").
QString toHexString(const QColor& color, bool includeAlpha);
// Red, green, blue and alpha from 0 to 1; all 0 for an invalid colour.
std::array<double, 4> zq_rgbaComponents(const QColor& color);
// The same colour when every component differs by at most 0.0001; never for an invalid one.
bool zq_colorsMatch(const QColor& a, const QColor& b);
// The colour as stored bytes, and back; none for an invalid colour or bytes that hold none.
std::optional<QByteArray> zq_archivedData(const QColor& color);
std::optional<QColor> zq_unarchivedColor(const QByteArray& data);

}  // namespace ZQColorText
