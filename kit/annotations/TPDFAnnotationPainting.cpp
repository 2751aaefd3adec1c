#include "annotations/TPDFAnnotationPainting.h"

#include <QImage>
#include <QTextLayout>

namespace TPDFAnnotationPainting {

namespace {

// At most 4 MB an image: a drawing larger on the device is drawn directly.
constexpr qint64 kMaxPixels = 1024 * 1024;

// Lines of the text at the width, from y = 0 down; the height they take.
double layOut(QTextLayout& layout, Qt::Alignment alignment, double width)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(0.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

}  // namespace

QPaintDevice* pointDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    return &device;
}

void drawWrappedText(QPainter* context, const QString& text, const QFont& font, const QColor& color,
                     Qt::Alignment alignment, const QRectF& rect)
{
    if (!context || text.isEmpty())
        return;
    QTextLayout layout(text, QFont(font, pointDevice()), pointDevice());
    layOut(layout, alignment, rect.width());
    context->save();
    // The page is y up; the layout runs downward from the rectangle's top edge.
    context->translate(rect.x(), rect.y() + rect.height());
    context->scale(1, -1);
    context->setPen(color);
    context->setClipRect(QRectF(0, 0, rect.width(), rect.height()), Qt::IntersectClip);
    layout.draw(context, QPointF(0, 0));
    context->restore();
}

double wrappedTextHeight(const QString& text, const QFont& font, double width)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, QFont(font, pointDevice()), pointDevice());
    return layOut(layout, Qt::AlignLeft, width);
}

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
    // Device pixels from here: the image lies at whole pixels. What lies beyond the world
    // transform (a child widget's offset in the window it is drawn into) stays as it is, so the
    // world transform undoes it instead of dropping it.
    context->resetTransform();
    const QTransform beyondWorld = context->deviceTransform();
    if (!beyondWorld.isIdentity())
        context->setWorldTransform(beyondWorld.inverted());
    context->setCompositionMode(QPainter::CompositionMode_SourceOver);
    context->drawImage(QPoint(m_origin.x() + int(wholeX), m_origin.y() + int(wholeY)), m_image);
    context->restore();
    return true;
}

}  // namespace TPDFAnnotationPainting
