/*
 * Converts angles, colours, pictures and text between Qt and the engine for the mark classes, and
 * gives them one way to run a task on the engine queue and wait for it.
 */
#include "marks/TPDFMarkSupport.h"

#include "queues/CTaskQueueManager.h"

#include "core/page/VTQPDFBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tpdf::marks {

// The minus sign turns the direction round: 90 degrees become about -1.5708.
float engineRadians(double degrees) { return float(degrees * -std::numbers::pi / 180.0); }

// Rounding removes the float error of the round trip, so -1.5708 gives exactly 90.
double kitDegrees(float radians) { return std::round(double(radians) * -180.0 / std::numbers::pi); }

void deviceRGB(const QColor& color, float rgb[3])
{
    const QColor c = color.toRgb();
    rgb[0] = float(c.redF());
    rgb[1] = float(c.greenF());
    rgb[2] = float(c.blueF());
}

void deviceRGB255(const QColor& color, uint32_t rgb[3])
{
    float unit[3];
    deviceRGB(color, unit);
    // Truncated, not rounded: 0.5 times 255 is 127.5 and gives 127.
    for (int i = 0; i < 3; ++i)
        rgb[i] = uint32_t(std::clamp(int(unit[i] * 255), 0, 255));
}

VTQBitmap* pictureBitmap(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    // Straight alpha: the engine multiplies the colour by alpha when it builds the image.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    VTQBitmap* bitmap = VTQPDFBitmap_Create(pixels.width(), pixels.height(), VTQPDFBitmap_Argb);
    if (!bitmap)
        return nullptr;
    const size_t row = size_t(pixels.width()) * 4;
    // Copied row by row, because the bitmap's stride may differ from the image's.
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(bitmap->buffer + size_t(y) * size_t(bitmap->stride), pixels.constScanLine(y), row);
    return bitmap;
}

std::optional<QString> engineText(const char* text, bool emptyIsNone)
{
    if (!text || (emptyIsNone && !*text))
        return std::nullopt;
    return QString::fromUtf8(text);
}

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

}  // namespace tpdf::marks
