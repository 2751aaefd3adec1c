#include "widgets/ZQToolbarImages.h"

#include "base/ImageTinting.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>

#include <mutex>

static void initToolbarResources()
{
    Q_INIT_RESOURCE(toolbar);
}

namespace {

const QString kFolder = QStringLiteral(":/toolbar/images/");

void ensureResources()
{
    static const bool registered = (initToolbarResources(), true);
    Q_UNUSED(registered);
}

}  // namespace

namespace ZQToolbarImages {

std::optional<QImage> named(const QString& name)
{
    ensureResources();
    if (name.isEmpty() || name.contains('/'))
        return std::nullopt;
    // The pictures are resources that never change, and a toolbar asks for dozens of them as
    // it is set up: each is decoded once.
    static std::mutex lock;
    static QHash<QString, std::optional<QImage>> decoded;
    const std::lock_guard guard(lock);
    if (const auto found = decoded.constFind(name); found != decoded.constEnd())
        return *found;
    std::optional<QImage> result;
    QImage image;
    if (image.load(kFolder + name + QStringLiteral("@2x.png"))) {
        image.setDevicePixelRatio(2.0);
        result = pixmapReady(image);
    } else if (image.load(kFolder + name + QStringLiteral(".png"))) {
        result = pixmapReady(image);
    }
    decoded.insert(name, result);
    return result;
}

QStringList names()
{
    ensureResources();
    QStringList result;
    for (const QString& file : QDir(kFolder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        if (file.endsWith(QLatin1String("@2x.png")))
            continue;
        result.append(file.chopped(4));
    }
    return result;
}

std::optional<QImage> tinted(const QImage& image, const QColor& color)
{
    std::optional<QImage> result = filled(image, color);
    if (result)
        result->setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

std::optional<QImage> overlaying(const QList<std::optional<QImage>>& images)
{
    QSize size;
    qreal ratio = 1;
    for (const std::optional<QImage>& image : images) {
        if (!image || image->isNull())
            continue;
        size = size.expandedTo(image->size());
        ratio = std::max(ratio, image->devicePixelRatio());
    }
    if (size.isEmpty())
        return std::nullopt;
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const std::optional<QImage>& image : images) {
            if (!image || image->isNull())
                continue;
            QImage plain = *image;
            plain.setDevicePixelRatio(1);
            painter.drawImage(QRect(QPoint(0, 0), size), plain);
        }
    }
    result.setDevicePixelRatio(ratio);
    return result;
}

}  // namespace ZQToolbarImages
