/*
 * Looks up theme colours by key and writes them into the palettes of labels and widgets.
 */
#include "home/ZQHomeTheme.h"

#include "theme/ComponentLibrary.h"

#include <QLabel>

QColor homeTokenColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

void setHomeLabelColor(QLabel* label, const char* key)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, homeTokenColor(key));
    label->setPalette(palette);
}

void setHomeFill(QWidget* widget, const char* key)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, homeTokenColor(key));
    widget->setPalette(palette);
    // Without this a plain child widget would not paint its Window colour.
    widget->setAutoFillBackground(true);
}
