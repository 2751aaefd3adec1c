#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The toolbar's named images and the two ways the toolbars compose them.
namespace ZQToolbarImages {

// The image of that name from the app's toolbar resources, the double-resolution drawing where
// there is one; none for a name without an image.
std::optional<QImage> named(const QString& name);
// The names of every image the resources hold.
QStringList names();
// A new image of the same size, the colour filling exactly where the image is opaque.
std::optional<QImage> tinted(const QImage& image, const QColor& color);
// The present images drawn in order over one rectangle as large as the largest of them.
std::optional<QImage> overlaying(const QList<std::optional<QImage>>& images);

}  // namespace ZQToolbarImages
