#pragma once

#include <QImage>
#include <QString>

// The content-editing panels' icons: a small picture drawn here for bold, italic, justify, the
// ratio lock, the size prefixes, the flips and the menu button; the panels' shared image of the
// name for any other.
namespace ZQContentEditImages {
QImage image(const QString& name);
}
