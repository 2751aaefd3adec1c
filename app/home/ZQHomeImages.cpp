#include "home/ZQHomeImages.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor kGray(0x80, 0x80, 0x80);
const QColor kLightGray(0xc8, 0xc8, 0xc8);
const QColor kAccent(0x27, 0x73, 0xeb);

// A transparent picture of the size, drawn in a 24-unit square centred in it.
QImage drawn(const QSizeF& size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(size.width(), size.height());
    painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
    painter.scale(side / 24, side / 24);
    draw(painter);
    return image;
}

void lockPage(QPainter& painter, const QSizeF& size)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), QColor(0xf2, 0xf3, 0xf5));
    painter.setPen(QPen(kLightGray, 2));
    painter.drawRect(QRectF(QPointF(1, 1), size - QSizeF(2, 2)));
    const qreal side = std::min(size.width(), size.height()) / 3;
    painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
    painter.scale(side / 24, side / 24);
    painter.setPen(QPen(kGray, 2.4));
    painter.drawArc(QRectF(7, 2, 10, 12), 0, 180 * 16);
    painter.drawLine(QPointF(7, 8), QPointF(7, 11));
    painter.drawLine(QPointF(17, 8), QPointF(17, 11));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGray);
    painter.drawRoundedRect(QRectF(4, 11, 16, 12), 2, 2);
}

void grid(QPainter& painter, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (qreal x : {5.0, 13.0})
        for (qreal y : {5.0, 13.0})
            painter.drawRoundedRect(QRectF(x, y, 6, 6), 1, 1);
}

void lines(QPainter& painter, const QColor& color)
{
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {7.0, 12.0, 17.0})
        painter.drawLine(QPointF(5, y), QPointF(19, y));
}

void bin(QPainter& painter, const QColor& color)
{
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(5, 7), QPointF(19, 7));
    painter.drawLine(QPointF(10, 7), QPointF(10.5, 4.5));
    painter.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
    painter.drawLine(QPointF(13.5, 4.5), QPointF(14, 7));
    painter.drawRoundedRect(QRectF(7, 7, 10, 13), 1.5, 1.5);
    painter.drawLine(QPointF(10.5, 10), QPointF(10.5, 17));
    painter.drawLine(QPointF(13.5, 10), QPointF(13.5, 17));
}

}  // namespace

QImage homeImage(const QString& name, const QSizeF& size)
{
    if (name == QLatin1String("file_lock")) {
        QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        lockPage(painter, size);
        return image;
    }
    if (name == QLatin1String("item_Folder"))
        return drawn(size, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf5, 0xb8, 0x2e));
            QPainterPath back;
            back.addRoundedRect(QRectF(2, 4, 20, 16), 2, 2);
            p.drawPath(back);
            p.setBrush(QColor(0xfb, 0xcf, 0x5a));
            p.drawRoundedRect(QRectF(2, 8, 20, 12), 2, 2);
        });
    if (name == QLatin1String("file_thumb") || name == QLatin1String("file_thumb_active")) {
        const QColor color = name.endsWith(QLatin1String("_active")) ? kAccent : kGray;
        return drawn(size, [color](QPainter& p) { grid(p, color); });
    }
    if (name == QLatin1String("file_list") || name == QLatin1String("file_list_active")) {
        const QColor color = name.endsWith(QLatin1String("_active")) ? kAccent : kGray;
        return drawn(size, [color](QPainter& p) { lines(p, color); });
    }
    if (name == QLatin1String("file_delete") || name == QLatin1String("file_delete_dis")) {
        const QColor color = name.endsWith(QLatin1String("_dis")) ? kLightGray : kGray;
        return drawn(size, [color](QPainter& p) { bin(p, color); });
    }
    if (name == QLatin1String("filelist_more"))
        return drawn(size, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kGray);
            for (qreal x : {6.0, 12.0, 18.0})
                p.drawEllipse(QPointF(x, 12), 1.6, 1.6);
        });
    return {};
}
