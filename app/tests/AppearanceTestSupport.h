#pragma once

#include "platform/NotificationCenter.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QCoreApplication>

namespace appearancetest {

// The app switched to the dark or light look as a theme change does: the colour tokens of that
// look, and the notification the screens follow.
inline void showAppearance(bool dark)
{
    ComponentAppearance::setApplicationAppearance(dark);
    ComponentLibrary::shared()->isDarkMode = dark;
    ComponentLibrary::shared()->parserExcel(QString());
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    QCoreApplication::processEvents();
}

}  // namespace appearancetest
