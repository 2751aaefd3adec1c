/*
 * Turns text, picture files and images into the plain bytes the kit passes on. A JPEG file is
 * either returned byte for byte or refused with an empty array. An image's pixels are copied
 * straight when they already are 32-bit words with alpha first, and are otherwise painted into a
 * new buffer of that layout.
 */
#include "document/TPDFKitUtilities.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QUuid>

QByteArray nimbraKit_UTF8String(const QString& text) { return text.toUtf8(); }

QString randomImageName() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

QByteArray nimbraKit_ownJPEGBytes(const QString& path)
{
    QImageReader reader(path);
    if (reader.format() != "jpeg" || reader.transformation() != QImageIOHandler::TransformationNone ||
        !reader.canRead())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Tests the very bytes that are returned, since the file was opened a second time after the
    // reader looked at it.
    return bytes.startsWith("\xFF\xD8\xFF") ? bytes : QByteArray();
}

std::optional<TPDFPixelBuffer> pixelARGBBytes(const QImage& image)
{
    if (image.isNull() || !image.hasAlphaChannel() || image.format() == QImage::Format_Alpha8)
        return std::nullopt;

    TPDFPixelBuffer buffer;
    buffer.width = image.width();
    buffer.height = image.height();
    const QImage::Format format = image.format();
    if (format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied) {
        // Alpha first with eight bits a component: the image's own words, as they are.
        buffer.bytes = QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        buffer.bytesPerRow = image.bytesPerLine();
        return buffer;
    }

    const qsizetype rowBytes = qsizetype(buffer.width) * 4;
    buffer.bytes = QByteArray(rowBytes * buffer.height, '\0');
    // The target only borrows the buffer's memory, so painting fills the bytes that are returned.
    // They start as zeros, fully transparent, so drawing over them leaves just the image.
    QImage target(reinterpret_cast<uchar*>(buffer.bytes.data()), buffer.width, buffer.height, rowBytes,
                  QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, image);
    }
    buffer.bytesPerRow = rowBytes;
    buffer.redrawn = true;
    return buffer;
}
