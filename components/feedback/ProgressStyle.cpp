/*
 * Converts raw numbers to progress types and fills a progress record's info with sizes, colours
 * and fonts chosen by its type, subtype and size. Values shared by the types are written first and
 * then overridden for particular types, so the order of the blocks matters.
 */
#include "inputs/ComponentProgressProperty.h"
#include "theme/ComponentLibrary.h"

std::optional<componentProgressType> componentProgressTypeFromRaw(int raw)
{
    // The range is tested before the cast, which would accept other numbers too: -1 and 3 give
    // nullopt, 2 is the last valid value.
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return componentProgressType(raw);
}

std::optional<componentProgressSubType> componentProgressSubTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 12)
        return std::nullopt;
    return componentProgressSubType(raw);
}

void ComponentLibrary::configProgressComponent(ComponentProgressProperty& properties) const
{
    ProgressPropertyInfo& info = *properties.propertyInfo;
    switch (properties.progressType) {
    case componentProgressType::popup:
        info.viewHeight = 88;
        info.viewWidth = 240;
        break;
    case componentProgressType::line:
        info.viewHeight = 16;
        info.viewWidth = 160;
        break;
    case componentProgressType::circle:
        // Size s gives 16 and every other size 20; the height copies the width, so the ring's area
        // stays square.
        info.viewWidth = properties.size == ComponentSize::s ? 16 : 20;
        info.viewHeight = info.viewWidth;
        break;
    }
    info.progressBaseColor = getComponentColorFromKey("colorBorder/3-default");
    if (properties.progressType == componentProgressType::line)
        info.progressBaseColor = getComponentColorFromKey("colorFill/3-default");
    QString tip = "colorPrimary/base";
    if (properties.progressSubType == componentProgressSubType::circleRingError
        || properties.progressSubType == componentProgressSubType::lineError)
        tip = "colorError/base";
    else if (properties.progressSubType == componentProgressSubType::lineSuccess)
        tip = "colorSuccess/base";
    info.progressTipColor = getComponentColorFromKey(tip);
    info.progressBorderWidth = 2.63;
    // When the key yields no colour, the text colour already in the record stays; the fonts below
    // behave the same way.
    if (auto color = colorFromKey("colorText/1"))
        info.textColor = *color;
    if (auto font = getValidFontFromKey("mac/body-s-regular"))
        info.textFont = *font;
    // Has to follow the common text settings, which would otherwise overwrite the popup's text
    // colour and font. Other types leave the fill, border width and corner radius as they were.
    if (properties.progressType == componentProgressType::popup) {
        info.color_nor = getComponentColorFromKey("colorFill/dark");
        info.borderWidth = 0;
        if (auto radius = numberFromKey("radius/s"))
            info.cornerRadius = *radius;
        if (auto color = colorFromKey("colorText/white1"))
            info.textColor = *color;
        if (auto font = getValidFontFromKey("mac/body-s-medium"))
            info.textFont = *font;
    }
}
