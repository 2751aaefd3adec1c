#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// A closed outline of the rectangle with one radius per corner, named as the corners appear
// on screen; a radius of 0 gives a square corner, radii are held to half the shorter side.
QPainterPath roundedOutline(const QRectF& rect, qreal topLeft, qreal topRight, qreal bottomLeft, qreal bottomRight);

// Continues a path that stands on the bottom edge: along it to the bottom-right corner, up the
// right edge, along the top edge and through the top-left corner, ending on the left edge.
void appendRightAndTopEdges(QPainterPath& path, const QRectF& rect, qreal topLeft, qreal topRight, qreal bottomRight);

// Strokes the path with the border first and fills it afterwards, so that the fill covers the
// inner half of the line and the visible border is its outer half.
void strokeThenFill(QPainter& painter, const QPainterPath& path, const QColor& border, qreal lineWidth,
                    const QColor& fill);
