#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QTextOption>
#include <QTransform>

#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

// Drawing helpers of the kinds that draw themselves into page-space painters (y up, angles
// counter-clockwise as the page shows them).
namespace TPDFAnnotationPainting {

// A device of 72 dots an inch: text laid out for it measures a point of font size as one unit
// of page space, whatever the screen's resolution.
QPaintDevice* pointDevice();

// Adds a counter-clockwise arc from `from` to `to` (radians) about the centre: a line to its start
// when the path is under way, else a move there. Qt's angles run the other way in a painter
// whose y axis is turned up.
inline void addArc(QPainterPath& path, const QPointF& center, double radius, double from, double to)
{
    const QPointF start(center.x() + radius * std::cos(from), center.y() + radius * std::sin(from));
    if (path.elementCount() == 0)
        path.moveTo(start);
    else
        path.lineTo(start);
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    path.arcTo(box, -from * 180 / M_PI, -(to - from) * 180 / M_PI);
}

inline double radians(double degrees) { return degrees * M_PI / 180; }

// A pen of the colour and width with flat caps and mitred joins, as PDF strokes start; a width
// of 0 is the thinnest line the device draws.
inline QPen strokePen(const QColor& color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(width <= 0);
    return pen;
}

// Dash lengths in page units from phase 0: Qt measures them in pen widths.
inline void setDash(QPen& pen, const std::vector<double>& lengths)
{
    if (lengths.empty())
        return;
    const double width = pen.widthF() > 0 ? pen.widthF() : 1;
    QList<qreal> pattern;
    for (double length : lengths)
        pattern.push_back(length / width);
    // An odd count repeats, as PDF reads it.
    if (pattern.size() % 2 == 1)
        pattern += pattern;
    pen.setDashPattern(pattern);
    pen.setDashOffset(0);
}

// The kit's text alignment (0 left, 1 right, 2 centre, 3 justified; any other left) as Qt's.
inline Qt::Alignment textAlignment(int64_t alignment)
{
    switch (alignment) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

// Turns the context by quarter turns counter-clockwise about the rectangle's origin so that the
// rectangle, turned, covers the same place; answers the rectangle to draw into in the turned
// frame (at (0, 0), its sides swapped for odd turns). Other counts leave the context as it is.
inline QRectF turnQuarters(QPainter* context, const QRectF& rect, int quarters)
{
    const double w = rect.width(), h = rect.height();
    switch (quarters) {
    case 1:
        context->translate(rect.topLeft());
        context->rotate(90);
        context->translate(0, -w);
        return QRectF(0, 0, h, w);
    case 2:
        context->translate(rect.topLeft());
        context->rotate(180);
        context->translate(-w, -h);
        return QRectF(0, 0, w, h);
    case 3:
        context->translate(rect.topLeft());
        context->rotate(-90);
        context->translate(-h, 0);
        return QRectF(0, 0, h, w);
    default: return rect;
    }
}

// Text laid into a rectangle of a page-space painter, wrapped at any character and set from the
// rectangle's top edge down, in the colour and alignment given (clipped to the rectangle).
void drawWrappedText(QPainter* context, const QString& text, const QFont& font, const QColor& color,
                     Qt::Alignment alignment, const QRectF& rect);
// The height such text takes at that width.
double wrappedTextHeight(const QString& text, const QFont& font, double width);

// A drawing kept as an image at the device's scale, for drawings that take long to make and are
// laid down over what is there (source over, full opacity, colours drawn as they are): drawn
// once into the image and then copied whole, the pixels are those of drawing it each time. The
// image is made anew when the device transform (less whole pixels) or the key changes.
class DeviceImageCache {
public:
    // Draws `paint` (given a painter with the context's transform, pen and hints) through the
    // image; `bounds` (page space) holds all it draws. False, with nothing drawn, when the painter
    // cannot take the image: a device pixel ratio other than 1, some opacity or an image too
    // large; the caller then draws directly.
    bool draw(QPainter* context, const QRectF& bounds, const std::vector<double>& key,
              const std::function<void(QPainter*)>& paint);

private:
    std::mutex m_lock;
    QTransform m_transform;
    std::vector<double> m_key;
    QPoint m_origin;
    QImage m_image;
};

}  // namespace TPDFAnnotationPainting
