#pragma once

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// Short operations for the menus the app builds in code. An item's action runs only while its
// target lives; its tag is kept in the action's data. No item gets a shortcut.
namespace ZQMenuOperations {

using Action = std::function<void()>;

// The item's tag (0 when none was set).
int tag(const QAction* item);

QAction* menuItemWithTitle(const QString& title, QObject* target, Action action, int tag,
                           const std::optional<QString>& imageName = std::nullopt);
// With a custom view (a widget action) when one is given, else a plain item.
QAction* menuItemWithTitle(const QString& title, QWidget* view, QObject* target, Action action, int tag);
// An item with a submenu of the same title and no action of its own.
QAction* menuItemWithSubmenuAndTitle(const QString& title);

QAction* insertItemWithTitle(QMenu* menu, const QString& title, QObject* target, Action action, int tag, int index);
QAction* addItemWithTitle(QMenu* menu, const QString& title, QObject* target, Action action, int tag = 0);

// A 16 × 16 image is used as it is; any other size is drawn stretched into 16 × 16.
void setImageAndSize(QAction* item, const QImage& image);
// The image an item shows, as set by setImageAndSize or an image name; null when none.
QImage itemImage(const QAction* item);

// The named images items may take; none for an unknown name.
using ImageLookup = std::function<std::optional<QImage>(const QString&)>;
void setImageLookup(ImageLookup lookup);

}  // namespace ZQMenuOperations

// Collection items made by a reuse identifier derived from their type.
namespace ZQReusable {
template <class T>
QString reuseIdentifier()
{
    return QString::fromLatin1(T::staticMetaObject.className());
}
}  // namespace ZQReusable
