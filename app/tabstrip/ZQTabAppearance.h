#pragma once

#include <QColor>

// Colours of the browser window's tab strip and tool bars in the light and the dark appearance.
// The choice is made at every call, so callers ask again after an appearance change.
namespace ZQTabAppearance {

// The application's effective appearance is dark.
bool isDark();

QColor tabsTitleColor();
QColor tabsBorderColor();
QColor tabsBackgroundColor();
QColor tabsActiveBackgroundColor();
QColor mainToolBarBackgroundColor();
QColor tabsViewBackgroundColor();
QColor childToolBarBackgroundColor();
QColor mainToolBarBorderColor();
QColor childToolBarBorderColor();
QColor bottomToolBarBackgroundColor();

}  // namespace ZQTabAppearance
