#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The sidebar's named images: the component library's first, then the app's own sidebar and
// toolbar images.
namespace ZQSidebarImages {
std::optional<QImage> named(const QString& name);
// The picture "name@2x.png" (at two pixels a point) or else "name.png" of a resource folder.
std::optional<QImage> fromFolder(const QString& folder, const QString& name);
}
