#pragma once

#include <QWidget>

// The gallery page of the navigation and list controls in every state, in the tokens loaded
// when it is made.
QWidget* makeNavigationPanel(const QString& title, QWidget* parent);
