/*
 * Recolours an image through alpha composition and converts images to one shared pixel layout;
 * both results keep the source's device pixel ratio.
 */
#include "ImageTinting.h"

#include <QPainter>

std::optional<QImage> filled(const QImage& image, const QColor& color)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return std::nullopt;
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(color);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.setOpacity(1.0);
    // The painter counts in logical units because the result carries the image's ratio: 40 pixels
    // at ratio 2 are drawn over 20 units, so pixels map one to one.
    painter.drawImage(QRectF(QPointF(0, 0), image.deviceIndependentSize()), image);
    painter.end();
    return result;
}

QImage pixmapReady(QImage image)
{
    if (image.isNull())
        return image;
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() == format)
        return image;
    QImage converted = image.convertToFormat(format);
    converted.setDevicePixelRatio(image.devicePixelRatio());
    return converted;
}
