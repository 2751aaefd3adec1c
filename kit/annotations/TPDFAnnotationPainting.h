#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <vector>

// Drawing helpers of the kinds that draw themselves into page-space painters (y up, angles
// counter-clockwise as the page shows them).
namespace TPDFAnnotationPainting {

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

}  // namespace TPDFAnnotationPainting
