#pragma once

#include "theme/ComponentLibrary.h"

#include <QPalette>
#include <QString>
#include <QWidget>

// The view's background filled with the theme colour of the token.
inline void fillWithThemeColor(QWidget* view, const QString& token)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, ComponentLibrary::shared()->getComponentColorFromKey(token));
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}
