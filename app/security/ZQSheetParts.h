#pragma once

#include "controls/ComponentButtonProperty.h"

#include <QImage>

#include <optional>

class ComponentButton;
class ComponentRadio;
class QLabel;
class QWidget;

// What the protection and document sheets build their content from.
namespace ZQSheetParts {
// A command button of size S, 32 points high, at least `width` wide; with `icon` an icon-only
// button of 28 points that can keep its pressed state.
ComponentButton* makeButton(QWidget* parent, componentButtonType type, int width = 80,
                            std::optional<QImage> icon = std::nullopt, bool keepPress = false);
// A radio of size S sized to its title.
ComponentRadio* makeRadio(QWidget* parent);
}  // namespace ZQSheetParts
