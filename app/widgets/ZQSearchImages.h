#pragma once

#include <QImage>
#include <QString>

// The search's named images: the sidebar's when it has them, else drawn here (a magnifier,
// previous and next arrows, replace, mini window, close, expand chevrons, the input prefix).
namespace ZQSearchImages {
QImage named(const QString& name);
}
