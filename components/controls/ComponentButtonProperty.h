/*
 * Declares the record that describes a push button, the resolved values that hang off it and the
 * functions that build its token keys. An owner fills in the record,
 * ComponentLibrary::configButtonComponent resolves it into propertyInfo, and drawing code can then
 * read that without further lookups.
 */
#pragma once

#include "base/ComponentProperty.h"

#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentTypes.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// The numbers are cast to int and drive the switches that pick keys and border widths, so they
// must not be renumbered. 17 is unused.
enum class componentButtonType : int {
    primary = 0,
    secondary = 1,
    default_ = 2,
    gray = 3,
    textPrimary = 4,
    textGray = 5,
    textGrayOpacity = 6,
    textGrayLow = 7,
    danger = 8,
    dangerGhost = 9,
    textDanger = 10,
    white = 11,
    whiteGhost = 12,
    textWhite = 13,
    linkWhite = 14,
    linkAccent = 15,
    linkGray = 16,
    primaryOnImage = 18,
};

std::optional<componentButtonType> componentButtonTypeFromRaw(int raw);

class ButtonPropertyInfo : public ComponentPropertyInfo {
public:
    qreal imageWidth = 0;
    // Measured text width plus 4, or 0 for an icon-only button.
    qreal labelWidth = 0;
    // Optional images for each state; configButtonComponent leaves them as they are.
    std::optional<QImage> leftIcon_nor, leftIcon_hov, leftIcon_press, leftIcon_dis;
    std::optional<QImage> rightIcon_nor, rightIcon_hov, rightIcon_press, rightIcon_dis;
    std::optional<QImage> bgIcon_nor, bgIcon_hov, bgIcon_press, bgIcon_dis;
};

// What a push button shows. Shared by the owner and the view, which writes `state`.
class ComponentButtonProperty : public ComponentProperty {
public:
    ComponentButtonProperty(componentButtonType type, ComponentSize size, ComponentState state, bool isDisable,
                            bool onlyIcon, bool showLeftIcon, bool showRightIcon,
                            std::optional<QString> buttonText, std::optional<QImage> icon, bool keepPressState,
                            QString identifier);

    componentButtonType type;
    ComponentSize size;
    ComponentState state;
    bool onlyIcon;
    bool showLeftIcon;
    bool showRightIcon;
    // Takes precedence over the state when a colour key is chosen.
    bool isDisabled;
    std::optional<QString> buttonText;
    std::optional<QImage> icon;
    bool keepPressState;
    QString identifier;
    // Created by the constructor and must not be reset to null, as resolving dereferences it.
    std::shared_ptr<ButtonPropertyInfo> propertyInfo;
    // The title given at construction; kept when `buttonText` changes.
    std::optional<QString> englishTitle;
};

// The token keys of a button look; the empty key where the style has none.
namespace ComponentButtonKeys {
QString getFillColorKey(int type, int state, bool isDisable);
QString getBorderColor(int type, int state, bool isDisable);
QString getTextColor(int type, int state, bool isDisable);
QString getFont(int type, int size);
QString getCornerRadius(int size);
qreal getBorderWidth(int type, int state, bool isDisable);
}  // namespace ComponentButtonKeys
