/*
 * Draws template previews in page coordinates, with y up, and saves them as PNG. beginYUp flips
 * the whole painter, which would mirror pictures and text, so the two upright functions flip back
 * locally between save and restore and leave the caller's coordinates unchanged.
 */
#include "tools/marks/ZQMarkPreview.h"

#include <QBuffer>
#include <QSaveFile>

namespace ZQMarkPreview {

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // 72 dots per inch over 0.0254 metres per inch is 2834.6, rounded to 2835.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
}

void beginYUp(QPainter& painter, QImage& canvas)
{
    painter.begin(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(0, canvas.height());
    painter.scale(1, -1);
}

void turnClockwise(QPainter& painter, QPointF centre, double degrees)
{
    // With y up a positive angle turns counter-clockwise as seen.
    painter.translate(centre);
    painter.rotate(-degrees);
    painter.translate(-centre);
}

namespace {

void upright(QPainter& painter, const QRectF& rect)
{
    // The origin moves to the upper edge as seen, which is the larger y: with top 10 and height
    // 20, local 0 falls on 30 and local 20 on 10.
    painter.translate(rect.left(), rect.top() + rect.height());
    painter.scale(1, -1);
}

}  // namespace

void drawImageUpright(QPainter& painter, const QRectF& rect, const QImage& image)
{
    painter.save();
    upright(painter, rect);
    painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    painter.restore();
}

void drawTextUpright(QPainter& painter, const QRectF& rect, const QString& text)
{
    painter.save();
    upright(painter, rect);
    painter.drawText(QRectF(0, 0, rect.width(), rect.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    painter.restore();
}

bool writePng(const QImage& image, const QString& path)
{
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means a failed encoding never opens the target file.
    if (!image.save(&buffer, "PNG"))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        file.error() != QFileDevice::NoError)
        return false;
    return file.commit();
}

}  // namespace ZQMarkPreview
