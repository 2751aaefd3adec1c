/*
 * Builds menu entries and works out how large a list of them must be. The factories start from one
 * neutral entry and change only what their kind needs. For a list, row heights come from a fixed
 * table by kind, while ordinary items also have their style resolved from the theme, which
 * measures their text and leaves a width in the entry's propertyInfo. Sizing therefore writes to
 * the shared entries it is given.
 */
#include "ComponentMenuitemProperty.h"

#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "theme/ComponentLibrary.h"

namespace {
// Bounds passed to sizeOfString when the title and the key text are measured; they are not
// themselves added to a row's width.
constexpr qreal kTextWrapWidth = 1500;
constexpr qreal kKeyWrapWidth = 500;
}  // namespace

std::optional<MenuItemType> menuItemTypeFromRaw(int raw)
{
    // The upper bound is the value of `search`, the last kind; a kind added after it is refused
    // until this number is raised.
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return MenuItemType(raw);
}

qreal menuItemRowHeight(MenuItemType type)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a new kind.
    switch (type) {
    case MenuItemType::divider:
        return 8;
    case MenuItemType::footer:
        return 48;
    case MenuItemType::item:
    case MenuItemType::header:
    case MenuItemType::search:
        break;
    }
    return 36;
}

// `text` is copied rather than moved because englishTitle is initialised later from the same
// parameter.
ComponentMenuitemProperty::ComponentMenuitemProperty(MenuItemType type, bool multipleSelect, bool itemSelected,
                                                     bool isDisabled, ComponentState state,
                                                     std::optional<QImage> lefticon, std::optional<QImage> righticon,
                                                     std::optional<QString> keyEquivalent, QString text,
                                                     QString identifier, QVariant representedObject)
    : type(type), multipleSelect(multipleSelect), itemSelected(itemSelected), isDisabled(isDisabled), state(state),
      lefticon(std::move(lefticon)), righticon(std::move(righticon)), keyEquivalent(std::move(keyEquivalent)),
      text(text), identifier(std::move(identifier)), representedObject(std::move(representedObject)),
      propertyInfo(std::make_shared<MenuitemPropertyInfo>()), englishTitle(text)
{
}

std::shared_ptr<ComponentMenuitemProperty> ComponentMenuitemProperty::plain()
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, QString(), QString(),
                                                       QVariant());
}

std::shared_ptr<ComponentMenuitemProperty> ComponentMenuitemProperty::divider()
{
    auto entry = plain();
    entry->type = MenuItemType::divider;
    return entry;
}

std::shared_ptr<ComponentMenuitemProperty> ComponentMenuitemProperty::header(const QString& text)
{
    auto entry = plain();
    entry->type = MenuItemType::header;
    // Set after construction, so englishTitle keeps the empty string that plain() passed in.
    entry->text = text;
    return entry;
}

std::shared_ptr<ComponentMenuitemProperty>
ComponentMenuitemProperty::footer(QList<std::shared_ptr<ComponentButtonProperty>> buttons)
{
    auto entry = plain();
    entry->type = MenuItemType::footer;
    entry->footerPropertys = std::move(buttons);
    return entry;
}

QSizeF menuListSize(const MenuItems& items, qreal minimumWidth)
{
    qreal width = minimumWidth;
    // The 8 counts even for an empty list. Two items, a divider and a footer give 8 + 36 + 36 + 8
    // + 48 = 136.
    qreal height = 8;
    for (const auto& entry : items) {
        // Every kind takes the height of its row, so the list never comes out short.
        height += menuItemRowHeight(entry->type);
        if (entry->type == MenuItemType::item) {
            // Must run before the width is read, because it writes viewWidth. Other kinds are not
            // measured, so a long header does not widen the list.
            ComponentLibrary::shared()->configMenuItemComponent(*entry);
            width = qMax(width, entry->propertyInfo->viewWidth);
        }
    }
    return QSizeF(width, height);
}

QSizeF ComponentMenuitemProperty::valieSizeWithItems(const MenuItems& items)
{
    const QSizeF size = menuListSize(items, 20);
    // The entries are shared, so this clears the choice for every holder of them; read the
    // selection before asking for the size.
    for (const auto& entry : items)
        entry->itemSelected = false;
    return size;
}

void ComponentLibrary::configMenuItemComponent(ComponentMenuitemProperty& properties) const
{
    MenuitemPropertyInfo& info = *properties.propertyInfo;
    info.viewHeight = properties.type == MenuItemType::divider ? 8 : 36;
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_hov = getComponentColorFromKey("colorFill/hov");
    info.color_active = getComponentColorFromKey("colorPrimary/bg-active");
    info.color_dis = ComponentPropertyInfo::clearColor();
    // These lookups may find nothing; the colour or font already in info then stays as it was.
    if (const std::optional<QColor> text = colorFromKey("colorText/1"))
        info.textColor = info.textColor_hov = info.textColor_Active = *text;
    if (const std::optional<QColor> disabled = colorFromKey("colorText/4"))
        info.textColor_dis = *disabled;
    if (const std::optional<QFont> font = getValidFontFromKey("mac/body-m-regular"))
        info.textFont = *font;

    // The font has to be settled by now, since both measurements use it. The other terms are fixed
    // allowances: a title 100 wide gives 132, a key text 30 wide adds 30 + 44, a left icon 24 and
    // multiple selection 40, together 270.
    qreal width = sizeOfString(properties.text, info.textFont, kTextWrapWidth, 0, 0).width() + 32;
    if (properties.keyEquivalent)
        width += sizeOfString(*properties.keyEquivalent, info.textFont, kKeyWrapWidth, 0, 0).width();
    if (properties.lefticon)
        width += 24;
    // A right icon and a sub-list share one allowance, so an entry with both still adds 24 once.
    if (properties.righticon || !properties.subPropertys.isEmpty())
        width += 24;
    if (properties.keyEquivalent)
        width += 44;
    if (properties.multipleSelect)
        width += 40;
    info.viewWidth = width;
    info.keyEquivalent_textColor = getComponentColorFromKey("colorText/3");
}
