/*
 * Builds a segment record and fills its look from the theme. The constructor gives the record
 * default values; the configuration operation then writes the size-dependent measures, colours and
 * font into it.
 */
#include "ComponentSegmentedProperty.h"

#include "theme/ComponentLibrary.h"

ComponentSegmentedProperty::ComponentSegmentedProperty(ComponentSize size, bool active, std::optional<QImage> iconImage,
                                                       std::optional<QImage> iconImage_active,
                                                       std::optional<QString> title, std::optional<QString> toolTips)
    : size(size), active(active), iconImage(std::move(iconImage)), iconImage_active(std::move(iconImage_active)),
      title(std::move(title)), toolTips(std::move(toolTips)), propertyInfo(std::make_shared<SegmentedPropertyInfo>())
{
}

void ComponentLibrary::configSegmentedComponent(ComponentSegmentedProperty& properties) const
{
    // Writes go through the shared pointer, so whoever holds the same look record sees them too.
    SegmentedPropertyInfo& info = *properties.propertyInfo;
    const bool small = properties.size == ComponentSize::s;
    // Only size s is 20 high; every other size takes 24 and the second key of each pair below.
    info.viewHeight = small ? 20 : 24;
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_active = getComponentColorFromKey("colorBg/layout-spotlight");
    info.borderWidth = 0;
    // A number the theme lacks leaves the value already in the record, which on a repeated call is
    // the earlier one.
    if (auto radius = numberFromKey(small ? "radius/xs" : "radius/2xs"))
        info.cornerRadius = *radius;
    if (auto spacing = numberFromKey(small ? "spacing/xs-1" : "spacing/xs-2")) {
        info.layout_padding = *spacing;
        info.layout_gap = *spacing;
    }
    info.textColor = getComponentColorFromKey("colorText/2");
    info.textFont = getFontFromKey("mac/body-m-medium");
}
