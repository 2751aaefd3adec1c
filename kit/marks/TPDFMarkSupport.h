#pragma once

#include <QColor>
#include <QImage>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

struct VTQBitmap;

// What the mark classes share: the engine's angle convention, colours and the pictures handed
// to the engine.
namespace tpdf::marks {

// The engine keeps angles in radians, clockwise; the kit speaks whole degrees, counter-clockwise.
float engineRadians(double degrees);
double kitDegrees(float radians);

// Red, green and blue of the colour in device RGB, 0 to 1.
void deviceRGB(const QColor& color, float rgb[3]);
// The same as whole numbers 0 to 255 (each component times 255, truncated).
void deviceRGB255(const QColor& color, uint32_t rgb[3]);

// The picture's pixels as an engine bitmap of blue, green, red and straight alpha (the engine
// premultiplies them itself); null for an empty picture. Freed with VTQPDFBitmap_Destroy.
VTQBitmap* pictureBitmap(const QImage& image);

// Text the engine keeps as UTF-8; none when it keeps none (or, with `emptyIsNone`, an empty one).
std::optional<QString> engineText(const char* text, bool emptyIsNone = false);

// Runs the task on the engine queue and waits for it.
void onEngine(const std::function<void()>& task);

}  // namespace tpdf::marks
