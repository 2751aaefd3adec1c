#pragma once

#include "platform/ResponderChain.h"

#include <memory>

class QWidget;

// The links of the responder chain that stand for widgets and documents which are no
// responders themselves: text fields and the page view (editing commands), and the active tab's
// document (save, export, undo, bookmarks).
namespace ZQMenuResponders {
// The link a widget in the focus chain stands for; none for widgets without commands.
std::unique_ptr<orlo::Responder> adapterFor(QWidget& widget);
// The active document tab of the window (none: the home tab, or no browser window).
std::unique_ptr<orlo::Responder> documentResponderFor(QWidget* window);
}
