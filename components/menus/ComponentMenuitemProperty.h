#pragma once

#include "base/ComponentProperty.h"

#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentTypes.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class ComponentButtonProperty;
class ComponentInputProperty;

enum class MenuItemType : int { item = 0, divider = 1, header = 2, footer = 3, search = 4 };

// None for a number that is no entry kind.
std::optional<MenuItemType> menuItemTypeFromRaw(int raw);

// The height of a row of the given kind, in every list and sub-list: one table for all sizes.
qreal menuItemRowHeight(MenuItemType type);

class ComponentMenuitemProperty;
// The size of a list of these rows: 8 plus every row's height, and at least the given width or
// the widest ordinary entry (whose style it resolves).
QSizeF menuListSize(const QList<std::shared_ptr<ComponentMenuitemProperty>>& items, qreal minimumWidth);

class MenuitemPropertyInfo : public ComponentPropertyInfo {
public:
    QColor keyEquivalent_textColor = clearColor();
};

// One entry of a menu or pop-up list. Shared (never copied) by the owner, the control, the list
// and its rows, which write `itemSelected`, `state`, `righticon` and `searchProperty` in place;
// compared by identity.
class ComponentMenuitemProperty : public ComponentProperty {
public:
    ComponentMenuitemProperty(MenuItemType type, bool multipleSelect, bool itemSelected, bool isDisabled,
                              ComponentState state, std::optional<QImage> lefticon, std::optional<QImage> righticon,
                              std::optional<QString> keyEquivalent, QString text, QString identifier,
                              QVariant representedObject);

    static std::shared_ptr<ComponentMenuitemProperty> divider();
    static std::shared_ptr<ComponentMenuitemProperty> header(const QString& text);
    static std::shared_ptr<ComponentMenuitemProperty> footer(QList<std::shared_ptr<ComponentButtonProperty>> buttons);
    // The size of a list of these entries; leaves every entry unselected.
    static QSizeF valieSizeWithItems(const QList<std::shared_ptr<ComponentMenuitemProperty>>& items);

    MenuItemType type;
    bool multipleSelect;
    bool itemSelected;
    bool isDisabled;
    ComponentState state;
    std::optional<QImage> lefticon;
    std::optional<QImage> righticon;
    std::optional<QString> keyEquivalent;
    QString text;
    QString identifier;
    // The caller's payload; the library never reads it. An invalid QVariant is "none".
    QVariant representedObject;
    QList<std::shared_ptr<ComponentMenuitemProperty>> subPropertys;
    std::weak_ptr<ComponentMenuitemProperty> superProperty;
    std::shared_ptr<MenuitemPropertyInfo> propertyInfo;
    QString englishTitle;
    QList<std::shared_ptr<ComponentButtonProperty>> footerPropertys;
    std::shared_ptr<ComponentInputProperty> searchProperty;

private:
    static std::shared_ptr<ComponentMenuitemProperty> plain();
};

using MenuItems = QList<std::shared_ptr<ComponentMenuitemProperty>>;
