#pragma once

#include "controls/ComponentButtonProperty.h"

#include <QChar>
#include <QString>

class ComponentButton;
class QHBoxLayout;
class QWidget;

// A command button of a sheet's bottom row: size S, 88 × 32, its title, and the key that presses
// it (Return for the main button, Escape for Cancel); added to `row`.
ComponentButton* addSheetButton(QWidget* parent, QHBoxLayout* row, componentButtonType type, const QString& title,
                                QChar key);
