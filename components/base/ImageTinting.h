#pragma once

#include <QColor>
#include <QImage>

#include <optional>

// A copy of the image in one colour wherever the image is opaque: every pixel takes the
// colour's red, green and blue, and the colour's alpha times the image's alpha there. None for
// an image of zero size. The image itself is not changed.
std::optional<QImage> filled(const QImage& image, const QColor& color);
