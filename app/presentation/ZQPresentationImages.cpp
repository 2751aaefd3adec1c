/*
 * Draws the presentation bar's icons as vector shapes in a given ink, so no picture files are
 * needed and they stay sharp at different scales. A table maps each image name to a painter
 * function working on a canvas of kSide by kSide units; left-facing and right-to-left variants
 * reuse a painter through a mirroring wrapper. image() renders one name at one scale, and icon()
 * combines several such renderings into a QIcon.
 */
#include "presentation/ZQPresentationImages.h"

#include "presentation/ZQPresentationTopViewController.h"
#include "theme/ComponentLibrary.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace {

using Painter = std::function<void(QPainter&, const QColor&)>;

QPen line(const QColor& ink, qreal width = 1.6)
{
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A chevron pointing right; the left one is its mirror.
void goRight(QPainter& p, const QColor& ink)
{
    p.setPen(line(ink, 1.8));
    p.drawPolyline(QPolygonF({QPointF(8, 4.5), QPointF(13.5, 10), QPointF(8, 15.5)}));
}

// The arrow pointer: the pointer is selected.
void pointer(QPainter& p, const QColor& ink)
{
    p.setPen(line(ink, 1.2));
    // Filled as well as outlined, unlike the other shapes, which are strokes only.
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({QPointF(6, 2.5), QPointF(6, 16), QPointF(9.3, 13), QPointF(11.6, 18), QPointF(13.6, 17.1),
                             QPointF(11.3, 12.2), QPointF(15.6, 12.2)}));
}

// A pencil at a slant: the pen is selected.
void pen(QPainter& p, const QColor& ink)
{
    p.setPen(line(ink));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(
        QPolygonF({QPointF(3.5, 16.5), QPointF(4.8, 12.2), QPointF(12.9, 4.1), QPointF(15.9, 7.1), QPointF(7.8, 15.2)}));
    p.drawLine(QPointF(11.2, 5.8), QPointF(14.2, 8.8));
    // Cuts off the pencil's tip, the triangle that ends at (3.5, 16.5).
    p.drawLine(QPointF(4.8, 12.2), QPointF(7.8, 15.2));
}

// An open frame with an arrow leaving it to the right; the right-to-left one is its mirror.
void exit(QPainter& p, const QColor& ink)
{
    p.setPen(line(ink));
    // A polyline is not closed, so the frame stays open on the right, where the arrow's shaft
    // passes out from x = 8 to 17.
    p.drawPolyline(QPolygonF({QPointF(10, 3.5), QPointF(3.5, 3.5), QPointF(3.5, 16.5), QPointF(10, 16.5)}));
    p.drawLine(QPointF(8, 10), QPointF(17, 10));
    p.drawPolyline(QPolygonF({QPointF(13.5, 6.5), QPointF(17, 10), QPointF(13.5, 13.5)}));
}

// The mirror image of a painter, for the other reading direction.
Painter mirrored(const Painter& draw)
{
    return [draw](QPainter& p, const QColor& ink) {
        // The translation must come before the flip: a point at x then lands at kSide - x. The
        // other way round, everything would fall left of the picture.
        p.translate(ZQPresentationImages::kSide, 0);
        p.scale(-1, 1);
        draw(p, ink);
    };
}

const QHash<QString, Painter>& painters()
{
    using Bar = ZQPresentationTopViewController;
    // Built once, on first use. A new image needs an entry here to be known to names(), image()
    // and icon().
    static const QHash<QString, Painter> table{
        {Bar::kImageGoRight, goRight},
        {Bar::kImageGoLeft, mirrored(goRight)},
        {Bar::kImageTypeSelection, pointer},
        {Bar::kImageType, pen},
        {Bar::kImageExit, exit},
        {Bar::kImageExitRTL, mirrored(exit)},
    };
    return table;
}

}  // namespace

QStringList ZQPresentationImages::names()
{
    QStringList all = painters().keys();
    // QHash has no fixed key order; sorting makes the list the same on every call.
    all.sort();
    return all;
}

QImage ZQPresentationImages::image(const QString& name, const QColor& ink, qreal scale)
{
    const auto found = painters().constFind(name);
    // An unknown name gives a null image, not an error.
    if (found == painters().cend())
        return {};
    const int side = int(std::lround(kSide * scale));
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    (*found)(p, ink);
    p.end();
    // Set only after drawing, as a painter opened on an image with a ratio of 2 would scale by 2
    // itself, on top of the scale above. With it, a picture at scale 2 has twice the pixels per
    // side but the same size on screen.
    picture.setDevicePixelRatio(scale);
    return picture;
}

QIcon ZQPresentationImages::icon(const QString& name, const QColor& ink)
{
    QIcon icon;
    if (!painters().contains(name))
        return icon;
    const QColor pale = disabledInk(ink);
    for (const qreal scale : {1.0, 2.0}) {
        icon.addPixmap(QPixmap::fromImage(image(name, ink, scale)), QIcon::Normal);
        // A disabled pixmap of its own keeps Qt from generating a greyed one.
        icon.addPixmap(QPixmap::fromImage(image(name, pale, scale)), QIcon::Disabled);
    }
    return icon;
}

QColor ZQPresentationImages::disabledInk(const QColor& ink)
{
    QColor pale = ink;
    // Scales the ink's own alpha instead of replacing it: opaque ink goes to 0.35,
    // half-transparent ink to 0.175.
    pale.setAlphaF(ink.alphaF() * 0.35);
    return pale;
}

QColor ZQPresentationImages::ink()
{
    // Looked up on every call, while icons already made keep the colour they were drawn with.
    return ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/1"));
}
