/*
 * Builds menu items and menus in code and puts them in place. Items made with an action end in one
 * binding step that stores the tag and ties the action to its target's life; the insert and add
 * calls hand a finished item to one placing step that settles owner and position. Named images
 * come from one replaceable lookup, so a new lookup affects items made afterwards, not those that
 * already have their icon.
 */
#include "tools/extensions/ZQMenuExtensions.h"

#include "platform/MenuValidation.h"
#include "tools/images/ZQDrawnImages.h"

#include <QApplication>

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidgetAction>

namespace ZQMenuExtensions {

namespace {
// Hands out the stored function by reference, which is what lets setImageLookup replace it.
ImageLookup& imageLookup()
{
    // The app's drawn images first, then the desktop's icon theme.
    static ImageLookup lookup = [](const QString& name) -> std::optional<QIcon> {
        if (const ZQDrawnImagePtr drawn = ZQDrawnImages::imageNamed(name))
            return drawn->icon(QApplication::palette().color(QPalette::WindowText));
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull())
            return std::nullopt;
        return icon;
    };
    return lookup;
}
}  // namespace

// The function must not be empty: menuItem calls it unchecked when an image name is given.
void setImageLookup(ImageLookup lookup)
{
    imageLookup() = std::move(lookup);
}

namespace {
// The tag, and the action run only while its target lives.
QAction* bindItem(QAction* item, Action action, QObject* target, int tag)
{
    item->setData(tag);
    // tag() reads this property, not data(), so the item's data may be replaced without losing the
    // tag.
    item->setProperty("orloTag", tag);
    if (action) {
        QPointer<QObject> alive = target;
        // The pointer is null both for no target and for a deleted one, so this flag tells them
        // apart: without a target the action keeps running.
        const bool bound = target != nullptr;
        QObject::connect(item, &QAction::triggered, item, [item, action, alive, bound] {
            if (!bound || alive)
                action(item);
        });
    }
    return item;
}
}  // namespace

QAction* menuItem(const QString& title, const std::optional<QString>& imageName, Action action, QObject* target, int tag)
{
    auto* item = new QAction(title);
    item->setShortcut(QKeySequence());
    if (imageName)
        if (const std::optional<QIcon> image = imageLookup()(*imageName))
            item->setIcon(*image);
    return bindItem(item, std::move(action), target, tag);
}

QAction* menuItemWithView(const QString& title, QWidget* view, Action action, QObject* target, int tag)
{
    if (!view)
        return menuItem(title, std::nullopt, std::move(action), target, tag);
    auto* item = new QWidgetAction(nullptr);
    item->setText(title);
    // The action takes ownership of the view and deletes it with itself.
    item->setDefaultWidget(view);
    return bindItem(item, std::move(action), target, tag);
}

int tag(const QAction* item)
{
    return item ? item->property("orloTag").toInt() : 0;
}

QAction* menuItemWithSubmenuAndTitle(const QString& title)
{
    auto* submenu = new QMenu(title);
    // The submenu owns this item, so deleting the menu deletes the item as well.
    QAction* item = submenu->menuAction();
    item->setText(title);
    return item;
}

QMenu* menu()
{
    return new QMenu(QString());
}

namespace {
QAction* placeAt(QMenu& menu, QAction* item, int index)
{
    const QList<QAction*> items = menu.actions();
    // A plain item becomes the menu's child. An item with a submenu belongs to that submenu, so
    // the submenu is moved instead, keeping its window flags because setParent would otherwise
    // reset them and it would stop being a pop-up.
    if (!item->menu())
        item->setParent(&menu);
    else
        item->menu()->setParent(&menu, item->menu()->windowFlags());
    // With three items, index 1 goes before the second; 3 or -1 appends.
    if (index >= 0 && index < items.size())
        menu.insertAction(items[index], item);
    else
        menu.addAction(item);
    return item;
}
}  // namespace

QAction* insertItem(QMenu& menu, const QString& title, const std::optional<QString>& imageName, Action action,
                    QObject* target, int tag, int index)
{
    return placeAt(menu, menuItem(title, imageName, std::move(action), target, tag), index);
}

QAction* addItem(QMenu& menu, const QString& title, const std::optional<QString>& imageName, Action action,
                 QObject* target, int tag)
{
    return insertItem(menu, title, imageName, std::move(action), target, tag, int(menu.actions().size()));
}

QAction* insertItemWithSubmenuAndTitle(QMenu& menu, const QString& title, int index)
{
    return placeAt(menu, menuItemWithSubmenuAndTitle(title), index);
}

QAction* addItemWithSubmenuAndTitle(QMenu& menu, const QString& title)
{
    return insertItemWithSubmenuAndTitle(menu, title, int(menu.actions().size()));
}

void setImageAndSize(QAction& item, const QIcon& image)
{
    const QSize size(kMenuImageSize, kMenuImageSize);
    const QList<QSize> sizes = image.availableSizes();
    if (sizes.size() == 1 && sizes.first() == size) {
        item.setIcon(image);
        return;
    }
    // An icon that lists no sizes is asked for the menu size directly.
    const QSize source = sizes.isEmpty() ? size : sizes.first();
    QPixmap squeezed(size);
    squeezed.fill(Qt::transparent);
    QPainter painter(&squeezed);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(QRect(QPoint(), size), image.pixmap(source));
    painter.end();
    item.setIcon(QIcon(squeezed));
}

}  // namespace ZQMenuExtensions
