#pragma once

#include "base/ComponentProperty.h"

#include "base/ComponentPropertyInfo.h"
#include "menus/ComponentMenuitemProperty.h"
#include "theme/ComponentTypes.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// A select shows one chosen value as text, or several as closable chips.
enum class ComponentSelectType : int { single = 0, multiple = 1 };

// The resolved look of a select: every state's colours at once, the view picks by state.
class SelectPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QImage> leftIconImage_nor;
    std::optional<QImage> leftIconImage_hov;
    std::optional<QImage> leftIconImage_active;
    std::optional<QImage> leftIconImage_dis;
    std::optional<QImage> rightIconImage_nor;
    std::optional<QImage> rightIconImage_hov;
    std::optional<QImage> rightIconImage_active;
    std::optional<QImage> rightIconImage_dis;
    std::optional<qreal> leftIconWidth;
    QColor errorTipTextColor = clearColor();
    std::optional<QFont> errorTipTextFont;
};

// What a select shows. Shared by the owner and the view, which writes `state`, `text` and,
// when an entry with an icon is chosen, `showLeftIcon`.
class ComponentSelectProperties : public ComponentProperty {
public:
    ComponentSelectProperties(ComponentSelectType type, ComponentSize size, ComponentState state, bool isDisabled,
                              bool isError, bool leftIcon, std::optional<QString> placeholder,
                              std::optional<QString> errorText, bool creatable, std::optional<QString> text,
                              std::optional<QString> textUnit, std::optional<QString> regexString);

    ComponentSelectType type;
    ComponentSize size;
    ComponentState state;
    bool isDisabled;
    bool isError;
    bool showLeftIcon;
    std::optional<QString> placeholder;
    std::optional<QString> errorText;
    // The user may type a value that is not among the entries.
    bool creatable;
    std::optional<QString> text;
    // Shown after the value, taken off while the field is edited ("%").
    std::optional<QString> textUnit;
    // The characters the field accepts (a set, not a pattern); none accepts everything.
    std::optional<QString> regexString;
    bool autoShowPopupView = false;
    std::shared_ptr<SelectPropertyInfo> propertyInfo;
    // Kept for the owner; the view takes its entries separately.
    std::optional<MenuItems> menuItemArr;
    std::optional<QString> englishPlaceholder;
};
