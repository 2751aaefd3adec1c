#pragma once

#include "controls/ComponentButtonProperty.h"

#include <QChar>
#include <QString>

class ComponentButton;
class QHBoxLayout;
class QLabel;
class QWidget;

// A command button of a sheet's bottom row: size S, 88 × 32, its title, and the key that presses
// it (Return for the main button, Escape for Cancel); added to `row`.
ComponentButton* addSheetButton(QWidget* parent, QHBoxLayout* row, componentButtonType type, const QString& title,
                                QChar key);

// A sheet's theme look: its content (the base window's content view when it has one) in the popup
// colour, its title in the first text colour and the medium body font.
void paintSheetAndTitle(QWidget* window, QLabel* title);
