#pragma once

class QWidget;

namespace orlo::test {

// Asks `window` to close as the window manager does (its close button, Alt+F4, a taskbar's
// Close): through the platform, so that the widget gets the spontaneous close event a user's
// close brings, not the one QWidget::close() sends. Answers whether the window took the close.
bool closeAsTheWindowManagerDoes(QWidget* window);

}  // namespace orlo::test
