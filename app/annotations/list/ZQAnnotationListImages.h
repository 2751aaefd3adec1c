#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The annotation list's named images: its own (scripts/gen-annotation-list-images.py), then the
// sidebar's, the component library's and the toolbar's.
namespace ZQAnnotationListImages {
std::optional<QImage> named(const QString& name);
}
