#include "annotations/TPDFAnnotationPainting.h"

namespace TPDFAnnotationPainting {

namespace {

// At most 4 MB an image: a drawing larger on the device is drawn directly.
constexpr qint64 kMaxPixels = 1024 * 1024;

}  // namespace

bool DeviceImageCache::draw(QPainter* context, const QRectF& bounds, const std::vector<double>& key,
                            const std::function<void(QPainter*)>& paint)
{
    QPaintDevice* device = context ? context->device() : nullptr;
    if (!device || device->devicePixelRatioF() != 1.0 || context->opacity() < 1.0)
        return false;
    const QTransform toDevice = context->deviceTransform();
    const double wholeX = std::floor(toDevice.dx()), wholeY = std::floor(toDevice.dy());
    // The fraction of a pixel stays in the image; whole pixels only move it.
    const QTransform reduced(toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), toDevice.dx() - wholeX,
                             toDevice.dy() - wholeY);
    std::lock_guard guard(m_lock);
    if (m_image.isNull() || m_transform != reduced || m_key != key) {
        const QRect box = reduced.mapRect(bounds).toAlignedRect().adjusted(-2, -2, 2, 2);
        if (box.isEmpty() || qint64(box.width()) * box.height() > kMaxPixels)
            return false;
        QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return false;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(context->renderHints());
        painter.setTransform(reduced * QTransform::fromTranslate(-box.left(), -box.top()));
        painter.setPen(context->pen());
        painter.setBrush(context->brush());
        paint(&painter);
        painter.end();
        m_image = image;
        m_transform = reduced;
        m_key = key;
        m_origin = box.topLeft();
    }
    context->save();
    // Device pixels from here: the image lies at whole pixels.
    context->resetTransform();
    context->setCompositionMode(QPainter::CompositionMode_SourceOver);
    context->drawImage(QPoint(m_origin.x() + int(wholeX), m_origin.y() + int(wholeY)), m_image);
    context->restore();
    return true;
}

}  // namespace TPDFAnnotationPainting
