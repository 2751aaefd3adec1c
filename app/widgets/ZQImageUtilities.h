#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// Image operations used across the app: tinting and layering icons, rotating, resizing,
// encoding and the note icon's two-layer composite. None keeps state.
namespace ZQImageUtilities {

// The colour wherever the image is opaque, with the image's alpha; same size.
QImage zq_tinted(const QImage& image, const QColor& color);
// Every present image stretched over the largest width and the largest height, first to last.
QImage zq_overlaying(const QList<std::optional<QImage>>& images);
// The image turned about its centre on a canvas that holds it whole; none for a null image.
std::optional<QImage> zq_rotated(const QImage& image, double degrees);
// Redrawn at the size in whole pixels (fractions dropped); the image unchanged for a null image
// or a size under one pixel.
QImage zq_resized(const QImage& image, const QSizeF& size);
// Encoded as "PNG", "JPEG" or another format Qt writes; none when it cannot be.
std::optional<QByteArray> zq_data(const QImage& image, const char* format);
inline std::optional<QByteArray> zq_pngData(const QImage& image) { return zq_data(image, "PNG"); }
inline std::optional<QByteArray> zq_jpgData(const QImage& image) { return zq_data(image, "JPEG"); }
bool zq_writePNG(const QImage& image, const QString& path);
// The note icon: the shape filled with the colour, then the shape and the overlay multiplied
// over it, at four times the shape's size (device pixel ratio 4); a null image for a null shape.
QImage zq_colorMaskComposite(const QImage& shape, const QImage& overlay, const QColor& fill);
// The watermark or background picture as "waterAnnotation.png" in the app's data folder: PNG
// when the format reads "png" in any case, JPEG bytes otherwise. True when nothing was written.
bool zq_writeWatermarkImage(const QImage& image, const QString& format);
// The path zq_writeWatermarkImage writes.
QString watermarkImagePath();

}  // namespace ZQImageUtilities
