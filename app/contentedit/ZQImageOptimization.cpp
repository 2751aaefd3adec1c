/*
 * Turns an image into JPEG data that fits a pixel box and aims at a byte limit, and can put the
 * result in a new temporary file. The path version reads the picture and leaves the work to
 * compressedImageData(); failure comes back as an empty optional or an empty path.
 */
#include "contentedit/ZQImageOptimization.h"

#include "document/TPDFTemporaryFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

std::optional<QByteArray> jpegOf(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return data;
}

// JPEG keeps no transparency: what shows through is white, as on a page.
QImage onWhite(const QImage& image, QSize size)
{
    QImage flat(size, QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return flat;
}

}  // namespace

std::optional<QByteArray> ZQImageOptimization::compressedImageData(const QImage& image, QSize box, qint64 byteLimit)
{
    if (image.isNull() || box.isEmpty())
        return std::nullopt;
    // A picture that already fits the box keeps its size and is not enlarged.
    QSize size = image.size();
    if (size.width() > box.width() || size.height() > box.height())
        size = size.scaled(box, Qt::KeepAspectRatio);
    // Lower quality first, then a smaller picture: each round makes less data, and the sizes
    // end at a few pixels, so the loop ends.
    static constexpr int kQualities[] = {95, 85, 75, 60, 45, 30};
    std::optional<QByteArray> data;
    while (true) {
        // Each round draws from the original, so scaling losses don't add up. A very thin picture
        // can scale to a side of 0, hence the minimum of 1 pixel.
        const QImage flat = onWhite(image, size.expandedTo(QSize(1, 1)));
        for (const int quality : kQualities) {
            data = jpegOf(flat, quality);
            if (!data)
                return std::nullopt;
            // Without a limit the first result, at quality 95, is returned.
            if (byteLimit <= 0 || data->size() <= byteLimit)
                return data;
        }
        // The last attempt is returned even when it is still over the limit.
        if (size.width() <= 16 || size.height() <= 16)
            return data;
        // 1000 by 800 becomes 750 by 600.
        size = QSize(size.width() * 3 / 4, size.height() * 3 / 4);
    }
}

QString ZQImageOptimization::optimizedImagePath(const QString& path, QSize box, qint64 byteLimit)
{
    QImageReader reader(path);
    // Turns the picture as its stored orientation asks, since the pixels are redrawn.
    reader.setAutoTransform(true);
    const std::optional<QByteArray> data = compressedImageData(reader.read(), box, byteLimit);
    if (!data)
        return {};
    const QString target = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".jpg"));
    if (target.isEmpty())
        return {};
    QFile file(target);
    // A short write or failed flush removes the file, so no partial JPEG remains.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*data) != data->size() || !file.flush()) {
        file.close();
        QFile::remove(target);
        return {};
    }
    return target;
}
