#pragma once

class QWidget;

// Small operations on windows.
namespace ZQWindowExtensions {

// The view a window hosts its content in: a ZQBaseWindow's content view, a main window's
// central widget, else the window itself.
QWidget* contentView(QWidget* window);
// Takes the first waiting veil among the content view's children away; others stay.
void removeWaitingView(QWidget* window);
// Full screen, not merely as large as the screen.
bool zq_isFullScreen(const QWidget* window);

}  // namespace ZQWindowExtensions
