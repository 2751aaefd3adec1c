/*
 * Turns drawing handlers into images, keeps them in a catalogue by name and draws shapes with soft
 * shadows. Handlers work in points with y up, so flipUp is applied before a handler or its
 * recording is rendered. Handler and vector images are rendered afresh by representation(), which
 * draw() and icon() both go through, while bitmap images hand out pixels made beforehand. The
 * shadow helpers look up a stack kept per painter, which ZQShadow maintains. Catalogue and stacks
 * are plain statics shared by all callers, which is why the calls belong on one thread.
 */
#include "tools/images/ZQDrawnImages.h"

#include "tools/images/ZQBitmapUtilities.h"

#include <QBuffer>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>

#include <cmath>
#include <map>
#include <vector>

namespace {

// The painter in points with y up, the origin at the bottom-left corner.
void flipUp(QPainter& painter, const QSizeF& size)
{
    // The move has to come before the mirroring: y then maps to height - y, so in an image 20
    // points high a handler's y = 5 lands 15 points below the top edge.
    painter.translate(0, size.height());
    painter.scale(1, -1);
}

QHash<QString, ZQDrawnImagePtr>& catalogue()
{
    static QHash<QString, ZQDrawnImagePtr> images;
    return images;
}

// The shadow in force for each painter, one entry per saved state.
std::map<const QPainter*, std::vector<std::optional<ZQShadow>>>& shadowStacks()
{
    // The key is the painter's address, so an entry must not outlive its painter: a later painter
    // at the same address would inherit the shadow. restore() and clear() are what erase entries.
    static std::map<const QPainter*, std::vector<std::optional<ZQShadow>>> stacks;
    return stacks;
}

// A box blur of the alpha, three passes, radius in pixels.
void blurAlpha(QImage& image, int radius)
{
    if (radius <= 0)
        return;
    const int w = image.width(), h = image.height();
    std::vector<int> alpha(size_t(w) * h), tmp(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(line[x]);
    }
    // Each pass averages along rows into tmp and then along columns back into alpha, which equals
    // a square box at less cost. At the edges the window shrinks and the divisor n with it: with
    // radius 1, the row 0, 255, 0 becomes 127, 85, 127.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0, n = 0;
                for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k, ++n)
                    sum += alpha[size_t(y) * w + k];
                tmp[size_t(y) * w + x] = sum / std::max(1, n);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0, n = 0;
                for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k, ++n)
                    sum += tmp[size_t(k) * w + x];
                alpha[size_t(y) * w + x] = sum / std::max(1, n);
            }
    }
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, alpha[size_t(y) * w + x]);
    }
}

}  // namespace

QImage ZQDrawnImage::representation(qreal scale) const
{
    if (m_form == Form::bitmap && !m_representations.isEmpty()) {
        for (const QImage& image : m_representations)
            if (qFuzzyCompare(image.devicePixelRatio(), scale))
                return image;
        // No scale matches, so the last one serves. The two-scale constructor appends scale 2
        // last, so a request for 3 gets the sharper of its two bitmaps.
        return m_representations.last();
    }
    // The picture of a vector image was recorded in y-up coordinates without a flip, so it needs
    // the same flipUp as a live handler.
    return ZQBitmapUtilities::imageRepWithSize(m_size, scale, [this](QPainter& painter, const QRectF& rect) {
        flipUp(painter, m_size);
        if (m_form == Form::vector)
            painter.drawPicture(0, 0, m_picture);
        else if (m_handler)
            m_handler(painter, rect);
    });
}

void ZQDrawnImage::draw(QPainter& painter, const QRectF& target, const QColor& tint) const
{
    // Pixels wanted per image point, at least 1. A 20-point image drawn 30 wide at device ratio 1
    // gives 1.5 and takes the scale 2 bitmap; drawn 25 wide it gives 1.25 and takes scale 1.
    const qreal scale = std::max<qreal>(1, target.width() / std::max<qreal>(1, m_size.width()) * painter.device()->devicePixelRatioF());
    QImage image = representation(scale >= 1.5 ? 2 : 1);
    if (m_template) {
        // SourceIn keeps the picture's alpha and replaces its colour. Painting detaches this
        // QImage from the stored representation, so the tint of one call does not reach the next.
        QPainter tinter(&image);
        tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinter.fillRect(QRectF(QPointF(0, 0), m_size), tint);
    }
    painter.drawImage(target, image);
}

QIcon ZQDrawnImage::icon(const QColor& tint) const
{
    QIcon icon;
    for (qreal scale : {1.0, 2.0}) {
        QImage image = representation(scale);
        if (m_template) {
            QPainter tinter(&image);
            tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tinter.fillRect(QRectF(QPointF(0, 0), m_size), tint);
        }
        // The tint is baked into the pixmaps, so an icon made earlier does not follow a later
        // change of tint or of the template flag.
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

ZQDrawnImagePtr ZQDrawnImages::imageWithSize(const QSizeF& size, ZQDrawingHandler handler)
{
    auto image = std::make_shared<ZQDrawnImage>();
    image->m_form = ZQDrawnImage::Form::handler;
    image->m_size = size;
    // The handler is kept and runs again for each representation, so whatever it captures has to
    // live as long as the image.
    image->m_handler = std::move(handler);
    return image;
}

ZQDrawnImagePtr ZQDrawnImages::bitmapImageWithSize(const QSizeF& size, qreal scale, const ZQDrawingHandler& handler)
{
    auto image = std::make_shared<ZQDrawnImage>();
    image->m_size = size;
    image->m_representations << ZQBitmapUtilities::imageRepWithSize(size, scale, [&](QPainter& painter, const QRectF& rect) {
        flipUp(painter, size);
        if (handler)
            handler(painter, rect);
    });
    return image;
}

ZQDrawnImagePtr ZQDrawnImages::bitmapImageWithSize(const QSizeF& size, const ZQDrawingHandler& handler)
{
    ZQDrawnImagePtr image = bitmapImageWithSize(size, 1, handler);
    // Scale 2 must stay last, because representation() falls back to the last entry.
    image->m_representations << bitmapImageWithSize(size, 2, handler)->m_representations;
    return image;
}

ZQDrawnImagePtr ZQDrawnImages::PDFImageWithSize(const QSizeF& size, const ZQDrawingHandler& handler)
{
    auto image = std::make_shared<ZQDrawnImage>();
    image->m_form = ZQDrawnImage::Form::vector;
    image->m_size = size;
    const QRectF destination(QPointF(0, 0), size);
    {
        // The recorder's scope ends the recording before the picture is replayed below. The
        // handler runs just this once; the PDF and later bitmaps both replay the recording.
        QPainter recorder(&image->m_picture);
        if (handler)
            handler(recorder, destination);
    }
    QBuffer buffer(&image->m_pdfData);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so the recording needs no scaling.
    // ExactMatch keeps the page from snapping to a standard size, and zero margins keep the origin
    // at the page corner.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    flipUp(painter, size);
    painter.drawPicture(0, 0, image->m_picture);
    // Ending the painter completes the document, whose bytes go through the buffer into m_pdfData.
    painter.end();
    return image;
}

void ZQDrawnImages::setName(const ZQDrawnImagePtr& image, const QString& name)
{
    image->m_name = name;
    catalogue().insert(name, image);
}

bool ZQDrawnImages::isRegistered(const QString& name)
{
    return catalogue().contains(name);
}

ZQDrawnImagePtr ZQDrawnImages::imageNamed(const QString& name)
{
    if (const auto it = catalogue().constFind(name); it != catalogue().constEnd())
        return *it;
    // The families made on first lookup (the plain toolbar set, not the template one).
    const std::vector<std::pair<QStringList (*)(), void (*)()>> families = {
        {&appImageNames, &makeAppImages},
        {&noteImageNames, &makeNoteImages},
        {&toolbarImageNames, &makeToolbarImages},
        {&otherToolbarImageNames, &makeOtherToolbarImages},
        {&adornImageNames, &makeAdornImages},
        {&textAlignImageNames, &makeTextAlignImages},
        {&cursorImageNames, &makeCursorImages},
        {&remoteStateImageNames, &makeRemoteStateImages},
    };
    for (const auto& [names, make] : families)
        if (names().contains(name)) {
            // The maker registers its whole family, so later lookups of its other names are
            // answered by the catalogue above.
            make();
            return catalogue().value(name);
        }
    return nullptr;
}

void ZQShadow::setShadowWithColor(QPainter& painter, const QColor& color, double blurRadius, const QPointF& offset)
{
    auto& stack = shadowStacks()[&painter];
    if (stack.empty())
        stack.emplace_back();
    // Only the top entry is replaced, so the shadow saved beneath it returns on restore(). One set
    // outside any save() sits in a base entry that balanced restores leave in place.
    stack.back() = ZQShadow{color, blurRadius, offset};
}

std::optional<ZQShadow> ZQShadow::current(QPainter& painter)
{
    const auto it = shadowStacks().find(&painter);
    if (it == shadowStacks().end() || it->second.empty())
        return std::nullopt;
    return it->second.back();
}

void ZQShadow::clear(QPainter& painter)
{
    shadowStacks().erase(&painter);
}

void ZQShadow::save(QPainter& painter)
{
    painter.save();
    auto& stack = shadowStacks()[&painter];
    // The new state starts with the shadow already in force, or with an empty entry so that the
    // matching restore() has something to pop.
    stack.push_back(stack.empty() ? std::nullopt : stack.back());
}

void ZQShadow::restore(QPainter& painter)
{
    painter.restore();
    auto it = shadowStacks().find(&painter);
    if (it == shadowStacks().end())
        return;
    if (!it->second.empty())
        it->second.pop_back();
    if (it->second.empty())
        shadowStacks().erase(it);
}

void zqDrawShadow(QPainter& painter, const ZQShadow& shadow, const std::function<void(QPainter&)>& draw)
{
    QPaintDevice* device = painter.device();
    if (!device)
        return;
    const qreal ratio = device->devicePixelRatioF();
    QImage layer(int(device->width() * ratio), int(device->height() * ratio), QImage::Format_ARGB32);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter shape(&layer);
        shape.setRenderHints(painter.renderHints());
        // Render hints and transform are all that is carried over, so `draw` has to bring its own
        // pen and brush.
        shape.setTransform(painter.transform());
        // The offset is in the image's own points, y up, as the painter's world is.
        shape.translate(shadow.offset);
        draw(shape);
    }
    // The blur radius is in points and half of it becomes the box radius in pixels: 4 points at
    // ratio 2 give 4 pixels. The shape painter has to be closed before the pixels are rewritten.
    blurAlpha(layer, int(std::lround(shadow.blurRadius * ratio / 2)));
    {
        // Colour comes after the blur, since blurAlpha leaves plain black. SourceIn multiplies the
        // two alphas, so a half-transparent shadow colour halves the mask.
        QPainter tint(&layer);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRectF(0, 0, layer.width(), layer.height()), shadow.color);
    }
    painter.save();
    // The layer already holds the transformed shape, so drawing it under the painter's transform
    // would apply that transform twice.
    painter.resetTransform();
    painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
}

void zqFillPath(QPainter& painter, const QPainterPath& path, const QBrush& brush)
{
    // The mask is filled in opaque black because its alpha alone counts: a translucent brush does
    // not weaken the shadow.
    if (const std::optional<ZQShadow> shadow = ZQShadow::current(painter))
        zqDrawShadow(painter, *shadow, [&](QPainter& p) { p.fillPath(path, Qt::black); });
    painter.fillPath(path, brush);
}

void zqStrokePath(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    if (const std::optional<ZQShadow> shadow = ZQShadow::current(painter))
        zqDrawShadow(painter, *shadow, [&](QPainter& p) { p.strokePath(path, QPen(Qt::black, pen.widthF())); });
    painter.strokePath(path, pen);
}

QImage ZQDrawnImages::lineIcon(const std::function<void(QPainter&)>& draw)
{
    // No flip is applied here, so unlike the handlers above `draw` works with y down, in pixels
    // from 0 to 40.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(52, 64, 84), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(painter);
    return image;
}
