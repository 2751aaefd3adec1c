/*
 * Builds the record that describes an icon selector and fills in its style from the theme. The
 * constructor stores what the caller passes and creates a style object with default values;
 * configCSelectorComponent later writes sizes, colours and font into that same object, so a record
 * has to be configured before its style is used.
 */
#include "ComponentCSelectorProperty.h"

#include "theme/ComponentLibrary.h"

ComponentCSelectorProperty::ComponentCSelectorProperty(ComponentSize size, ComponentState state, bool isEnabled,
                                                       std::optional<QString> text, std::optional<QImage> iconImage,
                                                       std::optional<QImage> icon_hov_Image, QString identifier)
    : size(size), state(state), isEnabled(isEnabled), text(std::move(text)), iconImage(std::move(iconImage)),
      icon_hov_Image(std::move(icon_hov_Image)), identifier(std::move(identifier)),
      propertyInfo(std::make_shared<CSelectorPropertyInfo>())
{
}

void ComponentLibrary::configCSelectorComponent(ComponentCSelectorProperty& properties) const
{
    CSelectorPropertyInfo& info = *properties.propertyInfo;
    const bool small = properties.size == ComponentSize::s;
    // The view is square: 24 by 24 for size s, 32 by 32 for any other size. A size that is neither
    // s nor m therefore gets 32 together with the extra-small font.
    info.viewWidth = small ? 24 : 32;
    info.viewHeight = info.viewWidth;
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_hov = getComponentColorFromKey("colorFill/hov-opacity");
    info.color_active = getComponentColorFromKey("colorPrimary/bg-active");
    info.borderColor_nor = ComponentPropertyInfo::clearColor();
    info.borderColor_hov = getComponentColorFromKey("colorBorder/3-default");
    info.borderColor_active = getComponentColorFromKey("colorPrimary/border1");
    // When the lookup yields nothing, the value already in the record stays.
    if (std::optional<QColor> text = colorFromKey("colorText/2"))
        info.textColor = *text;
    if (std::optional<QFont> font = getValidFontFromKey(properties.size == ComponentSize::m ? "mac/body-m-regular"
                                                                                             : "mac/body-xs-regular"))
        info.textFont = *font;
    info.borderWidth = 1;
    if (std::optional<qreal> radius = numberFromKey("radius/xs"))
        info.cornerRadius = *radius;
}
