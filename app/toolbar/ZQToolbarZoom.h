#pragma once

#include <QString>

// The zoom steps of the main toolbar's zoom select. The field's text is read as a single-precision
// percentage and widened to double only where the steps need it, so that 310% reduces to 210%.
namespace ZQToolbarZoom {
// The number a C float prefix of the text gives, as a string's float value reads it: leading
// white space skipped, reading stops at the first character that cannot continue a decimal
// number, 0 when nothing can be read ("100%" is 100). The point is "." or the user's locale's.
float leadingFloat(const QString& text);
// The field's text over 100, in single precision.
float fieldScale(const QString& text);
double reducedScale(float v);
double addedScale(float v);
// The field's text for a scale: the percentage rounded as "%.0f" rounds, in the user's locale,
// followed by "%".
QString scaleText(double scale);
}  // namespace ZQToolbarZoom
