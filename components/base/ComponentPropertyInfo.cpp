/*
 * Supplies the starting look that holds until a configuration operation overwrites it: transparent
 * surfaces and borders, text in the desktop's label colour and a 14 pixel font.
 */
#include "ComponentPropertyInfo.h"

#include <QGuiApplication>
#include <QPalette>

ComponentPropertyInfo::ComponentPropertyInfo()
    : color_nor(clearColor()), color_hov(clearColor()), color_active(clearColor()),
      color_dis(clearColor()), color_error_hov(clearColor()), borderColor_nor(clearColor()),
      borderColor_hov(clearColor()), borderColor_active(clearColor()), borderColor_dis(clearColor()),
      borderColor_error(clearColor()), textColor(systemLabelColor()), textColor_hov(systemLabelColor()),
      textColor_Active(systemLabelColor()), textColor_dis(systemLabelColor()), textFont(systemFont(14))
{
}

QColor ComponentPropertyInfo::clearColor() { return QColor::fromRgbF(0, 0, 0, 0); }

QColor ComponentPropertyInfo::systemLabelColor()
{
    // Without an application object there is no palette to ask, so black stands in.
    if (!qGuiApp)
        return QColor(Qt::black);
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QFont ComponentPropertyInfo::systemFont(qreal size)
{
    QFont font = qGuiApp ? QGuiApplication::font() : QFont();
    // Rounded to whole pixels and held to at least 1, because Qt rejects a pixel size of 0: 0.4
    // becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}
