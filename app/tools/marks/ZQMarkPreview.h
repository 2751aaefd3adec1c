#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

// Drawing on the preview pictures of the document-mark templates. The pictures are drawn with
// the origin at the bottom left and y up, as on a page, one pixel to a point.
namespace ZQMarkPreview {

// A transparent picture of that size at 72 dots per inch, so that a point of a font is a pixel.
QImage canvas(int width, int height);
// A painter over the canvas whose coordinates run y up.
void beginYUp(QPainter& painter, QImage& canvas);
// Turns the drawing clockwise (as seen) by `degrees` about the point.
void turnClockwise(QPainter& painter, QPointF centre, double degrees);
// The picture or text upright in the rectangle (given in y-up coordinates).
void drawImageUpright(QPainter& painter, const QRectF& rect, const QImage& image);
void drawTextUpright(QPainter& painter, const QRectF& rect, const QString& text);
// Writes the picture as PNG through a temporary file; a picture that is null writes nothing.
bool writePng(const QImage& image, const QString& path);

}  // namespace ZQMarkPreview
