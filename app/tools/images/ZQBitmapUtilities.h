#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <functional>

// Bitmap helpers: the content rectangle of a rendered page, erasing, and drawn bitmaps at a
// backing scale.
namespace ZQBitmapUtilities {

// The rectangle, in pixels with the origin at the bottom left, that holds what differs from the
// background (the pixel at (2, 2)); specks of four pixels or fewer do not count. The zero
// rectangle for an image under 5 pixels high or with nothing on it.
QRect foregroundRect(const QImage& image);
// Every byte of the image zeroed.
void clear(QImage& image);
// A bitmap of (size × scale) pixels, fractions dropped, that reports `size` in points (its device
// pixel ratio is the scale); the handler draws into (0, 0, width, height) in points.
QImage imageRepWithSize(const QSizeF& size, qreal scale, const std::function<void(QPainter&, const QRectF&)>& draw);

}  // namespace ZQBitmapUtilities
