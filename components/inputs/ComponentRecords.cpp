/*
 * Builds the records that describe progress displays and dividers, giving each a new property-info
 * object of its own so propertyInfo starts non-null, and turns raw integers into divider types.
 */
#include "ComponentDividerProperty.h"
#include "ComponentProgressProperty.h"

ComponentProgressProperty::ComponentProgressProperty(ComponentSize size, componentProgressType progressType,
                                                     componentProgressSubType subType, double progress,
                                                     std::optional<QString> titleString,
                                                     std::optional<QString> cancelString,
                                                     std::optional<QImage> iconImage)
    : size(size), progressType(progressType), progressSubType(subType), progress(progress),
      titleString(std::move(titleString)), cancelString(std::move(cancelString)), iconImage(std::move(iconImage)),
      propertyInfo(std::make_shared<ProgressPropertyInfo>())
{
}

std::optional<dividerType> dividerTypeFromRaw(int raw)
{
    // Checked before the cast, which would itself let other integers through: 0 and 1 convert,
    // while 2 or -1 gives an empty optional.
    if (raw != 0 && raw != 1)
        return std::nullopt;
    return dividerType(raw);
}

ComponentDividerProperty::ComponentDividerProperty(dividerType type, bool dash, qreal lineWidth)
    : type(type), dash(dash), lineWidth(lineWidth), propertyInfo(std::make_shared<DividerPropertyInfo>())
{
}
