#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The sidebar's named images: the component library's first, then the app's own sidebar and
// toolbar images.
namespace ZQSidebarImages {
std::optional<QImage> named(const QString& name);
}
