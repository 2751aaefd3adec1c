/*
 * Builds QActions for menus and wires their callbacks, tags and images. The menuItemWithTitle
 * overloads make an item with no parent; insertItemWithTitle and addItemWithTitle hand it to the
 * menu, while an item used otherwise stays the caller's to delete. Named images come from one
 * replaceable lookup, so setImageLookup affects only items built after it.
 */
#include "ZQMenuOperations.h"

#include "widgets/ZQToolbarImages.h"

#include <QPainter>
#include <QWidgetAction>

namespace ZQMenuOperations {
namespace {

// The full image is kept beside the icon, so itemImage gives back the same pixels.
constexpr char kImageProperty[] = "zqItemImage";

ImageLookup& imageLookup()
{
    static ImageLookup lookup = [](const QString& name) { return ZQToolbarImages::named(name); };
    return lookup;
}

void connectAction(QAction* item, QObject* target, Action action)
{
    if (!action)
        return;
    QPointer<QObject> alive = target;
    // Tells a target that was never given, whose action still runs, from one that has since been
    // destroyed, whose action does not.
    const bool bound = target != nullptr;
    QObject::connect(item, &QAction::triggered, item, [alive, bound, action] {
        if (!bound || alive)
            action();
    });
}

void setImage(QAction* item, const QImage& image)
{
    item->setProperty(kImageProperty, image);
    item->setIcon(QIcon(QPixmap::fromImage(image)));
}

}  // namespace

int tag(const QAction* item)
{
    return item ? item->data().toInt() : 0;
}

void setImageLookup(ImageLookup lookup)
{
    imageLookup() = std::move(lookup);
}

QAction* menuItemWithTitle(const QString& title, QObject* target, Action action, int tag,
                           const std::optional<QString>& imageName)
{
    auto* item = new QAction(title);
    if (imageName)
        if (const std::optional<QImage> image = imageLookup()(*imageName))
            setImage(item, *image);
    connectAction(item, target, std::move(action));
    item->setData(tag);
    return item;
}

QAction* menuItemWithTitle(const QString& title, QWidget* view, QObject* target, Action action, int tag)
{
    if (!view)
        return menuItemWithTitle(title, target, std::move(action), tag);
    auto* item = new QWidgetAction(nullptr);
    item->setText(title);
    // QWidgetAction takes ownership of the view, which is deleted with the item.
    item->setDefaultWidget(view);
    connectAction(item, target, std::move(action));
    item->setData(tag);
    return item;
}

QAction* menuItemWithSubmenuAndTitle(const QString& title)
{
    auto* item = new QAction(title);
    auto* submenu = new QMenu(title);
    // QAction::setMenu does not take ownership, so the submenu is tied to the item's end by hand.
    QObject::connect(item, &QObject::destroyed, submenu, &QObject::deleteLater);
    item->setMenu(submenu);
    return item;
}

QAction* insertItemWithTitle(QMenu* menu, const QString& title, QObject* target, Action action, int tag, int index)
{
    QAction* item = menuItemWithTitle(title, target, std::move(action), tag);
    if (!menu)
        return item;
    item->setParent(menu);
    const QList<QAction*> items = menu->actions();
    // QMenu inserts before the given action and appends for null: with three items, index 1 lands
    // second, while 3 or -1 goes last.
    menu->insertAction(index >= 0 && index < items.size() ? items[index] : nullptr, item);
    return item;
}

QAction* addItemWithTitle(QMenu* menu, const QString& title, QObject* target, Action action, int tag)
{
    return insertItemWithTitle(menu, title, target, std::move(action), tag, menu ? int(menu->actions().size()) : 0);
}

void setImageAndSize(QAction* item, const QImage& image)
{
    if (!item)
        return;
    // The size counts in layout units: 32 × 32 pixels at ratio 2 pass unscaled and keep their
    // detail.
    if (image.deviceIndependentSize() == QSizeF(16, 16)) {
        setImage(item, image);
        return;
    }
    QImage scaled(16, 16, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(scaled.rect(), image);
    painter.end();
    setImage(item, scaled);
}

QImage itemImage(const QAction* item)
{
    return item ? item->property(kImageProperty).value<QImage>() : QImage();
}

}  // namespace ZQMenuOperations
