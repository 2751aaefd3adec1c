#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

// The slide show's top bar pictures, drawn in code for want of shipped ones: one painter per
// image name, in one ink, so that they follow the theme's text colour in the light and the dark
// look.
namespace ZQPresentationImages {

// The side of every picture, in points.
inline constexpr int kSide = 20;

// The names a painter draws, sorted.
QStringList names();
// The picture at the backing scale (kSide × scale pixels square, on clear); null for a name no
// painter draws.
QImage image(const QString& name, const QColor& ink, qreal scale = 2);
// The picture at scales 1 and 2, and paler for a disabled button; empty for an unknown name.
QIcon icon(const QString& name, const QColor& ink);
// The theme's text colour, which the bar's pictures and texts are drawn in.
QColor ink();
// What a disabled control is drawn in: the ink, paler.
QColor disabledInk(const QColor& ink);

}  // namespace ZQPresentationImages
