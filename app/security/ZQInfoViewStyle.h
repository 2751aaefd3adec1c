#pragma once

#include <QString>

class QLabel;

// The look the document information sections share.
namespace ZQInfoViewStyle {
// The label colour and the small body font of the sections.
void styleLabel(QLabel* label);
// The height of the text in that font wrapped at `width`, with lines of 16 points.
double textHeight(const QString& text, double width);
}  // namespace ZQInfoViewStyle
