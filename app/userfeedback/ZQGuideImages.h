#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QLabel;
class QWidget;

// The pictures of the function guide and the guide cards, by name
// ("name@2x.png" at two pixels a point, else "name.png"); a null image for a name the app's
// resources lack.
namespace ZQGuideImages {
QImage named(const QString& name);
}

// The function guide window's look, shared with its cards.
namespace ZQGuideLook {
// The named font, or the system font where the named one is not installed; `size` in
// device-independent pixels.
QFont namedFont(const QString& family, int size);
void setTextColor(QLabel* label, const QColor& color);
// A label of plain text that wraps, set at its top left.
QLabel* wrappedLabel(QWidget* parent);
}
