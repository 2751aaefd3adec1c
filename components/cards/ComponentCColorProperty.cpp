/*
 * Creates swatch records and fills their look data from the theme. Each constructed record gets
 * its own info object, which configCColorComponent overwrites in place, so it can run again after
 * a theme change.
 */
#include "ComponentCColorProperty.h"

#include "theme/ComponentLibrary.h"

std::optional<ComponentColorType> componentColorTypeFromRawValue(int value)
{
    // Casting an unlisted number would give an enum value that no switch handles: 2 becomes none,
    // 3 gives an empty result.
    if (value >= 0 && value <= 2)
        return ComponentColorType(value);
    return std::nullopt;
}

ComponentCColorProperty::ComponentCColorProperty(ComponentColorType colorType, ComponentState state, bool isCustom,
                                                 std::optional<QColor> color, bool changedAble, bool isEnabled)
    : colorType(colorType), state(state), isCustom(isCustom), color(std::move(color)), changedAble(changedAble),
      isEnabled(isEnabled), propertyInfo(std::make_shared<CColorPropertyInfo>())
{
}

void ComponentLibrary::configCColorComponent(ComponentCColorProperty& properties) const
{
    CColorPropertyInfo& info = *properties.propertyInfo;
    info.viewWidth = properties.isCustom ? 56 : 32;
    info.viewHeight = 32;
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_hov = getComponentColorFromKey("colorFill/3-default");
    info.color_active = getComponentColorFromKey("colorPrimary/bg-active");
    // At rest only the custom swatch has a visible border; hovered and active ones use the same
    // colours for both.
    info.borderColor_nor = properties.isCustom ? getComponentColorFromKey("colorBorder/3-default")
                                               : ComponentPropertyInfo::clearColor();
    info.borderColor_hov = getComponentColorFromKey("colorBorder/3-default");
    info.borderColor_active = getComponentColorFromKey("colorPrimary/border1");
    info.borderWidth = 1;
    // Without a radius in the theme the previous value stays.
    if (std::optional<qreal> radius = numberFromKey("radius/xs"))
        info.cornerRadius = *radius;
    info.colorBorderColor = getComponentColorFromKey("colorBorder/divider");
}
