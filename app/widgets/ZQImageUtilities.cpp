/*
 * Draws, encodes and stores QImages with Qt's painter and image writers. Tinting and layering are
 * handed to ZQToolbarImages; rotating, resizing and the note composite paint onto a premultiplied
 * canvas cleared to transparent first. Both file writers encode the whole image in memory through
 * zq_data before they open a file, so an image that cannot be encoded touches nothing on disk. The
 * watermark writer takes its path from watermarkImagePath, which a reader of that picture can call
 * too.
 */
#include "ZQImageUtilities.h"

#include "shell/ZQDataManager.h"
#include "widgets/ZQToolbarImages.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace ZQImageUtilities {

QImage zq_tinted(const QImage& image, const QColor& color)
{
    if (const std::optional<QImage> result = ZQToolbarImages::tinted(image, color))
        return *result;
    return QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
}

QImage zq_overlaying(const QList<std::optional<QImage>>& images)
{
    if (const std::optional<QImage> result = ZQToolbarImages::overlaying(images))
        return *result;
    // A 0 × 0 QImage is a null one, so callers can test the result with isNull.
    return QImage(0, 0, QImage::Format_ARGB32_Premultiplied);
}

std::optional<QImage> zq_rotated(const QImage& image, double degrees)
{
    if (image.isNull())
        return std::nullopt;
    const double r = degrees * M_PI / 180.0;
    const double w = image.width();
    const double h = image.height();
    // The sides of the upright box around the turned image: 100 × 50 at 45 degrees needs 106.07
    // each way, so 107 pixels. At 90 degrees the cosine comes out near 6e-17 rather than 0, and
    // ceil alone would make 50 into 51.
    const double canvasW = std::abs(std::sin(r)) * h + std::abs(std::cos(r)) * w;
    const double canvasH = std::abs(std::cos(r)) * h + std::abs(std::sin(r)) * w;
    // Within the rounding of the sine and cosine: 90 degrees swaps the sides exactly.
    QImage result(std::max(1, static_cast<int>(std::ceil(canvasW - 1e-6))),
                  std::max(1, static_cast<int>(std::ceil(canvasH - 1e-6))), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Read from the last transform up: the image's centre moves to the origin, the turn happens
    // there, and the result moves to the centre of the canvas.
    painter.translate(result.width() / 2.0, result.height() / 2.0);
    // The page space turns counter-clockwise for a positive angle; the screen's y runs down.
    painter.rotate(-degrees);
    painter.translate(-w / 2, -h / 2);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), image);
    return result;
}

QImage zq_resized(const QImage& image, const QSizeF& size)
{
    // Infinity and NaN are turned away first, because casting them to int is undefined.
    if (image.isNull() || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return image;
    const int w = static_cast<int>(size.width());
    const int h = static_cast<int>(size.height());
    if (w < 1 || h < 1)
        return image;
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(result.rect(), image);
    return result;
}

std::optional<QByteArray> zq_data(const QImage& image, const char* format)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha: see-through pixels go on white, not black.
    const bool opaqueFormat = qstricmp(format, "JPEG") == 0 || qstricmp(format, "JPG") == 0;
    QImage source = image;
    if (opaqueFormat && image.hasAlphaChannel()) {
        source = QImage(image.size(), QImage::Format_RGB32);
        source.fill(Qt::white);
        QPainter(&source).drawImage(0, 0, image);
    }
    if (!source.save(&buffer, format))
        return std::nullopt;
    return bytes;
}

bool zq_writePNG(const QImage& image, const QString& path)
{
    const std::optional<QByteArray> bytes = zq_pngData(image);
    if (!bytes || path.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write leaves an earlier file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit();
}

QImage zq_colorMaskComposite(const QImage& shape, const QImage& overlay, const QColor& fill)
{
    if (shape.isNull())
        return QImage();
    const QSize size = shape.size() * 4;
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect all(QPoint(0, 0), size);
    // The fill, clipped to the shape's coverage.
    QImage mask = zq_tinted(shape, fill);
    painter.drawImage(all, mask);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(all, shape);
    if (!overlay.isNull())
        painter.drawImage(all, overlay);
    painter.end();
    // Set after painting: with the ratio in place a painter would scale its coordinates by 4. A 16
    // × 16 shape gives 64 × 64 pixels that still lay out as 16 × 16.
    result.setDevicePixelRatio(4);
    return result;
}

QString watermarkImagePath()
{
    const QString folder = ZQDataManager::appSupportFolderURL(true).toLocalFile();
    // An empty folder must not reach QDir, which would read it as the current directory.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("waterAnnotation.png"));
}

bool zq_writeWatermarkImage(const QImage& image, const QString& format)
{
    const bool png = format.toLower() == QLatin1String("png");
    const std::optional<QByteArray> bytes = zq_data(image, png ? "PNG" : "JPEG");
    const QString path = watermarkImagePath();
    if (!bytes || path.isEmpty())
        return true;
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit();
    // The sense is the reverse of zq_writePNG: false here means the file is in place.
    return !written;
}

}  // namespace ZQImageUtilities
