#pragma once

#include <QColor>
#include <QImage>

#include <optional>

// A copy of the image in one colour wherever the image is opaque: every pixel takes the
// colour's red, green and blue, and the colour's alpha times the image's alpha there. None for
// an image of zero size. The image itself is not changed.
std::optional<QImage> filled(const QImage& image, const QColor& color);

// The decoded picture in the layout the screen's pixmaps use (premultiplied alpha), so that every
// pixmap made of it shares its pixels instead of converting a copy of its own: an icon shown by
// the buttons of every tab is then held once.
QImage pixmapReady(QImage image);
