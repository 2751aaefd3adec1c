#pragma once

#include <QIcon>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QObject;
class QWidget;

// Short-hands for menus built in code: items from a title, an action (a slot of the target, run
// while the target lives), a tag and an optionally named image; items carrying a submenu; and
// menu-sized images. Titles are used as given (callers pass localised ones); no item made here
// has a shortcut.
namespace ZQMenuExtensions {

using Action = std::function<void(QAction*)>;

// The image registered under the name, else none.
using ImageLookup = std::function<std::optional<QIcon>(const QString& name)>;
void setImageLookup(ImageLookup lookup);

// The item; `target` (may be null) bounds the action's life: once it is gone the item does nothing.
QAction* menuItem(const QString& title, const std::optional<QString>& imageName, Action action, QObject* target,
                  int tag = 0);
// With the view as its custom view when one is given, else a plain item.
QAction* menuItemWithView(const QString& title, QWidget* view, Action action, QObject* target, int tag = 0);
// The item's tag (0 when none was set).
int tag(const QAction* item);
// An item with that title, no action, and a new empty submenu of the same title.
QAction* menuItemWithSubmenuAndTitle(const QString& title);

QMenu* menu();
QAction* insertItem(QMenu& menu, const QString& title, const std::optional<QString>& imageName, Action action,
                    QObject* target, int tag, int index);
QAction* addItem(QMenu& menu, const QString& title, const std::optional<QString>& imageName, Action action,
                 QObject* target, int tag = 0);
QAction* insertItemWithSubmenuAndTitle(QMenu& menu, const QString& title, int index);
QAction* addItemWithSubmenuAndTitle(QMenu& menu, const QString& title);

// The item's image at 16 x 16: an image of exactly that size as it is, any other squeezed into it.
void setImageAndSize(QAction& item, const QIcon& image);
inline constexpr int kMenuImageSize = 16;

}  // namespace ZQMenuExtensions
