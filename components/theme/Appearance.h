#pragma once

#include <optional>

// The application's effective appearance, which picks the theme's "Light Mode" or "Dark Mode".
namespace ComponentAppearance {

// The application's own choice, as the application sets it when the user switches the look;
// none follows the desktop.
void setApplicationAppearance(std::optional<bool> dark);
std::optional<bool> applicationAppearance();

// The application's choice when it made one, otherwise the desktop's.
bool isDark();

// The desktop's preference: the desktop portal's "color-scheme" over D-Bus (answered within a
// short time limit), otherwise a dark window colour in the application palette.
bool desktopPrefersDark();

}  // namespace ComponentAppearance
