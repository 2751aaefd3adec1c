#pragma once

#include <QImage>
#include <QLabel>

#include <optional>

// Puts the image into the image view and remembers it as the one shown.
inline void showImage(QLabel* label, std::optional<QImage>& shown, const QImage& image)
{
    shown = image;
    label->setPixmap(QPixmap::fromImage(image));
}
