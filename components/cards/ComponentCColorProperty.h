#pragma once

#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentTypes.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

// The kinds of colour swatch: a colour disc, the colour-panel artwork, or "no colour".
enum class ComponentColorType : int { color = 0, panel = 1, none = 2 };
std::optional<ComponentColorType> componentColorTypeFromRawValue(int value);

class CColorPropertyInfo : public ComponentPropertyInfo {
public:
    // The thin ring around the colour disc.
    std::optional<QColor> colorBorderColor;
};

// What a colour swatch shows; shared by the owner and the swatch, which writes `state` (and,
// for the custom swatch, `color`) into it.
class ComponentCColorProperty {
public:
    ComponentCColorProperty(ComponentColorType colorType, ComponentState state, bool isCustom,
                            std::optional<QColor> color, bool changedAble, bool isEnabled);

    ComponentColorType colorType;
    ComponentState state;
    bool isCustom;
    std::optional<QColor> color;
    bool changedAble;
    bool isEnabled;
    QString identifier;
    std::shared_ptr<CColorPropertyInfo> propertyInfo;
};
