/*
 * Describes one segment of a segmented control by its size, active state, optional icons and
 * texts, together with the resolved look that the theme library fills in.
 */
#pragma once

#include "ComponentPropertyInfo.h"
#include "theme/ComponentTypes.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class SegmentedPropertyInfo : public ComponentPropertyInfo {};

// One segment of the segmented control.
class ComponentSegmentedProperty {
public:
    ComponentSegmentedProperty(ComponentSize size, bool active, std::optional<QImage> iconImage,
                               std::optional<QImage> iconImage_active, std::optional<QString> title,
                               std::optional<QString> toolTips);

    ComponentSize size;
    bool active;
    std::optional<QImage> iconImage;
    std::optional<QImage> iconImage_active;
    std::optional<QString> title;
    std::optional<QString> toolTips;
    // Created by the constructor; copying the segment copies only the pointer, so both copies then
    // share one look.
    std::shared_ptr<SegmentedPropertyInfo> propertyInfo;
};
