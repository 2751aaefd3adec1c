#pragma once

#include "theme/ComponentLibrary.h"

#include <QLabel>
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

// The label in a theme font and colour (token keys); no font key keeps the label's font.
inline void styleThemeLabel(QLabel* label, const char* font, const char* colour)
{
    if (!label)
        return;
    ComponentLibrary* library = ComponentLibrary::shared();
    if (font)
        label->setFont(library->getFontFromKey(QString::fromLatin1(font)));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, library->getComponentColorFromKey(QString::fromLatin1(colour)));
    label->setPalette(palette);
}
