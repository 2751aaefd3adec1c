/*
 * Creates the record of a position grid with a propertyInfo of its own, which
 * configCPositionComponent() later fills with the colors, border and radius of the theme.
 */
#include "ComponentCPositionProperty.h"

#include "theme/ComponentLibrary.h"

ComponentCPositionProperty::ComponentCPositionProperty(int rowCount, int columnCount, bool dash, bool isDisable,
                                                       int selRow, int selColumn)
    : rowCount(rowCount), columnCount(columnCount), dash(dash), isDisabled(isDisable), selRow(selRow),
      selColumn(selColumn), propertyInfo(std::make_shared<CPositionPropertyInfo>())
{
}

void ComponentLibrary::configCPositionComponent(ComponentCPositionProperty& properties) const
{
    CPositionPropertyInfo& info = *properties.propertyInfo;
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.borderColor_nor = getComponentColorFromKey("colorBorder/3-default");
    info.borderWidth = 1;
    // A missing token leaves the radius as it was, so filling the same record again keeps its
    // earlier value.
    if (std::optional<qreal> radius = numberFromKey("radius/xs"))
        info.cornerRadius = *radius;
    info.itemFillColor = getComponentColorFromKey("colorPrimary/base");
}
