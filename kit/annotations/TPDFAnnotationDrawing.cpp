// Drawing of TPDFAnnotation: its appearance rendered by the engine into an image, drawn into
// page-space painters (the view's layers, thumbnails).

#include "annotations/TPDFAnnotation.h"

#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFBitmap.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QPainter>

#include <cmath>

namespace {

// R, G, B, A byte order and no platform text drawing.
constexpr int kAppearanceFlags = 0x14;
// An appearance image of more pixels than this is rendered at a lower scale.
constexpr double kMaxPixels = double(1 << 26);

}  // namespace

QImage TPDFAnnotation::apImage() const
{
    std::lock_guard lock(m_apImageLock);
    return m_apImage;
}

double TPDFAnnotation::apImageScale() const
{
    std::lock_guard lock(m_apImageLock);
    return m_apImage.isNull() ? 0 : m_apImageScale;
}

void TPDFAnnotation::setApImage(const QImage& image, double scale)
{
    std::lock_guard lock(m_apImageLock);
    m_apImage = image;
    m_apImageScale = image.isNull() ? 0 : scale;
}

double TPDFAnnotation::deviceScale(QPainter* context, const QRectF& pageRect)
{
    if (!context || pageRect.width() <= 0 || pageRect.height() <= 0)
        return 0;
    const QRectF device = context->combinedTransform().mapRect(pageRect);
    const double pixelRatio = context->device() ? context->device()->devicePixelRatioF() : 1.0;
    return (device.width() / pageRect.width() + device.height() / pageRect.height()) / 2 * pixelRatio;
}

QImage TPDFAnnotation::renderAppearance(double scale, bool drawHidden) const
{
    if (!m_annotation)
        return {};
    return renderAppearanceOf(m_annotation, bounds().normalized(), scale, drawHidden);
}

QImage TPDFAnnotation::renderAppearanceOf(VTQPDFAnnotation* annotation, const QRectF& bounds, double scale,
                                          bool drawHidden)
{
    if (!annotation || !(scale > 0))
        return {};
    if (bounds.width() * scale * bounds.height() * scale > kMaxPixels)
        scale = std::sqrt(kMaxPixels / (bounds.width() * bounds.height()));
    // Sizes are truncated to whole pixels, as the rectangle times the scale.
    const double w = std::floor(bounds.width() * scale), h = std::floor(bounds.height() * scale);
    if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX)
        return {};
    // The engine lays straight colours over the buffer's own.
    QImage image(int(w), int(h), QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    VTQBitmap bitmap{image.width(), image.height(), int(image.bytesPerLine()), VTQPDFBitmap_Argb, image.bits()};
    int drawn = 0;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        drawn = annotation->GetAppearance(&bitmap, float(scale), kAppearanceFlags, drawHidden);
    });
    if (!drawn)
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TPDFAnnotation::drawImageInBounds(QPainter* context, const QImage& image, const QRectF& bounds)
{
    // Page space has y up: the image's first row is the rectangle's top edge.
    context->save();
    context->translate(bounds.left(), bounds.top() + bounds.height());
    context->scale(1, -1);
    context->setRenderHint(QPainter::SmoothPixmapTransform);
    context->drawImage(QRectF(0, 0, bounds.width(), bounds.height()), image);
    context->restore();
}

void TPDFAnnotation::drawAppearanceStreamWithScale(double scale)
{
    if (!m_annotation)
        return;
    const QImage image = renderAppearance(scale, m_isSuportDrawHidenWidget);
    if (!image.isNull())
        setApImage(image, scale);
}

QImage TPDFAnnotation::anntationImage()
{
    if (const QImage cached = apImage(); !cached.isNull())
        return cached;
    if (!m_annotation)
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen ? screen->devicePixelRatio() : 1.0;
    const QImage image = renderAppearance(scale, m_isSuportDrawHidenWidget);
    if (!image.isNull())
        setApImage(image, scale);
    return image;
}

void TPDFAnnotation::drawInContext(QPainter* context)
{
    const QRectF bounds = this->bounds().normalized();
    const double scale = deviceScale(context, bounds);
    // A hidden annotation gets this far only when its hidden drawing is asked for.
    const QImage image = renderAppearance(scale, m_isSuportDrawHidenWidget);
    if (image.isNull())
        return;
    drawImageInBounds(context, image, bounds);
    if (!m_isDrawInThumbnailContext)
        setApImage(image, scale);
}

void TPDFAnnotation::drawWithBox(int64_t, QPainter* context)
{
    if (!m_annotation || !context || !context->isActive())
        return;
    if ((m_isAnnotationHidden || isHidden()) && !m_isSuportDrawHidenWidget)
        return;
    context->save();
    const QImage image = apImage();
    if (!image.isNull())
        drawImageInBounds(context, image, bounds().normalized());
    else
        drawInContext(context);
    context->restore();
}

void TPDFAnnotation::drawInThumbnailContext(QPainter* context)
{
    if (!m_annotation || !context || !context->isActive() || m_isAnnotationHidden || isHidden())
        return;
    context->save();
    if (type() == QStringLiteral("Stamp")) {
        // Stays set: later drawings of this stamp no longer cache their image.
        setIsDrawInThumbnailContext(true);
        drawWithBox(0, context);
    } else {
        const QRectF bounds = this->bounds().normalized();
        const QImage image = renderAppearance(deviceScale(context, bounds), false);
        if (!image.isNull())
            drawImageInBounds(context, image, bounds);
    }
    context->restore();
}
