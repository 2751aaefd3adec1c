#pragma once

#include <QColor>

class QLabel;
class QWidget;

// The theme's colours as the home screen's views take them.
QColor homeTokenColor(const char* key);
void setHomeLabelColor(QLabel* label, const char* key);
// Fills the widget's background with the colour.
void setHomeFill(QWidget* widget, const char* key);
